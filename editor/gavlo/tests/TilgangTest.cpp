// The log-on to a portal of the server lists against the loopback model
// server: stored credentials, short and whole portal names, a refusal with
// the server's message and a second try, a switch of portal, the stored
// values enciphered again under the user's passphrase, and the task list.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "GavloOppgaver.h"
#include "GavloTestHjelp.h"
#include "GavloTilgang.h"
#include "GavloTjenerHjelp.h"
#include "Notify.h"
#include "Passord.h"
#include "RegStore.h"
#include "ZdcNameObject.h"
#include "ZdpTask.h"
#include "ZdvNameXMLFile.h"
#include "cRegister.h"

namespace fs = std::filesystem;

namespace {

const std::string kToPortaler =
    "user ola hemmelig\n"
    "server portal PORTAL uuid-p\n"
    "server annen PORTAL uuid-q\n"
    "tasks portal 7:Oppdrag,8:Bygg,9:Bygg\n";

struct TilgangFixtur : testing::Test {
    gavlotest::Katalog k;
    gavlotest::ModellTjener tjener{kToPortaler};
    void SetUp() override
    {
        gavlotest::StartTilgang();
        Gavlo_SettPassordDialog({});
        tjener.skrivServerliste(k.Sti(""));
        ASSERT_TRUE(LesPortalerFraNavnetjenere(k.Sti(""), nullptr));
        GavloPassordPost post;
        ASSERT_TRUE(Gavlo_LagrePassord(post, u"ola", u"hemmelig"));
    }
    void TearDown() override
    {
        AvsluttGavloCPP();
        Gavlo_SettPassordDialog({});
    }
};

} // namespace

TEST_F(TilgangFixtur, KortOgHeltNavnUtenHensynTilStore)
{
    ASSERT_TRUE(LoggPaaGavloCPP(u"PORTAL"));
    GavloInnlogging i = Gavlo_Innlogging();
    EXPECT_TRUE(i.paalogget);
    EXPECT_EQ(i.bruker, u"ola");
    EXPECT_EQ(i.portalnavn, u"portal");
    EXPECT_EQ(i.portalId, u"uuid-p");
    LoggAvGavlo();
    std::string hel = tjener.servernavn("ANNEN", "portal", "uuid-q");
    ASSERT_TRUE(LoggPaaGavloCPP(std::u16string(hel.begin(), hel.end())));
    EXPECT_EQ(Gavlo_Innlogging().portalId, u"uuid-q");
    // Not in the lists: refused, nothing logged on.
    LoggAvGavlo();
    EXPECT_FALSE(LoggPaaGavloCPP(u"ingen"));
    EXPECT_FALSE(Gavlo_Innlogging().paalogget);
}

TEST_F(TilgangFixtur, AnnenPortalLoggerPaaPaaNytt)
{
    ASSERT_TRUE(LoggPaaGavloCPP(u"portal"));
    // Same portal: no new log-on.
    ASSERT_TRUE(LoggPaaGavloCPP(u"Portal"));
    ASSERT_TRUE(LoggPaaGavloCPP(u"annen"));
    EXPECT_EQ(Gavlo_Innlogging().portalId, u"uuid-q");
    LoggAvGavlo();
    const auto poster = tjener.avslutt();
    const auto logon = gavlotest::Poster(poster, "logon");
    ASSERT_EQ(logon.size(), 2u) << gavlotest::Sammen(poster);
    EXPECT_EQ(logon[0].rfind("logon portal accepted", 0), 0u) << logon[0];
    EXPECT_EQ(logon[1].rfind("logon annen accepted", 0), 0u) << logon[1];
}

TEST_F(TilgangFixtur, AvvistMedMeldingSaaGodtatt)
{
    std::vector<std::u16string> meldinger;
    Gavlo_SettPassordDialog([&](GavloPassordPost& post) {
        meldinger.push_back(post.melding);
        return Gavlo_LagrePassord(post, u"ola", meldinger.size() == 1 ? u"feil" : u"hemmelig");
    });
    ASSERT_TRUE(LoggPaaGavloCPP(u"portal"));
    ASSERT_EQ(meldinger.size(), 2u);
    EXPECT_TRUE(meldinger[0].empty());
    EXPECT_FALSE(meldinger[1].empty());
    // Cancel after a refusal: false, not logged on.
    LoggAvGavlo();
    int kall = 0;
    Gavlo_SettPassordDialog([&](GavloPassordPost& post) {
        ++kall;
        return kall == 1 && Gavlo_LagrePassord(post, u"ola", u"feil");
    });
    EXPECT_FALSE(LoggPaaGavloCPP(u"portal"));
    EXPECT_EQ(kall, 2);
    EXPECT_FALSE(Gavlo_Innlogging().paalogget);
}

