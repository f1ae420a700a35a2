// Products: the product-group file, choosing a product, and the definition
// list file that a product names.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Kjoring.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"

using namespace pruvik;

namespace {

std::u16string medSkille(std::u16string katalog) {
    if (!katalog.empty() && katalog.back() != u'/')
        katalog += u'/';
    return katalog;
}

// The fields of a product line, split at blanks and commas.
std::vector<std::u16string> felt(std::u16string_view linje) {
    std::vector<std::u16string> v;
    std::u16string ord;
    for (char16_t c : linje) {
        if (c == u' ' || c == u',' || c == u'\t' || c == u'\r' || c == u'\n') {
            if (!ord.empty())
                v.push_back(std::move(ord)), ord.clear();
        } else {
            ord += c;
        }
    }
    if (!ord.empty())
        v.push_back(std::move(ord));
    return v;
}

// Product line i of the product-group file; false when the file cannot be
// opened (the open message is sent) or has fewer lines.
bool produktLinje(int i, std::u16string& linje, bool* aapnet = nullptr) {
    // The file is opened and read from its start on each call, so nothing is kept between calls
    // and a change of folder or group file in the state takes effect at once. Stepping through n
    // lines therefore costs n openings.
    const auto& t = tilstand();
    const std::u16string navn = medSkille(t.produktKatalog.empty() ? std::u16string()
                                                                   : std::u16string(DQC_getProduktKatalog())) +
                                t.produktgruppeFil;
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(navn.c_str(), u"", 0, 1, &feil);
    if (aapnet)
        *aapnet = f != nullptr;
    if (!f) {
        meldIkkeAapnet(navn);
        return false;
    }
    bool funnet = false;
    // A negative i skips the loop and gives false. On success linje holds line i, counted from 0
    // and cut to 253 characters; blank lines are counted too.
    for (int n = 0; i >= 0; ++n) {
        if (UT_LesLinjeStreng(f, linje) != 0 && linje.empty() && std::feof(f))
            break;
        if (linje.size() > 253)
            linje.resize(253);
        if (n == i) {
            funnet = true;
            break;
        }
    }
    std::fclose(f);
    return funnet;
}

// The position of the key in the table of kontrollKode is the code. The comparison is exact, so
// case matters.
int kodeForNokkel(std::u16string_view nokkel) {
    for (int kode = 0; kode < ANT_KONTROLLKODER; ++kode) {
        std::u16string n;
        for (const char* p = kontrollKode(kode).nokkel; *p; ++p)
            n += static_cast<char16_t>(*p);
        if (n == nokkel)
            return kode;
    }
    return 0;   // an unknown key counts as all controls
}

// The product line found by the last first call of DQC_getProduktOgKontroller.
std::vector<std::u16string> funnetLinje;
// Index in funnetLinje of the key that the next follow-up call of DQC_getProduktOgKontroller
// gives.
size_t nesteNokkel = 0;
std::u16string kortnavnBuffer;

} // namespace

