/*
 * Splits a typed text at LF, trims the pieces and holds each one against the rules for GINFO
 * lines, stopping at the first that breaks one. LC_ErGinfoTekst walks the text once and gathers
 * the accepted lines, while a GtRefLeser carries the parenthesis state from one reference line to
 * the next. refLinje decides whether a line without dots may belong to a reference. A refusal
 * empties the result, so the caller gets the whole text as lines or none of it. The order of the
 * checks decides which reason is told when a line breaks several rules.
 */
#include "LC_GinfoTekst.h"

#include "CTirbo.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

// The range 9 to 13 includes CR, so trimming also removes the CR of a CRLF line end.
bool gtBlank(char16_t c)
{
    return c < 0x80 ? c == u' ' || (c >= 9 && c <= 13) : UT_ErBlank(c);
}

// The result is a view into the same text and lives no longer than it. A text of blanks only gives
// an empty view, since b stops at a.
std::u16string_view gtTrim(std::u16string_view s)
{
    size_t a = 0;
    while (a < s.size() && gtBlank(s[a]))
        ++a;
    size_t b = s.size();
    while (b > a && gtBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// The line's ZOZO name (its first word) in capitals, as the buffer group
// writes a name.
std::u16string gtNavn(std::u16string_view linje)
{
    // Capitals are put in place unit by unit, so the name is as long as the word in the line.
    // LC_ErGinfoTekst relies on that when it cuts the name off a reference line.
    size_t slutt = 0;
    while (slutt < linje.size() && !gtBlank(linje[slutt]))
        ++slutt;
    std::u16string n(linje.substr(0, slutt));
    for (char16_t& c : n)
        c = UT_StorBokstav(c);
    return n;
}

constexpr std::u16string_view kGtBareRef = u"bare :serienummer, :-serienummer og parenteser rundt øyer";

// The text of a reference block, line by line: serial numbers with a colon
// (and a minus for the opposite direction), islands in parentheses, blanks,
// and a comment after "!".
class GtRefLeser {
public:
    // Why the text (of line linje, whole) is no reference; empty when it is
    // one.
    std::u16string Les(std::u16string_view t, size_t linje, std::u16string_view hel)
    {
        // The island state is kept between calls, so "(:1" on one line and ":2)" on the next are
        // read as one island. Blanks between numbers are not needed: ":12:-13" is two references.
        size_t i = 0;
        while (i < t.size()) {
            const char16_t c = t[i];
            if (gtBlank(c)) {
                ++i;
            } else if (c == u'!') {
                // A comment ends the line but not an open island, which may be closed on a later
                // line.
                break;
            } else if (c == u'(') {
                if (iOy_)
                    return u"har en øy inne i en øy";
                iOy_ = true;
                tomOy_ = true;
                oyLinje_ = linje;
                oyTekst_ = hel;
                ++i;
            } else if (c == u')') {
                if (!iOy_)
                    return u"lukker en øy som ikke er åpnet";
                // Only a serial number clears tomOy_, so "( )" is refused and "(:5)" passes.
                if (tomOy_)
                    return u"har en tom øy";
                iOy_ = false;
                ++i;
            } else if (c == u':') {
                ++i;
                if (i < t.size() && t[i] == u'-')
                    ++i;
                // For ":-12" tall is 2 and i ends at 4. For ":-" both are 2, which means no digits
                // came.
                const size_t tall = i;
                while (i < t.size() && t[i] >= u'0' && t[i] <= u'9')
                    ++i;
                if (i == tall)
                    return u"har en referanse uten serienummer";
                tomOy_ = false;
            } else {
                return std::u16string(u"er ingen referanse (") + std::u16string(kGtBareRef) + u")";
            }
        }
        return {};
    }
    // The line (and its text) of an island still open; 0 when none.
    size_t ApenOy() const { return iOy_ ? oyLinje_ : 0; }
    std::u16string_view OyTekst() const { return oyTekst_; }

private:
    // tomOy_, oyLinje_ and oyTekst_ have meaning only while iOy_ is true.
    bool iOy_ = false;
    bool tomOy_ = false;
    size_t oyLinje_ = 0;
    std::u16string oyTekst_;
};

} // namespace

bool LC_ErGinfoTekst(std::u16string_view tekst, bool hode, std::vector<std::u16string>& linjer,
                     LC_GINFO_AVVIST* avvist)
{
    // tekst must not be a view of a string in linjer, since the strings there are gone after this.
    linjer.clear();
    const std::u16string_view del = hode ? u"hodet" : u"gruppeinformasjonen";
    // Returns false so that a check can refuse and leave in one statement.
    const auto avvis = [&](size_t nr, std::u16string_view linje, std::u16string grunn) {
        linjer.clear();
        if (avvist)
            *avvist = {nr, std::u16string(linje), std::move(grunn)};
        return false;
    };
    GtRefLeser ref;
    // The line that began the reference block the next lines belong to.
    size_t refLinje = 0;
    // Points at the line where the island was opened, not at the later line where its absence of
    // an end was noticed.
    const auto apenOy = [&]() {
        return avvis(ref.ApenOy(), ref.OyTekst(), u"åpner en øy som ikke lukkes i referansen");
    };
    size_t tegn = 0;
    size_t nr = 0;
    // pos may equal the size once: a text ending in LF then gives a last empty line, which is
    // skipped. After the last piece pos is size + 1, which ends the loop.
    for (size_t pos = 0; pos <= tekst.size();) {
        size_t slutt = tekst.find(u'\n', pos);
        if (slutt == std::u16string_view::npos)
            slutt = tekst.size();
        const std::u16string_view l = gtTrim(tekst.substr(pos, slutt - pos));
        pos = slutt + 1;
        ++nr;
        if (l.empty())
            continue;
        const size_t bytes = UT_Utf8Lengde(l);
        if (bytes > LC_GINFO_MAKS_LINJE)
            return avvis(nr, l,
                         UT_Fmt(u"er lengre enn en linje i filen kan være (%zu byte i UTF-8, høyst %zu)", bytes,
                                LC_GINFO_MAKS_LINJE));
        // Tested before the line is added, so exactly LC_MAX_GINFO_LINJER lines are accepted.
        if (linjer.size() >= static_cast<size_t>(LC_MAX_GINFO_LINJER))
            return avvis(nr, l, UT_Fmt(u"er mer enn %s kan ha (høyst %d linjer)", del, LC_MAX_GINFO_LINJER));
        // Each line counts one character more than its text: ".HODE" adds 6. The sum may reach
        // LC_MAX_GINFO_TEGN - 1.
        tegn += l.size() + 1;
        if (tegn >= static_cast<size_t>(LC_MAX_GINFO_TEGN))
            return avvis(nr, l,
                         UT_Fmt(u"gjør %s lengre enn den kan være (høyst %d tegn)", del, LC_MAX_GINFO_TEGN - 1));
        const std::u16string navn = gtNavn(l);
        // The index of the first character that is no dot is also the number of leading dots; npos
        // means a name of dots alone.
        const size_t punktum = navn.find_first_not_of(u'.');
        if (linjer.empty()) {
            // The name line.
            const bool ok = hode ? navn == u".HODE"
                                 : punktum == 1 && navn != u".HODE" && navn != u".SLUTT";
            if (!ok)
                return avvis(nr, l,
                             hode ? std::u16string(u"er ikke .HODE, som hodet begynner med")
                                  : std::u16string(u"er ikke gruppens navnelinje (som .KURVE 12:), som "
                                                   u"gruppeinformasjonen begynner med"));
            linjer.emplace_back(l);
            continue;
        }
        // refLinje is left as it is, so a reference block goes on after a comment between its
        // lines.
        if (l[0] == u'!') {
            linjer.emplace_back(l);
            continue;
        }
        // In a head refLinje stays 0, because reference lines are refused there, and so a line
        // without dots is refused too.
        if (l[0] != u'.') {
            if (refLinje == 0)
                return avvis(nr, l,
                             u"begynner ikke med punktum og er ingen GINFO-linje (en egenskap skrives som "
                             u"..NAVN verdi)");
            if (std::u16string grunn = ref.Les(l, nr, l); !grunn.empty())
                return avvis(nr, l,
                             UT_Fmt(u"begynner ikke med punktum og hører dermed til referansen i linje %zu, men %s",
                                    refLinje, grunn));
            linjer.emplace_back(l);
            continue;
        }
        // A dotted line other than a reference ends the block before it (an
        // island may go on in the next reference line).
        const bool erRef = navn == u".." || navn == u"..REF";
        // The block may end only with its islands closed, so the one reader can be used again for
        // the next block without a reset.
        if (!erRef) {
            if (refLinje != 0 && ref.ApenOy() != 0)
                return apenOy();
            refLinje = 0;
        }
        if (punktum == 1)
            return avvis(nr, l,
                         u"har ett punktum og ville begynne en ny gruppe (bare linje 1 har ett punktum)");
        if (punktum == std::u16string::npos && navn != u"..")
            return avvis(nr, l, u"har ikke noe navn etter punktumene");
        if (navn == u"..NØ" || navn == u"..NØH" || navn == u"..NØD")
            return avvis(nr, l,
                         UT_Fmt(u"er koordinater (%s), som hører til punktene og ikke kan skrives i %s", navn, del));
        if (erRef) {
            if (hode)
                return avvis(nr, l, u"er en referanse, og hodet har ingen referanser");
            // "..REF :12 (:13)" hands over " :12 (:13)"; for ".." two characters are cut off.
            if (std::u16string grunn = ref.Les(l.substr(navn.size()), nr, l); !grunn.empty())
                return avvis(nr, l, grunn);
            refLinje = nr;
        }
        linjer.emplace_back(l);
    }
    if (linjer.empty())
        return avvis(1, u"",
                     hode ? std::u16string(u"mangler: hodet begynner med .HODE")
                          : std::u16string(u"mangler: gruppeinformasjonen begynner med gruppens navnelinje (som "
                                           u".KURVE 12:)"));
    // The end of the text ends a reference block just as a dotted line does.
    if (refLinje != 0 && ref.ApenOy() != 0)
        return apenOy();
    return true;
}
