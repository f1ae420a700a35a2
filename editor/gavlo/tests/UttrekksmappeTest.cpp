// The files of an extract folder byte by byte: both layouts of "_uttrekk",
// both forms of "Bruker.dat", the 4- and 8-byte lock keys, the safe archive
// file names and the deletion that refuses anything but an extract folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "GavloTestHjelp.h"
#include "Uttrekksmappe.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"

namespace fs = std::filesystem;

namespace {

// Both dates are 16 characters, the first ending in 0 and the second in 1, so a check on character
// 15 can tell them apart.
cUttrekksfil mappePost(int versjon)
{
    cUttrekksfil p;
    p.version = versjon;
    p.oppgave = u"Portal\\Oppdrag\\Bygg";
    p.navn = u"Uttrekk1";
    p.uttrekksdato = u"2026-12-17 23:10";
    p.angredato = u"2026-12-18 00:01";
    p.typeOgTilstand = 0x47;
    p.overforingsstatus = 1;
    p.tilbakestatus = 2;
    return p;
}

// Reads a little-endian number; pos + 3 must lie inside the vector, as nothing is checked here.
// The cast on the top byte keeps a value of 0x80 or more out of the sign bit of int.
uint32_t ord32(const std::vector<uint8_t>& b, size_t pos)
{
    return b[pos] | b[pos + 1] << 8 | b[pos + 2] << 16 | static_cast<uint32_t>(b[pos + 3]) << 24;
}

void skrivBytes(const fs::path& fil, const std::vector<uint8_t>& b)
{
    std::ofstream ut(fil, std::ios::binary);
    ut.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

} // namespace

// Offsets of the two layouts: size, version, task, name, dates, the three numbers.
struct LayoutRad {
    // The offsets count bytes and the texts are UTF-16, so character n of a text sits at offset +
    // 2 * n. The three numbers take 12 bytes and end the record: 464 + 12 = 476.
    int versjon;
    size_t storrelse;
    size_t oppgave, navn, dato, angre, tilstand;
};

class UttrekkLayout : public testing::TestWithParam<LayoutRad> {};

TEST_P(UttrekkLayout, BytesPaaPlassOgTilbake)
{
    const LayoutRad& r = GetParam();
    const cUttrekksfil p = mappePost(r.versjon);
    const std::vector<uint8_t> b = Uttrekksfil_TilBytes(p);
    // Must stop the test on a mismatch, since the offsets below index the vector without a bounds
    // check.
    ASSERT_EQ(b.size(), r.storrelse);
    EXPECT_EQ(ord32(b, 0), 0u);
    EXPECT_EQ(ord32(b, 4), static_cast<uint32_t>(r.versjon));
    EXPECT_EQ(b[r.oppgave], 'P');
    // The high byte of the UTF-16 letter; a text written with one byte per character would have
    // the next letter here.
    EXPECT_EQ(b[r.oppgave + 1], 0);
    EXPECT_EQ(b[r.navn], 'U');
    EXPECT_EQ(b[r.dato], '2');
    // The last character of the undo date, '1' in "2026-12-18 00:01". It shows that all 16
    // characters fit, and that the extract date was not written in this place.
    EXPECT_EQ(b[r.angre + 2 * 15], '1');
    EXPECT_EQ(ord32(b, r.tilstand), 0x47u);
    EXPECT_EQ(ord32(b, r.tilstand + 4), 1u);
    EXPECT_EQ(ord32(b, r.tilstand + 8), 2u);
    if (r.versjon == 6) {
        // Version 6 has a block of 512 zero bytes between the version and the task, which moves
        // every later field: the task from 8 to 520, the name from 264 to 776.
        for (size_t i = 8; i < 520; ++i) {
            ASSERT_EQ(b[i], 0) << i;
        }
    }

    cUttrekksfil lest;
    // A version that no row uses, so the comparison below holds only if the version is taken from
    // the bytes.
    lest.version = 0;
    ASSERT_TRUE(Uttrekksfil_FraBytes(b, lest));
    EXPECT_EQ(lest, p);
    // Short: refused, the record unchanged.
    cUttrekksfil kort = mappePost(7);
    EXPECT_FALSE(Uttrekksfil_FraBytes(std::vector<uint8_t>(b.begin(), b.end() - 1), kort));
    EXPECT_EQ(kort, mappePost(7));
}

// Version 5 shares its offsets with version 7; only version 6 differs.
INSTANTIATE_TEST_SUITE_P(Layouter, UttrekkLayout,
                         testing::Values(LayoutRad{7, 476, 8, 264, 392, 428, 464},
                                         LayoutRad{6, 988, 520, 776, 904, 940, 976},
                                         LayoutRad{5, 476, 8, 264, 392, 428, 464}));

TEST(Uttrekksmappe, PostPaaFilBeholderHale)
{
    gavlotest::Katalog k;
    const fs::path mappe = k.Sti("");
    cUttrekksfil p = mappePost(7);
    ASSERT_TRUE(N_SkrivUttrekksfil(mappe, p));
    // A second write over an existing file with one number changed. The size must stay at 476, so
    // the record is replaced in place and not appended, and the read must give the new number.
    p.overforingsstatus = 3;
    ASSERT_TRUE(N_SkrivUttrekksfil(mappe, p));
    EXPECT_EQ(fs::file_size(mappe / "_uttrekk"), 476u);
    cUttrekksfil lest;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, lest));
    EXPECT_EQ(lest, p);
    // Filled beforehand so that a failed read which cleared or half filled the record would show.
    cUttrekksfil mangler = mappePost(7);
    EXPECT_FALSE(N_LesUttrekksfil(mappe / "finnes-ikke", mangler));
    EXPECT_EQ(mangler, mappePost(7));
}

