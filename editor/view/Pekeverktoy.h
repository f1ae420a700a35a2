#pragma once
// The pointer tools of the map view: a fixed table of 74 slots, one of which
// is current. The view hands every mouse event, in terrain coordinates, to
// the current tool's mouse operation under the tool lock; commands and jobs
// switch tools; a job that needs the user to point waits on the tool's event
// until the tool signals, the tool is left, the job is aborted or the
// program ends.
//
// What a tool needs of the window system (cursor, mouse capture, beeps, the
// rubber band on screen, the surface's conversions) goes through a host that
// the map view installs (cVerktoyVert); without one these steps are skipped.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "KovlaUi.h"

inline constexpr int32_t kAntallVerktoy = 74;

// Mouse messages of the protocol.
enum : uint32_t {
    VI_MUS_FLYTT = 512,
    VI_VENSTRE_NED = 513,
    VI_VENSTRE_OPP = 514,
    VI_HOYRE_NED = 516,
    VI_MIDTRE_NED = 519,
    VI_MIDTRE_OPP = 520,
    VI_JOBB_FERDIG = 1049,
};

// Key state of a mouse message.
enum : uint32_t {
    VI_TAST_SHIFT = 0x0004,
    VI_TAST_CTRL = 0x0008,
};

// Cursor numbers that are not the program's own cursor resources.
inline constexpr int32_t kVentemarkor = 32514;
inline constexpr int32_t kKryssmarkor = 32515;

// A tool's work record; the start operation makes it, the end frees it.
struct ViVerktoydata {
    virtual ~ViVerktoydata() = default;
};

// Two corners (the zoom and window tools).
struct ViToHjorner : ViVerktoydata {
    double x[2] = {};
    double y[2] = {};
    int16_t antall = 0;
};

// Two corners, the extent of all data and two flags (the pointing and pan
// tools).
struct ViPekedata : ViToHjorner {
    double omraade[4] = {}; // min first, min second, max first, max second
    bool tegningAvbrutt = false;
    bool ctrlVedSlipp = false;
};