TEST_F(TilgangFixtur, OppgaverMedLiktNavnVisesHverEnGang)
{
    ASSERT_TRUE(LoggPaaGavloCPP(u"portal"));
    ASSERT_TRUE(HentTaskset());
    const auto tre = FyllOppgavetre(Gavlo_Taskset());
    ASSERT_EQ(tre.size(), 3u);
    EXPECT_EQ(tre[0].tekst, u"Bygg");
    EXPECT_EQ(tre[1].tekst, u"Bygg");
    ASSERT_NE(tre[0].oppgave, nullptr);
    ASSERT_NE(tre[1].oppgave, nullptr);
    EXPECT_NE(tre[0].oppgave, tre[1].oppgave);
    EXPECT_EQ(tre[2].tekst, u"Oppdrag");
    EXPECT_EQ(tre[2].bilde, 4);  // update access
    ASSERT_TRUE(SettAktivOppgave(tre[2].oppgave));
    FrigiOppgaveliste();
    // The copy outlives the set; fetched anew by its id.
    ASSERT_NE(Gavlo_AktivOppgave(), nullptr);
    ASSERT_TRUE(Gavlo_HentOppgavePaaNytt());
    std::u16string navn;
    ASSERT_TRUE(HentOppgavenavn(&navn));
    EXPECT_EQ(navn, u"Oppdrag");
    SlettAktivOppgave();
}

// Portals of one short name from the name services of several server lists:
// message 140 names the name once for each portal after the first, and the
// check says no.
TEST(PortalNavn, LiktKortnavnMeldesPerGjentakelse)
{
    for (int antall : {2, 3}) {
        SCOPED_TRACE(antall);
        gavlotest::Katalog k;
        std::vector<std::unique_ptr<gavlotest::ModellTjener>> tjenere;
        for (int i = 0; i < antall; ++i) {
            tjenere.push_back(std::make_unique<gavlotest::ModellTjener>(
                "user ola hemmelig\nserver portal PORTAL uuid-" + std::to_string(i) + "\n"));
            tjenere.back()->skrivServerliste(k.Sti(""), "Liste" + std::to_string(i) + ".XML");
        }
        gavlotest::StartTilgang();
        std::vector<std::u16string> bokser;
        const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug)
                bokser.emplace_back(r.text);
            return r.defaultAnswer;
        });
        EXPECT_FALSE(LesPortalerFraNavnetjenere(k.Sti(""), nullptr));
        EXPECT_FALSE(KontrollUnikePortalnavn());
        plat::setNotifyHook(forrige);
        EXPECT_EQ(Gavlo_Portalliste().size(), static_cast<size_t>(antall));
        // Once by the reading and once by the check itself.
        ASSERT_EQ(bokser.size(), static_cast<size_t>(2 * (antall - 1)));
        for (const std::u16string& b : bokser)
            EXPECT_EQ(b, u"Det er flere portaler med likt navn i de aktive tjenerlistene.\nPortalnavn: portal");
        AvsluttGavloCPP();
    }
}

