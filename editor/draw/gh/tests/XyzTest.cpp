// The xyz lines of the group in the file base's buffer.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "SkrivXyzPunkter.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

// Writes a small file with one group, reads the group into the file base's buffer and compares the
// text lines that SkrivXyzPunkter makes from it. A test calls gruppe first, since skriv works on
// whatever group the buffer holds. The line formatter is also tested alone, without any file.
class Xyz : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the path must be a writable string and is read
        // back from it afterwards.
        std::string mal = (fs::temp_directory_path() / "ghxyzXXXXXX").string();
        ASSERT_NE(mkdtemp(mal.data()), nullptr);
        mappe = mal;
    }
    void TearDown() override { fs::remove_all(mappe); }

    // Reads group 1 of a ZOZO file made of the group lines.
    void gruppe(const std::vector<std::string>& linjer) {
        // The unit 0.01 turns the stored 100 into 1.00. The literal is split before DE because a
        // hex escape takes in every hex digit that follows, and D and E are such digits.
        std::string s = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
                        "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 0 0\r\n...MAX-N\xC3\x98 100 100\r\n";
        for (const auto& l : linjer)
            s += l + "\r\n";
        s += ".SLUTT\r\n";
        // The unnamed stream is closed at the end of the statement, so the file is complete before
        // it is opened below.
        std::ofstream(mappe / "X.sos", std::ios::binary) << s;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(t.LC_OpenSos(UT_FraPath(mappe / "X.sos"), LC_IDX_BYGG, 0, &f, &status));
        const LC_BGR bgr{f, 1};
        ASSERT_GE(t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr), 0);
    }

    // The lines written, with the counts.
    std::string skriv(bool first, bool reversed, int32_t* med, int32_t* uten) {
        std::FILE* f = std::tmpfile();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(SkrivXyzPunkter(t, first, reversed, u"%.2f %.2f %.2f", med, u"%.2f %.2f", uten, f));
        // The same stream is written and then read, which requires going back to the start in
        // between.
        std::rewind(f);
        std::string ut;
        char buf[256];
        while (std::fgets(buf, sizeof buf, f))
            ut += buf;
        std::fclose(f);
        return ut;
    }

    // Members are built in this order and destroyed in reverse, so the installed services are in
    // place for the whole life of t.
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    fs::path mappe;
    CTirbo t;
};

} // namespace

TEST_F(Xyz, RetningOgForstePunkt) {
    gruppe({".KURVE 1:", "..N\xC3\x98H", "100 200 1000", "300 400 2000", "500 600 3000"});
    // Leaving out the first point follows the writing direction: forwards it drops 1.00 2.00,
    // reversed it drops 5.00 6.00.
    struct Tilfelle {
        bool first, reversed;
        const char* linjer;
    } tilfeller[] = {
        {true, false, "1.00 2.00 10.00\r\n3.00 4.00 20.00\r\n5.00 6.00 30.00\r\n"},
        {false, false, "3.00 4.00 20.00\r\n5.00 6.00 30.00\r\n"},
        {true, true, "5.00 6.00 30.00\r\n3.00 4.00 20.00\r\n1.00 2.00 10.00\r\n"},
        {false, true, "3.00 4.00 20.00\r\n1.00 2.00 10.00\r\n"},
    };
    for (const auto& c : tilfeller) {
        int32_t med = 0, uten = 0;
        EXPECT_EQ(skriv(c.first, c.reversed, &med, &uten), c.linjer);
        EXPECT_EQ(uten, 0);
    }
}

TEST_F(Xyz, UtenHoydeOgEttPunkt) {
    gruppe({".KURVE 1:", "..N\xC3\x98", "100 200", "300 400"});
    int32_t med = 0, uten = 0;
    // Points without height take the second format and are counted in uten.
    EXPECT_EQ(skriv(true, false, &med, &uten), "1.00 2.00\r\n3.00 4.00\r\n");
    EXPECT_EQ(med, 0);
    EXPECT_EQ(uten, 2);

    // Starting over by hand gives a new folder for the second file.
    TearDown();
    SetUp();
    gruppe({".PUNKT 1:", "..N\xC3\x98", "100 200"});
    med = uten = 0;
    // The only point is also the first one, so nothing is written and neither count rises.
    EXPECT_EQ(skriv(false, false, &med, &uten), "");
    EXPECT_EQ(med + uten, 0);
}

TEST(XyzFormat, BareTallKonverteringer) {
    const double v[3] = {6543210.126, -12.5, 0.0049};
    EXPECT_EQ(FormaterXyzLinje(u"%.2f %.2f %.3lf", v, 3), u"6543210.13 -12.50 0.005");
    // 6543210.1 has nine characters and gets one space in front to fill ten; -12 is filled up on
    // the right to six. The double percent sign takes no value, so two values are enough.
    EXPECT_EQ(FormaterXyzLinje(u"%10.1f|%-6.0f|%%", v, 2), u" 6543210.1|-12   |%");
    // Anything but numbers stays as it is and takes no value.
    EXPECT_EQ(FormaterXyzLinje(u"%s %n %.1f", v, 1), u"%s %n 6543210.1");
}
