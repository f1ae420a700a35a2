#pragma once
// A stop clock for log lines of long model-server work: started, paused and
// continued; its text gives the time of day and the minutes and seconds since
// the start.
#include <chrono>
#include <string>
#include <string_view>

class CKlokke {
public:
    using Tid = std::chrono::system_clock::time_point;

    CKlokke();
    virtual ~CKlokke();

    void Start();
    // Starts the clock as if it had been started at the given time.
    void Start(Tid start);
    void Pause();
    void Fortsett();
    // Seconds since the start (pauses included).
    double Sekunder() const;
    // " * hh:mm:ss   mmm:ss  (KOVLA) <text>", or the text of a clock that is
    // not started or is paused; the last text is kept.
    const std::u16string& Tekst(std::u16string_view kallerTekst);

    bool Startet() const { return startet_; }
    bool Pauset() const { return pauset_; }
    // The sum of the closed pauses, in seconds.
    double Pausetid() const { return pauseTotal_; }

private:
    bool pauset_ = false;
    bool startet_ = false;
    double pauseTotal_ = 0.0;
    Tid start_{};
    Tid pauseStart_{};
    std::u16string tekst_;
};
