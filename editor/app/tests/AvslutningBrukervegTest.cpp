// The program itself driven by a macro on its command line, as a producer's
// batch runs it offscreen, where nobody can answer a box: a failed command,
// a dialog whose OK is refused, the exit on a full settings disk and the
// exit with GML changes on a nearly full disk end the program (or let it go
// on, as the macro asks) with the reason in the log and a non-zero exit
// code; and SIGTERM ends it within seconds while a box is open and while
// the exit is under way.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "InterruptedWrite.h"
#include "KovlaProsess.h"
#include "KovlaTestHjelp.h"
#include "TestXtjener.h"

namespace fs = std::filesystem;

namespace {

// Writes into the folder until its disk is full, then gives back the
// kilobytes asked for.
void fyll(const fs::path& mappe, size_t ledigKb)
{
    const fs::path fil = mappe / "fyll";
    {
        std::ofstream f(fil, std::ios::binary);
        const std::string blokk(4096, 'x');
        while (f.write(blokk.data(), static_cast<std::streamsize>(blokk.size())))
            f.flush();
    }
    const auto storrelse = fs::file_size(fil);
    fs::resize_file(fil, storrelse > ledigKb * 1024 ? storrelse - ledigKb * 1024 : 0);
}

std::string aapne(const fs::path& fil)
{
    return ".Fil/Datafil\r\n..Datafil " + fil.string() + "\r\n..Steng 0\r\n..NyIndeks 0\r\n";
}

// A next run in a folder of its own that opens the document and ends, with
// the code 0: its log.
std::string nesteKjoring(const fs::path& mappe, const fs::path& gml)
{
    const fs::path neste = mappe / "neste";
    fs::create_directories(neste);
    Kovla kovla(neste, SkrivMakro(neste, aapne(gml) + ".Fil/Avslutt\r\n"));
    EXPECT_TRUE(kovla.startet());
    const auto kode = kovla.slutt(60000);
    EXPECT_TRUE(kode && *kode == 0) << kovla.logg();
    return kovla.logg();
}

fs::path kopierOslo(const fs::path& mappe)
{
    const fs::path oslo = mappe / "Oslo.sos";
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Oslo.sos", oslo, fs::copy_options::overwrite_existing);
    return oslo;
}

// The settings of a new user (no settings file yet) on a disk of their own.
std::vector<std::string> innstillingerPaa(const fs::path& disk)
{
    return {"XDG_CONFIG_HOME=" + (disk / "config").string(), "ZS_REGISTRY_DIR=" + (disk / "register").string()};
}

} // namespace

