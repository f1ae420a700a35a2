#pragma once
// The editor's current group: the group (of the foreground or background
// base) the user looks at, its current point, and the current file in which
// browsing by serial number goes on. One object for the whole run; it owns
// the status-bar read-out of the current group (panes 0-4), the short
// highlight of the group in the map and the zoom to it.
//
// The fields live under a mutex: the UI thread and the long-job worker both
// change the object, so every getter hands out a copy taken under the lock.
// Reading a base (the group into its buffer) is done on the worker, or on
// another thread only while no long job runs; otherwise the reading
// operations leave the base alone and keep the state they have.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "LC_Typer.h"

class CTirbo;
class cDatalag;
class cTegneregler;

// What the current group needs of the program's windows. Every step has a
// quiet default so that tests and early start-up need no windows.
class cAktGruppeVert {
public:
    virtual ~cAktGruppeVert();
    // The map view window exists.
    virtual bool KartvinduFinnes() { return false; }
    // The group-information pane is to refresh (message 1073); whether it
    // shows its WMS view now.
    virtual void OppdaterGinfovindu() {}
    virtual bool GinfoViserWms() { return false; }
    // The area read-out of the current surface in pane 2 (without filling).
    virtual void VisArealAktGruppe() {}
    // The map window composed again from the layers' pictures (the
    // highlight goes).
    virtual void OppdaterSkjerm() {}
    // The marker point of the map moved to a point and drawn.
    virtual void TegnMarkering(double /*ost*/, double /*nord*/) {}
    // The marker point taken away: there is no current point to mark.
    virtual void FjernMarkering() {}
    // The highlight of the group in the colour (0xFF00FF magenta; surfaces
    // filled, solid or hatched; the points marked); the buffer holds it.
    virtual void TegnUtheving(CTirbo& /*base*/, int16_t /*navn*/, uint32_t /*farge*/, bool /*heldekkende*/) {}
    // The group in the buffer drawn by its layer's draw rules in the colour,
    // whatever its kind (a blink); the buffer holds it.
    virtual void TegnEtterRegler(CTirbo& /*base*/, uint32_t /*farge*/) {}
    // A small filled square in the colour at every point of the group in
    // the buffer, over what the map shows.
    virtual void MerkPunkter(CTirbo& /*base*/, uint32_t /*farge*/) {}
    // Runs f after ms on the UI thread (a single-shot timer). False when the
    // host has no event loop: the caller waits itself.
    virtual bool EtterTid(int32_t /*ms*/, std::function<void()> /*f*/) { return false; }
    // The map view zooms to the four corners (east, north; upper left,
    // upper right, lower right, lower left).
    virtual void ZoomTilVindu(const std::array<double, 4>& /*x*/, const std::array<double, 4>& /*y*/) {}
    // The view window's corners (as the surface gives them: x1,y1 ... x4,y4),
    // scale number and rotation (radians); false without a view.
    virtual bool HentVindu(std::array<double, 8>& /*h*/, double& /*mstk*/, double& /*rotasjon*/) { return false; }
};

// The state as one copy.
struct cAktGruppeTilstand {
    bool gyldig = false;
    CTirbo* base = nullptr;
    LC_BGR bgr{nullptr, 0};
    LC_GR_PARA para;
    int32_t pnr = 0;
    bool husk = false;
    LC_BGR huskBgr;
    CTirbo* huskBase = nullptr;
    CTirbo* filBase = nullptr;
    LC_FILADM* fil = nullptr;
    LC_SNRSOK sok;
    // Where the user pointed to get the group (east, north).
    bool harPekepunkt = false;
    double pekeOst = 0, pekeNord = 0;
};

class cAktGruppe {
public:
    cAktGruppe();
    ~cAktGruppe();
    cAktGruppe(const cAktGruppe&) = delete;
    cAktGruppe& operator=(const cAktGruppe&) = delete;

    // The host (not owned; null: the quiet defaults).
    void SettVert(cAktGruppeVert* vert);

