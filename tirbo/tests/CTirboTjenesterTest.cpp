// The program's services as the file base reaches them: installing an
// implementation, the console implementation's message levels and status
// lines, the recording one, and the transformation holder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CTirboTjenesterKonsoll.h"
#include "CTirboTjenesterOpptak.h"
#include "CTirboTransformasjon.h"

namespace fs = std::filesystem;

namespace {

// The tests compare, text for text, what the console and recording implementations do with
// messages, status calls and log output. The fixture directs shown messages to a temporary stream
// and the log to a file, and its tests read both back between calls; innhold returns the stream's
// content from its start, so earlier lines come along. Other tests leave out the log file or the
// message table to reach the console's fallbacks. The last ones place a routine in a
// transformation holder and check its arguments, results and locking.
std::string innhold(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[512];
    size_t n;
    // Reading on to the end matters: on a stream open for update, writing may follow reading
    // without a reposition only after end of file was met, and the tests write more messages after
    // this.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

TEST(TirboTjenester, InstallerOgGjenopprett)
{
    CTirboTjenester& standard = HentTirboTjenester();
    EXPECT_NE(dynamic_cast<CTirboTjenesterKonsoll*>(&standard), nullptr);
    {
        CTirboTjenesterOpptak opptak;
        // Declared after opptak and so destroyed first: the earlier implementation is back in
        // place before the recording one is gone.
        CTirboTjenesterOpptak::Installert inst(opptak);
        EXPECT_EQ(&HentTirboTjenester(), &opptak);
        HL_VisMelding(3632, u"(Etikett)", u"tekst");
        HL_StatusLesStart(u"/data/kart.sos");
        HL_StatusLesFremdrift(42.5);
        HL_NullstillStatus();
        HL_StatusInfo(u"info");
        // The log mixes encodings: formatted UTF-16 text is stored as UTF-8, so ø becomes C3 B8,
        // while HL_LoggBytes adds its byte E6 unchanged.
        HL_LoggFormatert(u"%d> linje %s\n", 7, u"ø");
        HL_LoggBytes(std::string_view("\xE6", 1));
        // 0x101 needs more than eight bits; narrowed to a byte or a bool on the way it would come
        // back as 1.
        opptak.SettAvbrutt(0x101);
        opptak.SettMakroKjorer(true);
        EXPECT_EQ(LJ_ErAvbrutt(), 0x101);
        EXPECT_TRUE(HL_MakroKjorer());
        ASSERT_EQ(opptak.Meldinger().size(), 1u);
        EXPECT_EQ(opptak.Meldinger()[0].nr, 3632);
        EXPECT_EQ(opptak.Meldinger()[0].etikett, u"(Etikett)");
        EXPECT_EQ(opptak.Status(), (std::vector<std::u16string>{u"start /data/kart.sos", u"fremdrift 42.5",
                                                                 u"nullstill", u"info info"}));
        EXPECT_EQ(opptak.LoggTekst(), "7> linje \xC3\xB8\n\xE6");
    }
    EXPECT_EQ(&HentTirboTjenester(), &standard);
}

class Konsoll : public ::testing::Test {
protected:
    void SetUp() override
    {
        vis = std::tmpfile();
        // The process id keeps test programs that run side by side from sharing a log. A leftover
        // of the same name is removed so that the checks for an empty log hold.
        logg = fs::temp_directory_path() / ("tirbo-logg-" + std::to_string(::getpid()) + ".log");
        fs::remove(logg);
        ASSERT_TRUE(vis);
        konsoll.SettVisning(vis);
        ASSERT_TRUE(konsoll.AapneLoggfil(logg));
        // Each text starts with its level and a comma. An empty answer means that the number is
        // not in this table; the console then turns to its own, which is how 3644 gets a text.
        konsoll.SettMeldingstekst([](int32_t nr) -> std::u16string {
            switch (nr) {
            case 1002: return u"4,For mange grupper i basen:";
            case 1049: return u"0,Det er ingen aktuell gruppe, ingenting er utført!";
            case 1010: return u"2,Indeksoppbygging er avbrutt!";
            case 1500: return u"-1,Bare i loggen:";
            case 1501: return u"-3,Negativ advarsel:";
            default: return {};
            }
        });
    }
    void TearDown() override
    {
        std::fclose(vis);
        fs::remove(logg);
    }
    std::string loggTekst()
    {
        std::ifstream inn(logg, std::ios::binary);
        std::stringstream ss;
        ss << inn.rdbuf();
        return ss.str();
    }

    CTirboTjenesterKonsoll konsoll;
    std::FILE* vis = nullptr;
    fs::path logg;
};

TEST_F(Konsoll, MeldingerEtterNivaa)
{
    konsoll.VisMelding(1049, u"(LC_X)", u"");
    EXPECT_EQ(innhold(vis), "");
    EXPECT_EQ(loggTekst(), "");
    EXPECT_EQ(konsoll.HoyesteNivaa(), 0);

    konsoll.VisMelding(1010, u"(LC_X)", u" fil.sos");
    EXPECT_EQ(innhold(vis), "Indeksoppbygging er avbrutt! fil.sos\n");
    EXPECT_EQ(loggTekst(), "");

    // The exact comparison of the log also proves that the two messages before this one left
    // nothing there.
    konsoll.VisMelding(1500, u"(LC_Y)", u"a");
    EXPECT_EQ(loggTekst(), "(LC_Y) Bare i loggen:a\n");

    konsoll.VisMelding(3644, u"(CWebClient::HentDataTilMinne)", u"WMS");
    EXPECT_NE(innhold(vis).find("Advarsel: Feil ved henting av informasjon fra: WMS\n"), std::string::npos);
    EXPECT_NE(loggTekst().find("(CWebClient::HentDataTilMinne) Feil ved henting av informasjon fra: WMS\n"),
              std::string::npos);

    // Level -3 is shown as a warning too, and the highest level read back is 3 rather than a
    // negative number.
    konsoll.VisMelding(1501, u"(LC_Z)", u"");
    EXPECT_NE(innhold(vis).find("Advarsel: Negativ advarsel:\n"), std::string::npos);
    EXPECT_EQ(konsoll.HoyesteNivaa(), 3);

    // Level 4 adds a second shown line announcing the end of the program, though VisMelding itself
    // returns and the test goes on.
    konsoll.VisMelding(1002, u"(LC_NyGr)", u"/data/a.sos");
    EXPECT_NE(innhold(vis).find("Feil: For mange grupper i basen:/data/a.sos\nProgrammet avbrytes!\n"),
              std::string::npos);
    EXPECT_NE(loggTekst().find("(LC_NyGr) For mange grupper i basen:/data/a.sos\n"), std::string::npos);
    EXPECT_EQ(konsoll.HoyesteNivaa(), 4);

    // A number without a text.
    konsoll.VisMelding(1234, u"(LC_Q)", u"");
    EXPECT_NE(loggTekst().find("(LC_Q) Hjelpetekst mangler - melding nr: 1234\n"), std::string::npos);
}

// Without a log file the log is standard error, where the messages are shown
// too: each is written there once. The XML messages bring their own heading
// ("\nFatal feil: "): no label before it and no empty line.
TEST(KonsollUtenLoggfil, HverMeldingEnGang)
{
    struct Tilfelle {
        int32_t nr;
        std::u16string etikett, tekst;
        std::string vist;
    };
    // A newline that begins the heading or the text is dropped, while those inside the text stay:
    // "\nFatal feil: " followed by "\nFilen har" is shown as "Fatal feil: Filen har". The label in
    // the second row does not appear in the output.
    const Tilfelle tilfeller[] = {
        {1167, u"", u"\nFilen har innhold som ikke håndteres: gml:Solid\n\nLinje 3, kolonne 46\nInnlesing av fil avbrytes",
         "Fatal feil: Filen har innhold som ikke håndteres: gml:Solid\n\nLinje 3, kolonne 46\nInnlesing av fil "
         "avbrytes\n"},
        {1167, u"/data/a.gml: ", u"Intern feil\nLinje 4, kolonne 23\nInnlesing av fil avbrytes",
         "Fatal feil: Intern feil\nLinje 4, kolonne 23\nInnlesing av fil avbrytes\n"},
        {1168, u"", u"\nBreddegrad 95 er utenfor ±90°", "Advarsel: Breddegrad 95 er utenfor ±90°\n"},
        {3644, u"(CWebClient::HentDataTilMinne)", u"WMS", "Advarsel: Feil ved henting av informasjon fra: WMS\n"},
        {1002, u"(LC_NyGr)", u"/data/a.sos", "Feil: For mange grupper i basen:/data/a.sos\nProgrammet avbrytes!\n"},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.nr);
        std::FILE* fang = std::tmpfile();
        ASSERT_TRUE(fang);
        std::fflush(stderr);
        // Redirecting the descriptor, not the stream object, catches output however it is written.
        // The copy in lagret is what brings the real standard error back.
        const int lagret = ::dup(2);
        ::dup2(fileno(fang), 2);
        {
            CTirboTjenesterKonsoll konsoll;
            konsoll.SettMeldingstekst([](int32_t nr) -> std::u16string {
                switch (nr) {
                case 1002: return u"4,For mange grupper i basen:";
                case 1167: return u"3,\nFatal feil: ";
                case 1168: return u"3,\nAdvarsel: ";
                default: return {};
                }
            });
            konsoll.VisMelding(t.nr, t.etikett, t.tekst);
        }
        // Flushed before descriptor 2 is switched back; text still buffered would otherwise reach
        // the real standard error and be missing from fang.
        std::fflush(stderr);
        ::dup2(lagret, 2);
        ::close(lagret);
        EXPECT_EQ(innhold(fang), t.vist);
        std::fclose(fang);
    }
}

TEST_F(Konsoll, StatuslinjerOgAvbrudd)
{
    konsoll.StatusLesStart(u"/data/Kart Oslo.sos");
    konsoll.StatusLesFremdrift(40);
    konsoll.StatusLesFremdrift(80);
    // The fall from 80 to 10.9 is taken as the start of a second pass. Progress within a pass adds
    // no line, so three progress calls leave two lines, with the name stripped of folder and
    // extension.
    konsoll.StatusLesFremdrift(10.9);
    konsoll.NullstillStatus();
    konsoll.StatusInfo(u"Klar");
    EXPECT_EQ(innhold(vis), "1. les: Kart Oslo\n2. les: Kart Oslo\nKlar\n");
    EXPECT_EQ(konsoll.ErAvbrutt(), 0);
    konsoll.Avbryt();
    EXPECT_EQ(konsoll.ErAvbrutt(), 1);
    EXPECT_FALSE(konsoll.MakroKjorer());
}

TEST(KonsollTabell, DelMeldingstekst)
{
    int32_t n;
    std::u16string t;
    // The first comma alone divides: "3,Feil: x,y" gives 3 and "Feil: x,y". A text with no level
    // in front is kept whole and gets level 3.
    CTirboTjenesterKonsoll::DelMeldingstekst(u"3,Feil: x,y", n, t);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(t, u"Feil: x,y");
    CTirboTjenesterKonsoll::DelMeldingstekst(u"-2,Pip", n, t);
    EXPECT_EQ(n, -2);
    CTirboTjenesterKonsoll::DelMeldingstekst(u"Uten nivå", n, t);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(t, u"Uten nivå");
}

// A console whose program gives no table (a tool, the quality-control
// library's own copy of the base) still shows the file base's own numbers
// with their texts and levels, as the reading that meets a file without
// .SLUTT reports it; a number the base has no text for says so; the
// program's own look-up comes first.
TEST(KonsollTabell, BasensEgneNummerUtenProgrammetsTabell)
{
    CTirboTjenesterKonsoll konsoll;
    std::FILE* vis = std::tmpfile();
    ASSERT_TRUE(vis);
    konsoll.SettVisning(vis);
    EXPECT_EQ(konsoll.Tabelltekst(1042), u"4,.SLUTT mangler på ZOZO-filen");
    EXPECT_EQ(konsoll.Tabelltekst(1021), u"3,Navnetabellen er full.");
    // An empty text is not the same as an unknown number: 1174 keeps its bare level, while 1234
    // gets the sentence about a missing text.
    EXPECT_EQ(konsoll.Tabelltekst(1174), u"3,");
    EXPECT_EQ(konsoll.Tabelltekst(1234), u"3,Hjelpetekst mangler - melding nr: 1234\n");
    konsoll.VisMelding(1042, u"(LB_FyllBuffer)", u" a.sos");
    EXPECT_EQ(innhold(vis).find("Hjelpetekst mangler"), std::string::npos) << innhold(vis);
    EXPECT_NE(innhold(vis).find("Feil: .SLUTT mangler på ZOZO-filen a.sos\nProgrammet avbrytes!"),
              std::string::npos)
        << innhold(vis);
    // This look-up knows 1042 alone; its empty answer for 1043 sends the console back to the
    // base's own table.
    konsoll.SettMeldingstekst([](int32_t nr) { return nr == 1042 ? std::u16string(u"2,Egen") : std::u16string(); });
    EXPECT_EQ(konsoll.Tabelltekst(1042), u"2,Egen");
    EXPECT_EQ(konsoll.Tabelltekst(1043), u"4,Lesefeil på ZOZO-filen");
    std::fclose(vis);
}

// A stand-in for the national library's entry: records its arguments and
// checks that no two threads are inside it at once.
std::atomic<int> g_inne{0};
std::atomic<bool> g_samtidig{false};
// Plain variables written inside zozoTrans, so they rely on the holder letting in one call at a
// time.
int16_t g_fra = 0, g_til = 0;
double g_hoydeInn = -1;

// Adds 1000 to north and 2000 to east, different amounts so that swapped coordinates show in the
// result. Target 99 gives status 3, other targets 0.
void zozoTrans(int16_t* fra, double* nord, double* ost, double* hoyde, int16_t* til, double* utNord,
               double* utOst, double* utHoyde, int16_t* status)
{
    // fetch_add returns the count from before this call; anything but 0 means that another thread
    // is inside.
    if (g_inne.fetch_add(1) != 0)
        g_samtidig = true;
    g_fra = *fra;
    g_til = *til;
    g_hoydeInn = *hoyde;
    *utNord = *nord + 1000.0;
    *utOst = *ost + 2000.0;
    *utHoyde = 0.0;
    *status = *til == 99 ? 3 : 0;
    // Lets other threads run while this one still counts as inside, which makes a missing lock
    // likelier to show.
    std::this_thread::yield();
    g_inne.fetch_sub(1);
}

TEST(Transformasjon, HolderUtenOgMedRutine)
{
    CZozoTransHolder holder;
    CTirboTransformasjon& t = holder;
    int16_t til = 22;
    double n = 7.0, e = 8.0;
    // The routine gives status 0 or 3, so -5 afterwards shows that feil was left untouched.
    int16_t feil = -5;
    t.TransZozo2D(23, 6600000.0, 500000.0, &til, &n, &e, &feil);
    EXPECT_EQ(n, 7.0); // without the routine nothing changes
    EXPECT_EQ(e, 8.0);
    EXPECT_EQ(feil, -5);
    EXPECT_FALSE(holder.HarZozoTrans());

    holder.SettZozoTrans(&zozoTrans);
    EXPECT_TRUE(holder.HarZozoTrans());
    t.TransZozo2D(23, 6600000.0, 500000.0, &til, &n, &e, &feil);
    EXPECT_EQ(g_fra, 23);
    EXPECT_EQ(g_til, 22);
    EXPECT_EQ(g_hoydeInn, 0.0);
    EXPECT_EQ(n, 6601000.0);
    EXPECT_EQ(e, 502000.0);
    EXPECT_EQ(feil, 0);
    til = 99;
    t.TransZozo2D(23, 1.0, 2.0, &til, &n, &e, &feil);
    EXPECT_GT(feil, 0);
}

TEST(Transformasjon, EnTraadOmGangen)
{
    CZozoTransHolder holder;
    holder.SettZozoTrans(&zozoTrans);
    std::vector<std::thread> traader;
    // Four threads make 2000 calls each through one holder. Their in and out variables are their
    // own, so the holder is what must serialise the 8000 calls.
    for (int i = 0; i < 4; ++i)
        traader.emplace_back([&] {
            for (int k = 0; k < 2000; ++k) {
                int16_t til = 22, feil = 0;
                double n, e;
                holder.TransZozo2D(23, k, k, &til, &n, &e, &feil);
            }
        });
    for (auto& t : traader)
        t.join();
    EXPECT_FALSE(g_samtidig);
}

} // namespace
