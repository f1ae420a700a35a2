// The command registry: look-ups by id, name and handler, what a macro
// recording writes, and the availability check against the program's state.
#include <gtest/gtest.h>

#include <set>

#include "HL_Logg.h"
#include "KovlaTestHjelp.h"
#include "Kommandoregister.h"
#include "MakroTilstand.h"

namespace {

// The handlers do nothing because the tests tell commands apart by the function's address alone. A
// new one has to be a function of its own; sharing one changes what the look-up by handler finds.
void union_() {}
void tegnBase() {}
void annen() {}
void spillInn() {}
// Never returned by handler(), so no command in the filled registry has it. That makes it the
// input for the not-found answers.
void ukjent() {}
void utenMakro() {}

// The program's state as the check reads it.
struct Tilstand final : cKommandoTilstand {
    // The defaults describe a program with no files, no group and no point. Each test gets a new
    // fixture, so a test sets only the fields its case depends on.
    int32_t filer = 0;
    bool gruppe = false;
    int32_t punkt = 0;
    // Starts as true so that KT_IKKE_AKTIV can only come from a case that sets it to false.
    bool med = true;
    int16_t gavlo = 0;
    bool utfil = false;
    bool kommandofil = false;
    int32_t AntallFiler() const override { return filer; }
    bool HarAktuellGruppe() const override { return gruppe; }
    int32_t AktuellPunkt() const override { return punkt; }
    bool AktuellGruppeErMed() const override { return med; }
    int16_t ForgrunnGavloModus() const override { return gavlo; }
    bool UtfilErAapen() const override { return utfil; }
    bool HarKommandofil() const override { return kommandofil; }
};

// Gives the registry a handler for every id it asks about. Ids 12171 and 33513 share &union_ on
// purpose: the look-up from handler to name then has two candidates and must choose.
KommandoFunk handler(uint32_t id)
{
    switch (id) {
    case 12171: // Utvalg/Union
    case 33513: // Utvalg/Snitt
        return &union_;
    case 32839:
        return &tegnBase;
    case 33381:
        return &spillInn;
    case 32773:
        return &utenMakro;
    default:
        return &annen;
    }
}

class KommandoregisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that the private folder and the environment variables pointing into it
        // are in place before the rest of the set-up runs.
        TestMappe();
        // The registry belongs to the process, not to the fixture, and only the first test to run
        // fills it. A test that adds a command must therefore take it out again.
        if (HentKommandoregister().empty())
            FyllKommandoregister(HentKommandoregister(), handler);
        // The program now holds a pointer into this fixture. TearDown() must clear it before the
        // member is destroyed.
        SettKommandoTilstand(&tilstand);
        SettMakroKjorer(false);
        SettMakroInnspilling(false);
        SettTillattMakroKommandoId(0);
        TomMakroLinjer();
        // The same number the test of KommandoStartet looks for in the recorded messages; change
        // both together.
        SettKartvinduHandle(7);
    }
    void TearDown() override
    {
        SettKommandoTilstand(nullptr);
        SettMakroKjorer(false);
        SettMakroInnspilling(false);
        SettKartvinduHandle(kIngenVindu);
    }
    const Kommandoregister& reg() { return HentKommandoregister(); }

    Tilstand tilstand;
    // The two recorders install themselves when constructed, before SetUp() runs, and are removed
    // after TearDown(), so both of those are covered too.
    OpptakUi ui;
    BoksOpptak bokser;
};

TEST_F(KommandoregisterTest, TabellenHarHverIdEnGang)
{
    std::set<uint32_t> ider;
    std::set<std::u16string> navn;
    for (const KommandoDefinisjon& d : KommandoTabell()) {
        // insert() reports false for an id that is already there, so a duplicate is named in the
        // failure.
        EXPECT_TRUE(ider.insert(d.id).second) << d.id;
        navn.insert(d.navn);
    }
    EXPECT_EQ(KommandoTabell().size(), 171u);
    EXPECT_EQ(reg().size(), 171u);
    // The set drops equal names, so 171 here means that no two rows of the table are spelled
    // alike.
    EXPECT_EQ(navn.size(), 171u);
}

