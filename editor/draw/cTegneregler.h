#pragma once
// The draw rules of one layer: the rule table read from the layer's command
// file and the fonts, symbol sets, bitmaps, palettes and masks it names, with
// the look-ups and the colour and scale helpers around them. Temporary
// objects without a layer serve the print decorations and highlights.
//
// One thread uses an object at a time (the layer's drawing thread, or the
// caller of a temporary object).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GH_Bds.h"
#include "GH_Linjepenn.h"
#include "TR_Treffminne.h"
#include "TegneFarger.h"
#include "Tegneregel.h"

class CTirbo;
struct FStrengTilstand;
struct cUtskriftspynt;
class QImage;
class cDatalag;
class cTegneflate;
class GH_Tegner;
struct LC_BGR;
struct LC_FILADM;
struct LC_UTVALG_BLOKK;
class LC_UtvalgSvar;
class LC_GinfoMinne;

inline constexpr int16_t TR_ANT_FONTER = 50;
inline constexpr int16_t TR_ANT_BDS = 50;
inline constexpr int16_t TR_ANT_PALETTER = 10;
inline constexpr int16_t TR_ANT_BITMAPER = 25;
inline constexpr int16_t TR_ANT_MASKER = 25;
inline constexpr int16_t TR_ANT_MASKEUTVALG = 250;
inline constexpr int16_t TR_ANT_PENNER = 16;

// Names under which a command file's legend drawing elements are stored.
enum : int16_t {
    TF_OVERSKRIFT = 0,
    TF_GRUPPEOVERSKRIFT = 1,
    TF_ELEMENTTEKST = 2,
    TF_ELEMENTCELLE = 3,
    TF_ELEMENTRAMME = 4,
    TF_OPPSETT = 5,
};

// Drawing colours with a meaning of their own.
inline constexpr uint32_t TR_EGEN_FARGE = 0x1000000; // each rule's own colour
inline constexpr uint32_t TR_HVIT = 0xFFFFFF;        // erases

// What TegnGruppe draws.
enum : int16_t { TR_TEGN_UTEN_FLATER = 1, TR_TEGN_FLATER = 3, TR_TEGN_ALT = 5 };

// A layer's drawing set-up for its active or inactive data.
struct Tegneoppsett {
    bool Tegn = true;
    bool MedKommandofil = false;
    bool BrukFastFarge = false;
    uint32_t FastFarge = 0xC0C0C0;
    bool EnFarge = true;
    uint32_t EnFargeVerdi = 0xC0C0C0;
    double Strekbredde = 0;    // mm
    bool Flater = false;
    bool Skraver = false;
    bool VisKP = false;
    int32_t KPMaalestokk = 0;
    bool VisAllePunkter = false;
    int32_t PunktMaalestokk = 0;
    double Punktdimensjon = 0; // mm
    bool Objektpil = false;
};

struct TR_MaskeUtvalg {
    std::u16string Navn;
    int16_t sNr = -1;
};

struct TR_Maske {
    std::u16string Navn;
    int16_t sNr = -1;
    std::vector<TR_MaskeUtvalg> Utvalg; // at most TR_ANT_MASKEUTVALG
};

// Legend elements kinds.
enum : int32_t { TF_TYPE_LINJE = 0, TF_TYPE_FLATE = 1, TF_TYPE_TEKST = 2, TF_TYPE_PUNKT = 3 };

struct Tegnforklaringselement {
    std::u16string Forklaring;
    std::vector<std::u16string> Regler;
    std::u16string BetingelseNavn;
    std::u16string BetingelseVerdi;
    int32_t lType = TF_TYPE_LINJE;
    int32_t lFlagg = 0;
};

struct Tegnforklaringsgruppe {
    std::u16string Navn;
    std::vector<Tegnforklaringselement> Element;
};

// One error of the last command-file read: the message number, its extra
// text and the line of the file (0 when it belongs to no line).
struct TR_Lesefeil {
    int32_t nr;
    std::u16string tekst;
    int32_t linje;
};

// How outlines of point-cloud files and raster references are drawn (the
// view settings): shown for scale numbers up to A, between A and B (point
// clouds only) and above B (rasters: above A); fill, frame and label.
struct TR_Rammeoppsett {
    int32_t mstkA = 0, mstkB = 0;
    bool visOpptil = true, visMellom = true, visOver = true;
    bool fyll = false;
    uint32_t fyllFarge = 0;
    int16_t skravur = 0; // 0-5, larger means 0
    bool ramme = true;
    uint32_t rammeFarge = 0;
    int16_t pennStil = 0;
    bool etikett = false;
    uint32_t etikettFarge = 0;
    double etikettHoyde = 2.5; // mm
};

