// Numbered messages by level, with and without a running macro; the texts of
// the table; the status-bar panes; and the file base's routines reaching the
// editor's once its services are installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "MakroTilstand.h"
#include "Ubetjent.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"
#include "Versjon.h"

namespace {

constexpr VinduId kHoved = 3;

class MeldingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        logg = TestMappe() / "melding.log";
        ASSERT_EQ(HL_Init(kHoved, logg.u16string(), u"w", u"ZOZO-Skimra", u"L1.00"), 1);
        HL_NullstillHoyesteNivaa();
        SettMakroKjorer(false);
    }
    void TearDown() override
    {
        HL_LukkLogg();
        SettMakroKjorer(false);
        HL_SettAvslutning(nullptr);
    }
    // The log after the start header.
    std::string loggTekst()
    {
        const std::string s = LesFil(logg);
        const size_t p = s.find("PID ");
        const size_t slutt = s.find("\r\n", p);
        return slutt == std::string::npos ? s : s.substr(slutt + 2);
    }

    std::filesystem::path logg;
    OpptakUi ui;
    BoksOpptak bokser;
};

TEST_F(MeldingTest, ModulnavnGirNummerbase)
{
    HL_LeggTilTekster(std::vector<HL_Tekst>{{601, u"3,Polygonfeil <t>"}});
    HL_ModulMelding(u"polygon", 1, u"(Test)", u"X");
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Polygonfeil X");
    EXPECT_EQ(HL_ModulBase(u"Matrikkel"), 3900);
    EXPECT_EQ(HL_ModulBase(u"KOVLA"), 0);
    EXPECT_EQ(HL_ModulBase(u"ukjent"), 0);
}

TEST_F(MeldingTest, NivaaMinus2LoggesUtenAaVises)
{
    HL_Melding(121, u"(Test)", u"X");
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_TRUE(ui.Notiser().empty());
    EXPECT_EQ(ui.Pip(), std::vector<PipType>{PipType::Informasjon});
    EXPECT_EQ(loggTekst(), "(Test) Kan ikke stenge område for temporære filer\nÅrsak: X\r\n");
}

TEST_F(MeldingTest, Nivaa2ErNotisUtenMakroOgLogglinjeIMakro)
{
    HL_Melding(2, u"(Test)", u"");
    EXPECT_EQ(ui.Notiser(), std::vector<std::u16string>{u"Ingen aktuell gruppe tilgjengelig nå."});
    EXPECT_EQ(loggTekst(), "");
    ui.Tom();
    SettMakroKjorer(true);
    HL_Melding(2, u"(Test)", u"");
    EXPECT_TRUE(ui.Notiser().empty());
    EXPECT_TRUE(ui.Pip().empty());
    EXPECT_EQ(loggTekst(), "(Test) Ingen aktuell gruppe tilgjengelig nå.\r\n");
    EXPECT_EQ(HL_HoyesteNivaa(), 2);
}

struct Nivaatilfelle {
    const char16_t* tekst;
    bool boksUtenMakro;
    bool boksIMakro;
    bool logges;
    plat::NotifyKind type;
};

TEST_F(MeldingTest, NivaaBestemmerBoksOgLogg)
{
    const Nivaatilfelle tilfeller[] = {
        {u"0,stille", false, false, false, plat::NotifyKind::Warning},
        {u"3,advarsel", true, false, true, plat::NotifyKind::Warning},
        {u"-1,bare logg", false, false, true, plat::NotifyKind::Warning},
        {u"-3,boks", true, false, true, plat::NotifyKind::Warning},
        {u"-5,alltid boks", true, true, true, plat::NotifyKind::Warning},
        {u"5,ikke logget", true, false, false, plat::NotifyKind::Warning},
        {u"4,alvorlig", true, true, true, plat::NotifyKind::Error},
    };
    int32_t nr = 9100;
    for (const Nivaatilfelle& t : tilfeller) {
        for (const bool makro : {false, true}) {
            HL_LeggTilTekster(std::vector<HL_Tekst>{{nr, t.tekst}});
            SettMakroKjorer(makro);
            const size_t foer = bokser.Bokser().size();
            const size_t loggFoer = loggTekst().size();
            HL_Melding(nr, u"(T)", u"");
            const auto b = bokser.Bokser();
            const bool vist = b.size() > foer;
            EXPECT_EQ(vist, makro ? t.boksIMakro : t.boksUtenMakro) << UT_TilUtf8(t.tekst) << " makro " << makro;
            if (vist) {
                EXPECT_EQ(b.back().type, t.type);
            }
            EXPECT_EQ(loggTekst().size() > loggFoer, t.logges) << UT_TilUtf8(t.tekst);
            ++nr;
        }
    }
    SettMakroKjorer(false);
}

