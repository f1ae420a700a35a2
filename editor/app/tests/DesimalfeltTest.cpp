// Every dialog field that takes a decimal number, as a user types into it:
// the point and the decimal comma read alike, and a text that is no number
// is refused with a message while the dialog stays open and keeps the old
// value. The draw-rule pages (RegelSideTest), the print dialogs (the
// print's DialogTest) and VelmarTest have theirs beside their own tests.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CLagAdmin.h"
#include "QtTestMiljo.h"
#include "Utf.h"
#include "cDatalag.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cParamView.h"
#include "dlgKpBuetangentSjekk.h"
#include "dlgKpKonsistens.h"
#include "dlgKpNodeSjekk.h"
#include "dlgKpSmaapol.h"
#include "dlgKontrollTverrprofil.h"
#include "dlgKtrlSamSFiler.h"
#include "dlgLagOppsDatalag.h"
#include "dlgLagOppsettRutenett.h"
#include "dlgListKartkontroll.h"
#include "dlgTegnMstokk.h"
#include "dlgTegnOppsLas.h"
#include "dlgTegnOppsRaster.h"
#include "dlgTegnOppsett.h"
#include "dlgTegnTast.h"
#include "dlgUtvalg.h"
#include "dlgVisOppsett.h"
#include "dlgVisTegnforklaring.h"

// Runs one test over a table in which each row pairs a factory for a dialog with the id of one
// field and a getter for the value stored from it. felter builds the table over a single Poster,
// and the dialogs write to the same records that the getters read. For each text the test has
// skrivOgOk open a new dialog, enter the text and accept, then compares the outcome, the messages
// and the stored value. The rows hold references into the Poster, so it must outlive both the
// table and the dialogs.
KOVLA_QT_TESTMILJO;

namespace {

// One field: a new dialog over fresh records, the field's id, and the value
// the dialog stored from it.
struct Felt {
    // Used only in the trace of a failure. Several rows share a name, such as the six grid values,
    // so the trace adds the id.
    const char* navn;
    // Called once per text, so no typed text or dialog state carries over from one attempt to the
    // next.
    std::function<std::unique_ptr<cKovlaDialog>()> lag;
    int id;
    // Reads the record at the time of the call, so the test can ask before and after OK. It is
    // empty for the scale dialog, whose value is read from the dialog itself.
    std::function<double()> lagret;
};

// The records the dialogs work on, set back to their start for each dialog.
struct Poster {
    cParamView param{nullptr};
    cTegnforklaringsvalg forklaring;
    CLagAdmin admin;
    LagPeker rutenett;
    KpSmaapolVerdier smaapol;
    KpBuetangentVerdier buetangent;
    KpNodeSjekkVerdier nodesjekk;
    KpKonsistensVerdier konsistens;
    cParamDoc doc{nullptr};
    cOppsett oppsett{nullptr};
    cSammenligning sammenligning;
    cKartkontroll kartkontroll;
    cTverrprofilOppsett tverrprofil;
    MredVerdier likGeometri;
    // Stands in for a record in the selection row: the dialog gets its address and writes the
    // length here.
    double utvalg = 0.0;

