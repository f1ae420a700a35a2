#include <gtest/gtest.h>

#include "string_ex.h"

TEST(StringEx, Placeholder) { EXPECT_TRUE(true); }
