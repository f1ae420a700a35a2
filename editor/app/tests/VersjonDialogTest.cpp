// The update dialog against a loopback package server: a package whose
// check sum does not match is deleted and stops the update, a good one ends
// in the updater's start with three arguments, "Avbryt" during a download
// stops it and the thread is joined; equal lists offer nothing.
#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "Arkiv.h"
#include "Felles.h"
#include "KovlaOppdatering.h"
#include "KovlaTestHjelp.h"
#include "KovlaVersjonDialoger.h"
#include "Oppdatering.h"
#include "PakkeListe.h"
#include "PythonTjener.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "cOppsett.h"

namespace fs = std::filesystem;

namespace {

// Writes a picture only when the environment variable names a folder, so an ordinary run leaves
// none. The folder must already exist, since saving a pixmap does not create it.
void vdBilde(QWidget& d, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/") + QString::fromLatin1(navn));
}

// python's http.server over a folder; with treg every answer waits 20 s.
class Pakketjener {
public:
    // The script is written beside the served folder, not in it, under a name that depends on
    // treg, so a slow and a quick server can share one test folder. It binds port 0, which lets
    // the system pick a free port, and prints the number it got. The flush matters: Python buffers
    // output that goes to a file or pipe, and serve_forever never returns to empty the buffer.
    Pakketjener(const fs::path& rot, bool treg)
    {
        const fs::path skript = rot.parent_path() / (treg ? "treg.py" : "rask.py");
        SkrivFil(skript, std::string(R"(import functools, http.server, sys, time
class H(http.server.SimpleHTTPRequestHandler):
    def do_GET(s):
        if sys.argv[2] == '1':
            time.sleep(20)
        super().do_GET()
    def log_message(s, *a):
        pass
t = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(H, directory=sys.argv[1]))
print('port', t.server_address[1], flush=True)
t.serve_forever()
)"));
        // The order follows sys.argv in the script: the script itself, then the folder to serve,
        // then "1" for slow answers or "0" for quick ones.
        tjener_.emplace(std::vector<std::string>{skript.string(), rot.string(), treg ? "1" : "0"},
                        rot.parent_path() / (treg ? "treg.txt" : "rask.txt"));
    }
    // The server's root is the "web" folder, so web/Pakker/kart.zip is fetched as kart.zip under
    // this address.
    std::u16string kilde() const { return tjener_->url("/Pakker/"); }
    int port() const { return tjener_->port(); }

private:
    // Optional because the server can only be started in the constructor's body, after its script
    // is on disk.
    std::optional<PythonTjener> tjener_;
};

// Each test gets its own folder tree: the program, the update folder and the web folder lie side
// by side under mappe. A test that downloads starts its server first, copies the address into
// stier.pakkekilde (the port is not known earlier), writes the two lists and only then builds the
// dialog.
class VersjonDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("versjondialog");
        stier.programkatalog = mappe / "program";
        stier.programfil = mappe / "program" / "Kovla";
        stier.oppdateringsmappe = mappe / "oppdatering";
        fs::create_directories(stier.programkatalog / "Oppdatering");
        fs::create_directories(stier.oppdateringsmappe);
        fs::create_directories(mappe / "web" / "Pakker");
        SkrivFil(mappe / "web" / "Pakker" / "kart.zip", "pakkeinnhold");
        std::error_code ec;
        // Computed from the very file the server hands out, so an offer with this sum matches, and
        // the content of kart.zip can change without a constant to keep in step.
        sum = oppdatering::tilU16(oppdatering::sha256Hex(mappe / "web" / "Pakker" / "kart.zip", ec));
    }
    // Writes both lists with the one package "kart", the local sum being "gammel", so any other
    // offered sum makes it a package to update. The local time has a tail on purpose: the dialog
    // is expected to show its first 19 characters, "2026-01-01T10:00:00", while the offered
    // "2026-05-04" is shorter and is shown whole.
    void lister(const std::u16string& tilbudtSum, bool merket)
    {
        PakkeListe lokal, tilbudt;
        lokal.timestamp = u"2026-01-01T10:00:00 med mer tekst";
        lokal.pakker.push_back({u"kart", u"kart", u"gammel", false, std::nullopt});
        tilbudt.timestamp = u"2026-05-04";
        tilbudt.pakker.push_back({u"kart", u"kart", tilbudtSum, merket, std::nullopt});
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(lokal.Skriv(stier.oppdateringsmappe / "pakkeListeLokal.json"));
        ASSERT_TRUE(tilbudt.Skriv(stier.oppdateringsmappe / "pakkeListeServer.json"));
    }
    static std::vector<std::u16string> linjer(const QListWidget* l)
    {
        std::vector<std::u16string> ut;
        for (int i = 0; i < l->count(); ++i)
            ut.push_back(l->item(i)->text().toStdU16String());
        return ut;
    }
    // A starter that keeps the command line it was given.
    static dlgHjelpVersjonStart::Starter opptaker(std::vector<std::u16string>& startet)
    {
        // The vector is held by reference, so it must outlive the dialog; the tests declare it
        // before the dialog for that reason. Returning true reports the start as successful.
        return [&startet](const std::vector<std::u16string>& argv) {
            startet = argv;
            return true;
        };
    }
    // Compares whole lines, not parts of them: the line for a package is found as "  - kart" with
    // its two leading spaces, not as "kart".
    static bool har(const QListWidget* l, std::u16string_view t)
    {
        for (const auto& s : linjer(l))
            if (s == t)
                return true;
        return false;
    }

    fs::path mappe;
    cVersjonStier stier;
    std::u16string sum;
    cOppsett oppsett{nullptr};
    BoksOpptak bokser;
};

