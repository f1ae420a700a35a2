// Opening data files into layers and the close rules.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "DatafilTestHjelp.h"
#include "Datafilaapning.h"
#include "HL_Melding.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "Notify.h"
#include "StengDatafiler.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

// Opens generated files into real layers and watches the effects through callbacks that store the
// current file and count changes. They capture this, so TearDown sets an empty environment before
// the fixture is gone.
class DatafilaapningTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("datafilaapning-" + std::to_string(::getpid()));
        fs::remove_all(mappe);
        fs::create_directories(mappe);
        admin.LagStandardlag();
        SettLagAdmin(&admin);
        cDatafilMiljo m;
        m.aktGruppeFil = [this] { return aktFil; };
        m.aktGruppeSett = [this](LC_FILADM* f, CTirbo*) { aktFil = f; };
        m.aktGruppeNullstill = [this] { aktFil = nullptr; };
        // Picks the first file of the foreground, or none when it is empty, so the tests can see
        // the current group move when its file is closed.
        m.aktGruppeSettForsteFil = [this] {
            const auto filer = DatalagFiler(admin.Framgrunn()->Base());
            aktFil = filer.empty() ? nullptr : filer.front();
        };
        m.baserEndret = [this] { ++endringer; };
        SettDatafilMiljo(std::move(m));
    }
    void TearDown() override
    {
        // Closing uses the callbacks above and the registered layers, so it comes before they are
        // removed.
        StengAlleFiler(admin, 1);
        SettDatafilMiljo({});
        SettLagAdmin(nullptr);
        fs::remove_all(mappe);
    }
    // Writes the file anew at each call. The same arguments give the same content, so a test can
    // call it again just to get the path.
    std::u16string zozo(const std::string& navn, int n = 3, int koordsys = 22, const std::string& objtype = "Testkurve")
    {
        return UT_FraPath(SkrivTestZozo(mappe / navn, n, koordsys, objtype));
    }
    // The names without folders, in the order the layer lists its files.
    static std::vector<std::u16string> navn(cDatalag& lag)
    {
        std::vector<std::u16string> ut;
        for (LC_FILADM* f : DatalagFiler(lag.Base()))
            ut.push_back(UT_FraPath(UT_TilPath(f->Navn).filename()));
        return ut;
    }

    fs::path mappe;
    CLagAdmin admin;
    LC_FILADM* aktFil = nullptr;
    int endringer = 0;
};

} // namespace

