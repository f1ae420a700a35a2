// Project files: the writer's text for a foreground, a further data and a
// grid layer, the file list beside it, the repairs made before a project
// opens, and the commands a project may run.
#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "KovlaTestHjelp.h"
#include "LC_Typer.h"
#include "Prosjektfil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "WebLag.h"
#include "WfsLag.h"

namespace fs = std::filesystem;

namespace {

// Writes a small SOSI file with a single point, enough for a layer to open. The point is given as
// 100 100 with the unit 0.01, which is 1 metre in each direction and within the area from 0 to
// 200.
void pfSos(const fs::path& p)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n"
                                          "...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n"
                                          "...MAX-NØ 200 200\r\n.PUNKT 1:\r\n..OBJTYPE Fastmerke\r\n..NØ\r\n"
                                          "100 100\r\n.SLUTT\r\n";
}

// Gives the inode number, or 0 when the file cannot be looked up. A new file that is renamed into
// place has another number, which is how the tests tell an untouched file from a replaced one.
ino_t pfInode(const fs::path& p)
{
    struct stat s {};
    return ::stat(p.c_str(), &s) == 0 ? s.st_ino : 0;
}

class ProsjektfilTest : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path t = fs::temp_directory_path() / ("prosjekt-" + std::to_string(::getpid()));
        fs::remove_all(t);
        fs::create_directories(t);
        // The temporary folder may be reached through a symbolic link. Resolving it here keeps the
        // paths in the expected texts free of links; canonical() needs the folder to exist, so it
        // is created first.
        mappe = fs::canonical(t);
        admin.LagStandardlag();
    }
    void TearDown() override { fs::remove_all(mappe); }

    // Writes a file and opens it in the layer, building its index. ASSERT_TRUE returns from the
    // function it stands in, so a failure leaves this helper and not the test that called it; it
    // also requires the function to return void.
    void aapne(cDatalag& lag, const fs::path& sos)
    {
        pfSos(sos);
        int16_t status = 0;
        LC_FILADM* fil = nullptr;
        ASSERT_TRUE(lag.Base().LC_OpenSos(UT_FraPath(sos), LC_IDX_BYGG, 0, &fil, &status));
    }

    fs::path mappe;
    CLagAdmin admin;
};

} // namespace

