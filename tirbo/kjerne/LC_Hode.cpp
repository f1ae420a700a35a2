// The file head in the group buffer: ..TRANSPAR, ..OMRÅDE, ..TEGNSETT, the
// default head, and taking the head's values into the file record.
#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>

#include "CTirbo.h"
#include "LC_GinfoTekst.h"
#include "LC_Hode.h"
#include "UT_Format.h"
#include "LI_Geo.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"

namespace {

struct TegnsettNavn {
    const char16_t* navn;
    int16_t kode;
};

constexpr TegnsettNavn TEGNSETT_NAVN[] = {
    {u"DOSN8", TS_DOSN8},          {u"ND7", TS_ND7},          {u"DECM8", TS_DECM8},  {u"DECN7", TS_DECN7},
    {u"ISO8859-1", TS_ISO8859}, {u"ISO8859-10", TS_ISO8859}, {u"ANSI", TS_ISO8859}, {u"UTF-8", TS_UTF8},
};

} // namespace

int16_t LC_TegnsettKode(std::u16string_view navn)
{
    for (const auto& t : TEGNSETT_NAVN)
        if (UT_SammenlignI(navn, t.navn) == 0)
            return t.kode;
    return 0;
}

LC_HodeLeser::LC_HodeLeser(std::u16string_view verdi) : m_tekst(verdi) {}

bool LC_HodeLeser::Heltall(int32_t& v)
{
    int16_t neste = m_pos;
    int32_t x = 0;
    if (!UT_LesInt(m_tekst.c_str(), m_pos, &neste, &x))
        return false;
    m_pos = neste;
    v = x;
    return true;
}

bool LC_HodeLeser::Desimal(double& v)
{
    int16_t neste = m_pos;
    double x = 0.0;
    if (!UT_LesDesimaltall(m_tekst.c_str(), m_pos, &neste, u'.', &x))
        return false;
    m_pos = neste;
    v = x;
    return true;
}

bool LC_HodeLeser::Ord(char16_t* mal, int16_t maks)
{
    int16_t neste = m_pos;
    mal[0] = 0;
    UT_HentOrd(m_tekst.c_str(), m_pos, &neste, maks, mal);
    m_pos = neste;
    return mal[0] != 0;
}

void LC_LesTransDel(uint16_t del, std::u16string_view verdi, LC_TRANSPAR& t)
{
    LC_HodeLeser l(verdi);
    int32_t v = 0;
    switch (del) {
    case LC_TR_KOORDSYS:
        if (l.Heltall(v))
            t.Koordsys = static_cast<int16_t>(v);
        l.Ord(t.KoordsysDatum, 36);
        l.Ord(t.KoordsysProjek, 36);
        break;
    case LC_TR_TRANSSYS:
        if (l.Heltall(v))
            t.Transsys = static_cast<int16_t>(v);
        for (double& d : t.Geotrans)
            l.Desimal(d);
        break;
    case LC_TR_GEOSYS:
        for (int i = 0; i < 3; ++i) {
            if (l.Heltall(v))
                t.Geosys[i] = static_cast<int16_t>(v);
            else if (i == 1)
                t.Geosys[1] = -9999;
        }
        break;
    case LC_TR_GEOKOORD:
        if (l.Heltall(v))
            t.Geokoord = (v >= 1 && v <= 6) ? v : 0;
        break;
    case LC_TR_ORIGO:
        l.Desimal(t.Origo_n);
        l.Desimal(t.Origo_e);
        break;
    case LC_TR_ENHET:
        l.Desimal(t.Enhet);
        break;
    case LC_TR_ENHET_H:
        l.Desimal(t.Enhet_h);
        break;
    case LC_TR_ENHET_D:
        l.Desimal(t.Enhet_d);
        break;
    case LC_TR_VERT_DATUM:
        l.Ord(t.VertDatum1, 7);
        l.Ord(t.VertDatum2, 6);
        l.Ord(t.VertDatum3, 6);
        l.Ord(t.VertDatum4, 2);
        break;
    case LC_TR_VERT_INT:
        for (int16_t& i : t.VertInt)
            if (l.Heltall(v))
                i = static_cast<int16_t>(v);
        break;
    case LC_TR_VERT_DELTA:
        for (int16_t& i : t.VertDelta)
            if (l.Heltall(v))
                i = static_cast<int16_t>(v);
        break;
    default:
        break;
    }
}

