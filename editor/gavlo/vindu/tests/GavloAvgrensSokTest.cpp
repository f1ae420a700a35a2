// The place-name, address and cadastre-unit pages against the portal
// stand-in (editor/web/tests/peer/portaltjener.py, with its county table
// under "/fylker"): the name resolution with the two shared names, the
// refusals, the request each page sends, the hit dialog's columns and the
// circle and square buffers handed to a recording pane.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "GavloAvgrensSok.h"
#include "GavloFylkeKommune.h"
#include "Notify.h"
#include "Portal.h"
#include "PortalTestTjener.h"
#include "UiThread.h"
#include "WebTekst.h"
#include "cRegion.h"
#include "dlgFilGavloSSRAdrSokRes.h"

// Readable failures.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The pane's side: records each area and change.
class SokPanel : public IGavloAvgrensMottaker {
public:
    // The points are copied into plain vectors, so a test can compare them after the region itself
    // is gone. Areas are appended in the order they are handed over, which makes omraader.back()
    // the latest one.
    void SettAvgrensning(const cRegion& region) override
    {
        std::vector<double> ost, nord;
        region.HentPunkter(ost, nord);
        omraader.push_back({ost, nord, region.koordsys});
    }
    // Counted apart from the areas, since a buffer of 0 gives a change without a new area.
    void AvgrensningEndret() override { ++endringer; }
    int HentArbeidsKoordsys() const override { return arbeid; }
    void HentPektKartblad(unsigned& serie, unsigned& malestokk) const override { serie = malestokk = 0; }
    void SettTastetKartblad(const QString&) override {}

    struct Omraade {
        std::vector<double> ost, nord;
        int koordsys;
    };
    std::vector<Omraade> omraader;
    int endringer = 0;
    // The same system as the common one set in SetUp. A test sets it to -9999 to stand for a pane
    // without a working system.
    int arbeid = 22;
};

QString sokQ(const char* t)
{
    return QString::fromUtf8(t);
}

QLineEdit* sokFelt(CDlgGAVLOAvgrensASG& s, int id)
{
    // The cast is unchecked: the id must belong to a line edit on the page that is passed in.
    return static_cast<QLineEdit*>(s.item(id));
}

QStringList sokKolonner(const QTableWidget* t)
{
    QStringList l;
    for (int k = 0; k < t->columnCount(); ++k)
        l << t->horizontalHeaderItem(k)->text();
    return l;
}

// The row must exist and have an item in every column, since item() gives null for an empty cell.
// That is why SokSvar looks at the row count before it reads row 0.
QStringList sokRad(const QTableWidget* t, int rad)
{
    QStringList l;
    for (int k = 0; k < t->columnCount(); ++k)
        l << t->item(rad, k)->text();
    return l;
}

// Answers the next hit dialog: what it showed is kept, then the row is
// chosen (-1: none) and "Bruk" pressed, or the dialog cancelled.
struct SokSvar {
    int rad = 0;
    bool avbryt = false;
    // Run while the dialog is still open and before it is answered, so it can look at the dialog
    // or grab a picture of it.
    std::function<void(dlgFilGavloSSRAdrSokRes&)> se;
    // Stays false when no hit dialog came up. Tests assert it before they trust the columns and
    // the first row.
    bool vist = false;
    QStringList kolonner, forste;
    // -1 means no dialog was seen, which keeps that apart from a dialog with 0 rows.
    int rader = -1;

    // Must be called before Sok(), which does not return until the hit dialog is closed. The timer
    // fires from the event loop that runs inside the search, finds the dialog and answers it
    // there. The timer's function holds `this`, so the object has to stay alive until the answer
    // is given.
    void Start()
    {
        // Without a parent the timer has to dispose of itself. It does so with deleteLater(),
        // because it is stopped from within its own timeout, where a direct delete would destroy
        // the object that is still emitting.
        auto* tid = new QTimer();
        tid->setInterval(5);
        // Given up after a minute, so that it answers no later test's dialog.
        QObject::connect(tid, &QTimer::timeout, tid, [this, tid, slag = 0]() mutable {
            // Gives null both when no modal dialog is open and when the open one is of another
            // type, so a county choice in front of the hit dialog is left alone. Just these empty
            // ticks are counted: 12000 of 5 ms make the minute.
            auto* d = dynamic_cast<dlgFilGavloSSRAdrSokRes*>(QApplication::activeModalWidget());
            if (!d && ++slag > 12000) {
                tid->stop();
                tid->deleteLater();
            }
            if (!d)
                return;
            // Stopped before the dialog is touched: should `se` let events run, a further tick
            // would otherwise answer the same dialog twice.
            tid->stop();
            tid->deleteLater();
            vist = true;
            kolonner = sokKolonner(d->Liste());
            rader = d->Liste()->rowCount();
            if (rader > 0)
                forste = sokRad(d->Liste(), 0);
            if (se)
                se(*d);
            if (avbryt) {
                d->reject();
                return;
            }
            if (rad >= 0)
                d->Liste()->selectRow(rad);
            else
                d->Liste()->clearSelection();
            d->accept();
        });
        tid->start();
    }
};

class GavloAvgrensSokTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tjener = new PtTjener(); }
    static void TearDownTestSuite()
    {
        delete tjener;
        tjener = nullptr;
    }
    void SetUp() override
    {
        if (tjener->port() <= 0)
            GTEST_SKIP() << "the portal stand-in did not start";
        const std::u16string a = tjener->adresse() + u"/fylker";
        SettPortalVerter({a, a, a});
        admin.SettFellesKoordsys(22, 0);
        admin.SettFellesKoordsysFlagg(true);
        SettLagAdmin(&admin);
        SettBaseOppsett(nullptr, nullptr, &trans);
        // Keeps the text and gives back the message's own default answer, so a refusal can be
        // checked without anyone pressing a button. The text is copied with its length, as the
        // request is not kept after the call.
        forrigeKrok = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            meldinger.push_back(QString::fromUtf16(r.text.data(), static_cast<qsizetype>(r.text.size())));
            return r.defaultAnswer;
        });
        // Both choices are answered from the members below. The county choice is logged as one
        // string, name|first county|second county|preselected, for example "HERØY|Møre og
        // Romsdal|Nordland|0". The answer is filled in even when Cancel is returned, so a page
        // that used it after a cancel would be noticed.
        forrigeValg = SettGavloKommunevalg({
            [this](QWidget*, const QString& kommune, const QString& f1, const QString& f2, int valg, QString& valgt) {
                fylkesvalg << (kommune + u'|' + f1 + u'|' + f2 + u'|' + QString::number(valg));
                valgt = fylkeSvar;
                return fylkeOk ? plat::qt::dialog::Ok : plat::qt::dialog::Cancel;
            },
            [this](QWidget*, const cFylkeKommuneListe& tabell, QString& navn, int& nummer) {
                treAntallFylker = static_cast<int>(tabell.fylker.size());
                navn = treNavn;
                nummer = treNummer;
                return treOk ? plat::qt::dialog::Ok : plat::qt::dialog::Cancel;
            }});
    }
    void TearDown() override
    {
        // The hooks hold `this`, and the base setup and layer admin point at members of the
        // fixture. They have to be taken out here, before the fixture is destroyed, or later calls
        // would reach dead objects.
        SettGavloKommunevalg(forrigeValg);
        plat::setNotifyHook(forrigeKrok);
        SettBaseOppsett(nullptr, nullptr, nullptr);
        SettLagAdmin(nullptr);
        SettPortalVerter({});
    }
    // How often the stand-in was asked for the path.
    static int Antall(const std::string& sti)
    {
        // The counters come as text with entries of the form "path": number. A path without an
        // entry counts as 0. The path goes into the regular expression as it is, so characters
        // with a meaning there would have to be escaped; the one used here has none.
        const std::string svar = plat::toUtf8(HentStrengFraWeb(tjener->adresse() + u"/teller"));
        std::smatch m;
        const std::regex r("\"" + sti + "\": ([0-9]+)");
        return std::regex_search(svar, m, r) ? std::stoi(m[1]) : 0;
    }
    static int Tabellhentinger() { return Antall("/fylker/kommuneinfo/v1/fylkerkommuner"); }

    static PtTjener* tjener;
    CLagAdmin admin;
    PtTrans trans;
    SokPanel panel;
    plat::NotifyHook forrigeKrok;
    GavloKommunevalg forrigeValg;
    QStringList meldinger, fylkesvalg;
    // Left empty it stands for a county choice confirmed without anything chosen.
    QString fylkeSvar;
    bool fylkeOk = true;
    QString treNavn;
    int treNummer = 0;
    bool treOk = false;
    // -1 until the tree is asked for, which lets a test prove that it was not opened.
    int treAntallFylker = -1;
};
PtTjener* GavloAvgrensSokTest::tjener = nullptr;

cFylkeKommuneListe sokTabell()
{
    // A small table where order matters. Herøy lies in counties 15 and 18 and Våler in 30 and 34,
    // so a lookup without a county takes the first one. Oslo is both county 3 and municipality
    // 301, which shows whether counties are looked at before municipalities.
    cFylkeKommuneListe t;
    t.ok = true;
    t.fylker = {{u"Oslo", 3, {{u"Oslo", 301}}},
                {u"Møre og Romsdal", 15, {{u"Molde", 1506}, {u"Herøy", 1515}}},
                {u"Nordland", 18, {{u"Bodø", 1804}, {u"Herøy", 1818}}},
                {u"Viken", 30, {{u"Våler", 3018}}},
                {u"Innlandet", 34, {{u"Hamar", 3403}, {u"Våler", 3419}}}};
    return t;
}

} // namespace

