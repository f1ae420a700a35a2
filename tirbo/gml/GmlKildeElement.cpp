/*
 * Finds elements in XML source text by their offsets, without changing or decoding the text.
 * GmlMarkupSlutt steps over one piece of markup, art tells what it was, and the element functions
 * go from one "<" to the next with these two. GmlLesKildeElement builds a tree of offsets this
 * way, and the attribute functions read a single start tag. End offsets are one past the last
 * character, and npos or false means that the text broke off or did not match.
 */
#include "GmlKildeElement.h"

#include "TbXerces.h"

namespace {

bool starter(std::string_view t, size_t i, std::string_view s)
{
    return t.compare(i, s.size(), s) == 0;
}

// What the markup at i is.
enum class Markup { Start, Tom, Slutt, Annet };

Markup art(std::string_view t, size_t i, size_t slutt)
{
    if (i + 1 >= t.size())
        return Markup::Annet;
    const char c = t[i + 1];
    if (c == '/')
        return Markup::Slutt;
    if (c == '!' || c == '?')
        return Markup::Annet;
    // The slash is sought just before the closing ">": for "<a/>" slutt is 4 and t[2] is the
    // slash.
    return slutt >= 2 && t[slutt - 2] == '/' ? Markup::Tom : Markup::Start;
}

std::string_view taggNavn(std::string_view t, size_t i)
{
    size_t a = i + 1;
    if (a < t.size() && t[a] == '/')
        ++a;
    size_t b = a;
    while (b < t.size() && !GmlErBlank(t[b]) && t[b] != '>' && t[b] != '/')
        ++b;
    return t.substr(a, b - a);
}

} // namespace

size_t GmlMarkupSlutt(std::string_view t, size_t i)
{
    if (i >= t.size() || t[i] != '<')
        return std::string_view::npos;
    // Comments, CDATA and processing instructions end at their own marks, since a ">" or "<"
    // inside them is no markup. An end mark not found gives npos.
    auto etter = [&](std::string_view ende) {
        const size_t e = t.find(ende, i);
        return e == std::string_view::npos ? e : e + ende.size();
    };
    if (starter(t, i, "<!--"))
        return etter("-->");
    if (starter(t, i, "<![CDATA["))
        return etter("]]>");
    if (starter(t, i, "<?"))
        return etter("?>");
    return XmlTaggSlutt(t, i);
}

bool GmlKildeElement::HarMarkup(std::string_view t) const
{
    return Innhold(t).find('<') != std::string_view::npos;
}

// Counts depth only and compares no names. In "<a><b/></a>" the depth goes to 1, stays there past
// b and returns to 0 at "</a>", which gives 11. The offset fra must be at a "<", or the first step
// fails.
size_t GmlElementSlutt(std::string_view t, size_t fra)
{
    size_t dybde = 0;
    for (size_t i = fra; i < t.size(); i = t.find('<', i)) {
        const size_t e = GmlMarkupSlutt(t, i);
        if (e == std::string_view::npos)
            return e;
        switch (art(t, i, e)) {
        case Markup::Start: ++dybde; break;
        case Markup::Tom:
            if (dybde == 0)
                return e;
            break;
        case Markup::Slutt:
            // An end tag before any start tag closes something outside, so there is no element
            // here.
            if (dybde == 0)
                return std::string_view::npos;
            if (--dybde == 0)
                return e;
            break;
        case Markup::Annet: break;
        }
        // The next search starts after this markup, so that a "<" inside a comment or CDATA is
        // passed over.
        i = e;
    }
    return std::string_view::npos;
}

size_t GmlForsteElement(std::string_view t, size_t fra, size_t til)
{
    // The bound til applies to where the element starts; it may end beyond it.
    for (size_t i = t.find('<', fra); i != std::string_view::npos && i < til;) {
        const size_t e = GmlMarkupSlutt(t, i);
        if (e == std::string_view::npos)
            return e;
        const Markup m = art(t, i, e);
        if (m == Markup::Start || m == Markup::Tom)
            return i;
        // The surrounding element closes before a child was met.
        if (m == Markup::Slutt)
            return std::string_view::npos;
        i = t.find('<', e);
    }
    return std::string_view::npos;
}