TEST_F(KommandoregisterTest, ForsteRegistreringVinner)
{
    Kommandoregister r;
    RegistrerKommando(r, 5, u"A/B", &annen, 0x0001, 0);
    // Same id with every other value different: the three look-ups below show that nothing of the
    // second registration gets in, not even in part.
    RegistrerKommando(r, 5, u"C/D", &union_, 0x0002, 1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(HentKommandonavnForId(r, 5), u"A/B");
    EXPECT_EQ(FinnKommandoFunksjon(r, 5), &annen);
    EXPECT_EQ(HentKommandoKrav(r, 5), 0x0001);
}

TEST_F(KommandoregisterTest, OppslagPaaNavnUtenHensynTilStorrelse)
{
    EXPECT_EQ(FinnKommandoId(reg(), u"fil/datafil"), 32774u);
    // Å against å: the comparison must fold letters outside ASCII as well.
    EXPECT_EQ(FinnKommandoId(reg(), u"FIL/ÅPNEDATAFILER"), 32773u);
    EXPECT_EQ(FinnKommandoId(reg(), u"kp/SMÅPOLYGON"), 32940u);
    EXPECT_EQ(FinnKommandoId(reg(), u"fil/åpnedatafiler"), 32773u);
    EXPECT_EQ(FinnKommandoId(reg(), u"Fil/Finnes/Ikke"), 0u);
    EXPECT_EQ(HentKommandoSkip(reg(), u"fil/utelat"), 1);
    EXPECT_EQ(HentKommandoSkip(reg(), u"Fil/Datafil"), 0);
    // An unknown name gives 0, the same as Fil/Datafil, which is registered. The caller can't tell
    // the two apart from this answer.
    EXPECT_EQ(HentKommandoSkip(reg(), u"Finnes/Ikke"), 0);
}

TEST_F(KommandoregisterTest, UkjenteIderGirTommeSvar)
{
    EXPECT_EQ(FinnKommandoFunksjon(reg(), 1), nullptr);
    EXPECT_EQ(HentKommandonavnForId(reg(), 1), u"");
    EXPECT_EQ(HentKommandoKrav(reg(), 1), 0);
    EXPECT_FALSE(KanBrukesIMakro(1));
    EXPECT_TRUE(KanBrukesIMakro(32774));
    EXPECT_FALSE(KanBrukesIMakro(32773));
}

TEST_F(KommandoregisterTest, NavnPaaHandlerErForsteIIdRekkefolge)
{
    int32_t makro = 7;
    // &union_ is registered for 12171 and 33513. The lowest id wins, so the answer is the name of
    // 12171.
    EXPECT_EQ(HentKommandonavn(reg(), &union_, &makro), u"Utvalg/Union");
    EXPECT_EQ(makro, 0);
    makro = 7;
    EXPECT_EQ(HentKommandonavn(reg(), &ukjent, &makro), u"");
    // The out value is written only on a hit: above it went from 7 to 0, here it keeps the 7.
    EXPECT_EQ(makro, 7);
}

TEST_F(KommandoregisterTest, ListerNavnTrimmetIIdRekkefolge)
{
    Kommandoregister r;
    // Id 9 goes in before id 3, yet the list has 3 first, so the order comes from the ids. The
    // spaces and quotes around the name are there to be trimmed.
    RegistrerKommando(r, 9, u"  \"Vis/X\" ", &annen, 0, 0);
    RegistrerKommando(r, 3, u"Fil/A", &annen, 0, 0);
    // The element already in the list must survive: the names are appended, not put in its place.
    std::vector<std::u16string> liste{u"før"};
    ListKommandonavn(r, liste);
    EXPECT_EQ(liste, (std::vector<std::u16string>{u"før", u"Fil/A", u"Vis/X"}));
}

TEST_F(KommandoregisterTest, OpptakSkriverKommandoensNavn)
{
    SettMakroInnspilling(true);
    UtforKommando(&tegnBase);
    UtforKommando(&spillInn); // the recording command is never recorded
    // A recorded line begins with its own line break and a full stop before the name. One line
    // after two commands shows that &spillInn added nothing.
    EXPECT_EQ(HentMakroLinjer(), (std::vector<std::u16string>{u"\r\n.Tegn/Base"}));
    EXPECT_TRUE(bokser.Bokser().empty());
    // "Utvalg/Snitt" shares its handler with "Utvalg/Union", the first in id
    // order, which is not run in macros.
    UtforKommando(&union_);
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Makroinnspilling:\r\nKommandoen \"Utvalg/Union\" kjøres ikke i makro");
}

TEST_F(KommandoregisterTest, OpptakAvKommandoUtenMakroGirMeldingOgKjorer)
{
    SettMakroInnspilling(true);
    UtforKommando(&utenMakro);
    const auto b = bokser.Bokser();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].tekst, u"Makroinnspilling:\r\nKommandoen \"Fil/ÅpneDatafiler\" kjøres ikke i makro");
    EXPECT_TRUE(HentMakroLinjer().empty());

    // A handler without any registered command has no name to put in the message, hence the other
    // text.
    UtforKommando(&ukjent);
    ASSERT_EQ(bokser.Bokser().size(), 2u);
    EXPECT_EQ(bokser.Bokser()[1].tekst, u"Ingen makrokommando funnet");
}

