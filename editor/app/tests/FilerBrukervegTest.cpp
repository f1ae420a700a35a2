// The user's roads through files, projects, the previous base and the
// settings, walked in the program itself on Qt's offscreen platform with a
// private registry and private user folders: the settings set in their
// dialogs come back by their roads after a restart, the previous base comes
// back with a GML document whose schemas cannot be had, a project keeps its
// WMS and WFS layers (MapServer on loopback), a project named on the command
// line opens its files from any folder, files that cannot be read are told
// once, and the exit cleans the files and their index folders.
#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "AppVerktoy.h"
#include "Number.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CLagAdmin.h"
#include "CMainFrame.h"
#include "CTbSkjemaCache.h"
#include "CTirbo.h"
#include "Datafilaapning.h"
#include "FK_Flatekontroll.h"
#include "FilesUnder.h"
#include "HL_Status.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Innstillinger.h"
#include "InterruptedWrite.h"
#include "KovlaArbeidsliste.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaProsess.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "Naermeste.h"
#include "Process.h"
#include "RegStore.h"
#include "TjenesteInfo.h"
#include "UT_Format.h"
#include "UT_Journal.h"
#include "Ubetjent.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "VisVariabler.h"
#include "WebLag.h"
#include "WfsLag.h"
#include "Window.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cParamView.h"
#include "dlgFilOpneDatafil.h"
#include "dlgFilProsjektfilOpne.h"
#include "dlgFilWfsAapne.h"
#include "dlgFilWmsAapne.h"
#include "dlgOmKovla.h"
#include "dlgPolFeilvisning.h"
#include "dlgRedGinfo.h"
#include "dlgVisOppsett.h"
#include "dlgVisVerktoyOppsett.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

class FilerBrukerveg : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("brukerveg-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        plat::RegStore::instance().deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang");
        // No schema is ever fetched from outside the machine.
        SettPrimaerSkjemavert(u"http://127.0.0.1:9");
        // The log is the whole process's: the case reads what came after this.
        loggStart = ProgramLogg().size();
    }
    void TearDown() override { AvsluttProgram(app); }

    void start(const std::vector<std::u16string>& arg, int filer) { ASSERT_TRUE(StartProgram(app, arg, filer)); }

    // Fil > Avslutt; the exit dialog, when it comes, is handed to svar
    // (none: OK). Whether it came.
    bool avslutt(const std::function<void(dlgAvslutt&)>& svar = {}) { return AvsluttSomBruker(app, svar); }

    // Waits until the macro (a project, the previous base) has run.
    static bool ventPaaMakro()
    {
        const bool ok = SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); });
        VentPaaMakro(false);
        return ok;
    }

    std::vector<std::u16string> tekster() { return bokser.Tekster(); }
    std::string boksliste() { return bokser.Liste(); }
    std::string logg() const { return ProgramLogg(loggStart); }

    fs::path mappe;
    size_t loggStart = 0;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

template <class W>
W* kontroll(QWidget& d, int id)
{
    auto* k = qobject_cast<W*>(static_cast<pq::Dialog&>(d).item(id));
    EXPECT_NE(k, nullptr) << id;
    return k;
}

// Vis > Oppsett and Fil > Oppsett, the pane's start-up choice, exit, start:
// what the start reads is there at once (the pointer switches, the cleaning
// choice, the pane shown at the end), the rest at its defaults until
// Fil > Forrige > Innstillinger brings it back.
TEST_F(FilerBrukerveg, InnstillingeneKommerTilbakeHverSinVei)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    start({UT_FraPath(oslo)}, 1);
    ASSERT_TRUE(KjorKommandoMedDialog<dlgVisOppsett>(*app, 32816, [](dlgVisOppsett& d) {
        kontroll<QCheckBox>(d, 13711)->setChecked(true);
        d.Link()->setText(QStringLiteral("..URL"));
        kontroll<QLineEdit>(d, 11002)->setText(QStringLiteral("..navn"));
        kontroll<QCheckBox>(d, 11003)->setChecked(false);
        d.accept();
    }));
    ASSERT_TRUE(KjorKommandoMedDialog(*app, 32771, [](QWidget& d) {
        kontroll<QCheckBox>(d, 11038)->setChecked(false);
        kontroll<QCheckBox>(d, 12663)->setChecked(false);
        static_cast<QDialog&>(d).accept();
    }));
    EXPECT_EQ(HentOppsett()->PekPassiv, 0);
    // The pointing search follows at once.
    EXPECT_FALSE(PekeInnstillinger().Hent().VelgUavhengigAvUtvalg);
    EXPECT_FALSE(PekeInnstillinger().Hent().PekRaster);
    // The group information shown, and remembered at start.
    CMainFrame* f = app->Hovedvindu();
    pq::sendMessage(f->Handle(), pq::msg::Command, 60501, 0);
    ASSERT_TRUE(f->Paneler().front()->ErSynlig());
    ASSERT_TRUE(KjorKommandoMedDialog<dlgVisVerktoyOppsett>(*app, 33550, [](dlgVisVerktoyOppsett& d) {
        d.Rad(0, 1)->setChecked(true);
        d.accept();
    }));
    EXPECT_TRUE(avslutt());

    start({UT_FraPath(oslo)}, 1);
    f = app->Hovedvindu();
    EXPECT_TRUE(f->Paneler().front()->ErSynlig());
    EXPECT_EQ(HentOppsett()->PekPassiv, 0);
    EXPECT_EQ(HentOppsett()->PekRaster, 0);
    EXPECT_FALSE(PekeInnstillinger().Hent().VelgUavhengigAvUtvalg);
    EXPECT_FALSE(PekeInnstillinger().Hent().PekRaster);
    // Not read at start (the highlight choices are not remembered).
    EXPECT_EQ(HentOppsett()->VisFlateHeldekkende, 0);
    EXPECT_EQ(HentParamDoc()->LinkEgenskapsnavn, u"..LINK");
    EXPECT_EQ(HentParamDoc()->Gruppefelt, u"");

    KjorKommando(32779);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    ASSERT_TRUE(SpinnTil([] { return HentOppsett()->VisFlateHeldekkende == 1; }));
    EXPECT_EQ(UthevingVariabler().Hent().VisFlateHeldekkende, 1);
    EXPECT_EQ(HentParamDoc()->LinkEgenskapsnavn, u"..URL");
    // The status bar's property too, in the view's hands.
    EXPECT_EQ(VisningVariabler().Hent().Gruppefelt, u"..NAVN");
    EXPECT_EQ(VisningVariabler().Hent().GruppefeltMedNavn, 0);
    // The dialog opens with them.
    ASSERT_TRUE(KjorKommandoMedDialog<dlgVisOppsett>(*app, 32816, [](dlgVisOppsett& d) {
        EXPECT_TRUE(kontroll<QCheckBox>(d, 13711)->isChecked());
        EXPECT_EQ(d.Link()->text(), QStringLiteral("..URL"));
        EXPECT_EQ(kontroll<QLineEdit>(d, 11002)->text(), QStringLiteral("..NAVN"));
        EXPECT_FALSE(kontroll<QCheckBox>(d, 11003)->isChecked());
        d.reject();
    }));
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// A value other than v, for the entry e of a record; the folders name
// folders that exist (the start checks them).
template <class R>
Innstillingsverdi annenVerdi(const cInnstilling<R>& e, const Innstillingsverdi& v, const fs::path& mappe)
{
    // The point classes as the LAS dialog gives them (the previous base
    // written at exit runs the dialogs without showing them).
    if (std::u16string_view(e.navn) == u"Punktvalg")
        return int64_t{4};
    if (const auto* i = std::get_if<int64_t>(&v))
        return e.kode == RegKode::B1 || *i == 0 || *i == 1 ? int64_t{*i == 0} : *i - 1;
    if (const auto* d = std::get_if<double>(&v))
        return *d + 0.25;
    if (const auto* t = std::get_if<std::u16string>(&v)) {
        const std::u16string navn = e.navn;
        if (navn.find(u"atalog") != std::u16string::npos || navn.find(u"Katalog") != std::u16string::npos) {
            const fs::path k = mappe / ("k-" + plat::toUtf8(navn));
            fs::create_directories(k);
            return UT_FraPath(k);
        }
        return *t + u"X";
    }
    if (const auto* t = std::get_if<std::string>(&v))
        return *t + "X";
    cLogFont f = std::get<cLogFont>(v);
    f.skrift = u"DejaVu Sans";
    f.vekt = 700;
    return f;
}

std::string verdiTekst(const Innstillingsverdi& v)
{
    if (const auto* i = std::get_if<int64_t>(&v))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v))
        return plat::formatFixed(*d, 6);
    if (const auto* t = std::get_if<std::u16string>(&v))
        return "\"" + plat::toUtf8(*t) + "\"";
    if (const auto* t = std::get_if<std::string>(&v))
        return "'" + *t + "'";
    return "font " + plat::toUtf8(std::get<cLogFont>(v).skrift);
}

// Every stored value of a record set to another value than it has.
template <class R>
std::vector<Innstillingsverdi> settAndreVerdier(R& r, const fs::path& mappe,
                                                const std::vector<std::u16string>& urort)
{
    for (const auto& e : R::Tabell())
        if ((e.sett & I_SKRIV) && std::find(urort.begin(), urort.end(), e.navn) == urort.end())
            SettFeltverdi(r, e.felt, annenVerdi(e, HentFeltverdi(r, e.felt), mappe));
    std::vector<Innstillingsverdi> v;
    for (const auto& e : R::Tabell())
        v.push_back(HentFeltverdi(r, e.felt));
    return v;
}

// The values of the set (of the readers sett) that differ from what was
// set; of the rest, those that are not at their defaults (when standard).
template <class R>
std::string avvik(const R& r, const std::vector<Innstillingsverdi>& satt, uint8_t sett, bool standard,
                  const std::vector<std::u16string>& unntatt)
{
    std::string ut;
    R ny(nullptr);
    const auto tabell = R::Tabell();
    for (size_t i = 0; i < tabell.size(); ++i) {
        const auto& e = tabell[i];
        if (!(e.sett & I_SKRIV) || std::find(unntatt.begin(), unntatt.end(), e.navn) != unntatt.end())
            continue;
        const Innstillingsverdi har = HentFeltverdi(r, e.felt);
        if (e.sett & sett) {
            if (!(har == satt[i]))
                ut += plat::toUtf8(std::u16string(e.nokkel) + u" " + e.navn) + ": " + verdiTekst(har) +
                      ", satt " + verdiTekst(satt[i]) + "\n";
        } else if (standard && !(e.sett & I_BETINGET)) {
            const Innstillingsverdi std_ = HentFeltverdi(ny, e.felt);
            if (!(har == std_))
                ut += plat::toUtf8(std::u16string(e.nokkel) + u" " + e.navn) + ": " + verdiTekst(har) +
                      ", standard " + verdiTekst(std_) + "\n";
        }
    }
    return ut;
}

// Every stored value of the three settings records, changed in the running
// program as its dialogs would: after exit and start the start-up readers'
// values are there and the rest at their defaults; Fil > Forrige >
// Innstillinger brings back every value the full readers read.
TEST_F(FilerBrukerveg, HverVerdiIInnstillingeneKommerTilbake)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    start({UT_FraPath(oslo)}, 1);
    // What names a file the program must find, or what the run itself
    // fills in (the files of the run, the window at exit), keeps its value.
    const std::vector<std::u16string> urort{u"RvtrfDllFilnavn", u"RvtrfFellespktFilnavn", u"ForrigeDatafil",
                                            u"ForrigeParFil"};
    const auto oppsett = settAndreVerdier(*HentOppsett(), mappe, urort);
    const auto doc = settAndreVerdier(*HentParamDoc(), mappe, urort);
    const auto view = settAndreVerdier(*HentParamView(), mappe, urort);
    EXPECT_TRUE(avslutt());

    start({UT_FraPath(oslo)}, 1);
    // The pane font is always 9 points on the current screen; the window
    // written at exit is the view's.
    const std::vector<std::u16string> ikkeSammenlignet{u"Font",     u"VinduNvA", u"VinduNvN", u"VinduOvA",
                                                       u"VinduOvN", u"VinduOhA", u"VinduOhN", u"VinduNhA",
                                                       u"VinduNhN"};
    EXPECT_EQ(avvik(*HentOppsett(), oppsett, I_OPPSTART, true, ikkeSammenlignet), "");
    EXPECT_EQ(avvik(*HentParamDoc(), doc, I_OPPSTART, true, ikkeSammenlignet), "");
    EXPECT_EQ(avvik(*HentParamView(), view, I_OPPSTART, true, ikkeSammenlignet), "");

    KjorKommando(32779);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_EQ(avvik(*HentOppsett(), oppsett, I_FORRIGE, false, ikkeSammenlignet), "");
    EXPECT_EQ(avvik(*HentParamDoc(), doc, I_FORRIGE, false, ikkeSammenlignet), "");
    EXPECT_EQ(avvik(*HentParamView(), view, I_FORRIGE, false, ikkeSammenlignet), "");
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Fil > Åpne datafiler opens in the work folder, and afterwards in the
// folder the user chose a file in last; a new run starts in the work folder.
TEST_F(FilerBrukerveg, FildialogenAapnerDerBrukerenValgteSist)
{
    const fs::path annen = mappe / "annen";
    fs::create_directories(annen);
    const fs::path fil = SkrivKvadratfil(annen);
    const auto mappeIDialogen = [&] {
        fs::path m;
        EXPECT_TRUE(KjorKommandoMedDialog<QFileDialog>(*app, 32773, [&](QFileDialog& d) {
            m = fs::path(d.directory().absolutePath().toStdString());
            d.reject();
        }));
        return fs::weakly_canonical(m);
    };
    for (int runde = 0; runde < 2; ++runde) {
        start({}, 0);
        const fs::path arbeid = fs::weakly_canonical(UT_TilPath(HentArbeidskatalog()));
        ASSERT_NE(arbeid, fs::weakly_canonical(annen));
        EXPECT_EQ(mappeIDialogen(), arbeid) << runde;
        ASSERT_TRUE(KjorKommandoMedDialog<QFileDialog>(*app, 32773, [&](QFileDialog& d) {
            // Typed as a user would.
            SkrivFilnavn(d, fil.string());
            QMetaObject::invokeMethod(&d, "accept");
            if (d.isVisible())
                d.reject();
        }));
        ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1; })) << boksliste();
        EXPECT_EQ(mappeIDialogen(), fs::weakly_canonical(annen)) << runde;
        EXPECT_TRUE(avslutt());
    }
}

// A file list opened with Fil > Åpne datafiler (Ctrl+O) after a start
// without files: the map shows its files as opening data files does, zoomed
// to them. It once kept the start picture until Home, and F5 drew an empty
// map.
TEST_F(FilerBrukerveg, FillisteViaAapneDatafilerViserFilene)
{
    start({}, 0);
    const auto startbildet = [&] {
        return TellFarge(app->View()->HentBilde().convertToFormat(QImage::Format_RGB32), qRgb(0xA0, 0xA0, 0xA0));
    };
    ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig() && startbildet() > 100; })) << "the start picture";
    KopierEksempel(mappe, "Oslo.sos");
    const fs::path liste = mappe / "liste.par";
    SkrivFil(liste, "\"Oslo.sos\" \"F\"\r\n");
    ASSERT_TRUE(AapneMedFildialog(*app, mappe, "liste.par"));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && LJ_Ledig(); })) << boksliste();
    // The picture of the data, not the start picture: drawn, and the view
    // on all the data.
    EXPECT_TRUE(SpinnTil([&] {
        const QImage b = app->View()->HentBilde().convertToFormat(QImage::Format_RGB32);
        return LJ_Ledig() && startbildet() == 0 && b.width() * b.height() - TellFarge(b, qRgb(255, 255, 255)) > 1000;
    })) << startbildet();
    EXPECT_FALSE(app->View()->ViserStartbilde());
    EXPECT_EQ(DataIVinduet(*app), "");
    if (const char* bilder = std::getenv("KOVLA_TEST_BILDEMAPPE"))
        app->Hovedvindu()->grab().save(QString::fromStdString((fs::path(bilder) / "filliste-ctrl-o.png").string()));
}

// Hands every group of the data layers (no head) to ta(base, group).
void hverGruppe(CKovlaDoc& doc, const std::function<void(CTirbo&, const LC_BGR&)>& ta)
{
    auto lock = doc.LaasBaser();
    for (const LagPeker& l : doc.LagAdmin().AlleLag()) {
        if (!l->ErDatalag())
            continue;
        CTirbo& b = l->Base();
        LC_BGR g;
        b.LC_InitNextBgr(&g);
        while (b.LC_NextBgr(&g, false))
            if (g.lNr >= 1)
                ta(b, g);
    }
}

