#pragma once
// The lines a listing collects before they are shown or written: each line
// its text, its count (-1 for a line without one) and a one-letter kind.
// Lines keep their whole text. Distinct lines are counted in the order they
// were first met, found again by their case-folded text; a per-file heading
// starts the counting afresh.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ListeLinje {
    char16_t Type = 0;
    int32_t Antall = -1;
    std::u16string Tekst;
};

class cListeTabell {
public:
    // Appends a line; its index.
    size_t Legg(std::u16string tekst, int32_t antall = -1, char16_t type = 0);
    // Writes a line at an index (the table grows to hold it).
    void Sett(size_t nr, std::u16string tekst, int32_t antall = -1);
    // Counts the line among the lines from the counting start (ignoring
    // case); true when it was new.
    bool Tell(std::u16string_view tekst);
    // The three-line heading of a data file; counting starts at it.
    void Filhode(std::u16string_view filnavn);

    size_t Antall() const { return linjer_.size(); }
    const std::vector<ListeLinje>& Linjer() const { return linjer_; }
    ListeLinje& operator[](size_t i) { return linjer_[i]; }
    const ListeLinje& operator[](size_t i) const { return linjer_[i]; }

    // The line as the list shows it: the text alone without a count (or for
    // kind 4), else the count in seven places and the text.
    static std::u16string Formater(const ListeLinje& l, int kind);
    // The lines for the list window, each with CR LF; "!Ikke funnet noe!"
    // when there are none.
    std::u16string VisTekst(int kind) const;
    // Writes one empty line and then the lines (UTF-8, CR LF) to the file,
    // overwritten or appended to; false when it cannot be opened or written.
    bool SkrivFil(const std::u16string& sti, bool nyFil) const;

private:
    std::vector<ListeLinje> linjer_;
    std::unordered_map<std::u16string, size_t> indeks_;
};

// Writes the texts as lines (UTF-8, CR LF), after one empty line, to the
// file, overwritten or appended to; false when it cannot.
bool ListeSkrivTekster(const std::u16string& sti, bool nyFil, const std::vector<std::u16string>& tekster);
// The texts joined for the list window, or "!Ikke funnet noe!".
std::u16string ListeVisTekster(const std::vector<std::u16string>& tekster);
