// The quality-control dialog run on the library's test data, its report
// window, and the GML/XML document check against xmllint, offscreen.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CTbSkjemaHandler.h"
#include "CTbXmlKontroll.h"
#include "Folders.h"
#include "KovMeldinger.h"
#include "Pruvik.h"
#include "PruvikArbeidsko.h"
#include "QtTestMiljo.h"
#include "Utf.h"
#include "ZozoGenerator.h"
#include "dlgKtrlGML.h"
#include "dlgListZozoPruvRapp.h"
#include "dlgListZozoPruvik.h"

// Drives the control dialog, its report window and the GML document dialog from code, and compares
// their lists and message files with expected texts. For the control dialog a fixture lays out a
// program folder in a temporary place, and the checks run on a worker thread while the test's own
// thread processes Qt events until the finish callback has raised a counter. The GML tests send
// messages from job threads; these are handled when the test processes events, so that must happen
// before a list is read.
KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged. A missing file gives an empty string, so a test that some text is
// absent needs its own check that the file exists.
std::string kdLes(const fs::path& f)
{
    std::ifstream inn(f, std::ios::binary);
    std::stringstream s;
    s << inn.rdbuf();
    return s.str();
}

// The texts as UTF-8 in row order, ready to compare with the literals in the tests.
std::vector<std::string> kdTekster(const QListWidget* l)
{
    std::vector<std::string> v;
    for (int i = 0; i < l->count(); ++i)
        v.push_back(l->item(i)->text().toStdString());
    return v;
}

// Processes events until the condition holds or the time is up, in rounds of about 20 ms at most.
// The condition is asked once more at the end, so something finished in the last round still
// counts.
template <class F>
bool kdVentPaa(F ferdig, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!ferdig() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ferdig();
}

// The long-job worker's part: one thread that takes the dialog's checks.
class KdArbeider {
public:
    // The thread takes one function at a time and ends when Hent returns nothing.
    KdArbeider()
        : traad_([this] {
              while (auto f = ko_.Hent())
                  (*f)();
          })
    {
    }
    ~KdArbeider()
    {
        // Must come before join: the thread leaves its loop only on an empty result from Hent, and
        // join would otherwise wait for it without end.
        ko_.Lukk();
        traad_.join();
    }
    dlgListZozoPruvik::Utforer Utforer()
    {
        // The function holds a pointer to this worker, so the worker must outlive the dialog that
        // gets it. In the fixture it is a member, while the dialogs are local to the tests.
        return [this](std::function<void()> f) { ko_.Legg(std::move(f)); };
    }

private:
    // Declared before the thread because members are constructed in this order, and the thread
    // uses the queue as soon as it starts.
    PruvikArbeidsko ko_;
    std::thread traad_;
};

class ZozoPruvikDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        rot_ = plat::makeTempFolder("zpdialog");
        // lagDialog passes rot_/prog as the program folder, and the definition files lie at this
        // path below it.
        const fs::path produkt = rot_ / "prog" / "ZOZO-Pruvik" / "def" / "Zozo";
        fs::create_directories(produkt);
        for (const auto& e : fs::directory_iterator(fs::path(PRUVIK_TESTDATA) / "def"))
            fs::copy_file(e.path(), produkt / e.path().filename());
        // The product's own list of definition files.
        fs::copy_file(produkt / "DEFFILER.45", produkt / "DEF_PROVE.45");
        fs::create_directories(rot_ / "data");
        fs::create_directories(rot_ / "oppsett");
    }
    void TearDown() override { fs::remove_all(rot_); }

    // With a source the test file is copied in under the new name. Without one only the path is
    // returned, for files the test has written itself.
    std::u16string data(const char* navn, const char* kilde = nullptr)
    {
        if (kilde)
            fs::copy_file(fs::path(PRUVIK_TESTDATA) / kilde, rot_ / "data" / navn);
        return plat::fromUtf8((rot_ / "data" / navn).string());
    }
    std::unique_ptr<dlgListZozoPruvik> lagDialog(const std::u16string& liste)
    {
        auto d = std::make_unique<dlgListZozoPruvik>(liste, plat::fromUtf8((rot_ / "prog").string()), nullptr,
                                                     arbeider_.Utforer());
        // The set-up folder and the callbacks are in place before show(), so the set-up is read
        // from and saved in the temporary folder, and no real message box is needed.
        d->SettOppsettKatalog(plat::fromUtf8((rot_ / "oppsett").string()));
        d->SettMeldingsvisning([this](int nr) { meldinger_.push_back(nr); });
        // Counts finished runs; kjor and the tests wait for this number to rise.
        d->SettKjoringFerdig([this] { ++ferdige_; });
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    // Product group "prove", product PROVE, every control.
    void velgProve(dlgListZozoPruvik& d)
    {
        ASSERT_GE(d.Produktgrupper()->count(), 1);
        // The group is selected before the product list is looked at, since the products offered
        // belong to the chosen group.
        d.Produktgrupper()->item(0)->setSelected(true);
        ASSERT_EQ(d.Produktgrupper()->item(0)->text(), QStringLiteral("prove"));
        ASSERT_GE(d.Produkter()->count(), 1);
        ASSERT_TRUE(d.Produkter()->item(0)->text().startsWith(QStringLiteral("PROVE")));
        d.Produkter()->item(0)->setSelected(true);
    }
    bool kjor(dlgListZozoPruvik& d)
    {
        // Taken before the start, so the wait is for this run and not an earlier one. The result
        // is false if the run isn't finished within kdVentPaa's default of 60 seconds.
        const int for_ = ferdige_;
        d.UtforKontroll();
        return kdVentPaa([&] { return ferdige_ > for_; });
    }

    fs::path rot_;
    KdArbeider arbeider_;
    std::vector<int> meldinger_;
    int ferdige_ = 0;
};

} // namespace

