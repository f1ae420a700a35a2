#pragma once
// The layer administration: the ordered list of layers (the first lies on
// top), the foreground and background layer, the common coordinate system
// new layers inherit, and the composing of the layers' pictures into the
// window.
//
// `laas` (recursive) guards the list and the composing; it is taken before
// any layer's drawing lock and never held while waiting for a drawing or
// while a message is shown. Layers are shared: one taken out of the list
// lives until the drawing or job that holds it lets go.
#include <QtCore/QPointF>
#include <QtGui/QImage>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "TR_Visningsoppsett.h"
#include "cDatalag.h"

class QPainter;
class cTegneflate;
class CTirbo;
class CTirboTransformasjon;
class CZozoObjDef;
struct LC_FILADM;

using LagPeker = std::shared_ptr<cDatalag>;

// What the overlays (scale bar, north arrow, view frame) are drawn on: the
// composed picture (its device-independent size is the view's in pixels)
// and the view it shows (corners as in cLagTegneoppdrag).
struct cLagOverlegg {
    QImage* bilde = nullptr;
    std::array<double, 8> hjorner{};
    int32_t visningstype = LV_KARTVINDU;
    // A central-database extract is open and the foreground base is in its
    // change mode 1: the map window gets the extract frame.
    bool uttrekksramme = false;
};
using LagOverleggTegner = std::function<void(const cLagOverlegg&)>;
// The program's overlay painter (the map view sets one: scale bar, north
// arrow, extract frame and areas).
void SettLagOverleggTegner(LagOverleggTegner tegner);

class CLagAdmin {
public:
    CLagAdmin();
    ~CLagAdmin();
    CLagAdmin(const CLagAdmin&) = delete;
    CLagAdmin& operator=(const CLagAdmin&) = delete;

    std::recursive_mutex& Laas() const { return laas_; }

    // "Datalag-1" (foreground) and "Datalag-2" (background) when neither
    // exists; they follow the program's default command file.
    void LagStandardlag();
    // A new layer with a unique name; a grid layer goes first (on top), a
    // web layer just above the web layers there are (last when none), others
    // last.
    LagPeker NyttLag(int32_t type, std::u16string navn);
    // Makes the name unique ("-1", "-2" ...; "Datalag" always gets a
    // suffix); false when no suffix up to 9999 is free.
    bool LagUnikNavn(std::u16string& navn) const;
    void TaUtLag(const cDatalag* lag, const cDatalag* foran);
    void FlyttOpp(const cDatalag* lag);
    void FlyttNed(const cDatalag* lag);
    // Puts the given layers first, in the given order; the others follow
    // in their former order. Entries not in the list are skipped.
    void OrdneLag(const std::vector<const cDatalag*>& rekkefolge);
    // Deletes a layer (never the foreground or background layer): out of
    // the list, then its drawing is stopped and waited for; the object goes
    // when its last holder lets go. False when refused or not found.
    bool SlettLag(const cDatalag* lag);
    // Deletes every layer (at exit).
    void SlettAlleLag();

    size_t AntallLag() const;
    LagPeker HentLag(size_t indeks) const;
    std::vector<LagPeker> AlleLag() const;
    std::vector<LagPeker> HentLagAvType(int32_t type) const;
    LagPeker FinnLagMedNavn(std::u16string_view id) const;
    LagPeker FinnLagMedVisningsnavn(std::u16string_view navn) const;
    LagPeker FinnLagForBase(const CTirbo* base) const;
    LagPeker FinnBaseForFil(std::u16string_view fil) const;
    CTirbo* FinnFil(std::u16string_view fil, LC_FILADM** pFil) const;
    // The base of the data layer that holds the file; none (after the box
    // "CLagAdmin::HentTirbo(): Finner ikke filens lag.") when not found.
    CTirbo* HentTirbo(const LC_FILADM* fil) const;
    LagPeker Framgrunn() const;
    LagPeker Bakgrunn() const;
    // Kinds 2 and 3 become the foreground, 1 and 3 the background; the
    // layer that was it takes the new one's former kind. Both set the
    // digitising file to the new foreground base's file when it holds
    // exactly one, else none.
    bool SettFramgrunn(const cDatalag* lag);
    bool SettBakgrunn(const cDatalag* lag);
    // The file that receives new groups (none: null).
    LC_FILADM* DigitaliseringsFil() const;
    void SettDigitaliseringsFil(LC_FILADM* fil);
    // The index-file folder of every layer's base; false when a base
    // refused it (one with open files keeps its folder; the others take it).
    bool SettIdxKatalog(std::u16string katalog);
    const std::u16string& IdxKatalog() const { return idxKatalog_; }

