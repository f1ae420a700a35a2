#include "GmlTallform.h"

#include <algorithm>

namespace {

bool erNaN(std::string_view s)
{
    return s.size() == 3 && (s[0] == 'N' || s[0] == 'n') && (s[1] == 'a' || s[1] == 'A') && (s[2] == 'N' || s[2] == 'n');
}

bool skiller(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

// Calls f for each number of a text of positions.
template <class F>
void hvertTall(std::string_view t, F&& f)
{
    for (size_t i = 0; i < t.size();) {
        if (skiller(t[i])) {
            ++i;
            continue;
        }
        const size_t a = i;
        while (i < t.size() && !skiller(t[i]))
            ++i;
        f(a, i);
    }
}

} // namespace

int GmlDesimaler(std::string_view t)
{
    size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    const size_t heltall = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    if (i == heltall)
        return -1;
    if (i == t.size())
        return 0;
    if (t[i] != '.')
        return -1;
    const size_t punkt = i++;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    return i == t.size() ? static_cast<int>(i - punkt - 1) : -1;
}

void GmlTallform::Ta(std::string_view tall)
{
    if (erNaN(tall))
        return;
    const int d = GmlDesimaler(tall);
    annen_ = annen_ || d < 0;
    minst_ = std::min(minst_, d);
    flest_ = std::max(flest_, d);
}

void GmlTallform::TaAlle(std::string_view tekst)
{
    hvertTall(tekst, [&](size_t a, size_t b) { Ta(tekst.substr(a, b - a)); });
}

int GmlTallform::Desimaler() const
{
    if (annen_ || flest_ < 0)
        return -1;
    return minst_ == flest_ ? flest_ : 0;
}

std::string GmlTallform::Skriv(std::string_view skrevet) const
{
    std::string t(skrevet);
    const int desimaler = Desimaler();
    const int har = GmlDesimaler(t);
    if (desimaler < 0 || har <= desimaler)
        return t;
    for (int d = har; d > desimaler && t.back() == '0'; --d)
        t.pop_back();
    if (t.back() == '.')
        t.pop_back();
    return t;
}

std::string GmlTallform::SkrivAlle(std::string_view tekst) const
{
    std::string ut;
    size_t forrige = 0;
    hvertTall(tekst, [&](size_t a, size_t b) {
        ut.append(tekst.substr(forrige, a - forrige));
        ut += Skriv(tekst.substr(a, b - a));
        forrige = b;
    });
    ut.append(tekst.substr(forrige));
    return ut;
}
