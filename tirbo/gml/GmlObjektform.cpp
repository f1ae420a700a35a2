/*
 * Learns the whitespace layout of a feature in a document and lays out the writer's text the same
 * way. Fra starts from the writer's form and overwrites what the sample feature shows, and
 * GeometriFra adds the layout inside a geometry property. Bruk and BrukEgenskap then parse the
 * writer's text and let Utlegger rebuild it, copying tags as they are and putting the form's
 * blanks between them.
 */
#include "GmlObjektform.h"

#include "GmlKildeElement.h"

namespace {

bool blank(std::string_view s)
{
    for (const char c : s)
        if (!GmlErBlank(c))
            return false;
    return true;
}

bool harLinjeslutt(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// What stands after the last line end of blanks before an element.
std::string_view etterLinjeslutt(std::string_view s)
{
    const size_t l = s.find_last_of("\r\n");
    return l == std::string_view::npos ? s : s.substr(l + 1);
}

std::string ganger(std::string_view s, int n)
{
    std::string ut;
    for (int i = 0; i < n; ++i)
        ut += s;
    return ut;
}

} // namespace

// Returns a view into t, starting at the last line end only: "x\r\n\r\n  " gives "\r\n  ", so an
// empty line before an element is not taken along. A CR LF pair is kept whole.
std::string_view GmlBlankeFor(std::string_view t)
{
    size_t i = t.size();
    while (i > 0 && GmlErBlank(t[i - 1]))
        --i;
    const std::string_view b = t.substr(i);
    size_t l = b.find_last_of("\r\n");
    if (l == std::string_view::npos)
        return b;
    if (b[l] == '\n' && l > 0 && b[l - 1] == '\r')
        --l;
    return b.substr(l);
}

GmlObjektform GmlObjektform::Skriverens(std::string_view linjeslutt)
{
    GmlObjektform f;
    const std::string ls(linjeslutt);
    f.linjeslutt = ls;
    // A document of one line gets no blanks at all between elements.
    if (ls.empty()) {
        f.medlemFor = f.medlemEtter = f.forste = f.mellom = f.siste = "";
        f.linjer = false;
        return f;
    }
    f.medlemFor = ls + " ";
    f.medlemEtter = ls;
    f.forste = f.mellom = ls + "  ";
    f.siste = ls + " ";
    return f;
}

GmlObjektform GmlObjektform::Fra(std::string_view b, bool medlem, std::string_view linjeslutt, std::string_view geometri)
{
    GmlObjektform f = Skriverens(linjeslutt);
    const size_t a = GmlForsteElement(b, 0, b.size());
    GmlKildeElement e;
    // The depth reaches just the children of a property, the deepest level looked at below: three
    // levels under a member, two under a feature. If the bytes can't be read as an element, the
    // writer's form is returned.
    if (a == std::string_view::npos || !GmlLesKildeElement(b, a, e, medlem ? 3 : 2))
        return f;
    const GmlKildeElement* o = &e;
    std::string_view objektInnrykk;
    if (medlem) {
        if (e.barn.empty())
            return f;
        o = &e.barn.front();
        const std::string_view foran = b.substr(e.startSlutt, o->fra - e.startSlutt);
        const std::string_view etter = b.substr(o->til, e.sluttFra - o->til);
        // Anything but blanks here, such as a comment, is not layout, and the writer's blanks
        // stay.
        if (blank(foran))
            f.medlemFor = foran;
        if (blank(etter))
            f.medlemEtter = etter;
        // objektInnrykk is a view into f.medlemFor, which must not be assigned again while the
        // view is used.
        if (harLinjeslutt(f.medlemFor))
            objektInnrykk = etterLinjeslutt(f.medlemFor);
    }
    f.objektNavn = o->navn;
    const std::string_view tagg = o->Starttagg(b);
    f.medId = GmlLokaltAttributt(tagg, "id").has_value() || GmlAttributt(tagg, "fid").has_value();
    if (o->barn.empty()) {
        // No property: the blanks before its end tag as they are.
        const std::string_view innhold = o->Innhold(b);
        // Equal offsets mean an element without an end tag of its own. Otherwise the properties
        // are put two blanks deeper than the end tag: "\r\n " before it gives "\r\n   " before a
        // property.
        if (o->til != o->startSlutt && blank(innhold)) {
            f.siste = innhold;
            if (harLinjeslutt(innhold))
                f.forste = f.mellom = std::string(GmlBlankeFor(innhold)) + "  ";
            else
                f.forste = f.mellom = innhold;
        }
        return f;
    }
    f.harEgenskaper = true;
    const std::vector<GmlKildeElement>& p = o->barn;
    f.forste = GmlBlankeFor(b.substr(o->startSlutt, p.front().fra - o->startSlutt));
    // Only the gap between the first two properties is looked at; a lone property lends its own
    // leading blanks.
    f.mellom = p.size() > 1 ? std::string(GmlBlankeFor(b.substr(p[0].til, p[1].fra - p[0].til))) : f.forste;
    f.siste = GmlBlankeFor(b.substr(p.back().til, o->sluttFra - p.back().til));
    const std::string_view egenskapInnrykk = etterLinjeslutt(f.forste);
    // A step: what a nested element stands deeper than its property, or
    // the properties deeper than their feature.
    auto dypere = [](std::string_view indre, std::string_view ytre) {
        // With "  " outside and "     " inside the step is three blanks. Where the inner
        // indentation does not begin with the outer, as with a tab against blanks, it is two
        // blanks.
        return indre.size() > ytre.size() && indre.substr(0, ytre.size()) == ytre ? std::string(indre.substr(ytre.size()))
                                                                                  : std::string("  ");
    };
    for (const GmlKildeElement& x : p) {
        // The first property that holds elements and is not the geometry decides for the rest.
        if (x.barn.empty() || (!geometri.empty() && GmlLokaltNavn(x.navn) == geometri))
            continue;
        const std::string_view foran = b.substr(x.startSlutt, x.barn.front().fra - x.startSlutt);
        f.linjer = harLinjeslutt(foran);
        if (f.linjer)
            f.steg = dypere(etterLinjeslutt(foran), egenskapInnrykk);
        return f;
    }
    // No property showed how nested elements stand, so the properties' own place under the feature
    // decides.
    f.linjer = harLinjeslutt(f.forste);
    if (f.linjer)
        f.steg = dypere(egenskapInnrykk, objektInnrykk);
    return f;
}

// The offsets in e must refer to b, since the property's indentation is read from the text before
// e.fra. A property without child elements sets the name and leaves the layout as it was.
void GmlObjektform::GeometriFra(std::string_view b, const GmlKildeElement& e)
{
    geometriEgenskap = GmlLokaltNavn(e.navn);
    if (e.barn.empty())
        return;
    const std::string_view foran = b.substr(e.startSlutt, e.barn.front().fra - e.startSlutt);
    geometriLinjer = harLinjeslutt(foran);
    if (!geometriLinjer)
        return;
    const std::string_view egenskap = etterLinjeslutt(GmlBlankeFor(b.substr(0, e.fra)));
    const std::string_view indre = etterLinjeslutt(foran);
    geometriSteg = indre.size() > egenskap.size() && indre.substr(0, egenskap.size()) == egenskap
                       ? std::string(indre.substr(egenskap.size()))
                       : std::string("  ");
}

std::string GmlObjektform::Innrykk() const
{
    return std::string(etterLinjeslutt(forste));
}

namespace {

// Lays out an element of the writer's text at its level (0 the member, 1 the
// feature, 2 a property, deeper what it holds).
class Utlegger {
public:
    Utlegger(const GmlObjektform& f, std::string_view t)
        : f_(f), t_(t), innrykk_(f.Innrykk()), linjer_(f.linjer), steg_(f.steg)
    {
    }

