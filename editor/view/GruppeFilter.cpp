/*
 * Decides whether a group counts for the tools, from two program-wide switches and the bits and
 * flags its base keeps for it. The predicates build on one another: GruppeErIUtvalg tests the base
 * and the bits, and GruppeErMed adds the deleted and read-only flags. The search functions step
 * through a geographical search until a test passes, while the counting functions walk the
 * foreground base from its beginning. The switches are read anew at each test, so a change made
 * during a walk takes effect in the middle of it.
 */
#include "GruppeFilter.h"

#include <atomic>
#include <cmath>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "GM_Geometri.h"
#include "UT_Tall.h"

namespace {

std::atomic<bool> gfBareUtvalg{true};
std::atomic<int32_t> gfUtvalgAktivt{0};

uint16_t gfInfo(CTirbo* base, const LC_BGR* bgr)
{
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    base->LC_GetGrParaBgr(bgr, &antGi, &antPkt, &info);
    return info;
}

// Bit 2 is required when the drawn-only switch is on and the caller asks for it, bit 1 when a
// selection is active. With both switches off every group passes.
bool gfBitteneStemmer(CTirbo* base, const LC_BGR* bgr, bool medBareUtvalg)
{
    if (medBareUtvalg && gfBareUtvalg.load() && !base->LC_GetBt(bgr, 2))
        return false;
    if (gfUtvalgAktivt.load() != 0 && !base->LC_GetBt(bgr, 1))
        return false;
    return true;
}

// Walks the search from a first or next hit on until a group passes.
template <class Test>
bool gfGaaTil(CTirbo* base, LC_GEOSOK* sok, LC_BGR* bgr, int16_t funnet, Test test)
{
    while (funnet) {
        if (test(*bgr))
            return true;
        funnet = base->LC_SokNeste(sok, bgr);
    }
    return false;
}

bool gfGyldig(CTirbo* base, const LC_BGR& b) { return GruppeErMed(base, &b); }

// Unlike gfGyldig, this requires bit 2 whatever the drawn-only switch says, and it does not look
// at the deleted and read-only flags.
bool gfMerketGyldig(CTirbo* base, const LC_BGR& b)
{
    if (!base->LC_GetBt(&b, 2))
        return false;
    return gfUtvalgAktivt.load() == 0 || base->LC_GetBt(&b, 1);
}

bool gfTegnet(CTirbo* base, const LC_BGR& b) { return base->LC_GetBt(&b, 2) != 0; }

// Calls f for every group of the foreground base after the head.
template <class F>
void gfHverGruppe(F f)
{
    CTirbo* b = GF_Framgrunnsbase();
    if (!b)
        return;
    LC_BGR g;
    b->LC_InitNextBgr(&g);
    while (b->LC_NextBgr(&g, false))
        if (g.lNr > 0)
            f(*b, g);
}

void gfRund(double verdi, int32_t* s)
{
    *s = UT_RoundDL(verdi);
}

} // namespace

CTirbo* GF_Framgrunnsbase()
{
    CLagAdmin* admin = HentLagAdmin();
    if (!admin)
        return nullptr;
    LagPeker lag = admin->Framgrunn();
    return lag ? lag->BasePeker() : nullptr;
}

bool GruppeErIUtvalg(CTirbo* base, const LC_BGR* bgr)
{
    if (!base || !bgr || base != GF_Framgrunnsbase())
        return false;
    return gfBitteneStemmer(base, bgr, true);
}

bool GruppeErMed(CTirbo* base, const LC_BGR* bgr)
{
    if (!GruppeErIUtvalg(base, bgr))
        return false;
    return (gfInfo(base, bgr) & (GI_SLETTA | GI_READ_ONLY)) == 0;
}

bool AktuellGruppeErMed(CTirbo* base, const LC_BGR* bgr)
{
    if (!base || !bgr || base != GF_Framgrunnsbase())
        return false;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    base->LC_GetGrParaBgr(bgr, &antGi, &antPkt, &info);
    return gfBitteneStemmer(base, bgr, antPkt > 0) && (info & (GI_SLETTA | GI_READ_ONLY)) == 0;
}

