// The List menu's jobs on a base of their own: the filter, the group
// listings (to the window text and to a list file), the XYZ export against
// the rings of the OGR mapping, and the report (its CSV read back with
// python's csv module).
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <ogr_geometry.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "CLagAdmin.h"
#include "Number.h"
#include "CTirbo.h"
#include "LC_Utvalg.h"
#include "cDatalag.h"
#include "cTegneregler.h"
#include "CTirboOgrMapping.h"
#include "Filgrense.h"
#include "ListeDialoger.h"
#include "ListeJobber.h"
#include "ListeKomfil.h"
#include "ListeOppsett.h"
#include "ListeRapport.h"
#include "ListeTabell.h"
#include "ListeVeglengder.h"
#include "ListeXyz.h"
#include "QtTestMiljo.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

std::string lsLes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::vector<std::string> lsLinjer(const std::string& s)
{
    std::vector<std::string> v;
    size_t a = 0;
    for (size_t b = s.find("\r\n"); b != std::string::npos; b = s.find("\r\n", a)) {
        v.push_back(s.substr(a, b - a));
        a = b + 2;
    }
    if (a < s.size())
        v.push_back(s.substr(a));
    return v;
}

class ListeTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string mal = (fs::temp_directory_path() / "listetestXXXXXX").string();
        ASSERT_TRUE(mkdtemp(mal.data()));
        mappe = mal;
        base.LC_OpenBase();
        SettListeOppsett(ListeOppsett{});
        SettListeFilternavn({});
        m.base = &base;
        m.minA = 0;
        m.minN = 0;
        m.maxA = 1000;
        m.maxN = 1000;
        m.arbeidskatalog = UT_FraPath(mappe);
        m.visListe = [this](const std::u16string& t, int kind) {
            vist = plat::toUtf8(t);
            vistKind = kind;
        };
        m.statusFeil = [this](std::u16string_view t) { slutt = plat::toUtf8(t); };
        m.melding = [this](std::u16string_view t) { meldinger.push_back(plat::toUtf8(t)); };
        m.logg = [this](std::u16string_view t) { logg.push_back(plat::toUtf8(t)); };
    }
    void TearDown() override
    {
        SettListeOppsett(ListeOppsett{});
        SettListeFilternavn({});
        std::error_code ec;
        fs::remove_all(mappe, ec);
    }
    LC_FILADM* aapne(const std::string& navn, const std::string& grupper, const char* enhet = "0.01",
                     const char* enhetH = nullptr, const std::string& hode = {})
    {
        std::string s = "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n" + hode +
                        "..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n";
        s += std::string("...ENHET ") + enhet + "\r\n";
        if (enhetH)
            s += std::string("...ENHET-H ") + enhetH + "\r\n";
        s += "..OMRÅDE\r\n...MIN-NØ -1000 -1000\r\n...MAX-NØ 100000 100000\r\n" + grupper + ".SLUTT\r\n";
        std::ofstream(mappe / navn, std::ios::binary) << s;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        EXPECT_TRUE(base.LC_OpenSos(UT_FraPath(mappe / navn), LC_IDX_BYGG, 0, &f, &status));
        return f;
    }
    void oppsett(int fil, int nyFil, int filvis)
    {
        ListeOppsett o = HentListeOppsett();
        o.Fil = fil;
        o.NyFil = nyFil;
        o.Filvis = filvis;
        SettListeOppsett(o);
    }
    // A list of the lines shown, without the trailing empty one.
    std::vector<std::string> visteLinjer() const { return lsLinjer(vist); }

    fs::path mappe;
    CTirbo base;
    ListeMiljo m;
    std::string vist, slutt;
    int vistKind = 0;
    std::vector<std::string> meldinger, logg;
};

// Two line groups and a surface on them with two ..GID lines.
const char* kLsGrupper =
    ".KURVE 1:\r\n..OBJTYPE Veg\r\n..GID 12 34\r\n..NØ\r\n0 0\r\n0 10000\r\n10000 10000\r\n"
    ".KURVE 2:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000\r\n10000 0\r\n0 0\r\n"
    ".FLATE 3:\r\n..OBJTYPE Eiendom\r\n..GID 12 34\r\n..GID 12 35\r\n..REF :1 :2\r\n..NØ\r\n5000 5000\r\n"
    ".PUNKT 4:\r\n..OBJTYPE Mast\r\n..NØ\r\n20000 20000\r\n";

} // namespace