// Reads the element at fra with children down to maksDybde levels: 0 gives the element alone, 1
// its children without theirs. On false, ut may be partly filled and must not be used.
bool GmlLesKildeElement(std::string_view t, size_t fra, GmlKildeElement& ut, size_t maksDybde)
{
    ut = GmlKildeElement{};
    const size_t e = GmlMarkupSlutt(t, fra);
    if (e == std::string_view::npos)
        return false;
    const Markup m = art(t, fra, e);
    if (m != Markup::Start && m != Markup::Tom)
        return false;
    ut.fra = fra;
    ut.startSlutt = e;
    ut.navn = taggNavn(t, fra);
    if (m == Markup::Tom) {
        // An empty element has no content, so its end tag is taken to start and end where the
        // start tag does.
        ut.sluttFra = ut.til = e;
        return true;
    }
    for (size_t i = t.find('<', e); i != std::string_view::npos; i = t.find('<', i)) {
        const size_t s = GmlMarkupSlutt(t, i);
        if (s == std::string_view::npos)
            return false;
        const Markup b = art(t, i, s);
        if (b == Markup::Slutt) {
            // Children are passed whole, so an end tag met here must be this element's own.
            if (taggNavn(t, i) != ut.navn)
                return false;
            ut.sluttFra = i;
            ut.til = s;
            return true;
        }
        if (b == Markup::Annet) {
            i = s;
            continue;
        }
        // Deeper elements are passed over without recursion, so maksDybde also bounds the call
        // depth.
        if (maksDybde == 0) {
            // Only where it ends.
            const size_t slutt = GmlElementSlutt(t, i);
            if (slutt == std::string_view::npos)
                return false;
            i = slutt;
            continue;
        }
        GmlKildeElement barn;
        if (!GmlLesKildeElement(t, i, barn, maksDybde - 1))
            return false;
        // Going on from the child's end keeps its descendants from being taken as children of this
        // element.
        i = barn.til;
        ut.barn.push_back(std::move(barn));
    }
    return false;
}

namespace {

// The value of the first attribute of a start tag whose name passes, name
// by name through the tag, so that a name inside a value is never taken.
template <class Treff>
std::optional<std::string_view> finnAttributt(std::string_view tagg, Treff&& treff)
{
    // The first blank ends the element's name; a tag without one has no attributes.
    size_t i = tagg.find_first_of(" \t\r\n");
    while (i != std::string_view::npos && i < tagg.size()) {
        while (i < tagg.size() && GmlErBlank(tagg[i]))
            ++i;
        const size_t lik = tagg.find('=', i);
        if (lik == std::string_view::npos)
            return std::nullopt;
        std::string_view n = tagg.substr(i, lik - i);
        while (!n.empty() && GmlErBlank(n.back()))
            n.remove_suffix(1);
        size_t q = lik + 1;
        while (q < tagg.size() && GmlErBlank(tagg[q]))
            ++q;
        if (q >= tagg.size() || (tagg[q] != '"' && tagg[q] != '\''))
            return std::nullopt;
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside. It is returned as written, with entities not resolved.
        const size_t slutt = tagg.find(tagg[q], q + 1);
        if (slutt == std::string_view::npos)
            return std::nullopt;
        if (treff(n))
            return tagg.substr(q + 1, slutt - q - 1);
        i = slutt + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> GmlAttributt(std::string_view tagg, std::string_view navn)
{
    return finnAttributt(tagg, [&](std::string_view n) { return n == navn; });
}

std::optional<std::string_view> GmlLokaltAttributt(std::string_view tagg, std::string_view lokalt)
{
    // A declaration such as xmlns:id has the local name "id" but is no attribute of that name, so
    // its prefix is ruled out.
    return finnAttributt(tagg, [&](std::string_view n) { return GmlLokaltNavn(n) == lokalt && GmlPrefiks(n) != "xmlns"; });
}

bool GmlErPosisjoner(std::string_view lokalt)
{
    return lokalt == "pos" || lokalt == "posList" || lokalt == "coordinates";
}

// The result points to elements instead of copying them, so it holds only while e and its children
// stay where they are.
std::vector<const GmlKildeElement*> GmlPosisjonselementer(const GmlKildeElement& e)
{
    std::vector<const GmlKildeElement*> ut;
    GmlHvertElement(e, [&](const GmlKildeElement& x) {
        if (GmlErPosisjoner(GmlLokaltNavn(x.navn)))
            ut.push_back(&x);
    });
    return ut;
}

std::string_view GmlLokaltNavn(std::string_view q)
{
    const size_t k = q.find(':');
    return k == std::string_view::npos ? q : q.substr(k + 1);
}

std::string_view GmlPrefiks(std::string_view q)
{
    const size_t k = q.find(':');
    return k == std::string_view::npos ? std::string_view() : q.substr(0, k);
}

// Splits the blanks between two elements into a line break and an indentation. The first break
// gives the kind and what follows the last gives the indentation, so "\n\n  " becomes "\n" and two
// blanks, and empty lines fall away.
GmlSkille GmlDelSkille(std::string_view sep)
{
    const size_t sist = sep.find_last_of("\r\n");
    // Without a line break the whole separator counts as indentation.
    if (sist == std::string_view::npos)
        return {"", std::string(sep)};
    const size_t forst = sep.find_first_of("\r\n");
    const size_t l = sep.compare(forst, 2, "\r\n") == 0 ? 2 : 1;
    return {std::string(sep.substr(forst, l)), std::string(sep.substr(sist + 1))};
}
