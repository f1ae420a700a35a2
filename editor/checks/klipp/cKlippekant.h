#pragma once
// The clip edge: the ring of an extract's area polygon as a list of points,
// with a quad tree of its segments, into which the crossings with the data
// are inserted as marked points (nodes of the edge). Built from an OGR
// linear ring and turned back into one. Owns its points; one thread.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "CQuadTre.h"

class OGRLinearRing;

class cKantPunkt {
public:
    virtual ~cKantPunkt() = default;
    void HentKoord(double* x, double* y) const
    {
        *x = x_;
        *y = y_;
    }
    void SettMerket(bool merket) { merket_ = merket; }
    bool Merket() const { return merket_; }
    double X() const { return x_; }
    double Y() const { return y_; }

private:
    friend class cKlippekant;
    CCifPost* post_ = nullptr;  // the segment that ends here
    double x_ = 0.0;
    double y_ = 0.0;
    bool merket_ = false;
};

class cKlippekant {
public:
    using Node = std::list<cKantPunkt>::iterator;

    // One unmarked point per vertex of the ring, the closing one included.
    cKlippekant(int16_t koordsys, double opplosning, const OGRLinearRing& ring);
    ~cKlippekant();
    cKlippekant(const cKlippekant&) = delete;
    cKlippekant& operator=(const cKlippekant&) = delete;

    int16_t Koordsys() const { return koordsys_; }
    double Opplosning() const { return opplosning_; }
    size_t AntallPunkter() const { return punkter_.size(); }
    Node Forste() { return punkter_.begin(); }
    Node Slutt() { return punkter_.end(); }

    void ByggIndeks();
    // The first points of the segments whose boxes meet the box; true when any.
    bool SokSegmenter(double minX, double minY, double maxX, double maxY, std::vector<Node>& resultat);
    bool Overlapper(double minX, double minY, double maxX, double maxY);
    // A new marked point right before etter (after foer); with snap the
    // coordinates are first rounded to the resolution grid.
    Node SettInnPunkt(Node foer, Node etter, double x, double y, bool snap);
    // -1 on the ring, 1 inside, 0 outside.
    int PunktIRing(double x, double y) const;
    std::unique_ptr<OGRLinearRing> LagRing() const;

private:
    void leggTilSegment(Node forste, Node andre);

    int16_t koordsys_;
    double opplosning_;
    std::list<cKantPunkt> punkter_;
    CQuadTre tre_;
    bool indeksBygd_ = false;
    // The list node of each point, for the tree's payloads.
    std::vector<std::unique_ptr<Node>> noder_;
};
