/*
 * Indexes the groups of the definition files by name and answers look-ups by reading the group at
 * the indexed place. The three build functions walk the open streams and store key, stream and
 * position, sorted by key; qc_finnDefinisjon finds an entry and reads its group, and the syntax
 * and object look-ups parse what it returns. All state lies in function-local statics shared by
 * these functions. The remembered answers point into the indexes, so building or freeing one index
 * forgets them all and raises the generation count. An index must be built before its names can be
 * found, and its streams must stay open while it is used.
 */
#include "PV_Indeks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

#include "Folders.h"
#include "PV_Definisjon.h"
#include "PV_Kjoring.h"
#include "PV_Syntaks.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace pruvik {

namespace {

// Entries in syntaks may point to the stream in defSyn, so the two must be dropped together.
struct Indekser {
    std::vector<IndeksPost> kode, syntaks, objekt;
    Strom defSyn;
    // Empty while there is no temporary file to remove.
    std::filesystem::path defSynNavn;
    int16_t flerfoldighet = 0;
};

Indekser& ix() {
    static Indekser i;
    return i;
}

// The entries found for names, by kind, occurrence and name: group after
// group looks up the same element names.
struct FunnetNokkel {
    int type;
    int forekomst;
    std::u16string navn;
    // The map needs this to tell apart names whose hashes meet; all three members take part.
    bool operator==(const FunnetNokkel&) const = default;
};
struct FunnetHash {
    size_t operator()(const FunnetNokkel& n) const {
        // The occurrences asked for in this code are 1 and 999, so the kinds do not overlap: kind
        // 2 gives 2001 and 2999, kind 3 gives 3001 and 3999.
        return std::hash<std::u16string>()(n.navn) * 31 + static_cast<size_t>(n.type * 1000 + n.forekomst);
    }
};
// The pointers go into the index vectors and hold only until one of them changes. A null pointer
// is a remembered miss.
std::unordered_map<FunnetNokkel, const IndeksPost*, FunnetHash>& funnet() {
    static std::unordered_map<FunnetNokkel, const IndeksPost*, FunnetHash> f;
    return f;
}

// Groups of the definition files as read once, by stream and place: group
// after group of the data looks up the same few definitions.
struct Lest {
    std::u16string nokkelord;
    TokenListe liste;
};
struct StedHash {
    size_t operator()(const std::pair<const TekstStrom*, int64_t>& s) const {
        return std::hash<const void*>()(s.first) ^ std::hash<int64_t>()(s.second) * 31;
    }
};
using Lesekopier = std::unordered_map<std::pair<const TekstStrom*, int64_t>, std::vector<Lest>, StedHash>;
// One place can hold several readings, one per keyword it was read with.
Lesekopier& lest() {
    static Lesekopier l;
    return l;
}

// The syntax definitions by element name; none for a name without one.
std::unordered_map<std::u16string, std::optional<Syntaksdef>>& syntaksdefer() {
    static std::unordered_map<std::u16string, std::optional<Syntaksdef>> d;
    return d;
}

// The object definitions as read, by name, with the multiplicity flag that
// their reading set (-1 when it set none).
struct LestDefinisjon {
    int16_t resultat = 0;
    Objektdefinisjon def;
    int16_t flerfoldighet = -1;
};
std::unordered_map<std::u16string, LestDefinisjon>& objektdefinisjoner() {
    static std::unordered_map<std::u16string, LestDefinisjon> d;
    return d;
}

// Only counts upwards; nullstillIndekser does not set it back, so an answer from before a reset
// cannot pass for a current one.
uint64_t& generasjon() {
    static uint64_t g = 0;
    return g;
}

// The remembered look-ups go with the indexes they were made in.
void glemLest() {
    // SistSpurt objects lie outside these maps and cannot be cleared from here; the raised count
    // makes them drop their pointers at the next question.
    ++generasjon();
    lest().clear();
    funnet().clear();
    syntaksdefer().clear();
    objektdefinisjoner().clear();
}

// Anything but code and syntax gives the object index, so callers that must refuse other kinds
// check before they call.
std::vector<IndeksPost>& tabell(int type) {
    switch (type) {
    case IX_KODE: return ix().kode;
    case IX_SYNTAKS: return ix().syntaks;
    default: return ix().objekt;
    }
}

// Makes "..NAVN" and "NAVN" the same key. The result is a view into the caller's text, and is
// empty for a name of dots alone.
std::u16string_view utenPunkter(std::u16string_view t) {
    while (!t.empty() && t.front() == u'.')
        t.remove_prefix(1);
    return t;
}

std::u16string storeBokstaver(std::u16string_view t) {
    std::u16string s(t);
    qc_nasjonaleTegn(s);
    return qc_versaler(s);
}

void reserverSteg(std::vector<IndeksPost>& v) {
    // Grown 128 entries at a time.
    if (v.size() == v.capacity())
        v.reserve(v.capacity() + 128);
}

// The groups of one file with the keyword, keyed by the element's first
// value or, without one, by the group's second token.
void leggTilFil(std::vector<IndeksPost>& v, TekstStrom& s, std::u16string_view nokkelord,
                std::u16string_view nokkelElement) {
    qc_stromNullstill(s);
    for (;;) {
        TokenListe liste;
        int64_t pos = 0;
        // The search ends at the first group that cannot be found; a group without a usable key is
        // only passed over.
        if (!qc_finnGruppe(s, nokkelord, liste, pos))
            break;
        std::u16string nokkel;
        if (!nokkelElement.empty()) {
            auto v1 = qc_elementVerdi(liste, nokkelElement, 1);
            if (!v1)
                continue;
            nokkel = *v1;
        } else {
            if (liste.size() < 2)
                continue;
            nokkel = liste[1];
        }
        reserverSteg(v);
        // Only the place is kept, not the group's text, and the stream is not owned. The dots are
        // removed here because finnIndeks removes them from the name it seeks.
        v.push_back({std::u16string(utenPunkter(nokkel)), &s, pos});
    }
}

// Equal keys keep the order in which they were added, which decides what the first and the last
// occurrence mean in finnIndeks.
void sorter(std::vector<IndeksPost>& v) { std::stable_sort(v.begin(), v.end(), nokkelMindre); }

// The entry of a name: exact by halving the range, else by upper case.
const IndeksPost* finnIndeks(const std::vector<IndeksPost>& v, std::u16string_view navn, int forekomst) {
    const std::u16string nokkel(utenPunkter(navn));
    auto it = std::lower_bound(v.begin(), v.end(), nokkel,
                               [](const IndeksPost& p, const std::u16string& k) { return p.nokkel < k; });
    bool eksakt = it != v.end() && it->nokkel == nokkel;
    const std::u16string stor = storeBokstaver(nokkel);
    if (!eksakt) {
        it = std::find_if(v.begin(), v.end(),
                          [&stor](const IndeksPost& p) { return storeBokstaver(p.nokkel) == stor; });
        if (it == v.end())
            return nullptr;
    }
    // 999 asks for the last neighbour that is equal, also apart from case; other numbers give the
    // first hit. With the keys VEG, VEG, Veg, a search for VEG gives the first entry for 1 and Veg
    // for 999.
    if (forekomst == 999)
        while (it + 1 != v.end() &&
               ((it + 1)->nokkel == it->nokkel || storeBokstaver((it + 1)->nokkel) == stor))
            ++it;
    return &*it;
}

const IndeksPost* finn(int type, std::u16string_view navn, int forekomst) {
    FunnetNokkel n{type, forekomst, std::u16string(navn)};
    auto it = funnet().find(n);
    // Misses are stored too, so an unknown name costs the search through the whole index only
    // once.
    if (it == funnet().end())
        it = funnet().emplace(std::move(n), finnIndeks(tabell(type), navn, forekomst)).first;
    return it->second;
}

// "DEF.SYN": the ZOZO file's own .DEF groups after its head, as a syntax file.
int16_t lagDefSyn() {
    auto& i = ix();
    // Without a ZOZO stream there is nothing to write, which is no failure.
    TekstStrom* zozo = filKjoring().strom.get();
    if (!zozo)
        return 0;
    // The shared group reader is turned to the ZOZO file and is left there, moved past the groups
    // read here.
    settGruppeStrom(zozo);
    std::FILE* f = nullptr;
    int16_t r = qc_startGrupper();
    while (r >= 0 && !gruppe().tokens.empty()) {
        r = qc_lesGruppeTekst();
        if (r == 2)
            continue;
        // Ends at the first group of another type, so only .DEF groups ahead of the other data are
        // taken.
        if (r < 0 || gruppe().tokens.empty() || gruppe().type != GT_DEF)
            break;
        // Made at the first .DEF group; a file without such groups leaves f null and gives 0 with
        // no DEF.SYN.
        if (!f) {
            // A private file, not one in whatever the current folder is.
            try {
                f = plat::openTempFile(plat::tempRoot(), "DEF", ".SYN", i.defSynNavn);
            } catch (const std::exception&) {
                f = nullptr;
            }
            if (!f) {
                if (tilstand().meldinger)
                    sendMelding(u"Får ikke åpnet filen DEF.SYN. Rett opp filhodet etter benyttet standard.",
                                MT_INFO);
                return -1;
            }
        }
        // Lays the group out again with one dotted element per line: the tokens .DEF ..A T5 ..B H3
        // become the lines ".DEF", "..A T5" and "..B H3". Tokens before the first dotted one are
        // left out.
        std::string ut = ".DEF\n";
        bool linje = false;
        for (size_t t = 1; t < gruppe().tokens.size(); ++t) {
            const auto& tok = gruppe().tokens[t];
            if (tok.starts_with(u'.')) {
                if (linje)
                    ut += '\n';
                linje = true;
            } else if (!linje) {
                continue;
            } else {
                ut += ' ';
            }
            // One byte per character: codes below 256 keep their value, others become "?".
            for (char16_t c : tok)
                ut += c < 256 ? static_cast<char>(c) : '?';
        }
        if (linje)
            ut += '\n';
        std::fwrite(ut.data(), 1, ut.size(), f);
    }
    if (!f)
        return 0;
    // Closed before it is opened again by name, so that buffered text has reached the file.
    std::fclose(f);
    i.defSyn = qc_stromAapne(UT_FraPath(i.defSynNavn));
    if (!i.defSyn) {
        if (tilstand().meldinger)
            sendMelding(u"Får ikke åpnet filen DEF.SYN", MT_INFO);
        return -1;
    }
    return 0;
}

} // namespace