TEST(GavloKommuneOppslag, NavnTilNummer)
{
    struct Tilfelle {
        const char* navn;
        bool medTabell;
        bool svar;
        int nummer, fylke;
        const char* navnEtter;
        // With this set a county's own name gives no number: "OSLO" becomes 301 and not 3, and
        // "NORDLAND" keeps number 0 but still gets county 18.
        bool bareKommuner = false;
    } tilfeller[] = {
        {"HERØY", true, true, 1515, 0, "HERØY"}, // the first in the table's order
        {"HERØY I NORDLAND", true, true, 1818, 18, "HERØY"},
        {"VÅLER I VIKEN", true, true, 3018, 30, "VÅLER"},
        {"VÅLER I INNLANDET", true, true, 3419, 34, "VÅLER"},
        {"NORDLAND", true, true, 18, 18, "NORDLAND"}, // a county by its own name
        {"INNLANDET", true, true, 34, 34, "INNLANDET"},
        {"OSLO", true, true, 3, 0, "OSLO"}, // the county's name comes first
        {"OSLO", true, true, 301, 0, "OSLO", true},
        {"NORDLAND", true, true, 0, 18, "NORDLAND", true},
        {"HAMAR", true, true, 3403, 0, "HAMAR"},
        {"UKJENT", true, true, 0, 0, "UKJENT"},        // not found: still true
        {"BODØ I VIKEN", true, true, 0, 30, "BODØ"},   // only the county given
        {"HERØY I NORDLAND", false, false, 0, 18, "HERØY"}, // no table
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        // The entry is both input and result. It starts with zeros, so a 0 afterwards means that
        // part was not found. "HERØY I NORDLAND" goes in as one name and comes out as name
        // "HERØY", county 18 and number 1818.
        d_FylkeKommune post{sokQ(t.navn), 0, 0};
        EXPECT_EQ(FinnKommunenummerITabell(t.medTabell ? sokTabell() : cFylkeKommuneListe{}, post, t.bareKommuner),
                  t.svar);
        EXPECT_EQ(post.nummer, t.nummer);
        EXPECT_EQ(post.fylke, t.fylke);
        EXPECT_EQ(post.navn, sokQ(t.navnEtter));
    }
}

TEST(GavloKommuneOppslag, FestOgSeksjonsnummer)
{
    // -1 means not given and must stay apart from 0, which is a number of its own. Blanks around
    // the digits are ignored and reading stops at the first other character, so "12a" gives 12,
    // while "x" and "00" give -1.
    const std::pair<const char*, int> tilfeller[] = {{"", -1}, {"  ", -1}, {"0", 0}, {" 0 ", 0},
                                                     {"7", 7},  {"00", -1}, {"12a", 12}, {"x", -1}};
    for (const auto& [tekst, tall] : tilfeller)
        EXPECT_EQ(GavloEnhetsnummer(sokQ(tekst)), tall) << tekst;
}

