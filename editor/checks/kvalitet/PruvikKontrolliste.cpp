/*
 * Keeps the lines of a two-level list in step with clicks, macro playback and product choices.
 * linjer_ and merket_ are parallel vectors of equal length, so after Start has filled them, lines
 * are replaced, added and removed through erstatt, settInn and slett, which treat both alike.
 * flagg_ is a fixed array indexed by position and is not shifted with the lines. apen_ tells which
 * groups have their sub-lines in the list and must agree with the lines, because lukk removes a
 * group's full count without looking at the texts.
 */
#include "PruvikKontrolliste.h"

#include <algorithm>

namespace {

// Swaps every occurrence of the character in the text, not just a leading mark. The text is taken
// by value, so the caller's string stays as it was.
std::u16string pkBytt(std::u16string t, char16_t fra, char16_t til)
{
    std::replace(t.begin(), t.end(), fra, til);
    return t;
}

} // namespace

PruvikKontrolliste::PruvikKontrolliste(PruvikKontrollKilde kilde) : kilde_(std::move(kilde))
{
    // Sub-names are read once, here, and the first missing number ends a group. Main names are
    // instead asked for anew on each call of hovedTekst.
    for (int g = 1; g <= 6; ++g)
        for (int s = 1;; ++s) {
            auto n = kilde_.subNavn ? kilde_.subNavn(g, s) : std::nullopt;
            if (!n)
                break;
            sub_[g].push_back(std::move(*n));
        }
}

int PruvikKontrolliste::AntallSub(int hoved) const
{
    return hoved >= 1 && hoved <= 6 ? static_cast<int>(sub_[hoved].size()) : 0;
}

std::u16string PruvikKontrolliste::hovedTekst(int hoved) const
{
    auto n = kilde_.hovedNavn ? kilde_.hovedNavn(hoved) : std::nullopt;
    return n ? *n : std::u16string();
}

std::u16string PruvikKontrolliste::subTekst(int hoved, int sub) const
{
    // No range check: hoved must be 1 to 6 and sub 1 to AntallSub(hoved).
    return sub_[hoved][sub - 1];
}

int PruvikKontrolliste::hovedFor(const std::u16string& tekst) const
{
    // A line is known by its text alone. With "+ X" from the source, both "+ X" (closed) and "- X"
    // (open) give g.
    for (int g = 1; g <= 6; ++g) {
        const std::u16string t = hovedTekst(g);
        if (tekst == pkBytt(t, u'-', u'+') || tekst == pkBytt(t, u'+', u'-'))
            return g;
    }
    return 0;
}

int PruvikKontrolliste::subFor(const std::u16string& tekst) const
{
    for (int g = 1; g <= 6; ++g)
        if (std::find(sub_[g].begin(), sub_[g].end(), tekst) != sub_[g].end())
            return g;
    return 0;
}

void PruvikKontrolliste::erstatt(int pos, std::u16string tekst)
{
    // A replaced line loses its selection.
    linjer_[pos] = std::move(tekst);
    merket_[pos] = false;
}

void PruvikKontrolliste::settInn(int pos, std::u16string tekst)
{
    linjer_.insert(linjer_.begin() + pos, std::move(tekst));
    merket_.insert(merket_.begin() + pos, false);
}

void PruvikKontrolliste::slett(int pos)
{
    if (pos < static_cast<int>(linjer_.size())) {
        linjer_.erase(linjer_.begin() + pos);
        merket_.erase(merket_.begin() + pos);
    }
}

void PruvikKontrolliste::aapne(int hoved, int pos, bool merkTekst)
{
    if (merkTekst)
        erstatt(pos, pkBytt(linjer_[pos], u'+', u'-'));
    // With the main line at 2 and three sub-lines, these land at 3, 4 and 5, and the line that was
    // at 3 ends up at 6.
    for (int j = 1; j <= AntallSub(hoved); ++j)
        settInn(pos + j, subTekst(hoved, j));
}

void PruvikKontrolliste::lukk(int hoved, int pos, bool merkTekst)
{
    if (merkTekst)
        erstatt(pos, pkBytt(linjer_[pos], u'-', u'+'));
    // The same position is removed each time, since the next sub-line slides up into it.
    for (int j = 1; j <= AntallSub(hoved); ++j)
        slett(pos + 1);
}

int PruvikKontrolliste::posisjonAv(int hoved) const
{
    for (size_t i = 0; i < linjer_.size(); ++i)
        if (hovedFor(linjer_[i]) == hoved)
            return static_cast<int>(i);
    return -1;
}

void PruvikKontrolliste::settAlleFlagg(bool v)
{
    flagg_.fill(v);
}

void PruvikKontrolliste::Start(bool makro)
{
    linjer_.clear();
    merket_.clear();
    for (int h = 0; h <= 7; ++h) {
        linjer_.push_back(hovedTekst(h));
        merket_.push_back(false);
    }
    apen_.fill(false);
    if (makro)
        for (int g = 1; g <= 6; ++g) {
            // The position is looked up for each group because the groups opened before it have
            // pushed it down.
            aapne(g, posisjonAv(g), true);
            apen_[g] = true;
        }
}

