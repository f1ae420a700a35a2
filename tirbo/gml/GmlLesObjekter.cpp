/*
 * Holds the state of one feature while a GML document is read, along with the document's head and
 * its offset index. A group owns trees of attributes and a list of geometries, and its raw
 * pointers lead into both. Name searches in groups and attributes share one lookup that remembers
 * positions in a list, so it is emptied with that list. The trees are as deep as the input, so
 * they are walked with a list or stack of their own instead of recursion. The head needs its
 * namespaces before schema locations are split. Offsets are gathered unordered, and a copy is
 * ordered on output.
 */
#include "GmlLesObjekter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include "GmlIdTabell.h"
#include "GmlObjektLager.h"
#include "GmlSidefil.h"
#include "LC_Lagring.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

void GmlGeometri::Tom(int32_t nyType, std::u16string_view nyId)
{
    // Field by field, so that the texts and lists keep their room.
    type = nyType;
    id.assign(nyId);
    element.clear();
    form.clear();
    for (std::vector<double>* v : {&ost, &nord, &hoyde})
        v->clear();
    deler.clear();
    flater.clear();
}

namespace {

// A list this short is scanned.
constexpr size_t GML_KORT_LISTE = 16;

bool sammeNavn(const GmlEgenskap& e, std::u16string_view navn, std::u16string_view navnerom)
{
    return e.navn == navn && e.navnerom == navnerom;
}

// Neither a name nor a namespace holds a NUL.
std::u16string navneNokkel(std::u16string_view navn, std::u16string_view navnerom)
{
    // The NUL keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise both give
    // the key "abc".
    std::u16string k;
    k.reserve(navn.size() + 1 + navnerom.size());
    k += navn;
    k += u'\0';
    k += navnerom;
    return k;
}

} // namespace

struct GmlNavneoppslag::Tabell {
    // The place of the first of each name, for the first tatt of the list.
    std::unordered_map<std::u16string, size_t> forste;
    // Counts list places passed, not names held: empty places, the attribute left out and repeated
    // names count too.
    size_t tatt = 0;
};

// Defined here because Tabell is a complete type only in this source file; the header merely
// declares it.
void GmlNavneoppslag::TabellSletter::operator()(Tabell* t) const
{
    delete t;
}

// Both ways give the first match in list order. The table is only a shortcut: a place found in it
// is checked against the attribute standing there now before it is returned.
GmlEgenskap* GmlNavneoppslag::Finn(const std::vector<std::unique_ptr<GmlEgenskap>>& liste, std::u16string_view navn,
                                   std::u16string_view navnerom, const GmlEgenskap* utenom) const
{
    const auto skann = [&]() -> GmlEgenskap* {
        for (const auto& e : liste)
            if (e && e.get() != utenom && sammeNavn(*e, navn, navnerom))
                return e.get();
        return nullptr;
    };
    if (liste.size() <= GML_KORT_LISTE)
        return skann();
    // A list shorter than what the table has taken in has been cut, so its places no longer hold.
    // A list emptied and filled past the old count does not show here, which is why owners call
    // Tom when they clear one.
    if (!tabell_ || tabell_->tatt > liste.size())
        tabell_.reset(new Tabell);
    Tabell& t = *tabell_;
    // Only what was added since the last call is hashed: with 20 in the list and tatt at 19, just
    // place 19. try_emplace leaves a place already kept, so the first of two equal names stays.
    for (; t.tatt < liste.size(); ++t.tatt)
        if (const GmlEgenskap* e = liste[t.tatt].get(); e && e != utenom)
            t.forste.try_emplace(navneNokkel(e->navn, e->navnerom), t.tatt);
    std::u16string k = navneNokkel(navn, navnerom);
    const auto it = t.forste.find(k);
    if (it == t.forste.end())
        return nullptr;
    GmlEgenskap* e = liste[it->second].get();
    if (e && e != utenom && sammeNavn(*e, navn, navnerom))
        return e;
    // Renamed since (a geometry's property) or the one left out: the list
    // says which is first now.
    e = skann();
    // The entry is moved to the place the scan found, so the next search for this name is answered
    // by the table again.
    if (e)
        it->second = static_cast<size_t>(std::find_if(liste.begin(), liste.end(),
                                                      [&](const auto& x) { return x.get() == e; }) -
                                         liste.begin());
    else
        t.forste.erase(it);
    return e;
}

