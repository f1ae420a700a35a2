// The drawing set-up, zoom, saved-window and legend dialogs: the point-cloud
// class mask, range refusals, values recorded by dialogs never shown, the
// enabling rules, saved-window names and files, the polygon lists, and the
// legend file.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CTirbo.h"
#include "LagredeVinduer.h"
#include "LesTegneregler.h"
#include "MakroTilstand.h"
#include "QtTestMiljo.h"
#include "TegneDialogKjerne.h"
#include "TegneJobb.h"
#include "Tegnforklaringsfil.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "cParamView.h"
#include "cTegneregler.h"
#include "dlgTegnKartid.h"
#include "dlgTegnMstokk.h"
#include "dlgTegnOppsLas.h"
#include "dlgTegnOppsRaster.h"
#include "dlgTegnOppsett.h"
#include "dlgTegnPoly.h"
#include "dlgTegnTast.h"
#include "dlgTegnVindu.h"
#include "Notify.h"
#include "dlgVisTegnforkVindu.h"
#include "dlgVisTegnforklaring.h"

// Drives the drawing dialogs through their own fields and buttons, mostly by sending OK without
// showing them, and reads the outcome from the parameters, the recorded macro lines or the files
// written. Refusals are seen as a result other than OK, a collected message and an untouched
// parameter. The macro state is shared by the whole process, so the fixture clears it around each
// test. Files go to one temporary folder that is removed after the last test. The legend tests
// build and draw through bases of their own and compare text or pixels.
KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;

namespace {

// The folder is made at the first call and is the same for the rest of the run. mkdtemp writes the
// unique name into the string's own buffer. If it fails, the exception leaves the static unset and
// the next call tries again.
fs::path tdMappe()
{
    static const fs::path m = [] {
        std::string mal = (fs::temp_directory_path() / "tegnedialog-XXXXXX").string();
        if (!::mkdtemp(mal.data()))
            throw std::runtime_error("mkdtemp");
        return fs::path(mal);
    }();
    return m;
}

// The folder goes with the test program.
struct TdRydd : testing::Environment {
    // Runs once after all the tests. The error code form is used so that a file that cannot be
    // removed does not throw.
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(tdMappe(), ec);
    }
};
// The variable exists only so that the registration happens before the tests are run. The test
// library takes over the object and deletes it.
[[maybe_unused]] testing::Environment* const g_tdRydd = testing::AddGlobalTestEnvironment(new TdRydd);

// Replaces a file of the same name. The stream is a temporary that closes at the end of its
// statement, so the file is complete when the path is returned.
fs::path tdSkriv(const std::string& navn, const std::string& tekst)
{
    const fs::path p = tdMappe() / navn;
    std::ofstream(p, std::ios::binary) << tekst;
    return p;
}

// Gives the bytes as they are, with CR LF kept for comparing files. A file that cannot be opened
// reads as an empty string.
std::string tdLes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Clears the macro state both before and after a test, so that a test stopped halfway by an ASSERT
// does not leave recording on for the next one. The parameters are new for each test, which is why
// tests can count on default values.
class TegneDialogTest : public testing::Test {
protected:
    void SetUp() override { nullstill(); }
    void TearDown() override { nullstill(); }
    static void nullstill()
    {
        SettMakroInnspilling(false);
        SettMakroKjorer(false);
        SettMakroMedDialoger(false);
        TomMakroLinjer();
        SettMakroLinjerNestet({});
    }
    // The value lines a dialog records when sent OK without being shown.
    static std::vector<std::u16string> utenVisning(cKovlaDialog& d)
    {
        // Recording must be on while OK is handled. The lines add up from one dialog to the next,
        // so a caller using several dialogs empties them in between.
        SettMakroInnspilling(true);
        EXPECT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
        SettMakroInnspilling(false);
        return HentMakroLinjer();
    }
    static bool har(const std::vector<std::u16string>& l, std::u16string_view s)
    {
        // The whole line must match, key and value with the one space between them.
        return std::find(l.begin(), l.end(), s) != l.end();
    }
    cParamView param{nullptr};
};

// ---------------------------------------------------------------- point clouds

TEST_F(TegneDialogTest, LasKlassebokserOgMaske)
{
    // Bits of the boxes past 13.
    const auto& b = LasKlassebokser();
    // From here on the index of a box is not the number of its class: box 14 stands for 1u << 24.
    EXPECT_EQ(b[13].bit, 17);
    EXPECT_EQ(b[14].bit, 24);
    EXPECT_EQ(b[15].bit, 25);
    // A mask, the state it gives "Alle klasser" (0 none, 1 all, 2 some), and the mask that comes
    // back on OK.
    struct Tilfelle {
        uint32_t maske;
        int alle;
        uint32_t etterOk;
    };
    // With all boxes ticked and the widening to every class turned off, this is exactly the set of
    // bits that have a box.
    const uint32_t boksBiter = LasMaskeFraBokser(LasBokserFraMaske(0xFFFFFFFFu), false);
    const Tilfelle tabell[] = {
        {0xFFFFFFFFu, 1, 0xFFFFFFFFu},                // all 32 kept
        {boksBiter, 1, 0xFFFFFFFFu},                  // all boxes: every class
        {boksBiter & ~(1u << 24), 2, boksBiter & ~(1u << 24)}, // 15 of 16: exactly those
        {0u, 0, 0u},
        {(1u << 17) | (1u << 25) | 1u, 2, (1u << 17) | (1u << 25)}, // bit 0 has no box
    };
    for (const auto& t : tabell) {
        SCOPED_TRACE(t.maske);
        const auto bokser = LasBokserFraMaske(t.maske);
        EXPECT_EQ(LasAlleTilstand(bokser), t.alle);
        // Full ticks are widened to all 32 bits, so classes without a box are kept. With some
        // boxes ticked only their own bits return: bits 0, 17 and 25 come back as 17 and 25.
        EXPECT_EQ(LasMaskeFraBokser(bokser, t.alle == 1), t.etterOk);
    }
}

