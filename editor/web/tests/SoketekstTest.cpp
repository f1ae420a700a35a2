// The place search's reading of typed text: the examples, the texts that
// the old reading got wrong ("Grensen8", "Storgata 3-5"), and the others.
#include <gtest/gtest.h>

#include "Soketekst.h"
#include "Utf.h"

// Each row goes through TolkSoketekst and all four fields of the result are compared, so the
// fields a kind does not use must come back as empty text, 0 or five zeros.
TEST(Soketekst, Tabell)
{
    struct Tilfelle {
        const char* inn;
        SokType type;
        // Expected in lower case, also outside ASCII: "ÅLESUND" gives "ålesund".
        const char* tekst;
        int32_t nummer;
        // Numbers in the order typed, 0 for those left out: "3802/429-1" gives 3802, 429, 1, 0, 0.
        // A sixth is dropped, as the 9 in the last row.
        std::array<int32_t, 5> matrikkel;
    } const tabell[] = {
        {"Hamar", SokType::Stedsnavn, "hamar", 0, {}},
        {"ÅLESUND", SokType::Stedsnavn, "ålesund", 0, {}},
        {"Grensen 8", SokType::Adresse, "grensen", 8, {}},
        {"Grensen 8b", SokType::Adresse, "grensen", 8, {}},
        {"Grensen8", SokType::Adresse, "grensen", 8, {}},
        {"Grensen   12", SokType::Adresse, "grensen", 12, {}},
        {"Storgata 3-5", SokType::Adresse, "storgata", 3, {}},
        {"Bakken 2/4", SokType::Adresse, "bakken", 2, {}},
        {"12", SokType::Adresse, "", 12, {}},
        {"3802-429/1/18", SokType::Eiendom, "", 0, {3802, 429, 1, 18, 0}},
        {"3802/429-1", SokType::Eiendom, "", 0, {3802, 429, 1, 0, 0}},
        {" 301-12/5/0/3", SokType::Eiendom, "", 0, {301, 12, 5, 0, 3}},
        {"3802-429/1/18/2/9", SokType::Eiendom, "", 0, {3802, 429, 1, 18, 2}},
    };
    for (const Tilfelle& t : tabell) {
        const cSoketekst s = TolkSoketekst(plat::fromUtf8(t.inn));
        EXPECT_EQ(s.type, t.type) << t.inn;
        EXPECT_EQ(plat::toUtf8(s.tekst), t.tekst) << t.inn;
        EXPECT_EQ(s.husnummer, t.nummer) << t.inn;
        EXPECT_EQ(s.matrikkel, t.matrikkel) << t.inn;
    }
}