bool nokkelMindre(const IndeksPost& a, const IndeksPost& b) { return a.nokkel < b.nokkel; }

const std::vector<IndeksPost>& indeks(int type) { return tabell(type); }

// The remembered pointers go first, then the stream, then the file, since some platforms refuse to
// remove an open file. A failed removal is ignored, and the last assignment also zeroes the
// multiplicity flag.
void nullstillIndekser() {
    glemLest();
    auto& i = ix();
    i.defSyn.reset();
    if (!i.defSynNavn.empty()) {
        std::error_code ec;
        std::filesystem::remove(i.defSynNavn, ec);
    }
    i = Indekser{};
}

int16_t byggKodeIndeks() {
    glemLest();
    auto& v = ix().kode;
    v.clear();
    auto& strommer = definisjonsfiler().kodeStrom;
    // The files are taken last to first. With the stable sort, the first of several equal keys
    // thus comes from the last file in the list and occurrence 999 from the first.
    for (auto it = strommer.rbegin(); it != strommer.rend(); ++it)
        leggTilFil(v, **it, u".KODE", {});
    sorter(v);
    return 0;
}

int16_t byggSyntaksIndeks() {
    glemLest();
    auto& i = ix();
    i.syntaks.clear();
    // A failure here leaves the syntax index empty, and the definition files are not read.
    if (int16_t r = lagDefSyn(); r < 0)
        return r;
    // Added ahead of the definition files, so for equal keys occurrence 1 gives the ZOZO file's
    // own definition and 999 one from the definition files.
    if (i.defSyn)
        leggTilFil(i.syntaks, *i.defSyn, u".DEF", {});
    auto& strommer = definisjonsfiler().syntaksStrom;
    for (auto it = strommer.rbegin(); it != strommer.rend(); ++it)
        leggTilFil(i.syntaks, **it, u".DEF", {});
    rapport(u"\n");
    sorter(i.syntaks);
    const auto& v = i.syntaks;
    // Equal keys lie side by side after the sort, so each run is counted once: for A B B B C, a =
    // 1 and b = 4 report B as defined 3 times. Names that differ in case count as different.
    for (size_t a = 0; a < v.size();) {
        size_t b = a + 1;
        while (b < v.size() && v[b].nokkel == v[a].nokkel)
            ++b;
        if (b - a > 1)
            rapport(u"    %s er definert %d ganger.\n", v[a].nokkel, static_cast<int>(b - a));
        a = b;
    }
    rapport(u"\n");
    return 0;
}

