// Raster images onto the engine's picture: the plain way (device transform,
// block transfers) for prints and plots, and the scaled way for the map window.
#include <QtGui/QImage>
#include <QtGui/QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "GH_Tegner.h"
#include "Surface.h"
#include "cTegneflate.h"

using plat::qt::ImageBuffer;
using plat::qt::Rect;

namespace {

// Draws one image record onto the device, with two methods for the two ways of output.
// GH_TegnBildeGdi composes a world transform on the device and lets a block transfer scale the
// picture, working out the target rectangle itself when the record has none. GH_TegnBildeD2d needs
// the target size beforehand, scales and colour-keys a copy in memory, and takes the lock only for
// the final draw. Both read the picture from the record's bitmap if there is one, otherwise from
// its raw 32-bit pixels.
constexpr int32_t kTransparensBit = 1 << 25;

// The record's picture: its bitmap, or a wrapper round its pixels.
ImageBuffer kildebilde(const GH_Bildepost& r, bool premultiplisert) {
    if (r.bitmap)
        return *r.bitmap;
    if (!r.piksler || r.kildeBredde <= 0 || r.kildeHoyde <= 0)
        return {};
    const QImage q(reinterpret_cast<const uchar*>(r.piksler), r.kildeBredde, r.kildeHoyde, r.kildeBredde * 4,
                   premultiplisert ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The QImage above merely points at the record's pixels, so the deep copy is what lets the
    // result outlive them.
    return ImageBuffer(q.copy());
}

} // namespace

// Returns 1 when the picture was drawn and 0 otherwise. The returns after the transform has been
// set put it back to identity, and a new one must do the same, or later drawing would be turned
// and shifted too.
int32_t GH_Tegner::GH_TegnBildeGdi(GH_Bildepost& r) {
    std::lock_guard lock(Laas());
    if (!dc_)
        return 0;
    auto feil = [&](const char* tekst) {
        Logg("%s\n", tekst);
        dc_->modifyWorldTransform({}, plat::qt::XformOp::Identity);
        return 0;
    };
    const double c = std::cos(r.enhetsvinkel), s = std::sin(r.enhetsvinkel);
    // The transforms are appended in order: the record's own angle in radians, then the view's
    // turn, then the turn about rotasjonsSenter. Matrix products do not commute, so changing the
    // order moves the picture.
    dc_->setWorldTransform({c, s, -s, c, 0, 0});
    // The target is placed without the view's turn: the device turns it, as
    // it turns everything else drawn in a turned view.
    dc_->modifyWorldTransform(flate_->Rotasjonstransform(), plat::qt::XformOp::RightMultiply);
    // rotasjon is in gon, with 200 to a half turn, so 100 becomes pi / 2.
    const float v = static_cast<float>(r.rotasjon / 200.0 * std::numbers::pi);
    float cx = 0, cy = 0;
    if (flate_->TerrengTilPikselFlyt(r.rotasjonsSenter[0], r.rotasjonsSenter[1], &cx, &cy)) {
        const double rc = std::cos(v), rs = std::sin(v);
        // The offsets keep the centre in place. For a quarter turn about (100, 50) they are 150
        // and -50, and (100, 50) maps to (-50 + 150, 100 - 50), which is itself. If the centre
        // cannot be converted, the picture is drawn without this turn.
        dc_->modifyWorldTransform({rc, rs, -rs, rc, cx - rc * cx + rs * cy, cy - rc * cy - rs * cx},
                                  plat::qt::XformOp::RightMultiply);
    }
    if (r.maalBredde == 0 && r.maalHoyde == 0) {
        Rect box;
        int32_t w = 0, h = 0;
        // The conversion may throw; catching it here lets feil reset the transform before the
        // method returns.
        try {
            flate_->TerrengBoksTilPiksel(&box, r.hjorneX, r.hjorneY, 5, 0, &w, &h);
        } catch (const std::exception& e) {
            return feil(e.what());
        }
        // The result is stored in the caller's record, so a later call with the same record reuses
        // it. Both sizes must be set to zero again to have the target recomputed, for instance
        // after the view has changed.
        r.maalBredde = w;
        r.maalHoyde = h;
        r.maalRekt[0] = box.left;
        r.maalRekt[1] = box.bottom;
        r.maalRekt[2] = box.right;
        r.maalRekt[3] = box.top;
    }
    // A target that is still empty is not treated as an error: nothing is logged, and 0 is
    // returned.
    if (r.maalBredde == 0 && r.maalHoyde == 0) {
        dc_->modifyWorldTransform({}, plat::qt::XformOp::Identity);
        return 0;
    }
    // Per-pixel alpha needs the raw pixels as well as the flag; a record with only a bitmap takes
    // one of the other transfers below.
    const bool alfa = r.alfa != 0 && r.piksler && visning_->art != kFlateUtenD2d;
    const ImageBuffer kilde = kildebilde(r, r.alfa != 0);
    if (kilde.isNull())
        return feil("Bildet kan ikke leses");
    const int32_t sw = r.kildeBredde > 0 ? r.kildeBredde : kilde.width();
    const int32_t sh = r.kildeHoyde > 0 ? r.kildeHoyde : kilde.height();
    const Rect maal = plat::qt::rectXywh(r.maalRekt[0], r.maalRekt[1], r.maalBredde, r.maalHoyde);
    const Rect kildeRekt{0, 0, sw, sh};
    // Shrunk pictures are smoothed; enlarged ones only when asked, else their
    // pixels stay sharp blocks.
    const bool glatt = r.interpolasjon == 1 || r.interpolasjon == 2 || sw > r.maalBredde || sh > r.maalHoyde;
    const plat::qt::StretchMode forrige =
        dc_->setStretchMode(glatt ? plat::qt::StretchMode::Smooth : plat::qt::StretchMode::Nearest);
    bool ok = false;
    // Alpha goes before the transparent colour, and the transparent colour before plain scaling.
    // The plain bitBlt cannot scale, so it is left for targets of exactly the source size.
    if (alfa) {
        ok = dc_->alphaBlend(maal, kilde, kildeRekt, 255, true);
    } else if ((r.transparens & kTransparensBit) || r.maalBredde != sw || r.maalHoyde != sh) {
        if (r.transparens & kTransparensBit)
            ok = dc_->transparentBlt(maal, kilde, kildeRekt, static_cast<uint32_t>(r.transparens) & 0xFFFFFF);
        else
            ok = dc_->stretchBlt(maal, kilde, kildeRekt);
    } else {
        ok = dc_->bitBlt(maal, kilde, {0, 0});
    }
    // Restored before the result is tested, so that a failed transfer does not leave its stretch
    // mode behind.
    dc_->setStretchMode(forrige);
    if (!ok)
        return feil("Tegning av bilde feilet");
    dc_->modifyWorldTransform({}, plat::qt::XformOp::Identity);
    return 1;
}

// Unlike GH_TegnBildeGdi, this neither computes a missing target nor changes the record: a width
// or height of 0 or less gives false.
bool GH_Tegner::GH_TegnBildeD2d(GH_Bildepost& r) {
    // The picture, scaled to its size on the device before the lock is taken.
    QImage bilde;
    if (r.bitmap) {
        bilde = r.bitmap->image().convertToFormat(QImage::Format_ARGB32);
    } else if (r.piksler && r.kildeBredde > 0 && r.kildeHoyde > 0) {
        bilde = QImage(reinterpret_cast<const uchar*>(r.piksler), r.kildeBredde, r.kildeHoyde, r.kildeBredde * 4,
                       r.alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                    .convertToFormat(QImage::Format_ARGB32);
    }
    if (bilde.isNull() || r.maalBredde <= 0 || r.maalHoyde <= 0)
        return false;
    const bool glatt = r.interpolasjon == 1 || r.interpolasjon == 2;
    bilde = bilde.scaled(r.maalBredde, r.maalHoyde, Qt::IgnoreAspectRatio,
                         glatt ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (bilde.isNull())
        return false;
    if (r.alfa && (r.transparens & kTransparensBit)) {
        // The transparent colour is a COLORREF (red in the low byte); the
        // pixels are 0xAARRGGBB: compared channel by channel.
        const uint32_t ref = static_cast<uint32_t>(r.transparens);
        // Swaps red and blue: 0x332211 becomes 0x112233. The masks also drop the flag in bit 25.
        // Matching pixels keep their colour and lose their alpha.
        const uint32_t farge = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
        for (int y = 0; y < bilde.height(); ++y) {
            auto* rad = reinterpret_cast<uint32_t*>(bilde.scanLine(y));
            for (int x = 0; x < bilde.width(); ++x)
                if ((rad[x] & 0xFFFFFF) == farge)
                    rad[x] &= 0x00FFFFFF;
        }
    }
    QTransform t;
    bool rotert = false;
    if (std::abs(r.rotasjon) > 1e-6) {
        float cx = 0, cy = 0;
        if (!flate_->TerrengTilPikselFlyt(r.rotasjonsSenter[0], r.rotasjonsSenter[1], &cx, &cy))
            return false;
        // QTransform puts each new step in front of the earlier ones, so points are moved to the
        // origin, turned, and moved back. The factor 0.9 turns gon into degrees: 100 gives 90.
        t.translate(cx, cy);
        t.rotate(r.rotasjon * 0.9);
        t.translate(-cx, -cy);
        rotert = true;
    }
    const double theta = flate_->HentRotasjon();
    if (visning_->rotert && std::abs(theta) > 1e-6) {
        QTransform o;
        o.rotate(theta * 180.0 / std::numbers::pi);
        // In t * o the picture's own turn is applied first and the view's turn after it.
        t = t * o;
        rotert = true;
    }
    plat::qt::RectF maal;
    // A turned picture uses the fractional rectangle rounded outwards, so 10.4 to 20.2 becomes 10
    // to 21. An unturned one uses the whole-pixel rectangle.
    if (rotert)
        maal = {std::floor(r.maalRektF[0]), std::floor(r.maalRektF[1]), std::ceil(r.maalRektF[2]),
                std::ceil(r.maalRektF[3])};
    else
        maal = {double(r.maalRekt[0]), double(r.maalRekt[1]), double(r.maalRekt[2]), double(r.maalRekt[3])};
    // Premultiplying comes last because the colour comparison above needs unscaled channels; here
    // the pixels with cleared alpha become all zero.
    const ImageBuffer kilde(bilde.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    std::lock_guard lock(Laas());
    if (!dc_)
        return false;
    // The previous transform is saved and put back whether or not the draw succeeds, instead of
    // being reset to identity.
    const plat::qt::Xform gammel = dc_->worldTransform();
    dc_->setWorldTransform({t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()});
    const bool ok = dc_->drawImage(maal, kilde, {0, 0, double(kilde.width()), double(kilde.height())}, 1.0,
                                   plat::qt::StretchMode::Smooth);
    dc_->setWorldTransform(gammel);
    return ok;
}