TEST_F(VersjonDialogTest, GodPakkeStarterOppdatereren)
{
    Pakketjener tjener(mappe / "web", false);
    ASSERT_NE(tjener.port(), 0);
    stier.pakkekilde = tjener.kilde();
    lister(sum, true);
    // A value other than the "6" chosen below, so that the later check proves the choice in the
    // dialog reached the settings.
    oppsett.Lagringstid = u"3";
    std::vector<std::u16string> startet;
    dlgHjelpVersjonStart d(&oppsett, stier, nullptr, opptaker(startet));
    d.show();
    Spinn();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("ZOZO-Skimra versjonskontroll"));
    EXPECT_EQ(d.DinVersjon()->text(), QStringLiteral("2026-01-01T10:00:00"));
    EXPECT_EQ(d.NyVersjon()->text(), QStringLiteral("2026-05-04"));
    EXPECT_TRUE(har(d.Fremdrift(), u"Ny versjon av ZOZO-Skimra er tilgjengelig."));
    vdBilde(d, "s4i41-versjonskontroll.png");
    d.Maaneder()->setCurrentText(QStringLiteral("6"));
    d.StartKnapp()->click();
    // The download runs on its own thread and the dialog hides itself when all went well, so
    // nothing about the result is read before that.
    ASSERT_TRUE(SpinnTil([&] { return !d.isVisible(); }));
    EXPECT_TRUE(d.TraadFerdig());
    EXPECT_EQ(oppsett.Lagringstid, u"6");
    EXPECT_TRUE(har(d.Fremdrift(), u"Laster ned 1 oppdateringspakker:"));
    EXPECT_TRUE(har(d.Fremdrift(), u"  - kart"));
    EXPECT_TRUE(har(d.Fremdrift(), u"Nedlasting ferdig, OK!"));
    EXPECT_TRUE(LesFil(stier.oppdateringsmappe / "kart.zip") == "pakkeinnhold");
    // The updater, then the editor's program, the update folder and the
    // backup folder: three arguments, each one word of the vector.
    ASSERT_EQ(startet.size(), 4u);
    EXPECT_EQ(startet[0], UT_FraPath(stier.programkatalog / "Oppdatering" / "kxOppdater"));
    EXPECT_EQ(startet[1], UT_FraPath(stier.programfil));
    EXPECT_EQ(startet[2], UT_FraPath(stier.oppdateringsmappe));
    // Searching backwards from position 0 can only match at the start, so this is a "begins with"
    // test; whatever follows "$$Backup" in the folder's name is left open.
    EXPECT_EQ(startet[3].rfind(UT_FraPath(stier.programkatalog) + u"/Oppdatering/$$Backup", 0), 0u);
    EXPECT_TRUE(bokser.Bokser().empty());
}