int16_t byggObjektIndeks() {
    glemLest();
    auto& v = ix().objekt;
    v.clear();
    auto& strommer = definisjonsfiler().objektStrom;
    // Groups without a ..TYPENAVN value get no entry and cannot be found by name.
    for (auto it = strommer.rbegin(); it != strommer.rend(); ++it)
        leggTilFil(v, **it, u".OBJEKTTYPE", u"..TYPENAVN");
    sorter(v);
    return 0;
}

void frigiKodeIndeks() {
    ix().kode = {};
    // Must follow at once, as remembered look-ups still point to the entries just freed.
    glemLest();
}

void frigiSyntaksIndeks() {
    glemLest();
    auto& i = ix();
    i.syntaks = {};
    i.defSyn.reset();
    if (!i.defSynNavn.empty()) {
        std::error_code ec;
        std::filesystem::remove(i.defSynNavn, ec);
        // Cleared so that a later release or reset does not try to remove the file again.
        i.defSynNavn.clear();
    }
}

void frigiObjektIndeks() {
    ix().objekt = {};
    glemLest();
}

// The list is a copy that the caller may change. A group that reads as empty gives -1, and that
// result is remembered like a good one.
int16_t qc_finnDefinisjon(int type, TokenListe& liste, std::u16string_view nokkelord,
                          std::u16string_view navn, int forekomst) {
    if (type < IX_KODE || type > IX_OBJEKT)
        return 0;
    // A name of dots alone counts as no name, so it gives -1 and not 0.
    if (utenPunkter(navn).empty())
        return -1;
    const IndeksPost* p = finn(type, navn, forekomst);
    if (!p)
        return 0;
    std::vector<Lest>& her = lest()[{p->strom, p->posisjon}];
    auto it = std::find_if(her.begin(), her.end(), [&](const Lest& l) { return l.nokkelord == nokkelord; });
    if (it == her.end()) {
        Lest l{std::u16string(nokkelord), {}};
        // The stream may stand anywhere after earlier reads, so the place is set before each
        // reading.
        qc_stromSettPos(*p->strom, p->posisjon);
        int64_t pos = 0;
        qc_finnGruppe(*p->strom, nokkelord, l.liste, pos);
        her.push_back(std::move(l));
        it = her.end() - 1;
    }
    liste = it->liste;
    return liste.empty() ? -1 : 1;
}

