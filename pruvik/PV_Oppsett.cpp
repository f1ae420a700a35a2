// The set-up file "Pv_Siste_Oppsett.cfg": the settings of the last use, as
// twelve lines of UTF-8 text in the set-up folder.
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "PV_Kjoring.h"
#include "PV_Tilstand.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"

using namespace pruvik;

namespace {

// With no set-up folder the bare name is returned, which means the working directory; "/a" and
// "/a/" both give "/a/Pv_Siste_Oppsett.cfg".
std::u16string oppsettNavn() {
    std::u16string katalog = DQC_getOppsettKatalog();
    if (katalog.empty())
        return u"Pv_Siste_Oppsett.cfg";
    if (katalog.back() != u'/')
        katalog += u'/';
    return katalog + u"Pv_Siste_Oppsett.cfg";
}

// Opened for writing, the old contents dropped; the folder is made when missing.
std::FILE* aapneForSkriving(const std::u16string& navn) {
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(navn.c_str(), u"", 1, 0, &feil);
    if (!f) {
        std::error_code ec;
        std::filesystem::create_directories(UT_TilPath(navn).parent_path(), ec);
        f = UT_OpenFile(navn.c_str(), u"", 1, 0, &feil);
    }
    if (!f)
        meldIkkeAapnet(navn);
    return f;
}

// Returns -1 when the opening, a write or the closing fails. fclose counts too, because buffered
// text may reach the disk only there.
int16_t skriv(const std::vector<std::u16string>& linjer) {
    const std::u16string navn = oppsettNavn();
    std::FILE* f = aapneForSkriving(navn);
    if (!f)
        return -1;
    int feil = 0;
    for (const auto& l : linjer)
        feil |= UT_SkrivUtf8(f, l + u"\n", false);
    feil |= std::fclose(f);
    return feil ? -1 : 0;
}

// A run of separators counts as one, so no empty value comes out: "0 1, 0 " gives three values and
// a blank line none.
std::vector<std::u16string> verdier(std::u16string_view linje) {
    std::vector<std::u16string> v;
    std::u16string ord;
    for (char16_t c : linje) {
        if (c == u',' || c == u' ' || c == u'\r' || c == u'\n' || c == u'\t') {
            if (!ord.empty())
                v.push_back(std::move(ord)), ord.clear();
        } else {
            ord += c;
        }
    }
    if (!ord.empty())
        v.push_back(ord);
    return v;
}

// The leading number of a value, 0 when it has none (as the C library reads it).
template <class T>
T tall(const std::u16string& verdi) {
    // The callers pass values already split by verdier, so there is no leading blank to stop
    // from_chars. It takes no plus sign either, so that is stepped over: "+20" gives 20. A number
    // out of range for T leaves t at 0.
    const std::string s = plat::toUtf8(verdi);
    T t{};
    auto start = s.data();
    if (*start == '+')
        ++start;
    std::from_chars(start, s.data() + s.size(), t);
    return t;
}

// Takes over the open file and closes it in the destructor, so the many early returns of
// DQC_getOppsett need no closing of their own.
class Leser {
public:
    explicit Leser(std::FILE* f) : f_(f) {}
    ~Leser() { std::fclose(f_); }
    // A last line without a line end is still delivered: false needs a failed read, an empty line
    // and the end of the file together.
    bool neste(std::u16string& linje) {
        if (UT_LesLinjeStreng(f_, linje) != 0 && linje.empty() && std::feof(f_))
            return false;
        if (linje.size() > 253)
            linje.resize(253);
        while (!linje.empty() && (linje.back() == u'\r' || linje.back() == u'\n'))
            linje.pop_back();
        return true;
    }

private:
    std::FILE* f_;
};

} // namespace

