// The layer dialogs: their enabled states and groups, the storing into the
// layers, the standard grids and the name proposal, the draw-layer tree, and
// values recorded into macro lines by dialogs never shown and played back.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <filesystem>
#include <fstream>

#include "../../kjerne/tests/EgenTestMappe.h"
#include "CKovlaEditSlider.h"
#include "CLagAdmin.h"
#include "DialogMakro.h"
#include "LC_Utvalg.h"
#include "LagDialogFelles.h"
#include "LagJobber.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "QtTestMiljo.h"
#include "UiThread.h"
#include "cTegneregler.h"
#include "dlgLagOppsDatalag.h"
#include "dlgLagOppsettRutenett.h"
#include "dlgTegnUtvalg.h"

KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;

namespace {

// Records the boxes; questions get the answer set.
struct Bokser {
    // The hook captures this, so the object must stay at the same address until its destructor has
    // run. Tests declare it before the dialog, so the dialog is destroyed first and boxes it
    // raises on the way out still reach the hook.
    Bokser()
    {
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind == plat::NotifyKind::Debug)
                return plat::NotifyAnswer::Ok;
            // The text is copied, since the request need not outlive the call. Debug messages have
            // already left above and are not counted.
            tekster.push_back(std::u16string(r.text));
            // svar is read when the question comes, so a test can set it after construction, as
            // DatalagSynlighetOgSporsmaal does.
            return r.kind == plat::NotifyKind::Question ? svar : plat::NotifyAnswer::Ok;
        });
    }
    ~Bokser() { plat::setNotifyHook(forrige); }
    // Counts whole, exact matches; a box whose text merely contains t does not count.
    size_t Antall(std::u16string_view t) const { return static_cast<size_t>(std::count(tekster.begin(), tekster.end(), t)); }
    plat::NotifyHook forrige;
    std::vector<std::u16string> tekster;
    plat::NotifyAnswer svar = plat::NotifyAnswer::Yes;
};