TEST_F(DatafilaapningTest, EtterEndelseOgInnhold)
{
    BoksOpptak bokser;
    fs::copy_file(UT_TilPath(zozo("a.sos")), mappe / "B.SOS");
    std::ofstream(mappe / "punkt.geojson")
        << R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"navn":"x"},)"
           R"("geometry":{"type":"Point","coordinates":[10.5,59.9]}}]})";
    std::ofstream(mappe / "spor.gpx") << R"(<?xml version="1.0"?><gpx version="1.1" creator="t" )"
                                         R"(xmlns="http://www.topografix.com/GPX/1/1"><wpt lat="59.9" lon="10.5">)"
                                         R"(<name>p</name></wpt></gpx>)";
    fs::copy_file(UT_TilPath(zozo("c.sos")), mappe / "zozo.txt");
    std::ofstream(mappe / "tom.sos");
    {
        std::ofstream b(mappe / "binaer.sos", std::ios::binary);
        // As 131 is odd, the formula goes through all 256 byte values before it repeats, zero
        // bytes among them. The name says ZOZO but the content is no text.
        for (int i = 0; i < 4096; ++i)
            b.put(static_cast<char>((i * 131 + 7) % 256));
    }
    // What the file base tells goes past the editor's boxes.
    CTirboTjenesterOpptak filbasen;
    CTirboTjenesterOpptak::Installert inst{filbasen};
    struct T {
        std::string fil;
        bool aapen;
        // The one message that says why, naming the file: the editor's box,
        // or the file base's message of that number; neither when it opens.
        const char16_t* boks;
        int32_t melding;
    };
    const T tabell[] = {
        {"a.sos", true, nullptr, 0},
        {"B.SOS", true, nullptr, 0},
        {"punkt.geojson", true, nullptr, 0},
        // XML, but read by OGR.
        {"spor.gpx", true, nullptr, 0},
        // ZOZO by content only: this road goes by the name, so OGR tries.
        {"zozo.txt", false, nullptr, 1101},
        // Never made empty from a mistyped name.
        {"mangler.sos", false, u"Finner ikke datafilen", 0},
        {"tom.sos", false, u"Datafilen er tom", 0},
        {"binaer.sos", false, nullptr, 1103},
    };
    const LagPeker lag = admin.NyttLag(LT_DATA, u"Data");
    for (const T& t : tabell) {
        // The recorded boxes pile up through the table, so the count before the open is kept. The
        // file base's messages are emptied instead.
        const size_t for_ = bokser.Bokser().size();
        filbasen.Tom();
        EXPECT_EQ(OpenDatafil(UT_FraPath(mappe / t.fil), lag, false), t.aapen) << t.fil;
        const auto b = bokser.Bokser();
        const auto m = filbasen.Meldinger();
        // Together with the next check this holds a failed open to one message from one side: two
        // would tell the user the same thing twice, none would leave the failure unexplained.
        ASSERT_EQ(b.size(), for_ + (t.boks ? 1 : 0)) << t.fil;
        ASSERT_EQ(m.size(), t.melding ? 1u : 0u) << t.fil;
        const std::u16string tekst = t.boks ? b.back().tekst : t.melding ? m[0].tekst : u"";
        if (t.boks) {
            EXPECT_NE(tekst.find(t.boks), std::u16string::npos) << t.fil;
        }
        if (t.melding) {
            EXPECT_EQ(m[0].nr, t.melding) << t.fil;
        }
        if (t.boks || t.melding) {
            EXPECT_NE(tekst.find(UT_FraPath(mappe / t.fil)), std::u16string::npos) << t.fil;
        }
    }
    // A file base could make a file that is missing when asked to open it. A mistyped name must
    // leave nothing on disk.
    EXPECT_FALSE(fs::exists(mappe / "mangler.sos"));
    // The four that opened are the two .sos files, the GeoJSON and the GPX file; the failed ones
    // leave nothing in the layer.
    EXPECT_EQ(navn(*lag).size(), 4u);
    EXPECT_TRUE(LagAdminKlar());
}

TEST_F(DatafilaapningTest, DigitaliseringsfilOgAktuellGruppeFolgerForgrunnen)
{
    const LagPeker fg = admin.Framgrunn();
    ASSERT_TRUE(OpenDatafil(zozo("en.sos"), fg, false));
    const auto filer = DatalagFiler(fg->Base());
    ASSERT_EQ(filer.size(), 1u);
    // With exactly one file in the foreground, that file is the digitising file.
    EXPECT_EQ(admin.DigitaliseringsFil(), filer[0]);
    EXPECT_EQ(aktFil, filer[0]);
    // Opening it again opens nothing but re-runs the steps after the open.
    aktFil = nullptr;
    const int for_ = endringer;
    // The file is already open, so the layer keeps one file. The current group, cleared above, is
    // set again and the change is told once more.
    EXPECT_TRUE(OpenDatafil(zozo("en.sos"), fg, false));
    EXPECT_EQ(DatalagFiler(fg->Base()).size(), 1u);
    EXPECT_EQ(aktFil, filer[0]);
    EXPECT_EQ(endringer, for_ + 1);
    // A second file: no digitising file.
    ASSERT_TRUE(OpenDatafil(zozo("to.sos"), fg, false));
    // With two files in the foreground there is no single one to choose, so the pointer is null.
    EXPECT_EQ(admin.DigitaliseringsFil(), nullptr);
    // A further layer changes neither the current group nor the digitising file.
    LC_FILADM* akt = aktFil;
    ASSERT_TRUE(OpenDatafil(zozo("tre.sos"), admin.NyttLag(LT_DATA, u"Tre"), false));
    EXPECT_EQ(aktFil, akt);
    std::array<double, 4> omr{};
    ASSERT_TRUE(HentDataomraade(omr));
    EXPECT_LT(omr[0], omr[2]);
    // Closing one of the two makes the other the digitising file; the
    // current group moves to the first remaining file.
    aktFil = DatalagFiler(fg->Base())[0];
    ASSERT_TRUE(StengDatafilILag(admin, UT_FraPath(mappe / "en.sos"), fg->Navn(), false));
    const auto rest = DatalagFiler(fg->Base());
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(admin.DigitaliseringsFil(), rest[0]);
    EXPECT_EQ(aktFil, rest[0]);
    StengDatafil(admin, UT_FraPath(mappe / "to.sos"), 1);
    EXPECT_EQ(admin.DigitaliseringsFil(), nullptr);
    // With no file left in the foreground both pointers are null, and neither is left on a closed
    // file.
    EXPECT_EQ(aktFil, nullptr);
}