const std::array<LC_TransDelNavn, 11>& LC_TransDeler()
{
    static const std::array<LC_TransDelNavn, 11> deler{{
        {LC_TR_KOORDSYS, u"...KOORDSYS"},
        {LC_TR_TRANSSYS, u"...TRANSSYS"},
        {LC_TR_GEOSYS, u"...GEOSYS"},
        {LC_TR_GEOKOORD, u"...GEOKOORD"},
        {LC_TR_ORIGO, u"...ORIGO-NØ"},
        {LC_TR_ENHET, u"...ENHET"},
        {LC_TR_ENHET_H, u"...ENHET-H"},
        {LC_TR_ENHET_D, u"...ENHET-D"},
        {LC_TR_VERT_DATUM, u"...VERT-DATUM"},
        {LC_TR_VERT_INT, u"...VERT-INT"},
        {LC_TR_VERT_DELTA, u"...VERT-DELTA"},
    }};
    return deler;
}

bool CTirbo::HodeILuften(std::u16string_view etikett)
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt) {
        LC_Error(1049, etikett, u"");
        return false;
    }
    if (m_pAktGrt->sGrNavn != L_HODE) {
        LC_Error(1094, etikett, u"");
        return false;
    }
    return true;
}

int16_t CTirbo::LC_GetTrans(int16_t* koordsys, double* origoA, double* origoN, double* enhet, double* enhetH,
                            double* enhetD)
{
    if (!HodeILuften(u"(LC_GetTrans)"))
        return 0;
    if (!LC_FinnGP(u"..TRANSPAR")) {
        LC_Error(1014, u"(LC_GetTrans)", u"");
        return 0;
    }
    LC_TRANSPAR t;
    const char16_t* v = LC_FinnGP(u"...KOORDSYS");
    if (!v)
        v = LC_FinnGP(u"..KOORDSYS");
    if (!v) {
        LC_Error(1015, u"(LC_GetTrans)", u"");
        return 0;
    }
    LC_LesTransDel(LC_TR_KOORDSYS, v, t);
    *koordsys = t.Koordsys;
    v = LC_FinnGP(u"...ORIGO-NØ");
    if (!v) {
        LC_Error(1016, u"(LC_GetTrans)", u"");
        return 0;
    }
    LC_LesTransDel(LC_TR_ORIGO, v, t);
    *origoA = t.Origo_e;
    *origoN = t.Origo_n;
    int16_t res = 1;
    v = LC_FinnGP(u"...ENHET");
    if (!v) {
        LC_Error(1017, u"(LC_GetTrans)", u"");
        t.Enhet = 1.0;
        res = 0;
    } else {
        LC_LesTransDel(LC_TR_ENHET, v, t);
    }
    *enhet = t.Enhet;
    *enhetH = t.Enhet;
    *enhetD = t.Enhet;
    if ((v = LC_FinnGP(u"...ENHET-H")) != nullptr) {
        LC_LesTransDel(LC_TR_ENHET_H, v, t);
        *enhetH = t.Enhet_h;
    }
    if ((v = LC_FinnGP(u"...ENHET-D")) != nullptr) {
        LC_LesTransDel(LC_TR_ENHET_D, v, t);
        *enhetD = t.Enhet_d;
    }
    return res;
}