// The long texts have 31 and 37 characters. The 80-byte form has room for 15 before the ID at byte
// 30 and 25 after it, so neither would fit there.
TEST(Uttrekksmappe, BrukerLangFormOgGammel80Byte)
{
    // Long texts are kept whole.
    const GavloBruker lang{u"en-bruker-med-svaert-langt-navn", u"1234567890-abcdefghij-ABCDEFGHIJ-uuid"};
    const auto b = Bruker_TilBytes(lang);
    // The long form opens with two zero bytes, where the 80-byte form has the first character of
    // the user name.
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0);
    const auto lest = Bruker_FraBytes(b);
    ASSERT_TRUE(lest);
    EXPECT_EQ(lest->bruker, lang.bruker);
    EXPECT_EQ(lest->portalId, lang.portalId);

    // The 80-byte form of earlier versions.
    std::vector<uint8_t> gammel(80, 0);
    const std::u16string bruker = u"ola", portal = u"uuid-p";
    for (size_t i = 0; i < bruker.size(); ++i)
        gammel[2 * i] = static_cast<uint8_t>(bruker[i]);
    for (size_t i = 0; i < portal.size(); ++i)
        gammel[30 + 2 * i] = static_cast<uint8_t>(portal[i]);
    const auto g = Bruker_FraBytes(gammel);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->bruker, u"ola");
    EXPECT_EQ(g->portalId, u"uuid-p");
    // A length that runs past the end is refused.
    std::vector<uint8_t> odelagt = b;
    // The rest of the bytes are those accepted above, so the refusal comes from this one byte.
    odelagt[4] = 0xff;
    EXPECT_FALSE(Bruker_FraBytes(odelagt));

    gavlotest::Katalog k;
    ASSERT_TRUE(Gavlo_SkrivBruker(k.Sti(""), lang));
    EXPECT_EQ(Gavlo_LesBruker(k.Sti(""))->portalId, lang.portalId);
}

struct NokkelRad {
    int64_t nokkel;
    size_t storrelse;
};

class Laasenokkel : public testing::TestWithParam<NokkelRad> {};