TEST_F(DatafilaapningTest, GavloUttrekkFyllerOgTommerRegionene)
{
    // Two folders keep the files apart, as "DBAUT.SOS" and "dbaut.sos" are the same name where
    // case does not count.
    fs::create_directories(mappe / "g");
    fs::create_directories(mappe / "d");
    const std::u16string dbaut = UT_FraPath(SkrivTestZozo(mappe / "g" / "DBAUT.SOS", 2, 22, "Utsnitt"));
    const std::u16string annen = UT_FraPath(SkrivTestZozo(mappe / "d" / "dbaut.sos", 2, 22, "Utsnitt"));
    const LagPeker data = admin.NyttLag(LT_DATA, u"Data");
    ASSERT_TRUE(OpenDatafil(annen, data, false));
    // The name is not enough: in an ordinary data layer the file leaves the region empty. The same
    // kind of file in a layer of type LT_GAVLO_OMRAADE fills it.
    EXPECT_TRUE(HentUttrekksregion().ErTom());
    const LagPeker gavlo = admin.NyttLag(LT_GAVLO_OMRAADE, u"Gavlo-område:1");
    ASSERT_TRUE(OpenDatafil(dbaut, gavlo, false));
    // The two curves of type Utsnitt give one ring each, of five points because the square ends
    // where it began. No group has the type Oppgave, so the task region stays empty.
    EXPECT_EQ(HentUttrekksregion().Ringer().size(), 2u);
    EXPECT_EQ(HentUttrekksregion().Ringer()[0].size(), 5u);
    EXPECT_TRUE(HentOppgaveregion().ErTom());
    // The same name in another layer leaves them.
    ASSERT_TRUE(StengDatafilILag(admin, annen, u"Data", false));
    EXPECT_FALSE(HentUttrekksregion().ErTom());
    ASSERT_TRUE(StengDatafilILag(admin, dbaut, gavlo->Navn(), false));
    EXPECT_TRUE(HentUttrekksregion().ErTom());
}