    cAktGruppeTilstand Tilstand() const;
    bool Hent(CTirbo** base, LC_BGR* bgr, LC_GR_PARA* para = nullptr, int32_t* pnr = nullptr) const;
    bool HentBgr(LC_BGR* bgr) const;
    bool HentPunktNr(int32_t* pnr) const;
    bool HentNavneNr(int16_t* navn) const;
    bool HentHuskGruppe(CTirbo** base, LC_BGR* bgr) const;
    bool ErGyldig() const;
    // Whether the group is with the work (AktuellGruppeErMed).
    bool ErMed() const;
    // The current file and its base.
    LC_FILADM* HentFil() const;
    CTirbo* HentFilBase() const;

    bool SettGruppe(CTirbo* base, const LC_BGR* bgr, int32_t pnr);
    void Sett(LC_FILADM* fil, CTirbo* base);
    void SettForsteFil();
    bool LesInn();
    bool LesGruppe();
    void LesParametre();
    bool Nullstill();
    // The view tools set the point number directly; it is cut to the point
    // count at the next reading.
    void SettPunktNr(int32_t pnr);
    // The point the user pointed at in the current group (what a WMS is
    // asked about); another group set drops it.
    void SettPekepunkt(double ost, double nord);
    bool HentPekepunkt(double& ost, double& nord) const;
    // The serial-number search over the current file, stepped by browsing.
    LC_SNRSOK HentSok() const;
    void SettSok(const LC_SNRSOK& sok);
    void SettAktSnr(int32_t snr);

    std::shared_ptr<cDatalag> HentLag() const;
    std::shared_ptr<cTegneregler> HentTegneregler() const;
    bool ErISkjermvindu() const;
    void GruppeUtvalgTekst(std::u16string& tekst);
    void PunktUtvalgTekst(std::u16string& tekst);

    void VisFilnavn();
    void VisLengdeAreal();
    void Oppdater();
    void VisInfo(bool merk);
    // Highlights (time in hundredths of a second). On the UI thread the
    // highlight is removed by the host's timer, never by sleeping there.
    void Blink(int16_t tid, uint32_t farge);
    // varig: 1 keeps the highlight whatever the setting says ("Vis/Vis"),
    // -1 follows "VisVarig".
    void Marker(int8_t varig = -1);
    // Every point of the group marked in the colour on the map (until the
    // next refresh).
    void MerkPunkter(uint32_t farge);
    // The current surface filled solid in magenta on the map, the marker
    // point over it (until the next refresh); false for no surface.
    bool FyllFlate();
    // The highlight taken off the map (what else marks the group over it
    // shows alone).
    void FjernUtheving();
    // The zoom to the group, never closer than the scale number.
    void Zoom(int32_t minsteMstk);

    // The map window through the host: its corners and scale (false
    // without a view), and a new window of four corners.
    bool HentKartvindu(std::array<double, 8>& hjorner, double& mstk) const;
    void SettKartvindu(const std::array<double, 4>& x, const std::array<double, 4>& y);

    // The corners the zoom hands to the view (tests): east and north of the
    // four corners, none when not valid or without a view.
    bool BeregnZoomVindu(int32_t minsteMstk, std::array<double, 4>& x, std::array<double, 4>& y);

private:
    bool kanLeseBase() const;
    bool settGruppe(CTirbo* base, const LC_BGR* bgr, int32_t pnr);
    // The highlight of the group current before goes when another one (or
    // none) is current now.
    void uthevingFolger(const cAktGruppeTilstand& for_);
    // Re-reads the group (into the buffer, or only its parameters).
    bool lesGruppe(bool medBuffer);
    void settFil(LC_FILADM* fil, CTirbo* base);
    void fjernUthevingSenere(int32_t ms);
    cAktGruppeVert& vert() const;

    mutable std::recursive_mutex laas_;
    cAktGruppeTilstand t_;
    cAktGruppeVert* vert_ = nullptr;
};

// The program's one current group.
cAktGruppe& AktGruppe();

// Texts of the read-out, for the panes and their tests.
std::u16string AktLengdeTekst(double lengde);
std::u16string AktKnutepunktTekst(int16_t kp, uint32_t* farge);