// Where nobody can answer a box (offscreen, a macro started to run
// unattended outside its INPUT part, the session's end) no box is shown,
// neither a numbered message's nor any other: the log holds the text, the
// call answers with the default button, the failure is marked and a running
// macro stops. A user at the keys still gets them.
TEST_F(MeldingTest, IngenBoksDerIngenKanSvare)
{
    InstallerUbetjentBokser();
    struct Tilfelle {
        const char* navn;
        bool utenSkjerm, makro, ubetjent, input, slutt;
        bool vises;
    };
    const Tilfelle tilfeller[] = {
        {"bruker ved tastene", false, false, false, false, false, true},
        {"makro fra menyen", false, true, false, false, false, true},
        {"offscreen", true, false, false, false, false, false},
        {"ubetjent makro", false, true, true, false, false, false},
        {"ubetjent makro, INPUT", false, true, true, true, false, true},
        {"okten slutter", false, false, false, false, true, false},
    };
    HL_LeggTilTekster(std::vector<HL_Tekst>{{9300, u"-5,Feil i <t>"}});
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        SettUtenSkjerm(t.utenSkjerm);
        SettMakroKjorer(t.makro);
        SettMakroUbetjent(t.ubetjent);
        SettMakroMedDialoger(t.input);
        SettIngenSvarer(t.slutt);
        NullstillUbetjentFeil();
        HL_NullstillHoyesteNivaa();
        const size_t foer = bokser.Bokser().size();
        const uint64_t ikkeVist = AntallIkkeVisteBokser();
        const size_t loggFoer = loggTekst().size();
        HL_Melding(9300, u"(T)", u"kartet");
        const plat::NotifyAnswer svar = plat::notify({plat::NotifyKind::Question, u"Spørsmål", u"Skrive over filen?",
                                                     plat::NotifyButtons::YesNo, plat::NotifyAnswer::No});
        HL_NullstillHoyesteNivaa();
        plat::notify({plat::NotifyKind::Error, u"Tittel", u"Filen kan ikke skrives", plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        EXPECT_EQ(bokser.Bokser().size() - foer, t.vises ? 3u : 0u) << bokser.Liste();
        EXPECT_EQ(svar, plat::NotifyAnswer::No);
        const std::string tekst = loggTekst().substr(loggFoer);
        EXPECT_NE(tekst.find("(T) Feil i kartet"), std::string::npos) << tekst;
        const bool logget = tekst.find("Ikke vist, ingen kan svare: Tittel: Filen kan ikke skrives") != std::string::npos;
        EXPECT_EQ(logget, !t.vises) << tekst;
        EXPECT_EQ(UbetjentFeil(), !t.vises);
        EXPECT_EQ(AntallIkkeVisteBokser() - ikkeVist, t.vises ? 0u : 3u);
        // The error that nobody saw stops the macro as a level-3 message.
        EXPECT_EQ(HL_HoyesteNivaa() >= 3, !t.vises && t.makro);
    }
    SettUtenSkjerm(false);
    SettMakroUbetjent(false);
    SettMakroMedDialoger(false);
    SettIngenSvarer(false);
    NullstillUbetjentFeil();
}

// A box of a level that raises none (-3: what an opening that went as
// asked has to say, a file opened read only): a user at the keys gets it
// and it is logged; where nobody can answer it the log alone holds it, and
// nothing failed: no failure marked, no level raised.
TEST_F(MeldingTest, Minus3DerIngenKanSvareErIngenFeil)
{
    InstallerUbetjentBokser();
    HL_LeggTilTekster(std::vector<HL_Tekst>{{9310, u"-3,Åpnet med bare lesetilgang:"}});
    for (const bool utenSkjerm : {false, true}) {
        SCOPED_TRACE(utenSkjerm ? "offscreen" : "bruker ved tastene");
        SettUtenSkjerm(utenSkjerm);
        NullstillUbetjentFeil();
        HL_NullstillHoyesteNivaa();
        const size_t foer = bokser.Bokser().size();
        const size_t loggFoer = loggTekst().size();
        HL_Melding(9310, u"(T)", u" /data/a.gml - holdt");
        EXPECT_EQ(bokser.Bokser().size() - foer, utenSkjerm ? 0u : 1u) << bokser.Liste();
        EXPECT_NE(loggTekst().find("(T) Åpnet med bare lesetilgang: /data/a.gml - holdt", loggFoer), std::string::npos)
            << loggTekst();
        EXPECT_FALSE(UbetjentFeil());
        EXPECT_EQ(HL_HoyesteNivaa(), 0);
    }
    SettUtenSkjerm(false);
}

TEST_F(MeldingTest, Nivaa4AvslutterIkkeSelv)
{
    int kode = -1;
    HL_SettAvslutning([&](int k) { kode = k; });
    HL_LeggTilTekster(std::vector<HL_Tekst>{{9200, u"4,Ødelagt"}});
    HL_Melding(9200, u"(T)", u"");
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tittel, u"KOVLA - feilmelding");
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Ødelagt\nProgrammet avbrytes!");
    EXPECT_EQ(kode, 1);
    EXPECT_EQ(HL_HoyesteNivaa(), 4);
}