void GmlEgenskap::Tom(int32_t nyttNivaa, std::u16string_view nyttNavn)
{
    // Field by field: an attribute is made again for nearly every element.
    nivaa = nyttNivaa;
    navn.assign(nyttNavn);
    verdi.clear();
    navnerom.clear();
    zozoNavn.clear();
    under.clear();
    // The table's places belong to the children just dropped.
    underOppslag_.Tom();
    forelder = nullptr;
    geometri = nullptr;
    harVerdi = iBruk = lukket = kompleks = fraSkjema = friStruktur = erGeometri = false;
    verditype = GML_VERDI_TEKST;
    rolle = GML_ROLLE_INGEN;
    tekstFra = tekstTil = elementFra = -1;
}

GmlEgenskap::~GmlEgenskap()
{
    // The attributes nest as deep as the document's elements: the tree goes
    // as a list of attributes that hold none.
    if (under.empty())
        return;
    std::vector<std::unique_ptr<GmlEgenskap>> ut;
    // When ut goes at the end of the destructor, each attribute in it has an empty list and
    // returns at the test above, so the calls never nest deeper than one level.
    TaUtUnder(ut);
}

// Goes breadth first, with ut itself as the queue: a holding b and c, and b holding d, gives b, c,
// d. Entries already in ut are left alone, since i starts after them.
void GmlEgenskap::TaUtUnder(std::vector<std::unique_ptr<GmlEgenskap>>& ut)
{
    size_t i = ut.size();
    for (auto& u : under)
        ut.push_back(std::move(u));
    under.clear();
    underOppslag_.Tom();
    for (; i < ut.size(); ++i) {
        // A plain pointer to the attribute, not a reference into ut: the push_back below may move
        // the vector's storage, but not the attributes.
        GmlEgenskap* e = ut[i].get();
        for (auto& u : e->under)
            ut.push_back(std::move(u));
        e->under.clear();
        e->underOppslag_.Tom();
    }
}

// Renumbers the whole subtree: an attribute with children put under level 3 becomes 4 and its
// children 5. The pointer returned stays good as the list grows, for the list holds pointers.
GmlEgenskap* GmlEgenskap::LeggTilUnder(std::unique_ptr<GmlEgenskap> e)
{
    e->forelder = this;
    e->SettNivaa(nivaa + 1);
    under.push_back(std::move(e));
    return under.back().get();
}

GmlEgenskap* GmlEgenskap::FinnUnder(std::u16string_view lokaltNavn, std::u16string_view ns) const
{
    return underOppslag_.Finn(under, lokaltNavn, ns, nullptr);
}

std::unique_ptr<GmlEgenskap> GmlEgenskap::Kopier() const
{
    // What is not copied here keeps a new attribute's defaults: value, in-use mark, role, geometry
    // and document offsets belong to one element, not to the template.
    auto kopi = [](const GmlEgenskap& e) {
        auto k = std::make_unique<GmlEgenskap>(e.nivaa, e.navn);
        k->navnerom = e.navnerom;
        k->verditype = e.verditype;
        k->kompleks = e.kompleks;
        k->fraSkjema = e.fraSkjema;
        k->friStruktur = e.friStruktur;
        k->zozoNavn = e.zozoNavn;
        return k;
    };
    std::unique_ptr<GmlEgenskap> rot = kopi(*this);
    if (under.empty())
        return rot;
    // The templates nest as deep as the schema's types: copied without a
    // frame a level.
    std::vector<std::pair<const GmlEgenskap*, GmlEgenskap*>> stabel{{this, rot.get()}};
    while (!stabel.empty()) {
        // Taken as a copy, since pop_back ends the life of the stack's own pair.
        const auto [fra, til] = stabel.back();
        stabel.pop_back();
        til->under.reserve(fra->under.size());
        for (const auto& u : fra->under) {
            auto k = kopi(*u);
            k->forelder = til;
            til->under.push_back(std::move(k));
            stabel.emplace_back(u.get(), til->under.back().get());
        }
    }
    return rot;
}

// Stops at the first attribute already marked, so it relies on that one's parents being marked
// too. An attribute marked before it is hung under an unmarked parent does not pass the mark up by
// a later call.
void GmlEgenskap::SettIBruk()
{
    for (GmlEgenskap* e = this; e && !e->iBruk; e = e->forelder)
        e->iBruk = true;
}

void GmlEgenskap::SettNivaa(int32_t n)
{
    nivaa = n;
    if (under.empty())
        return;
    std::vector<GmlEgenskap*> stabel{this};
    while (!stabel.empty()) {
        GmlEgenskap* e = stabel.back();
        stabel.pop_back();
        for (auto& u : e->under) {
            u->nivaa = e->nivaa + 1;
            stabel.push_back(u.get());
        }
    }
}

GmlGruppe::GmlGruppe()
{
    // Room for the usual few properties at once.
    egenskaper.reserve(8);
}

