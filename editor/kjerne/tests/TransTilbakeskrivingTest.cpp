// Files of the national zones read through the suite's own transformation
// library, loaded by the editor's holder from the build tree, into a base of
// another zone, and written back: on a grid over each zone every number of a
// point that was not moved keeps its bytes through attribute edits, ZOZO and
// GML alike, whatever the library's round trip between the zones does there;
// a moved point lands where PROJ's cs2cs puts it, within the library's
// accuracy.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GmlSkjemaValg.h"
#include "KovlaTestHjelp.h"
#include "TirboTestHjelp.h"
#include "UT_Tegnsett.h"
#include "cTransDll.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// A file's zone and the zone of the map it is shown in.
struct Sone {
    std::string navn;
    int16_t koordsys;
    int epsg;
    int16_t basens;
    int basensEpsg;
    // The grid's corners: north and east, or latitude and longitude.
    double nordFra, nordTil, ostFra, ostTil;
    bool geo = false;
};

// Every national zone the suite reads, each over the land it covers, in a
// map of the national UTM zone nearest to it: a file of zone 32 or 35 in a
// map of zone 33, one of zone 33 in a map of zone 32.
std::vector<Sone> soner()
{
    std::vector<Sone> s = {
        {"UTM 32", 22, 25832, 23, 25833, 6450000, 7250000, 250000, 750000},
        {"UTM 33", 23, 25833, 22, 25832, 6500000, 7900000, 250000, 800000},
        {"UTM 35", 25, 25835, 23, 25833, 7600000, 7950000, 380000, 660000},
        {"EUREF89 geografisk", 84, 4258, 23, 25833, 62.0, 70.5, 9.0, 21.0, true},
    };
    // NTM 30's grid reaches east of 32 degrees, where the library reads
    // the zone's numbers but cannot put a point of the map back: those
    // points keep theirs too.
    for (int z = 5; z <= 30; ++z) {
        const int16_t utm = z <= 11 ? 22 : z <= 20 ? 23 : 25;
        const double nordFra = z <= 12 ? 1000000 : z <= 20 ? 1600000 : 2200000;
        const double nordTil = z <= 12 ? 1600000 : z <= 20 ? 2300000 : 2450000;
        s.push_back({"NTM " + std::to_string(z), static_cast<int16_t>(200 + z), 5100 + z, utm, 25810 + utm, nordFra,
                     nordTil, 40000, 160000});
    }
    return s;
}

// Whether PROJ takes the system's north (latitude) first.
bool nordForst(int epsg)
{
    return epsg == 4258 || (epsg >= 5105 && epsg <= 5130);
}

// Pairs (north, east) by cs2cs from one EPSG system into another.
std::vector<std::pair<double, double>> cs2cs(const TempKatalog& tmp, int fra, int til,
                                             const std::vector<std::pair<double, double>>& par)
{
    const fs::path inn = tmp / "cs2cs.txt", ut = tmp / "cs2cs.ut";
    {
        std::ofstream f(inn);
        f.precision(17);
        for (const auto& [n, a] : par)
            if (nordForst(fra))
                f << n << ' ' << a << '\n';
            else
                f << a << ' ' << n << '\n';
    }
    std::vector<std::pair<double, double>> svar;
    if (kjor({"cs2cs", "-f", "%.10f", "EPSG:" + std::to_string(fra), "EPSG:" + std::to_string(til), inn.string()},
             ut) != 0)
        return svar;
    std::istringstream linjer(lesFil(ut));
    std::string a, b;
    while (linjer >> a >> b) {
        std::string rest;
        std::getline(linjer, rest);
        double x = 0, y = 0;
        std::from_chars(a.data(), a.data() + a.size(), x);
        std::from_chars(b.data(), b.data() + b.size(), y);
        svar.emplace_back(nordForst(til) ? x : y, nordForst(til) ? y : x);
    }
    return svar;
}