TEST_F(ProsjektfilTest, TekstForFramgrunnDatalagOgRutenett)
{
    // The standard foreground and background layers, a further data layer
    // and a grid layer.
    const LagPeker veger = admin.NyttLag(LT_DATA, u"Veger");
    // Made after the data layer but expected first in AlleLag(), so the order in the project
    // follows the administration and not the order in which layers were made.
    const LagPeker nett = admin.NyttLag(LT_RUTENETT, u"Rutenett");
    std::vector<std::u16string> lag;
    for (const LagPeker& l : admin.AlleLag())
        lag.push_back(l->Navn());
    aapne(*admin.Framgrunn(), mappe / "data" / "a.sos");
    // The name has a blank in it to show that the file list keeps such a path together with
    // quotes.
    aapne(*veger, mappe / "data" / "b c.sos");

    // Dialogs that record one value naming their layer; the key dialog
    // records a centre.
    cProsjektfil p([](std::u16string_view k, const LagPeker& l) -> std::vector<std::u16string> {
        // The centre line is recorded in lower case, with two numbers and blanks at the end. It
        // must come out as "..Senterkoordinat 0", so the writer has to recognise it whatever its
        // case and replace its value. The scale line passes unchanged.
        if (k == u"Tegn/Tast")
            return {u"..Skala 1000", u"..senterkoordinat 100 200  "};
        // An empty answer means that the whole block is left out, heading included; the expected
        // text has no Tegn/LASoppsett.
        if (k == u"Tegn/LASoppsett")
            return {};
        // The layer is null for commands that do not concern one layer. These give "..Verdi -" in
        // the expected text, which also shows which layer each of the other blocks was asked for.
        return {u"..Verdi " + (l ? l->Navn() : std::u16string(u"-"))};
    });
    const fs::path pro = mappe / "prosjekt" / "mitt.pro";
    fs::create_directories(pro.parent_path());
    ASSERT_TRUE(p.Skriv(UT_FraPath(pro), admin, u"L1.00"));

    std::u16string blokk5, blokk8;
    for (const LagPeker& l : admin.AlleLag()) {
        // The standard layers exist in any new session, so the project sets them up, while a
        // further data layer has to be created by name. These blocks come before the file list is
        // opened, since the list places files in layers by name. The grid layer takes no files and
        // is created after it, in the second group.
        if (l->Type() == LT_FRAMGRUNN || l->Type() == LT_BAKGRUNN)
            blokk5 += u"\r\n.Lag/OppsettDatalag\r\n..Datalag \"" + l->Navn() + u"\"\r\n..TegnData_v1 0\r\n"
                      u"..TegnData_v2 0\r\n";
        if (l->Type() == LT_DATA)
            blokk5 += u"\r\n.Lag/NyttDatalag\r\n..Datalag \"Veger\"\r\n..TegnData_v1 0\r\n..TegnData_v2 0\r\n";
        if (l->Type() == LT_RUTENETT)
            blokk8 += u"\r\n.Lag/NyttRutenettlag\r\n..Verdi Rutenett\r\n";
        else
            blokk8 += u"\r\n.Lag/OppsettDatalag\r\n..Verdi " + l->Navn() + u"\r\n";
    }
    const std::u16string vent = u"KovlaVersjon >= L1.00\r\n\r\nUTFØR\r\n"
                                u"\r\n.Lag/Utelat\r\n..AlleLag 1\r\n"
                                u"\r\n.Tegn/Rotasjonoppsett\r\n..Verdi -\r\n"
                                u"\r\n.Tegn/Rasteroppsett\r\n..Verdi -\r\n" +
                                blokk5 +
                                u"\r\n.Fil/Filliste/Åpne\r\n..NyIndeks 0\r\n..FilListe mitt.par\r\n..Steng 0\r\n"
                                u"..Bakgrunn 0\r\n"
                                u"\r\n.Tegn/Tast\r\n..Skala 1000\r\n..Senterkoordinat 0\r\n" +
                                blokk8 +
                                u"\r\n.Lag/Administrasjon\r\n..Verdi -\r\n"
                                u"\r\n.Tegn/Nytt\r\n"
                                u"\r\nPAUSE 3 \"FERDIG!\"";
    // Both texts go through the same conversion to narrow characters, so a difference can be read
    // in the test's output.
    EXPECT_EQ(UT_TilPath(UT_DekodLinje(LesFil(pro))).string(), UT_TilPath(vent).string());
    // Grid and foreground in the administration's order; the grid comes first.
    EXPECT_EQ(admin.AlleLag().front(), nett);
    // The paths are relative to the project's own folder, hence "../data". The foreground layer is
    // written as "F", other layers by their names.
    EXPECT_EQ(LesFil(mappe / "prosjekt" / "mitt.par"),
              "\"../data/a.sos\" \"F\"\r\n\"../data/b c.sos\" \"Veger\"\r\n");

    // Written again unchanged: neither file is touched.
    const ino_t for_ = pfInode(pro), forPar = pfInode(mappe / "prosjekt" / "mitt.par");
    ASSERT_TRUE(p.Skriv(UT_FraPath(pro), admin, u"L1.00"));
    EXPECT_EQ(pfInode(pro), for_);
    EXPECT_EQ(pfInode(mappe / "prosjekt" / "mitt.par"), forPar);
}