    // ---- The marker point ----
    // A new marker replaces the old one: the view's next picture shows only
    // the new.
    void SettMarkering(double ost, double nord);
    void FjernMarkering();
    bool HentMarkering(double& ost, double& nord) const;
    // The marker as a red square with a black edge, 2s - 1 pixels a side
    // (s = 4 scaled by dpi / 96), when it lies inside the window (four corners, east and
    // north; edges included); tilPiksel gives a terrain point's pixel.
    void TegnMarkering(QPainter& p, const std::array<double, 8>& hjorner,
                       const std::function<QPointF(double, double)>& tilPiksel, double dpiFaktor) const;

    // The combined extent of the data layers' files; false (and the
    // outputs at 2147483647 / -2147483648) when none has files.
    bool HentOmraade(double& minA, double& minN, double& maxA, double& maxN) const;
    int16_t AntallFiler() const;
    // The working system: the common one when it is on, else that of the
    // first layer (list order) that is neither a grid nor a legend layer and
    // has one; -9999 (GEOKOORD 0) when none has.
    int16_t HentKoordsys() const;
    int32_t HentGeokoord() const;
    void SettFellesKoordsys(int16_t koordsys, int32_t geokoord);
    void SettFellesKoordsysFlagg(bool paa);
    bool BrukerFellesKoordsys() const { return brukFellesKoordsys_; }
    void NullstillBit2();
    // Handed to the base of every layer made from now on.
    void SettTransformasjon(CTirboTransformasjon* trans) { trans_ = trans; }
    void SettObjDef(CZozoObjDef* objDef) { objDef_ = objDef; }

    // ---- View settings ----
    // Where the view settings come from (the program's raster and
    // point-cloud records); none: the drawing keeps what it has.
    void SettVisningsoppsettKilde(std::function<TR_Visningsoppsett()> kilde);
    // Hands the source's settings to the drawing (the raster and
    // point-cloud set-ups and the outlines): when the settings change, and
    // before every drawing.
    void OppdaterVisningsoppsett();