TEST_F(ZozoPruvikDialogTest, EmptyListLeavesNothingToRun)
{
    auto d = lagDialog(u"");
    EXPECT_EQ(d->Filliste()->count(), 0);
    EXPECT_FALSE(d->UtforKnapp()->isEnabled());
    EXPECT_TRUE(d->FrittValg()->isChecked());
    // The file name stands before the colon in such lines; with no file it is empty.
    EXPECT_EQ(kdTekster(d->Feilliste()), std::vector<std::string>{": INFO: Standard oppsett er benyttet"});
    d->LukkDialog();
    // The set-up was saved where the dialog put it; the next opening reads it.
    EXPECT_TRUE(fs::exists(rot_ / "oppsett" / "Pv_Siste_Oppsett.cfg"));
    auto d2 = lagDialog(u"");
    EXPECT_EQ(kdTekster(d2->Feilliste()), std::vector<std::string>{": INFO: Sist brukte oppsett er benyttet"});
}

TEST_F(ZozoPruvikDialogTest, RunListsErrorsAndWarningsAsTheMessageFilesHoldThem)
{
    const std::u16string a = data("objekt.sos", "objekt.sos");
    const std::u16string b = data("enkel.sos", "enkel.sos");
    auto d = lagDialog(b + u"\n" + a + u"\n");
    ASSERT_EQ(kdTekster(d->Filliste()), (std::vector<std::string>{"enkel", "objekt"}));
    velgProve(*d);
    d->KontrollBrukerdef()->click();
    // Comes after the user-defined choice has been clicked, since it picks among the controls of
    // that choice.
    d->KlikkKontroll(0);
    ASSERT_TRUE(kjor(*d));
    EXPECT_TRUE(meldinger_.empty());
    // Both files checked and deselected; "Utfør kontroll" off with none left.
    EXPECT_TRUE(d->Filliste()->selectedItems().isEmpty());
    EXPECT_FALSE(d->UtforKnapp()->isEnabled());
    EXPECT_FALSE(d->AvbrytKnapp()->isEnabled());
    // The golden lists: the library's lines for the two files, in order.
    auto trimmet = [](const QListWidget* l) {
        std::vector<std::string> v;
        for (auto s : kdTekster(l)) {
            while (!s.empty() && (s.back() == ' ' || s.back() == '\n'))
                s.pop_back();
            while (!s.empty() && s.front() == ' ')
                s.erase(0, 1);
            // Drops empty lines and lines of dashes alone. A heading such as "--------------
            // OVERSIKT FEIL" has other characters too and stays.
            if (!s.empty() && s.find_first_not_of('-') != std::string::npos)
                v.push_back(s);
        }
        return v;
    };
    // The lines come file by file: the information and the totals, then the heading, then the
    // findings. The totals can be checked against the findings: two groups with double curves are
    // 1 and 2, which name each other, and the two with wrong multiplicity are 2, where ..VNR is
    // missing, and 3, where it has too many values.
    const std::vector<std::string> feil = {
        "enkel: INFO: Zozo-nivå lavere enn 3. Kontroll 3.1 og 3.2 er ikke utført.",
        "enkel: INFO: Zozo-nivå lavere enn 4. Flatekontroll er ikke utført.",
        "-------------- OVERSIKT FEIL (ref. grafisk pres.) --------------",
        "objekt: INFO: Zozo-nivå lavere enn 3. Kontroll 3.1 og 3.2 er ikke utført.",
        "objekt: INFO: Zozo-nivå lavere enn 4. Flatekontroll er ikke utført.",
        "objekt:  3 grupper ble ikke godkjent i egenskapskontroll.",
        "objekt:  1 grupper ble ikke godkjent i geometritype-kontroll.",
        "objekt:  2 grupper ble ikke godkjent i kontroll av multiplisitet/kardinalitet.",
        "objekt:  2 grupper ble ikke godkjent i kontroll av doble linjer/kurver.",
        "-------------- OVERSIKT FEIL (ref. grafisk pres.) --------------",
        "\"objekt\"(1): Dobbel geometri funnet (.KURVE:2)",
        "\"objekt\"(2): ..DATO er et ulovlig element for objektet.",
        "\"objekt\"(2): ..VNR mangler.",
        "\"objekt\"(2): Dobbel geometri funnet (.KURVE:1)",
        "\"objekt\"(3): Geometritypen er feil: Type er PUNKT, sjekk Veg",
        "\"objekt\"(3): ..VNR har flere verdier enn maksimalt tillatt.",
        "\"objekt\"(4): Ikke tilslag på objekttype. Sjekk standard for produkt.",
    };
    // Each file has its heading even without warnings; only "objekt" has one.
    const std::vector<std::string> advarsler = {
        "-------------- OVERSIKT ADVARSLER (ref. grafisk pres.) --------------",
        "-------------- OVERSIKT ADVARSLER (ref. grafisk pres.) --------------",
        "\"objekt\"(3): Flere tilslag på objekttypenavn.",
    };
    EXPECT_EQ(trimmet(d->Feilliste()), feil);
    EXPECT_EQ(trimmet(d->Advarselliste()), advarsler);
    // The message file holds the same findings, the warning as a warning.
    const std::string kov = kdLes(rot_ / "data" / "objekt.kov");
    // The message file writes the kind, Advarsel or Feil, between the group number and the text.
    // The lists leave it out, as the kind decides which list a line goes to.
    EXPECT_NE(kov.find("(3) : Advarsel: Flere tilslag"), std::string::npos);
    EXPECT_NE(kov.find("(2) : Feil: ..VNR mangler."), std::string::npos);
}

