#pragma once
// The GH drawing engine: every picture of the editor (the map window, each
// layer's picture, prints, plots, raster output) is drawn through it. It
// draws on a plat::qt::Surface (the classic device context) - its own
// picture of the window's size, or its drawing surface's device - and keeps
// the current pen, brush, font, text and symbol state. All operations take
// terrain coordinates and convert them through the surface (cTegneflate).
//
// One re-entrant lock per engine serialises all use of its device; the blend
// lock guards the blend picture; one program-wide lock guards the shared pixel
// buffer and is always taken before an engine's lock.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DrawTypes.h"
#include "GH_Bds.h"
#include "GH_Linjepenn.h"
#include "ImageBuffer.h"
#include "Region.h"

namespace plat::qt {
class Surface;
}

class cTegneflate;
struct Visningstilstand;

// How GH_BlandInn composes a picture (the classic BLENDFUNCTION: constant
// alpha and whether the source's own alpha counts).
struct GH_Blandefunksjon {
    uint8_t konstantAlfa = 255;
    bool kildeAlfa = true;
};

// The fields of a raster image record that the raster drawing reads and
// writes; the caller fills it (see README.md).
struct GH_Bildepost {
    const plat::qt::ImageBuffer* bitmap = nullptr; // the picture, or null
    const uint32_t* piksler = nullptr;             // 32-bit BGRA pixels when there is no bitmap
    int32_t alfa = 0;                              // non-zero: the pixels carry alpha
    int32_t kildeBredde = 0, kildeHoyde = 0;       // 0: taken from the bitmap
    int32_t maalBredde = 0, maalHoyde = 0;         // both 0: not computed yet
    float maalRektF[4] = {};                       // left, top, right, bottom
    int32_t maalRekt[4] = {};                      // left, upper edge, right, lower edge
    double enhetsvinkel = 0;                       // radians about the device origin
    double hjorneX[5] = {}, hjorneY[5] = {};       // terrain corners, the fifth repeats the first
    double rotasjon = 0;                           // gon
    double rotasjonsSenter[2] = {};                // terrain x, y
    int32_t interpolasjon = 0;                     // 1, 2: smooth scaling; else nearest
    int32_t transparens = 0;                       // bit 25: low 24 bits are a transparent colour
};

// Symbol kinds.
inline constexpr uint16_t kSymbolFigur = 0;
inline constexpr uint16_t kSymbolInnebygd = 1;
inline constexpr uint16_t kSymbolBds = 2;
inline constexpr uint16_t kSymbolFonttegn = 3;

// Text alignment that the engine keeps for itself: baseline, vertically centred.
inline constexpr uint32_t kTekstMidtstilt = 0x38;

class GH_Tegner {
public:
    GH_Tegner(cTegneflate* surface, bool ownBitmap);
    ~GH_Tegner();
    GH_Tegner(const GH_Tegner&) = delete;
    GH_Tegner& operator=(const GH_Tegner&) = delete;

    bool KobleTilFlate(cTegneflate* surface, bool ownBitmap);
    void FrigiDc();

    // The engine's lock; hold it across state setting and drawing when other
    // threads draw with the same engine. While the engine draws on a lent
    // device, the lender's lock.
    std::recursive_mutex& Laas() { return *aktivLaas_; }
    // Draws on another engine's device under that engine's lock until
    // GiTilbakeDc; one lending at a time (a second one is refused). The
    // engine is used by one thread while it is lent.
    bool LaanDc(plat::qt::Surface* dc, std::recursive_mutex& laas);
    void GiTilbakeDc();
    bool ErLaant() const { return laant_; }
    // The surface drawn on (the engine's own or the surface's device), or null.
    plat::qt::Surface* HentTegneDc() const { return dc_; }
    // The engine's own picture, or null.
    plat::qt::ImageBuffer* HentBilde() const { return bilde_.get(); }
    cTegneflate* HentFlate() const { return flate_; }

