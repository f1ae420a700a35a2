// The cadastre road with a double of the outside library in the test's
// program folder: finds, transfers and the store, their answers, aborts at
// each step, the id file's 64-bit ids, and the files of the extract folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <fstream>
#include <string>
#include <vector>

#include "GavloKoordsys.h"
#include "Number.h"
#include "GavloUttrekk.h"
#include "MatrikkelTestHjelp.h"
#include "MatrikkelUttrekk.h"
#include "Passord.h"
#include "Utf.h"
#include "cRegister.h"

namespace fs = std::filesystem;
using gavlotest::Katalog;
using gavlotest::LesFil;

namespace {

// One folder for the whole run holds the settings and the registry, so the tests neither read nor
// change the user's own. It is shared: whatever one test writes there is still there for the next.
class MatrikkelMiljo : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_k = std::make_unique<Katalog>();
        fs::create_directories(m_k->Sti("config"));
        fs::create_directories(m_k->Sti("register"));
        ::setenv("XDG_CONFIG_HOME", m_k->Sti("config").c_str(), 1);
        ::setenv("ZS_REGISTRY_DIR", m_k->Sti("register").c_str(), 1);
    }
    void TearDown() override { m_k.reset(); }

private:
    std::unique_ptr<Katalog> m_k;
};
// googletest takes ownership of the environment, so nothing here deletes it. The namespace-scope
// initialiser registers it before RUN_ALL_TESTS, which is what calls its SetUp.
const auto* const g_matrMiljo = ::testing::AddGlobalTestEnvironment(new MatrikkelMiljo);

// Gives each test an extract folder with a record, a recording status view and an open log. Tests
// steer the library double through the MATRDOBBEL_ variables and read back the calls it got from
// kall.txt. k describes the run and u is the request; the parametrised fixtures below build on the
// same state.
class Matrikkel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Environment variables outlive a test, so an error text set by one would reach the next.
        // The log and data variables need no clearing, as they are set anew just below.
        for (const char* v : {"MATRDOBBEL_FEIL", "MATRDOBBEL_LAGRESVAR", "MATRDOBBEL_IDER", "MATRDOBBEL_ADVARSEL"})
            ::unsetenv(v);
        ::setenv("MATRDOBBEL_LOGG", kat.Sti("kall.txt").c_str(), 1);
        ::setenv("MATRDOBBEL_DATA", ZS_TESTDATA "/matrikkel", 1);
        // The job tests pass the same root and the name "Omadr01" to StartMatrikkelMassivUttrekk
        // and then read the record here, so the two must agree.
        mappe = kat.Sti("rot") / "Omadr01";
        fs::create_directories(mappe);
        cUttrekksfil post;
        post.navn = u"Omadr01";
        post.oppgave = u"0301";
        // Differs from the 1 and 3 that the job tests expect, so those checks prove that the job
        // wrote the field.
        post.overforingsstatus = 4;
        // A failed assertion leaves SetUp at once and the test body is skipped, but TearDown still
        // runs; that is why it checks logg for null.
        ASSERT_TRUE(N_SkrivUttrekksfil(mappe, post));
        // Resets the settings and the two global flags, so a test may change datasets, remove the
        // credentials or leave the abort flag raised without restoring anything.
        matrtest::StartKjoring(vis);
        k.mappe = mappe;
        // The "_Test" ending selects the test service, and the part after the backslash names the
        // task; the calls receive only "0301" of "0301 Oslo".
        k.kilde = u"Matrikkelen_Omadressering_Test\\0301 Oslo";
        logg = std::fopen((mappe / "DBAUT.LOG").c_str(), "wb");
        // k and u only borrow the stream. The fixture closes it, unless a test has closed it and
        // set logg to null.
        k.logg = logg;
        u.logg = logg;
        // Equal systems mean that no transformation is needed; the tests of a failing
        // transformation set 23 for the extract.
        u.koordsysSporring = u.koordsysUttrekk = 22;
    }
    void TearDown() override
    {
        // Withdraws the view so that nothing later writes into this test's recorder.
        Massiv_PubliserVisning(nullptr);
        if (logg)
            std::fclose(logg);
    }
    // Runs the fetch thread's work over the dataset rows of the settings.
    intptr_t Hent()
    {
        // Must come before the fetch: it adds the view's rows, by which Siste finds its cells, and
        // fills in the dataset list. The fetch then runs on the calling thread, so everything is
        // settled when Hent returns.
        FyllStatusRader(&u.datasettliste);
        return MatrikkelHentTrd(u, k);
    }
    std::vector<std::string> Kall() const { return gavlotest::Linjer(kat.Sti("kall.txt")); }
    // Matches the start of a logged line only, so a test can name just the entry, as in
    // "MassivFindVegIds|", or stop before arguments it does not care about.
    bool Kalt(const std::string& start) const
    {
        for (const auto& l : Kall())
            if (l.rfind(start, 0) == 0)
                return true;
        return false;
    }
    std::string Logg()
    {
        // The text may still be in the stream's buffer, while LesFil reads the file by name. Needs
        // logg open; tests that closed it read the file directly.
        std::fflush(logg);
        return LesFil(mappe / "DBAUT.LOG");
    }

    Katalog kat;
    fs::path mappe;
    std::shared_ptr<matrtest::Visning> vis = std::make_shared<matrtest::Visning>();
    // Its hook is in place from construction, before SetUp, and answers each box with the default,
    // so no test waits for a user.
    matrtest::Bokser bokser;
    MatrikkelKjoring k;
    cGavloUttrekk u;
    std::FILE* logg = nullptr;
};

