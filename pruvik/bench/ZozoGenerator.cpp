/*
 * Builds ZOZO files as UTF-8 strings, together with the small definition files they are checked
 * against. fil() and blandet() both start from hode(), append one gruppe() after another and end
 * with .SLUTT. No state survives a call: both seed their own random generator, so the same options
 * give the same text with the same standard library. The draws share one sequence, so adding,
 * removing or moving one changes everything after it. Callers pass the text through latin1()
 * before writing it to disk, while skrivProdukt() does that itself.
 */
#include "ZozoGenerator.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace pvgen {

// The unit is only pasted in as text. The number given to gruppe() as enhet has to say the same,
// or the coordinates are read at the wrong scale.
std::string hode(const char* enhet, const char* tegnsett) {
    return std::string(".HODE\n..TEGNSETT ") + tegnsett +
           "\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET " + enhet +
           "\n..OMRÅDE\n...MIN-NØ 6500000 400000\n...MAX-NØ 6800000 700000\n..ZOZO-VERSJON 4.5\n"
           "..ZOZO-NIVÅ 2\n";
}

std::string gruppe(const std::string& navn, int32_t snr, const std::vector<std::string>& elementer,
                   const std::vector<Punkt>& punkter, double enhet) {
    std::string ut = navn + " " + std::to_string(snr) + ":\n";
    for (const auto& e : elementer)
        ut += e + "\n";
    // Without points there is no ..NØ line, which lets blandet() put coordinates with heights
    // among the elements instead.
    if (punkter.empty())
        return ut;
    ut += "..NØ\n";
    char linje[96];
    for (size_t i = 0; i < punkter.size(); ++i) {
        const Punkt& p = punkter[i];
        // Point information ends the coordinate block: the next point needs its own ..NØ.
        if (i > 0 && !punkter[i - 1].ekstra.empty())
            ut += "..NØ\n";
        // Coordinates are written as whole counts of the unit: 500012.34 m becomes 50001234 at
        // 0.01, and 6600013 m becomes 660001 at 10. Rounding matters because a quotient can land
        // just below the whole number, and cutting it off would lose one unit.
        std::snprintf(linje, sizeof linje, "%lld %lld", static_cast<long long>(std::llround(p.nord / enhet)),
                      static_cast<long long>(std::llround(p.ost / enhet)));
        ut += linje;
        if (!p.ekstra.empty())
            ut += " " + p.ekstra;
        ut += "\n";
    }
    return ut;
}

std::string fil(const Valg& v) {
    std::mt19937 tilfeldig(v.fro);
    std::uniform_real_distribution<double> slingring(-3.0, 3.0);
    std::string ut = hode("0.01", v.tegnsett);
    // Curve i runs along one side of cell i: from its corner eastwards.
    const int32_t bredde = 100;
    const double celle = 100.0;
    // Cells fill rows of 100 eastwards, then the next row north. Index 250 is row 2, column 50,
    // which gives 6600200 north and 505000 east.
    auto hjorne = [&](int32_t i) {
        return Punkt{6600000.0 + (i / bredde) * celle, 500000.0 + (i % bredde) * celle, {}};
    };
    int32_t snr = 1;
    for (int32_t i = 0; i < v.kurver; ++i) {
        std::vector<Punkt> p;
        const Punkt a = hjorne(i);
        for (int32_t k = 0; k < v.punktPrKurve; ++k) {
            // t runs from 0 to 1 along the curve, and five points give 0, 0.25, 0.5, 0.75 and 1. A
            // single point gets 0, since the division would otherwise be by zero.
            const double t = v.punktPrKurve > 1 ? double(k) / (v.punktPrKurve - 1) : 0.0;
            // A gentle bend with a little noise, as a digitised line.
            const double bue = 20.0 * std::sin(t * 3.14159265358979) + 0.01 * slingring(tilfeldig);
            // The ends stay exactly on the cell side, so curve i ends where curve i + 1 of the
            // same row begins. The noise is drawn for them too, though not used.
            Punkt q{a.nord + (k == 0 || k + 1 == v.punktPrKurve ? 0.0 : bue), a.ost + t * celle, {}};
            if (k == 0 || k + 1 == v.punktPrKurve)
                q.ekstra = "...KP 1";
            p.push_back(q);
        }
        ut += gruppe(".KURVE", snr++, {"..OBJTYPE Grense", "..KVALITET 82 100"}, p);
    }
    // Curves have taken serial numbers 1 to kurver, so surfaces can refer to them by number and
    // continue the count. Two curves are needed for a and b to differ, and zero would make the
    // remainder undefined. With five curves, surface 2 wraps round to curves 5 and 1.
    for (int32_t f = 0; f < v.flater && v.kurver >= 2; ++f) {
        const int32_t a = (f * 2) % v.kurver + 1, b = (f * 2 + 1) % v.kurver + 1;
        const Punkt rp = hjorne(a - 1);
        ut += gruppe(".FLATE", snr++,
                     {"..OBJTYPE Flate", "..REF :" + std::to_string(a) + " :-" + std::to_string(b)},
                     {{rp.nord + 10.0, rp.ost + 10.0, {}}});
    }
    return ut + ".SLUTT\n";
}

