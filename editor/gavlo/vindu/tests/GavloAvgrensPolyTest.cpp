// The surfaces of a file with given values as one area, and the two pages
// that hand such areas to the pane ("Velg polygon" and "Polygon fra fil"),
// offscreen with a stand-in pane.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <ogr_geometry.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <unistd.h>

#include "AppVerktoy.h"
#include "GavloAvgrensPoly.h"
#include "GavloOmraade.h"
#include "HL_Logg.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "cRegion.h"

namespace fs = std::filesystem;

namespace {

// Feeds small made-up map files to the area code and measures what comes out. The helpers below
// build the files as text in one temporary folder, from squares whose areas can be worked out by
// hand. The first test calls LesPolygonerFraFil directly, while the page tests go through
// PolySideTest, which points the program and temp folders at that same folder before a page is
// made. The pages hand their result to PolyPanel, which keeps a copy and counts the calls, and
// PolyBokser catches the message boxes so that no test waits for an answer.
struct PolyMappe {
    // The process id keeps test runs at the same time apart, but within one process the path is
    // the same for each object, so only one should be alive at a time.
    fs::path sti = fs::temp_directory_path() / ("gavlopoly-" + std::to_string(::getpid()));
    PolyMappe() { fs::create_directories(sti); }
    ~PolyMappe() { fs::remove_all(sti); }
    std::u16string U(const std::string& navn) const { return UT_FraPath(sti / navn); }
};

void polySkriv(const fs::path& p, const std::string& innhold)
{
    // An ofstream does not make folders, so the path has to exist first. The fixture relies on
    // this for its nested KartTjenester folders.
    fs::create_directories(p.parent_path());
    // The unnamed stream is closed at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << innhold;
}

// A square surface of side s at (a, n) named by ..NAVN, as a ring and its surface.
std::string polyKvadrat(int nr, const std::string& navn, int a, int n, int s)
{
    // North comes first, and the numbers are in hundredths to match the ENHET 0.01 of the header:
    // east 20 and north 30 become "3000 2000".
    auto no = [](int ost, int nord) { return std::to_string(nord * 100) + " " + std::to_string(ost * 100) + "\n"; };
    // The ring ends in its starting point. The surface takes number nr + 1 and refers back to nr,
    // so each square uses two numbers and callers step by two. The point of the surface lies in
    // the middle: for a = 20 and s = 10 it has east 25.
    return ".KURVE " + std::to_string(nr) + ":\n..OBJTYPE Grense\n..NØ\n" + no(a, n) + no(a + s, n) + no(a + s, n + s) +
           no(a, n + s) + no(a, n) + ".FLATE " + std::to_string(nr + 1) + ":\n..OBJTYPE Kommune\n..NAVN " + navn +
           "\n..REF :" + std::to_string(nr) + "\n..NØ\n" + no(a + s / 2, n + s / 2);
}

void polyZozo(const fs::path& p, const std::string& grupper)
{
    polySkriv(p, ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n..OMRÅDE\n"
                 "...MIN-NØ -1000 -1000\n...MAX-NØ 1000 1000\n..ZOZO-VERSJON 4.60\n" +
                     grupper + ".SLUTT\n");
}

// "Hol" at the origin, "Bø" twice: (20, 20) and (40, 0); all of side 10.
std::string polyKommuner()
{
    // The tests below use the extent of these three squares, 0 to 50 east and 0 to 30 north.
    return polyKvadrat(1, "Hol", 0, 0, 10) + polyKvadrat(3, "Bø", 20, 20, 10) + polyKvadrat(5, "Bø", 40, 0, 10);
}

class PolyPanel : public IGavloAvgrensMottaker {
public:
    void SettAvgrensning(const cRegion& r) override
    {
        region.Kopier(r);
        region.koordsys = r.koordsys;
        // The count tells a new handover of the same area from no handover at all.
        ++satt;
    }
    void AvgrensningEndret() override { ++endret; }
    int HentArbeidsKoordsys() const override { return 22; }
    void HentPektKartblad(unsigned& serie, unsigned& malestokk) const override { serie = malestokk = ~0u; }
    void SettTastetKartblad(const QString&) override {}

    // No geometry counts as area 0 and 0 parts, so a test of "nothing handed over" has to look at
    // satt.
    double Areal() const { return region.HentGeometri() ? region.HentGeometri()->get_Area() : 0.0; }
    int Deler() const { return region.HentGeometri() ? region.HentGeometri()->getNumGeometries() : 0; }