// The attributes and geometries still in the lists are destroyed here, so the pointers into them
// are set to null as well. lager is also dropped and must be set again before NyGeometri can draw
// on it.
void GmlGruppe::Tom()
{
    // Field by field, so that the lists keep their room.
    gruppetype = L_OBJEKT;
    snr = 0;
    gmlId.clear();
    egenskaper.clear();
    oppslag_.Tom();
    geometrier.clear();
    objtype = punktEgenskap = flateEgenskap = nullptr;
    punktGeo = flateGeo = nullptr;
    start = slutt = -1;
    utenMedlem = false;
    dybde = 0;
    iRot = false;
    egenskapPlasser.clear();
    lager = nullptr;
}

// Unlike LeggTilUnder this leaves the level as it is; the caller makes the attribute with the
// right one.
GmlEgenskap* GmlGruppe::LeggTil(std::unique_ptr<GmlEgenskap> e)
{
    e->forelder = nullptr;
    egenskaper.push_back(std::move(e));
    return egenskaper.back().get();
}

GmlEgenskap* GmlGruppe::FinnEgenskap(std::u16string_view lokaltNavn, std::u16string_view ns) const
{
    // objtype is left out, so an element with the same name as the object type attribute is not
    // taken for it.
    return oppslag_.Finn(egenskaper, lokaltNavn, ns, objtype);
}

// The group owns the geometry whether it comes from lager or is new; the pointer returned holds
// until the group lets it go.
GmlGeometri* GmlGruppe::NyGeometri(int32_t type, std::u16string_view id)
{
    geometrier.push_back(lager ? lager->NyGeometri(type, id) : std::make_unique<GmlGeometri>(type, id));
    return geometrier.back().get();
}

int16_t GmlGruppe::TypeFraGeometri(int32_t geoType)
{
    // Rings and single elements give a plain object. A multi-curve has no case of its own and
    // gives -1, like an unknown type.
    switch (geoType) {
    case GML_GEO_MULTIFLATE: return L_MULTIFLATE;
    case GML_GEO_FLATE: return L_FLATE;
    case GML_GEO_RING:
    case GML_GEO_ELEMENT: return L_OBJEKT;
    case GML_GEO_TRASE: return L_TRASE;
    case GML_GEO_KURVE: return L_KURVE;
    case GML_GEO_BUE: return L_BUEP;
    case GML_GEO_SIRKEL: return L_SIRKELP;
    case GML_GEO_PUNKT: return L_PUNKT;
    case GML_GEO_SVERM: return L_SVERM;
    default: return -1;
    }
}

GmlMalKilde::~GmlMalKilde() = default;

bool GmlLesHode::HarNavnerom(std::u16string_view uri) const
{
    for (const auto& [p, u] : navnerom)
        if (u == uri)
            return true;
    return false;
}

void GmlLesHode::LeggTilNavnerom(std::u16string_view prefiks, std::u16string_view uri)
{
    // The first prefix of a URI is the one kept; a later prefix for the same URI is not recorded.
    if (prefiks.empty() || uri.empty() || HarNavnerom(uri))
        return;
    navnerom.emplace_back(prefiks, uri);
}

// The document's namespaces and standardNavnerom must be set first, for fortsetter decides by
// them. Blank text has no words, adds nothing and gives true.
bool GmlLesHode::LeggTilSkjemaplasseringer(std::u16string_view tekst, std::u16string* hvorfor)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    // The words, where each stands in the text.
    std::vector<std::pair<size_t, size_t>> ord;
    for (size_t i = 0; i < tekst.size();) {
        while (i < tekst.size() && blank(tekst[i]))
            ++i;
        const size_t a = i;
        while (i < tekst.size() && !blank(tekst[i]))
            ++i;
        if (i > a)
            ord.emplace_back(a, i);
    }
    const auto ordet = [&](size_t k) { return tekst.substr(ord[k].first, ord[k].second - ord[k].first); };
    // A word where a namespace should stand goes on with the location
    // before it only when it plainly is a piece of a URL a blank cut: a
    // query's piece (one of ?&=,;), a type's name (ms:vei2, what stands
    // before its ':' one of the document's prefixes), or what follows a
    // comma or semicolon that ends the location. Any other word begins a
    // pair, whatever form its namespace has (http, https, urn:, a bare word,
    // a relative path); a namespace the document declares always does.
    const auto fortsetter = [&](size_t k) {
        const std::u16string_view w = ordet(k);
        if (w == standardNavnerom || HarNavnerom(w))
            return false;
        if (w.find_first_of(u"?&=,;") != std::u16string_view::npos)
            return true;
        // k is at least 2 here and no word is empty, so there is a word before this one and it has
        // a last character.
        const std::u16string_view foran = ordet(k - 1);
        if (foran.back() == u',' || foran.back() == u';')
            return true;
        const size_t kolon = w.find(u':');
        return kolon != std::u16string_view::npos &&
               std::any_of(navnerom.begin(), navnerom.end(), [&](const auto& n) { return n.first == w.substr(0, kolon); });
    };
    for (size_t k = 0; k < ord.size();) {
        const std::u16string_view ns = ordet(k);
        if (k + 1 >= ord.size()) {
            if (hvorfor)
                *hvorfor = UT_Fmt(u"navnerommet %s har ingen plassering etter seg (xsi:schemaLocation er par av "
                                  u"navnerom og plassering)",
                                  ns);
            return false;
        }
        // The location, with the words after it that cannot begin a pair.
        size_t slutt = k + 2;
        while (slutt < ord.size() && fortsetter(slutt))
            ++slutt;
        // Cut from the text itself, so the blanks inside a location stay as written. With ms a
        // declared prefix, "urn:a x?T=ms:v1, ms:v2 urn:b b.xsd" gives urn:a the location
        // "x?T=ms:v1, ms:v2", and urn:b gets b.xsd.
        skjema.emplace_back(ns, tekst.substr(ord[k + 1].first, ord[slutt - 1].second - ord[k + 1].first));
        k = slutt;
    }
    return true;
}