    Poster()
    {
        admin.LagStandardlag();
        rutenett = admin.NyttLag(LT_RUTENETT, u"Rutenett");
    }
};

// Returns the base type so that every factory fits the one signature in Felt. Forwarding keeps an
// lvalue such as p.param an lvalue, so a dialog taking a reference binds to the record itself, and
// nullptr keeps its own type and still converts to a pointer.
template <class D, class... A> std::unique_ptr<cKovlaDialog> ny(A&&... a)
{
    return std::make_unique<D>(std::forward<A>(a)...);
}

// The lambdas capture the Poster by reference, so the returned rows are valid only while p lives.
std::vector<Felt> felter(Poster& p)
{
    // Fetches both set-ups anew on each call; the rows for "aktive" read the first and the row for
    // "passive" the second. Rows capture this lambda by value, because the local itself is gone
    // when felter returns.
    const auto aktive = [&p] {
        cLagTegneoppsett a, b;
        p.admin.Framgrunn()->HentTegneoppsett(a, b);
        return std::make_pair(a, b);
    };
    // A layer without a grid definition gives a default one, so the getter always has a value to
    // read.
    const auto rute = [&p] { return p.rutenett->HentRutenett().value_or(cRutenettDef{}); };
    // TastVindu is read as min Ø, min N, max Ø, max N, so the northings are at 1 and 3 although
    // each is listed before its easting.
    std::vector<Felt> f = {
        {"Tegn/Målestokk", [] { return ny<dlgTegnMstokk>(1000.0, nullptr); }, 11781, {}},
        {"Tegn/Tast MinN", [&p] { return ny<dlgTegnTast>(p.param, std::array<double, 4>{0, 0, 10, 10}, nullptr); },
         11184, [&p] { return p.param.TastVindu[1]; }},
        {"Tegn/Tast MinØ", [&p] { return ny<dlgTegnTast>(p.param, std::array<double, 4>{0, 0, 10, 10}, nullptr); },
         11187, [&p] { return p.param.TastVindu[0]; }},
        {"Tegn/Tast MaksN", [&p] { return ny<dlgTegnTast>(p.param, std::array<double, 4>{0, 0, 10, 10}, nullptr); },
         11185, [&p] { return p.param.TastVindu[3]; }},
        {"Tegn/Tast MaksØ", [&p] { return ny<dlgTegnTast>(p.param, std::array<double, 4>{0, 0, 10, 10}, nullptr); },
         11186, [&p] { return p.param.TastVindu[2]; }},
        {"Tegn/Oppsett gon", [&p] { return ny<dlgTegnOppsett>(p.param, nullptr); }, 11711,
         [&p] { return p.param.Rotasjon.GonTast; }},
        {"Tegn/Oppsett LAS tekst", [&p] { return ny<dlgTegnOppsLas>(p.param, nullptr); }, 13901,
         [&p] { return p.param.Las.FilnavnHoyde; }},
        {"Tegn/Oppsett raster tekst", [&p] { return ny<dlgTegnOppsRaster>(p.param, nullptr); }, 1614,
         [&p] { return p.param.Raster.EgenskapTekstHoyde; }},
        {"Vis/Tegnforklaring faktor", [&p] { return ny<dlgVisTegnforklaring>(p.forklaring, u"/tmp", nullptr); },
         13959, [&p] { return p.forklaring.StorrFaktor; }},
        {"Lag/Rutenett strek", [&p] { return ny<dlgLagOppsettRutenett>(p.admin, nullptr, p.rutenett, 0); }, 11578,
         [rute] { return rute().StrekBredde; }},
        {"Lag/Datalag strek aktive", [&p] { return ny<dlgLagOppsDatalag>(p.admin, p.admin.Framgrunn(), nullptr); },
         14156, [aktive] { return aktive().first.StrekBredde; }},
        {"Lag/Datalag strek passive", [&p] { return ny<dlgLagOppsDatalag>(p.admin, p.admin.Framgrunn(), nullptr); },
         14157, [aktive] { return aktive().second.StrekBredde; }},
        {"Lag/Datalag punkt aktive", [&p] { return ny<dlgLagOppsDatalag>(p.admin, p.admin.Framgrunn(), nullptr); },
         14158, [aktive] { return aktive().first.PktDim; }},
        {"Utvalg/Lengde",
         [&p] {
             // Built by hand instead of through ny, because the form has no field until Desimal
             // adds one, and that must happen before it is shown.
             auto d = std::make_unique<dlgUtvSkjema>(QStringLiteral("Korte grupper"), nullptr);
             d->Desimal(11078, u"Lengde", QStringLiteral("Velg grupper som er kortere enn:"), &p.utvalg, 3);
             return std::unique_ptr<cKovlaDialog>(std::move(d));
         },
         11078, [&p] { return p.utvalg; }},
        {"Kp/Småpolygon vinkel", [&p] { return ny<dlgKpSmaapol>(&p.smaapol, nullptr); }, 12593,
         [&p] { return p.smaapol.MaksVinkel; }},
        {"Kp/Småpolygon kryssing", [&p] { return ny<dlgKpSmaapol>(&p.smaapol, nullptr); }, 12594,
         [&p] { return p.smaapol.KryssingDist; }},
        {"Kp/Småpolygon tverr", [&p] { return ny<dlgKpSmaapol>(&p.smaapol, nullptr); }, 12597,
         [&p] { return p.smaapol.KryssingTverr; }},
        {"Kp/Småpolygon søkeradius", [&p] { return ny<dlgKpSmaapol>(&p.smaapol, nullptr); }, 12607,
         [&p] { return p.smaapol.SokeradiusDoble; }},
        {"Kp/Buetangent", [&p] { return ny<dlgKpBuetangentSjekk>(&p.buetangent, nullptr); }, 13750,
         [&p] { return p.buetangent.MaksVinkel; }},
        {"Kp/Nodesjekk", [&p] { return ny<dlgKpNodeSjekk>(&p.nodesjekk, nullptr); }, 14333,
         [&p] { return p.nodesjekk.Radius; }},
        {"Kp/Konsistens", [&p] { return ny<dlgKpKonsistens>(&p.konsistens, nullptr); }, 12583,
         [&p] { return p.konsistens.Toleranse; }},
        {"Vis/Oppsett sekunder", [&p] { return ny<dlgVisOppsett>(&p.doc, &p.oppsett, nullptr, int16_t(0), nullptr); },
         11228, [&p] { return p.oppsett.Blinktid; }},
        {"Kontroll/Sammenlign", [&p] { return ny<dlgKtrlSamSFiler>(&p.sammenligning, nullptr, nullptr); }, 13828,
         [&p] { return p.sammenligning.Toleranse; }},
        {"Kontroll/Kartkontroll", [&p] { return ny<dlgListKartkontrollKurve>(&p.kartkontroll, nullptr); }, 12965,
         [&p] { return p.kartkontroll.Sokeradius; }},
        {"Kontroll/Tverrprofil prosent", [&p] { return ny<dlgKontrollTverrprofil>(&p.tverrprofil, nullptr); }, 13758,
         [&p] { return p.tverrprofil.Verdier[2]; }},
        {"Kontroll/Lik geometri", [&p] { return ny<dlgMredLikGeometri>(&p.likGeometri, nullptr); }, 13182,
         [&p] { return p.likGeometri.Toleranse; }},
    };
    // The grid's six values, as AN, AØ, LN, LØ, ON, OØ.
    const int ruteId[6] = {11015, 11035, 11033, 11034, 11036, 11037};
    // Entry i here must belong to entry i of ruteId: for i = 2, field 11033 is checked against
    // LengdeNord.
    const std::function<double(const cRutenettDef&)> ruteVerdi[6] = {
        [](const cRutenettDef& d) { return d.AvstandNord; }, [](const cRutenettDef& d) { return d.AvstandOst; },
        [](const cRutenettDef& d) { return d.LengdeNord; },  [](const cRutenettDef& d) { return d.LengdeOst; },
        [](const cRutenettDef& d) { return d.OffsetNord; },  [](const cRutenettDef& d) { return d.OffsetOst; }};
    // The getter is copied into the row through v, since ruteVerdi does not outlive this function.
    for (size_t i = 0; i < 6; ++i)
        f.push_back({"Lag/Rutenett verdi", [&p] { return ny<dlgLagOppsettRutenett>(p.admin, nullptr, p.rutenett, 0); },
                     ruteId[i], [rute, v = ruteVerdi[i]] { return v(rute()); }});
    // The rotation's two points and the cross profile's length and width.
    const int punktId[4] = {11714, 11586, 11713, 11585};
    // The index is captured by value, so field 11714 keeps reading ToPunkt[0] after the loop has
    // moved on.
    for (size_t i = 0; i < 4; ++i)
        f.push_back({"Tegn/Oppsett punkt", [&p] { return ny<dlgTegnOppsett>(p.param, nullptr); }, punktId[i],
                     [&p, i] { return p.param.Rotasjon.ToPunkt[i]; }});
    const int profilId[2] = {13755, 13756};
    // These take Verdier[0] and [1]; the percentage row above reads [2].
    for (size_t i = 0; i < 2; ++i)
        f.push_back({"Kontroll/Tverrprofil", [&p] { return ny<dlgKontrollTverrprofil>(&p.tverrprofil, nullptr); },
                     profilId[i], [&p, i] { return p.tverrprofil.Verdier[i]; }});
    return f;
}

// Null when the control is not a line edit, which skrivOgOk reports as a failure.
QLineEdit* felt(cKovlaDialog& d, int id)
{
    return qobject_cast<QLineEdit*>(d.item(id));
}

// Shown as the user sees it, the field clicked into, the text typed and
// OK pressed.
std::unique_ptr<cKovlaDialog> skrivOgOk(const Felt& f, const QString& tekst, Meldinger& m, bool* godtatt)
{
    // Shown with show() and not run modally, so control comes straight back and the test itself
    // can type and accept.
    std::unique_ptr<cKovlaDialog> d = f.lag();
    d->show();
    d->activateWindow();
    QApplication::processEvents();
    QLineEdit* e = felt(*d, f.id);
    EXPECT_NE(e, nullptr) << f.id;
    // An ASSERT cannot be used in a function that returns a value, hence the check and the early
    // return. *godtatt is then left untouched, and both callers preset it to the outcome that
    // fails their expectation.
    if (!e)
        return d;
    e->setFocus();
    QApplication::processEvents();
    // setText is not subject to a validator on the field, so even "tull" gets in and the refusal
    // has to come from accept().
    e->setText(tekst);
    // Drops anything collected while the dialog opened, so that only messages from accept() are
    // counted.
    m.tekster.clear();
    d->accept();
    QApplication::processEvents();
    *godtatt = !d->isVisible() && d->result() == plat::qt::dialog::Ok;
    // Handed back alive, since the caller still looks at its visibility and its field.
    return d;
}

TEST(Desimalfelt, PunktOgKommaLesesLiktOgTekstAvvisesMedMelding)
{
    Poster p;
    const std::vector<Felt> alle = felter(p);
    // The table has 38 rows: 26 listed, 6 for the grid, 4 for the points and 2 for the profile.
    // The lower bound keeps a nearly empty table from passing unnoticed.
    ASSERT_GE(alle.size(), 30u);
    for (const Felt& f : alle) {
        SCOPED_TRACE(std::string(f.navn) + " " + std::to_string(f.id));
        // All three mean 2.5, which a double holds exactly; the last adds surrounding spaces and a
        // trailing zero.
        for (const QString& tekst : {QStringLiteral("2.5"), QStringLiteral("2,5"), QStringLiteral(" 2,50 ")}) {
            Meldinger m;
            bool godtatt = false;
            auto d = skrivOgOk(f, tekst, m, &godtatt);
            EXPECT_TRUE(godtatt) << tekst.toStdString() << " "
                                 << (m.tekster.empty() ? std::string() : plat::toUtf8(m.tekster[0]));
            EXPECT_TRUE(m.tekster.empty());
            // Without a getter the value is taken from the accepted scale dialog, which still
            // exists although it is hidden.
            if (f.lagret) {
                EXPECT_DOUBLE_EQ(f.lagret(), 2.5) << tekst.toStdString();
            } else if (auto* mstk = dynamic_cast<dlgTegnMstokk*>(d.get())) {
                EXPECT_DOUBLE_EQ(mstk->Maalestokk(), 2.5);
            }
            d->reject();
        }
        // In turn a word, a number followed by a unit, a thousands point together with a comma,
        // two commas, and a word that C's strtod would read as a number.
        for (const QString& tekst : {QStringLiteral("tull"), QStringLiteral("2,5 m"), QStringLiteral("1.000,5"),
                                     QStringLiteral("2,5,5"), QStringLiteral("nan")}) {
            // Read before the dialog is made, normally the 2.5 left by the spellings above. The
            // 0.0 for a row without a getter is never compared.
            const double foer = f.lagret ? f.lagret() : 0.0;
            Meldinger m;
            bool godtatt = true;
            auto d = skrivOgOk(f, tekst, m, &godtatt);
            EXPECT_FALSE(godtatt) << tekst.toStdString();
            EXPECT_TRUE(d->isVisible()) << tekst.toStdString();
            // Exactly one: a silent refusal fails, and so does a second message for the same text.
            EXPECT_EQ(m.tekster.size(), 1u) << tekst.toStdString();
            // The field keeps what was typed, for the user to put right.
            EXPECT_EQ(felt(*d, f.id)->text(), tekst);
            // Compared exactly, because a refused text must not write to the record at all.
            if (f.lagret) {
                EXPECT_EQ(f.lagret(), foer) << tekst.toStdString();
            }
            // The refused dialog is still open, so it is closed before the next one is shown and
            // given focus.
            d->reject();
        }
    }
}

} // namespace