TEST(ListeFilter, NavnFraTekstOgSammenligning)
{
    // Lines that do not begin with "." are no names; every name is kept.
    std::u16string tekst = u"! Utkommentert linje.\r\n!..GID\r\n  ..objtype  \r\nOBJTYPE\r\n";
    for (int i = 0; i < 25; ++i)
        tekst += u"..NAVN" + plat::fromUtf8(std::to_string(i)) + u"\r\n";
    const auto navn = ListeFilternavnFraTekst(tekst);
    ASSERT_EQ(navn.size(), 26u);
    EXPECT_EQ(navn[0], u"..OBJTYPE");
    EXPECT_EQ(navn[25], u"..NAVN24");
    EXPECT_FALSE(ListNavnUtenforFilter(u"..Objtype Veg", navn));
    EXPECT_FALSE(ListNavnUtenforFilter(u"..navn24 x", navn));
    EXPECT_TRUE(ListNavnUtenforFilter(u"..GID 1 2", navn));
    EXPECT_TRUE(ListNavnUtenforFilter(u"..GID 1 2", {}));
    EXPECT_EQ(ListeTittel(2), u"List gruppeinformasjon");
    EXPECT_EQ(ListeTittel(13), u"IKKE SATT");
}

TEST(ListeFilter, SokevinduOgDesimaler)
{
    ListeMiljo m;
    m.minA = 10.5;
    m.minN = -10.5;
    m.maxA = 20.4;
    m.maxN = 30.6;
    double a = 0, n = 0, A = 0, N = 0;
    ListeSokevindu(m, &a, &n, &A, &N);
    EXPECT_EQ(a, 10);   // 11 - 1
    EXPECT_EQ(n, -12);  // -11 - 1
    EXPECT_EQ(A, 21);
    EXPECT_EQ(N, 32);
    const std::pair<double, int> tabell[] = {{0.01, 2}, {0.001, 3}, {0.1, 1}, {1, 0}, {1e-10, 10}, {0.05, 1}};
    for (const auto& [e, d] : tabell)
        EXPECT_EQ(ListeArealDesimaler(e), d) << e;
}

TEST_F(ListeTest, GinfoTellesOgReferanserUtelates)
{
    ASSERT_TRUE(aapne("a.sos", kLsGrupper));
    const ListeUtfall u = ListGinfoTyper(m, kListeGinfo);
    EXPECT_FALSE(u.avbrutt);
    EXPECT_EQ(vistKind, kListeGinfo);
    const std::vector<std::string> l = visteLinjer();
    // Lines in the order first met, with counts; no reference lines.
    // (The search meets the point first.)
    const std::vector<std::string> ventet = {"      1 ..OBJTYPE Mast", "      2 ..OBJTYPE Veg", "      2 ..GID 12 34",
                                             "      1 ..OBJTYPE Eiendom", "      1 ..GID 12 35"};
    EXPECT_EQ(l, ventet);
    EXPECT_EQ(u.antall, 5);
    EXPECT_EQ(slutt, "5 Ginfo-typer funnet.");

    // Group names, once per file with per-file headings.
    aapne("b.sos", ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n0 0\r\n100 100\r\n");
    oppsett(0, 1, 1);
    ListGinfoTyper(m, kListeNavn);
    const std::vector<std::string> n = visteLinjer();
    const std::vector<std::string> navnVentet = {"   ", "a.sos:", "- - - - - - - - - - - - -", "      1 .PUNKT",
                                                 "      2 .KURVE", "      1 .FLATE", "   ", "b.sos:",
                                                 "- - - - - - - - - - - - -", "      1 .KURVE"};
    ASSERT_EQ(n.size(), navnVentet.size());
    for (size_t i = 0; i < n.size(); ++i)
        EXPECT_NE(n[i].find(navnVentet[i]), std::string::npos) << i << ": " << n[i];
}

TEST_F(ListeTest, FiltermodusOgObjekttype)
{
    ASSERT_TRUE(aapne("a.sos", kLsGrupper));
    struct Rad {
        int16_t modus;
        std::vector<std::u16string> navn;
        int kind;
        std::vector<std::string> ventet;
    };
    const Rad tabell[] = {
        {2, {u"..GID"}, kListeGinfo, {"      2 ..GID 12 34", "      1 ..GID 12 35"}},
        {2, {u"..GID#2"}, kListeGinfo, {"      2 ..GID#2 34", "      1 ..GID#2 35"}},
        {3, {u"..OBJTYPE"}, kListeEgenskapsnavn, {"      3 ..GID"}},
        {1, {u"..OBJTYPE"}, kListeEgenskapsnavn, {"      4 ..OBJTYPE", "      3 ..GID"}},
    };
    for (const Rad& r : tabell) {
        ListeOppsett o = HentListeOppsett();
        o.EgenskapModus = r.modus;
        SettListeOppsett(o);
        SettListeFilternavn(r.navn);
        ListGinfoTyper(m, r.kind);
        EXPECT_EQ(visteLinjer(), r.ventet) << r.modus << " " << plat::toUtf8(r.navn[0]);
    }
    // The object-type command: then "List/Ginfo" lists only ..OBJTYPE and
    // "List/Navn" nothing, until the filter is set to all.
    ListeOppsett o = HentListeOppsett();
    o.EgenskapModus = 2;
    o.EgenskapTekst = u"..OBJTYPE";
    SettListeOppsett(o);
    ListGinfoTyper(m, kListeObjekttype);
    EXPECT_EQ(visteLinjer(), (std::vector<std::string>{"      1 ..OBJTYPE Mast", "      2 ..OBJTYPE Veg",
                                                        "      1 ..OBJTYPE Eiendom"}));
    ListGinfoTyper(m, kListeGinfo);
    EXPECT_EQ(visteLinjer().size(), 3u);
    ListGinfoTyper(m, kListeNavn);
    EXPECT_EQ(visteLinjer(), std::vector<std::string>{"!Ikke funnet noe!"});
    o.EgenskapModus = 1;
    SettListeOppsett(o);
    ListVelgEgenskaper(m, 13);
    ListGinfoTyper(m, kListeNavn);
    EXPECT_EQ(visteLinjer().size(), 3u);

    // The filter editor: its names are taken on OK, kept on cancel.
    o.EgenskapModus = 2;
    SettListeOppsett(o);
    bool ok = false;
    m.redigerListe = [&](std::u16string& t, int kind) {
        EXPECT_EQ(kind, 15);
        t = u"..gid\r\n! nei\r\n";
        return ok;
    };
    ListVelgEgenskaper(m, 15);
    EXPECT_TRUE(HentListeFilternavn().empty());
    ok = true;
    ListVelgEgenskaper(m, 15);
    EXPECT_EQ(HentListeFilternavn(), std::vector<std::u16string>{u"..GID"});
    EXPECT_EQ(HentListeOppsett().EgenskapTekst, u"..gid\r\n! nei\r\n");
}

TEST_F(ListeTest, ArealLengdeOgRetning)
{
    ASSERT_TRUE(aapne("a.sos", kLsGrupper +
                                   std::string(".KURVE 5:\r\n..OBJTYPE Gjerde\r\n..NØH\r\n0 0 0\r\n0 300 0\r\n0 300 0\r\n"
                                               "400 300 300\r\n")));
    ListAreal(m);
    std::vector<std::string> l = visteLinjer();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], "Totalt areal:   10000.00 kv.meter");
    EXPECT_EQ(l[1], "Snr.nr       Areal       Gnr/Bnr        ");
    // ..GID, a blank, 12/34, three blanks, 12/35, three blanks.
    EXPECT_EQ(l[2], "     3     10000.00 ..GID 12/34   12/35   ");
    EXPECT_EQ(slutt, "1 flater funnet.");

    ListLengder(m);
    l = visteLinjer();
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[1], "Snr.nr    Lengde (i meter, skråavstand)");
    // The fence has heights: its slope length 3 + 5 (in metres of 0.01).
    EXPECT_EQ(l[4], "    5       8.00");

    ListRetningAvstand(m);
    l = visteLinjer();
    // The fence: two vertices on one spot give 0.00 and 0.0000; its length
    // in the directions listing is the plane one (7.00).
    const auto fra = std::find(l.begin(), l.end(), ".KURVE 5:");
    ASSERT_NE(fra, l.end());
    EXPECT_EQ(*(fra + 1), "    1         0.000         0.000       0.000  ");
    EXPECT_EQ(*(fra + 4), "                                                    0.00      0.0000");
    EXPECT_EQ(*(fra + 8), "Gruppas lengde:   7.00");
}