TEST_F(TegneDialogTest, LasOppsettAlleKlasserOgOk)
{
    // As a signed number, -1 has all 32 bits set, which means every class.
    param.Las.Punktvalg = -1;
    {
        dlgTegnOppsLas d(param, nullptr);
        EXPECT_EQ(d.Alle()->checkState(), Qt::Checked);
        // click() runs the handlers a user's click would, and these turn "Alle klasser" to its
        // middle state.
        d.Klasse(14)->click(); // "Snø v3 (24)" off
        EXPECT_EQ(d.Alle()->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
    }
    // Once one box is off, the classes without a box go too: fifteen bits are left, not
    // thirty-one.
    EXPECT_EQ(static_cast<uint32_t>(param.Las.Punktvalg),
              LasMaskeFraBokser(LasBokserFraMaske(0xFFFFFFFFu), false) & ~(1u << 24));
    {
        // "Alle klasser" ticks them all again; OK gives every class.
        dlgTegnOppsLas d(param, nullptr);
        // Setting the state from code is not a click, so the notice a click would have given is
        // sent by hand on the next line.
        d.Alle()->setCheckState(Qt::Checked);
        d.Varsle(13917, 0);
        for (size_t i = 0; i < 16; ++i)
            EXPECT_TRUE(d.Klasse(i)->isChecked());
        d.KjorUtenVisning();
    }
    EXPECT_EQ(param.Las.Punktvalg, -1);
}

TEST_F(TegneDialogTest, LasOppsettGrenserOgMonster)
{
    // Gathers the texts of the message boxes for the whole test; the rows compare its size before
    // and after.
    Meldinger m;
    struct Tilfelle {
        const char* grense;
        const char* monster;
        bool ok;
    };
    // A scale limit is accepted up to and including 100000000 but not at 0, and a pattern is
    // refused at -1 and 100.
    const Tilfelle tabell[] = {
        {"0", "2", false}, {"100000000", "2", true}, {"100000001", "2", false},
        {"500", "42", true}, {"500", "100", false},  {"500", "-1", false},
    };
    for (const auto& t : tabell) {
        SCOPED_TRACE(std::string(t.grense) + " " + t.monster);
        // Set anew for each row, so that a refused row can be recognised by the 200 still
        // standing.
        param.Las.MstkDetaljStor = 200;
        dlgTegnOppsLas d(param, nullptr);
        d.Grense(0)->setText(QString::fromUtf8(t.grense));
        d.Monster()->setText(QString::fromUtf8(t.monster));
        const size_t for_ = m.tekster.size();
        d.KjorUtenVisning();
        // Each row has a dialog of its own, so the result cannot be left over from the row before.
        EXPECT_EQ(d.result() == plat::qt::dialog::Ok, t.ok);
        EXPECT_EQ(param.Las.MstkDetaljStor, t.ok ? std::atoi(t.grense) : 200);
        EXPECT_EQ(m.tekster.size() > for_, !t.ok);
    }
}

// OK on a dialog that was never shown records its values: the parameter
// file relies on it.
TEST_F(TegneDialogTest, UtenVisningRegistrererVerdiene)
{
    // These values are chosen for the test, so finding them in the recorded lines shows that they
    // came from the parameters.
    param.Las.MstkStorMiddels = 777;
    param.KlikkzoomFaktor = 6;
    param.Raster.Mstkt = 12345;
    param.TastMaalestokk = 2500;
    {
        dlgTegnOppsLas d(param, nullptr);
        const auto l = utenVisning(d);
        // A recorded line is two dots, the key, a space and the value, which is the form a macro
        // is written in.
        EXPECT_TRUE(har(l, u"..MstkStorMiddels 777"));
        EXPECT_TRUE(har(l, u"..PunktvalgBru_V3 1"));
        EXPECT_TRUE(har(l, u"..FargeTegnOppsett 1"));
        EXPECT_TRUE(har(l, u"..FilnavnTeksthøyde 4.00"));
    }
    // Emptied so that the next checks cannot be met by lines from the dialog before.
    TomMakroLinjer();
    {
        dlgTegnOppsett d(param, nullptr);
        const auto l = utenVisning(d);
        EXPECT_TRUE(har(l, u"..KlikkzoomFaktor 6"));
        EXPECT_TRUE(har(l, u"..DefRotasjonGon 1"));
    }
    TomMakroLinjer();
    {
        dlgTegnOppsRaster d(param, nullptr);
        const auto l = utenVisning(d);
        EXPECT_TRUE(har(l, u"..StorMålestokk 12345"));
        EXPECT_TRUE(har(l, u"..TransparentHvit 1"));
    }
    TomMakroLinjer();
    {
        // The window is given as east, north, east, north: the smallest north is the second number
        // and the largest east is the third.
        dlgTegnTast d(param, {1000.0, 2000.0, 3000.0, 4000.0}, nullptr);
        const auto l = utenVisning(d);
        EXPECT_TRUE(har(l, u"..MinN 2000.00"));
        EXPECT_TRUE(har(l, u"..MaksØ 3000.00"));
        EXPECT_TRUE(har(l, u"..Målestokk 2500"));
    }
    // Recording is not all that OK does: the window is stored in the parameters as well.
    EXPECT_EQ(param.TastVindu, (std::array<double, 4>{1000.0, 2000.0, 3000.0, 4000.0}));
}

// ---------------------------------------------------------------- set-up

TEST_F(TegneDialogTest, TegneoppsettAktiveringOgKlikkzoom)
{
    Meldinger m;
    dlgTegnOppsett d(param, nullptr);
    d.show();
    // The three ways of defining the set-up shut out each other's fields: this one opens the
    // points and closes the angle, map id and zone.
    d.Definisjon(1)->click();
    EXPECT_FALSE(d.Gon()->isEnabled());
    EXPECT_FALSE(d.KartId()->isEnabled());
    EXPECT_FALSE(d.Sone()->isEnabled());
    EXPECT_TRUE(d.Punkt(0)->isEnabled());
    // Choosing the map id turns it round: its field opens and the points close.
    d.Definisjon(2)->click();
    EXPECT_TRUE(d.KartId()->isEnabled());
    EXPECT_FALSE(d.Punkt(3)->isEnabled());
    // A refused factor must leave the default of 4 in the parameters and tell the user why.
    d.Klikkzoom()->setText(QStringLiteral("-1"));
    d.KjorUtenVisning();
    EXPECT_NE(d.result(), plat::qt::dialog::Ok);
    EXPECT_EQ(param.KlikkzoomFaktor, 4);
    // Searched for among the texts, so other messages may come before or after it.
    EXPECT_TRUE(std::find(m.tekster.begin(), m.tekster.end(), u"Klikkzoomfaktor må være større enn 0") !=
                m.tekster.end());
    d.hide();
}

TEST_F(TegneDialogTest, RasteroppsettAktiveringOgGrense)
{
    Meldinger m;
    dlgTegnOppsRaster d(param, nullptr);
    d.show();
    d.Boks(13403)->click();
    d.Boks(13404)->click();
    EXPECT_FALSE(d.item(1596)->isEnabled());
    EXPECT_FALSE(d.item(1615)->isEnabled()); // no information at either scale
    d.Boks(13412)->click();
    EXPECT_TRUE(d.item(1615)->isEnabled());
    // The same dialog is refused first and accepted afterwards, which shows that a refusal stores
    // nothing and leaves the dialog fit for a new try.
    d.Grense()->setText(QStringLiteral("0"));
    d.KjorUtenVisning();
    EXPECT_NE(d.result(), plat::qt::dialog::Ok);
    EXPECT_EQ(param.Raster.Mstkt, 20000);
    d.Grense()->setText(QStringLiteral("100000000"));
    d.Monster()->setText(QStringLiteral("42"));
    d.KjorUtenVisning();
    EXPECT_EQ(param.Raster.Mstkt, 100000000);
    EXPECT_EQ(param.Raster.SkravurMonster, 42);
    EXPECT_EQ(param.Raster.BildeStor, 0);
    d.hide();
}

// ---------------------------------------------------------------- zoom dialogs

TEST_F(TegneDialogTest, KartidTastOgMalestokkAvviser)
{
    Meldinger m;
    {
        dlgTegnKartid d(param, nullptr);
        // Twenty-one letters are refused as a map id; the same dialog then takes a real one.
        d.Navn()->setText(QString(21, QChar('A')));
        d.KjorUtenVisning();
        EXPECT_NE(d.result(), plat::qt::dialog::Ok);
        d.Navn()->setText(QStringLiteral("CS062-5-1"));
        d.Akse()->setText(QStringLiteral("3"));
        d.KjorUtenVisning();
        EXPECT_EQ(param.KartId, u"CS062-5-1");
        EXPECT_EQ(param.KartIdAkse, 3);
    }
    {
        dlgTegnTast d(param, {0, 0, 10, 10}, nullptr);
        // With the centre chosen the window is given by a point and a scale, so a scale of 0 has
        // to be refused.
        d.Senter()->setChecked(true);
        d.Maalestokk()->setText(QStringLiteral("0"));
        d.KjorUtenVisning();
        EXPECT_NE(d.result(), plat::qt::dialog::Ok);
        d.Maalestokk()->setText(QStringLiteral("1000"));
        d.KjorUtenVisning();
        EXPECT_EQ(param.TastMaalestokk, 1000);
        EXPECT_EQ(param.Senterkoordinat, 1);
    }
    {
        // The scale comes in as a decimal number but is shown without decimals.
        dlgTegnMstokk d(2500.0, nullptr);
        EXPECT_EQ(d.Felt()->text(), QStringLiteral("2500"));
        d.Felt()->setText(QStringLiteral("0"));
        d.KjorUtenVisning();
        EXPECT_NE(d.result(), plat::qt::dialog::Ok);
        d.Felt()->setText(QStringLiteral("1000"));
        d.KjorUtenVisning();
        // This dialog has no parameters to write to, so the caller reads the accepted scale from
        // the dialog itself.
        EXPECT_DOUBLE_EQ(d.Maalestokk(), 1000.0);
    }
}

TEST_F(TegneDialogTest, PolygonlisterOgArbeidskatalog)
{
    // Two areas, a multi-area and a curve. Only the areas' own properties are to be listed, not
    // the curve's nor the reference and coordinate lines.
    tdSkriv("poly.sos", ".HODE\r\n..TEGNSETT UTF-8\r\n.FLATE 1:\r\n..OBJTYPE Kommune\r\n..NAVN Oslo\r\n"
                        "..REF :2\r\n..NØ\r\n0 0\r\n.KURVE 2:\r\n..OBJTYPE Grense\r\n..NØ\r\n0 0\r\n1 1\r\n"
                        ".MULTIFLATE 3:\r\n..NAVN \"Bærum\"\r\n..KOMMUNENR 3024\r\n.FLATE 4:\r\n..NAVN Asker\r\n"
                        ".SLUTT\r\n");
    tdSkriv("linjer.sos", ".HODE\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n0 0\r\n.SLUTT\r\n");
    // The names come sorted and once each, although ..NAVN occurs three times.
    EXPECT_EQ(HentFlateEgenskapsnavn(UT_FraPath(tdMappe() / "poly.sos")),
              (std::vector<std::u16string>{u"..KOMMUNENR", u"..NAVN", u"..OBJTYPE"}));
    // The values keep the order of the file and their quotes, and the property name is matched
    // without regard to capitals.
    EXPECT_EQ(HentFlateEgenskapsverdier(UT_FraPath(tdMappe() / "poly.sos"), u"..navn"),
              (std::vector<std::u16string>{u"Oslo", u"\"Bærum\"", u"Asker"}));
    // A file without areas gives an empty list, while a file that is not there gives no list at
    // all; callers can tell the two apart.
    EXPECT_EQ(HentFlateEgenskapsnavn(UT_FraPath(tdMappe() / "linjer.sos")), std::vector<std::u16string>{});
    EXPECT_FALSE(HentFlateEgenskapsnavn(UT_FraPath(tdMappe() / "mangler.sos")));
    // The extent of the matching area: its curves and its own point.
    tdSkriv("omr.sos", ".HODE\r\n..TRANSPAR\r\n...ORIGO-NØ 1000 2000\r\n...ENHET 0.01\r\n"
                       ".FLATE 1:\r\n..NAVN \"Bærum\"\r\n..REF :2 (:-3)\r\n..NØ\r\n500 500\r\n"
                       ".KURVE 2:\r\n..NØ\r\n0 0\r\n100 900 ...KP 1\r\n.KURVE 3:\r\n..NØ 1000 100\r\n"
                       ".FLATE 4:\r\n..NAVN Asker\r\n..NØ\r\n9000 9000\r\n.SLUTT\r\n");
    // Matches although the file has the value in quotes and with a capital.
    const auto omr = HentFlateOmraade(UT_FraPath(tdMappe() / "omr.sos"), u"..navn", u"bærum");
    ASSERT_TRUE(omr);
    // Worked out with origin 1000 north, 2000 east and unit 0.01. Curve 2 reaches from (1000,
    // 2000) to (1001, 2009), curve 3 adds north 1010 and the area's own point lies inside. Curve 3
    // counts although its reference is negative and in brackets, and the area at 9000 does not.
    // The order is east, north, east, north.
    EXPECT_EQ(*omr, (std::array<double, 4>{2000.0, 1000.0, 2009.0, 1010.0}));
    EXPECT_FALSE(HentFlateOmraade(UT_FraPath(tdMappe() / "omr.sos"), u"..NAVN", u"Oslo"));

    const fs::path her = fs::current_path();
    Meldinger m;
    dlgTegnPoly d(param, UT_FraPath(tdMappe()), nullptr);
    d.show();
    d.Datafil()->setText(QStringLiteral("poly.sos"));
    // The names must be filled before a name is picked, and the name before FyllVerdier can list
    // its values.
    d.FyllNavn();
    EXPECT_TRUE(d.NavnLaget());
    EXPECT_EQ(d.Navn()->count(), 3);
    // Typed into the list's edit field instead of picked, as a user may do.
    d.Navn()->setEditText(QStringLiteral("..NAVN"));
    d.FyllVerdier();
    EXPECT_EQ(d.Verdi()->count(), 3);
    d.Verdi()->setEditText(QStringLiteral("Asker"));
    d.KjorUtenVisning();
    // The relative name is the work folder's file; the process's folder stays.
    EXPECT_EQ(fs::current_path(), her);
    // The full path is stored, so the choice still holds when the work folder changes.
    EXPECT_EQ(param.PolygonFil, UT_FraPath(tdMappe() / "poly.sos"));
    EXPECT_EQ(param.PolygonVerdi, u"Asker");
    // A file that is not there is refused.
    d.Datafil()->setText(QStringLiteral("borte.sos"));
    d.KjorUtenVisning();
    // The refused name must not replace the file accepted before it.
    EXPECT_EQ(param.PolygonFil, UT_FraPath(tdMappe() / "poly.sos"));
    d.hide();
}

// ---------------------------------------------------------------- saved windows

TEST_F(TegneDialogTest, VindusnavnOgSdvFil)
{
    struct Tilfelle {
        const char16_t* inn;
        const char16_t* ut;
    };
    // Blanks and tabs are cut at the ends, and each semicolon becomes an underscore of its own:
    // "A;;B" gives two. A name of only blanks ends up empty.
    const Tilfelle tabell[] = {{u"  Kai;1 ", u"Kai_1"}, {u"A;;B", u"A__B"}, {u"\t \t", u""}, {u"Vindu_001", u"Vindu_001"}};
    for (const auto& t : tabell)
        EXPECT_EQ(VinduRensNavn(t.inn), t.ut);

    cVindusliste liste;
    const ViHjorner h{0, 10, 10, 10, 10, 0, 0, 0};
    liste.Lagre(u"Vindu_001", h, 22);
    liste.Lagre(u"Vindu_003", h, 22);
    // The first free number is used, not the one after the highest: 001 and 003 are taken, so 002
    // is given.
    EXPECT_EQ(liste.NyttNavn(), u"Vindu_002");

    Meldinger m;
    dlgTegnVindu d(liste, nullptr);
    const std::u16string fil = UT_FraPath(tdMappe() / "vinduer.sdv");
    // The file gets two windows; the third is added to the list only afterwards, so the counts 2
    // and 3 tell file and list apart.
    ASSERT_TRUE(d.SkrivFil(fil, true));
    liste.Lagre(u"Kai_1", h, 22);
    // A failed read keeps the list.
    EXPECT_FALSE(d.LesFil(UT_FraPath(tdMappe() / "finnes-ikke.sdv")));
    EXPECT_EQ(liste.Hent().size(), 3u);
    // A read replaces it.
    EXPECT_TRUE(d.LesFil(fil));
    EXPECT_EQ(liste.Hent().size(), 2u);
    EXPECT_EQ(d.Liste()->count(), 2);
    // Names are found without regard to capitals.
    EXPECT_TRUE(liste.Finnes(u"vindu_003"));
    EXPECT_FALSE(liste.Finnes(u"Kai_1"));
    // Not replacing an existing file without leave: no writes nothing.
    m.svar = plat::NotifyAnswer::No;
    // Makes the list differ from the file, so a write that should not have happened would show as
    // three windows.
    liste.Lagre(u"Ny", h, 22);
    EXPECT_FALSE(d.SkrivFil(fil, false));
    cVindusliste lest;
    ASSERT_TRUE(lest.Les(fil));
    EXPECT_EQ(lest.Hent().size(), 2u);
}

// ---------------------------------------------------------------- legend

// The legend file of the test command file, built through a base of its own.
std::string tdLegende(const fs::path& sti, cTegnforklaringsvalg& valg, bool heleFilen,
                      const std::set<std::u16string>& regler = {})
{
    // The rule set is given a pointer to this base, so the base is made and opened first and is
    // destroyed last.
    CTirbo base;
    base.LC_OpenBase();
    cTegneregler r(&base, nullptr, nullptr, nullptr);
    const std::u16string kom = UT_FraPath(fs::path(KOVLA_TESTDATA) / "Tegnforklaring.kom");
    EXPECT_TRUE(LesKommandofil(base, r, kom));
    // The command file is opened a second time because the legend definition is read from a FILE*
    // of its own. The pointer closes it on the way out.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(fs::path(UT_TilPath(kom)).c_str(), "rb"), &std::fclose);
    // Fills the caller's choices with the layout, so valg is changed by the call.
    LesTegnforklaringDef(r, f.get(), &valg.Oppsett);
    cTegnforklaringsinnhold innhold = HentTegnforklaring(r);
    // Has to come before the writing, which goes by the marks. With heleFilen true the whole
    // legend is wanted; otherwise only elements whose rule is named in regler.
    MerkTegnforklaringselementer(innhold, heleFilen, regler);
    EXPECT_TRUE(SkrivTegnforklaringsfil(base, r, innhold, valg, UT_FraPath(sti)));
    return tdLes(sti);
}

TEST_F(TegneDialogTest, TegnforklaringsfilenSomGullfil)
{
    cTegnforklaringsvalg valg;
    const std::string en = tdLegende(tdMappe() / "tf1.sos", valg, true);
    cTegnforklaringsvalg valg2;
    const std::string to = tdLegende(tdMappe() / "tf2.sos", valg2, true);
    // Two builds from fresh choices must give the same bytes, so nothing that varies between runs
    // may enter the file.
    EXPECT_EQ(en, to);
    const std::string gull = tdLes(fs::path(KOVLA_TESTDATA) / "Tegnforklaring.sos");
    // Compared byte for byte, so an intended change to the legend's layout or texts needs a new
    // gold file. On failure the whole legend is printed.
    EXPECT_EQ(en, gull) << en;
    // The title's height raised the top margin.
    EXPECT_DOUBLE_EQ(valg.Oppsett[5], 5.0 + 6.0);
}

TEST_F(TegneDialogTest, TegnforklaringAktiveDataOgKolonner)
{
    // Used for all the builds below, so the limit of two elements is set only before the last one.
    cTegnforklaringsvalg valg;
    // Only the road is in the data: one group, one element.
    const std::string vei = tdLegende(tdMappe() / "tf3.sos", valg, false, {u"Veg"});
    EXPECT_NE(vei.find("..STRENG Samferdsel"), std::string::npos);
    EXPECT_EQ(vei.find("..STRENG Arealdekke"), std::string::npos);
    EXPECT_EQ(vei.find("..STRENG Stedsnavn"), std::string::npos);
    // The selections give their rule names in capitals: the same element.
    const std::string store = tdLegende(tdMappe() / "tf3s.sos", valg, false, {u"VEG"});
    EXPECT_EQ(store, vei);
    // Nothing shown: the title alone.
    const std::string ingen = tdLegende(tdMappe() / "tf4.sos", valg, false, {});
    EXPECT_NE(ingen.find("..STRENG TEGNFORKLARING"), std::string::npos);
    // A group without shown elements must not leave its heading behind.
    EXPECT_EQ(ingen.find("TegnforkgruppeOverskrift"), std::string::npos);
    // Two elements a column: the second group starts a new one and the
    // title is centred over both with "..TREF 0 1".
    valg.Elementer = 2;
    const std::string kolonner = tdLegende(tdMappe() / "tf5.sos", valg, true);
    EXPECT_NE(kolonner.find("..TREF 0 1"), std::string::npos);
}

// "Generere tegnforklaring": opens with the choices, the file field only in
// use while the legend goes to a file, refuses numbers out of range, and on
// OK gives back what the user chose; a macro gives the values instead.
TEST_F(TegneDialogTest, TegnforklaringsvalgAapnesLagresOgSpillesAv)
{
    cTegnforklaringsvalg valg;
    valg.Modus = 1;
    valg.RefMaalestokk = 2000;
    valg.Elementer = 20;
    {
        // The dialog works on its own fields: valg is to change only when OK is accepted.
        dlgVisTegnforklaring d(valg, UT_FraPath(tdMappe()), nullptr);
        d.show();
        // Modus 1 is this button; its partner 13878 gives 0, as the choice further down shows.
        EXPECT_TRUE(qobject_cast<QRadioButton*>(d.item(13879))->isChecked());
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.item(14027))->text(), QStringLiteral("2000"));
        // With no file chosen before, a name in the given folder is suggested.
        EXPECT_EQ(d.Datafil()->text().toStdU16String(), UT_FraPath(tdMappe() / "Tegnfork_dynamisk.sos"));
        EXPECT_FALSE(d.Datafil()->isEnabled());
        d.TilFil()->click();
        EXPECT_TRUE(d.Datafil()->isEnabled());
        qobject_cast<QLineEdit*>(d.item(14027))->setText(QStringLiteral("0"));
        // Sends the dialog its OK. It must stay open with the 0 in place, and valg must still hold
        // 2000.
        d.Varsle(1, 0);
        EXPECT_TRUE(d.isVisible()) << "a scale of 0 is refused";
        EXPECT_EQ(valg.RefMaalestokk, 2000);
        qobject_cast<QLineEdit*>(d.item(14027))->setText(QStringLiteral("5000"));
        qobject_cast<QRadioButton*>(d.item(13878))->click();
        d.Datafil()->setText(QString::fromStdU16String(UT_FraPath(tdMappe() / "legende.sos")));
        d.Varsle(1, 0);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(valg.Modus, 0);
    EXPECT_EQ(valg.RefMaalestokk, 5000);
    EXPECT_EQ(valg.TilDatafil, 1);
    EXPECT_EQ(valg.Datafil, UT_FraPath(tdMappe() / "legende.sos"));

    // From a macro: its keys, then closed by itself.
    SettMakroKjorer(true);
    // The keys stand in for the user's choices: whole legend, scale, elements and no file. They
    // must be in place before the dialog is opened.
    SettMakroParametere({{u"Hele", u"1", 2}, {u"Målestokk", u"250", 2}, {u"Elementer", u"7", 2}, {u"TilFil", u"0", 2}});
    {
        dlgVisTegnforklaring d(valg, UT_FraPath(tdMappe()), nullptr);
        // Would wait for a user if the macro values did not close it.
        EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Ok);
    }
    // The values and the running flag are put back before the checks, so a failing check leaves no
    // macro running.
    SettMakroParametere({});
    SettMakroKjorer(false);
    EXPECT_EQ(valg.Modus, 1);
    EXPECT_EQ(valg.RefMaalestokk, 250);
    EXPECT_EQ(valg.Elementer, 7);
    EXPECT_EQ(valg.TilDatafil, 0);
}