namespace pruvik {

// Cuts a comment that begins with "!" outside quotes, makes tabs blanks and drops the line end. An
// example: DEF "A!B" ! x becomes DEF "A!B" with one blank left at the end, which callers that need
// the bare name must trim.
std::u16string definisjonsLinje(std::u16string linje) {
    bool anf = false;
    for (size_t i = 0; i < linje.size(); ++i) {
        if (linje[i] == u'"')
            anf = !anf;
        else if (linje[i] == u'!' && !anf) {
            linje.resize(i);
            break;
        }
    }
    for (auto& c : linje)
        if (c == u'\t')
            c = u' ';
    while (!linje.empty() && (linje.back() == u'\r' || linje.back() == u'\n'))
        linje.pop_back();
    return linje;
}

// An empty name passes, which DQC_setProdukt relies on when the head gives no version. Single dots
// are allowed, so "4.5" passes, while "..x" and "a/b" do not.
bool qc_trygtProduktnavn(std::u16string_view navn) {
    if (navn.starts_with(u".."))
        return false;
    for (char16_t c : navn)
        if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// After this a follow-up call of DQC_getProduktOgKontroller gives -1, and a pointer from
// DQC_getProduktKortnavn can no longer be used for the name.
void nullstillProdukt() {
    funnetLinje.clear();
    nesteNokkel = 0;
    kortnavnBuffer.clear();
}

// Leading blanks are skipped by hand because from_chars does not skip them. Reading stops at the
// first character that does not belong to the number; with no number the result is 0.0.
double zozoVersjonsTall() {
    const std::string v = plat::toUtf8(tilstand().zozoVersjon);
    double d = 0.0;
    const char* p = v.data();
    while (p < v.data() + v.size() && *p == ' ')
        ++p;
    std::from_chars(p, v.data() + v.size(), d);
    return d;
}

// A definition file set in the state goes before the list name of the product and never gets a
// version ending. A name without a slash is placed in the product folder, one with a slash is used
// as it stands.
std::u16string defListeFil(bool medVersjon, double versjon) {
    const auto& t = tilstand();
    const std::u16string& navn = t.definisjonsfil.empty() ? t.defListeNavn : t.definisjonsfil;
    std::u16string n = navn;
    for (auto& c : n)
        if (c == u'\\')
            c = u'/';
    std::u16string full = n.find(u'/') != std::u16string::npos
                              ? n
                              : medSkille(DQC_getProduktKatalog()) + n;
    const auto skille = n.find_last_of(u'/');
    const auto punkt = n.find_last_of(u'.');
    // A dot counts as an ending only after the last slash: "a.b/DEF_X" has none, "a/DEF_X.45" has
    // one.
    const bool harEndelse = punkt != std::u16string::npos &&
                            (skille == std::u16string::npos || punkt > skille);
    if (medVersjon && t.definisjonsfil.empty() && !harEndelse) {
        double d = versjon == 0.0 ? 4.5 : versjon;
        // The product standard of the head may carry its own version.
        const std::u16string& pv = hodeInfo().produktVersjon;
        double pvd = 0.0;
        if (t.produktspek && qc_lesDesimal(pv, pvd) && pvd > 0.0)
            d = pvd;
        // The version times 100 becomes the ending, and a zero in the third digit is dropped: 4.5
        // gives ".450" and then ".45", while 4.51 stays ".451".
        std::u16string e = UT_Fmt(u".%3.lf", d * 100.0);
        if (e.size() > 3 && e[3] == u'0')
            e.resize(3);
        // A version text of eight characters or more is used whole instead of the number, so
        // "20200101" gives ".20200101".
        if (t.produktspek && pv.size() > 7)
            e = u"." + pv;
        full += e;
    }
    return full;
}

namespace {

// The product in the product groups of one folder: its ".ini" files are
// tried in name order.
bool sokProduktgruppe(const std::filesystem::path& katalog, const std::u16string& produkt) {
    std::vector<std::filesystem::path> filer;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(katalog, ec)) {
        const std::u16string ext = UT_StoreBokstaverStreng(UT_FraPath(e.path().extension()));
        if (ext == u".INI" && e.is_regular_file(ec))
            filer.push_back(e.path());
    }
    std::sort(filer.begin(), filer.end());
    // The folder and the group file are put in the shared state because DQC_getProduktKortnavn
    // finds its file there. When nothing matches they stay at the last ones tried, and the caller
    // has to put the old ones back.
    DQC_setProduktKatalog(UT_FraPath(katalog).c_str());
    for (const auto& f : filer) {
        DQC_setProduktgruppeFil(UT_FraPath(f.filename()).c_str());
        for (int i = 0;; ++i) {
            // Null comes at the end of the file, when it cannot be opened and at a line without
            // fields, so a blank line ends the search in this file.
            const char16_t* kort = DQC_getProduktKortnavn(i);
            if (!kort)
                break;
            if (produkt == kort) {
                DQC_setProdukt(produkt.c_str());
                return true;
            }
        }
    }
    return false;
}

} // namespace

} // namespace pruvik