// One fetch with at most one disturbance, followed by the traces it must leave. A null feil leaves
// the error variable unset.
struct HentTilfelle {
    const char* navn;
    const char* feil;       // the entry that answers an error text
    bool advarsel;
    const char16_t* adresse;  // the "Melding" cells
    const char16_t* veg;
    const char16_t* slutt;    // the last message-list line
    intptr_t kode;
    const char16_t* liste;    // the request's dataset list afterwards
    const char* iLogg;        // in the extract log
};

// googletest finds this through the argument's namespace and uses it in failure messages; without
// it the parameter would be printed as raw bytes.
void PrintTo(const HentTilfelle& t, std::ostream* os)
{
    *os << t.navn;
}

class MatrikkelHent : public Matrikkel, public ::testing::WithParamInterface<HentTilfelle> {};

TEST_P(MatrikkelHent, SvarGirCellerOgSlutt)
{
    const HentTilfelle& t = GetParam();
    if (t.feil)
        ::setenv("MATRDOBBEL_FEIL", t.feil, 1);
    if (t.advarsel)
        ::setenv("MATRDOBBEL_ADVARSEL", "1", 1);
    EXPECT_EQ(Hent(), t.kode);
    EXPECT_EQ(vis->Siste(u"AdresseObj", kMassivMelding), t.adresse);
    EXPECT_EQ(vis->Siste(u"Veg", kMassivMelding), t.veg);
    ASSERT_FALSE(vis->meldinger.empty());
    EXPECT_EQ(vis->meldinger.back(), t.slutt);
    // The end is reported to the view exactly once, with the same code as the function returns.
    ASSERT_EQ(vis->ferdig.size(), 1u);
    EXPECT_EQ(vis->ferdig[0], t.kode);
    EXPECT_EQ(u.datasettliste, t.liste);
    EXPECT_NE(Logg().find(t.iLogg), std::string::npos) << Logg();
    // Holds for the failing cases too: a failed dataset shows in its cell, the dataset list and
    // the log, not here.
    EXPECT_TRUE(u.sisteFeil.empty());
}

// One failing dataset does not stop the other, and the code is still kMassivFerdig. With "VegFeil"
// the addresses end "Ok", the roads "Feilet", the list becomes "AdresseObj,Veg:Feilet" and the
// last line says that some extracts failed. A warning counts as success and leaves the list
// unmarked.
INSTANTIATE_TEST_SUITE_P(
    Svar, MatrikkelHent,
    ::testing::Values(
        HentTilfelle{"Ok", nullptr, false, u"Ok", u"Ok", u"Alle uttrekk OK.", kMassivFerdig, u"AdresseObj,Veg",
                     "Uttrekk ferdig"},
        HentTilfelle{"Advarsel", nullptr, true, u"Ok - med advarsel", u"Ok", u"Alle uttrekk OK.", kMassivFerdig,
                     u"AdresseObj,Veg", "Adresser hentet fra dobbelen"},
        HentTilfelle{"FinnAdresseFeil", "MassivFindAdresseIds", false, u"Feilet", u"Ok", u"Noen uttrekk feilet.",
                     kMassivFerdig, u"AdresseObj:Feilet,Veg",
                     "Error(BaseException): Feil fra tjenesten i MassivFindAdresseIds"},
        HentTilfelle{"AdresseOverforingFeil", "MassivGetAdresseTransfer", false, u"Feilet", u"Ok",
                     u"Noen uttrekk feilet.", kMassivFerdig, u"AdresseObj:Feilet,Veg",
                     " * Feil fra tjenesten i MassivGetAdresseTransfer"},
        HentTilfelle{"VegFeil", "MassivGetVeger", false, u"Ok", u"Feilet", u"Noen uttrekk feilet.", kMassivFerdig,
                     u"AdresseObj,Veg:Feilet", "Info: Feilet på uttrekk ........... : \"Veg\""}),
    [](const auto& i) { return std::string(i.param.navn); });

TEST_F(Matrikkel, KallHarKommuneTestflaggOgLegitimasjon)
{
    ASSERT_EQ(Hent(), kMassivFerdig);
    const std::string idfil = (mappe / "DBAUT_ADR.ID").string();
    // The settings hold the user and password encrypted, so finding "ola" and "hemmelig" here
    // shows that they are decrypted for the call. The final 1 is the test flag, from "_Test" in
    // the source.
    EXPECT_TRUE(Kalt("MassivFindAdresseIds|ola|hemmelig|" + idfil + "|0301|1")) << LesFil(kat.Sti("kall.txt"));
    EXPECT_TRUE(Kalt("HentAdresseIds|" + idfil + "|3"));
    EXPECT_TRUE(Kalt("MassivGetAdresseTransfer|ola|hemmelig|" + (mappe / "AdresseObj.sos").string() +
                     "|22|101,102,103|1|0"));
    // The road rectangle is the ..OMRÅDE of the fetched addresses.
    EXPECT_TRUE(Kalt("MassivGetVeger|ola|hemmelig|" + (mappe / "Veg.sos").string() + "|22|101,102,103|1|0|"));
    EXPECT_EQ(vis->rader, (std::vector<std::u16string>{u"AdresseObj", u"Veg"}));
    EXPECT_EQ(vis->Siste(u"AdresseObj", kMassivHenterIder), u"100 %");
}

