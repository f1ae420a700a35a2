#include "GruppeBilde.h"

#include <algorithm>
#include <array>

#include "CTirbo.h"
#include "UT_Tekst.h"

namespace {

constexpr std::array<std::u16string_view, 6> kUtenfor = {u"..ENHET",       u"..KVALITET", u"..GAVLO-FLAGG",
                                                         u"...LOKALID",    u"...VERSJONID", u"..STORBUE"};
constexpr std::array<std::u16string_view, 7> kDatoer = {
    u"..DATAFANGSTDATO",        u"..VERIFISERINGSDATO", u"..FØRSTEDATAFANGSTDATO", u"..FØRSTEDIGITALISERINGSDATO",
    u"..OPPDATERINGSDATO",      u"..DATAUTTAKSDATO",    u"..DATO"};

template <class Liste>
bool iListe(const Liste& liste, std::u16string_view navn)
{
    return std::any_of(liste.begin(), liste.end(), [&](const auto& n) { return UT_SammenlignI(n, navn) == 0; });
}

bool erDato(std::u16string_view navn)
{
    return iListe(kDatoer, navn);
}

// The name of a line and its next three words (missing ones empty).
struct Linje {
    std::u16string navn;
    std::u16string verdi[3];
};

Linje delLinje(std::u16string_view tekst)
{
    Linje l;
    int64_t pos = 0;
    UT_HentOrdStreng(tekst, pos, &pos, l.navn);
    for (auto& v : l.verdi)
        UT_HentOrdStreng(tekst, pos, &pos, v);
    return l;
}

struct Kvalitet {
    char16_t metode[15] = {};
    int32_t noyaktighet = 0;
    char16_t synbarhet[35] = {};
    char16_t hMetode[15] = {};
    int32_t hNoyaktighet = 0;
};

bool lesEnheterOgKvalitet(CTirbo& base, double enhet[3], Kvalitet& k)
{
    LC_FILADM* fil = nullptr;
    if (!base.LC_GetCurFil(&fil))
        return false;
    int16_t hvor = 2;
    base.LC_GetCurEnhet(fil, &hvor, &enhet[0], &enhet[1], &enhet[2]);
    hvor = 2;
    base.LC_GetCurKvalitet(fil, &hvor, 0, k.metode, &k.noyaktighet, k.synbarhet, k.hMetode, &k.hNoyaktighet);
    return true;
}

} // namespace

bool ErUtenforSammenligning(std::u16string_view navn)
{
    return iListe(kUtenfor, navn);
}

GruppeBilde* LagGruppeBilde(CTirbo& base)
{
    auto* bilde = new GruppeBilde;
    bilde->base = &base;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    bilde->navnNr = base.LC_GetGrPara(&antGi, &antPkt, &info);
    Kvalitet k;
    if (lesEnheterOgKvalitet(base, bilde->enhet, k)) {
        bilde->metode = k.metode;
        bilde->noyaktighet = k.noyaktighet;
        bilde->synbarhet = k.synbarhet;
        bilde->hMetode = k.hMetode;
        bilde->hNoyaktighet = k.hNoyaktighet;
    }
    bilde->oppforinger.reserve(static_cast<size_t>(std::max<int16_t>(antGi, 0)));
    for (int16_t l = 2; l <= antGi; ++l) {
        Linje linje = delLinje(base.LC_GetGi(l));
        if (ErUtenforSammenligning(linje.navn))
            continue;
        GruppeBilde::Oppforing o;
        o.navn = std::move(linje.navn);
        for (int i = 0; i < 3; ++i)
            o.verdi[i] = std::move(linje.verdi[i]);
        bilde->oppforinger.push_back(std::move(o));
    }
    bilde->antall = static_cast<int16_t>(bilde->oppforinger.size());
    return bilde;
}

void FrigiGruppeBilde(GruppeBilde* bilde)
{
    delete bilde;
}

int GruppeBilde::Sammenlign(int brytere)
{
    return Sammenlign(brytere, nullptr);
}

int GruppeBilde::Sammenlign(int brytere, const std::vector<std::u16string>* ignorer)
{
    if (!base)
        return 0;
    CTirbo& t = *base;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t nr = t.LC_GetGrPara(&antGi, &antPkt, &info);
    if (antGi <= 0)
        return 0;
    for (Oppforing& o : oppforinger)
        o.matchet = 0;
    if (!(brytere & GB_UTEN_GRUPPENAVN) && nr != navnNr)
        return 0;
    double e[3] = {0.0, 0.0, 0.0};
    Kvalitet k;
    lesEnheterOgKvalitet(t, e, k);
    if (!(brytere & GB_UTEN_ENHET) && e[0] != enhet[0])
        return 0;
    if (!(brytere & GB_UTEN_KVALITET) &&
        (UT_SammenlignI(k.metode, metode) != 0 || k.noyaktighet != noyaktighet ||
         UT_SammenlignI(k.synbarhet, synbarhet) != 0 || UT_SammenlignI(k.hMetode, hMetode) != 0 ||
         k.hNoyaktighet != hNoyaktighet))
        return 0;
    auto ignorert = [&](std::u16string_view navn) { return ignorer && iListe(*ignorer, navn); };
    const bool utenDatoer = (brytere & GB_UTEN_DATOER) != 0;
    for (int16_t l = 2; l <= antGi; ++l) {
        const Linje linje = delLinje(t.LC_GetGi(l));
        const bool dato = erDato(linje.navn);
        if ((dato && utenDatoer) || (!dato && (ErUtenforSammenligning(linje.navn) || ignorert(linje.navn))))
            continue;
        bool funnet = false;
        for (Oppforing& o : oppforinger) {
            if (o.matchet || UT_SammenlignI(o.navn, linje.navn) != 0)
                continue;
            funnet = dato ? UT_SammenlignI(o.verdi[0], linje.verdi[0]) == 0
                          : o.verdi[0] == linje.verdi[0] && o.verdi[1] == linje.verdi[1] && o.verdi[2] == linje.verdi[2];
            if (funnet) {
                o.matchet = 1;
                break;
            }
        }
        if (!funnet)
            return 0;
    }
    for (const Oppforing& o : oppforinger) {
        const std::u16string& navn = o.navn;
        if (!o.matchet && !(erDato(navn) && utenDatoer) && !ErUtenforSammenligning(navn) && !ignorert(navn))
            return 0;
    }
    return 1;
}
