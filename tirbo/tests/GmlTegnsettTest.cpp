// A document that says UTF-8 and holds a byte that is not: the byte and its
// place as a table, the line and the byte checked against xmllint and the
// C library's iconv, which find it on their own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GmlTegnsett.h"
#include "TirboTestHjelp.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// Where iconv stops converting the bytes from UTF-8; npos when it does not.
size_t iconvStopp(const std::string& tekst)
{
    size_t stopp = 0;
    iconvTekst(tekst, "UTF-8", "UTF-16LE", &stopp);
    return stopp;
}

} // namespace

TEST(GmlTegnsett, ForsteByteSomIkkeErUtf8)
{
    const struct {
        const char* navn;
        std::string dok;
        int byte;  // -1: none
        int64_t linje, kolonne;
        bool xmllint;  // xmllint names the same line and byte
    } tabell[] = {
        {"Latin-1 i linje 3", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b>T\xF8mt</b>\n</a>\n", 0xF8, 3, 7,
         true},
        {"CR LF og UTF-8 foran", "<?xml version='1.0' encoding='utf-8'?>\r\n<a>\r\n<b>\xC3\xA6\xC3\xB8\xE5</b></a>", 0xE5,
         3, 6, true},
        {"uten erklæring, med BOM", "\xEF\xBB\xBF<a>\xC3</a>", 0xC3, 1, 4, true},
        {"overlang form", "<a>x\n\xC0\xAF</a>", 0xC0, 2, 1, true},
        {"surrogat", "<a>\xED\xA0\x80</a>", 0xED, 1, 4, false},
        {"bare CR", "<a>\r<b>\r\xF8</b></a>", 0xF8, 3, 1, false},
        {"fire byte gyldig", "<a>\xF0\x9F\x98\x80 \xFF</a>", 0xFF, 1, 6, true},
        {"ISO 8859-1 erklært", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>T\xF8mt</a>", -1, 0, 0, false},
        {"gyldig UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>T\xC3\xB8mt</a>", -1, 0, 0, false},
        {"UTF-16", std::string("\xFF\xFE<\0a\0>\0", 8), -1, 0, 0, false},
    };
    const fs::path mappe = fs::temp_directory_path() / ("gmltegnsett-" + std::to_string(::getpid()));
    fs::create_directories(mappe);
    for (const auto& t : tabell) {
        SCOPED_TRACE(t.navn);
        const std::optional<GmlUtf8Feil> f = GmlFinnUtf8Feil(t.dok);
        ASSERT_EQ(f.has_value(), t.byte >= 0);
        if (!f)
            continue;
        EXPECT_EQ(f->byte, t.byte);
        EXPECT_EQ(f->linje, t.linje);
        EXPECT_EQ(f->kolonne, t.kolonne);
        EXPECT_EQ(static_cast<unsigned char>(t.dok[f->posisjon]), t.byte);
        EXPECT_EQ(iconvStopp(t.dok), f->posisjon);
        if (!t.xmllint)
            continue;
        const fs::path fil = mappe / "dok.xml";
        std::ofstream(fil, std::ios::binary) << t.dok;
        EXPECT_NE(kjor({"xmllint", "--noout", fil.string()}, mappe / "ut.txt"), 0);
        const std::string svar = lesFil(mappe / "ut.txt.err");
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", t.byte);
        EXPECT_NE(svar.find(fil.string() + ":" + std::to_string(t.linje) + ": parser error : Input is not proper UTF-8"),
                  std::string::npos)
            << svar;
        EXPECT_NE(svar.find(std::string("Bytes: ") + byte), std::string::npos) << svar;
    }
    fs::remove_all(mappe);
}
