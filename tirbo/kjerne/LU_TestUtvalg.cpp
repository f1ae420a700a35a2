// Evaluating selections on the buffer group and its points: element lines
// combined from left to right, values compared by the operator of the line,
// stepping through the selections of a block, the priority set of a group,
// and marking the groups that a block picks with bit 30.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "LC_Utvalg.h"
#include "UT_Tekst.h"

namespace {

constexpr size_t MAKS_VERDI = 2047;
constexpr double REST_TOL = 0.000001;

// The leading decimal number of a text ("." as decimal point, optional
// exponent); 0 when there is none.
double lesDesimal(std::u16string_view s)
{
    size_t i = 0;
    while (i < s.size() && UT_ErBlank(s[i]))
        ++i;
    std::string a;
    for (; i < s.size() && a.size() < 64; ++i) {
        const char16_t c = s[i];
        if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E'))
            break;
        a.push_back(static_cast<char>(c));
    }
    const char* start = a.c_str();
    if (!a.empty() && a[0] == '+')
        ++start;
    double v = 0.0;
    const auto r = std::from_chars(start, a.c_str() + a.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

double brok(double x)
{
    return x - std::trunc(x);
}

template <class T>
bool sammenlign(uint32_t op, const T& x, const T& v1, const T& v2)
{
    switch (op) {
    case LU_MELLOM:
        return v1 <= x && x <= v2;
    case LU_UTENFOR:
        return x < v1 || x > v2;
    case LU_MINDRE:
        return x < v1;
    case LU_MINDRE_LIK:
        return x <= v1;
    case LU_STORRE:
        return x > v1;
    case LU_STORRE_LIK:
        return x >= v1;
    case LU_LIK:
        return x == v1;
    default:
        return false;
    }
}

// The part of an occurrence that the element's word number and character
// range choose, at most 2047 characters.
std::u16string valgtTekst(const LC_UTVALG_ELEMENT& el, std::u16string_view x)
{
    std::u16string t;
    if (el.lOrdNr > 0 || el.lStart > 0 || el.lSlutt > 0) {
        std::vector<std::u16string_view> ord;
        size_t i = 0;
        while (i < x.size()) {
            while (i < x.size() && x[i] == u' ')
                ++i;
            const size_t s = i;
            while (i < x.size() && x[i] != u' ')
                ++i;
            if (i > s)
                ord.push_back(x.substr(s, i - s));
        }
        const size_t n = el.lOrdNr <= 1 ? 1 : static_cast<size_t>(el.lOrdNr);
        t = n <= ord.size() ? std::u16string(ord[n - 1]) : std::u16string();
        if (el.lSlutt > 0)
            t.resize(std::min(t.size(), static_cast<size_t>(el.lSlutt)));
        if (el.lStart > 0 && !t.empty())
            t.erase(0, std::min(t.size(), static_cast<size_t>(el.lStart)) - 1);
    } else {
        t = x;
    }
    if (t.size() > MAKS_VERDI)
        t.resize(MAKS_VERDI);
    return t;
}

// The upper-case form of a against b, as a comparison of the upper-case
// string with b would give it, without making that string.
int storSammenlignet(std::u16string_view a, std::u16string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = UT_StorBokstav(a[i]);
        if (c != b[i])
            return c < b[i] ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The text comparison of an occurrence by the operator.
bool sammenlignTekst(uint32_t op, std::u16string_view x, std::u16string_view v1, std::u16string_view v2)
{
    switch (op) {
    case LU_MELLOM:
        return storSammenlignet(x, v1) >= 0 && storSammenlignet(x, v2) <= 0;
    case LU_UTENFOR:
        return storSammenlignet(x, v1) < 0 || storSammenlignet(x, v2) > 0;
    case LU_MINDRE:
        return storSammenlignet(x, v1) < 0;
    case LU_MINDRE_LIK:
        return storSammenlignet(x, v1) <= 0;
    case LU_STORRE:
        return storSammenlignet(x, v1) > 0;
    case LU_STORRE_LIK:
        return storSammenlignet(x, v1) >= 0;
    case LU_LIK:
        return x.size() == v1.size() && storSammenlignet(x, v1) == 0;
    default:
        return false;
    }
}

// One occurrence x against the element's values, by the operator op. The
// occurrence is taken as it stands unless a word or character range is
// chosen or it is too long.
bool sammenlignVerdi(const LC_UTVALG_ELEMENT& el, std::u16string_view x, uint32_t op)
{
    std::u16string valgt;
    std::u16string_view t = x;
    if (el.lOrdNr > 0 || el.lStart > 0 || el.lSlutt > 0 || x.size() > MAKS_VERDI) {
        valgt = valgtTekst(el, x);
        t = valgt;
    }
    if (op == LU_REST || op == LU_IKKE_DELELIG) {
        const double v1 = lesDesimal(el.Verdi1);
        if (v1 == 0.0)
            return false;
        const double f = brok(lesDesimal(t) / v1);
        if (op == LU_REST)
            return std::fabs(std::fabs(v1 * f) - std::fabs(lesDesimal(el.Verdi2))) < REST_TOL;
        return std::fabs(f) >= REST_TOL;
    }
    int32_t type = el.lType;
    if (op == LU_INNEHOLDER)
        type = LU_TEKST;
    if (type == LU_HELTALL) {
        const int32_t xi = LU_LesHeltall(t);
        if (xi != INT32_MAX && xi != INT32_MIN)
            return sammenlign<int32_t>(op, xi, LU_LesHeltall(el.Verdi1), LU_LesHeltall(el.Verdi2));
        type = LU_TEKST;
    }
    if (type == LU_DESIMAL)
        return sammenlign<double>(op, lesDesimal(t), lesDesimal(el.Verdi1), lesDesimal(el.Verdi2));
    if (op == LU_INNEHOLDER)
        return UT_StoreBokstaverStreng(t).find(el.Verdi1) != std::u16string::npos;
    return sammenlignTekst(op, t, el.Verdi1, el.Verdi2);
}

// The test of one element over its occurrences: forekomster(f) calls f with
// each occurrence until it answers true, and answers true then. Templates,
// not std::function: a drawing tests every selection on every group.
template <class Forekomster>
bool testElement(const LC_UTVALG_ELEMENT& el, const Forekomster& forekomster, bool ivSann)
{
    switch (el.ulOperator) {
    case LU_IKKE:
        return !forekomster([](std::u16string_view) { return true; });
    case LU_ALLE:
        return forekomster([](std::u16string_view) { return true; });
    case LU_FLERE:
    case LU_IKKE_FLERE: {
        const int32_t v = LU_LesHeltall(el.Verdi1);
        const int64_t n = v >= 2 ? v : 1;
        int64_t antall = 0;
        forekomster([&](std::u16string_view) { return ++antall > n; });
        return el.ulOperator == LU_FLERE ? antall > n : antall <= n;
    }
    case LU_ULIK:
        return !forekomster([&](std::u16string_view x) { return sammenlignVerdi(el, x, LU_LIK); });
    case LU_IKKE_INNEH:
        return !forekomster([&](std::u16string_view x) { return sammenlignVerdi(el, x, LU_INNEHOLDER); });
    case LU_IKKE_VALGT:
        return ivSann;
    default:
        return forekomster([&](std::u16string_view x) { return sammenlignVerdi(el, x, el.ulOperator); });
    }
}

using ElementListe = std::vector<std::unique_ptr<LC_UTVALG_ELEMENT>>;

// Left to right without precedence: an element is evaluated only when it can
// change the running value, and its sub-elements join its own result first.
template <class ElementTest>
bool kombiner(const ElementListe& liste, bool verdi, const ElementTest& test)
{
    for (const auto& e : liste) {
        const bool eller = e->ulKombinasjon == LU_ELLER;
        if (eller == verdi)
            continue;
        verdi = kombiner(e->Under, test(*e), test);
    }
    return verdi;
}

bool sjiktAktivt(const LC_UTVALG& u)
{
    return u.Sjikt.empty() ||
           std::any_of(u.Sjikt.begin(), u.Sjikt.end(), [](const LC_UTVALG_SJIKT* s) { return s->ucAktiv != 0; });
}

// The elements of a group selection over the GINFO of the buffer group.
// ivSann: the answer of "IV" (nothing picked before).
bool testGinfo(LC_GinfoMinne& minne, bool ivSann, const LC_UTVALG& u)
{
    return kombiner(u.Element, false, [&](const LC_UTVALG_ELEMENT& el) {
        const auto forekomster = [&](const auto& f) {
            const auto [fra, til] = minne.Forekomster(el.Navn);
            for (uint32_t i = fra; i < til; ++i)
                if (f(minne.Verdi(i)))
                    return true;
            return false;
        };
        return testElement(el, forekomster, ivSann);
    });
}

// The elements of a point selection over the PINFO of point pnr.
bool testPinfo(CTirbo& t, const LC_UTVALG& u, int32_t pnr)
{
    return kombiner(u.Element, false, [&](const LC_UTVALG_ELEMENT& el) {
        const auto forekomster = [&](const auto& f) {
            int16_t pos = 1;
            for (;;) {
                const int16_t fra = pos;
                const char16_t* v = t.LC_GetPiVerdi(el.Navn, pnr, &pos);
                if (!v)
                    return false;
                if (f(std::u16string_view(v)))
                    return true;
                if (pos == INT16_MAX)
                    return false;
                pos = static_cast<int16_t>(std::max(pos, fra) + 1);
            }
        };
        return testElement(el, forekomster, false);
    });
}

bool punktUtvalgBrukes(const LC_UTVALG& u)
{
    return u.ucPaa != 0 && sjiktAktivt(u);
}

} // namespace

namespace {

// The answers of these elements follow from the values of their names in
// the GINFO (and, for "IV", from whether a selection was met before); the
// names are gathered, each once. harIv tells whether "IV" is among them.
bool barePaaVerdier(const ElementListe& liste, std::vector<std::pair<const std::u16string*, bool>>& navn, bool& harIv)
{
    for (const auto& e : liste) {
        // A name without its dots is computed from more than the GINFO.
        if (e->Navn.empty() || e->Navn[0] != u'.')
            return false;
        const uint32_t op = e->ulOperator;
        harIv = harIv || op == LU_IKKE_VALGT;
        const bool antall =
            op == LU_IKKE || op == LU_ALLE || op == LU_FLERE || op == LU_IKKE_FLERE || op == LU_IKKE_VALGT;
        const auto n = std::find_if(navn.begin(), navn.end(), [&](const auto& x) { return *x.first == e->Navn; });
        if (n == navn.end())
            navn.emplace_back(&e->Navn, antall);
        else
            n->second = n->second && antall;
        if (!barePaaVerdier(e->Under, navn, harIv))
            return false;
    }
    return true;
}

// At most this many different answers are kept, of keys of at most this
// many characters in all.
constexpr size_t MAKS_SVAR = 65536;
constexpr size_t MAKS_SVAR_TEGN = size_t{4} << 20;

} // namespace

LC_UtvalgSvar::LC_UtvalgSvar(const LC_UTVALG_BLOKK& blokk) : blokk_(&blokk)
{
    std::vector<std::pair<const std::u16string*, bool>> navn;
    for (const auto& u : blokk.Gruppe.Utvalg) {
        bool iv = false;
        brukes_ = brukes_ && barePaaVerdier(u->Element, navn, iv);
        harIv_.push_back(iv);
        prioriteterGyldige_ = prioriteterGyldige_ && u->sPrioritet >= 0 && u->sPrioritet <= 127;
    }
    for (const auto& [n, antall] : navn) {
        navn_.push_back({LC_GinfoNavn(LC_GinfoGrunnavn(*n)), antall});
        const LC_GinfoNavn& g = navn_.back().grunnavn;
        lengder_ |= !g.Enkel() ? ~uint64_t{0} : uint64_t{1} << std::min<size_t>(g.Lengde(), 63);
    }
}

const std::vector<LC_UtvalgTreff>* LC_UtvalgSvar::Treff(const LC_UTVALG_BLOKK& blokk, LC_GinfoMinne& minne)
{
    if (!brukes_ || &blokk != blokk_)
        return nullptr;
    // The key: the lines of the names in order, whole where a value counts,
    // else which of the names they are; the same key gives each name the
    // same values.
    nokkel_.clear();
    CTirbo& t = minne.t_;
    const int16_t ant = t.LC_AntGi();
    for (int16_t l = 1; l <= ant; ++l) {
        const char16_t* linje = t.LC_GetGiPeker(l);
        const size_t ord = LC_GinfoNavn::OrdLengde(linje);
        // Most lines are of no name tested.
        if (!((lengder_ >> std::min<size_t>(ord, 63)) & 1))
            continue;
        const size_t start = nokkel_.size();
        bool hel = false;
        for (size_t j = 0; j < navn_.size() && !hel; ++j) {
            if (!navn_[j].grunnavn.Har(linje, ord))
                continue;
            hel = !navn_[j].bareAntall;
            nokkel_.push_back(u'\x02');
            nokkel_.push_back(static_cast<char16_t>(j));
        }
        if (hel) {
            nokkel_.resize(start);
            nokkel_.push_back(u'\x01');
            nokkel_ += linje;
            nokkel_.push_back(u'\0');
        }
    }
    const auto funnet = svar_.find(nokkel_);
    if (funnet != svar_.end())
        return &funnet->second;
    // Each selection by the values, both ways for one with "IV".
    std::vector<LC_UtvalgTreff> treff;
    const auto& liste = blokk.Gruppe.Utvalg;
    for (size_t i = 0; i < liste.size(); ++i) {
        const bool uten = testGinfo(minne, true, *liste[i]);
        const bool etter = harIv_[i] ? testGinfo(minne, false, *liste[i]) : uten;
        const uint8_t naar = static_cast<uint8_t>((uten ? LC_UtvalgTreff::UTEN_VALGT : 0) |
                                                  (etter ? LC_UtvalgTreff::ETTER_VALGT : 0));
        if (naar)
            treff.push_back({static_cast<uint32_t>(i), naar});
    }
    if (svar_.size() >= MAKS_SVAR || lagretTegn_ + nokkel_.size() > MAKS_SVAR_TEGN) {
        minne.egneTreff_ = std::move(treff);
        return &minne.egneTreff_;
    }
    lagretTegn_ += nokkel_.size();
    return &svar_.emplace(nokkel_, std::move(treff)).first->second;
}

const std::vector<LC_UtvalgTreff>* LC_GinfoMinne::Treff(const LC_UTVALG_BLOKK& blokk)
{
    if (treffBlokk_ != &blokk) {
        treffBlokk_ = &blokk;
        treff_ = svar_ ? svar_->Treff(blokk, *this) : nullptr;
    }
    return treff_;
}

std::pair<uint32_t, uint32_t> LC_GinfoMinne::Forekomster(const std::u16string& navn)
{
    for (const Navn& n : navn_)
        if (n.navn == &navn || *n.navn == navn)
            return {n.fra, n.til};
    const uint32_t fra = static_cast<uint32_t>(verdier_.size());
    const int16_t ant = t_.LC_AntGi();
    int16_t l = 1;
    while (l <= ant) {
        const int16_t forrige = l;
        const char16_t* v = t_.LC_GetGP(navn, &l, ant);
        if (!v)
            break;
        const std::u16string_view verdi(v);
        verdier_.emplace_back(tekst_.size(), verdi.size());
        tekst_ += verdi;
        l = static_cast<int16_t>(std::max(l, forrige) + 1);
    }
    navn_.push_back(Navn{&navn, fra, static_cast<uint32_t>(verdier_.size())});
    return {fra, static_cast<uint32_t>(verdier_.size())};
}

uint16_t CTirbo::LU_TestUtvalg(LC_UTVALG_BLOKK* blokk, const LC_UTVALG* utvalg)
{
    if (!blokk || !utvalg || !sjiktAktivt(*utvalg))
        return 0;
    LC_GinfoMinne minne(*this);
    return testGinfo(minne, blokk->ucValgt == 0, *utvalg) ? 1 : 0;
}

int CTirbo::LC_TestUtvalg(LC_UTVALG_BLOKK* blokk)
{
    if (!blokk || blokk->Gruppe.Utvalg.empty())
        return 0;
    blokk->ucValgt = 0;
    return LU_TestUtvalg(blokk, blokk->Gruppe.Utvalg.front().get());
}

uint16_t CTirbo::LC_TestPktUtvalg(const LC_UTVALG* utvalg, int32_t pnr)
{
    if (!utvalg || !punktUtvalgBrukes(*utvalg))
        return 0;
    return testPinfo(*this, *utvalg, pnr) ? 1 : 0;
}

const char16_t* CTirbo::LC_GetGrUtvalg(LC_UTVALG_BLOKK* blokk, int16_t prioritet, int16_t* status,
                                       std::u16string* regel)
{
    LC_GinfoMinne minne(*this);
    return LC_GetGrUtvalg(blokk, prioritet, status, regel, minne);
}

const char16_t* CTirbo::LC_GetGrUtvalg(LC_UTVALG_BLOKK* blokk, int16_t prioritet, int16_t* status,
                                       std::u16string* regel, LC_GinfoMinne& minne)
{
    if (!blokk) {
        *status = -1;
        return nullptr;
    }
    const auto& liste = blokk->Gruppe.Utvalg;
    size_t i = 0;
    if (*status == 1) {
        blokk->ucValgt = 0;
    } else {
        if (blokk->GruppePos >= liste.size()) {
            *status = -1;
            return nullptr;
        }
        i = blokk->GruppePos + 1;
    }
    const auto velg = [&](size_t j) {
        const LC_UTVALG& u = *liste[j];
        blokk->GruppePos = j;
        blokk->ucValgt = 1;
        *status = 0;
        if (regel)
            *regel = u.Regel;
        return u.Navn.c_str();
    };
    const auto iPrioritet = [&](const LC_UTVALG& u) {
        return (prioritet == -1 || u.sPrioritet == prioritet) && sjiktAktivt(u);
    };
    // The answers kept for groups like this one, else each selection
    // tested.
    if (const std::vector<LC_UtvalgTreff>* treff = minne.Treff(*blokk)) {
        auto t = std::lower_bound(treff->begin(), treff->end(), i,
                                  [](const LC_UtvalgTreff& a, size_t b) { return a.nr < b; });
        for (; t != treff->end(); ++t)
            if (iPrioritet(*liste[t->nr]) && t->Svar(blokk->ucValgt != 0))
                return velg(t->nr);
    } else {
        for (; i < liste.size(); ++i)
            if (iPrioritet(*liste[i]) && testGinfo(minne, blokk->ucValgt == 0, *liste[i]))
                return velg(i);
    }
    blokk->GruppePos = liste.size();
    *status = -1;
    return nullptr;
}

const char16_t* CTirbo::LC_GetPktUtvalg(LC_UTVALG_BLOKK* blokk, int16_t prioritet, int16_t* status, int32_t pnr,
                                        std::u16string* regel)
{
    if (!blokk) {
        *status = -1;
        return nullptr;
    }
    const auto& liste = blokk->Punkt.Utvalg;
    size_t i = liste.size();
    if (*status == 1) {
        if (blokk->Punkt.ucFlagg || LC_TestPi(pnr))
            i = 0;
    } else if (blokk->PunktPos < liste.size()) {
        i = blokk->PunktPos + 1;
    }
    for (; i < liste.size(); ++i) {
        const LC_UTVALG& u = *liste[i];
        if ((prioritet == -1 || u.sPrioritet == prioritet) && punktUtvalgBrukes(u) && testPinfo(*this, u, pnr)) {
            blokk->PunktPos = i;
            *status = 0;
            if (regel)
                *regel = u.Regel;
            return u.Navn.c_str();
        }
    }
    blokk->PunktPos = liste.size();
    *status = -1;
    return nullptr;
}

void CTirbo::LC_BeregnPrioritet(LC_UTVALG_BLOKK* blokk, LC_UtvalgSvar* svar)
{
    LC_GinfoMinne minne(*this, svar);
    LC_BeregnPrioritet(blokk, svar, minne);
}

void CTirbo::LC_BeregnPrioritet(LC_UTVALG_BLOKK* blokk, LC_UtvalgSvar* svar, LC_GinfoMinne& minne)
{
    if (!blokk || m_AktBgr.lNr < 0 || !m_pAktGrt)
        return;
    uint32_t sett[4] = {0, 0, 0, 1u << 31};
    auto harBit = [&](int16_t p) { return (sett[p / 32] >> (p % 32)) & 1u; };
    // A priority whose number was not renumbered into 0..127 addresses no
    // bit of the set: the selection then gives the group no priority.
    auto gyldig = [&](LC_UTVALG& u) {
        if (u.sPrioritet >= 0 && u.sPrioritet <= 127)
            return true;
        if (!u.PrioritetMeldt->exchange(true))
            LC_Error(1127, u"(LC_BeregnPrioritet)", LC_Melding(u"%hd", u.sPrioritet));
        return false;
    };
    blokk->ucValgt = 0;
    const std::vector<LC_UtvalgTreff>* treff = minne.Treff(*blokk);
    auto t = treff ? treff->begin() : std::vector<LC_UtvalgTreff>::const_iterator{};
    const auto& liste = blokk->Gruppe.Utvalg;
    // With every priority valid a selection that the group does not meet
    // does nothing: only the kept answers are walked.
    const bool bareTreff = treff && svar && svar->PrioriteterGyldige();
    for (; bareTreff && t != treff->end(); ++t) {
        const int16_t p = liste[t->nr]->sPrioritet;
        if (!harBit(p) && t->Svar(blokk->ucValgt != 0)) {
            sett[p / 32] |= 1u << (p % 32);
            blokk->ucValgt = 1;
        }
    }
    for (size_t i = 0; !bareTreff && i < liste.size(); ++i) {
        LC_UTVALG* u = liste[i].get();
        // The kept answer goes on in step with the list.
        const LC_UtvalgTreff* kjent = nullptr;
        if (treff && t != treff->end() && t->nr == i)
            kjent = &*t++;
        if (!gyldig(*u) || harBit(u->sPrioritet))
            continue;
        const bool valgt = blokk->ucValgt != 0;
        if (treff ? kjent && kjent->Svar(valgt) : testGinfo(minne, !valgt, *u)) {
            sett[u->sPrioritet / 32] |= 1u << (u->sPrioritet % 32);
            blokk->ucValgt = 1;
        }
    }
    const bool allePunkter = blokk->Punkt.ucFlagg != 0;
    if (!blokk->Punkt.Utvalg.empty() && (allePunkter || (m_pAktGrt->usInfo & (GI_PINFO | GI_NAH | GI_KP)))) {
        const int32_t ant = LC_AntPkt();
        for (int32_t i = 1; i <= ant; ++i) {
            if (!allePunkter && !LC_TestPi(i))
                continue;
            for (auto& u : blokk->Punkt.Utvalg)
                if (gyldig(*u) && !harBit(u->sPrioritet) && testPinfo(*this, *u, i))
                    sett[u->sPrioritet / 32] |= 1u << (u->sPrioritet % 32);
        }
    }
    std::copy(std::begin(sett), std::end(sett), m_pAktGrt->ulPrior);
}

namespace {

// The walk of the marking operations: every live group but the head is read
// into the buffer and handed to merk, which returns the marks it set, or -1
// when the user cancelled.
int merkAlle(CTirbo& t, const std::function<int32_t()>& merk)
{
    LC_BGR husk;
    const bool harHusk = t.LC_GetCurBgr(&husk);
    t.LC_ClrSysBtAlle(30, 30);
    int sum = 0;
    LC_BGR b;
    t.LC_InitNextBgr(&b);
    while (t.LC_NextBgr(&b, false)) {
        if (b.lNr == 0)
            continue;
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        const int32_t n = merk();
        if (n < 0 || t.LC_Cancel()) {
            sum = -1;
            break;
        }
        sum += n;
    }
    if (harHusk)
        t.LC_RxGr(&husk, LC_LES_RB, nullptr, nullptr, nullptr);
    return sum;
}

} // namespace

int CTirbo::LC_MerkUtvalg(LC_UTVALG_BLOKK* blokk)
{
    if (!blokk)
        return -1;
    return merkAlle(*this, [&]() -> int32_t {
        if (LC_AntGi() < 1 || blokk->Gruppe.Utvalg.empty())
            return 0;
        blokk->ucValgt = 0;
        return LU_TestUtvalg(blokk, blokk->Gruppe.Utvalg.front().get()) ? LC_SetBtGrRef(30, 1) : 0;
    });
}

int CTirbo::LC_MerkUtvalgPinfo(LC_UTVALG_BLOKK* blokk)
{
    if (!blokk)
        return -1;
    return merkAlle(*this, [&]() -> int32_t {
        const int32_t ant = LC_AntPkt();
        const bool allePunkter = blokk->Punkt.ucFlagg != 0;
        for (int32_t i = 1; i <= ant; ++i) {
            if (allePunkter || LC_TestPi(i))
                for (const auto& u : blokk->Punkt.Utvalg)
                    if (punktUtvalgBrukes(*u) && testPinfo(*this, *u, i))
                        return LC_SetBtGrRef(30, 1);
            if (i < ant && LC_Cancel())
                return -1;
        }
        return 0;
    });
}

int CTirbo::LC_MerkUtvalgFlate(LC_UTVALG_BLOKK* flateBlokk, LC_UTVALG_BLOKK* grenseBlokk, int16_t modus)
{
    if (!flateBlokk || !grenseBlokk)
        return -1;
    return merkAlle(*this, [&]() -> int32_t {
        const int16_t navn = m_pAktGrt->sGrNavn;
        if ((navn != L_FLATE && navn != L_MULTIFLATE) || LC_AntGi() < 1 || flateBlokk->Gruppe.Utvalg.empty())
            return 0;
        flateBlokk->ucValgt = 0;
        if (!LU_TestUtvalg(flateBlokk, flateBlokk->Gruppe.Utvalg.front().get()))
            return 0;
        const LC_BGR flate = m_AktBgr;
        std::vector<LC_BGR> grenser;
        {
            CTirboGeometriMultiFlate mf(this);
            mf.Les();
            auto ring = [&](const CTirboGeometriTrase& r) {
                for (int64_t i = 0; i < r.AntallElementer(); ++i)
                    grenser.push_back(r.Element(i)->Bgr);
            };
            for (int64_t i = 0; i < mf.AntallElementer(); ++i) {
                ring(*mf.Flate(i)->Ytre());
                for (const auto& oy : mf.Flate(i)->Oyer())
                    ring(*oy);
            }
        }
        // Mode 2 looks for a boundary that is not picked, the others for
        // one that is.
        bool c = false;
        for (const LC_BGR& g : grenser) {
            if (LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            grenseBlokk->ucValgt = 0;
            c = !grenseBlokk->Gruppe.Utvalg.empty() &&
                LU_TestUtvalg(grenseBlokk, grenseBlokk->Gruppe.Utvalg.front().get());
            if (modus == 2 ? !c : c)
                break;
        }
        LC_RxGr(&flate, LC_LES_RB, nullptr, nullptr, nullptr);
        const bool merk = modus == 0 ? !c : c;
        return merk ? LC_SetBtGrRef(30, 1) : 0;
    });
}
