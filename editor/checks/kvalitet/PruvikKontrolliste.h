#pragma once
// The two-level outline of the quality-control dialog's control list: eight
// top lines, six main controls that open and close their sub-lines, and a
// selection flag per list position (flags belong to positions, not to lines,
// so opening and closing moves lines under them). The list's own selection
// is kept beside the flags as a list box keeps it: it moves with the lines.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where the texts come from (the library): main control 0-7, and sub-control
// sub (from 1) of main control 1-6; nothing past the last.
struct PruvikKontrollKilde {
    std::function<std::optional<std::u16string>(int hoved)> hovedNavn;
    std::function<std::optional<std::u16string>(int hoved, int sub)> subNavn;
};

class PruvikKontrolliste {
public:
    static constexpr int kPosisjoner = 35;

    explicit PruvikKontrolliste(PruvikKontrollKilde kilde);

    // Start-up: the eight top lines; while a macro plays, every main control
    // opened.
    void Start(bool makro);
    // Closes every open main control (not while a macro plays), clears all,
    // and selects line 0.
    void Nullstill(bool makro);
    // A double-click on the line at pos: opens or closes a main control.
    void DobbelKlikk(int pos, bool makro);
    // The list's selection changed with the caret on pos.
    void ValgEndret(int pos, bool makro);
    // The product list's selection while "Produkt" is checked: every main
    // control opened, the product's positions selected (from posisjoner,
    // which gives the first position for forste = true and then the next,
    // -1 at the end), then the main controls without a chosen sub-line closed.
    void Produktvalg(bool produktValgt, const std::function<int(bool forste)>& posisjoner, bool makro);

    const std::vector<std::u16string>& Linjer() const { return linjer_; }
    bool ErMerket(int pos) const { return pos >= 0 && pos < static_cast<int>(merket_.size()) && merket_[pos]; }
    bool Flagg(int pos) const { return pos >= 0 && pos < kPosisjoner && flagg_[pos]; }
    bool ErApen(int hoved) const { return hoved >= 1 && hoved <= 6 && apen_[hoved]; }
    // The selected lines' texts in list order, as shown (mark and blanks
    // kept): what the run hands the library.
    std::vector<std::u16string> ValgteTekster() const;
    int AntallSub(int hoved) const;

private:
    std::u16string hovedTekst(int hoved) const;
    std::u16string subTekst(int hoved, int sub) const;
    // The main control whose main line (either mark) the text is; 0 for none.
    int hovedFor(const std::u16string& tekst) const;
    // The main control whose sub-line the text is; 0 for none.
    int subFor(const std::u16string& tekst) const;
    void erstatt(int pos, std::u16string tekst);
    void settInn(int pos, std::u16string tekst);
    void slett(int pos);
    void aapne(int hoved, int pos, bool merkTekst);
    void lukk(int hoved, int pos, bool merkTekst);
    int posisjonAv(int hoved) const;
    void settAlleFlagg(bool v);

    PruvikKontrollKilde kilde_;
    std::vector<std::u16string> linjer_;
    std::vector<bool> merket_;
    std::array<bool, kPosisjoner> flagg_{};
    std::array<bool, 7> apen_{};
    std::array<std::vector<std::u16string>, 7> sub_;
};
