#pragma once
// The backup tests' clock: 15 March 2024 14:30:12 local time plus seconds.
#include <chrono>
#include <ctime>

inline std::chrono::system_clock::time_point BackupTestTid(int sekunder)
{
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 15;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 12 + sekunder;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}
