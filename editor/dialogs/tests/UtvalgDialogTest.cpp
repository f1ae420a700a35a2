// The property selection dialog on the offscreen platform, run from a real
// long job through the UI call as the program runs it: the opening text,
// the fields of the current line and the line rebuilt from them, "Utvalg.tmp"
// written only when the text changed (UTF-8 with its mark, blank lines
// gone), the pruning of alternatives whose object type the base lacks, and
// the search the job runs afterwards. The form dialogs store on OK only.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "../../kjerne/tests/EgenTestMappe.h"
#include "CAutoCombo.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Datafilaapning.h"
#include "GruppeFilter.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Mottakere.h"
#include "QtTestMiljo.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utvalg.h"
#include "UtvalgSok.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cRegister.h"
#include "dlgUtvEgenskap.h"
#include "dlgUtvalg.h"

// Two test groups drive modal dialogs from inside their own event loops. The first builds a small
// base of three points in UdOppsett, and udKjor opens the dialog from a job, lets the test act on
// it, and returns the result struct once the job is over. The second queues a zero timer before a
// blocking Kjor call, or feeds macro parameters in place of a user. Both lean on process-wide
// state (the layer administrator, the current group, the search choices, the macro state, the
// hooks), so what one test sets must be put back before the next.
KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

fs::path udMappe()
{
    return EgenTestMappe("kovlautv-", false);
}

std::string udLes(const fs::path& p)
{
    // Binary mode keeps the byte order mark and the CR LF pairs as they are on disk, which the
    // comparisons depend on. A file that can't be opened gives an empty string.
    std::ifstream inn(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(inn), std::istreambuf_iterator<char>());
}

// Lends its own administrator to the program through SettLagAdmin for the lifetime of the test, so
// it must outlive every dialog and job that uses the base.
struct UdOppsett {
    UdOppsett()
    {
        admin.LagStandardlag();
        SettLagAdmin(&admin);
        const fs::path sti = udMappe() / "utv.sos";
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before LC_OpenSos reads it. The three points are Veg with height 10, Veg with
        // height 50 and Bygg with height 9; the expected selections further down are worked out
        // from these.
        std::ofstream(sti) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
                              "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 100000 100000\n"
                              ".PUNKT 1:\n..OBJTYPE Veg\n..HØYDE 10\n..NØ\n100 100\n"
                              ".PUNKT 2:\n..OBJTYPE Veg\n..HØYDE 50\n..NØ\n200 200\n"
                              ".PUNKT 3:\n..OBJTYPE Bygg\n..HØYDE 9\n..NØ\n300 300\n.SLUTT\n";
        int16_t status = 0;
        EXPECT_TRUE(admin.Framgrunn()->Base().LC_OpenSos(UT_FraPath(sti), LC_IDX_BYGG, 0, &fil, &status));
        // A folder named after the running test keeps the "Utvalg.tmp" of one test from being the
        // opening text of another.
        katalog = udMappe() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(katalog);
        SettUtvalgAktivt(0);
        Utvalgsvalg().Sett({});
    }
    ~UdOppsett()
    {
        SettUtvalgAktivt(0);
        // The current group and the global administrator pointer are let go before the layers are
        // deleted, since both would otherwise refer to a base that is gone.
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
        SettLagAdmin(nullptr);
        admin.SlettAlleLag();
    }
    // Walks the serial numbers from 1 to the last group of the file and collects those with bit 1
    // set, the mark the search leaves on a hit.
    std::set<int32_t> valgte()
    {
        std::set<int32_t> s;
        CTirbo& b = admin.Framgrunn()->Base();
        for (int32_t nr = 1; nr <= b.LC_FiLastGr(fil); ++nr) {
            const LC_BGR g{fil, nr};
            if (b.LC_GetBt(&g, 1))
                s.insert(nr);
        }
        return s;
    }
    CLagAdmin admin;
    LC_FILADM* fil = nullptr;
    fs::path katalog;
    Meldinger meldinger;
};