// The key-in block as the key dialog records it: a view that is not
// turned comes back by its box (the user's last centre choice put out of
// play); a turned one by its own centre and scale, whatever the dialog's
// fields held.
TEST_F(ProsjektfilTest, TastblokkenForOppreistOgDreidVisning)
{
    // Both cases get the same recorded values, so any difference in the block comes from the
    // centre given to cProsjektfil.
    const auto tast = [](std::u16string_view k, const LagPeker&) -> std::vector<std::u16string> {
        if (k == u"Tegn/Tast")
            return {u"..MinN 6648559.05", u"..MaksN 6650940.95", u"..MaksØ 598533.33", u"..MinØ 595866.67",
                    u"..Senterkoordinat 1", u"..Målestokk 500"};
        return {};
    };
    // Upright, the four box values stay and the centre choice goes from 1 to 0. Turned, the
    // minimum fields carry the centre instead: 6649700.004 becomes 6649700.00 and 597100.5 becomes
    // 597100.50, the scale 3628.6 is rounded to 3629, and the choice is 1. The maximum fields stay
    // as they were recorded.
    struct Tilfelle {
        const char* hva;
        std::optional<cProsjektSentrum> dreid;
        std::vector<std::u16string> blokk;
    } tabell[] = {
        {"upright", std::nullopt,
         {u".Tegn/Tast", u"..MinN 6648559.05", u"..MaksN 6650940.95", u"..MaksØ 598533.33", u"..MinØ 595866.67",
          u"..Senterkoordinat 0", u"..Målestokk 500"}},
        {"turned", cProsjektSentrum{6649700.004, 597100.5, 3628.6},
         {u".Tegn/Tast", u"..MinN 6649700.00", u"..MaksN 6650940.95", u"..MaksØ 598533.33", u"..MinØ 597100.50",
          u"..Senterkoordinat 1", u"..Målestokk 3629"}},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.hva);
        cProsjektfil p(tast, t.dreid);
        const std::vector<std::u16string> l = p.LagLinjer(admin, mappe / "x.pro");
        // The block must be found as one unbroken run of lines. std::search returns the end when
        // there is none, so lines in another order fail as well.
        EXPECT_NE(std::search(l.begin(), l.end(), t.blokk.begin(), t.blokk.end()), l.end());
    }
}

TEST_F(ProsjektfilTest, GavloLagOgIngenDialoger)
{
    admin.NyttLag(LT_GAVLO_OMRAADE, u"Gavlo-område:3");
    cProsjektfil p;
    const std::vector<std::u16string> l = p.LagLinjer(admin, mappe / "x.pro");
    // The layer is created like an ordinary data layer, with one extra line that marks it as a
    // Gavlo area.
    const std::vector<std::u16string> gavlo = {u".Lag/NyttDatalag", u"..Datalag \"Gavlo-område:3\"",
                                               u"..GavloOmrade 1", u"..TegnData_v1 0", u"..TegnData_v2 0"};
    EXPECT_NE(std::search(l.begin(), l.end(), gavlo.begin(), gavlo.end()), l.end());
    // No dialog: their blocks are left out.
    EXPECT_EQ(std::count(l.begin(), l.end(), u".Tegn/Tast"), 0);
    // This command has no values of its own and is written even when there is no function to ask.
    EXPECT_EQ(std::count(l.begin(), l.end(), u".Tegn/Nytt"), 1);
}

