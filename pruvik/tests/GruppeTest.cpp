#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Folders.h"
#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Kjoring.h"
#include "PV_Register.h"
#include "PV_Tilstand.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"

namespace fs = std::filesystem;
using namespace pruvik;

namespace {

struct GruppeOpptak {
    std::vector<std::pair<std::string, int>> meldinger;
};
void gruppeFremdrift(void* data, const char16_t* tekst, int type, double) {
    static_cast<GruppeOpptak*>(data)->meldinger.emplace_back(plat::toUtf8(tekst), type);
}

class PruvikGruppe : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvgruppe");
        DQC_setFremdrift(gruppeFremdrift, &opptak_);
        tilstand().meldinger = 1;
    }
    void TearDown() override {
        settGruppeStrom(nullptr);
        strom_.reset();
        DQC_setFremdrift(nullptr, nullptr);
        tilstand().meldinger = 0;
        fs::remove_all(mappe_);
    }
    // Opens text in ISO 8859-10 bytes (given as UTF-8 here) as the group stream.
    // A curve of that many points read as the group.
    void lesLangKurve(int punkter);
    void aapne(const std::string& utf8) {
        std::string bytes;
        for (char16_t c : plat::fromUtf8(utf8))
            bytes += static_cast<char>(c);
        std::ofstream(mappe_ / "data.sos", std::ios::binary) << bytes;
        strom_ = qc_stromAapne(plat::fromUtf8((mappe_ / "data.sos").string()), &qc_tegnTabell(7));
        ASSERT_TRUE(strom_);
        settGruppeStrom(strom_.get());
    }
    bool harMelding(const std::string& tekst, int type) const {
        for (const auto& [t, k] : opptak_.meldinger)
            if (k == type && t.find(tekst) != std::string::npos)
                return true;
        return false;
    }
    fs::path mappe_;
    GruppeOpptak opptak_;
    Strom strom_;
};

const char* GRUPPE_HODE =
    ".HODE\n..TEGNSETT ISO8859-10\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
    "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 10 20\n...MAX-NØ 1000 2000\n..ZOZO-VERSJON 4.0\n"
    "..ZOZO-NIVÅ 6\n..PRODUKTSPEK\n...PRODUKTSPEK FKBVEG 4.01 A B\n"
    "..KVALITET 82 100 0\n..RART 1\n";

void PruvikGruppe::lesLangKurve(int punkter) {
    std::string t = std::string(GRUPPE_HODE) + ".KURVE 1:\n..NØ\n";
    for (int i = 0; i < punkter; ++i)
        t += "1 2\n";
    aapne(t);
    qc_startGrupper();
    qc_lesGruppeTekst();
}