TEST_F(ListeTest, TilListefilNyOgTillagt)
{
    ASSERT_TRUE(aapne("a.sos", kLsGrupper));
    oppsett(1, 1, 0);
    ListGinfoTyper(m, kListeNavn);
    EXPECT_EQ(slutt, "3 Ginfo-typer funnet, skriver til fil");
    EXPECT_TRUE(vist.empty());
    oppsett(1, 0, 0);
    ListLokalId(m);  // nothing found: only the empty first line
    const std::string s = lsLes(mappe / "List.log");
    EXPECT_EQ(s, "\r\n      1 .PUNKT\r\n      2 .KURVE\r\n      1 .FLATE\r\n\r\n");
    // A list file that cannot be opened: message 220, nothing else.
    ListeOppsett o = HentListeOppsett();
    o.Filnavn = UT_FraPath(mappe / "finnes" / "ikke.log");
    SettListeOppsett(o);
    ListGinfoTyper(m, kListeNavn);
    ASSERT_EQ(meldinger.size(), 1u);
    EXPECT_EQ(meldinger[0], "Programmet greide ikke å åpne noen logg-fil.");
}

namespace {

// The rings of the OGR mapping of the surface, as "e n" texts per ring.
std::vector<std::vector<std::string>> lsOgrRinger(CTirbo& b, const LC_BGR& bgr)
{
    int16_t ngi = 0;
    int32_t npt = 0;
    uint16_t info = 0;
    b.LC_RxGr(&bgr, LC_LES_RB, &ngi, &npt, &info);
    CTirboOgrMapping mp(&b);
    std::unique_ptr<OGRGeometry> g = mp.MapTilOgr(true);
    std::vector<std::vector<std::string>> ut;
    const OGRPolygon* p = g ? dynamic_cast<const OGRPolygon*>(g.get()) : nullptr;
    if (!p)
        return ut;
    for (int r = 0; r <= p->getNumInteriorRings(); ++r) {
        const OGRLinearRing* ring = r == 0 ? p->getExteriorRing() : p->getInteriorRing(r - 1);
        std::vector<std::string> pkt;
        for (int i = 0; i < ring->getNumPoints(); ++i) {
            pkt.emplace_back(plat::format("%.2f %.2f", ring->getX(i), ring->getY(i)));
        }
        ut.push_back(pkt);
    }
    return ut;
}

} // namespace