TEST_F(Matrikkel, KortOppgavenavnGisHelt)
{
    // A three-digit task name must reach the library as it is, neither padded nor cut. This source
    // lacks "_Test", so the last argument is 0.
    k.kilde = u"Matrikkelen_Omadressering\\301";
    ASSERT_EQ(Hent(), kMassivFerdig);
    EXPECT_TRUE(Kalt("MassivFindVegIds|ola|hemmelig|" + (mappe / "DBAUT_VEG.ID").string() + "|301|0"));
}

TEST_F(Matrikkel, FilerBareIUttrekksmappen)
{
    u.prefiks = u"OSL";
    const fs::path arbeid = fs::current_path();
    std::error_code ec;
    // The work folder is not the test's own and may already hold such a file, so the check below
    // compares before and after instead of demanding that it is absent.
    const bool fantesFoer = fs::exists(arbeid / "AdresseObj.sos", ec);
    ASSERT_EQ(Hent(), kMassivFerdig);
    for (const char* f : {"AdresseObj.sos", "Veg.sos", "DBAUT.SOS", "Prefix.txt"})
        EXPECT_TRUE(fs::exists(mappe / f)) << f;
    EXPECT_EQ(LesFil(mappe / "Prefix.txt"), "OSL");
    EXPECT_EQ(fs::exists(arbeid / "AdresseObj.sos", ec), fantesFoer);
    EXPECT_FALSE(fs::exists(arbeid / "Prefix.txt", ec));
    // Without points the area file takes the rectangle of the fetched files.
    const std::string omr = LesFil(mappe / "DBAUT.SOS");
    EXPECT_NE(omr.find("..OBJTYPE KantUtsnitt"), std::string::npos) << omr;
    EXPECT_NE(omr.find("..ZOZO-NIVÅ 4"), std::string::npos) << omr;
}

TEST_F(Matrikkel, IdFilMedIderOver32Bit)
{
    ::setenv("MATRDOBBEL_IDER", "3000000000,3000000001,102,2147483647", 1);
    {
        std::ofstream f(kat.Sti("ider.txt"));
        // Covers leading blanks, text after a comma, an empty line and a line without a number;
        // only 3000000001 and 102 may come out.
        f << "  3000000001 , adresse\n102\n\nikke et tall\n";
    }
    // The transfer gets the ids that are both found by the service and listed in the file, in the
    // service's order: 3000000001 before 102, though the set read from the file sorts 102 first.
    // The id 2147483647 is among those found because a reader clamping 3000000001 to 32 bits would
    // match it by mistake.
    u.idFil = kat.U("ider.txt");
    ASSERT_EQ(Hent(), kMassivFerdig);
    // 3000000000 and 2147483647 are not in the file: the narrowing keeps
    // exactly the file's ids, none clamped into another.
    EXPECT_TRUE(Kalt("MassivGetAdresseTransfer|ola|hemmelig|" + (mappe / "AdresseObj.sos").string() +
                     "|22|3000000001,102|"))
        << LesFil(kat.Sti("kall.txt"));
    const auto ider = Matrikkel_LesIdFil(kat.Sti("ider.txt"));
    ASSERT_TRUE(ider);
    EXPECT_EQ(*ider, (std::set<int64_t>{102, 3000000001LL}));
}

TEST_F(Matrikkel, IdFilSomIkkeLesesInnsnevrerIkke)
{
    // An id file that cannot be read gives a box but does not stop the run; all three found ids
    // are transferred, as if no file had been named.
    u.idFil = kat.U("finnes-ikke.txt");
    ASSERT_EQ(Hent(), kMassivFerdig);
    EXPECT_TRUE(bokser.Har(u"med Matrikkel-ID'er kan ikke leses"));
    EXPECT_TRUE(Kalt("MassivGetAdresseTransfer|ola|hemmelig|" + (mappe / "AdresseObj.sos").string() +
                     "|22|101,102,103|"));
}

// radnavn and art pick the status cell whose "0 %" raises the abort; the rest is what the run must
// leave behind.
struct AvbruddTilfelle {
    const char* navn;
    const char16_t* radnavn;
    int art;
    const char16_t* adresse;
    const char16_t* veg;
    int tilstand;  // of the record afterwards
};

void PrintTo(const AvbruddTilfelle& t, std::ostream* os)
{
    *os << t.navn;
}

class MatrikkelAvbrudd : public Matrikkel, public ::testing::WithParamInterface<AvbruddTilfelle> {};

