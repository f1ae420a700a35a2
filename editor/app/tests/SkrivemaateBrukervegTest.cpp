// Names written in another letter case, as project files, file lists and
// command files from other systems write them, on the user's roads into the
// program on Qt's offscreen platform: the command line (data files, a file
// list, a command file, a macro naming a document), Ctrl+O with the name
// typed into the file dialog, and a project whose file list names its
// files with other folders' spelling. Each road opens the file that is
// there; where two files answer, the name as written wins, and otherwise
// one line of the log names the file taken.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CLagAdmin.h"
#include "CTbSkjemaCache.h"
#include "CTirbo.h"
#include "Dialog.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "RegStore.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"
#include "cDatalag.h"
#include "dlgFilProsjektfilOpne.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kValgt = " filer har navnet med andre store og små bokstaver: ";

class SkrivemaateBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("skrivemaate-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        plat::RegStore::instance().deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang");
        SettPrimaerSkjemavert(u"http://127.0.0.1:9");
        loggStart = ProgramLogg().size();
        // Qt's own boxes (the file dialog's "not found") are closed and kept.
        qtBokser.callOnTimeout([this] {
            if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); b && b->isVisible()) {
                qtTekster.push_back(b->text().toStdString());
                b->done(QMessageBox::Ok);
            }
        });
        qtBokser.start(20);
    }
    void TearDown() override
    {
        qtBokser.stop();
        AvsluttProgram(app);
    }

    void start(const std::vector<std::u16string>& arg, int antall) { ASSERT_TRUE(StartProgram(app, arg, antall)); }

    // A copy of the sample under the name in the folder.
    fs::path eksempel(const std::string& navn, const fs::path& til) const
    {
        fs::create_directories(til.parent_path());
        fs::copy_file(fs::path(KOVLA_EKSEMPEL) / navn, til);
        return fs::absolute(til).lexically_normal();
    }

    // The files of the data layers, with " (GML)" after a GML document.
    std::set<std::u16string> filer() const
    {
        std::set<std::u16string> ut;
        auto lock = app->Dokument()->LaasBaser();
        for (const LagPeker& l : app->Dokument()->LagAdmin().AlleLag()) {
            if (!l->ErDatalag())
                continue;
            for (LC_FILADM* f : DatalagFiler(l->Base()))
                ut.insert(std::u16string(l->Base().LC_GetFiNa(f)) + (f->ulFilType == LC_FILTYPE_GML ? u" (GML)" : u""));
        }
        return ut;
    }
    static std::u16string u(const fs::path& p) { return UT_FraPath(p); }

    // What every road leaves: no box of the program's or of Qt's, and no
    // line that says a file was not found.
    void ingenMelding()
    {
        EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
        EXPECT_TRUE(qtTekster.empty()) << qtTekster.front();
        const std::string l = ProgramLogg(loggStart);
        for (const char* t : {"Finner ikke", "Fant ikke"})
            EXPECT_EQ(l.find(t), std::string::npos) << t << " in\n" << l;
    }

    fs::path mappe;
    size_t loggStart = 0;
    BoksOpptak bokser;
    QTimer qtBokser;
    std::vector<std::string> qtTekster;
    std::unique_ptr<CKovlaApp> app;
};

// The command line in other cases: a data file in a folder of another
// case, a file list whose line names its file with backslashes and other
// capitals, and a command file; the files open and the layer reads the
// command file that is there.
TEST_F(SkrivemaateBrukerveg, KommandolinjenFinnerFilene)
{
    const fs::path fjorden = eksempel("Fjorden.sos", mappe / "Kart" / "Fjorden.sos");
    const fs::path oslo = eksempel("Oslo.sos", mappe / "Kart" / "Oslo.sos");
    const fs::path regler = eksempel("Eksempel.kom", mappe / "Kart" / "Eksempel.kom");
    SkrivFil(mappe / "liste.par", "\"KART\\OSLO.SOS\"\r\n");
    start({u(mappe / "KART" / "FJORDEN.SOS"), u(mappe / "LISTE.PAR"), u(mappe / "kart" / "EKSEMPEL.KOM")}, 2);
    EXPECT_EQ(filer(), (std::set<std::u16string>{u(fjorden), u(oslo)}));
    EXPECT_EQ(app->Dokument()->LagAdmin().Framgrunn()->Komfil(), u(regler));
    AvsluttProgram(app);
    ingenMelding();
    EXPECT_FALSE(fs::exists(mappe / "KART"));
}