// exchange sets and reads in one step, so a change from another thread cannot fall in between.
// cBareUtvalgAv relies on the returned value: of two nested guards, the inner one restores false
// and the outer one the original setting.
bool SettBareUtvalg(bool paa) { return gfBareUtvalg.exchange(paa); }
bool HentBareUtvalg() { return gfBareUtvalg.load(); }
void SettUtvalgAktivt(int32_t aktivt) { gfUtvalgAktivt.store(aktivt); }
int32_t UtvalgAktivt() { return gfUtvalgAktivt.load(); }

bool ForsteGyldigeGruppe(LC_GEOSOK* sok, LC_BGR* bgr)
{
    CTirbo* b = GF_Framgrunnsbase();
    return b && gfGaaTil(b, sok, bgr, b->LC_SokFoerste(sok, bgr), [b](const LC_BGR& g) { return gfGyldig(b, g); });
}

bool NesteGyldigeGruppe(LC_GEOSOK* sok, LC_BGR* bgr)
{
    CTirbo* b = GF_Framgrunnsbase();
    return b && gfGaaTil(b, sok, bgr, b->LC_SokNeste(sok, bgr), [b](const LC_BGR& g) { return gfGyldig(b, g); });
}

bool ForsteMerkedeGyldigeGruppe(LC_GEOSOK* sok, LC_BGR* bgr)
{
    CTirbo* b = GF_Framgrunnsbase();
    return b && gfGaaTil(b, sok, bgr, b->LC_SokFoersteMerket(sok, bgr),
                         [b](const LC_BGR& g) { return gfMerketGyldig(b, g); });
}

bool NesteMerkedeGyldigeGruppe(LC_GEOSOK* sok, LC_BGR* bgr)
{
    CTirbo* b = GF_Framgrunnsbase();
    return b && gfGaaTil(b, sok, bgr, b->LC_SokNesteMerket(sok, bgr),
                         [b](const LC_BGR& g) { return gfMerketGyldig(b, g); });
}

// Works on the base it is given, foreground or not, and asks for bit 2 alone; the two switches and
// the deleted and read-only flags play no part.
bool ForsteTegnedeGruppe(CTirbo* b, LC_GEOSOK* sok, LC_BGR* bgr)
{
    return b && gfGaaTil(b, sok, bgr, b->LC_SokFoerste(sok, bgr), [b](const LC_BGR& g) { return gfTegnet(b, g); });
}

bool NesteTegnedeGruppe(CTirbo* b, LC_GEOSOK* sok, LC_BGR* bgr)
{
    return b && gfGaaTil(b, sok, bgr, b->LC_SokNeste(sok, bgr), [b](const LC_BGR& g) { return gfTegnet(b, g); });
}

bool ForsteMerkedeTegnedeGruppe(CTirbo* b, LC_GEOSOK* sok, LC_BGR* bgr)
{
    return b && gfGaaTil(b, sok, bgr, b->LC_SokFoersteMerket(sok, bgr),
                         [b](const LC_BGR& g) { return gfTegnet(b, g); });
}

bool NesteMerkedeTegnedeGruppe(CTirbo* b, LC_GEOSOK* sok, LC_BGR* bgr)
{
    return b && gfGaaTil(b, sok, bgr, b->LC_SokNesteMerket(sok, bgr),
                         [b](const LC_BGR& g) { return gfTegnet(b, g); });
}

void AntallGrupperGrov(int32_t* antall)
{
    *antall = 0;
    CTirbo* b = GF_Framgrunnsbase();
    if (!b)
        return;
    LC_BGR g;
    b->LC_InitNextBgr(&g);
    int32_t n = 0;
    // The head is counted here as well and taken off afterwards: five steps give 4 groups, and a
    // base with no steps gives 0 rather than -1.
    while (b->LC_NextBgr(&g, false))
        ++n;
    *antall = n > 0 ? n - 1 : 0;
}

void AntallGrupper(int32_t* totalt, int32_t* gyldige)
{
    *totalt = *gyldige = 0;
    gfHverGruppe([&](CTirbo& b, const LC_BGR& g) {
        ++*totalt;
        if (gfMerketGyldig(&b, g))
            ++*gyldige;
    });
}