    // Recursive copy of one element. Of an element with children, only the tags and the children
    // are copied; what stood between them is replaced by the form's blanks.
    void Legg(const GmlKildeElement& e, int nivaa)
    {
        ut += t_.substr(e.fra, e.startSlutt - e.fra);
        if (e.til == e.startSlutt)
            return;
        // The geometry's property holds it as the document's geometries are.
        const bool geometri = nivaa == 2 && !f_.geometriEgenskap.empty() && GmlLokaltNavn(e.navn) == f_.geometriEgenskap;
        // Switched for the geometry's whole subtree and set back below, so that the next property
        // gets the common layout.
        if (geometri) {
            linjer_ = f_.geometriLinjer;
            steg_ = f_.geometriSteg;
        }
        if (e.barn.empty()) {
            Innhold(e.Innhold(t_), nivaa);
        } else {
            for (size_t i = 0; i < e.barn.size(); ++i) {
                ut += Foran(nivaa, i);
                Legg(e.barn[i], nivaa + 1);
            }
            ut += Etter(nivaa);
        }
        if (geometri) {
            linjer_ = f_.linjer;
            steg_ = f_.steg;
        }
        ut += t_.substr(e.sluttFra, e.til - e.sluttFra);
    }

    std::string ut;

private:
    // Depth 0 is the properties' own indentation. With "  " there and a step of one blank, depth 1
    // gives a line end and three blanks.
    std::string Linje(int dybde) const
    {
        return linjer_ ? f_.linjeslutt + innrykk_ + ganger(steg_, dybde) : std::string();
    }
    // The level is the parent's: a child of a property (level 2) stands at depth 1, while Etter
    // puts that property's end tag at depth 0.
    std::string Foran(int nivaa, size_t i) const
    {
        if (nivaa == 0)
            return f_.medlemFor;
        if (nivaa == 1)
            return i == 0 ? f_.forste : f_.mellom;
        return Linje(nivaa - 1);
    }
    std::string Etter(int nivaa) const
    {
        if (nivaa == 0)
            return f_.medlemEtter;
        if (nivaa == 1)
            return f_.siste;
        return Linje(nivaa - 2);
    }
    // A text's line ends (the writer breaks a long list of positions) in
    // the document's.
    void Innhold(std::string_view s, int nivaa)
    {
        // A line end and the blanks after it become a single break one step deeper than the
        // element, or one blank when all is on one line, so that the numbers on either side stay
        // apart.
        for (size_t i = 0; i < s.size();) {
            if (s[i] != '\r' && s[i] != '\n') {
                ut += s[i++];
                continue;
            }
            while (i < s.size() && GmlErBlank(s[i]))
                ++i;
            ut += linjer_ ? Linje(nivaa - 1) : std::string(" ");
        }
    }

