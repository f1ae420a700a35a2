/*
 * Measures time on the system clock: Start sets the zero point and forgets earlier pauses, while
 * Pause and Fortsett add up paused time apart from Sekunder. Tekst puts the state into words.
 */
#include "CKlokke.h"

#include <cmath>
#include <ctime>

#include "UT_Format.h"

namespace {

double sekunderMellom(CKlokke::Tid fra, CKlokke::Tid til)
{
    return std::chrono::duration<double>(til - fra).count();
}

} // namespace

CKlokke::CKlokke() = default;
CKlokke::~CKlokke() = default;

void CKlokke::Start()
{
    Start(std::chrono::system_clock::now());
}

void CKlokke::Start(Tid start)
{
    startet_ = true;
    pauset_ = false;
    pauseTotal_ = 0.0;
    start_ = start;
}

void CKlokke::Pause()
{
    // A second Pause is ignored, so the first moment counts.
    if (startet_ && !pauset_) {
        pauseStart_ = std::chrono::system_clock::now();
        pauset_ = true;
    }
}

void CKlokke::Fortsett()
{
    if (startet_ && pauset_) {
        // Paused at 10 s and continued at 25 s adds 15.
        pauseTotal_ += sekunderMellom(pauseStart_, std::chrono::system_clock::now());
        pauset_ = false;
    }
}

double CKlokke::Sekunder() const
{
    return sekunderMellom(start_, std::chrono::system_clock::now());
}

const std::u16string& CKlokke::Tekst(std::u16string_view kallerTekst)
{
    const std::time_t naa = std::time(nullptr);
    std::tm t{};
    localtime_r(&naa, &t);
    // Tested first, as start_ has no useful value before Start.
    if (!startet_) {
        tekst_ = UT_Fmt(u" * %2d:%2.2d:%2.2d  (KOVLA: klokke ikke startet)   %s", t.tm_hour, t.tm_min, t.tm_sec,
                        kallerTekst);
    } else if (pauset_) {
        tekst_ = UT_Fmt(u" * %2d:%2.2d:%2.2d  (KOVLA: klokke i pause)   %s", t.tm_hour, t.tm_min, t.tm_sec,
                        kallerTekst);
    } else {
        // Rounded before it is split: 125.4 s becomes 125 and shows as 2:05.
        const auto sek = static_cast<long long>(std::llround(Sekunder()));
        tekst_ = UT_Fmt(u" * %2d:%2.2d:%2.2d%6d:%2.2d  (KOVLA) %s", t.tm_hour, t.tm_min, t.tm_sec, sek / 60,
                        sek % 60, kallerTekst);
    }
    return tekst_;
}