// Uses show() rather than exec(), so control returns to the test and accept() or reject() can be
// called from it. Several rounds of events are run because handling one event can post another.
void vis(QDialog& d)
{
    d.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class LagDialogTest : public testing::Test {
protected:
    // The macro state is set through free functions and is not part of the fixture, so it outlives
    // a test. It is cleared before as well as after; TearDown also runs when an ASSERT has left
    // the test body early.
    void SetUp() override
    {
        nullstill();
        // Gives the two data layers, foreground and background, that the tests count on: the next
        // proposed name is "Datalag-3" and a stored new layer gets index 2.
        admin.LagStandardlag();
    }
    void TearDown() override { nullstill(); }
    static void nullstill()
    {
        SettMakroInnspilling(false);
        SettMakroKjorer(false);
        SettMakroMedDialoger(false);
        SettMakroStopp(false);
        TomMakroLinjer();
        SettMakroLinjerNestet({});
        SettMakroParametere({});
    }
    static fs::path mappe()
    {
        return EgenTestMappe("kovladialog-", false);
    }
    CLagAdmin admin;
};

TEST_F(LagDialogTest, DatalagNyttLagForeslaarNavnOgKreverTegn)
{
    Bokser b;
    // The constructor without a layer argument is the one for a new layer; the other tests pass a
    // layer, or null, between admin and the parent.
    dlgLagOppsDatalag d(admin, nullptr);
    vis(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nytt datalag"));
    EXPECT_EQ(d.NavnFelt()->text(), QStringLiteral("Datalag-3"));
    EXPECT_TRUE(d.LagListe()->isHidden());
    EXPECT_TRUE(d.GavloOmraade()->isHidden()) << "only for parameter files";
    d.NavnFelt()->clear();
    // With an empty name accept() must neither close the dialog nor add a layer. The same dialog
    // is then given a name and accepted again, so the refusal must leave it usable.
    d.accept();
    EXPECT_EQ(b.Antall(u"For få tegn gitt!"), 1u);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(admin.AntallLag(), 2u);
    d.NavnFelt()->setText(QStringLiteral("Veg"));
    d.accept();
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(admin.AntallLag(), 3u);
    EXPECT_EQ(admin.HentLag(2)->Navn(), u"Veg");
    EXPECT_EQ(admin.HentLag(2)->Type(), LT_DATA);
}

TEST_F(LagDialogTest, DatalagGrupperOgTilstander)
{
    // toGrupper tells whether both draw groups are shown, which is expected for the foreground
    // layer alone of these three. The leading blanks belong to the titles, as the comparison is
    // exact.
    struct Tilfelle {
        LagPeker lag;
        bool toGrupper;
        QString tittel;
    } tilfeller[] = {
        {admin.Framgrunn(), true, QStringLiteral("         Tegn aktive data")},
        {admin.Bakgrunn(), false, QStringLiteral("         Tegn data")},
        {admin.NyttLag(LT_DATA, u"Data"), false, QStringLiteral("         Tegn data")},
    };
    for (const auto& t : tilfeller) {
        dlgLagOppsDatalag d(admin, t.lag, nullptr);
        vis(d);
        EXPECT_EQ(d.AndreGruppeVises(), t.toGrupper);
        EXPECT_EQ(d.HentGruppe(0).boks->title(), t.tittel);
        EXPECT_EQ(d.LagListe()->currentText().toStdU16String(), t.lag->HentVisningsnavn());
        // No command file: "Med kommandofil" cannot be chosen.
        const auto& g = d.HentGruppe(0);
        EXPECT_FALSE(g.medKom->isEnabled());
        EXPECT_TRUE(g.utenKom->isChecked());
        EXPECT_TRUE(g.brukFastUten->isEnabled());
        EXPECT_FALSE(g.brukFastMed->isEnabled());
        // A path typed: the first group with it, the second without.
        d.KomfilFelt()->setText(QStringLiteral("x.kom"));
        // setText() from code does not emit textEdited, so the test sends the change notice
        // itself. The states below are checked after this call, not after setText().
        d.Varsle(14135, kVarselEditEndret);
        EXPECT_TRUE(g.medKom->isChecked());
        EXPECT_TRUE(g.medKom->isEnabled());
        // The two fixed-colour boxes follow the radio buttons: the one for the chosen alternative
        // is enabled and the other disabled. Clearing the path moves the choice back to utenKom,
        // so no group is left on a command file that is not there.
        EXPECT_FALSE(g.brukFastUten->isEnabled());
        EXPECT_TRUE(g.brukFastMed->isEnabled());
        EXPECT_TRUE(d.HentGruppe(1).utenKom->isChecked());
        d.KomfilFelt()->clear();
        d.Varsle(14135, kVarselEditEndret);
        EXPECT_TRUE(g.utenKom->isChecked());
        EXPECT_FALSE(g.medKom->isEnabled());
        // The group's check box off: everything under it off.
        g.tegnData->click();
        EXPECT_FALSE(g.utenKom->isEnabled());
        EXPECT_FALSE(g.kp->isEnabled());
        d.reject();
    }
}

TEST_F(LagDialogTest, DatalagSynlighetOgSporsmaal)
{
    Bokser b;
    b.svar = plat::NotifyAnswer::No;
    const LagPeker halv = admin.NyttLag(LT_DATA, u"Halv");
    // Layers store visibility as 0 to 255 while the slider shows whole percent: 128 / 255 is 50.2
    // %, shown as 50.
    halv->SettSynlighet(128);
    const LagPeker wfs = admin.NyttLag(LT_WFS, u"Wfs");
    dlgLagOppsDatalag d(admin, admin.Framgrunn(), nullptr);
    vis(d);
    EXPECT_EQ(d.Synlighet()->GetPos(), 100);
    // Changes layer as a user would: pick the display name, then send the notice, since a
    // selection made from code does not count as a user's choice. In a list that cannot be edited,
    // setCurrentText() needs an exact match; otherwise the selection stays where it was.
    const auto velg = [&](const LagPeker& l) {
        d.LagListe()->setCurrentText(QString::fromStdU16String(l->HentVisningsnavn()));
        d.Varsle(14134, kVarselValgEndret);
    };
    // No change: no question.
    velg(halv);
    EXPECT_TRUE(b.tekster.empty());
    EXPECT_EQ(d.Synlighet()->GetPos(), 50);
    velg(wfs);
    // The new WFS layer has 223, which is 87.45 % and is shown as 87. Rounding makes the percent a
    // lossy picture of the stored value, so the layer itself is checked for 223 further down.
    EXPECT_EQ(d.Synlighet()->GetPos(), 87);
    // Only the slider moved: asked, and "no" keeps the layer as it was.
    d.Synlighet()->SetPos(40);
    velg(halv);
    // The question names the layer being left, not the one chosen. ASSERT is needed because the
    // next line indexes the list.
    ASSERT_EQ(b.tekster.size(), 1u);
    EXPECT_EQ(b.tekster[0], u"Tegneparametrene for \"Wfs\" er endret.\nLagre endringene?");
    EXPECT_EQ(wfs->Synlighet(), 223);
    // Storing the half layer without touching the slider keeps 128; 100 %
    // stores 255.
    d.Lagre();
    EXPECT_EQ(halv->Synlighet(), 128);
    d.Synlighet()->SetPos(100);
    d.Lagre();
    EXPECT_EQ(halv->Synlighet(), 255);
    d.reject();
}

TEST_F(LagDialogTest, DatalagLagrerKommandofilOgOppsett)
{
    const fs::path kom = mappe() / "regler.kom";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the dialog reads it. The selection block refers to the draw rule by name, so the two
    // must agree.
    std::ofstream(kom) << ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                          ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n";
    const LagPeker f = admin.Framgrunn();
    dlgLagOppsDatalag d(admin, f, nullptr);
    vis(d);
    d.KomfilFelt()->setText(QString::fromStdString(kom.string()));
    d.Varsle(14135, kVarselEditEndret);
    d.RefMstkFelt()->setText(QStringLiteral("2000"));
    // Typed with a decimal comma; it must be stored as 0.35 whatever the locale of the test
    // machine.
    d.HentGruppe(1).strek->setText(QStringLiteral("0,35"));
    d.Synlighet()->SetPos(50);
    d.accept();
    EXPECT_EQ(f->Komfil(), kom.u16string());
    EXPECT_FALSE(f->FolgerStandardKomfil());
    // A selection block shows that the file was really read and parsed, not just that its path was
    // stored.
    EXPECT_NE(f->Regler()->HentUtvalgBlokk(), nullptr);
    EXPECT_EQ(f->RefMaalestokk(), 2000);
    // 50 % of 255 is 127.5, stored as 128.
    EXPECT_EQ(f->Synlighet(), 128);
    // a receives what group 0 holds and p what group 1 holds. The typed path therefore gives
    // MedKom in a but not in p, and the line width set in group 1 is found in p.
    cLagTegneoppsett a, p;
    f->HentTegneoppsett(a, p);
    EXPECT_TRUE(a.MedKom);
    EXPECT_FALSE(p.MedKom);
    EXPECT_DOUBLE_EQ(p.StrekBredde, 0.35);
    // The same path in other letters is not read again.
    const int lest = f->AntallLesinger();
    dlgLagOppsDatalag d2(admin, f, nullptr);
    vis(d2);
    // Upper-cases the path and then restores the /tmp part, so /tmp/x/regler.kom becomes
    // /tmp/X/REGLER.KOM. On a file system that tells case apart no such file need exist, so an
    // unchanged read count means the paths were compared without regard to case.
    d2.KomfilFelt()->setText(QString::fromStdString(kom.string()).toUpper().replace(QStringLiteral("/TMP"), QStringLiteral("/tmp")));
    d2.Lagre();
    d2.reject();
    EXPECT_EQ(f->AntallLesinger(), lest);
}

// Turns recorded lines into the parameters playback takes: name, value and number of dots.
// "..Synlighet 87" gives n = 2, then a blank at index 9, and so {"Synlighet", "87", 2}.
std::vector<MakroParameter> tilParametere(const std::vector<std::u16string>& linjer)
{
    std::vector<MakroParameter> p;
    for (std::u16string l : linjer) {
        // A line starting with a line break is the command header the test added itself, such as
        // ".Lag/OppsettDatalag"; it is no parameter.
        if (l.rfind(u"\r\n", 0) == 0)
            continue;
        const int n = AntallPrikker(l);
        l.erase(0, static_cast<size_t>(n));
        const size_t b = l.find(u' ');
        // Splits at the first blank, so a quoted value such as "Datalag-1 (Framgrunn)" keeps its
        // own blanks and its quotes. Without a blank, b is npos: substr(0, npos) takes the whole
        // line as the name and the value is empty.
        p.push_back({l.substr(0, b), b == std::u16string::npos ? u"" : l.substr(b + 1), n});
    }
    return p;
}

// Gives the index of the first line equal to s, or l.size() when there is none; callers therefore
// test for "less than size".
size_t finnLinje(const std::vector<std::u16string>& l, std::u16string_view s)
{
    return static_cast<size_t>(std::find(l.begin(), l.end(), s) - l.begin());
}

TEST_F(LagDialogTest, DatalagUtenVisningTilMakroOgTilbake)
{
    const LagPeker f = admin.Framgrunn();
    f->SettSynlighet(ProsentTilSynlighet(87));
    cLagTegneoppsett a, p;
    f->HentTegneoppsett(a, p);
    // Values unlikely to be defaults are set, so that playback into a fresh administration proves
    // they were carried over. 0x00FF00 appears in the macro line as decimal 65280.
    a.FastFargeUtenKom = 0x00FF00;
    a.Kp = true;
    a.KpMstk = 5000;
    f->SettTegneoppsettAktive(a);
    // Old lines are emptied before recording starts, so that the list read back holds this
    // dialog's lines alone after the header.
    TomMakroLinjer();
    SettMakroInnspilling(true);
    LeggTilMakroLinje(u"\r\n.Lag/OppsettDatalag");
    {
        dlgLagOppsDatalag d(admin, f, nullptr);
        // Stores and records as if OK had been pressed, without a window. The inner block destroys
        // the dialog while recording is still on.
        EXPECT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
    }
    SettMakroInnspilling(false);
    const auto linjer = HentMakroLinjer();
    // Stops here if too little was recorded, as playing back a short list would only give
    // misleading differences further down.
    ASSERT_GT(linjer.size(), 30u);
    EXPECT_LT(finnLinje(linjer, u"..Datalag \"Datalag-1 (Framgrunn)\""), linjer.size());
    EXPECT_LT(finnLinje(linjer, u"..Synlighet 87"), linjer.size());
    EXPECT_LT(finnLinje(linjer, u"..FastFargeUtenKom_v1 65280"), linjer.size());
    EXPECT_LT(finnLinje(linjer, u"..KpMstk_v1 5000"), linjer.size());
    EXPECT_LT(finnLinje(linjer, u"..Kp_v1 1"), linjer.size());
    EXPECT_LT(finnLinje(linjer, u"..TegnData_v2 1"), linjer.size());

    // Played into another administration: the same values.
    CLagAdmin annen;
    // The recorded ..Datalag line names its layer by display name, so the other administration
    // needs a layer with that same name.
    annen.LagStandardlag();
    // The parameters must be in place before the dialog is run, as it takes its values from them.
    SettMakroParametere(tilParametere(linjer));
    SettMakroKjorer(true);
    {
        dlgLagOppsDatalag d(annen, nullptr, nullptr);
        // During playback exec() must return by itself with Ok; nobody is there to press a button.
        EXPECT_EQ(d.exec(), plat::qt::dialog::Ok);
    }
    SettMakroKjorer(false);
    const LagPeker g = annen.Framgrunn();
    EXPECT_EQ(g->Synlighet(), f->Synlighet());
    cLagTegneoppsett a2, p2;
    g->HentTegneoppsett(a2, p2);
    // Compares the whole set-up, so a field that is missing from the recorded lines and differs
    // from the default shows up here. p was never changed and guards against values of one group
    // ending up in the other.
    EXPECT_EQ(a2, a);
    EXPECT_EQ(p2, p);
}

TEST_F(LagDialogTest, RutenettStandarderOgNavn)
{
    const LagPeker l = admin.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    // With 1 as the last argument the name is proposed from the chosen standard at once; with 0,
    // as in the next grid test, the layer's name is kept at the start.
    dlgLagOppsettRutenett d(admin, nullptr, l, 1);
    vis(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nytt rutenett"));
    EXPECT_EQ(d.Navn()->text(), QStringLiteral("Rutenett 500 x 500 m"));
    EXPECT_EQ(d.Standard()->count(), 15);
    EXPECT_FALSE(d.LagListe()->isEnabled());
    struct Tilfelle {
        QString standard;
        std::array<double, 6> verdier; // AN, AØ, LN, LØ, ON, OØ
    } tilfeller[] = {
        {QStringLiteral("Euref 2000-kartblad (1200 x 1600 m)"), {1200, 1600, 1200, 1600, 0, 800}},
        {QStringLiteral("Euref 1000-kartblad (600 x 800 m)"), {600, 800, 600, 800, 0, 0}},
        {QStringLiteral("1 x 1 cm avrunding"), {0.01, 0.01, 0.002, 0.002, 0.005, 0.005}},
        {QStringLiteral("ØK10-kartblad (4800 x 6400 m)"), {4800, 6400, 4800, 6400, 0, 0}},
    };
    for (const auto& t : tilfeller) {
        d.Standard()->setCurrentText(t.standard);
        d.Varsle(11579, kVarselValgEndret);
        for (int i = 0; i < 6; ++i) {
            double v = 0;
            // Leaves the test if the text is no number, since v would then not be a value worth
            // comparing.
            ASSERT_TRUE(LagTilDesimal(d.Verdi(i)->text(), v));
            EXPECT_DOUBLE_EQ(v, t.verdier[static_cast<size_t>(i)]) << t.standard.toStdString() << " " << i;
        }
        // The proposed name follows the standard for as long as nobody has typed a name.
        EXPECT_EQ(d.Navn()->text(), QStringLiteral("Rutenett ") + t.standard);
    }
    // Typed values: the standard becomes "Inntastede verdier", and choosing
    // it again after another standard gives them back.
    d.VerdifeltFokus();
    EXPECT_EQ(d.Standard()->currentText(), QStringLiteral("Inntastede verdier"));
    for (int i = 0; i < 6; ++i) {
        d.Verdi(i)->setText(QString::number(10 + i));
        // setText() emits textChanged but not textEdited, so the signal of real typing is sent by
        // hand. Without it the dialog could not tell these values from those it fills in for a
        // standard.
        Q_EMIT d.Verdi(i)->textEdited(d.Verdi(i)->text());
    }
    d.Standard()->setCurrentText(QStringLiteral("100 x 100 m"));
    d.Varsle(11579, kVarselValgEndret);
    // The standard has overwritten the fields, so 10 to 15 can come back below only if the dialog
    // keeps typed values apart from the fields.
    EXPECT_EQ(d.Verdi(0)->text(), QStringLiteral("100"));
    d.Standard()->setCurrentText(QStringLiteral("Inntastede verdier"));
    d.Varsle(11579, kVarselValgEndret);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.Verdi(i)->text(), QString::number(10 + i));
    // "Tegn rutenett" off: the values off, the name and the lists not.
    d.TegnRutenett()->click();
    EXPECT_FALSE(d.Verdi(0)->isEnabled());
    EXPECT_FALSE(d.Standard()->isEnabled());
    EXPECT_FALSE(d.Synlighet()->isEnabled());
    EXPECT_TRUE(d.Navn()->isEnabled());
    d.reject();
}

TEST_F(LagDialogTest, RutenettLagrerOgNavnetErUnikt)
{
    Bokser b;
    // Takes the very name the dialog would propose for this standard, so the layer edited next
    // collides with it.
    const LagPeker en = admin.NyttLag(LT_RUTENETT, u"Rutenett Euref 2000-kartblad (1200 x 1600 m)");
    const LagPeker l = admin.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    dlgLagOppsettRutenett d(admin, nullptr, l, 0);
    vis(d);
    EXPECT_EQ(d.Navn()->text(), QStringLiteral("Nytt rutenett")) << "set-up keeps the name at start";
    d.Standard()->setCurrentText(QStringLiteral("Euref 2000-kartblad (1200 x 1600 m)"));
    d.Varsle(11579, kVarselValgEndret);
    d.Synlighet()->SetPos(50);
    d.Navn()->clear();
    d.accept();
    EXPECT_EQ(b.Antall(u"For få tegn gitt!"), 1u);
    EXPECT_TRUE(d.isVisible());
    // A name in use is no error: the dialog closes and the layer gets "-1" after the name, unlike
    // the empty name above, which is refused.
    d.Navn()->setText(QString::fromStdU16String(en->Navn()));
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(l->Navn(), en->Navn() + u"-1");
    EXPECT_EQ(l->Synlighet(), 128);
    const auto r = l->HentRutenett();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->StandardNavn, u"Euref 2000-kartblad (1200 x 1600 m)");
    // Distances and offsets are stored along with the name of the standard, so the layer holds the
    // numbers itself.
    EXPECT_DOUBLE_EQ(r->OffsetOst, 800);
    EXPECT_DOUBLE_EQ(r->AvstandNord, 1200);
}

TEST_F(LagDialogTest, NyttRutenettlagAvbruttSletterLaget)
{
    // Occupies the default name, so the layer made for the dialog must be called "Nytt
    // rutenett-1".
    admin.NyttLag(LT_RUTENETT, u"Nytt rutenett");
    std::u16string navn;
    const int svar = KjorNyttRutenettlag(admin, nullptr, [&](cKovlaDialog& d) {
        // The callback stands in for running the dialog, and its return value counts as the user's
        // answer. The name is copied here because the new layer is removed after Cancel. The cast
        // requires that the dialog handed over really is a dlgLagOppsettRutenett.
        navn = static_cast<dlgLagOppsettRutenett&>(d).Lag()->Navn();
        return static_cast<int>(plat::qt::dialog::Cancel);
    });
    EXPECT_EQ(svar, plat::qt::dialog::Cancel);
    EXPECT_EQ(navn, u"Nytt rutenett-1");
    // One left: the layer from the start of the test. The layer is made before the dialog runs, so
    // Cancel has to take it away again.
    EXPECT_EQ(admin.HentLagAvType(LT_RUTENETT).size(), 1u);
    // OK keeps it.
    KjorNyttRutenettlag(admin, nullptr, [](cKovlaDialog& d) { return d.KjorUtenVisning(); });
    EXPECT_EQ(admin.HentLagAvType(LT_RUTENETT).size(), 2u);
    // Set-up of a data layer's id: the first grid layer.
    LagPeker vist;
    KjorOppsettRutenett(admin, nullptr, admin.Framgrunn()->Id(), [&](cKovlaDialog& d) {
        vist = static_cast<dlgLagOppsettRutenett&>(d).Lag();
        return static_cast<int>(plat::qt::dialog::Cancel);
    });
    EXPECT_EQ(vist, admin.HentLagAvType(LT_RUTENETT).front());
}

TEST_F(LagDialogTest, RutenettUtenVisningTilMakroOgNyttLagVedAvspilling)
{
    const LagPeker l = admin.NyttLag(LT_RUTENETT, u"Mitt rutenett");
    // Just the standard's name and the colour are set here; the recorded lines must still give the
    // east offset 800.
    cRutenettDef r;
    r.StandardNavn = u"Euref 2000-kartblad (1200 x 1600 m)";
    r.Farge = 0x0000FF;
    l->SettRutenett(r);
    l->SettSynlighet(128);
    TomMakroLinjer();
    SettMakroInnspilling(true);
    LeggTilMakroLinje(u"\r\n.Lag/NyttRutenettlag");
    {
        dlgLagOppsettRutenett d(admin, nullptr, l, 0);
        EXPECT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
    }
    SettMakroInnspilling(false);
    const auto linjer = HentMakroLinjer();
    EXPECT_LT(finnLinje(linjer, u"..Lagnavn \"Mitt rutenett\""), linjer.size());
    EXPECT_LT(finnLinje(linjer, u"..StandardRutenett \"Euref 2000-kartblad (1200 x 1600 m)\""), linjer.size());
    EXPECT_LT(finnLinje(linjer, u"..OffsetØst 800"), linjer.size());
    // 128 is written as 50 percent and becomes 128 again when played: 50 % of 255 is 127.5,
    // rounded up.
    EXPECT_LT(finnLinje(linjer, u"..Synlighet 50"), linjer.size());

    CLagAdmin annen;
    annen.LagStandardlag();
    SettMakroParametere(tilParametere(linjer));
    SettMakroKjorer(true);
    // Runs the whole command, which makes the layer and then executes the dialog, so playback must
    // both create the layer and fill it. annen has no grid layer beforehand, so the recorded name
    // is free and gets no number.
    const int svar = KjorNyttRutenettlag(annen, nullptr, [](cKovlaDialog& d) { return plat::qt::execDialog(d); });
    SettMakroKjorer(false);
    EXPECT_EQ(svar, plat::qt::dialog::Ok);
    const auto nye = annen.HentLagAvType(LT_RUTENETT);
    ASSERT_EQ(nye.size(), 1u);
    EXPECT_EQ(nye[0]->Navn(), u"Mitt rutenett");
    EXPECT_EQ(nye[0]->Synlighet(), 128);
    const auto r2 = nye[0]->HentRutenett();
    ASSERT_TRUE(r2.has_value());
    EXPECT_EQ(r2->StandardNavn, r.StandardNavn);
    EXPECT_DOUBLE_EQ(r2->OffsetOst, 800);
    EXPECT_EQ(r2->Farge, 0x0000FFu);
}

TEST_F(LagDialogTest, SjiktOgUtvalgFyllesOgSisteVinner)
{
    const fs::path kom = mappe() / "sjikt.kom";
    // Selection S belongs to both draw layers A and B, while T belongs to none. S thus gets two
    // items in the tree for one stored flag, and T hangs directly under the root.
    std::ofstream(kom) << ".DEF-SJIKT\n..SJIKT A\n..SJIKT B\n"
                          ".GRUPPE-UTVALG S\n..SJIKT A\n..SJIKT B\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL R\n"
                          ".GRUPPE-UTVALG T\n..VELG ..OBJTYPE = Elv\n..BRUK-REGEL R\n"
                          ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n";
    const LagPeker f = admin.Framgrunn();
    ASSERT_TRUE(f->ByttKommandofil(kom.u16string()));
    LC_UTVALG_BLOKK* blokk = f->Regler()->HentUtvalgBlokk();
    ASSERT_NE(blokk, nullptr);
    ASSERT_EQ(blokk->Sjikt.size(), 2u);
    dlgTegnUtvalg d(admin, nullptr);
    vis(d);
    QTreeWidget* t = d.Tre();
    // One root although there are two data layers: the background has no rule set and gets no
    // item.
    ASSERT_EQ(t->topLevelItemCount(), 1);
    QTreeWidgetItem* rot = t->topLevelItem(0);
    EXPECT_EQ(rot->text(0), QStringLiteral("Datalag-1 (Framgrunn)"));
    ASSERT_EQ(rot->childCount(), 3); // A, B and T
    EXPECT_EQ(rot->child(0)->text(0), QStringLiteral("A"));
    EXPECT_EQ(rot->child(1)->text(0), QStringLiteral("B"));
    EXPECT_EQ(rot->child(2)->text(0), QStringLiteral("T"));
    ASSERT_EQ(rot->child(0)->childCount(), 1);
    ASSERT_EQ(rot->child(1)->childCount(), 1);
    EXPECT_EQ(rot->child(1)->child(0)->text(0), QStringLiteral("S"));
    // One picture for each kind of item.
    const auto bilde = [](const QTreeWidgetItem* p) { return p->icon(0).pixmap(16).toImage(); };
    // Null pictures are ruled out first, since two of them would compare as equal. QImage compares
    // pixels, so icons made separately still match when they look the same.
    EXPECT_FALSE(bilde(rot).isNull());
    EXPECT_FALSE(bilde(rot->child(0)).isNull());
    EXPECT_NE(bilde(rot), bilde(rot->child(0)));
    EXPECT_NE(bilde(rot->child(0)), bilde(rot->child(1)->child(0)));
    EXPECT_EQ(bilde(rot->child(2)), bilde(rot->child(1)->child(0))) << "T is a selection of no draw layer";
    // S off under B only (B's item comes last), A off; Esc stores as Ferdig.
    rot->child(1)->child(0)->setCheckState(0, Qt::Unchecked);
    // A's own S item stays ticked. A is switched off as a draw layer, which is a flag apart from
    // that of the selections under it.
    rot->child(0)->setCheckState(0, Qt::Unchecked);
    rot->setCheckState(0, Qt::Unchecked);
    d.reject();
    // The results are read from the rule block itself. A is off and B on, so unticking the root
    // did not spread to B. S is off because B's unticked item is stored after A's ticked one, and
    // T, which was not touched, stays on.
    EXPECT_EQ(blokk->Sjikt[0]->ucAktiv, 0);
    EXPECT_EQ(blokk->Sjikt[1]->ucAktiv, 1);
    EXPECT_EQ(blokk->Gruppe.Utvalg[0]->ucPaa, 0);
    EXPECT_EQ(blokk->Gruppe.Utvalg[1]->ucPaa, 1);
}

// The standard layers start without a command file, so there is nothing to list; the dialog must
// still open and close with an empty tree.
TEST_F(LagDialogTest, SjiktUtenRegelsettGirTomtTre)
{
    dlgTegnUtvalg d(admin, nullptr);
    vis(d);
    EXPECT_EQ(d.Tre()->topLevelItemCount(), 0);
    d.reject();
}

} // namespace