// A macro named on the command line in another case, whose Fil/Datafil
// names a GML document in another case: the document is read as GML.
TEST_F(SkrivemaateBrukerveg, MakroPaaKommandolinjenNevnerDokumentet)
{
    const fs::path hytter = eksempel("Hytter.gml", mappe / "Hytter.gml");
    SkrivFil(mappe / "jobb.mko", ".Fil/Datafil\r\n..Datafil \"" + (mappe / "HYTTER.GML").string() + "\"\r\n");
    start({u(mappe / "JOBB.MKO")}, 1);
    ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }));
    VentPaaMakro(false);
    EXPECT_EQ(filer(), (std::set<std::u16string>{u(hytter) + u" (GML)"}));
    AvsluttProgram(app);
    ingenMelding();
}

// Ctrl+O with the names typed into the file dialog: a folder and a file in
// other cases; then, where Data.sos and DATA.SOS both lie, the name as
// written and one written as neither, typed together: the one as written
// is taken as it stands, the other is the first in name order, and one
// line of the log names it.
TEST_F(SkrivemaateBrukerveg, CtrlOTarNavnetSomDetErSkrevet)
{
    const fs::path fjorden = eksempel("Fjorden.sos", mappe / "Kart" / "Fjorden.sos");
    const fs::path liten = eksempel("Fjorden.sos", mappe / "To" / "Data.sos");
    const fs::path stor = eksempel("Oslo.sos", mappe / "To" / "DATA.SOS");
    start({}, 0);
    ASSERT_TRUE(AapneMedFildialog(*app, mappe, "KART/FJORDEN.SOS"));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && LJ_Ledig(); })) << bokser.Liste();
    EXPECT_EQ(filer(), (std::set<std::u16string>{u(fjorden)}));
    EXPECT_EQ(ProgramLogg(loggStart).find(kValgt), std::string::npos);

    ASSERT_TRUE(AapneMedFildialog(*app, mappe / "To", "\"Data.sos\" \"data.sos\""));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 3 && LJ_Ledig(); })) << bokser.Liste();
    EXPECT_EQ(filer(), (std::set<std::u16string>{u(fjorden), u(liten), u(stor)}));
    AvsluttProgram(app);
    const std::string l = ProgramLogg(loggStart);
    const std::string linje = "/To/data.sos finnes ikke, men 2" + std::string(kValgt) + stor.string() + " er tatt.\n";
    const size_t p = l.find(linje);
    EXPECT_NE(p, std::string::npos) << l;
    EXPECT_EQ(l.find(kValgt, p + linje.size()), std::string::npos) << l;
    EXPECT_TRUE(bokser.Bokser().empty()) << bokser.Liste();
    EXPECT_TRUE(qtTekster.empty()) << qtTekster.front();
}

// A project whose file list was written on another system: a folder and a
// file in other capitals behind backslashes, beside a line written as it
// stands; the project itself named in another case on the command line.
// Both files open, where the list once said "Fant ikke" of the first.
TEST_F(SkrivemaateBrukerveg, ProsjektetsFillisteIAnnenSkrivemaate)
{
    const fs::path oslo = eksempel("Oslo.sos", mappe / "data" / "Oslo.sos");
    const fs::path fjorden = eksempel("Fjorden.sos", mappe / "data" / "Fjorden.sos");
    start({u(oslo), u(fjorden)}, 2);
    const fs::path pro = mappe / "prosjekter" / "Kart.pro";
    fs::create_directories(pro.parent_path());
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilProsjektfilOpne>(*app, 33531, [&](dlgFilProsjektfilOpne& d) {
        auto* felt = qobject_cast<QLineEdit*>(static_cast<plat::qt::Dialog&>(d).item(11125));
        ASSERT_NE(felt, nullptr);
        felt->setText(QString::fromStdString(pro.string()));
        d.accept();
    }));
    AvsluttSomBruker(app);
    const fs::path par = fs::path(pro).replace_extension(".par");
    ASSERT_NE(LesFil(par).find("../data/Oslo.sos"), std::string::npos) << LesFil(par);
    SkrivFil(par, "\"..\\DATA\\OSLO.SOS\" \"F\"\r\n\"../data/Fjorden.sos\" \"F\"\r\n");

    loggStart = ProgramLogg().size();
    app = std::make_unique<CKovlaApp>();
    ASSERT_TRUE(app->InitInstance({u(mappe / "PROSJEKTER" / "KART.PRO")}));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 2 && !MakroKjorer() && LJ_Ledig(); }))
        << bokser.Liste();
    VentPaaMakro(false);
    EXPECT_EQ(filer(), (std::set<std::u16string>{u(oslo), u(fjorden)}));
    AvsluttProgram(app);
    ingenMelding();
}

} // namespace