// Every point of every group of the data layers, by file and group, as
// the bases hold them.
std::map<std::pair<std::u16string, int32_t>, std::vector<std::pair<double, double>>> alleKoordinater(CKovlaDoc& doc)
{
    std::map<std::pair<std::u16string, int32_t>, std::vector<std::pair<double, double>>> ut;
    hverGruppe(doc, [&](CTirbo& b, const LC_BGR& g) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        if (b.LC_RxGr(&g, LC_LES_RB, &antGi, &antPkt, &info) < 0)
            return;
        auto& punkter = ut[{g.pFil->Navn, g.lNr}];
        for (int32_t p = 1; p <= antPkt; ++p) {
            double a = 0, n = 0;
            b.LC_GetTK(p, &a, &n);
            punkter.emplace_back(a, n);
        }
    });
    return ut;
}

// The groups that lie elsewhere than before (more than a millimetre off, or
// the tolerance):
// their count and the first few.
std::string flyttet(const decltype(alleKoordinater(std::declval<CKovlaDoc&>()))& foer,
                    const decltype(alleKoordinater(std::declval<CKovlaDoc&>()))& etter, double toleranse = 0.001)
{
    std::string ut;
    int antall = 0;
    const auto meld = [&](const auto& navn, const std::string& hva) {
        if (++antall <= 3)
            ut += fs::path(navn.first).filename().string() + " " + std::to_string(navn.second) + hva + "\n";
    };
    for (const auto& [navn, punkter] : foer) {
        const auto it = etter.find(navn);
        if (it == etter.end() || it->second.size() != punkter.size()) {
            meld(navn, " mangler");
            continue;
        }
        for (size_t i = 0; i < punkter.size(); ++i)
            if (std::abs(it->second[i].first - punkter[i].first) > toleranse ||
                std::abs(it->second[i].second - punkter[i].second) > toleranse) {
                meld(navn, UT_TilUtf8(UT_Fmt(u" punkt %d: %.3f %.3f -> %.3f %.3f", static_cast<int>(i + 1),
                                             punkter[i].first, punkter[i].second, it->second[i].first,
                                             it->second[i].second)));
                break;
            }
    }
    return antall == 0 ? "" : std::to_string(antall) + " grupper flyttet:\n" + ut;
}

// The sample run (the sample macro's five files, two of them in the
// neighbouring UTM zone and transformed into the map's), then
// Fil > Oppsett... > OK: with nothing changed every group stays where it
// was, nothing is opened again and the window keeps its scale; with the
// working coordinate system of the other zone the files of the map's zone
// move there, and with it off again every group lies where the first
// opening put it.
// The sample's five files and its macro copied into the folder, the macro's
// folder variable naming the copies while it lives.
class EksempelKopi {
public:
    explicit EksempelKopi(const fs::path& mappe)
    {
        for (const char* navn : {"Oslo.sos", "Fjorden.sos", "Punktsky.las", "Turkart.geojson", "Hytter.gml"})
            KopierEksempel(mappe, navn);
        fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Eksempel.MKO", mappe / "Eksempel.MKO");
        if (const char* var = std::getenv("KOVLA_EKSEMPEL"))
            for_ = var;
        ok_ = setenv("KOVLA_EKSEMPEL", mappe.string().c_str(), 1) == 0;
    }
    ~EksempelKopi() { for_ ? setenv("KOVLA_EKSEMPEL", for_->c_str(), 1) : unsetenv("KOVLA_EKSEMPEL"); }
    EksempelKopi(const EksempelKopi&) = delete;
    EksempelKopi& operator=(const EksempelKopi&) = delete;
    bool ok() const { return ok_; }

private:
    std::optional<std::string> for_;
    bool ok_ = false;
};

TEST_F(FilerBrukerveg, OppsettOkLarGruppeneLiggeDerDeLaa)
{
    const EksempelKopi eksempel(mappe);
    ASSERT_TRUE(eksempel.ok());
    start({}, 0);
    ASSERT_TRUE(OpenMakro({UT_FraPath(mappe / "Eksempel.MKO")}, HentHovedvinduHandle()));
    ASSERT_TRUE(ventPaaMakro());
    ASSERT_EQ(app->Dokument()->AntallFiler(), 5);
    const auto foer = alleKoordinater(*app->Dokument());
    ASSERT_GT(foer.size(), 20u);
    const double mstk = app->View()->Maalestokk();
    // A user bit on the first group of every file: a file opened again gets
    // a new index without it. The files that still have it.
    const auto medBit = [&](bool sett) {
        std::set<std::u16string> ut;
        hverGruppe(*app->Dokument(), [&](CTirbo& b, const LC_BGR& g) {
            if (g.lNr != 1)
                return;
            if (sett)
                b.LC_SetBt(&g, 23);
            if (b.LC_GetBt(&g, 23))
                ut.insert(g.pFil->Navn);
        });
        return ut;
    };
    ASSERT_EQ(medBit(true).size(), 5u);

    const auto oppsett = [&](int bruk, const char* kode) {
        return KjorKommandoMedDialog(*app, 32771, [&](QWidget& d) {
            kontroll<QCheckBox>(d, 13971)->setChecked(bruk != 0);
            if (kode) {
                auto* k = kontroll<QComboBox>(d, 13973);
                k->setCurrentIndex(k->findText(QString::fromLatin1(kode)));
            }
            static_cast<QDialog&>(d).accept();
        }) && ventPaaMakro();
    };
    ASSERT_TRUE(oppsett(0, nullptr));
    EXPECT_EQ(HentOppsett()->BrukArbeidskoordsys, 0);
    EXPECT_EQ(flyttet(foer, alleKoordinater(*app->Dokument())), "");
    EXPECT_DOUBLE_EQ(app->View()->Maalestokk(), mstk);
    EXPECT_EQ(medBit(false).size(), 5u) << "nothing opened again";

    ASSERT_TRUE(oppsett(1, " 23"));
    ASSERT_EQ(HentOppsett()->Arbeidskoordsys, 23);
    EXPECT_EQ(app->Dokument()->AntallFiler(), 5);
    EXPECT_NE(flyttet(foer, alleKoordinater(*app->Dokument())), "") << "the map's zone in the other one";
    EXPECT_LT(medBit(false).size(), 5u);
    ASSERT_TRUE(oppsett(0, nullptr));
    EXPECT_EQ(app->Dokument()->AntallFiler(), 5);
    EXPECT_EQ(flyttet(foer, alleKoordinater(*app->Dokument())), "");
    ASSERT_TRUE(oppsett(0, nullptr));
    EXPECT_EQ(flyttet(foer, alleKoordinater(*app->Dokument())), "");
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// The points moved by PROJ's cs2cs from one EPSG system into another; empty
// when cs2cs does not answer for each.
decltype(alleKoordinater(std::declval<CKovlaDoc&>()))
iSystem(const decltype(alleKoordinater(std::declval<CKovlaDoc&>()))& koord, const char* fra, const char* til)
{
    std::string inn;
    for (const auto& [navn, punkter] : koord)
        for (const auto& [a, n] : punkter)
            inn += plat::formatFixed(a, 4) + " " + plat::formatFixed(n, 4) + "\n";
    QProcess p;
    p.start(QStringLiteral("cs2cs"), {QStringLiteral("-f"), QStringLiteral("%.4f"), QString::fromLatin1(fra),
                                      QString::fromLatin1(til)});
    if (!p.waitForStarted(-1))
        return {};
    p.write(inn.data(), static_cast<qint64>(inn.size()));
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    const QList<QByteArray> linjer = p.readAllStandardOutput().split('\n');
    auto ut = koord;
    int i = 0;
    for (auto& [navn, punkter] : ut)
        for (auto& [a, n] : punkter) {
            const QList<QByteArray> ord = i < linjer.size() ? linjer[i++].simplified().split(' ') : QList<QByteArray>();
            const auto ost = ord.size() >= 2 ? plat::parseDouble(ord[0].toStdString()) : std::nullopt;
            const auto nord = ord.size() >= 2 ? plat::parseDouble(ord[1].toStdString()) : std::nullopt;
            if (!ost || !nord)
                return {};
            a = *ost;
            n = *nord;
        }
    return ut;
}

// Fil > Oppsett by a macro turns the working coordinate system of the
// neighbouring zone on (EUREF89 UTM 33, code 23), and the exit stores it.
// The next start does not read the switch, so the files keep their own
// system until Fil > Forrige brings it back or Fil > Oppsett sets it again;
// from then on every file, opened by Fil > Åpne datafiler or one by one
// (Fil/Datafil), open already, or of the previous base, lies where PROJ puts
// its points in zone 33, and the map is in that zone. An index folder set
// with it holds the indexes of the files opened after.
TEST_F(FilerBrukerveg, ArbeidskoordsysHolderFileneSomAapnesEtter)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    const fs::path idx = mappe / "idx";
    fs::create_directories(idx);
    const std::string fjordenLinjer = ".Fil/Datafil\r\n..Datafil \"" + fjorden.string() + "\"\r\n";
    const std::string oppsettLinjer = ".Fil/Oppsett\r\n..BrukArbeids-koordsys 1\r\n..Arbeids-koordsys \" 23\"\r\n";
    start({UT_FraPath(oslo)}, 1);
    ASSERT_TRUE(SpillMakro(mappe / "fjorden.MKO", fjordenLinjer));
    ASSERT_EQ(app->Dokument()->AntallFiler(), 2) << boksliste();
    const auto egne = alleKoordinater(*app->Dokument());
    ASSERT_GT(egne.size(), 20u);
    const auto sone33 = iSystem(egne, "EPSG:25832", "EPSG:25833");
    ASSERT_EQ(sone33.size(), egne.size()) << "cs2cs";
    ASSERT_NE(flyttet(egne, sone33), "");
    // Where the program's own road puts them; PROJ within a centimetre.
    const auto iArbeidssystemet = [&] {
        EXPECT_EQ(app->Dokument()->AntallFiler(), 2) << boksliste();
        EXPECT_EQ(flyttet(sone33, alleKoordinater(*app->Dokument()), 0.01), "");
        EXPECT_EQ(app->Dokument()->LagAdmin().HentKoordsys(), 23);
    };
    ASSERT_TRUE(SpillMakro(mappe / "oppsett.MKO", oppsettLinjer));
    ASSERT_EQ(HentOppsett()->BrukArbeidskoordsys, 1);
    iArbeidssystemet();
    EXPECT_TRUE(avslutt());

    struct Tilfelle {
        const char* navn;
        bool osloVedStart;
        uint32_t kommando; // Fil > Forrige > ...; 0: Fil > Oppsett with the index folder
        bool osloIDialogen, fjordenAlene;
    };
    const Tilfelle tilfeller[] = {
        {"Oppsett in this run, then the files", false, 0, true, true},
        {"Innstillinger, then the files", false, 32779, true, true},
        {"Innstillinger with a file open", true, 32779, false, true},
        {"Base og innstillinger", false, 32780, false, false},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        start(t.osloVedStart ? std::vector<std::u16string>{UT_FraPath(oslo)} : std::vector<std::u16string>{},
              t.osloVedStart ? 1 : 0);
        EXPECT_EQ(HentOppsett()->BrukArbeidskoordsys, 0);
        EXPECT_FALSE(app->Dokument()->LagAdmin().BrukerFellesKoordsys());
        if (t.kommando) {
            KjorKommando(t.kommando);
            ASSERT_TRUE(SpinnTil([] { return HentOppsett()->BrukArbeidskoordsys == 1; }));
            ASSERT_TRUE(ventPaaMakro());
        } else {
            ASSERT_TRUE(
                SpillMakro(mappe / "oppsett.MKO", oppsettLinjer + "..IDX-katalog \"" + idx.string() + "\"\r\n"));
            ASSERT_EQ(HentOppsett()->KatalogIdx, UT_FraPath(idx));
        }
        if (t.osloIDialogen) {
            ASSERT_TRUE(AapneMedFildialog(*app, mappe, "Oslo.sos"));
        }
        if (t.fjordenAlene) {
            ASSERT_TRUE(SpillMakro(mappe / "fjorden.MKO", fjordenLinjer));
        }
        ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 2 && LJ_Ledig(); })) << boksliste();
        iArbeidssystemet();
        for (const char* f : {"_idx_Oslo_sos", "_idx_Fjorden_sos"})
            EXPECT_TRUE(t.kommando != 0 || fs::exists(idx / f / "Adm.Idx")) << f;
        EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
        EXPECT_TRUE(avslutt());
    }
}

// One pair (east, north) by cs2cs from one EPSG system into another.
std::optional<std::pair<double, double>> iSystem(double ost, double nord, const char* fra, const char* til)
{
    const decltype(alleKoordinater(std::declval<CKovlaDoc&>())) en{{{u"", 0}, {{ost, nord}}}};
    const auto ut = iSystem(en, fra, til);
    if (ut.empty())
        return std::nullopt;
    return ut.begin()->second.front();
}