class cTegneregler {
public:
    using Regeltabell = std::multimap<std::u16string, Tegneregel>;

    cTegneregler(CTirbo* base, cDatalag* lag, cTegneflate* flate, GH_Tegner* motor);
    ~cTegneregler();
    cTegneregler(const cTegneregler&) = delete;
    cTegneregler& operator=(const cTegneregler&) = delete;

    // Releases what the object holds; the tables stay usable (empty).
    void Frigi();

    // A copy of the rules and settings that drawing reads, over another base
    // (a reader of the same files) and bound to no surface, for a thread
    // that draws part of the groups beside this object. None when the rules
    // hold symbol sets or masks, which are not copied.
    std::unique_ptr<cTegneregler> LagTegnekopi(CTirbo* base) const;
    // Whether an area rule fills by AND or OR with what lies below.
    bool BrukerRasteroperasjoner() const;

    // Draws from now on onto another surface with its engine (both may be
    // none between drawings); the rules read stay.
    void KobleTil(cTegneflate* flate, GH_Tegner* motor);

    // A new element under the name, after those already there; none for an
    // empty name. The element holds only its name; the caller fills it.
    Tegneregel* NyttElement(std::u16string_view regelnavn);

    // ---- Look-ups (a number outside the range gives false or none) ----
    bool HarBitmap(int16_t nr) const;
    const std::u16string* HentBitmapNavn(int16_t nr) const;
    const QImage* HentBitmap(int16_t nr) const;
    bool HarFont(int16_t nr) const;
    // True when an installed family has the name, or its style word's
    // Norwegian or English twin ("Bold"/"Halvfet", "Italic"/"Kursiv"); the
    // variant found is written back into the name.
    static bool FinnFontnavn(std::u16string& navn);
    const std::u16string* HentFontNavn(int16_t nr) const;
    double HentSymbolfaktor(int16_t nr) const;
    const std::u16string* HentBdsNavn(int16_t nr) const;
    bool HarPalett(int16_t nr) const;
    const std::u16string* HentPalettNavn(int16_t nr) const;
    const std::vector<Tegnforklaringsgruppe>& HentTegnforklaringGrupper() const { return m_Tegnforklaring; }
    const std::u16string& HentTegnforklaringTittel() const { return m_TegnforklaringTittel; }
    // The first element stored under the name (status 0), or none (status -1).
    const Tegneregel* FinnTegneregel(int16_t* status, std::u16string_view regelnavn) const;
    Tegneregel* FinnTegneregel(int16_t* status, std::u16string_view regelnavn);
    // Every element of the name, in the order they were read.
    std::pair<Regeltabell::const_iterator, Regeltabell::const_iterator> HentRegler(std::u16string_view regelnavn) const;
    const Regeltabell& Regler() const { return m_Regler; }
    // The same for the command-file editor, which edits the records in place.
    std::vector<Tegneregel*> ReglerForEndring(std::u16string_view regelnavn);
    // The loaded symbol set of that number (the first loaded), none when not.
    const GH_Symbolbibliotek* FinnSymbolsett(int16_t nr) const;
    const GH_Bibliotekliste& Symbolsett() const { return m_Symbolsett; }
    uint32_t Pennfarge(int16_t nr) const { return (nr >= 0 && nr < TR_ANT_PENNER) ? m_Penn[nr] : 0; }
    const std::u16string& TegnforklaringNavn(int16_t nr) const { return m_TegnforkNavn.at(nr); }
    const TR_Maske& Maske(int16_t nr) const { return m_Maske.at(nr); }
    int16_t AntallMasker() const { return m_sAntMasker; }
    int16_t MaskeUtelat() const { return m_sMaskeUtelat; }
    bool HarFlateregler() const { return m_ucHarFlateregler != 0; }
    int16_t AntallFeil() const { return m_sAntFeil; }
    const std::vector<TR_Lesefeil>& Lesefeil() const { return m_Lesefeil; }

    // ---- Colour and scale helpers ----
    // Three quarters of the way to white; flag bits dropped.
    static uint32_t LysereFarge(uint32_t farge);
    // A length under the reference scale in force: the group's, else the
    // layer's, else unchanged.
    double SkalerTilRefMstk(double lengde, double mstk) const;
    int32_t SkalerTilRefMstkInt(int32_t lengde, double mstk) const;
    // Moves a polyline sideways in place by a distance in hundredths of a
    // millimetre at the scale (positive to the right of its direction).
    void ParallellForskyv(int32_t avstand, double mstk, int32_t antall, double* ost, double* nord) const;

