/*
 * Finds the definition files a run is to use, opens them and writes them to the report.
 * lesDefinisjonsfiler opens the list file that defListeFil names, and for the kinds asked for
 * listFiler takes the names of one section, completes them and opens the files. Names and streams
 * are gathered in the one object that definisjonsfiler() hands out, which is emptied before a new
 * reading. The first file that cannot be opened stops the reading with -1; what was gathered by
 * then stays until lukkDefinisjonsfiler.
 */
#include "PV_Definisjon.h"

#include <cstdio>

#include "PV_Hode.h"
#include "PV_Kjoring.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"
#include "UT_Fil.h"
#include "UT_Tekst.h"

namespace pruvik {

namespace {

constexpr size_t MAKS_FILER = 20;

void definisjonIkkeAapnet(const std::u16string& navn) {
    if (tilstand().meldinger)
        sendMelding(UT_Fmt(u"Får ikke åpnet filen %s. Rett opp filhodet etter benyttet standard.",
                           navn),
                    MT_INFO);
}

// The entries of one section, read from the start of the list file.
std::vector<std::u16string> seksjon(std::FILE* f, std::u16string_view hode) {
    // Sections may stand in any order, so each search begins at the top. rewind also clears the
    // end-of-file mark, which the loop condition tests and an earlier search may have left set.
    std::rewind(f);
    std::vector<std::u16string> ut;
    std::u16string linje;
    bool inne = false;
    while (!(UT_LesLinjeStreng(f, linje) != 0 && linje.empty() && std::feof(f))) {
        linje = definisjonsLinje(linje);
        if (!inne) {
            // hode must be given in upper case, as the line is raised before the comparison.
            inne = UT_StoreBokstaverStreng(linje) == hode;
            continue;
        }
        if (!linje.empty() && linje.front() == u'[')
            break;
        UT_TrimHoyre(linje, u" ");
        if (!linje.empty() && ut.size() < MAKS_FILER)
            ut.push_back(linje);
    }
    return ut;
}

// With /p/def/zozo as product folder, a.def becomes /p/def/zozo/a.def, while sub\a.def becomes
// sub/a.def and gets no folder, since it names one itself.
std::u16string iProduktkatalog(std::u16string navn) {
    for (auto& c : navn)
        if (c == u'\\')
            c = u'/';
    if (navn.find(u'/') != std::u16string::npos)
        return navn;
    std::u16string k = DQC_getProduktKatalog();
    if (!k.empty() && k.back() != u'/')
        k += u'/';
    return k + navn;
}

// Checks that each file opens and lists it with its modification time.
int16_t listFiler(std::FILE* liste, std::u16string_view hode, std::u16string_view etikett,
                  std::vector<std::u16string>& tabell, std::vector<Strom>* strommer) {
    for (const auto& entry : seksjon(liste, hode)) {
        const std::u16string navn = iProduktkatalog(entry);
        // With strommer the stream is kept and moved into the table, at the same index as its name
        // in tabell. Without it the file is opened just to see that it can be, and closed again.
        if (strommer) {
            Strom s = qc_stromAapne(navn);
            if (!s) {
                definisjonIkkeAapnet(navn);
                return -1;
            }
            strommer->push_back(std::move(s));
        } else {
            int16_t feil = 0;
            std::FILE* f = UT_OpenFile(navn.c_str(), u"", 0, 1, &feil);
            if (!f) {
                definisjonIkkeAapnet(navn);
                return -1;
            }
            std::fclose(f);
        }
        tabell.push_back(navn);
        rapport(u"  %s %-96.96s \n", etikett, navn);
        // A failed lookup just leaves the date line out. The year counts from 1900 and the month
        // from 0: 124 and 0 are printed as 2024-01.
        UT_FILTID ft{};
        if (UT_FilTid(navn.c_str(), &ft) == 0)
            rapport(u"                      Sist oppdatert:  %s  %s\n",
                    UT_Fmt(u"%04u-%02u-%02u", unsigned(ft.aar + 1900), unsigned(ft.maaned + 1),
                           unsigned(ft.dag)),
                    UT_Fmt(u"%02u:%02u:%02u", unsigned(ft.time), unsigned(ft.minutt),
                           unsigned(ft.sekund)));
    }
    return 0;
}

} // namespace

Definisjonsfiler& definisjonsfiler() {
    static Definisjonsfiler d;
    return d;
}

int16_t lesDefinisjonsfiler(bool syntaks, bool koder, bool objekter) {
    auto& t = tilstand();
    lukkDefinisjonsfiler();
    double d = zozoVersjonsTall();
    if (!t.definisjonsfil.empty()) {
        sendMelding(UT_Fmt(u"- / - /Benytter definisjonsfil %s", t.definisjonsfil), MT_DEFINISJON);
    } else {
        // Only the message shows 4.5 when d is 0; defListeFil below is given d itself.
        const double vis = d == 0.0 ? 4.5 : d;
        if (t.produktspek)
            sendMelding(UT_Fmt(vis >= 4.5 ? u" ZOZO-versjon: %3.2f / Objektkatalog: %s"
                                          : u" ZOZO-versjon: %3.2f / Produktspesifikasjon: %s",
                               vis, t.prodspekTekst),
                        MT_DEFINISJON);
        else
            sendMelding(UT_Fmt(u" ZOZO-versjon: %3.2f ", vis), MT_DEFINISJON);
    }
    const std::u16string navn = defListeFil(true, d);
    rapport(u"Listefil for definisjonsfiler: \n");
    rapport(u"                      %s\n", navn);
    rapport(u"Benyttede definisjonsfiler:\n\n");
    int16_t feil = 0;
    std::FILE* liste = UT_OpenFile(navn.c_str(), u"", 0, 1, &feil);
    if (!liste) {
        definisjonIkkeAapnet(navn);
        return -1;
    }
    auto& df = definisjonsfiler();
    int16_t res = 0;
    if (syntaks)
        res = listFiler(liste, u"[SYNTAKSDEFINISJONER]", u"Syntaksdefinisjoner", df.syntaks,
                       &df.syntaksStrom);
    if (res == 0 && koder)
        res = listFiler(liste, u"[KODEFORKLARINGER]", u"Kodeoversettelser  ", df.koder, &df.kodeStrom);
    if (res == 0 && objekter)
        res = listFiler(liste, u"[OBJEKTDEFINISJONER]", u"Objektdefinisjoner ", df.objekter,
                       &df.objektStrom);
    if (res == 0 && objekter)
        res = listFiler(liste, u"[UTVALGSREGLER]", u"Utvalgsregler      ", df.utvalg, nullptr);
    std::fclose(liste);
    if (res == 0) {
        rapport(u"\n");
        // The counting-file text carries CR LF of its own; the report adds the CR.
        std::u16string kx = qc_kxTellFilTekst();
        // Erasing at p leaves the LF there, so the search can go on from the same place.
        for (size_t p = kx.find(u"\r\n"); p != std::u16string::npos; p = kx.find(u"\r\n", p))
            kx.erase(p, 1);
        rapport(u"%s", kx);
    }
    return res;
}

// Assigning an empty value drops the name lists and destroys the Strom objects held with them.
void lukkDefinisjonsfiler() { definisjonsfiler() = {}; }

} // namespace pruvik
