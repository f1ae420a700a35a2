// Every test starts from the library's load state, whatever the tests
// before it in the same process left behind.
#include <gtest/gtest.h>

#include "PV_Tilstand.h"

namespace {

class Nullstilling : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { pruvik::qc_nullstillAlt(); }
    void OnTestEnd(const ::testing::TestInfo&) override { pruvik::qc_nullstillAlt(); }
};

const bool registrert = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Nullstilling);
    return true;
}();

} // namespace