    // ---- Directions of point symbols from the lines of the file base ----
    // The directions (radians from east, counter-clockwise, sorted) of every
    // line, arc or circle that has a vertex at the position, at most 15 in the
    // table, and the direction into the widest free angle between them;
    // false (direction 0) when none was found.
    bool GetPunktRetning(double ost, double nord, double* retninger, int16_t* antall, double* retning);
    // The direction at a vertex (1-based) of the group in the buffer, turned
    // by -pi/2; 0 when none can be had.
    void GetLinjeRetning(int16_t gruppetype, int32_t antPkt, int32_t pnr, double* retning);

    // ---- Drawing of the group in the layer base's buffer ----
    // what: 1 all but area fills, 3 area fills only, 5 everything; colour a
    // forced colour, TR_EGEN_FARGE for the rules' own, TR_HVIT to erase.
    void TegnGruppe(int16_t hva, uint32_t farge, int32_t forste, int32_t siste);
    // The group, not read into the buffer, whole as TegnGruppe would draw it,
    // where that can be told without its GINFO: a line whose selections a
    // drawing noted before, drawn only by plain line rules (no extras,
    // masks or point selections), from its coordinates alone, or from its
    // rectangle when it falls in one pixel and leaves no mark. False, and
    // nothing done, otherwise: the caller reads it and calls TegnGruppe.
    bool TegnKjentGruppe(const LC_BGR& bgr, int16_t hva, uint32_t farge);
    // For a group a little ahead of the one drawn: what TegnKjentGruppe will
    // look at asked of the cache (CTirbo::LC_VarmGruppe's trinn).
    void VarmKjentGruppe(const LC_BGR& bgr, int16_t trinn) const;
    // The selections of the groups drawn are kept from one drawing to the
    // next (on by default; the tests compare against drawing without).
    static void SettKjenteGrupper(bool paa);
    // The groups drawn so, counted over the process (for the tests).
    static size_t AntallKjenteTegnet();
    // Before a drawing, on the layer's thread: what is kept of the groups
    // made ready for the base's files as they are now.
    void ForberedTreffminne();
    TR_Treffminne* Treffminne() const { return m_pTreffminne.get(); }
    // The group with every rule stored under the name, in their order, for
    // the legend: by the active set-up (nothing unless it draws with the
    // command file), the layer's reference scale replaced by refMstk for the
    // call; no selections, masks, extras or drawn mark.
    void TegnGruppeMedRegel(int16_t hva, uint32_t farge, int32_t forste, int32_t siste,
                            std::u16string_view regelnavn, int32_t refMstk);
    // The group in one colour; the count of what was drawn.
    int32_t TegnGruppeEnsfarget(uint32_t farge, int32_t strekbredde, bool punkt, int32_t forste, int32_t siste);
    // A .SVERM group of a point-cloud file as pixel marks coloured by the
    // point-cloud drawing set-up; 1 when drawn.
    int32_t TegnPunktsky(uint32_t farge, int32_t forste, int32_t siste);
    // The group in the colour of its object type or theme code (or the
    // colour given); returns the colour used.
    uint32_t TegnGruppeEtterTema(uint32_t farge, int32_t strekbredde, bool punkt, bool fyllFlater, bool skraver,
                                 int32_t forste, int32_t siste, int32_t* teller);
    // Fills the area group with a solid (hatch -1) or hatched brush.
    void TegnTekstBakgrunn(uint32_t bakgrunn, uint32_t fyll, int32_t skravur);
    void TegnStrekregel(const Tegneregel& regel, int32_t forste, int32_t siste, int32_t* teller);
    void TegnPunktregel(const Tegneregel& regel, uint32_t farge, int32_t forste, int32_t siste, int32_t* teller);
    void TegnSymbolerLangsLinje(double mstk, const Tegneregel& regel, uint32_t farge, int32_t antall,
                                const double* ost, const double* nord);
    // Repeats the point rule's symbol along the arc (centre, radius, start and
    // signed sweep in radians) at the scale M.
    void TegnSymbolerLangsBue(double M, const Tegneregel& regel, uint32_t farge, double sa, double sn,
                              double radius, double start, double sveip);
    void TegnPunktregelIPunkt(const Tegneregel& regel, uint32_t farge, int32_t pnr);
    void TegnTekstregel(const Tegneregel& regel, bool brukFast, uint32_t fast, uint32_t farge, int32_t forste,
                        int32_t siste, int32_t* teller);
    void TegnTekstregelIPunkt(const Tegneregel& regel, uint32_t farge, int32_t pnr);
    // Draws every boundary group of the area group in the buffer as a group
    // (all but area fills) in the colour; the area group is read back.
    void TegnFlateavgrensning(uint32_t farge);
    // Builds the figure of the area group and fills it (rule may be none).
    void TegnFlate(const Tegneregel* regel);
    // Fills the open figure with the rule's pattern symbol.
    void TegnFlatemonster(const Tegneregel& regel);
    // The east step of the pattern when size 1 gives none: |d2 * cx / cy|,
    // (cx, cy) the extent of a font character in the font of the pattern;
    // d2 for other symbols and characters without extent.
    double MonsterStegOst(const Tegneregel& regel, double d2);
    // Hatches the area group in the buffer by the line pattern handed over
    // (SettSkravur), clipped to the path begun by the caller.
    void SkraverFlate();
    // The line pattern of the area rule being drawn (off: none).
    struct TR_Skravur {
        bool paa = false;
        int16_t klipp = 1;      // 1: the engine's hatch clip, else the clip to the path
        double retning = 100.0; // gon, clockwise from north
        int32_t avstand = 0;    // hundredths of a millimetre
        int32_t bredde = 0;
        uint32_t farge = 0;
    };
    void SettSkravur(const TR_Skravur& s) { m_Skravur = s; }
    // Hatching turns with a rotated view (else it keeps its direction on the
    // output).
    bool SkraverMedKartet = false;
    // In a turned view, texts and symbols without a direction of their own
    // turn with the map (else they stand upright).
    bool RoterTekstUtenRetning = false;
    bool RoterSymbolUtenRetning = false;
    // Fills the open figure of the area group with the bitmap repeated from
    // the device's origin (two-colour bitmaps: dark pixels in the colour).
    void TegnBitmapmonster(const QImage& bitmap, uint32_t farge);
    // An area's fill clipped to its path. With motorKlipp the engine's hatch
    // clip, which keeps a mask clip in force; else the ordinary clip, which
    // remembers and restores the clip before.
    void KlippFlate(bool motorKlipp);
    void GjenopprettFlateklipp(bool motorKlipp);
    // Sets the background for a rule's background and the drawing colour.
    void SettBakgrunn(uint32_t bakgrunn, uint32_t farge);
    // That background: the motor's mode and colour.
    static std::pair<int16_t, uint32_t> Bakgrunn(uint32_t bakgrunn, uint32_t farge);
    // The coordinate grid of a grid layer over the view window: lines of the
    // colour and width (mm), crosses when a cross size (length) is shorter
    // than its spacing. Nothing when 200 or more lines would be needed in a
    // direction or a spacing is not above 0. Returns the strokes drawn.
    int32_t TegnRutenett(uint32_t farge, double strekbredde, double lengdeOst, double lengdeNord, double avstandOst,
                         double avstandNord, double offsetOst, double offsetNord);
    // Why TegnRutenett would draw nothing over the window (the four corners
    // as HentVindu gives them), or null when it draws.
    static const char16_t* RutenettUtelatt(const std::array<double, 8>& vindu, double lengdeOst, double lengdeNord,
                                           double avstandOst, double avstandNord, double offsetOst,
                                           double offsetNord);

