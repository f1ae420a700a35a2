// The main of the test programs: they run under the locale that the
// environment gives, as the programs do, so that a reader or writer that
// leans on the process locale fails here and not at a user's.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