extern "C" {

int16_t DQC_createOppsettfil() {
    return skriv({VERSJON, u"[KXTELL_KATALOG]", u"[DEF_KATALOG]", u"[PRODUKT_KATALOG]",
                  u"[PRODUKTGRUPPE]", u"0 0 0 0 0 0 0 0 0 0 ", u"0.0", u"0.0", u"20000", u"1",
                  u"[ZOZOFIL]", u"[PRODUKT]"});
}

// The lines must stand in the order DQC_getOppsett reads them. A file name of at most 4 characters
// or a product of at most 1 is replaced by its bracketed name, so that the line is not left blank.
int16_t DQC_setOppsett() {
    auto& t = tilstand();
    std::u16string opsjoner;
    for (int i = 0; i < 10; ++i)
        opsjoner += UT_Fmt(u"%d ", int(DQC_getOpsjon(i)));
    return skriv({VERSJON, DQC_getKxTellKatalog(), DQC_getDefKatalog(), DQC_getProduktKatalog(),
                  t.produktgruppeFil, opsjoner, UT_Fmt(u"%f", t.sokeradiusKnutepktkontroll),
                  UT_Fmt(u"%f", t.sokeradiusDblGeometri), UT_Fmt(u"%d", int(t.makspkt)),
                  UT_Fmt(u"%d", int(t.rkForKontroller)),
                  t.zozoFil.size() > 4 ? t.zozoFil : std::u16string(u"[ZOZOFIL]"),
                  t.produkt.size() > 1 ? t.produkt : std::u16string(u"[PRODUKT]")});
}

int16_t DQC_getOppsett(int medZozoFil) {
    auto& t = tilstand();
    const std::u16string navn = oppsettNavn();
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(navn.c_str(), u"", 0, 1, &feil);
    if (!f) {
        meldIkkeAapnet(navn);
        return -1;
    }
    Leser les(f);
    std::u16string l;
    if (!les.neste(l))
        return -1;
    if (l != VERSJON)
        return -2;
    if (!les.neste(l)) return -1;
    DQC_setKxTellKatalog(l.c_str());
    if (!les.neste(l)) return -1;
    DQC_setDefKatalog(l.c_str());
    if (!les.neste(l)) return -1;
    DQC_setProduktKatalog(l.c_str());
    if (!les.neste(l)) return -1;
    DQC_setProduktgruppeFil(l.c_str());

    if (!les.neste(l)) return -1;
    const auto v = verdier(l);
    if (v.empty())
        return -1;
    // Options without a value keep their state: with five values, 5 to 9 are untouched. A zero in
    // the eleventh place or later turns messages on.
    for (size_t i = 0; i < v.size(); ++i) {
        const bool paa = tall<long>(v[i]) != 0;
        if (i >= 10) {
            if (!paa)
                t.meldinger = 1;
        } else if (paa) {
            DQC_setOpsjon(static_cast<int>(i));
        } else {
            DQC_resetOpsjon(static_cast<int>(i));
        }
    }
    if (v.size() == 8) {
        // The older layout had no options 3 and 6: move the others up.
        const int16_t gml[8] = {DQC_getOpsjon(0), DQC_getOpsjon(1), DQC_getOpsjon(2),
                                DQC_getOpsjon(3), DQC_getOpsjon(4), DQC_getOpsjon(5),
                                DQC_getOpsjon(6), DQC_getOpsjon(7)};
        // The old values were copied to gml first because targets and sources overlap: option 5 is
        // overwritten from old 4, while old 5 still has to reach 7. Old 3 ends in 4 and old 7 in
        // 9.
        const std::pair<int, int> flytt[] = {{9, 7}, {8, 6}, {7, 5}, {5, 4}, {4, 3}};
        for (auto [til, fra] : flytt)
            gml[fra] ? DQC_setOpsjon(til) : DQC_resetOpsjon(til);
        DQC_resetOpsjon(3);
        DQC_resetOpsjon(6);
        t.meldinger = 1;
    }

    auto forste = [&](std::u16string& verdi) {
        if (!les.neste(l))
            return false;
        const auto vv = verdier(l);
        if (vv.empty())
            return false;
        verdi = vv.front();
        return true;
    };
    std::u16string verdi;
    if (!forste(verdi)) return -1;
    DQC_setSokeradiusKnutepktkontroll(tall<double>(verdi));
    if (!forste(verdi)) return -1;
    DQC_setSokeradiusDblGeometri(tall<double>(verdi));
    if (!forste(verdi)) return -1;
    DQC_setMakspkt(tall<int32_t>(verdi));
    if (!forste(verdi)) return -1;
    DQC_setRkForKontroller(tall<int>(verdi));

    t.zozoFil.clear();
    if (!les.neste(l))
        l = u"[ZOZOFIL]";
    // The line has been read whatever medZozoFil says, so that the next one read is the product.
    if (medZozoFil == 1)
        DQC_setZozoFil(l.c_str());
    // Line 12 names the product; it applies only with a product-group file.
    if (les.neste(l) && !t.produktgruppeFil.empty())
        DQC_setProdukt(l.c_str());
    return 0;
}

} // extern "C"
