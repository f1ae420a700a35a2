// The comparison of a foreground and a background file on small hand-made
// files: partners found forwards and reversed, runs of equal groups, the
// report lines and their split, and the change marking with its removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "KT_Ginfo.h"
#include "SML_Sammenlign.h"
#include "TopoTestHjelp.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace {

std::u16string smU(const std::string& s)
{
    std::u16string u;
    UT_Utf8TilUnicode(std::string_view(s), u);
    return u;
}

struct SmPkt {
    int n, e;
};

std::string smGruppe(const char* navn, int snr, const std::vector<SmPkt>& pkt, const std::string& gi = "..OBJTYPE Veg")
{
    std::string s = std::string(navn) + " " + std::to_string(snr) + ":";
    if (!gi.empty())
        s += "\r\n" + gi;
    for (const auto& p : pkt)
        s += "\r\n..NØ\r\n" + std::to_string(p.n) + " " + std::to_string(p.e);
    return s;
}

std::string smLinje(int snr, const std::vector<SmPkt>& pkt, const std::string& gi = "..OBJTYPE Veg")
{
    return smGruppe(".LINJE", snr, pkt, gi);
}

const std::vector<SmPkt> kSmA{{100, 100}, {110, 105}, {120, 100}, {130, 110}, {140, 100}};