// The window draws into its own picture through its own base: the
// foreground base does not see the legend file.
TEST_F(TegneDialogTest, TegnforklaringsvinduetEgenBase)
{
    CTirbo forgrunn;
    forgrunn.LC_OpenBase();
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    const fs::path data = tdSkriv("data.sos", ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                                              "...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n"
                                              "...MAX-NØ 100 100\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n0 0\r\n"
                                              "100 100\r\n.SLUTT\r\n");
    // The foreground base holds one map file, and f is kept to recognise its groups at the end.
    ASSERT_TRUE(forgrunn.LC_OpenSos(UT_FraPath(data), LC_IDX_BYGG, 0, &f, &status));
    // Kept outside the block, since the path is needed after the window is gone.
    std::u16string legendefil;
    {
        cTegnforklaringsvalg valg;
        valg.Modus = 1;
        dlgVisTegnforkVindu v(valg, nullptr);
        v.resize(400, 600);
        ASSERT_TRUE(v.ByggTegnforklaring(UT_FraPath(fs::path(KOVLA_TESTDATA) / "Tegnforklaring.kom"), {}));
        legendefil = v.Legendefil();
        EXPECT_TRUE(fs::exists(UT_TilPath(legendefil)));
        // Something other than paper was drawn.
        const QImage& b = v.Bilde();
        // Looks at every second pixel both ways. The threshold of 50 only tells a drawn legend
        // from blank paper; it says nothing of what was drawn.
        int farget = 0;
        for (int y = 0; y < b.height(); y += 2)
            for (int x = 0; x < b.width(); x += 2)
                farget += b.pixel(x, y) != 0xFFFFFFFFu;
        EXPECT_GT(farget, 50);
        // One step on the scroll bar must move by exactly one, from 99 to 100.
        v.Loddrett()->setValue(99);
        v.Loddrett()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(v.Loddrett()->value(), 100);
    }
    // The private folder is gone with the window.
    EXPECT_FALSE(fs::exists(UT_TilPath(legendefil).parent_path()));
    int filer = 0;
    LC_FILADM* g = nullptr;
    forgrunn.LC_InitNextFil(&g);
    (void)g;
    // Walks through the groups of the foreground base and counts those from any other file than
    // the map; one legend group here would mean the bases are mixed.
    LC_BGR bgr;
    forgrunn.LC_InitNextBgr(&bgr);
    while (forgrunn.LC_NextBgr(&bgr, false))
        filer += bgr.pFil != f;
    EXPECT_EQ(filer, 0);
}