TEST_P(MatrikkelAvbrudd, AvbrytVedHvertSteg)
{
    const AvbruddTilfelle& t = GetParam();
    // The view itself raises the abort flag, from within Celle, when this exact text is written to
    // this cell. The abort therefore lands at the same step each time, with no dependence on
    // timing. Comparing the column with a kind works because StartKjoring makes them equal.
    vis->avbrytNavn = t.radnavn;
    vis->avbrytArt = t.art;
    vis->avbrytTekst = u"0 %";
    Hent();
    EXPECT_EQ(vis->Siste(u"AdresseObj", kMassivMelding), t.adresse);
    EXPECT_EQ(vis->Siste(u"Veg", kMassivMelding), t.veg);
    EXPECT_EQ(vis->meldinger.back(), u"Uttrekk er avbrutt av bruker.");
    EXPECT_NE(Logg().find("Uttrekk avbrutt av bruker."), std::string::npos);
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.typeOgTilstand, t.tilstand);
    // No area file after an abort.
    EXPECT_FALSE(fs::exists(mappe / "DBAUT.SOS"));
}

// An abort in the address steps leaves the road cell without a message, hence the empty text.
// "VegFinn" is the odd one: an abort while finding the road ids marks the roads "Feilet", not
// "Avbrutt", and the record's state is 0 instead of 0x14, though the closing message is the same.
INSTANTIATE_TEST_SUITE_P(
    Steg, MatrikkelAvbrudd,
    ::testing::Values(AvbruddTilfelle{"AdresseFinn", u"AdresseObj", kMassivHenterIder, u"Avbrutt", u"", 0x14},
                      AvbruddTilfelle{"AdresseOverforing", u"AdresseObj", kMassivHenterObj, u"Avbrutt", u"", 0x14},
                      AvbruddTilfelle{"VegFinn", u"Veg", kMassivHenterIder, u"Ok", u"Feilet", 0},
                      AvbruddTilfelle{"VegOverforing", u"Veg", kMassivHenterObj, u"Ok", u"Avbrutt", 0x14}),
    [](const auto& i) { return std::string(i.param.navn); });

// The find call is still made after the abort is raised, but its ids are never read, and neither
// the transfer nor the road steps start.
TEST_F(Matrikkel, AvbruddUnderAdresseFinnHenterIngenIder)
{
    vis->avbrytNavn = u"AdresseObj";
    vis->avbrytArt = kMassivHenterIder;
    vis->avbrytTekst = u"0 %";
    Hent();
    EXPECT_TRUE(Kalt("MassivFindAdresseIds|"));
    EXPECT_FALSE(Kalt("HentAdresseIds|"));
    EXPECT_FALSE(Kalt("MassivGetAdresseTransfer|"));
    EXPECT_FALSE(Kalt("MassivFindVegIds|"));
}

TEST_F(Matrikkel, IngenDatasettGirAlleFeilet)
{
    MatrikkelOppsett o = Matrikkel_Oppsett();
    for (auto& d : o.datasett)
        d.flagg = u"X";
    Matrikkel_SettOppsett(o);
    EXPECT_EQ(Hent(), kMassivAlleFeilet);
    EXPECT_EQ(vis->meldinger.back(), u"Alle uttrekk feilet.");
    EXPECT_TRUE(Kall().empty());
}

// svar is the raw answer from the service. resultat is 1 for a completed store, even one with some
// errors, and -1 for a failed one; 0, used further down, means aborted.
struct LagreTilfelle {
    const char* navn;
    const char* svar;
    int resultat;
    const char16_t* celle;
    bool lagreFeilet;
    const char16_t* slutt;
};

void PrintTo(const LagreTilfelle& t, std::ostream* os)
{
    *os << t.navn;
}

class MatrikkelLagre : public Matrikkel, public ::testing::WithParamInterface<LagreTilfelle> {};

TEST_P(MatrikkelLagre, SvaretsSeksjoner)
{
    const LagreTilfelle& t = GetParam();
    ::setenv("MATRDOBBEL_LAGRESVAR", t.svar, 1);
    // Only the view's rows are wanted here; a store has no dataset list to fill.
    FyllStatusRader(nullptr);
    EXPECT_EQ(OppdaterAdresser(k), t.resultat);
    EXPECT_EQ(vis->Siste(u"AdresseObj", kMassivMelding), t.celle);
    // The same answer is now run again through the thread function, so the cells and the abort
    // flag from the direct call are cleared first.
    vis->celler.clear();
    Massiv_SettAvbrutt(false);
    // Returns 0 for a failed store as well; the outcome is in the store-failed flag and the last
    // message.
    EXPECT_EQ(MatrikkelLagreTrd(k), 0);
    EXPECT_EQ(Massiv_LagreFeilet(), t.lagreFeilet);
    EXPECT_EQ(vis->meldinger.back(), t.slutt);
    // A single entry after both runs shows that OppdaterAdresser does not report the end itself;
    // only the thread function does.
    EXPECT_EQ(vis->ferdig, std::vector<intptr_t>{kMassivFerdig});
    EXPECT_TRUE(Kalt("MassivOppdaterAdresser|ola|hemmelig|" + (mappe / "AdresseObj.sos").string() + "|" +
                     (mappe / "DBAINN_OK.ID").string() + "|" + (mappe / "DBAINN_FEIL.ID").string() + "|0|1|0"));
}