std::vector<SmPkt> smSnudd(std::vector<SmPkt> p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

struct SmKjoring {
    topotest::TestBase f, b;
    std::map<int32_t, uint32_t> farger;  // by B serial number
    SML_RESULTAT res;
    std::vector<std::string> linjer;

    SML_VALG valg()
    {
        SML_VALG v;
        v.vindu = {-1000, -1000, 100000, 100000};
        v.tegn = [this](const LC_BGR& bgr, uint32_t rgb) {
            b.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            farger[b.t.LC_GetSn()] = rgb;
        };
        return v;
    }
    void kjor(const std::vector<std::string>& fg, const std::vector<std::string>& bg, const SML_VALG& v)
    {
        ASSERT_NE(f.Aapne("f.sos", fg, "1"), nullptr);
        ASSERT_NE(b.Aapne("b.sos", bg, "1"), nullptr);
        res = Sml_SammenlignZozoFiler(f.t, b.t, v);
        std::string r = topotest::LesFil(f.Sti("f.fss"));
        if (r.rfind("\xEF\xBB\xBF", 0) == 0)
            r = r.substr(3);
        size_t a = 0;
        for (size_t e = r.find("\r\n"); e != std::string::npos; a = e + 2, e = r.find("\r\n", a))
            linjer.push_back(r.substr(a, e - a));
    }
    size_t antallMed(const std::string& s) const
    {
        return static_cast<size_t>(
            std::count_if(linjer.begin(), linjer.end(), [&](const std::string& l) { return l.find(s) != l.npos; }));
    }
};

TEST(SmlSammenlign, SnuddLinjeErLik)
{
    SmKjoring k;
    k.kjor({smLinje(1, kSmA)}, {smLinje(7, smSnudd(kSmA))}, k.valg());
    EXPECT_EQ(k.res.like, 1);
    EXPECT_TRUE(k.linjer.empty());
    EXPECT_EQ(k.farger[7], SML_GROENN);
}

TEST(SmlSammenlign, SnuddLinjeSammenlignerHoyderSpeilvendt)
{
    SmKjoring k;
    const std::string f = ".LINJE 1:\r\n..OBJTYPE Veg\r\n..NØH\r\n100 100 1\r\n..NØH\r\n110 105 2\r\n..NØH\r\n120 100 3";
    const std::string b = ".LINJE 2:\r\n..OBJTYPE Veg\r\n..NØH\r\n120 100 3\r\n..NØH\r\n110 105 2\r\n..NØH\r\n100 100 9";
    k.kjor({f}, {b}, k.valg());
    EXPECT_EQ(k.res.ulike, 1);
    ASSERT_EQ(k.linjer.size(), 1u);
    EXPECT_NE(k.linjer[0].find(" Høyder: ant 1;  pktnr 1, "), std::string::npos) << k.linjer[0];
    EXPECT_EQ(k.farger[2], SML_BLAA);
}

struct SmFlyttet {
    bool treKoord;
    int like, bareF, bareB;
    uint32_t farge;
};

class SmFlyttetTabell : public ::testing::TestWithParam<SmFlyttet> {};

TEST_P(SmFlyttetTabell, IndrePunktFlyttet)
{
    const SmFlyttet& t = GetParam();
    SmKjoring k;
    auto flyttet = kSmA;
    flyttet[1].e += 3;
    SML_VALG v = k.valg();
    v.brukTreKoord = t.treKoord;
    k.kjor({smLinje(1, kSmA)}, {smLinje(2, flyttet)}, v);
    EXPECT_EQ(k.res.like, t.like);
    EXPECT_EQ(k.res.bareF, t.bareF);
    EXPECT_EQ(k.res.bareB, t.bareB);
    EXPECT_EQ(k.farger[2], t.farge);
}

INSTANTIATE_TEST_SUITE_P(Sml, SmFlyttetTabell,
                         ::testing::Values(SmFlyttet{false, 0, 1, 1, SML_ROED}, SmFlyttet{true, 1, 0, 0, SML_GROENN}));

TEST(SmlSammenlign, GinfoBareIF)
{
    SmKjoring k;
    k.kjor({smLinje(1, kSmA, "..OBJTYPE Veg\r\n..VEGNR 12")}, {smLinje(2, kSmA)}, k.valg());
    ASSERT_EQ(k.linjer.size(), 1u);
    EXPECT_EQ(k.linjer[0], "\"" + k.f.Sti("f.sos").string() + "\"(       1) : [B-       2] :  Ginfo: *ZOZONAVN*: [F]..VEGNR 12 ");
    EXPECT_EQ(k.farger[2], SML_BLAA);
}

TEST(SmlSammenlign, KvalitetStjerneOverses)
{
    for (bool overse : {true, false}) {
        SmKjoring k;
        SML_VALG v = k.valg();
        v.overseSisteStjerne = overse;
        k.kjor({smLinje(1, kSmA, "..OBJTYPE Veg\r\n..KVALITET 82 20*")}, {smLinje(2, kSmA, "..OBJTYPE Veg\r\n..KVALITET 82 20")}, v);
        EXPECT_EQ(k.res.like, overse ? 1 : 0);
        EXPECT_EQ(k.linjer.size(), overse ? 0u : 1u);
    }
}

TEST(SmlSammenlign, EnsomBGruppe)
{
    SmKjoring k;
    k.kjor({smLinje(1, {{500, 500}, {510, 510}})}, {smLinje(3, kSmA)}, k.valg());
    EXPECT_EQ(k.antallMed("(       3) : [F       -1] : 1 grupper er geografisk like."), 1u);
    EXPECT_EQ(k.antallMed("(3) : [F       -1] : Finner ikke gruppe som er geografisk helt lik i forgrunn."), 1u);
    EXPECT_EQ(k.antallMed("(1) : [B       -1] : Finner ikke gruppe som er geografisk helt lik i bakgrunn."), 1u);
    EXPECT_EQ(k.farger[3], SML_ROED);
}

// A line with one end moved 5 units and a line deleted in F, inside the
// window: both reported as missing on their sides and drawn red, the equal
// line green, and the result counts the groups of the window. The same files
// compared in a window that holds only the equal line: nothing reported, and
// the counts show that the rest was not compared.
TEST(SmlSammenlign, EndretOgSlettetLinjeIVinduet)
{
    const std::vector<SmPkt> l2{{300, 100}, {310, 120}, {300, 140}, {310, 160}, {300, 180}};
    std::vector<SmPkt> l2Flyttet = l2;
    l2Flyttet.back().e += 5;
    const std::vector<SmPkt> l3{{500, 100}, {520, 110}, {540, 100}};
    const std::vector<std::string> fg{smLinje(1, kSmA), smLinje(2, l2Flyttet)};
    const std::vector<std::string> bg{smLinje(11, kSmA), smLinje(12, l2), smLinje(13, l3)};
    {
        SmKjoring k;
        k.kjor(fg, bg, k.valg());
        EXPECT_EQ(k.res.antallF, 2);
        EXPECT_EQ(k.res.antallB, 3);
        EXPECT_EQ(k.res.like, 1);
        EXPECT_EQ(k.farger[11], SML_GROENN);
        EXPECT_EQ(k.farger[12], SML_ROED);
        EXPECT_EQ(k.farger[13], SML_ROED);
        EXPECT_EQ(k.antallMed("(12) : [F       -1] : Finner ikke gruppe som er geografisk helt lik i forgrunn."), 1u);
        EXPECT_EQ(k.antallMed("(13) : [F       -1] : Finner ikke gruppe som er geografisk helt lik i forgrunn."), 1u);
        EXPECT_EQ(k.antallMed("(2) : [B       -1] : Finner ikke gruppe som er geografisk helt lik i bakgrunn."), 1u);
        EXPECT_EQ(k.antallMed("(1) :"), 0u);
        EXPECT_EQ(k.antallMed("(11) :"), 0u);
    }
    {
        SmKjoring k;
        SML_VALG v = k.valg();
        v.vindu = {90, 90, 150, 150};
        k.kjor(fg, bg, v);
        EXPECT_EQ(k.res.antallF, 1);
        EXPECT_EQ(k.res.antallB, 1);
        EXPECT_EQ(k.res.like, 1);
        EXPECT_TRUE(k.linjer.empty());
        EXPECT_EQ(k.farger.count(12), 0u);
    }
}

struct SmRun {
    int antallB;
    size_t linjerLike;
    const char* tekst;
};

class SmRunTabell : public ::testing::TestWithParam<SmRun> {};

// Identical B lines against one F line: one pair, the rest left over, each
// with the line (two of one side too, or they would be told nowhere); none
// of them is "not found", and the first B is red.
TEST_P(SmRunTabell, LikeBLinjer)
{
    const SmRun& t = GetParam();
    SmKjoring k;
    std::vector<std::string> bg;
    for (int i = 0; i < t.antallB; ++i)
        bg.push_back(smLinje(10 + i, kSmA));
    k.kjor({smLinje(1, kSmA)}, bg, k.valg());
    EXPECT_EQ(k.res.like, 1);
    EXPECT_EQ(k.antallMed(t.tekst), t.linjerLike);
    EXPECT_EQ(k.antallMed("Finner ikke"), 0u);
    EXPECT_EQ(k.linjer.size(), t.linjerLike);
    EXPECT_EQ(k.farger[10], SML_ROED);
}

INSTANTIATE_TEST_SUITE_P(Sml, SmRunTabell,
                         ::testing::Values(SmRun{4, 3, "[F       -1] : 3 grupper er geografisk like."},
                                           SmRun{3, 2, "[F       -1] : 2 grupper er geografisk like."}));

// A group given another name at the same place: a pair that differs in its
// name, not two groups without a partner.
TEST(SmlSammenlign, NyttGruppenavnPaaSammeSted)
{
    SmKjoring k;
    k.kjor({smGruppe(".KURVE", 1, kSmA)}, {smLinje(2, kSmA)}, k.valg());
    EXPECT_EQ(k.res.ulike, 1);
    ASSERT_EQ(k.linjer.size(), 1u);
    EXPECT_EQ(k.linjer[0], "\"" + k.f.Sti("f.sos").string() +
                               "\"(       1) : [B-       2] :   Gruppenavn:  [F].KURVE 1: // [B]  .LINJE 2:; ");
    EXPECT_EQ(k.farger[2], SML_BLAA);
}

// One group moved, one left as it was, one with an attribute changed: the
// changed pair and the moved B group's line in table order while the groups
// are matched, then the groups found on neither side.
TEST(SmlSammenlign, FlyttetUendretOgEndretEgenskap)
{
    const std::vector<SmPkt> uendret{{100, 100}, {110, 120}, {100, 140}};
    const std::vector<SmPkt> endret{{200, 100}, {210, 120}, {200, 140}};
    const std::vector<SmPkt> flyttetFra{{300, 100}, {310, 120}, {300, 140}};
    const std::vector<SmPkt> flyttetTil{{400, 100}, {410, 120}, {400, 140}};
    SmKjoring k;
    k.kjor({smLinje(1, uendret), smLinje(2, endret, "..OBJTYPE Sti"), smLinje(3, flyttetTil)},
           {smLinje(11, uendret), smLinje(12, endret), smLinje(13, flyttetFra)}, k.valg());
    const std::string f = "\"" + k.f.Sti("f.sos").string() + "\"";
    const std::string b = "\"" + k.b.Sti("b.sos").string() + "\"";
    EXPECT_EQ(k.linjer, (std::vector<std::string>{
                            f + "(       2) : [B-      12] :  Ginfo: *VERDI*: ..OBJTYPE [F] Sti [B]Veg ",
                            b + "(      13) : [F       -1] : 1 grupper er geografisk like.",
                            b + "(13) : [F       -1] : Finner ikke gruppe som er geografisk helt lik i forgrunn.",
                            f + "(3) : [B       -1] : Finner ikke gruppe som er geografisk helt lik i bakgrunn.",
                        }));
    EXPECT_EQ(k.res.like, 1);
    EXPECT_EQ(k.res.ulike, 1);
    EXPECT_EQ(k.res.bareF, 1);
    EXPECT_EQ(k.res.bareB, 1);
    EXPECT_EQ(k.farger[11], SML_GROENN);
    EXPECT_EQ(k.farger[12], SML_BLAA);
    EXPECT_EQ(k.farger[13], SML_ROED);
}

TEST(SmlSammenlign, LangRapportDelesUnderSammeHode)
{
    const std::u16string hode = u"\"f.sos\"(       1) : [B-       2] : ";
    std::u16string tekst = hode + u" Pinfo, 30;";
    for (int i = 1; i <= 30; ++i)
        tekst += u"  Pinfo pkt." + smU(std::to_string(i)) + u": [F]...A 1 // [B]...A 2";
    const auto linjer = Sml_DelRapportlinje(tekst);
    ASSERT_GT(linjer.size(), 1u);
    std::u16string samlet;
    for (const auto& l : linjer) {
        EXPECT_EQ(l.substr(0, hode.size()), hode);
        EXPECT_LE(l.size(), hode.size() + 260);
        samlet += l.substr(hode.size());
    }
    EXPECT_EQ(hode + samlet, tekst);
    EXPECT_EQ(Sml_DelRapportlinje(u"kort").size(), 1u);
}

TEST(SmlSammenlign, SorteringErStrengSvakOrden)
{
    // Values within the tolerance of each other still order strictly.
    std::vector<SML_GRUPPE> g(3);
    g[0].nm = 1.000;
    g[1].nm = 1.004;
    g[2].nm = 1.008;
    for (auto& a : g)
        for (auto& b : g)
            EXPECT_FALSE(Sml_SammenlignMidtpunkt(a, b) && Sml_SammenlignMidtpunkt(b, a));
    EXPECT_TRUE(Sml_SammenlignMidtpunkt(g[0], g[2]));
    SML_GRUPPE f = g[0], b = g[0];
    f.side = 1;
    b.side = 2;
    EXPECT_TRUE(Sml_SammenlignMidtpunkt(b, f));
}

// ---- change marking ----

std::u16string smGi(CTirbo& t, const std::u16string& fil, int32_t snr, std::u16string_view navn)
{
    LC_BGR bgr;
    LC_FILADM* p = t.LC_FinnAapenFil(fil);
    if (!p || !t.LC_FiSn(p, snr, &bgr))
        return u"<mangler>";
    t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    return KT_HentGiVerdi(t, navn).value_or(u"<ingen>");
}

TEST(SmlEndring, FlateBareIBKopieresMedReferanser)
{
    SmKjoring k;
    const std::vector<SmPkt> l1{{0, 0}, {0, 10}, {10, 10}}, l2{{10, 10}, {10, 0}, {0, 0}};
    const std::vector<std::string> bg{smLinje(1, l1, "..OBJTYPE Grense"), smLinje(2, l2, "..OBJTYPE Grense"),
                                      ".FLATE 3:\r\n..OBJTYPE Omr\r\n..REF :1 :2\r\n..NØ\r\n5 5"};
    // F has line 1 (as 21), not line 2 or the area.
    SML_VALG v = k.valg();
    v.infoEndringer = true;
    k.kjor({smLinje(21, l1, "..OBJTYPE Grense"), smLinje(22, {{500, 500}, {510, 500}})}, bg, v);
    EXPECT_EQ(k.res.bareB, 2);
    const std::u16string fil = UT_FraPath(k.f.Sti("f.sos"));
    EXPECT_EQ(smGi(k.f.t, fil, 22, u"..ENDRET"), u"N");
    // The copies: line 2 and the area, marked S; the area refers to 21 and
    // the copy of 2.
    int32_t kopiLinje = 0;
    std::u16string flateRef;
    for (const LC_BGR& bgr : k.f.Grupper()) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t navn = k.f.t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if (KT_HentGiVerdi(k.f.t, u"..ENDRET").value_or(u"") != u"S")
            continue;
        if (navn == L_LINJE)
            kopiLinje = k.f.t.LC_GetSn();
        if (navn == L_FLATE)
            flateRef = KT_HentGiVerdi(k.f.t, u"..REF").value_or(u"");
    }
    ASSERT_NE(kopiLinje, 0);
    EXPECT_EQ(flateRef, u":21 :" + smU(std::to_string(kopiLinje)));

    // Removing the marking deletes the S groups, the area first.
    const int32_t n = Sml_StrykEndret(k.f.t, v.vindu, {});
    EXPECT_EQ(n, 3);
    EXPECT_EQ(k.f.Grupper().size(), 2u);
    EXPECT_EQ(smGi(k.f.t, fil, 22, u"..ENDRET"), u"<ingen>");
}

