// The rows of the surface section made by hand against the formatter's
// "    %6ld:  %-15.15s %6ld: %6ld: %s\n": numbers of every width and sign,
// every group type and those out of the table, comments of every kind.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "PV_Flate.h"
#include "PV_Kodeforklaring.h"
#include "UT_Format.h"
#include "Utf.h"

namespace {

TEST(PruvikFlateRad, AsTheFormatterWritesIt) {
    const int32_t tall[] = {0, 1, -1, 42, -99999, 999999, -999999, 1000000, 1234567, INT32_MAX, INT32_MIN};
    const int16_t typer[] = {-5, -1, 0, 1, 3, 12, 13, 21, 22, 99};
    const std::u16string kommentarer[] = {u"", u"Gap i overgang mot grense 2", u"ÆØÅ æøå %s %ld", u" ",
                                          std::u16string(300, u'x')};
    std::u16string rad;
    size_t n = 0;
    for (int32_t a : tall)
        for (int16_t type : typer)
            for (size_t k = 0; k < std::size(kommentarer); ++k) {
                const int32_t b = tall[(n + 3) % std::size(tall)], c = tall[(n + 7) % std::size(tall)];
                pruvik::qc_flateRad(rad, a, type, b, c, kommentarer[k]);
                const std::u16string ventet =
                    UT_Fmt(u"    %6ld:  %-15.15s %6ld: %6ld: %s\n", static_cast<long>(a), pruvik::gtNavn(type),
                           static_cast<long>(b), static_cast<long>(c), kommentarer[k]);
                EXPECT_EQ(rad, ventet) << plat::toUtf8(ventet);
                ++n;
            }
}

} // namespace