// A whole number of units as a GML number with the unit's decimals.
std::string somDesimal(int64_t tall, int desimaler)
{
    const bool neg = tall < 0;
    std::string s = std::to_string(neg ? -tall : tall);
    if (static_cast<int>(s.size()) <= desimaler)
        s.insert(0, static_cast<size_t>(desimaler + 1) - s.size(), '0');
    s.insert(s.size() - static_cast<size_t>(desimaler), ".");
    return (neg ? "-" : "") + s;
}

// The test's data of one zone: the grid's numbers (whole units, north and
// east) and the groups over them.
struct Rutenett {
    double enhet;
    int desimaler;
    std::vector<std::pair<int64_t, int64_t>> punkter;  // the grid
    std::vector<std::pair<int64_t, int64_t>> bue, ring; // in the grid's far corner
    std::pair<int64_t, int64_t> fastmerke, etikett;
    int64_t hoyde = 0;

    explicit Rutenett(const Sone& s) : enhet(s.geo ? 0.000001 : 0.001), desimaler(s.geo ? 6 : 3)
    {
        const auto tall = [&](double v) { return static_cast<int64_t>(std::llround(v / enhet)); };
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 7; ++j) {
                // Never a round number: every digit is the file's own.
                const double brok = ((i * 37 + j * 11) % 1000 + 1) * enhet;
                punkter.emplace_back(tall(s.nordFra + (s.nordTil - s.nordFra) * i / 8 + brok),
                                     tall(s.ostFra + (s.ostTil - s.ostFra) * j / 7 + brok * 3));
            }
        // The north-eastern corner, farthest from the map's meridian for
        // most zones, and the south-western one.
        const auto [n, a] = punkter.back();
        const int64_t steg = tall(s.geo ? 0.0002 : 25.0);
        bue = {{n - steg, a - 2 * steg}, {n - 2 * steg + 7, a - steg + 3}, {n - 3 * steg + 1, a - 2 * steg + 5}};
        ring = {{n - 4 * steg, a - 4 * steg}, {n - 4 * steg + 3, a - steg}, {n - steg + 1, a - steg + 2},
                {n - steg + 5, a - 4 * steg + 9}, {n - 4 * steg, a - 4 * steg}};
        etikett = {n - 2 * steg - 3, a - 2 * steg - 1};
        fastmerke = punkter.front();
        hoyde = 123457;
    }

    std::string Zozo(const Sone& s) const
    {
        std::string t = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS " + std::to_string(s.koordsys) + "\r\n";
        if (s.geo)
            t += "...GEOKOORD 2\r\n";
        t += "...ORIGO-NØ 0 0\r\n...ENHET " + std::string(s.geo ? "0.000001" : "0.001") + "\r\n";
        t += "..OMRÅDE\r\n...MIN-NØ " + somDesimal(punkter.front().first, desimaler) + " " +
             somDesimal(punkter.front().second, desimaler) + "\r\n...MAX-NØ " +
             somDesimal(punkter.back().first + 10, desimaler) + " " +
             somDesimal(punkter.back().second + 10, desimaler) + "\r\n";
        const auto linjer = [](const std::vector<std::pair<int64_t, int64_t>>& p) {
            std::string l;
            for (const auto& [n, a] : p)
                l += std::to_string(n) + " " + std::to_string(a) + "\r\n";
            return l;
        };
        t += ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NAVN \"A1\"\r\n..NØ\r\n" + linjer(punkter);
        t += ".PUNKT 2:\r\n..OBJTYPE Fastmerke\r\n..NAVN \"A2\"\r\n..NØH\r\n" + std::to_string(fastmerke.first) + " " +
             std::to_string(fastmerke.second) + " " + std::to_string(hoyde) + "\r\n";
        t += ".BUE 3:\r\n..OBJTYPE Gjerde\r\n..NAVN \"A3\"\r\n..RADIUS 40\r\n..NØ\r\n" + linjer({bue[0], bue[2]});
        t += ".KURVE 4:\r\n..OBJTYPE Grense\r\n..NAVN \"A4\"\r\n..NØ\r\n" + linjer(ring);
        t += ".FLATE 5:\r\n..OBJTYPE Omrade\r\n..NAVN \"A5\"\r\n..REF :4\r\n..NØ\r\n" + linjer({etikett});
        t += ".BUEP 6:\r\n..OBJTYPE Gjerde\r\n..NAVN \"A6\"\r\n..NØ\r\n" + linjer(bue);
        return t + ".SLUTT\r\n";
    }

    std::string Gml(const Sone& s) const
    {
        const std::string srs = " srsName=\"EPSG:" + std::to_string(s.epsg) + "\"";
        // East first, as the short form of the name has it.
        const auto liste = [&](const std::vector<std::pair<int64_t, int64_t>>& p) {
            std::string l;
            for (const auto& [n, a] : p)
                l += (l.empty() ? "" : " ") + somDesimal(a, desimaler) + " " + somDesimal(n, desimaler);
            return l;
        };
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gml:FeatureCollection "
                        "xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:app=\"http://example.org/rutenett\" "
                        "gml:id=\"rutenett\">\n";
        t += "<gml:featureMember><app:Veg gml:id=\"v1\"><app:navn>A1</app:navn><app:senterlinje><gml:LineString "
             "gml:id=\"vl1\"" + srs + "><gml:posList>" + liste(punkter) +
             "</gml:posList></gml:LineString></app:senterlinje></app:Veg></gml:featureMember>\n";
        t += "<gml:featureMember><app:Fastmerke gml:id=\"f1\"><app:navn>A2</app:navn><app:posisjon><gml:Point "
             "gml:id=\"fp1\"" + srs + "><gml:pos>" + liste({fastmerke}) +
             "</gml:pos></gml:Point></app:posisjon></app:Fastmerke></gml:featureMember>\n";
        t += "<gml:featureMember><app:Omrade gml:id=\"o1\"><app:navn>A3</app:navn><app:omrade><gml:Polygon "
             "gml:id=\"op1\"" + srs + "><gml:exterior><gml:LinearRing><gml:posList>" + liste(ring) +
             "</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></app:omrade></app:Omrade>"
             "</gml:featureMember>\n";
        return t + "</gml:FeatureCollection>\n";
    }
};