// The sample run (Hytter.gml in zone 33 transformed into the map's zone 32,
// Turkart.geojson read through GDAL), and a ZOZO file of zone 33 opened
// after it. A vertex of the fence that is an edge of the first pasture
// (whose ring refers to it) is moved in the map's zone, Red >
// Gruppeinformasjon then renames a hut, a trail and both pastures of the
// document (whose rings are references to the fences), a hut is moved and
// a new one made in the map's zone, and a value of the ZOZO file written
// with a key in small letters changes: each is taken with no word, and no
// group of the document shows an identity the base made up. The same edit of Turkart is
// refused at the dialog's OK with why, and so is a line added by Red >
// Hodet... to the document's head, whose dialog shows none of the work
// file's own lines. After the end the document differs from the sample by
// the names, the moved numbers of the hut and the fence and the new hut
// alone (cmp outside the numbers, the pastures' references as they were,
// the new hut on one line as the others), which lie where cs2cs puts them
// in zone 33, and GDAL reads the renamed hut and trail and the new hut, the
// hut where it stood (the pastures, whose references it does not resolve,
// aside); Turkart is byte for byte the sample's, and the ZOZO file differs
// by the value alone, its key as it was.
TEST_F(FilerBrukerveg, TransformertDokumentEndresBareDerBrukerenEndrerDet)
{
    const EksempelKopi eksempel(mappe);
    ASSERT_TRUE(eksempel.ok());
    const fs::path gml = mappe / "Hytter.gml", turkart = mappe / "Turkart.geojson", sone33 = mappe / "Sone33.sos";
    const std::string sone33Tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 23\r\n...ORIGO-NØ 0 0\r\n"
                                    "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 6656000 262000\r\n...MAX-NØ 6657000 264000\r\n"
                                    ".PUNKT 1:\r\n..OBJTYPE Hytte\r\n..navn \"B\"\r\n..NØ\r\n665650000 26300000\r\n.SLUTT\r\n";
    SkrivFil(sone33, sone33Tekst);
    start({}, 0);
    ASSERT_TRUE(OpenMakro({UT_FraPath(mappe / "Eksempel.MKO")}, HentHovedvinduHandle()));
    ASSERT_TRUE(ventPaaMakro());
    ASSERT_TRUE(SpillMakro(mappe / "sone33.MKO", ".Fil/Datafil\r\n..Datafil \"" + sone33.string() + "\"\r\n"));
    ASSERT_EQ(app->Dokument()->AntallFiler(), 6) << boksliste();
    // A document of geographic positions of eight decimals beside them.
    const fs::path geo8 = mappe / "Varder.gml";
    const std::string geo8Tekst =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\" "
        "xmlns:app=\"http://example.org/varde\" gml:id=\"varder\">\n<gml:featureMember><app:Varde gml:id=\"v1\">"
        "<app:navn>Varden</app:navn><app:posisjon><gml:Point gml:id=\"vp1\" srsName=\"urn:ogc:def:crs:EPSG::4258\">"
        "<gml:pos>59.97805821 10.75057347</gml:pos></gml:Point></app:posisjon></app:Varde></gml:featureMember>\n"
        "</gml:FeatureCollection>\n";
    SkrivFil(geo8, geo8Tekst);
    ASSERT_TRUE(SpillMakro(mappe / "varder.MKO", ".Fil/Datafil\r\n..Datafil \"" + geo8.string() + "\"\r\n"));
    ASSERT_EQ(app->Dokument()->AntallFiler(), 7) << boksliste();
    // The document's group of the serial number in the program's base,
    // handed to gjor in the buffer.
    const auto iBasen = [&](int32_t snr, const std::function<void(CTirbo&)>& gjor) {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_FILADM* f = t.LC_FinnAapenFil(UT_FraPath(gml));
        ASSERT_NE(f, nullptr);
        const LC_BGR b{f, t.LI_GetSnr(f, snr)};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        gjor(t);
    };
    // The hut in the map's zone, where PROJ puts it.
    const auto hytte32 = iSystem(262928.54, 6656584.71, "EPSG:25833", "EPSG:25832");
    ASSERT_TRUE(hytte32) << "cs2cs";
    iBasen(1, [&](CTirbo& t) {
        double a = 0, n = 0;
        t.LC_GetTK(1, &a, &n);
        EXPECT_NEAR(a, hytte32->first, 0.01);
        EXPECT_NEAR(n, hytte32->second, 0.01);
    });

    // Red > Gruppeinformasjon on the group of the file with the serial
    // number, one text replaced; the dialog's text as it came.
    const auto ginfo = [&](const fs::path& fil, int32_t snr, std::u16string_view fra, std::u16string_view til) {
        std::u16string tekst;
        const bool ok = GaaTilSerienummer(UT_FraPath(fil), snr, u"Flytt til gruppe") &&
                        SpinnTil([] { return LJ_Ledig(); }) &&
                        KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
                            tekst = d.Tekst();
                            const size_t p = tekst.find(fra);
                            if (p == std::u16string::npos || fra.empty()) {
                                d.reject();
                                return;
                            }
                            d.SettTekst(tekst.substr(0, p) + std::u16string(til) + tekst.substr(p + fra.size()));
                            d.accept();
                        }) &&
                        SpinnTil([] { return LJ_Ledig(); });
        EXPECT_TRUE(ok) << UT_TilUtf8(fil.u16string()) << " " << snr;
        return tekst;
    };
    // Point pnr of the group with the serial number moved to a place given
    // in zone 33, put in the map's zone: where the map has it then.
    const auto flytt = [&](int32_t snr, int32_t pnr, const std::pair<double, double>& sone33) {
        const auto kart = iSystem(sone33.first, sone33.second, "EPSG:25833", "EPSG:25832");
        EXPECT_TRUE(kart) << "cs2cs";
        EXPECT_TRUE(GaaTilSerienummer(UT_FraPath(gml), snr, u"Flytt til gruppe"));
        EXPECT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        if (kart)
            iBasen(snr, [&](CTirbo& t) {
                t.LC_PutTK(pnr, kart->first, kart->second);
                EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
            });
        return kart;
    };
    // The fence k2's second vertex.
    const auto gjerde32 = flytt(9, 2, {262655.68, 6656369.21});
    ASSERT_TRUE(gjerde32);
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
    struct Navn {
        int32_t snr;
        const char16_t* navn;
    };
    const Navn navn[] = {{1, u"Kikutstua"}, {4, u"Sti 1"}, {11, u"Beite 1"}, {12, u"Beite 2"}};
    for (const Navn& n : navn) {
        const std::u16string linje = u"..navn \"" + std::u16string(n.navn) + u"\"";
        const std::u16string tekst = ginfo(gml, n.snr, linje, u"..navn \"" + std::u16string(n.navn) + u" nord\"");
        EXPECT_NE(tekst.find(linje), std::u16string::npos);
        // The document's features are identified as it identifies them.
        EXPECT_EQ(tekst.find(u"..IDENT"), std::u16string::npos) << plat::toUtf8(tekst);
        EXPECT_TRUE(bokser.Bokser().empty()) << plat::toUtf8(n.navn) << boksliste();
    }
    // Sinober.
    const auto flyttet32 = flytt(2, 1, {262968.67, 6656522.78});
    ASSERT_TRUE(flyttet32);
    // The cairn moved 1.5 m east and 2.25 m north in the map's zone.
    EXPECT_TRUE(GaaTilSerienummer(UT_FraPath(geo8), 1, u"Flytt til gruppe"));
    EXPECT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    std::pair<double, double> varde32{};
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_FILADM* f = t.LC_FinnAapenFil(UT_FraPath(geo8));
        ASSERT_NE(f, nullptr);
        const LC_BGR b{f, t.LI_GetSnr(f, 1)};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_GetTK(1, &varde32.first, &varde32.second);
        varde32.first += 1.5;
        varde32.second += 2.25;
        t.LC_PutTK(1, varde32.first, varde32.second);
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
    }
    // A new hut at a place given in zone 33, made in the map's zone.
    const auto ny33 = std::pair{263000.0, 6656600.0};
    const auto ny32 = iSystem(ny33.first, ny33.second, "EPSG:25833", "EPSG:25832");
    ASSERT_TRUE(ny32) << "cs2cs";
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_BGR ny{};
        int32_t snr = 0;
        ASSERT_GE(t.LC_NyGr(t.LC_FinnAapenFil(UT_FraPath(gml)), u".PUNKT", &ny, &snr), 0);
        t.LC_PutGi(t.LC_AppGiL(), u"..OBJTYPE Hytte");
        t.LC_PutGi(t.LC_AppGiL(), u"..navn \"Ny\"");
        t.LC_AppKoL(1);
        t.LC_PutTK(1, ny32->first, ny32->second);
        EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
    }
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
    // The key in small letters, its value changed.
    ginfo(sone33, 1, u"..navn \"B\"", u"..navn \"C\"");
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();

    // Turkart's trail renamed: refused at OK, and the group as the file has it.
    ginfo(turkart, 1, u"..NAVN \"Sti 1 øst\"", u"..NAVN \"Sti 1 vest\"");
    std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), 1u) << boksliste();
    // Why first, in the user's words: the file is one the program does not
    // write (the user may well write it).
    EXPECT_EQ(b[0].rfind(UT_FraPath(turkart) + u" er lest inn gjennom GDAL/OGR, og programmet skriver ikke slike filer.",
                         0),
              0u)
        << boksliste();
    EXPECT_EQ(b[0].find(u"skriveaksess"), std::u16string::npos) << boksliste();
    EXPECT_NE(b[0].find(u"er ikke lagret; gruppen er som i filen."), std::u16string::npos) << boksliste();
    EXPECT_NE(ginfo(turkart, 1, u"", u"").find(u"..NAVN \"Sti 1 øst\""), std::u16string::npos);

    // The document's head: none of the work file's own lines to see, and a
    // line added refused at OK.
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(gml), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    std::u16string hode;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedHode>(*app, 32812, [&](dlgRedHode& d) {
        hode = d.Tekst();
        d.SettTekst(hode + u"\r\n..EIER \"Oss\"");
        d.accept();
    }));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_NE(hode.find(u"...KOORDSYS 23"), std::u16string::npos) << plat::toUtf8(hode);
    for (const char16_t* egen : {u"..GML-KILDE", u"..XML", u"xmlns"})
        EXPECT_EQ(hode.find(egen), std::u16string::npos) << plat::toUtf8(hode);
    b = tekster();
    ASSERT_EQ(b.size(), 2u) << boksliste();
    EXPECT_NE(b[1].find(UT_FraPath(gml) + u": dokumentet har ingen plass til hodelinjen ..EIER \"Oss\""),
              std::u16string::npos)
        << boksliste();
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedHode>(*app, 32812, [&](dlgRedHode& d) {
        EXPECT_EQ(d.Tekst(), hode);
        d.reject();
    }));
    EXPECT_TRUE(avslutt());

    // The names and the moved numbers; cmp outside them.
    std::string ventet = LesFil(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml");
    for (const Navn& n : navn) {
        const std::string fra = ">" + plat::toUtf8(n.navn) + "<";
        ventet.replace(ventet.find(fra), fra.size(), ">" + plat::toUtf8(n.navn) + " nord<");
    }
    const std::string skrevet = LesFil(gml);
    std::string utenom = skrevet;
    // The moved pair that stands at fra in the document (its text then put
    // back as the sample has it) lies where cs2cs puts the map's point in
    // zone 33: the program's own transformation and PROJ within a centimetre.
    const auto sjekkFlyttet = [&](size_t fra, const std::pair<double, double>& kart, const std::string& som) {
        ASSERT_NE(fra, std::string::npos) << skrevet;
        const size_t blank = skrevet.find(' ', fra);
        const size_t slutt = skrevet.find_first_of(" <", blank + 1);
        const std::string tall = skrevet.substr(fra, slutt - fra);
        const auto ost = plat::parseDouble(tall.substr(0, blank - fra));
        const auto nord = plat::parseDouble(tall.substr(blank - fra + 1));
        ASSERT_TRUE(ost && nord) << tall;
        const auto tilbake = iSystem(kart.first, kart.second, "EPSG:25832", "EPSG:25833");
        ASSERT_TRUE(tilbake) << "cs2cs";
        EXPECT_NEAR(*ost, tilbake->first, 0.01) << tall;
        EXPECT_NEAR(*nord, tilbake->second, 0.01) << tall;
        utenom.replace(fra, tall.size(), som);
    };
    // The new hut is the last feature, in the form of the huts: on one line,
    // in the document's system and numbers, its ids the next of the huts',
    // with nothing the base made up (its geometry names no system, as
    // theirs name none).
    const std::string nyHytte = "<gml:featureMember><app:Hytte gml:id=\"h4\"><app:navn>Ny</app:navn>"
                                "<app:posisjon><gml:Point gml:id=\"hp4\">"
                                "<gml:pos>";
    const size_t nyFra = skrevet.find(nyHytte);
    ASSERT_NE(nyFra, std::string::npos) << skrevet;
    EXPECT_EQ(skrevet.find("IDENT"), std::string::npos) << skrevet;
    ventet.insert(ventet.rfind("</gml:FeatureCollection>"),
                  nyHytte + "263000.00 6656600.00</gml:pos></gml:Point></app:posisjon></app:Hytte></gml:featureMember>\n");
    // What moved is put back from the end: the places before stay.
    sjekkFlyttet(nyFra + nyHytte.size(), *ny32, "263000.00 6656600.00");
    const std::string gjerdeFor = "<gml:posList>262856.97 6656350.09 ";
    sjekkFlyttet(skrevet.find(gjerdeFor) + gjerdeFor.size(), *gjerde32, "262657.68 6656368.21");
    sjekkFlyttet(skrevet.find("<gml:pos>", skrevet.find("<app:navn>Sinober</app:navn>")) + 9, *flyttet32,
                 "262963.42 6656526.28");
    SkrivFil(mappe / "utenom.gml", utenom);
    SkrivFil(mappe / "ventet.gml", ventet);
    QProcess cmp;
    cmp.start(QStringLiteral("cmp"), {QString::fromStdString((mappe / "ventet.gml").string()),
                                      QString::fromStdString((mappe / "utenom.gml").string())});
    ASSERT_TRUE(cmp.waitForFinished(60000));
    EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAllStandardOutput().toStdString() << skrevet;
    QProcess ogr;
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QString::fromStdString(gml.string())});
    ASSERT_TRUE(ogr.waitForFinished(60000));
    const std::string info = ogr.readAllStandardOutput().toStdString();
    EXPECT_NE(info.find("navn (String) = Kikutstua nord"), std::string::npos) << info;
    EXPECT_NE(info.find("POINT (262928.54 6656584.71)"), std::string::npos) << info;
    EXPECT_NE(info.find("navn (String) = Sti 1 nord"), std::string::npos) << info;
    EXPECT_NE(info.find("navn (String) = Ny"), std::string::npos) << info;
    EXPECT_EQ(LesFil(turkart), LesFil(fs::path(KOVLA_EKSEMPEL) / "Turkart.geojson"));
    // The cairn's moved pair has the document's eight decimals and lies
    // where cs2cs puts the map's point (a centimetre is 1e-7 degrees and
    // less: the work file's unit of old, a millionth, was ten of them), not
    // at a millionth with zeros after it; every other byte is the
    // document's, and GDAL reads the point there.
    {
        const std::string v = LesFil(geo8);
        const size_t fra = v.find("<gml:pos>") + 9, til = v.find("</gml:pos>");
        ASSERT_TRUE(fra != std::string::npos + 9 && til != std::string::npos && til > fra) << v;
        EXPECT_EQ(v.substr(0, fra) + v.substr(til), geo8Tekst.substr(0, geo8Tekst.find("<gml:pos>") + 9) +
                                                       geo8Tekst.substr(geo8Tekst.find("</gml:pos>")));
        const std::string tall = v.substr(fra, til - fra);
        const size_t blank = tall.find(' ');
        ASSERT_NE(blank, std::string::npos) << tall;
        const std::string bredde = tall.substr(0, blank), lengde = tall.substr(blank + 1);
        for (const std::string& x : {bredde, lengde})
            EXPECT_EQ(x.size() - x.find('.') - 1, 8u) << tall;
        QProcess cs;
        cs.start(QStringLiteral("cs2cs"), {QStringLiteral("-f"), QStringLiteral("%.10f"), QStringLiteral("EPSG:25832"),
                                           QStringLiteral("EPSG:4258")});
        ASSERT_TRUE(cs.waitForStarted(-1));
        const std::string inn = plat::formatFixed(varde32.first, 4) + " " + plat::formatFixed(varde32.second, 4) + "\n";
        cs.write(inn.data(), static_cast<qint64>(inn.size()));
        cs.closeWriteChannel();
        ASSERT_TRUE(cs.waitForFinished(-1));
        const QList<QByteArray> ord = cs.readAllStandardOutput().simplified().split(' ');
        ASSERT_GE(ord.size(), 2);
        const auto b = plat::parseDouble(ord[0].toStdString()), l = plat::parseDouble(ord[1].toStdString());
        const auto sb = plat::parseDouble(bredde), sl = plat::parseDouble(lengde);
        ASSERT_TRUE(b && l && sb && sl) << tall;
        EXPECT_NEAR(*sb, *b, 1e-7) << tall;
        EXPECT_NEAR(*sl, *l, 2e-7) << tall;
        // Rounded to a millionth, each would end in two zeros.
        for (const std::string& x : {bredde, lengde})
            EXPECT_NE(x.substr(x.size() - 2), "00") << tall;
        QProcess info;
        info.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-oo"),
                                               QStringLiteral("WRITE_GFS=NO"), QString::fromStdString(geo8.string())});
        ASSERT_TRUE(info.waitForFinished(60000));
        const std::string i = info.readAllStandardOutput().toStdString();
        const size_t punkt = i.find("POINT (");
        ASSERT_NE(punkt, std::string::npos) << i;
        const size_t mellom = i.find(' ', punkt + 7), slutt = i.find(')', punkt);
        const auto gl = plat::parseDouble(i.substr(punkt + 7, mellom - punkt - 7));
        const auto gb = plat::parseDouble(i.substr(mellom + 1, slutt - mellom - 1));
        ASSERT_TRUE(gl && gb) << i;
        EXPECT_NEAR(*gl, *sl, 1e-9) << i;
        EXPECT_NEAR(*gb, *sb, 1e-9) << i;
        EXPECT_NE(i.find("navn (String) = Varden"), std::string::npos) << i;
    }
    std::string sone33Ventet = sone33Tekst;
    sone33Ventet.replace(sone33Ventet.find("..navn \"B\""), 10, "..navn \"C\"");
    EXPECT_EQ(LesFil(sone33), sone33Ventet);
    EXPECT_EQ(tekster().size(), 2u) << boksliste();
}