// An empty answer is a success. Text in the Error section alone gives "Noen feil" but still a
// finished store, while text in the Exc section or an answer that cannot be parsed fails it.
// "ErrorUtenOk" lacks the Ok section and so counts as not parsed.
INSTANTIATE_TEST_SUITE_P(
    Svar, MatrikkelLagre,
    ::testing::Values(
        LagreTilfelle{"Tomt", "", 1, u"Ok", false, u"Tilbakelagring ferdig."},
        LagreTilfelle{"OkSeksjon", "::Exc::::Error::::Ok::3 adresser", 1, u"Ok", false, u"Tilbakelagring ferdig."},
        LagreTilfelle{"Unntak", "::Exc::Tjenesten svarer ikke::Error::::Ok::", -1, u"Feilet", true,
                      u"Tilbakelagring avbrutt av feil."},
        LagreTilfelle{"Feilseksjon", "::Exc::::Error::Adresse 17 finnes ikke::Ok::", 1, u"Noen feil", false,
                      u"Tilbakelagring ferdig."},
        LagreTilfelle{"IkkeVelformet", "Intern feil i tjenesten", -1, u"Feilet", true,
                      u"Tilbakelagring avbrutt av feil."},
        LagreTilfelle{"ErrorUtenOk", "::Error::halvt svar", -1, u"Feilet", true,
                      u"Tilbakelagring avbrutt av feil."}),
    [](const auto& i) { return std::string(i.param.navn); });

TEST_F(Matrikkel, AvbruddUnderLagring)
{
    FyllStatusRader(nullptr);
    vis->avbrytNavn = u"AdresseObj";
    vis->avbrytArt = kMassivZozo;
    // Raises the abort just before the library call. The call is still made, with 1 as its last
    // argument where the other store tests have 0.
    vis->avbrytTekst = u"0 %";
    EXPECT_EQ(MatrikkelLagreTrd(k), 0);
    // The library saw the abort byte set.
    EXPECT_TRUE(Kalt("MassivOppdaterAdresser|ola|hemmelig|" + (mappe / "AdresseObj.sos").string() + "|" +
                     (mappe / "DBAINN_OK.ID").string() + "|" + (mappe / "DBAINN_FEIL.ID").string() + "|0|1|1"));
    EXPECT_EQ(vis->Siste(u"AdresseObj", kMassivMelding), u"Avbrutt");
    EXPECT_EQ(vis->meldinger.back(), u"Tilbakelagring avbrutt av bruker.");
    EXPECT_TRUE(Massiv_Avbrutt());
    // Abort and failure are separate flags; a store stopped by the user must not be counted as
    // failed.
    EXPECT_FALSE(Massiv_LagreFeilet());
    EXPECT_NE(Logg().find("Tilbakelagring avbrutt av bruker."), std::string::npos);
}

TEST_F(Matrikkel, LagreUtenTilgangOgUtenDialogErAvbrutt)
{
    MatrikkelOppsett o = Matrikkel_Oppsett();
    // Empty credentials and no dialog to ask for them: the store gives up with the abort result 0,
    // not -1, and the library is never called.
    o.tilgang = GavloPassordPost{};
    Matrikkel_SettOppsett(o);
    FyllStatusRader(nullptr);
    EXPECT_EQ(OppdaterAdresser(k), 0);
    EXPECT_FALSE(Kalt("MassivOppdaterAdresser|"));
}

TEST_F(Matrikkel, TilbakelagringMerkerPosten)
{
    struct Tilfelle {
        const char* svar;
        bool ok;
        int status;
        int tilstand;
        const char* logg;
    };
    // The order matters: all three stores use the same folder and each opens the next free log, so
    // the names run DBAINN.LOG, DBAINN_01.LOG, DBAINN_02.LOG.
    const Tilfelle tilfeller[] = {
        {"", true, 1, 0x13, "DBAINN.LOG"},
        {"::Exc::Tjenesten svarer ikke::Error::::Ok::", false, 3, 0x12, "DBAINN_01.LOG"},
        {"ikke velformet", false, 3, 0x12, "DBAINN_02.LOG"},
    };
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    // N_LagreMatrikkelUttrekk is given only the folder, so the source has to be in the record.
    post.oppgave = k.kilde;
    post.typeOgTilstand = 0x12;
    ASSERT_TRUE(N_SkrivUttrekksfil(mappe, post));
    for (const Tilfelle& t : tilfeller) {
        ::setenv("MATRDOBBEL_LAGRESVAR", t.svar, 1);
        EXPECT_EQ(N_LagreMatrikkelUttrekk(mappe), t.ok) << t.svar;
        ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
        EXPECT_EQ(post.tilbakestatus, t.status) << t.svar;
        EXPECT_EQ(post.typeOgTilstand, t.tilstand) << t.svar;
        EXPECT_FALSE(post.angredato.empty());
        const std::string l = LesFil(mappe / t.logg);
        EXPECT_NE(l.find(t.ok ? "Tilbakelagring ferdig." : "Tilbakelagring avbrutt av feil."), std::string::npos)
            << l;
        // A successful store moves the state from 0x12 to 0x13 and a failed one leaves it, so it
        // is set back for the next case to start alike.
        post.typeOgTilstand = 0x12;
        ASSERT_TRUE(N_SkrivUttrekksfil(mappe, post));
    }
}

