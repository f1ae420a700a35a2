#pragma once
// The node network of the line groups of a base: the two ends of every line
// group, and the nodes where ends meet on the same rounded position with the
// same node-point number. Built for one job step and thrown away; it holds
// group references and copies of coordinates, so it is valid only while the
// base is not changed. One thread at a time, no locks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
struct KP_NETTENDE;

// One group of the network.
struct KP_NETTGRUPPE {
    LC_BGR bgr;
    int32_t serienr = -1;
    std::u16string navn;  // the name line (first GINFO line)
    KP_NETTENDE* start = nullptr;
    KP_NETTENDE* slutt = nullptr;
    bool besokt = false;
    bool fjernet = false;  // taken out by the free-end removal, until compacted
};

struct KP_NODE;

// One end of a group.
struct KP_NETTENDE {
    KP_NETTGRUPPE* gruppe = nullptr;
    KP_NODE* node = nullptr;
    int32_t pnr = 0;
    int32_t endeFlagg = 0;  // 0 start end, 1 end end
    double ost = 0.0;
    double nord = 0.0;
    int16_t kp = 1;          // a point without node-point number counts as 1
    double retning = 0.0;    // departure direction in gon
    bool fjernet = false;    // taken out by the free-end removal, until compacted
};

// The ends that meet in one node, by descending direction.
struct KP_NODE {
    std::vector<KP_NETTENDE*> ender;
    size_t levende = 0;  // ends not yet removed, while the free ends are peeled
    // The end before the given one (the last for the first); false with
    // fewer than two ends or when the end is not here.
    bool ForrigeEnde(const KP_NETTENDE* ende, KP_NETTENDE** forrige) const;
};

class KP_NETTVERK {
public:
    // The network's mark on the base's groups.
    static constexpr int16_t MERKE_BIT = 16;
    static constexpr int16_t VALG_BIT = 1;

    explicit KP_NETTVERK(CTirbo& base);
    ~KP_NETTVERK();
    KP_NETTVERK(const KP_NETTVERK&) = delete;
    KP_NETTVERK& operator=(const KP_NETTVERK&) = delete;

    // The active selection filter of the groups; unset lets every group in.
    std::function<bool(const LC_BGR&)> GruppeErIUtvalg;
    // Draws the marker of a finding of the free-end check; unset draws none.
    std::function<void(double ost, double nord)> TegnMarkering;

    void Bygg(uint8_t sorteringsModus, bool alleGrupper);
    bool LeggTilGruppe(const LC_BGR& bgr);
    void Tom();
    KP_NETTGRUPPE* FinnGruppe(const LC_BGR& bgr) const;

    const std::vector<std::unique_ptr<KP_NODE>>& Noder() const { return m_noder; }
    const std::vector<std::unique_ptr<KP_NETTGRUPPE>>& Grupper() const { return m_grupper; }
    const std::vector<std::unique_ptr<KP_NETTENDE>>& Ender() const { return m_ender; }

    void FjernNode(KP_NODE* node);
    void FjernLoseEnder();
    int32_t VelgNettverk(const LC_BGR& bgr);
    int32_t TellNettverk(bool rapport, bool nullstill);
    int32_t SjekkEnder(double toleranse, bool rapport, bool nullstill);

private:
    // Walks the network of a group from its entry; counts its groups.
    int32_t Vandre(KP_NETTGRUPPE* gruppe, bool merk);
    KP_NETTENDE* NyEnde(KP_NETTGRUPPE* gruppe, int32_t pnr, int32_t flagg, double enhet, double retning);

    struct BgrHash {
        size_t operator()(const LC_BGR& b) const noexcept
        {
            return std::hash<const void*>()(b.pFil) ^ (std::hash<int32_t>()(b.lNr) * 0x9E3779B97F4A7C15ull);
        }
    };

    CTirbo& m_base;
    uint8_t m_sortering = 0;
    std::vector<std::unique_ptr<KP_NETTGRUPPE>> m_grupper;
    std::vector<std::unique_ptr<KP_NETTENDE>> m_ender;
    std::vector<std::unique_ptr<KP_NODE>> m_noder;
    // Group reference to its entry, kept by every addition and removal.
    std::unordered_map<LC_BGR, KP_NETTGRUPPE*, BgrHash> m_indeks;
};
