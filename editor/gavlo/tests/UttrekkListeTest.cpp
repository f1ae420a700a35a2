// The extract list without windows: the state icon and button tables, the
// size, the scan of the extract root, undo refusals and the cadastre undo,
// and the delete that takes only the chosen folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "GavloTestHjelp.h"
#include "UttrekkListe.h"

namespace fs = std::filesystem;

namespace {

// Builds an extract record in memory without touching the disk. In the values used here the high
// hex digit of typeOgTilstand is the kind of extract and the low digit its state, so 0x42 and 0x12
// are state 2 of two kinds. Records placed below one root need different names, since the name
// becomes the folder.
cUttrekksfil listePost(int typeOgTilstand, int overforing = 1, int tilbake = 0, const char16_t* navn = u"U")
{
    cUttrekksfil p;
    p.navn = navn;
    p.typeOgTilstand = typeOgTilstand;
    p.overforingsstatus = overforing;
    p.tilbakestatus = tilbake;
    return p;
}

// Gives a file an exact size, which is why it is opened in binary mode. The folder must exist
// already: a stream that cannot open its file reports nothing here.
void listeSkriv(const fs::path& fil, size_t antall)
{
    std::ofstream ut(fil, std::ios::binary);
    ut << std::string(antall, 'x');
}

// An extract folder below the root with its record.
fs::path listeUttrekk(const fs::path& rot, const cUttrekksfil& p)
{
    // The folder is named from the record itself, so the two agree. A failed write is reported by
    // EXPECT, and the path is still returned.
    const fs::path m = rot / fs::path(p.navn);
    fs::create_directories(m);
    EXPECT_TRUE(N_SkrivUttrekksfil(m, p));
    return m;
}

} // namespace

TEST(UttrekkListe, Tilstandsbilde)
{
    struct Tilfelle {
        int tilstand, t, w, bilde, melding;
    };
    // The state alone does not decide the picture: 0x42 with transfer status 1 gives 4, but
    // write-back status 3 turns it into 6 and transfer status 5 into 12. Transfer status 4 gives a
    // message for 0x40, 0x46 and 0x47 but not for 0x44, and 0x49 stays at picture 0 without a
    // message whatever the two statuses say here.
    const Tilfelle tabell[] = {
        {0x40, 4, 0, 11, 1}, {0x40, 1, 0, 3, 0},  {0x41, 1, 0, 1, 0},  {0x46, 1, 0, 2, 0},  {0x41, 5, 0, 12, 0},
        {0x46, 4, 0, 11, 2}, {0x41, 3, 0, 3, 0},  {0x42, 1, 3, 6, 0},  {0x42, 1, 0, 4, 0},  {0x47, 1, 0, 5, 0},
        {0x42, 2, 0, 7, 0},  {0x47, 4, 0, 11, 2}, {0x42, 5, 0, 12, 0}, {0x42, 3, 0, 6, 0},  {0x43, 0, 1, 8, 0},
        {0x43, 0, 3, 6, 0},  {0x43, 0, 2, 10, 0}, {0x44, 4, 0, 9, 0},  {0x45, 3, 0, 14, 0}, {0x45, 1, 0, 13, 0},
        {0x49, 4, 3, 0, 0},
    };
    for (const Tilfelle& c : tabell) {
        const UttrekkBildeValg v = UttrekkBilde(listePost(c.tilstand, c.t, c.w));
        EXPECT_EQ(v.bilde, c.bilde) << std::hex << c.tilstand << " t=" << c.t << " w=" << c.w;
        EXPECT_EQ(v.melding, c.melding) << std::hex << c.tilstand << " t=" << c.t;
    }
    // Message 1 says that something may be locked; message 2 must not carry that doubt.
    EXPECT_NE(UttrekkUfullstendigTekst(1, u"A").find(u"kanskje er låst"), std::u16string::npos);
    EXPECT_EQ(UttrekkUfullstendigTekst(2, u"A").find(u"kanskje"), std::u16string::npos);
}

