/*
 * Sorts a typed text into one of three searches by where its first digit stands. The text is
 * lower-cased first, and one without a digit keeps the default type. Otherwise a separator
 * together with a leading digit makes a cadastre unit, and the rest are addresses.
 */
#include "Soketekst.h"

#include <cstdlib>

#include "Utf.h"

namespace {

bool stSiffer(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t stSmaa(char16_t c)
{
    // The Latin-1 capitals lie 32 below their small letters; 0xD7, the multiplication sign, lies
    // among them and is no letter.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 32);
    return c;
}

// The integer from position i on (digits only); i is moved past it.
int32_t stTall(std::u16string_view s, size_t& i)
{
    int64_t v = 0;
    bool noe = false;
    for (; i < s.size() && stSiffer(s[i]); ++i) {
        noe = true;
        if (v < 1000000000)
            v = v * 10 + (s[i] - u'0');
    }
    return noe ? static_cast<int32_t>(v) : 0;
}

} // namespace

cSoketekst TolkSoketekst(std::u16string_view inn)
{
    cSoketekst r;
    std::u16string t;
    for (char16_t c : inn)
        t += stSmaa(c);
    r.tekst = t;
    size_t forste = 0;
    while (forste < t.size() && !stSiffer(t[forste]))
        ++forste;
    if (forste == t.size())
        return r;
    size_t start = 0;
    while (start < t.size() && (t[start] == u' ' || t[start] == u'\t'))
        ++start;
    // "0301-12/3" starts with its digit and gives 301, 12 and 3; "Storgata 12/14" does not, so it
    // gives the street "storgata" and house number 12.
    const bool skille = t.find_first_of(u"/-") != std::u16string::npos;
    if (skille && start == forste) {
        r.type = SokType::Eiendom;
        r.tekst.clear();
        size_t i = forste;
        for (size_t n = 0; n < 5 && i < t.size(); ++n) {
            r.matrikkel[n] = stTall(t, i);
            while (i < t.size() && !stSiffer(t[i]) && t[i] != u'-' && t[i] != u'/')
                ++i;
            if (i >= t.size() || (t[i] != u'-' && t[i] != u'/'))
                break;
            ++i;
        }
        return r;
    }
    r.type = SokType::Adresse;
    std::u16string gate = t.substr(0, forste);
    while (!gate.empty() && (gate.back() == u' ' || gate.back() == u'\t'))
        gate.pop_back();
    r.tekst = gate;
    size_t i = forste;
    r.husnummer = stTall(t, i);
    return r;
}