TEST_F(VersjonDialogTest, FeilSjekksumAvbryter)
{
    Pakketjener tjener(mappe / "web", false);
    ASSERT_NE(tjener.port(), 0);
    stier.pakkekilde = tjener.kilde();
    // As long as a SHA-256 in hex, but not the sum of the served file: the download itself
    // succeeds and the comparison afterwards must fail.
    lister(u"0000000000000000000000000000000000000000000000000000000000000000", true);
    bool startet = false;
    dlgHjelpVersjonStart d(&oppsett, stier, nullptr, [&](const std::vector<std::u16string>&) {
        startet = true;
        return true;
    });
    d.show();
    Spinn();
    d.StartKnapp()->click();
    ASSERT_TRUE(SpinnTil([&] { return har(d.Fremdrift(), u"Nedlasting feilet!"); }));
    // The line in the list and the message box are waited for separately, as one being there does
    // not prove that the other is.
    ASSERT_TRUE(SpinnTil([&] { return !bokser.Bokser().empty(); }));
    EXPECT_NE(bokser.Bokser()[0].tekst.find(u"Nedlasting av (kart) feilet!"), std::u16string::npos);
    EXPECT_FALSE(fs::exists(stier.oppdateringsmappe / "kart.zip"));
    EXPECT_FALSE(startet);
    EXPECT_TRUE(d.isVisible());
    // The failure left the running flag: the first "Avbryt" says so, the
    // second closes.
    d.reject();
    EXPECT_TRUE(har(d.Fremdrift(), u"Avbryter nedlasting!"));
    EXPECT_TRUE(d.isVisible());
    d.reject();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.TraadFerdig());
}

TEST_F(VersjonDialogTest, AvbrytUnderNedlastingSlutterTraaden)
{
    Pakketjener tjener(mappe / "web", true);
    ASSERT_NE(tjener.port(), 0);
    stier.pakkekilde = tjener.kilde();
    lister(sum, true);
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block destroys the dialog before the clock is read again, so time spent in its
        // destructor counts towards the limit too.
        dlgHjelpVersjonStart d(&oppsett, stier, nullptr, [](const std::vector<std::u16string>&) {
            ADD_FAILURE() << "started after a cancel";
            return true;
        });
        d.show();
        Spinn();
        d.StartKnapp()->click();
        // Cancelling before this line shows could come ahead of the download and test nothing;
        // once it is there the slow server is holding its answer back.
        ASSERT_TRUE(SpinnTil([&] { return har(d.Fremdrift(), u"  - kart"); }));
        // The first reject only asks for the stop and clears the running flag, and the dialog
        // stays open. The thread's own "Nedlasting feilet!" shows that it noticed, and the second
        // reject then closes.
        d.reject();
        EXPECT_TRUE(har(d.Fremdrift(), u"Avbryter nedlasting!"));
        EXPECT_FALSE(d.Kjorer());
        ASSERT_TRUE(SpinnTil([&] { return har(d.Fremdrift(), u"Nedlasting feilet!"); }));
        d.reject();
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.TraadFerdig());
    }
    // The server would have answered after 20 s: the stop did not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