int16_t LC_TransFraVerdier(CTirbo& tirbo, uint16_t* maske, LC_TRANSPAR* t,
                           const std::function<const char16_t*(std::u16string_view)>& finn,
                           std::u16string_view etikett, bool standardGeokoord)
{
    const uint16_t onsket = *maske;
    *t = LC_TRANSPAR{};
    *maske = 0;
    for (const auto& d : LC_TransDeler()) {
        if (!(onsket & d.del))
            continue;
        const char16_t* v = finn(d.navn);
        if (!v && d.del == LC_TR_KOORDSYS)
            v = finn(u"..KOORDSYS");
        if (!v)
            continue;
        *maske |= d.del;
        LC_LesTransDel(d.del, v, *t);
    }
    if ((onsket & (LC_TR_ENHET_H | LC_TR_ENHET_D)) && !(*maske & LC_TR_ENHET)) {
        if (const char16_t* v = finn(u"...ENHET"))
            LC_LesTransDel(LC_TR_ENHET, v, *t);
    }
    if ((onsket & LC_TR_ENHET_H) && !(*maske & LC_TR_ENHET_H))
        t->Enhet_h = t->Enhet;
    if ((onsket & LC_TR_ENHET_D) && !(*maske & LC_TR_ENHET_D))
        t->Enhet_d = t->Enhet;
    if (standardGeokoord && t->Geokoord == 0) {
        const int16_t k = t->Koordsys;
        t->Geokoord = (k == 9 || k == 50 || k == 72 || k == 84 || k == 87 || k == 184) ? 3 : 1;
    }
    int16_t res = 1;
    const uint16_t sys = LC_TR_KOORDSYS | LC_TR_TRANSSYS | LC_TR_GEOSYS;
    if ((onsket & sys) && !(*maske & sys)) {
        tirbo.LC_Error(1015, etikett, u"");
        res = 0;
    }
    if ((onsket & LC_TR_ORIGO) && !(*maske & LC_TR_ORIGO)) {
        tirbo.LC_Error(1016, etikett, u"");
        res = 0;
    }
    if ((onsket & LC_TR_ENHET) && !(*maske & LC_TR_ENHET)) {
        tirbo.LC_Error(1017, etikett, u"");
        res = 0;
    }
    return res;
}

int16_t CTirbo::LC_GetTransEx(uint16_t* maske, LC_TRANSPAR* trans)
{
    if (!HodeILuften(u"(LC_GetTransEx)")) {
        *maske = 0;
        return 0;
    }
    return LC_TransFraVerdier(
        *this, maske, trans, [this](std::u16string_view navn) { return LC_FinnGP(navn); }, u"(LC_GetTransEx)",
        true);
}