TEST_F(ListeTest, XyzRingerSomOgr)
{
    // An outer ring of two groups (the second used reversed) and a hole.
    LC_FILADM* f = aapne("x.sos",
                         ".KURVE 1:\r\n..NØ\r\n0 0\r\n0 10000\r\n10000 10000\r\n"
                         ".KURVE 2:\r\n..NØ\r\n0 0\r\n10000 0\r\n10000 10000\r\n"
                         ".KURVE 3:\r\n..NØH\r\n2000 2000 155\r\n2000 4000 160\r\n4000 4000 165\r\n2000 2000 155\r\n"
                         ".FLATE 4:\r\n..REF :1 :-2 (:3)\r\n..NØ\r\n5000 5000\r\n",
                         "0.01", "0.1");
    ASSERT_TRUE(f);
    auto erFlate = [this](const LC_BGR& b) {
        int16_t ngi = 0;
        int32_t npt = 0;
        uint16_t info = 0;
        return base.LC_GetGrParaBgr(&b, &ngi, &npt, &info) == L_FLATE;
    };
    m.erMed = erFlate;
    const XyzUtfall u = ListXyz(m, u"ut");
    ASSERT_TRUE(u.aapnet);
    const std::vector<std::string> l = lsLinjer(lsLes(mappe / "ut.xyz"));
    // Two decimals for 0.01, one for the heights in 0.1.
    EXPECT_EQ(l[0], "0.00 0.00");
    // As rings of the file: "#" before each sequence after the first.
    std::vector<std::vector<std::string>> filringer(1);
    for (const std::string& s : l) {
        if (s == "#") {
            filringer.emplace_back();
            continue;
        }
        std::istringstream is(s);
        double a = 0, n = 0;
        is >> a >> n;
        filringer.back().emplace_back(plat::format("%.2f %.2f", a, n));
    }
    LC_BGR fb{f, 4};
    const auto ogr = lsOgrRinger(base, fb);
    ASSERT_EQ(ogr.size(), 2u);
    ASSERT_EQ(filringer.size(), 2u);
    // The same points in the same order (the shared corners once).
    const auto sett = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    // The mapping keeps the corner two groups share twice; the file has it
    // once.
    for (size_t r = 0; r < 2; ++r)
        EXPECT_EQ(sett(filringer[r]), sett(ogr[r])) << r;
    EXPECT_EQ(filringer[0].size(), 5u);
    EXPECT_EQ(filringer[0].front(), filringer[0].back());
    EXPECT_EQ(std::find(l.begin(), l.end(), "20.00 20.00 15.5") != l.end(), true);
    EXPECT_EQ(u.skrevet, 9);
    EXPECT_EQ(u.medHoyde, 4);
    EXPECT_EQ(u.utenHoyde, 5);
    EXPECT_EQ(slutt, "9 koordinater skrevet til fil (4 med høyde, 5 uten høyde) - OK");

    // A point group alone: one line, no "#"; a file that cannot be opened
    // does not report "- OK".
    m.erMed = {};
    const XyzUtfall feil = ListXyz(m, UT_FraPath(mappe / "finnes" / "ikke.xyz"));
    EXPECT_FALSE(feil.aapnet);
    EXPECT_EQ(slutt.find("- OK"), std::string::npos);
    EXPECT_NE(slutt.find("ikke skrevet"), std::string::npos);
}

namespace {

// The CSV file read by python's csv module: one line per row, fields joined
// by "|".
std::vector<std::string> lsPythonCsv(const fs::path& fil)
{
    const std::string kmd = ZS_PYTHON3 " -c \"import csv,sys\n"
                            "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                            "  for r in csv.reader(f, delimiter=';'): print('|'.join(r))\" '" +
                            fil.string() + "'";
    std::vector<std::string> ut;
    FILE* p = popen(kmd.c_str(), "r");
    if (!p)
        return ut;
    std::string s;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        s.append(buf, n);
    pclose(p);
    std::istringstream is(s);
    for (std::string l; std::getline(is, l);)
        ut.push_back(l);
    return ut;
}

} // namespace