// A step's own warnings (and those of the threads that joined it) are let go
// when it is forgiven; an error box, a step not forgiven and another
// thread's message meanwhile count.
TEST_F(MeldingTest, EtTrinnsAdvarslerTilgisMenIkkeAndres)
{
    HL_LeggTilTekster(std::vector<HL_Tekst>{{9203, u"3,Advarsel"}, {9204, u"4,Feil"}});
    enum class Hvor { Selv, Del, Annen };
    const struct {
        int32_t nr;
        Hvor hvor;
        bool tilgi;
        int16_t etter;
    } tilfeller[] = {
        {9203, Hvor::Selv, true, 0},  {9203, Hvor::Selv, false, 3}, {9204, Hvor::Selv, true, 4},
        {9203, Hvor::Del, true, 0},   {9203, Hvor::Del, false, 3},  {9203, Hvor::Annen, true, 3},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(::testing::Message() << t.nr << " " << static_cast<int>(t.hvor) << " " << t.tilgi);
        HL_NullstillHoyesteNivaa();
        {
            HL_Nivaaomfang trinn;
            if (t.hvor == Hvor::Selv)
                HL_Melding(t.nr, u"(T)", u"");
            else
                std::thread([&] {
                    std::optional<HL_Nivaaomfang::Del> del;
                    if (t.hvor == Hvor::Del)
                        del.emplace(trinn);
                    HL_Melding(t.nr, u"(T)", u"");
                }).join();
            EXPECT_EQ(HL_HoyesteNivaa(), t.hvor == Hvor::Annen ? 3 : 0);
            if (t.tilgi)
                trinn.Tilgi();
        }
        EXPECT_EQ(HL_HoyesteNivaa(), t.etter);
    }
}

TEST_F(MeldingTest, ManglendeTekstGirAdvarselMedNummeret)
{
    HL_Melding(9999, u"(T)", u"");
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tittel, u"KOVLA - advarsel");
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Hjelpetekst mangler - Nr: 9999,\r\n");
    HL_Melding(-7, u"(T)", u"");
    EXPECT_EQ(bokser.Bokser()[1].tekst, u"Hjelpetekst mangler - melding nr: -7\n");
    HL_Melding(0, u"(T)", u"");
    EXPECT_EQ(bokser.Bokser()[2].tekst, u"Alvorlig programfeil, se loggfilen for detaljinformasjon.\n\nProgrammet "
                                        u"avbrytes!");
}