// The web layers' blocks: the service with its open or closed mark, the
// formats and colour, the switch, name and opacity, and the layers that are
// chosen (a chosen group without its sub-layers); a feature layer also gets
// its drawing set-up.
TEST_F(ProsjektfilTest, WebLagMedTjenesteOgValgteLag)
{
    auto wms = std::make_shared<CWMSTjeneste>();
    cTjenesteInfo info;
    info.Title = u"Kart";
    info.IsOpenData = u"false";
    wms->SettTjeneste(info);
    wms->bildeformat = u"image/png";
    wms->infoformat = u"text/plain";
    wms->bakgrunnsfarge = 0x00102030; // blue 0x10, green 0x20, red 0x30
    wms->transparent = false;
    // Makes one layer of the service's tree. A title and a name are given separately because the
    // project lists the title, while an empty name decides that the layer cannot be asked for.
    const auto lag = [](std::u16string tittel, std::u16string navn, bool valgt) {
        auto l = std::make_unique<WmsLag>();
        l->Title = std::move(tittel);
        l->Name = std::move(navn);
        l->valgt = valgt;
        return l;
    };
    auto rot = lag(u"Alt", u"", true); // no name: cannot be asked for
    rot->barn.push_back(lag(u"Vei", u"vei", true));
    rot->barn.push_back(lag(u"Bygg", u"bygg", false));
    // The sub-layer is chosen too, yet only "Grenser" is expected: a chosen group that has a name
    // stands for what is below it. The root is also chosen, but it has no name, so the search goes
    // on into its children.
    auto gruppe = lag(u"Grenser", u"grenser", true);
    gruppe->barn.push_back(lag(u"Fylke", u"fylke", true));
    rot->barn.push_back(std::move(gruppe));
    wms->lag.push_back(std::move(rot));
    const LagPeker w = admin.NyttLag(LT_WMS, u"Bakgrunnskart");
    w->SettWebDel(std::make_shared<cWebLag>(wms));
    // Opacity runs to 255 in the layer and is written as a percentage: 128 of 255 is 50.2, written
    // as 50, and 255 is 100.
    w->SettSynlighet(128);

    auto wfs = std::make_shared<CWFSTjeneste>();
    // The same record is used again for the second service, so both the title and the open mark
    // must be replaced. The first service keeps its own, as "Kart (Lukket)" below shows.
    info.Title = u"Vektor";
    info.IsOpenData = u"true";
    wfs->SettTjeneste(info);
    wfs->format = u"application/gml+xml; version=3.2";
    for (const char16_t* t : {u"Punkter", u"Flater", u"Linjer"}) {
        auto type = std::make_unique<WfsObjekttype>();
        type->Title = t;
        // The view makes this a comparison of the texts; two bare pointers would be compared by
        // address.
        type->valgt = std::u16string_view(t) != u"Punkter";
        wfs->typer.push_back(std::move(type));
    }
    const LagPeker v = admin.NyttLag(LT_WFS, u"Vektorlag");
    v->SettWebDel(std::make_shared<cWfsLag>(wfs));
    v->SettSynlighet(255);

    // Answers for the drawing set-up alone, so the other dialog blocks are left out. The line
    // names the layer, which lets the test see whom the set-up belongs to.
    cProsjektfil p([](std::u16string_view k, const LagPeker& l) -> std::vector<std::u16string> {
        if (k == u"Lag/OppsettDatalag")
            return {u"..Datalag \"" + l->Navn() + u"\""};
        return {};
    });
    const std::vector<std::u16string> l = p.LagLinjer(admin, mappe / "web.pro");
    // The colour is written with red first: 0x30, 0x20 and 0x10 become 48, 32 and 16. "Bygg" is
    // missing because it is not chosen. The switch is read from the layer, so the test does not
    // depend on its starting value.
    const std::vector<std::u16string> wmsBlokk = {
        u"",
        u".Fil/WMS",
        u"..WMSTjeneste \"Kart (Lukket)\"",
        u"..DataFormat \"image/png\"",
        u"..InfoFormat \"text/plain\"",
        u"..Bakgrunnsfarge 48 32 16",
        u"..Transparent 0",
        u"..TegnTjeneste " + std::u16string(w->SkalTegnes() ? u"1" : u"0"),
        u"..LagNavn \"Bakgrunnskart\"",
        u"..Synlighet 50",
        u"..Lag \"Vei\" 1",
        u"..Lag \"Grenser\" 1",
    };
    EXPECT_NE(std::search(l.begin(), l.end(), wmsBlokk.begin(), wmsBlokk.end()), l.end());
    // An open service has no mark after its title. The set-up block must follow straight after the
    // layers, since it applies to the layer just made.
    const std::vector<std::u16string> wfsBlokk = {
        u".Fil/WFS",
        u"..WFSTjeneste \"Vektor\"",
        u"..DataFormat \"application/gml+xml; version=3.2\"",
        u"..TegnTjeneste " + std::u16string(v->SkalTegnes() ? u"1" : u"0"),
        u"..LagNavn \"Vektorlag\"",
        u"..Synlighet 100",
        u"..Lag \"Flater\" 1",
        u"..Lag \"Linjer\" 1",
        u"",
        u".Lag/OppsettDatalag",
        u"..Datalag \"Vektorlag\"",
    };
    EXPECT_NE(std::search(l.begin(), l.end(), wfsBlokk.begin(), wfsBlokk.end()), l.end());
    // The web layers are no data layers of block 5, and a project may run them.
    EXPECT_EQ(std::count(l.begin(), l.end(), u"..Datalag \"Bakgrunnskart\""), 0);
    EXPECT_TRUE(ProsjektlinjeTillatt(1, u"Fil/WMS"));
    EXPECT_TRUE(ProsjektlinjeTillatt(1, u"Fil/WFS"));
}