    cRegion region;
    int satt = 0, endret = 0;
};

// The texts are declared before the hook because members are made in order, and the hook writes to
// them. The hook holds the address of this object, and the destructor puts the former hook back.
struct PolyBokser {
    std::vector<std::u16string> tekster;
    plat::NotifyHook forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
        tekster.emplace_back(r.text);
        return r.defaultAnswer;
    });
    ~PolyBokser() { plat::setNotifyHook(forrige); }
};

} // namespace

TEST(LesPolygonerFraFil, VerdierBufferOgManglendeVerdi)
{
    PolyMappe m;
    // Two touching squares and one apart.
    polyZozo(m.sti / "f.sos", polyKvadrat(1, "A", 0, 0, 10) + polyKvadrat(3, "B", 10, 0, 10) +
                                  polyKvadrat(5, "C", 100, 100, 10));
    struct Tilfelle {
        std::vector<std::u16string> verdier;
        double buffer;
        bool ok;
        int deler;
        double areal;
    };
    // The grown outline fits in 30 x 20 = 600. Its four 5 x 5 corners (100) are replaced by four
    // quarter circles of radius 5, together 25 pi, which gives about 578.5. The tolerance of 0.5
    // below leaves room for arcs drawn as short chords.
    const double rundt = 600.0 - 100.0 + 25.0 * std::numbers::pi;  // 20 x 10 grown by 5 with round corners
    const Tilfelle tabell[] = {
        {{u"A", u"B"}, 0.0, true, 1, 200.0},   // a zero buffer merges the touching pair
        {{u"A", u"C"}, 0.0, true, 2, 200.0},
        {{u"A", u"B"}, 5.0, true, 1, rundt},
        {{u"A", u"Mangler"}, 0.0, false, 0, 0.0},
        {{u"Mangler"}, 0.0, false, 0, 0.0},
        {{}, 0.0, true, 0, 0.0},
    };
    PolyBokser b;
    for (const Tilfelle& t : tabell) {
        cRegion r;
        // The region starts with an area of 1, so an old area left behind by a failed or empty
        // reading would show as one part where none is expected.
        r.SettRektangel(0, 0, 1, 1);
        // One unknown value fails the whole reading: "A" with "Mangler" gives false and no parts,
        // although "A" is in the file. An empty list of values is no failure and gives an empty
        // region.
        EXPECT_EQ(LesPolygonerFraFil(m.U("f.sos"), u"..NAVN", t.verdier, t.buffer, r, 22), t.ok);
        const OGRMultiPolygon* g = r.HentGeometri();
        EXPECT_EQ(g ? g->getNumGeometries() : 0, t.deler);
        EXPECT_NEAR(g ? g->get_Area() : 0.0, t.areal, 0.5);
        if (t.ok) {
            EXPECT_EQ(r.koordsys, 22);
        }
    }
    // A missing file is not made by the reading.
    cRegion r;
    EXPECT_FALSE(LesPolygonerFraFil(m.U("mangler.sos"), u"..NAVN", {u"A"}, 0.0, r, 22));
    EXPECT_TRUE(r.ErTom());
    EXPECT_FALSE(fs::exists(m.sti / "mangler.sos"));
}

class PolySideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folders are settings for the whole process, so the old ones are saved before
        // anything is changed and put back in TearDown. The temporary folder itself goes later,
        // with the member m.
        gamle = HentAppKataloger();
        AppKataloger k = gamle;
        k.program = UT_FraPath(m.sti / "prog");
        SettAppKataloger(k);
        HL_HentTempMappe(gammelTemp);
        HL_SettTempMappe(m.U("temp"));
        fs::create_directories(m.sti / "temp");
        polyZozo(m.sti / "prog/KartTjenester/Polygonfiler/kommuner.sos", polyKommuner());
        // This file lies one level above KartTjenester, where the section "..\hemmelig.sos" in the
        // list below leads.
        polySkriv(m.sti / "prog/hemmelig.sos", "hemmelig");
        // Each section names a polygon file relative to KartTjenester. Each key in it is a type
        // name for the page, and its value is the property that holds the surface names.
        polySkriv(m.sti / "prog/KartTjenester/NGRpolyfiler.ini",
                  "; kommuner\n[Polygonfiler\\kommuner.sos]\nKommune navn=..NAVN\nKommunenavn=..NAVN\n"
                  "[..\\hemmelig.sos]\nFarlig=..NAVN\n");
    }
    void TearDown() override
    {
        SettAppKataloger(gamle);
        HL_SettTempMappe(gammelTemp);
    }
    PolyMappe m;
    AppKataloger gamle;
    std::u16string gammelTemp;
    PolyPanel panel;
};

