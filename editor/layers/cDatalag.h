#pragma once
// One layer of the map: its own file base with its data files, the draw
// rules of its command file, two drawing set-ups, an opacity and, for a grid
// layer, the grid. The layer draws itself into its own picture (ARGB32,
// premultiplied, transparent where nothing is drawn); the administration
// composes the pictures into the window.
//
// Layers are held by shared ownership (CLagAdmin and whoever works on one),
// so a layer taken out of the list lives until its last user lets go. A
// drawing runs under the layer's drawing lock; changes that a drawing reads
// (rules, set-ups, opacity, reference scale) first stop the layer's drawing
// (AvbrytTegning) and are made under that lock.
#include <QtCore/QRectF>
#include <QtGui/QImage>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TegneJobb.h"
#include "cLagTegneoppsett.h"

class CTirbo;
class cTegneflate;
class cTegneregler;
struct LC_BGR;
struct LC_FILADM;

// Layer kinds.
enum : int32_t {
    LT_FRAMGRUNN = 1,
    LT_BAKGRUNN = 2,
    LT_DATA = 3,
    LT_GAVLO_OMRAADE = 4,
    LT_WMS = 5,
    LT_WMTS = 6,
    LT_WFS = 7,
    LT_RUTENETT = 10,
    LT_TEGNFORKLARING = 11,
};

// The kinds of view a drawing is for: the map window, a print (plot) and a
// picture in memory. The last two are the plot views: the layers draw the
// plot area, and the composing fills with white paper.
enum : int32_t {
    LV_KARTVINDU = 2,
    LV_PLOTT = 3,
    LV_MINNE = 4,
};
inline bool ErPlottevisning(int32_t visningstype)
{
    return visningstype == LV_PLOTT || visningstype == LV_MINNE;
}

// A part of the window to draw anew: its pixels (window pixels, not the
// screen's) and the terrain box they show.
struct cLagDelomraade {
    int32_t x = 0, y = 0, bredde = 0, hoyde = 0;
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
};

// The servers whose failure one drawing (the map's or a print's) has told
// the user of: a server that does not answer is told once, however many of
// the drawing's web layers it serves; the rest go to the log.
class cTjenerfeil {
public:
    // True the first time the server (scheme, host and port) is named.
    bool Forste(std::u16string_view tjener)
    {
        std::lock_guard lock(laas_);
        return meldt_.emplace(tjener).second;
    }

private:
    std::mutex laas_;
    std::set<std::u16string, std::less<>> meldt_;
};

// One drawing of a layer: the window as four corners (east, north of upper
// left, upper right, lower right, lower left), the picture's size in
// pixels, and the abort poll.
struct cLagTegneoppdrag {
    std::array<double, 8> hjorner{};
    int32_t bredde = 0;
    int32_t hoyde = 0;
    double pikselforhold = 1.0;
    // A selection of active data is in force (groups with user bit 1).
    bool utvalgAktivt = false;
    std::function<bool()> avbrutt;
    // Only these parts are drawn (after a pan, the uncovered strips); the
    // rest of the layer's picture stays. Empty, or a picture of another
    // size: the whole window.
    std::vector<cLagDelomraade> deler;
    // The kind of view (LV_...); in the plot views the plot area (corners
    // as hjorner) is the window the layers draw, when given.
    int32_t visningstype = LV_KARTVINDU;
    std::optional<std::array<double, 8>> plotteomraade;
    // The drawing's clip polygon (east, north), used from three points: a
    // tiled web layer fetches only the tiles that meet it.
    std::vector<std::array<double, 2>> klippepolygon;
    // Told what the drawing leaves out that the layer should show (a web
    // layer's picture or features not fetched, with why): a print says so
    // instead of reporting success.
    std::function<void(const std::u16string&)> mangler;
    // Shared by the layers of the drawing (the administration makes one
    // when none is given).
    std::shared_ptr<cTjenerfeil> tjenerfeil;
};