class TransTilbakeskriving : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        SettGmlValg(u"Lagrekopi", false);
        ASSERT_TRUE(trans.LastFra(ZS_BINDIR, u"RVT2LAN1_64", cTransDll::kDatafil, u"Fellespunkt.txt"))
            << bokser.Liste();
        ASSERT_TRUE(trans.HarZozoTrans());
    }
    void TearDown() override { SettGmlValg(u"Lagrekopi", true); }

    // A base of the map's zone with the holder's transformation.
    void iKartet(CTirbo& t, const Sone& s)
    {
        t.LC_SetTransformasjon(&trans);
        t.LC_SetFellesKoordsys(true, s.basens, 1);
    }
    bool aapneGml(CTirbo& t, const fs::path& sti, int16_t modus, LC_FILADM*& fil)
    {
        CTbSkjemaHandler h(&t);
        GmlValg valg;
        valg.DoSchema = false;
        CTbGmlFil drv(&h, &valg);
        int16_t status = 0;
        fil = nullptr;
        return t.LC_OpenGml(&drv, u16(sti), modus, 0, &fil, &status) == 1;
    }
    // The GINFO line of group nr that begins with fra replaced by til,
    // written at once.
    static void endre(CTirbo& t, LC_FILADM* fil, int32_t nr, const std::u16string& fra, const std::u16string& til)
    {
        const LC_BGR b{fil, nr};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        int16_t linje = 0;
        for (int16_t l = 2; l <= t.LC_AntGi(); ++l)
            if (t.LC_GetGi(l) == fra)
                linje = l;
        ASSERT_GT(linje, 0) << u8(fra) << " in " << gruppeTekst(t, fil, nr);
        t.LC_PutGi(linje, til);
        ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
    }
    // Point pnr of group nr moved by (dn, da) in the map's system, written
    // at once; the map's point then (north, east).
    static std::pair<double, double> flytt(CTirbo& t, LC_FILADM* fil, int32_t nr, int32_t pnr, double dn, double da)
    {
        const LC_BGR b{fil, nr};
        EXPECT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        double a = 0, n = 0;
        t.LC_GetTK(pnr, &a, &n);
        t.LC_PutTK(pnr, a + da, n + dn);
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
        return {n + dn, a + da};
    }
    // The numbers (north, east) of text t as a pair of the file's system.
    static std::pair<double, double> somVerdi(std::string_view nord, std::string_view ost)
    {
        double n = 0, a = 0;
        std::from_chars(nord.data(), nord.data() + nord.size(), n);
        std::from_chars(ost.data(), ost.data() + ost.size(), a);
        return {n, a};
    }
    // Whether the pair written (in the file's system) is where cs2cs puts
    // the map's point: the library's accuracy between the zones (a few
    // millimetres far out), and half a unit; a thousandth of an arc second
    // more for a geographic file.
    ::testing::AssertionResult somCs2cs(const TempKatalog& tmp, const Sone& s, std::pair<double, double> skrevet,
                                        std::pair<double, double> kart)
    {
        const auto ventet = cs2cs(tmp, s.basensEpsg, s.epsg, {kart});
        if (ventet.size() != 1)
            return ::testing::AssertionFailure() << "cs2cs";
        const double tol = s.geo ? 0.5e-6 + 0.005 / 111000.0 : 0.0005 + 0.004;
        const double dn = std::fabs(skrevet.first - ventet[0].first), da = std::fabs(skrevet.second - ventet[0].second);
        if (dn <= tol && da <= tol)
            return ::testing::AssertionSuccess();
        char tekst[200];
        std::snprintf(tekst, sizeof tekst, "written %.7f %.7f, cs2cs %.7f %.7f", skrevet.first, skrevet.second,
                      ventet[0].first, ventet[0].second);
        return ::testing::AssertionFailure() << tekst;
    }

    // Each zone's grid in a folder of its own, with no message before it.
    void hverSone(const std::function<void(const Sone&, const TempKatalog&, const Rutenett&)>& prov)
    {
        for (const Sone& s : soner()) {
            SCOPED_TRACE(s.navn);
            opptak.Tom();
            TempKatalog tmp;
            prov(s, tmp, Rutenett(s));
            if (HasFatalFailure())
                return;
            EXPECT_EQ(meldinger(opptak), "");
        }
    }

    cTransDll trans;
    BoksOpptak bokser;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
};