// filer counts the changes of file from one selected group to the next, which equals the number of
// files as long as the groups of a file come together. Selected groups in files A, A, B give 2;
// the order A, B, A would give 3.
void AntallValgte(int32_t* totalt, int32_t* valgte, int32_t* filer)
{
    *totalt = *valgte = *filer = 0;
    LC_FILADM* forrige = nullptr;
    gfHverGruppe([&](CTirbo& b, const LC_BGR& g) {
        ++*totalt;
        if (!b.LC_GetBt(&g, 1))
            return;
        ++*valgte;
        if (g.pFil != forrige)
            ++*filer;
        forrige = g.pFil;
    });
}

void BaseStatistikk(int32_t* valgte, int32_t* slettetEndret, int64_t* punktsum, int32_t* filer)
{
    *valgte = *slettetEndret = *filer = 0;
    *punktsum = 0;
    LC_FILADM* forrige = nullptr;
    gfHverGruppe([&](CTirbo& b, const LC_BGR& g) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        b.LC_GetGrParaBgr(&g, &antGi, &antPkt, &info);
        // Counted before the selection test, so unselected groups are included. Both flags must be
        // set.
        if ((info & GI_SLETTA) && (info & GI_GAVLO))
            ++*slettetEndret;
        if (!b.LC_GetBt(&g, 1))
            return;
        ++*valgte;
        *punktsum += antPkt;
        if (g.pFil != forrige)
            ++*filer;
        forrige = g.pFil;
    });
}

int32_t AntallGyldigeFlater()
{
    int32_t n = 0;
    gfHverGruppe([&](CTirbo& b, const LC_BGR& g) {
        LC_GR_PARA p;
        b.LC_GetGrParaBgrRec(&g, &p);
        if (p.sGrNavn == L_FLATE && GruppeErMed(&b, &g))
            ++n;
    });
    return n;
}

bool InterpolerHoyde(double x1, double y1, double h1, int32_t s1, double x2, double y2, double h2, int32_t s2,
                     double x, double y, double* h, int32_t* s)
{
    *h = kIngenHoyde;
    *s = kIngenSekvens;
    if (h1 == kIngenHoyde || h2 == kIngenHoyde)
        return false;
    const double d = GM_Avstand(x1, y1, x2, y2);
    const double dh = h2 - h1;
    if (d > 1e-6) {
        // With heights 10 and 20 at points 100 apart, a point 30 along the line gets 10 / 100 * 30
        // + 10 = 13.
        const double t = GM_Avstand(x1, y1, x, y);
        *h = dh / d * t + h1;
        // A missing sequence value at either end leaves *s at kIngenSekvens, but the height still
        // counts as found. s2 becomes a double before the subtraction, so two values far apart
        // cannot overflow an int32_t.
        if (s1 != kIngenSekvens && s2 != kIngenSekvens)
            gfRund(s1 + (static_cast<double>(s2) - s1) / d * t, s);
        return true;
    }
    if (dh < 1e-6) {
        *h = h1;
        *s = s1;
        return true;
    }
    return false;
}

bool InterpolerHoydeMedAvstand(double cx, double cy, double start, double sveip, double h1, int32_t s1, double h2,
                               int32_t s2, double x, double y, double* h, int32_t* s)
{
    *h = kIngenHoyde;
    *s = kIngenSekvens;
    if (h1 == kIngenHoyde || h2 == kIngenHoyde)
        return false;
    double vinkel = 0.0;
    if (!GM_VinkelIBue(cx, cy, start, sveip, x, y, &vinkel))
        return false;
    // Sweep and angle are both used without sign, so arcs in either direction are measured from
    // their start. With a sweep of -2, an angle of size 0.5 and heights 10 and 14, the result is 4
    // / 2 * 0.5 + 10 = 11. A sweep of 0 is turned away before the division.
    const double a = std::fabs(sveip);
    if (a <= 0.0)
        return false;
    const double t = std::fabs(vinkel);
    *h = (h2 - h1) / a * t + h1;
    if (s1 != kIngenSekvens && s2 != kIngenSekvens)
        gfRund(s1 + (static_cast<double>(s2) - s1) / a * t, s);
    return true;
}
