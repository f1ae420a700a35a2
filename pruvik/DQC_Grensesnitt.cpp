// The exported settings of the library: control selection, options, numbers,
// folders and information texts.
#include <cmath>
#include <cstring>

#include "PV_Tilstand.h"
#include "Folders.h"
#include "Utf.h"

using namespace pruvik;

namespace {

// First code of each main control, and its highest sub number.
constexpr int FORSTE_KODE[8] = {0, 1, 6, 13, 17, 21, 27, 34};
// The highest sub number DQC_getSubKontrollNavn accepts. Together with FORSTE_KODE it gives a span
// of codes: main control 2 runs from 6 to 6 + 6 = 12. The spans in DQC_setKontrollbyKode and
// DQC_resetKontroll have to agree with it.
constexpr int MAKS_SUB[8] = {0, 4, 6, 3, 3, 5, 6, 0};

struct AltNavn {
    const char16_t* navn;
    int kode;
};
// Tried by DQC_setKontrollbyNavn after the names from kontrollKode. The codes must be ones for
// which DQC_setKontrollbyKode sets a whole span; an ordinary code sets one flag.
constexpr AltNavn ALT_NAVN[] = {
    {u"(-) 1 FORMATSJEKK", 1},    {u"(-) 2 INNHOLDSSJEKK", 6}, {u"(-) 3 KNUTEPUNKT", 13},
    {u"(-) 4 FLATEKONTROLL", 17}, {u"(-) 5 OBJEKTKONTROLL", 21}, {u"(-) 6 STATISTIKK", 27},
};

// The index is the option number and must follow the order of felt in opsjonsfelt. Option 9 is
// worded as a negation while its field is lagreIndekser, so it is on when the field is 0.
const char16_t* const OPSJONSNAVN[10] = {
    u"Vis/rediger ZOZO-fil(SOS)",
    u"Vis kontrollrapport(TXT)",
    u"Vis statistikk(L1-L3)",
    u"Slå av KNUTEPUNKT-kontroll(3)",
    u"Slå av advarsler om blindnoder(3.1)",
    u"Slå av høyde i flatekontroll(4.2)",
    u"Slå av KP-kontroll i flatekontroll(4.2)",
    u"Benytt objekttype i dobbel geometri(5.4)",
    u"Slå av AVGRENSER i flateavgr.(5.5)",
    u"Ikke lagre indekser",
};

// Gives a pointer into the shared state, so the option is read or written in place. A number
// outside 0 to 9 gives null, which the caller has to test.
int16_t* opsjonsfelt(int opsjon) {
    auto& t = tilstand();
    int16_t* felt[10] = {&t.visZozoFil,        &t.visRapport,         &t.visStatistikk,
                         &t.deaktiverKnutepunkt, &t.deaktiverBlindnode, &t.kontrollerUtenHoyde,
                         &t.kontrollerUtenKP,  &t.brukObjekttype,     &t.utenAvgrenser,
                         &t.lagreIndekser};
    return opsjon >= 0 && opsjon < 10 ? felt[opsjon] : nullptr;
}

std::u16string programKatalog() { return plat::fromUtf8(plat::programFolder().string()); }

// A folder setter: the placeholder keeps the current value, an empty text
// clears the field and fails.
int16_t settKatalog(std::u16string& felt, const char16_t* tekst, std::u16string_view plass) {
    if (!tekst || !*tekst) {
        felt.clear();
        return -1;
    }
    // The view makes this a comparison of characters, not addresses.
    if (plass != tekst && !settSti(felt, tekst))
        return -1;
    return 0;
}

// This getter writes: an empty field is filled with the program folder plus standard and keeps
// that text for later calls. The pointer belongs to the field and holds until the field is next
// changed.
const char16_t* hentKatalog(std::u16string& felt, std::u16string_view standard) {
    if (felt.empty()) {
        // Whole, however deep the program folder lies: a folder cut short
        // is another folder.
        felt = programKatalog();
        felt += standard;
    }
    return felt.c_str();
}

} // namespace

