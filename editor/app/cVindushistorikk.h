#pragma once
// The map view's window history: the windows the view has shown, newest
// first, and the one the user has stepped to. Shared by the UI thread and the
// drawing and zoom work, so every operation takes the history's own lock.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

struct cVinduPost {
    double ost = 0.0;   // centre
    double nord = 0.0;
    double faktor = 0.0; // scale factor
    bool operator==(const cVinduPost&) const = default;
};

class cVindushistorikk {
public:
    static constexpr size_t kMaks = 100;

    // Puts the entry at the front; entries newer than the current one go.
    void Husk(const cVinduPost& post);
    // One older / one newer; none (position kept) at the end.
    std::optional<cVinduPost> Forrige();
    std::optional<cVinduPost> Neste();
    void Nullstill();

    bool HarForrige() const;
    bool HarNeste() const;
    size_t Antall() const;

private:
    mutable std::mutex laas_;
    std::deque<cVinduPost> poster_;
    size_t pos_ = 0; // poster_.size() when empty ("the end")
};
