#include "GmlTallform.h"

#include <algorithm>
#include <charconv>
#include <cmath>

bool GmlErNaN(std::string_view s)
{
    return s.size() == 3 && (s[0] == 'N' || s[0] == 'n') && (s[1] == 'a' || s[1] == 'A') && (s[2] == 'N' || s[2] == 'n');
}

namespace {

bool skiller(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
}

bool siffer(char c)
{
    return c >= '0' && c <= '9';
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

// The parts of a number of the xs:double form:
// [+-]? (digits ('.' digits*)? | '.' digits) ([eE] [+-]? digits)?
struct Deler {
    char tegn = 0; // '+', '-' or none
    std::string_view heltall, brok;
    bool punkt = false;
    char bokstav = 0; // 'E' or 'e' where it has an exponent
    char eksponentTegn = 0;
    std::string_view eksponent;
};

bool del(std::string_view t, Deler& d)
{
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        d.tegn = t[i++];
    size_t a = i;
    while (i < t.size() && siffer(t[i]))
        ++i;
    d.heltall = t.substr(a, i - a);
    if (i < t.size() && t[i] == '.') {
        d.punkt = true;
        a = ++i;
        while (i < t.size() && siffer(t[i]))
            ++i;
        d.brok = t.substr(a, i - a);
    }
    if (d.heltall.empty() && d.brok.empty())
        return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        d.bokstav = t[i++];
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            d.eksponentTegn = t[i++];
        a = i;
        while (i < t.size() && siffer(t[i]))
            ++i;
        d.eksponent = t.substr(a, i - a);
        if (d.eksponent.empty())
            return false;
    }
    return i == t.size();
}

bool ikkeNegativ(const Deler& d)
{
    return d.tegn != '-';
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

bool GmlLesTall(std::string_view t, double& v)
{
    Deler d;
    if (!del(t, d))
        return false;
    // from_chars takes no plus sign; the form is the one xs:double has.
    if (d.tegn == '+')
        t.remove_prefix(1);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

void GmlTallform::Ta(std::string_view tall)
{
    if (GmlErNaN(tall))
        return;
    Deler d;
    if (!del(tall, d)) {
        annen_ = true;
        return;
    }
    ++antall_;
    if (ikkeNegativ(d)) {
        ++ikkeNegative_;
        pluss_ += d.tegn == '+' ? 1 : 0;
    }
    if (d.bokstav) {
        if (eksponenter_++ == 0)
            bokstav_ = d.bokstav;
        mantisseDesimaler_.Ta(static_cast<int>(d.brok.size()));
        eksponentSiffer_.Ta(static_cast<int>(d.eksponent.size()));
        if (d.eksponentTegn != '-') {
            ++ikkeNegativeEksponenter_;
            plussEksponenter_ += d.eksponentTegn == '+' ? 1 : 0;
        }
        return;
    }
    desimaler_.Ta(static_cast<int>(d.brok.size()));
    heltall_.Ta(static_cast<int>(d.heltall.size()));
    nuller_ += d.heltall.size() > 1 && d.heltall[0] == '0' ? 1 : 0;
}

void GmlTallform::TaAlle(std::string_view tekst)
{
    hvertTall(tekst, [&](size_t a, size_t b) { Ta(tekst.substr(a, b - a)); });
}

GmlTallform::Form GmlTallform::FormFor(std::string_view erstattet) const
{
    Deler e;
    const bool medErstattet = !erstattet.empty() && del(erstattet, e);
    // Where the element's numbers differ, the number replaced keeps its own.
    auto velg = [&](size_t har, size_t av, bool egen) { return har == av && har > 0 ? true : har == 0 ? false : egen; };
    Form f;
    f.pluss = velg(pluss_, ikkeNegative_, medErstattet && e.tegn == '+');
    f.eksponent = velg(eksponenter_, antall_, medErstattet && e.bokstav);
    f.bokstav = medErstattet && e.bokstav ? e.bokstav : bokstav_;
    f.eksponentPluss = velg(plussEksponenter_, ikkeNegativeEksponenter_, medErstattet && e.eksponentTegn == '+');
    f.eksponentBredde = eksponentSiffer_.Felles();
    if (f.eksponentBredde < 0 && medErstattet && e.bokstav)
        f.eksponentBredde = static_cast<int>(e.eksponent.size());
    f.mantisseDesimaler = std::max(mantisseDesimaler_.Felles(), 0);
    // The decimals the element's plain numbers share (none where they
    // differ).
    f.desimaler = annen_ ? -1 : desimaler_.Felles();
    // Leading zeros where every plain number has as many digits before its
    // point and some begin with a zero.
    if (nuller_ > 0 && heltall_.Felles() > 0)
        f.heltallBredde = heltall_.Felles();
    else if (nuller_ > 0 && medErstattet && !e.bokstav && e.heltall.size() > 1 && e.heltall[0] == '0')
        f.heltallBredde = static_cast<int>(e.heltall.size());
    return f;
}

std::string GmlTallform::Skriv(std::string_view skrevet, std::string_view erstattet) const
{
    Deler w;
    if (annen_ || antall_ == 0 || !del(skrevet, w) || w.bokstav)
        return std::string(skrevet);
    const Form f = FormFor(erstattet);
    std::string t;
    if (w.tegn == '-')
        t += '-';
    else if (f.pluss)
        t += '+';
    if (f.eksponent) {
        // The digits with the point after the first that is not zero, and
        // the power of ten that puts it back.
        const std::string sifre = std::string(w.heltall) + std::string(w.brok);
        const size_t forste = sifre.find_first_not_of('0');
        int eksponent = 0;
        std::string brok;
        if (forste == std::string::npos) {
            t += '0';
        } else {
            eksponent = static_cast<int>(w.heltall.size()) - static_cast<int>(forste) - 1;
            t += sifre[forste];
            brok = sifre.substr(forste + 1);
        }
        while (brok.size() > static_cast<size_t>(f.mantisseDesimaler) && brok.back() == '0')
            brok.pop_back();
        if (!brok.empty())
            t += "." + brok;
        t += f.bokstav;
        if (eksponent < 0)
            t += '-';
        else if (f.eksponentPluss)
            t += '+';
        std::string e = std::to_string(std::abs(eksponent));
        if (f.eksponentBredde > 0 && e.size() < static_cast<size_t>(f.eksponentBredde))
            e.insert(0, static_cast<size_t>(f.eksponentBredde) - e.size(), '0');
        return t + e;
    }
    std::string heltall(w.heltall.empty() ? std::string_view("0") : w.heltall);
    if (heltall.size() < static_cast<size_t>(f.heltallBredde))
        heltall.insert(0, static_cast<size_t>(f.heltallBredde) - heltall.size(), '0');
    t += heltall;
    // The element's decimals: zeros after the writer's last digit where it
    // gives fewer, and where it gives more, those of its digits that are
    // not the zeros that end it (none of what the base holds is lost).
    std::string brok(w.brok);
    const size_t desimaler = f.desimaler > 0 ? static_cast<size_t>(f.desimaler) : 0;
    while (brok.size() > desimaler && brok.back() == '0')
        brok.pop_back();
    brok.append(desimaler - std::min(desimaler, brok.size()), '0');
    if (!brok.empty())
        t += "." + brok;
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