class cDatalag;

// The fetching part of a web layer, installed by the web library: fetches
// the view of a drawing and draws it through the layer's rules, which are
// bound to the drawing's surface. Returns false when aborted; by then no
// thread of its fetch writes into the layer any more. tegnData draws the
// layer's base as a data layer draws its own, by the set-up and the command
// file (a feature layer's answer); false when aborted.
class cWebLagDel {
public:
    virtual ~cWebLagDel() = default;
    virtual bool HentOgTegn(cDatalag& lag, cTegneregler& regler, const cLagTegneoppdrag& oppdrag,
                            const std::function<bool()>& avbrutt, const std::function<bool()>& tegnData) = 0;
    // The layer goes: what the part keeps in the layer's base is let go
    // (the part itself may live on with whoever still holds it).
    virtual void LagSlettes(cDatalag& lag) = 0;
    // The drawing's picture is handed over (the map shows it): what the
    // part held back until then, such as a box about the fetch, may come.
    // Not after a drawing that was stopped.
    virtual void Tegnet(cDatalag& /*lag*/) {}
};

class cDatalag {
public:
    cDatalag(int32_t type, std::u16string navn);
    ~cDatalag();
    cDatalag(const cDatalag&) = delete;
    cDatalag& operator=(const cDatalag&) = delete;

    const std::u16string& Id() const { return id_; }
    int32_t Type() const { return type_; }
    const std::u16string& Navn() const { return navn_; }
    void SettNavn(std::u16string navn) { navn_ = std::move(navn); }
    // The name, with " (Framgrunn)" or " (Bakgrunn)" for those kinds.
    std::u16string HentVisningsnavn() const;
    CTirbo& Base() { return *base_; }
    CTirbo* BasePeker() { return base_.get(); }

    bool ErDatalag() const { return type_ >= LT_FRAMGRUNN && type_ <= LT_GAVLO_OMRAADE; }
    bool ErWebLag() const { return type_ >= LT_WMS && type_ <= LT_WFS; }
    bool ErBildeLag() const { return type_ == LT_WMS || type_ == LT_WMTS; }
    // Changes only between kinds 1, 2 and 3; other changes are ignored.
    bool SettType(int32_t type);

    // ---- Drawing set-up (stored under the drawing lock) ----
    void HentTegneoppsett(cLagTegneoppsett& aktive, cLagTegneoppsett& passive) const;
    void SettTegneoppsettAktive(const cLagTegneoppsett& o);
    void SettTegneoppsettPassive(const cLagTegneoppsett& o);
    uint8_t Synlighet() const { return synlighet_.load(); }
    void SettSynlighet(uint8_t s);
    int32_t RefMaalestokk() const { return refMaalestokk_.load(); }
    void SettRefMaalestokk(int32_t m);
    bool Merket() const { return merket_; }
    bool KanMerkes() const { return kanMerkes_; }
    void SettMerket(bool m) { merket_ = kanMerkes_ && m; }
    // The grid of a grid layer (none for other kinds until one is given).
    std::optional<cRutenettDef> HentRutenett() const;
    void SettRutenett(const cRutenettDef& r);

    // ---- Command file ----
    const std::u16string& Komfil() const { return komfil_; }
    // Reads a complete new rule set from the file and swaps it in; an empty
    // path drops the rules. False when the file cannot be read or its rules
    // are faulty (the reader has shown its messages); the path is kept and
    // the file is not read again until it changes on disk.
    bool ByttKommandofil(std::u16string_view sti);
    // Re-reads the command file when it changed on disk since the last read
    // (also a failed one). A file that cannot be found keeps the old rules.
    bool SjekkKomfilEndret();
    // How often the command file has been read.
    int32_t AntallLesinger() const { return lesinger_; }
    // The rules of the layer (never null); for the draw-layer dialog.
    std::shared_ptr<cTegneregler> Regler() const;
    // Follows the program's default command file (the default layers, until
    // a command file is chosen for them).
    void SettFolgerStandardKomfil(bool f) { folgerStandard_ = f; }
    // Drawing by priority as one run over the base a priority, the groups
    // read and their priorities worked out as they come (on: the way the
    // tests compare the usual drawing against; it gathers the groups once).
    static void SettTegningPerPrioritet(bool paa);
    // Every window's groups gathered by a run over the base, also where the
    // geographical index would serve (on: what the tests compare against).
    static void SettVinduSkannes(bool paa);
    bool FolgerStandardKomfil() const { return folgerStandard_; }

