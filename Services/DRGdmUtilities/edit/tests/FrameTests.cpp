#include <gtest/gtest.h>
TEST(Frame, Placeholder) {}
