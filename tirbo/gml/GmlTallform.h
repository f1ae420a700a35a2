#pragma once
// How a document writes the numbers of its positions: with as many
// decimals as each other (fixed), or each without the zeros that would end
// it (the shortest form). The writer gives as many decimals as the base
// holds; a number it writes into the document gets the document's form
// where that drops only zeros.
#include <string>
#include <string_view>

// The decimals of a plain number ("12", "-0.250"); -1 for any other form.
int GmlDesimaler(std::string_view tall);

class GmlTallform {
public:
    // One of the document's numbers (NaN counts for none).
    void Ta(std::string_view tall);
    // The numbers of a text of positions, separated by blanks (and by
    // commas, as gml:coordinates has them).
    void TaAlle(std::string_view tekst);
    // The decimals its numbers have where they all have as many, 0 where
    // they differ (the zeros that end a number are left out); -1 where a
    // number is not plain or none was seen.
    int Desimaler() const;
    // The writer's number in this form.
    std::string Skriv(std::string_view skrevet) const;
    // Every number of a writer's text of positions in this form.
    std::string SkrivAlle(std::string_view tekst) const;

private:
    int minst_ = 1 << 30, flest_ = -1;
    bool annen_ = false;
};
