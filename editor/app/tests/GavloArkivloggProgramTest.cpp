// A double click in the archive-log window in the program over
// sample/Oslo.sos: the group of the record's serial number becomes current
// when the archive's data file is open; with the file closed nothing happens.
#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include <filesystem>
#include <fstream>

#include "CKovlaApp.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTirbo.h"
#include "KovlaGavloListe.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"
#include "cAktGruppe.h"
#include "dlgFilGavloArkivlogg.h"

namespace fs = std::filesystem;

TEST(GavloArkivloggProgram, DobbeltklikkFlytterBareTilAapenFil)
{
    const fs::path mappe = NyMappe("arkivlogg");
    std::unique_ptr<CKovlaApp> app;
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    // The archive "Oslo" has its data file open; "Lukket" has one that is not.
    std::ofstream(mappe / "Oslo.LOG", std::ios::binary)
        << "64\tOla\t2026-12-01\t1305\tOppdrag\tSentrum\t1\t0\t0\t--\t\r\n";
    std::ofstream(mappe / "Lukket.LOG", std::ios::binary)
        << "12\tKari\t2026-12-02\t0800\tOppdrag\tNord\t0\t1\t0\t--\t\r\n";
    fs::copy_file(mappe / "Oslo.sos", mappe / "Lukket.sos");

    CTirbo& fg = HentLagAdmin()->Framgrunn()->Base();
    LC_FILADM* fil = fg.LC_FinnAapenFil(UT_FraPath(mappe / "Oslo.sos"));
    ASSERT_NE(fil, nullptr);
    LC_BGR forventet;
    ASSERT_TRUE(fg.LC_FiSn(fil, 64, &forventet));

    auto* w = VisArkivloggVindu(mappe, {u"Lukket", u"Oslo"}, &GavloArkivloggGaaTil, app->Hovedvindu());
    QListWidget* arkiver = w->Arkivliste();
    const cAktGruppeTilstand foer = AktGruppe().Tilstand();
    for (int i = 0; i < arkiver->count(); ++i)
        if (arkiver->item(i)->text() == QStringLiteral("Lukket"))
            arkiver->setCurrentRow(i);
    w->GaaTilRad(0);
    EXPECT_EQ(LJ_AntallIKo(), 0);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_EQ(AktGruppe().Tilstand().bgr.lNr, foer.bgr.lNr);
    EXPECT_EQ(AktGruppe().Tilstand().bgr.pFil, foer.bgr.pFil);

    for (int i = 0; i < arkiver->count(); ++i)
        if (arkiver->item(i)->text() == QStringLiteral("Oslo"))
            arkiver->setCurrentRow(i);
    w->GaaTilRad(0);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_EQ(AktGruppe().Tilstand().bgr.pFil, fil);
    EXPECT_EQ(AktGruppe().Tilstand().bgr.lNr, forventet.lNr);
    LukkArkivloggDialog();
    AvsluttProgram(app);
}