// A stop ends only the file being checked: the first message file says it was stopped, and the
// second file is checked in full. The worker is held at a known point, so the result doesn't
// depend on how fast the machine is.
TEST_F(ZozoPruvikDialogTest, StopInTheFirstOfTwoFilesGoesOnWithTheSecond)
{
    {
        pvgen::Valg v;
        v.kurver = 4000;
        v.flater = 800;
        std::ofstream(rot_ / "data" / "a_stor.sos", std::ios::binary) << pvgen::latin1(pvgen::fil(v));
    }
    // No source here: the file was generated just above, and only its path is needed.
    const std::u16string stor = data("a_stor.sos");
    const std::u16string liten = data("b_enkel.sos", "enkel.sos");
    auto d = lagDialog(stor + u"\n" + liten + u"\n");
    velgProve(*d);
    d->KontrollBrukerdef()->click();
    d->KlikkKontroll(0);

    // The worker waits in the first stage message until the UI thread has
    // pressed "Avbryt"; meanwhile Enter and closing are refused.
    struct Vent {
        // Not an address but the dialog's id stored as a pointer, in the form fremdriftMelding
        // takes it. It must never be dereferenced.
        void* dialog;
        // Set by the worker and read by the UI thread, while stoppet goes the other way; both are
        // atomic because two threads share them.
        std::atomic<bool> iTrinn{false};
        std::atomic<bool> stoppet{false};
    };
    // Static because the library keeps its address along with the callback, which is still
    // registered when the test ends. A static also keeps its values, so the fields are set again
    // before each run.
    static Vent vent;
    vent.dialog = reinterpret_cast<void*>(static_cast<uintptr_t>(d->id()));
    vent.iTrinn = false;
    vent.stoppet = false;
    // The library takes a plain function, so the lambda captures nothing and gets its state
    // through the data pointer. It has to be set before the run starts, or the first stage could
    // pass unseen.
    DQC_setFremdrift(
        [](void* data, const char16_t* tekst, int type, double p) {
            auto* v = static_cast<Vent*>(data);
            dlgListZozoPruvik::fremdriftMelding(v->dialog, tekst, type, p);
            // exchange returns the old value, so only the first stage message holds the worker;
            // later ones go straight on, also those for the second file.
            if (type == 2 && !v->iTrinn.exchange(true))
                while (!v->stoppet)
                    std::this_thread::yield();
        },
        &vent);
    const int for_ = ferdige_;
    d->UtforKontroll();
    // The worker now stands still in the callback, so the refusals below are tried while a check
    // is certainly active.
    ASSERT_TRUE(kdVentPaa([] { return vent.iTrinn.load(); }));
    EXPECT_EQ(DQC_Aktiv(), 1);
    // A second start is refused with a status line; it isn't queued behind the first.
    d->UtforKontroll();
    EXPECT_EQ(kdTekster(d->Statuslinje()).back(), "PROGRAM ER AKTIVT ! Kun en ZOZO-fil kan kontrolleres om gangen");
    d->LukkDialog();
    EXPECT_EQ(kdTekster(d->Statuslinje()).back(), "PROGRAM ER AKTIVT ! Avbryt kontroller før du avslutter");
    EXPECT_TRUE(d->isVisible());
    // "Avbryt" must be pressed before the worker is released, or the first file could be finished
    // before the stop reaches it.
    d->AvbrytKnapp()->click();
    vent.stoppet = true;
    ASSERT_TRUE(kdVentPaa([&] { return ferdige_ > for_; }));
    EXPECT_EQ(DQC_Aktiv(), 0);
    EXPECT_NE(kdLes(rot_ / "data" / "a_stor.kov").find("Kontrollen ble stoppet"), std::string::npos);
    // Checked first because a missing file would read as empty, and the next line would then pass
    // for the wrong reason.
    EXPECT_TRUE(fs::exists(rot_ / "data" / "b_enkel.kov"));
    EXPECT_EQ(kdLes(rot_ / "data" / "b_enkel.kov").find("Kontrollen ble stoppet"), std::string::npos);
    EXPECT_TRUE(d->Filliste()->selectedItems().isEmpty());
}