// ".Fil/Avslutt" of a macro while the settings folder lies on a full disk:
// the program ends by itself, the log says once, in Norwegian, why the
// settings were not written and the exit code is 1. With room on the disk the same exit
// writes them and ends with 0.
TEST(AvslutningBrukerveg, AvslutningMedFullInnstillingsmappe)
{
    struct Tilfelle {
        const char* navn;
        size_t ledigKb;
        int kode;
    };
    for (const Tilfelle& t : {Tilfelle{"full", 0, 1}, Tilfelle{"64 KB ledig", 64, 0}}) {
        SCOPED_TRACE(t.navn);
        const fs::path mappe = NyKjoremappe(std::string("innstillinger-") + (t.ledigKb ? "ledig" : "full"));
        zs_test::SmallDisk disk(mappe / "disk", "256k");
        if (!disk.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        fyll(disk.folder(), t.ledigKb);
        Kovla kovla(mappe, SkrivMakro(mappe, aapne(kopierOslo(mappe)) + ".Fil/Avslutt\r\n"),
                    innstillingerPaa(disk.folder()));
        ASSERT_TRUE(kovla.startet());
        const auto kode = kovla.slutt(60000);
        ASSERT_TRUE(kode) << "the exit never ends: " << kovla.logg();
        EXPECT_EQ(*kode, t.kode) << kovla.logg();
        const std::string logg = kovla.logg();
        const bool feilet = logg.find("Det oppsto feil ved skriving til Registeret !") != std::string::npos;
        EXPECT_EQ(feilet, t.kode != 0) << logg;
        if (feilet) {
            EXPECT_NE(logg.find((disk.folder() / "register").string()), std::string::npos) << logg;
            // Once, in Norwegian: the records share the file and its reason.
            const std::string sagt = "Det oppsto feil ved skriving til Registeret !";
            EXPECT_EQ(logg.find(sagt, logg.find(sagt) + 1), std::string::npos) << logg;
            EXPECT_NE(logg.find("kan ikke lagres"), std::string::npos) << logg;
            EXPECT_EQ(logg.find("annot "), std::string::npos) << logg;
        } else {
            EXPECT_TRUE(fs::exists(disk.folder() / "register" / "user.reg"));
        }
        EXPECT_NE(logg.find("Avsluttet makro"), std::string::npos) << logg;
    }
}

// A command of the macro that fails (a file that is not there, a folder on a
// read-only disk, a file name under a file, a polygon to point out, a dialog
// shown for input offscreen, a dialog whose OK refuses what the macro gives
// without a box): no box or dialog waits, the reason is in
// the log, and the macro's later ".Fil/Avslutt" still ends the program, with
// the exit code 1. Without such a line the program goes on, and ends with 1
// when the session ends it.
TEST(AvslutningBrukerveg, MislyktKommandoUtenBruker)
{
    const fs::path rot = NyKjoremappe("mislykt");
    zs_test::SmallDisk skrivebeskyttet(rot / "skrivebeskyttet", "1m");
    const bool harSkrivebeskyttet =
        skrivebeskyttet.mounted() &&
        ::mount(nullptr, skrivebeskyttet.folder().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    SkrivFil(rot / "fil", "x");
    const std::string vindu = ".Tegn/LagreVindu\r\n..Navn Sentrum\r\n.Tegn/TegnVindu\r\n..SkrivFil 1\r\n...Filnavn ";
    struct Tilfelle {
        const char* navn;
        std::string linjer;
        std::string grunn; // in the log
        bool avslutt;
        bool trengerDisk = false;
    };
    const std::vector<Tilfelle> tilfeller = {
        {"fil som mangler", ".Fil/Datafil\r\n..Datafil " + (rot / "borte.sos").string() + "\r\n",
         (rot / "borte.sos").string() + ": ", true},
        {"skrivebeskyttet disk", vindu + (skrivebeskyttet.folder() / "vinduer.sdv").string() + "\r\n",
         "Åpningsfeil: " + (skrivebeskyttet.folder() / "vinduer.sdv").string(), true, true},
        {"navn under en fil", vindu + (rot / "fil" / "vinduer.sdv").string() + "\r\n",
         "Åpningsfeil: " + (rot / "fil" / "vinduer.sdv").string(), true},
        {"uten avslutning", ".Fil/Datafil\r\n..Datafil " + (rot / "borte.sos").string() + "\r\n",
         (rot / "borte.sos").string() + ": ", false},
        // A dialog of the macro's INPUT part, where nobody sees it.
        {"dialog for en bruker", "INPUT\r\n.Tegn/Tast\r\n",
         "Dialogen \"Tast inn område for zooming\" avbrytes: ingen kan svare på den.", true},
        // The exit's own dialog in the INPUT part: the exit goes on.
        {"avslutning for en bruker", "INPUT\r\n", "Dialogen \"ZOZO-Skimra\" avbrytes: ingen kan svare på den.", true},
        // A search polygon to point out on the screen, where the map gives
        // no tool the mouse while a macro runs.
        {"polygon fra skjermen", ".Utvalg/Polygon\r\n..PolygonSkjerm 1\r\n..Berører 1\r\n",
         "Søkepolygonet kan ikke pekes ut på skjermen i en makro.", true},
        // OK refused with a box that nobody sees: an empty window name.
        {"tomt vindusnavn", ".Tegn/LagreVindu\r\n..Navn \r\n",
         "Vinduet må ha et navn. Skriv navnet det skal lagres under.", true},
        // OK refused without a word: a grouped network check with neither a
        // property nor a file.
        {"nettverk uten egenskap",
         ".KP/Nettverk\r\n..Gruppert 1\r\n..Egenskapsnavn \r\n..Resultatfil \r\n",
         "Dialogen \"Nettverkskontroll\" tar ikke verdiene makroen gir.", true},
    };
    int nr = 0;
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        if (t.trengerDisk && !harSkrivebeskyttet) {
            std::printf("case \"%s\" left out: no read-only tmpfs can be mounted here\n", t.navn);
            continue;
        }
        const fs::path mappe = NyKjoremappe("mislykt-" + std::to_string(++nr));
        Kovla kovla(mappe, SkrivMakro(mappe, aapne(kopierOslo(mappe)) + t.linjer + (t.avslutt ? ".Fil/Avslutt\r\n" : "")));
        ASSERT_TRUE(kovla.startet());
        if (t.avslutt) {
            const auto kode = kovla.slutt(60000);
            ASSERT_TRUE(kode) << "waits for nobody: " << kovla.logg();
            EXPECT_EQ(*kode, 1) << kovla.logg();
        } else {
            ASSERT_TRUE(kovla.ventPaaLogg("Avsluttet makro")) << kovla.logg();
            EXPECT_FALSE(kovla.slutt(500)) << "the program goes on: " << kovla.logg();
            ASSERT_TRUE(kovla.signal(SIGTERM));
            const auto kode = kovla.slutt(10000);
            ASSERT_TRUE(kode) << "still running 10 s after SIGTERM";
            EXPECT_EQ(*kode, 1) << kovla.logg();
        }
        const std::string logg = kovla.logg();
        EXPECT_NE(logg.find(t.grunn), std::string::npos) << logg;
        EXPECT_NE(logg.find("Makro avbrutt på grunn av feil i utført kommando, se loggfil!"), std::string::npos)
            << logg;
        EXPECT_EQ(logg.find("Makroen skulle avslutte programmet") != std::string::npos, t.avslutt) << logg;
    }
}

// A dialog that the macro fills and whose OK is refused (by a numbered
// message the macro only logs, by a box, or without a word): nobody can
// answer it, so it is cancelled at once, the reason is in the log, nothing
// that its OK would have changed has changed, and the macro's later
// ".Fil/Avslutt" ends the program with the exit code 1.
TEST(AvslutningBrukerveg, AvvistDialogUtenBruker)
{
    const fs::path rot = NyKjoremappe("avvist");
    struct Tilfelle {
        const char* navn;
        std::string linjer;
        std::string dialog; // its title
        std::string grunn;  // in the log
        fs::path ikkeLaget; // a file the refused OK would have made ("" none)
        std::string ikkeLagret; // not in the settings ("" nothing to look for)
    };
    const fs::path oslo = rot / "Oslo.sos";
    const fs::path idx = rot / "idx";
    const std::vector<Tilfelle> tilfeller = {
        {"indekskatalog med åpne filer", ".Fil/Oppsett\r\n..IDX-katalog " + idx.string() + "\r\n", "Filoppsett",
         "(dlgFilOppsett::OnOK) IDX-katalog kan ikke endres når det er åpne datafiler.", idx / "_idx_Oslo_sos",
         idx.string()},
        {"arbeidskatalog som er en fil", ".Fil/Oppsett\r\n..Arbeids-katalog " + oslo.string() + "\r\n", "Filoppsett",
         "Melding fra filsystemet:: " + oslo.string() + ":", "", "\"KatalogArbeid\"=sz:\"" + oslo.string()},
        {"definisjonsfil som mangler",
         ".Fil/Oppsett\r\n..GAVLO-lokal " + rot.string() + "\r\n..GAVLO-objdef " + (rot / "borte.def").string() + "\r\n",
         "Filoppsett", (rot / "borte.def").string() + ": ", rot / "borte.def", "borte.def"},
        {"filliste som mangler", ".Fil/Filliste/Åpne\r\n..FilListe " + (rot / "borte.par").string() + "\r\n",
         "Åpne fil-liste", (rot / "borte.par").string() + ": ", rot / "borte.par", ""},
        {"tekst i målestokkfeltet", ".Tegn/Målestokk\r\n..Målestokkstall tusen\r\n", "Tegn med ny målestokk",
         "Skriv inn et tall mellom", "", ""},
        {"tekst i et tallfelt for utskriften",
         ".Fil/Skriv\r\n..Mstk tusen\r\n..PlotteFilNavn " + (rot / "kart.pdf").string() + "\r\n", "Skriv ut",
         "Skriv inn et tall.", rot / "kart.pdf", ""},
        {"for mange GINFO-linjer",
         ".Kontroll/SammenlignDatafiler\r\n..OverseGi \"..A ..B ..C ..D ..E ..F ..G ..H ..I ..J ..K ..L ..M ..N ..O "
         "..P ..Q ..R ..S ..T ..U ..V\"\r\n",
         "Sammenlign datafiler", "For mange Ginfo-linjer valgt. Max: 20", "", ""},
        {"vindu uten navn, uten melding", ".Tegn/LagreVindu\r\n..Navn \"\"\r\n", "Lagre vindu", "", "", ""},
    };
    int nr = 0;
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        const fs::path mappe = NyKjoremappe("avvist-" + std::to_string(++nr));
        kopierOslo(rot);
        Kovla kovla(mappe, SkrivMakro(mappe, aapne(oslo) + t.linjer + ".Fil/Avslutt\r\n"));
        ASSERT_TRUE(kovla.startet());
        const auto kode = kovla.slutt(60000);
        ASSERT_TRUE(kode) << "the refused dialog waits for nobody: " << kovla.logg();
        EXPECT_EQ(*kode, 1) << kovla.logg();
        const std::string logg = kovla.logg();
        EXPECT_NE(logg.find(t.grunn), std::string::npos) << logg;
        EXPECT_NE(logg.find("Dialogen \"" + t.dialog + "\" avbrytes: ingen kan svare på den."), std::string::npos)
            << logg;
        EXPECT_NE(logg.find("Makro avbrutt på grunn av feil i utført kommando, se loggfil!"), std::string::npos)
            << logg;
        EXPECT_NE(logg.find("Makroen skulle avslutte programmet"), std::string::npos) << logg;
        EXPECT_EQ(logg.find("Makro:  .Fil/Avslutt"), std::string::npos) << "the macro went on: " << logg;
        if (!t.ikkeLaget.empty()) {
            EXPECT_FALSE(fs::exists(t.ikkeLaget)) << t.ikkeLaget;
        }
        const std::string innstillinger = LesFil(mappe / "register" / "user.reg");
        EXPECT_NE(innstillinger.find("\"KatalogLog\""), std::string::npos) << "the exit wrote no settings";
        if (!t.ikkeLagret.empty()) {
            EXPECT_EQ(innstillinger.find(t.ikkeLagret), std::string::npos) << innstillinger;
        }
    }
    EXPECT_TRUE(fs::is_regular_file(oslo));
}

