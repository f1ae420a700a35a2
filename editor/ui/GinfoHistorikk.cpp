/*
 * Keeps the shown groups in a deque, newest at index 0, with pos_ as the index of the current one.
 * Husk adds or updates entries, Tilbake and Frem only move pos_, and Rydd rebuilds the deque when
 * files have closed. pos_ may equal the size, as in an empty history, and Gjeldende then gives
 * null.
 */
#include "GinfoHistorikk.h"

#include <algorithm>

void GinfoHistorikk::Husk(const GinfoHistorikkPost& post, bool sammeGruppe, bool zoomer, bool iVinduet)
{
    // With A B C D and pos_ on C, showing E first drops A and B, then an older entry of E, and
    // ends as E C D.
    if (!sammeGruppe && !zoomer && !poster_.empty()) {
        poster_.erase(poster_.begin(), poster_.begin() + static_cast<std::ptrdiff_t>(std::min(pos_, poster_.size())));
        pos_ = 0;
        std::erase_if(poster_, [&](const GinfoHistorikkPost& p) {
            return p.filnavn == post.filnavn && p.gruppe == post.gruppe;
        });
    }
    // Zooming returns before anything is inserted, even when the group is another one.
    if (zoomer) {
        if (pos_ < poster_.size())
            poster_[pos_].vindu = post.vindu;
        return;
    }
    if (!sammeGruppe) {
        if (poster_.size() >= kMaks)
            poster_.pop_back();
        poster_.push_front(post);
        pos_ = 0;
        return;
    }
    if (pos_ < poster_.size() && iVinduet)
        poster_[pos_].vindu = post.vindu;
}

void GinfoHistorikk::Rydd(const std::function<bool(std::u16string_view)>& erAapen)
{
    size_t nyPos = 0;
    std::deque<GinfoHistorikkPost> igjen;
    for (size_t i = 0; i < poster_.size(); ++i) {
        // With A B C, the position on B and B's file closed, one entry is kept so far, so the new
        // position is 1, where C lands.
        if (i == pos_)
            nyPos = igjen.size(); // its own place, or the one that takes it
        if (erAapen(poster_[i].filnavn))
            igjen.push_back(std::move(poster_[i]));
    }
    if (pos_ >= poster_.size())
        nyPos = igjen.size();
    poster_ = std::move(igjen);
    pos_ = nyPos;
}

bool GinfoHistorikk::Tilbake()
{
    if (pos_ + 1 >= poster_.size())
        return false;
    ++pos_;
    return true;
}

bool GinfoHistorikk::Frem()
{
    if (pos_ == 0 || poster_.empty())
        return false;
    --pos_;
    return true;
}

bool GinfoHistorikk::KanTilbake() const { return poster_.size() >= 2 && pos_ + 1 < poster_.size(); }

bool GinfoHistorikk::KanFrem() const { return poster_.size() >= 2 && pos_ > 0 && pos_ < poster_.size(); }

const GinfoHistorikkPost* GinfoHistorikk::Gjeldende() const
{
    return pos_ < poster_.size() ? &poster_[pos_] : nullptr;
}

void GinfoHistorikk::Tom()
{
    poster_.clear();
    pos_ = 0;
}

namespace {

bool ginfoStarterMedLenke(std::u16string_view t)
{
    return t.starts_with(u"http://") || t.starts_with(u"https://");
}

} // namespace

bool ErLenke(std::u16string_view verdi)
{
    if (verdi.size() <= 7)
        return false;
    return ginfoStarterMedLenke(verdi) || ginfoStarterMedLenke(verdi.substr(1));
}

std::u16string LenkeAdresse(std::u16string_view verdi)
{
    if (!ErLenke(verdi))
        return {};
    std::u16string t(ginfoStarterMedLenke(verdi) ? verdi : verdi.substr(1));
    while (!t.empty() && (t.back() == u'"' || t.back() == u'\'' || t.back() == u' '))
        t.pop_back();
    return t;
}