// The sample run with a ZOZO file and a GML document of zone 33 beside the
// sample's files, far north and east of the map's zone 32 (north of
// 7,600,000 and east of 600,000, where the transformation library's round
// trip between the zones is a few millimetres off): Red > Gruppeinformasjon
// renames the road of each and adds a property, three times, and the
// program ends. Each file differs from the one before by those lines alone
// (cmp of the whole file with the one expected; the document's new
// properties taken out), and GDAL reads the road with its name and
// properties at the numbers it had.
TEST_F(FilerBrukerveg, TransformertLangtUteEndresBareDerBrukerenEndrerDet)
{
    const EksempelKopi eksempel(mappe);
    ASSERT_TRUE(eksempel.ok());
    const fs::path sos = mappe / "Nordvegen.sos", gml = mappe / "Nordvegen.gml";
    const std::string sosTekst =
        ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 23\r\n...ORIGO-NØ 7600000 600000\r\n"
        "...ENHET 0.001\r\n..OMRÅDE\r\n...MIN-NØ 7600000 600000\r\n...MAX-NØ 7700000 700000\r\n"
        ".PUNKT 1:\r\n..OBJTYPE Fastmerke\r\n..NAVN \"Varden\"\r\n..NØH\r\n5000123 7000456 351200\r\n"
        ".KURVE 2:\r\n..OBJTYPE Veg\r\n..NAVN \"Nordvegen\"\r\n..NØ\r\n0 0\r\n10000 10000\r\n20000 20000\r\n"
        "61234567 87654321\r\n99999999 99999999\r\n.SLUTT\r\n";
    const std::string gmlTekst =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gml:FeatureCollection "
        "xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:app=\"http://example.org/nordvegen\" gml:id=\"nord\">\n"
        "<gml:featureMember><app:Veg gml:id=\"v1\"><app:navn>Nordvegen</app:navn><app:senterlinje><gml:LineString "
        "gml:id=\"vl1\" srsName=\"urn:ogc:def:crs:EPSG::25833\"><gml:posList>600000 7600000 600010 7600010 600020 "
        "7600020 687654.321 7661234.567 699999.999 7699999.999</gml:posList></gml:LineString></app:senterlinje>"
        "</app:Veg></gml:featureMember>\n"
        "<gml:featureMember><app:Fastmerke gml:id=\"f1\"><app:navn>Varden</app:navn><app:posisjon><gml:Point "
        "gml:id=\"fp1\" srsName=\"urn:ogc:def:crs:EPSG::25833\"><gml:pos>607000.456 7605000.123</gml:pos>"
        "</gml:Point></app:posisjon></app:Fastmerke></gml:featureMember>\n</gml:FeatureCollection>\n";
    SkrivFil(sos, sosTekst);
    SkrivFil(gml, gmlTekst);
    start({}, 0);
    ASSERT_TRUE(OpenMakro({UT_FraPath(mappe / "Eksempel.MKO")}, HentHovedvinduHandle()));
    ASSERT_TRUE(ventPaaMakro());
    ASSERT_TRUE(SpillMakro(mappe / "nord.MKO", ".Fil/Datafil\r\n..Datafil \"" + sos.string() +
                                                   "\"\r\n.Fil/Datafil\r\n..Datafil \"" + gml.string() + "\"\r\n"));
    ASSERT_EQ(app->Dokument()->AntallFiler(), 7) << boksliste();
    // Red > Gruppeinformasjon on the road: the name's line replaced, a line
    // added at the end.
    const auto ginfo = [&](const fs::path& fil, int32_t snr, const std::u16string& fra, const std::u16string& til,
                           const std::u16string& ny) {
        const bool ok = GaaTilSerienummer(UT_FraPath(fil), snr, u"Flytt til gruppe") &&
                        SpinnTil([] { return LJ_Ledig(); }) &&
                        KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
                            std::u16string tekst = d.Tekst();
                            const size_t p = tekst.find(fra);
                            EXPECT_NE(p, std::u16string::npos) << plat::toUtf8(tekst);
                            if (p == std::u16string::npos) {
                                d.reject();
                                return;
                            }
                            tekst.replace(p, fra.size(), til);
                            d.SettTekst(tekst + u"\r\n" + ny);
                            d.accept();
                        }) &&
                        SpinnTil([] { return LJ_Ledig(); });
        EXPECT_TRUE(ok) << fil.string();
        EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
    };
    const char16_t* const nye[] = {u"EIER \"Oss\"", u"MERKNAD \"Ny\"", u"KILDE \"Kart\""};
    std::u16string navn = u"Nordvegen";
    for (int runde = 1; runde <= 3; ++runde) {
        const std::u16string neste = u"Nordvegen " + std::u16string(1, static_cast<char16_t>(u'0' + runde));
        ginfo(sos, 2, u"..NAVN \"" + navn + u"\"", u"..NAVN \"" + neste + u"\"", u".." + std::u16string(nye[runde - 1]));
        std::u16string liten = nye[runde - 1];
        std::transform(liten.begin(), liten.begin() + static_cast<ptrdiff_t>(liten.find(u' ')), liten.begin(),
                       [](char16_t c) { return static_cast<char16_t>(c - u'A' + u'a'); });
        ginfo(gml, 1, u"..navn \"" + navn + u"\"", u"..navn \"" + neste + u"\"", u".." + liten);
        navn = neste;
    }
    EXPECT_TRUE(avslutt());

    // The ZOZO file: the road, the last group, grew in place.
    std::string ventet = sosTekst;
    const std::string veg = "..NAVN \"Nordvegen\"\r\n";
    ventet.replace(ventet.find(veg), veg.size(),
                   "..NAVN \"Nordvegen 3\"\r\n..EIER \"Oss\"\r\n..MERKNAD \"Ny\"\r\n..KILDE \"Kart\"\r\n");
    const auto cmp = [&](const std::string& a, const std::string& b, const std::string& navn) {
        SkrivFil(mappe / (navn + ".ventet"), a);
        SkrivFil(mappe / (navn + ".skrevet"), b);
        QProcess p;
        p.start(QStringLiteral("cmp"), {QString::fromStdString((mappe / (navn + ".ventet")).string()),
                                        QString::fromStdString((mappe / (navn + ".skrevet")).string())});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << b;
    };
    cmp(ventet, LesFil(sos), "sos");

    // The document: its name, and nothing else once the new properties are
    // taken out.
    const std::string skrevet = LesFil(gml);
    std::string utenom = skrevet;
    for (const char* e : {"<app:eier>Oss</app:eier>", "<app:merknad>Ny</app:merknad>", "<app:kilde>Kart</app:kilde>"}) {
        const size_t p = utenom.find(e);
        ASSERT_NE(p, std::string::npos) << e << skrevet;
        utenom.erase(p, std::string(e).size());
    }
    std::string gmlVentet = gmlTekst;
    gmlVentet.replace(gmlVentet.find(">Nordvegen<"), 11, ">Nordvegen 3<");
    cmp(gmlVentet, utenom, "gml");
    QProcess ogr;
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QString::fromStdString(gml.string())});
    ASSERT_TRUE(ogr.waitForFinished(60000));
    const std::string info = ogr.readAllStandardOutput().toStdString();
    for (const char* f : {"navn (String) = Nordvegen 3", "eier (String) = Oss", "merknad (String) = Ny",
                          "kilde (String) = Kart",
                          "LINESTRING (600000 7600000,600010 7600010,600020 7600020,687654.321 7661234.567,"
                          "699999.999 7699999.999)",
                          "POINT (607000.456 7605000.123)"})
        EXPECT_NE(info.find(f), std::string::npos) << f << "\n" << info;
}

// Red > Hodet... and Red > GINFO... on UTF-8 files with and without the
// byte-order mark, with CR LF and LF: only the edited text differs, and the
// group that grew is written at the end with filler in its old place.
TEST_F(FilerBrukerveg, HodeOgGinfoEndrerBareTekstenSomEndres)
{
    for (const bool bom : {false, true}) {
        for (const std::string eol : {"\r\n", "\n"}) {
            const std::string hvor = std::string(bom ? "BOM " : "") + (eol == "\n" ? "LF" : "CR LF");
            std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                                "...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n"
                                "...MAX-NØ 1000 1000\r\n..INFO \"første\"\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n"
                                "..NØ\r\n10000 10000\r\n90000 90000\r\n.PUNKT 2:\r\n..OBJTYPE Testpunkt\r\n"
                                "..NØ\r\n50000 50000\r\n.SLUTT\r\n";
            if (eol == "\n")
                tekst.erase(std::remove(tekst.begin(), tekst.end(), '\r'), tekst.end());
            if (bom)
                tekst.insert(0, "\xEF\xBB\xBF");
            const fs::path fil = mappe / "red.sos";
            SkrivFil(fil, tekst);
            start({UT_FraPath(fil)}, 1);
            ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 1, u"Flytt til gruppe")) << hvor;
            ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));

            // The head: a text of the same length in place.
            ASSERT_TRUE(KjorKommandoMedDialog<dlgRedHode>(*app, 32812, [](dlgRedHode& d) {
                std::u16string t = d.Tekst();
                const size_t p = t.find(u"første");
                EXPECT_NE(p, std::u16string::npos);
                if (p != std::u16string::npos)
                    t.replace(p, 6, u"andreå");
                d.SettTekst(t);
                d.accept();
            })) << hvor;
            std::string vent = tekst;
            vent.replace(vent.find("første"), std::string("første").size(), "andreå");
            EXPECT_EQ(LesFil(fil), vent) << hvor;

            // The curve's GINFO, longer.
            ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [](dlgRedGinfo& d) {
                d.SettTekst(d.Tekst() + u"\r\n..NAVN \"Ålesundsvegen\"");
                d.accept();
            })) << hvor;
            EXPECT_TRUE(avslutt());
            const std::string ut = LesFil(fil);
            const size_t kurve = vent.find(".KURVE 1:"), punkt = vent.find(".PUNKT 2:"), slutt = vent.find(".SLUTT");
            EXPECT_EQ(ut.substr(0, kurve), vent.substr(0, kurve)) << hvor;
            const std::string fyll = ut.substr(kurve, punkt - kurve);
            EXPECT_EQ(fyll.find_first_not_of("! " + eol), std::string::npos) << hvor << fyll;
            EXPECT_EQ(ut.substr(punkt, slutt - punkt), vent.substr(punkt, slutt - punkt)) << hvor;
            EXPECT_NE(ut.find(".KURVE 1:" + eol + "..OBJTYPE Veg" + eol + "..NAVN \"Ålesundsvegen\"" + eol + "..NØ" +
                                  eol + "10000 10000" + eol + "90000 90000" + eol,
                              punkt),
                      std::string::npos)
                << hvor << ut;
            EXPECT_EQ(ut.find('\r') == std::string::npos, eol == "\n") << hvor;
            EXPECT_EQ(ut.rfind("\xEF\xBB\xBF", 0) == 0, bom) << hvor;
            EXPECT_TRUE(bokser.Bokser().empty()) << hvor << boksliste();
        }
    }
}

// Red > Hodet... on a head whose area lines have two blanks after their
// keys, as the program writes them, and other lines with two blanks too,
// the head followed by the "!" lines that give it room to grow: one comment
// line added, and after the program's end the file differs from the file
// before only by that line, as diff sees them without the "!" lines (the
// room the comment took).
TEST_F(FilerBrukerveg, HodetMedEnMerknadLagtTilEndrerBareDenLinjen)
{
    const std::string rom = std::string(44, '!') + "\r\n";
    const std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS  22\r\n"
                              "...ORIGO-NØ  6642000  596000\r\n...ENHET  0.01\r\n..OMRÅDE\r\n"
                              "...MIN-NØ  6642999  596999\r\n...MAX-NØ  6643999  597999\r\n"
                              "..INFO  \"første\"\r\n" + rom + rom + rom +
                              ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n110000 110000\r\n190000 190000\r\n.SLUTT\r\n";
    const fs::path fil = mappe / "hode.sos";
    SkrivFil(fil, tekst);
    start({UT_FraPath(fil)}, 1);
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedHode>(*app, 32812, [](dlgRedHode& d) {
        d.SettTekst(d.Tekst() + u"\r\n!Kontrollert mot kartet");
        d.accept();
    }));
    EXPECT_TRUE(avslutt());
    const std::string etter = LesFil(fil);
    EXPECT_EQ(etter.size(), tekst.size()) << etter;
    // The two texts without their lines of "!" only.
    const auto utenRom = [](const std::string& t, const fs::path& ut) {
        std::string r;
        for (size_t a = 0; a < t.size();) {
            const size_t b = std::min(t.find('\n', a), t.size() - 1) + 1;
            const std::string l = t.substr(a, b - a);
            if (l.find_first_not_of("!\r\n") != std::string::npos)
                r += l;
            a = b;
        }
        SkrivFil(ut, r);
    };
    utenRom(tekst, mappe / "for.txt");
    utenRom(etter, mappe / "etter.txt");
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QString::fromStdString((mappe / "for.txt").string()),
                                        QString::fromStdString((mappe / "etter.txt").string())});
    ASSERT_TRUE(diff.waitForFinished(30000));
    EXPECT_EQ(diff.readAllStandardOutput().toStdString(), "10a11\n> !Kontrollert mot kartet\r\n") << etter;
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Red > Hodet... whose write the file cannot take (the disk full at the
// first write of it): the user is told that the change was not saved, the
// file is byte for byte as it was, and the head is shown as the file has it;
// the same edit once there is room lands.
TEST_F(FilerBrukerveg, SkrivingSomFeilerSierFraOgViserGruppenSomIFilen)
{
    const std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                              "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n"
                              "..INFO \"første\"\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000\r\n"
                              "90000 90000\r\n.SLUTT\r\n";
    const fs::path fil = mappe / "full.sos";
    SkrivFil(fil, tekst);
    start({UT_FraPath(fil)}, 1);
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fil), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    auto endreHodet = [&] {
        return KjorKommandoMedDialog<dlgRedHode>(*app, 32812, [](dlgRedHode& d) {
            std::u16string t = d.Tekst();
            const size_t p = t.find(u"første");
            if (p != std::u16string::npos)
                t.replace(p, 6, u"andreå");
            d.SettTekst(t);
            d.accept();
        });
    };
    const size_t for_ = bokser.Bokser().size();
    UT_SettSkrivefeil({1, UT_STEG_SKRIV, false, ENOSPC});
    ASSERT_TRUE(endreHodet());
    UT_SettSkrivefeil({});
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_EQ(LesFil(fil), tekst);
    const std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), for_ + 1) << boksliste();
    // That the change was not saved, once.
    constexpr std::u16string_view ikkeLagret = u"endringen er ikke lagret";
    const size_t ikke = b.back().find(ikkeLagret);
    EXPECT_NE(ikke, std::u16string::npos) << boksliste();
    EXPECT_EQ(b.back().find(u"ikke lagret", ikke + ikkeLagret.size()), std::u16string::npos) << boksliste();
    EXPECT_NE(b.back().find(UT_FraPath(fil)), std::u16string::npos) << boksliste();
    // The file base's reason, in its words.
    EXPECT_NE(b.back().find(u"Skriving til " + UT_FraPath(fil) + u" feilet ("), std::u16string::npos) << boksliste();
    // The head as the file has it.
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedHode>(*app, 32812, [](dlgRedHode& d) {
        EXPECT_NE(d.Tekst().find(u"første"), std::u16string::npos) << plat::toUtf8(d.Tekst());
        EXPECT_EQ(d.Tekst().find(u"andreå"), std::u16string::npos) << plat::toUtf8(d.Tekst());
        d.reject();
    }));
    ASSERT_TRUE(endreHodet());
    EXPECT_TRUE(avslutt());
    std::string vent = tekst;
    vent.replace(vent.find("første"), std::string("første").size(), "andreå");
    EXPECT_EQ(LesFil(fil), vent);
}

// Flate > 6Feil moving the representation points of 40 squares into them,
// a job that writes a group a surface: the fifth write of it failing (the
// disk full) is told once and the file is byte for byte as it was, none of
// the surfaces before it kept (they are one write); run again, the file is
// what the same job gives writing one group at a time (on a copy, through the
// library with a portion of one byte), as cmp sees it.
TEST_F(FilerBrukerveg, RepPunktJobbSkriverSamletOgSierFraEnGang)
{
    std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                        "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 10000 200000\r\n";
    for (int i = 0; i < 40; ++i) {
        const std::string e = std::to_string(3000 * i), e2 = std::to_string(3000 * i + 1000);
        const std::string k = std::to_string(2 * i + 1);
        tekst += ".KURVE " + k + ":\r\n..OBJTYPE Grense\r\n..NØ\r\n0 " + e + " ...KP 1\r\n..NØ\r\n1000 " + e +
                 "\r\n1000 " + e2 + "\r\n0 " + e2 + "\r\n..NØ\r\n0 " + e + " ...KP 1\r\n";
        tekst += ".FLATE " + std::to_string(2 * i + 2) + ":\r\n..OBJTYPE Omr\r\n..REF :" + k + "\r\n..NØ\r\n2000 " +
                 std::to_string(3000 * i + 500) + "\r\n";
    }
    tekst += ".SLUTT\r\n";
    const fs::path fil = mappe / "flater.sos";
    SkrivFil(fil, tekst);
    fs::create_directories(mappe / "enOgEn");
    const fs::path kopi = mappe / "enOgEn" / "flater.sos";
    SkrivFil(kopi, tekst);
    {
        CTirbo t;
        t.LC_OpenBase();
        t.LC_SetJobbPorsjon(1);
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(UT_FraPath(kopi), LC_IDX_BYGG, 0, &f, &status));
        FK_KONTEKST k;
        FK_FEILVISNING v;
        ASSERT_EQ(FK_RepPunktUtenfor(t, k, v, false, true), 40);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
    ASSERT_NE(LesFil(kopi), tekst);

    start({UT_FraPath(fil)}, 1);
    auto rett = [&] {
        return KjorKommandoMedDialog<dlgPolRepFeil>(*app, 33359, [](dlgPolRepFeil& d) {
            kontroll<QCheckBox>(d, 13624)->setChecked(true);
            d.accept();
        });
    };
    const size_t foer = bokser.Bokser().size();
    UT_SettSkrivefeil({5, UT_STEG_SKRIV, false, ENOSPC});
    ASSERT_TRUE(rett());
    UT_SettSkrivefeil({});
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_EQ(LesFil(fil), tekst);
    const std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), foer + 1) << boksliste();
    const size_t ikke = b.back().find(u"ikke lagret");
    EXPECT_NE(ikke, std::u16string::npos) << boksliste();
    EXPECT_EQ(b.back().find(u"ikke lagret", ikke + 1), std::u16string::npos) << "said twice: " << boksliste();
    EXPECT_NE(b.back().find(UT_FraPath(fil)), std::u16string::npos) << boksliste();

    ASSERT_TRUE(rett());
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_EQ(tekster().size(), foer + 1) << boksliste();
    const std::string cmp = "cmp -s '" + fil.string() + "' '" + kopi.string() + "'";
    EXPECT_EQ(std::system(cmp.c_str()), 0) << LesFil(fil);
    EXPECT_TRUE(avslutt());
    EXPECT_EQ(LesFil(fil), LesFil(kopi));
}

