#pragma once
// The drawing surface of a map window, print, plot or preview: the view
// transformation between terrain (east, north) and device pixels, and the
// drawing engine that draws on the surface's picture.
//
// The device context of the classic surface is a plat::qt::Surface: the map
// window's canvas surface, a print job's page or any surface over a picture.
#include <atomic>
#include <cstdint>
#include <memory>

#include "DrawTypes.h"
#include "ImageBuffer.h"

namespace plat::qt {
class Surface;
class Canvas;
} // namespace plat::qt

class GH_Tegner;

// Surface kinds.
inline constexpr uint16_t kFlateKartvindu = 2;
inline constexpr uint16_t kFlateUtenD2d = 3;     // print preview
inline constexpr uint16_t kFlateGittOpplosning = 4;

// The view state of one surface.
struct Visningstilstand {
    uint16_t art = 0;
    int32_t enhetsRekt[4] = {};  // left, top, width, height
    int32_t pikselVindu[4] = {}; // left, top, W, H
    double faktorX = 1.0, faktorY = 1.0;
    double hjorner[8] = {};        // x, y of upper-left, upper-right, lower-right, lower-left
    double forrigeHjorner[8] = {};
    double opplosningX = 0, opplosningY = 0; // pixels per metre
    double pikselX = 0;            // terrain units per pixel
    double pikselY = 0;            // negative: north is up
    double sinus = 0, cosinus = 0;
    double origoX = 0, origoY = 0;
    double forrigePikselX = 0, forrigePikselY = 0, forrigeSinus = 0, forrigeCosinus = 0;
    double forrigeOrigoX = 0, forrigeOrigoY = 0;
    int16_t rotert = 0;
    int16_t rotasjonIBruk = 0;
    double rotasjon = 0; // r = -theta
};

class cTegneflate {
public:
    cTegneflate();
    ~cTegneflate();
    cTegneflate(const cTegneflate&) = delete;
    cTegneflate& operator=(const cTegneflate&) = delete;

    // dc: the surface drawn on (not owned; it must outlive this surface or be
    // replaced through OppdaterStorrelse). measure: device capabilities that
    // give the resolution, or null.
    void Opprett(plat::qt::Surface* dc, plat::qt::Rect rect, uint16_t kind, double resolution,
                 const plat::qt::DeviceCaps* measure);
    // Binds the map window (once); its canvas surface becomes the device.
    void KobleTilVindu(plat::qt::Canvas* window);
    void Frigi();
    // A new device of the given size for the same surface (a window's
    // picture replaced on a resize): the engine draws on it from then on,
    // the view keeps its window. Under the engine's lock; refused (false)
    // while the device is lent to another engine.
    bool ByttDc(plat::qt::Surface* dc, plat::qt::Rect rect);
    // Counts the lendings of the device to other engines (cLaanSkjermDC).
    void MerkUtlaan(int endring) { utlaan_.fetch_add(endring); }
    bool ErUtlaant() const { return utlaan_.load() > 0; }

    void SettTransformasjon(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4, double scale, uint16_t alignment, int fill);
    void HentVindu(double* x1, double* y1, double* x2, double* y2, double* x3, double* y3, double* x4,
                   double* y4) const;
    // The scale at which the four corners fill the pixel window exactly in
    // the direction that limits. A scale of 0 leaves a pixel to spare on each
    // side; with this scale the corners that HentVindu gave come back as they
    // were. 0 without a view.
    double SkalaSomFyller(double x1, double y1, double x2, double y2, double x4, double y4) const;
    double HentMaalestokkfaktor() const;
    double HentRotasjon() const;
    void SettSkaleringsfaktorer(double mx, double my);
    // Saves the window as the previous one with the reuse flags; a reuse
    // asked again before the flags were taken (HuskForrigeVindu(0, 0))
    // keeps the earlier previous window, which the window still shows.
    void HuskForrigeVindu(char reuse, char keep);
    void HentGjenbruksflagg(char* reuse, char* keep) const;
    void SlaaAvRotasjon();
    void SlaaPaaRotasjon();
    void HentRotasjonsflagg(int16_t* rotated, int16_t* inUse) const;