TEST_F(MeldingTest, TilleggsteksttenSettesInn)
{
    HL_LeggTilTekster(std::vector<HL_Tekst>{{9300, u"3,a <T> b <t> c"}, {9301, u"3,uten merke: "}, {9302, u"3,<T>"}});
    EXPECT_EQ(HL_HentMeldingstekst(9300, u"X"), u"3,a <T> b X c");
    EXPECT_EQ(HL_HentMeldingstekst(9301, u"X"), u"3,uten merke: X");
    EXPECT_EQ(HL_HentMeldingstekst(9302, u"X"), u"3,X");
    EXPECT_EQ(HL_HentHjelpetekst(9300), u"3,a <T> b <t> c");
    EXPECT_EQ(HL_HentHjelpetekst(9399), u"3,Hjelpetekst mangler - Nr: 9399,\r\n<t>");
    // The file base's own texts, and those of its XML side and its new
    // message about coordinate lines.
    EXPECT_EQ(HL_Tabelltekst(1001), u"4,Ukjent BaseType er gitt, kan derfor ikke åpne base!");
    EXPECT_EQ(HL_HentMeldingstekst(1173, u"7"), u"2,Antall feil/advarsler ved kontroll av fil: 7");
    EXPECT_EQ(HL_HentMeldingstekst(1166, u"ugyldig"), u"3,\nFeil: ugyldig");
    EXPECT_EQ(HL_Tabelltekst(1175), u"2,Ingen feil ved lesing av fil");
    EXPECT_EQ(HL_Tabelltekst(1063).rfind(u"3,OBS! Koordinatlinjer", 0), 0u);
}

TEST_F(MeldingTest, HoyesteNivaaTellerIkkeMinus3)
{
    HL_LeggTilTekster(std::vector<HL_Tekst>{{9400, u"-3,x"}, {9401, u"-2,y"}});
    HL_Melding(9400, u"", u"");
    EXPECT_EQ(HL_HoyesteNivaa(), 0);
    HL_Melding(9401, u"", u"");
    EXPECT_EQ(HL_HoyesteNivaa(), 2);
}

TEST_F(MeldingTest, FilbasensRutinerNaarEditorensEtterInstallering)
{
    InstallerKovlaTjenester();
    HL_VisMelding(2, u"(Tirbo)", u"");
    EXPECT_EQ(ui.Notiser().size(), 1u);
    SettMakroKjorer(true);
    EXPECT_TRUE(HL_MakroKjorer());
    HL_Logg(u"fra basen æ\n");
    HL_LukkLogg();
    EXPECT_NE(LesFil(logg).find("fra basen æ\n"), std::string::npos);
}