    // The set-ups of the layer; the inactive one serves groups outside the
    // selection of the foreground layer while the selection filter is on.
    Tegneoppsett Aktiv;
    Tegneoppsett Inaktiv;
    bool Forgrunnslag = false;
    bool Utvalgsfilter = false;
    // Raster transparency of the view settings (0x2FFFFFF white, 0x2000000
    // black, 0 none).
    uint32_t RasterTransparens = 0;
    // The layer's kind (5 and 6 grid layers: rasters at every scale; 6 reads
    // them smoothly) and, for grid layers, their transparent colour.
    int16_t Lagtype = 0;
    uint32_t RutenettTransparens = 0;
    // Raster resampling of the view settings: 0 nearest, 1 bilinear (Gauss
    // for grey and palette images), 2 cubic (average).
    int32_t RasterResampling = 0;

    // ---- Formatted texts ("..F-STRENG") ----
    // Draws the formatted text of the state at its anchor; nothing when its
    // brackets do not alternate (a log line).
    void TegnFStreng(FStrengTilstand& s);
    // Checks the brackets, reads the font metrics and resets the state.
    bool TegnFStreng_SjekkKlammer(FStrengTilstand& s);
    // Whether the brackets alternate (a log line when they do not, or when
    // one is left open).
    bool FStrengKlammerOk(std::u16string_view tekst);
    // The metrics of the base font read, and the state back at the start
    // point with the base height and the element's font.
    void NullstillFStreng(FStrengTilstand& s);
    void VelgFStrengFont(const FStrengTilstand& s);
    void FlyttForFStrengTagg(FStrengTilstand& s);

