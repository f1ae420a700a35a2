#pragma once
// Small process functions of the file base: pauses, beeps, the optional lock
// guards, UUIDs, starting programs and counting the running programs of a
// folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class CriticalSection;
}

// Sleeps ten times the given number of milliseconds.
void UT_Pause(int16_t hundredeler);
// A beep (the terminal's bell when standard error is one) lasting ten times
// the given milliseconds; returns 1.
int UT_Beep(int16_t frekvens, int16_t varighet);
// Enter or leave the lock; nothing for none.
void UT_EnterCriticalSection(plat::CriticalSection* laas);
void UT_LeaveCriticalSection(plat::CriticalSection* laas);

// True for the 36-character hyphenated form without braces (any case).
bool UT_ErUuid(std::u16string_view tekst);
// A new random UUID in lower case; empty when the system gives no random
// bytes.
std::u16string UT_NyUuid();

// Starts a program from its argument vector (never through a shell; a first
// argument without '/' is looked up on PATH). Output and error go to the
// files given, else to the caller's. With vent 1 it waits for the program and
// returns 1 only for exit code 0; otherwise 1 as soon as it started. 0 when it
// could not be started. The show mode has no meaning here.
int UT_KjorProgram(const std::vector<std::u16string>& argv, int16_t vent, int16_t visning,
                   const std::filesystem::path& utFil = {}, const std::filesystem::path& feilFil = {});

// Counts the running processes whose program is a regular executable file in
// the folder or below it; the map gets the count per program path. With
// utenSelv the calling program itself is not counted.
int32_t UT_KjorendeProgram(const std::u16string& katalog, std::map<std::u16string, int32_t>& program,
                           bool utenSelv);
