// Conflict and error reports: names of levels and codes, the abort rule, the
// conflict text, the log, the conflict report beside a data file, the serial
// numbers of the .SNR file, message lists and what the dialog and box show.
#include <gtest/gtest.h>

#include <fstream>

#include "GavloRapport.h"
#include "GavloTestHjelp.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"
#include "ZdiConflict.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiResult.h"

namespace gavlotest {

namespace {

// Builds a set from level, code, id and text, in that order, though the constructor takes the text
// first. The caller owns the set. Texts made with `c_str()` on a temporary live to the end of the
// statement that calls this, so they are valid throughout the building.
ZdiConflictSet* Sett(std::initializer_list<std::tuple<int, int, int64_t, const char*>> konflikter)
{
    auto* s = new ZdiConflictSet();
    for (const auto& [nivaa, kode, id, tekst] : konflikter)
        s->addConflict(new ZdiConflict(tekst, nivaa, kode, id, nullptr));
    return s;
}

// Builds a struct attribute of real members with no types attached. Names may repeat and the
// struct's own name can be changed, as the position text depends on both.
ZdiStructAttribute* Koordinat(std::initializer_list<std::pair<const char*, double>> medlemmer, const char* navn = "KOORDINAT")
{
    auto* k = new ZdiStructAttribute(navn, nullptr);
    for (const auto& [n, v] : medlemmer)
        k->addAttribute(new ZdiRealAttribute(n, nullptr, v));
    return k;
}

} // namespace

TEST(GavloRapport, NavnPaaNivaaerOgKoder)
{
    // Besides known levels the table holds the edges of the gap between them: 3 and 19 have no
    // name, 2 and 20 do.
    const std::vector<std::pair<int, const char16_t*>> nivaaer = {
        {0, u"Level_Information"}, {1, u"Level_RequestProblem"}, {2, u"Level_RequestRejected"}, {3, u"Ukjent"},
        {19, u"Ukjent"},           {20, u"Level_Aborted"},       {21, u"Level_RequestAborted"},  {22, u"Level_ActionAborted"}};
    for (const auto& [n, navn] : nivaaer)
        EXPECT_EQ(std::u16string(Gavlo_NivaaNavn(n)), navn) << n;
    // The codes start at -1 and end at 60; the numbers just outside, -2 and 61, must give "Ukjent"
    // and not read past the names.
    const std::vector<std::pair<int, const char16_t*>> koder = {
        {-2, u"Ukjent"}, {-1, u"UnknownConflict"}, {0, u"Information"}, {2, u"ClockInformation"},
        {32, u"UnableToLockFeature"}, {60, u"EqualPersistentIds"}, {61, u"Ukjent"}};
    for (const auto& [k, navn] : koder)
        EXPECT_EQ(std::u16string(Gavlo_KonfliktkodeNavn(k)), navn) << k;
}

// Both tests answer by the access library's rule of a rolled-back update: a
// level of 20 or more, or exactly 2.
TEST(GavloRapport, AvbruddFolgerTilgangsbibliotekets)
{
    for (const auto& [nivaa, avbrutt] : std::vector<std::pair<int, bool>>{
             {0, false}, {1, false}, {2, true}, {3, false}, {19, false}, {20, true}, {21, true}, {22, true}}) {
        // An information conflict stands first in each set, so the answer has to come from looking
        // at the whole set; one aborting conflict is enough.
        std::unique_ptr<ZdiConflictSet> s(Sett({{0, 0, 0, "info"}, {nivaa, 1, 5, "x"}}));
        EXPECT_EQ(Gavlo_HarAvbruddskonflikt(s.get()), avbrutt) << nivaa;
        EXPECT_EQ(Gavlo_ErAvbrutt(s.get()), avbrutt) << nivaa;
    }
    // No set at all counts as not aborted, so callers may pass null.
    EXPECT_FALSE(Gavlo_HarAvbruddskonflikt(nullptr));
    EXPECT_FALSE(Gavlo_ErAvbrutt(nullptr));
}

TEST(GavloRapport, KonflikttekstMedPosisjon)
{
    struct Tilfelle {
        ZdiAttribute* attributt;
        const char16_t* tekst;
    };
    auto* tekstmedlem = Koordinat({{"NORD", 1.0}});
    // "\xD8" is Ø in the 8-bit texts of the model. The member is a text, not a real, so its "99"
    // must not be used as a coordinate and Ø stays 0.00.
    tekstmedlem->addAttribute(new ZdiStringAttribute("\xD8ST", nullptr, "99"));
    // Member names match whatever their case, but the struct must be named exactly "KOORDINAT":
    // with "Koordinat" no position is added. A member that is missing counts as 0.00, the last of
    // two equal names wins (NORD 1.0, then 3.0, gives 3.00), and values get two decimals, so
    // 6700000.123 becomes 6700000.12.
    const std::vector<Tilfelle> tilfeller = {
        {Koordinat({{"NORD", 6700000.123}, {"\xD8ST", 500000.5}}), u"Feil  ( N: 6700000.12  Ø: 500000.50 )"},
        {Koordinat({{"Nord", 1.0}, {"\xD8st", 2.0}}), u"Feil  ( N: 1.00  Ø: 2.00 )"},
        {Koordinat({{"X", 1.0}}), u"Feil  ( N: 0.00  Ø: 0.00 )"},
        {Koordinat({{"NORD", 1.0}, {"NORD", 3.0}}), u"Feil  ( N: 3.00  Ø: 0.00 )"},
        {tekstmedlem, u"Feil  ( N: 1.00  Ø: 0.00 )"},
        {Koordinat({{"NORD", 1.0}}, "Koordinat"), u"Feil"},
        {nullptr, u"Feil"},
    };
    for (const Tilfelle& t : tilfeller) {
        ZdiConflict k("Feil", 2, 1, 5, t.attributt);
        EXPECT_EQ(Gavlo_KonfliktTekst(k), t.tekst);
        // With false the position is left out even when the conflict has one.
        EXPECT_EQ(Gavlo_KonfliktTekst(k, false), u"Feil");
    }
}

// The log gets every conflict but clock information under one header, with
// the serial number of the feature's group when the .SNR file has it.
TEST(GavloRapport, LoggOgKonfliktrapport)
{
    Katalog k;
    {
        // Each line pairs a feature id with the serial number of its group. Id 101 comes twice,
        // with 7 and 9, to settle which one counts. The block closes the file before it is looked
        // up.
        std::ofstream snr(k.Sti("Arkiv.SNR"), std::ios::binary);
        snr << "101 7\r\n102 8\r\n101 9\r\n";
    }
    // The source has no extension: it names the .SNR file and is the heading in the log, while the
    // report's name is made from the data file.
    const std::u16string kilde = k.U("Arkiv");
    const std::u16string datafil = k.U("Arkiv.sos");
    // Only three of the five conflicts reach the log: code 2 is clock information, and the last
    // one, with level 20 and both code and id 0, is left out too. Id 101 gets its serial number,
    // while 555 is not in the .SNR file and is logged without one.
    std::unique_ptr<ZdiConflictSet> s(Sett({{0, 2, 0, "klokke"},
                                            {0, 5, 0, "info"},
                                            {2, 32, 101, UT_Til8bit(u"Låst").c_str()},
                                            {20, 40, 555, "rullet tilbake"},
                                            // the access library's own, for a request left unanswered
                                            {20, 0, 0, UT_Til8bit(u"Handlingsforespørselen til modelltjeneren feilet.").c_str()}}));
    {
        std::FILE* logg = std::fopen(k.Sti("logg.txt").c_str(), "wb");
        Gavlo_LoggKonflikter(logg, s.get(), kilde);
        // When nothing in a set is to be logged, its header is left out too; the expected text
        // below therefore has one header for two calls.
        std::unique_ptr<ZdiConflictSet> bareKlokke(Sett({{0, 2, 0, "klokke"}}));
        Gavlo_LoggKonflikter(logg, bareKlokke.get(), kilde);
        std::fclose(logg);
    }
    EXPECT_EQ(LesFil(k.Sti("logg.txt")),
              "\r\nKonflikter fra: " + Utf8(kilde) +
                  "\r\n"
                  " > info :  Level=0 (Level_Information), ECode=5 (IllegalParameter), Id=0\r\n"
                  " > Låst :  Level=2 (Level_RequestRejected), ECode=32 (UnableToLockFeature), Id=101, Snr=7\r\n"
                  " > rullet tilbake :  Level=20 (Level_Aborted), ECode=40 (ActionSequenceWasRollbacked), Id=555\r\n");

    // A failed request whose cause is the lost connection logs the cause,
    // not only that the request failed.
    {
        ZdiErrorResult feil(nullptr, "Oppdateringen feilet.");
        std::FILE* logg = std::fopen(k.Sti("feil.txt").c_str(), "wb");
        // The same result is logged twice with different causes. A lost connection takes the place
        // of the result's own text; a lock held by another user does not, so the second entry
        // still says "Oppdateringen feilet."
        Gavlo_LoggFeilresultat(logg, &feil, u"Etter oppdateringen:", u"Forbindelsen til modelltjeneren ble brutt.");
        Gavlo_LoggFeilresultat(logg, &feil, u"Etter oppdateringen:", u"Data er låst av en annen bruker.");
        std::fclose(logg);
    }
    EXPECT_EQ(LesFil(k.Sti("feil.txt")), "Etter oppdateringen:\r\n-  Forbindelsen til modelltjeneren ble brutt.\r\n"
                                         "Etter oppdateringen:\r\n-  Oppdateringen feilet.\r\n");

    // The report opener only opens a report that exists.
    Gavlo_SkrivFnk(s.get(), datafil, kilde);
    // Nothing has made the report yet, so writing to it must not create it.
    EXPECT_FALSE(std::filesystem::exists(k.Sti("Arkiv.fnk")));
    // Creates the report, after which the same call as above does write.
    Gavlo_NullstillFnk(datafil);
    Gavlo_SkrivFnk(s.get(), datafil, kilde);
    Gavlo_SkrivFnkLinje(datafil, 12, u"Gruppen mangler ..GAVLO-FLAGG!");
    // Of the five conflicts only 101 gets a line, being the only one with a serial number to point
    // at. The byte order mark stands once, at the start, though two calls wrote to the file.
    EXPECT_EQ(LesFil(k.Sti("Arkiv.fnk")), "\xEF\xBB\xBF\"" + Utf8(datafil) + "\"(7) : Låst\r\n\"" + Utf8(datafil) +
                                              "\"(12) : Gruppen mangler ..GAVLO-FLAGG!\r\n");
    Gavlo_NullstillFnk(datafil);
    // The reset leaves no bytes at all, not even the byte order mark.
    EXPECT_EQ(LesFil(k.Sti("Arkiv.fnk")), "");

    int32_t snr = 0;
    EXPECT_TRUE(Gavlo_FinnSnr(kilde, 101, &snr));
    EXPECT_EQ(snr, 7);  // the first pair counts
    // An unknown id, a missing file and an empty source all give false, so a caller needs only one
    // test.
    EXPECT_FALSE(Gavlo_FinnSnr(kilde, 103, &snr));
    EXPECT_FALSE(Gavlo_FinnSnr(k.U("Mangler"), 101, &snr));
    EXPECT_FALSE(Gavlo_FinnSnr(u"", 101, &snr));
}

TEST(GavloRapport, MeldingslisterOgDialoglinjer)
{
    std::unique_ptr<ZdiConflictSet> s(Sett({{0, 5, 0, "info"}, {2, 32, 101, UT_Til8bit(u"Låst").c_str()}}));
    // The calls below add to the same list, so messages from several results can be gathered in
    // order. A null set adds nothing.
    GavloMeldingsliste liste;
    Gavlo_MeldingerFraKonflikter(s.get(), liste);
    Gavlo_MeldingerFraKonflikter(nullptr, liste);
    ZdiErrorResult feil(new ZdiConflictSet(), "Tjeneren svarer ikke");
    Gavlo_MeldingFraFeilresultat(u"Henting:", &feil, liste);
    // The level 0 conflict is not in the list. No source is given here, so the line has no Snr as
    // it has in the log.
    EXPECT_EQ(liste, (GavloMeldingsliste{u"Låst :  Level=2 (Level_RequestRejected), ECode=32 (UnableToLockFeature), Id=101",
                                         u"Henting: Tjeneren svarer ikke"}));
    // The dialog's line carries the numbers without their names and has its own spacing, so it is
    // not the same text as in the list.
    EXPECT_EQ(Gavlo_KonfliktDialogLinjer(s.get()),
              (std::vector<std::u16string>{u"Låst  :  Level=2 ,  ECode=32 ,  Id=101"}));
    // A missing set is told to the user as a line, so the dialog is not left empty.
    EXPECT_EQ(Gavlo_KonfliktDialogLinjer(nullptr), (std::vector<std::u16string>{u"Har ikke mottatt noe konfliktsett!"}));
    // A conflict the server never sent is no line of the dialog or the list.
    std::unique_ptr<ZdiConflictSet> brutt(Sett({{20, 0, 0, UT_Til8bit(u"Spørringen til modelltjeneren feilet.").c_str()},
                                                 {20, 0, 7, UT_Til8bit(u"Spørringen til modelltjeneren feilet.").c_str()}}));
    // The two conflicts differ only in their id. With id 0 it is left out; with id 7 it concerns a
    // feature and stays, although the text is the same.
    EXPECT_EQ(Gavlo_KonfliktDialogLinjer(brutt.get()),
              (std::vector<std::u16string>{u"Spørringen til modelltjeneren feilet.  :  Level=20 ,  ECode=0 ,  Id=7"}));
    GavloMeldingsliste bruttListe;
    Gavlo_MeldingerFraKonflikter(brutt.get(), bruttListe);
    EXPECT_EQ(bruttListe.size(), 1u) << ::testing::PrintToString(bruttListe.size());
    EXPECT_EQ(Gavlo_MeldingDialogLinjer(&liste), liste);
    // Null gives a line saying that there are no messages.
    EXPECT_EQ(Gavlo_MeldingDialogLinjer(nullptr), (std::vector<std::u16string>{u"Ingen meldinger!"}));
}

// The dialog is shown for sets with a conflict of a level other than 0 and
// for non-empty lists, the error box for an error result; nothing of it
// while a macro runs.
TEST(GavloRapport, DialogOgFeilboksIkkeUnderMakro)
{
    // The hooks below hold references to these local lists, so both must be taken out before the
    // test returns.
    std::vector<std::vector<std::u16string>> vist;
    Gavlo_SettKonfliktVisning([&](const std::vector<std::u16string>& l) { vist.push_back(l); });
    std::vector<plat::NotifyRequest> bokser;
    std::vector<std::u16string> tekster;
    // Stands in for the real box: it notes the request and gives the default answer, so the test
    // never waits for a user. The text is copied at once, so the checks don't lean on how long the
    // request's own text lives.
    const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        bokser.push_back(r);
        tekster.emplace_back(r.text);
        return r.defaultAnswer;
    });
    std::unique_ptr<ZdiConflictSet> info(Sett({{0, 5, 0, "info"}}));
    std::unique_ptr<ZdiConflictSet> alvor(Sett({{2, 32, 101, "laast"}}));
    ZdiErrorResult feil(new ZdiConflictSet(), "Tjeneren svarer ikke");

    // What the access library makes of a request the server never answered.
    std::unique_ptr<ZdiConflictSet> brutt(
        Sett({{20, 0, 0, UT_Til8bit(u"Handlingsforespørselen til modelltjeneren feilet.").c_str()}}));

    // None of these three may open anything: a set with level 0 only, a set with just the
    // unanswered request, and an empty list.
    Gavlo_VisKonflikter(info.get());
    Gavlo_VisKonflikter(brutt.get());
    Gavlo_VisMeldinger({});
    EXPECT_TRUE(vist.empty());
    Gavlo_VisKonflikter(alvor.get());
    Gavlo_VisMeldinger({u"en melding"});
    Gavlo_VisServerfeil(&feil, u"Gavlo");
    // Stops the test if a dialog is missing, since the next check reads the second entry. The
    // error result is not among them: it goes to the box.
    ASSERT_EQ(vist.size(), 2u);
    EXPECT_EQ(vist[1], (std::vector<std::u16string>{u"en melding"}));
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_EQ(bokser[0].kind, plat::NotifyKind::Error);
    EXPECT_EQ(tekster[0], u"Følgende feilmelding er mottatt fra server:\n\nTjeneren svarer ikke");

    // The flag is shared by the whole program, so it is lowered again before the checks; left up,
    // it would silence dialogs in later tests.
    SettMakroKjorer(true);
    Gavlo_VisKonflikter(alvor.get());
    Gavlo_VisMeldinger({u"en melding"});
    Gavlo_VisServerfeil(&feil, u"Gavlo");
    SettMakroKjorer(false);
    // Still the counts from before the macro: the same three calls added nothing.
    EXPECT_EQ(vist.size(), 2u);
    EXPECT_EQ(bokser.size(), 1u);
    // Puts back the hook that was there before and removes the dialog's, as both refer to locals
    // of this test.
    plat::setNotifyHook(forrige);
    Gavlo_SettKonfliktVisning({});
}

