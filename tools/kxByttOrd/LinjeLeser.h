#pragma once
// Reads a text file line by line as bytes, the way the file base's older line
// reading does: lines end at a line feed (a carriage return right before it is
// dropped), a NUL byte becomes a blank, a line that begins with Ctrl-Z (26)
// ends the file. A line comes back whole up to a length the caller sets:
// cutting it would split a word across the cut and leave it unreplaced, and
// a longer one (an input without line ends, a device that never ends) is
// refused rather than held.
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

class LinjeLeser {
public:
    enum class Resultat { Linje, Slutt, Feil, ForLang };

    LinjeLeser() = default;
    LinjeLeser(const LinjeLeser&) = delete;
    LinjeLeser& operator=(const LinjeLeser&) = delete;
    ~LinjeLeser();

    // Opens an existing file for reading; false with the reason in ec.
    bool aapne(const std::string& sti, std::error_code& ec);
    // The next line, without its line end. Slutt when nothing was left;
    // Feil with the reason in feil(); ForLang when the line holds more than
    // maks bytes (what was read of it is in linje).
    Resultat les(std::string& linje, size_t maks);
    std::error_code feil() const { return feil_; }
    // NUL bytes read so far (each given as a blank): a text file has none.
    int64_t nulTegn() const { return nul_; }
    // Whether a Ctrl-Z ended the text before the end of the file.
    bool sluttFoerFilslutt() const { return foerFilslutt_; }
    void lukk();

private:
    // Whether n bytes are buffered, reading more as needed; false at the end
    // of the file or on a read error (then feil_ is set).
    bool har(size_t n);

    int fd_ = -1;
    std::vector<char> buf_;
    size_t pos_ = 0;
    size_t slutt_ = 0;
    bool filslutt_ = false;
    bool ctrlZ_ = false;
    bool foerFilslutt_ = false;
    int64_t nul_ = 0;
    std::error_code feil_;
};