TEST_F(Matrikkel, PanelValgForMatrikkel)
{
    const auto koordsys = FyllMatrikkelKoordsysListe();
    // The prompt takes index 0 with the value -1, so 15 real systems follow, the last at index 15.
    ASSERT_EQ(koordsys.size(), 16u);
    EXPECT_EQ(koordsys[0], (std::pair<std::u16string, int>{u"-1 - Velg koordinatsystem", -1}));
    EXPECT_EQ(koordsys[10].second, 22);
    EXPECT_EQ(koordsys[10].first, KoordsysTekst(22));
    EXPECT_EQ(koordsys[15].second, 84);
    MatrikkelOppsett o = Matrikkel_Oppsett();
    // The flags decide what is listed: "I" drops "Annet", while "x" keeps the addresses in the
    // list. "Veg" comes out first although the settings name it second.
    o.datasett = {{u"AdresseObj", u"x", u"AdresseObj"}, {u"Veg", u"r", u"Veg"}, {u"Annet", u"I", u"Annet"}};
    Matrikkel_SettOppsett(o);
    const auto innhold = FyllMatrikkelInnholdListe();
    ASSERT_EQ(innhold.size(), 2u);
    EXPECT_EQ(innhold[0].tekst, u"Veg");
    EXPECT_EQ(innhold[0].data, 0x11);
    EXPECT_EQ(innhold[1].tekst, u"AdresseObj");
    EXPECT_EQ(innhold[1].bilde, 3);
    EXPECT_EQ(innhold[1].data, 0x33);
}

TEST(MatrikkelFeilIdFil, NummerEtterSisteInnlogg)
{
    struct Tilfelle {
        std::vector<const char*> logger;
        const char* forventet;
    };
    // The number follows the unbroken run of logs. With 01 and 03 but no 02 the count stops at 01,
    // giving DBAINN_FEIL_01.ID; the first log alone gives a name without a number.
    const Tilfelle tilfeller[] = {
        {{"DBAINN.LOG"}, "DBAINN_FEIL.ID"},
        {{"DBAINN.LOG", "DBAINN_01.LOG", "DBAINN_02.LOG"}, "DBAINN_FEIL_02.ID"},
        {{"DBAINN.LOG", "DBAINN_01.LOG", "DBAINN_03.LOG"}, "DBAINN_FEIL_01.ID"},
    };
    for (const Tilfelle& t : tilfeller) {
        // A new folder for each case, as logs left by the previous one would change the count.
        Katalog kat;
        for (const char* l : t.logger)
            std::ofstream(kat.Sti(l)) << "x";
        EXPECT_EQ(Massiv_FeilIdFil(kat.Sti("")).filename(), t.forventet);
    }
}

TEST(MatrikkelSvar, Tolkning)
{
    struct Tilfelle {
        const char16_t* svar;
        const char16_t* unntak;
        const char16_t* feil;
        bool gyldig;
    };
    // Repeated sections of a kind are joined, so Exc "A" and Exc "B" give "AB". An answer that is
    // not well formed is kept whole as the exception text: "::Error::C" without an Ok section does
    // not become the error "C".
    const Tilfelle tilfeller[] = {
        {u"", u"", u"", true},
        {u"::Exc::A::Exc::B::Error::C::Ok::D", u"AB", u"C", true},
        {u"::Error::::Ok::", u"", u"", true},
        {u"noe annet", u"noe annet", u"", false},
        {u"::Error::C", u"::Error::C", u"", false},
    };
    for (const Tilfelle& t : tilfeller) {
        const MassivLagreSvar s = Massiv_TolkLagresvar(t.svar);
        EXPECT_EQ(s.unntak, t.unntak);
        EXPECT_EQ(s.feil, t.feil);
        EXPECT_EQ(s.gyldig, t.gyldig);
    }
}

// The hosts written into the logs are settings of the user; unset, empty
// or not a host name gives the built-in one.
TEST(MatrikkelTjeneste, VerterFraInnstillingene)
{
    // The test ending is matched regardless of case: "_test" here, "_Test" in the fixture.
    EXPECT_TRUE(Matrikkel_ErTest(u"Matrikkelen_Omadressering_test\\0301"));
    EXPECT_FALSE(Matrikkel_ErTest(u"Matrikkelen_Omadressering\\0301"));
    const std::u16string sti = u":443/registeroppdateringapi_v1/massivadresse/MassivAdresseWebService";
    cRegister reg(u"Jorvang", u"ZozoSkimra", u"L");
    struct Tilfelle {
        const char16_t* tjener;
        const char16_t* testTjener;
        const char16_t* vert;
        const char16_t* testvert;
    } const tabell[] = {
        {nullptr, nullptr, kMatrikkelStandardvert, kMatrikkelStandardTestvert},
        {u"matr.example", u"matr-test.example:8443", u"matr.example", u"matr-test.example:8443"},
        {u"", u"ond.example/sti?", kMatrikkelStandardvert, kMatrikkelStandardTestvert},
        {u"a b\r\nURL", u"-x", kMatrikkelStandardvert, kMatrikkelStandardTestvert},
    };
    // The null row must come first, as it checks the hosts before anything has been written. The
    // other rows overwrite each other's values.
    for (const Tilfelle& t : tabell) {
        if (t.tjener) {
            ASSERT_TRUE(reg.SkrivWString(cRegister::Rot::CurrentUser, kMatrikkelVertNokkel, u"Tjener", t.tjener));
            ASSERT_TRUE(
                reg.SkrivWString(cRegister::Rot::CurrentUser, kMatrikkelVertNokkel, u"TestTjener", t.testTjener));
        }
        const std::string hva = t.tjener ? plat::toUtf8(t.tjener) : "(uten)";
        EXPECT_EQ(Matrikkel_TjenesteUrl(u"x\\1"), u"https://" + std::u16string(t.vert) + sti) << hva;
        EXPECT_EQ(Matrikkel_TjenesteUrl(u"x_Test\\1"), u"https://" + std::u16string(t.testvert) + sti) << hva;
    }
    // The registry folder outlives this test. An empty value is enough to restore the built-in
    // hosts, as the third row shows.
    for (const char16_t* navn : {u"Tjener", u"TestTjener"})
        reg.SkrivWString(cRegister::Rot::CurrentUser, kMatrikkelVertNokkel, navn, u"");
}

