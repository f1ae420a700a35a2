// The registry access object over the registry store, and the credential
// cipher with its passphrase setting.
#include <gtest/gtest.h>

#include <cmath>

#include "KovlaTestHjelp.h"
#include "Passord.h"
#include "RegStore.h"
#include "cRegister.h"

namespace {

constexpr auto kBruker = plat::RegRoot::CurrentUser;

// The store is one shared instance, so values written by one test would be seen by the next if the
// whole subtree were not deleted first.
class RegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
    }
    // The three names give the path under Software. The key arguments in the tests start with a
    // backslash because they are appended to it.
    cRegister reg{u"Jorvang", u"ZozoSkimra", u"L"};
};

TEST_F(RegisterTest, SkrivingLagerNokkelen)
{
    EXPECT_EQ(reg.Nokkelsti(), u"Software\\Jorvang\\ZozoSkimra\\L");
    auto& store = plat::RegStore::instance();
    EXPECT_FALSE(store.keyExists(kBruker, u"Software\\Jorvang\\ZozoSkimra\\L\\Fil\\Oppsett"));
    EXPECT_EQ(reg.SkrivInt(kBruker, u"\\Fil\\Oppsett", u"Antall", -5), 1);
    // Asked in lower case on purpose: key names must match whatever their case.
    EXPECT_TRUE(store.keyExists(kBruker, u"software\\jorvang\\zozoskimra\\l\\fil\\oppsett"));
    const auto v = store.getValue(kBruker, u"Software\\Jorvang\\ZozoSkimra\\L\\Fil\\Oppsett", u"Antall");
    ASSERT_TRUE(v);
    // Numbers are stored as raw little-endian bytes, not as a double-word value: -5 is 0xFFFFFFFB,
    // hence FB FF FF FF.
    EXPECT_EQ(*v, plat::RegValue::binary({0xFB, 0xFF, 0xFF, 0xFF}));
}

TEST_F(RegisterTest, TallTilbakeUendret)
{
    const std::u16string k = u"\\Vis\\Oppsett";
    ASSERT_EQ(reg.SkrivByte(kBruker, k, u"b", 0xA5), 1);
    ASSERT_EQ(reg.SkrivShort(kBruker, k, u"s", -2), 1);
    ASSERT_EQ(reg.SkrivInt(kBruker, k, u"i", 0x12345678), 1);
    ASSERT_EQ(reg.SkrivDword(kBruker, k, u"d", 0xCAFEBABE), 1);
    ASSERT_EQ(reg.SkrivDouble(kBruker, k, u"f", -1234.5e-7), 1);
    uint8_t b = 0;
    int16_t s = 0;
    int32_t i = 0, d = 0;
    double f = 0;
    EXPECT_EQ(reg.LesByte(kBruker, k, u"b", &b), 1);
    EXPECT_EQ(reg.LesShort(kBruker, k, u"s", &s), 1);
    EXPECT_EQ(reg.LesInt(kBruker, k, u"i", &i), 1);
    EXPECT_EQ(reg.LesInt(kBruker, k, u"d", &d), 1); // the double-word form read by the 4-byte reader
    EXPECT_EQ(reg.LesDouble(kBruker, k, u"f", &f), 1);
    EXPECT_EQ(b, 0xA5);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, 0x12345678);
    // Compared unsigned because the bit pattern is negative as an int32_t.
    EXPECT_EQ(static_cast<uint32_t>(d), 0xCAFEBABEu);
    EXPECT_EQ(f, -1234.5e-7);
    EXPECT_EQ(reg.HentVerdiStorrelse(kBruker, k, u"f"), 8);
    // A missing value has size -1, while a failed read returns 0 and leaves the destination as it
    // was, so a caller can preset its default there.
    EXPECT_EQ(reg.HentVerdiStorrelse(kBruker, k, u"mangler"), -1);
    EXPECT_EQ(reg.LesInt(kBruker, k, u"mangler", &i), 0);
    EXPECT_EQ(i, 0x12345678);
}