// A head without ..OMRÅDE: one message, naming the file, at each open (a
// new index or a kept one); the file lies where its groups are.
TEST_F(FilerBrukerveg, HodeUtenOmraadeGirEnMeldingMedFilnavnet)
{
    const fs::path fil = mappe / "utenomr.sos";
    SkrivFil(fil, ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                  "...ENHET 0.01\r\n.KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000\r\n90000 90000\r\n.SLUTT\r\n");
    for (int runde = 0; runde < 2; ++runde) {
        const size_t for_ = bokser.Bokser().size();
        start({UT_FraPath(fil)}, 1);
        const std::vector<std::u16string> b = tekster();
        ASSERT_EQ(b.size(), for_ + 1) << runde << "\n" << boksliste();
        EXPECT_EQ(b.back(), u"..OMRÅDE mangler i filhodet på filen:" + UT_FraPath(fil)) << runde;
        double o[4] = {};
        {
            auto lock = app->Dokument()->LaasBaser();
            ASSERT_TRUE(app->Dokument()->Forgrunn().LC_GetBaseOmr(&o[0], &o[1], &o[2], &o[3]));
        }
        EXPECT_NEAR(o[0], 100.0, 1.0) << runde;
        EXPECT_NEAR(o[3], 900.0, 1.0) << runde;
        AvsluttProgram(app);
    }
}

// Point clouds without a coordinate-system record beside a ZOZO file: the
// transformation that cannot be made is logged once for each cloud, not
// once for each point, and no box comes.
TEST_F(FilerBrukerveg, PunktskyUtenKoordinatsystemLoggesEnGangPerFil)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    std::string las = LesFil(fs::path(KOVLA_EKSEMPEL) / "Punktsky.las");
    const size_t p = las.find("LASF_Projection");
    ASSERT_NE(p, std::string::npos);
    // The record is there, but of a kind no reader takes for the system.
    las.replace(p, 15, "Egen_posttype__");
    const fs::path sky[2] = {mappe / "sky1.las", mappe / "sky2.las"};
    for (const fs::path& f : sky)
        SkrivFil(f, las);
    start({UT_FraPath(oslo), UT_FraPath(sky[0]), UT_FraPath(sky[1])}, 3);
    KjorKommando(32839);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    AvsluttProgram(app);
    const std::string l = logg();
    std::vector<size_t> treff;
    for (size_t i = l.find("Feil ved bruk av RVTRANS"); i != std::string::npos;
         i = l.find("Feil ved bruk av RVTRANS", i + 1))
        treff.push_back(i);
    ASSERT_EQ(treff.size(), 2u) << l.substr(0, 4000);
    // Each line says what the file lacks, right before naming the file.
    for (const fs::path& f : sky)
        EXPECT_NE(l.find("ingen GeoTIFF-nøkler eller WKT-post, \"LASF_Projection\"), så KOORDSYS er 0 og punktene "
                         "blir ikke transformert.\n(" +
                         f.string() + "; videre feil med samme nummer i filen logges ikke)\n"),
                  std::string::npos)
            << l.substr(0, 4000);
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// A macro and a data file on one command line: nothing runs, and a box
// says why and which names were which, where the user once saw an empty
// window.
TEST_F(FilerBrukerveg, MakroOgDatafilPaaKommandolinjenGirEnBoks)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path makro = mappe / "jobb.mko";
    SkrivFil(makro, ".Fil/Datafil\r\n..Datafil \"" + oslo.string() + "\"\r\n");
    start({UT_FraPath(makro), UT_FraPath(oslo)}, 0);
    ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); }));
    EXPECT_EQ(app->Dokument()->AntallFiler(), 0);
    const std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), 1u) << boksliste();
    EXPECT_NE(b[0].find(u"Ingenting er utført"), std::u16string::npos) << boksliste();
    EXPECT_NE(b[0].find(u"Makro- og prosjektfiler: \"" + UT_FraPath(makro) + u"\""), std::u16string::npos)
        << boksliste();
    EXPECT_NE(b[0].find(u"Andre: \"" + UT_FraPath(oslo) + u"\""), std::u16string::npos) << boksliste();
    // The run's log is whole at its end.
    AvsluttProgram(app);
    EXPECT_NE(logg().find("ingenting utføres"), std::string::npos) << logg();
}

// A macro that stops on a command it cannot run, named on the command line
// where the windows are seen: its stop is told in one box, as when the
// same macro is run from the menu, and the log says it too. The program
// stays for the user who saw it (its later exit is not run), and the exit
// code of a macro from the command line still says that it failed.
TEST_F(FilerBrukerveg, MakroPaaKommandolinjenSomStopperGirBoksSomFraMenyen)
{
    const fs::path makro = mappe / "stopper.mko";
    SkrivFil(makro, "KovlaVersjon >= L1.00\r\nUTFØR\r\n.Tegn/Sjikt\r\n.Fil/Avslutt\r\n");
    const std::u16string grunn =
        u"Kommando \"Tegn/Sjikt\" kan ikke kjøres i makro!\r\n\r\nMakro avbrytes!";
    for (const bool kommandolinjen : {true, false}) {
        SCOPED_TRACE(kommandolinjen ? "kommandolinjen" : "menyen");
        const size_t foer = bokser.Bokser().size();
        if (kommandolinjen) {
            start({UT_FraPath(makro)}, 0);
        } else {
            start({}, 0);
            StartMakrofil(UT_FraPath(makro), HentHovedvinduHandle());
        }
        ASSERT_TRUE(SpinnTil([] { return !MakroKjorer() && LJ_Ledig(); })) << logg();
        Spinn();
        const std::vector<Boks> b = bokser.Bokser();
        ASSERT_EQ(b.size() - foer, 1u) << boksliste();
        EXPECT_EQ(b[foer].type, plat::NotifyKind::Error);
        EXPECT_EQ(b[foer].tittel, u"KOVLA makro");
        EXPECT_EQ(b[foer].tekst, grunn);
        ASSERT_NE(app->Hovedvindu(), nullptr);
        EXPECT_FALSE(app->Hovedvindu()->Lukker());
        EXPECT_EQ(UbetjentFeil(), kommandolinjen);
        AvsluttProgram(app);
        // The run's log, whole at its end.
        const std::string l = logg();
        size_t antall = 0;
        const std::string linje = "Kommando \"Tegn/Sjikt\" kan ikke kjøres i makro!";
        for (size_t p = l.find(linje); p != std::string::npos; p = l.find(linje, p + 1))
            ++antall;
        EXPECT_EQ(antall, kommandolinjen ? 1u : 2u) << l;
        EXPECT_EQ(l.find("Makroen skulle avslutte programmet"), std::string::npos) << l;
    }
}

// A GML document whose schema imports schemas that cannot be had (no
// network): it opens without schema support, with a line in the log and no
// box, and the previous base brings it back with the ZOZO file.
TEST_F(FilerBrukerveg, ForrigeBaseMedGmlSomNevnerSkjemaerSomIkkeKanHentes)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path gml = LagGmlMedSkjemaerSomIkkeKanHentes(mappe);
    ASSERT_FALSE(gml.empty());

    start({UT_FraPath(oslo), UT_FraPath(gml)}, 2);
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
    EXPECT_TRUE(avslutt());
    EXPECT_NE(logg().find("Fortsetter uten skjemastøtte"), std::string::npos) << logg();

    start({}, 0);
    KjorKommando(32780);
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 2; })) << boksliste();
    ASSERT_TRUE(ventPaaMakro());
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
    EXPECT_EQ(logg().find("Makro avbrutt"), std::string::npos);
}

// A GML document whose schema lies on a server (here one on loopback): the
// opening fetches it and the GML schema it imports into the schema cache and
// reads the document with them, with no box and no line about going on
// without schema support.
TEST_F(FilerBrukerveg, GmlHenterSkjemaeneSineVedAapning)
{
    const fs::path rot = mappe / "tjener";
    fs::create_directories(rot / "gml");
    fs::create_directories(rot / "app");
    SkrivFil(rot / "gml" / "gml.xsd", R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:gml="http://www.opengis.net/gml/3.2"
  targetNamespace="http://www.opengis.net/gml/3.2" elementFormDefault="qualified">
  <attribute name="id" type="ID"/>
  <complexType name="AbstractGMLType" abstract="true"><attribute ref="gml:id" use="optional"/></complexType>
  <complexType name="AbstractFeatureType" abstract="true"><complexContent><extension base="gml:AbstractGMLType"/></complexContent></complexType>
  <element name="AbstractFeature" type="gml:AbstractFeatureType" abstract="true"/>
  <complexType name="PointPropertyType"><sequence><any processContents="skip"/></sequence></complexType>
  <complexType name="FeaturePropertyType"><sequence><element ref="gml:AbstractFeature"/></sequence></complexType>
  <element name="featureMember" type="gml:FeaturePropertyType"/>
  <complexType name="FeatureCollectionType"><complexContent><extension base="gml:AbstractFeatureType">
    <sequence><element ref="gml:featureMember" minOccurs="0" maxOccurs="unbounded"/></sequence>
  </extension></complexContent></complexType>
  <element name="FeatureCollection" type="gml:FeatureCollectionType" substitutionGroup="gml:AbstractFeature"/>
</schema>
)");
    QProcess tjener;
    tjener.setProcessChannelMode(QProcess::SeparateChannels);
    tjener.start(QStringLiteral(ZS_PYTHON3), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                             QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("--directory"), QString::fromStdString(rot.string())});
    std::string ut;
    ASSERT_TRUE(SpinnTil([&] {
        tjener.waitForReadyRead(50);
        ut += tjener.readAllStandardOutput().toStdString();
        return ut.find(" port ") != std::string::npos && ut.find(')') != std::string::npos;
    })) << ut;
    const size_t p = ut.find(" port ") + 6;
    const std::string base = "http://127.0.0.1:" + ut.substr(p, ut.find_first_not_of("0123456789", p) - p);
    SkrivFil(rot / "app" / "bygning.xsd", R"(<?xml version="1.0" encoding="UTF-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" xmlns:app="http://example.test/app"
  xmlns:gml="http://www.opengis.net/gml/3.2" targetNamespace="http://example.test/app" elementFormDefault="qualified">
  <import namespace="http://www.opengis.net/gml/3.2" schemaLocation=")" + base + R"(/gml/gml.xsd"/>
  <element name="Bygning" substitutionGroup="gml:AbstractFeature">
    <complexType><complexContent><extension base="gml:AbstractFeatureType"><sequence>
      <element name="navn" type="string"/><element name="etasjer" type="integer"/>
      <element name="posisjon" type="gml:PointPropertyType"/>
    </sequence></extension></complexContent></complexType>
  </element>
</schema>
)");
    const fs::path gml = mappe / "bygg.gml";
    SkrivFil(gml, R"(<?xml version="1.0" encoding="UTF-8"?>
<gml:FeatureCollection xmlns:gml="http://www.opengis.net/gml/3.2" xmlns:app="http://example.test/app"
  xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" gml:id="c"
  xsi:schemaLocation="http://example.test/app )" + base + R"(/app/bygning.xsd">
 <gml:featureMember><app:Bygning gml:id="b1"><app:navn>Rådhuset</app:navn><app:etasjer>4</app:etasjer>
  <app:posisjon><gml:Point srsName="urn:ogc:def:crs:EPSG::25833"><gml:pos>6600000 260000</gml:pos></gml:Point></app:posisjon>
 </app:Bygning></gml:featureMember>
</gml:FeatureCollection>
)");
    start({UT_FraPath(gml)}, 1);
    EXPECT_TRUE(fs::exists(mappe / "_idx_bygg_gml" / "bygg.fml"));
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
    avslutt();
    EXPECT_EQ(logg().find("Fortsetter uten skjemastøtte"), std::string::npos) << logg();
    tjener.terminate();
    tjener.waitForFinished(10000);
    const std::string foresporsler = tjener.readAllStandardError().toStdString();
    for (const char* sti : {"GET /app/bygning.xsd", "GET /gml/gml.xsd"})
        EXPECT_NE(foresporsler.find(sti), std::string::npos) << sti << "\n" << foresporsler;
}

// A GML document whose second feature's start tag has more attributes than
// a file of the base can take names for, opened from the command line: the
// opening stops before the parser scans that tag, with a box that names the
// element, its line and the limit; nothing of it is opened and the program
// goes on. The same document with as many as the limit opens.
TEST_F(FilerBrukerveg, GmlMedForMangeAttributterAvvisesMedGrunn)
{
    // n attributes, its gml:id among them.
    const auto dokument = [](int n) {
        std::string a;
        for (int i = 1; i < n; ++i)
            a += " a" + std::to_string(i) + "=\"1\"";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gml:FeatureCollection "
               "xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns:app=\"http://example.test/app\" gml:id=\"c\">\n"
               " <gml:featureMember><app:F gml:id=\"f1\"><app:navn>A</app:navn></app:F></gml:featureMember>\n"
               " <gml:featureMember><app:F gml:id=\"f2\"" + a + "><app:navn>B</app:navn>"
               "<app:posisjon><gml:Point srsName=\"urn:ogc:def:crs:EPSG::25833\"><gml:pos>6600000 260000</gml:pos>"
               "</gml:Point></app:posisjon></app:F></gml:featureMember>\n</gml:FeatureCollection>\n";
    };
    const fs::path gml = mappe / "mange.gml";
    SkrivFil(gml, dokument(458));
    start({UT_FraPath(gml)}, 0);
    const std::vector<std::u16string> b = tekster();
    const auto grunn = std::find_if(b.begin(), b.end(), [](const std::u16string& t) {
        return t.find(u"Elementet app:F har flere enn 457 attributter og navneromsdeklarasjoner, så mange navn som "
                      u"en fil i basen kan holde; dokumentet leses ikke\nLinje 4, kolonne 21") != std::u16string::npos;
    });
    EXPECT_NE(grunn, b.end()) << boksliste();
    EXPECT_EQ(app->Dokument()->AntallFiler(), 0);
    avslutt();

    const size_t bokserFoer = bokser.Bokser().size();
    SkrivFil(gml, dokument(457));
    start({UT_FraPath(gml)}, 1);
    EXPECT_EQ(bokser.Bokser().size(), bokserFoer) << boksliste();
    avslutt();
}