TEST_F(VersjonDialogTest, LikeListerOgOppdatererensPakke)
{
    // One list object is written under both names, so the time and the sums are equal and no
    // package is left to offer.
    PakkeListe l;
    l.timestamp = u"2026-05-04";
    l.pakker.push_back({u"kart", u"kart", u"a", false, std::nullopt});
    ASSERT_TRUE(l.Skriv(stier.oppdateringsmappe / "pakkeListeLokal.json"));
    ASSERT_TRUE(l.Skriv(stier.oppdateringsmappe / "pakkeListeServer.json"));
    dlgHjelpVersjonStart d(&oppsett, stier, nullptr, [](const std::vector<std::u16string>&) { return true; });
    d.show();
    Spinn();
    EXPECT_FALSE(d.StartKnapp()->isEnabled());
    // The whole list is compared, the empty first line included, so an extra line would fail here
    // as well.
    EXPECT_EQ(linjer(d.Fremdrift()), (std::vector<std::u16string>{u"", u"Ingen deler av programmet trenger oppdatering!"}));
    d.reject();

    // The updater's own package only when the local list has it with
    // another check sum.
    PakkeListe tilbudt, lokal;
    // Three steps with one offer: a local list without the package gives null, the same sum "ny"
    // gives null, and "gammel" against "ny" gives the package. The result points into
    // tilbudt.pakker itself, so it is valid only as long as that vector is neither changed nor
    // destroyed.
    tilbudt.pakker = {{u"kart", u"kart", u"a", true, std::nullopt},
                      {u"Oppdatering", u"Oppdatering", u"ny", true, std::nullopt}};
    EXPECT_EQ(FinnOppdateringsPakke(tilbudt, lokal), nullptr);
    lokal.pakker = {{u"Oppdatering", u"Oppdatering", u"ny", false, std::nullopt}};
    EXPECT_EQ(FinnOppdateringsPakke(tilbudt, lokal), nullptr);
    lokal.pakker[0].sjekksum = u"gammel";
    ASSERT_NE(FinnOppdateringsPakke(tilbudt, lokal), nullptr);
    EXPECT_EQ(FinnOppdateringsPakke(tilbudt, lokal), &tilbudt.pakker[1]);
}