// A ZOZO file of each zone (a grid as a curve, a point with a height, an
// arc of each kind, a surface of a reference): each group's name changed
// three times (twice in one session, once after the file was opened again
// from its saved index), the grid's first and last vertex moved in the
// map's system between: after each edit the file differs from the one
// before by the name alone, and each moved vertex's line, which lies where
// cs2cs puts the map's point, keeps its bytes through the edits after it.
TEST_F(TransTilbakeskriving, ZozoFilBeholderTalleneSomIkkeFlyttes)
{
    hverSone([&](const Sone& s, const TempKatalog& tmp, const Rutenett& r) {
        const fs::path fil = tmp / "sone.sos";
        std::string ventet = r.Zozo(s);
        skrivFil(fil, ventet);
        const auto runde = [&](CTirbo& t, LC_FILADM* f, char fra, char til) {
            for (int32_t nr = 1; nr <= 6; ++nr) {
                const std::string nummer = std::to_string(nr);
                endre(t, f, nr, u"..NAVN \"" + std::u16string(1, fra) + UT_FraUtf8(nummer) + u"\"",
                      u"..NAVN \"" + std::u16string(1, til) + UT_FraUtf8(nummer) + u"\"");
                const std::string l = "..NAVN \"" + std::string(1, fra) + nummer + "\"";
                ventet.replace(ventet.find(l), l.size(), "..NAVN \"" + std::string(1, til) + nummer + "\"");
            }
        };
        // A session in the map's zone: the file opened, handed to gjor and
        // closed with its index saved.
        const auto okt = [&](int16_t modus, const std::function<void(CTirbo&, LC_FILADM*)>& gjor) {
            CTirbo t;
            iKartet(t, s);
            LC_FILADM* f = nullptr;
            int16_t st = 0;
            ASSERT_TRUE(t.LC_OpenSos(u16(fil), modus, 0, &f, &st)) << meldinger(opptak);
            gjor(t, f);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        };
        okt(LC_IDX_BYGG, [&](CTirbo& t, LC_FILADM* f) {
            runde(t, f, 'A', 'B');
            ASSERT_EQ(lesFil(fil), ventet);
            // The grid's first and last vertex moved: the one line that
            // changes each time lies where cs2cs puts the map's point.
            for (const int32_t pnr : {1, static_cast<int32_t>(r.punkter.size())}) {
                const auto [gn, ga] = r.punkter[static_cast<size_t>(pnr - 1)];
                const std::string gammel = std::to_string(gn) + " " + std::to_string(ga) + "\r\n";
                const auto kart = flytt(t, f, 1, pnr, 0.5, -0.25);
                const std::string naa = lesFil(fil);
                const size_t p = ventet.find(gammel);
                ASSERT_NE(p, std::string::npos);
                const size_t slutt = naa.find("\r\n", p);
                ASSERT_NE(slutt, std::string::npos);
                const std::string linje = naa.substr(p, slutt + 2 - p);
                const size_t blank = linje.find(' ');
                auto [n, a] = somVerdi(std::string_view(linje).substr(0, blank),
                                       std::string_view(linje).substr(blank + 1, linje.size() - blank - 3));
                EXPECT_TRUE(somCs2cs(tmp, s, {n * r.enhet, a * r.enhet}, kart)) << linje;
                ventet.replace(p, gammel.size(), linje);
                ASSERT_EQ(naa, ventet);
            }
            runde(t, f, 'B', 'C');
            ASSERT_EQ(lesFil(fil), ventet);
        });
        if (HasFatalFailure())
            return;
        okt(LC_IDX_GJENBRUK, [&](CTirbo& t, LC_FILADM* f) { runde(t, f, 'C', 'D'); });
        EXPECT_EQ(lesFil(fil), ventet);
    });
}

