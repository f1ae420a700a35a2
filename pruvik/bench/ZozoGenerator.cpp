#include "ZozoGenerator.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

namespace pvgen {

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
    if (punkter.empty())
        return ut;
    ut += "..NØ\n";
    char linje[96];
    for (size_t i = 0; i < punkter.size(); ++i) {
        const Punkt& p = punkter[i];
        // Point information ends the coordinate block: the next point needs its own ..NØ.
        if (i > 0 && !punkter[i - 1].ekstra.empty())
            ut += "..NØ\n";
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
    auto hjorne = [&](int32_t i) {
        return Punkt{6600000.0 + (i / bredde) * celle, 500000.0 + (i % bredde) * celle, {}};
    };
    int32_t snr = 1;
    for (int32_t i = 0; i < v.kurver; ++i) {
        std::vector<Punkt> p;
        const Punkt a = hjorne(i);
        for (int32_t k = 0; k < v.punktPrKurve; ++k) {
            const double t = v.punktPrKurve > 1 ? double(k) / (v.punktPrKurve - 1) : 0.0;
            // A gentle bend with a little noise, as a digitised line.
            const double bue = 20.0 * std::sin(t * 3.14159265358979) + 0.01 * slingring(tilfeldig);
            Punkt q{a.nord + (k == 0 || k + 1 == v.punktPrKurve ? 0.0 : bue), a.ost + t * celle, {}};
            if (k == 0 || k + 1 == v.punktPrKurve)
                q.ekstra = "...KP 1";
            p.push_back(q);
        }
        ut += gruppe(".KURVE", snr++, {"..OBJTYPE Grense", "..KVALITET 82 100"}, p);
    }
    for (int32_t f = 0; f < v.flater && v.kurver >= 2; ++f) {
        const int32_t a = (f * 2) % v.kurver + 1, b = (f * 2 + 1) % v.kurver + 1;
        const Punkt rp = hjorne(a - 1);
        ut += gruppe(".FLATE", snr++,
                     {"..OBJTYPE Flate", "..REF :" + std::to_string(a) + " :-" + std::to_string(b)},
                     {{rp.nord + 10.0, rp.ost + 10.0, {}}});
    }
    return ut + ".SLUTT\n";
}

void skrivProdukt(const std::string& mappe) {
    auto skriv = [&](const char* navn, const std::string& tekst) {
        std::ofstream(mappe + "/" + navn, std::ios::binary | std::ios::trunc) << latin1(tekst);
    };
    skriv("DEFFILER.45", "[SYNTAKSDEFINISJONER]\nsyntaks.def\n[KODEFORKLARINGER]\nkoder.def\n"
                         "[OBJEKTDEFINISJONER]\nobjekter.def\n[UTVALGSREGLER]\nutvalg.def\n");
    skriv("syntaks.def", ".DEF\n..OBJTYPE T32\n.DEF\n..TEGNSETT T10\n.DEF\n..TRANSPAR *\n...KOORDSYS H3\n"
                         "...ORIGO-NØ D12 D12\n...ENHET D9.4\n.DEF\n..OMRÅDE *\n...MIN-NØ D12 D12\n"
                         "...MAX-NØ D12 D12\n.DEF\n..ZOZO-VERSJON T7\n.DEF\n..ZOZO-NIVÅ H1\n.DEF\n..NØ *\n"
                         "...N D12\n...Ø D12\n.DEF\n..KVALITET *\n...MÅLEMETODE T2\n...NØYAKTIGHET H6\n"
                         ".DEF\n..REF *\n.DEF\n...KP H4\n.DEF\n..RPJURLINJE H2\n.DEF\n..RPJURPUNKT H2\n");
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
            ut += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            ut += '?';
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return ut;
}

} // namespace pvgen