TEST(dlgFilGavloSSRAdrSokRes, KolonnerOgValg)
{
    const std::vector<cStedsnavnTreff> steder{{u"Hamar", u"Hamar", u"By", 22, 1.0, 2.0},
                                              {u"Hamarøy", u"Hamarøy", u"Kommune", 22, 3.0, 4.0}};
    const std::vector<cAdresseTreff> adresser{{u"Grensen", u"b", 8, u"Oslo", 22, 1.0, 2.0}};
    cEiendomTreff e;
    e.kommunenummer = u"0301";
    e.gardsnummer = 12;
    e.bruksnummer = 5;
    e.festenummer = 7;
    e.koordsys = 22;
    // The fractions lie on either side of a half to show that the list rounds to the nearest
    // metre: 6642000.6 is shown as 6642001 and 597000.4 as 597000. Truncation would give 6642000.
    e.nord = 6642000.6;
    e.ost = 597000.4;
    e.hovedomraade = false;
    e.objekttype = u"Teig";
    const std::vector<cEiendomTreff> eiendommer{e};

    struct Tilfelle {
        // A function and not a finished dialog, so that each one is built, shown and destroyed
        // within its own round. The functions refer to the hit vectors above, which must outlive
        // the loop.
        std::function<std::unique_ptr<dlgFilGavloSSRAdrSokRes>()> lag;
        QStringList kolonner, forste;
        // Each column's share of the list's width. Widths are whole pixels, so the comparison
        // below allows a difference of one.
        std::vector<double> andeler;
    } tilfeller[] = {
        {[&] { return std::make_unique<dlgFilGavloSSRAdrSokRes>(steder); },
         {"Navn", "Kommune", "Navnetype"},
         {"Hamar", "Hamar", "By"},
         {0.2, 0.2, 0.3}},
        {[&] { return std::make_unique<dlgFilGavloSSRAdrSokRes>(adresser); },
         {"Kommune", "Gatenavn", "Husnummer", "Husbokstav"},
         {"Oslo", "Grensen", "8", "b"},
         {0.2, 0.3, 0.15, 0.15}},
        {[&] { return std::make_unique<dlgFilGavloSSRAdrSokRes>(eiendommer); },
         {"Kommnr", "GNR", "BNR", "FNR", "SNR", "Ksys", "Nord", sokQ("Øst"), sokQ("Hovedområde"), "Objtype"},
         {"0301", "12", "5", "7", "0", "22", "6642001", "597000", "Nei", "Teig"},
         {0.098, 0.063, 0.063, 0.063, 0.063, 0.056, 0.094, 0.081, 0.14, 0.288}},
    };
    for (const Tilfelle& t : tilfeller) {
        auto d = t.lag();
        // Shown before anything is measured, so that the widths compared are those of a laid-out
        // window.
        d->show();
        SCOPED_TRACE(t.kolonner.join(u',').toStdString());
        EXPECT_EQ(d->windowTitle(), sokQ("Valg av forekomst"));
        EXPECT_EQ(sokKolonner(d->Liste()), t.kolonner);
        EXPECT_EQ(sokRad(d->Liste(), 0), t.forste);
        EXPECT_EQ(d->Liste()->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(d->Liste()->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_TRUE(d->Liste()->showGrid());
        const int bredde = d->Liste()->width();
        for (size_t k = 0; k < t.andeler.size(); ++k)
            EXPECT_NEAR(d->Liste()->columnWidth(static_cast<int>(k)), bredde * t.andeler[k], 1.0);
        // "Bruk" without a row: -1.
        d->accept();
        // The dialog counts as accepted although no row was chosen, so a caller has to look at
        // ValgtTreff() as well as the result.
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->ValgtTreff(), -1);
    }
    dlgFilGavloSSRAdrSokRes d(steder);
    d.show();
    // The row number is also the index in the hit vector the dialog was given.
    d.Liste()->selectRow(1);
    d.accept();
    EXPECT_EQ(d.ValgtTreff(), 1);
    // No hits: the columns, no rows.
    dlgFilGavloSSRAdrSokRes tom(std::vector<cAdresseTreff>{});
    EXPECT_EQ(tom.Liste()->rowCount(), 0);
    EXPECT_EQ(tom.Liste()->columnCount(), 4);
}

TEST_F(GavloAvgrensSokTest, AdresseToKommunerAvvistOgTreffGirBuffere)
{
    // The page number decides the type: 8 gives the place-name page, 9 the address page and 10 the
    // cadastre-unit page. The cast below checks that the right one came.
    auto side = LagAvgrensSide(9, panel, nullptr);
    auto* s = dynamic_cast<CDlgGAVLOAvgrensAdresse*>(side.get());
    ASSERT_TRUE(s);
    s->show();
    EXPECT_TRUE(panel.omraader.empty()); // no point yet
    // A space, a letter outside ASCII and an "&" together: unless they are escaped in the request,
    // the "&" would end the parameter and the echoed street name would come back cut short.
    sokFelt(*s, CDlgGAVLOAvgrensAdresse::IDC_GATENAVN)->setText(sokQ("Grensen øst&x"));
    sokFelt(*s, CDlgGAVLOAvgrensAdresse::IDC_HUSNR)->setText(sokQ("8"));

    // Two municipalities: refused before anything is fetched.
    const int foer = Tabellhentinger();
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ("Oslo; Bodø,"));
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ("Oslo, Bodø"));
    s->Sok();
    ASSERT_EQ(meldinger.size(), 1);
    EXPECT_EQ(meldinger[0], sokQ("Adressesøk må begrenses til bare 1 kommune"));
    EXPECT_EQ(Tabellhentinger(), foer);
    EXPECT_TRUE(panel.omraader.empty());

    // One municipality, in any case, with separators around it.
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ(" oslo;"));
    SokSvar svar;
    svar.rad = 0;
    svar.Start();
    s->Sok();
    // Exactly one fetch, needed to turn the name into a number. The refused search above made
    // none.
    EXPECT_EQ(Tabellhentinger(), foer + 1);
    ASSERT_TRUE(svar.vist);
    EXPECT_EQ(svar.kolonner, (QStringList{"Kommune", "Gatenavn", "Husnummer", "Husbokstav"}));
    EXPECT_EQ(svar.rader, 120);
    // The typed text arrived whole; the municipality as 0301.
    EXPECT_EQ(svar.forste, (QStringList{"Oslo", sokQ("Grensen øst&x|8|0301"), "8", "b"}));
    EXPECT_TRUE(s->isEnabled());

    // The point in the working system, truncated; a circle of 100 m.
    EXPECT_EQ(s->HentKoordsys(), 22);
    // Computed with the same floating-point product and truncation as the page's value. The
    // product can land just below a whole number, so a literal written by hand might be off by
    // one.
    EXPECT_EQ(s->HentNord(), static_cast<int>(std::trunc(59.91 * 36000)));
    EXPECT_EQ(s->HentOst(), static_cast<int>(std::trunc(10.75 * 36000)));
    EXPECT_EQ(sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_NORD)->text(), QString::number(s->HentNord()));
    ASSERT_EQ(panel.omraader.size(), 1u);
    // A reference into the panel's vector. The next area handed over may move the elements, so it
    // must not be used after the click below; the same goes for kvadrat.
    const SokPanel::Omraade& sirkel = panel.omraader.back();
    ASSERT_EQ(sirkel.ost.size(), 37u);
    EXPECT_EQ(sirkel.koordsys, 22);
    EXPECT_NEAR(sirkel.nord[0], s->HentNord() + 100.0, 1e-6); // starts due north
    EXPECT_NEAR(sirkel.ost[0], s->HentOst(), 1e-6);

    // The square: corners at +-buffer.
    static_cast<QRadioButton*>(s->item(CDlgGAVLOAvgrensASG::IDC_FIRKANT))->click();
    ASSERT_EQ(panel.omraader.size(), 2u);
    const SokPanel::Omraade& kvadrat = panel.omraader.back();
    ASSERT_EQ(kvadrat.ost.size(), 5u);
    const auto [minN, maksN] = std::minmax_element(kvadrat.nord.begin(), kvadrat.nord.end());
    // The buffer is the distance from the point to the side, so 100 gives a square 200 across. The
    // buffer of 250 further down gives 500.
    EXPECT_NEAR(*maksN - *minN, 200.0, 1e-6);
    EXPECT_EQ(s->ErFirkantbuffer(), 1);

    // A new buffer: a new area; buffer 0: none, and the pane is told.
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_BUFFER)->setText(QStringLiteral("250"));
    ASSERT_EQ(panel.omraader.size(), 3u);
    const auto [minO, maksO] = std::minmax_element(panel.omraader.back().ost.begin(), panel.omraader.back().ost.end());
    EXPECT_NEAR(*maksO - *minO, 500.0, 1e-6);
    // Just an increase is required, as the number of changes one edit causes is not fixed.
    const int endringer = panel.endringer;
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_BUFFER)->setText(QStringLiteral("0"));
    EXPECT_EQ(panel.omraader.size(), 3u);
    EXPECT_GT(panel.endringer, endringer);
    EXPECT_EQ(s->HentBuffer(), 0);
    // Showing the page again hands the stored point's area over again.
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_BUFFER)->setText(QStringLiteral("100"));
    const size_t n = panel.omraader.size();
    s->hide();
    s->show();
    EXPECT_EQ(panel.omraader.size(), n + 1);

    // Cancelling the hit dialog leaves the point.
    const int nord = s->HentNord();
    SokSvar avbryt;
    avbryt.avbryt = true;
    // Pictures are taken only when the environment variable names a folder; otherwise this does
    // nothing. It happens here because the page and the dialog are both on the screen at this
    // moment.
    avbryt.se = [&](dlgFilGavloSSRAdrSokRes& d) {
        if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER")) {
            const QPixmap a = s->grab(), b = d.grab();
            QPixmap bilde(a.width() + b.width() + 10, std::max(a.height(), b.height()));
            bilde.fill(Qt::white);
            QPainter p(&bilde);
            p.drawPixmap(0, 0, a);
            p.drawPixmap(a.width() + 10, 0, b);
            // Painting has to be finished before the pixmap is saved.
            p.end();
            bilde.save(QString::fromLocal8Bit(mappe) + QStringLiteral("/s8sok-adresse.png"));
        }
    };
    avbryt.Start();
    s->Sok();
    ASSERT_TRUE(avbryt.vist);
    EXPECT_EQ(s->HentNord(), nord);

    QString p1, p2;
    s->HentParametre(p1, p2);
    // The municipality text is given back as typed, with its blank and semicolon, although the
    // search itself cleaned it. Street and house number are joined by a blank.
    EXPECT_EQ(p1, sokQ(" oslo;"));
    EXPECT_EQ(p2, sokQ("Grensen øst&x 8"));
}