TEST_F(Matrikkel, SporringskoordinaterHundreOgHundreogEn)
{
    // 100 points is the most that is sent unchanged; 101 brings in the buffer and the thinning.
    // 100 has to run first, because both write to the same log and the first must find no "(med
    // buffer)" in it.
    for (int n : {100, 101}) {
        u.ost.clear();
        u.nord.clear();
        for (int i = 0; i < n; ++i) {
            // Spreads the points over a circle of radius 1000 around 600000, 6600000, so the
            // largest east value before buffering is 601000, at i = 0.
            const double v = 2.0 * 3.141592653589793 * i / n;
            u.ost.push_back(600000 + 1000 * std::cos(v));
            u.nord.push_back(6600000 + 1000 * std::sin(v));
        }
        const int r = LagSporringKoordinater(u);
        const std::string logg = Logg();
        if (n == 100) {
            EXPECT_EQ(r, 100);
            // Points are parted by '|', so 100 points have 99 of them. The first point is cos 0 =
            // 1 and sin 0 = 0, that is 601000 and 6600000; the 21 characters compared end within
            // the decimals of the north value.
            EXPECT_EQ(std::count(u.sporringskoordinater.begin(), u.sporringskoordinater.end(), u'|'), 99);
            EXPECT_EQ(u.sporringskoordinater.substr(0, 21), u"601000.000,6600000.00");
            EXPECT_EQ(logg.find("(med buffer)"), std::string::npos);
        } else {
            EXPECT_GT(r, 3);
            EXPECT_NE(logg.find("Antall koordinater i spørring, (med buffer)  : "), std::string::npos);
            EXPECT_NE(logg.find("Antall koordinater i spørring, (etter siling): "), std::string::npos);
            EXPECT_EQ(std::count(u.sporringskoordinater.begin(), u.sporringskoordinater.end(), u'|'), r - 1);
            // The buffer widens the area by 20 units, the thinning keeps it
            // within 19.95 of that.
            double maxOst = 0;
            // Copying each char16_t into a char loses nothing, since the text holds only digits,
            // points, commas and bars.
            std::string t(u.sporringskoordinater.begin(), u.sporringskoordinater.end());
            for (size_t p = 0; p < t.size();) {
                // Reads the number at p, which is the east value in front of the comma, then moves
                // past the next '|'. After the last point p becomes the size and the loop ends.
                maxOst = std::max(maxOst, plat::leadingDouble(std::string_view(t).substr(p)));
                const size_t neste = t.find('|', p);
                p = neste == std::string::npos ? t.size() : neste + 1;
            }
            // The buffered edge is at 601000 + 20 = 601020. Thinning by at most 19.95 still leaves
            // 601000.05, above the unbuffered edge; the extra 0.001 on the upper limit allows for
            // rounding.
            EXPECT_GT(maxOst, 601000.0);
            EXPECT_LE(maxOst, 601020.001);
        }
    }
}

TEST_F(Matrikkel, SporringskoordinaterTransformasjonFeiler)
{
    u.ost = {600000, 600100, 600100};
    u.nord = {6600000, 6600000, 6600100};
    u.koordsysUttrekk = 23;  // no transformation installed: fails
    // A failure gives -1 instead of a count and leaves no coordinates, so no partly transformed
    // area can be used.
    EXPECT_EQ(LagSporringKoordinater(u), -1);
    EXPECT_TRUE(u.sporringskoordinater.empty());
}

