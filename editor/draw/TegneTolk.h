#pragma once
// Words and numbers of draw-rule and palette lines: words are separated by
// blanks, tabs, commas or semicolons, a word in double quotes is one word
// (without its quotes), numbers use the point as decimal sign, and a number
// that is missing reads as 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TR_Ordleser {
public:
    explicit TR_Ordleser(std::u16string_view linje, size_t pos = 0) : m_Linje(linje), m_Pos(pos) {}

    // The next word; none at the end of the line.
    std::optional<std::u16string> Ord();
    // The next number; false (and 0) when there is no word left. A word that
    // is not a number reads as 0.
    bool Les(int16_t& verdi);
    bool Les(int32_t& verdi);
    bool Les(double& verdi);
    // The rest of the line from the present position, blanks skipped.
    std::u16string_view Rest();
    size_t Pos() const { return m_Pos; }
    void SettPos(size_t pos) { m_Pos = pos; }

private:
    std::u16string_view m_Linje;
    size_t m_Pos;
};

// The leading whole number of a word (sign and digits), held within the
// type's range; 0 when it has none.
int64_t TR_Heltall(std::u16string_view ord, int64_t min, int64_t max);
int16_t TR_Short(std::u16string_view ord);
int32_t TR_Int(std::u16string_view ord);
// The leading decimal number of a word; 0 when it has none.
double TR_Desimal(std::u16string_view ord);
// The word in capitals by the file base's rule.
std::u16string TR_Store(std::u16string_view ord);
// Cut to at most n characters.
std::u16string TR_Kutt(std::u16string_view tekst, size_t n);

// A file name from a command file as this system uses it: backslashes become
// '/', a folder placeholder becomes the program folder. When no file has that
// exact name, a file in the same folder whose name differs only in case is
// taken. The result is the path to open (unchanged when nothing matches).
std::u16string TR_FinnFil(std::u16string_view sti);
// The folder part of a path with its trailing '/', empty when it has none.
std::u16string TR_Katalog(std::u16string_view sti);
// Whether the name has a folder part.
bool TR_HarKatalog(std::u16string_view sti);