TEST_F(GavloAvgrensSokTest, GidMedNummerTomtOgHeroy)
{
    auto side = LagAvgrensSide(10, panel, nullptr);
    auto* s = dynamic_cast<CDlgGAVLOAvgrensGID*>(side.get());
    ASSERT_TRUE(s);
    s->show();
    sokFelt(*s, CDlgGAVLOAvgrensGID::IDC_GNR)->setText(QStringLiteral("12"));
    sokFelt(*s, CDlgGAVLOAvgrensGID::IDC_BNR)->setText(QStringLiteral("5"));
    sokFelt(*s, CDlgGAVLOAvgrensGID::IDC_FNR)->setText(QStringLiteral("7"));

    // None given.
    s->Sok();
    // Messages pile up through the test, so the second refusal is expected at index 1.
    ASSERT_EQ(meldinger.size(), 1);
    EXPECT_EQ(meldinger[0], sokQ("Ett kommunenavn/-nummer må gis inn"));
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ("0301,3403"));
    s->Sok();
    ASSERT_EQ(meldinger.size(), 2);
    EXPECT_EQ(meldinger[1], sokQ("GID-søk må begrenses til bare 1 kommune"));

    // A number: read as it stands, no table fetched.
    const int foer = Tabellhentinger();
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ("0301"));
    SokSvar svar;
    svar.rad = 0;
    svar.Start();
    s->Sok();
    EXPECT_EQ(Tabellhentinger(), foer);
    ASSERT_TRUE(svar.vist);
    EXPECT_EQ(svar.kolonner.size(), 10);
    EXPECT_EQ(svar.forste[9], sokQ("0301-12/5/7")); // what the stand-in received
    EXPECT_EQ(s->HentKoordsys(), 22);
    EXPECT_EQ(s->HentNord(), static_cast<int>(std::trunc(60.5 * 36000)));
    ASSERT_FALSE(panel.omraader.empty());
    EXPECT_TRUE(fylkesvalg.isEmpty());

    // Herøy in any case: the county choice with the first preselected;
    // Nordland resolves to 1818.
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ("herøy"));
    // The county is offered as "Nordland" but answered in capitals, so the page must match it
    // without regard to case.
    fylkeSvar = QStringLiteral("NORDLAND");
    SokSvar heroy;
    heroy.Start();
    s->Sok();
    ASSERT_EQ(fylkesvalg.size(), 1);
    EXPECT_EQ(fylkesvalg[0], sokQ("HERØY|Møre og Romsdal|Nordland|0"));
    ASSERT_TRUE(heroy.vist);
    EXPECT_EQ(heroy.forste[9], sokQ("1818-12/5/7"));

    // Cancelling the county choice ends the search.
    fylkeOk = false;
    // No SokSvar is started for this search, as no hit dialog may come up. The unchanged count
    // shows that the county is asked for before the table is fetched, so a cancel costs no
    // request.
    const int tabeller = Tabellhentinger();
    s->Sok();
    EXPECT_EQ(fylkesvalg.size(), 2);
    EXPECT_EQ(Tabellhentinger(), tabeller);

    QString p1, p2;
    s->HentParametre(p1, p2);
    // The section number was left empty but keeps its place, hence the slash at the end.
    EXPECT_EQ(p2, sokQ("12/5/7/"));
}

