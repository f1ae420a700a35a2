// The enumerations of the query and archive models and their message counterparts, and
// the library's exception as callers see it.
#include <gtest/gtest.h>

#include <climits>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>

#include <ProtozirkDefinition.pb.h>

#include "MessageMapper.h"
#include "StreamTestSupport.h"
#include "TypeCodeMapper.h"
#include "ZdaPhysicalArchive.h"
#include "ZdiPredicate.h"

using streamtest::thrownText;

namespace {

// Numbers around the accepted ones convert in both directions exactly when they are
// accepted, to the member of the same number.
template <class Model, class Message>
void checkPair(const std::vector<int>& accepted, const std::string& error)
{
    // INT_MIN and INT_MAX probe the ends of int, -1 the step below zero, and 9998 to 10000 both
    // neighbours of 9999. The loop adds 0 to 20, so even the longest unbroken range tested, 0 to
    // 17, has refused numbers directly above it.
    std::vector<int> numbers = {INT_MIN, -1, 9998, 9999, 10000, INT_MAX};
    for (int n = 0; n <= 20; ++n)
        numbers.push_back(n);
    for (int n : numbers) {
        const bool ok = std::find(accepted.begin(), accepted.end(), n) != accepted.end();
        // The inner EXPECT_EQ runs only when the conversion returns, so a refused number is judged
        // by its error text alone. The braces in int{...} forbid narrowing and need an enum that
        // converts implicitly to int.
        const std::string toModel = thrownText([n] {
            EXPECT_EQ(int{MessageMapper::ConvertEnum(static_cast<Message>(n))}, n);
        });
        // The argument type selects the overload: a Message value above gives a Model value, and a
        // Model value here gives a Message value.
        const std::string toMessage = thrownText([n] {
            EXPECT_EQ(int{MessageMapper::ConvertEnum(static_cast<Model>(n))}, n);
        });
        // Both directions must fail with the same text. The number is streamed out because one
        // call checks 27 of them.
        EXPECT_EQ(toModel, ok ? "<none>" : error) << n;
        EXPECT_EQ(toMessage, ok ? "<none>" : error) << n;
    }
}

// The bound is inclusive: range(2) gives 0, 1, 2, so pass the highest accepted number and not the
// count of members.
std::vector<int> range(int last)
{
    std::vector<int> values;
    for (int n = 0; n <= last; ++n)
        values.push_back(n);
    return values;
}

} // namespace

TEST(EnumMapping, BooleanExpression)
{
    // Model and Message appear in no parameter of checkPair, so they cannot be deduced and must be
    // spelled out.
    checkPair<booleanExpression, protozirk::EnumBooleanExpression>(
        range(2), "Could not convert BooleanExpressionEnum");
}

TEST(EnumMapping, Comparison)
{
    checkPair<ZsQuery::comparision, protozirk::EnumComparison>(range(8),
                                                               "Could not convert Comparison");
    // The numeric loop would still pass if two names were swapped on one side; these checks tie
    // names to each other.
    EXPECT_EQ(MessageMapper::ConvertEnum(ZsQuery::LE), protozirk::LE);
    EXPECT_EQ(MessageMapper::ConvertEnum(protozirk::NOT_DIV_BY), ZsQuery::NOT_DIV_BY);
}

TEST(EnumMapping, SpatialOperator)
{
    checkPair<ZsQuery::spatialOperator, protozirk::EnumSpatialOperator>(
        range(6), "Could not convert SpatialOperatorEnum");
}

TEST(EnumMapping, ConnectStringType)
{
    std::vector<int> accepted = range(17);
    // The accepted numbers have a gap: 18, 9998 and 10000 must be refused although 17 and 9999
    // convert.
    accepted.push_back(9999);
    checkPair<ConnectStringType, protozirk::EnumConnectStringType>(
        accepted, "Could not convert EnumConnectStringType");
    EXPECT_EQ(MessageMapper::ConvertEnum(_CONNECTSTRING_UNDEFINED),
              protozirk::_CONNECTSTRING_UNDEFINED);
}

TEST(LibraryException, CarriesOneDescriptionAndThePlace)
{
    try {
        ConvertTypeCode(std::int64_t{0});
        FAIL() << "no exception";
    } catch (const ProtobufZirkException& error) {
        EXPECT_EQ(errorDescription(error), "Fant ikke TypeCode_t: 0");
        const std::string* description = boost::get_error_info<info_error_description>(error);
        // get_error_info returns a null pointer when no such detail is attached to the exception.
        ASSERT_NE(description, nullptr);
        // Code that logs only what() loses the description; it has to be fetched with
        // errorDescription or boost::diagnostic_information.
        EXPECT_EQ(std::string(error.what()).find("Fant ikke"), std::string::npos);
        const std::string diagnostic = boost::diagnostic_information(error);
        // Moving or renaming the throwing function breaks this check and the next.
        EXPECT_NE(diagnostic.find("TypeCodeMapper.cpp"), std::string::npos) << diagnostic;
        EXPECT_NE(diagnostic.find("ConvertTypeCode"), std::string::npos) << diagnostic;
        EXPECT_NE(diagnostic.find("Fant ikke TypeCode_t: 0"), std::string::npos) << diagnostic;
    }
    // Also as a boost::exception and as a std::exception.
    EXPECT_THROW(ConvertTypeCode(std::int64_t{1}), boost::exception);
    EXPECT_THROW(ConvertTypeCode(std::int64_t{1}), std::exception);
}

TEST(EnumMapping, BothSidesNumberTheirMembersAlike)
{
    // The two names differ by an underscore, so the members correspond by number. No conversion is
    // called in this test, which compares the enums directly.
    EXPECT_EQ(int{protozirk::_NOT}, int{NOT});
    EXPECT_EQ(int{protozirk::LE}, int{ZsQuery::LE});
    EXPECT_EQ(int{protozirk::LT}, int{ZsQuery::LT});
    EXPECT_EQ(int{protozirk::NOT_DIV_BY}, int{ZsQuery::NOT_DIV_BY});
    EXPECT_EQ(int{protozirk::CONTAINS}, int{ZsQuery::CONTAINS});
    EXPECT_EQ(int{protozirk::_CONNECTSTRING_DORVANE_COMMOM_PATH},
              int{_CONNECTSTRING_DORVANE_COMMOM_PATH});
    EXPECT_EQ(int{protozirk::_CONNECTSTRING_UNDEFINED}, int{_CONNECTSTRING_UNDEFINED});
}
