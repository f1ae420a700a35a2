#pragma once
// The road by which data files reach the layers: OpenDatafil opens one file
// into a layer's base and brings the rest of the program up to date (the
// current group, the digitising file, the data extent, a Gavlo extract's
// regions), and the checks every open road ends with.
//
// The program hands in what lives above this library (cDatafilMiljo): its
// base lock, what must follow a change of the bases, and the current group.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CLagAdmin.h"

class CTirbo;
class CTbGmlFil;
struct LC_FILADM;

namespace plat {
class CriticalSection;
}

struct cDatafilMiljo {
    // Held while files go into or out of the layers' bases (none: nothing).
    std::function<std::shared_ptr<void>()> laasBaser;
    // Before a file is opened into a base: the base's working coordinate
    // system made ready (an empty base takes the other bases' system).
    std::function<void(CTirbo& base)> forberedBase;
    // After files came in or went out (the availability snapshot).
    std::function<void()> baserEndret;
    // The current group, until it has a module of its own.
    std::function<void(LC_FILADM* fil, CTirbo* base)> aktGruppeSett;
    std::function<void()> aktGruppeLesInn;
    std::function<void()> aktGruppeOppdater;
    // The read-out, and the highlight of the new current group where it stays.
    std::function<void()> aktGruppeVisInfo;
    std::function<void()> aktGruppeNullstill;
    std::function<void()> aktGruppeSettForsteFil;
    // The current group's file (null: none).
    std::function<LC_FILADM*()> aktGruppeFil;
};
void SettDatafilMiljo(cDatafilMiljo miljo);
cDatafilMiljo HentDatafilMiljo();
// The base lock of the environment while it lives (nothing without one).
std::shared_ptr<void> LaasDatafilBaser();

// A region of the application (the Gavlo extract and its task): closed rings
// of (east, north) points. Its own name: the map tools' cRegion (OGR
// multipolygons) lives in the layers library, linked into the same program.
class cRingRegion {
public:
    void Tom();
    bool ErTom() const;
    void LeggTil(std::vector<std::pair<double, double>> ring);
    std::vector<std::vector<std::pair<double, double>>> Ringer() const;

private:
    mutable std::mutex laas_;
    std::vector<std::vector<std::pair<double, double>>> ringer_;
};
cRingRegion& HentUttrekksregion();
cRingRegion& HentOppgaveregion();
// Whether the map draws the two regions: off while a new extract's overview
// map is in, on again when the overview layers go.
void SettVisUttrekksomriss(bool vis);
bool VisUttrekksomriss();
// Reads the groups of the file whose attribute has the value into the region:
// a surface gives the outer rings of its boundary, any other group its own
// points (at least three) as one ring. False when the file is not open in
// the base or no group matched.
bool LesRegionFraFil(CTirbo& base, std::u16string_view fil, std::u16string_view navn, std::u16string_view verdi,
                     cRingRegion& region);

// The application's data extent (min east, min north, max east, max north);
// false before any data was open.
bool HentDataomraade(std::array<double, 4>& omraade);
// Forgets it (a new start of the program).
void NullstillDataomraade();
// Clear while OpenDatafil works (the map's overlays wait for it).
bool LagAdminKlar();

// Opens one data file into the base by its kind: a ZOZO file by its ".sos"
// name (or, with etterInnhold, by its content), a GML or other XML document
// (OGR when the GML reader cannot read it), a point cloud, any other vector
// file through OGR; the name looked up without regard to letter case. An
// empty file is refused. Every refusal is told once, naming the file (the
// file base tells its own); the status is the file base's.
int16_t AapneEtterType(CTirbo& base, std::u16string_view sti, int16_t idx, int16_t fremdrift, bool etterInnhold,
                       plat::CriticalSection* laas, LC_FILADM** pFil, int16_t* status);
// Opens the file (looked up without regard to letter case) into the layer's
// base unless it holds it already, then the steps after an open. Every
// failure is reported by message; true when the file is in the layer
// afterwards.
bool OpenDatafil(std::u16string_view sti, const LagPeker& lag, bool nyIndeks, bool rapporter = true);

// The digitising file: the foreground base's only file, or none.
void OppdaterDigitaliseringsFil(CLagAdmin& admin);

// The GML reader of one open: the process's GML options from the program
// settings, a schema handler over the cancel test, the base and the lock
// (null: none). Null when the XML parser cannot be started (it has said so).
// The parser is started once for the process and never ended here.
CTbGmlFil* InitGml(CTirbo* base, plat::CriticalSection* laas, std::u16string_view dokument = {});
void AvsluttGml(CTbGmlFil* gml);
struct cGmlAvslutter {
    void operator()(CTbGmlFil* g) const { AvsluttGml(g); }
};
using GmlPeker = std::unique_ptr<CTbGmlFil, cGmlAvslutter>;

// Message 73 when the layers' files are in different coordinate systems;
// message 119 per base whose files have different vertical datums.
void KoordsysKontroll();
void VertdatumKontroll();
// Whether every data layer's files share one coordinate system.
bool SjekkKoordsys(CLagAdmin& admin);
// The current group read in, brought up to date and shown, in that order.
void OppdaterAktGruppe();
// The coordinate system and unit of the foreground base's first file, else
// the background base's; -9999 and 0.01 when neither has a file.
void HentKoordsysOgEnhet(CLagAdmin& admin, int16_t& koordsys, double& enhet);
// The foreground base's files in base order: the name without folder and
// extension, and the file.
std::vector<std::pair<std::u16string, LC_FILADM*>> FilListeForgrunn(CLagAdmin& admin);

// Adds this road's messages (14, 15, 20, 73, 96, 116, 119) to the table.
void RegistrerDatafilMeldinger();

// The extension of the path, with its dot, compared without regard to case.
bool HarEndelseI(std::u16string_view sti, std::u16string_view endelse);
