#pragma once
// Reads the editor's log for the output pane: the current run (from the
// last "====>" line) at first, then, at each tick, the lines appended since.
// Positions are 64-bit, and a tick takes only whole lines: a last line still
// being written waits for the next tick.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class LoggLeser {
public:
    LoggLeser() = default;
    ~LoggLeser();
    LoggLeser(const LoggLeser&) = delete;
    LoggLeser& operator=(const LoggLeser&) = delete;

    // Opens the file for reading; false when it cannot.
    bool Aapne(const std::u16string& sti);
    void Lukk();
    bool ErAapen() const { return fil_ != nullptr; }

    // The lines of the current run; the read position then stands after the
    // last whole line.
    std::vector<std::u16string> LesAktuell();

    // One tick. nullopt: nothing changed. Otherwise the lines to add, with
    // nyStart set when the file shrank (a new log) and the list was read
    // anew (the lines then replace the list).
    struct Tikk {
        bool nyStart = false;
        std::vector<std::u16string> linjer;
    };
    std::optional<Tikk> LesTikk();

    int64_t Kjorestart() const { return kjorestart_; }
    int64_t Lesepos() const { return lesepos_; }
    int64_t KjentStorrelse() const { return kjentStorrelse_; }

    // A line as the list shows it: line end taken off, a line over 1024
    // characters cut there with the "For lang linje" marker.
    static std::u16string Visningslinje(const std::string& utf8);

private:
    // Whole lines from the position to the end; the position moves past the
    // last whole line.
    std::vector<std::string> lesHeleLinjer(int64_t& pos);
    int64_t storrelse();

    std::FILE* fil_ = nullptr;
    int64_t kjorestart_ = 0;
    int64_t lesepos_ = 0;
    int64_t kjentStorrelse_ = 0;
};

// The numbers of a log line as a double click reads them: each starts at a
// digit (with a minus sign directly before it) and is the longest prefix
// strtod accepts.
std::vector<double> LoggTall(std::u16string_view linje);

// The data area, east and north ranges.
struct LoggOmraade {
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
};
// The first pair of neighbouring numbers that lies in the area as north,
// east or as east, north: the (east, north) to centre on.
std::optional<std::pair<double, double>> LoggSentrum(const std::vector<double>& tall, const LoggOmraade& omr);