// The fetch writes its areas as surfaces: the cut-out a ".FLATE" on its
// boundary curve, the task area likewise. Each becomes the outer ring of
// the surface.
TEST_F(DatafilaapningTest, GavloUttrekketsFlaterBlirRegionene)
{
    fs::create_directories(mappe / "f");
    const fs::path dbaut = mappe / "f" / "DBAUT.SOS";
    // Written in binary to keep the CRLF line ends. The literal is split after \x85 because D and
    // E are hex digits and would otherwise be read as part of the escape.
    std::ofstream(dbaut, std::ios::binary)
        << ".HODE\r\n..TEGNSETT UTF-8\r\n..ZOZO-VERSJON 4.5\r\n..ZOZO-NIV\xC3\x85 4\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
           "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 0 0\r\n...MAX-N\xC3\x98 100 100\r\n"
           ".KURVE 1:\r\n..OBJTYPE KantUtsnitt\r\n..N\xC3\x98\r\n0 0\r\n0 5000\r\n5000 5000\r\n"
           "5000 0\r\n0 0\r\n"
           ".FLATE 2:\r\n..OBJTYPE Utsnitt\r\n..REF :1\r\n..N\xC3\x98\r\n2500 2500\r\n"
           ".KURVE 3:\r\n..N\xC3\x98\r\n1000 1000\r\n1000 3000\r\n3000 3000\r\n3000 1000\r\n1000 1000\r\n"
           ".FLATE 4:\r\n..OBJTYPE Oppgave\r\n..REF :-3\r\n..N\xC3\x98\r\n2000 2000\r\n.SLUTT\r\n";
    const LagPeker gavlo = admin.NyttLag(LT_GAVLO_OMRAADE, u"Gavlo-område:2");
    ASSERT_TRUE(OpenDatafil(UT_FraPath(dbaut), gavlo, false));
    // The region is a reference to the program's own, filled by the open above. With a unit of
    // 0.01, the curve from 0 to 5000 gives 0 and 50, and the one from 1000 to 3000 gives 10 and
    // 30.
    struct Tilfelle {
        const char* navn;
        cRingRegion& region;
        double min, maks;
    };
    for (const Tilfelle& t : {Tilfelle{"Utsnitt", HentUttrekksregion(), 0, 50},
                              Tilfelle{"Oppgave", HentOppgaveregion(), 10, 30}}) {
        SCOPED_TRACE(t.navn);
        const auto ringer = t.region.Ringer();
        ASSERT_EQ(ringer.size(), 1u);
        // At least four points, so the ring may or may not repeat its first corner at the end.
        ASSERT_GE(ringer[0].size(), 4u);
        // A point must be a corner of the square. The surface's own point, 2500 2500 or 25 25,
        // would fail here, so this also shows that only the boundary went into the ring. Surface 4
        // names its curve with a minus sign and must give the same corners.
        for (const auto& [ost, nord] : ringer[0]) {
            EXPECT_TRUE(ost == t.min || ost == t.maks) << ost;
            EXPECT_TRUE(nord == t.min || nord == t.maks) << nord;
        }
    }
    ASSERT_TRUE(StengDatafilILag(admin, UT_FraPath(dbaut), gavlo->Navn(), false));
}

TEST_F(DatafilaapningTest, UlikeKoordinatsystemerMeldes)
{
    OpptakUi ui;
    ASSERT_TRUE(OpenDatafil(zozo("a.sos", 1, 22), admin.Framgrunn(), false));
    // One file has nothing to differ from, so the check is silent.
    KoordsysKontroll();
    EXPECT_TRUE(ui.Notiser().empty());
    ASSERT_TRUE(OpenDatafil(zozo("b.sos", 1, 23), admin.Bakgrunn(), false));
    // The check itself only returns false; the message comes from KoordsysKontroll, once, although
    // the files lie in different layers.
    EXPECT_FALSE(SjekkKoordsys(admin));
    KoordsysKontroll();
    ASSERT_EQ(ui.Notiser().size(), 1u);
    EXPECT_NE(ui.Notiser()[0].find(u"ulikt koordinatsystem"), std::u16string::npos);
    int16_t ks = 0;
    double enhet = 0;
    // The two files disagree, and the values returned are those of the foreground file, 22 and not
    // 23.
    HentKoordsysOgEnhet(admin, ks, enhet);
    EXPECT_EQ(ks, 22);
    EXPECT_DOUBLE_EQ(enhet, 0.01);
}