TEST_F(ListeTest, RapportStandardOgCsv)
{
    ASSERT_TRUE(aapne("r.sos", kLsGrupper));
    // No definition file named: the standard content the dialog promises,
    // without a message, the four default columns with one heading (form
    // feed, captions padded to 8) and its underline.
    RapportUtfall u = ListRapport(m, {}, u"std");
    EXPECT_EQ(u.behandlet, 4);
    EXPECT_TRUE(meldinger.empty()) << meldinger[0];
    std::vector<std::string> l = lsLinjer(lsLes(mappe / "std.csv"));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "\xEF\xBB\xBF\fFilnavn ;Serienr.;Gruppe  ;Ant.pkt ");
    EXPECT_EQ(l[1], std::string(35, '-'));
    // (The search meets the point first.)
    EXPECT_EQ(l[2], "R;4;.PUNKT;1");
    EXPECT_NE(std::find(l.begin(), l.end(), "R;1;.KURVE;3"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "R;3;.FLATE;1"), l.end());
    EXPECT_EQ(slutt, "Rapport, antall behandlet: 4   (Ferdig)");
    // A file named that cannot be opened: message 253 and the same content.
    u = ListRapport(m, u"finnes-ikke.def", u"std2");
    EXPECT_EQ(u.behandlet, 4);
    ASSERT_EQ(meldinger.size(), 1u);
    EXPECT_EQ(meldinger[0], "Fikk ikke åpnet definisjonsfil - benytter std-verdier.");
    EXPECT_EQ(lsLes(mappe / "std2.csv"), lsLes(mappe / "std.csv"));
    meldinger.clear();

    // ..GID three times: three lines, the "K" column repeated, the other
    // blank after the first; values with ";" and quotes stay in their
    // column.
    std::ofstream(mappe / "gid.def") << ".SIDE-HODE 0 ;\r\n.DEF-LISTE\r\n..VELG-GRUPPE ..OBJTYPE Eiendom\r\n"
                                        "..LIST-GINFO ..OBJTYPE 8 -1 Type K\r\n..LIST-GINFO ..GID 8 -1 Gid\r\n"
                                        "..LIST-GINFO ..NAVN 8 -1 Navn\r\n..LIST-GINFO FPTH 8 2 H\r\n";
    aapne("s.sos", ".KURVE 1:\r\n..NØ\r\n0 0\r\n0 10\r\n10 10\r\n0 0\r\n"
                   ".FLATE 2:\r\n..OBJTYPE Eiendom\r\n..GID 1 1\r\n..GID 2 2\r\n..GID 3 3\r\n"
                   "..NAVN Per;\"Pål\"x\r\n..REF :1\r\n..NØ\r\n5 5\r\n");
    u = ListRapport(m, u"gid", u"gid.csv");
    EXPECT_EQ(u.behandlet, 2);  // the surfaces: Eiendom in both files
    const std::vector<std::string> rader = lsPythonCsv(mappe / "gid.csv");
    ASSERT_EQ(rader.size(), 5u);
    EXPECT_EQ(rader[0], "Eiendom|12 34||");
    EXPECT_EQ(rader[1], "Eiendom|12 35||");
    EXPECT_EQ(rader[2], "Eiendom|1 1|Per;\"Pål\"x|");
    // A column without more values stays blank over its last width.
    EXPECT_EQ(rader[3], "Eiendom|2 2|" + std::string(14, ' ') + "|");
    EXPECT_EQ(rader[4], "Eiendom|3 3|" + std::string(14, ' ') + "|");
}

// The definition file is read as the file base reads its text files: each
// line in UTF-8 when it is, else in the 8-bit set, and comments and pause
// blocks left out (a comment inside a list does not end it).
TEST_F(ListeTest, RapportDefinisjonIAttebitsTegnsett)
{
    ASSERT_TRUE(aapne("b.sos", ".PUNKT 1:\r\n..OBJTYPE Bjørk\r\n..NAVN \"Rød\"\r\n..NØ\r\n0 0\r\n"
                               ".PUNKT 2:\r\n..OBJTYPE Gran\r\n..NØ\r\n10 10\r\n"));
    struct Tilfelle {
        const char* navn;
        std::string def;
    };
    const std::string liste = "..LIST-GINFO ..NAVN 8 -1 Navn\xE6\r\n! kommentar\r\n..LIST-GINFO SNR 4 -1 Nr\r\n";
    const Tilfelle tilfeller[] = {
        {"ISO 8859-1", ".SIDE-HODE 0 ;\r\n.DEF-LISTE\r\n..VELG-GRUPPE ..OBJTYPE Bj\xF8rk\r\n" + liste},
        {"UTF-8", ".SIDE-HODE 0 ;\r\n.DEF-LISTE\r\n..VELG-GRUPPE ..OBJTYPE Bj\xC3\xB8rk\r\n" + liste},
        {"pause block", "#START_PAUSE_LES a\r\n.DEF-LISTE\r\n..LIST-GINFO ..OBJTYPE\r\n#SLUTT_PAUSE_LES a\r\n"
                        ".SIDE-HODE 0 ;\r\n.DEF-LISTE\r\n..VELG-GRUPPE ..OBJTYPE Bj\xF8rk\r\n" + liste},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        std::ofstream(mappe / "b.def", std::ios::binary) << t.def;
        const RapportUtfall u = ListRapport(m, u"b.def", u"b.csv");
        EXPECT_EQ(u.behandlet, 1);
        EXPECT_EQ(lsPythonCsv(mappe / "b.csv"), std::vector<std::string>{"Rød|1"}) << lsLes(mappe / "b.csv");
    }
}