// A save the file base refuses shows the base's reason in the box, in the
// base's words and once, and in a macro run no box: the reason goes to the
// log and the level stops the macro. A file whose rights alone changed is
// saved as usual and shows nothing. The other program's edit is refused
// with the same reason whether the status shows it or the base took the
// status for its own and finds a group that is not at its place.
TEST_F(MeldingTest, NektetLagringViserFilbasensGrunn)
{
    InstallerKovlaTjenester();
    const std::filesystem::path mappe = TestMappe() / "nektet-lagring";
    std::filesystem::create_directories(mappe);
    const std::filesystem::path fil = mappe / "Kart.sos";
    std::string tekst = "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
                        "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 0 0\r\n...MAX-N\xC3\x98 100 100\r\n";
    for (int s = 1; s <= 3; ++s)
        tekst += ".KURVE " + std::to_string(s) + ":\r\n..OBJTYPE Veg\r\n..N\xC3\x98\r\n100" + std::to_string(s) +
                 " 200" + std::to_string(s) + "\r\n110" + std::to_string(s) + " 210" + std::to_string(s) + "\r\n";
    tekst += ".SLUTT\r\n";
    const auto endre = [](CTirbo& t, LC_FILADM* f, int32_t nr) {
        const LC_BGR b{f, nr};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
        t.LC_PutGP(u"..OBJTYPE", u"Vegkant", nullptr);
        t.LC_WxGr(LC_SKRIV_NAA);
    };
    struct Endring {
        const char* navn;
        const char* fra; // what the other program changes, in group 2
        const char* til;
        bool egenStatus; // the base takes the status it finds for its own
    };
    const Endring endringer[] = {
        {"a digit, the time given back", "1102 2102", "1109 2102", false},
        {"the serial number, the status the base's own", ".KURVE 2:", ".KURVE 9:", true},
    };
    for (const Endring& e : endringer) {
        for (const bool makro : {false, true}) {
            SCOPED_TRACE(std::string(e.navn) + (makro ? ", in a macro" : ", by the user"));
            std::filesystem::remove_all(mappe / "_idx_Kart_sos");
            SkrivFil(fil, tekst);
            CTirbo t;
            LC_FILADM* f = nullptr;
            int16_t st = 0;
            ASSERT_EQ(t.LC_OpenSos(fil.u16string(), LC_IDX_BYGG, 0, &f, &st), 1);
            SettMakroKjorer(makro);
            HL_NullstillHoyesteNivaa();
            const size_t bokserFoer = bokser.Bokser().size();
            // A backup's chmod: saved.
            ASSERT_EQ(::chmod(fil.c_str(), 0600), 0);
            EXPECT_NO_THROW(endre(t, f, 1));
            EXPECT_EQ(bokser.Bokser().size(), bokserFoer);
            EXPECT_EQ(HL_HoyesteNivaa(), 0);
            // An edit in place whose time was given back: refused.
            struct stat foer {};
            ASSERT_EQ(::stat(fil.c_str(), &foer), 0);
            std::string naa = LesFil(fil);
            const size_t p = naa.find(e.fra);
            ASSERT_NE(p, std::string::npos);
            naa.replace(p, std::strlen(e.fra), e.til);
            {
                std::FILE* u = std::fopen(fil.c_str(), "r+b");
                ASSERT_NE(u, nullptr);
                ASSERT_EQ(std::fwrite(naa.data(), 1, naa.size(), u), naa.size());
                std::fclose(u);
            }
            const struct timespec tider[2] = {foer.st_atim, foer.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, fil.c_str(), tider, 0), 0);
            if (e.egenStatus) {
                ASSERT_TRUE(UT_LesFilstat(fil.u16string().c_str(), &f->Kjent));
            }
            const size_t loggFoer = loggTekst().size();
            EXPECT_THROW(endre(t, f, 2), CTirboFilFeil);
            const std::string grunn = "Kart.sos er endret av et annet program etter at den ble lest; endringen er ikke "
                                      "lagret";
            const auto b = bokser.Bokser();
            if (makro) {
                EXPECT_EQ(b.size(), bokserFoer) << bokser.Liste();
            } else {
                ASSERT_EQ(b.size(), bokserFoer + 1) << bokser.Liste();
                const std::string boks = UT_TilUtf8(b.back().tekst);
                EXPECT_NE(boks.find(grunn), std::string::npos) << boks;
                // Said once: neither the reason nor what became of the change
                // twice, and not the base's own words for it.
                EXPECT_EQ(boks.find("av et annet program", boks.find(grunn) + grunn.size()), std::string::npos) << boks;
                EXPECT_EQ(boks.find("ikke lagret", boks.find("ikke lagret") + 1), std::string::npos) << boks;
                EXPECT_EQ(boks.find("utenom filbasen"), std::string::npos) << boks;
            }
            EXPECT_NE(loggTekst().substr(loggFoer).find(grunn), std::string::npos) << loggTekst().substr(loggFoer);
            EXPECT_GE(HL_HoyesteNivaa(), 3);
            EXPECT_EQ(LesFil(fil), naa);
            SettMakroKjorer(false);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
    }
}

class StatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettHovedvinduHandle(kHoved);
        HL_SettStatuslinjeKlar(true);
    }
    void TearDown() override
    {
        HL_SettStatuslinjeKlar(false);
        SettHovedvinduHandle(kIngenVindu);
    }
    OpptakUi ui;
};

TEST_F(StatusTest, KortTekstKuttes)
{
    HL_StatusKort(std::u16string(60, u'x'), false);
    EXPECT_EQ(HL_HentStatusfelt(1).tekst, std::u16string(37, u'x') + u"...");
    HL_StatusKort(u"abc", true);
    EXPECT_EQ(HL_HentStatusfelt(1).tekst, u"() abc");
    HL_StatusKort(std::u16string(39, u'y'), false);
    EXPECT_EQ(HL_HentStatusfelt(1).tekst.size(), 39u);
    HL_StatusKortSlett();
    EXPECT_EQ(HL_HentStatusfelt(1).tekst, u"");
}