namespace {

// Two units differ where the head writes them apart: by more than a part
// in a million of the larger (a unit of 1e-9 differs from one of 1e-10, and
// a height unit of 1e-7 from a plane unit of 1e-9).
bool ulikEnhet(double a, double b)
{
    return std::fabs(a - b) > 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

int16_t CTirbo::LC_PutTrans(uint16_t maske, const LC_TRANSPAR* t)
{
    if (!HodeILuften(u"(LC_PutTrans)"))
        return 0;
    LC_FILADM* pFil = m_AktBgr.pFil;
    // The head of a file with data keeps its origin and units: refuse the
    // whole change rather than lose the lines that may not be replaced.
    if (m_AktBgr.lNr == 0 && pFil->lAntGr > 1) {
        const LC_TRANSPAR& f = pFil->TransPar;
        const bool origo = (maske & LC_TR_ORIGO) &&
                           (std::fabs(t->Origo_n - f.Origo_n) > 0.1 || std::fabs(t->Origo_e - f.Origo_e) > 0.1);
        const bool enhet = ((maske & LC_TR_ENHET) && ulikEnhet(t->Enhet, f.Enhet)) ||
                           ((maske & LC_TR_ENHET_H) && ulikEnhet(t->Enhet_h, f.Enhet_h) &&
                            ulikEnhet(t->Enhet_h, t->Enhet)) ||
                           ((maske & LC_TR_ENHET_D) && ulikEnhet(t->Enhet_d, f.Enhet_d) &&
                            ulikEnhet(t->Enhet_d, t->Enhet));
        if (origo || enhet) {
            LC_Error(1096, u"(LC_PutTrans)", LC_GetZozoNavn(pFil));
            return 0;
        }
    }

    // Drop ..TRANSPAR and the lines of level 3 or deeper right after it.
    int16_t linje = 2;
    if (LC_GetGP(u"..TRANSPAR", &linje, LC_AntGi())) {
        int16_t slutt = linje + 1;
        while (slutt <= LC_AntGi() && LN_GetNiva(LC_GetGiPeker(slutt)) >= 3)
            ++slutt;
        LC_DelGiL(linje, static_cast<int16_t>(slutt - linje));
    }

    auto leggTil = [this](const std::u16string& tekst) {
        const int16_t foer = LC_AntGi();
        const int16_t l = LC_AppGiL();
        if (l > foer)
            LC_PutGi(l, tekst);
    };
    auto enhetLinje = [this](std::u16string_view navn, double enhet) {
        char16_t buf[80];
        LB_FormaterTall(buf, 80, navn, enhet);
        return std::u16string(buf);
    };
    leggTil(u"..TRANSPAR");
    if (maske & LC_TR_KOORDSYS)
        leggTil(UT_Fmt(u"...KOORDSYS %hd %s %s", t->Koordsys, t->KoordsysDatum, t->KoordsysProjek));
    if (maske & LC_TR_TRANSSYS)
        leggTil(UT_Fmt(u"...TRANSSYS %hd %f %f %f %f %f %f", t->Transsys, t->Geotrans[0], t->Geotrans[1],
                       t->Geotrans[2], t->Geotrans[3], t->Geotrans[4], t->Geotrans[5]));
    if (maske & LC_TR_GEOSYS) {
        if (t->Geosys[1] == -9999)
            leggTil(UT_Fmt(u"...GEOSYS %hd", t->Geosys[0]));
        else
            leggTil(UT_Fmt(u"...GEOSYS %hd %hd %hd", t->Geosys[0], t->Geosys[1], t->Geosys[2]));
    }
    if (maske & LC_TR_GEOKOORD)
        leggTil(UT_Fmt(u"...GEOKOORD %hd", static_cast<int16_t>(t->Geokoord)));
    if (maske & LC_TR_ORIGO)
        leggTil(UT_Fmt(u"...ORIGO-NØ %.0f  %.0f", t->Origo_n, t->Origo_e));
    if (maske & LC_TR_ENHET)
        leggTil(enhetLinje(u"...ENHET", t->Enhet));
    if ((maske & LC_TR_ENHET_H) && ulikEnhet(t->Enhet_h, t->Enhet))
        leggTil(enhetLinje(u"...ENHET-H", t->Enhet_h));
    if ((maske & LC_TR_ENHET_D) && ulikEnhet(t->Enhet_d, t->Enhet))
        leggTil(enhetLinje(u"...ENHET-D", t->Enhet_d));
    if (maske & LC_TR_VERT_DATUM)
        leggTil(UT_Fmt(u"...VERT-DATUM %s %s %s %s", t->VertDatum1, t->VertDatum2, t->VertDatum3, t->VertDatum4));
    if (maske & LC_TR_VERT_INT)
        leggTil(UT_Fmt(u"...VERT-INT %hd %hd %hd", t->VertInt[0], t->VertInt[1], t->VertInt[2]));
    if (maske & LC_TR_VERT_DELTA)
        leggTil(UT_Fmt(u"...VERT-DELTA %hd %hd", t->VertDelta[0], t->VertDelta[1]));
    return LC_AntGi();
}

int16_t CTirbo::LC_GetOmrDatafil(double* minA, double* minN, double* maxA, double* maxN)
{
    *minA = *minN = -OMR_MANGLER;
    *maxA = *maxN = OMR_MANGLER;
    if (!HodeILuften(u"(LC_GetOmrDatafil)"))
        return 0;
    int16_t linje = 2;
    // The messages name the file; the data area then comes from its groups.
    const char16_t* navn = LC_GetZozoNavn(m_AktBgr.pFil);
    const std::u16string fil = navn ? navn : u"";
    if (!LC_GetGP(u"..OMRÅDE", &linje, LC_AntGi())) {
        LC_Error(1007, u"(LC_GetOmr)", fil);
        return 0;
    }
    const int16_t omrLinje = linje;
    int16_t res = 1;
    LC_TRANSPAR t;
    const char16_t* v = LC_GetGP(u"...MIN-NØ", &linje, LC_AntGi());
    if (!v) {
        LC_Error(1008, u"(LC_GetOmr)", fil);
        res = 0;
    } else {
        LC_LesTransDel(LC_TR_ORIGO, v, t);
        *minN = t.Origo_n;
        *minA = t.Origo_e;
    }
    linje = omrLinje;
    v = LC_GetGP(u"...MAX-NØ", &linje, LC_AntGi());
    if (!v) {
        LC_Error(1009, u"(LC_GetOmr)", fil);
        res = 0;
    } else {
        LC_LesTransDel(LC_TR_ORIGO, v, t);
        *maxN = t.Origo_n;
        *maxA = t.Origo_e;
    }
    if (res && (*minA > *maxA || *minN > *maxN)) {
        LC_Error(1104, u"(LC_GetOmrDatafil)", fil);
        if (*minA > *maxA)
            std::swap(*minA, *maxA);
        if (*minN > *maxN)
            std::swap(*minN, *maxN);
        res = 0;
    }
    return res;
}

namespace {

// A head line's name (its first word) and value.
std::u16string_view hdNavn(std::u16string_view l) { return l.substr(0, l.find_first_of(u" \t")); }

std::u16string_view hdVerdi(std::u16string_view l)
{
    const size_t b = l.find_first_of(u" \t");
    if (b == std::u16string_view::npos)
        return {};
    const size_t v = l.find_first_not_of(u" \t", b);
    return v == std::u16string_view::npos ? std::u16string_view() : l.substr(v);
}

// What the head's lines say of the reading of its groups, and the line
// that said each.
struct HdLesing {
    int16_t tegnsett = TS_DOSN8;
    LC_TRANSPAR tr;
    // By part: the line (index into the lines, or npos).
    size_t tegnsettLinje = std::u16string::npos;
    std::array<size_t, 11> del;
};

// The place of the part in LC_TransDeler.
size_t hdDelNr(uint16_t del)
{
    const auto& deler = LC_TransDeler();
    size_t d = 0;
    while (d < deler.size() && deler[d].del != del)
        ++d;
    return d;
}

HdLesing hdLes(const std::vector<std::u16string>& linjer)
{
    HdLesing h;
    h.del.fill(std::u16string::npos);
    const auto finn = [&](std::u16string_view navn) {
        for (size_t i = 1; i < linjer.size(); ++i)
            if (UT_SammenlignI(hdNavn(linjer[i]), navn) == 0)
                return i;
        return std::u16string::npos;
    };
    if ((h.tegnsettLinje = finn(u"..TEGNSETT")) != std::u16string::npos)
        h.tegnsett = LC_TegnsettKode(UT_StoreBokstaverStreng(std::u16string(hdVerdi(linjer[h.tegnsettLinje]))));
    const auto& deler = LC_TransDeler();
    for (size_t d = 0; d < deler.size(); ++d) {
        size_t i = finn(deler[d].navn);
        if (i == std::u16string::npos && deler[d].del == LC_TR_KOORDSYS)
            i = finn(u"..KOORDSYS");
        h.del[d] = i;
        if (i != std::u16string::npos)
            LC_LesTransDel(deler[d].del, hdVerdi(linjer[i]), h.tr);
    }
    // Heights and depths in the unit of the plane where the head names none.
    if (h.del[hdDelNr(LC_TR_ENHET_H)] == std::u16string::npos)
        h.tr.Enhet_h = h.tr.Enhet;
    if (h.del[hdDelNr(LC_TR_ENHET_D)] == std::u16string::npos)
        h.tr.Enhet_d = h.tr.Enhet;
    return h;
}

} // namespace

bool LC_HodeHolderGruppene(const std::vector<std::u16string>& gamle, const std::vector<std::u16string>& nye,
                           LC_GINFO_AVVIST* avvist)
{
    const HdLesing g = hdLes(gamle), n = hdLes(nye);
    const auto avvis = [&](size_t gammel, size_t ny, std::u16string_view hva) {
        if (avvist) {
            if (ny != std::u16string::npos)
                *avvist = {ny + 1, nye[ny],
                           UT_Fmt(u"endrer %s som gruppene i filen er skrevet med; hodet til en fil med grupper "
                                  u"beholder det%s",
                                  hva,
                                  gammel != std::u16string::npos ? UT_Fmt(u" (%s)", gamle[gammel]) : std::u16string())};
            else
                *avvist = {0, gamle[gammel],
                           UT_Fmt(u"er tatt bort, men den gir %s som gruppene i filen er skrevet med; hodet til en fil "
                                  u"med grupper beholder den",
                                  hva)};
        }
        return false;
    };
    if (g.tegnsett != n.tegnsett)
        return avvis(g.tegnsettLinje, n.tegnsettLinje, u"tegnsettet");
    const auto& deler = LC_TransDeler();
    const auto ulik = [&](uint16_t del) {
        const LC_TRANSPAR &a = g.tr, &b = n.tr;
        switch (del) {
        case LC_TR_KOORDSYS: return a.Koordsys != b.Koordsys;
        case LC_TR_TRANSSYS:
            return a.Transsys != b.Transsys || !std::equal(std::begin(a.Geotrans), std::end(a.Geotrans), b.Geotrans);
        case LC_TR_GEOSYS: return !std::equal(std::begin(a.Geosys), std::end(a.Geosys), b.Geosys);
        case LC_TR_GEOKOORD: return a.Geokoord != b.Geokoord;
        case LC_TR_ORIGO: return a.Origo_n != b.Origo_n || a.Origo_e != b.Origo_e;
        case LC_TR_ENHET: return a.Enhet != b.Enhet;
        case LC_TR_ENHET_H: return a.Enhet_h != b.Enhet_h;
        case LC_TR_ENHET_D: return a.Enhet_d != b.Enhet_d;
        default: return false;
        }
    };
    for (size_t d = 0; d < deler.size(); ++d) {
        if (!ulik(deler[d].del))
            continue;
        const char16_t* hva = deler[d].del == LC_TR_ORIGO     ? u"origo"
                              : deler[d].del == LC_TR_ENHET   ? u"enheten"
                              : deler[d].del == LC_TR_ENHET_H ? u"høydenes enhet"
                              : deler[d].del == LC_TR_ENHET_D ? u"dybdenes enhet"
                                                              : u"koordinatsystemet";
        // A unit of heights or depths left out where the plane's is the same
        // says nothing new; the line that changed is the one named.
        size_t gammel = g.del[d], ny = n.del[d];
        if (ny == std::u16string::npos && gammel == std::u16string::npos) {
            gammel = g.del[hdDelNr(LC_TR_ENHET)];
            ny = n.del[hdDelNr(LC_TR_ENHET)];
        }
        if (ny == std::u16string::npos && gammel == std::u16string::npos)
            continue;
        return avvis(gammel, ny, hva);
    }
    return true;
}

void LC_RundOmr(double* minA, double* minN, double* maxA, double* maxN, double grense)
{
    *minA = std::floor(*minA);
    *minN = std::floor(*minN);
    *maxA = std::ceil(*maxA);
    *maxN = std::ceil(*maxN);
    if (*maxN - *minN < grense) {
        *minN -= 1.0;
        *maxN += 1.0;
    }
    if (*maxA - *minA < grense) {
        *minA -= 1.0;
        *maxA += 1.0;
    }
}

int16_t CTirbo::LC_PutOmr(double minA, double minN, double maxA, double maxN)
{
    if (!HodeILuften(u"(LC_PutOmr)"))
        return 0;
    LC_FILADM* pFil = m_AktBgr.pFil;
    const double inn[6] = {minA, minN, maxA, maxN, LC_INGEN_VERDI, LC_INGEN_VERDI};
    double ut[6];
    if (LC_TransOmr(pFil->sIdxKoordsys, pFil->ulIdxGeokoord, inn, pFil->TransPar.Koordsys,
                    static_cast<uint32_t>(pFil->TransPar.Geokoord), ut)) {
        minA = ut[0];
        minN = ut[1];
        maxA = ut[2];
        maxN = ut[3];
    }
    LC_RundOmr(&minA, &minN, &maxA, &maxN, 0.001);
    // Without ..OMRÅDE the area could not be read back.
    int16_t linje = 2;
    if (!LC_GetGP(u"..OMRÅDE", &linje, LC_AntGi())) {
        const int16_t foer = LC_AntGi();
        const int16_t l = LC_AppGiL();
        if (l == foer)
            return 0;
        LC_PutGi(l, u"..OMRÅDE");
    }
    LC_PutGP(u"...MIN-NØ", UT_Fmt(u" %.0f  %.0f", minN, minA), nullptr);
    LC_PutGP(u"...MAX-NØ", UT_Fmt(u" %.0f  %.0f", maxN, maxA), nullptr);
    return 1;
}

int16_t CTirbo::LC_GetTegnsett(int16_t* kode)
{
    *kode = TS_DOSN8;
    const char16_t* v = LC_FinnGP(u"..TEGNSETT");
    if (!v)
        return 0;
    const std::u16string navn = UT_StoreBokstaverStreng(v);
    const int16_t k = LC_TegnsettKode(navn);
    if (k == 0) {
        LC_Error(1165, u"(LC_GetTegnsett)", v);
        return 0;
    }
    *kode = k;
    return 1;
}

void CTirbo::LC_NyttHode()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    const int16_t ant = LC_AntGi();
    if (ant < 10)
        LC_InsGiL(static_cast<int16_t>(ant + 1), static_cast<int16_t>(10 - ant));
    else if (ant > 10)
        LC_DelGiL(11, static_cast<int16_t>(ant - 10));
    LC_PutGi(1, u".HODE");
    LC_PutSn(0);
    static const char16_t* const linjer[10] = {
        u".HODE",
        u"..TEGNSETT UTF-8",
        u"..TRANSPAR",
        u"...KOORDSYS 0",
        u"...ORIGO-NØ  0  0",
        u"...ENHET 0.01",
        u"..OMRÅDE",
        u"...MIN-NØ   -99999   -99999",
        u"...MAX-NØ  1999999  1999999",
        nullptr,
    };
    for (int16_t i = 0; i < 9; ++i)
        LC_PutGi(static_cast<int16_t>(i + 1), linjer[i]);
    LC_PutGi(10, UT_Fmt(u"..ZOZO-VERSJON %.2f", 4.6));
}

std::u16string CTirbo::LH_GetGavloLag()
{
    if (!HodeILuften(u"(LH_GetGavloLag)"))
        return {};
    const char16_t* v = LC_FinnGP(u"..GAVLO-LAG");
    return v ? std::u16string(v) : std::u16string();
}

std::u16string CTirbo::LH_GetGavloArkiv()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_pAktGrt->sGrNavn != L_HODE)
        return {};
    const char16_t* v = LC_FinnGP(u"..GAVLO-ARKIV");
    return v ? std::u16string(v) : std::u16string();
}