// The texts of the boxes shown while it lives, each answered with OK.
class TfBokser {
public:
    // Debug notices are answered like the others but not kept, so a test may demand an empty list.
    TfBokser()
        : forrige_(plat::setNotifyHook([this](const plat::NotifyRequest& r) {
              if (r.kind != plat::NotifyKind::Debug)
                  tekster.emplace_back(r.text);
              return plat::NotifyAnswer::Ok;
          }))
    {
    }
    // Puts back the hook that was there before. Without it later messages would go to an object
    // that no longer exists.
    ~TfBokser() { plat::setNotifyHook(forrige_); }
    // The hook holds the address of this object, so a copy would gather nothing and would put the
    // old hook back a second time.
    TfBokser(const TfBokser&) = delete;
    TfBokser& operator=(const TfBokser&) = delete;

    std::vector<std::u16string> tekster;

private:
    // Must stand after tekster: members are made in this order, and the hook set here writes to
    // that list.
    plat::NotifyHook forrige_;
};

// The dark pixels' box of the upper tenth of the legend's picture (the
// title).
QRect TfTittel(const QImage& b)
{
    // An empty rectangle joined with a pixel gives that pixel, so the box grows from nothing.
    // Without a dark pixel it stays empty, which the callers check for.
    QRect r;
    for (int y = 0; y < b.height() / 10; ++y)
        for (int x = 0; x < b.width(); ++x)
            if (qGray(b.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// The legend stands where its own file puts it, whatever the map's
// coordinate system: the title at the legend's upper left, the same with a
// map in UTM or in geographic coordinates open, and its coordinate system
// read without a word.
TEST_F(TegneDialogTest, TegnforklaringensKoordinatsystem)
{
    TfBokser opptak;
    std::vector<std::u16string>& bokser = opptak.tekster;
    const auto tittel = TfTittel;
    QRect forst;
    // No map at all, then a map in UTM, then one in geographic coordinates.
    for (const char* koordsys : {"", "22", "84"}) {
        SCOPED_TRACE(koordsys);
        // The collector lives through all the rounds, so each starts with an empty list.
        bokser.clear();
        CTirbo kart;
        kart.LC_OpenBase();
        if (*koordsys) {
            // Degrees need a finer unit than metres: 59500000 * 0.000001 is 59.5 degrees, and
            // 660050000 * 0.01 is 6600500 metres, each inside the area given in its head.
            const bool geo = std::string(koordsys) == "84";
            const fs::path data = tdSkriv(std::string("kart-") + koordsys + ".sos",
                                          std::string(".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS ") +
                                              koordsys + "\r\n...ORIGO-NØ 0 0\r\n...ENHET " +
                                              (geo ? "0.000001" : "0.01") + "\r\n..OMRÅDE\r\n...MIN-NØ " +
                                              (geo ? "59 10" : "6600000 500000") + "\r\n...MAX-NØ " +
                                              (geo ? "60 11" : "6601000 501000") + "\r\n.PUNKT 1:\r\n..NØ\r\n" +
                                              (geo ? "59500000 10500000" : "660050000 50050000") + "\r\n.SLUTT\r\n");
            LC_FILADM* f = nullptr;
            int16_t status = 0;
            ASSERT_TRUE(kart.LC_OpenSos(UT_FraPath(data), LC_IDX_BYGG, 0, &f, &status));
        }
        cTegnforklaringsvalg valg;
        valg.Modus = 1;
        dlgVisTegnforkVindu v(valg, nullptr);
        v.resize(400, 600);
        ASSERT_TRUE(v.ByggTegnforklaring(UT_FraPath(fs::path(KOVLA_TESTDATA) / "Tegnforklaring.kom"), {}));
        EXPECT_TRUE(bokser.empty());
        const QRect t = tittel(v.Bilde());
        ASSERT_FALSE(t.isEmpty()) << "the title drawn";
        // The title's point (100, 900) where the legend file's area and
        // the scale 1:1000 put it.
        CTirbo les;
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        ASSERT_TRUE(les.HO_GetOmr(v.Legendefil(), &a0, &n0, &a1, &n1));
        // Picture points per unit of the legend file at the scale 1:1000.
        const double piksler = TR_SKJERM_OPPLOSNING / 1000.0;
        // East is measured from the left edge of the area. The picture's rows run downwards, so
        // north is measured down from the top edge, n1. Three points of slack allow for the shape
        // of the letters.
        EXPECT_NEAR(t.left(), (100 - a0) * piksler, 3);
        EXPECT_NEAR(t.bottom(), (n1 - 900) * piksler, 3);
        if (forst.isNull())
            forst = t;
        // The first round, with no map open, sets the standard, and the other two must match it to
        // the pixel.
        EXPECT_EQ(t, forst);
    }
}

// A legend file whose head has lost a part of its coordinate system is
// told once per drawing, and the legend drawn all the same where it stood.
TEST_F(TegneDialogTest, TegnforklaringsfilUtenKoordinatsystem)
{
    // The empty string is the control: the head is written back with nothing taken out, and then
    // no message may come.
    for (const char16_t* bort : {u"", u"...KOORDSYS", u"...ORIGO-N\u00D8"}) {
        SCOPED_TRACE(plat::toUtf8(bort));
        TfBokser bokser;
        cTegnforklaringsvalg valg;
        valg.Modus = 1;
        dlgVisTegnforkVindu v(valg, nullptr);
        v.resize(400, 600);
        ASSERT_TRUE(v.ByggTegnforklaring(UT_FraPath(fs::path(KOVLA_TESTDATA) / "Tegnforklaring.kom"), {}));
        // No message may have come from the building, so what is counted later belongs to the
        // redraw.
        ASSERT_TRUE(bokser.tekster.empty());
        const QRect foer = TfTittel(v.Bilde());
        ASSERT_FALSE(foer.isEmpty());
        CTirbo& b = v.Base();
        // Group 0 of a file is its head.
        const LC_BGR hode{b.LC_FinnAapenFil(v.Legendefil()), 0};
        ASSERT_NE(hode.pFil, nullptr);
        // The group must be read in before its lines can be counted, deleted and written back.
        ASSERT_GE(b.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        // True from the start in the control round, so the loop deletes nothing.
        bool funnet = !*bort;
        for (int16_t i = 1; i <= b.LC_AntGi() && !funnet; ++i)
            if (b.LC_GetGi(i).rfind(bort, 0) == 0) {
                // The lines after a deleted one move up, so the loop ends here instead of going on
                // with shifted numbers.
                b.LC_DelGiL(i, 1);
                funnet = true;
            }
        ASSERT_TRUE(funnet);
        // The changed head must be in the base before the redraw, or the legend would be drawn
        // from the old one.
        ASSERT_EQ(b.LC_WxGr(LC_SKRIV_NAA), 1);
        v.TegnTegnforklaring(true);
        // Exactly one message is expected; a second from the same drawing would make the lists
        // differ.
        if (*bort)
            EXPECT_EQ(bokser.tekster, std::vector<std::u16string>{u"Lesing av koordinatsystem i tegnforklaringsfil"});
        else
            EXPECT_TRUE(bokser.tekster.empty());
        // The title must stand on the same pixels as before, also when the origin or the
        // coordinate system could not be read.
        EXPECT_EQ(TfTittel(v.Bilde()), foer);
    }
}

} // namespace