// Runs the dialog in a long job as the "Utvalg/Egenskap" command does; the
// test acts on it once it is shown, on the UI thread. The job then runs the
// search when the dialog asks for it.
UtvEgenskapResultat udKjor(const fs::path& katalog, const std::function<void(dlgUtvEgenskap&)>& gjor)
{
    // Filled in by the dialog through a reference, then read by the job for the search and
    // returned to the test after the job has ended.
    UtvEgenskapResultat r;
    std::atomic<bool> ferdig{false};
    InitLangJobb(0, 0, nullptr, nullptr);
    StartLangJobb(u"Utvalg", LJ_VANLIG, kIngenVindu, [&] {
        pq::runModal([&] {
            dlgUtvEgenskap d(r, UT_FraPath(katalog), nullptr);
            // Queued before execDialog blocks, so it fires inside the dialog's own event loop.
            // With the dialog as context, the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, &d, [&] {
                gjor(d);
                // A test may leave the dialog open, as the one with the refused line does. Without
                // this reject the modal loop would never return and the job would hang.
                if (d.isVisible())
                    d.reject();
            });
            return pq::execDialog(d);
        });
        // The search waits until the modal call has returned, and runs only when the dialog was
        // left with a request for it.
        if (r.kjor)
            UtvalgKjorTekst(r.sokTekst, 2047, u"(OkUtvEgenskap)", r.nullstill, false);
        ferdig = true;
    }, 0);
    const auto slutt = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The calling thread has to pump events here, because the job's dialog needs them to be shown
    // and answered. The 30 second limit turns a hang into a failed expectation.
    while (!ferdig && std::chrono::steady_clock::now() < slutt) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    AvsluttLangJobb();
    EXPECT_TRUE(ferdig);
    return r;
}

std::u16string udFelt(dlgUtvEgenskap& d, int i) { return d.Kombo(i)->currentText().toStdU16String(); }

TEST(UtvEgenskap, OpensWithVelgAndWritesNothingUnchanged)
{
    UdOppsett o;
    // Varsle(1, 0) acts as pressing OK, so the missing file shows that OK itself writes nothing
    // when the text is unchanged.
    udKjor(o.katalog, [](dlgUtvEgenskap& d) {
        EXPECT_EQ(d.Tekst(), u"VELG");
        EXPECT_EQ(udFelt(d, dlgUtvEgenskap::kKommando), u"VELG");
        EXPECT_FALSE(d.Endret());
        d.Varsle(1, 0);
    });
    EXPECT_FALSE(fs::exists(o.katalog / "Utvalg.tmp"));
}