// A file that opens with a warning (a coordinate line that adds no point)
// does not stop a macro that opens it; a warning another thread raises while
// it opens still does.
TEST_F(DatafilaapningTest, AapningensAdvarselTilgisMenIkkeAndreTraaders)
{
    // The text starts with its level, 3, which is the level expected when the other thread raises
    // this message.
    HL_LeggTilTekster(std::vector<HL_Tekst>{{31999, u"3,Feil i en annen jobb."}});
    // The call returns the services that were installed before, and they are put back at the end.
    CTirboTjenester* const tjenester = InstallerKovlaTjenester();
    // The second coordinate line, "20000 abc", is no pair of numbers. The curve still has two good
    // points, so the file opens with a warning.
    const std::string skjev = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                              "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n"
                              ".KURVE 1:\r\n..OBJTYPE Veg\r\n..NØ\r\n10000 10000\r\n20000 abc\r\n"
                              "30000 30000\r\n.SLUTT\r\n";
    const struct {
        bool annenTraad;
        int16_t nivaaEtter;
    } tilfeller[] = {{false, 0}, {true, 3}};
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.annenTraad);
        const fs::path fil = mappe / (t.annenTraad ? "med.sos" : "uten.sos");
        SkrivFil(fil, skjev);
        // The highest level is kept across messages, so it is cleared for the level read below to
        // come from this open alone.
        HL_NullstillHoyesteNivaa();
        std::vector<std::u16string> bokser;
        bool sendt = false;
        // The open's warning box is where the other job's message comes in.
        const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
            bokser.emplace_back(r.text);
            // The other thread's message comes through this same hook. sendt is set before the
            // thread starts, or the hook would start threads without end. The join keeps the open
            // waiting until that message is done, and keeps the two threads from using bokser at
            // once.
            if (t.annenTraad && !sendt) {
                sendt = true;
                std::thread([] { HL_Melding(31999, u"(Annen)", u""); }).join();
            }
            return plat::NotifyAnswer::Ok;
        });
        const bool ok = OpenDatafil(UT_FraPath(fil), admin.Framgrunn(), false);
        // The hook refers to variables of this round, so it is taken away before they go out of
        // scope.
        plat::setNotifyHook(forrige);
        EXPECT_TRUE(ok);
        EXPECT_EQ(bokser.size(), t.annenTraad ? 2u : 1u);
        // The open's own warning is forgiven and leaves level 0. The message from the other thread
        // arrived during the open but keeps its level of 3.
        EXPECT_EQ(HL_HoyesteNivaa(), t.nivaaEtter);
    }
    HL_NullstillHoyesteNivaa();
    SettTirboTjenester(tjenester);
}

TEST_F(DatafilaapningTest, StengAlleFilerBeholderForgrunnBakgrunnOgRutenett)
{
    ASSERT_TRUE(OpenDatafil(zozo("fg.sos"), admin.Framgrunn(), false));
    ASSERT_TRUE(OpenDatafil(zozo("bg.sos"), admin.Bakgrunn(), false));
    // The layers have the same name, so closing cannot depend on names being unique.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(OpenDatafil(zozo("d" + std::to_string(i) + ".sos"), admin.NyttLag(LT_DATA, u"D"), false));
    admin.NyttLag(LT_WMS, u"Kart");
    const LagPeker rutenett = admin.NyttLag(LT_RUTENETT, u"Rutenett");
    aktFil = DatalagFiler(admin.Framgrunn()->Base())[0];
    StengAlleFiler(admin, STENG_IDX_OPPSETT);
    std::vector<int32_t> typer;
    // The data layers and the WMS layer are deleted; the three that stay are there but hold no
    // files.
    for (const LagPeker& l : admin.AlleLag()) {
        typer.push_back(l->Type());
        EXPECT_EQ(l->AntallFiler(), 0);
    }
    // Sorted because the order of the layers does not matter here; the expected list must then
    // have the constants in rising order.
    std::sort(typer.begin(), typer.end());
    EXPECT_EQ(typer, (std::vector<int32_t>{LT_FRAMGRUNN, LT_BAKGRUNN, LT_RUTENETT}));
    EXPECT_EQ(aktFil, nullptr);
    EXPECT_EQ(admin.DigitaliseringsFil(), nullptr);
    // Index files kept by default.
    EXPECT_TRUE(fs::exists(mappe / "_idx_fg_sos"));
}

