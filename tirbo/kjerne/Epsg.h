#pragma once
// The EPSG catalogue: ZOZO coordinate-system codes (KOORDSYS with an optional
// height system) against EPSG coordinate reference systems, with their axes
// and units. Built from a table compiled into the library; read-only once
// built, so threads may share a catalogue without a lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EpsgHorisontal;
class EpsgVertikal;
class EpsgZozoKoordsys;
class EpsgZozoHoyde;
class EpsgKatalog;

class EpsgMaleenhet;

class Epsg {
public:
    virtual ~Epsg();
    std::u16string navn;
    std::u16string beskrivelse;
    int16_t kode = -1;  // -1: none
    std::u16string merknad;  // always empty
};

// Axis name codes and direction codes.
enum : int32_t { EPSG_AKSE_OST = 0, EPSG_AKSE_NORD = 1, EPSG_AKSE_HOYDE = 2, EPSG_UKJENT = 0xFFFF };
enum : int32_t { EPSG_RETN_E = 0, EPSG_RETN_W = 1, EPSG_RETN_N = 2, EPSG_RETN_S = 3, EPSG_RETN_U = 4, EPSG_RETN_D = 5 };
// Display modes.
enum : int32_t { EPSG_VIS_KOORD = 1, EPSG_VIS_GEO = 2 };
// Kinds of EPSG systems (bits).
enum : int16_t { EPSG_HORISONTAL = 1, EPSG_3D = 2, EPSG_VERTIKAL = 4, EPSG_SAMMENSATT = 8 };

class EpsgMaleenhet : public Epsg {
public:
    ~EpsgMaleenhet() override;
    std::u16string enhet;  // "m" or "deg"
};

class EpsgAkse : public Epsg {
public:
    ~EpsgAkse() override;
    int32_t navnKode = EPSG_UKJENT;
    std::u16string forkortelse;  // always empty
    int32_t retning = EPSG_UKJENT;
    EpsgMaleenhet* enhet = nullptr;
};

class EpsgHorisontal : public Epsg {
public:
    ~EpsgHorisontal() override;
    // Axis 1 or 2; false for other numbers.
    bool GetAkse(int32_t nr, std::u16string& forkortelse, int32_t& navnKode, int32_t& retning,
                 std::u16string& enhet) const;
    int32_t visning = -9999;
    EpsgZozoKoordsys* zozo = nullptr;
    EpsgAkse* akse1 = nullptr;
    EpsgAkse* akse2 = nullptr;
};

class EpsgVertikal : public Epsg {
public:
    ~EpsgVertikal() override;
    EpsgZozoHoyde* zozoHoyde = nullptr;
    EpsgAkse* akse = nullptr;
};

class EpsgSammensatt : public Epsg {
public:
    ~EpsgSammensatt() override;
    EpsgHorisontal* horisontal = nullptr;
    EpsgVertikal* vertikal = nullptr;
};

class Epsg3D : public Epsg {
public:
    ~Epsg3D() override;
    EpsgHorisontal* horisontal = nullptr;
    EpsgVertikal* vertikal = nullptr;
};

class EpsgZozoKoordsys {
public:
    std::u16string navn;
    int32_t koordsys = -9999;
    int32_t datum = -9999;
    int32_t projeksjon = -9999;
    int32_t sone = -9999;
    EpsgHorisontal* horisontal = nullptr;  // only on the row that made it
    int32_t visning = EPSG_VIS_KOORD;
};

class EpsgZozoHoyde {
public:
    std::u16string navn;
    std::u16string hoydesystem;  // "NN2000" ... or empty
    std::u16string hoydetype;    // "O", "E" ... or empty
    EpsgVertikal* vertikal = nullptr;
};

class EpsgOppforing {
public:
    std::u16string kortnavn;
    std::u16string navn;
    std::u16string beskrivelse;
    std::unique_ptr<EpsgZozoKoordsys> zozo;
    std::unique_ptr<EpsgZozoHoyde> hoyde;  // null: the row has no height system
};

// A chosen system. Points into its catalogue; free it with
// EpsgKatalog::SlettValg before the catalogue is emptied.
class EpsgValg {
public:
    // Types.
    enum : int32_t { INGEN = 0, ZOZO = 1, ZOZO_HOYDE = 2, EPSG_H = 3, EPSG_V = 4, EPSG_3 = 5, EPSG_S = 6 };

    void Tom();
    bool GetOppforing(const EpsgOppforing*& rad) const;
    bool GetHorisontalInfo(int32_t& koordsys, std::u16string& navn, std::u16string& beskrivelse,
                           std::u16string& hoydesystem, std::u16string& hoydetype, int32_t& visning) const;
    bool GetEpsg(int32_t& kode, int16_t& type, int32_t& visning, int32_t& dimensjon,
                 std::u16string& navn) const;
    bool GetAkse(int32_t nr, std::u16string& forkortelse, int32_t& navnKode, int32_t& retning,
                 std::u16string& enhet) const;

