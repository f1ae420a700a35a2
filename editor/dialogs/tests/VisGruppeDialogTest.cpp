// The go-to-group and current-file dialogs on the offscreen platform: the
// file list and its preselection by whole entries, the serial-number
// conversion, the browse mode a direction or a typed number stores, and the
// jump dialog that refuses what a selection line cannot hold. The dialog
// "Flytt til gruppe med gitt serienummer" is grabbed to a picture.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Notify.h"
#include "QtTestMiljo.h"
#include "UT_Sti.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cRegister.h"
#include "dlgVisGruppe.h"

KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;

namespace {

fs::path vgMappe()
{
    static const fs::path m = [] {
        std::string mal = (fs::temp_directory_path() / "kovlavisgr-XXXXXX").string();
        if (!mkdtemp(mal.data()))
            throw std::runtime_error("mkdtemp");
        return fs::path(mal);
    }();
    return m;
}

LC_FILADM* vgAapne(CTirbo& b, const std::string& navn)
{
    const fs::path sti = vgMappe() / navn;
    std::ofstream(sti) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
                          "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 100 100\n.PUNKT 1:\n..OBJTYPE P\n..NØ\n100 100\n"
                          ".PUNKT 7:\n..OBJTYPE P\n..NØ\n200 200\n.SLUTT\n";
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    EXPECT_TRUE(b.LC_OpenSos(UT_FraPath(sti), LC_IDX_BYGG, 0, &f, &status));
    return f;
}

struct VgOppsett {
    VgOppsett()
    {
        admin.LagStandardlag();
        SettLagAdmin(&admin);
        boks = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug)
                bokser.emplace_back(r.text);
            return plat::NotifyAnswer::Ok;
        });
    }
    ~VgOppsett()
    {
        plat::setNotifyHook(boks);
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
        SettLagAdmin(nullptr);
        admin.SlettAlleLag();
    }
    CLagAdmin admin;
    plat::NotifyHook boks;
    std::vector<std::u16string> bokser;
};

void vgVis(QDialog& d)
{
    d.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST(VisGruppeDialog, PreselectionComparesWholeEntries)
{
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* kart2 = vgAapne(fg, "kart2.sos");
    LC_FILADM* kart = vgAapne(fg, "kart.sos");
    const std::vector<VisFilOppforing> liste = VisFilListe();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].tekst, u"Datalag-1\\kart2");
    // The shorter name is not taken for the longer one listed first.
    EXPECT_EQ(liste[VisFinnOppforing(liste, u"Datalag-1", kart->Navn)].fil, kart);
    EXPECT_EQ(liste[VisFinnOppforing(liste, u"DATALAG-1", kart2->Navn)].fil, kart2);
    EXPECT_EQ(VisFinnOppforing(liste, u"Datalag-2", kart->Navn), -1);
    // One entry is always chosen.
    EXPECT_EQ(VisFinnOppforing({liste[0]}, u"x", u"y"), 0);
}

TEST(VisGruppeDialog, SerialNumberIsReadLeniently)
{
    struct {
        std::u16string t;
        int32_t n;
    } tabell[] = {{u"123", 123}, {u"  45abc", 45}, {u"abc", 0}, {u"", 0}, {u"99999999999", 2147483647}};
    for (const auto& r : tabell)
        EXPECT_EQ(VisSerienummer(r.t), r.n) << std::string(r.t.begin(), r.t.end());
}

TEST(VisGruppeDialog, DirectionOrNumberAndThePicture)
{
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* f = vgAapne(fg, "oslo.sos");
    LC_BGR g;
    fg.LC_FiSn(f, 7, &g);
    ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &g, 1));
    cRegister reg(u"ZozoTest", u"KovlaTest", u"1");
    cOppsett oppsett(&reg);
    cParamDoc param(&reg);
    param.VisGruppeNr = u"12";
    param.VisGruppeType = 4;
    {
        dlgVisGruppe d(&oppsett, &param, nullptr);
        vgVis(d);
        auto* fil = d.findChild<QComboBox*>();
        ASSERT_TRUE(fil);
        EXPECT_EQ(fil->currentText(), QStringLiteral("Datalag-1\\oslo"));
        // After a serial-number run no direction is chosen.
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            EXPECT_FALSE(r->isChecked());
        // The picture only when a folder is named for it.
        if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER"))
            d.grab().toImage().save(QString::fromUtf8(mappe) + QStringLiteral("/h34-dlgVisGruppe.png"));
        // "Neste": the number is emptied, mode 2.
        d.findChildren<QRadioButton*>()[2]->click();
        d.Varsle(1, 0);
        EXPECT_EQ(d.Modus(), 2);
        EXPECT_EQ(param.VisGruppeType, 2);
        EXPECT_EQ(param.VisGruppeNr, u"");
    }
    {
        dlgVisGruppe d(&oppsett, &param, nullptr);
        vgVis(d);
        auto* snr = d.findChild<QLineEdit*>();
        snr->setFocus();
        QApplication::processEvents();
        snr->setText(QStringLiteral("7"));
        d.Varsle(1, 0);
        EXPECT_EQ(d.Modus(), 4);
        EXPECT_EQ(d.Serienummer(), 7);
        EXPECT_EQ(param.VisGruppeType, 4);
        EXPECT_EQ(param.VisGruppeNr, u"7");
    }
}

TEST(VisGruppeDialog, JumpRefusesWhatASelectionLineCannotHold)
{
    VgOppsett o;
    cRegister reg(u"ZozoTest", u"KovlaTest", u"1");
    cOppsett oppsett(&reg);
    cParamDoc param(&reg);
    dlgVisJump d(&oppsett, &param, nullptr);
    vgVis(d);
    const auto felt = d.findChildren<QLineEdit*>();
    ASSERT_GE(felt.size(), 5);
    felt[0]->setText(QStringLiteral("..NAVN"));
    felt[1]->setText(QStringLiteral("a\"b'c"));
    d.Varsle(1, 0);
    EXPECT_EQ(o.bokser.size(), 1u);
    EXPECT_TRUE(d.isVisible());
    const QString lang(80, QLatin1Char('x'));
    felt[1]->setText(lang);
    d.Varsle(1, 0);
    EXPECT_EQ(d.Verdi(0), lang.toStdU16String());
    EXPECT_EQ(param.Soketekster[1], lang.toStdU16String());
}

} // namespace