TEST(SmlEndring, EndretInfoPaaRiktigGruppe)
{
    // Two foreground files with the same serial numbers, one with "(" in its
    // name; only the group of the second file differs in GINFO.
    topotest::TestBase f, b;
    ASSERT_NE(f.Aapne("a(1).sos", {smLinje(12, kSmA)}, "1"), nullptr);
    auto flyttet = kSmA;
    for (auto& p : flyttet)
        p.n += 1000;
    ASSERT_NE(f.Aapne("b.sos", {smLinje(12, flyttet, "..OBJTYPE Sti")}, "1"), nullptr);
    ASSERT_NE(b.Aapne("bg.sos", {smLinje(12, kSmA), smLinje(13, flyttet)}, "1"), nullptr);
    SML_VALG v;
    v.vindu = {-1000, -1000, 100000, 100000};
    v.infoEndringer = true;
    const SML_RESULTAT r = Sml_SammenlignZozoFiler(f.t, b.t, v);
    EXPECT_EQ(r.like, 1);
    EXPECT_EQ(r.ulike, 1);
    const std::u16string a = UT_FraPath(f.Sti("a(1).sos")), bb = UT_FraPath(f.Sti("b.sos"));
    EXPECT_EQ(smGi(f.t, a, 12, u"..ENDRET-INFO"), u"<ingen>");
    EXPECT_EQ(smGi(f.t, bb, 12, u"..ENDRET-INFO"), u"Ginfo: *VERDI*: ..OBJTYPE [F] Sti [B]Veg ");
    EXPECT_EQ(smGi(f.t, bb, 12, u"..ENDRET"), u"E");
}

} // namespace

