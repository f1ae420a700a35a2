/*
 * Keeps the window history in a deque with the newest entry at index 0, and pos_ as the index of
 * the entry the user has stepped to. Forrige raises pos_, Neste lowers it, and Husk adds at the
 * front and sets it back to 0.
 */
#include "cVindushistorikk.h"

void cVindushistorikk::Husk(const cVinduPost& post)
{
    std::lock_guard lock(laas_);
    // With five entries and pos_ at 2, the two newer ones go and the new entry joins the three
    // that are left.
    if (!poster_.empty() && pos_ != 0 && pos_ < poster_.size())
        poster_.erase(poster_.begin(), poster_.begin() + static_cast<std::ptrdiff_t>(pos_));
    // A full history gives up its oldest entries: the ones the user is
    // least likely to step back to.
    while (poster_.size() > kMaks)
        poster_.pop_back();
    poster_.push_front(post);
    pos_ = 0;
}

std::optional<cVinduPost> cVindushistorikk::Forrige()
{
    std::lock_guard lock(laas_);
    if (poster_.empty() || pos_ + 1 >= poster_.size())
        return std::nullopt;
    ++pos_;
    return poster_[pos_];
}

std::optional<cVinduPost> cVindushistorikk::Neste()
{
    std::lock_guard lock(laas_);
    if (poster_.empty() || pos_ == 0 || pos_ >= poster_.size())
        return std::nullopt;
    --pos_;
    return poster_[pos_];
}

void cVindushistorikk::Nullstill()
{
    std::lock_guard lock(laas_);
    poster_.clear();
    pos_ = 0;
}

bool cVindushistorikk::HarForrige() const
{
    std::lock_guard lock(laas_);
    // The lock is released on return, so another thread may change the history before Forrige is
    // called; a caller must still test what Forrige returns.
    return !poster_.empty() && pos_ + 1 < poster_.size();
}

bool cVindushistorikk::HarNeste() const
{
    std::lock_guard lock(laas_);
    return !poster_.empty() && pos_ > 0 && pos_ < poster_.size();
}

size_t cVindushistorikk::Antall() const
{
    std::lock_guard lock(laas_);
    return poster_.size();
}
