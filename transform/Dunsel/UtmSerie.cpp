// Series 3, the economic map on the EUREF89 UTM zones: main squares of
// 6400 m east by 4800 m north numbered from (-2 700 000, 6 000 000), named
// "zone-scale-E-N", with squares and sub-squares at 1:5 000 to 1:500 and a
// trailing scale (" M1:5 000").
#include <algorithm>
#include <cmath>
#include <vector>

#include "Kartserier.h"
#include "Statustekster.h"
#include "Tekst.h"

namespace dunsel {

namespace {

// One scale: the code in the name, the denominator, the trailing text, the
// sheet size, the square within the main square (m by m of w by h).
struct Skala {
    const char* kode;
    int32_t maalestokk;
    const char* tekst;
    double bredde, hoyde;
    int m;
    double w, h;
};

constexpr Skala kSkalaer[] = {
    {"20", 200, " M1:20 000", 12800, 9600, 1, 6400, 4800},
    {"10", 100, " M1:10 000", 6400, 4800, 1, 6400, 4800},
    {"5", 50, " M1:5 000", 3200, 2400, 2, 3200, 2400},
    {"2", 20, " M1:2 000", 1600, 1200, 4, 1600, 1200},
    {"1", 10, " M1:1 000", 800, 600, 8, 800, 600},
    {"05", 5, " M1:500", 400, 300, 8, 800, 600},
};

const Skala* skalaAvKode(std::string_view kode)
{
    for (const Skala& s : kSkalaer)
        if (kode == s.kode)
            return &s;
    return nullptr;
}

const Skala* skalaAvMaalestokk(int32_t maalestokk)
{
    for (const Skala& s : kSkalaer)
        if (maalestokk == s.maalestokk)
            return &s;
    return nullptr;
}

// A field of the name is read into a work field of 15 characters; a longer
// one is refused.
constexpr std::size_t kArbeidsfelt = 15;

int64_t feltVerdi(std::string_view felt) { return felt.size() > kArbeidsfelt ? -1 : sifferVerdi(felt); }

// "000", or a value of 1 or more.
bool hovedrute(std::string_view felt) { return felt == "000" || feltVerdi(felt) >= 1; }

std::string melding(const char* mal, std::string_view verdi = {})
{
    std::string m = latin1(mal);
    if (const auto plass = m.find("%s"); plass != std::string::npos)
        m.replace(plass, 2, verdi);
    return m;
}

// The trailing scale: "M1:" and a number, blanks passed over. False for a
// malformed one; otherwise `navn` is cut before it and `tall` is its number
// (0 when there is none).
bool etterhengtMaalestokk(std::string& navn, int32_t& tall)
{
    enum { ForM, Ener, Kolon, Tall } tilstand = ForM;
    std::size_t husk = std::string::npos;
    tall = 0;
    for (std::size_t i = 0; i < navn.size(); ++i) {
        const char c = navn[i];
        if (c == ' ')
            continue;
        switch (tilstand) {
        case ForM:
            if (c == 'M')
                tilstand = Ener;
            else if ((c >= '0' && c <= '9') || c == '-')
                husk = i + 1;
            break;
        case Ener:
            if (c != '1')
                return false;
            tilstand = Kolon;
            break;
        case Kolon:
            if (c != ':')
                return false;
            tilstand = Tall;
            break;
        case Tall:
            if (c >= '0' && c <= '9') {
                tall = tall * 10 + (c - '0');
                if (tall > 20000)
                    return false;
            }
            break;
        }
    }
    if (tilstand == Ener || tilstand == Kolon)
        return false;
    if (tall >= 1) {
        if (husk == std::string::npos)
            return false;
        navn.resize(husk);
    }
    return true;
}

} // namespace

bool lesUtmNavn(std::string navn, Hjorner& h, std::string& feil)
{
    int32_t etterhengt = 0;
    if (!etterhengtMaalestokk(navn, etterhengt)) {
        feil = melding("Feil i etterhengt målestokk, skal være: 'M1:' etterfulgt av et tall");
        return false;
    }
    for (const char c : navn)
        if (!((c >= '0' && c <= '9') || c == '-')) {
            feil = melding("Ulovlig tegn, bare tillatt med tall eller - ( + etterhengt målestokk)");
            return false;
        }
    std::vector<std::size_t> d;   // the first five dashes, not one at the start
    for (std::size_t i = 1; i < navn.size() && d.size() < 5; ++i)
        if (navn[i] == '-')
            d.push_back(i);
    if (navn.empty() || d.size() < 3) {
        feil = melding("Feil i angivelsen, skal være minst 4 elementer med strek imellom");
        return false;
    }
    if (d.size() == 3 && navn.size() != d[2] + 4) {
        feil = melding("Ulovlig lengde hovedrute nord-syd, skal være 3 tegn");
        return false;
    }
    const std::string_view n(navn);
    const auto mellom = [&](std::size_t fra, std::size_t til) { return n.substr(fra + 1, til - fra - 1); };
    const auto etter = [&](std::size_t fra, std::size_t lengde) { return n.substr(fra + 1, lengde); };
    const std::string_view soneFelt = n.substr(0, d[0]), kodeFelt = mellom(d[0], d[1]), eFelt = mellom(d[1], d[2]);
    const std::string_view nFelt = d.size() > 3 ? mellom(d[2], d[3]) : etter(d[2], 3);
    const std::string_view ruteFelt = d.size() > 4 ? mellom(d[3], d[4]) : (d.size() > 3 ? etter(d[3], 2) : "");
    const std::string_view underFelt = d.size() > 4 ? etter(d[4], 2) : "";

    const int64_t sone = feltVerdi(soneFelt);
    if (sone < 31 || sone > 36) {
        feil = melding("Sone utenfor  intervallet 31 - 36, verdi her %s", soneFelt);
        return false;
    }
    const Skala* s = skalaAvKode(kodeFelt);
    if (s == nullptr) {
        feil = melding("Feil i felt for målestokk-kode, tillatt 20,10,5,2,1,05, verdi her : %s", kodeFelt);
        return false;
    }
    if (etterhengt >= 1 && etterhengt != s->maalestokk * 100) {
        feil = latin1("Etterhengt målestokk: 1: %d, og målestokk-kode: %s, harmonerer ikke");
        feil.replace(feil.find("%d"), 2, medNuller(etterhengt, 1));
        feil.replace(feil.find("%s"), 2, kodeFelt);
        return false;
    }
    if (!hovedrute(eFelt)) {
        feil = melding("Felt for hovedrute øst-vest: %s, skal være 3 sifre", eFelt);
        return false;
    }
    if (!hovedrute(nFelt)) {
        feil = melding("Felt for hovedrute nord-syd: %s, skal være 3 sifre", nFelt);
        return false;
    }
    const int64_t e = feltVerdi(eFelt), nr = feltVerdi(nFelt);
    if (s->maalestokk == 200 && (e % 2 != 0 || nr % 2 != 0)) {
        feil = melding("Hovedrute nord-syd og øst vest skal være partall ved mstk 1:20 000");
        return false;
    }
    if (s->m == 1 && d.size() > 3) {
        feil = melding("Ved målestokk 1:20 000 og 1:10 000 skal det ikke være rute eller underrute");
        return false;
    }
    int64_t a = 0, b = 0, c = 0, dd = 0;
    if (s->m > 1) {
        if (d.size() < 4) {
            feil = melding("Målestokken krever rute,  men rute mangler.");
            return false;
        }
        if (ruteFelt.size() != 2) {
            feil = melding("Rute skal ha lengde 2, feltet her: %s", ruteFelt);
            return false;
        }
        const int64_t rute = feltVerdi(ruteFelt);
        if (!(ruteFelt == "00" || rute >= 1)) {
            feil = melding("Feil i felt for rute, skal være 2 tall, verdi her : %s", ruteFelt);
            return false;
        }
        a = rute / 10;
        b = rute % 10;
        const char* grense = nullptr;
        switch (s->maalestokk) {
        case 50: grense = "Ved målestokk 1:5 000 er tillatte sifre i rute: 0 / 1,feltet her: %s"; break;
        case 20: grense = "Ved målestokk 1:2 000 er tillatte sifre i rute: 0,1,2,3,feltet her: %s"; break;
        case 10: grense = "Ved målestokk 1:1 000 er tillatte sifre i rute: 0 til 7,feltet her: %s"; break;
        default: grense = "Ved målestokk 1:500 er tillatte siffere i rute: 0 til 7,feltet her: %s"; break;
        }
        if (a >= s->m || b >= s->m) {
            feil = melding(grense, ruteFelt);
            return false;
        }
    }
    if (s->maalestokk == 5) {
        if (d.size() < 5) {
            feil = melding("Målestokk er 1:500 men strek etter rute mangler.");
            return false;
        }
        const int64_t under = feltVerdi(underFelt);
        if (!(underFelt == "00" || under >= 1)) {
            feil = melding("Ved målestokk 1:500 skal det være under-rute med 2 sifre, feltet her : %s", underFelt);
            return false;
        }
        c = under / 10;
        dd = under % 10;
        if (c > 1 || dd > 1) {
            feil = melding("Ved målestokk 1:500 er tillatte sifre i under-rute 0 og 1, verdi her : %s", underFelt);
            return false;
        }
    }
    const double bunn = 6000000.0 + 4800.0 * static_cast<double>(nr) + static_cast<double>(b) * s->h +
                        static_cast<double>(dd) * 300.0;
    const double vest = 6400.0 * static_cast<double>(e) - 2700000.0 + static_cast<double>(a) * s->w +
                        static_cast<double>(c) * 400.0;
    const double topp = bunn + s->hoyde, ost = vest + s->bredde;
    h.koordsys = static_cast<int16_t>(sone - 10);
    h.nord = {topp, topp, bunn, bunn};
    h.ost = {vest, ost, vest, ost};
    return true;
}

int16_t utmKartblad(const Trans& t, const Posisjon& p, int32_t maalestokk, int16_t soneHint, std::string& navn)
{
    int16_t sone = soneHint;
    if (sone < 32 || sone > 36) {
        Posisjon geo;
        if (t.til(p, 6, 0, geo) > 0)
            return kTransFeil;
        const Gms lengde = t.del(geo.y), bredde = t.del(geo.x);
        const int minutter = 60 * lengde.grader + lengde.minutter;   // east of Greenwich
        constexpr int kSone35 = 1350;                                 // 22° 30' east
        if (lengde.grader >= 5 && lengde.grader <= 14 && bredde.grader <= 64)
            sone = 32;
        else if (lengde.grader >= 15 && minutter < kSone35 && bredde.grader >= 65)
            sone = 33;
        else if (lengde.grader >= 32 || bredde.grader >= 72)
            return kIngenSone;
        // The rest of the mainland lies west of 5° east in the south (zone 32
        // reaches there) or west of 15° east in the north (Helgeland, Lofoten:
        // zone 33); zone 35 is the zone east of 22° 30'.
        else if (minutter < kSone35)
            sone = bredde.grader <= 64 && lengde.grader < 15 ? 32 : 33;
        else
            sone = 35;
    }
    const Skala* s = skalaAvMaalestokk(maalestokk);
    if (s == nullptr)
        return kSkalaUtm;
    Posisjon u;
    if (t.til(p, 7, sone, u) > 0)
        return kTransFeil;
    const double x = u.x, y = u.y;

    const double ostnummer = 500.0 + std::floor((y - 500000.0) / 6400.0);
    if (!(ostnummer >= 0.0 && ostnummer <= 999.0))
        return kUtenforOmraade;
    int64_t e = static_cast<int64_t>(ostnummer);
    const double ostrest = y - (6400.0 * static_cast<double>(e) - 2700000.0);
    const double nordnummer = std::floor((x - 6000000.0) / 4800.0);
    if (!(x >= 6000000.0) || !(nordnummer <= 1000.0))
        return kUtenforOmraade;
    int64_t n = static_cast<int64_t>(nordnummer);
    const double nordrest = x - (6000000.0 + 4800.0 * static_cast<double>(n));
    if (maalestokk == 200) {
        e -= e % 2;
        n -= n % 2;
    }
    navn = medNuller(sone, 2) + "-" + s->kode + "-" + medNuller(e, 3) + "-" + medNuller(n, 3);
    if (s->m > 1) {
        const auto indeks = [&](double rest, double storrelse) {
            const int j = static_cast<int>(std::floor(rest / storrelse));
            return std::clamp(j, 0, s->m - 1);
        };
        const int a = indeks(ostrest, s->w), b = indeks(nordrest, s->h);
        navn += {'-', static_cast<char>('0' + a), static_cast<char>('0' + b)};
        if (maalestokk == 5)
            navn += {'-', ostrest - a * s->w >= 400 ? '1' : '0', nordrest - b * s->h >= 300 ? '1' : '0'};
    }
    navn += s->tekst;
    return kOk;
}

} // namespace dunsel