    void PikselTilTerreng(int32_t px, int32_t py, double* x, double* y) const;
    void PunktTilTerreng(plat::qt::Point p, double* x, double* y) const;
    // Throws std::overflow_error when a result does not fit in 32 bits.
    // roter false: the conversion without the window's rotation (for one
    // call; nothing of the surface changes, so other threads are not hit).
    void TerrengTilPiksel(double x, double y, int32_t* px, int32_t* py, bool roter = true) const;
    void TerrengTilPunkt(double x, double y, plat::qt::Point* p, bool roter = true) const;
    bool TerrengTilPikselFlyt(double x, double y, float* px, float* py, bool roter = true) const;
    bool TerrengTilPikselSjekket(double x, double y, int32_t* px, int32_t* py) const;
    // Unrounded, in double precision (never overflows); false without a
    // view.
    bool TerrengTilPikselDobbel(double x, double y, double* px, double* py) const;
    // The same for n points at once, each as the call above gives it ((0, 0)
    // without a view).
    void TerrengTilPikselDobbel(int32_t n, const double* xs, const double* ys, plat::qt::PointF* ut) const;
    void TerrengBoksTilPiksel(plat::qt::Rect* r, const double* xs, const double* ys, int32_t n, int withRotation,
                              int32_t* width, int32_t* height);
    void TerrengBoksTilPikselFlyt(float r[4], const double* xs, const double* ys, int32_t n, int withRotation);
    void RoterPunkt(double x, double y, double* rx, double* ry) const;
    // The view's turn in pixels: the linear map (m11, m12, m21, m22 as a
    // world transform has them) from a point's pixel position without the
    // rotation (TerrengTilPiksel with roter false) to its position with it;
    // identity when the view is not turned or its rotation is off.
    plat::qt::Xform Rotasjonstransform() const;

    void SettPikselvindu(plat::qt::Rect r);
    void OppdaterStorrelse();
    void OppdaterVindu();
    void HentHjornepunkter(plat::qt::Point* upperRight, plat::qt::Point* lowerLeft);
    void FyllBakgrunn();
    void LagSkjermkopi();
    void SlettSkjermkopi();
    const plat::qt::ImageBuffer* HentSkjermkopi() const { return skjermkopi_.get(); }
    plat::qt::ColorRef HentBakgrunnsfarge() const { return bakgrunnsfarge_; }
    plat::qt::ColorRef HentPapirfarge() const { return papirfarge_; }

    // The device, engine and view state (null before Opprett).
    plat::qt::Surface* HentDc() const { return dc_; }
    GH_Tegner* HentTegner() const { return tegner_.get(); }
    Visningstilstand* HentVisning() const { return visning_.get(); }
    plat::qt::Canvas* HentVindu() const { return vindu_; }
    const plat::qt::Brush& HentUtenforPensel() const { return utenforPensel_; }

private:
    void LesOpplosning(const plat::qt::DeviceCaps* measure, double resolution);

    plat::qt::Canvas* vindu_ = nullptr;
    plat::qt::Surface* dc_ = nullptr;
    std::unique_ptr<GH_Tegner> tegner_;
    std::unique_ptr<Visningstilstand> visning_;
    plat::qt::ColorRef bakgrunnsfarge_;
    plat::qt::ColorRef papirfarge_ = 0xFFFFFF;
    plat::qt::Brush bakgrunnsPensel_;
    plat::qt::Brush papirPensel_;
    plat::qt::Brush utenforPensel_;
    std::unique_ptr<plat::qt::ImageBuffer> skjermkopi_;
    std::atomic<int> utlaan_{0};
    char gjenbruk_ = 0;
    char behold_ = 0;
};

// length x DPI / 96 for the window (the screen's DPI when the window has
// none; the length unchanged without a screen).
int32_t SkalerForDpi(const plat::qt::Canvas* window, int32_t length);
// The same with a DPI already known (0: unknown, the length unchanged).
int32_t SkalerForDpi(int32_t dpi, int32_t length);