// Server lists that give no portal, against a live name service and one
// that is gone: for each list that adds none, why, naming its name
// services and the file; a list whose name service an earlier list named
// says nothing more.
TEST(PortalNavn, ListeUtenPortalSierHvorfor)
{
    gavlotest::ModellTjener levende("user ola hemmelig\nserver portal PORTAL uuid-p\n");
    auto borte = std::make_unique<gavlotest::ModellTjener>("user ola hemmelig\nserver annen PORTAL uuid-q\n");
    const std::string sted = "127.0.0.1:" + std::to_string(borte->port());
    struct Tilfelle {
        const char* navn;
        std::vector<std::string> filer; // A: the live service's list, B and C: the gone one's, T: none
        std::vector<std::string> hvorfor; // by file, in file order
        size_t portaler;
    };
    const Tilfelle tilfeller[] = {
        {"levende", {"A"}, {}, 1},
        {"borte", {"B"}, {"B"}, 0},
        {"borte to ganger", {"B", "C"}, {"B"}, 0},
        {"levende og borte", {"A", "B"}, {"B"}, 1},
        {"levende to ganger", {"A", "D"}, {}, 1},
        {"uten navnetjeneste", {"T"}, {"T"}, 0},
    };
    gavlotest::Katalog forberedt;
    levende.skrivServerliste(forberedt.Sti(""), "A.XML");
    levende.skrivServerliste(forberedt.Sti(""), "D.XML");
    borte->skrivServerliste(forberedt.Sti(""), "B.XML");
    borte->skrivServerliste(forberedt.Sti(""), "C.XML");
    borte->drep();
    {
        ZdcNameObjectSet tom;
        tom.addNameObject(new ZdcNameObject(levende.servernavn("portal", "PORTAL", "uuid-p"), "127.0.0.1",
                                            levende.port(), ""));
        ASSERT_TRUE(writeNameXMLFile(forberedt.Sti("T.XML").string(), &tom));
    }
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        gavlotest::Katalog k;
        for (const std::string& f : t.filer)
            fs::copy_file(forberedt.Sti(f + ".XML"), k.Sti(f + ".XML"));
        gavlotest::StartTilgang();
        std::vector<std::u16string> hvorfor{u"tømmes"};
        EXPECT_TRUE(LesPortalerFraNavnetjenere(k.Sti(""), &hvorfor));
        EXPECT_EQ(Gavlo_Portalliste().size(), t.portaler);
        std::vector<std::u16string> ventet;
        for (const std::string& f : t.hvorfor) {
            const std::u16string fil = k.Sti(f + ".XML").u16string();
            ventet.push_back(f == "T" ? u"Tjenerlisten " + fil + u" nevner ingen navnetjeneste, og gir derfor ingen "
                                                                 u"portal å logge på."
                                      : u"Navnetjenesten på " + Gavlo_Tekst(sted) +
                                            u" svarer ikke, eller kjenner ingen portal utover dem som alt er listet; "
                                            u"tjenerlisten " + fil + u" gir derfor ingen portal å logge på.");
        }
        EXPECT_EQ(hvorfor, ventet);
        AvsluttGavloCPP();
    }
}

TEST(Passord, GammelVerdiKrypteresPaaNytt)
{
    cRegister reg(u"Jorvang", u"ZozoSkimra", u"L");
    // A value of an earlier version, under the installation's passphrase.
    ASSERT_NE(reg.SkrivTekst(cRegister::Rot::CurrentUser, u"\\Fil\\Gavlo", u"BrukerZirkKry", KrypterPassord(u"kari")), 0);
    ASSERT_NE(reg.SkrivTekst(cRegister::Rot::CurrentUser, u"\\Fil\\Gavlo", u"PassordZirkKry", KrypterPassord(u"p")), 0);
    GavloPassordVerdier v = Gavlo_LesLagretPassord(64);
    EXPECT_EQ(v.bruker, u"kari");
    EXPECT_EQ(v.passord, u"p");
    EXPECT_TRUE(v.gammel);
    GavloPassordPost post;
    ASSERT_TRUE(Gavlo_LagrePassord(post, v.bruker, v.passord));
    v = Gavlo_LesLagretPassord(64);
    EXPECT_EQ(v.bruker, u"kari");
    EXPECT_FALSE(v.gammel);
    // The new form is not readable under the installation's passphrase.
    std::string lagret;
    reg.LesTekst(cRegister::Rot::CurrentUser, u"\\Fil\\Gavlo", u"PassordZirkKry", &lagret);
    EXPECT_TRUE(DekrypterPassord(lagret).empty());
    struct stat st {};
    ASSERT_EQ(::stat(BrukerPassfraseFil().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The cadastre's values are apart.
    EXPECT_TRUE(Gavlo_LesLagretPassord(16).bruker.empty());
}

namespace {

// A registry and a configuration folder of the test's own.
class TilgangMiljo : public testing::Environment {
public:
    void SetUp() override
    {
        m_mappe = fs::temp_directory_path() / ("gavlo-tilgang-" + std::to_string(::getpid()));
        fs::create_directories(m_mappe / "register");
        ::setenv("ZS_REGISTRY_DIR", (m_mappe / "register").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_mappe / "config").c_str(), 1);
    }
    void TearDown() override
    {
        AvsluttGavloCPP();
        std::error_code ec;
        fs::remove_all(m_mappe, ec);
    }

private:
    fs::path m_mappe;
};

[[maybe_unused]] testing::Environment* const g_tilgangMiljo = testing::AddGlobalTestEnvironment(new TilgangMiljo);

} // namespace