std::string blandet(const Blanding& b) {
    std::mt19937 tilfeldig(b.fro);
    auto tall = [&](int32_t fra, int32_t til) { return std::uniform_int_distribution<int32_t>(fra, til)(tilfeldig); };
    // Nodes on a grid of 6 x 6 with 50 m between them.
    auto node = [](int32_t i) { return Punkt{6600000.0 + 50.0 * (i / 6 % 6), 500000.0 + 50.0 * (i % 6), {}}; };
    std::string ut = hode("0.01", "ISO8859-10");
    // The head gets a quality of its own, placed before the version line. hode() must keep writing
    // that line, since insert throws when the search finds nothing.
    ut.insert(ut.find("..ZOZO-VERSJON"), "..KVALITET 82 100\n");
    std::vector<int32_t> kurver;       // serial numbers of the curves so far
    std::vector<Punkt> forrigeLinje;
    int32_t snr = 0, ulovlige = 0;
    for (int32_t i = 0; i < b.grupper; ++i) {
        ++snr;
        // About one group in three draws a fault from 1 to 14. A fault that has no place in the
        // group's kind leaves it unchanged, such as 9 in a swarm. Without faults nothing is drawn
        // here, so the same seed then gives other groups as well.
        const int feil = b.feil && tall(0, 2) == 0 ? tall(1, 14) : 0;
        // Fault 1 writes the number before its own, so group 8 comes out as 7. snr itself counts
        // on, and the first group is exempt because it has no number before it.
        const int32_t nr = feil == 1 && snr > 1 ? snr - 1 : snr;
        // c is the neighbour of a in the same row, 50 m away: node 10 pairs with 11, and 11, at
        // the row's end, with 10.
        const int32_t a = tall(0, 35), c = a % 6 < 5 ? a + 1 : a - 1;
        const Punkt pa = node(a), pc = node(c);
        // Braces make the two draws happen from left to right, which a call with parentheses would
        // not promise.
        const Punkt midt{(pa.nord + pc.nord) / 2 + tall(-5, 5), (pa.ost + pc.ost) / 2 + tall(-5, 5), {}};
        // These lines bypass gruppe(), so the factor 100 is fixed here to match the head's unit of
        // 0.01. The height is written as given.
        auto medHoyde = [](const Punkt& q, int32_t h) {
            return std::to_string(std::llround(q.nord * 100)) + " " + std::to_string(std::llround(q.ost * 100)) +
                   " " + std::to_string(h);
        };
        std::vector<std::string> e;
        std::vector<Punkt> p;
        std::string navn;
        auto medType = [&](const char* type) {
            if (feil != 5)
                e.push_back(std::string("..OBJTYPE ") + (feil == 6 ? "Ukjent" : type));
        };
        // Fourteen kinds take turns, and the default case is reached only at remainder 13, after
        // two more curves have been stored.
        switch (i % 14) {
        case 0: case 7: {
            navn = ".KURVE";
            medType("Grense");
            if (tall(0, 1))
                e.push_back("..KVALITET 82 100");
            p = {{pa.nord, pa.ost, "...KP 1"}, midt, {pc.nord, pc.ost, "...KP 1"}};
            if (feil == 9)
                p = {pa, midt, pa};
            // The information sits on the middle point, so gruppe() starts a new ..NØ before the
            // last one.
            if (feil == 10)
                p[1].ekstra = "...KVALITET 30";
            // The number actually written is stored, so later references match the file even after
            // fault 1.
            kurver.push_back(nr);
            break;
        }
        case 1:
            navn = ".LINJE";
            medType("Veg");
            e.push_back("..VNR " + (feil == 4 ? std::string("abc") : std::to_string(tall(1, 999))));
            // At most five illegal characters: thirty would stop the checks.
            e.push_back(feil == 12 && ++ulovlige <= 5 ? "..NAVN Storgata^" : "..NAVN \"Storgata øst\"");
            p = {pa, midt, pc};
            if (feil == 8 && !forrigeLinje.empty())
                p = forrigeLinje;
            forrigeLinje = p;
            break;
        case 2:
            navn = ".PUNKT";
            medType("Fastmerke");
            // The faulty date has month 13 and day 99, while the good one is a leap day that
            // exists.
            e.push_back("..DATO " + std::string(feil == 4 ? "20241399" : "20240229"));
            e.push_back("..NØH");
            e.push_back(medHoyde(midt, tall(0, 30000)));
            break;
        case 3:
            // Heights, some below zero, and nodes shared with the 2D curves.
            navn = ".KURVE";
            medType("Veg");
            e.push_back("..VNR " + std::to_string(tall(1, 99)));
            e.push_back("..NØH");
            e.push_back(medHoyde(pa, tall(-500, 3000)) + " ...KP 1");
            // Node information ended the block after the first point, so a new heading is written
            // by hand, as gruppe() does for its own points.
            e.push_back("..NØH");
            e.push_back(medHoyde(midt, tall(-500, 3000)));
            e.push_back(medHoyde(pc, tall(-500, 3000)) + " ...KP 1");
            break;
        case 4:
            navn = ".BUE";
            medType("Veg");
            // The ends are 50 m apart, so a radius must be at least 25 m to reach both. The draw
            // starts at 30.
            e.push_back("..RADIUS " + std::to_string(tall(30, 60)));
            p = {pa, pc};
            break;
        case 5:
            navn = ".BUEP";
            medType("Veg");
            // The ends share a row: the middle lies off their line.
            p = {pa, {midt.nord + 20, midt.ost, {}}, pc};
            break;
        case 6:
            navn = ".SIRKEL";
            medType("Veg");
            e.push_back("..RADIUS " + std::to_string(tall(2, 9)));
            p = {midt};
            break;
        case 8:
            navn = ".SIRKELP";
            medType("Veg");
            // North, east and south of the same centre, each 30 m away, so the three points define
            // one circle.
            p = {{midt.nord + 30, midt.ost, {}}, {midt.nord, midt.ost + 30, {}}, {midt.nord - 30, midt.ost, {}}};
            break;
        case 9:
            navn = ".SVERM";
            medType("Fastmerke");
            p = {{pa.nord, pa.ost, "...PTEMA " + std::to_string(tall(1, 3))}, midt, pc};
            break;
        case 10:
            navn = ".TEKST";
            medType("Fastmerke");
            e.push_back("..STRENG \"Æbeltoft Ørn Åre\"");
            p = {midt};
            break;
        case 11:
            navn = ".SYMBOL";
            medType("Fastmerke");
            p = {midt};
            break;
        case 12: {
            navn = ".PUNKT";
            medType("Adresse");
            e.push_back("..ADRESSE");
            e.push_back("...GATE \"Lillegata\"");
            e.push_back("...NR " + std::to_string(feil == 4 ? 1234 : tall(1, 99)));
            p = {midt};
            break;
        }
        default: {
            // A surface of the last curves, with an island, or a trace or an object.
            const int hvilken = tall(0, 2);
            navn = hvilken == 0 ? ".FLATE" : hvilken == 1 ? ".TRASE" : ".OBJEKT";
            medType(hvilken == 0 ? "Flate" : "Veg");
            std::string ref = "..REF";
            const size_t n = kurver.size();
            // The last three curves are referenced, those at odd places in the list reversed. With
            // curves 1, 8, 15, 22, 29 and 36 this gives :-22 :29 :-36, and a surface adds the one
            // before them as the island (:15).
            for (size_t k = n > 3 ? n - 3 : 0; k < n; ++k)
                ref += (k % 2 ? " :-" : " :") + std::to_string(kurver[k]);
            if (hvilken == 0 && n > 4)
                ref += " (:" + std::to_string(kurver[n - 4]) + ")";
            if (feil == 11 && n > 0)
                ref += " :" + std::to_string(kurver.back());
            e.push_back(ref);
            if (hvilken != 2)
                p = {midt};
            break;
        }
        }
        if (feil == 2)
            for (auto& q : p)
                q.ost += 100000.0;
        // Before any coordinates written among the elements.
        if (feil == 3)
            e.insert(e.begin(), "..UKJENT 1");
        if (feil == 13)
            e.insert(e.begin(), "..ENHET 10");
        // The coarse unit keeps the geometry: the numbers are written in it.
        std::string g = gruppe(navn, nr, e, p, feil == 13 ? 10.0 : 0.01);
        // The comment goes in after the first line, so it lies inside the group and not between
        // two groups.
        if (feil == 14)
            g.insert(g.find('\n') + 1, "!en kommentar i gruppen\n");
        ut += g;
    }
    ut += ".SLUTT\n";
    if (b.feil)
        ut += "!etter slutt\n..NØ\n";
    return ut;
}

