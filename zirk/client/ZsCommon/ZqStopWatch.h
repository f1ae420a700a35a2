#pragma once
// Time prefixes for log lines: the clock time, and from the second line on the
// seconds since the previous line.
#include <cstdint>
#include <string>

#include "ZsCommon_export.h"

class ZSCOMMON_EXPORT ZqStopWatch {
public:
    ZqStopWatch() = default;

    // line = prefix + text. The prefix is "hh:mm:ss:mmm" and eight spaces (result
    // 0) on the first line, "hh:mm:ss:mmm" and the elapsed seconds as "%9.3f"
    // and two spaces (result 1) on later ones. Hours are padded with a space.
    int Watch(const char* text, std::string& line);
    int Watch(const std::string& text, std::string& line);
    // As Watch, at the given time (milliseconds since 1970-01-01 UTC).
    int WatchAt(const std::string& text, std::string& line, int64_t epochMillis);

    // 1 if already paused; else pauses, keeping the seconds run so far, and 0.
    int Pause();
    // 1 if not paused; else runs on from now, and 0.
    int Resume();

private:
    bool paused = false;
    int64_t startTime = 0;     // seconds since 1970; 0 for no running start
    uint16_t startMillis = 0;  // 0..999
    double runSeconds = 0.0;   // gathered by Pause
};