TEST(UttrekkListe, Knappregler)
{
    const uint32_t alltid = UK_Nytt | UK_Avslutt;
    // UK_Aapne is kept out of this mask, so a table row has to add it where a single selected
    // extract may be opened.
    const uint32_t alle = alltid | UK_RedigerStatus | UK_LoggUttrekk | UK_Hent | UK_Kontroll | UK_Lagre | UK_Angre |
                          UK_Slett | UK_Objektkatalog | UK_LoggLagring;
    // The m records are of the kind with high digit 1. For the same state they can lose more
    // buttons: m1 lacks UK_Hent and UK_Objektkatalog, which s1 keeps.
    const cUttrekksfil s0 = listePost(0x40), s1 = listePost(0x41), m1 = listePost(0x11), s2 = listePost(0x42),
                       m7 = listePost(0x17), s3 = listePost(0x43), s4 = listePost(0x44), s5 = listePost(0x45),
                       s9 = listePost(0x49);
    struct Tilfelle {
        std::vector<const cUttrekksfil*> valgte;
        uint32_t paa;
    };
    // Restrictions add up over the selection. With 0x42 and 0x43 the first takes away Hent and
    // Slett, the second Angre, Hent and Lagre, so the pair loses those four. A null entry counts
    // as a row without restrictions, like 0x49.
    const Tilfelle tabell[] = {
        {{}, alltid},
        {{&s9}, alle | UK_Aapne},
        {{nullptr}, alle | UK_Aapne},
        {{&s0}, alle & ~(UK_Kontroll | UK_Hent | UK_Lagre | UK_Objektkatalog | UK_LoggLagring)},
        {{&s1}, (alle | UK_Aapne) & ~(UK_Angre | UK_Lagre | UK_LoggLagring)},
        {{&m1}, (alle | UK_Aapne) & ~(UK_Angre | UK_Lagre | UK_LoggLagring | UK_Hent | UK_Objektkatalog)},
        {{&s2}, (alle | UK_Aapne) & ~(UK_Hent | UK_Slett)},
        {{&m7}, (alle | UK_Aapne) & ~(UK_Hent | UK_Slett | UK_Objektkatalog)},
        {{&s3}, (alle | UK_Aapne) & ~(UK_Angre | UK_Hent | UK_Lagre)},
        {{&s4}, (alle | UK_Aapne) & ~(UK_Angre | UK_Hent | UK_Lagre)},
        {{&s5}, (alle | UK_Aapne) & ~(UK_Angre | UK_Kontroll | UK_Hent | UK_Lagre | UK_Objektkatalog | UK_LoggLagring)},
        // Two rows: never "open"; 2 with 3 leaves neither delete nor write-back.
        {{&s9, &s9}, alle},
        {{&s2, &s3}, alle & ~(UK_Hent | UK_Slett | UK_Angre | UK_Lagre)},
    };
    int i = 0;
    for (const Tilfelle& c : tabell)
        EXPECT_EQ(UttrekkKnapper(c.valgte), c.paa) << "case " << i++;
}

TEST(UttrekkListe, StorrelseOgLesing)
{
    gavlotest::Katalog k;
    const fs::path rot = k.Sti("rot");
    const fs::path a = listeUttrekk(rot, listePost(0x42, 1, 0, u"A"));
    listeSkriv(a / "a.SOS", 1500);
    listeSkriv(a / "b.sos", 1500);
    listeSkriv(a / "c.txt", 5000);
    // The extension is matched without regard to case. The two files hold 3000 bytes, which is 2
    // whole units of 1024 with the rest dropped; with the 5000 bytes of c.txt the result would be
    // 7.
    EXPECT_EQ(UttrekkStorrelse(a), 2);
    EXPECT_EQ(UttrekkStorrelse(k.Sti("mangler")), 0);
    // Not taken: wrong record size, hidden folder, a plain file.
    fs::create_directories(rot / "Feil");
    // One byte more than the 476 of an accepted record.
    listeSkriv(rot / "Feil" / "_uttrekk", 477);
    // The record itself is valid here, so the leading dot of the name is what keeps the folder
    // out.
    listeUttrekk(rot, listePost(0x41, 1, 0, u".skjult"));
    listeSkriv(rot / "fil", 476);
    // A well-sized record of the wrong content is still listed.
    fs::create_directories(rot / "Tom");
    listeSkriv(rot / "Tom" / "_uttrekk", 476);
    auto liste = LesUttrekk(rot);
    // A directory is walked in no fixed order, so the list is sorted before it is checked by
    // index.
    std::sort(liste.begin(), liste.end(), [](auto& x, auto& y) { return x.mappe < y.mappe; });
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].post.navn, u"A");
    EXPECT_EQ(liste[0].post.typeOgTilstand, 0x42);
    EXPECT_EQ(liste[0].storrelse, 2);
    EXPECT_TRUE(liste[0].mappe.is_absolute());
    EXPECT_EQ(liste[1].mappe.filename(), "Tom");
    EXPECT_TRUE(LesUttrekk(k.Sti("ingen")).empty());
}