extern "C" {

// Reads the product from the head of the input file and looks for it in the product groups below
// the definition folder. Returns 0 when bruk is off, a negative value on failure and otherwise the
// status of qc_startGrupper. t.produktspek is set before anything can fail and stays set
// afterwards.
int16_t DQC_useProduktspek(const char16_t* fil, int bruk, int meldinger) {
    if (!bruk)
        return 0;
    auto& t = tilstand();
    t.produktspek = 1;
    std::u16string navn = fil ? fil : u"";
    if (!settSti(t.zozoFil, navn.c_str()))
        return -1;
    if (navn.find(u'.') == std::u16string::npos)
        navn += u".SOS";
    navn = UT_UtvidSti(navn);
    Strom s = qc_stromAapneZozo(navn);
    if (!s)
        return -1;
    // The character set has to be known before qc_startGrupper reads text from the stream.
    if (const Tegntabell* tab = qc_hodeTegnsettTabell(*s))
        s->tabell = tab;
    // The group reader works on a shared current stream. The caller's stream is put back before s
    // is let go, or the reader would be left with a pointer to a closed one.
    TekstStrom* forrige = gruppeStrom();
    settGruppeStrom(s.get());
    const int16_t status = qc_startGrupper();
    settGruppeStrom(forrige);
    gruppe().slutt = true;
    s.reset();
    if (status < 0)
        return status;
    const std::u16string produkt = hodeInfo().produkt;
    const bool melde = meldinger && t.meldinger;
    if (produkt.empty()) {
        if (melde)
            sendMelding(zozoVersjonsTall() >= 4.5
                            ? u"..OBJEKTKATALOG er ikke definert i hode(.HODE) i ZOZO-filen."
                            : u"...PRODUKTSPEK er ikke definert i hode(.HODE) i ZOZO-filen.",
                        MT_DEFINISJON);
        return -1;
    }
    // Kept because sokProduktgruppe overwrites both while it tries folders; they are restored
    // below when no group has the product.
    const std::u16string gruppefil = t.produktgruppeFil, katalog = t.produktKatalog;
    std::vector<std::filesystem::path> grupper;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(UT_TilPath(DQC_getDefKatalog()), ec))
        if (e.is_directory(ec) && !e.path().has_extension())
            grupper.push_back(e.path());
    // Directory order is unspecified, so sorting decides which group wins when several name the
    // same product.
    std::sort(grupper.begin(), grupper.end());
    for (const auto& g : grupper) {
        if (sokProduktgruppe(g, produkt)) {
            if (melde)
                sendMelding(UT_Fmt(u"Produkt %s funnet i følgende produktgruppe: %s.", produkt,
                                   t.produktgruppeFil),
                            MT_DEFINISJON);
            return status;
        }
    }
    if (melde)
        sendMelding(UT_Fmt(u"Produktet %s finnes ikke i noen produktgruppe på denne katalogen.", produkt),
                    MT_DEFINISJON);
    t.produktgruppeFil = gruppefil;
    t.produktKatalog = katalog;
    return -1;
}

int16_t DQC_useProduktspek2(const char16_t* fil, int bruk) { return DQC_useProduktspek(fil, bruk, 1); }


// Only the first field counts. Returns -1 for no product, for the placeholder "[PRODUKT]" of the
// set-up file and for a refused name; t.produkt and t.defListeNavn then keep their old values.
int16_t DQC_setProdukt(const char16_t* tekst) {
    std::u16string_view s = tekst ? tekst : u"";
    if (s == u"[PRODUKT]")
        s = {};
    const auto f = felt(s);
    if (f.empty())
        return -1;
    auto& t = tilstand();
    // The name and the head's version become parts of a file name: one that
    // could lead out of the product folder is refused as an unknown product.
    const std::u16string& versjon = hodeInfo().produktVersjon;
    if (!qc_trygtProduktnavn(f.front()) || (t.produktspek && !qc_trygtProduktnavn(versjon)) ||
        !passerSti(u"DEF_" + f.front())) {
        sendMelding(UT_Fmt(u"Ulovlig produkt: %s %s", f.front(), t.produktspek ? versjon : std::u16string()),
                    MT_DEFINISJON);
        return -1;
    }
    t.produkt = f.front();
    t.defListeNavn = t.produkt == u"*ALLE_PRODUKTER" ? std::u16string(u"DEFFILER") : u"DEF_" + t.produkt;
    if (!t.produktspek)
        return 0;
    // With the product standard named in the head, the list file may name
    // the product-group file.
    const std::u16string liste = defListeFil(true, zozoVersjonsTall());
    int16_t feil = 0;
    std::FILE* fil = UT_OpenFile(liste.c_str(), u"", 0, 1, &feil);
    // A list file that cannot be opened is no error: the product is already set, and the
    // product-group file stays as it was.
    if (!fil)
        return 0;
    std::u16string linje;
    bool iIni = false;
    while (!(UT_LesLinjeStreng(fil, linje) != 0 && linje.empty() && std::feof(fil))) {
        linje = definisjonsLinje(linje);
        if (!iIni) {
            iIni = UT_StoreBokstaverStreng(linje) == u"[INIFIL]";
            continue;
        }
        if (!linje.empty() && linje.front() == u'[')
            break;
        UT_TrimHoyre(linje, u" ");   // a comment leaves a blank a file name cannot keep
        // Each filled line of the section sets the file again, so the last one before the next "["
        // line stands. The name is put in upper case.
        if (!linje.empty())
            DQC_setProduktgruppeFil(UT_StoreBokstaverStreng(linje).c_str());
    }
    std::fclose(fil);
    return 0;
}