TEST_F(PruvikGruppe, HeadAndGroupsInTextMode) {
    aapne(std::string(GRUPPE_HODE) +
          ".KURVE 12:\n..OBJTYPE Veg\n..ENHET 0.1\n..KVALITET 30 *\n..NØH\n1 2 3\n4 5 -6\n"
          ".PUNKT x:\n..NØ\n1 2 ...KP 1\n.SLUTTMERKE\n");
    ASSERT_EQ(qc_startGrupper(), 0);
    const auto& h = hodeInfo();
    EXPECT_EQ(gruppe().type, GT_HODE);
    EXPECT_EQ(h.tegnsett, 7);
    EXPECT_EQ(h.tegnsettOppgitt, 1);
    EXPECT_EQ(h.versjon, u"4.0");
    EXPECT_EQ(h.nivaa, 4);
    EXPECT_EQ(h.koordsys, 22);
    EXPECT_EQ(h.transparOk, 1);
    EXPECT_EQ(h.omraadeOk, 1);
    EXPECT_DOUBLE_EQ(h.maxOst, 2000);
    EXPECT_DOUBLE_EQ(h.enhet, 0.01);
    // Version 4.0: the catalogue element is not legal, the older product element is.
    EXPECT_TRUE(harMelding("..OBJEKTKATALOG", 12) == false);
    EXPECT_EQ(h.produkt, u"FKBVEG");
    EXPECT_EQ(h.produktVersjon, u"4.01");
    EXPECT_EQ(h.produktTekst, u"FKBVEG 4.01 A B ");
    EXPECT_EQ(gruppe().hodeKvalitet.maalemetode, u"82");
    EXPECT_EQ(gruppe().hodeKvalitet.noyaktighet, 100);

    ASSERT_EQ(qc_lesGruppeTekst(), 0);
    const auto& g = gruppe();
    EXPECT_EQ(g.navn, u"KURVE");
    EXPECT_EQ(g.type, GT_KURVE);
    EXPECT_EQ(g.serienr, 12);
    EXPECT_DOUBLE_EQ(g.enhet, 0.1);
    EXPECT_EQ(g.antallPunkter, 2);
    EXPECT_EQ(g.antallElementer, 4);
    EXPECT_EQ(g.koordinatFlagg & 0x22, 0x22);
    EXPECT_EQ(g.flagg & 0x02, 0x02);
    auto k = qc_hentKvalitet(3);
    EXPECT_EQ(k.maalemetode, u"30");
    EXPECT_EQ(k.noyaktighet, -1);
    EXPECT_EQ(k.synbarhet, u"*");

    ASSERT_EQ(qc_lesGruppeTekst(), 0);
    EXPECT_EQ(gruppe().serienr, 0);
    EXPECT_EQ(gruppe().flagg & 0x05, 0x05);
    EXPECT_EQ(qc_hentKvalitet(3).maalemetode, u"82");   // from the head

    ASSERT_EQ(qc_lesGruppeTekst(), 0);
    EXPECT_EQ(gruppe().type, GT_SLUTT);
    EXPECT_TRUE(gruppe().slutt);
    EXPECT_EQ(gruppe().hoyesteSerienr, 12);
}

// The unit and the GAVLO flag of a group: the first element of each name
// outside quotes, its first value; a group flagged "S..." is passed over (2).
TEST_F(PruvikGruppe, UnitAndGavloFlagOfAGroup) {
    aapne(std::string(GRUPPE_HODE) +
          ".KURVE 1:\n..NAVN \"a ..ENHET 5\"\n..GAVLO-FLAGG Slett\n..ENHET 0.1\n..ENHET 0.5\n..NØ\n1 2\n"
          ".KURVE 2:\n..GAVLO-FLAGG X\n..ENHET\n..NØ\n1 2\n"
          ".KURVE 3:\n..ENHET 0.2 ..GAVLO-FLAGG S\n..NØ\n1 2\n"
          ".KURVE 4:\n..ENHETEN 0.3\n..GAVLO-FLAGGET S\n..NØ\n1 2\n.SLUTT\n");
    ASSERT_EQ(qc_startGrupper(), 0);
    struct Forventet {
        int16_t r;
        double enhet;
    };
    for (const Forventet& f : {Forventet{2, 0.1}, Forventet{0, -1.0}, Forventet{2, 0.2}, Forventet{0, -1.0}}) {
        EXPECT_EQ(qc_lesGruppeTekst(), f.r) << gruppe().serienr;
        EXPECT_DOUBLE_EQ(gruppe().enhet, f.enhet) << gruppe().serienr;
    }
}

TEST_F(PruvikGruppe, HeadFaults) {
    struct Tilfelle {
        std::string hode;
        std::string melding;
        int16_t resultat;
    };
    const Tilfelle tilfeller[] = {
        {".HODE\n..ZOZO-NIVÅ 2\n", "..ZOZO-VERSJON: Mangler i filhodet.", -1},
        {".HODE\n..ZOZO-VERSJON 4\n", "..ZOZO-VERSJON: Formateringsfeil.", 0},
        {".HODE\n..ZOZO-VERSJON 4.5\n...PRODUKTSPEK X\n",
         "...PRODUKTSPEK er ikke lovlig informasjon i hode (.HODE) i ZOZO-versjon 4.5.", 0},
        {".HODE\n..ZOZO-VERSJON 4.5\n..OBJEKTKATALOG " + std::string(51, 'A') + "\n",
         "..OBJEKTKATALOG: Kortnavn har mer enn 50 tegn. Benyttes ikke.", 0},
    };
    for (const auto& t : tilfeller) {
        opptak_.meldinger.clear();
        aapne(t.hode + ".SLUTT\n");
        EXPECT_EQ(qc_startGrupper(), t.resultat) << t.hode;
        EXPECT_TRUE(harMelding(t.melding, 12)) << t.melding;
    }
    EXPECT_EQ(hodeInfo().produkt, u"");
    aapne(".HODE\n..ZOZO-VERSJON 4.5\n..OBJEKTKATALOG " + std::string(50, 'A') + " 2.0\n.SLUTT\n");
    qc_startGrupper();
    EXPECT_EQ(hodeInfo().produkt.size(), 50u);
    EXPECT_EQ(hodeInfo().tegnsett, 5);
    EXPECT_EQ(hodeInfo().tegnsettOppgitt, 0);
    EXPECT_EQ(hodeInfo().nivaa, 0);
}