TEST(UttrekkListe, AngreNektOgMatrikkel)
{
    cUttrekksfil v6 = listePost(0x42);
    // State 0x42 may otherwise be undone, as the loop below shows, so refusal 23 comes from the
    // version alone.
    v6.version = 6;
    EXPECT_EQ(UttrekkAngreNekt(v6), 23);
    EXPECT_EQ(UttrekkAngreNekt(listePost(0x43)), 9);
    EXPECT_EQ(UttrekkAngreNekt(listePost(0x44)), 10);
    EXPECT_EQ(UttrekkAngreNekt(listePost(0x41)), 11);
    EXPECT_EQ(UttrekkAngreNekt(listePost(0x45)), 11);
    // Zero means that the undo may go ahead; other values are the number of a refusal.
    for (int s : {0x40, 0x42, 0x47})
        EXPECT_EQ(UttrekkAngreNekt(listePost(s)), 0);

    // A cadastre extract: only its record changes.
    gavlotest::Katalog k;
    UttrekkElement e;
    e.post = listePost(0x12, 1, 0, u"M");
    e.mappe = listeUttrekk(k.Sti("rot"), e.post);
    // The kind digit stays and the state digit goes from 2 to 4, so 0x12 becomes 0x14. The record
    // is read back from disk below, because the change must be stored and not just made in the
    // element.
    EXPECT_EQ(N_AngreUttrekk(e), 1);
    cUttrekksfil lest;
    ASSERT_TRUE(N_LesUttrekksfil(e.mappe, lest));
    EXPECT_EQ(lest.typeOgTilstand, 0x14);
    EXPECT_EQ(lest.tilbakestatus, 1);
    EXPECT_FALSE(lest.angredato.empty());
    EXPECT_FALSE(fs::exists(e.mappe / "DBAINN.LOG"));
}

TEST(UttrekkListe, SletterBareValgteMedJaTilAlle)
{
    gavlotest::Katalog k;
    const fs::path rot = k.Sti("rot");
    fs::create_directories(k.Sti("ute"));
    listeSkriv(k.Sti("ute") / "behold.sos", 10);
    // The vector gets its full size first, since the delete is given pointers to its elements and
    // growth would move them.
    std::vector<UttrekkElement> el(6);
    const cUttrekksfil poster[] = {listePost(0x43, 1, 1, u"A"), listePost(0x42, 1, 0, u"B"),
                                   listePost(0x47, 1, 0, u"C"), listePost(0x40, 4, 0, u"D"),
                                   listePost(0x44, 1, 1, u"E"), listePost(0x41, 1, 0, u"F")};
    for (size_t i = 0; i < el.size(); ++i) {
        el[i].post = poster[i];
        el[i].mappe = listeUttrekk(rot, poster[i]);
    }
    // The delete of A must remove the link and not follow it, or the file in the folder outside
    // the root would go too.
    fs::create_symlink(k.Sti("ute"), el[0].mappe / "lenke");
    listeUttrekk(rot, listePost(0x41, 1, 0, u"Ikke valgt"));

    std::vector<std::u16string> spurt, nektet;
    std::vector<fs::path> slettet;
    // The answer to the question about A also covers E and F, so there is one question for three
    // deletions. B, C and D are refused without being asked about, and a refusal does not make the
    // call return false.
    const bool fullfort = N_SlettUttrekk(
        rot, {&el[0], &el[1], &el[2], &el[3], &el[4], &el[5]},
        [&](const std::u16string& s) {
            spurt.push_back(s);
            return kSlettJaTilAlle;
        },
        [&](const std::u16string& t) { nektet.push_back(t); }, &slettet);
    EXPECT_TRUE(fullfort);
    ASSERT_EQ(spurt.size(), 1u);
    EXPECT_EQ(spurt[0], u"Skal uttrekket \"A\" slettes?");
    ASSERT_EQ(nektet.size(), 3u);
    // Refusals come in the order of the selection: index 0 is B, index 2 is D.
    EXPECT_NE(nektet[0].find(u"er ikke skrevet tilbake"), std::u16string::npos);
    EXPECT_NE(nektet[2].find(u"inneholder data som er låst i Gavlo."), std::u16string::npos);
    EXPECT_EQ(slettet.size(), 3u);
    for (const char* n : {"A", "E", "F"})
        EXPECT_FALSE(fs::exists(rot / n)) << n;
    // "Ikke valgt" has the same state and statuses as F, so it survives only because it was not
    // selected.
    for (const char* n : {"B", "C", "D", "Ikke valgt"})
        EXPECT_TRUE(fs::exists(rot / n)) << n;
    EXPECT_TRUE(fs::exists(k.Sti("ute") / "behold.sos"));
}

TEST(UttrekkListe, SlettAvbrytOgNei)
{
    gavlotest::Katalog k;
    const fs::path rot = k.Sti("rot");
    UttrekkElement a, b;
    a.post = listePost(0x43, 1, 1, u"A");
    a.mappe = listeUttrekk(rot, a.post);
    b.post = listePost(0x44, 1, 1, u"B");
    b.mappe = listeUttrekk(rot, b.post);
    int n = 0;
    auto ingen = [](const std::u16string&) { ADD_FAILURE(); };
    // "No" skips A and the loop goes on to B; the call still counts as completed. Neither extract
    // may be refused, so the refusal callback fails the test.
    EXPECT_TRUE(N_SlettUttrekk(rot, {&a, &b}, [&](const std::u16string&) { return ++n == 1 ? kSlettNei : kSlettJa; },
                               ingen));
    EXPECT_TRUE(fs::exists(a.mappe));
    EXPECT_FALSE(fs::exists(b.mappe));
    // Cancel is the answer that makes the call return false, and the folder it was asked about
    // stays.
    EXPECT_FALSE(N_SlettUttrekk(rot, {&a}, [](const std::u16string&) { return kSlettAvbryt; }, ingen));
    EXPECT_TRUE(fs::exists(a.mappe));
}