TEST_F(PolySideTest, VelgPolygonHullRektangelOgParametre)
{
    CDlgGAVLOAvgrensListePoly side(panel, nullptr);
    side.LesPolygontyper();
    // Blanks removed from the type names; the comment line before the first
    // group has no '=' and gives no type.
    ASSERT_EQ(side.Typeliste()->count(), 3);
    // "Kommune navn" and "Kommunenavn" are equal once the blank is gone, and both are kept; with
    // "Farlig" that makes three.
    EXPECT_EQ(side.Typeliste()->currentText(), QStringLiteral("Kommunenavn"));
    // The page works on the file under the temp folder, with the subfolder of the section kept and
    // its backslash turned into a slash.
    EXPECT_EQ(side.Polygonfil(), m.U("temp") + u"/Polygonfiler/kommuner.sos");
    // Three surfaces give two rows, since the two named "Bø" share one row marked with a star. The
    // rows are sorted, as "Hol" comes first in the file.
    ASSERT_EQ(side.Polygonliste()->count(), 2);
    EXPECT_EQ(side.Polygonliste()->item(0)->text(), QStringLiteral("Bø*"));
    EXPECT_EQ(side.Polygonliste()->item(1)->text(), QStringLiteral("Hol"));
    // Filling the lists hands nothing to the pane; only a choice does.
    EXPECT_EQ(panel.satt, 0);

    // Both chosen: three surfaces, their hull.
    side.Polygonliste()->selectAll();
    EXPECT_EQ(side.AntallValgte(), 2);
    EXPECT_EQ(panel.Deler(), 1);
    const double hull = panel.Areal();
    // The box round all three squares is 50 x 30 = 1500. The hull cuts off a triangle of 20 x 20 /
    // 2 = 200 at each of the two upper corners, which leaves 1100.
    EXPECT_NEAR(hull, 1100.0, 1e-6);
    QString p1, p2;
    side.HentParametre(p1, p2);
    EXPECT_EQ(p1, QStringLiteral("Kommunenavn"));
    EXPECT_EQ(p2, QStringLiteral("Hol, LBø"));

    // A picture is saved only when the environment variable names a folder; nothing is checked
    // here.
    if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER")) {
        side.resize(320, 260);
        side.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/s8poly-velgpolygon.png"));
    }

    // "Omskrevet": the enclosing rectangle at once, and back.
    side.Omskrevet()->click();
    EXPECT_NEAR(panel.Areal(), 50.0 * 30.0, 1e-6);
    side.Omskrevet()->click();
    EXPECT_NEAR(panel.Areal(), hull, 1e-6);

    // The starred name alone: both its surfaces, as their hull.
    side.Polygonliste()->clearSelection();
    side.Polygonliste()->item(0)->setSelected(true);
    side.HentParametre(p1, p2);
    EXPECT_EQ(p2, QStringLiteral("Bø"));
    // The box round the two squares is 30 x 30 = 900, and the hull cuts off a triangle of 200 at
    // the lower left and another at the upper right.
    EXPECT_NEAR(panel.Areal(), 500.0, 1e-6);
    EXPECT_EQ(panel.Deler(), 1);

    // An emptied buffer field becomes 0 when left.
    side.Bufferfelt()->setText(QString());
    // setText does not send editingFinished, so the test sends it as leaving the field would.
    Q_EMIT side.Bufferfelt()->editingFinished();
    EXPECT_EQ(side.Bufferfelt()->text(), QStringLiteral("0"));
    EXPECT_EQ(side.HentBuffer(), 0);

    // Read again (the kind chosen anew): type and names come back.
    CDlgGAVLOAvgrensListePoly igjen(panel, nullptr);
    igjen.LesPolygontyper();
    // A new page starts with nothing chosen even though the first page has a choice: the choice
    // belongs to the page, not to the file or the pane.
    EXPECT_EQ(igjen.AntallValgte(), 0);
    side.LesPolygontyper();
    EXPECT_EQ(side.AntallValgte(), 1);
    EXPECT_TRUE(side.Polygonliste()->item(0)->isSelected());
}