TEST_F(ProsjektfilTest, ReparasjonerForAapning)
{
    const fs::path gammel = mappe / "gammel";
    fs::create_directories(gammel);
    std::ofstream(gammel / "p.pro", std::ios::binary)
        << "UTFØR\r\n\r\n.Fil/Filliste/Åpne\r\n..FilListe /et/annet/sted/p.par\r\n..Steng 0\r\n\r\nPAUSE 3 \"FERDIG!\"";
    // The list is expected beside the project with the same name: p.pro gives p.par, written with
    // its full path. The lines around it and the missing line end at the bottom stay as they were.
    RettFillisteLinje(UT_FraPath(gammel / "p.pro"));
    EXPECT_EQ(LesFil(gammel / "p.pro"), "UTFØR\r\n\r\n.Fil/Filliste/Åpne\r\n..FilListe " + (gammel / "p.par").string() +
                                            "\r\n..Steng 0\r\n\r\nPAUSE 3 \"FERDIG!\"");
    // Already right: not touched.
    const ino_t i = pfInode(gammel / "p.pro");
    RettFillisteLinje(UT_FraPath(gammel / "p.pro"));
    EXPECT_EQ(pfInode(gammel / "p.pro"), i);
    // A project that is not there is passed over quietly and must not be created.
    RettFillisteLinje(UT_FraPath(gammel / "mangler.pro"));
    EXPECT_FALSE(fs::exists(gammel / "mangler.pro"));

    // Only overview files under the temporary root, in the previous base and
    // in a project alike.
    const std::string liste = "\"/var/Temp/1234/Oversikt.SOS\" \"B\"\r\n\"/data/temp/a.sos\" \"F\"\r\n"
                              "\"/tmp/ZozoSkimra-7/99/oversikt.sos\" \"B\"\r\n";
    std::ofstream(gammel / "ForrigeBase.par", std::ios::binary) << liste;
    std::ofstream(gammel / "p.par", std::ios::binary) << liste;
    // The function is given the project's path but changes the .par file of the same name. Of the
    // three lines, "/var/Temp/1234" lies outside the given root and "a.sos" is no overview file,
    // so both stay. The third matches although its name is in lower case, and the whole line,
    // quotes and layer mark included, is replaced by the new path.
    RettOversiktsfil(UT_FraPath(gammel / "ForrigeBase.pro"), u"/tmp/ny/Oversikt.sos", u"/tmp/ZozoSkimra-7");
    RettOversiktsfil(UT_FraPath(gammel / "p.pro"), u"/tmp/ny/Oversikt.sos", u"/tmp/ZozoSkimra-7");
    EXPECT_EQ(LesFil(gammel / "ForrigeBase.par"), LesFil(gammel / "p.par"));
    EXPECT_EQ(LesFil(gammel / "p.par"), "\"/var/Temp/1234/Oversikt.SOS\" \"B\"\r\n\"/data/temp/a.sos\" \"F\"\r\n"
                                        "/tmp/ny/Oversikt.sos\r\n");
}

TEST(Prosjektlinjer, BareSkriverensKommandoer)
{
    // The level says what kind of line it is: 0 for a word at the top, 1 for a command and 2 for a
    // value under it. Words and commands must be among the known ones, and "pause" shows that case
    // does not matter at the top. Values are let through whatever they say, as their command has
    // already been judged.
    struct T {
        int nivaa;
        const char16_t* ord;
        bool tillatt;
    };
    const T tabell[] = {
        {0, u"KovlaVersjon", true},      {0, u"UTFØR", true},         {0, u"pause", true},
        {0, u"SYSTEM", false},           {0, u"SKRIV", false},        {0, u"LOGG", false},
        {0, u"INPUT", false},            {1, u"Lag/Utelat", true},    {1, u"Fil/Filliste/Åpne", true},
        {1, u"Tegn/Nytt", true},         {1, u"Lag/NyttRutenettlag", true}, {1, u"Fil/Lagre", false},
        {1, u"Fil/Avslutt", false},      {1, u"Verktøy/Kjør", false}, {2, u"Hva som helst", true},
    };
    for (const T& t : tabell)
        EXPECT_EQ(ProsjektlinjeTillatt(t.nivaa, t.ord), t.tillatt) << UT_TilPath(t.ord).string();
}
