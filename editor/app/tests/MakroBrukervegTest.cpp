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
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "KovlaProsess.h"
#include "KovlaTestHjelp.h"
#include "TestXtjener.h"
#include "UT_Sti.h"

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
// exit would; the macro cut short, by its error or by the signal, makes the
// exit code 1, and the log says what the signal cut: the macro, and the
// dialog whose input was not taken.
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
        std::vector<std::string> avbrutt; // what the signal cut, as the log says it
    };
    const Tilfelle tilfeller[] = {
        {"rapport", ".Tegn/Sjikt\r\n", "kan ikke kjøres i makro", 1, false, {}},
        {"dialog", "INPUT\r\n.Utvalg/Nullstill\r\n", "Makro:  .Utvalg/Nullstill", 1, true,
         {"Avbrutt av SIGTERM: makroen \"", "Avbrutt av SIGTERM: dialogen \"Nullstill utvalget\" ble lukket; det som var "
                                            "valgt og skrevet i den, er ikke tatt i bruk."}},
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
        for (const std::string& a : t.avbrutt)
            EXPECT_NE(logg.find(a), std::string::npos) << logg;
        if (t.avbrutt.empty()) {
            EXPECT_EQ(logg.find("Avbrutt av"), std::string::npos) << "nothing ran when the signal came: " << logg;
        }
    }
}

namespace {

// The names of the top windows an X server shows (xwininfo, of x11-utils);
// nothing when it cannot be asked.
std::optional<std::string> vinduerPaaSkjermen(const std::string& skjerm, const fs::path& ut)
{
    plat::SpawnOptions valg;
    valg.stdoutFile = ut;
    valg.stderrFile = ut.string() + ".feil";
    std::optional<plat::Process> p = plat::Process::spawn({"/usr/bin/xwininfo", "-display", skjerm, "-root", "-tree"}, valg);
    const std::optional<int> kode = p ? p->wait(10000) : std::nullopt;
    if (!kode || *kode != 0)
        return std::nullopt;
    return LesFil(ut);
}

} // namespace