// A GML document GDAL wrote, one attribute changed in the program and the
// program ended: the document written back differs from GDAL's in that
// attribute's text alone (xmllint's canonical forms compared line by line).
TEST_F(FilerBrukerveg, GmlFraAndreSkrivesTilbakeMedBareEndringen)
{
    const fs::path gml = mappe / "turer.gml";
    ASSERT_EQ(QProcess::execute(QStringLiteral("ogr2ogr"),
                                {QStringLiteral("-f"), QStringLiteral("GML"), QStringLiteral("-dsco"),
                                 QStringLiteral("FORMAT=GML3.2"), QStringLiteral("-dsco"), QStringLiteral("XSISCHEMA=OFF"),
                                 QString::fromStdString(gml.string()),
                                 QString::fromStdString((fs::path(KOVLA_EKSEMPEL) / "Turkart.geojson").string())}),
              0);
    fs::copy_file(gml, mappe / "original.gml");
    start({UT_FraPath(gml)}, 1);
    std::u16string gammel;
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_FILADM* f = t.LC_FinnAapenFil(UT_FraPath(gml));
        ASSERT_NE(f, nullptr);
        // The first group with a name.
        for (int32_t nr = 1; nr < f->lAntGr && gammel.empty(); ++nr) {
            const LC_BGR b{f, nr};
            ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            for (int16_t l = 2; l <= t.LC_AntGi(); ++l) {
                const std::u16string linje = t.LC_GetGi(l);
                if (linje.rfind(u"..navn \"", 0) == 0) {
                    gammel = linje.substr(8, linje.size() - 9);
                    t.LC_PutGi(l, u"..navn \"Endret i Kovla\"");
                    ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
                    break;
                }
            }
        }
    }
    ASSERT_FALSE(gammel.empty());
    EXPECT_TRUE(avslutt());
    const auto kanonisk = [&](const fs::path& p) {
        QProcess x;
        x.start(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), QString::fromStdString(p.string())});
        EXPECT_TRUE(x.waitForFinished(60000));
        return x.readAllStandardOutput().toStdString();
    };
    const std::string a = kanonisk(mappe / "original.gml"), b = kanonisk(gml);
    std::vector<std::string> ulike;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const size_t ia = std::min(a.find('\n', i), a.size()), jb = std::min(b.find('\n', j), b.size());
        if (a.compare(i, ia - i, b, j, jb - j) != 0)
            ulike.push_back(a.substr(i, ia - i) + " => " + b.substr(j, jb - j));
        i = ia + 1;
        j = jb + 1;
    }
    ASSERT_EQ(ulike.size(), 1u) << b;
    EXPECT_NE(ulike[0].find("<ogr:navn>" + plat::toUtf8(gammel) + "</ogr:navn> =>"), std::string::npos) << ulike[0];
    EXPECT_NE(ulike[0].find("<ogr:navn>Endret i Kovla</ogr:navn>"), std::string::npos) << ulike[0];
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Fil > Oppsett played by a macro that changes the index folder while a
// file is open: the OK is refused (the open files keep their indexes) and
// nobody answers the dialog of a macro played as from the command line, so
// it is cancelled, the macro ends with the reason in the log and its stop
// in one box (the windows are seen), the index folder is as it was and the
// program goes on with its file.
TEST_F(FilerBrukerveg, IndekskatalogMedAapenFilAvvisesOgMakroenSlutter)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    start({UT_FraPath(oslo)}, 1);
    const std::u16string idxFor = HentOppsett()->KatalogIdx;
    const std::u16string lagFor = app->Dokument()->LagAdmin().IdxKatalog();
    ASSERT_TRUE(SpillMakro(mappe / "oppsett.MKO",
                           ".Fil/Oppsett\r\n..IDX-katalog \"" + (mappe / "idx").string() + "\"\r\n"))
        << logg();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(HentOppsett()->KatalogIdx, idxFor);
    EXPECT_EQ(app->Dokument()->LagAdmin().IdxKatalog(), lagFor);
    EXPECT_EQ(app->Dokument()->AntallFiler(), 1);
    ASSERT_EQ(bokser.Bokser().size(), 1u) << boksliste();
    EXPECT_EQ(bokser.Bokser()[0].tittel, u"KOVLA makro");
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Makro avbrutt på grunn av feil i utført kommando, se loggfil!");
    EXPECT_TRUE(avslutt());
    // The run's log joins the main log at the exit.
    const std::string l = logg();
    EXPECT_NE(l.find("(dlgFilOppsett::OnOK) IDX-katalog kan ikke endres når det er åpne datafiler."), std::string::npos)
        << l;
    EXPECT_NE(l.find("Dialogen \"Filoppsett\" avbrytes: ingen kan svare på den."), std::string::npos) << l;
    EXPECT_NE(l.find("Makro avbrutt på grunn av feil i utført kommando, se loggfil!"), std::string::npos) << l;
}

// A GML document with an index folder set in Fil > Oppsett: it opens (its
// work file in its own folder there, none beside the document), a hut's
// name changed with Red > GINFO is written at the exit, and the document
// differs from the one read in that name alone, byte for byte (GDAL reads
// the new name); opened again with the index folder in the next run, it
// shows the change.
TEST_F(FilerBrukerveg, GmlMedIndekskatalogAapnesEndresOgLagres)
{
    const fs::path idx = mappe / "idx";
    const fs::path gml = KopierEksempel(mappe, "Hytter.gml");
    const std::string original = LesFil(gml);
    const std::string oppsett = ".Fil/Oppsett\r\n..IDX-katalog \"" + idx.string() + "\"\r\n";
    const std::string aapne = ".Fil/Datafil\r\n..Datafil \"" + gml.string() + "\"\r\n";
    const auto aapneMedIndekskatalog = [&] {
        start({}, 0);
        ASSERT_TRUE(SpillMakro(mappe / "oppsett.MKO", oppsett)) << boksliste();
        ASSERT_EQ(fs::path(app->Dokument()->LagAdmin().IdxKatalog()), idx);
        ASSERT_TRUE(SpillMakro(mappe / "aapne.MKO", aapne)) << boksliste();
        ASSERT_EQ(app->Dokument()->AntallFiler(), 1) << boksliste() << logg();
        EXPECT_TRUE(fs::is_regular_file(idx / "_idx_Hytter_gml" / "Hytter.sos"));
        EXPECT_FALSE(fs::exists(mappe / "_idx_Hytter_gml"));
    };
    aapneMedIndekskatalog();
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(gml), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [](dlgRedGinfo& d) {
        std::u16string t = d.Tekst();
        const size_t p = t.find(u"\"Kikutstua\"");
        EXPECT_NE(p, std::u16string::npos) << plat::toUtf8(t);
        if (p != std::u16string::npos)
            t.replace(p, 11, u"\"Kikutstua nord\"");
        d.SettTekst(t);
        d.accept();
    }));
    EXPECT_TRUE(avslutt());
    std::string vent = original;
    vent.replace(vent.find(">Kikutstua<"), 11, ">Kikutstua nord<");
    EXPECT_EQ(LesFil(gml), vent);
    QProcess ogr;
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QString::fromStdString(gml.string())});
    ASSERT_TRUE(ogr.waitForFinished(60000));
    const std::string info = ogr.readAllStandardOutput().toStdString();
    EXPECT_NE(info.find("navn (String) = Kikutstua nord"), std::string::npos) << info;
    EXPECT_NE(info.find("navn (String) = Sinober"), std::string::npos) << info;
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();

    aapneMedIndekskatalog();
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_FILADM* f = t.LC_FinnAapenFil(UT_FraPath(gml));
        ASSERT_NE(f, nullptr);
        bool funnet = false;
        for (int32_t nr = 1; nr < f->lAntGr && !funnet; ++nr) {
            const LC_BGR b{f, nr};
            ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            for (int16_t l = 2; l <= t.LC_AntGi(); ++l)
                funnet = funnet || t.LC_GetGi(l) == u"..navn \"Kikutstua nord\"";
        }
        EXPECT_TRUE(funnet);
    }
    EXPECT_TRUE(avslutt());
    EXPECT_EQ(LesFil(gml), vent);
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Red > Gruppeinformasjon on a GML document: another object type, which
// the document's form cannot take (its element is named by it), is refused
// at the dialog's OK, the box says why, and the group is as the document has
// it; a new name then is written, and at the program's end the document
// differs from the one read by that name alone.
TEST_F(FilerBrukerveg, GmlEndringDokumentetIkkeTarAvvisesVedOk)
{
    const fs::path gml = mappe / "hytter.gml";
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml", gml);
    const std::string original = LesFil(gml);
    start({UT_FraPath(gml)}, 1);
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(gml), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    std::u16string foer;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
        foer = d.Tekst();
        d.SettTekst(endreLinje(foer, u"..OBJTYPE Hytte", u"..OBJTYPE Koie"));
        d.accept();
    }));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    const std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), 1u) << boksliste();
    EXPECT_NE(b[0].find(u"Objektet app:Hytte (gml:id h1): en endret objekttype kan ikke skrives tilbake"),
              std::u16string::npos)
        << boksliste();
    EXPECT_NE(b[0].find(u"Endringen er ikke lagret, og gruppen er som i filen."), std::u16string::npos) << boksliste();
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
        EXPECT_EQ(d.Tekst(), foer);
        d.SettTekst(endreLinje(foer, u"..navn \"Kikutstua\"", u"..navn \"Kikut\""));
        d.accept();
    }));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_TRUE(avslutt());
    std::string ventet = original;
    ventet.replace(ventet.find("<app:navn>Kikutstua</app:navn>"), 30, "<app:navn>Kikut</app:navn>");
    EXPECT_EQ(LesFil(gml), ventet);
    EXPECT_EQ(bokser.Bokser().size(), 1u) << boksliste();
}

// The sample's Hytter.gml open, a text editor's save of it from a shell
// (sed -i, another hut renamed), then Red > GINFO... on the hut Kikutstua,
// its name changed, OK: the box comes at once, saying that the document
// was changed by another program and where the edit went; what the user
// typed is there, in the file beside the document. A second edit is
// refused with a box that says why and where the first went, and the group
// is as the file has it. The exit has nothing more to say, and the
// document is what the other program saved.
TEST_F(FilerBrukerveg, GmlEndretAvAnnetProgramMeldesVedGinfoEndringen)
{
    const fs::path gml = mappe / "Hytter.gml";
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml", gml);
    start({UT_FraPath(gml)}, 1);
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(gml), 1, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    const QStringList sed = {QStringLiteral("-i"), QStringLiteral("s/>Sinober</>Sinoberhytta</"),
                             QString::fromStdString(gml.string())};
    ASSERT_EQ(QProcess::execute(QStringLiteral("sed"), sed), 0);
    const std::string lagret = LesFil(gml);
    ASSERT_NE(lagret.find(">Sinoberhytta<"), std::string::npos);
    std::u16string foer;
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
        foer = d.Tekst();
        d.SettTekst(endreLinje(foer, u"..navn \"Kikutstua\"", u"..navn \"Kikutstua nord\""));
        d.accept();
    }));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), 1u) << boksliste();
    EXPECT_NE(b[0].find(UT_FraPath(gml) + u" er endret av et annet program mens det var åpent, og er ikke skrevet "
                                          u"over. Endringen er ikke skrevet til dokumentet"),
              std::u16string::npos)
        << boksliste();
    const fs::path satt = mappe / "Hytter.endringer.sos";
    EXPECT_NE(b[0].find(u"er lagt til side som " + UT_FraPath(satt)), std::u16string::npos) << boksliste();
    ASSERT_TRUE(fs::exists(satt));
    EXPECT_NE(LesFil(satt).find("..navn \"Kikutstua nord\""), std::string::npos);
    const std::string tilSide = LesFil(satt);
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
        d.SettTekst(endreLinje(d.Tekst(), u"..senger \"24\"", u"..senger \"25\""));
        d.accept();
    }));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    b = tekster();
    ASSERT_EQ(b.size(), 2u) << boksliste();
    EXPECT_NE(b[1].find(u"er lagt til side som " + UT_FraPath(satt) + u"; dokumentet tar ingen flere endringer"),
              std::u16string::npos)
        << boksliste();
    EXPECT_NE(b[1].find(u"Endringen er ikke lagret, og gruppen er som i filen."), std::u16string::npos)
        << boksliste();
    ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
        EXPECT_EQ(d.Tekst().find(u"..senger \"25\""), std::u16string::npos) << plat::toUtf8(d.Tekst());
        d.reject();
    }));
    EXPECT_TRUE(avslutt());
    EXPECT_EQ(bokser.Bokser().size(), 2u) << boksliste();
    EXPECT_TRUE(LesFil(gml) == lagret) << "the other program's save was written over";
    EXPECT_TRUE(LesFil(satt) == tilSide) << "the file set aside changed";
}

// The groups of a file as their GINFO lines and point counts, in order.
std::vector<std::string> gruppelinjer(CTirbo& t, LC_FILADM* f)
{
    std::vector<std::string> g;
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        const LC_BGR b{f, nr};
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        std::string s;
        for (int16_t l = 1; l <= t.LC_AntGi(); ++l)
            s += plat::toUtf8(t.LC_GetGi(l)) + "|";
        g.push_back(s + std::to_string(t.LC_AntPkt()));
    }
    return g;
}

// A GML document changed in a program that then crashed (Kontroll > Stryk
// ..Endret deletes the hut marked to be struck, then the program is killed
// before its exit writes the document): the next start with the document
// tells the user, in a box that stays until it is closed and in the log,
// that the changes were kept and will be written at the close, naming the
// document and not the work file in its index folder. The map has the
// change, and the exit writes it into the document.
TEST_F(FilerBrukerveg, EtterKrasjSierStartenAtEndringeneErTattVarePaa)
{
    std::string dokument = LesFil(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml");
    const std::string navn = "<app:navn>Sinober</app:navn>";
    ASSERT_NE(dokument.find(navn), std::string::npos);
    dokument.replace(dokument.find(navn), navn.size(), navn + "<app:ENDRET>S</app:ENDRET>");
    const fs::path dok = mappe / "Hytter.gml";
    SkrivFil(dok, dokument);
    {
        // The first program, killed by the macro's own shell line.
        const fs::path forste = mappe / "forste";
        fs::create_directories(forste);
        Kovla kovla(forste, SkrivMakro(forste, ".Fil/Datafil\r\n..Datafil " + dok.string() +
                                                   "\r\n..Steng 0\r\n..NyIndeks 0\r\n"
                                                   ".Kontroll/SamDatafilStrykEndret\r\n"
                                                   "SYSTEM kill -KILL $PPID\r\n.Fil/Avslutt\r\n"));
        ASSERT_TRUE(kovla.startet());
        const std::optional<int> kode = kovla.slutt(120000);
        ASSERT_TRUE(kode) << LoggeneI(forste / "data");
        EXPECT_EQ(*kode, 128 + SIGKILL) << LoggeneI(forste / "data");
        EXPECT_EQ(LesFil(dok), dokument) << "the crash wrote nothing into the document";
    }
    start({UT_FraPath(dok)}, 1);
    const std::u16string tattVare = u"Endringene som ikke ble skrevet til filen sist den var åpen, er tatt vare på og "
                                    u"skrives dit når den lukkes: " +
                                    UT_FraPath(dok);
    ASSERT_TRUE(SpinnTil([&] { return !bokser.Bokser().empty(); })) << logg();
    const std::vector<Boks> b = bokser.Bokser();
    ASSERT_EQ(b.size(), 1u) << boksliste();
    EXPECT_EQ(b[0].type, plat::NotifyKind::Warning);
    EXPECT_EQ(b[0].tittel, u"KOVLA - advarsel");
    EXPECT_EQ(b[0].tekst, tattVare);
    EXPECT_EQ(b[0].tekst.find(u"_idx_"), std::u16string::npos);
    // The map has the change.
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_FILADM* f = t.LC_FinnAapenFil(UT_FraPath(dok));
        ASSERT_NE(f, nullptr);
        int sinober = 0, kikut = 0;
        for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
            const LC_BGR g{f, nr};
            if (t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            for (int16_t l = 2; l <= t.LC_AntGi(); ++l) {
                const std::u16string linje = t.LC_GetGi(l);
                sinober += linje.find(u"Sinober") != std::u16string::npos;
                kikut += linje.find(u"Kikutstua") != std::u16string::npos;
            }
        }
        EXPECT_EQ(sinober, 0);
        EXPECT_EQ(kikut, 1);
    }
    AvsluttProgram(app);
    const std::string skrevet = LesFil(dok);
    EXPECT_EQ(skrevet.find("Sinober"), std::string::npos) << skrevet;
    EXPECT_NE(skrevet.find("Kikutstua"), std::string::npos) << skrevet;
    EXPECT_EQ(bokser.Bokser().size(), 1u) << boksliste();
    // The run's log, whole at its end, says it too, and names no work file.
    const std::string l = logg();
    EXPECT_NE(l.find(plat::toUtf8(tattVare)), std::string::npos) << l;
    EXPECT_EQ(l.find("_idx_"), std::string::npos) << l;
}