struct VI_PEKEVERKTOY;
using ViStartFunk = void (*)(VI_PEKEVERKTOY* slot);
using ViMusFunk = int (*)(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
using ViSluttFunk = void (*)(VinduId vindu, VI_PEKEVERKTOY* slot);

// A manual-reset event whose waits also end when it is pulsed (signalled and
// reset again before a waiter woke) and when the program ends.
class cVerktoyHendelse {
public:
    void Signaler();
    void Nullstill();
    bool ErSignalert() const;
    // true when the event was signalled or pulsed, false at shutdown.
    bool Vent();
    // Ends every wait for good.
    void Avslutt();
    void Gjenoppliv();
    // Threads in Vent now.
    int32_t Ventende() const;

private:
    mutable std::mutex laas_;
    std::condition_variable cv_;
    bool signalert_ = true;
    bool avsluttet_ = false;
    uint64_t generasjon_ = 0;
    int32_t ventende_ = 0;
};

struct VI_PEKEVERKTOY {
    int32_t markor = 0; // cursor resource number; 0 none
    std::unique_ptr<ViVerktoydata> data;
    ViStartFunk start = nullptr;
    ViMusFunk mus = nullptr;
    ViSluttFunk slutt = nullptr;
    cVerktoyHendelse hendelse;
    int32_t strikkTegnet = 0;
    int32_t fanget = 0;
    int32_t venstreNed = 0;
    int32_t midtreNed = 0;
    uint8_t shift = 0;
    uint8_t control = 0;
    uint8_t shiftOgControl = 0;
    double sisteX = 0.0;
    double sisteY = 0.0;
    std::u16string navn = u"Ukjent";
};

// What the tools need of the window system and the drawing. Every step has
// a quiet default, so that a host gives only what it has.
class cVerktoyVert {
public:
    virtual ~cVerktoyVert();
    virtual void KlippMarkor(VinduId) {}
    virtual void FrigiMarkor() {}
    // Shows the cursor (0: none) and sends a mouse move at the pointer.
    virtual void VisMarkor(int32_t) {}
    virtual void Pip(int32_t /*frekvens*/, int32_t /*millisekunder*/) {}
    virtual void AktiverVindu(VinduId) {}
    // The extent of all data; false when there is none.
    virtual bool HentOmraade(double&, double&, double&, double&) { return false; }
    // Terrain to pixels of the view and back; false when it cannot be
    // converted.
    virtual bool TerrengTilPiksel(double, double, double&, double&) { return false; }
    virtual void PikselTilTerreng(double px, double py, double& x, double& y) { x = px, y = py; }
    // Draws a closed line (terrain points) inverting on the view.
    virtual void TegnInvertert(VinduId, const double*, const double*, int32_t) {}
    // Whether the running job has been aborted.
    virtual bool JobbAvbrutt() { return false; }
    // Stops the view timer and aborts the drawing jobs; true when a running
    // drawing was aborted.
    virtual bool AvbrytTegning() { return false; }
    // The surface's snapshot of the picture.
    virtual void LagSkjermkopi() {}
    virtual void SlettSkjermkopi() {}
    // Shows the picture moved by the pixels while a pan drags.
    virtual void ForhandsvisPanorering(double, double) {}
    // Queues the job that ends a pan drag, with its own copy of the record.
    virtual void KoPlasser(const ViPekedata&) {}
    // Runs f later on the UI thread (a job's answer to a tool); default: at
    // once.
    virtual void KjorPaaUi(std::function<void()> f) { f(); }
};

class cPekeverktoyTabell {
public:
    cPekeverktoyTabell();
    ~cPekeverktoyTabell();
    cPekeverktoyTabell(const cPekeverktoyTabell&) = delete;
    cPekeverktoyTabell& operator=(const cPekeverktoyTabell&) = delete;

    // The host and the view's window; the host outlives the table's use.
    void SettVert(cVerktoyVert* vert, VinduId vindu);
    cVerktoyVert* Vert() const { return vert_; }
    VinduId Vindu() const { return vindu_; }

    // Fills the 74 slots: all unused, then the tools of the program.
    void Init();
    // Ends the current tool and every wait for good.
    void Slett();
    // Makes tool n current (also when it is current: ended and started
    // again). A number outside 0-73 is logged and ignored (false).
    bool Velg(int32_t n);
    void Nullstill();
    bool SettStandard(int32_t n);
    int32_t Standard() const;
    int32_t Aktuelt() const;
    // Waits without the tool lock until slot n's event is signalled; false
    // at shutdown or for a number outside 0-73.
    bool Vent(int32_t n);
    void Signaler();
    // The slot (the lock is the caller's affair); null outside 0-73.
    VI_PEKEVERKTOY* Slot(int32_t n);
    std::recursive_mutex& Laas() { return laas_; }

    // The view's mouse protocol: true when the view shows the context menu
    // of the current tool (a right button the tool did not take).
    bool Mus(uint32_t melding, double x, double y, uint32_t taster);
    // The state a wheel zoom copies under the lock.
    struct Musstatus {
        uint8_t shift = 0, control = 0, shiftOgControl = 0;
        double x = 0.0, y = 0.0;
    };
    Musstatus HentMusstatus();

    // A job's temporary cursor (0: give the slot its own back).
    void SettMidlertidigMarkor(int32_t markor);

private:
    void gjenopprettMarkor();

    std::recursive_mutex laas_;
    std::array<VI_PEKEVERKTOY, kAntallVerktoy> slots_;
    VI_PEKEVERKTOY* aktuell_ = nullptr;
    int32_t aktueltNr_ = 0;
    int32_t standardNr_ = 0;
    cVerktoyVert* vert_ = nullptr;
    VinduId vindu_ = kIngenVindu;
    // A temporary cursor: the slot it was put in and that slot's own.
    std::mutex markorLaas_;
    VI_PEKEVERKTOY* markorSlot_ = nullptr;
    int32_t lagretMarkor_ = 0;
};

// The program's table and the operations by their usual names.
cPekeverktoyTabell& ViVerktoy();
void Vi_InitPekeverktoy();
void Vi_SlettPekeverktoy();
void Vi_VelgPekeverktoy(int32_t n);
void Vi_NullstillPekeverktoy();
void Vi_SettStandardverktoy(int32_t n);
bool VentPaaPekeverktoy(int32_t n);
void Vi_SignalerPekeverktoy();
void Vi_KlippMarkor(VinduId vindu);
void Vi_FrigiMarkor();
void Vi_LeggTilHjorne(VinduId vindu, VI_PEKEVERKTOY* slot, double x, double y);
void Vi_StartVinduVerktoy(VI_PEKEVERKTOY* slot);
void Vi_StartPekeverktoy(VI_PEKEVERKTOY* slot);
void Vi_FrigiVerktoydata(VinduId vindu, VI_PEKEVERKTOY* slot);
void Vi_AvsluttPanorering(VinduId vindu, VI_PEKEVERKTOY* slot);
int Vi_VentMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);

// The context submenu of tool n: its items as (text, command id); empty
// when the tool has none (numbers above 66).
struct ViMenypunkt {
    std::u16string tekst;
    uint32_t id = 0;
};
std::vector<ViMenypunkt> ViVerktoymeny(int32_t n);
// The standard tool's "Kopier koordinat": the clicked position to the
// clipboard (a menu command without a registry entry).
inline constexpr uint32_t kViKopierKoordinat = 33640;