TEST_F(ListeTest, RapportHodeIntervallOgLangeLinjer)
{
    std::string grupper;
    for (int i = 1; i <= 60; ++i)
        grupper += ".PUNKT " + std::to_string(i) + ":\r\n..OBJTYPE " + std::string(i == 1 ? 120 : i == 2 ? 600 : 5, 'X') +
                   "\r\n..NØ\r\n100 100\r\n";
    ASSERT_TRUE(aapne("p.sos", grupper));
    struct Rad {
        const char* def;
        size_t hoder;
    };
    for (const Rad& r : {Rad{".SIDE-HODE 50 ;\r\n", 2}, Rad{".SIDE-HODE 0 ;\r\n", 0}}) {
        std::ofstream(mappe / "h.def") << r.def << ".DEF-LISTE\r\n..LIST-GINFO ..OBJTYPE 8 -1 Type\r\n"
                                                   "..LIST-GINFO FPTH 8 2 Hoyde\r\n";
        ListRapport(m, u"h.def", u"h.csv");
        const std::string tekst = lsLes(mappe / "h.csv");
        ASSERT_EQ(tekst.substr(0, 3), "\xEF\xBB\xBF");
        const std::vector<std::string> l = lsLinjer(tekst.substr(3));
        size_t hoder = 0;
        for (const std::string& s : l)
            hoder += s.find("Type;Hoyde") != std::string::npos;
        EXPECT_EQ(hoder, r.hoder) << r.def;
        EXPECT_EQ(l.size(), 60 + r.hoder);
        // The 120-character value whole in the file, the empty height too.
        EXPECT_NE(std::find(l.begin(), l.end(), std::string(120, 'X') + ";"), l.end());
        EXPECT_NE(std::find(l.begin(), l.end(), std::string(600, 'X') + ";"), l.end()) << "no 510 limit";
    }
    // To the window: 95 characters and ">max".
    ListRapport(m, u"h.def", {});
    EXPECT_EQ(vistKind, 7);
    const std::vector<std::string> l = visteLinjer();
    EXPECT_NE(std::find(l.begin(), l.end(), std::string(95, 'X') + ">max"), l.end());
}

// The XYZ export, the list file of all GINFO and the report on a disk that
// fills up: each says it failed (no "- OK", no "(Ferdig)"), and the files
// that were there before are left whole, not cut.
TEST_F(ListeTest, FullDiskGirFeilOgIngenAvkortetFil)
{
    std::string grupper;
    for (int i = 1; i <= 300; ++i)
        grupper += ".PUNKT " + std::to_string(i) + ":\r\n..OBJTYPE Mast\r\n..NAVN \"Mast nummer " +
                   std::to_string(i) + "\"\r\n..NØ\r\n" + std::to_string(100 * i) + " " + std::to_string(50 * i) +
                   "\r\n";
    ASSERT_TRUE(aapne("full.sos", grupper));
    // The base's own index is written before the limit: only the jobs'
    // output meets it.
    LC_BGR b;
    base.LC_InitNextBgr(&b);
    while (base.LC_NextBgr(&b, false))
        base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
    const std::string gammel = "gammelt innhold\r\n";
    for (const char* navn : {"full.xyz", "full.csv", "List.log"})
        std::ofstream(mappe / navn, std::ios::binary) << gammel;
    oppsett(1, 0, 0);  // the list file is added to
    XyzUtfall xyz;
    ListeUtfall alle;
    RapportUtfall rapport;
    std::string xyzSlutt, alleSlutt, rapportSlutt;
    {
        const tirbotest::Filgrense grense(2048);
        xyz = ListXyz(m, u"full");
        xyzSlutt = slutt;
        alle = ListAllGinfo(m);
        alleSlutt = slutt;
        rapport = ListRapport(m, {}, u"full.csv");
        rapportSlutt = slutt;
    }
    EXPECT_TRUE(xyz.skrivefeil);
    EXPECT_EQ(xyzSlutt.find("- OK"), std::string::npos) << xyzSlutt;
    EXPECT_NE(xyzSlutt.find("ble ikke skrevet"), std::string::npos) << xyzSlutt;
    EXPECT_TRUE(alle.skrivefeil);
    EXPECT_NE(alleSlutt.find("ble ikke skrevet"), std::string::npos) << alleSlutt;
    EXPECT_TRUE(rapport.skrivefeil);
    EXPECT_EQ(rapportSlutt.find("(Ferdig)"), std::string::npos) << rapportSlutt;
    for (const char* navn : {"full.xyz", "full.csv", "List.log"})
        EXPECT_EQ(lsLes(mappe / navn), gammel) << navn;
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(mappe))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();

    // Without the limit the same jobs write their files whole.
    EXPECT_FALSE(ListXyz(m, u"full").skrivefeil);
    EXPECT_NE(slutt.find("300 koordinater"), std::string::npos) << slutt;
    EXPECT_FALSE(ListAllGinfo(m).skrivefeil);
    EXPECT_EQ(lsLes(mappe / "List.log").rfind(gammel, 0), 0u);
    EXPECT_GT(lsLes(mappe / "List.log").size(), 2048u);
}