namespace {

// Groups only the background has, copied into a GML document of the
// foreground: each new feature takes the document's form, with no system
// named and no ids where its features have none, and reads back as the
// group it was copied from; the document's own features keep their bytes
// but for the change mark.
TEST(SmlSammenlign, KopiTilGmlDokumentFaarDokumentetsForm)
{
    topotest::TestBase f, b;
    const std::filesystem::path sti = f.Sti("hytter.gml");
    const std::string hytte = R"(  <gml:featureMember>
    <app:Hytte>
      <app:navn>A</app:navn>
      <app:posisjon><gml:Point><gml:pos>100 100</gml:pos></gml:Point></app:posisjon>
    </app:Hytte>
  </gml:featureMember>
)";
    const std::string hode = R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.org/app">
  <gml:boundedBy><gml:Envelope srsName="EPSG:25832"><gml:lowerCorner>0 0</gml:lowerCorner><gml:upperCorner>1000 1000</gml:upperCorner></gml:Envelope></gml:boundedBy>
)";
    {
        std::ofstream o(sti, std::ios::binary);
        o << hode << hytte << "</gml:FeatureCollection>\n";
    }
    CTbSkjemaHandler h(&f.t);
    GmlValg valg;
    valg.DoSchema = false;
    CTbGmlFil drv(&h, &valg);
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    ASSERT_EQ(f.t.LC_OpenGml(&drv, UT_FraPath(sti), LC_IDX_BYGG, 0, &fil, &status), 1);
    ASSERT_NE(b.Aapne("b.sos",
                      {smGruppe(".PUNKT", 13, {{500, 400}}, "..OBJTYPE Hytte\r\n..navn \"Ny\""),
                       smGruppe(".LINJE", 14, {{600, 600}, {700, 650}}, "..OBJTYPE Sti")},
                      "1"),
              nullptr);
    SmKjoring k;
    SML_VALG v = k.valg();
    v.tegn = nullptr;
    v.infoEndringer = true;
    v.nyFil = [&] { return fil; };
    const SML_RESULTAT r = Sml_SammenlignZozoFiler(f.t, b.t, v);
    EXPECT_EQ(r.bareB, 2);
    f.t.LC_CloseDatafil(fil, LC_IDX_LAGRE, 1);
    const std::string d = topotest::LesFil(sti);
    const size_t nye = d.find("<app:navn>Ny</app:navn>");
    ASSERT_NE(nye, std::string::npos) << d;
    // The document's feature as it was, with its mark.
    EXPECT_EQ(d.substr(0, hode.size()), hode);
    EXPECT_NE(d.find("<app:posisjon><gml:Point><gml:pos>100 100</gml:pos></gml:Point></app:posisjon>\n"
                     "      <app:ENDRET>N</app:ENDRET>"),
              std::string::npos)
        << d;
    const std::string_view ny = std::string_view(d).substr(d.rfind("<gml:featureMember>", nye));
    for (const char* ikke : {"gml:id", "srsName", "urn:ogc"})
        EXPECT_EQ(ny.find(ikke), std::string_view::npos) << ikke << "\n" << d;
    EXPECT_NE(ny.find("<app:posisjon><gml:Point><gml:pos>400 500</gml:pos></gml:Point></app:posisjon>"),
              std::string_view::npos)
        << d;
    EXPECT_NE(ny.find("<gml:posList>600 600 650 700</gml:posList>"), std::string_view::npos) << d;
}

} // namespace