void skrivProdukt(const std::string& mappe) {
    // Binary mode keeps the line ends that latin1() makes. The folder must already exist, as
    // opening a file does not create it.
    auto skriv = [&](const char* navn, const std::string& tekst) {
        std::ofstream(mappe + "/" + navn, std::ios::binary | std::ios::trunc) << latin1(tekst);
    };
    // The names listed here must match the four files written below.
    skriv("DEFFILER.45", "[SYNTAKSDEFINISJONER]\nsyntaks.def\n[KODEFORKLARINGER]\nkoder.def\n"
                         "[OBJEKTDEFINISJONER]\nobjekter.def\n[UTVALGSREGLER]\nutvalg.def\n");
    skriv("syntaks.def", ".DEF\n..OBJTYPE T32\n.DEF\n..TEGNSETT T10\n.DEF\n..TRANSPAR *\n...KOORDSYS H3\n"
                         "...ORIGO-NØ D12 D12\n...ENHET D9.4\n.DEF\n..OMRÅDE *\n...MIN-NØ D12 D12\n"
                         "...MAX-NØ D12 D12\n.DEF\n..ZOZO-VERSJON T7\n.DEF\n..ZOZO-NIVÅ H1\n.DEF\n..NØ *\n"
                         "...N D12\n...Ø D12\n.DEF\n..KVALITET *\n...MÅLEMETODE T2\n...NØYAKTIGHET H6\n"
                         ".DEF\n..REF *\n.DEF\n...KP H4\n.DEF\n..RPJURLINJE H2\n.DEF\n..RPJURPUNKT H2\n");
    // The codes are the values that hode() and fil() write: 82, 100 and 22.
    skriv("koder.def", ".KODE ..MÅLEMETODE-82 \"Digitalisert på skjerm\" 2D\n"
                       ".KODE ..NØYAKTIGHET-100 \"Middelfeil 1 meter\"\n"
                       ".KODE ..KOORDSYS-22 \"EUREF89 UTM sone 32\"\n");
    skriv("objekter.def", ".OBJEKTTYPE\n..TYPENAVN Grense\n..PRODUKTSPEK GENERERT\n..GEOMETRITYPE KURVE\n"
                          "..EGENSKAP \"Objekttype\" * \"..OBJTYPE\" T32 1 1 = *\n"
                          "..EGENSKAP \"Kvalitet\" * \"..KVALITET\" * 0 1 = *\n"
                          "..EGENSKAP \"Knutepunkt\" * \"...KP\" H4 0 1 = (1)\n"
                          ".OBJEKTTYPE\n..TYPENAVN Flate\n..PRODUKTSPEK GENERERT\n..GEOMETRITYPE FLATE\n"
                          "..AVGRENSES_AV Grense\n..EGENSKAP \"Objekttype\" * \"..OBJTYPE\" T32 1 1 = *\n");
    skriv("utvalg.def", ".GRUPPE-UTVALG Grense\n..VELG ..OBJTYPE = Grense\n..BRUK-REGEL Grense\n"
                        ".GRUPPE-UTVALG Flate\n..VELG ..OBJTYPE = Flate\n..BRUK-REGEL Flate\n");
}

std::string latin1(const std::string& utf8) {
    std::string ut;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '\n') {
            ut += "\r\n";
        } else if (c < 0x80) {
            ut += static_cast<char>(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // Two bytes join into one: Ø is C3 98, and 3 shifted up six bits plus 18 hex gives D8.
            // The result fits a byte for lead bytes C2 and C3, which cover U+0080 to U+00FF.
            ut += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            // A longer sequence becomes a single question mark, because its continuation bytes are
            // skipped: the three bytes of a euro sign give one.
            ut += '?';
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return ut;
}

} // namespace pvgen