// A GML document of each zone: every feature's name changed three times,
// each in a session of its own that ends with the document written back,
// the grid's first and last vertex moved in the map's system in the
// second: after each the document differs from the one before by the names
// alone and the moved numbers, which lie where cs2cs puts the map's points
// and keep their bytes through the edit after it.
TEST_F(TransTilbakeskriving, GmlDokumentBeholderTalleneSomIkkeFlyttes)
{
    hverSone([&](const Sone& s, const TempKatalog& tmp, const Rutenett& r) {
        const fs::path dok = tmp / "sone.gml";
        std::string ventet = r.Gml(s);
        skrivFil(dok, ventet);
        const auto okt = [&](int16_t modus, char fra, char til, bool flytte) {
            CTirbo t;
            iKartet(t, s);
            LC_FILADM* f = nullptr;
            ASSERT_TRUE(aapneGml(t, dok, modus, f)) << meldinger(opptak);
            std::vector<std::pair<std::pair<double, double>, std::string>> flyttet;
            for (int nr = 1; nr <= 3; ++nr) {
                const std::string nummer = std::to_string(nr);
                const std::u16string linje = u"..navn \"" + std::u16string(1, fra) + UT_FraUtf8(nummer) + u"\"";
                int32_t gruppe = -1;
                for (int32_t g = 1; g < f->lAntGr; ++g)
                    if (gruppeTekst(t, f, g).find("|" + u8(linje) + "|") != std::string::npos)
                        gruppe = g;
                ASSERT_GT(gruppe, 0) << u8(linje);
                endre(t, f, gruppe, linje, u"..navn \"" + std::u16string(1, til) + UT_FraUtf8(nummer) + u"\"");
                const std::string l = "<app:navn>" + std::string(1, fra) + nummer + "</app:navn>";
                ventet.replace(ventet.find(l), l.size(), "<app:navn>" + std::string(1, til) + nummer + "</app:navn>");
                if (flytte && nr == 1)
                    for (const int32_t pnr : {1, static_cast<int32_t>(r.punkter.size())}) {
                        const auto [gn, ga] = r.punkter[static_cast<size_t>(pnr - 1)];
                        flyttet.emplace_back(flytt(t, f, gruppe, pnr, 0.5, -0.25),
                                             somDesimal(ga, r.desimaler) + " " + somDesimal(gn, r.desimaler));
                    }
            }
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
            const std::string skrevet = lesFil(dok);
            // The moved pairs (east, north) where cs2cs puts the map's
            // points, put back as they were before the comparison.
            std::string utenom = skrevet;
            for (const auto& [kart, gammel] : flyttet) {
                const size_t p = ventet.find(gammel);
                ASSERT_NE(p, std::string::npos) << gammel;
                const size_t blank = utenom.find(' ', p);
                const size_t slutt = utenom.find_first_of(" <", blank + 1);
                ASSERT_NE(slutt, std::string::npos);
                const auto [n, a] = somVerdi(std::string_view(utenom).substr(blank + 1, slutt - blank - 1),
                                             std::string_view(utenom).substr(p, blank - p));
                EXPECT_TRUE(somCs2cs(tmp, s, {n, a}, kart)) << utenom.substr(p, slutt - p);
                ventet.replace(p, gammel.size(), utenom.substr(p, slutt - p));
            }
            EXPECT_EQ(skrevet, ventet);
        };
        okt(LC_IDX_BYGG, 'A', 'B', false);
        if (HasFatalFailure())
            return;
        okt(LC_IDX_GJENBRUK, 'B', 'C', true);
        if (HasFatalFailure())
            return;
        okt(LC_IDX_GJENBRUK, 'C', 'D', false);
        if (HasFatalFailure())
            return;
        // GDAL reads the document with its names and every feature.
        const fs::path info = tmp / "ogrinfo.txt";
        ASSERT_EQ(kjor({"ogrinfo", "-ro", "-al", dok.string()}, info), 0) << lesFil(info.string() + ".err");
        const std::string liste = lesFil(info);
        for (const char* navn : {"D1", "D2", "D3"})
            EXPECT_NE(liste.find(std::string("navn (String) = ") + navn), std::string::npos) << liste;
    });
}