    int32_t kode = 0;
    std::u16string hoydesystem;
    const EpsgKatalog* katalog = nullptr;
    int16_t typeBits = 0;
    const EpsgOppforing* rad = nullptr;
    const EpsgZozoKoordsys* zozo = nullptr;
    const EpsgZozoHoyde* zozoHoyde = nullptr;
    const EpsgHorisontal* horisontal = nullptr;
    const EpsgVertikal* vertikal = nullptr;
    const EpsgSammensatt* sammensatt = nullptr;
    const Epsg3D* tredim = nullptr;
    int32_t zozoKode = -9999;
    int32_t type = INGEN;
};

class EpsgKatalog {
public:
    EpsgKatalog();
    ~EpsgKatalog();
    EpsgKatalog(const EpsgKatalog&) = delete;
    EpsgKatalog& operator=(const EpsgKatalog&) = delete;

    // The catalogue of the compiled table, built once for the process: it
    // never changes, so every base and every thread shares it.
    static const EpsgKatalog& Felles();

    void Tom();

    // EPSG code of a ZOZO code with a height system, of the first asked kind
    // (1 horizontal, then 2 3D, then 8 compound) that has one; -1 when none.
    bool ZozoTilEpsg(int16_t koordsys, std::u16string_view hoydesystem, int16_t typer,
                     int16_t& epsg) const;
    uint16_t HorisontalEpsg(int16_t koordsys) const;
    bool EpsgTilZozo(int32_t epsg, int16_t type, int32_t& koordsys, std::u16string& hoydesystem,
                     std::u16string& hoydetype) const;
    void TellKoordsys(int32_t epsg, int16_t& antall, int16_t& typer) const;

    // The list of ZOZO systems, each code once.
    void ForsteOppforing(size_t& pos, int16_t& koordsys, std::u16string& navn, int32_t& visning) const;
    bool NesteOppforing(size_t& pos, int16_t& koordsys, std::u16string& navn, int32_t& visning) const;

    // Code below 1000: a ZOZO code; else an EPSG code. Null with feil -2 when
    // unknown.
    EpsgValg* LagValg(int32_t kode, std::u16string_view hoydesystem, int32_t& feil) const;
    EpsgValg* LagValgKode(int32_t kode, int32_t& feil) const;
    static void SlettValg(EpsgValg* valg);

    // Read access for callers and tests.
    const std::vector<std::unique_ptr<EpsgOppforing>>& Rader() const { return rader_; }
    const std::vector<EpsgZozoKoordsys*>& ZozoSystemer() const { return zozoListe_; }
    const std::vector<EpsgZozoHoyde*>& ZozoHoyder() const { return hoydeListe_; }
    const EpsgHorisontal* FinnHorisontal(int32_t kode) const;
    const EpsgVertikal* FinnVertikal(int32_t kode) const;
    const EpsgSammensatt* FinnSammensatt(int32_t kode) const;
    const Epsg3D* Finn3D(int32_t kode) const;

    // Known ZOZO KOORDSYS codes.
    static bool ErKjentKoordsys(int32_t kode);

private:
    void Bygg();
    void LesRad(std::u16string_view rad, int16_t& radType);
    const EpsgOppforing* FinnRad(int32_t koordsys, std::u16string_view hoydesystem) const;
    EpsgValg* LagValgEtter(int32_t kode, bool epsgKode, std::u16string_view hoydesystem) const;
    EpsgMaleenhet* FinnEllerLagEnhet(const std::u16string& navn);
    EpsgAkse* FinnEllerLagAkse(int32_t navnKode, int32_t retning, int32_t enhetKode);

    std::vector<std::unique_ptr<EpsgOppforing>> rader_;
    std::vector<EpsgZozoKoordsys*> zozoListe_;
    std::vector<EpsgZozoHoyde*> hoydeListe_;
    std::vector<std::unique_ptr<EpsgHorisontal>> horisontale_;
    std::vector<std::unique_ptr<EpsgVertikal>> vertikale_;
    std::vector<std::unique_ptr<EpsgSammensatt>> sammensatte_;
    std::vector<std::unique_ptr<Epsg3D>> tredim_;
    std::vector<std::unique_ptr<EpsgAkse>> akser_;
    std::vector<std::unique_ptr<EpsgMaleenhet>> enheter_;
};

// OGC's CRS84, WGS 84 in degrees with east first: EPSG 4326 with its axes
// turned. Named "CRS:84", or with CRS84 as its last part, in a URN of any
// version ("urn:ogc:def:crs:OGC:1.3:CRS84"), a URL
// ("http://www.opengis.net/def/crs/OGC/1.3/CRS84") or as a tile matrix
// set names it; in any letter case.
bool EpsgErCrs84(std::u16string_view navn);