// A macro named on the command line that stops on a command it cannot run,
// on a real display (an X server of the test's own): the box that says so
// is on the screen, where the user sees it, and waits for its answer (here
// the session ends the wait: SIGTERM, whose log line names the box left
// unanswered); the macro's later exit is not run for the user who saw
// it, and the exit code says that the macro failed.
TEST(MakroBrukerveg, MakroFraKommandolinjenSomStopperViserBoksPaaSkjermen)
{
    const fs::path mappe = NyKjoremappe("stopper-paa-skjerm");
    const TestXtjener x(mappe, "skjerm");
    if (x.Skjerm().empty())
        GTEST_SKIP() << "no Xvfb here";
    if (!vinduerPaaSkjermen(x.Skjerm(), mappe / "xwininfo.txt"))
        GTEST_SKIP() << "no xwininfo (x11-utils) here";
    Kovla kovla(mappe, SkrivMakro(mappe, aapneOslo(mappe) + ".Tegn/Sjikt\r\n.Fil/Avslutt\r\n"),
                {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Skjerm()});
    ASSERT_TRUE(kovla.startet());
    ASSERT_TRUE(kovla.ventPaaLogg("kan ikke kjøres i makro")) << kovla.logg();
    bool paaSkjermen = false;
    std::string vinduer;
    for (int i = 0; i < 1200 && !paaSkjermen; ++i) {
        vinduer = vinduerPaaSkjermen(x.Skjerm(), mappe / "xwininfo.txt").value_or("");
        paaSkjermen = vinduer.find("\"KOVLA makro\"") != std::string::npos;
        if (!paaSkjermen)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(paaSkjermen) << vinduer << kovla.logg();
    // It waits for its user, and the program with it.
    EXPECT_FALSE(kovla.slutt(1000)) << kovla.logg();
    EXPECT_EQ(kovla.logg().find("Avsluttet makro"), std::string::npos) << kovla.logg();
    ASSERT_TRUE(kovla.signal(SIGTERM));
    const auto kode = kovla.slutt(10000);
    ASSERT_TRUE(kode) << "still running 10 s after SIGTERM";
    EXPECT_EQ(*kode, 1) << LesFil(mappe / "feil.txt");
    const std::string logg = LesFil(mappe / "data" / "ZozoSkimra" / "ZozoSkimra.LOG");
    EXPECT_NE(logg.find("Avbrutt av SIGTERM: boksen \"KOVLA makro\" ble ikke besvart (Kommando \"Tegn/Sjikt\" kan "
                        "ikke kjøres i makro! Makro avbrytes!)"),
              std::string::npos)
        << logg;
    EXPECT_EQ(logg.find("Makroen skulle avslutte programmet"), std::string::npos) << logg;
    EXPECT_EQ(logg.find("Makro:  .Fil/Avslutt"), std::string::npos) << logg;
}

namespace {

std::string punkter(int antall)
{
    std::string t = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
                    "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 0 0\r\n...MAX-N\xC3\x98 1000000 1000000\r\n";
    for (int i = 0; i < antall; ++i)
        t += ".PUNKT " + std::to_string(i + 1) + ":\r\n..OBJTYPE Fastmerke\r\n..N\xC3\x98\r\n" +
             std::to_string(1000 * (i % 500)) + " " + std::to_string(1000 * (i / 500)) + "\r\n";
    return t + ".SLUTT\r\n";
}

// The groups the file's text holds, read anew.
int32_t grupperITeksten(const fs::path& fil)
{
    const fs::path kopi = fil.parent_path() / "lest" / fil.filename();
    fs::create_directories(kopi.parent_path());
    fs::copy_file(fil, kopi, fs::copy_options::overwrite_existing);
    CTirbo t;
    t.LC_OpenBase();
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    if (t.LC_OpenSos(UT_FraPath(kopi), LC_IDX_BYGG, 0, &f, &status) != 1)
        return -1;
    const int32_t n = f->lAntGr;
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    return n;
}

} // namespace

// SIGTERM or SIGHUP while a long job writes the file (the representation
// points of 40,000 surfaces put right), while a macro pauses, and while a
// first opening of 300,000 groups builds its index: the program ends within
// seconds with the file whole, says in the log what it cut, the macro's
// later line never runs, and the exit code is 1.
TEST(MakroBrukerveg, SignalSomAvbryterArbeidGirFeilkode)
{
    const fs::path rot = NyKjoremappe("signal-avbrudd");
    const std::string jobbfil = FlaterMedReppunktUtenfor(40000), liten = FlaterMedReppunktUtenfor(10), aapningsfil = punkter(300000);
    struct Tilfelle {
        const char* navn;
        const std::string* tekst; // the file the macro opens
        bool nyIndeks;
        std::string linjer;
        std::string loggetFor;      // in the log once the work has begun
        bool venterPaaSkriving;     // and the file has been written into
        std::string avbrutt;        // what the log says was cut
        bool uendret;               // the file byte for byte as before
    };
    const Tilfelle tilfeller[] = {
        {"jobb", &jobbfil, false, ".Flate/6Feil\r\n..RettRepPkt 1\r\n", "Makro:  ..RettRepPkt 1", true,
         ": jobben \"Viser og retter feil i repr.punkt i flater.\" ble avbrutt", false},
        {"pause", &liten, false, "PAUSE 300\r\n", "Makro:  PAUSE 300", false, ": makroen \"", true},
        {"aapning", &aapningsfil, true, "", "Makro:  ..NyIndeks 1", false, ": makroen \"", true},
    };
    int nr = 0;
    for (const Tilfelle& t : tilfeller)
        for (const int sig : {SIGTERM, SIGHUP}) {
            const std::string signavn = sig == SIGTERM ? "SIGTERM" : "SIGHUP";
            SCOPED_TRACE(std::string(t.navn) + " " + signavn);
            const fs::path mappe = rot / std::to_string(++nr);
            fs::create_directories(mappe);
            const fs::path fil = mappe / "kart.sos";
            SkrivFil(fil, *t.tekst);
            const auto foer = fs::last_write_time(fil);
            Kovla kovla(mappe, SkrivMakro(mappe, ".Fil/Datafil\r\n..Datafil " + fil.string() + "\r\n..Steng 0\r\n..NyIndeks " +
                                                     (t.nyIndeks ? "1" : "0") + "\r\n" + t.linjer +
                                                     "SKRIV etter arbeidet\r\n.Fil/Avslutt\r\n"));
            ASSERT_TRUE(kovla.startet());
            ASSERT_TRUE(kovla.ventPaaLogg(t.loggetFor)) << kovla.logg();
            if (t.venterPaaSkriving) {
                bool skrevet = false;
                for (int i = 0; i < 6000 && !skrevet; ++i) {
                    std::error_code ec;
                    skrevet = fs::last_write_time(fil, ec) != foer || fs::file_size(fil, ec) != t.tekst->size();
                    if (!skrevet)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                ASSERT_TRUE(skrevet) << kovla.logg();
            }
            ASSERT_TRUE(kovla.signal(sig));
            const auto kode = kovla.slutt(30000);
            ASSERT_TRUE(kode) << "still running 30 s after " << signavn;
            EXPECT_EQ(*kode, 1) << kovla.logg();
            const std::string logg = kovla.logg();
            EXPECT_NE(logg.find("Avbrutt av " + signavn + t.avbrutt), std::string::npos) << logg;
            EXPECT_NE(logg.find("Avbrutt av " + signavn + ": makroen \"" + (mappe / "kjoring.MKO").string() +
                                "\" ble stoppet"),
                      std::string::npos)
                << logg;
            EXPECT_EQ(logg.find("Makro:  SKRIV etter arbeidet"), std::string::npos) << "a later line ran: " << logg;
            if (t.uendret)
                EXPECT_TRUE(LesFil(fil) == *t.tekst) << "the file changed";
            else
                EXPECT_EQ(grupperITeksten(fil), 80001) << "the head and every group";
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

// A macro that opens the sample's Oslo.sos, then a file of 600 points each
// with a GINFO name of its own (..E0 ... ..E599), more than a file's name
// table holds, then Fjorden.sos, and ends the program: the second file is
// refused at its opening, the log saying why (the file, the limit, the
// first name that does not fit); the macro goes on, the third file opens,
// and the program ends by the macro's last line with exit code 0.
TEST(MakroBrukerveg, FilMedFlereNavnEnnTabellenAvvisesOgNesteAapnes)
{
    const fs::path mappe = NyKjoremappe("mange-navn");
    std::string t = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
                    "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 6640000 590000\r\n"
                    "...MAX-N\xC3\x98 6660000 610000\r\n";
    for (int i = 0; i < 600; ++i)
        t += ".PUNKT " + std::to_string(i + 1) + ":\r\n..OBJTYPE Fastmerke\r\n..E" + std::to_string(i) + " " +
             std::to_string(i) + "\r\n..N\xC3\x98\r\n" + std::to_string(664100000 + i * 100) + " 59100000\r\n";
    t += ".SLUTT\r\n";
    const fs::path mange = mappe / "Mange.sos";
    SkrivFil(mange, t);
    const fs::path fjorden = mappe / "Fjorden.sos";
    fs::copy_file(fs::path(KOVLA_EKSEMPEL) / "Fjorden.sos", fjorden);
    const auto aapne = [](const fs::path& f) {
        return ".Fil/Datafil\r\n..Datafil " + f.string() + "\r\n..Steng 0\r\n..NyIndeks 0\r\n";
    };
    Kovla kovla(mappe, SkrivMakro(mappe, aapneOslo(mappe) + aapne(mange) + aapne(fjorden) + ".Fil/Avslutt\r\n"));
    ASSERT_TRUE(kovla.startet());
    const auto kode = kovla.slutt(120000);
    ASSERT_TRUE(kode) << "the program waits: " << kovla.logg();
    const std::string logg = kovla.logg();
    EXPECT_EQ(*kode, 0) << logg << LesFil(mappe / "feil.txt");
    const std::string grunn = "(LN_PakkNavn) Navnetabellen er full. " + mange.string() +
                              ": filen har flere ulike navn enn de 500 en fil i basen kan holde; \"..E";
    const size_t a = logg.find(grunn);
    ASSERT_NE(a, std::string::npos) << logg;
    EXPECT_NE(logg.find("\" (linje ", a), std::string::npos) << logg;
    EXPECT_NE(logg.find(") får ikke plass. Filen åpnes ikke.", a), std::string::npos) << logg;
    EXPECT_NE(logg.find("Kan ikke åpne " + mange.string() + " (status -3)."), std::string::npos) << logg;
    EXPECT_NE(logg.find("Åpnet " + fjorden.string()), std::string::npos) << logg;
    EXPECT_NE(logg.find("Makro:  .Fil/Avslutt"), std::string::npos) << logg;
    for (const char* ikke : {"Programmet avbrytes", "Makro avbrutt", "disken"})
        EXPECT_EQ(logg.find(ikke), std::string::npos) << ikke << "\n" << logg;
}