// One file in the list names no product. The run passes over it, checks the others, and leaves it
// selected.
TEST_F(ZozoPruvikDialogTest, FileWithoutProductSpecificationIsPassedOver)
{
    // Writes a small file with one point. The given lines end the head, so the three files differ
    // only in whether they name an object catalogue.
    auto skriv = [&](const char* navn, const char* hode) {
        std::ofstream(rot_ / "data" / navn, std::ios::binary)
            << ".HODE\r\n..TEGNSETT ISO8859-10\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xD8 0 0\r\n"
               "...ENHET 0.01\r\n..OMR\xC5" "DE\r\n...MIN-N\xD8 6600000 500000\r\n...MAX-N\xD8 6700000 600000\r\n"
               "..ZOZO-VERSJON 4.5\r\n"
            << hode << ".PUNKT 1:\r\n..OBJTYPE Fastmerke\r\n..N\xD8\r\n660000500 50000500\r\n.SLUTT\r\n";
        return data(navn);
    };
    const auto a = skriv("a.sos", "..OBJEKTKATALOG PROVE 1.0\r\n");
    const auto b = skriv("b.sos", "");
    const auto c = skriv("c.sos", "..OBJEKTKATALOG PROVE 1.0\r\n");
    auto d = lagDialog(a + u"\n" + b + u"\n" + c + u"\n");
    // The second file names no product, so with all three selected the product choice is off and
    // free choice is used.
    EXPECT_TRUE(d->FrittValg()->isChecked());
    EXPECT_FALSE(d->Produktspek()->isEnabled());
    // The library's own lines, then the dialog's.
    const auto info = kdTekster(d->Infoliste());
    ASSERT_FALSE(info.empty());
    EXPECT_EQ(info.back(), "Objektkatalog mangler. Objektkatalog blir slått av for ZOZO-filen(e).");
    // Without the second file the product the files name is offered.
    d->Filliste()->item(1)->setSelected(false);
    EXPECT_TRUE(d->Produktspek()->isChecked());
    d->Filliste()->item(1)->setSelected(true);
    // Selecting the second file again brings back the mix for which the button was disabled above,
    // so it is enabled by hand to let the click through.
    d->Produktspek()->setEnabled(true);
    d->Produktspek()->click();
    ASSERT_TRUE(kjor(*d));
    EXPECT_FALSE(d->Filliste()->item(0)->isSelected());
    // Checked files lose their selection and the passed-over file keeps it, which is why the run
    // button stays on.
    EXPECT_TRUE(d->Filliste()->item(1)->isSelected());
    EXPECT_FALSE(d->Filliste()->item(2)->isSelected());
    EXPECT_TRUE(d->UtforKnapp()->isEnabled());
    EXPECT_TRUE(fs::exists(rot_ / "data" / "a.kov"));
    EXPECT_FALSE(fs::exists(rot_ / "data" / "b.kov"));
    EXPECT_TRUE(fs::exists(rot_ / "data" / "c.kov"));
}

