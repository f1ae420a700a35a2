/*
 * Pins down how free-format numbers and blank-separated words are read from text. lesFriTall takes
 * one value from a word, while FriLeser walks through a whole text and gives one answer per call
 * to neste, so its checks depend on the order of the calls. The last test covers string helpers
 * for fields of fixed length padded with blanks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FriFormat.h"
#include "PunktTekst.h"

namespace rvt {
namespace {

// One value from a word, as list-directed input reads it (checked against a
// Fortran compiler's list-directed read of the same words).
TEST(FriFormat, ReadsAWordAsListDirectedInputDoes)
{
    struct Tilfelle {
        const char* ord;
        bool tall;
        double verdi;
    };
    // A sign alone can start the exponent, so "1.5+3" is 1.5 times 10^3. A comma, blank or slash
    // ends the value, but with nothing before it there is no value to return.
    const Tilfelle tilfeller[] = {
        {"1.5+3", true, 1500.0},   {"1.5d3", true, 1500.0},   {"1.5D-3", true, 0.0015},  {"+.5", true, 0.5},
        {"5.", true, 5.0},         {"1,5", true, 1.0},        {"1 5", true, 1.0},        {"2*7.25", true, 7.25},
        {"1.5q2", true, 150.0},    {"-0.0015e-1", true, -0.00015}, {" 59.123  ", true, 59.123},
        {"7/", true, 7.0},         {"1e", false, 0},          {"1.5e+", false, 0},       {"--1", false, 0},
        {"1.2.3", false, 0},       {"0x10", false, 0},        {"12abc", false, 0},       {".", false, 0},
        {"1.5E 3", false, 0},      {"", false, 0},            {"   ", false, 0},         {"/", false, 0},
        {",", false, 0},           {"inf", false, 0},         {"nan", false, 0},         {"1e999", false, 0},
        {"*5", false, 0},          {"0*5", false, 0},
    };
    for (const Tilfelle& t : tilfeller) {
        // The odd start value shows that a refused word leaves v alone; starting from 0 would hide
        // a stray write of 0.
        double v = -777.0;
        EXPECT_EQ(lesFriTall(t.ord, v), t.tall) << '"' << t.ord << '"';
        EXPECT_DOUBLE_EQ(v, t.tall ? t.verdi : -777.0) << '"' << t.ord << '"';
    }
}

TEST(FriFormat, ReadsAListOverSeveralLines)
{
    using S = FriLeser::Svar;
    // "2*7" gives 7 twice and "3*" gives three empty values; the comma after it only closes the
    // third. The slash ends the list, so 10 is not reached and further calls keep answering Slutt.
    FriLeser leser("1.0 2,3\r\n  4 , ,6\n2*7 3*\t, 9 / 10");
    std::vector<std::pair<S, double>> ventet = {
        {S::Tall, 1}, {S::Tall, 2}, {S::Tall, 3}, {S::Tall, 4}, {S::Tom, 0}, {S::Tall, 6}, {S::Tall, 7},
        {S::Tall, 7}, {S::Tom, 0},  {S::Tom, 0},  {S::Tom, 0},  {S::Tall, 9}, {S::Slutt, 0}, {S::Slutt, 0},
    };
    for (std::size_t i = 0; i < ventet.size(); ++i) {
        double v = -1;
        EXPECT_EQ(leser.neste(v), ventet[i].first) << i;
        if (ventet[i].first == S::Tall) {
            EXPECT_EQ(v, ventet[i].second) << i;
        }
    }
    FriLeser feil("1 2 x 4");
    double v = 0;
    EXPECT_EQ(feil.neste(v), S::Tall);
    EXPECT_EQ(feil.neste(v), S::Tall);
    EXPECT_EQ(feil.neste(v), S::Feil);
    // A leading comma stands for an empty first value.
    FriLeser komma(",5");
    EXPECT_EQ(komma.neste(v), S::Tom);
    EXPECT_EQ(komma.neste(v), S::Tall);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(komma.neste(v), S::Slutt);
}

TEST(PunktTekst, SplitsTrimsAndDropsTheCarriageReturn)
{
    EXPECT_EQ(TekstLengde("  ab c  "), 4);
    EXPECT_EQ(TekstLengde("     "), 0);
    EXPECT_EQ(TekstLengde(""), 0);

    // A carriage return followed only by blanks becomes a blank, so the length is kept; one inside
    // the text stays.
    std::string tekst = "P1 59.0 10.5\r   ";
    FjernCR(tekst);
    EXPECT_EQ(tekst, "P1 59.0 10.5    ");
    std::string midt = "a\rb  ";
    FjernCR(midt);
    EXPECT_EQ(midt, "a\rb  ");

    std::string ord[3];
    // The count covers all six words although ord has room for three.
    EXPECT_EQ(DelOrd(" \tP1  59.000 10.1234567890123456789\tx y z", ord, 15), 6);
    EXPECT_EQ(ord[0], "P1" + std::string(13, ' '));
    EXPECT_EQ(ord[1], "59.000" + std::string(9, ' '));
    EXPECT_EQ(ord[2], "10.123456789012");   // cut to the field length
    EXPECT_EQ(DelOrd("    ", ord, 15), 0);
    std::string ett[1];
    EXPECT_EQ(DelOrd("one", ett, 4), 1);
    EXPECT_EQ(ett[0], "one ");
}

} // namespace
} // namespace rvt