const char16_t* DQC_getProdukt() { return tilstand().produkt.c_str(); }

// The pointer is to one shared buffer and holds the name only until the next successful call; copy
// the text to keep it.
const char16_t* DQC_getProduktKortnavn(int i) {
    std::u16string linje;
    if (!produktLinje(i, linje))
        return nullptr;
    const auto f = felt(linje);
    if (f.empty())
        return nullptr;
    kortnavnBuffer = f.front();
    return kortnavnBuffer.c_str();
}

// The caller owns the returned memory, which comes from malloc and must be released with free.
// Fields "A" and "1" give "A  1", and a line with fewer than two fields gives null.
char16_t* DQC_getProduktNavn(int i) {
    std::u16string linje;
    if (!produktLinje(i, linje))
        return nullptr;
    const auto f = felt(linje);
    if (f.size() < 2)
        return nullptr;
    const std::u16string navn = f[0] + u"  " + f[1];
    auto* ut = static_cast<char16_t*>(std::malloc((navn.size() + 1) * sizeof(char16_t)));
    if (!ut)
        return nullptr;
    std::memcpy(ut, navn.c_str(), (navn.size() + 1) * sizeof(char16_t));
    return ut;
}

// A call with forste set finds the line whose first two fields match navn and gives the code of
// its first key; calls with forste 0 then give the rest. For "A 1 K1 K2" that is K1, K2 and then
// -1. The position is shared, so two walks cannot be mixed.
int DQC_getProduktOgKontroller(const char16_t* navn, int forste) {
    if (!forste) {
        if (nesteNokkel >= funnetLinje.size())
            return -1;
        return kodeForNokkel(funnetLinje[nesteNokkel++]);
    }
    funnetLinje.clear();
    nesteNokkel = 0;
    const auto sokt = felt(navn ? navn : u"");
    if (sokt.size() < 2)
        return -1;
    std::u16string linje;
    for (int i = 0;; ++i) {
        bool aapnet = false;
        // The open flag tells the two failures apart: -1 means that no line matched, -99 that the
        // file could not be opened.
        if (!produktLinje(i, linje, &aapnet))
            return aapnet ? -1 : -99;
        auto f = felt(linje);
        if (f.size() >= 2 && f[0] == sokt[0] && f[1] == sokt[1]) {
            if (f.size() < 3)
                return -1;
            funnetLinje.assign(f.begin() + 2, f.end());
            nesteNokkel = 1;
            return kodeForNokkel(funnetLinje[0]);
        }
    }
}

// Gives 1 when the [INIFIL] section of the list file names the product-group file in use, 0 when
// it does not and -1 when the file cannot be opened.
int16_t DQC_isDefinisjonsfil(const char16_t* fil) {
    std::u16string n = fil ? fil : u"";
    for (auto& c : n)
        if (c == u'\\')
            c = u'/';
    const std::u16string full = n.find(u'/') != std::u16string::npos
                                    ? n
                                    : medSkille(DQC_getProduktKatalog()) + n;
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(full.c_str(), u"", 0, 1, &feil);
    if (!f) {
        if (tilstand().meldinger)
            sendMelding(UT_Fmt(u"Får ikke åpnet filen %s. Rett opp filhodet etter benyttet standard.",
                               full),
                        MT_INFO);
        return -1;
    }
    // Both sides are put in upper case, so the comparison ignores case.
    const std::u16string gruppe = UT_StoreBokstaverStreng(tilstand().produktgruppeFil);
    std::u16string linje;
    bool iIni = false;
    int16_t res = 0;
    while (!(UT_LesLinjeStreng(f, linje) != 0 && linje.empty() && std::feof(f))) {
        linje = UT_StoreBokstaverStreng(definisjonsLinje(linje));
        if (!iIni) {
            iIni = linje == u"[INIFIL]";
            continue;
        }
        if (!linje.empty() && linje.front() == u'[')
            break;
        UT_TrimHoyre(linje, u" ");
        if (!linje.empty() && linje == gruppe) {
            res = 1;
            break;
        }
    }
    std::fclose(f);
    return res;
}

} // extern "C"
