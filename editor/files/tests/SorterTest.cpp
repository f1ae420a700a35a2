// Texts in Norwegian order, without regard to case, equal ones in the order
// they came.
#include <gtest/gtest.h>

#include "SorterStrengTabell.h"
#include "UT_Tegnsett.h"

namespace {

struct Tilfelle {
    std::vector<std::u16string> inn;
    std::vector<std::u16string> ut;
};

TEST(SorterStrengTabellTest, NorskRekkefolge)
{
    const Tilfelle tilfeller[] = {
        {{u"b", u"A", u"a", u"C"}, {u"A", u"a", u"b", u"C"}},
        {{u"a", u"A"}, {u"a", u"A"}},
        {{u"ål", u"øy", u"ære", u"zebra", u"Åse", u"abc", u"Øst"},
         {u"abc", u"zebra", u"ære", u"Øst", u"øy", u"ål", u"Åse"}},
        // Accented letters with their letter, Ä and Ö with Æ and Ø.
        {{u"Öl", u"Ære", u"éb", u"ea", u"Äpple", u"Ø"}, {u"ea", u"éb", u"Äpple", u"Ære", u"Ø", u"Öl"}},
        // A prefix first; digits before letters, signs before digits.
        {{u"ab", u"a", u"a1", u"a-", u"A"}, {u"a", u"A", u"a-", u"a1", u"ab"}},
        {{}, {}},
        {{u"x"}, {u"x"}},
    };
    for (const Tilfelle& t : tilfeller) {
        std::vector<std::u16string> v = t.inn;
        SorterStrengTabell(v);
        EXPECT_EQ(v, t.ut) << UT_TilUtf8(t.inn.empty() ? u"" : t.inn.front());
    }
    EXPECT_EQ(NorskSammenlign(u"Å", u"å"), 0);
    EXPECT_LT(NorskSammenlign(u"Z", u"Æ"), 0);
    EXPECT_LT(NorskSammenlign(u"Æ", u"Ø"), 0);
    EXPECT_LT(NorskSammenlign(u"Ø", u"Å"), 0);
}

} // namespace
