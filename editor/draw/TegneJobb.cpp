/*
 * Draws the groups of a CTirbo base into a QImage by the rules of a command file. cRegelTegning
 * keeps the rules and reads them again when the file stamp changes. For each drawing, Tegn turns
 * the window back to east and north, ties the rules to the picture through a TR_Bildeflate that
 * lives only during the call, and goes through the base for areas first and then for the rest.
 */
#include "TegneJobb.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <memory>

#include "CTirbo.h"
#include "LC_Typer.h"
#include "LC_Utvalg.h"
#include "LesTegneregler.h"
#include "Surface.h"
#include "TegneFarger.h"
#include "UT_Fil.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

struct LukkFil {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool avbryt(const std::function<bool()>& avbrutt)
{
    // Calling an empty std::function throws, so no function given means never cancelled.
    return avbrutt && avbrutt();
}

} // namespace

bool LesKommandofil(CTirbo& base, cTegneregler& regler, const std::u16string& kommandofil)
{
    auto blokk = base.LC_NyUtvalgBlokk();
    if (base.LC_LesUtvalg(blokk.get(), kommandofil) != 1)
        return false;
    // The command file is read twice, first for selections and then for rules. A false return can
    // leave regler partly filled, so the set must then be discarded, as cRegelTegning does.
    regler.SettUtvalgBlokk(std::move(blokk));
    int16_t feil = 0;
    std::unique_ptr<std::FILE, LukkFil> fil(UT_OpenFile(kommandofil.c_str(), u"kom", 0, 1, &feil));
    if (!fil)
        return false;
    return LesTegneregler(regler, fil.get(), kommandofil) == 1 && SjekkTegnetabell(regler) == 1;
}

TegneVinduer LagTegneVindu(const std::array<double, 8>& ostNord)
{
    TegneVinduer v;
    std::array<double, 8> vindu{};
    for (int i = 0; i < 4; ++i) {
        // East, north pairs are stored as north, east: (500, 7000) becomes 7000, 500. Tegn swaps
        // them back.
        vindu[2 * i] = ostNord[2 * i + 1];
        vindu[2 * i + 1] = ostNord[2 * i];
    }
    v.vinduer.push_back(vindu);
    return v;
}

struct TR_Bildeflate::Flate {
    explicit Flate(QImage& bilde) : dc(bilde) {}
    // Declared before flate, which is given its address, so that it is destroyed last.
    plat::qt::Surface dc;
    cTegneflate flate;
};

TR_Bildeflate::TR_Bildeflate(QImage& bilde, cTegneregler& regler, const std::array<double, 8>& k,
                             double opplosning)
    : regler_(regler)
{
    const double bredde = std::hypot(k[2] - k[0], k[3] - k[1]);
    // The negated comparisons also catch NaN. Nothing is attached to the rules then.
    if (bilde.isNull() || !(bredde > 0) || !(opplosning > 0))
        return;
    bilde.setDotsPerMeterX(static_cast<int>(opplosning));
    bilde.setDotsPerMeterY(static_cast<int>(opplosning));
    flate_ = std::make_unique<Flate>(bilde);
    cTegneflate& f = flate_->flate;
    f.Opprett(&flate_->dc, plat::qt::Rect{0, 0, bilde.width(), bilde.height()}, kFlateGittOpplosning, opplosning,
              nullptr);
    // No alignment, so the upper left corner is pixel (0, 0).
    mstk_ = bredde / bilde.width() * opplosning;
    f.SettTransformasjon(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], mstk_, 0, 0);
    regler_.KobleTil(&f, f.HentTegner());
    // Standard drawing's files are looked at once a drawing, not every group.
    TR_SjekkObjtypeTabell(regler_.ObjtypeTabell);
    gyldig_ = true;
}

bool TR_Bildeflate::BareOverlegg() const
{
    return flate_ && flate_->dc.onlySourceOver();
}

void TR_Bildeflate::StoppVedIkkeOverlegg()
{
    if (flate_)
        flate_->dc.stopAtNonSourceOver();
}

TR_Bildeflate::~TR_Bildeflate()
{
    // The surface lives for this drawing only.
    if (gyldig_)
        regler_.KobleTil(nullptr, nullptr);
}

cRegelTegning::cRegelTegning(BaseTegning tegning) : tegning_(std::move(tegning)) {}

cRegelTegning::~cRegelTegning() = default;

TR_Filstempel TR_LesFilstempel(const std::u16string& sti)
{
    TR_Filstempel s;
    std::error_code ec;
    const std::filesystem::path p(sti);
    s.storrelse = std::filesystem::file_size(p, ec);
    if (ec)
        return s;
    s.tid = std::filesystem::last_write_time(p, ec);
    // Set only when both size and time could be read; the error_code forms do not throw for a
    // missing file.
    s.finnes = !ec;
    return s;
}