    // ---- Files ----
    int16_t AntallFiler() const;
    // Closes every data file; files of the program's temporary folder
    // without writing anything back.
    void StengAlleFiler(int16_t idxModus, int16_t lukkModus);
    void StengFil(LC_FILADM* fil, int16_t idxModus, int16_t lukkModus);
    // Makes the layer's work folder for fetched files: the name in the
    // program's temporary folder, with "-1", "-2" ... added while the name
    // is taken. A name that is not one plain folder name is made one
    // (separators become "_"). Throws std::filesystem::filesystem_error when
    // the folder cannot be made or a name cannot be checked.
    void LagArbeidsmappe(std::u16string_view mappenavn);
    // The work folder with a trailing separator; empty until made.
    const std::u16string& Arbeidsmappe() const { return arbeidsmappe_; }

    // ---- Web layers ----
    // The web part (shared with the dialogs that change it); it goes with
    // the layer, before the layer's base.
    void SettWebDel(std::shared_ptr<cWebLagDel> del);
    std::shared_ptr<cWebLagDel> WebDel() const;

    // ---- Drawing ----
    // While a plotting job runs: "Bakgrunn, <text>" for the background
    // layer, else "Framgrunn, <text>", in the status bar.
    void VisStatus(std::u16string_view tekst) const;
    // The leave-out colour of a web image layer's pictures (0: none), which
    // new rules of the layer take.
    void SettBildeTransparens(uint32_t farge) { bildeTransparens_ = farge; }
    // kind 1: either set-up draws; other kinds: the active one.
    bool SkalTegnes() const;
    // Draws the layer into a new picture for the request and keeps it.
    // Returns false when the drawing was aborted (the old picture stays).
    bool Tegn(const cLagTegneoppdrag& oppdrag);
    // Draws the layer straight onto another surface (a printer's page) on
    // the caller's thread for the request's corners; the layer's own
    // picture stays. False when aborted.
    bool TegnPaaFlate(cTegneflate& flate, const cLagTegneoppdrag& oppdrag);
    // Whether the layer's rules fill areas by AND or OR with what lies below,
    // which a device without raster operations (PDF) cannot do.
    bool BrukerRasteroperasjoner() const;
    // A legend layer's groups drawn one at a time as its drawing draws
    // them, for measuring each: flateFor (the group and its box: min east,
    // min north, max east, max north) gives the surface for that group, or
    // null to pass it by; ferdig follows each group drawn. False when
    // aborted.
    bool TegnTegnforklaringGruppevis(
        const std::function<cTegneflate*(const LC_BGR&, const std::array<double, 4>&)>& flateFor,
        const std::function<void(const LC_BGR&)>& ferdig, const std::function<bool()>& avbrutt);
    // Stops a running drawing of this layer and waits for it to end.
    // While the returned lock lives, the layer does not draw.
    std::unique_lock<std::mutex> AvbrytTegning();
    void NullstillBilde();
    // The picture's content moved by (dx, dy) window pixels; what it
    // uncovers is transparent.
    void ForskyvBilde(int32_t dx, int32_t dy);
    // The picture re-made at the size, the old content kept at (0, 0).
    void TilpassBilde(int32_t bredde, int32_t hoyde, double pikselforhold);
    // The picture's whole content stretched (smoothly) into the rectangle
    // of window pixels; what it leaves is transparent.
    void StrekkBilde(const QRectF& maal);
    // The picture of the last drawing (shared, cheap to copy).
    QImage Bilde() const;
    // The group in the buffer of the layer's base drawn into the picture of
    // the last drawing for the map window, by the layer's rules as that
    // drawing left them (what, colour and points as cTegneregler::TegnGruppe
    // takes them): one group's change shown without drawing the layer
    // anew. False, and nothing drawn, without such a picture (none drawn
    // yet, or moved, stretched or resized since) or for a web or grid layer.
    bool TegnGruppeIBildet(int16_t hva, uint32_t farge, int32_t forste, int32_t siste);

private:
    // opplosning: the picture's, as its surface was made (0: no picture).
    bool tegnData(QImage& bilde, const cLagTegneoppdrag& o, cTegneregler& regler, double mstk, double opplosning,
                  const std::function<QImage(const QImage&)>& leverbart);
    bool tegnRutenett(cTegneregler& regler, const std::function<bool()>& avbrutt);
    // The legend layer's groups, each by the rule its "..TEGNEREGEL" names.
    bool tegnTegnforklaring(cTegneregler& regler, const std::function<bool()>& avbrutt);
    // The same a group at a time: foer (false: the group is passed by)
    // before each is read, etter after it is drawn.
    bool tegnTegnforklaringsgrupper(cTegneregler& regler, const std::function<bool(const LC_BGR&)>& foer,
                                    const std::function<void(const LC_BGR&)>& etter,
                                    const std::function<bool()>& avbrutt);
    bool tegnWeb(cTegneregler& regler, const cLagTegneoppdrag& o, const std::function<bool()>& tegnDataene);
    bool avbrutt(const std::function<bool()>& f) const;
    // The rules for a drawing: the layer's reference scale and kind set.
    std::shared_ptr<cTegneregler> tegneregler() const;
    // New, empty rules of the layer, with its kind and the view settings.
    std::shared_ptr<cTegneregler> lagRegler();

