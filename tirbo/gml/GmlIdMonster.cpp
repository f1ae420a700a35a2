/*
 * Learns a shared prefix and number from ids given one by one, then makes new ids by counting on
 * from the highest. Ta gathers, Har judges, and Neste asks Har before it counts. One id that does
 * not fit ends the form for good.
 */
#include "GmlIdMonster.h"

#include <algorithm>

namespace {

// Past this a number of the form is taken for no counter.
constexpr uint64_t STORST = 999999999999999999ull;

bool erSiffer(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

void GmlIdMonster::Ta(std::u16string_view id)
{
    if (brutt_)
        return;
    size_t s = id.size();
    while (s > 0 && erSiffer(id[s - 1]))
        --s;
    const std::u16string_view prefiks = id.substr(0, s), tall = id.substr(s);
    // At most eighteen digits, so that the number built below fits in 64 bits.
    if (prefiks.empty() || tall.empty() || tall.size() > 18 || (antall_ > 0 && prefiks != prefiks_)) {
        brutt_ = true;
        return;
    }
    uint64_t n = 0;
    for (const char16_t c : tall)
        n = n * 10 + static_cast<uint64_t>(c - u'0');
    if (antall_ == 0) {
        prefiks_ = prefiks;
        siffer_ = tall.size();
    } else if (siffer_ != tall.size()) {
        siffer_ = 0;
    }
    nuller_ = nuller_ || (tall.size() > 1 && tall[0] == u'0');
    hoyest_ = std::max(hoyest_, n);
    ++antall_;
}

bool GmlIdMonster::Har() const
{
    if (brutt_ || antall_ == 0)
        return false;
    return antall_ > 1 || std::none_of(prefiks_.begin(), prefiks_.end(), erSiffer);
}

std::u16string GmlIdMonster::Neste(const std::function<bool(std::u16string_view)>& tatt)
{
    if (!Har())
        return {};
    while (hoyest_ < STORST) {
        // The highest number moves on even past an id found taken, so no later call tries it
        // again.
        const uint64_t n = ++hoyest_;
        std::u16string tall;
        for (uint64_t v = n; v > 0 || tall.empty(); v /= 10)
            tall.insert(tall.begin(), static_cast<char16_t>(u'0' + v % 10));
        // After "b007" alone the number 8 becomes "008", while 1000 would stay as it is.
        if (nuller_ && siffer_ > tall.size())
            tall.insert(0, siffer_ - tall.size(), u'0');
        std::u16string id = prefiks_ + tall;
        if (!tatt(id))
            return id;
    }
    return {};
}
