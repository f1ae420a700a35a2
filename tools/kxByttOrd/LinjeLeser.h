#pragma once
// Reads a text file line by line as bytes, the way the file base's older line
// reading does: lines end at a line feed (a carriage return right before it is
// dropped), a NUL byte becomes a blank, a line that begins with Ctrl-Z (26)
// ends the file. A line comes back whole however long it is: cutting it would
// split a word across the cut and leave it unreplaced.
#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

class LinjeLeser {
public:
    enum class Resultat { Linje, Slutt, Feil };

    LinjeLeser() = default;
    LinjeLeser(const LinjeLeser&) = delete;
    LinjeLeser& operator=(const LinjeLeser&) = delete;
    ~LinjeLeser();

    // Opens an existing file for reading; false with the reason in ec.
    bool aapne(const std::string& sti, std::error_code& ec);
    // The next line, without its line end. Slutt when nothing was left;
    // Feil with the reason in feil().
    Resultat les(std::string& linje);
    std::error_code feil() const { return feil_; }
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
    std::error_code feil_;
};
