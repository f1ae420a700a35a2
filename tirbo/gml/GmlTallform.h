#pragma once
// How a document writes the numbers of its positions: with as many
// decimals as each other (fixed), or each without the zeros that would end
// it (the shortest form); with a plus sign, leading zeros or an exponent
// where they all have one. The writer gives as many decimals as the base
// holds; a number it writes into the document gets the document's form,
// with at least the decimals the element's numbers share (zeros after the
// writer's last digit) and no digit of the base's less.
#include <string>
#include <string_view>

// The decimals of a plain number ("12", "-0.250"); -1 for any other form.
int GmlDesimaler(std::string_view tall);

// Whether the text is xs:double's NaN, in any case.
bool GmlErNaN(std::string_view tall);

// A number as xs:double writes it (a sign, leading zeros, an exponent):
// false for any other text, and for one that is not finite.
bool GmlLesTall(std::string_view tall, double& verdi);

class GmlTallform {
public:
    // One of the document's numbers (NaN counts for none).
    void Ta(std::string_view tall);
    // The numbers of a text of positions, separated by blanks (and by
    // commas, as gml:coordinates has them).
    void TaAlle(std::string_view tekst);
    // The writer's number in this form; where the document's numbers
    // differ in a part of it (some signed, some not), that part as the
    // number it replaces has it (none given: the plain form). Where their
    // decimals differ, the writer's number without the zeros that end it.
    std::string Skriv(std::string_view skrevet, std::string_view erstattet = {}) const;
    // Every number of a writer's text of positions in this form.
    std::string SkrivAlle(std::string_view tekst) const;

private:
    struct Form {
        bool pluss = false, eksponent = false, eksponentPluss = false;
        char bokstav = 'E';
        int eksponentBredde = -1, mantisseDesimaler = 0, desimaler = -1, heltallBredde = 0;
    };
    Form FormFor(std::string_view erstattet) const;
    // What the numbers of one form (plain, or with an exponent) share.
    struct Likt {
        int minst = 1 << 30, flest = -1;
        void Ta(int n)
        {
            minst = n < minst ? n : minst;
            flest = n > flest ? n : flest;
        }
        // The one count they all have, else -1.
        int Felles() const { return flest >= 0 && minst == flest ? flest : -1; }
    };
    size_t antall_ = 0;
    bool annen_ = false;
    // Numbers not below zero, and those of them written with a plus sign.
    size_t ikkeNegative_ = 0, pluss_ = 0;
    // Plain numbers: their decimals and the digits before the point; how
    // many have a leading zero before another digit.
    Likt desimaler_, heltall_;
    size_t nuller_ = 0;
    // Numbers with an exponent: their mantissas' decimals, the exponents'
    // digits, the letter of the first, the exponents not below zero and
    // those of them with a plus sign.
    size_t eksponenter_ = 0;
    Likt mantisseDesimaler_, eksponentSiffer_;
    char bokstav_ = 'E';
    size_t ikkeNegativeEksponenter_ = 0, plussEksponenter_ = 0;
};
