// The program itself, offscreen, driven by macro files on its command line
// as a producer's batch runs it, and ended by the session as the desktop
// ends it: the work-list commands take their values from the macro, a macro
// cut short leaves its report in the log and SIGTERM still ends the program
// cleanly, and a macro that ends with ".Fil/Avslutt" ends it every time.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KovlaProsess.h"
#include "KovlaTestHjelp.h"
#include "TestXtjener.h"

namespace fs = std::filesystem;

namespace {

std::string aapneOslo(const fs::path& mappe)
{
    const fs::path oslo = mappe / "Oslo.sos";
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Oslo.sos", oslo, fs::copy_options::overwrite_existing);
    return ".Fil/Datafil\r\n..Datafil " + oslo.string() + "\r\n..Steng 0\r\n..NyIndeks 0\r\n";
}

size_t linjer(const std::string& tekst)
{
    size_t n = 0;
    for (char c : tekst)
        n += c == '\n';
    return n;
}

} // namespace

// The selection goes out as a work list and comes back from it, each
// dialog filled from the macro; the islands' dialog too. Nothing waits for
// a user and the program ends by the macro's last line.
TEST(MakroBrukerveg, ArbeidslisterFraMakroUtenBruker)
{
    const fs::path mappe = NyKjoremappe("arbeidslister");
    const fs::path makro = SkrivMakro(
        mappe, aapneOslo(mappe) +
                   ".Utvalg/Motsatt\r\n"
                   ".Utvalg/LagArbeidsliste\r\n..NullstillArbeidsliste 1\r\n"
                   "SYSTEM cp Oslo.kvu forste.kvu\r\n"
                   ".Utvalg/Nullstill\r\n..Tom 1\r\n"
                   ".Utvalg/FraArbeidsliste\r\n..Arbeidslistetype \"Utvalg - Arbeidsliste\"\r\n..Nullstill 1\r\n"
                   "..TegnNytt 0\r\n"
                   ".Utvalg/LagArbeidsliste\r\n..NullstillArbeidsliste 1\r\n"
                   ".Utvalg/Øy\r\n..Ytterst 1\r\n"
                   ".Fil/Avslutt\r\n");
    Kovla kovla(mappe, makro);
    ASSERT_TRUE(kovla.startet());
    const auto kode = kovla.slutt(120000);
    ASSERT_TRUE(kode) << "the program waits: " << kovla.logg();
    EXPECT_EQ(*kode, 0) << LesFil(mappe / "feil.txt");
    const std::string forste = LesFil(mappe / "forste.kvu");
    const std::string andre = LesFil(mappe / "Oslo.kvu");
    EXPECT_GT(linjer(forste), 50u) << "every group of the map";
    EXPECT_NE(forste.find("(2) : Skog"), std::string::npos) << forste.substr(0, 400);
    EXPECT_EQ(andre, forste) << "the selection came back from its list";
    const std::string logg = kovla.logg();
    EXPECT_NE(logg.find("Makro:  .Utvalg/Øy"), std::string::npos);
    EXPECT_NE(logg.find("Avsluttet makro"), std::string::npos);
    EXPECT_EQ(logg.find("Makro avbrutt"), std::string::npos) << logg;
}

// Whatever the program waits for when the session ends (the user after a
// macro cut short, whose report went to the log, a dialog a macro shows for
// input on a real display), SIGTERM ends it within ten seconds as its own
// exit would; the macro cut short makes the exit code 1.
TEST(MakroBrukerveg, SigtermAvslutterUansettHvaSomVenter)
{
    const fs::path rot = NyKjoremappe("sigterm");
    const TestXtjener x(rot, "skjerm");
    struct Tilfelle {
        const char* navn;
        std::string makro;
        std::string loggetFor; // in the log once the wait has begun
        int kode;
        bool skjerm; // on the X server, where a user can answer
    };
    const Tilfelle tilfeller[] = {
        {"rapport", ".Tegn/Sjikt\r\n", "kan ikke kjøres i makro", 1, false},
        {"dialog", "INPUT\r\n.Utvalg/Nullstill\r\n", "Makro:  .Utvalg/Nullstill", 0, true},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        if (t.skjerm && x.Skjerm().empty()) {
            std::printf("case \"%s\" left out: no Xvfb here\n", t.navn);
            continue;
        }
        const fs::path mappe = NyKjoremappe(std::string("sigterm-") + t.navn);
        std::vector<std::string> miljo;
        if (t.skjerm)
            miljo = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Skjerm()};
        Kovla kovla(mappe, SkrivMakro(mappe, aapneOslo(mappe) + t.makro), miljo);
        ASSERT_TRUE(kovla.startet());
        ASSERT_TRUE(kovla.ventPaaLogg(t.loggetFor)) << kovla.logg();
        ASSERT_TRUE(kovla.signal(SIGTERM));
        const auto kode = kovla.slutt(10000);
        ASSERT_TRUE(kode) << "still running 10 s after SIGTERM";
        EXPECT_EQ(*kode, t.kode) << LesFil(mappe / "feil.txt");
        const std::string logg = LesFil(mappe / "data" / "ZozoSkimra" / "ZozoSkimra.LOG");
        EXPECT_NE(logg.find("Programmet avsluttes uten spørsmål"), std::string::npos) << "the log was merged";
        EXPECT_NE(logg.find("Avsluttet makro"), std::string::npos);
    }
}