    // ---- Drawing and composing ----
    // Draws every layer that has something to draw: each on a thread of its
    // own, joined before the return (or one after the other, bottom first,
    // on the caller's thread when threads are off); false when aborted. The
    // layers poll the abort between groups and hand over their picture as
    // it grows, so that the window can be composed while they draw.
    // For the plot views and while a plotting job runs the layers' pictures
    // are cleared first and drawn whole; in the plot views the plot area is
    // the window drawn.
    bool TegnAlleLag(const cLagTegneoppdrag& oppdrag);
    // Threads on (the screen) or off (a printer's device).
    void SettTegnITraader(bool paa);
    // Only this layer is drawn by the runs (null: every layer).
    void SettEnesteLag(const cDatalag* lag);
    bool HarEnesteLag() const;
    // Whether a run draws the layer: set up to draw, and for data layers
    // with files; never the legend.
    bool SkalLagTegnes(cDatalag& lag) const { return skalVises(lag); }
    // Stops every drawing (the running drawing job's layers).
    void AvbrytJobber();
    // Composes the layers' pictures into the window picture: the background
    // colour, then from the bottom layer to the top with each layer's
    // opacity (on white paper after a drawing for a print). With no data
    // file only the background; while a picture is being moved, the kept
    // picture moved over the background with the uncovered part of the
    // moved terrain rectangle hatched. Modus 1: then the overlays
    // (TegnOverlegg), unless aborted or moving.
    void OppdaterSkjerm(QImage& vindu, const std::function<bool()>& avbrutt = {}, int32_t modus = 0);
    // The overlays over a composed picture of the last drawn view, by the
    // program's overlay painter (SettLagOverleggTegner).
    void TegnOverlegg(QImage& bilde) const;
    void SettBakgrunnsfarge(uint32_t farge) { bakgrunnsfarge_ = farge; }
    // The picture is moved by (dx, dy) pixels; the terrain rectangle
    // (east, north of two corners; the data extent) is hatched where the
    // moved picture does not cover it. Zero shifts: done.
    void SettForskyvning(int32_t dx, int32_t dy, double a1, double n1, double a2, double n2);
    // The pan preview: the last composed picture moved by (dx, dy) window
    // pixels, the part of the data extent it uncovers hatched (the shift
    // set, composed, and set back to zero). None without data files or
    // before a picture was composed.
    QImage Panoreringsbilde(double dx, double dy);
    void SettBilderGyldige(bool g);
    // Every layer's picture moved by (dx, dy) window pixels, before a
    // drawing of only the strips a pan uncovers.
    void ForskyvLagBilder(int32_t dx, int32_t dy);
    // The preview before a redraw, none while a plot job runs: when a zoom
    // has told the map window's surface to reuse its picture, that picture
    // is stretched from the previous window into the present one (first the
    // surface's background, the data extent on paper), and so is each
    // layer's picture, from which the window is composed while the layers
    // draw (with the web-map flag alone, the web layers' only). The
    // surface's flags are taken. True when the window's picture changed.
    bool StrekkLagBilder();
    // Every layer's picture re-made at the window's size, the old content
    // at (0, 0) (the view's resize, while no layer draws).
    void TilpassLagBilder(int32_t bredde, int32_t hoyde, double pikselforhold);
    // The last composed picture (for moving).
    QImage Skjermkopi() const;
    // The map window's drawing surface, which cLaanSkjermDC lends (none:
    // nothing is lent). Set by the window that owns it.
    void SettSkjermflate(cTegneflate* flate) { skjermflate_.store(flate); }
    cTegneflate* Skjermflate() const { return skjermflate_.load(); }
    // How the map window composes itself anew from the layers' last
    // pictures with the overlays (OppdaterSkjerm with modus 1 into its
    // picture), set by the window that owns the surface (empty: nothing).
    // SettSammenSkjerm runs it on the caller's thread, who holds no lock of
    // the administration's or the window's; a new setting waits for a
    // composing under way.
    void SettSkjermSammensetting(std::function<void()> sammensetting);
    void SettSammenSkjerm() const;
    // Set when a central-database extract's files are opened, cleared when
    // every file is closed.
    void SettGavloUttrekk(bool uttrekk) { gavloUttrekk_.store(uttrekk); }
    bool ErGavloUttrekk() const { return gavloUttrekk_.load(); }

private:
    std::vector<LagPeker>::const_iterator finn(const cDatalag* lag) const;
    bool skalVises(cDatalag& lag) const;

    mutable std::recursive_mutex laas_;
    std::vector<LagPeker> lagListe_;
    LagPeker framgrunn_;
    LagPeker bakgrunn_;
    int16_t fellesKoordsys_ = -9999;
    int32_t fellesGeokoord_ = 1;
    LC_FILADM* digFil_ = nullptr;
    std::u16string idxKatalog_;
    double markeringA_ = 0, markeringN_ = 0;
    bool markert_ = false;
    bool brukFellesKoordsys_ = false;
    CTirboTransformasjon* trans_ = nullptr;
    CZozoObjDef* objDef_ = nullptr;
    uint32_t bakgrunnsfarge_ = 0xFFFFFF;
    int32_t forskyvningX_ = 0, forskyvningY_ = 0;
    double forskyvningOmraade_[4] = {};
    bool bilderGyldige_ = true;
    // The view of the last drawing: its corners, size and kind.
    std::array<double, 8> sistHjorner_{};
    int32_t sistBredde_ = 0, sistHoyde_ = 0;
    int32_t visningstype_ = LV_KARTVINDU;
    std::function<TR_Visningsoppsett()> visningsKilde_;
    QImage skjermkopi_;
    // The layers of the running drawing, for AvbrytJobber.
    std::vector<LagPeker> tegner_;
    bool tegnITraader_ = true;
    std::atomic<cTegneflate*> skjermflate_{nullptr};
    // Apart from laas: the window's composing takes laas itself.
    mutable std::mutex sammensettingLaas_;
    std::function<void()> sammensetting_;
    LagPeker enesteLag_;
    std::atomic<bool> gavloUttrekk_{false};
};

// The program's one administration (null outside the program's lifetime).
CLagAdmin* HentLagAdmin();
void SettLagAdmin(CLagAdmin* admin);