void PruvikKontrolliste::Nullstill(bool makro)
{
    if (!makro) {
        for (int g = 1; g <= 6; ++g)
            if (apen_[g]) {
                const int pos = posisjonAv(g);
                if (pos >= 0)
                    lukk(g, pos, false);
            }
        for (int g = 1; g <= 6 && g < static_cast<int>(linjer_.size()); ++g)
            erstatt(g, hovedTekst(g));
    }
    for (int g = 1; g <= 6; ++g)
        apen_[g] = makro;
    std::fill(merket_.begin(), merket_.end(), false);
    settAlleFlagg(false);
    if (!merket_.empty())
        merket_[0] = true;
    flagg_[0] = true;
}

void PruvikKontrolliste::DobbelKlikk(int pos, bool makro)
{
    if (makro || pos < 0 || pos >= static_cast<int>(linjer_.size()))
        return;
    const int g = hovedFor(linjer_[pos]);
    if (g == 0)
        return;
    // The state is turned first and then decides whether the sub-lines go in or out.
    apen_[g] = !apen_[g];
    if (apen_[g])
        aapne(g, pos, true);
    else
        lukk(g, pos, true);
}

void PruvikKontrolliste::ValgEndret(int pos, bool makro)
{
    if (linjer_.empty())
        return;
    merket_[0] = false;
    flagg_[0] = false;
    if (pos < 0 || pos >= static_cast<int>(linjer_.size()) || pos >= kPosisjoner)
        return;
    const bool ny = makro ? true : !flagg_[pos];
    flagg_[pos] = ny;
    merket_[pos] = ny;
    if (pos == 0) {
        Nullstill(makro);
        return;
    }
    const int g = hovedFor(linjer_[pos]);
    if (g != 0 && apen_[g]) {
        // Choosing an open main control stands for the whole group, so the choices on its
        // sub-lines are dropped.
        for (int j = 1; j <= AntallSub(g) && pos + j < static_cast<int>(linjer_.size()); ++j) {
            merket_[pos + j] = false;
            if (pos + j < kPosisjoner)
                flagg_[pos + j] = false;
        }
        return;
    }
    const int s = subFor(linjer_[pos]);
    if (s != 0) {
        const std::u16string apenTekst = pkBytt(hovedTekst(s), u'+', u'-');
        const int n = static_cast<int>(linjer_.size());
        // Choosing a sub-line drops the choice of its main line. The search starts at index 2 and
        // wraps: with n = 8 it visits 2 to 7, then 0 and 1.
        for (int k = 0; k < n; ++k) {
            const int i = (k + 2) % n;
            if (linjer_[i].starts_with(apenTekst)) {
                merket_[i] = false;
                if (i < kPosisjoner)
                    flagg_[i] = false;
                break;
            }
        }
    }
}

void PruvikKontrolliste::Produktvalg(bool produktValgt, const std::function<int(bool forste)>& posisjoner, bool makro)
{
    // The positions from posisjoner are used as indexes into the list with every group open, so
    // the opening must come before they are read.
    for (int g = 1; g <= 6; ++g)
        if (!apen_[g]) {
            aapne(g, posisjonAv(g), false);
            apen_[g] = true;
        }
    std::fill(merket_.begin(), merket_.end(), false);
    settAlleFlagg(false);
    if (!produktValgt) {
        if (!merket_.empty())
            merket_[0] = true;
        return;
    }
    if (posisjoner)
        for (int p = posisjoner(true); p != -1; p = posisjoner(false))
            if (p >= 0 && p < static_cast<int>(linjer_.size()) && p < kPosisjoner) {
                merket_[p] = true;
                flagg_[p] = true;
            }
    // From the last main control backwards, so that removals do not move the
    // lines still to be looked at.
    for (int g = 6; g >= 1; --g) {
        const int pos = posisjonAv(g);
        if (pos < 0)
            continue;
        bool valgt = false;
        for (int j = 1; j <= AntallSub(g); ++j)
            valgt |= ErMerket(pos + j);
        // A group stays open for a macro or when a sub-line is selected. Otherwise its sub-lines
        // go and apen_ follows.
        if (makro || valgt) {
            erstatt(pos, pkBytt(linjer_[pos], u'+', u'-'));
        } else {
            for (int j = 1; j <= AntallSub(g); ++j)
                slett(pos + 1);
            apen_[g] = false;
        }
    }
}

std::vector<std::u16string> PruvikKontrolliste::ValgteTekster() const
{
    std::vector<std::u16string> ut;
    for (size_t i = 0; i < linjer_.size(); ++i)
        if (merket_[i])
            ut.push_back(linjer_[i]);
    return ut;
}