TEST_F(StatusTest, ProsentOgAntall)
{
    HL_StatusProsent(200, 50, 1);
    EXPECT_EQ(HL_HentStatusfelt(4).tekst, u"25.0 %");
    HL_StatusProsent(3, 1, 2);
    EXPECT_EQ(HL_HentStatusfelt(4).tekst, u"33.33 %");
    HL_StatusProsent(3, 2, 0);
    EXPECT_EQ(HL_HentStatusfelt(4).tekst, u"67 %");
    HL_StatusProsent(0, 0, 2);
    EXPECT_EQ(HL_HentStatusfelt(4).tekst, u"0 %");
    HL_StatusProsent(10, 20, 2); // nothing when the part is larger
    EXPECT_EQ(HL_HentStatusfelt(4).tekst, u"0 %");
    HL_StatusAntall(-1234567890123);
    EXPECT_EQ(HL_HentStatusfelt(4).tekst, u"-1234567890123");
    EXPECT_EQ(HL_HentStatusfelt(4).tekstfarge, HL_FARGE_MORKEBLAA);
}

TEST_F(StatusTest, FeltSendesTilHovedvinduet)
{
    HL_StatusFil(u"Datalag-1", u"/data/kart/Veg.SOS");
    EXPECT_EQ(HL_HentStatusfelt(0).tekst, u"Datalag-1\\Veg");
    HL_StatusFeil(u"feil", false);
    EXPECT_EQ(HL_HentStatusfelt(2).tekstfarge, HL_FARGE_MORKEROD);
    HL_StartFremdrift();
    HL_Fremdrift(40);
    hl::NullstillStatus();
    const auto m = ui.Meldinger(kHoved, kmsg::SettMeldingstekst);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].w, kmsg::StatusFelt);
    EXPECT_EQ(m[0].l, 0);
    EXPECT_EQ(m[1].l, 2);
    EXPECT_EQ(m[2].w, kmsg::FremdriftOmraade);
    EXPECT_EQ(m[2].l, 100);
    EXPECT_EQ(m[3].w, kmsg::FremdriftPosisjon);
    EXPECT_EQ(m[3].l, 1);
    EXPECT_EQ(m[4].l, 40);
    EXPECT_EQ(m[5].w, kmsg::FremdriftOmraade);
    EXPECT_EQ(m[5].l, -1);
    EXPECT_TRUE(m[0].sendt);
}

// A file read in two passes: its name, "1. les:" and the bar from 1; the
// first fall of the percentage marks the second pass.
TEST_F(StatusTest, LesefremdriftForsteOgAndreLesing)
{
    HL_StatusKort(u"gammelt", false);
    hl::StatusLesStart(u"/data/kart/Veg.SOS");
    EXPECT_EQ(HL_HentStatusfelt(0).tekst, u"Veg");
    EXPECT_EQ(HL_HentStatusfelt(1).tekst, u"");
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"1. les:");
    struct Steg {
        double prosent;
        const char16_t* felt2;
    };
    const Steg steg[] = {{12.9, u"1. les:"}, {80, u"1. les:"}, {100, u"1. les:"},
                         {3.5, u"2. les:"}, {50, u"2. les:"}};
    for (const Steg& s : steg) {
        hl::StatusLesFremdrift(s.prosent);
        EXPECT_EQ(HL_HentStatusfelt(2).tekst, s.felt2) << s.prosent;
    }
    std::vector<intptr_t> posisjoner;
    for (const UiMelding& m : ui.Meldinger(kHoved, kmsg::SettMeldingstekst))
        if (m.w == kmsg::FremdriftPosisjon)
            posisjoner.push_back(m.l);
    EXPECT_EQ(posisjoner, (std::vector<intptr_t>{1, 12, 80, 100, 3, 50})) << "whole percentages, from 1";
    // A new file starts over in the first pass.
    hl::StatusLesStart(u"Neste.sos");
    hl::StatusLesFremdrift(5);
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"1. les:");
}

TEST_F(StatusTest, IngentingForStatuslinjenFinnes)
{
    HL_SettStatuslinjeKlar(false);
    HL_StatusNormal(u"tidlig");
    EXPECT_TRUE(ui.Meldinger().empty());
    EXPECT_EQ(HL_LagFilTekst(u"", u"a/b/c.sos"), u"c");
}

TEST(Versjon, TekstOgVersjon)
{
    EXPECT_EQ(HentVersjonstekst(), u"Versjon L1.00, 2022-05-04");
    EXPECT_EQ(HentVersjon(), u"L1.00");
}

} // namespace