    // The form and the text are borrowed and must outlive this object.
    const GmlObjektform& f_;
    std::string_view t_;
    std::string innrykk_;
    // The layout of what the property being laid out holds.
    bool linjer_;
    std::string steg_;
};

} // namespace

// Blanks or other text outside the first element are dropped.
bool GmlObjektform::Bruk(std::string& tekst, bool medlem) const
{
    const size_t a = GmlForsteElement(tekst, 0, tekst.size());
    GmlKildeElement e;
    if (a == std::string::npos || !GmlLesKildeElement(tekst, a, e, 1000))
        return false;
    Utlegger u(*this, tekst);
    u.Legg(e, medlem ? 0 : 1);
    // Replaced only now, because the layout reads from tekst through a view until it is done.
    tekst = std::move(u.ut);
    return true;
}

bool GmlObjektform::BrukEgenskap(std::string& tekst) const
{
    const size_t a = GmlForsteElement(tekst, 0, tekst.size());
    GmlKildeElement e;
    if (a == std::string::npos || !GmlLesKildeElement(tekst, a, e, 1000))
        return false;
    Utlegger u(*this, tekst);
    // Level 2 makes the element a property, so the geometry's layout applies to it where the name
    // matches.
    u.Legg(e, 2);
    tekst = std::move(u.ut);
    return true;
}
