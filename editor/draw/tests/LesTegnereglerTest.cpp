#include <gtest/gtest.h>

#include "LesTegneregler.h"
#include "TegneTestHjelp.h"
#include "cTegneregler.h"

TEST(Bygg, Tom)
{
    cTegneregler r(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(*r.HentFontNavn(0), u"Arial");
}