TEST(UtvEgenskap, FieldsFollowTheCaretAndRebuildTheLine)
{
    UdOppsett o;
    const UtvEgenskapResultat r = udKjor(o.katalog, [&](dlgUtvEgenskap& d) {
        d.SettTekst(u"VELG ..OBJTYPE = Bygg\r\nOG ..HØYDE#1 <> 1 5 T");
        // Lines count from 1. The second line splits into OG, ..HØYDE, #1, <>, the values 1 and 5,
        // and the type code T.
        d.GaaTilLinje(2);
        EXPECT_EQ(udFelt(d, dlgUtvEgenskap::kKommando), u"OG");
        EXPECT_EQ(udFelt(d, dlgUtvEgenskap::kNavn), u"..HØYDE");
        EXPECT_EQ(udFelt(d, dlgUtvEgenskap::kDel), u"#1");
        EXPECT_EQ(udFelt(d, dlgUtvEgenskap::kOperator), u"<>");
        EXPECT_EQ(udFelt(d, dlgUtvEgenskap::kVerdi2), u"5");
        EXPECT_EQ(udFelt(d, dlgUtvEgenskap::kTypekode), u"T");
        // The values of the name come from the base, sorted as numbers.
        EXPECT_GE(d.Kombo(dlgUtvEgenskap::kVerdi1)->count(), 2);
        d.GaaTilLinje(1);
        EXPECT_FALSE(d.Kombo(dlgUtvEgenskap::kVerdi2)->isEnabled());
        d.SettFelt(dlgUtvEgenskap::kVerdi1, u"Veg");
        d.SettFelt(dlgUtvEgenskap::kTypekode, u"A");
        EXPECT_EQ(d.Tekst(), u"VELG ..OBJTYPE = Veg * A\r\nOG ..HØYDE#1 <> 1 5 T");
        EXPECT_EQ(udFelt(d, dlgUtvEgenskap::kVerdi2), u"*");
        // The name list: "$UTVALG" first, the names in use, the computed.
        CAutoComboUtv* navn = d.Kombo(dlgUtvEgenskap::kNavn);
        EXPECT_EQ(navn->itemText(0), QStringLiteral("$UTVALG"));
        // findText gives -1 for a missing name and 0 is taken by "$UTVALG", so at least 1 proves
        // both that the name is there and that it comes after.
        EXPECT_GE(navn->findText(QStringLiteral("..OBJTYPE")), 1);
        EXPECT_EQ(navn->itemText(navn->count() - 1), QStringLiteral("REF_FRA"));
        // A picture is saved only when the environment variable names a folder. The text set here
        // is replaced just below, so the search result is the same with or without it.
        if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER")) {
            d.SettTekst(u"VELG ..OBJTYPE = Veg\r\nOG ..HØYDE#1 <> 10 50 T");
            d.GaaTilLinje(2);
            QApplication::processEvents();
            d.grab().toImage().save(QString::fromUtf8(mappe) + QStringLiteral("/s4i38-dlgUtvEgenskap.png"));
        }
        d.SettTekst(u"VELG ..OBJTYPE = Veg\r\nOG ..HØYDE = 10");
        d.Varsle(1, 0);
    });
    EXPECT_TRUE(r.kjor);
    // Points 1 and 2 are both Veg, but only point 1 has height 10.
    EXPECT_EQ(o.valgte(), (std::set<int32_t>{1}));
    const std::string fil = udLes(o.katalog / "Utvalg.tmp");
    // The hex escape ends before the V, which is not a hex digit, so the literal is the three mark
    // bytes followed by VELG.
    EXPECT_EQ(fil, "\xEF\xBB\xBFVELG ..OBJTYPE = Veg\r\nOG ..HØYDE = 10");
}