// Asks the short list first and the map after it. The stored pointers stay good while the map
// grows, since unordered_map does not move its elements; a remembered null also counts as an
// answer.
const Syntaksdef* qc_syntaksdef(std::u16string_view navn) {
    static SistSpurt<Syntaksdef> sist;
    const Syntaksdef* def = nullptr;
    if (sist.finn(navn, def))
        return def;
    def = qc_syntaksdefIKart(navn);
    sist.husk(navn, def);
    return def;
}

const Syntaksdef* qc_syntaksdefIKart(std::u16string_view navn) {
    auto& d = syntaksdefer();
    // The name looked up in a kept room: nearly every element of every group asks.
    static std::u16string nokkel;
    nokkel.assign(navn);
    auto it = d.find(nokkel);
    if (it == d.end()) {
        std::optional<Syntaksdef> s;
        TokenListe def;
        // With 999 the last of several equal definitions is used.
        if (qc_finnDefinisjon(IX_SYNTAKS, def, u".DEF", navn, 999) == 1) {
            s.emplace();
            qc_verdiTyper(def, navn, s->typer);
            // A definition found under another spelling still gives the first line's types.
            if (s->typer.empty() && def.size() > 1)
                qc_verdiTyper(def, def[1], s->typer);
            // Moved only now, because the value types above are read from it.
            s->def = std::move(def);
        }
        // An empty optional is stored for a name without a definition, so it is not sought again.
        it = d.emplace(std::u16string(navn), std::move(s)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Fills the mutable map in the definition, so the pointer returned lives as long as the definition
// does. An element not found is remembered as empty.
const TokenListe* qc_underTyper(const Syntaksdef& def, std::u16string_view navn) {
    auto it = def.under.find(std::u16string(navn));
    if (it == def.under.end()) {
        std::optional<TokenListe> t;
        TokenListe typer;
        if (qc_verdiTyper(def.def, navn, typer) == 1)
            t = std::move(typer);
        it = def.under.emplace(std::u16string(navn), std::move(t)).first;
    }
    return it->second ? &*it->second : nullptr;
}

uint64_t qc_indeksGenerasjon() { return generasjon(); }

// Answers from the index alone without reading the group; object types give 0.
int16_t qc_kjentNavn(int type, std::u16string_view navn) {
    if (type != IX_KODE && type != IX_SYNTAKS)
        return 0;
    return finn(type, navn, 1) ? 1 : 0;
}

int16_t qc_flerfoldighet() { return ix().flerfoldighet; }

namespace {

// Goes through the group's tokens once, with i moved on by each value taken. A property line that
// ends too early stops the walk: that property is dropped, what was read before it is kept, and
// the result is still 1.
int16_t lesObjektdefinisjon(std::u16string_view navn, Objektdefinisjon& def) {
    TokenListe t;
    const int16_t r = qc_finnDefinisjon(IX_OBJEKT, t, u".OBJEKTTYPE", navn, 1);
    if (r <= 0)
        return r;
    // The text between the first two quotes; the whole text without a quote, and all after the
    // first when there is no second.
    auto mellomSitat = [](const std::u16string& s) {
        auto a = s.find(u'"');
        if (a == std::u16string::npos)
            return s;
        auto b = s.find(u'"', a + 1);
        return s.substr(a + 1, b == std::u16string::npos ? std::u16string::npos : b - a - 1);
    };
    // The values after element i, up to the next token that begins with ".".
    auto verdier = [&t](size_t& i) {
        std::u16string ut;
        while (i + 1 < t.size() && !t[i + 1].starts_with(u'.')) {
            // Holds the text to 2047 characters. A value that does not fit is left out, but i
            // still passes it, so the outer loop goes on at the next dotted token.
            if (ut.size() + t[i + 1].size() + 1 <= 2047)
                ut += t[i + 1] + u" ";
            ++i;
        }
        return ut;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const std::u16string& e = t[i];
        auto neste = [&](std::u16string& ut) {
            if (i + 1 >= t.size())
                return false;
            ut = t[++i];
            return true;
        };
        if (e == u"..TYPENAVN") {
            std::u16string v;
            // The first ..TYPENAVN counts, while ..ALIASNAVN below replaces the name outright, so
            // an alias wins whichever comes first.
            if (neste(v) && def.navn.empty())
                def.navn = v;
        } else if (e == u"..KOMMENTAR") {
            std::u16string v;
            if (neste(v) && def.kommentar.empty())
                def.kommentar = mellomSitat(v);
        } else if (e == u"..FKB-DATA" || e == u"..PRODUKTSPEK") {
            std::u16string v;
            if (neste(v) && def.produkt.empty())
                def.produkt = v;
        } else if (e == u"..ALIASNAVN") {
            std::u16string v;
            if (neste(v))
                def.navn = v;
        } else if (e == u"..GEOMETRITYPE") {
            def.geometrityper = verdier(i);
            UT_TrimHoyre(def.geometrityper, u" ");
        } else if (e == u"..AVGRENSES_AV") {
            def.avgrensesAv = verdier(i);
            UT_TrimHoyre(def.avgrensesAv, u" ");
        } else if (e == u"..AVGRENSER") {
            def.avgrenser = verdier(i);
            UT_TrimHoyre(def.avgrenser, u" ");
        } else if (e == u"..INKLUDER") {
            // Unlike the lists above, this one keeps the blank after its last value.
            def.inkluder = verdier(i);
        } else if (e == u"..EGENSKAP") {
            Egenskapdef d;
            std::u16string ubrukt, navnTekst, a;
            if (!neste(d.etikett) || !neste(ubrukt) || !neste(navnTekst) || !neste(d.type) ||
                !neste(a))
                break;
            d.navn = mellomSitat(navnTekst);
            // Two layouts share the line: E or M is followed by operator, interval and standard
            // value; otherwise a minimum and a maximum come first and there is no standard value.
            if (a == u"E" || a == u"M") {
                ix().flerfoldighet = 0;
                d.f = a[0];
                std::u16string op;
                if (!neste(op) || !neste(d.intervall) || !neste(d.stdverdi))
                    break;
                // An operator longer than two characters is taken as none.
                d.op = op.size() <= 2 ? op : std::u16string();
            } else {
                ix().flerfoldighet = 1;
                int32_t n = 0;
                // "*" and text that is not a number both give a minimum of 0.
                d.min = a == u"*" ? 0 : (qc_lesHeltall(a, n) ? static_cast<int16_t>(n) : 0);
                std::u16string maks;
                if (!neste(maks))
                    break;
                // "1 E" gives 1 to 1 with f = E, "0 N" gives 0 to 99 with f = N, and "1 3" gives 1
                // to 3 with f blank.
                if (maks == u"E") {
                    d.max = 1;
                    d.f = u'E';
                } else if (maks == u"N") {
                    d.max = 99;
                    d.f = u'N';
                } else {
                    d.max = qc_lesHeltall(maks, n) ? static_cast<int16_t>(n) : 0;
                    d.f = u' ';
                }
                std::u16string op;
                if (!neste(op) || !neste(d.intervall))
                    break;
                d.op = op.size() <= 2 ? op : std::u16string();
            }
            def.egenskaper.push_back(std::move(d));
        }
    }
    return t.empty() ? 0 : 1;
}

} // namespace

const Objektdefinisjon& qc_objektdefinisjon(std::u16string_view navn, int16_t& resultat) {
    // Group after group asks for the same few definitions: each is read once
    // while the indexes stand, with the multiplicity flag its reading left.
    auto& lest = objektdefinisjoner();
    auto it = lest.find(std::u16string(navn));
    if (it == lest.end()) {
        LestDefinisjon l;
        const int16_t foer = ix().flerfoldighet;
        // -1 marks that no property line has set the flag. If it is still -1 after the reading,
        // the earlier value is put back: with 1 before and a definition without properties, the
        // flag is 1 again.
        ix().flerfoldighet = -1;
        l.resultat = lesObjektdefinisjon(navn, l.def);
        l.flerfoldighet = ix().flerfoldighet;
        ix().flerfoldighet = l.flerfoldighet < 0 ? foer : l.flerfoldighet;
        it = lest.emplace(std::u16string(navn), std::move(l)).first;
    } else if (it->second.flerfoldighet >= 0) {
        // Sets the flag as a fresh reading would, so qc_flerfoldighet does not depend on whether
        // the definition was remembered.
        ix().flerfoldighet = it->second.flerfoldighet;
    }
    resultat = it->second.resultat;
    // The reference holds until an index is built or freed. For an unknown name it is an empty
    // definition, so resultat must be looked at.
    return it->second.def;
}

// The copy replaces all of def, also when nothing is found, and outlives a change of the indexes.
int16_t qc_lesObjektdefinisjon(std::u16string_view navn, Objektdefinisjon& def) {
    int16_t resultat = 0;
    def = qc_objektdefinisjon(navn, resultat);
    return resultat;
}

} // namespace pruvik