TEST_F(KommandoregisterTest, KommandoStartetGaarTilKartvinduetUtenMakro)
{
    // Static because the lambdas may not capture: only a lambda without captures converts to a
    // plain function pointer.
    static int kjort;
    // The variable outlives the test, so it is set back in case the test is repeated in the same
    // process.
    kjort = 0;
    UtforKommando([] { ++kjort; });
    EXPECT_EQ(kjort, 1);
    ASSERT_EQ(ui.Meldinger(7, kmsg::KommandoStartet).size(), 1u);
    EXPECT_TRUE(ui.Meldinger(7, kmsg::KommandoStartet)[0].sendt);

    SettMakroKjorer(true);
    UtforKommando([] { ++kjort; });
    EXPECT_EQ(kjort, 2);
    // Still one message although the counter reached 2: while a macro runs, the command is carried
    // out but the map window isn't told.
    EXPECT_EQ(ui.Meldinger(7, kmsg::KommandoStartet).size(), 1u);
}

struct Tilfelle {
    const char* navn;
    uint32_t id;
    int32_t filer;
    bool gruppe;
    int32_t punkt;
    bool med;
    bool utfil;
    bool kommandofil;
    bool testUtfil;
    int32_t ventet;
    const char16_t* grunn; // a piece of the reason the status bar shows
};

TEST_F(KommandoregisterTest, TilgjengelighetEtterTilstand)
{
    // Most neighbouring rows for one id differ in a single field, which pins the changed answer to
    // that field. Red/Punkt, for example, goes from KT_NIVAA to KT_OK when the point goes from 0
    // to 3, and to KT_IKKE_AKTIV when med then becomes false.
    const Tilfelle tilfeller[] = {
        {"Tegn/Base uten filer", 32839, 0, false, 0, true, false, false, false, KT_NIVAA, u"ingen datafiler"},
        {"Hjelp/Innhold uten filer", 33054, 0, false, 0, true, false, false, false, KT_OK, u""},
        {"Tegn/Base med filer", 32839, 2, false, 0, true, false, false, false, KT_OK, u""},
        {"Vis/Lengde uten gruppe", 32834, 1, false, 0, true, false, false, false, KT_NIVAA, u"ingen aktuell gruppe"},
        {"Vis/Lengde med gruppe", 32834, 1, true, 0, true, false, false, false, KT_OK, u""},
        {"Red/Punkt uten punkt", 32815, 1, true, 0, true, false, false, false, KT_NIVAA, u"aktuelt punkt"},
        {"Red/Punkt med punkt", 32815, 1, true, 3, true, false, false, false, KT_OK, u""},
        {"Red/Punkt med punkt, ikke aktiv", 32815, 1, true, 3, false, false, false, false, KT_IKKE_AKTIV, u"utvalget holder den utenfor"},
        {"Red/Ginfo, gruppe ikke aktiv", 32813, 1, true, 0, false, false, false, false, KT_IKKE_AKTIV, u"utvalget holder den utenfor"},
        {"Red/Ginfo, gruppe aktiv", 32813, 1, true, 0, true, false, false, false, KT_OK, u""},
        {"Tegn/Sjikt uten kommandofil", 32838, 0, false, 0, true, false, false, false, KT_INGEN_KOMMANDOFIL, u"kommandofil"},
        {"Tegn/Sjikt med kommandofil", 32838, 0, false, 0, true, false, true, false, KT_OK, u""},
        {"Vis/Tegnforklaring uten filer", 33419, 0, false, 0, true, false, true, false, KT_NIVAA, u"ingen datafiler"},
    };
    for (const Tilfelle& t : tilfeller) {
        // All six fields are set in every round, so no row inherits state from the one before.
        tilstand.filer = t.filer;
        tilstand.gruppe = t.gruppe;
        tilstand.punkt = t.punkt;
        tilstand.med = t.med;
        tilstand.utfil = t.utfil;
        tilstand.kommandofil = t.kommandofil;
        const int32_t r = KommandoTilgjengelig(t.id, t.testUtfil, false);
        EXPECT_EQ(r, t.ventet) << t.navn;
        // A greyed command says why; an available one says nothing.
        const std::u16string grunn = KommandoGrunn(t.id, r);
        EXPECT_EQ(grunn.empty(), r == KT_OK) << t.navn;
        EXPECT_NE(grunn.find(t.grunn), std::u16string::npos) << t.navn;
    }
}