TEST(UtvEgenskap, BlankLinesGoAndLonePrunedAlternativesAreNotSent)
{
    UdOppsett o;
    // Written without a byte order mark, so finding one afterwards proves that the dialog wrote
    // the file anew. The first line also has trailing blanks, which must be gone from the text.
    std::ofstream(o.katalog / "Utvalg.tmp", std::ios::binary)
        << "VELG ..OBJTYPE = Veg   \r\n\r\n.ELLER ..OBJTYPE = Bru\r\n\r\nOG ..HØYDE > 1\r\n.ELLER ..HØYDE < 0\r\n"
           "OG ..HØYDE > 0\r\n";
    const UtvEgenskapResultat r = udKjor(o.katalog, [](dlgUtvEgenskap& d) {
        EXPECT_EQ(d.Tekst(), u"VELG ..OBJTYPE = Veg\r\n.ELLER ..OBJTYPE = Bru\r\nOG ..HØYDE > 1\r\n.ELLER ..HØYDE < 0\r\n"
                             u"OG ..HØYDE > 0\r\n");
        d.Varsle(1, 0);
    });
    // The base holds Veg and Bygg but no Bru, so that alternative is left out of the search text.
    // The height alternative stays although no point is below 0, since the pruning concerns object
    // types.
    EXPECT_EQ(r.sokTekst.find(u"Bru"), std::u16string::npos);
    EXPECT_NE(r.sokTekst.find(u".ELLER ..HØYDE < 0"), std::u16string::npos);
    // Read counts as changed: the file is written back without the blanks.
    EXPECT_EQ(udLes(o.katalog / "Utvalg.tmp").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(udLes(o.katalog / "Utvalg.tmp").find("\r\n\r\n"), std::string::npos);
    // Points 1 and 2 are Veg with heights 10 and 50, both above 1 and above 0. Point 3 meets the
    // height conditions but is Bygg.
    EXPECT_EQ(o.valgte(), (std::set<int32_t>{1, 2}));
}

// The lines are tried under the program's base lock (a job's messages on the
// base must not reach the trial's handler), and the one box for the refused
// line comes after the lock is let go, with the base's own handler back.
TEST(UtvEgenskap, ARefusedLineKeepsTheDialogOpen)
{
    UdOppsett o;
    CTirbo& base = o.admin.Framgrunn()->Base();
    CTirboMsgHandler* const egen = base.LC_GetMsgHandler();
    // Counts locks taken and locks held now, and remembers whether any release happened while a
    // handler other than the base's own was installed.
    struct Laas {
        int tatt = 0;
        int holdt = 0;
        bool byttetVedSlipp = false;
    } laas;
    const cDatafilMiljo forrigeMiljo = HentDatafilMiljo();
    cDatafilMiljo miljo = forrigeMiljo;
    miljo.laasBaser = [&] {
        ++laas.tatt;
        ++laas.holdt;
        // A shared_ptr built from a null pointer and a deleter still owns a count, so the deleter
        // runs when the last copy goes. That makes it a release callback without any object behind
        // it.
        return std::shared_ptr<void>(nullptr, [&](void*) {
            laas.byttetVedSlipp = laas.byttetVedSlipp || base.LC_GetMsgHandler() != egen;
            --laas.holdt;
        });
    };
    SettDatafilMiljo(miljo);
    std::vector<int> holdtVedBoks;
    // The new hook notes the lock count at each box and passes the request on to the hook it
    // replaced. That one is captured by reference because it gets its value from this very call.
    const plat::NotifyHook meldinger = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        holdtVedBoks.push_back(laas.holdt);
        return meldinger(r);
    });

    bool fortsattApen = false;
    const UtvEgenskapResultat r = udKjor(o.katalog, [&](dlgUtvEgenskap& d) {
        d.SettTekst(u"VELG ..A = 1\r\n\r\nOG ..B = 2\r\nTULL ..C");
        d.Varsle(1, 0);
        fortsattApen = d.isVisible();
    });
    // Both hooks refer to locals of this test and are put back before those go out of scope.
    plat::setNotifyHook(meldinger);
    SettDatafilMiljo(forrigeMiljo);

    EXPECT_TRUE(fortsattApen);
    EXPECT_FALSE(r.kjor);
    int bokser = 0;
    for (const auto& t : o.meldinger.tekster)
        bokser += t.find(u"Feil i utvalg, linje: 4") != std::u16string::npos ? 1 : 0;
    EXPECT_EQ(bokser, 1);
    EXPECT_GE(laas.tatt, 1);
    EXPECT_EQ(laas.holdt, 0);
    EXPECT_FALSE(laas.byttetVedSlipp);
    EXPECT_EQ(base.LC_GetMsgHandler(), egen);
    EXPECT_EQ(holdtVedBoks, std::vector<int>(holdtVedBoks.size(), 0));
}

TEST(UtvSkjema, SetUpStoresOnOkOnly)
{
    cRegister reg(u"ZozoTest", u"KovlaTest", u"1");
    cOppsett oppsett(&reg);
    cParamDoc param(&reg);
    // Cancel has to come first: it must leave both settings at 0 in spite of the clicks, and the
    // OK round then turns them to 1. The other way round, the stored 1 would spoil the check for
    // Cancel.
    for (bool ok : {false, true}) {
        QTimer::singleShot(0, [ok] {
            auto* d = dynamic_cast<dlgUtvSkjema*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            if (auto* snitt = qobject_cast<QRadioButton*>(d->Kontroll(12617)))
                snitt->click();
            if (auto* ref = qobject_cast<QCheckBox*>(d->Kontroll(12618)))
                ref->click();
            if (ok)
                d->Varsle(1, 0);
            else
                d->reject();
        });
        KjorUtvOppsett(param, oppsett, nullptr);
        EXPECT_EQ(oppsett.UtvalgKombinasjon, ok ? 1 : 0);
        EXPECT_EQ(param.VelgRef, ok ? 1 : 0);
    }
    // OK also passes the settings on to the shared search choices, which are emptied again below
    // for the tests that follow.
    EXPECT_EQ(Utvalgsvalg().Hent().Kombinasjon, 1);
    EXPECT_EQ(Utvalgsvalg().Hent().VelgRef, 1);
    Utvalgsvalg().Sett({});
}