    // ---- picture and device
    bool GH_TomBilde();
    bool GH_BlandInn(plat::qt::Surface* target, GH_Blandefunksjon blend);
    void GH_NyeBitmaps(int32_t dx, int32_t dy);
    void GH_FlyttBilde(double x, double y);
    bool GH_FyllUtvidelse(int32_t width, int32_t height);
    bool GH_KopierInn(int32_t x, int32_t y, int32_t w, int32_t h, const plat::qt::ImageBuffer& source, int32_t sx,
                      int32_t sy, plat::qt::BlitRop rop);
    bool GH_KopierUt(plat::qt::Surface& target, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                     plat::qt::BlitRop rop);
    // A new window-sized picture (null when it cannot be made).
    std::unique_ptr<plat::qt::ImageBuffer> GH_LagBitmap(int32_t w, int32_t h) const;
    // A copy of a rectangle of the picture; a null picture on failure.
    plat::qt::ImageBuffer GH_KopierBilde(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void GH_HentHjorner(plat::qt::Point* p1, plat::qt::Point* p2, plat::qt::Point* p3, plat::qt::Point* p4);
    void GH_HentToHjorner(plat::qt::Point* upperRight, plat::qt::Point* lowerLeft);
    // Pixels per metre; vertical = true for the vertical resolution.
    double GH_HentOpplosning(bool vertical);
    void GH_FyllFarge(plat::qt::Point corner1, plat::qt::Point corner2, plat::qt::Surface* dc,
                      plat::qt::ColorRef colour);
    void GH_FyllPapir(plat::qt::Surface* dc, double x1, double y1, double x2, double y2, plat::qt::Point upperRight,
                      plat::qt::Point lowerLeft);
    void GH_SkalerForrigeBilde(bool fillBackground, const double dataBox[4]);

    // ---- drawing state
    void GH_VelgPensel(const plat::qt::Brush& brush);
    void GH_LagPenn(int32_t style, int32_t endCap, int32_t join, uint32_t width, int32_t brushStyle,
                    plat::qt::ColorRef colour, int32_t hatch, uint32_t dashCount, const uint32_t* dashes);
    // The background (mode and colour) and then the pen, as the three calls
    // would set them, under one lock: a line rule sets all three per group.
    // Then, omr given, whether GH_TegnLinjer of n points within it would
    // leave no mark (GH_LinjerUtenMerke), under the same lock.
    bool GH_VelgLinjepenn(const GH_Linjepenn& penn, int32_t n = 0, const double* omr = nullptr);
    void GH_VelgPenn(int16_t width, plat::qt::ColorRef colour, int16_t style);
    void GH_LagFyllPensel(int16_t kind, int32_t hatchOrStock, plat::qt::ColorRef colour);
    void GH_VelgFyll(plat::qt::ColorRef colour, int16_t fillMode, int32_t hatch);
    void GH_SettBakgrunnsfarge(plat::qt::ColorRef colour);
    void GH_SettBakgrunnsmodus(int16_t mode);
    void GH_SettRop2(int16_t rop);
    void GH_SettTegneparametre(int16_t kind, int16_t library, std::u16string_view fontName, int16_t lineWidth,
                               int32_t symbol, uint32_t width, uint32_t height, plat::qt::ColorRef colour,
                               double angle, int16_t rotationMode, double factor);
    void GH_LagFont(std::u16string_view face, int32_t height, int32_t width, double escapement, double orientation,
                    char underline, int32_t weight, char italic, plat::qt::ColorRef colour, int32_t align,
                    int16_t rotationMode, double factor);
    void GH_SettTegnavstand(int16_t code);
    // Bit 0 draw the outline, bit 1 fill (library symbols).
    void GH_SettSymbolfyll(int16_t fill) { symbolFyll_ = fill; }
    // The symbol libraries (owned by the caller, usually the draw rules).
    void GH_SettBibliotekliste(const GH_Bibliotekliste* list) { bibliotek_ = list; }

    // ---- lines
    // roter false: the point without the window's rotation.
    void GH_FlyttTil(double x, double y, bool roter = true);
    void GH_TegnTil(double x, double y, bool roter = true);
    void GH_TegnStrek(double x1, double y1, double x2, double y2);
    void GH_TegnLinjer(int32_t n, const double* xs, const double* ys);
    // Whether GH_TegnLinjer of n points within the rectangle (terrain: min
    // east, min north, max east, max north) leaves no mark by the pen and
    // state as they are: every point falls in one pixel inside the
    // picture, where a thin line of one point repeated draws nothing. A
    // group that small need not be read to be drawn.
    bool GH_LinjerUtenMerke(int32_t n, const double omr[4]);
    void GH_TegnLinjerTil(int32_t n, const double* xs, const double* ys);
    void GH_TegnBezier(int32_t n, const double* xs, const double* ys);
    void GH_TegnBezierTil(int32_t n, const double* xs, const double* ys);
    void GH_TegnBue(double cx, double cy, double radius, double start, double sweep);
    void GH_TegnBueTil(double cx, double cy, double radius, double start, double sweep);

    // ---- figures
    void GH_TegnRektangel(double x1, double y1, double x2, double y2, int16_t cornerWidth, int16_t cornerHeight,
                          int16_t kind);
    void GH_FyllRektangel(double x1, double y1, double x2, double y2, plat::qt::ColorRef colour, int16_t kind);
    void GH_TegnMerker(int32_t n, const double* xs, const double* ys, int32_t size, const plat::qt::ColorRef* colours,
                       const char* selected, bool filled);
    void GH_TegnSymboler(int32_t n, const double* xs, const double* ys, int16_t asPath);

    // ---- texts
    void GH_TekstPosisjon(double x, double y, std::u16string_view text, int32_t* px, int32_t* py);
    void GH_TegnTekst(double x, double y, std::u16string_view text, int16_t asPath);
    void GH_TegnTekstOmriss(double x, double y, std::u16string_view text);
    void GH_SkrivTekst(double x, double y, int32_t px, int32_t py, std::u16string_view text, int32_t length,
                       int16_t asPath);
    bool GH_TekstBoks(double x, double y, std::u16string_view text, double angle, double xs[5], double ys[5]);
    void GH_TekstBredde(double* width, std::u16string_view text);
    // The current font's ascent, line height (with the external leading) and
    // descent, and the height of the text (negative: north is up), all in
    // terrain units; false without a device.
    bool GH_TekstMetrikk(double* ascent, double* lineHeight, double* descent);
    void GH_TekstHoyde(double* height, std::u16string_view text);

    // ---- paths and clipping
    void GH_BeginPath();
    void GH_CloseFigure();
    void GH_FyllSti();
    void GH_StrekSti();
    void GH_StrekOgFyllSti();
    void GH_KlippTilSti();
    void GH_GjenopprettKlipp();
    void GH_GjenopprettOgSlettKlipp();
    void GH_FjernKlipp();
    // Points as (north, east) pairs.
    void GH_KlippPolygon(const std::vector<std::pair<double, double>>& points);
    void GH_KlippFirkant(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         bool grow);

    // ---- masks
    bool GH_HuskClipFigure();
    bool GH_EndMaskFigure(int32_t value, int16_t maskWidth, int32_t maxSagitta, int32_t maxDistance,
                          int32_t areaMode, int32_t dump);
    bool GH_AvsluttMaske(plat::qt::Surface* dc);
    bool GH_SkraveringClipFigure();

    // ---- symbols and raster images
    void GH_TegnBds(double x, double y);
    int32_t GH_TegnBildeGdi(GH_Bildepost& record);
    bool GH_TegnBildeD2d(GH_Bildepost& record);

    // ---- read-back for callers and tests
    int16_t HentSymbolart() const { return symbolArt_; }
    uint32_t HentSymbolBredde() const { return symbolBredde_; }
    uint32_t HentSymbolHoyde() const { return symbolHoyde_; }
    double HentSymbolvinkel() const { return symbolVinkel_; }
    double HentTekstvinkel() const { return tekstVinkel_; }
    uint32_t HentTekstjustering() const { return tekstJustering_; }
    int32_t HentTegnavstand() const { return tegnavstand_; }
    int16_t HentMaskefigurer() const { return maskefigurer_; }
    // The device points of the last polyline runs (for tests of the runs).
    const std::vector<int32_t>& HentSisteLopLengder() const { return lopLengder_; }

private:
    friend struct GH_MaskeArbeid;

    // Runs polyline drawing through the point buffer; lineTo: continue from
    // the current position.
    void TegnLopene(int32_t n, const double* xs, const double* ys, bool lineTo);
    void TegnSymbolFigur(int32_t px, int32_t py, int32_t gx, int32_t gy);
    void TegnSymbolpost(const GH_Symbol& symbol, double x, double y);
    void TegnFonttegn(int32_t n, const double* xs, const double* ys, int16_t asPath);
    void VelgPennInn(const plat::qt::Pen& pen);
    plat::qt::Pen lagPenn(int32_t style, int32_t endCap, int32_t join, uint32_t width, int32_t brushStyle,
                          plat::qt::ColorRef colour, int32_t hatch, uint32_t dashCount, const uint32_t* dashes) const;
    void VelgPenselInn(const plat::qt::Brush& brush);
    void VelgFontInn(const plat::qt::Font& font);
    int32_t PennBredde(double hundredths) const;
    void Logg(const char* format, ...) const;

    cTegneflate* flate_ = nullptr;
    Visningstilstand* visning_ = nullptr;
    plat::qt::Surface* dc_ = nullptr;
    bool egetBilde_ = false;
    std::unique_ptr<plat::qt::ImageBuffer> bilde_;
    std::unique_ptr<plat::qt::Surface> egenDc_;
    std::unique_ptr<plat::qt::ImageBuffer> blandeBilde_;
    std::optional<plat::qt::Pen> startPenn_;
    // The pens GH_LagPenn made last and what they were made of: a drawing
    // asks for the pens of a few rules in turn, group after group.
    struct LagetPenn {
        bool laget = false;
        // Unique in the process: a kept pen's note of it stays true while
        // the entry holds the same pen.
        uint64_t bygg = 0;
        std::array<int32_t, 7> valg{};
        std::vector<uint32_t> streker;
        double opplosning = 0;
        plat::qt::Pen penn;
    };
    std::array<LagetPenn, 4> lagetPenn_;
    size_t nesteLagetPenn_ = 0;
    // The one found last, looked at first: consecutive groups mostly share.
    size_t sistLagetPenn_ = 0;
    // Under the lock, dc_ set.
    void lagPennLaast(int32_t style, int32_t endCap, int32_t join, uint32_t width, int32_t brushStyle,
                      plat::qt::ColorRef colour, int32_t hatch, uint32_t dashCount, const uint32_t* dashes,
                      const GH_Linjepenn* kjent = nullptr);
    bool linjerUtenMerkeLaast(int32_t n, const double omr[4]);
    std::optional<plat::qt::Brush> startPensel_;
    std::optional<plat::qt::Font> startFont_;

    uint32_t tekstJustering_ = 0;
    double tekstVinkel_ = 0;
    int16_t tekstRotasjonsmodus_ = 1;
    int32_t tegnavstand_ = 0;
    uint16_t symbolArt_ = kSymbolFigur;
    std::u16string fontnavn_;
    int16_t bibliotekNr_ = 0;
    uint8_t symbolNr_ = 0;
    plat::qt::ColorRef symbolFarge_ = 0;
    uint32_t symbolBredde_ = 500;
    uint32_t symbolHoyde_ = 500;
    double symbolVinkel_ = 0;
    int16_t symbolLinjebredde_ = 400;
    int16_t symbolFyll_ = 2;
    int16_t symbolRotasjonsmodus_ = 0;
    struct Symbolmatrise {
        uint32_t bredde = 0, hoyde = 0;
        double vinkel = 0, maalestokk = 0;
        double m11 = 0, m12 = 0, m21 = 0, m22 = 0;
        bool gyldig = false;
    } matrise_;

    std::optional<plat::qt::Region> lagretKlipp_;
    int32_t klippStatus_ = 0;
    const GH_Bibliotekliste* bibliotek_ = nullptr;
    std::optional<plat::qt::Region> maskeRegion_;
    int32_t maskeStatus_ = 0;
    int16_t maskefigurer_ = 0;
    int16_t sporniva_ = 0;

    std::array<plat::qt::PointF, 500> punkter_{};
    std::vector<int32_t> lopLengder_;
    // The pieces of a polyline inside the clip box, one after another, and
    // where each begins (kept between calls: a drawing makes millions).
    std::vector<plat::qt::PointF> lopPunkter_;
    std::vector<size_t> lopStart_;
    std::recursive_mutex laas_;
    std::recursive_mutex* aktivLaas_ = &laas_;
    plat::qt::Surface* lagretDc_ = nullptr;
    bool laant_ = false;
    std::recursive_mutex blandLaas_;
};

// The face texts of the name are drawn with: the name when the face is
// installed, else fontconfig's substitute, else a free system font (Liberation
// Sans, DejaVu Sans). Remembered per name.
std::u16string GH_LosFont(std::u16string_view navn);

// The program-wide lock of the shared pixel buffer (taken before any
// engine's lock).
std::mutex& GH_PikselbufferLaas();
