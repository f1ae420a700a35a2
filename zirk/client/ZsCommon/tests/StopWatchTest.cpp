/*
 * Pins the exact text that ZqStopWatch writes for a time and a lap, and the return codes of its
 * pause and resume, then the flag names of ZqMessageLevels and the product version string. The
 * stopwatch tests share a fixture that puts the process in UTC and turns a time of day on a fixed
 * date into milliseconds. Handing those to WatchAt, rather than reading the clock, keeps the
 * expected lines constant.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "ZqMessageLevels.h"
#include "ZqStopWatch.h"
#include "ZqVersion.h"

namespace {

class StopWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // Copied at once, since the setenv below may overwrite what getenv points to; nullopt
        // keeps an unset TZ apart from an empty one.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Milliseconds since 1970 of a time of day on 2024-03-01 (UTC).
    static int64_t at(int hour, int minute, int second, int millis, int day = 1)
    {
        std::tm tm{};
        // tm counts years from 1900 and months from 0, so 124 and 2 give March 2024.
        tm.tm_year = 124;
        tm.tm_mon = 2;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        return static_cast<int64_t>(timegm(&tm)) * 1000 + millis;
    }

private:
    std::optional<std::string> savedTz_;
};

TEST_F(StopWatchTest, FirstLineHasTheTimeThenTheLap)
{
    ZqStopWatch watch;
    std::string line;
    EXPECT_EQ(watch.WatchAt("Start", line, at(9, 5, 7, 42)), 0);
    EXPECT_EQ(line, " 9:05:07:042        Start");

    EXPECT_EQ(watch.WatchAt("Next", line, at(9, 5, 8, 542)), 1);
    EXPECT_EQ(line, " 9:05:08:542    1.500  Next");
    // Time in 12 characters, lap right-aligned in 9, then two blanks: the text starts at offset
    // 23, against 20 on a first line.
    EXPECT_EQ(line.size(), 23u + 4u);

    // The lap is 3 h 54 min 51.458 s, or 14091.458 s, which fills all 9 places and so touches the
    // time.
    EXPECT_EQ(watch.WatchAt("Later", line, at(13, 0, 0, 0)), 1);
    EXPECT_EQ(line, "13:00:00:00014091.458  Later");
}

TEST_F(StopWatchTest, LapAcrossMidnightIsPositive)
{
    ZqStopWatch watch;
    std::string line;
    watch.WatchAt("before", line, at(23, 59, 59, 900));
    EXPECT_EQ(watch.WatchAt("after", line, at(0, 0, 0, 400, 2)), 1);
    EXPECT_EQ(line, " 0:00:00:400    0.500  after");
}

TEST_F(StopWatchTest, FiguresIgnoreTheProcessLocale)
{
    // A locale with a decimal comma, where the system has one.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // With neither locale installed the test still runs, in the locale already set.
    const bool switched = std::setlocale(LC_ALL, "nb_NO.UTF-8") || std::setlocale(LC_ALL, "de_DE.UTF-8");
    ZqStopWatch watch;
    std::string line;
    watch.WatchAt("a", line, at(10, 0, 0, 0));
    watch.WatchAt("b", line, at(10, 0, 2, 250));
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(line, "10:00:02:250    2.250  b") << (switched ? "with a decimal-comma locale" : "");
}

TEST_F(StopWatchTest, PauseAndResume)
{
    ZqStopWatch watch;
    // A new watch is running, so there is nothing to resume: 1 means no change, 0 means the state
    // changed.
    EXPECT_EQ(watch.Resume(), 1);
    EXPECT_EQ(watch.Pause(), 0);
    EXPECT_EQ(watch.Pause(), 1);
    EXPECT_EQ(watch.Resume(), 0);
    EXPECT_EQ(watch.Resume(), 1);

    // A paused watch keeps its lap start.
    std::string line;
    watch.WatchAt("a", line, at(8, 0, 0, 0));
    watch.Pause();
    watch.WatchAt("b", line, at(8, 0, 1, 0));
    EXPECT_EQ(line.substr(0, 12), " 8:00:01:000");

    std::string plain;
    // Watch is given no time here, so just the length and the tail are compared.
    EXPECT_EQ(ZqStopWatch().Watch("text", plain), 0);
    EXPECT_EQ(plain.size(), 20u + 4u);
    EXPECT_EQ(plain.substr(20), "text");
}

TEST(ZqMessageLevels, TwoNamesPerBit)
{
    // 5 sets bits 0 and 2. Two names share a bit, so clearing Information below also clears
    // RequestProblem but leaves Aborted.
    ZqMessageLevels levels(5);
    EXPECT_TRUE(levels.getInformation());
    EXPECT_TRUE(levels.getRequestProblem());
    EXPECT_TRUE(levels.getAborted());
    EXPECT_TRUE(levels.getRequestAborted());
    EXPECT_FALSE(levels.getActionAborted());
    EXPECT_FALSE(levels.getRequestRejected());
    EXPECT_FALSE(levels.getRequest());

    levels.setRequestRejected(true);
    EXPECT_TRUE(levels.getActionAborted());
    levels.setRequest(true);
    EXPECT_TRUE(levels.getRequest());
    levels.setInformation(false);
    EXPECT_FALSE(levels.getRequestProblem());
    EXPECT_TRUE(levels.getAborted());

    ZqMessageLevels high(0x30);
    high.setRequest(true);
    high.setRequest(false);
    EXPECT_FALSE(high.getRequest());
    EXPECT_FALSE(high.getInformation());
}

TEST(ZqVersion, ProductVersion)
{
    EXPECT_STREQ(GetProductVersionString(), "12.1.3 (Build 169358)");
}

} // namespace