double CTirbo::LH_GetGavloOpplosning()
{
    if (m_AktBgr.lNr < 0 || !m_pAktGrt || m_pAktGrt->sGrNavn != L_HODE)
        return 0.0;
    const char16_t* v = LC_FinnGP(u"..GAVLO-DATABASE-OPPLØSNING");
    if (!v)
        return 0.0;
    double d = 0.0;
    UT_TekstTilDesimaltall(v, u'.', &d);
    return d;
}

bool CTirbo::LC_GetBaseEnhet(double* enhet)
{
    if (!m_pBase->pForsteFil)
        return false;
    *enhet = m_pBase->pForsteFil->TransPar.Enhet;
    return true;
}

void CTirbo::LC_GetFiOmr(LC_FILADM* pFil, double* minA, double* minN, double* maxA, double* maxN)
{
    *minA = pFil->Omr[0];
    *minN = pFil->Omr[1];
    *maxA = pFil->Omr[2];
    *maxN = pFil->Omr[3];
}

bool CTirbo::LC_OmrFraGrupper(LC_FILADM* pFil, double* omr)
{
    double o[4] = {LC_OMR_TOM_MIN, LC_OMR_TOM_MIN, LC_OMR_TOM_MAX, LC_OMR_TOM_MAX};
    bool funnet = false;
    for (int32_t nr = 1; nr < pFil->lAntGr; ++nr) {
        const double* g = LI_GetGeoOmr(pFil, nr);
        if (!g || g[0] > g[2] || g[1] > g[3])
            continue;
        o[0] = std::min(o[0], g[0]);
        o[1] = std::min(o[1], g[1]);
        o[2] = std::max(o[2], g[2]);
        o[3] = std::max(o[3], g[3]);
        funnet = true;
    }
    if (funnet)
        std::copy(o, o + 4, omr);
    return funnet;
}