// Without a product the run still ends through the finish callback, so kjor returns true. The
// message has been shown once, and the file keeps its selection because it wasn't checked.
TEST_F(ZozoPruvikDialogTest, NoProductStopsTheRunWithMessage3501)
{
    const std::u16string a = data("enkel.sos", "enkel.sos");
    auto d = lagDialog(a + u"\n");
    d->Produktgrupper()->item(0)->setSelected(true);
    d->Produkter()->clearSelection();
    d->KontrollBrukerdef()->click();
    ASSERT_TRUE(kjor(*d));
    EXPECT_EQ(meldinger_, std::vector<int>{1});
    EXPECT_TRUE(d->Filliste()->item(0)->isSelected());
}

namespace {

// A message line as the library writes it.
std::string kdLinje(const fs::path& fil, int snr, const char* art, const char* tekst)
{
    return " \"" + fil.string() + "\"(" + std::to_string(snr) + ",1) : " + art + ": " + tekst + "\r\n";
}

} // namespace

TEST(ZozoPruvRappTest, TwoFilesStepSortAndSelect)
{
    const fs::path m = plat::makeTempFolder("zprapp");
    const fs::path a = m / "a.sos", b = m / "b.sos";
    // The order is 3, 1, 1, so that sorting has something to move.
    std::ofstream(m / "a.kov") << kdLinje(a, 3, "Feil", "c") << kdLinje(a, 1, "Feil", "a") << kdLinje(a, 1, "Feil", "b");
    std::ofstream(m / "b.kov") << kdLinje(b, 5, "Feil", "x") << kdLinje(b, 6, "Feil", "y") << kdLinje(b, 7, "Fatal", "z");
    std::vector<std::tuple<std::u16string, int32_t, int32_t>> hopp;
    std::vector<std::pair<std::u16string, int32_t>> utvalg;
    std::vector<std::u16string> status;
    // The window reaches the program through these functions. They refer to the local vectors
    // above, which are declared before the window and so outlive it.
    PruvRappTjenester t;
    t.filer = [&] {
        return std::vector<KovDatafil>{{plat::fromUtf8(a.string()), u"a.sos"}, {plat::fromUtf8(b.string()), u"b.sos"}};
    };
    // Answers yes for both data files, since only their message files are written here.
    t.finnesFil = [](const std::u16string&) { return true; };
    t.hopp = [&](const std::u16string& s, int32_t snr, int32_t pnr) { hopp.emplace_back(s, snr, pnr); };
    t.lagUtvalg = [&](const std::vector<std::pair<std::u16string, int32_t>>& g) {
        utvalg = g;
        return static_cast<int32_t>(g.size());
    };
    t.statusFeil = [&](const std::u16string& s) { status.push_back(s); };
    dlgListZozoPruvRapp r(t, nullptr);
    // Six findings and one heading for each of the two files. The warning list has just the two
    // headings.
    ASSERT_EQ(r.Feilliste()->count(), 8);
    EXPECT_EQ(r.Advarselliste()->count(), 2);
    EXPECT_EQ(r.windowTitle(), QStringLiteral("ZOZO-Pruvik rapportvindu"));
    EXPECT_EQ(r.Teller(), QStringLiteral("Totalt er det 6 feil på datasettet"));
    // Opening the window jumps nowhere; the first step does.
    EXPECT_TRUE(hopp.empty());
    r.Neste();
    // The title counts within the file and the counter over all files: the last finding is 3 of 3
    // in the title and 6 of 6 in the counter.
    EXPECT_EQ(r.windowTitle(), QString::fromStdString("Feil 1 av 3 på " + a.string()));
    EXPECT_EQ(r.Teller(), QStringLiteral("Feil 1 av totalt 6 på datasettet"));
    ASSERT_EQ(hopp.size(), 1u);
    EXPECT_EQ(std::get<1>(hopp[0]), 3);
    EXPECT_EQ(std::get<2>(hopp[0]), 1);
    r.Siste();
    EXPECT_EQ(r.windowTitle(), QString::fromStdString("Feil 3 av 3 på " + b.string()));
    EXPECT_EQ(r.Teller(), QStringLiteral("Feil 6 av totalt 6 på datasettet"));
    // Already on the last finding, so the step changes nothing.
    r.Neste();
    EXPECT_EQ(r.Teller(), QStringLiteral("Feil 6 av totalt 6 på datasettet"));

    // Sorts on the message within each file, and the headings stay in place. In the second file
    // "Fatal: z" comes before "Feil: x", so group 7 is listed ahead of 5 and 6.
    r.SorterPaaMelding();
    EXPECT_FALSE(r.SorterKnapp()->isEnabled());
    EXPECT_TRUE(r.Feilliste()->item(0)->text().startsWith(QStringLiteral("===  Feil på a.sos")));
    EXPECT_EQ(r.Feilliste()->item(1)->text(), QStringLiteral("(1,1) : Feil: a"));
    EXPECT_EQ(r.Feilliste()->item(3)->text(), QStringLiteral("(3,1) : Feil: c"));
    EXPECT_EQ(r.Feilliste()->item(5)->text(), QStringLiteral("(7,1) : Fatal: z"));
    EXPECT_EQ(r.Feilliste()->item(7)->text(), QStringLiteral("(6,1) : Feil: y"));

    // Two lines of group 1 and the header: the group once.
    r.Feilliste()->clearSelection();
    // Row 0 is a heading and names no group; rows 1 and 2 are both about group 1.
    for (int i : {0, 1, 2})
        r.Feilliste()->item(i)->setSelected(true);
    r.LagUtvalg();
    ASSERT_EQ(utvalg.size(), 1u);
    EXPECT_EQ(utvalg[0].second, 1);
    EXPECT_EQ(status.back(), u"1 gruppe er i feil-utvalget!");
    r.Feilliste()->clearSelection();
    // With nothing selected the status line still comes, with zero and the plural form.
    r.LagUtvalg();
    EXPECT_EQ(status.back(), u"0 grupper er i feil-utvalget!");
    fs::remove_all(m);
}