TEST_F(ListeTest, Veglengder)
{
    const auto kurve = [](int nr, const std::string& gi, int lengde) {
        return ".KURVE " + std::to_string(nr) + ":\r\n" + gi + "..NØH\r\n0 0 0\r\n0 " + std::to_string(lengde) +
               " " + std::to_string(lengde) + "\r\n";
    };
    std::string g;
    g += kurve(1, "..OBJTYPE VegSenterlinje\r\n..VNR Ev6 1\r\n..GATE 100\r\n", 10000);
    g += kurve(2, "..OBJTYPE VegSenterlinje\r\n..MEDIUM LU\r\n..VNR X12\r\n", 20000);
    g += kurve(3, "..OBJTYPE VegSenterlinje\r\n..MEDIUM L\r\n..GATENR 7\r\n", 30000);
    // Thirty-one distinct quality lines on groups of 1 m.
    for (int i = 0; i < 31; ++i)
        g += kurve(10 + i, "..KVALITET 82 " + std::to_string(100 + i) + "\r\n", 100);
    g += ".PUNKT 50:\r\n..OBJTYPE Vegsperring\r\n..VNR Kv5 7\r\n..NØ\r\n10 10\r\n";
    ASSERT_TRUE(aapne("v34.sos", g, "0.01", nullptr, "..ZOZO-VERSJON 3.4\r\n"));
    ListVeglengder(m, kListeVegFlate);
    const std::vector<std::string> l = visteLinjer();
    const auto finn = [&l](const std::string& del) {
        for (const std::string& s : l)
            if (s.find(del) != std::string::npos)
                return s;
        return std::string("(mangler) ") + del;
    };
    EXPECT_EQ(l[0], "Ant.    Horisontale lengder tegnet på skjermen");
    EXPECT_EQ(finn("KURVER PÅ SKJERMEN"), "     34 KURVER PÅ SKJERMEN:     631 meter");
    EXPECT_EQ(finn("Europaveger"), "      1 Europaveger:     100 meter  ..VNR E");
    EXPECT_EQ(finn("VNR        :"), "      2 VNR        :     300 meter  ..VNR XXXX");
    EXPECT_EQ(finn("Sum ERFKPS :"), "      1 Sum ERFKPS :     100 meter  ..VNR ERFKPS");
    // Version 3.4 looks for ..GATE.
    EXPECT_EQ(finn("Gatekoder"), "      1 Gatekoder  :     100 meter  ..GATE XXXXX");
    EXPECT_EQ(finn("Bru        :"), "      1 Bru        :     300 meter  ..OBJTYPE VegSenterlinje,L");
    EXPECT_EQ(finn("Kurver div"), "      1 Kurver div :     200 meter  ..OBJTYPE resten");
    EXPECT_EQ(finn("..KVALITET xx xx"), "      2 ..KVALITET xx xx          :       2 meter");
    EXPECT_EQ(finn("Sum kvalitet              "), "     31 Sum kvalitet              :      31 meter  ..KVALITET alle");
    EXPECT_EQ(finn("..KVALITET mangler"), "      3 ..KVALITET mangler        :     600 meter");
    EXPECT_EQ(finn("Kommunalveg"), "      1 Kommunalveg          ..VNR K");
    EXPECT_EQ(finn("Vegbommer"), "      1 Vegbommer            ..OBJTYPE Vegsperring");

    // Slope lengths with kind 12; a 4.0 file looks for ..GATENR (the 3.4
    // file's ..GATENR still does not count).
    ASSERT_TRUE(aapne("v40.sos", kurve(1, "..GATENR 7\r\n", 300), "0.01", nullptr, "..ZOZO-VERSJON 4.0\r\n"));
    ListVeglengder(m, kListeVegSkraa);
    const std::vector<std::string> l2 = visteLinjer();
    ASSERT_FALSE(l2.empty());
    EXPECT_EQ(l2[0], "Ant.    Terrenglengder tegnet på skjermen");
    bool gate = false;
    for (const std::string& s : l2)
        if (s.find("Gatekoder") != std::string::npos) {
            gate = true;
            EXPECT_EQ(s.substr(0, 17), "      2 Gatekoder");
        }
    EXPECT_TRUE(gate);
}

TEST(ListeKomfil, PennerOgStreker)
{
    struct Rad {
        size_t i;
        int penn, strek;
    };
    const Rad tabell[] = {{1, 0, 0}, {7, 6, 0}, {8, 9, 0}, {11, 12, 0}, {12, 0, 1}, {13, 1, 1},
                          {67, 0, 6}, {78, 0, 1}};
    for (const Rad& r : tabell) {
        int p = -1, s = -1;
        KomfilPennStrek(r.i, &p, &s);
        EXPECT_EQ(p, r.penn) << r.i;
        EXPECT_EQ(s, r.strek) << r.i;
    }
    // Never pen 7 or 8.
    for (size_t i = 1; i < 200; ++i) {
        int p = 0, s = 0;
        KomfilPennStrek(i, &p, &s);
        EXPECT_TRUE(p != 7 && p != 8 && s >= 0 && s <= 6) << i;
    }
}