TEST_P(Laasenokkel, FilOgEgenskap)
{
    gavlotest::Katalog k;
    const NokkelRad& r = GetParam();
    // Writing takes the whole file path, while reading takes the folder and the archive name and
    // finds the ".DAT" file from them.
    ASSERT_TRUE(Gavlo_SkrivLaasenokkel(k.Sti("Arkiv.DAT"), r.nokkel));
    EXPECT_EQ(fs::file_size(k.Sti("Arkiv.DAT")), r.storrelse);
    int64_t nokkel = 0;
    std::unique_ptr<ZdiFeature> f(Gavlo_LesLaasenokkel(nullptr, k.Sti(""), u"Arkiv", &nokkel));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(nokkel, r.nokkel);
    ASSERT_EQ(f->numAttributes(), 1);
    EXPECT_EQ(f->getAttribute(0)->getName(), "UnLockKey");
    // The attribute's type and value are checked for the wide form only; for 4-byte keys the value
    // is checked through the out parameter above.
    if (r.storrelse == 8) {
        auto* a = dynamic_cast<ZdiInteger64Attribute*>(f->getAttribute(0));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getValue(), r.nokkel);
    }
}

// The size follows from the value: 2147483646 and -2 fit in 32 signed bits and take 4 bytes, while
// 2147483648 is the first positive value that needs 8. The last key has bits in both halves, so
// losing either half would show.
INSTANTIATE_TEST_SUITE_P(Nokler, Laasenokkel,
                         testing::Values(NokkelRad{7, 4},
                                         NokkelRad{std::numeric_limits<int32_t>::max() - 1, 4},
                                         NokkelRad{-2, 4},
                                         NokkelRad{int64_t{1} << 31, 8},
                                         NokkelRad{(int64_t{1} << 40) + 5, 8}));

TEST(Uttrekksmappe, LaasenokkelManglerEllerKort)
{
    gavlotest::Katalog k;
    // Starts at 9 to show that a missing file sets the key to 0 and does not leave it alone.
    int64_t nokkel = 9;
    EXPECT_EQ(Gavlo_LesLaasenokkel(nullptr, k.Sti(""), u"Arkiv", &nokkel), nullptr);
    EXPECT_EQ(nokkel, 0);
    // Two bytes are fewer than the smallest key form, so no feature comes back.
    skrivBytes(k.Sti("Arkiv.DAT"), {1, 2});
    EXPECT_EQ(Gavlo_LesLaasenokkel(nullptr, k.Sti(""), u"Arkiv", &nokkel), nullptr);
}

TEST(Uttrekksmappe, TrygtFilnavn)
{
    EXPECT_EQ(Gavlo_TrygtFilnavn(u"Vbase"), u"Vbase");
    // Separators become underscores while the dots stay, since ".._etc_passwd" is one plain name.
    // A name that is just "." or ".." is replaced as a whole, a line break is dropped, and an
    // empty name gives "_".
    EXPECT_EQ(Gavlo_TrygtFilnavn(u"../etc/passwd"), u".._etc_passwd");
    EXPECT_EQ(Gavlo_TrygtFilnavn(u".."), u"_");
    EXPECT_EQ(Gavlo_TrygtFilnavn(u"."), u"_");
    EXPECT_EQ(Gavlo_TrygtFilnavn(u"a\nb\\c"), u"ab_c");
    EXPECT_EQ(Gavlo_TrygtFilnavn(u""), u"_");
}

// The next name depends on the files already in the folder, so the test creates the file it was
// just given before asking again. The first name has no number; the count then starts at 01.
TEST(Uttrekksmappe, NesteInnLogg)
{
    gavlotest::Katalog k;
    EXPECT_EQ(NesteInnLogg(k.Sti("")), u"DBAINN.LOG");
    skrivBytes(k.Sti("DBAINN.LOG"), {});
    EXPECT_EQ(NesteInnLogg(k.Sti("")), u"DBAINN_01.LOG");
    skrivBytes(k.Sti("DBAINN_01.LOG"), {});
    EXPECT_EQ(NesteInnLogg(k.Sti("")), u"DBAINN_02.LOG");
}