// A data file without a message file is told once, and only when it is
// one the last run was to check (without a run every file counts): the
// overview map that was not chosen has no message file to miss.
TEST(ZozoPruvRappTest, ManglendeKovBareForFilerIKjoringen)
{
    const fs::path m = plat::makeTempFolder("zprkov");
    const fs::path kart = m / "kart.sos", oversikt = m / "oversikt.sos";
    std::ofstream(m / "kart.kov") << kdLinje(kart, 1, "Feil", "a");
    const std::u16string k = plat::fromUtf8(kart.string()), o = plat::fromUtf8(oversikt.string());
    struct Tilfelle {
        const char* navn;
        // Empty means that there has been no run, which is different from a run with an empty
        // list.
        std::optional<std::vector<std::u16string>> kjort;
        int varsler;
    };
    const Tilfelle tilfeller[] = {
        {"uten kjøring", std::nullopt, 1},
        {"bare kartet kjørt", std::vector<std::u16string>{k}, 0},
        {"begge kjørt", std::vector<std::u16string>{k, o}, 1},
    };
    for (const Tilfelle& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        int varsler = 0;
        PruvRappTjenester t;
        t.filer = [&] { return std::vector<KovDatafil>{{k, u"kart.sos"}, {o, u"oversikt.sos"}}; };
        t.finnesFil = [](const std::u16string&) { return true; };
        t.manglerKov = [&] { ++varsler; };
        // Without a run the function stays unset, and the window then counts every file as one
        // that should have a message file.
        if (tf.kjort)
            t.iKjoringen = [&](const std::u16string& sti) {
                return std::find(tf.kjort->begin(), tf.kjort->end(), sti) != tf.kjort->end();
            };
        dlgListZozoPruvRapp r(t, nullptr);
        // The heading and the one finding for kart.sos; the other file adds no rows in any of the
        // cases.
        EXPECT_EQ(r.Feilliste()->count(), 2);
        EXPECT_EQ(varsler, tf.varsler);
    }
    fs::remove_all(m);
}

namespace {

// The xmllint verdict: 0 valid.
int kdXmllint(const fs::path& skjema, const fs::path& dok)
{
    // The paths are quoted for the shell and the output is thrown away, as only the exit status is
    // used. A missing xmllint also gives a status other than zero and so counts as invalid.
    const std::string kmd = "xmllint --noout --schema '" + skjema.string() + "' '" + dok.string() + "' 2>/dev/null";
    return std::system(kmd.c_str());
}

} // namespace

TEST(GmlDokumentTest, CheckAgreesWithXmllint)
{
    const fs::path m = plat::makeTempFolder("gmldok");
    std::ofstream(m / "s.xsd") << R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="kart">
    <xs:complexType><xs:sequence>
      <xs:element name="punkt" maxOccurs="unbounded">
        <xs:complexType><xs:attribute name="nr" type="xs:int" use="required"/></xs:complexType>
      </xs:element>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>
)";
    const char* hode = R"(<?xml version="1.0"?>