    // ---- Outlines drawn by a data layer after its groups ----
    // The extents of the layer base's point-cloud files.
    void TegnPunktskyRammer(const TR_Rammeoppsett& oppsett);
    // The outlines of the .RASTER groups in the search box (min east, min
    // north, max east, max north), labelled by the attribute's value.
    void TegnRasterRammer(const TR_Rammeoppsett& oppsett, std::u16string_view attributt, double minA, double minN,
                          double maxA, double maxN);

    // ---- Print decorations (Utskriftspynt.h), with this object's engine ----
    // The frame through the frame corners.
    void TegnUtskriftsomraade(const cUtskriftspynt& p, uint32_t farge, double bredde);
    // A cross of 1 mm arms at each corner of the print window.
    void TegnHjornekryss(const cUtskriftspynt& p, uint32_t farge, double bredde);
    // North and east of each frame corner, beside it.
    void TegnHjornekoordinater(const cUtskriftspynt& p, uint32_t farge, double hoyde);
    // The title 5 mm below the frame's lower left corner.
    void TegnUtskriftstittel(const cUtskriftspynt& p, double hoyde);

    // ---- Raster images of .RASTER groups ----
    // Draws the image of the buffer group with the leave-out colour
    // (0x2000000 set: given) transparent.
    void TegnRasterregel(uint32_t farge, uint32_t transparent);

    // The smoothed pieces (terrain points) of the buffer group by the line
    // rule's "...GLATT" and "...TYNN"; false when the rule or group is not
    // smoothed (not a curve or text, fewer than 4 points, a step of nothing).
    bool GlattLinje(const Tegneregel& regel, double mstk, std::vector<std::vector<double>>& ost,
                    std::vector<std::vector<double>>& nord);
    // The image's five corners (0 lower left, counter-clockwise, 4 = 0) from
    // the group's 1 to 5 points and pixel size, and the pixel sizes along its
    // columns and rows; false (with a log line) when they are unusable.
    bool BeregnRasterHjorner(const std::string& sti, int32_t bredde, int32_t hoyde, double x[5], double y[5],
                             double* sx, double* sy);

    // ---- Text anchoring, text extent and letter masks ----
    // Copies a text element's mask values, the lengths scaled to the
    // reference scale in force.
    void SettMaskeParametre(const Tegneregel& regel);
    // Moves the anchor for the alignment flags; returns the new first
    // coordinate.
    double TekstForankring(double* ost, double* nord, std::u16string_view tekst, double vinkel, int32_t justering);
    // Widens the accumulated text rectangle (screen pixels) by the text's box.
    void UtvidTekstRamme(std::u16string_view tekst, double ost, double nord);
    // Anchors the text and draws one mask outline per letter.
    void TegnTekstMedMaske(double ost, double nord, std::u16string_view tekst, double vinkel, int32_t justering,
                           bool folgVisning);
    // The mask outline of one letter (number from 1) as a closed figure.
    // roter false: drawn without the window's rotation (the text's point is
    // already turned).
    void TegnTegnMaske(double vinkel, double ost, double nord, int16_t nr, double bredde, std::u16string_view tekst,
                       bool roter = true);
    // The accumulated text rectangle: smallest x, smallest y, largest x,
    // largest y in screen pixels; empty (min above max) until a text is added.
    const std::array<int32_t, 4>& TekstRamme() const { return m_TekstRamme; }
    void NullstillTekstRamme() { m_TekstRamme = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}; }
    struct Maskeparametre {
        int16_t bredde = 0, siling1 = 0, siling2 = 0, strompe1 = 0, strompe2 = 0;
        int16_t type = 0, strompe3 = 0, zozo = 0;
    };
    const Maskeparametre& HentMaskeParametre() const { return m_MaskeParam; }

    // ---- Masks bound to selections (the priority drawing of a layer) ----
    // At the start of every layer drawing: masks off.
    void NullstillMasker();
    // Before the priority loop: ties the masks to the selection block and
    // collects the areas of their texts in the window; masks stay off when
    // none is defined, a name is missing or no text was found.
    void ForberedMasker(std::u16string_view navn, double minA, double minN, double maxA, double maxN);
    // Before each group of that drawing.
    void AktiverMasker();
    // After the drawing: the clip back and the areas freed.
    void AvsluttMasker();
    // Ties the masks' selection names to the numbers of the selection block
    // (message 95 once per missing name); false when masks are not used.
    bool ViKobleMaskenavnOgNr();
    void FrigiMaskeomraader();
    bool SamleMaskeomraader(double minA, double minN, double maxA, double maxN);
    // Whether the buffer group touches an area of the mask; remembers the
    // groups whose texts it touches.
    bool GruppeErIMaske(std::u16string_view maskenavn);
    // Draws the texts of the groups GruppeErIMaske found into the open path
    // as mask figures.
    void LagMaske(std::u16string_view maskenavn);
    bool MaskerIBruk() const { return m_MaskePass.iBruk; }
    // The extent (terrain units) of the texts of one group for a mask.
    struct TR_Maskeomraade {
        double minA, minN, maxA, maxN;
        LC_FILADM* fil;
        int32_t nr;
    };
    const std::vector<TR_Maskeomraade>& Maskeomraader(int16_t nr) const { return m_MaskePass.omraader.at(nr); }

    // ---- Drawing state set by the drawing side ----
    void SettRefMstkLag(int32_t mstk) { m_lRefMstkLag = mstk; }
    int32_t HentRefMstkLag() const { return m_lRefMstkLag; }
    void SettRefMstkGruppe(int32_t mstk) { m_lRefMstkGruppe = mstk; }
    int32_t HentRefMstkGruppe() const { return m_lRefMstkGruppe; }
    void SettMstkFaktor(double f) { m_dMstkFaktor = f; }
    double HentMstkFaktor() const { return m_dMstkFaktor; }
    void SettPrioritet(int16_t p) { m_sPrioritet = p; }
    int16_t HentPrioritet() const { return m_sPrioritet; }

    // The layer's selection block (from the same command file).
    void SettUtvalgBlokk(std::unique_ptr<LC_UTVALG_BLOKK> blokk);
    LC_UTVALG_BLOKK* HentUtvalgBlokk() const { return m_pUtvalg.get(); }
    // Through one drawing, while the block and its layers stay as they are:
    // groups drawn are given the selections of one with the same values
    // before them (on), or each is tested (off).
    void HuskUtvalgSvar(bool paa);

    CTirbo* Base() const { return m_pBase; }
    cDatalag* Lag() const { return m_pLag; }
    cTegneflate* Flate() const { return m_pFlate; }
    GH_Tegner* Motor() const { return m_pMotor; }

    // Where ".INKLUDER-BDS" looks for a set that is not beside the command
    // file (the symbol folder of the folder settings); empty: nowhere.
    std::u16string Symbolkatalog;
    // Object-type colours of standard drawing, built on first use.
    TR_ObjtypeTabell ObjtypeTabell;