TEST_F(ListeTest, KommandofilLesesTilbake)
{
    ASSERT_TRUE(aapne("k.sos", std::string(".TEKST 1:\r\n..OBJTYPE Navn\r\n..STRENG \"Bygdøy\"\r\n..NØ\r\n10 10\r\n") +
                                   ".KURVE 2:\r\n..OBJTYPE Navn\r\n..GID 12 34\r\n..OBJTYPE\r\n..NAVN a\"b\r\n"
                                   "..NØ\r\n0 0\r\n10 10\r\n"));
    const KomfilListe k = ListKommandofilLinjer(m);
    ASSERT_FALSE(k.avbrutt);
    const std::vector<std::string> l = lsLinjer(plat::toUtf8(k.tabell.VisTekst(kListeKomfil)));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[0], "Type Penn Strek Ant.");
    // The line met first on the text group keeps T.
    EXPECT_EQ(l[1], "T     0    0      2  ..OBJTYPE Navn");
    EXPECT_EQ(l[2], "T     1    0      1  ..STRENG \"Bygdøy\"");
    EXPECT_EQ(l[3], "L     2    0      1  ..GID 12 34");

    const fs::path kom = mappe / "ny.kom";
    std::ofstream(kom) << "gammel";
    ASSERT_TRUE(SkrivKommandofil(k, u"ny", m));  // the extension added
    EXPECT_FALSE(fs::exists(mappe / "ny.kom.ny"));
    const std::string s = lsLes(kom);
    EXPECT_NE(s.find("..VELG ..GID#1 = \"12\"\r\n..OG   ..GID#2 = \"34\"\r\n"), std::string::npos);
    EXPECT_NE(s.find(".GRUPPE-UTVALG   4\r\n..VELG ..OBJTYPE\r\n"), std::string::npos);
    EXPECT_NE(s.find("...TEKST ..OBJTYPE\r\n...DIMENSJON 1.0 1.0\r\n...RELATIV-FORSKYVING -4.5 0"), std::string::npos);
    // The value with a quote: left out, with a log line.
    EXPECT_EQ(s.find("a\"b"), std::string::npos);
    ASSERT_EQ(logg.size(), 1u);
    EXPECT_TRUE(s.rfind(".SLUTT\r\n") == s.size() - 8);

    // Read back by the drawing's rule reader and the selection reader:
    // one selection per rule written, the catch-all included.
    CLagAdmin admin;
    admin.LagStandardlag();
    const LagPeker lag = admin.Framgrunn();
    ASSERT_TRUE(lag->ByttKommandofil(UT_FraPath(kom)));
    ASSERT_TRUE(lag->Regler());
    const LC_UTVALG_BLOKK* b = lag->Regler()->HentUtvalgBlokk();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Gruppe.Utvalg.size(), 5u);

    // A file that cannot be made: message 220, the old one untouched.
    meldinger.clear();
    EXPECT_FALSE(SkrivKommandofil(k, UT_FraPath(mappe / "finnes" / "ikke.kom"), m));
    ASSERT_EQ(meldinger.size(), 1u);
    EXPECT_EQ(lsLes(kom), s);
}

// The dialogs: the set-up takes its values on OK and keeps the dialog open
// without a file name; the XYZ dialog stays open on an empty name without a
// word; the road-length choice; the process's current folder never moves.
TEST(ListeDialoger, OppsettXyzOgVeglengder)
{
    Meldinger meldinger;
    const fs::path foer = fs::current_path();
    cKovlaDialog::SettArbeidskatalog(u"/tmp");
    ListeOppsett o;
    {
        dlgListOppsett d(o, u"/tmp");
        d.show();
        d.Fil()->setChecked(true);
        d.NyFil()->setChecked(false);
        d.Filnavn()->setText(QString());
        d.Varsle(1, 0);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(meldinger.tekster.size(), 1u);
        d.Filnavn()->setText(QStringLiteral("  liste  "));
        d.Varsle(1, 0);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(o.Fil, 1);
    EXPECT_EQ(o.NyFil, 0);
    EXPECT_EQ(o.Filnavn, u"/tmp/liste.log");
    {
        dlgListXyz d(o, u"/tmp");
        d.show();
        d.Filnavn()->setText(QStringLiteral("   "));
        d.Varsle(1, 0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(meldinger.tekster.size(), 1u) << "no message for an empty name";
        d.reject();
    }
    {
        dlgListVeglengder d(o);
        d.show();
        EXPECT_TRUE(d.Skraa()->isChecked());
        d.Horisontal()->setChecked(true);
        d.Varsle(1, 0);
    }
    EXPECT_EQ(o.VeglengdeValg, 0);
    EXPECT_EQ(fs::current_path(), foer);
    cKovlaDialog::SettArbeidskatalog(u"");
}