// A curve far out in zone 33 in a map of zone 32, its points put again in
// another order by an edit (reversed, one taken away, one put twice): every
// point that is one of the file's keeps that point's numbers, so that the
// coordinate lines are the old lines in the new order.
TEST_F(TransTilbakeskriving, PunkterIAnnenRekkefolgeBeholderTallene)
{
    TempKatalog tmp;
    const fs::path fil = tmp / "sone33.sos";
    std::vector<std::string> linjer;
    for (int i = 0; i < 12; ++i)
        linjer.push_back(std::to_string(7600000000 + i * 25000017) + " " + std::to_string(600000000 + i * 16666671));
    const auto tekst = [&](const std::vector<std::string>& l) {
        std::string t = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 23\r\n...ORIGO-NØ 0 0\r\n"
                        "...ENHET 0.001\r\n..OMRÅDE\r\n...MIN-NØ 7600000 600000\r\n...MAX-NØ 7900000 800000\r\n"
                        ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NAVN \"A\"\r\n..NØ\r\n";
        for (const std::string& x : l)
            t += x + "\r\n";
        return t + ".SLUTT\r\n";
    };
    skrivFil(fil, tekst(linjer));
    const Sone s{"UTM 33", 23, 25833, 22, 25832, 0, 0, 0, 0};
    CTirbo t;
    iKartet(t, s);
    LC_FILADM* f = nullptr;
    int16_t st = 0;
    ASSERT_TRUE(t.LC_OpenSos(u16(fil), LC_IDX_BYGG, 0, &f, &st)) << meldinger(opptak);
    const LC_BGR b{f, 1};
    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    std::vector<std::pair<double, double>> punkter;
    for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
        double a = 0, n = 0;
        t.LC_GetTK(p, &a, &n);
        punkter.emplace_back(a, n);
    }
    ASSERT_EQ(punkter.size(), linjer.size());
    std::vector<size_t> rekkefolge;
    for (size_t i = punkter.size(); i-- > 0;)
        if (i != 2)
            rekkefolge.push_back(i);
    rekkefolge.push_back(4);
    for (size_t i = 0; i < rekkefolge.size(); ++i)
        t.LC_PutTK(static_cast<int32_t>(i + 1), punkter[rekkefolge[i]].first, punkter[rekkefolge[i]].second);
    ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    std::vector<std::string> ventet;
    for (const size_t i : rekkefolge)
        ventet.push_back(linjer[i]);
    EXPECT_EQ(lesFil(fil), tekst(ventet));
    EXPECT_EQ(meldinger(opptak), "");
}