// The work-list dialogs take their values from a running macro and close
// themselves; the user sees them with the settings' values.
TEST(UtvSkjema, WorkListDialogsPlayTheirMacroKeys)
{
    const std::vector<std::u16string> typer = {u"Utvalg - Arbeidsliste", u"Flate - Feilliste"};
    SettMakroKjorer(true);
    SettMakroMedDialoger(false);
    SettMakroParametere({{u"NullstillArbeidsliste", u"0", 2}});
    // Starts at 1 so that the 0 afterwards can only come from the macro parameter.
    int32_t nullstill = 1;
    EXPECT_EQ(KjorUtvLagArbeidsliste(nullstill, nullptr), pq::dialog::Ok);
    EXPECT_EQ(nullstill, 0);
    // The type is given as quoted text and looked up in the list; "Flate - Feilliste" is the
    // second entry, so v.type becomes 1.
    SettMakroParametere({{u"Arbeidslistetype", u"\"Flate - Feilliste\"", 2},
                         {u"Nullstill", u"0", 2},
                         {u"TegnNytt", u"1", 2}});
    UtvFraArbeidsliste v;
    EXPECT_EQ(KjorUtvFraArbeidsliste(typer, v, nullptr), pq::dialog::Ok);
    EXPECT_EQ(v.type, 1);
    EXPECT_EQ(v.nullstill, 0);
    EXPECT_EQ(v.tegnNytt, 1);
    // The macro state is cleared so that the next dialog waits for a user, played here by the
    // timer.
    SettMakroParametere({});
    SettMakroKjorer(false);

    // Cancelled by the user: nothing changes.
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<dlgUtvSkjema*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_TRUE(qobject_cast<QCheckBox*>(d->Kontroll(14320))->isChecked() == false);
        // v still holds type 1 from the macro run, and the list opens on that entry.
        EXPECT_EQ(qobject_cast<QComboBox*>(d->Kontroll(14319))->currentIndex(), 1);
        bool cancel = false;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            cancel = cancel || b->text() == QStringLiteral("Cancel");
        EXPECT_TRUE(cancel);
        d->reject();
    });
    EXPECT_EQ(KjorUtvFraArbeidsliste(typer, v, nullptr), pq::dialog::Cancel);
    EXPECT_EQ(v.type, 1);
    EXPECT_EQ(v.tegnNytt, 1);
}

TEST(UtvSkjema, SerialNumbersOutsideTheRangeAreRefused)
{
    Meldinger m;
    int32_t fil = 0, lo = 5, hi = 6;
    QTimer::singleShot(0, [] {
        auto* d = dynamic_cast<dlgUtvSkjema*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        // One dialog takes three attempts: 0 and 10000000 each give a message and leave it open,
        // and 7 is accepted. Hence two messages in all, and lo goes from 5 to 7.
        qobject_cast<QLineEdit*>(d->Kontroll(11072))->setText(QStringLiteral("0"));
        d->Varsle(1, 0);
        EXPECT_TRUE(d->isVisible());
        qobject_cast<QLineEdit*>(d->Kontroll(11072))->setText(QStringLiteral("10000000"));
        d->Varsle(1, 0);
        EXPECT_TRUE(d->isVisible());
        qobject_cast<QLineEdit*>(d->Kontroll(11072))->setText(QStringLiteral("7"));
        d->Varsle(1, 0);
    });
    EXPECT_EQ(KjorUtvSerieNr({u"a", u"b"}, fil, lo, hi, nullptr), pq::dialog::Ok);
    EXPECT_EQ(lo, 7);
    EXPECT_EQ(m.tekster.size(), 2u);
}

} // namespace