TEST_F(GavloAvgrensSokTest, StedsnavnHeroyValerOgGjentatteNavn)
{
    auto side = LagAvgrensSide(8, panel, nullptr);
    auto* s = dynamic_cast<CDlgGAVLOAvgrensStedsnavn*>(side.get());
    ASSERT_TRUE(s);
    s->show();
    sokFelt(*s, CDlgGAVLOAvgrensStedsnavn::IDC_STEDSNAVN)->setText(sokQ("Storøya"));

    struct Tilfelle {
        const char* kommuner;
        bool fylkeOk;
        const char* fylkeSvar;
        // The expected entries of Kommuneliste() in order. A county stands there with its own
        // number, so "Innlandet,Ukjent,Oslo" gives 34 and 3.
        std::vector<int> nummer;
        // Municipality and county numbers are sent in separate fields, and county numbers are
        // padded to two digits: 3 goes out as "03".
        const char* ekko; // place name | municipality numbers | county numbers
        int valg;         // county choices asked
    } tilfeller[] = {
        // Confirmed without a choice: both municipalities.
        {"Herøy", true, "", {1515, 1818}, "Storøya|1515,1818|", 1},
        {"Herøy", true, "Nordland", {1818}, "Storøya|1818|", 1},
        // Cancelled: the name without county, the first in the table.
        {"Herøy", false, "", {1515}, "Storøya|1515|", 1},
        {"våler;", true, "", {3419, 3018}, "Storøya|3419,3018|", 1},
        {"Våler", true, "VIKEN", {3018}, "Storøya|3018|", 1},
        // The same name twice: searched once.
        {"Hamar;hamar , HAMAR", true, "", {3403}, "Storøya|3403|", 0},
        // A county: written as a county number; an unknown name left out.
        {"Innlandet,Ukjent,Oslo", true, "", {34, 3}, "Storøya||34,03", 0},
        {"", true, "", {}, "Storøya||", 0},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.kommuner);
        // Emptied for each case, so that the count and index 0 below concern this search alone.
        fylkesvalg.clear();
        fylkeOk = t.fylkeOk;
        fylkeSvar = sokQ(t.fylkeSvar);
        sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ(t.kommuner));
        SokSvar svar;
        // The second hit, to prove that the chosen row is used and not simply the first. It
        // accounts for the 0.001 added to the latitude that is checked after the loop.
        svar.rad = 1;
        svar.Start();
        s->Sok();
        ASSERT_TRUE(svar.vist);
        EXPECT_EQ(fylkesvalg.size(), t.valg);
        if (t.valg) {
            // The cadastre-unit page sends 0 here and so preselects the first county. This page
            // can search both, so it must not suggest one.
            EXPECT_TRUE(fylkesvalg[0].endsWith(sokQ("|-1"))); // none preselected
        }
        std::vector<int> nummer;
        for (const d_FylkeKommune& p : s->Kommuneliste())
            nummer.push_back(p.nummer);
        EXPECT_EQ(nummer, t.nummer);
        EXPECT_EQ(svar.kolonner, (QStringList{"Navn", "Kommune", "Navnetype"}));
        EXPECT_EQ(svar.forste[0], sokQ(t.ekko) + QStringLiteral("|100"));
    }
    EXPECT_EQ(s->HentKoordsys(), 22);
    EXPECT_EQ(s->HentNord(), static_cast<int>(std::trunc((60.79 + 0.001) * 36000)));

    // A hit the portal could not move into the working system (the last
    // one lies north of what the stand-in's transformation takes): no
    // system, so no extract from a point in seconds of arc.
    SokSvar nord;
    nord.rad = 149;
    nord.Start();
    s->Sok();
    // -9999 stands for no coordinate system.
    EXPECT_EQ(s->HentKoordsys(), -9999);
    // Without a working system likewise.
    panel.arbeid = -9999;
    SokSvar uten;
    uten.rad = 0;
    uten.Start();
    s->Sok();
    EXPECT_EQ(s->HentKoordsys(), -9999);
}