TEST_F(KommandoregisterTest, UtfilTestesBareNaarDetBesIOm)
{
    Kommandoregister& r = HentKommandoregister();
    // The fixture has neither files nor an output file here, so only the second argument separates
    // the first two answers.
    RegistrerKommando(r, 99001, u"Test/Utfil", &annen, 0x0021, 0);
    EXPECT_EQ(KommandoTilgjengelig(99001, false, false), KT_OK);
    EXPECT_EQ(KommandoTilgjengelig(99001, true, false), KT_INGEN_UTFIL);
    tilstand.utfil = true;
    EXPECT_EQ(KommandoTilgjengelig(99001, true, false), KT_OK);
    // Without this the id would stay in the shared registry, and the count of 171 would fail in a
    // test that runs later.
    r.erase(99001);
}

TEST_F(KommandoregisterTest, KommandoniVaa)
{
    EXPECT_EQ(HentKommandoniva(), 0);
    tilstand.filer = 1;
    // The level is a sum of bits: files give 2, a group adds 4 (2 + 4 = 6) and a point adds 8 (6 +
    // 8 = 14).
    EXPECT_EQ(HentKommandoniva(), 2);
    tilstand.gruppe = true;
    EXPECT_EQ(HentKommandoniva(), 6);
    tilstand.punkt = 1;
    EXPECT_EQ(HentKommandoniva(), 14);
}

TEST_F(KommandoregisterTest, OpptakSperrerKommandoerUtenMakroflagg)
{
    // One open file, so that a missing file can't be the reason for a refusal below.
    tilstand.filer = 1;
    SettMakroInnspilling(true);
    EXPECT_EQ(KommandoTilgjengelig(32773, false, false), KT_NEKTET); // Fil/ÅpneDatafiler
    EXPECT_EQ(KommandoTilgjengelig(33054, false, false), KT_NEKTET); // Hjelp/Innhold
    EXPECT_EQ(KommandoTilgjengelig(32774, false, false), KT_OK);     // Fil/Datafil
}

TEST_F(KommandoregisterTest, SlettaGavlogrupperSperrer)
{
    tilstand.filer = 1;
    tilstand.gavlo = 1;
    EXPECT_EQ(KommandoTilgjengelig(33088, false, false), KT_NEKTET);
    // The other command is still available in the same state, so the mode blocks particular
    // commands and not all of them.
    EXPECT_EQ(KommandoTilgjengelig(32839, false, false), KT_OK);
    tilstand.gavlo = 0;
    EXPECT_EQ(KommandoTilgjengelig(33088, false, false), KT_OK);
}

TEST_F(KommandoregisterTest, MakroSlipperBareTillattKommandoGjennom)
{
    SettMakroKjorer(true);
    // Outside a macro this command is available even without files, so the refusal comes from the
    // running macro. No command is let through yet, as SetUp() set the id to 0.
    EXPECT_EQ(KommandoTilgjengelig(33054, false, false), KT_NEKTET);
    SettTillattMakroKommandoId(32839);
    EXPECT_EQ(KommandoTilgjengelig(33054, false, false), KT_NEKTET);
    // Being let through by the macro doesn't skip the ordinary check: without files the answer is
    // KT_NIVAA, and KT_OK once there is one.
    EXPECT_EQ(KommandoTilgjengelig(32839, true, true), KT_NIVAA);
    tilstand.filer = 1;
    EXPECT_EQ(KommandoTilgjengelig(32839, true, true), KT_OK);
}

TEST_F(KommandoregisterTest, MakroensAvslagLogges)
{
    const auto fil = TestMappe() / "kommando.log";
    ASSERT_EQ(HL_Init(kIngenVindu, fil.u16string(), u"w", u"ZOZO-Skimra", u"L1.00"), 1);
    SettMakroKjorer(true);
    SettTillattMakroKommandoId(32839);
    // The return values are ignored; the log lines the two calls leave are what is tested. The
    // first is refused for its id, the second for its level.
    KommandoTilgjengelig(33054, true, true);
    KommandoTilgjengelig(32839, true, true);
    // Closed before the file is read, so that everything written is in it.
    HL_LukkLogg();
    const std::string logg = LesFil(fil);
    EXPECT_NE(logg.find("KommandoID 33054 kan ikke utføres nå! MakrokommandoID som kjøres er 32839!\r\n"),
              std::string::npos)
        << logg;
    EXPECT_NE(logg.find("Feiltype: Kommandonivå\r\n"), std::string::npos);
    // Found is zero because the fixture has no files, the same level 0 that HentKommandoniva()
    // gives in that state.
    EXPECT_NE(logg.find("KommandoID 32839 kan ikke utføres nå! Tilgjengelighet: Kreves:0x0003 Funnet:000000  "
                        "KommandoID som kjøres er 32839!\r\n"),
              std::string::npos)
        << logg;
}

} // namespace