// GML changes still to be written when a macro's ".Fil/Avslutt" comes and
// the document's disk has filled meanwhile: the program ends (code 1), the
// log says that the changes are kept in the work file, and the document is
// as it was. The next run on a disk with room writes them to it.
TEST(AvslutningBrukerveg, AvslutningMedGmlEndringerPaaNestenFullDisk)
{
    const fs::path mappe = NyKjoremappe("gml-full-disk");
    zs_test::SmallDisk disk(mappe / "disk", "1m");
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // One hut marked to be struck ("..ENDRET S"): Kontroll > Stryk ..Endret
    // deletes it, a change to write back.
    std::string dokument = LesFil(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml");
    const std::string navn = "<app:navn>Sinober</app:navn>";
    ASSERT_NE(dokument.find(navn), std::string::npos);
    dokument.replace(dokument.find(navn), navn.size(), navn + "<app:ENDRET>S</app:ENDRET>");
    const fs::path gml = disk.folder() / "Hytter.gml";
    SkrivFil(gml, dokument);
    {
        // The disk fills (another program) after the change, before the exit.
        Kovla kovla(mappe, SkrivMakro(mappe, aapne(gml) + ".Kontroll/SamDatafilStrykEndret\r\n"
                                                          "SYSTEM dd if=/dev/zero of=" +
                                                     (disk.folder() / "fyll").string() +
                                                     " bs=4k 2>/dev/null; exit 0\r\n.Fil/Avslutt\r\n"));
        ASSERT_TRUE(kovla.startet());
        const auto kode = kovla.slutt(60000);
        ASSERT_TRUE(kode) << "the exit never ends: " << kovla.logg();
        EXPECT_NE(*kode, 0) << kovla.logg();
        const std::string logg = kovla.logg();
        EXPECT_NE(logg.find("Makro:  .Fil/Avslutt"), std::string::npos) << logg;
        EXPECT_NE(logg.find("Endringene er tatt vare på i arbeidsfilen"), std::string::npos) << logg;
        EXPECT_EQ(LesFil(gml), dokument) << "the document changed on a full disk";
    }
    fs::remove(disk.folder() / "fyll");
    const std::string logg = nesteKjoring(mappe, gml);
    // Its log says, naming the document and no work file, that the changes
    // were taken up.
    const size_t tattOpp = logg.find("Endringene som ikke ble skrevet til filen sist den var åpen, er tatt vare på og "
                                     "skrives dit når den lukkes: " +
                                     gml.string() + "\n");
    EXPECT_NE(tattOpp, std::string::npos) << logg;
    if (tattOpp != std::string::npos) {
        const size_t fra = logg.rfind('\n', tattOpp) + 1;
        const std::string linje = logg.substr(fra, logg.find('\n', tattOpp) - fra);
        EXPECT_EQ(linje.find("_idx_"), std::string::npos) << linje;
    }
    const std::string skrevet = LesFil(gml);
    EXPECT_EQ(skrevet.find("Sinober"), std::string::npos) << skrevet;
    EXPECT_NE(skrevet.find("Kikutstua"), std::string::npos) << skrevet;
}

// A text editor's save of the sample's Hytter.gml while a macro's run has
// it open (sed -i from the macro's shell line, another hut renamed), and
// then the macro's Kontroll > Stryk ..Endret, whose hut marked to be struck
// would be deleted: the deletion is refused at once, where nobody can
// answer a box in the log (1166 and the reason), the macro stops and the
// program ends with a non-zero code. The document is what the other
// program saved, the exit has nothing more to say of it, and the next run
// reads it as it stands.
TEST(AvslutningBrukerveg, GmlEndretAvAnnetProgramMeldesVedEndringen)
{
    const fs::path mappe = NyKjoremappe("gml-endret-utenfra");
    std::string dokument = LesFil(fs::path(KOVLA_EKSEMPEL) / "Hytter.gml");
    const std::string navn = "<app:navn>Sinober</app:navn>";
    ASSERT_NE(dokument.find(navn), std::string::npos);
    dokument.replace(dokument.find(navn), navn.size(), navn + "<app:ENDRET>S</app:ENDRET>");
    const fs::path gml = mappe / "Hytter.gml";
    SkrivFil(gml, dokument);
    std::string ventet = dokument;
    ventet.replace(ventet.find(">Kikutstua<"), 11, ">Kikutstova<");
    {
        Kovla kovla(mappe, SkrivMakro(mappe, aapne(gml) + "SYSTEM sed -i s/Kikutstua/Kikutstova/ " + gml.string() +
                                                 "\r\n.Kontroll/SamDatafilStrykEndret\r\n.Fil/Avslutt\r\n"));
        ASSERT_TRUE(kovla.startet());
        const auto kode = kovla.slutt(60000);
        ASSERT_TRUE(kode) << kovla.logg();
        EXPECT_NE(*kode, 0) << kovla.logg();
        const std::string logg = kovla.logg();
        EXPECT_NE(logg.find(gml.string() + " er endret av et annet program mens det var åpent, og er ikke skrevet "
                                           "over."),
                  std::string::npos)
            << logg;
        EXPECT_NE(logg.find("Gruppen er ikke slettet."), std::string::npos) << logg;
        EXPECT_NE(logg.find("Makroen skulle avslutte programmet"), std::string::npos) << logg;
        // Told at the change, not again at the exit.
        EXPECT_EQ(logg.find("1168"), std::string::npos) << logg;
    }
    EXPECT_TRUE(LesFil(gml) == ventet) << "the other program's save was written over";
    nesteKjoring(mappe, gml);
    EXPECT_TRUE(LesFil(gml) == ventet);
}

// SIGTERM ends the program within ten seconds while a box waits for a user
// (a macro's "PAUSE" in its INPUT part, and the exit's box on a full
// settings disk after the main loop has ended) and while the exit waits in
// its dialog, each on a real display: as its own exit would, with the
// settings' failure in the exit code, and with what the signal cut (the
// macro, the box or dialog left unanswered) in the log and the exit code.
TEST(AvslutningBrukerveg, SigtermAvslutterMensBoksErApenOgUnderAvslutningen)
{
    const fs::path rot = NyKjoremappe("sigterm-boks");
    const TestXtjener x(rot, "skjerm");
    zs_test::SmallDisk disk(rot / "disk", "256k");
    if (disk.mounted())
        fyll(disk.folder(), 0);
    struct Tilfelle {
        const char* navn;
        std::string linjer;
        std::string loggetFor; // in the log once the wait has begun
        bool medFil;   // a file open (the exit asks in its dialog)
        bool skjerm;   // on the X server
        bool fullDisk; // the settings on the full disk
        int kode;
        std::string avbrutt; // what the log says the signal cut
    };
    const Tilfelle tilfeller[] = {
        {"pause", "INPUT\r\nPAUSE\r\n", "Makro:  PAUSE", true, true, false, 1,
         "Avbrutt av SIGTERM: boksen \"KOVLA makro\" ble ikke besvart (Makrokjøring venter."},
        {"avslutningsboks", "INPUT\r\n.Fil/Avslutt\r\n", "Det oppsto feil ved skriving til Registeret !", false, true,
         true, 1, ""},
        {"avslutningsdialog", "INPUT\r\n.Fil/Avslutt\r\n", "Makro:  .Fil/Avslutt", true, true, false, 1,
         "Avbrutt av SIGTERM: dialogen \"ZOZO-Skimra\" ble lukket; det som var valgt og skrevet i den, er ikke tatt i bruk."},
    };
    int nr = 0;
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        if ((t.skjerm && x.Skjerm().empty()) || (t.fullDisk && !disk.mounted())) {
            std::printf("case \"%s\" left out: no Xvfb or no tmpfs here\n", t.navn);
            continue;
        }
        const fs::path mappe = NyKjoremappe("sigterm-boks-" + std::to_string(++nr));
        std::vector<std::string> miljo;
        if (t.skjerm)
            miljo = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Skjerm()};
        if (t.fullDisk)
            for (std::string& m : innstillingerPaa(disk.folder()))
                miljo.push_back(std::move(m));
        Kovla kovla(mappe, SkrivMakro(mappe, (t.medFil ? aapne(kopierOslo(mappe)) : std::string()) + t.linjer), miljo);
        ASSERT_TRUE(kovla.startet());
        ASSERT_TRUE(kovla.ventPaaLogg(t.loggetFor)) << kovla.logg();
        EXPECT_FALSE(kovla.slutt(1000)) << "it should wait: " << kovla.logg();
        ASSERT_TRUE(kovla.signal(SIGTERM));
        const auto kode = kovla.slutt(10000);
        ASSERT_TRUE(kode) << "still running 10 s after SIGTERM: " << kovla.logg();
        EXPECT_EQ(*kode, t.kode) << kovla.logg();
        EXPECT_NE(kovla.logg().find("Avsluttet makro"), std::string::npos) << kovla.logg();
        if (!t.avbrutt.empty()) {
            EXPECT_NE(kovla.logg().find(t.avbrutt), std::string::npos) << kovla.logg();
        }
    }
}