TEST(Uttrekksmappe, SletterBareEtUttrekkUnderRoten)
{
    gavlotest::Katalog k;
    const fs::path rot = k.Sti("rot");
    fs::create_directories(rot / "U1" / "under");
    fs::create_directories(rot / "Annet");
    fs::create_directories(k.Sti("utenfor"));
    // U1 has both the record file and a subfolder, so deleting it must also remove what lies
    // below.
    skrivBytes(rot / "U1" / "_uttrekk", Uttrekksfil_TilBytes(mappePost(7)));
    // The outside folder and the root get a "_uttrekk" file too, so their refusals below must come
    // from where they lie and not from a missing file.
    skrivBytes(k.Sti("utenfor") / "_uttrekk", {});
    skrivBytes(rot / "_uttrekk", {});
    // Not an extract folder, outside the root, the root itself, through "..".
    EXPECT_FALSE(N_SlettUttrekkKatalog(rot, rot / "Annet"));
    EXPECT_FALSE(N_SlettUttrekkKatalog(rot, k.Sti("utenfor")));
    EXPECT_FALSE(N_SlettUttrekkKatalog(rot, rot));
    // As text this path begins with the root, but it leads to the outside folder; a plain prefix
    // comparison would accept it.
    EXPECT_FALSE(N_SlettUttrekkKatalog(rot, rot / ".." / "utenfor"));
    EXPECT_TRUE(fs::exists(rot / "Annet"));
    EXPECT_TRUE(fs::exists(k.Sti("utenfor")));
    EXPECT_TRUE(N_SlettUttrekkKatalog(rot, rot / "U1"));
    EXPECT_FALSE(fs::exists(rot / "U1"));
}

// ---- coordinate-system names and the land formula ----

#include "GavloKoordsys.h"

// The number comes first even for an unknown code, and the archive count is added for 2 but not
// for 0 or when left out. CDlgGAVLO reads the code back from the start of such a text.
TEST(GavloKoordsys, Tekster)
{
    EXPECT_EQ(KoordsysTekst(23, 2), u"23 - EUREF89 UTM-sone 33 (2 Arkiv)");
    EXPECT_EQ(KoordsysTekst(999, 0), u"999 - ukjent koordsys.");
    EXPECT_EQ(KoordsysTekst(53), u"53 - Møre-grunnlag 64A");
    EXPECT_EQ(KoordsysTekst(205), u"205 - EUREF89 NTM-sone 5");
    EXPECT_EQ(KoordsysTekst(3), u"3 - NGO akse 3");
    // Without a current task only the first entry.
    ASSERT_EQ(FyllKoordsysListe().size(), 1u);
}

TEST(GavloKoordsys, PunktSomFeilerGirFalse)
{
    Gavlo_SettLandsformel([](int16_t, double n, double e, double h, int16_t, double* un, double* ue, double* uh) {
        if (n > 100)
            return 5;
        *un = n + 1;
        *ue = e + 1;
        *uh = h;
        return 0;
    });
    double ost[3] = {1, 2, 3}, nord[3] = {10, 200, 30};
    // One bad point makes the whole call return false, yet the others are still moved: north 10,
    // 200, 30 becomes 11, 200, 31.
    EXPECT_FALSE(TransformerMedLandsformel(ost, nord, nullptr, 3, 22, 23));
    EXPECT_EQ(nord[0], 11);
    EXPECT_EQ(nord[1], 200);  // kept
    EXPECT_EQ(nord[2], 31);
    // With equal systems the call succeeds although north 200 is still in the array, which the
    // formula would refuse; so no transformation is needed to get true.
    EXPECT_TRUE(TransformerMedLandsformel(ost, nord, nullptr, 3, 22, 22));
    double n = 10, e = 1;
    EXPECT_TRUE(TransformerPunktMedLandsformel(22, 23, &n, &e));
    EXPECT_EQ(n, 11);
    // An empty function removes the formula, after which a point between two different systems
    // cannot be transformed. It also keeps the formula from leaking into later tests.
    Gavlo_SettLandsformel({});
    EXPECT_FALSE(TransformerPunktMedLandsformel(22, 23, &n, &e));
}
