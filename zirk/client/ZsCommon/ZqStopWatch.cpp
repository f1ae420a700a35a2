#include "ZqStopWatch.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "Number.h"

namespace {

int64_t nowMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Right-aligns the digits of value in width, padded with pad.
void appendNumber(std::string& out, int value, int width, char pad)
{
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    const auto length = static_cast<int>(end - digits);
    if (length < width)
        out.append(static_cast<std::size_t>(width - length), pad);
    out.append(digits, end);
}

// "%9.3f" without the process locale.
void appendSeconds(std::string& out, double seconds)
{
    out += plat::format("%9.3f", seconds);
}

} // namespace

int ZqStopWatch::Watch(const char* text, std::string& line)
{
    return WatchAt(text ? std::string(text) : std::string(), line, nowMillis());
}

int ZqStopWatch::Watch(const std::string& text, std::string& line)
{
    return WatchAt(text, line, nowMillis());
}

int ZqStopWatch::WatchAt(const std::string& text, std::string& line, int64_t epochMillis)
{
    int64_t seconds = epochMillis / 1000;
    int millis = static_cast<int>(epochMillis % 1000);
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    const auto clock = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&clock, &local);

    std::string prefix;
    prefix.reserve(24);
    appendNumber(prefix, local.tm_hour, 2, ' ');
    prefix += ':';
    appendNumber(prefix, local.tm_min, 2, '0');
    prefix += ':';
    appendNumber(prefix, local.tm_sec, 2, '0');
    prefix += ':';
    appendNumber(prefix, millis, 3, '0');

    int result;
    if (startTime == 0 && runSeconds < 0.1) {
        prefix.append(8, ' ');
        result = 0;
    } else {
        // Measured between instants, not times of day, so that a line after
        // midnight or a change of summer time shows the true figure. While paused
        // the figure is the time gathered before the pause.
        const double elapsed =
            startTime == 0 ? runSeconds
                           : static_cast<double>(epochMillis - (startTime * 1000 + startMillis)) / 1000.0;
        appendSeconds(prefix, elapsed);
        prefix.append(2, ' ');
        result = 1;
    }
    line = prefix + text;

    if (!paused) {
        startTime = seconds;
        startMillis = static_cast<uint16_t>(millis);
    }
    return result;
}

int ZqStopWatch::Pause()
{
    if (paused)
        return 1;
    paused = true;
    if (startTime != 0)
        runSeconds += static_cast<double>(nowMillis() / 1000 - startTime);
    startTime = 0;
    startMillis = 0;
    return 0;
}

int ZqStopWatch::Resume()
{
    if (!paused)
        return 1;
    paused = false;
    startTime = nowMillis() / 1000;
    startMillis = 0;
    return 0;
}