private:
    friend class TR_Leser;
    friend class TF_Leser;
    friend bool LesBdsFil(cTegneregler&, const char16_t*, const char16_t*, const char16_t*,
                          std::u16string_view, int16_t);
    friend void FrigiSymbolsett(cTegneregler&);

    void NullstillFonter();

    CTirbo* m_pBase;
    cDatalag* m_pLag;
    cTegneflate* m_pFlate;
    GH_Tegner* m_pMotor;

    std::array<std::u16string, 6> m_TegnforkNavn;
    std::array<uint32_t, TR_ANT_PENNER> m_Penn{};

    int16_t m_sAntFeil = 0;
    std::vector<TR_Lesefeil> m_Lesefeil;
    std::array<std::u16string, TR_ANT_FONTER> m_Font;
    std::array<double, TR_ANT_FONTER> m_dSymbolFaktor{};
    std::array<std::u16string, TR_ANT_PALETTER> m_Palett;
    struct Bitmap {
        std::unique_ptr<QImage> bilde;
        std::u16string navn;
    };
    std::array<Bitmap, TR_ANT_BITMAPER> m_Bitmap;
    std::array<std::u16string, TR_ANT_BDS> m_BdsNavn;
    GH_Bibliotekliste m_Symbolsett;
    std::array<TR_Maske, TR_ANT_MASKER> m_Maske;
    int16_t m_sAntMasker = 0;
    int16_t m_sMaskeUtelat = 0;
    uint8_t m_ucHarFlateregler = 0;

    int32_t m_lRefMstkLag = 0;
    int32_t m_lRefMstkGruppe = 0;
    double m_dMstkFaktor = 1.0;
    int16_t m_sPrioritet = -1;

    std::unique_ptr<LC_UTVALG_BLOKK> m_pUtvalg;
    std::unique_ptr<LC_UtvalgSvar> m_pUtvalgSvar;
    // Shared with the drawing copies of these rules; dropped with the block.
    std::shared_ptr<TR_Treffminne> m_pTreffminne;
    TR_Treffminne::Husket m_TreffHusket;
    // TegnKjentGruppe's rules of the group and its coordinates.
    struct KjentRegel {
        const Tegneregel* regel;
        uint32_t farge;
        GH_Linjepenn penn;
    };
    std::vector<KjentRegel> m_KjenteRegler;
    // The rules found for a list of selections met, through one drawing
    // (its rules, block and set-ups stand still): groups share few lists.
    struct KjentOppslag {
        const std::vector<LC_UtvalgTreff>* treff;
        int16_t prioritet, hva;
        bool inaktiv;
        uint32_t farge;
        double W, S;
        int32_t refMstkGruppe;
        bool tegnes; // false: TegnGruppe draws it
        uint8_t valgt;
        std::vector<KjentRegel> regler;
    };
    std::vector<KjentOppslag> m_KjenteOppslag;
    size_t m_SisteKjenteOppslag = 0;
    // The next selection of the block that picks the buffer group and is
    // switched on (Tegn > Sjikt...). One switched off is passed by as one that
    // picked the group: it draws nothing, and a selection of what nothing
    // picked ("IV") does not take the group either.
    bool nesteUtvalgPaa(LC_UTVALG_BLOKK& blokk, int16_t* status, std::u16string* regelnavn, LC_GinfoMinne& ginfo);
    // Into m_KjenteRegler; false: TegnGruppe draws the group.
    bool finnKjenteRegler(LC_UTVALG_BLOKK& blokk, const std::vector<LC_UtvalgTreff>* kjent, const Tegneoppsett& o,
                          int16_t hva, uint32_t farge, double W, double S);
    std::u16string m_KjentRegelnavn;
    std::vector<double> m_KjentOst, m_KjentNord;
    Regeltabell m_Regler;
    // The keys of the rule names met last: a drawing asks for the same one
    // or two in turn group after group.
    struct KjentNokkel {
        bool brukt = false;
        std::u16string navn, nokkel;
    };
    std::array<KjentNokkel, 2> m_KjenteNokler;
    size_t m_NesteNokkel = 0;
    const std::u16string& RegelNokkel(std::u16string_view regelnavn);
    // The rules of the names met in a drawing, found once while it keeps
    // its selections' answers (HuskUtvalgSvar); forgotten when the table
    // changes.
    struct Regeloppslag {
        std::u16string navn;
        Regeltabell::const_iterator fra, til;
    };
    std::vector<Regeloppslag> m_Regeloppslag;
    size_t m_SisteRegeloppslag = 0;
    std::pair<Regeltabell::const_iterator, Regeltabell::const_iterator> ReglerForNavn(const std::u16string& regelnavn);
    void TomRegeltabell();

    // The group being drawn.
    struct Gruppe {
        int16_t type = 0;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
    } m_Gr;
    double m_SymbForskyv[2] = {}; // north, east in terrain units
    double m_TekstForskyv[2] = {};
    bool TegnGlattLinje(const Tegneregel& regel, double mstk);
    bool GlattNabopunkt(int32_t pnr, double T, double* a, double* n);
    // Draws one rule by its kind (what: as TegnGruppe) in the drawing colour
    // D; farge the caller's colour. Counts what it draws.
    void TegnRegel(const Tegneregel& r, int16_t hva, uint32_t D, const Tegneoppsett& o, uint32_t farge, int32_t f1,
                   int32_t s1, int32_t* teller);
    // Reads each boundary group of the area group in the buffer (outer
    // boundaries and islands of every part) and calls the function with its
    // point count; the area group is read back afterwards.
    void ForHverGrensegruppe(const std::function<void(int32_t)>& gjor);
    // The bitmap of an area rule's bitmap pattern, none when it has none.
    const QImage* monsterBitmap(const Tegneregel* regel) const;
    // The group in the buffer (false when there is none) and its values
    // into the current group.
    bool LesGruppe(LC_BGR* bgr);
    void TegnRamme(const TR_Rammeoppsett& o, int32_t antall, const double* a, const double* n, double ea, double en,
                   std::u16string_view etikett);
    // The background and pen of the line rule in colour D at scale S.
    void LagStrekpenn(const Tegneregel& r, uint32_t D, double S);
    GH_Linjepenn Strekpenn(const Tegneregel& r, uint32_t D, double S) const;
    void TegnLinjeMedForskyving(const Tegneregel* regel, int32_t forste, int32_t siste, double mstk);
    // Points forste to siste (from 1) of the line as they stand, in pieces
    // of at most kBit, each starting at the end of the one before.
    void TegnLinjebiter(const double* ost, const double* nord, int32_t forste, int32_t siste);
    void LeggGrenseTilSti(bool bakover);
    double Maalestokk() const;
    bool Vindu(double* minA, double* minN, double* maxA, double* maxN) const;
    void TegnTekstEttSted(const Tegneregel& regel, std::u16string_view tekst, double ost, double nord,
                          double vinkel, uint32_t boks, int32_t boksBredde, uint32_t omriss, int32_t omrissBredde);

    Maskeparametre m_MaskeParam;
    struct Maskepass {
        bool iBruk = false;
        bool samler = false;
        bool bygger = false;
        bool kanBrukes = true;
        bool egenKlipp = false; // the window clip was set for the masks
        double omr[4] = {}; // the extent being collected: min east, min north, max east, max north
        std::array<std::vector<TR_Maskeomraade>, TR_ANT_MASKER> omraader;
        std::vector<std::pair<LC_FILADM*, int32_t>> grupper; // mask groups of the current group
        std::vector<std::u16string> meldt;                   // missing selection names reported
    } m_MaskePass;
    // While masks are collected or built: takes the text instead of drawing
    // it (true).
    bool TekstTilMaske(std::u16string_view tekst, double ost, double nord);
    // Strokes the outline of the text with a round-capped pen (before the
    // text is drawn over it).
    void StrekTekstomriss(double ost, double nord, std::u16string_view tekst, uint32_t omriss, int32_t bredde,
                          int16_t skjot);
    // Cuts the texts of the named mask that the group touches out of the clip.
    bool BrukMaskeKlipp(std::u16string_view maskenavn);
    TR_Skravur m_Skravur;
    uint32_t m_uFyllFarge = 0; // the drawing colour of the area rule being drawn
    std::array<int32_t, 4> m_TekstRamme{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

    std::u16string m_TegnforklaringTittel;
    std::vector<Tegnforklaringsgruppe> m_Tegnforklaring;
};