// The lines use ten fixed names and one for each prefix, which is the bound MestNavn gives;
// another fixed name here must raise its 10.
std::vector<std::u16string> GmlLesHode::Linjer() const
{
    auto sitat = [](const std::u16string& s) { return u"\"" + s + u"\""; };
    std::vector<std::u16string> l;
    l.push_back(u"..XML");
    l.push_back(u"...xmlns");
    for (const auto& [p, u] : navnerom)
        l.push_back(u"...." + p + u" " + u);
    l.push_back(u"...schemaLocation");
    for (const auto& [ns, xsd] : skjema) {
        l.push_back(u"....SKJEMA");
        l.push_back(u".....NS " + sitat(ns));
        l.push_back(u".....XSD " + sitat(xsd));
    }
    auto verdi = [&](const char16_t* navn, const std::u16string& v) {
        std::u16string s = navn;
        // An empty value leaves the name alone, without a blank after it.
        if (!v.empty())
            s += u" " + v;
        l.push_back(s);
    };
    verdi(u"...DATASETT-TYPE", datasettType);
    verdi(u"...TYPENAVN", typenavn ? u"1" : u"0");
    verdi(u"...NAVNEROM", standardNavnerom);
    verdi(u"...HELEIDGEO", helEidGeo ? u"1" : u"0");
    return l;
}

void GmlKildeposisjoner::Husk(int32_t gruppe, int64_t start, int64_t slutt)
{
    poster_.push_back(Post{gruppe, start, slutt});
}

std::vector<GmlKildeposisjoner::Post> GmlKildeposisjoner::Ordnet() const
{
    std::vector<Post> p = poster_;
    GmlOrdneEtterNummer(p, [](const Post& e) { return e.gruppe; });
    return p;
}

std::map<int32_t, std::pair<int64_t, int64_t>> GmlKildeposisjoner::Poster() const
{
    std::map<int32_t, std::pair<int64_t, int64_t>> m;
    // emplace does not overwrite: if a number came twice from Ordnet, its first record would stay.
    for (const Post& p : Ordnet())
        m.emplace(p.gruppe, std::pair<int64_t, int64_t>{p.start, p.slutt});
    return m;
}

bool GmlKildeposisjoner::Skriv(const std::u16string& sti, int16_t* feil) const
{
    GmlNySidefil fil(sti);
    int16_t f = static_cast<int16_t>(fil.Feil());
    bool ok = fil.Strom() != nullptr;
    if (ok) {
        const std::vector<Post> ordnet = Ordnet();
        std::vector<uint8_t> buf;
        buf.reserve(ordnet.size() * 24);
        for (const Post& p : ordnet) {
            // The number takes bytes 0 to 3, start 8 to 15 and slutt 16 to 23; bytes 4 to 7 stay
            // zero.
            uint8_t post[24] = {};
            LC_PutI32(post, p.gruppe);
            LC_PutI64(post + 8, p.start);
            LC_PutI64(post + 16, p.slutt);
            buf.insert(buf.end(), post, post + 24);
        }
        // With no records nothing is written, but Fullfor is still called.
        ok = buf.empty() || std::fwrite(buf.data(), 1, buf.size(), fil.Strom()) == buf.size();
        // errno is read at once, before another call can change it.
        if (!ok)
            f = static_cast<int16_t>(errno);
        if (ok && !fil.Fullfor()) {
            ok = false;
            f = static_cast<int16_t>(fil.Feil());
        }
    }
    // Set on success too, then with the code fil gave when it was opened.
    if (feil)
        *feil = f;
    return ok;
}
