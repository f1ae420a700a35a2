#include "GmlGeometriForm.h"

namespace {

// Forms nest far less in any document; a damaged table text cannot drive
// the reader's recursion.
constexpr size_t GML_FORM_MAKS_DYBDE = 64;
// Elements of one geometry's form; beyond it (a swarm of that many points)
// the geometry is written in the default form.
constexpr size_t GML_FORM_MAKS_ELEMENTER = 1000000;

bool gmlFormSpesiell(char16_t c)
{
    // Every character of a form's names and ids passes: one bit each.
    constexpr uint64_t LAV = 0xFFFFFFFFull | (1ull << u'%') | (1ull << u' ') | (1ull << u'(') | (1ull << u')') |
                             (1ull << u'=');
    return c < 64 ? ((LAV >> c) & 1u) != 0 : c == 0x7F;
}

void gmlFormVerdi(std::u16string& ut, std::u16string_view v)
{
    static const char16_t hex[] = u"0123456789ABCDEF";
    // The characters between the special ones go over as one piece.
    size_t fra = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const char16_t c = v[i];
        if (!gmlFormSpesiell(c))
            continue;
        ut.append(v.substr(fra, i - fra));
        const char16_t kode[3] = {u'%', hex[(c >> 4) & 0xF], hex[c & 0xF]};
        ut.append(kode, 3);
        fra = i + 1;
    }
    ut.append(v.substr(fra));
}

int gmlFormHex(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool gmlFormDekod(std::u16string_view v, std::u16string& ut)
{
    ut.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] != u'%') {
            ut += v[i];
            continue;
        }
        if (i + 2 >= v.size())
            return false;
        const int a = gmlFormHex(v[i + 1]), b = gmlFormHex(v[i + 2]);
        if (a < 0 || b < 0)
            return false;
        ut += static_cast<char16_t>(a * 16 + b);
        i += 2;
    }
    return true;
}

// Calls f for each blank-separated token.
template <class F>
bool gmlFormTokener(std::u16string_view tekst, F&& f)
{
    size_t i = 0;
    while (i < tekst.size()) {
        size_t slutt = tekst.find(u' ', i);
        if (slutt == std::u16string_view::npos)
            slutt = tekst.size();
        if (slutt > i && !f(tekst.substr(i, slutt - i)))
            return false;
        i = slutt + 1;
    }
    return true;
}

} // namespace

bool GmlLesForm(std::u16string_view tekst, GmlForm& ut)
{
    ut = GmlForm{};
    std::vector<GmlForm*> stabel;
    bool ferdig = false;
    const bool ok = gmlFormTokener(tekst, [&](std::u16string_view t) {
        if (ferdig)
            return false;
        if (t[0] == u'(') {
            if (t.size() < 2 || stabel.size() >= GML_FORM_MAKS_DYBDE)
                return false;
            GmlForm* ny = &ut;
            if (!stabel.empty()) {
                stabel.back()->barn.emplace_back();
                ny = &stabel.back()->barn.back();
            } else if (!ut.navn.empty()) {
                return false;
            }
            stabel.push_back(ny);
            return gmlFormDekod(t.substr(1), ny->navn) && !ny->navn.empty();
        }
        if (stabel.empty())
            return false;
        if (t == u")") {
            stabel.pop_back();
            ferdig = stabel.empty();
            return true;
        }
        const size_t lik = t.find(u'=');
        if (lik == std::u16string_view::npos)
            return false;
        const std::u16string_view navn = t.substr(0, lik);
        std::u16string* felt = navn == u"id"            ? &stabel.back()->id
                               : navn == u"href"        ? &stabel.back()->href
                               : navn == u"orientation" ? &stabel.back()->orientering
                                                        : nullptr;
        return felt && gmlFormDekod(t.substr(lik + 1), *felt);
    });
    return ok && ferdig;
}

bool GmlFormErEnkel(std::u16string_view tekst, std::u16string_view id)
{
    // "(Point id=x (pos ) )", "(LineString (posList ) )" and the like.
    for (const std::u16string_view element : {std::u16string_view(u"(Point"), std::u16string_view(u"(LineString")}) {
        if (tekst.substr(0, element.size()) != element)
            continue;
        std::u16string_view rest = tekst.substr(element.size());
        const std::u16string_view slutt = element == u"(Point" ? u" (pos ) )" : u" (posList ) )";
        if (rest.size() < slutt.size() || rest.substr(rest.size() - slutt.size()) != slutt)
            return false;
        rest.remove_suffix(slutt.size());
        if (rest.empty())
            return true;
        std::u16string egen = u" id=";
        gmlFormVerdi(egen, id);
        return !id.empty() && rest == egen;
    }
    return false;
}

std::vector<std::u16string> GmlFormIder(std::u16string_view tekst)
{
    std::vector<std::u16string> ider;
    gmlFormTokener(tekst, [&](std::u16string_view t) {
        std::u16string id;
        if (t.substr(0, 3) == u"id=" && gmlFormDekod(t.substr(3), id) && !id.empty())
            ider.push_back(std::move(id));
        return true;
    });
    return ider;
}

void GmlFormOpptak::StartEget(std::u16string_view gmlNavn, std::u16string_view id)
{
    Start(gmlNavn, true, id, {}, {});
    eget_ = true;
}

void GmlFormOpptak::Start(std::u16string_view navn, bool gml, std::u16string_view id, std::u16string_view href,
                          std::u16string_view orientering)
{
    if (hopp_ > 0 || (eget_ && dybde_ == 1 && !gml)) {
        ++hopp_;
        return;
    }
    if (dybde_ == 0) {
        tekst_.clear();
        antall_ = 0;
        gyldig_ = true;
        eget_ = false;
    }
    ++dybde_;
    // gml:coordinates is written as the list it is, gml:pos in a point and
    // gml:posList elsewhere; the older gml:coord (an element a number) is
    // not, so its form is not kept.
    if (navn == u"coordinates")
        navn = forrige_ == u"Point" ? std::u16string_view(u"pos") : std::u16string_view(u"posList");
    forrige_.assign(navn);
    if (!gml || navn.empty() || navn == u"coord" || static_cast<size_t>(dybde_) > GML_FORM_MAKS_DYBDE ||
        ++antall_ > GML_FORM_MAKS_ELEMENTER)
        gyldig_ = false;
    if (!gyldig_)
        return;
    // Each piece in one append: every geometry of a document passes here.
    tekst_.append(tekst_.empty() ? std::u16string_view(u"(") : std::u16string_view(u" ("));
    gmlFormVerdi(tekst_, navn);
    auto attr = [&](std::u16string_view foran, std::u16string_view v) {
        if (v.empty())
            return;
        tekst_.append(foran);
        gmlFormVerdi(tekst_, v);
    };
    attr(u" id=", id);
    attr(u" href=", href);
    attr(u" orientation=", orientering);
}

bool GmlFormOpptak::Slutt()
{
    if (hopp_ > 0) {
        --hopp_;
        return false;
    }
    if (dybde_ == 0)
        return false;
    --dybde_;
    if (gyldig_)
        tekst_ += u" )";
    return dybde_ == 0;
}

std::u16string GmlFormOpptak::Ta()
{
    // A copy of its own size: the recording's text keeps its room for the
    // next geometry.
    std::u16string t = gyldig_ ? tekst_ : std::u16string();
    tekst_.clear();
    return t;
}