    std::unique_ptr<CTirbo> base_;
    std::u16string id_;
    int32_t type_;
    std::u16string navn_;
    std::u16string komfil_;
    std::u16string arbeidsmappe_;
    std::optional<Kommandofilstempel> komfilTid_;
    int32_t lesinger_ = 0;
    bool folgerStandard_ = false;
    std::atomic<int32_t> refMaalestokk_{0};
    cLagTegneoppsett aktive_;
    cLagTegneoppsett passive_;
    std::atomic<uint8_t> synlighet_{255};
    bool merket_ = false;
    bool kanMerkes_ = false;
    std::optional<cRutenettDef> rutenett_;
    std::shared_ptr<cWebLagDel> webDel_;

    // Short: the set-up records and the grid; a drawing copies them.
    mutable std::mutex oppsettLaas_;
    // Held for a whole drawing, and while the rules are swapped.
    mutable std::mutex tegneLaas_;
    std::atomic<bool> avbryt_{false};
    std::atomic<uint32_t> bildeTransparens_{0};
    // Guards the picture and the rule pointer for short copies.
    mutable std::mutex bildeLaas_;
    QImage bilde_;
    // Under bildeLaas_: the window the picture shows (the drawing's corners)
    // and its pixels per metre, while its pixels are still where that
    // drawing put them.
    struct Bildevindu {
        std::array<double, 8> hjorner{};
        double opplosning = 0;
    };
    std::optional<Bildevindu> bildevindu_;
    std::shared_ptr<cTegneregler> regler_;
};

// The data files of a base, in its order.
std::vector<LC_FILADM*> DatalagFiler(CTirbo& base);

// The program's default command file for the default layers (the
// environment's KOVLA_TEGNEREGLER until the command-file dialog exists).
void SettStandardKommandofil(std::u16string sti);
std::u16string HentStandardKommandofil();
