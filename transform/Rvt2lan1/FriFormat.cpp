/*
 * Takes numbers one at a time from a text in free form. FriLeser::neste first hands out pending
 * copies of a repeated value, then cuts the next word, consumes the separator behind it, splits
 * off a repeat count and lets tolkTall convert the rest. Because the separator goes with the
 * value, the state kept between calls tells whether a following comma marks an empty value.
 */
#include "FriFormat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace rvt {

namespace {

bool siffer(char c) { return c >= '0' && c <= '9'; }

// A real in the forms list-directed input takes; false for anything else.
bool tolkTall(std::string_view ord, double& verdi)
{
    // The word is rebuilt in the form std::from_chars accepts, without a leading plus and with 'e'
    // before the exponent: "+1.5D3" becomes 1.5e3 and "1.5+3" becomes 1.5e+3.
    std::string tall;
    std::size_t i = 0;
    if (i < ord.size() && (ord[i] == '+' || ord[i] == '-')) {
        if (ord[i] == '-')
            tall += '-';
        ++i;
    }
    std::size_t sifre = 0;
    while (i < ord.size() && siffer(ord[i])) {
        tall += ord[i++];
        ++sifre;
    }
    if (i < ord.size() && ord[i] == '.') {
        tall += ord[i++];
        while (i < ord.size() && siffer(ord[i])) {
            tall += ord[i++];
            ++sifre;
        }
    }
    if (sifre == 0)
        return false;
    if (i < ord.size()) {
        const char c = ord[i];
        const bool bokstav = c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q';
        if (!bokstav && c != '+' && c != '-')
            return false;
        if (bokstav)
            ++i;
        tall += 'e';
        if (i < ord.size() && (ord[i] == '+' || ord[i] == '-'))
            tall += ord[i++];
        std::size_t eksponent = 0;
        while (i < ord.size() && siffer(ord[i])) {
            tall += ord[i++];
            ++eksponent;
        }
        if (eksponent == 0 || i != ord.size())
            return false;
    }
    double v = 0.0;
    const auto r = std::from_chars(tall.data(), tall.data() + tall.size(), v);
    // Rejects a number outside the range of double; verdi is written only on success.
    if (r.ec != std::errc() || r.ptr != tall.data() + tall.size() || !std::isfinite(v))
        return false;
    verdi = v;
    return true;
}

} // namespace

void FriLeser::hoppBlanke()
{
    while (pos_ < tekst_.size() && blank(tekst_[pos_]))
        ++pos_;
}

FriLeser::Svar FriLeser::neste(double& verdi)
{
    if (gjentak_ > 0) {
        --gjentak_;
        if (gjentakTom_)
            return Svar::Tom;
        verdi = forrige_;
        return Svar::Tall;
    }
    if (slutt_)
        return Svar::Slutt;
    hoppBlanke();
    if (pos_ >= tekst_.size())
        return Svar::Slutt;
    const char c = tekst_[pos_];
    if (c == '/') {
        slutt_ = true;
        return Svar::Slutt;
    }
    // In "1,,2" the first comma is consumed with the 1 and leaves a value due, so the second comma
    // yields Tom.
    if (c == ',') {
        // A comma where a value should stand: that value is empty.
        const bool tom = ventVerdi_;
        ++pos_;
        ventVerdi_ = true;
        if (tom)
            return Svar::Tom;
        return neste(verdi);
    }

    const std::size_t start = pos_;
    while (pos_ < tekst_.size() && !blank(tekst_[pos_]) && tekst_[pos_] != ',' && tekst_[pos_] != '/')
        ++pos_;
    std::string_view ord = tekst_.substr(start, pos_ - start);
    // The separator after the value: blanks, and one comma among them.
    hoppBlanke();
    ventVerdi_ = false;
    if (pos_ < tekst_.size() && tekst_[pos_] == ',') {
        ++pos_;
        ventVerdi_ = true;
    }

    int64_t antall = 1;
    const std::size_t stjerne = ord.find('*');
    if (stjerne != std::string_view::npos) {
        const std::string_view r = ord.substr(0, stjerne);
        int64_t n = 0;
        const auto res = std::from_chars(r.data(), r.data() + r.size(), n);
        // The word is already consumed, so after Feil the next call goes on with the value behind
        // it.
        if (r.empty() || res.ec != std::errc() || res.ptr != r.data() + r.size() || n < 1)
            return Svar::Feil;
        antall = n;
        ord = ord.substr(stjerne + 1);
        if (ord.empty()) {
            // A bare "2*" stands for two empty values: Tom now, and one more from the next call.
            gjentak_ = antall - 1;
            gjentakTom_ = true;
            return Svar::Tom;
        }
    }
    double v = 0.0;
    if (!tolkTall(ord, v))
        return Svar::Feil;
    forrige_ = v;
    // For "3*2.5" this call gives the first 2.5 and leaves 2 copies for the next two calls.
    gjentak_ = antall - 1;
    gjentakTom_ = false;
    verdi = v;
    return Svar::Tall;
}

bool lesFriTall(std::string_view tekst, double& verdi)
{
    FriLeser leser(tekst);
    return leser.neste(verdi) == FriLeser::Svar::Tall;
}

} // namespace rvt
