#pragma once
// The group-information pane's memory of the groups it showed: at most 100,
// newest first, each with the view window of that moment, and a current
// position for stepping back and forth. Plus the test of which values in
// its attribute list are web links.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct GinfoHistorikkPost {
    std::u16string filnavn;
    int64_t gruppe = -1;
    std::array<double, 4> vindu{}; // min north, min east, max north, max east
    const void* base = nullptr;
    int64_t punkt = 0;
};

class GinfoHistorikk {
public:
    static constexpr size_t kMaks = 100;

    // A group shown: a new group drops the entries newer than the current
    // one and an older entry of the same group, then goes first. While
    // zooming, or for the same group inside the view, the current entry only
    // takes the new window.
    void Husk(const GinfoHistorikkPost& post, bool sammeGruppe, bool zoomer, bool iVinduet);
    // Drops the entries of files no longer open; the position stays on its
    // entry when it survives, else on the one that took its place.
    void Rydd(const std::function<bool(std::u16string_view filnavn)>& erAapen);
    // One step back (older) or forward (newer); false at the end.
    bool Tilbake();
    bool Frem();
    bool KanTilbake() const;
    bool KanFrem() const;
    const GinfoHistorikkPost* Gjeldende() const;
    const std::deque<GinfoHistorikkPost>& Poster() const { return poster_; }
    size_t Posisjon() const { return pos_; }
    void Tom();

private:
    std::deque<GinfoHistorikkPost> poster_;
    size_t pos_ = 0;
};

// A value is a web link when it begins with "http://" or "https://", or
// with one character (a quote) and then one of them. Other schemes stay
// text, since the values come from data.
bool ErLenke(std::u16string_view verdi);
// The address of a link value without the leading character and a closing
// quote; empty when it is no link.
std::u16string LenkeAdresse(std::u16string_view verdi);