<kart xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:noNamespaceSchemaLocation="s.xsd">
)";
    std::ofstream(m / "gyldig.xml") << hode << "  <punkt nr=\"1\"/>\n  <punkt nr=\"2\"/>\n</kart>\n";
    std::ofstream(m / "ugyldig.xml") << hode << "  <punkt nr=\"1\"/>\n  <punkt nr=\"to\"/>\n  <linje/>\n</kart>\n";
    for (const char* navn : {"gyldig.xml", "ugyldig.xml"}) {
        const fs::path dok = m / navn;
        const bool xmllintGyldig = kdXmllint(m / "s.xsd", dok) == 0;
        // No job function is given, as the test runs the check itself on a thread of its own.
        dlgKtrlGMLDok d({}, nullptr, {});
        d.show();
        GmlDialogVindu vindu(d.id());
        std::thread jobb([&] {
            CTbSkjemaHandler h([] { return false; }, nullptr, &vindu);
            h.SetSkjemaKatalog(plat::fromUtf8((m / "Skjema").string()));
            h.SetKodelisteKatalog(plat::fromUtf8((m / "Kodeliste").string()));
            CTbXmlKontroll(&h).Kontroller(plat::fromUtf8(dok.string()), true, false, false, &vindu);
        });
        jobb.join();
        // Needed after join: the messages from the job thread wait in the event queue, and the
        // list would lack them if it were read at once.
        QCoreApplication::processEvents();
        const auto linjer = kdTekster(d.Feilliste());
        bool ingenFeil = false;
        std::vector<int> merkedeLinjer;
        for (int i = 0; i < d.Feilliste()->count(); ++i) {
            ingenFeil |= linjer[static_cast<size_t>(i)].find("Ingen feil") != std::string::npos;
            // The item's data holds the line number in the document. Values up to 2 are left out,
            // so only messages on the document's content are kept.
            const int l = d.Feilliste()->item(i)->data(Qt::UserRole).toInt();
            if (l > 2)
                merkedeLinjer.push_back(l);
        }
        EXPECT_EQ(ingenFeil, xmllintGyldig) << navn;
        if (!xmllintGyldig) {
            // The two faults, on lines 4 and 5, as xmllint finds them.
            EXPECT_NE(std::find(merkedeLinjer.begin(), merkedeLinjer.end(), 4), merkedeLinjer.end());
            EXPECT_NE(std::find(merkedeLinjer.begin(), merkedeLinjer.end(), 5), merkedeLinjer.end());
            // A double-click on the message shows the lines around it.
            for (int i = 0; i < d.Feilliste()->count(); ++i)
                if (d.Feilliste()->item(i)->data(Qt::UserRole).toInt() == 4) {
                    // The preview reads the file named in this field, so it must be filled in
                    // before the double-click.
                    d.Datafil()->setEditText(QString::fromStdString(dok.string()));
                    d.DobbeltklikkFeil(i);
                    break;
                }
            ASSERT_EQ(d.Forhandsvisning()->count(), 6);
            EXPECT_EQ(d.Forhandsvisning()->currentRow(), 3);
            EXPECT_EQ(d.Forhandsvisning()->item(3)->text(), QStringLiteral("4.    <punkt nr=\"to\"/>"));
        }
        for (const auto& l : linjer)
            std::cout << navn << ": " << l << "\n";
    }
    fs::remove_all(m);
}

// The job function only records its arguments, so both checks remain pending. Each check has a
// stop flag of its own, shared between dialog and job, and closing sets them all.
TEST(GmlDokumentTest, ClosingAsksTheRunningCheckToStop)
{
    const fs::path m = plat::makeTempFolder("gmlstopp");
    std::ofstream(m / "a.gml") << "<a/>\n";
    std::vector<std::shared_ptr<std::atomic<bool>>> flagg;
    std::vector<std::u16string> filer;
    dlgKtrlGMLDok d({}, nullptr,
                    [&](const std::u16string& fil, bool, plat::qt::WindowId, std::shared_ptr<std::atomic<bool>> s) {
                        filer.push_back(fil);
                        flagg.push_back(std::move(s));
                    });
    d.show();
    // Entered without the extension; accept adds it both for the job and in the field.
    d.Datafil()->setEditText(QString::fromStdString((m / "a").string()));
    d.accept();
    d.accept();
    // Two checks queued, the missing extension added, none asked to stop.
    ASSERT_EQ(flagg.size(), 2u);
    EXPECT_EQ(filer[0], plat::fromUtf8((m / "a.gml").string()));
    EXPECT_EQ(d.Datafil()->currentText().toStdString(), (m / "a.gml").string());
    EXPECT_FALSE(flagg[0]->load());
    d.reject();
    EXPECT_TRUE(flagg[0]->load());
    EXPECT_TRUE(flagg[1]->load());
    fs::remove_all(m);
}