TEST_F(RegisterTest, FasteLesereOgLengde)
{
    const std::u16string k = u"\\Fil\\OppsettGML";
    cLogFont font;
    font.hoyde = -13;
    font.vekt = 700;
    font.kursiv = 1;
    font.skrift = u"DejaVu Sans Å";
    ASSERT_EQ(reg.SkrivFont(kBruker, k, u"Font", font), 1);
    // 92 bytes is the size of a Windows LOGFONTW: five 4-byte numbers, eight single bytes and a
    // face name of 32 UTF-16 units, 20 + 8 + 64.
    EXPECT_EQ(reg.HentVerdiStorrelse(kBruker, k, u"Font"), 92);
    cLogFont lest;
    EXPECT_EQ(reg.LesFont(kBruker, k, u"Font", &lest), 1);
    EXPECT_EQ(lest, font);

    // Longer than the reader's size: refused, the destination untouched.
    auto& store = plat::RegStore::instance();
    // 93 bytes is one more than a font takes, the smallest size that must be refused.
    store.setValue(kBruker, reg.FullNokkel(k), u"Stor", plat::RegValue::binary(std::vector<uint8_t>(93, 1)));
    cLogFont urort;
    urort.hoyde = 77;
    EXPECT_EQ(reg.LesFont(kBruker, k, u"Stor", &urort), 0);
    EXPECT_EQ(urort.hoyde, 77);
    int16_t s = 0;
    EXPECT_EQ(reg.LesShort(kBruker, k, u"Font", &s), 0);

    // Shorter: read into the start of the destination.
    ASSERT_EQ(reg.SkrivShort(kBruker, k, u"Kort", 0x0102), 1);
    // The two stored bytes 02 01 replace only the low half of 0x7F7F7F7F. The read still reports
    // success, so a caller must initialise the destination or the upper bytes are left to chance.
    int32_t i = 0x7F7F7F7F;
    EXPECT_EQ(reg.LesInt(kBruker, k, u"Kort", &i), 1);
    EXPECT_EQ(i, 0x7F7F0102);
    uint8_t buf[4] = {9, 9, 9, 9};
    // The size is an upper limit, and the result is 1 for success, not the number of bytes read.
    EXPECT_EQ(reg.LesBinaer(kBruker, k, u"Kort", sizeof buf, buf), 1);
    EXPECT_EQ(buf[0], 2);
    EXPECT_EQ(buf[1], 1);
    EXPECT_EQ(buf[2], 9);
}

TEST_F(RegisterTest, TomTekstLagresMedNullen)
{
    const std::u16string k = u"\\Fil\\Oppsett";
    ASSERT_EQ(reg.SkrivTekst(kBruker, k, u"Smal", ""), 1);
    ASSERT_EQ(reg.SkrivWString(kBruker, k, u"Bred", u""), 1);
    // The terminator is stored and counted, one byte narrow and two wide, which keeps an empty
    // text apart from a missing value.
    EXPECT_EQ(reg.HentVerdiStorrelse(kBruker, k, u"Smal"), 1);
    EXPECT_EQ(reg.HentVerdiStorrelse(kBruker, k, u"Bred"), 2);
    // Filled beforehand so that the test fails if reading an empty text leaves the old contents.
    std::string smal = "x";
    std::u16string bred = u"x";
    EXPECT_EQ(reg.LesTekst(kBruker, k, u"Smal", &smal), 1);
    EXPECT_EQ(reg.LesWString(kBruker, k, u"Bred", &bred), 1);
    EXPECT_EQ(smal, "");
    EXPECT_EQ(bred, u"");

    ASSERT_EQ(reg.SkrivStreng(kBruker, k, u"Katalog", u"/data/kart/Ærø"), 1);
    // 14 UTF-16 units, Æ and ø being one each, plus the terminator: 30 bytes.
    EXPECT_EQ(reg.HentVerdiStorrelse(kBruker, k, u"Katalog"), 2 * 14 + 2);
    EXPECT_EQ(reg.LesStreng(kBruker, k, u"katalog", &bred), 1);
    EXPECT_EQ(bred, u"/data/kart/Ærø");
    EXPECT_EQ(reg.LesWString(kBruker, k, u"mangler", &bred), 0);
}

// Reading leaves no empty keys behind; a batch writes its values at once.
TEST_F(RegisterTest, LesingLagerIngenNokler)
{
    auto& store = plat::RegStore::instance();
    int32_t i = 4;
    std::u16string t;
    std::string b;
    EXPECT_EQ(reg.LesInt(kBruker, u"\\Vis\\Oppsett", u"Zoom", &i), 0);
    EXPECT_EQ(reg.LesWString(kBruker, u"\\Vis\\Oppsett", u"Navn", &t), 0);
    EXPECT_EQ(reg.LesTekst(kBruker, u"\\Fil\\Pasko", u"Bruker", &b), 0);
    EXPECT_EQ(reg.HentVerdiStorrelse(kBruker, u"\\Vis\\Oppsett", u"Zoom"), -1);
    EXPECT_FALSE(reg.LesVerdi(kBruker, u"\\Vis\\Oppsett", u"Zoom"));
    // Checks the topmost key, so a key created at any level by the five reads above would show.
    EXPECT_FALSE(store.keyExists(kBruker, u"Software\\Jorvang"));
    EXPECT_EQ(i, 4);

    cRegisterBatch batch;
    batch.Sett(u"\\Vis\\Oppsett", u"Zoom", plat::RegValue::binary({1, 0, 0, 0}));
    batch.Sett(u"\\KP\\Oppsett", u"HøydeToleranse", plat::RegValue::string(u"x"));
    std::u16string feil;
    ASSERT_TRUE(reg.SkrivBatch(kBruker, batch, &feil));
    EXPECT_EQ(reg.LesInt(kBruker, u"\\Vis\\Oppsett", u"zoom", &i), 1);
    EXPECT_EQ(i, 1);
    // Case is ignored beyond ASCII too: Ø must match ø, or settings with Norwegian names would be
    // lost. The value also keeps its string type.
    EXPECT_EQ(reg.LesVerdi(kBruker, u"\\kp\\oppsett", u"HØYDETOLERANSE"), plat::RegValue::string(u"x"));
}