// The hatch lines over the box B (min east, min north, max east, max north) in
// the direction (gon) with spacing c, the box widened by p: one polyline whose
// joins run outside the box. With a view box V (same order) only the lines
// that cross it. False and nothing for c <= 0 or an abort.
bool TR_Skraverlinjer(const double B[4], double retningGon, double c, double p, const double* V,
                      std::vector<double>& ost, std::vector<double>& nord);

// Where symbols stand along an arc of the radius from the start angle over
// the signed sweep (radians): u and v the symbol's height and width and
// gjenta the repeat distance (0: none), terrain units; dreiing the point
// rule's rotation (gon, or -999 .. -997 to follow the arc). None for a radius
// or a step of nothing.
struct TR_BueSymbol {
    double vinkel;   // position on the arc
    double rotasjon; // of the symbol, radians
};
std::vector<TR_BueSymbol> TR_SymbolerLangsBue(double radius, double start, double sveip, double u, double v,
                                              double gjenta, int16_t dreiing);

// One piece of a smoothed line, from p1 to p2, with p0 before and p3 after:
// the blend of the parabolas through p0, p1, p2 and p1, p2, p3, in at most 9
// steps (about one per step length).
void TR_GlattStykke(const double p0[2], const double p1[2], const double p2[2], const double p3[2], double steg,
                    std::vector<double>& ost, std::vector<double>& nord);