// The updater's own package changed: the dialog brings the updater up to
// date before it starts it, all at once, or says why not and starts
// nothing. The backup folder is left to the update that follows.
TEST_F(VersjonDialogTest, OppdatererensEgenPakke)
{
    const fs::path program = stier.programkatalog;
    // Without the archive program no package can be built here, so the test is skipped rather than
    // failed.
    const fs::path arkivprogram = FinnArkivprogram();
    if (arkivprogram.empty())
        GTEST_SKIP() << "no 7za";
    // Each file has its part in the checks: kxOppdater shows whether the updater was replaced,
    // gammel.txt is not in the package and must go with the old one, and Versjon.json is not in it
    // either but must survive.
    SkrivFil(program / "Kovla", "");
    SkrivFil(program / "Oppdatering" / "kxOppdater", "gammel");
    SkrivFil(program / "Oppdatering" / "gammel.txt", "x");
    SkrivFil(program / "Oppdatering" / "Versjon.json", "installert");
    Pakketjener tjener(mappe / "web", false);
    ASSERT_NE(tjener.port(), 0);
    stier.pakkekilde = tjener.kilde();
    struct Tilfelle {
        const char* hva;
        std::vector<std::string> filer; // of the built updater
        const char* linje;              // the last but one line; null: it went in
    };
    // The order matters: both failing cases expect the old updater untouched, and the whole
    // package replaces it, so that case has to come last.
    const Tilfelle tilfeller[] = {
        {"without its own copy of the base library", {"kxOppdater", "libplatform_qt.so"},
         "(oppdateringsprogrammet i pakken kan ikke startes ("},
        {"an archive that is none", {}, "("},
        {"whole", {"kxOppdater", "libplatform_base.so", "libplatform_qt.so"}, nullptr},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.hva);
        const fs::path kilde = mappe / "ny";
        // Emptied for each case, or files of the case before would end up in this archive; the
        // first case would otherwise lend its files to the last.
        fs::remove_all(kilde);
        fs::create_directories(kilde);
        for (const std::string& f : t.filer)
            fs::copy_file(fs::path(ZS_BINDIR) / "Oppdatering" / f, kilde / f);
        const fs::path zip = mappe / "web" / "Pakker" / "Oppdatering.zip";
        fs::remove(zip);
        if (t.filer.empty())
            SkrivFil(zip, "ikke et arkiv");
        else
            ASSERT_TRUE(PakkArkiv(arkivprogram, kilde, zip, false, kFormatZip, true));
        std::error_code ec;
        PakkeListe lokal, tilbudt;
        lokal.timestamp = u"2026-01-01";
        lokal.pakker = {{u"kart", u"kart", u"gammel", false, std::nullopt},
                        {u"Oppdatering", u"Oppdatering", u"gammel", false, std::nullopt}};
        tilbudt.timestamp = u"2026-05-04";
        // The sum is taken from the archive just written, also when it is no archive at all, so
        // every case passes the check sum and any failure comes from what is done with the package
        // afterwards.
        tilbudt.pakker = {{u"kart", u"kart", sum, true, std::nullopt},
                          {u"Oppdatering", u"Oppdatering",
                           oppdatering::tilU16(oppdatering::sha256Hex(zip, ec)), true, std::nullopt}};
        ASSERT_TRUE(lokal.Skriv(stier.oppdateringsmappe / "pakkeListeLokal.json"));
        ASSERT_TRUE(tilbudt.Skriv(stier.oppdateringsmappe / "pakkeListeServer.json"));
        std::vector<std::u16string> startet;
        dlgHjelpVersjonStart d(&oppsett, stier, nullptr, opptaker(startet));
        d.show();
        Spinn();
        d.StartKnapp()->click();
        if (t.linje) {
            ASSERT_TRUE(SpinnTil([&] { return har(d.Fremdrift(), u"Avbryter oppdateringen!"); }));
            // The failure ends in three lines: the headline, the reason in parentheses and the
            // cancel line. With 10 lines these are l[7], l[8] and l[9].
            const std::vector<std::u16string> l = linjer(d.Fremdrift());
            ASSERT_GE(l.size(), 4u);
            EXPECT_EQ(l[l.size() - 3], u"Oppdatering av program for versjonsoppdatering feilet!");
            // Only the start of the reason is compared, since the rest may vary; for the archive
            // that is none, the opening parenthesis is enough.
            EXPECT_EQ(l[l.size() - 2].rfind(plat::fromUtf8(t.linje), 0), 0u) << UT_TilUtf8(l[l.size() - 2]);
            EXPECT_TRUE(startet.empty());
            EXPECT_TRUE(LesFil(program / "Oppdatering" / "kxOppdater") == "gammel");
            EXPECT_TRUE(fs::exists(program / "Oppdatering" / "gammel.txt"));
            // An archive of the previous updater exists only once a replacement has gone through,
            // which the whole package checks at the end of the loop.
            EXPECT_FALSE(fs::exists(ForrigeOppdatererArkiv(stier.oppdateringsmappe)));
            // Twice, as after a wrong check sum: the first clears the running flag, the second
            // closes.
            d.reject();
            d.reject();
            continue;
        }
        ASSERT_TRUE(SpinnTil([&] { return !d.isVisible(); })) << UT_TilUtf8(linjer(d.Fremdrift()).back());
        EXPECT_TRUE(har(d.Fremdrift(), u"Oppdaterer program for versjonsoppdatering"));
        EXPECT_TRUE(har(d.Fremdrift(), u"Program for versjonsoppdatering er ferdig oppdatert - OK"));
        ASSERT_EQ(startet.size(), 4u);
        EXPECT_FALSE(fs::exists(UT_TilPath(startet[3])));
        EXPECT_TRUE(LesFil(program / "Oppdatering" / "kxOppdater") ==
                    LesFil(fs::path(ZS_BINDIR) / "Oppdatering" / "kxOppdater"));
        EXPECT_FALSE(fs::exists(program / "Oppdatering" / "gammel.txt"));
        EXPECT_TRUE(LesFil(program / "Oppdatering" / "Versjon.json") == "installert");
        EXPECT_TRUE(fs::exists(ForrigeOppdatererArkiv(stier.oppdateringsmappe)));
    }
    EXPECT_TRUE(bokser.Bokser().empty());
}

// Takes one path through three states: no file, a valid list and broken JSON. The first and the
// last both give an empty text, and neither may bring up a message box.
TEST_F(VersjonDialogTest, LokalVersjonstekst)
{
    const fs::path fil = mappe / "Versjon.json";
    EXPECT_EQ(LesLokalVersjonstekst(fil), u"");
    PakkeListe l;
    l.timestamp = u"2026-05-04T12:00:00";
    ASSERT_TRUE(l.Skriv(fil));
    EXPECT_EQ(LesLokalVersjonstekst(fil), u"2026-05-04T12:00:00");
    SkrivFil(fil, "{ ikke json");
    EXPECT_EQ(LesLokalVersjonstekst(fil), u"");
    EXPECT_TRUE(bokser.Bokser().empty());
}

} // namespace