// Two Kovla on one GML document: the first, a program of its own started
// by a macro, holds it open for change. In the second, walked here, Fil >
// Åpne datafiler with "Åpne i bakgrunn. (Bare lesetilgang.)" shows the
// document in the background layer, its groups as they stand on disk, and
// says in a box that stays until it is closed, and in the log, why it
// cannot be changed (1177; no error, since the opening did what was
// asked); in a macro run Fil > Datafil into
// the foreground is refused with 1101's reason in the log (not the field
// check's English), and a file list into the background reads it with the
// reason in the log and goes on, with no box. The first program's folder
// and the document stay as they were, and the first ends cleanly after,
// its lock free.
TEST_F(FilerBrukerveg, ToKovlaPaaEttGmlDokument)
{
    const fs::path dok = mappe / "Hytter.gml";
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml", dok);
    const std::string original = LesFil(dok);
    std::vector<std::string> somPaaDisken;
    {
        const fs::path kopi = mappe / "fasit" / "Hytter.gml";
        fs::create_directories(kopi.parent_path());
        fs::copy_file(dok, kopi);
        CTirbo t;
        GmlPeker gml(InitGml(&t, nullptr, UT_FraPath(kopi)));
        ASSERT_TRUE(gml);
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        ASSERT_EQ(t.LC_OpenGml(gml.get(), UT_FraPath(kopi), LC_IDX_BYGG, 0, &f, &st), 1);
        somPaaDisken = gruppelinjer(t, f);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    }
    ASSERT_FALSE(somPaaDisken.empty());

    const fs::path forste = mappe / "forste";
    fs::create_directories(forste);
    Kovla holder(forste,
                 SkrivMakro(forste, ".Fil/Datafil\r\n..Datafil " + dok.string() + "\r\n..Steng 0\r\n..NyIndeks 0\r\n"));
    ASSERT_TRUE(holder.startet());
    const auto holdt = [&] {
        const int fd = ::open(dok.c_str(), O_RDONLY | O_CLOEXEC);
        const bool h = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0)
            ::close(fd);
        return h;
    };
    ASSERT_TRUE(SpinnTil([&] { return LoggeneI(forste / "data").find("Avsluttet makro") != std::string::npos; }))
        << LoggeneI(forste / "data");
    ASSERT_TRUE(holdt()) << LoggeneI(forste / "data");
    const fs::path holderensMappe = mappe / "_idx_Hytter_gml";
    const std::map<std::string, std::string> holderens = zs_test::FilesUnder(holderensMappe);
    ASSERT_FALSE(holderens.empty());

    start({}, 0);
    CKovlaDoc& doc = *app->Dokument();
    const auto bakgrunnsfil = [&](std::vector<std::string>* grupper, std::u16string* privat) {
        auto lock = doc.LaasBaser();
        const LagPeker bg = doc.LagAdmin().Bakgrunn();
        LC_FILADM* f = bg ? bg->Base().LC_FinnAapenFil(UT_FraPath(dok)) : nullptr;
        if (f && grupper)
            *grupper = gruppelinjer(bg->Base(), f);
        if (f && privat)
            *privat = f->PrivatMappe;
        return f != nullptr;
    };
    const auto iForgrunnen = [&] {
        auto lock = doc.LaasBaser();
        return doc.Forgrunn().LC_FinnAapenFil(UT_FraPath(dok)) != nullptr;
    };
    constexpr std::u16string_view hvorfor =
        u"dokumentet er åpnet for endring i et annet program eller en annen filbase; det er lest slik det står på "
        u"disken og kan ikke endres her";

    // By the user: Fil > Åpne datafiler, in the background.
    HL_NullstillHoyesteNivaa();
    ASSERT_TRUE(KjorKommandoMedDialog<QFileDialog>(*app, 32773, [&](QFileDialog& d) {
        d.setDirectory(QString::fromStdString(mappe.string()));
        auto* navn = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(navn, nullptr);
        navn->setText(QStringLiteral("Hytter.gml"));
        QCheckBox* bak = nullptr;
        for (QCheckBox* b : d.findChildren<QCheckBox*>())
            if (b->text() == QStringLiteral("Åpne i bakgrunn. (Bare lesetilgang.)"))
                bak = b;
        ASSERT_NE(bak, nullptr);
        bak->setChecked(true);
        QMetaObject::invokeMethod(&d, "accept");
        if (d.isVisible())
            d.reject();
    }));
    std::vector<std::string> grupper;
    std::u16string privat;
    ASSERT_TRUE(bakgrunnsfil(&grupper, &privat)) << logg() << boksliste();
    EXPECT_EQ(grupper, somPaaDisken);
    EXPECT_FALSE(iForgrunnen());
    EXPECT_FALSE(privat.empty());
    // Why it cannot be changed stays on the screen until the user closes
    // it (a box, not a notice that goes by itself), and is in the log; no
    // error, since the opening did what was asked.
    const std::u16string lesetilgang = u"Åpnet med bare lesetilgang: " + UT_FraPath(dok) + u" - " + std::u16string(hvorfor);
    ASSERT_TRUE(SpinnTil([&] { return !bokser.Bokser().empty(); }));
    ASSERT_EQ(bokser.Bokser().size(), 1u) << boksliste();
    const Boks boks = bokser.Bokser()[0];
    EXPECT_EQ(boks.type, plat::NotifyKind::Warning);
    EXPECT_EQ(boks.tittel, u"KOVLA - advarsel");
    EXPECT_EQ(boks.knapper, plat::NotifyButtons::Ok);
    EXPECT_EQ(boks.tekst, lesetilgang) << boksliste();
    EXPECT_LT(HL_HoyesteNivaa(), 3);

    // In a macro run: into the foreground (all closed first), refused.
    const size_t bokserFoer = bokser.Bokser().size();
    ASSERT_TRUE(SpillMakro(mappe / "forgrunn.MKO", ".Fil/Datafil\r\n..Datafil " + dok.string() +
                                                      "\r\n..Steng 1\r\n..NyIndeks 0\r\n"));
    EXPECT_FALSE(iForgrunnen());
    EXPECT_FALSE(bakgrunnsfil(nullptr, nullptr));
    EXPECT_FALSE(fs::exists(UT_TilPath(privat))) << "the first copy's folder went with its close";
    // No box of the refusal; the macro's own report of its end is the
    // macro player's.
    for (size_t i = bokserFoer; i < bokser.Bokser().size(); ++i)
        EXPECT_EQ(bokser.Bokser()[i].tekst.rfind(u"Makro avbrutt", 0), 0u) << boksliste();

    // In a macro run: a file list into the background, read, and on.
    const size_t bokserFoerListe = bokser.Bokser().size();
    SkrivFil(mappe / "liste.par", "\"" + dok.string() + "\" \"B\"\r\n");
    ASSERT_TRUE(SpillMakro(mappe / "bakgrunn.MKO", ".Fil/Filliste/Åpne\r\n..FilListe " + (mappe / "liste.par").string() +
                                                      "\r\n..Steng 1\r\n..Bakgrunn 1\r\n..NyIndeks 0\r\n"
                                                      "SKRIV etter lesingen\r\n"));
    EXPECT_EQ(bokser.Bokser().size(), bokserFoerListe) << boksliste();
    grupper.clear();
    ASSERT_TRUE(bakgrunnsfil(&grupper, &privat));
    EXPECT_EQ(grupper, somPaaDisken);

    EXPECT_TRUE(zs_test::FilesUnder(holderensMappe) == holderens) << "the first program's folder as it left it";
    EXPECT_EQ(LesFil(dok), original);
    AvsluttProgram(app);
    EXPECT_FALSE(fs::exists(UT_TilPath(privat)));
    // What the two macro runs logged: the refusal's reason (the file base's,
    // not the field check's), and the reading's with the macro going on.
    const std::string l = logg();
    const size_t forgrunn = l.find("forgrunn.MKO"), bakgrunn = l.find("bakgrunn.MKO");
    ASSERT_NE(forgrunn, std::string::npos) << l;
    ASSERT_NE(bakgrunn, std::string::npos) << l;
    const std::string iForgrunn = l.substr(forgrunn, bakgrunn - forgrunn), iBakgrunn = l.substr(bakgrunn);
    // The user's own opening's box is in the log too.
    EXPECT_NE(l.substr(0, forgrunn).find(plat::toUtf8(lesetilgang)), std::string::npos) << l;
    EXPECT_NE(iForgrunn.find("Åpningsfeil på: " + dok.string() +
                             " - dokumentet er åpnet for endring i et annet program eller en annen filbase, og kan "
                             "åpnes når det er lukket der"),
              std::string::npos)
        << iForgrunn;
    EXPECT_EQ(l.find("sharing violation"), std::string::npos) << l;
    const size_t grunn = iBakgrunn.find(dok.string() + " - " + plat::toUtf8(std::u16string(hvorfor)));
    EXPECT_NE(grunn, std::string::npos) << iBakgrunn;
    EXPECT_NE(iBakgrunn.find("etter lesingen", grunn == std::string::npos ? 0 : grunn), std::string::npos)
        << iBakgrunn;
    EXPECT_EQ(iBakgrunn.find("Makro avbr"), std::string::npos) << iBakgrunn;
    // The first ends as the session ends it: cleanly, the document as it
    // was, its lock free.
    ASSERT_TRUE(holder.signal(SIGTERM));
    const std::optional<int> kode = holder.slutt(30000);
    ASSERT_TRUE(kode) << "the first program still runs 30 s after SIGTERM";
    EXPECT_EQ(*kode, 0) << LesFil(forste / "feil.txt");
    EXPECT_EQ(LesFil(dok), original);
    EXPECT_FALSE(holdt());
}

// The WMS and WFS layers of a project come back when it opens, with their
// services, chosen layers and names.
TEST_F(FilerBrukerveg, ProsjektMedWmsOgWfs)
{
    std::ifstream portfil(fs::path(KOVLA_WEBTJENER) / "port");
    int port = 0;
    portfil >> port;
    if (port <= 0)
        GTEST_SKIP() << "no loopback MapServer (cgi-mapserver, mapcache-cgi)";
    const std::u16string adresse = u"http://127.0.0.1:" + plat::fromUtf8(std::to_string(port));
    start({UT_FraPath(SkrivKvadratfil(mappe))}, 1);

    const fs::path param = UT_TilPath(HentTjenesteParamkatalog());
    fs::create_directories(param);
    std::vector<cTjenesteInfo> kart{AapenTjeneste(u"wms-1", u"MapServer", u"OGC:WMS", adresse + u"/mapserv?")};
    std::vector<cTjenesteInfo> vektor{
        AapenTjeneste(u"wfs-1", u"MapServer WFS", u"OGC:WFS", adresse + u"/mapserv?")};
    ASSERT_TRUE(SkrivTjenesteInfo(param / "TjenesterKartbilde.lst", kart));
    ASSERT_TRUE(SkrivTjenesteInfo(param / "TjenesterVektor.lst", vektor));

    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilWmsAapne>(*app, 33545, [](dlgFilWmsAapne& d) {
        d.Tjenesteliste()->setCurrentIndex(1);
        d.Varsle(14205, 1);
        QListWidget* l = d.Lagliste();
        ASSERT_GE(l->count(), 2);
        l->clearSelection();
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().trimmed() == QStringLiteral("Vei"))
                l->item(i)->setSelected(true);
        d.Lagnavn()->setText(QStringLiteral("Veikart"));
        d.accept();
    }));
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilWfsAapne>(*app, 33601, [](dlgFilWfsAapne& d) {
        d.Tjenesteliste()->setCurrentIndex(1);
        d.Varsle(14205, 1);
        QListWidget* l = d.Lagliste();
        ASSERT_GE(l->count(), 1);
        l->item(0)->setSelected(true);
        d.Varsle(14134, 1);
        d.accept();
    }));
    const auto weblag = [&](int32_t type) {
        for (const LagPeker& l : app->Dokument()->LagAdmin().AlleLag())
            if (l->Type() == type)
                return l;
        return LagPeker();
    };
    ASSERT_TRUE(weblag(LT_WMS));
    ASSERT_TRUE(weblag(LT_WFS));
    const std::u16string wfsNavn = weblag(LT_WFS)->Navn();

    const fs::path pro = mappe / "prosjekt" / "kart.pro";
    fs::create_directories(pro.parent_path());
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilProsjektfilOpne>(*app, 33531, [&](dlgFilProsjektfilOpne& d) {
        kontroll<QLineEdit>(d, 11125)->setText(QString::fromStdString(pro.string()));
        d.accept();
    }));
    const std::string tekst = LesFil(pro);
    EXPECT_NE(tekst.find(".Fil/WMS\r\n..WMSTjeneste \"MapServer (Åpen)\"\r\n..DataFormat \"image/png\""),
              std::string::npos)
        << tekst;
    EXPECT_NE(tekst.find("..LagNavn \"Veikart\"\r\n..Synlighet 100\r\n..Lag \"Vei\" 1\r\n"), std::string::npos)
        << tekst;
    EXPECT_NE(tekst.find(".Fil/WFS\r\n..WFSTjeneste \"MapServer WFS\"\r\n"), std::string::npos) << tekst;
    EXPECT_TRUE(avslutt());

    // A new run opens the project.
    start({}, 0);
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilProsjektfilOpne>(*app, 33530, [&](dlgFilProsjektfilOpne& d) {
        kontroll<QLineEdit>(d, 11125)->setText(QString::fromStdString(pro.string()));
        d.accept();
    }));
    ASSERT_TRUE(ventPaaMakro());
    EXPECT_EQ(app->Dokument()->AntallFiler(), 1);
    const LagPeker wms = weblag(LT_WMS);
    ASSERT_TRUE(wms) << boksliste();
    EXPECT_EQ(wms->Navn(), u"Veikart");
    const auto wmsDel = std::dynamic_pointer_cast<cWebLag>(wms->WebDel());
    ASSERT_TRUE(wmsDel && wmsDel->Wms());
    EXPECT_EQ(LagLayersParameter(wmsDel->Wms()->lag), u"&LAYERS=vei");
    const LagPeker wfs = weblag(LT_WFS);
    ASSERT_TRUE(wfs) << boksliste();
    EXPECT_EQ(wfs->Navn(), wfsNavn);
    const auto wfsDel = std::dynamic_pointer_cast<cWfsLag>(wfs->WebDel());
    ASSERT_TRUE(wfsDel && wfsDel->Klient());
    EXPECT_TRUE(wfsDel->Klient()->HarValgtObjekttype());
    EXPECT_EQ(logg().find("Makro avbrutt"), std::string::npos);
}

// A project named on the command line, started from another folder: its
// file list is the one beside it, and its files open.
TEST_F(FilerBrukerveg, ProsjektPaaKommandolinjenFraEnAnnenKatalog)
{
    const fs::path data = mappe / "data";
    fs::create_directories(data);
    const fs::path oslo = KopierEksempel(data, "Oslo.sos");
    start({UT_FraPath(oslo)}, 1);
    const fs::path pro = mappe / "prosjekter" / "oslo.pro";
    fs::create_directories(pro.parent_path());
    ASSERT_TRUE(KjorKommandoMedDialog<dlgFilProsjektfilOpne>(*app, 33531, [&](dlgFilProsjektfilOpne& d) {
        kontroll<QLineEdit>(d, 11125)->setText(QString::fromStdString(pro.string()));
        d.accept();
    }));
    // The list names the data relative to the project.
    EXPECT_NE(LesFil(fs::path(pro).replace_extension(".par")).find("../data/Oslo.sos"), std::string::npos);
    EXPECT_TRUE(avslutt());

    ASSERT_NE(fs::current_path(), pro.parent_path());
    app = std::make_unique<CKovlaApp>();
    ASSERT_TRUE(app->InitInstance({UT_FraPath(pro)}));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1; })) << boksliste();
    ASSERT_TRUE(ventPaaMakro());
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Files that cannot be read are told once each, naming the file: an empty
// one, one that is no ZOZO file, one of a kind no reader knows; a name with
// an extension the command line does not take is told too.
TEST_F(FilerBrukerveg, FilerSomIkkeKanLesesFaarEnMeldingHver)
{
    const fs::path tom = mappe / "tom.sos";
    SkrivFil(tom, "");
    const fs::path binaer = mappe / "binaer.sos";
    std::string b(4096, '\0');
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>((i * 131 + 7) % 256);
    SkrivFil(binaer, b);
    const fs::path ukjent = mappe / "notat.xyz";
    SkrivFil(ukjent, "tekst");
    struct Tilfelle {
        fs::path fil;
        const char16_t* sier;
    } tilfeller[] = {
        {tom, u"tom"},
        {binaer, u"Ikke ZOZO-fil"},
        {ukjent, u"ukjent filtype"},
    };
    for (const Tilfelle& t : tilfeller) {
        const size_t for_ = bokser.Bokser().size();
        start({UT_FraPath(t.fil)}, 0);
        const std::vector<std::u16string> b = tekster();
        ASSERT_EQ(b.size(), for_ + 1) << t.fil << "\n" << boksliste();
        EXPECT_NE(b.back().find(t.sier), std::u16string::npos) << plat::toUtf8(b.back());
        EXPECT_NE(b.back().find(UT_FraPath(t.fil)), std::u16string::npos) << plat::toUtf8(b.back());
        AvsluttProgram(app);
    }
}