TEST_F(RegisterTest, MaskinenKanIkkeSkrives)
{
    EXPECT_EQ(reg.SkrivInt(plat::RegRoot::LocalMachine, u"\\Fil", u"x", 1), 0);
}

// The passphrase is itself a setting under this key, so deleting the key also brings back the
// default one that the stored sample needs.
class PassordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
    }
};

TEST_F(PassordTest, RundturMedNorskeBokstaver)
{
    const std::u16string klar = u"Blåbær-Øl æøå ÆØÅ 123";
    const std::string a = KrypterPassord(klar);
    const std::string b = KrypterPassord(klar);
    // The same text encrypts differently each time because CryptoBox uses a random salt. Stored
    // credentials can therefore be compared only after decryption.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("-----BEGIN BOTAN CRYPTOBOX MESSAGE-----", 0), 0u);
    EXPECT_EQ(a.find("Blåbær"), std::string::npos);
    EXPECT_EQ(DekrypterPassord(a), klar);
    EXPECT_EQ(DekrypterPassord(b), klar);
}

TEST_F(PassordTest, TomtGirTomt)
{
    // Empty text bypasses the cipher in both directions, so no message block is stored for it.
    EXPECT_EQ(KrypterPassord(u""), "");
    EXPECT_EQ(DekrypterPassord(""), u"");
}

// Made by Botan's CryptoBox with the default passphrase, as credentials
// stored by earlier versions are.
constexpr char kLagret[] = "-----BEGIN BOTAN CRYPTOBOX MESSAGE-----\n"
                           "78IkAJQ3/g1NXPSH7tzmaLGYTmdGhIofEwtXgzucLM6l4aR5FRnZZ+JPieWniy1e\n"
                           "nw==\n"
                           "-----END BOTAN CRYPTOBOX MESSAGE-----\n";

TEST_F(PassordTest, KjentVerdiUnderStandardPassfrasen)
{
    // Pins both the stored format and the default passphrase; a change to either would make
    // existing credentials unreadable.
    EXPECT_EQ(DekrypterPassord(kLagret), u"Kåre Ødegård");
}

TEST_F(PassordTest, PassfrasenErEnInnstilling)
{
    cRegister reg(u"Jorvang", u"ZozoSkimra", u"L");
    ASSERT_EQ(reg.SkrivWString(kBruker, u"\\Fil\\Sikkerhet", u"Passfrase", u"en annen frase"), 1);
    // The new setting applies from the next call, with no restart or new object. Credentials
    // stored before the change cannot be read while it is in force.
    EXPECT_EQ(DekrypterPassord(kLagret), u""); // made under another passphrase
    const std::string ny = KrypterPassord(u"hemmelig");
    EXPECT_EQ(DekrypterPassord(ny), u"hemmelig");
    // Removing the setting falls back to the default: the old sample opens again and the text made
    // under the other passphrase no longer does.
    plat::RegStore::instance().deleteKey(kBruker, u"Software\\Jorvang");
    EXPECT_EQ(DekrypterPassord(ny), u"");
    EXPECT_EQ(DekrypterPassord(kLagret), u"Kåre Ødegård");
}

TEST_F(PassordTest, UgyldigLagretVerdiGirTomTekst)
{
    // Failure gives empty text, not an exception, so a caller cannot tell a damaged value from an
    // empty one.
    EXPECT_EQ(DekrypterPassord("ikke en lagret verdi"), u"");
    std::string skadet = kLagret;
    // The header line and its newline take 40 characters, so index 45 is the sixth base64
    // character. The swap always changes it but keeps the base64 valid, so the damage must be
    // caught in the content, not in the decoding.
    skadet[45] = skadet[45] == 'A' ? 'B' : 'A';
    EXPECT_EQ(DekrypterPassord(skadet), u"");
}

TEST_F(PassordTest, PaskoKnappen)
{
    EXPECT_EQ(HentPaskoKnapp("").kommando, kPaskoIkkeInnlogget);
    EXPECT_EQ(HentPaskoKnapp("").tekst, u"");
    // The button takes the credential in its encrypted form and decrypts it for its text; an empty
    // one means not logged in.
    const PaskoKnapp k = HentPaskoKnapp(KrypterPassord(u"ola.nordmann"));
    EXPECT_EQ(k.kommando, kPaskoInnlogget);
    EXPECT_EQ(k.tekst, u"ola.nordmann");
}

} // namespace