// The cause a user is told, from what the access library and the server
// say; the first cause of an operation is kept.
TEST(GavloRapport, AarsakNavngis)
{
    struct Tilfelle {
        std::u16string tekst;
        std::u16string aarsak;
    };
    // Causes are found by a part of the text, so names and numbers around it don't matter:
    // "Not_locked_by_you_100001" is known despite its number. Norwegian and English texts can lead
    // to the same cause. A text that fits nothing gives an empty cause and not a guess.
    const Tilfelle tabell[] = {
        {u"Error 31: The server Firma~Avd~a is not running. Logon failed!",
         u"Modelltjeneren kjører ikke eller kan ikke nås."},
        {u"Det finnes ingen forbindelse til modelltjeneren for spørringen.",
         u"Modelltjeneren kjører ikke eller kan ikke nås."},
        {u"Spørringen til modelltjeneren feilet.", u"Forbindelsen til modelltjeneren ble brutt."},
        {u"Handlingsforespørselen til modelltjeneren feilet.", u"Forbindelsen til modelltjeneren ble brutt."},
        {u"Wrong_user_name_or_password", u"Påloggingen ble avvist (brukernavn eller passord)."},
        {u"Not_locked_by_you_100001", u"Data er låst av en annen bruker."},
        {u"Ukjent objekttype", u""},
    };
    for (const Tilfelle& t : tabell)
        EXPECT_EQ(Gavlo_AarsakFraTekst(t.tekst), t.aarsak) << Utf8(t.tekst);
    // The bare phrase is enough, without the server's name around it. A refused logon is a known
    // cause but not one of the connection.
    EXPECT_TRUE(Gavlo_AarsakErForbindelse(Gavlo_AarsakFraTekst(u"is not running")));
    EXPECT_FALSE(Gavlo_AarsakErForbindelse(Gavlo_AarsakFraTekst(u"Wrong_user_name_or_password")));

    // A conflict of the server names its cause by its code.
    std::unique_ptr<ZdiConflictSet> laast(Sett({{20, 32, 101, "Object 101"}}));
    EXPECT_EQ(Gavlo_AarsakFraKonflikter(laast.get()), u"Data er låst av en annen bruker.");
    // There is no conflict set here, so the cause has to come from the result's own text.
    ZdiErrorResult feil(nullptr, "Spørringen til modelltjeneren feilet.");
    EXPECT_EQ(Gavlo_AarsakFraFeil(&feil), u"Forbindelsen til modelltjeneren ble brutt.");

    // The last cause is shared state that other tests may have set, so it is cleared before the
    // checks.
    Gavlo_NullstillAarsak();
    EXPECT_EQ(Gavlo_SisteAarsakLinje(), u"");
    // An empty cause must not take the place of the first: "Den første." is still kept after it,
    // and "Den andre." is then ignored.
    Gavlo_SettAarsak(u"");
    Gavlo_SettAarsak(u"Den første.");
    Gavlo_SettAarsak(u"Den andre.");
    // The line begins with a line break so that it can be added straight to a message; with no
    // cause it is empty and adds nothing.
    EXPECT_EQ(Gavlo_SisteAarsakLinje(), u"\nÅrsak: Den første.");
    // Leaves no cause behind for the tests that follow.
    Gavlo_NullstillAarsak();
}

} // namespace gavlotest