TEST_F(Matrikkel, JobbUtenVinduerHenterOgMerkerPosten)
{
    // The job writes DBAUT.LOG in this folder itself, so the fixture's stream is closed first;
    // null keeps TearDown from closing it twice.
    std::fclose(logg);
    logg = nullptr;
    // With no view published and no windows set, the call does the whole job before returning, and
    // its result is the status also stored in the record.
    Massiv_PubliserVisning(nullptr);
    auto ny = std::make_unique<cGavloUttrekk>();
    ny->koordsysSporring = ny->koordsysUttrekk = 22;
    ny->ost = {600000, 600100, 600100, 600000};
    ny->nord = {6600000, 6600000, 6600100, 6600000};
    // Name and flag: this sets the road dataset's flag to "X" in the settings, not just in this
    // request.
    ny->arkivvalg = {u"Veg,X"};
    EXPECT_EQ(StartMatrikkelMassivUttrekk(std::move(ny), kat.Sti("rot"), u"Omadr01", k.kilde), 1);
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.overforingsstatus, 1);
    EXPECT_EQ(post.typeOgTilstand, 0x12);
    const std::string l = LesFil(mappe / "DBAUT.LOG");
    EXPECT_NE(l.find("Uttrekk fra Matrikkelen for omadressering"), std::string::npos);
    EXPECT_NE(l.find("Oppgave .....................: 0301 Oslo"), std::string::npos);
    EXPECT_NE(l.find("Info: Utelatt uttrekk ..............: \"Veg\""), std::string::npos);
    EXPECT_NE(l.find("/registeroppdateringapi_v1/massivadresse/MassivAdresseWebService"), std::string::npos);
    // The flag left out "Veg" for this and later fetches.
    EXPECT_FALSE(fs::exists(mappe / "Veg.sos"));
    EXPECT_TRUE(fs::exists(mappe / "AdresseObj.sos"));
    EXPECT_EQ(Matrikkel_Oppsett().datasett[1].flagg, u"X");
    const std::string omr = LesFil(mappe / "DBAUT.SOS");
    EXPECT_NE(omr.find("KantUtsnitt"), std::string::npos);
    // The head as its new file wrote it, kept by the rewrite in place.
    EXPECT_NE(omr.find("...KOORDSYS  22\r\n"), std::string::npos) << omr;
}

TEST_F(Matrikkel, JobbStopperNaarOmraadetIkkeKanTransformeres)
{
    std::fclose(logg);
    logg = nullptr;
    auto ny = std::make_unique<cGavloUttrekk>();
    ny->koordsysSporring = 22;
    ny->koordsysUttrekk = 23;
    ny->ost = {600000, 600100, 600100};
    ny->nord = {6600000, 6600000, 6600100};
    EXPECT_EQ(StartMatrikkelMassivUttrekk(std::move(ny), kat.Sti("rot"), u"Omadr01", k.kilde), 3);
    EXPECT_TRUE(bokser.Har(u"kan ikke transformeres"));
    // The job stops before the library is touched, and the record gets the same 3 as the call
    // returns.
    EXPECT_TRUE(Kall().empty());
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.overforingsstatus, 3);
}

// The job's windows in order: the overview file closed first, the overview
// layers taken away once the dialog has closed, before the files open; a
// dialog ending with 0 opens nothing and fails the record.
TEST_F(Matrikkel, JobbLukkerOversiktForAapning)
{
    std::fclose(logg);
    logg = nullptr;
    struct Tilfelle {
        int svar;
        std::vector<std::string> hendelser;
        int status;
    };
    // Answer 1 opens the files and draws the map, 2 only draws it, and 0 does neither and gives
    // status 3, although the fetch itself went through.
    for (const Tilfelle& t : {Tilfelle{1, {"lukk", "dialog", "fjern", "aapne", "tegn"}, 1},
                              Tilfelle{2, {"lukk", "dialog", "fjern", "tegn"}, 1},
                              Tilfelle{0, {"lukk", "dialog", "fjern"}, 3}}) {
        SCOPED_TRACE(t.svar);
        std::vector<std::string> h;
        MatrikkelJobbVisning v;
        v.lukkOversiktsfil = [&] { h.push_back("lukk"); };
        v.fjernOversikt = [&] { h.push_back("fjern"); };
        // This dialog does the fetch on the spot, in the place of a thread, and leaves its outcome
        // in resultat: 3 when all datasets failed, otherwise 2.
        v.hentdialog = [&](cGavloUttrekk& uu, const MatrikkelKjoring& kk, std::u16string_view, std::u16string_view) {
            h.push_back("dialog");
            FyllStatusRader(&uu.datasettliste);
            uu.resultat = MatrikkelHentTrd(uu, kk) == kMassivAlleFeilet ? 3 : 2;
            return t.svar;
        };
        v.aapneFiler = [&](const fs::path& m, std::u16string_view) {
            // The files must already be on disk when they are to be opened.
            EXPECT_TRUE(fs::exists(m / "AdresseObj.sos"));
            h.push_back("aapne");
        };
        v.tegnKart = [&] { h.push_back("tegn"); };
        Matrikkel_SettJobbVisning(v);
        auto ny = std::make_unique<cGavloUttrekk>();
        ny->koordsysSporring = ny->koordsysUttrekk = 22;
        ny->ost = {600000, 600100, 600100, 600000};
        ny->nord = {6600000, 6600000, 6600100, 6600000};
        EXPECT_EQ(StartMatrikkelMassivUttrekk(std::move(ny), kat.Sti("rot"), u"Omadr01", k.kilde), t.status);
        // The callbacks refer to h and t, which end with this turn of the loop, so they are taken
        // out before that.
        Matrikkel_SettJobbVisning({});
        EXPECT_EQ(h, t.hendelser);
    }
}

} // namespace
