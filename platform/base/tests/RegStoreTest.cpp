/*
 * Checks a settings store that keeps keys and typed values in text files, user.reg for the user
 * and machine.reg for the machine. The fixture points the single shared store at a fresh temporary
 * folder and collects its notices in a list. Tests work from both sides: they write through the
 * store and look at the text, or write the text and read it through the store. Calling reload()
 * between two reads makes the second one come from the file, so many checks run once before it and
 * once after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include <sys/stat.h>

#include "Notify.h"
#include "NumericLocale.h"
#include "Process.h"
#include "RegStore.h"
#include "TestSupport.h"
#include "Utf.h"

using namespace zs_test;
using zs_test::NumericLocale;
using plat::RegRoot;
using plat::RegValue;

namespace {

constexpr auto User = RegRoot::CurrentUser;
constexpr auto Machine = RegRoot::LocalMachine;

// Gives each test its own folder, although RegStore::instance() is one object shared by the whole
// process. Whatever SetUp changes outside the fixture, the variable, the hook and the store's
// contents, TearDown must undo, or it would leak into the next test.
class RegStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable has to be set before reload(), so that the store loads from the temporary
        // folder and not from the folder used before.
        setenv("ZS_REGISTRY_DIR", dir.path.c_str(), 1);
        reg().reload();
        // Records the text of a notice and gives its default answer, so no test waits for a user.
        // The lambda holds this, so it must not stay installed after the fixture is gone.
        previousHook_ = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            warnings.push_back(plat::toUtf8(r.text));
            return r.defaultAnswer;
        });
    }
    void TearDown() override {
        plat::setNotifyHook(previousHook_);
        unsetenv("ZS_REGISTRY_DIR");
        // Comes after the variable is removed, so the shared store does not go on using the
        // temporary folder.
        reg().reload();
    }
    static plat::RegStore& reg() { return plat::RegStore::instance(); }
    fs::path userFile() const { return dir / "user.reg"; }

    TempDir dir;
    // Notices in the order they came, as UTF-8. Tests use the size to tell whether something was
    // reported once, repeatedly or not at all.
    std::vector<std::string> warnings;

private:
    plat::NotifyHook previousHook_;
};

std::string allBytes() {
    std::string s;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256.
    // The string starts with a zero byte, which std::string stores like any other.
    for (int i = 0; i < 256; ++i)
        s += static_cast<char>(i);
    return s;
}

const std::u16string kKey = u"Software\\Jorvang\\ZozoSkimra\\L\\Fil";

} // namespace

TEST_F(RegStoreTest, EveryTypeSurvivesTheFile) {
    // The entries sit at the edges of each type: empty data, the largest numbers, control
    // characters, and a name that itself needs escaping. Lone surrogates have no valid UTF-8 form,
    // so the file must escape them. The bytes C3 A5 would also read as the letter å, yet must come
    // back as bytes and not as text.
    const std::vector<std::pair<std::u16string, RegValue>> values = {
        {u"bin", RegValue::binary({0x00, 0x01, 0x7F, 0x80, 0xFF})},
        {u"bin empty", RegValue::binary({})},
        {u"dword", RegValue::dword(0x2A)},
        {u"dword max", RegValue::dword(0xFFFFFFFFu)},
        {u"qword", RegValue::qword(0x0123456789ABCDEFull)},
        {u"qword max", RegValue::qword(~0ull)},
        {u"text", RegValue::string(u"C:\\data\\Blåbær \"sitat\" 😀\ttab\nline\r\x01\x7F\x85\u2028")},
        {u"text empty", RegValue::string(u"")},
        {u"lone surrogates", RegValue::string(u"a\xD800" "b\xDC00")},
        {u"bytes", RegValue::bytes(allBytes())},
        {u"bytes that look like UTF-8", RegValue::bytes("\xC3\xA5")},
        {u"", RegValue::string(u"the default value")},
        {u"name with \"quote\" \\ and \n newline", RegValue::dword(7)},
    };
    for (const auto& [name, value] : values)
        ASSERT_TRUE(reg().setValue(User, kKey, name, value)) << plat::toUtf8(name);

    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& [name, value] : values) {
            const auto got = reg().getValue(User, kKey, name);
            ASSERT_TRUE(got) << plat::toUtf8(name);
            EXPECT_EQ(*got, value) << plat::toUtf8(name);
            EXPECT_EQ(got->type(), value.type());
        }
        reg().reload();  // the second pass reads the file
    }

    // The file is printable UTF-8 text with one line per value.
    const std::string text = readFile(userFile());
    // The text must come through decoding and encoding again with the same bytes.
    EXPECT_EQ(plat::toUtf8(plat::fromUtf8(text)), text);
    int valueLines = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto nl = text.find('\n', pos);
        const std::string line = text.substr(pos, nl - pos);
        // A value line starts with a quote and a key line with a bracket. The comparison adds 0 or
        // 1, so a newline inside a value that was written raw would upset either this count or the
        // check for control characters.
        valueLines += !line.empty() && line[0] == '"';
        // The unsigned type matters: as a signed char, the UTF-8 bytes from 0x80 up would be
        // negative and fail the test for 0x20.
        for (unsigned char c : line)
            EXPECT_TRUE(c >= 0x20 && c != 0x7F) << line;
        pos = nl + 1;
    }
    EXPECT_EQ(valueLines, static_cast<int>(values.size()));
    EXPECT_NE(text.find("[Software\\Jorvang\\ZozoSkimra\\L\\Fil]\n"), std::string::npos);
    EXPECT_NE(text.find("\"dword\"=dword:0000002a\n"), std::string::npos);
    EXPECT_TRUE(warnings.empty());
}

// The settings file written under the Norwegian user's locale (decimal comma)
// reads back the same under "C", and the other way.
TEST_F(RegStoreTest, SettingsFileReadsBackUnderAnotherLocale) {
    // The binary value is the same double as the qword, stored lowest byte first. Its bits give
    // 3.25: exponent 0x400 - 1023 = 1 and fraction 1.625, so 1.625 * 2. The text holds decimal
    // points that must not turn into commas.
    const std::vector<std::pair<std::u16string, RegValue>> values = {
        {u"dword", RegValue::dword(1234567)},
        {u"qword", RegValue::qword(0x400A000000000000ull)},  // 3.25 as a double's bits
        {u"double", RegValue::binary({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x40})},
        {u"text", RegValue::string(u"0.25;-1.5e3")},
    };
    const std::pair<const char*, const char*> pairs[] = {{NumericLocale::kNorsk, "C"}, {"C", NumericLocale::kNorsk}};
    for (const auto& [writeUnder, readUnder] : pairs) {
        SCOPED_TRACE(std::string(writeUnder) + " -> " + readUnder);
        // Without an empty start the second direction would find the first one's values already in
        // place, and its own writing would prove nothing.
        fs::remove(userFile());
        reg().reload();
        {
            NumericLocale l(writeUnder);
            ASSERT_TRUE(l.ok()) << writeUnder;
            for (const auto& [name, value] : values)
                ASSERT_TRUE(reg().setValue(User, kKey, name, value));
        }
        const std::string written = readFile(userFile());
        NumericLocale l(readUnder);
        ASSERT_TRUE(l.ok()) << readUnder;
        // Must run while the second locale is active, since the point is to parse the file under
        // it.
        reg().reload();
        for (const auto& [name, value] : values)
            EXPECT_EQ(reg().getValue(User, kKey, name), value) << plat::toUtf8(name);
        // 1234567 is 0x12d687, padded to eight digits. A number formatted by the locale could have
        // picked up grouping marks.
        EXPECT_NE(written.find("\"dword\"=dword:0012d687\n"), std::string::npos) << written;
    }
}

TEST_F(RegStoreTest, ReadsAHandWrittenFile) {
    // Collects what the reader must tolerate: a byte order mark, both kinds of line ending, two
    // comment signs, blanks around a line, short numbers, and hex digits in either case. "[]"
    // names the root key. In the key, %25 stands for a percent sign. The b in the name is spelled
    // \x62 because a plain b after \xA5 would be taken by the C++ compiler as another hex digit of
    // that escape.
    writeFile(userFile(),
              "\xEF\xBB\xBF; comment\r\n"
              "# another comment\r\n"
              "\r\n"
              "[Software\\Jorvang\\Bl\xC3\xA5\x62\xC3\xA6r%25]\r\n"
              "  \"Navn\"=sz:\"\xC3\x86\\x41\\\\\\\"\"  \r\n"
              "\"Tall\"=dword:ff\n"
              "\"Stor\"=qword:100000000\n"
              "\"Data\"=hex:0a,0B\n"
              "\"Tegn\"=bytes:\"\\xe5\"\n"
              "[]\n"
              "\"Rot\"=dword:1\n");
    const std::u16string key = u"Software\\Jorvang\\Blåbær%";
    // The file has \x41 for A, then an escaped backslash and an escaped quote, which leaves four
    // characters.
    EXPECT_EQ(reg().getValue(User, key, u"Navn"), RegValue::string(u"ÆA\\\""));
    EXPECT_EQ(reg().getValue(User, key, u"Tall"), RegValue::dword(255));
    // Numbers are hexadecimal: 100000000 is 2 to the power 32, the first value too large for a
    // dword.
    EXPECT_EQ(reg().getValue(User, key, u"Stor"), RegValue::qword(0x100000000ull));
    EXPECT_EQ(reg().getValue(User, key, u"Data"), RegValue::binary({0x0A, 0x0B}));
    // In a bytes value \xe5 is one raw byte, not the letter å with that code.
    EXPECT_EQ(reg().getValue(User, key, u"Tegn"), RegValue::bytes("\xE5"));
    EXPECT_EQ(reg().getValue(User, u"", u"Rot"), RegValue::dword(1));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(RegStoreTest, NamesIgnoreCaseIncludingNordicLetters) {
    // Š, đ and Ō lie outside both ASCII and Latin-1, so folding case by single bytes would not
    // match them.
    ASSERT_TRUE(reg().setValue(User, u"Software\\Jorvang\\ÆØÅ Šđ", u"Ærlig Ōl", RegValue::dword(1)));
    EXPECT_EQ(reg().getValue(User, u"SOFTWARE\\jorvang\\æøå šĐ", u"æRLIG ōL"), RegValue::dword(1));
    EXPECT_TRUE(reg().keyExists(User, u"software\\JORVANG\\æøå ŠĐ"));
    // A write through another case changes the same value and keeps the names.
    ASSERT_TRUE(reg().setValue(User, u"software\\jorvang\\æøå šđ", u"ÆRLIG ŌL", RegValue::dword(2)));
    EXPECT_EQ(reg().subKeys(User, u"Software\\Jorvang"), std::vector<std::u16string>{u"ÆØÅ Šđ"});
    EXPECT_EQ(reg().valueNames(User, u"Software\\Jorvang\\ÆØÅ Šđ"),
              std::vector<std::u16string>{u"Ærlig Ōl"});
    EXPECT_EQ(reg().getValue(User, u"Software\\Jorvang\\ÆØÅ Šđ", u"Ærlig Ōl"), RegValue::dword(2));
    // Letters that only look alike stay apart.
    EXPECT_FALSE(reg().getValue(User, u"Software\\Jorvang\\AOA Sd", u"Ærlig Ōl"));
    EXPECT_FALSE(reg().keyExists(User, u"Software\\Jorvang\\ÆØÅ Šđ\\x"));
    reg().reload();
    EXPECT_EQ(reg().getValue(User, u"SOFTWARE\\JORVANG\\ÆØÅ ŠĐ", u"ærlig ōl"), RegValue::dword(2));
}

TEST_F(RegStoreTest, SubKeysSortedValuesInWriteOrder) {
    // Created out of order on purpose. By plain character code C (0x43) would come before a
    // (0x61); the expected order a, b, C, Å shows that sorting ignores case.
    for (const char16_t* k : {u"b", u"C", u"a", u"Å"})
        ASSERT_TRUE(reg().createKey(User, kKey + u"\\" + k));
    for (const char16_t* v : {u"z", u"a", u"m"})
        ASSERT_TRUE(reg().setValue(User, kKey, v, RegValue::dword(0)));
    ASSERT_TRUE(reg().setValue(User, kKey, u"A", RegValue::dword(1)));  // stays in its place
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(reg().subKeys(User, kKey), (std::vector<std::u16string>{u"a", u"b", u"C", u"Å"}));
        EXPECT_EQ(reg().valueNames(User, kKey), (std::vector<std::u16string>{u"z", u"a", u"m"}));
        reg().reload();
    }
}

TEST_F(RegStoreTest, KeyPathsIgnoreExtraSeparators) {
    // Leading, doubled and trailing separators yield empty parts, which are dropped, so this is
    // the key A\B.
    ASSERT_TRUE(reg().setValue(User, u"\\A\\\\B\\", u"v", RegValue::dword(3)));
    EXPECT_EQ(reg().getValue(User, u"A\\B", u"v"), RegValue::dword(3));
    EXPECT_EQ(reg().subKeys(User, u""), std::vector<std::u16string>{u"A"});
}

TEST_F(RegStoreTest, DeleteValuesAndKeys) {
    ASSERT_TRUE(reg().setValue(User, kKey, u"keep", RegValue::dword(1)));
    ASSERT_TRUE(reg().setValue(User, kKey, u"drop", RegValue::dword(2)));
    ASSERT_TRUE(reg().setValue(User, kKey + u"\\Sub\\Deeper", u"x", RegValue::dword(3)));

    EXPECT_TRUE(reg().deleteValue(User, kKey, u"DROP"));
    // Deleting reports whether something was removed, so a second attempt returns false.
    EXPECT_FALSE(reg().deleteValue(User, kKey, u"drop"));
    EXPECT_FALSE(reg().deleteValue(User, kKey + u"\\Missing", u"keep"));
    EXPECT_EQ(reg().valueNames(User, kKey), std::vector<std::u16string>{u"keep"});

    // Removes the key with everything below it, here Deeper and its value, and finds it through
    // another case.
    EXPECT_TRUE(reg().deleteKey(User, kKey + u"\\sub"));
    EXPECT_FALSE(reg().keyExists(User, kKey + u"\\Sub\\Deeper"));
    EXPECT_FALSE(reg().keyExists(User, kKey + u"\\Sub"));
    EXPECT_FALSE(reg().deleteKey(User, kKey + u"\\Sub"));
    // The empty path is the root, which cannot be deleted.
    EXPECT_FALSE(reg().deleteKey(User, u""));
    EXPECT_TRUE(reg().keyExists(User, kKey));

    // The deletions must be in the file too, not only in memory.
    reg().reload();
    EXPECT_EQ(reg().getValue(User, kKey, u"keep"), RegValue::dword(1));
    EXPECT_FALSE(reg().getValue(User, kKey, u"drop"));
    EXPECT_FALSE(reg().keyExists(User, kKey + u"\\Sub"));
}

TEST_F(RegStoreTest, EmptyKeysAreKept) {
    ASSERT_TRUE(reg().createKey(User, u"A\\B\\Empty"));
    // Creating a key that exists already counts as success.
    ASSERT_TRUE(reg().createKey(User, u"A\\B\\Empty"));
    // With no value to imply it, the key survives only if the file records the key itself.
    reg().reload();
    EXPECT_TRUE(reg().keyExists(User, u"a\\b\\empty"));
    EXPECT_TRUE(reg().valueNames(User, u"A\\B\\Empty").empty());
}

TEST_F(RegStoreTest, ReadsCreateNothing) {
    EXPECT_FALSE(reg().getValue(User, u"X\\Y", u"v"));
    EXPECT_FALSE(reg().keyExists(User, u"X\\Y"));
    EXPECT_TRUE(reg().subKeys(User, u"X").empty());
    EXPECT_TRUE(reg().valueNames(User, u"X\\Y").empty());
    EXPECT_FALSE(reg().keyExists(User, u"X"));
    // Looking things up must not leave even an empty settings file behind.
    EXPECT_FALSE(fs::exists(userFile()));
}

TEST_F(RegStoreTest, MachineRootIsReadOnly) {
    const std::string machine = "[Software\\Jorvang]\n\"Sti\"=sz:\"/opt/zozo\"\n";
    // Written after SetUp has reloaded; the read below must find it without another reload.
    writeFile(dir / "machine.reg", machine);
    EXPECT_EQ(reg().getValue(Machine, u"software\\jorvang", u"sti"), RegValue::string(u"/opt/zozo"));
    EXPECT_FALSE(reg().getValue(User, u"Software\\Jorvang", u"Sti"));

    // Refused alike for a value that exists and for a key that would be new. The file is compared
    // byte for byte afterwards.
    EXPECT_FALSE(reg().setValue(Machine, u"Software\\Jorvang", u"Sti", RegValue::dword(1)));
    EXPECT_FALSE(reg().setValue(Machine, u"Software\\New", u"v", RegValue::dword(1)));
    EXPECT_FALSE(reg().createKey(Machine, u"Software\\New"));
    EXPECT_FALSE(reg().deleteValue(Machine, u"Software\\Jorvang", u"Sti"));
    EXPECT_FALSE(reg().deleteKey(Machine, u"Software\\Jorvang"));
    EXPECT_EQ(readFile(dir / "machine.reg"), machine);
    EXPECT_EQ(reg().getValue(Machine, u"Software\\Jorvang", u"Sti"), RegValue::string(u"/opt/zozo"));
}

TEST_F(RegStoreTest, SeesWritesOfOtherProgramsWithoutReload) {
    ASSERT_TRUE(reg().setValue(User, kKey, u"mine", RegValue::dword(1)));
    // This read makes sure the store already holds the file's contents in memory before the child
    // changes the file.
    ASSERT_EQ(reg().getValue(User, kKey, u"mine"), RegValue::dword(1));
    auto p = plat::Process::spawn({helper(), "regwrite", "other", "1"});
    ASSERT_TRUE(p);
    ASSERT_EQ(p->wait(), 0);
    EXPECT_EQ(reg().getValue(User, u"Software\\Test", u"other0"), RegValue::dword(0));
    // The child has to add to the file and not replace it with its own values only.
    EXPECT_EQ(reg().getValue(User, kKey, u"mine"), RegValue::dword(1));
}

// Two programs and two threads write to one file at once; nothing is lost.
TEST_F(RegStoreTest, ConcurrentWritersLoseNothing) {
    constexpr int kPerWriter = 20;
    // The children are started before the threads so that all four writers overlap. Each uses its
    // own prefix, so no value overwrites another and a missing name means a lost write.
    std::vector<plat::Process> children;
    for (const char* prefix : {"p", "q"}) {
        auto c = plat::Process::spawn({helper(), "regwrite", prefix, std::to_string(kPerWriter)});
        ASSERT_TRUE(c);
        children.push_back(std::move(*c));
    }
    std::vector<std::thread> threads;
    for (const char16_t* prefix : {u"t", u"u"})
        threads.emplace_back([prefix] {
            for (int i = 0; i < kPerWriter; ++i)
                EXPECT_TRUE(reg().setValue(User, u"Software\\Test",
                                           prefix + plat::fromUtf8(std::to_string(i)),
                                           RegValue::dword(uint32_t(i))));
        });
    for (auto& t : threads)
        t.join();
    for (auto& c : children)
        EXPECT_EQ(c.wait(), 0);

    // The count must come from the file: 4 writers times 20 values is 80. A writer that saved from
    // an outdated copy would have erased the others' entries.
    reg().reload();
    EXPECT_EQ(reg().valueNames(User, u"Software\\Test").size(), 4u * kPerWriter);
    for (const char16_t* prefix : {u"p", u"q", u"t", u"u"})
        for (int i = 0; i < kPerWriter; ++i)
            EXPECT_EQ(reg().getValue(User, u"Software\\Test", prefix + plat::fromUtf8(std::to_string(i))),
                      RegValue::dword(uint32_t(i)));
}

TEST_F(RegStoreTest, DamagedLinesAreSkippedReportedOnceAndKept) {
    // Twelve lines are damaged. Among them, c has nine hex digits and does not fit 32 bits, and f
    // has single digits where a byte takes two. The value "lost" is well formed but follows a
    // broken key line, so it counts as well and must not land in the key before it. The last line
    // starts with a zero byte, hence the explicit length 6.
    const std::string damaged =
        "[Software\\Good]\n"
        "\"a\"=dword:1\n"
        "garbage\n"
        "\"b\"=dword:zz\n"
        "\"c\"=dword:123456789\n"
        "\"d\"=unknown:1\n"
        "\"e\"=sz:\"unterminated\n"
        "\"f\"=hex:1,2\n"
        "\"g\"=sz:\"bad escape \\q\"\n"
        "\"h\"=dword:1 trailing\n"
        "[Software\\Broken%zz]\n"
        "\"lost\"=dword:2\n"
        "[Software\\Unclosed\n"
        "[Software\\Good]\n"
        "\"z\"=dword:3\n" +
        std::string("\0\xFF\xFE[\x01\n", 6);
    writeFile(userFile(), damaged);
    EXPECT_EQ(reg().getValue(User, u"Software\\Good", u"a"), RegValue::dword(1));
    EXPECT_EQ(reg().getValue(User, u"Software\\Good", u"z"), RegValue::dword(3));
    EXPECT_EQ(reg().valueNames(User, u"Software\\Good"), (std::vector<std::u16string>{u"a", u"z"}));
    EXPECT_FALSE(reg().keyExists(User, u"Software\\Unclosed"));
    // One more read, to show that the damage is not reported again.
    reg().subKeys(User, u"Software");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("12 linje(r) i innstillingsfilen"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(userFile().string()), std::string::npos);
    EXPECT_NE(warnings[0].find("linje 3"), std::string::npos) << warnings[0];

    // Saving keeps what could be read and a copy of the damaged file.
    ASSERT_TRUE(reg().setValue(User, u"Software\\Good", u"new", RegValue::dword(4)));
    // The += appends to the file name without a separator, giving user.reg.corrupt.
    EXPECT_EQ(readFile(fs::path(userFile()) += ".corrupt"), damaged);
    reg().reload();
    EXPECT_EQ(reg().valueNames(User, u"Software\\Good"),
              (std::vector<std::u16string>{u"a", u"z", u"new"}));
    // The saved file no longer holds the damaged lines, so reading it again adds no notice.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(readFile(userFile()).find("garbage"), std::string::npos);
}

TEST_F(RegStoreTest, UnreadableFileIsNotOverwritten) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    writeFile(userFile(), "[K]\n\"v\"=dword:1\n");
    fs::permissions(userFile(), fs::perms::none);
    EXPECT_FALSE(reg().getValue(User, u"K", u"v"));
    // If this succeeded, the store would save only what it knows, and the value v it could not
    // read would be lost.
    EXPECT_FALSE(reg().setValue(User, u"K", u"w", RegValue::dword(2)));
    // The permission has to return before the test itself can read the file.
    fs::permissions(userFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFile(userFile()), "[K]\n\"v\"=dword:1\n");
    EXPECT_FALSE(warnings.empty());
}

// A batch reaches the file in one replacement, private to the user; a batch
// that changes nothing leaves the file as it is.
TEST_F(RegStoreTest, BatchIsOneTransaction) {
    ASSERT_TRUE(reg().setValue(User, kKey, u"old", RegValue::dword(1)));
    const std::vector<plat::RegWrite> batch = {
        {kKey, u"old", RegValue::dword(2)},
        {kKey + u"\\Oppsett", u"Tekst", RegValue::string(u"Blåbær")},
        {u"Software\\Other", u"Data", RegValue::binary({1, 2, 3})},
        {kKey, u"OLD", RegValue::dword(3)},  // the same value again: the last wins
    };
    struct stat before;
    ASSERT_EQ(::stat(userFile().c_str(), &before), 0);
    std::u16string error;
    ASSERT_TRUE(reg().setValues(User, batch, &error));
    EXPECT_TRUE(error.empty());
    struct stat after;
    ASSERT_EQ(::stat(userFile().c_str(), &after), 0);
    // A different inode shows that a new file took the old one's place instead of the old one
    // being written over. A reader then sees either the old text or the new, never half a batch.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0600u);

    reg().reload();
    EXPECT_EQ(reg().getValue(User, kKey, u"old"), RegValue::dword(3));
    EXPECT_EQ(reg().getValue(User, kKey + u"\\oppsett", u"tekst"), RegValue::string(u"Blåbær"));
    EXPECT_EQ(reg().getValue(User, u"Software\\Other", u"Data"), RegValue::binary({1, 2, 3}));
    // "OLD" matched the existing value, so there is still one name, in its first spelling.
    EXPECT_EQ(reg().valueNames(User, kKey), (std::vector<std::u16string>{u"old"}));

    // Nothing new: the file is not written again.
    ASSERT_TRUE(reg().setValues(User, {{kKey, u"old", RegValue::dword(3)}}));
    struct stat again;
    ASSERT_EQ(::stat(userFile().c_str(), &again), 0);
    // The same inode means no replacement took place.
    EXPECT_EQ(again.st_ino, after.st_ino);
    EXPECT_TRUE(warnings.empty());
}

// A settings file its owner has made read-only is never replaced (not even
// by root, who could): a batch fails as a whole and says why to its caller
// instead of a box.
TEST_F(RegStoreTest, ReadOnlyFileIsLeftAlone) {
    ASSERT_TRUE(reg().setValue(User, kKey, u"v", RegValue::dword(1)));
    const std::string text = readFile(userFile());
    fs::permissions(userFile(), fs::perms::owner_read | fs::perms::group_read);
    std::u16string error;
    // Both writes are refused together, and the caller's error text takes the place of a notice.
    EXPECT_FALSE(reg().setValues(User, {{kKey, u"v", RegValue::dword(2)}, {kKey, u"w", RegValue::dword(3)}}, &error));
    EXPECT_NE(error.find(u"skrivebeskyttet"), std::u16string::npos) << plat::toUtf8(error);
    EXPECT_TRUE(warnings.empty());
    // This call passes no error text to fill, so the refusal arrives as a notice.
    EXPECT_FALSE(reg().setValue(User, kKey, u"w", RegValue::dword(3)));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(readFile(userFile()), text);
    // Memory must agree with the file after a failed write, or the program would go on with a
    // value that was never saved.
    EXPECT_EQ(reg().getValue(User, kKey, u"v"), RegValue::dword(1));
    EXPECT_FALSE(reg().getValue(User, kKey, u"w"));
    fs::permissions(userFile(), fs::perms::owner_read | fs::perms::owner_write);
}