TEST_F(DatafilaapningTest, TempmappensFilerStengesUtenTilbakeskriving)
{
    const fs::path temp = UT_TilPath(HentTempKatalog());
    fs::create_directories(temp);
    // The temporary folder is shared with other processes, so the process number is part of the
    // name.
    const fs::path fil = SkrivTestZozo(temp / ("midlertidig-" + std::to_string(::getpid()) + ".sos"), 2);
    const std::string for_ = LesFil(fil);
    const LagPeker lag = admin.NyttLag(LT_DATA, u"Temp");
    ASSERT_TRUE(OpenDatafil(UT_FraPath(fil), lag, false));
    const fs::path idx = temp / ("_idx_" + fil.stem().string() + "_sos");
    EXPECT_TRUE(fs::exists(idx));
    // Kept index asked for; the temporary folder's rule wins.
    ASSERT_TRUE(StengDatafilILag(admin, UT_FraPath(fil), u"Temp", false));
    // The index is looked for by "Adm" inside its folder, so a folder left behind empty does not
    // count as a kept index.
    EXPECT_FALSE(fs::exists(idx / "Adm"));
    EXPECT_EQ(LesFil(fil), for_);
    // TearDown deletes only the test's own folder, so what lies in the temporary folder is removed
    // here.
    fs::remove_all(idx);
    fs::remove(fil);
}

TEST_F(DatafilaapningTest, StengValgteTarKommandofilOgSletterLagEnGang)
{
    const LagPeker data = admin.NyttLag(LT_DATA, u"Data");
    ASSERT_TRUE(OpenDatafil(zozo("d.sos"), data, false));
    ASSERT_TRUE(OpenDatafil(zozo("fg.sos"), admin.Framgrunn(), false));
    // A small command file with a selection and a drawing rule, so the layer has something valid
    // to load.
    std::ofstream(mappe / "regler.kom") << ".GRUPPE-UTVALG Alt\n..VELG ..OBJTYPE = Testkurve\n..BRUK-REGEL R\n"
                                           ".DEF-TEGNEREGEL R\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n";
    ASSERT_TRUE(data->ByttKommandofil(UT_FraPath(mappe / "regler.kom")));
    // The command file only: the data file stays.
    EXPECT_TRUE(StengValgte(admin, {{data, false, {data->Komfil()}}}, false));
    EXPECT_TRUE(data->Komfil().empty());
    EXPECT_EQ(data->AntallFiler(), 1);
    // A WMS layer checked while every data file goes: deleted once.
    const LagPeker wms = admin.NyttLag(LT_WMS, u"Kart");
    // Counted with the WMS layer in place. Data is emptied and Kart is chosen without files, so
    // two layers go. The foreground is emptied as well but stays, as a layer the program needs.
    const size_t for_ = admin.AntallLag();
    EXPECT_TRUE(StengValgte(admin,
                            {{admin.Framgrunn(), true, {UT_FraPath(mappe / "fg.sos")}},
                             {data, true, {UT_FraPath(mappe / "d.sos")}},
                             {wms, true, {}}},
                            true));
    EXPECT_EQ(admin.AntallLag(), for_ - 2);
    EXPECT_NE(admin.Framgrunn(), nullptr);
    // This close was called with true as its last argument, and the index of d.sos is gone
    // afterwards.
    EXPECT_FALSE(fs::exists(mappe / "_idx_d_sos" / "Adm"));
}