cTegneregler* cRegelTegning::regler()
{
    const Kommandofilstempel naa = LesKommandofilstempel(tegning_.kommandofil);
    if (lest_ && *lest_ == naa)
        return regler_.get();
    // A complete new set, then swapped in; a failed read leaves none.
    ++lesinger_;
    // Stored before reading, so a failed read is remembered too: the same stamp then gives null
    // without another try.
    lest_ = naa;
    regler_.reset();
    auto nye = std::make_unique<cTegneregler>(tegning_.base, nullptr, nullptr, nullptr);
    if (LesKommandofil(*tegning_.base, *nye, tegning_.kommandofil))
        regler_ = std::move(nye);
    return regler_.get();
}

TegneResultat cRegelTegning::Tegn(QImage& bilde, const TegneVinduer& vinduer, const std::function<bool()>& avbrutt)
{
    if (bilde.isNull() || vinduer.vinduer.empty() || !tegning_.base)
        return TegneResultat::Feil;
    CTirbo& base = *tegning_.base;
    const auto& w = vinduer.vinduer.front();
    // Corners back to (east, north): upper left, upper right, lower right, lower left.
    double a[4], n[4];
    for (int i = 0; i < 4; ++i) {
        n[i] = w[2 * i];
        a[i] = w[2 * i + 1];
    }
    if (!(std::hypot(a[1] - a[0], n[1] - n[0]) > 0))
        return TegneResultat::Feil;
    cTegneregler* r = regler();
    if (!r)
        return TegneResultat::Feil;
    cTegneregler& regler = *r;

    // Drawn in the picture's own pixels: a picture for a screen with a
    // pixel ratio above 1 has that many more to a millimetre.
    struct Pikselforhold {
        // The destructor puts the picture's ratio back on each return below, cancelled or failed
        // ones included.
        QImage& b;
        const qreal forhold = b.devicePixelRatio();
        ~Pikselforhold() { b.setDevicePixelRatio(forhold); }
    } pikselforhold{bilde};
    bilde.setDevicePixelRatio(1.0);
    std::array<double, 8> hjorner{};
    for (int i = 0; i < 4; ++i) {
        hjorner[2 * i] = a[i];
        hjorner[2 * i + 1] = n[i];
    }
    // At ratio 2 the resolution doubles along with the pixels, so the scale stays the same.
    const TR_Bildeflate flate(bilde, regler, hjorner, TR_SKJERM_OPPLOSNING * pikselforhold.forhold);
    if (!flate.Gyldig())
        return TegneResultat::Feil;
    regler.Aktiv.MedKommandofil = true;
    regler.Forgrunnslag = tegning_.forgrunn;

    // The window may be turned, so groups are tested against the upright box round its corners.
    const double minA = *std::min_element(a, a + 4), maxA = *std::max_element(a, a + 4);
    const double minN = *std::min_element(n, n + 4), maxN = *std::max_element(n, n + 4);
    // Areas first so that lines, points and texts lie on top of them.
    for (const int16_t hva : {TR_TEGN_FLATER, TR_TEGN_UTEN_FLATER}) {
        if (hva == TR_TEGN_FLATER && !regler.HarFlateregler())
            continue;
        LC_BGR bgr;
        base.LC_InitNextBgr(&bgr);
        while (base.LC_NextBgr(&bgr, false)) {
            if (avbryt(avbrutt))
                return TegneResultat::Avbrutt;
            double g0 = 0, h0 = 0, g1 = 0, h1 = 0;
            // A group whose box cannot be had is not skipped here, and one that only touches the
            // edge is kept, as the comparisons are strict.
            if (base.LC_GetGrWin(&bgr, &g0, &h0, &g1, &h1) && (g1 < minA || g0 > maxA || h1 < minN || h0 > maxN))
                continue;
            const int16_t navn = base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            if (navn < 0 || navn == L_HODE)
                continue;
            regler.TegnGruppe(hva, TR_EGEN_FARGE, 1, INT32_MAX);
        }
    }
    return TegneResultat::Tegnet;
}

TegneResultat TegnBaseEtterRegler(QImage& bilde, const TegneVinduer& vinduer, const BaseTegning& tegning,
                                  const std::function<bool()>& avbrutt)
{
    // Lives for one call, so the command file is read each time; a kept cRegelTegning reuses its
    // rules.
    cRegelTegning t(tegning);
    return t.Tegn(bilde, vinduer, avbrutt);
}