// A group that grew left filler lines: the exit offers to clean the file,
// cleans it (the same groups, no filler) and takes away every index folder
// the run made, of the GML document too.
TEST_F(FilerBrukerveg, AvslutningRenserOgSletterIndeksene)
{
    const fs::path fil = SkrivKvadratfil(mappe);
    const fs::path gml = mappe / "hytter.gml";
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml", gml);
    start({UT_FraPath(fil), UT_FraPath(gml)}, 2);
    {
        CKovlaDoc& doc = *app->Dokument();
        auto lock = doc.LaasBaser();
        CTirbo& t = doc.Forgrunn();
        LC_FILADM* f = t.LC_FinnAapenFil(UT_FraPath(fil));
        ASSERT_NE(f, nullptr);
        const LC_BGR kurve{f, 1};
        ASSERT_GE(t.LC_RxGr(&kurve, LC_LES_ZOZO, nullptr, nullptr, nullptr), 0);
        t.LC_PutGi(t.LC_AppGiL(), u"..NAVN \"En kurve som ikke lenger har plass der den stod\"");
        ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
    }
    ASSERT_NE(LesFil(fil).find("!!!!!!!!"), std::string::npos);
    bool tilbudt = false;
    EXPECT_TRUE(avslutt([&](dlgAvslutt& d) {
        tilbudt = d.RensBoks()->isEnabled();
        if (tilbudt && !d.Rens())
            d.RensBoks()->click();
    }));
    EXPECT_TRUE(tilbudt);
    const std::string ren = LesFil(fil);
    EXPECT_EQ(ren.find("!!"), std::string::npos) << ren;
    EXPECT_NE(ren.find(".PUNKT 2:\r\n..OBJTYPE Testpunkt\r\n..NØ\r\n50000 50000\r\n.KURVE 1:\r\n..OBJTYPE Testkurve\r\n"
                       "..NAVN \"En kurve som ikke lenger har plass der den stod\"\r\n..NØ\r\n"),
              std::string::npos)
        << ren;
    for (const auto& e : fs::recursive_directory_iterator(mappe))
        EXPECT_EQ(e.path().filename().string().rfind("_idx_", 0), std::string::npos) << e.path();
}

// A file opened through Fil > Åpne datafiler beside one open before: its
// last group becomes the current group, and the status bar names the new
// file, in the foreground and in the background alike.
TEST_F(FilerBrukerveg, AapnetFilGirSinSisteGruppe)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    start({UT_FraPath(oslo)}, 1);
    SpinnTil([] { return HL_HentStatusfelt(0).tekst.find(u"Oslo") != std::u16string::npos; });
    EXPECT_NE(HL_HentStatusfelt(0).tekst.find(u"Oslo"), std::u16string::npos);
    struct Tilfelle {
        const char* fil;
        bool bakgrunn;
    };
    const Tilfelle tilfeller[] = {{"Fjorden.sos", false}, {"Hytter.gml", true}};
    int antall = 1;
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.fil);
        const fs::path ny = KopierEksempel(mappe, t.fil);
        ASSERT_TRUE(KjorKommandoMedDialog<QFileDialog>(*app, 32773, [&](QFileDialog& d) {
            d.setDirectory(QString::fromStdString(mappe.string()));
            bool boks = false;
            for (QCheckBox* b : d.findChildren<QCheckBox*>())
                if (b->text().startsWith(QStringLiteral("Åpne i bakgrunn"))) {
                    b->setChecked(t.bakgrunn);
                    boks = true;
                }
            EXPECT_TRUE(boks);
            SkrivFilnavn(d, t.fil);
            QMetaObject::invokeMethod(&d, "accept");
            if (d.isVisible())
                d.reject();
        }));
        ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == antall + 1 && LJ_Ledig(); }))
            << boksliste();
        ++antall;
        const cAktGruppeTilstand a = AktGruppe().Tilstand();
        ASSERT_TRUE(a.gyldig);
        ASSERT_NE(a.base, nullptr);
        std::u16string navn;
        {
            auto lock = app->Dokument()->LaasBaser();
            navn = a.base->LC_GetFiNa(a.bgr.pFil);
            EXPECT_EQ(a.bgr.pFil, AktGruppe().HentFil());
            // The last group of the file: none after it.
            LC_SNRSOK sok;
            LC_BGR siste;
            a.base->LC_SBSn(&sok, a.bgr.pFil, 1, INT32_MAX);
            ASSERT_TRUE(a.base->LC_FLSn(&sok, &siste));
            EXPECT_EQ(siste.lNr, a.bgr.lNr);
        }
        EXPECT_EQ(fs::path(navn).filename(), fs::path(t.fil).filename());
        const std::u16string stamme = UT_FraPath(fs::path(t.fil).stem());
        EXPECT_TRUE(SpinnTil([&] { return HL_HentStatusfelt(0).tekst.find(stamme) != std::u16string::npos; }))
            << plat::toUtf8(HL_HentStatusfelt(0).tekst);
    }
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// The coordinate-system pane of the current group: the short name of its
// file's system, and of the map's system after "==>" when the file is
// brought into it as it is read (the huts in zone 33 on a zone-32 map), so
// that both fit the pane.
TEST_F(FilerBrukerveg, KoordinatsystemrutaViserFilOgKart)
{
    start({UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1);
    EXPECT_TRUE(SpinnTil([] { return HL_HentStatusfelt(3).tekst == u" EUREF89-32"; }))
        << plat::toUtf8(HL_HentStatusfelt(3).tekst);
    ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(KopierEksempel(mappe, "Hytter.gml")), true, false));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 2 && LJ_Ledig(); })) << boksliste();
    EXPECT_TRUE(SpinnTil([] { return HL_HentStatusfelt(3).tekst == u" EUREF89-33 ==> EUREF89-32"; }))
        << plat::toUtf8(HL_HentStatusfelt(3).tekst);
    if (const char* m = std::getenv("KOVLA_SKJERMBILDER")) {
        Spinn();
        app->Hovedvindu()->grab().save(QString::fromStdString((fs::path(m) / "koordinatsystemrute.png").string()));
    }
    EXPECT_TRUE(bokser.Bokser().empty()) << boksliste();
}

// Files chosen together in Fil > Åpne datafiler that do not open, each
// opened on an indexing thread: the user is told of each once, by a box
// that names it (its reader's, or else message 14); the good one opens.
TEST_F(FilerBrukerveg, HverFilSomIkkeAapnesNevnes)
{
    KopierEksempel(mappe, "Oslo.sos");
    struct Tilfelle {
        const char* navn;
        const char* innhold; // none: a copy of Oslo.sos that another program holds
    };
    const Tilfelle tilfeller[] = {
        {"Tull.sos", ".HODE\r\n..TEGNSETT UTF-8\r\nbare tull\r\n"},
        {"Brutt.geojson", "{ \"type\": \"FeatureCollection\", ikke json"},
        {"Tom.geojson", ""},
        {"Ukjent.gpx", "<gpx>"},
        {"Laast.sos", nullptr},
    };
    std::string navn = "\"Oslo.sos\"";
    for (const Tilfelle& t : tilfeller) {
        if (t.innhold)
            SkrivFil(mappe / t.navn, t.innhold);
        else
            fs::copy_file(mappe / "Oslo.sos", mappe / t.navn);
        navn += std::string(" \"") + t.navn + "\"";
    }
    const int laast = ::open((mappe / "Laast.sos").c_str(), O_RDWR);
    ASSERT_GE(laast, 0);
    ASSERT_EQ(::flock(laast, LOCK_EX | LOCK_NB), 0);
    start({}, 0);
    ASSERT_TRUE(AapneMedFildialog(*app, mappe, navn));
    ASSERT_TRUE(SpinnTil([&] { return LJ_Ledig(); }));
    ::close(laast);
    EXPECT_EQ(app->Dokument()->AntallFiler(), 1) << boksliste();
    const std::vector<std::u16string> b = tekster();
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        const std::u16string fil = UT_FraPath(fs::absolute(mappe / t.navn).lexically_normal());
        EXPECT_EQ(std::count_if(b.begin(), b.end(),
                                [&](const std::u16string& x) { return x.find(fil) != std::u16string::npos; }),
                  1)
            << boksliste();
    }
    EXPECT_EQ(b.size(), std::size(tilfeller)) << boksliste();
}

// Ctrl+O with a ZOZO file on a disk of the test's own that has 600 KB, 50 KB
// or nothing left for its index: one box says in Norwegian that the index
// files could not be written whole or made, with the room left, and the
// file is not opened; the program and the file it had open stay, and once
// there is room the file opens.
TEST_F(FilerBrukerveg, FilPaaFullDiskAvvisesOgProgrammetGaarVidere)
{
    zs_test::SmallDisk disk(mappe / "disk", "8m");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    std::string t = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
                    "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 6641000 591000\r\n"
                    "...MAX-N\xC3\x98 6651000 592000\r\n";
    for (int i = 0; i < 5000; ++i) {
        t += ".KURVE " + std::to_string(i + 1) + ":\r\n..OBJTYPE Veg\r\n..N\xC3\x98\r\n";
        for (int k = 0; k < 10; ++k)
            t += std::to_string(664100000 + 100 * i + k) + " " + std::to_string(59100000 + 10 * k) + "\r\n";
    }
    t += ".SLUTT\r\n";
    const fs::path stor = disk.folder() / "Stor.sos";
    SkrivFil(stor, t);
    const auto fyll = [&](uint64_t kb) {
        const fs::space_info p = fs::space(disk.folder());
        std::ofstream f(disk.folder() / "fyll", std::ios::binary);
        const std::string blokk(4096, 'x');
        for (uint64_t n = 0; n + blokk.size() + kb * 1024 <= p.available; n += blokk.size())
            f.write(blokk.data(), static_cast<std::streamsize>(blokk.size()));
    };
    start({UT_FraPath(oslo)}, 1);
    for (const uint64_t kb : {600, 50, 0}) {
        SCOPED_TRACE(std::to_string(kb) + " KB ledig");
        fyll(kb);
        const size_t for_ = bokser.Bokser().size();
        ASSERT_TRUE(AapneMedFildialog(*app, disk.folder(), "Stor.sos"));
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        EXPECT_EQ(app->Dokument()->AntallFiler(), 1) << boksliste();
        const std::vector<std::u16string> b = tekster();
        ASSERT_EQ(b.size(), for_ + 1) << boksliste();
        const std::string sagt = plat::toUtf8(b.back());
        EXPECT_NE(sagt.find(stor.string() + " - indeksfilene i "), std::string::npos) << sagt;
        EXPECT_NE(sagt.find(" KB ledig); filen åpnes ikke"), std::string::npos) << sagt;
        for (const char* ikke : {"Programmet avbrytes", "ringbuffer", "gruppetabell", "No space"})
            EXPECT_EQ(sagt.find(ikke), std::string::npos) << ikke << "\n" << sagt;
        fs::remove(disk.folder() / "fyll");
    }
    ASSERT_TRUE(AapneMedFildialog(*app, disk.folder(), "Stor.sos"));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 2 && LJ_Ledig(); })) << boksliste();
    EXPECT_EQ(logg().find("Programmet avbrytes"), std::string::npos) << logg();
}

// Files chosen together in Fil > Åpne datafiler, which the indexing dialog
// opens side by side, are logged as opened, as a file opened alone is.
TEST_F(FilerBrukerveg, IndeksertFilLoggesSomAapnet)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    const fs::path punkt = KopierEksempel(mappe, "Hytter.gml");
    start({}, 0);
    ASSERT_TRUE(KjorKommandoMedDialog<QFileDialog>(*app, 32773, [&](QFileDialog& d) {
        d.setDirectory(QString::fromStdString(mappe.string()));
        SkrivFilnavn(d, "\"Oslo.sos\" \"Fjorden.sos\" \"Hytter.gml\"");
        QMetaObject::invokeMethod(&d, "accept");
        if (d.isVisible())
            d.reject();
    }));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 3 && LJ_Ledig(); })) << boksliste();
    AvsluttProgram(app);
    const std::string l = logg();
    for (const fs::path& f : {oslo, fjorden, punkt})
        EXPECT_NE(l.find("Åpnet " + fs::absolute(f).lexically_normal().string()), std::string::npos)
            << f << " in\n" << l;
}

} // namespace

namespace {

// Ctrl+O with a file the program refuses leaves the current group where the
// user had put it, and Red > GINFO... edits that group: it once jumped to
// the first file's last group (Oslo's .TEKST 489).
TEST_F(FilerBrukerveg, AvvistAapningFlytterIkkeAktuellGruppe)
{
    const fs::path oslo = KopierEksempel(mappe, "Oslo.sos");
    const fs::path fjorden = KopierEksempel(mappe, "Fjorden.sos");
    SkrivFil(mappe / "notater.txt", "Bare tekst, ingen ZOZO.\r\n");
    SkrivFil(mappe / "Tom.sos", "");
    start({UT_FraPath(oslo), UT_FraPath(fjorden)}, 2);
    ASSERT_TRUE(GaaTilSerienummer(UT_FraPath(fs::absolute(fjorden).lexically_normal()), 105, u"Flytt til gruppe"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    const cAktGruppeTilstand for_ = AktGruppe().Tilstand();
    ASSERT_TRUE(for_.gyldig);
    ASSERT_NE(for_.bgr.pFil, nullptr);
    ASSERT_EQ(UT_FraPath(UT_TilPath(for_.bgr.pFil->Navn).filename()), u"Fjorden.sos");

    struct Tilfelle {
        const char* fil;
        bool datafil;  // Fil > Datafil... in place of Ctrl+O
    };
    for (const Tilfelle& t : {Tilfelle{"notater.txt", false}, Tilfelle{"Tom.sos", false}, Tilfelle{"Tom.sos", true}}) {
        SCOPED_TRACE(std::string(t.fil) + (t.datafil ? " (Fil > Datafil)" : " (Ctrl+O)"));
        const size_t bokserFor = bokser.Bokser().size();
        if (t.datafil) {
            ASSERT_TRUE(KjorKommandoMedDialog<dlgFilOpneDatafil>(*app, 32774, [&](dlgFilOpneDatafil& d) {
                d.Filnavn()->setText(QString::fromStdString((mappe / t.fil).string()));
                d.accept();
            }));
        } else {
            ASSERT_TRUE(AapneMedFildialog(*app, mappe, t.fil));
        }
        ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
        EXPECT_EQ(app->Dokument()->AntallFiler(), 2) << boksliste();
        EXPECT_GT(bokser.Bokser().size(), bokserFor) << "the refusal is told";
        const cAktGruppeTilstand etter = AktGruppe().Tilstand();
        EXPECT_TRUE(etter.gyldig);
        EXPECT_EQ(etter.bgr.pFil, for_.bgr.pFil);
        EXPECT_EQ(etter.bgr.lNr, for_.bgr.lNr);
        // GINFO shows, and would edit, that group.
        std::u16string ginfo;
        ASSERT_TRUE(KjorKommandoMedDialog<dlgRedGinfo>(*app, 32813, [&](dlgRedGinfo& d) {
            ginfo = d.Tekst();
            d.reject();
        }));
        EXPECT_EQ(ginfo.rfind(u".PUNKT 105:", 0), 0u) << plat::toUtf8(ginfo);
    }
    if (const char* m = std::getenv("KOVLA_SKJERMBILDER")) {
        Spinn();
        app->Hovedvindu()->grab().save(QString::fromStdString((fs::path(m) / "avvist-aapning.png").string()));
    }
}

// Ctrl+O with a file whose surface refers to a serial number no group has:
// the box names the file, the surface and the line where it begins, and the
// count of such groups in agreement with it; the log has the same line.
TEST_F(FilerBrukerveg, UlovligReferanseNevnerGruppeOgLinje)
{
    const std::string tekst = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                              "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n"
                              ".KURVE 1:\r\n..OBJTYPE Grense\r\n..NØ\r\n10000 10000\r\n10000 90000\r\n"
                              "90000 90000\r\n10000 10000\r\n.FLATE 3:\r\n..OBJTYPE Bygning\r\n..REF :1 :99\r\n"
                              "..NØ\r\n50000 50000\r\n.SLUTT\r\n";
    const fs::path fil = mappe / "ref.sos";
    SkrivFil(fil, tekst);
    start({}, 0);
    ASSERT_TRUE(AapneMedFildialog(*app, mappe, "ref.sos"));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 1 && LJ_Ledig(); })) << boksliste();
    const std::u16string sti = UT_FraPath(fs::absolute(fil).lexically_normal());
    const std::u16string linje =
        u"Snr. 99 er referert i \"" + sti + u" : .FLATE 3:\", finnes ikke! (linje 17)";
    const std::vector<std::u16string> b = tekster();
    ASSERT_EQ(b.size(), 1u) << boksliste();
    EXPECT_NE(b[0].find(u"Ulovlig ref."), std::u16string::npos) << boksliste();
    EXPECT_NE(b[0].find(sti + u"\n" + linje + u"\n(1 gruppe, se loggen)"), std::u16string::npos) << boksliste();
    AvsluttProgram(app);
    EXPECT_NE(logg().find(plat::toUtf8(linje)), std::string::npos) << logg();
}

} // namespace