// The decision whether to ask before the exit is taken when the macro's
// line runs; a macro that ends with the exit never leaves the program in
// the exit dialog.
TEST(MakroBrukerveg, AvsluttSomSisteLinjeVenterAldri)
{
    for (int gang = 0; gang < 6; ++gang) {
        SCOPED_TRACE(gang);
        const fs::path mappe = NyKjoremappe("avslutt-" + std::to_string(gang));
        Kovla kovla(mappe, SkrivMakro(mappe, aapneOslo(mappe) + ".Fil/Avslutt\r\n"));
        ASSERT_TRUE(kovla.startet());
        const auto kode = kovla.slutt(60000);
        ASSERT_TRUE(kode) << "waits in the exit dialog";
        EXPECT_EQ(*kode, 0);
    }
}

// The sample's own macro, whose first line is the drawing set-up dialog
// (scale bar and north arrow on), started eight times at once: in every run
// the set-up holds (the previous base written at the end keeps it), however
// late the window's first drawing comes on a loaded machine.
TEST(MakroBrukerveg, EksempelmakroensOppsettHolderIHverKjoring)
{
    constexpr int kKjoringer = 8;
    std::vector<fs::path> mapper;
    std::vector<std::unique_ptr<Kovla>> kjoringer;
    for (int i = 0; i < kKjoringer; ++i) {
        const fs::path mappe = NyKjoremappe("eksempelmakro-" + std::to_string(i));
        const fs::path data = mappe / "eksempel";
        fs::create_directories(data);
        for (const char* f : {"Oslo.sos", "Fjorden.sos", "Punktsky.las", "Turkart.geojson", "Hytter.gml"})
            fs::copy_file(fs::path(KOVLA_EKSEMPEL) / f, data / f);
        mapper.push_back(mappe);
        kjoringer.push_back(std::make_unique<Kovla>(
            mappe, fs::path(KOVLA_EKSEMPEL) / "Eksempel.MKO",
            std::vector<std::string>{"KOVLA_EKSEMPEL=" + data.string(),
                                     "KOVLA_TEGNEREGLER=" + (fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom").string()}));
        ASSERT_TRUE(kjoringer.back()->startet());
    }
    for (int i = 0; i < kKjoringer; ++i) {
        SCOPED_TRACE(i);
        Kovla& k = *kjoringer[static_cast<size_t>(i)];
        ASSERT_TRUE(k.ventPaaLogg("Avsluttet makro")) << k.logg();
        ASSERT_TRUE(k.signal(SIGTERM));
        const auto kode = k.slutt(30000);
        ASSERT_TRUE(kode) << "still running 30 s after SIGTERM";
        EXPECT_EQ(*kode, 0) << LesFil(mapper[static_cast<size_t>(i)] / "feil.txt");
        const std::string forrige = LesFil(mapper[static_cast<size_t>(i)] / "data" / "ZozoSkimra" / "ForrigeBase.pro");
        EXPECT_NE(forrige.find("..MstokkLinjal 1\r\n"), std::string::npos) << forrige;
        EXPECT_NE(forrige.find("..Nordpil 1\r\n"), std::string::npos) << forrige;
    }
}

// A macro that opens a file list into the program as it starts and prints
// at once: the window's first drawing, which comes while the list's dialog
// plays, does not let the macro go on, so the print finds every file open.
TEST(MakroBrukerveg, FillisteVedStartErAapnetForNesteLinje)
{
    constexpr int kKjoringer = 4;
    std::vector<fs::path> mapper;
    std::vector<std::unique_ptr<Kovla>> kjoringer;
    const char* const filer[] = {"Oslo.sos", "Fjorden.sos", "Punktsky.las", "Turkart.geojson", "Hytter.gml"};
    for (int i = 0; i < kKjoringer; ++i) {
        const fs::path mappe = NyKjoremappe("filliste-start-" + std::to_string(i));
        std::string liste;
        for (const char* f : filer) {
            fs::copy_file(fs::path(KOVLA_EKSEMPEL) / f, mappe / f);
            liste += "\"" + (mappe / f).string() + "\" \"F\"\r\n";
        }
        std::ofstream(mappe / "liste.par", std::ios::binary) << liste;
        const fs::path makro = SkrivMakro(
            mappe, ".Fil/Filliste/Åpne\r\n..FilListe " + (mappe / "liste.par").string() +
                       "\r\n..Steng 1\r\n..Bakgrunn 0\r\n..NyIndeks 0\r\n"
                       ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Tegnforklaring 0\r\n..PlotteFilNavn " +
                       (mappe / "kart.pdf").string() + "\r\n");
        mapper.push_back(mappe);
        kjoringer.push_back(std::make_unique<Kovla>(mappe, makro));
        ASSERT_TRUE(kjoringer.back()->startet());
    }
    for (int i = 0; i < kKjoringer; ++i) {
        SCOPED_TRACE(i);
        Kovla& k = *kjoringer[static_cast<size_t>(i)];
        ASSERT_TRUE(k.ventPaaLogg("Avsluttet makro")) << k.logg();
        const std::string logg = k.logg();
        EXPECT_NE(logg.find("Makro:  .Fil/Skriv"), std::string::npos) << logg;
        EXPECT_EQ(logg.find("kan ikke utføres nå"), std::string::npos) << logg;
        EXPECT_EQ(logg.find("Makro avbrytes"), std::string::npos) << logg;
        EXPECT_TRUE(fs::exists(mapper[static_cast<size_t>(i)] / "kart.pdf"));
        ASSERT_TRUE(k.signal(SIGTERM));
        EXPECT_TRUE(k.slutt(30000));
        // Every file of the list was open: the previous base written at the
        // end names them all.
        const std::string forrige = LesFil(mapper[static_cast<size_t>(i)] / "data" / "ZozoSkimra" / "ForrigeBase.par");
        for (const char* f : filer)
            EXPECT_NE(forrige.find(f), std::string::npos) << f << "\n" << forrige;
    }
}

// The sample as a Norwegian user starts it (decimal comma in the locale) and
// as under C.UTF-8, in the same folders one after the other: the printed map
// has the same pixels, and the previous base and the saved windows written
// are the same bytes, the numbers in them with a point.
TEST(MakroBrukerveg, EksempeletLikUnderNorskOgCLocale)
{
    const fs::path mappe = NyKjoremappe("locale");
    const fs::path data = mappe / "eksempel";
    fs::create_directories(data);
    std::string makro = ".Tegn/Rotasjonoppsett\r\n..MstokkLinjal 1\r\n..Nordpil 1\r\n";
    for (const char* f : {"Oslo.sos", "Fjorden.sos", "Punktsky.las", "Turkart.geojson", "Hytter.gml"}) {
        fs::copy_file(fs::path(KOVLA_EKSEMPEL) / f, data / f);
        makro += ".Fil/Datafil\r\n..Datafil \"" + (data / f).string() + "\"\r\n";
    }
    const fs::path bruker = mappe / "bruker";
    makro += ".Tegn/LagreVindu\r\n..Navn Sentrum\r\n"
             ".Tegn/TegnVindu\r\n..SkrivFil 1\r\n...Filnavn " + (bruker / "vinduer.sdv").string() + "\r\n"
             ".Fil/Skriv\r\n..SkriverNavn \"PDF-fil\"\r\n..Tegnforklaring 0\r\n..PlotteFilNavn " +
             (bruker / "kart.pdf").string() + "\r\n";
    struct Resultat {
        std::string piksler, forrigeBase, vinduer;
    };
    std::map<std::string, Resultat> resultat;
    for (const char* locale : {"C.UTF-8", "nb_NO.UTF-8"}) {
        SCOPED_TRACE(locale);
        fs::remove_all(bruker);
        fs::create_directories(bruker);
        Kovla kovla(bruker, SkrivMakro(bruker, makro),
                    {std::string("LANG=") + locale, std::string("LC_ALL=") + locale,
                     "KOVLA_TEGNEREGLER=" + (fs::path(KOVLA_EKSEMPEL) / "Eksempel.kom").string()});
        ASSERT_TRUE(kovla.startet());
        ASSERT_TRUE(kovla.ventPaaLogg("Avsluttet makro")) << kovla.logg();
        EXPECT_EQ(kovla.logg().find("Makro avbr"), std::string::npos) << kovla.logg();
        // The session's end writes the previous base.
        ASSERT_TRUE(kovla.signal(SIGTERM));
        const auto kode = kovla.slutt(30000);
        ASSERT_TRUE(kode) << "still running 30 s after SIGTERM";
        EXPECT_EQ(*kode, 0) << LesFil(bruker / "feil.txt");
        plat::SpawnOptions valg;
        valg.searchPath = true;
        std::string feil;
        auto pdftoppm = plat::Process::spawn(
            {"pdftoppm", "-r", "40", (bruker / "kart.pdf").string(), (bruker / "side").string()}, valg, &feil);
        ASSERT_TRUE(pdftoppm) << feil;
        ASSERT_EQ(pdftoppm->wait(60000), 0);
        Resultat& r = resultat[locale];
        r.piksler = LesFil(bruker / "side-1.ppm");
        r.forrigeBase = LesFil(bruker / "data" / "ZozoSkimra" / "ForrigeBase.pro");
        r.vinduer = LesFil(bruker / "vinduer.sdv");
        ASSERT_GT(r.piksler.size(), 1000u);
        EXPECT_NE(r.piksler.find_first_not_of('\xFF', r.piksler.size() / 2), std::string::npos) << "a blank page";
        EXPECT_NE(r.forrigeBase.find("..MstokkLinjal 1\r\n"), std::string::npos) << r.forrigeBase;
        EXPECT_NE(r.forrigeBase.find("..MinN 66"), std::string::npos) << r.forrigeBase;
        EXPECT_EQ(r.vinduer.rfind("Sentrum;", 0), 0u) << r.vinduer;
        EXPECT_EQ(r.vinduer.find(','), std::string::npos) << r.vinduer;
    }
    const Resultat& c = resultat["C.UTF-8"];
    const Resultat& norsk = resultat["nb_NO.UTF-8"];
    EXPECT_TRUE(c.piksler == norsk.piksler) << "the printed maps differ";
    EXPECT_EQ(norsk.forrigeBase, c.forrigeBase);
    EXPECT_EQ(norsk.vinduer, c.vinduer);
}

// TMPDIR naming a folder that is missing, or a file: the program says so
// once, keeps its scratch files under /tmp instead, and so do the programs
// it starts; it runs its macro to the end and exits with 0.
TEST(MakroBrukerveg, UbrukbarTmpdirKjorerMakroen)
{
    const fs::path rot = NyKjoremappe("tmpdir");
    SkrivFil(rot / "fil", "x");
    for (const fs::path& tmpdir : {rot / "mangler", rot / "fil"}) {
        SCOPED_TRACE(tmpdir.string());
        const fs::path mappe = NyKjoremappe("tmpdir-" + tmpdir.filename().string());
        Kovla kovla(mappe,
                    SkrivMakro(mappe, aapneOslo(mappe) + ".Utvalg/Motsatt\r\n.Utvalg/LagArbeidsliste\r\n"
                                                         "..NullstillArbeidsliste 1\r\nSYSTEM echo \"$TMPDIR\" > " +
                                          (mappe / "barn.txt").string() + "\r\n.Fil/Avslutt\r\n"),
                    {"TMPDIR=" + tmpdir.string()});
        ASSERT_TRUE(kovla.startet());
        const auto kode = kovla.slutt(60000);
        ASSERT_TRUE(kode) << kovla.logg();
        EXPECT_EQ(*kode, 0) << kovla.logg() << LesFil(mappe / "feil.txt");
        EXPECT_GT(linjer(LesFil(mappe / "Oslo.kvu")), 50u) << "the macro did not run: " << kovla.logg();
        const std::string sagt = LesFil(mappe / "feil.txt") + kovla.logg();
        const std::string tekst = "TMPDIR=\"" + tmpdir.string() + "\" kan ikke brukes";
        ASSERT_NE(sagt.find(tekst), std::string::npos) << sagt;
        EXPECT_EQ(sagt.find(tekst, sagt.find(tekst) + 1), std::string::npos) << "said more than once: " << sagt;
        EXPECT_FALSE(fs::is_directory(tmpdir));
        // A program it starts, and Qt, get the folder it uses.
        EXPECT_EQ(LesFil(mappe / "barn.txt"), "/tmp\n");
    }
}