void CTirbo::LO_OppdaterFraHode(LC_FILADM* pFil)
{
    LC_BASEBLOKK* b = m_pBase.get();
    int16_t kode = TS_DOSN8;
    LC_GetTegnsett(&kode);
    pFil->sTegnsett = kode;
    uint16_t maske = LC_TR_ALT;
    LC_GetTransEx(&maske, &pFil->TransPar);
    pFil->sTransMaske = static_cast<int16_t>(LC_TR_ALT);
    LC_OppdaterFellesKoordsys();

    if (b->ucFellesSys) {
        pFil->sIdxKoordsys = b->sFellesKoordsys;
        pFil->ulIdxGeokoord = b->ulFellesGeokoord;
    } else {
        pFil->sIdxKoordsys = pFil->TransPar.Koordsys;
        pFil->ulIdxGeokoord = static_cast<uint32_t>(pFil->TransPar.Geokoord);
    }

    LC_GetOmrDatafil(&pFil->HodeOmr[0], &pFil->HodeOmr[1], &pFil->HodeOmr[2], &pFil->HodeOmr[3]);
    const double inn[6] = {pFil->HodeOmr[0], pFil->HodeOmr[1], pFil->HodeOmr[2], pFil->HodeOmr[3],
                           pFil->HodeHoyde[0], pFil->HodeHoyde[1]};
    double ut[6];
    const bool utenOmr = pFil->HodeOmr[0] == -OMR_MANGLER || pFil->HodeOmr[2] == OMR_MANGLER;
    // The stand-ins of a missing area cannot be transformed; the file is
    // still transformed into the common system like any other, and its
    // groups give its area there.
    const bool skalTransformeres = m_pTrans && b->ucFellesSys && pFil->TransPar.Koordsys != 0 &&
                                   pFil->sIdxKoordsys != 0 &&
                                   (pFil->TransPar.Koordsys != pFil->sIdxKoordsys ||
                                    static_cast<uint32_t>(pFil->TransPar.Geokoord) != pFil->ulIdxGeokoord);
    if (LC_TransOmr(pFil->TransPar.Koordsys, static_cast<uint32_t>(pFil->TransPar.Geokoord), inn,
                    pFil->sIdxKoordsys, pFil->ulIdxGeokoord, ut)) {
        std::copy(ut, ut + 4, pFil->Omr);
    } else if (utenOmr && skalTransformeres) {
        std::copy(pFil->HodeOmr, pFil->HodeOmr + 4, pFil->Omr);
    } else {
        pFil->sIdxKoordsys = pFil->TransPar.Koordsys;
        pFil->ulIdxGeokoord = static_cast<uint32_t>(pFil->TransPar.Geokoord);
        std::copy(pFil->HodeOmr, pFil->HodeOmr + 4, pFil->Omr);
    }
    // Without a whole area in the head (the stand-ins of a missing min or
    // max) the data tell where the file lies: no area until it has groups.
    pFil->bOmrFraGrupper = utenOmr;
    if (pFil->bOmrFraGrupper && !LC_OmrFraGrupper(pFil, pFil->Omr)) {
        pFil->Omr[0] = pFil->Omr[1] = LC_OMR_TOM_MIN;
        pFil->Omr[2] = pFil->Omr[3] = LC_OMR_TOM_MAX;
    }

    LC_TolkKvalitet(LC_FinnGP(u"..KVALITET"), pFil->Kvalitet.szMetode, &pFil->Kvalitet.lNoyaktighet,
                    pFil->Kvalitet.szSynbarhet, pFil->Kvalitet.szHMetode, &pFil->Kvalitet.lHNoyaktighet);

    double d = 0.0;
    if (const char16_t* v = LC_FinnGP(u"..ZOZO-VERSJON"))
        UT_TekstTilDesimaltall(v, u'.', &d);
    // A version beyond what the field holds is the nearest it holds.
    const double versjon = std::clamp(std::trunc(d * 100.0 + (d >= 0 ? 1e-9 : -1e-9)), -32768.0, 32767.0);
    pFil->sZozoVersjon = versjon == 0.0 || std::isnan(versjon) ? 460 : static_cast<int16_t>(versjon);
    int32_t niva = 0;
    if (const char16_t* v = LC_FinnGP(u"..ZOZO-NIVÅ")) {
        int16_t neste = 0;
        UT_LesInt(v, 0, &neste, &niva);
    }
    pFil->sZozoNiva = static_cast<int16_t>(niva);

    const std::u16string lag = [&] {
        const char16_t* v = LC_FinnGP(u"..GAVLO-LAG");
        return v ? std::u16string(v) : std::u16string();
    }();
    UT_KopierTekst(pFil->szGavloLag, lag.c_str(), 50);
    pFil->dGavloOpplosning = LH_GetGavloOpplosning();
    UT_KopierTekst(pFil->szGavloArkiv, LH_GetGavloArkiv().c_str(), 60);
    b->ucOmrCachet = 0;
}