TEST_F(GavloAvgrensSokTest, VelgKommuneAvbruttOgValgt)
{
    auto adr = LagAvgrensSide(9, panel, nullptr);
    auto* a = static_cast<CDlgGAVLOAvgrensASG*>(adr.get());
    sokFelt(*a, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ("Oslo"));
    treOk = false;
    a->VelgKommune();
    EXPECT_EQ(treAntallFylker, 6);
    // The page takes a single municipality, so "..." empties the field before the choice, and a
    // cancel leaves it empty.
    EXPECT_TRUE(sokFelt(*a, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->text().isEmpty());
    treOk = true;
    treNavn = sokQ("Herøy");
    treNummer = 1818;
    a->VelgKommune();
    // The county is added because the name is shared, and it is found from the number: 1818
    // belongs to county 18. In this form the text can be looked up again without asking for the
    // county.
    EXPECT_EQ(sokFelt(*a, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->text(), sokQ("Herøy I NORDLAND"));

    auto sted = LagAvgrensSide(8, panel, nullptr);
    auto* s = static_cast<CDlgGAVLOAvgrensASG*>(sted.get());
    sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ("Hamar ;"));
    treOk = false;
    s->VelgKommune();
    // This page takes a list, so a cancel keeps what was typed, tidied to end in one comma. The
    // next choice is then put straight after it, giving "Hamar,Våler I VIKEN".
    EXPECT_EQ(sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->text(), sokQ("Hamar,"));
    treOk = true;
    treNavn = sokQ("Våler");
    treNummer = 3018;
    s->VelgKommune();
    EXPECT_EQ(sokFelt(*s, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->text(), sokQ("Hamar,Våler I VIKEN"));

    // No table: "..." gives nothing and asks nothing.
    const std::u16string tom = tjener->adresse() + u"/tomt";
    SettPortalVerter({tom, tom, tom});
    // Reset, since the earlier calls have set it. treOk is still true, so had the tree been asked,
    // the field would have been filled.
    treAntallFylker = -1;
    a->VelgKommune();
    EXPECT_EQ(treAntallFylker, -1);
    EXPECT_TRUE(sokFelt(*a, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->text().isEmpty());
}

TEST_F(GavloAvgrensSokTest, SokHolderIkkeVinduet)
{
    const std::u16string treg = tjener->adresse() + u"/treg";
    SettPortalVerter({treg, treg, treg});
    auto side = LagAvgrensSide(9, panel, nullptr);
    auto* s = static_cast<CDlgGAVLOAvgrensASG*>(side.get());
    s->show();
    // The UI thread's timers go on while the portal is slow; meanwhile the
    // page is off and the wait cursor on.
    int slag = 0, avSlag = 0, ventSlag = 0;
    QTimer tid;
    tid.setInterval(10);
    QObject::connect(&tid, &QTimer::timeout, [&] {
        // Ticks while the hit dialog is open are left out, because just the time spent waiting for
        // the portal is to be measured.
        if (QApplication::activeModalWidget())
            return;
        ++slag;
        avSlag += s->isEnabled() ? 0 : 1;
        // Null when no override cursor is set, so the pointer is tested before its shape is read.
        const QCursor* c = QApplication::overrideCursor();
        ventSlag += c && c->shape() == Qt::WaitCursor ? 1 : 0;
    });
    tid.start();
    SokSvar svar;
    svar.Start();
    s->Sok();
    tid.stop();
    ASSERT_TRUE(svar.vist);
    // Ticks come 10 ms apart, so more than ten of them mean that events ran for over 100 ms during
    // the fetch. A search that blocked the thread would let hardly any through.
    EXPECT_GT(slag, 10);
    EXPECT_GT(avSlag, 10);
    EXPECT_GT(ventSlag, 10);
    EXPECT_TRUE(s->isEnabled());
    // The wait cursor must be taken off again, as an override cursor applies to the whole
    // application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {

// Answers the next modal dialog of type T: hands it to `gjor`, which
// answers it (given up after a minute, so that no later test's dialog is
// answered).
template <class T>
void SvarDialog(std::function<void(T&)> gjor, bool& vist)
{
    // Started before the call that opens the dialog, as with SokSvar. `gjor` is moved into the
    // timer's function because it is needed after this function has returned, while `vist` is kept
    // by reference and must outlive the timer. `gjor` has to close the dialog, or the caller's
    // modal loop goes on.
    auto* tid = new QTimer();
    tid->setInterval(5);
    QObject::connect(tid, &QTimer::timeout, tid, [tid, gjor = std::move(gjor), &vist, slag = 0]() mutable {
        auto* d = dynamic_cast<T*>(QApplication::activeModalWidget());
        // Keeps waiting until tick 12000. That tick falls through without a dialog, removes the
        // timer and leaves `vist` false.
        if (!d && ++slag < 12000)
            return;
        tid->stop();
        tid->deleteLater();
        if (!d)
            return;
        vist = true;
        gjor(*d);
    });
    tid->start();
}

void TrykkOk(QWidget& d)
{
    // Looks for the button by its visible text, at any depth in the dialog, and clicks it so that
    // the dialog's own OK handling runs. Without such a button the test fails, but the dialog
    // stays open.
    for (QPushButton* k : d.findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("OK")) {
            k->click();
            return;
        }
    ADD_FAILURE() << "no OK button";
}

} // namespace

// Without dialogs of the caller's own the pages ask the program's county
// tree and county choice.
TEST_F(GavloAvgrensSokTest, ProgrammetsValgdialoger)
{
    // Empties both choices set in SetUp, so the pages fall back on the real dialogs. TearDown puts
    // back what was there before the test.
    SettGavloKommunevalg({});
    auto adr = LagAvgrensSide(9, panel, nullptr);
    auto* a = static_cast<CDlgGAVLOAvgrensASG*>(adr.get());
    bool treVist = false;
    int treFylker = 0;
    SvarDialog<dlgFilGavloFylkKomm>(
        [&treFylker](dlgFilGavloFylkKomm& d) {
            QTreeWidget* tre = d.Tre();
            treFylker = tre->topLevelItemCount();
            // Municipalities are children of the counties, so the search has to be recursive. It
            // finds Herøy in two counties, and the parent's name picks out the right one.
            const auto treff = tre->findItems(sokQ("Herøy"), Qt::MatchExactly | Qt::MatchRecursive);
            for (QTreeWidgetItem* i : treff)
                if (i->parent() && i->parent()->text(0) == QStringLiteral("Nordland")) {
                    tre->setCurrentItem(i);
                    i->setSelected(true);
                }
            TrykkOk(d);
        },
        treVist);
    a->VelgKommune();
    ASSERT_TRUE(treVist);
    EXPECT_GT(treFylker, 0);
    EXPECT_EQ(sokFelt(*a, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->text(), sokQ("Herøy I NORDLAND"));

    auto gid = LagAvgrensSide(10, panel, nullptr);
    auto* g = static_cast<CDlgGAVLOAvgrensGID*>(gid.get());
    g->show();
    sokFelt(*g, CDlgGAVLOAvgrensGID::IDC_GNR)->setText(QStringLiteral("12"));
    sokFelt(*g, CDlgGAVLOAvgrensGID::IDC_BNR)->setText(QStringLiteral("5"));
    sokFelt(*g, CDlgGAVLOAvgrensASG::IDC_KOMMUNE)->setText(sokQ("Herøy"));
    bool fylkeVist = false;
    bool forsteValgt = false;
    SvarDialog<dlgFilGavloFylkVelg>(
        [&forsteValgt](dlgFilGavloFylkVelg& d) {
            // Read before the other button is set, since checking that one clears the first.
            // Button 1 is Nordland, which leads to 1818 in the request below.
            forsteValgt = d.Fylke(0)->isChecked();
            d.Fylke(1)->setChecked(true);
            TrykkOk(d);
        },
        fylkeVist);
    // Two answers are now waiting for one search. Each reacts to its own dialog type, so the
    // county choice is answered first and the hit dialog afterwards.
    SokSvar svar;
    svar.avbryt = true;
    svar.Start();
    g->Sok();
    ASSERT_TRUE(fylkeVist);
    EXPECT_TRUE(forsteValgt);
    ASSERT_TRUE(svar.vist);
    // Checked first, as index 9 is read on the next line.
    ASSERT_GE(svar.forste.size(), 10);
    EXPECT_TRUE(svar.forste[9].startsWith(sokQ("1818-12/5"))) << svar.forste[9].toStdString();
}