// Files of NTM 30 whose head has no ..OMRÅDE, and documents of the zone,
// in a map of zone 32, with points east of 32 degrees, where the library
// reads the zone's numbers but cannot put a point of the map back: a name
// changed in two sessions of a group whose numbers are found from its
// other points, or from the file's area as the base has it, keeps every
// number, and the file differs by the name alone; where no number of the
// file's is found for a point, the edit is refused naming the group, the
// base gives the group back as the file has it, and the file keeps every
// byte. (A document's work file has the area of its groups in its head:
// from there they are found.)
TEST_F(TransTilbakeskriving, UtenOmraadeFinnesTalleneEllerAvvises)
{
    struct Gruppe {
        bool kurve;
        std::vector<std::pair<int64_t, int64_t>> punkter; // whole millimetres, north and east
    };
    struct Rad {
        const char* navn;
        std::vector<Gruppe> grupper;
        size_t endret; // the group whose name changes
        bool avvistZozo, avvistGml;
    };
    const Rad rader[] = {
        {"a curve from 31 to 34 degrees east",
         {{true,
           {{2337776342, 119093085}, {2338402617, 157274800}, {2339655111, 195443148}, {2285833448, 236785408}}}},
         0, false, false},
        {"a point east of 32 degrees, another west of it",
         {{false, {{2349007123, 126601950}}}, {false, {{2361951448, 194527797}}}}, 1, false, false},
        {"every point of the file near 33 degrees east",
         {{true, {{2361951448, 194527797}, {2361955448, 194530797}, {2361949448, 194535797}}},
          {false, {{2361960000, 194540000}}}},
         0, true, false},
    };
    const Sone s{"NTM 30", 230, 5130, 22, 25832, 0, 0, 0, 0};
    const auto zozo = [](const Rad& r) {
        std::string t = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 230\r\n...ORIGO-NØ 0 0\r\n"
                        "...ENHET 0.001\r\n";
        for (size_t i = 0; i < r.grupper.size(); ++i) {
            const Gruppe& g = r.grupper[i];
            t += std::string(g.kurve ? ".KURVE " : ".PUNKT ") + std::to_string(i + 1) + ":\r\n..OBJTYPE " +
                 (g.kurve ? "Veg" : "Fastmerke") + "\r\n..NAVN \"A" + std::to_string(i + 1) + "\"\r\n..NØ\r\n";
            for (const auto& [n, a] : g.punkter)
                t += std::to_string(n) + " " + std::to_string(a) + "\r\n";
        }
        return t + ".SLUTT\r\n";
    };
    const auto gml = [](const Rad& r) {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gml:FeatureCollection "
                        "xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:app=\"http://example.org/ntm\" "
                        "gml:id=\"ntm\">\n";
        for (size_t i = 0; i < r.grupper.size(); ++i) {
            const Gruppe& g = r.grupper[i];
            const std::string nr = std::to_string(i + 1);
            std::string liste;
            for (const auto& [n, a] : g.punkter)
                liste += (liste.empty() ? "" : " ") + somDesimal(a, 3) + " " + somDesimal(n, 3);
            t += "<gml:featureMember><app:Objekt gml:id=\"o" + nr + "\"><app:navn>A" + nr + "</app:navn><app:geo>" +
                 (g.kurve ? "<gml:LineString gml:id=\"g" + nr + "\" srsName=\"EPSG:5130\"><gml:posList>" + liste +
                                "</gml:posList></gml:LineString>"
                          : "<gml:Point gml:id=\"g" + nr + "\" srsName=\"EPSG:5130\"><gml:pos>" + liste +
                                "</gml:pos></gml:Point>") +
                 "</app:geo></app:Objekt></gml:featureMember>\n";
        }
        return t + "</gml:FeatureCollection>\n";
    };
    for (const Rad& r : rader) {
        for (const bool erGml : {false, true}) {
            SCOPED_TRACE(std::string(r.navn) + (erGml ? ", GML" : ", ZOZO"));
            const bool avvist = erGml ? r.avvistGml : r.avvistZozo;
            opptak.Tom();
            TempKatalog tmp;
            const fs::path fil = tmp / (erGml ? "ntm30.gml" : "ntm30.sos");
            const std::string original = erGml ? gml(r) : zozo(r);
            skrivFil(fil, original);
            std::string ventet = original;
            const std::string nr = std::to_string(r.endret + 1);
            const std::string navn = erGml ? "..navn \"" : "..NAVN \"";
            // Two sessions, the second from the saved index.
            for (const std::string fra : {"A", "B"}) {
                const std::string til = fra == "A" ? "B" : "C";
                CTirbo t;
                iKartet(t, s);
                LC_FILADM* f = nullptr;
                int16_t st = 0;
                const int16_t modus = fra == "A" ? LC_IDX_BYGG : LC_IDX_GJENBRUK;
                ASSERT_TRUE(erGml ? aapneGml(t, fil, modus, f) : t.LC_OpenSos(u16(fil), modus, 0, &f, &st) == 1)
                    << meldinger(opptak);
                const std::u16string linje = UT_FraUtf8(navn + fra + nr + "\"");
                int32_t gruppe = -1;
                for (int32_t g = 1; g < f->lAntGr; ++g)
                    if (gruppeTekst(t, f, g).find("|" + u8(linje) + "|") != std::string::npos)
                        gruppe = g;
                ASSERT_GT(gruppe, 0) << u8(linje);
                const std::string foer = gruppeTekst(t, f, gruppe);
                for (int16_t l = 2; l <= t.LC_AntGi(); ++l)
                    if (t.LC_GetGi(l) == linje)
                        t.LC_PutGi(l, UT_FraUtf8(navn + til + nr + "\""));
                EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), avvist ? 0 : 1);
                // The head's missing area is told at the opening (1007).
                const std::string m = meldinger(opptak);
                if (avvist) {
                    EXPECT_NE(m.find("1166:(LC_WxGr)"), std::string::npos) << m;
                    EXPECT_NE(m.find(": .KURVE 1 kan ikke skrives i filens koordinatsystem (KOORDSYS 230)"),
                              std::string::npos)
                        << m;
                    EXPECT_NE(m.find("Endringen er ikke lagret, og gruppen er som i filen."), std::string::npos) << m;
                    EXPECT_EQ(gruppeTekst(t, f, gruppe), foer);
                } else {
                    EXPECT_EQ(m.find("1166"), std::string::npos) << m;
                    const std::string gammel = erGml ? ">" + fra + nr + "<" : "\"" + fra + nr + "\"";
                    ventet.replace(ventet.find(gammel), gammel.size(), erGml ? ">" + til + nr + "<" : "\"" + til + nr + "\"");
                }
                t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                EXPECT_EQ(lesFil(fil), ventet);
                if (avvist || HasFatalFailure())
                    break;
            }
        }
    }
}

} // namespace