TEST(GmlDokumentTest, MessagesToAClosedDialogAreDropped)
{
    plat::qt::WindowId id;
    {
        dlgKtrlGMLDok d({}, nullptr, {});
        id = d.id();
        // Holds the dialog's id and not a pointer, so it can still be used after the dialog is
        // gone.
        GmlDialogVindu v(id);
        std::thread t([&] { v.SendMelding(3, u"tidlig"); });
        t.join();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Feilliste()->count(), 1);
        // Sent, but no events are processed before the dialog is destroyed at the end of the
        // block, so this message is still waiting then.
        std::thread t2([&] { v.SendMelding(4, u"sent"); });
        t2.join();
    }
    // The dialog is gone before the message is handled: nothing happens.
    QCoreApplication::processEvents();
    // Here the dialog is already gone when the message is sent, the other way to be too late.
    GmlDialogVindu v(id);
    v.SendMelding(5, u"etterpå");
    QCoreApplication::processEvents();
    // Nothing is left to compare: getting this far without a crash is the result.
    SUCCEED();
}

// Pictures of the three windows after real work, for a person to look at:
// only when KOVLA_SKJERMBILDER names a folder.
TEST_F(ZozoPruvikDialogTest, Skjermbilder)
{
    const char* mappe = std::getenv("KOVLA_SKJERMBILDER");
    if (!mappe)
        GTEST_SKIP() << "KOVLA_SKJERMBILDER not set";
    const fs::path ut(mappe);
    const std::u16string a = data("objekt.sos", "objekt.sos");
    const std::u16string b = data("enkel.sos", "enkel.sos");
    auto d = lagDialog(b + u"\n" + a + u"\n");
    velgProve(*d);
    d->KontrollBrukerdef()->click();
    d->KlikkKontroll(0);
    ASSERT_TRUE(kjor(*d));
    // Lets the lists and the layout settle before the picture is taken.
    QCoreApplication::processEvents();
    ASSERT_TRUE(d->grab().save(QString::fromStdString((ut / "s6i50-zozo-pruvik.png").string())));

    PruvRappTjenester t;
    t.filer = [&] {
        return std::vector<KovDatafil>{{b, u"enkel.sos"}, {a, u"objekt.sos"}};
    };
    t.finnesFil = [](const std::u16string&) { return true; };
    // Reads the message files that the run above wrote next to the data, so it can't be opened
    // earlier.
    dlgListZozoPruvRapp r(t, nullptr);
    r.show();
    r.Neste();
    r.Neste();
    r.Neste();
    QCoreApplication::processEvents();
    ASSERT_TRUE(r.grab().save(QString::fromStdString((ut / "s6i50-pruvik-rapport.png").string())));

    const fs::path m = rot_ / "gml";
    fs::create_directories(m);
    std::ofstream(m / "s.xsd") << R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="kart"><xs:complexType><xs:sequence>
    <xs:element name="punkt" maxOccurs="unbounded">
      <xs:complexType><xs:attribute name="nr" type="xs:int" use="required"/></xs:complexType>
    </xs:element>
  </xs:sequence></xs:complexType></xs:element>
</xs:schema>
)";
    {
        std::ofstream dok(m / "kart.gml");
        dok << "<?xml version=\"1.0\"?>\n<kart xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:noNamespaceSchemaLocation=\"s.xsd\">\n";
        for (int i = 1; i <= 40; ++i)
            dok << "  <punkt nr=\"" << (i == 25 ? std::string("tjuefem") : std::to_string(i)) << "\"/>\n";
        dok << "  <linje/>\n</kart>\n";
    }
    const std::string dokSti = (m / "kart.gml").string();
    dlgKtrlGMLDok g({}, nullptr, {});
    g.show();
    QCoreApplication::processEvents();
    g.Datafil()->setEditText(QString::fromStdString(dokSti));
    GmlDialogVindu vindu(g.id());
    std::thread jobb([&] {
        CTbSkjemaHandler h([] { return false; }, nullptr, &vindu);
        h.SetSkjemaKatalog(plat::fromUtf8((m / "Skjema").string()));
        h.SetKodelisteKatalog(plat::fromUtf8((m / "Kodeliste").string()));
        CTbXmlKontroll(&h).Kontroller(plat::fromUtf8(dokSti), true, false, false, &vindu);
    });
    jobb.join();
    QCoreApplication::processEvents();
    for (int i = 0; i < g.Feilliste()->count(); ++i)
        if (g.Feilliste()->item(i)->data(Qt::UserRole).toInt() == 27) {
            // Marks the message as a person would, and the double-click then fills the preview, so
            // the picture shows both.
            g.Feilliste()->setCurrentRow(i);
            g.DobbeltklikkFeil(i);
            break;
        }
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.grab().save(QString::fromStdString((ut / "s6i50-gml-dokument.png").string())));
}