TEST(UttrekkListe, InnLogger)
{
    gavlotest::Katalog k;
    const fs::path m = k.Sti("u");
    fs::create_directories(m);
    EXPECT_TRUE(GavloInnLogger(m).empty());
    listeSkriv(m / "DBAINN_03.LOG", 1);
    EXPECT_EQ(GavloInnLogger(m), std::vector<std::u16string>{u"DBAINN_03.LOG"});
    listeSkriv(m / "DBAINN.LOG", 1);
    listeSkriv(m / "DBAINN_10.LOG", 1);
    // The names come sorted although DBAINN.LOG was created after DBAINN_03.LOG. The unnumbered
    // log comes first, which plain character order also gives, since a dot sorts before an
    // underscore.
    EXPECT_EQ(GavloInnLogger(m), (std::vector<std::u16string>{u"DBAINN.LOG", u"DBAINN_03.LOG", u"DBAINN_10.LOG"}));
}

// ---- "Kommentar.dat" ----

#include "GavloKommentar.h"

TEST(GavloKommentar, BytesOgKortereInnholdOgLangKommentar)
{
    GavloKommentar k;
    k.lagreUdefinerte = 1;
    k.kommentar = u"Ny veg\r\nåpnet";
    k.aktivitetstype = u"Ajourhold";
    k.flagg = 1;
    const std::vector<uint8_t> b = Kommentar_TilBytes(k);
    // The wide mark and a one-byte length before the comment.
    ASSERT_GT(b.size(), 12u);
    // The comment begins at byte 8. Its length counts characters and not bytes: 6 for "Ny veg", 2
    // for the line break and 5 for "åpnet" make 13.
    EXPECT_EQ(b[8], 0xFF);
    EXPECT_EQ(b[9], 0xFE);
    EXPECT_EQ(b[10], 0xFF);
    EXPECT_EQ(b[11], 13);
    GavloKommentar lest;
    Kommentar_FraBytes(b, lest);
    EXPECT_EQ(lest, k);

    // A short file: what is there is read, the rest keeps the defaults.
    GavloKommentar del;
    // Fourteen bytes are the 8 leading ones, the mark with its length, and one of the 13
    // characters. A text cut off like this is dropped whole and not kept in part.
    Kommentar_FraBytes(std::vector<uint8_t>(b.begin(), b.begin() + 14), del);
    EXPECT_EQ(del.lagreUdefinerte, 1);
    EXPECT_TRUE(del.kommentar.empty());
    EXPECT_EQ(del.flagg, 0);

    // An 8-bit text of an older file.
    GavloKommentar gammel;
    // Without the wide mark, byte 8 is itself the length, and each byte after it is one character.
    // The data ends right after the text, so the later fields keep their defaults.
    Kommentar_FraBytes({0, 0, 0, 0, 1, 0, 0, 0, 3, 'a', 0xE6, 'b'}, gammel);
    EXPECT_EQ(gammel.kommentar, u"aæb");

    gavlotest::Katalog kat;
    const fs::path m = kat.Sti("u");
    fs::create_directories(m);
    // A length of 1300 does not fit in the single length byte, so this takes the longer form. The
    // file keeps the full text; the limit is applied by GavloKommentarTilLagring.
    k.kommentar = std::u16string(1300, u'x');
    ASSERT_TRUE(Gavlo_SkrivKommentar(m, k));
    GavloKommentar lang;
    Gavlo_LesKommentar(m, lang);
    EXPECT_EQ(lang.kommentar.size(), 1300u);
    EXPECT_EQ(GavloKommentarTilLagring(lang).size(), kGavloKommentarMaks);
    // Shorter content: no old bytes behind it.
    k.kommentar = u"kort";
    // The earlier file was far longer, so an equal size shows that it was replaced and not
    // overwritten from the start. The ".ny" file must not be left beside it.
    ASSERT_TRUE(Gavlo_SkrivKommentar(m, k));
    EXPECT_EQ(fs::file_size(m / "Kommentar.dat"), Kommentar_TilBytes(k).size());
    EXPECT_FALSE(fs::exists(m / "Kommentar.dat.ny"));
    GavloKommentar uten;
    Gavlo_LesKommentar(kat.Sti("mangler"), uten);
    EXPECT_EQ(uten, GavloKommentar{});
}