extern "C" {

// Returns string literals, so the caller has nothing to free. A code without a case, such as 10,
// gives an empty text, not null.
const char16_t* DQC_getStatusTxt(int status) {
    switch (status) {
    case -1: return u"FEIL, KONTROLLER IKKE UTFØRT ! .......";
    case 0: return u"ALLE KONTROLLER UTFØRT ! .............";
    case 1: return u"Initiering utføres!  Vent.............";
    case 2: return u"Formatsjekk utføres...................";
    case 3: return u"Innholdssjekk utføres.................";
    case 4: return u"Knutepunktkontroll utføres............";
    case 5: return u"Flatekontroll utføres.................";
    case 6: return u"Indeksering utføres! Vent.............";
    case 7: return u"Objektkontroll utføres! Vent..........";
    case 8: return u"Statistikk genereres..................";
    case 9: return u"Rapportering utføres! Vent............";
    case 11: return u"ZOZO kvalitetskontroll starter........";
    case 12: return u"Ikke mulig å starte program...........";
    case 13: return u"Program avbrutt under prosessering....";
    case 14: return u"Tilrettelegger for kartpresentasjon.........";
    case 15: return u"Kontroll dobbel geometri utføres! Vent ........";
    case 16: return u"Initiering flateavgrensning utføres! Vent ...";
    default: return u"";
    }
}

// Sets flags and clears none, so calls add up: 1 and then 13 leaves flags 1 to 5 and 13 to 16 set.
// The first code of a main control stands for its whole span, and code 0 for 0 to 38.
int16_t DQC_setKontrollbyKode(int kode) {
    auto& t = tilstand();
    switch (kode) {
    case 0:
        settFlagg(0, 38, 1);
        t.knutepunktValgt = t.flatekontrollValgt = 1;
        return 0;
    case 1: settFlagg(1, 5, 1); return 0;
    case 6: settFlagg(6, 12, 1); settFlagg(35, 38, 1); return 0;
    case 11: settFlagg(11, 11, 1); settFlagg(35, 38, 1); return 0;
    case 13: settFlagg(13, 16, 1); t.knutepunktValgt = 1; return 0;
    // A single one of these checks also needs the knutepunktValgt mark, so they cannot go to the
    // default branch.
    case 14: case 15: case 16: settFlagg(kode, kode, 1); t.knutepunktValgt = 1; return 0;
    case 17: settFlagg(17, 20, 1); t.flatekontrollValgt = 1; return 0;
    case 21: settFlagg(21, 26, 1); return 0;
    case 27: settFlagg(27, 33, 1); return 0;
    default:
        if (kode < 0 || kode >= ANT_KONTROLLKODER)
            return -1;
        settFlagg(kode, kode, 1);
        return 0;
    }
}

// Compares whole names, case included, and the first match wins. A name found in neither list does
// not fail but falls through to code 0, which selects flags 0 to 38. Null is treated as an empty
// text.
int16_t DQC_setKontrollbyNavn(const char16_t* navn) {
    std::u16string_view n = navn ? navn : u"";
    for (int kode = 0; kode < ANT_KONTROLLKODER; ++kode)
        if (n == kontrollKode(kode).navn)
            return DQC_setKontrollbyKode(kode);
    for (const auto& alt : ALT_NAVN)
        if (n == alt.navn)
            return DQC_setKontrollbyKode(alt.kode);
    return DQC_setKontrollbyKode(0);
}

// Takes the main control's number, not a code as DQC_setKontrollbyKode does: 3 clears 13 to 16,
// the flags that code 13 sets. The two marks are held apart from the flags and have to be cleared
// with them.
int16_t DQC_resetKontroll(int hoved) {
    auto& t = tilstand();
    switch (hoved) {
    case 0: settFlagg(0, 38, 0); t.knutepunktValgt = t.flatekontrollValgt = 0; return 0;
    case 1: settFlagg(1, 5, 0); return 0;
    // Codes 35 to 38 lie outside the span 6 to 12 but are set along with codes 6 and 11, so they
    // are cleared here too.
    case 2: settFlagg(6, 12, 0); settFlagg(35, 38, 0); return 0;
    case 3: settFlagg(13, 16, 0); t.knutepunktValgt = 0; return 0;
    case 4: settFlagg(17, 20, 0); t.flatekontrollValgt = 0; return 0;
    case 5: settFlagg(21, 26, 0); return 0;
    case 6: settFlagg(27, 33, 0); return 0;
    case 7: settFlagg(34, 34, 0); return 0;
    default: return -1;
    }
}

const char16_t* DQC_getKontrollNavn(int hoved) { return hovedKontrollNavn(hoved); }

// The range test comes first because hoved indexes both tables. Main control 5, sub 2 gives code
// 21 + 2 = 23; sub 6 is past the limit of 5 and gives null.
const char16_t* DQC_getSubKontrollNavn(int hoved, int sub) {
    if (hoved < 0 || hoved > 7 || sub < 0 || sub > MAKS_SUB[hoved])
        return nullptr;
    return kontrollKode(FORSTE_KODE[hoved] + sub).navn;
}

int16_t DQC_getOpsjon(int opsjon) {
    const int16_t* felt = opsjonsfelt(opsjon);
    if (!felt)
        return -1;
    // Options 0 to 2 answer 1 only for exactly 1, while 3 to 8 hand back the stored number, which
    // their own setters can make something else than 0 or 1.
    if (opsjon <= 2)
        return *felt == 1 ? 1 : 0;
    if (opsjon == 9)
        return *felt == 0 ? 1 : 0;
    return *felt;
}

// Turns the option on; for 9 that means writing 0, which DQC_getOpsjon then answers as 1.
int16_t DQC_setOpsjon(int opsjon) {
    int16_t* felt = opsjonsfelt(opsjon);
    if (!felt)
        return -1;
    *felt = opsjon == 9 ? 0 : 1;
    return 0;
}

int16_t DQC_resetOpsjon(int opsjon) {
    // Done before the option number is tested, so meldinger becomes 1 even when the call answers
    // -1.
    tilstand().meldinger = 1;
    int16_t* felt = opsjonsfelt(opsjon);
    if (!felt)
        return -1;
    *felt = opsjon == 9 ? 1 : 0;
    return 0;
}

const char16_t* DQC_getOpsjonNavn(int opsjon) {
    return opsjon >= 0 && opsjon < 10 ? OPSJONSNAVN[opsjon] : nullptr;
}

// These pairs share their fields with options 3 to 8, so a change made through one way shows in
// the other.
int16_t DQC_getDeaktiverKnutepunkt() { return tilstand().deaktiverKnutepunkt; }
int16_t DQC_getDeaktiverBlindnode() { return tilstand().deaktiverBlindnode; }
int16_t DQC_getKontrollerUtenHoyde() { return tilstand().kontrollerUtenHoyde; }
int16_t DQC_getKontrollerUtenKP() { return tilstand().kontrollerUtenKP; }
int16_t DQC_getBrukObjekttype() { return tilstand().brukObjekttype; }
int16_t DQC_getUtenAvgrenser() { return tilstand().utenAvgrenser; }
int16_t DQC_setDeaktiverKnutepunkt(int v) { tilstand().deaktiverKnutepunkt = static_cast<int16_t>(v); return 0; }
int16_t DQC_setDeaktiverBlindnode(int v) { tilstand().deaktiverBlindnode = static_cast<int16_t>(v); return 0; }
int16_t DQC_setKontrollerUtenHoyde(int v) { tilstand().kontrollerUtenHoyde = static_cast<int16_t>(v); return 0; }
int16_t DQC_setKontrollerUtenKP(int v) { tilstand().kontrollerUtenKP = static_cast<int16_t>(v); return 0; }
int16_t DQC_setBrukObjekttype(int v) { tilstand().brukObjekttype = static_cast<int16_t>(v); return 0; }
int16_t DQC_setUtenAvgrenser(int v) { tilstand().utenAvgrenser = static_cast<int16_t>(v); return 0; }

double DQC_getSokeradiusKnutepktkontroll() { return tilstand().sokeradiusKnutepktkontroll; }
int16_t DQC_setSokeradiusKnutepktkontroll(double r) {
    tilstand().sokeradiusKnutepktkontroll = std::isnan(r) ? 0.0 : r;
    return 0;
}
double DQC_getSokeradiusDblGeometri() { return tilstand().sokeradiusDblGeometri; }
int16_t DQC_setSokeradiusDblGeometri(double r) {
    // NaN, the infinities and negatives would make 5.4 find nothing or all.
    tilstand().sokeradiusDblGeometri = std::isfinite(r) && r >= 0.0 ? r : 0.0;
    return 0;
}
int32_t DQC_getMakspkt() { return tilstand().makspkt; }
int16_t DQC_setMakspkt(int32_t m) {
    tilstand().makspkt = m;
    return 0;
}
int DQC_getRkForKontroller() { return tilstand().rkForKontroller; }
// The range is tested on the int before narrowing: 65538 gives 1, where a cast first would have
// made it 2. Values outside 1 to 3 become 1 without any report.
void DQC_setRkForKontroller(int n) {
    tilstand().rkForKontroller = static_cast<int16_t>(n >= 1 && n <= 3 ? n : 1);
}

// Null and empty text clear the field and answer -1, while the placeholder clears it and answers
// 0. In settKatalog the placeholder keeps the current value instead.
int16_t DQC_setZozoFil(const char16_t* fil) {
    auto& t = tilstand();
    if (!fil || !*fil) {
        t.zozoFil.clear();
        return -1;
    }
    if (std::u16string_view(fil) == u"[ZOZOFIL]")
        t.zozoFil.clear();
    else if (!settSti(t.zozoFil, fil))
        return -1;
    return 0;
}
const char16_t* DQC_getZozoFil() { return tilstand().zozoFil.c_str(); }

int16_t DQC_setDefKatalog(const char16_t* k) { return settKatalog(tilstand().defKatalog, k, u"[DEF_KATALOG]"); }
const char16_t* DQC_getDefKatalog() { return hentKatalog(tilstand().defKatalog, u"/def"); }
int16_t DQC_setKxTellKatalog(const char16_t* k) {
    return settKatalog(tilstand().kxTellKatalog, k, u"[KXTELL_KATALOG]");
}
const char16_t* DQC_getKxTellKatalog() { return hentKatalog(tilstand().kxTellKatalog, u"/def"); }
int16_t DQC_setProduktKatalog(const char16_t* k) {
    return settKatalog(tilstand().produktKatalog, k, u"[PRODUKT_KATALOG]");
}
const char16_t* DQC_getProduktKatalog() { return hentKatalog(tilstand().produktKatalog, u"/def/zozo"); }

int16_t DQC_setOppsettKatalog(const char16_t* k) {
    auto& felt = tilstand().oppsettKatalog;
    if (!k || !*k) {
        felt.clear();
        return -1;
    }
    return settSti(felt, k) ? 0 : -1;
}

const char16_t* DQC_getOppsettKatalog() {
    auto& felt = tilstand().oppsettKatalog;
    if (felt.empty()) {
        // The per-user data folder; when it cannot be named the field stays
        // empty and is looked up again next time.
        try {
            if (!settSti(felt, plat::fromUtf8((plat::dataFolder() / "ZOZO-Pruvik").string()).c_str()))
                felt.clear();
        } catch (const std::exception&) {
            // Keeps the exception from passing out through the C interface.
            felt.clear();
        }
    }
    return felt.c_str();
}

// Null, empty text and the placeholder all clear the field and answer 0; DQC_setZozoFil answers -1
// for the first two.
int16_t DQC_setProduktgruppeFil(const char16_t* fil) {
    auto& felt = tilstand().produktgruppeFil;
    if (!fil || !*fil || std::u16string_view(fil) == u"[PRODUKTGRUPPE]")
        felt.clear();
    else if (!settSti(felt, fil))
        return -1;
    return 0;
}
const char16_t* DQC_getProduktgruppeFil() { return tilstand().produktgruppeFil.c_str(); }

int16_t DQC_setDefinisjonsfil(const char16_t* fil) {
    return settSti(tilstand().definisjonsfil, fil) ? 0 : -1;
}
const char16_t* DQC_getDefinisjonsfil() { return tilstand().definisjonsfil.c_str(); }

int16_t DQC_getProduktspek() { return static_cast<int16_t>(tilstand().produktspek); }
// prodspekTekst is left as it is; lesDefinisjonsfiler uses that text only while produktspek is
// non-zero.
int16_t DQC_resetProduktspek() {
    tilstand().produktspek = 0;
    return 0;
}
const char16_t* DQC_getProdspekTekst() { return tilstand().prodspekTekst.c_str(); }

const char16_t* DQC_getVer() { return VERSJON; }
const char16_t* DQC_getSupportTlf() { return u""; }
const char16_t* DQC_getZOZOVersjon() { return tilstand().zozoVersjon.c_str(); }

} // extern "C"
