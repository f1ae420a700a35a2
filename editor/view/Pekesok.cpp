/*
 * Collects the groups hit by a click or a dragged box and hands them out one at a time. NesteTreff
 * decides whether a call steps through the held list or needs a new search; Samle does the search
 * over the layers and filters by settings and selection, and NesteTreff then sorts the result. The
 * mutex guards the list, box, mode and region, and is released during the slow parts of the
 * search.
 */
#include "Pekesok.h"

#include <algorithm>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "GruppeFilter.h"
#include "Naermeste.h"
#include "Pekeverktoy.h"
#include "RegionVerktoy.h"
#include "cDatalag.h"

int32_t TreffKategori(int16_t navn)
{
    // The numbers are sort keys within a layer, so changing one changes the order in which hits
    // are offered.
    switch (navn) {
    case L_PUNKT:
    case L_SVERM:
    case L_TEKST:
    case 21: // .SYMBOL
        return 0;
    case L_LINJE:
    case L_KURVE:
    case L_BUE:
    case L_BUEP:
    case L_SIRKEL:
    case L_SIRKELP:
    case L_KLOTOIDE:
    case L_BEZIER:
    case L_MLINJE:
        return 1;
    case L_TRASE:
        return 2;
    case L_FLATE:
    case L_MULTIFLATE:
        return 3;
    case L_RASTER:
        return 4;
    default:
        return 5;
    }
}

std::optional<Treff> cTreffliste::NesteTreff(double minA, double minN, double maxA, double maxN, uint8_t modus)
{
    std::unique_lock l(laas_);
    const double f = ViMaalestokk() * PekeInnstillinger().Hent().PekeToleranseMm / 1000.0;
    // A box smaller than the tolerance both ways counts as a click. At scale 1000 and 3 mm, f is
    // 3, so a box under 6 by 6 is widened to 6 by 6 about its centre; a larger one is a drag and
    // is searched as given.
    if (maxA - minA < 2 * f && maxN - minN < 2 * f) {
        const bool inni = minA > boks_[0] && minN > boks_[1] && maxA < boks_[2] && maxN < boks_[3];
        if (fersk_ || modus != modus_ || !inni) {
            modus_ = modus;
            fersk_ = true;
            const double ca = (minA + maxA) / 2, cn = (minN + maxN) / 2;
            boks_ = {ca - f, cn - f, ca + f, cn + f};
        } else {
            ++markor_;
            // With three hits the calls give 1, 2, 3 and then none; fersk_ makes the call after
            // that search again.
            if (markor_ >= treff_.size()) {
                fersk_ = true;
                return std::nullopt;
            }
            return treff_[markor_];
        }
    } else {
        modus_ = modus;
        boks_ = {minA, minN, maxA, maxN};
        fersk_ = true;
    }
    // Samle takes the same mutex, which is not recursive, so holding it here would deadlock.
    l.unlock();
    Samle();
    l.lock();
    // The stable sort keeps the search order among hits of equal layer and category.
    std::stable_sort(treff_.begin(), treff_.end(), [](const Treff& a, const Treff& b) {
        if (a.lagIndeks != b.lagIndeks)
            return a.lagIndeks < b.lagIndeks;
        return a.kategori < b.kategori;
    });
    markor_ = 0;
    fersk_ = treff_.empty();
    if (treff_.empty())
        return std::nullopt;
    return treff_.front();
}

void cTreffliste::Samle()
{
    cPekeverktoyTabell& verktoy = ViVerktoy();
    verktoy.SettMidlertidigMarkor(kVentemarkor);
    std::vector<Treff> ny;
    std::array<double, 4> b{};
    uint8_t modus = 0;
    {
        std::lock_guard l(laas_);
        b = boks_;
        modus = modus_;
        region_.SettRektangel(b[0], b[1], b[2], b[3]);
    }
    CLagAdmin* admin = HentLagAdmin();
    const std::vector<LagPeker> lagene = admin ? admin->AlleLag() : std::vector<LagPeker>{};
    // The cap counts hits before the filter further down, so the final list can be shorter than
    // the cap.
    for (size_t i = 0; i < lagene.size() && ny.size() < kMaksTreff; ++i) {
        const LagPeker& lag = lagene[i];
        if (!lag->SkalTegnes() || lag->Merket() != (modus == 0))
            continue;
        CTirbo& base = lag->Base();
        CTirboOgrMapping mapping(&base);
        LC_GEOSOK sok;
        base.LC_SokOmr(&sok, b[0], b[1], b[2], b[3]);
        LC_BGR g;
        for (int16_t r = base.LC_SokFoerste(&sok, &g); r && ny.size() < kMaksTreff; r = base.LC_SokNeste(&sok, &g)) {
            if (!base.LC_GetBt(&g, 2))
                continue;
            LC_GR_PARA para;
            if (!base.LC_RxGrRec(&g, LC_LES_RB, &para))
                continue;
            bool treffer = false;
            {
                // The region is shared, so it is locked for each test alone and other callers can
                // get in between groups.
                std::lock_guard l(laas_);
                treffer = GruppeTrefferRegion(mapping, region_);
            }
            if (!treffer)
                continue;
            Treff t;
            t.lagIndeks = i;
            t.lagType = lag->Type();
            t.merket = lag->Merket();
            t.navn = para.sGrNavn;
            t.info = para.usInfo;
            t.kategori = TreffKategori(para.sGrNavn);
            t.valgt = base.LC_GetBt(&g, 1);
            t.bgr = g;
            t.lag = lag;
            t.base = &base;
            // A hit in such a layer gets the middle of the search box as its position: a box from
            // 10 to 16 gives 13.
            if (lag->Type() == LT_WMS) {
                t.ost = (b[0] + b[2]) / 2;
                t.nord = (b[1] + b[3]) / 2;
            }
            ny.push_back(std::move(t));
        }
        base.LC_AvsluttSok(&sok);
    }
    const cPekeInnstillinger inn = PekeInnstillinger().Hent();
    const bool utvalg = UtvalgAktivt() != 0;
    std::erase_if(ny, [&](const Treff& t) {
        if (t.navn == L_RASTER && !inn.PekRaster)
            return true;
        if (t.lagType == LT_FRAMGRUNN && t.merket) {
            // Without VelgUavhengigAvUtvalg a group must be writable and, while a selection is
            // active, selected. A selected read-only group is therefore dropped in mode 0.
            const bool x = inn.VelgUavhengigAvUtvalg || ((!utvalg || t.valgt) && (t.info & GI_READ_ONLY) == 0);
            return (modus == 0 && !x) || (modus == 1 && x);
        }
        return false;
    });
    {
        // The finished list is moved in at once, so readers never see it half filled.
        std::lock_guard l(laas_);
        treff_ = std::move(ny);
    }
    verktoy.SettMidlertidigMarkor(0);
}

std::vector<Treff> cTreffliste::Treffene() const
{
    std::lock_guard l(laas_);
    return treff_;
}

std::array<double, 4> cTreffliste::Sokeboks() const
{
    std::lock_guard l(laas_);
    return boks_;
}

cTreffliste& Pekesok()
{
    // Created on the first call and never destroyed, so it outlives static objects at exit.
    static auto* p = new cTreffliste();
    return *p;
}