TEST_F(PruvikGruppe, TextUtilities) {
    struct Tall {
        const char16_t* tekst;
        bool ok;
        double verdi;
    };
    for (const auto& t : {Tall{u"1.5E3", true, 1500}, Tall{u" -12", true, -12},
                          Tall{u"1,5", false, 0}, Tall{u"12a", false, 0},
                          Tall{u"2.5D2", true, 2.5}, Tall{u"7 rest", true, 7},
                          // Whole numbers: the short way and the long one meet at 15 digits.
                          Tall{u"+7", true, 7}, Tall{u"-", false, 0}, Tall{u"", false, 0}, Tall{u"  ", false, 0},
                          Tall{u"42\n", true, 42}, Tall{u"12.", true, 12}, Tall{u"12x", false, 0},
                          Tall{u"123456789012345", true, 123456789012345.0},
                          Tall{u"-1234567890123456", true, -1234567890123456.0},
                          Tall{u"12345678901234567890", true, 12345678901234567890.0},
                          // Characters just beside the digits, and digits of other scripts.
                          Tall{u"12/", false, 0}, Tall{u"12:", false, 0}, Tall{u"1\u0660", false, 0},
                          Tall{u"\uFF101", false, 0}, Tall{u"0000000000000001", true, 1},
                          Tall{u"999999999999999 ", true, 999999999999999.0}}) {
        double v = -1;
        EXPECT_EQ(qc_lesDesimal(t.tekst, v), t.ok) << plat::toUtf8(t.tekst);
        EXPECT_DOUBLE_EQ(v, t.verdi);
    }
    int32_t n = 0;
    EXPECT_TRUE(qc_lesHeltall(u"+42", n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(qc_lesHeltall(u"4.2", n));

    TokenListe l = {u".KURVE", u"1:", u"...ORIGO-NØ", u"5", u"...ENHET", u"0.1", u"..NAVN",
                    u"\"a b\"", u"c"};
    EXPECT_EQ(qc_elementVerdi(l, u"..ENHET", 1), u"0.1");
    EXPECT_EQ(qc_elementVerdi(l, u"...ORIGO-NØ", 1), u"5");
    EXPECT_FALSE(qc_elementVerdi(l, u"...ORIGO-NØ", 2));
    EXPECT_EQ(qc_elementVerdi(l, u"..NAVN", 2), u"c");
    EXPECT_EQ(qc_elementVerdi(l, u"..NAVN", 0), u"..NAVN");

    std::u16string k = u"ab \"c!d\" ! rest";
    EXPECT_EQ(qc_kuttKommentar(k), u"ab \"c!d\" ");
    std::u16string nt = u"[\\]{|}";
    EXPECT_EQ(qc_nasjonaleTegn(nt), u"ÆØÅæøå");
    EXPECT_EQ(qc_gruppeType(u"SLUTTX"), GT_SLUTT);
    EXPECT_EQ(qc_gruppeType(u"KURVEN"), -1);
    EXPECT_EQ(qc_nivaa(u"\u00EF\u00BB\u00BF..A"), 2);
}

// The level told from the first character against the whole count, on every
// text of up to five characters of dots, the mark's characters and others.
TEST_F(PruvikGruppe, LevelFromFirstCharacterAsWholeCount) {
    size_t provd = 0;
    pvtest::hverTekst(u".\u00EF\u00BB\u00BFA1", 5, [&](const std::u16string& t) {
        EXPECT_EQ(qc_nivaa(t), qc_nivaaEtterBom(t)) << provd;
        ++provd;
    });
    EXPECT_EQ(provd, 9331u);
    EXPECT_EQ(qc_nivaa(u"\u00EF\u00BB\u00BF...KP"), 3);
    EXPECT_EQ(qc_nivaa(u"\u00EF\u00BB.A"), 0);
    EXPECT_EQ(qc_nivaa(u"...."), 4);
}

// The digits' end found four characters at a time against one at a time, on
// every text of up to seven characters of digits, their neighbours in the
// code table and characters whose low byte is a digit's.
TEST_F(PruvikGruppe, DigitsEndFourAtATimeAsOneByOne) {
    size_t provd = 0;
    pvtest::hverTekst(u"059/:\u0130\uFF10", 7, [&](const std::u16string& t) {
        for (size_t fra = 0; fra <= t.size() && fra < 2; ++fra) {
            size_t ventet = fra;
            while (ventet < t.size() && t[ventet] >= u'0' && t[ventet] <= u'9')
                ++ventet;
            const char16_t* slutt = qc_sifferSlutt(t.data() + fra, t.data() + t.size());
            ASSERT_EQ(static_cast<size_t>(slutt - t.data()), ventet) << provd;
            ++provd;
        }
    });
    EXPECT_GT(provd, 1000000u);
}

// Whole numbers read four digits at a time as the conversion reads them: of
// every length up to 20 digits, with every digit at every place, signs,
// blanks before, and ends of every kind after.
TEST_F(PruvikGruppe, WholeNumbersFourDigitsAtATimeAsTheConversion) {
    size_t provd = 0;
    for (size_t lengde = 1; lengde <= 20; ++lengde)
        for (size_t plass = 0; plass < lengde; ++plass)
            for (char siffer = '0'; siffer <= '9'; ++siffer) {
                std::string tall;
                for (size_t k = 0; k < lengde; ++k)
                    tall += k == plass ? siffer : static_cast<char>('1' + (k * 7 + lengde) % 9);
                double ventet = 0;
                std::from_chars(tall.data(), tall.data() + tall.size(), ventet);
                for (const char* foran : {"", "-", "+", "  "})
                    for (const char* bak : {"", " ", "\n", " x", ".", "x", "/", ":"}) {
                        const std::string tekst = foran + tall + bak;
                        const std::u16string t(tekst.begin(), tekst.end());
                        const bool godtas = std::string_view(bak) != "x" && std::string_view(bak) != "/" &&
                                            std::string_view(bak) != ":";
                        double v = -1, fullt = -2;
                        ASSERT_EQ(qc_lesDesimal(t, v), godtas) << tekst;
                        if (godtas) {
                            ASSERT_EQ(v, std::string_view(foran) == "-" ? -ventet : ventet) << tekst;
                        }
                        // The full reading alone gives the same.
                        ASSERT_EQ(qc_lesDesimalFullt(t, fullt), godtas) << tekst;
                        ASSERT_EQ(std::signbit(fullt), std::signbit(v)) << tekst;
                        ASSERT_EQ(fullt, v) << tekst;
                        ++provd;
                    }
            }
    EXPECT_EQ(provd, 67200u);
}

// The quick reading of whole numbers and the full reading agree on every
// short text of digits, signs, points, exponents, blanks and others.
TEST_F(PruvikGruppe, DecimalsReadQuicklyAsFully) {
    size_t provd = 0;
    pvtest::hverTekst(u"190-+.eD x\n", 5, [&](const std::u16string& t) {
        double a = -1, b = -2;
        const bool ra = qc_lesDesimal(t, a);
        ASSERT_EQ(ra, qc_lesDesimalFullt(t, b)) << plat::toUtf8(t);
        ASSERT_EQ(a, b) << plat::toUtf8(t);
        ASSERT_EQ(std::signbit(a), std::signbit(b)) << plat::toUtf8(t);
        ++provd;
    });
    EXPECT_GT(provd, 100000u);
}

// The element look-up passes the tokens shorter than the name without
// looking in them: no such text holds the name, and the look-up finds the
// same value with short tokens before and after the element.
TEST_F(PruvikGruppe, TextsShorterThanTheNameDoNotHoldIt) {
    const std::u16string_view navn[] = {u"..E", u"E", u"..E ", u"\"E", u". E", u"...E1"};
    size_t provd = 0;
    pvtest::hverTekst(u".E \"\n1", 4, [&](const std::u16string& t) {
        for (const auto n : navn)
            if (n.size() > t.size()) {
                ++provd;
                EXPECT_FALSE(qc_finnesITekst(t, n)) << provd;
            }
    });
    EXPECT_GT(provd, 1000u);
    const TokenListe l = {u".KURVE", u"1:", u"12", u"..ENHET", u"0.01", u"..NØ", u"1", u"2", u"..GAVLO-FLAGG", u"S"};
    EXPECT_EQ(qc_elementVerdi(l, u"..ENHET", 1), u"0.01");
    EXPECT_EQ(qc_elementVerdi(l, u"..GAVLO-FLAGG", 1), u"S");
    EXPECT_FALSE(qc_elementVerdi(l, u"..GAVLO-FLAGGET", 1));
}

// Nor does a text without the name's first character hold it: on every text
// of up to five characters, the element look-up finds what it found by the
// full search, past values with dots, quotes and the name inside others.
TEST_F(PruvikGruppe, TextsWithoutTheNamesFirstCharacterDoNotHoldIt) {
    const std::u16string_view navn[] = {u"..E", u"E", u".E", u"\"E", u"E.", u"1"};
    size_t provd = 0;
    pvtest::hverTekst(u".E \"1x", 5, [&](const std::u16string& kort) {
        // Twice and three times over too, for the longer texts' characters.
        for (const std::u16string& t : {kort, kort + kort, kort + kort + kort}) {
            for (const auto n : navn) {
                const bool holder = qc_finnesITekst(t, n);
                if (t.find(n.front()) == std::u16string::npos) {
                    ++provd;
                    EXPECT_FALSE(holder) << provd;
                }
                const TokenListe l = {u"12", t};
                EXPECT_EQ(qc_elementVerdi(l, n, 0).has_value(), holder && !qc_ord(t).empty())
                    << plat::toUtf8(t) << " " << plat::toUtf8(n);
            }
        }
    });
    EXPECT_GT(provd, 10000u);
    const TokenListe l = {u".KURVE", u"1:", u"12.5", u"x..ENHETx", u"'..ENHET'", u"..ENHETS", u"0.1",
                          u"..ENHET", u"0.01", u"..NØ", u"1", u"2", u"a..GAVLO-FLAGG", u"..GAVLO-FLAGG", u"S"};
    EXPECT_EQ(qc_elementVerdi(l, u"..ENHET", 0), u"..ENHET");
    EXPECT_EQ(qc_elementVerdi(l, u"..ENHET", 1), u"0.01");
    EXPECT_FALSE(qc_elementVerdi(l, u"..ENHET", 2));
    // Held inside a value, which is its own first value.
    EXPECT_EQ(qc_elementVerdi(l, u"..GAVLO-FLAGG", 1), u"a..GAVLO-FLAGG");
    EXPECT_FALSE(qc_elementVerdi(l, u"..OBJTYPE", 1));
}

// The groups as read into the texts of the group before are the groups that
// the tokens give one by one: a group ends before the next name of one dot,
// a parenthesis is split at its blanks and a byte-order mark dropped, over
// groups that grow and shrink, long and illegal tokens, quotes and comments.
TEST_F(PruvikGruppe, GroupsReadInPlaceAsTokenByToken) {
    std::string t = GRUPPE_HODE;
    for (int i = 0; i < 400; ++i) {
        t += (i % 9 == 4 ? "\xC3\xAF\xC2\xBB\xC2\xBF.PUNKT " : ".KURVE ") + std::to_string(i) + ":\n";
        t += i % 5 == 1 ? "..OBJTYPE \"to ord\" ! merknad\n" : "..OBJTYPE Veg\n";
        if (i % 7 == 2)
            t += "..REF (:1 :2\n :3) ( :4 )\n";
        if (i % 11 == 3)
            t += "..NAVN " + std::string(130 + static_cast<size_t>(i % 5), 'x') + " a~b\n";
        if (i % 13 == 6)
            t += "\xC3\xAF\xC2\xBB\xC2\xBF..NØ 1 2\n";
        t += "..NØ\n";
        const int punkter = i % 3 == 0 ? 40 : i % 3 == 1 ? 1 : 12;
        for (int k = 0; k < punkter; ++k)
            t += std::to_string(660000000 + i * 100 + k) + " " + std::to_string(50000000 + k) + "\n";
    }
    t += ".SLUTT\n";
    // The groups token by token.
    aapne(t);
    std::vector<TokenListe> ventet;
    {
        auto del = [](std::u16string_view o, TokenListe& l) {
            if (!o.starts_with(u'(')) {
                if (o.starts_with(BOM_TEGN))
                    o.remove_prefix(BOM_TEGN.size());
                l.emplace_back(o);
                return;
            }
            std::u16string ord;
            for (char16_t c : o) {
                if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f') {
                    if (!ord.empty())
                        l.push_back(ord);
                    ord.clear();
                } else {
                    ord += c;
                }
            }
            if (!ord.empty())
                l.push_back(ord);
        };
        OrdType o;
        std::optional<std::u16string> neste;
        bool slutt = false;
        while (!slutt) {
            TokenListe l;
            if (neste)
                del(*neste, l);
            else if (qc_nesteOrd(*strom_, o))
                del(o.tekst, l);
            else
                break;
            neste.reset();
            for (;;) {
                if (!qc_nesteOrd(*strom_, o)) {
                    slutt = true;
                    break;
                }
                if (o.type == 1 && o.nivaa == 1) {
                    neste = o.tekst;
                    break;
                }
                del(o.tekst, l);
            }
            ventet.push_back(std::move(l));
        }
    }
    ASSERT_GT(ventet.size(), 300u);
    aapne(t);
    ASSERT_EQ(qc_startGrupper(), 0);
    size_t n = 0;
    for (;;) {
        ASSERT_LT(n, ventet.size());
        ASSERT_EQ(gruppe().tokens, ventet[n]) << n;
        ++n;
        if (gruppe().slutt)
            break;
        qc_lesGruppeTekst();
    }
    EXPECT_EQ(n, ventet.size());
    EXPECT_EQ(gruppe().type, GT_SLUTT);
}

// The name search with its quick no finds what the plain search finds: the
// name at any place outside quotes, followed by the end, a blank or a line
// feed, on every short text and on texts of it repeated.
TEST_F(PruvikGruppe, NameSearchAsThePlainSearch) {
    auto plain = [](std::u16string_view t, std::u16string_view n) {
        if (n.empty())
            return false;
        for (size_t p = t.find(n); p != std::u16string_view::npos; p = t.find(n, p + 1)) {
            const size_t e = p + n.size();
            if ((e == t.size() || t[e] == u' ' || t[e] == u'\n') && qc_utenforSitat(t, p))
                return true;
        }
        return false;
    };
    const std::u16string_view navn[] = {u"..E", u"E", u".E", u"\"E", u"E.", u"1", u"E E", u"", u"..E\n"};
    size_t provd = 0, funnet = 0;
    pvtest::hverTekst(u".E \"1'\n", 5, [&](const std::u16string& kort) {
        for (const std::u16string& t : {kort, kort + u"x" + kort, kort + kort + kort + kort}) {
            for (const auto n : navn) {
                ++provd;
                const bool holder = plain(t, n);
                funnet += holder;
                ASSERT_EQ(qc_finnesITekst(t, n), holder) << plat::toUtf8(t) << " " << plat::toUtf8(n);
            }
        }
    });
    EXPECT_GT(provd, 200000u);
    EXPECT_GT(funnet, 10000u);
}

TEST_F(PruvikGruppe, ProgressOfLongGroups) {
    lesLangKurve(1600);
    opptak_.meldinger.clear();
    EXPECT_TRUE(qc_gruppeToken(3000));
    int antall = 0;
    for (const auto& [tekst, type] : opptak_.meldinger)
        antall += type == 11;
    EXPECT_EQ(antall, 3);
    EXPECT_EQ(gruppe().antallPunkter, 1600);
    // Token after token, and again from the start: a text at each multiple
    // of 1000, with the label, and none between them.
    for (int gang = 0; gang < 2; ++gang) {
        opptak_.meldinger.clear();
        size_t i = 0;
        while (qc_gruppeTokenMedTekst(i, u"Område"))
            ++i;
        EXPECT_EQ(i, gruppe().tokens.size());
        std::vector<std::string> tekster;
        for (const auto& [tekst, type] : opptak_.meldinger)
            if (type == 11)
                tekster.push_back(tekst);
        EXPECT_EQ(tekster, (std::vector<std::string>{": Innholdssjekk(Område): antall koordinater: 500 ",
                                                     ": Innholdssjekk(Område): antall koordinater: 1000 ",
                                                     ": Innholdssjekk(Område): antall koordinater: 1500 "}))
            << gang;
    }
}

// The walk's access against the labelled access alone: the same tokens, the
// same progress texts in the same order and the same marker after, for walks
// token by token, with steps and jumps over multiples of 1000, backwards, past
// the end and with the access of another label between.
TEST_F(PruvikGruppe, WalkAccessAsLabelledAccess) {
    lesLangKurve(2600);
    const size_t n = gruppe().tokens.size();
    ASSERT_GT(n, 5000u);
    struct Steg {
        size_t i;
        bool annen;   // through the access of another label
    };
    auto fra = [](size_t start, size_t steg, size_t slutt) {
        std::vector<Steg> v;
        for (size_t i = start; i <= slutt; i += steg)
            v.push_back({i, false});
        return v;
    };
    std::vector<Steg> hopp = {{1, false},    {999, false},  {1001, false}, {1999, false}, {2500, false},
                              {3000, false}, {4001, false}, {5000, false}, {10, false},   {2000, false},
                              {2001, false}, {n - 1, false}, {n, false},   {n + 1000 - n % 1000, false}};
    std::vector<Steg> blandet;
    for (size_t i = 0; i < 4200; ++i)
        blandet.push_back({i, i % 500 == 7 || (i >= 1990 && i < 2010 && i % 3 == 0)});
    blandet.push_back({3000, true});
    blandet.push_back({3001, false});
    const std::vector<std::vector<Steg>> ganger = {fra(0, 1, n + 2), fra(1, 2, n), fra(3, 7, n),
                                                   fra(0, 1000, n + 1000), hopp, blandet};
    struct Spor {
        std::vector<std::string> hendelser;
        size_t posisjon = 0;
        const TokenListe* liste = nullptr;
    };
    auto kjor = [&](const std::vector<Steg>& gang, bool medGang, bool fraStart) {
        if (fraStart)
            qc_tekstMarkor() = {};
        opptak_.meldinger.clear();
        Spor s;
        Tekstgang token(u"Område");
        for (const Steg& st : gang) {
            const std::u16string* p = st.annen   ? qc_gruppeTokenMedTekst(st.i, u"Annen")
                                      : medGang ? token(st.i)
                                                : qc_gruppeTokenMedTekst(st.i, u"Område");
            s.hendelser.push_back(p ? std::to_string(p - gruppe().tokens.data()) : std::string("-"));
            for (const auto& [tekst, type] : opptak_.meldinger)
                s.hendelser.push_back(tekst + "/" + std::to_string(type));
            opptak_.meldinger.clear();
        }
        s.posisjon = qc_tekstMarkor().posisjon;
        s.liste = qc_tekstMarkor().liste;
        return s;
    };
    long tekster = 0;
    for (size_t k = 0; k < ganger.size(); ++k)
        for (bool fraStart : {true, false}) {
            // The second time from where the first left the marker.
            const Tokenmarkor foer = qc_tekstMarkor();
            const Spor vanlig = kjor(ganger[k], false, fraStart);
            if (!fraStart)
                qc_tekstMarkor() = foer;
            const Spor gang = kjor(ganger[k], true, fraStart);
            EXPECT_EQ(gang.hendelser, vanlig.hendelser) << k << " " << fraStart;
            EXPECT_EQ(gang.posisjon, vanlig.posisjon) << k << " " << fraStart;
            EXPECT_EQ(gang.liste, vanlig.liste) << k << " " << fraStart;
            tekster += std::count_if(vanlig.hendelser.begin(), vanlig.hendelser.end(),
                                     [](const std::string& h) { return h.find('/') != std::string::npos; });
        }
    // The walks passed multiples of 1000 with texts.
    EXPECT_GT(tekster, 20);
}

TEST_F(PruvikGruppe, RegisterAndMessageFile) {
    const auto kov = mappe_ / "a.sos";
    ASSERT_EQ(qc_aapneMeldingsfil(plat::fromUtf8(kov.string()), u".kov"), 0);
    ASSERT_EQ(qc_aapneFeilfil(), 0);
    qc_leggTilFil(u"/data/a.sos");
    qc_registrerForGruppe(7, 2004, u"3", 8, 0);
    qc_registrerForGruppe(5, 2004, u"1", 8, 0);
    qc_registrerForGruppe(7, 2004, u"2", 8, 0);
    qc_registrerForGruppe(5, 3001, u"x", 9, 4);
    qc_registrerFeil(1000, u"", 0);
    EXPECT_EQ(qc_antallFeil(8), 3);
    EXPECT_EQ(qc_antallFeil(40), 5);
    EXPECT_EQ(qc_tellFeil(8), 3);   // groups 7, 5, 7
    MeldingPost p;
    qc_spolTilbake();
    ASSERT_EQ(qc_lesFeilpost(p), 1);
    EXPECT_EQ(p.serienr, 7);
    EXPECT_EQ(p.kode, 2004);
    EXPECT_EQ(p.tekst, u"3");
    qc_leggTilFil(u"/data/b.sos");
    qc_registrerForGruppe(1, 2004, u"9", 8, 0);
    qc_lukkFeilfil();
    opptak_.meldinger.clear();
    ASSERT_EQ(qc_skrivMeldingsfil(), 0);
    const std::string innhold = pvtest::lesAlt(mappe_ / "a.kov");
    const std::string ventet =
        " \"/data/a.sos\"(-1) : Fatal: HODE-gruppe finnes ikke på filen. \n"
        " \"/data/a.sos\"(5) : Feil: Koordinater utenfor området definert i .HODE \n"
        " \"/data/a.sos\"(7) : Feil: Koordinater utenfor området definert i .HODE \n"
        " \"/data/a.sos\"(7) : Feil: Koordinater utenfor området definert i .HODE \n"
        " \"/data/b.sos\"(1) : Feil: Koordinater utenfor området definert i .HODE \n";
    EXPECT_EQ(innhold.substr(0, ventet.size()), ventet) << innhold;
    EXPECT_NE(innhold.find(" \"/data/a.sos\"(5,4) : Advarsel: "), std::string::npos) << innhold;
    EXPECT_TRUE(harMelding("\"a\"(-1): Fatal: HODE-gruppe", 9));
    EXPECT_TRUE(harMelding("\"a\"(5,4): ", 10));
    EXPECT_TRUE(harMelding(std::string(92, '-'), 10));
}

TEST_F(PruvikGruppe, FullListsAreCutWithALimitLine) {
    ASSERT_EQ(qc_aapneMeldingsfil(plat::fromUtf8((mappe_ / "b.sos").string()), u".kov"), 0);
    qc_leggTilFil(u"/b.sos");
    tilstand().meldinger = 0;
    for (int i = 0; i < MAKS_MELDINGER + 1; ++i)
        qc_registrerUtenPost(2004, 0, i, 0, u"1", 8);
    qc_registrerUtenPost(3001, 0, 1, 0, u"1", 9);
    qc_skrivMeldingsfil();
    const std::string innhold = pvtest::lesAlt(mappe_ / "b.kov");
    size_t linjer = 0;
    for (char c : innhold)
        linjer += c == '\n';
    EXPECT_EQ(linjer, static_cast<size_t>(MAKS_MELDINGER) + 1);
    EXPECT_NE(innhold.find("FATALT, Skriving (feil) til kovla-fil stoppet ved 50000 linjer "),
              std::string::npos);
    EXPECT_EQ(innhold.find("(advarsler)"), std::string::npos);
}

} // namespace