// The bitmap repeated over a device rectangle (x0, y0, width, height) from
// the device's origin: premultiplied pixels; a two-colour bitmap gives its
// dark pixels in the colour (COLORREF) and leaves the others transparent.
QImage TR_Monsterflis(const QImage& bitmap, uint32_t farge, int32_t x0, int32_t y0, int32_t bredde, int32_t hoyde);

// A mathematical angle (radians, counter-clockwise from east) as a map
// direction in gon (clockwise from north), 0 to 400.
double VinkelTilGon(double vinkel);
// The 13 corners of the mask outline of one letter at (ost, nord): a
// rectangle with every corner cut off at about the mask width L. dir: the
// text direction in gon; L, S1, S2: mask width and stocking values in terrain
// units; first/last: whether the letter begins or ends the text; helStrompe:
// the stocking third value is 1 (no shortening at the ends).
void TR_TegnmaskePunkter(double dir, double ost, double nord, double L, double S1, double S2, double bredde,
                         bool forste, bool siste, bool helStrompe, double ut[13][2]);

// Colour conversions in whole percent and 0-255 channels.
void CmykTilRgb(int16_t c, int16_t m, int16_t y, int16_t k, int16_t* r, int16_t* g, int16_t* b);
void RgbTilCmyk(int16_t r, int16_t g, int16_t b, int16_t* c, int16_t* m, int16_t* y, int16_t* k);
// factor × length (mm) × 100, halves away from zero.
int32_t MmTilHundredeler(double faktor, double lengde);

// Point-cloud display by scale: three thresholds T1 <= T2 <= T3 and a pair of
// values for each of the four intervals.
struct PunktskyOppsett {
    std::array<int32_t, 3> Terskel{2000, 10000, 50000};
    std::array<std::array<int32_t, 2>, 4> Verdi{{{1, 1}, {1, 2}, {1, 3}, {0, 0}}};
};
void SettPunktskyOppsett(const PunktskyOppsett& oppsett);
int32_t PunktskyVisning(int32_t mstk, int32_t* andreVerdi);