TEST_F(PolySideTest, SeksjonUtenforKartkatalogenNektes)
{
    CDlgGAVLOAvgrensListePoly side(panel, nullptr);
    side.LesPolygontyper();
    const int farlig = side.Typeliste()->findText(QStringLiteral("Farlig"));
    ASSERT_GE(farlig, 0);
    // Made after the first reading, so the single box counted below comes from choosing the type.
    PolyBokser b;
    side.Typeliste()->setCurrentIndex(farlig);
    // Qt sends activated only when a user chooses, not on setCurrentIndex, so it is sent by hand
    // once the index is in place.
    Q_EMIT side.Typeliste()->activated(farlig);
    EXPECT_TRUE(side.Polygonfil().empty());
    EXPECT_EQ(side.Polygonliste()->count(), 0);
    ASSERT_EQ(b.tekster.size(), 1u);
    EXPECT_NE(b.tekster[0].find(u"KartTjenester"), std::u16string::npos);
    // The two places a copy could have ended up: "..\" counted from the temp folder leads to the
    // first, and the bare file name in the temp folder to the second.
    EXPECT_FALSE(fs::exists(m.sti / "hemmelig.sos"));
    EXPECT_FALSE(fs::exists(m.sti / "temp/hemmelig.sos"));
    // The chosen names stay until the new list is used; the OK test fails.
    EXPECT_EQ(side.AntallValgte(), 0);
}

TEST_F(PolySideTest, PolygonFraFilTellerFlaterOgGirHull)
{
    CDlgGAVLOAvgrensFilPoly side(panel, nullptr);
    // "Vis" without a file: 0 surfaces, nothing handed over.
    side.OnVis();
    EXPECT_EQ(side.Resultat()->text(), QStringLiteral("Antall flater med tilslag: 0"));
    EXPECT_EQ(panel.satt, 0);

    const QString fil = QString::fromStdString((m.sti / "prog/KartTjenester/Polygonfiler/kommuner.sos").string());
    QString tittel;
    // Stands in for the file dialog. The lambda refers to the local variables tittel and fil,
    // which are declared before it and last through the test.
    side.SettFilvalg([&](const QString& t, const QString&, const QString&, const QString&) {
        tittel = t;
        return fil;
    });
    side.OnFinnFil();
    EXPECT_EQ(tittel, QStringLiteral("Finn ZOZO-fil"));
    EXPECT_EQ(side.Filnavn()->text(), fil);

    side.OnEgenskapListe();
    ASSERT_EQ(side.Egenskap()->count(), 2);
    // Sorted by name, since ..OBJTYPE comes before ..NAVN in the file.
    EXPECT_EQ(side.Egenskap()->itemText(0), QStringLiteral("..NAVN"));
    EXPECT_EQ(side.Egenskap()->itemText(1), QStringLiteral("..OBJTYPE"));
    side.Egenskap()->setEditText(QStringLiteral("..NAVN"));
    side.OnVerdiListe();
    // This page lists one value per surface, so "Bø" stands twice where the other page joins the
    // two under a star.
    ASSERT_EQ(side.Verdi()->count(), 3);
    EXPECT_EQ(side.Verdi()->itemText(0), QStringLiteral("Bø"));
    EXPECT_EQ(side.Verdi()->itemText(1), QStringLiteral("Bø"));
    EXPECT_EQ(side.Verdi()->itemText(2), QStringLiteral("Hol"));

    // A value of two surfaces: the count 2 and their hull.
    side.Verdi()->setEditText(QStringLiteral("Bø"));
    side.Vis()->click();
    EXPECT_EQ(side.AntallFlater(), 2);
    EXPECT_EQ(side.Resultat()->text(), QStringLiteral("Antall flater med tilslag: 2"));
    EXPECT_EQ(panel.Deler(), 1);
    EXPECT_NEAR(panel.Areal(), 500.0, 1e-6);  // the hull of the two squares
    QString p1, p2;
    side.HentParametre(p1, p2);
    EXPECT_EQ(p1, fil);
    EXPECT_EQ(p2, QStringLiteral("..NAVN Bø"));

    side.Omskrevet()->click();
    EXPECT_NEAR(panel.Areal(), 30.0 * 30.0, 1e-6);
    if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER")) {
        side.resize(360, 220);
        side.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/s8poly-polygonfrafil.png"));
    }

    // A value with no surface: 0, the pane keeps its area.
    const int satt = panel.satt;
    side.Verdi()->setEditText(QStringLiteral("Ål"));
    side.Vis()->click();
    EXPECT_EQ(side.Resultat()->text(), QStringLiteral("Antall flater med tilslag: 0"));
    EXPECT_EQ(panel.satt, satt);
    EXPECT_NEAR(panel.Areal(), 900.0, 1e-6);
}

TEST(LagAvgrensSide, PolygonsidenesArter)
{
    PolyPanel panel;
    // A dynamic_cast of null is null, so this also fails when no page is made. The page lives
    // until the end of the statement, long enough for the cast.
    EXPECT_TRUE(dynamic_cast<CDlgGAVLOAvgrensListePoly*>(LagAvgrensSide(3, panel, nullptr).get()));
    EXPECT_TRUE(dynamic_cast<CDlgGAVLOAvgrensFilPoly*>(LagAvgrensSide(4, panel, nullptr).get()));
}
