/*
 * Checks the groups of a file against the object definitions that their selections pick, and
 * writes report sections 5.1 to 5.5. byggObjekttyperOgUtvalg must run first, since without a
 * selection block a group gets no hit. The walk then calls start, gruppe and slutt of Objektgang:
 * for a group, the first selection names a definition, which is expanded with its includes, cached
 * and used for the element, point, geometry and boundary checks. Findings are registered under
 * check numbers 22 to 26 and read back when slutt writes the sections. State shared between the
 * steps lives in the one record that os() returns.
 */
#include "PV_Objektkontroll.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "CTirbo.h"
#include "LC_Typer.h"
#include "LC_Utvalg.h"
#include "PV_Bufferpunkter.h"
#include "PV_Definisjon.h"
#include "PV_DobbelGeometri.h"
#include "PV_Filbase.h"
#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Indeks.h"
#include "PV_Kjoring.h"
#include "PV_Kodeforklaring.h"
#include "PV_Meldingstabell.h"
#include "PV_Register.h"
#include "PV_Stadiegang.h"
#include "PV_Syntaks.h"
#include "PV_Syntakstre.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

// One row of the table in 5.1. An empty tilhorer is printed as "Ukjent" and sorts after the rows
// that have one.
struct Objekttype {
    std::u16string navn;
    std::u16string tilhorer;
    int32_t antall = 0;
};

// treff and kjenteNavn hold pointers to names, not copies, so each goes together with the address
// of the block that gave them, which is compared before the pointers are used.
struct Objektstadium {
    std::unique_ptr<LC_UTVALG_BLOKK> utvalg;
    // The block's answers kept by the values that its selections test.
    std::unique_ptr<LC_UtvalgSvar> svar;
    // Kept in the order the types first turn up; skriv51 sorts a copy.
    std::vector<Objekttype> typer;
    // ingenTilslag also counts groups whose selection names a definition that can't be read or
    // that has neither elements nor includes.
    int32_t ingenTilslag = 0, flereTilslag = 0;
    Objektdefinisjon def;          // the cached, expanded definition
    // def may be used as a cache only while this is set; a failed reading or expansion leaves it
    // false, so the next group tries again.
    bool harDef = false;
    int operatorMerknader = 0;     // lives as long as the library
    // The selections that pick the group read last, in their order.
    std::vector<const char16_t*> treff;
    // The reading number and the block that treff was found for; qc_gruppeUtvalg searches again
    // when either differs.
    uint64_t treffLesning = 0;
    const LC_UTVALG_BLOKK* treffBlokk = nullptr;
    // The selections found for each group of the file in the walk, by its
    // number, for the lists of rejected groups after it: where its names
    // begin in kjenteNavn (0 for none yet, else one past the place).
    std::vector<uint32_t> kjentFra;
    // Sixteen bits a group, which is why husk turns away lists of more than 65535 names.
    std::vector<uint16_t> kjentAntall;
    // The names of the groups end to end; kjentFra and kjentAntall cut out the part of one group.
    std::vector<const char16_t*> kjenteNavn;
    const LC_FILADM* kjentFil = nullptr;
    const LC_UTVALG_BLOKK* kjentBlokk = nullptr;
    // The definition's geometry types as words, and the list they came from.
    std::u16string geometriKilde;
    std::vector<std::u16string> geometriOrd;
    // Tells a list not split yet from one whose source text is empty.
    bool harGeometriOrd = false;
};

// One record for the whole process, made at the first call. The reference stays valid after
// nullstillObjektkontroll, which assigns new contents to the same object.
Objektstadium& os() {
    static Objektstadium o;
    return o;
}

// When off, the reject lists read each group again instead of using the kept selections; husk
// still keeps them.
bool& kjenteUtvalg() {
    static bool paa = true;
    return paa;
}

// The selections that pick the group in the buffer, as stepping through
// the block one call at a time gives them.
void utvalgAvBuffer(std::vector<const char16_t*>& ut) {
    ut.clear();
    auto& o = os();
    CTirbo* t = filbase();
    if (!t || !o.utvalg)
        return;
    LC_GinfoMinne minne(*t, o.svar.get());
    // status stands outside the loop because each call receives what the previous one left in it.
    // A null name ends the search.
    int16_t status = 1;
    while (const char16_t* navn = t->LC_GetGrUtvalg(o.utvalg.get(), -1, &status, nullptr, minne))
        ut.push_back(navn);
}

// The element nearest before i whose number of dots is not n ("" for none).
const Egenskapdef* forelder(const std::vector<Egenskapdef>& l, size_t i, int16_t n) {
    // The test comes before the decrement, so i = 0 ends the loop without the unsigned index being
    // used after it wraps. In the list ..A, ..B, ...C, ..D a call for ..D with n = 2 gives ...C,
    // and a call for ..B gives nullptr.
    while (i-- > 0)
        if (qc_nivaa(l[i].navn) != n)
            return &l[i];
    return nullptr;
}

// A missing element becomes an empty name, so two elements that both lack one compare as equal in
// passer.
std::u16string navnPaa(const Egenskapdef* e) { return e ? e->navn : std::u16string(); }

// Whether element j of the target is the place of element i of the source.
bool passer(const std::vector<Egenskapdef>& t, size_t j, const std::vector<Egenskapdef>& s, size_t i) {
    // The same name can occur in several places, so the surroundings decide too. A two-dot element
    // must follow the same nearest element of another level; a three-dot element must stand under
    // a two-dot element of the same name, which is itself placed alike. Other levels match by name
    // alone.
    if (t[j].navn != s[i].navn)
        return false;
    const int16_t n = qc_nivaa(s[i].navn);
    if (n == 2)
        return navnPaa(forelder(t, j, 2)) == navnPaa(forelder(s, i, 2));
    if (n == 3) {
        const Egenskapdef* pt = forelder(t, j, 3);
        const Egenskapdef* ps = forelder(s, i, 3);
        if (!pt || !ps || qc_nivaa(pt->navn) != 2 || qc_nivaa(ps->navn) != 2 || pt->navn != ps->navn)
            return false;
        // forelder returns addresses inside the vectors, so subtracting data() gives the parent's
        // index, from which the search goes on backwards.
        const size_t it = static_cast<size_t>(pt - t.data()), is = static_cast<size_t>(ps - s.data());
        return navnPaa(forelder(t, it, 2)) == navnPaa(forelder(s, is, 2));
    }
    return true;
}

// One definition merged into another: what the source gives replaces or
// joins the target's; its elements update their matches or are appended.
void flett(Objektdefinisjon& ut, const Objektdefinisjon& inn) {
    if (!inn.geometrityper.empty())
        ut.geometrityper = inn.geometrityper;
    // The lists are joined, not replaced: "A,B" in the target and "C" in the source give "A,B,C".
    // Duplicates stay, which does no harm to the lookup in avgrensningKontroll.
    if (!inn.avgrensesAv.empty())
        ut.avgrensesAv = ut.avgrensesAv.empty() ? inn.avgrensesAv : ut.avgrensesAv + u"," + inn.avgrensesAv;
    // These two are taken over even when empty, so the definition merged last decides them. In
    // ekspander that is the including definition itself.
    ut.avgrenser = inn.avgrenser;
    ut.navn = inn.navn;
    if (!inn.kommentar.empty())
        ut.kommentar = inn.kommentar;
    if (!inn.produkt.empty())
        ut.produkt = inn.produkt;
    if (!inn.inkluder.empty())
        ut.inkluder = inn.inkluder;
    // The index i goes to passer along with the whole source list, because an element's place is
    // read from the elements before it.
    for (size_t i = 0; i < inn.egenskaper.size(); ++i) {
        const Egenskapdef& e = inn.egenskaper[i];
        size_t j = 0;
        while (j < ut.egenskaper.size() && !passer(ut.egenskaper, j, inn.egenskaper, i))
            ++j;
        if (j == ut.egenskaper.size()) {
            // A new element goes to the end of the target, where later elements of the same source
            // are compared with it as well.
            ut.egenskaper.push_back(e);
            continue;
        }
        // A match keeps its place and name in the target, while its rule is replaced as a whole,
        // also by empty values.
        auto& m = ut.egenskaper[j];
        m.op = e.op;
        m.intervall = e.intervall;
        m.stdverdi = e.stdverdi;
        m.f = e.f;
        m.min = e.min;
        m.max = e.max;
    }
}

// Depth first: the includes are merged in their listed order, then the definition's own content on
// top, so the definition overrides what it includes. On -1 ut may be partly filled, and the caller
// must drop it.
int16_t ekspander(const Objektdefinisjon& def, Objektdefinisjon& ut, int dybde) {
    // Ends circular includes: a definition that includes itself reaches depth 33 and gives fatal
    // message 1014 instead of endless recursion.
    if (dybde > 32) {
        reisFatal(1014, def.navn.c_str());
        return -1;
    }
    for (const auto& navn : qc_ord(def.inkluder)) {
        Objektdefinisjon inkl;
        // One include that can't be read stops the whole expansion, and the message names the
        // definition that asked for it.
        if (qc_lesObjektdefinisjon(navn, inkl) != 1) {
            reisFatal(1014, def.navn.c_str());
            return -1;
        }
        if (ekspander(inkl, ut, dybde + 1) < 0)
            return -1;
    }
    flett(ut, def);
    return 0;
}

// With multiplicities a minimum other than 0 makes the element required. In the older form it is
// the default value that tells: "-1" or an empty text means not required here.
bool paakrevd(const Egenskapdef& e, bool ny) {
    return ny ? e.min != 0 : (!e.stdverdi.empty() && e.stdverdi != u"-1");
}

// The elements of the group against the definition, with required
// elements that the head gives; the multiplicity when asked for.
void elementKontroll(bool flerfold) {
    auto& o = os();
    const bool ny = qc_flerfoldighet() != 0;
    // One count for each element of the definition, in the same order. Both passes below work on
    // this vector, so elements from the group and from the head add up before the multiplicity is
    // judged.
    std::vector<int32_t> tall = qc_elementTall(o.def);
    // tokens[0] holds the group type, so the group's tokens go in with 1, while fraHode begins
    // with an element and goes in with 0.
    qc_sjekkElementer(gruppe().tokens, 1, o.def, tall, ny);
    // Required elements that the head gives count for every group.
    TokenListe fraHode;
    for (size_t r = 0; r < o.def.egenskaper.size(); ++r) {
        if (tall[r] != 0 || !paakrevd(o.def.egenskaper[r], ny))
            continue;
        const auto& navn = o.def.egenskaper[r].navn;
        // The first token in the head with the element's name is used; a null token marks the end
        // of the head.
        for (size_t h = 0; const std::u16string* t = qc_hodeToken(h); ++h) {
            if (std::u16string_view(*t) != navn)
                continue;
            fraHode.push_back(*t);
            // What follows the element up to the next two-dot token belongs to it. With ..A x ...B
            // y ..C in the head and ..A missing in the group, fraHode receives ..A x ...B y.
            for (size_t j = h + 1; const std::u16string* v = qc_hodeToken(j); ++j) {
                if (qc_nivaa(*v) == 2)
                    break;
                fraHode.push_back(*v);
            }
            break;
        }
    }
    if (!fraHode.empty())
        qc_sjekkElementer(fraHode, 0, o.def, tall, ny);
    // The element pass serves both 5.1 and 5.3, but the counts are judged only when 5.3 is asked
    // for.
    if (!flerfold)
        return;
    for (size_t r = 0; r < o.def.egenskaper.size(); ++r) {
        const auto& d = o.def.egenskaper[r];
        // Elements below the top level and those with a negative count are not judged here.
        if (tall[r] < 0 || qc_nivaa(d.navn) != 2)
            continue;
        const int32_t n = tall[r];
        // The order of the tests picks the message. With min 2 and max 3, a count of 4 gives 2105,
        // 0 gives 2000 and 1 gives 2106; if n < min were tested before n == 0, a missing element
        // would be reported as 2106.
        if (ny) {
            if (n > d.max)
                qc_registrerFeil(2105, d.navn, 24);
            else if (n == 0 && d.min > 0)
                qc_registrerFeil(2000, d.navn, 24);
            else if (n < d.min)
                qc_registrerFeil(2106, d.navn, 24);
        } else {
            // The older form has no min and max: an element marked E may occur once, and a default
            // of "-1" lets it be absent.
            if (n > 1 && d.f == u'E')
                qc_registrerFeil(2025, d.navn, 24);
            else if (n == 0 && d.stdverdi != u"-1")
                qc_registrerFeil(2000, d.navn, 24);
        }
    }
}

// The point-level rules: one element's value at each point through the
// element's tree, with the definition's record of that element. -1 when the
// element has no usable syntax definition.
template <class Verdi>
int16_t punktKontroll(std::u16string_view element, bool allePunkter, const Verdi& verdi, bool paakrevdSyntaks) {
    auto& o = os();
    // mal is the shared tree and is never written to; the values go into a copy.
    const Syntakstre* mal = qc_syntaksTre(element);
    if (!mal)
        return paakrevdSyntaks ? -1 : 0;
    const Egenskapdef* rec = nullptr;
    for (const auto& e : o.def.egenskaper)
        if (e.navn == element) {
            rec = &e;
            break;
        }
    // An element that the definition does not hold gives no message here.
    if (!rec)
        return 0;
    // The tree is copied at the first point with a value: most points have none.
    std::optional<Syntakstre> fersk;
    // Null until a point has a value; then it points either to the work tree that calls share or
    // to the copy in fersk, as qc_gjenbrukteTrer decides. The definition's rule is copied into its
    // first node once, not for each point.
    Syntakstre* tre = nullptr;
    const bool ny = qc_flerfoldighet() != 0;
    const auto& g = gruppe();
    // Points are numbered from 1. Without allePunkter a curve is looked at only at its ends: with
    // five points, 1 and 5.
    for (int32_t p = 1; p <= g.antallPunkter; ++p) {
        if (!allePunkter && g.type == GT_KURVE && p != 1 && p != g.antallPunkter)
            continue;
        const std::u16string v = verdi(p);
        // An empty text, "*" and "@" all count as no value at this point and give no message.
        if (v.empty() || v == u"*" || v == u"@")
            continue;
        if (!tre) {
            tre = qc_gjenbrukteTrer() ? &qc_arbeidstre(*mal) : &fersk.emplace(*mal);
            qc_kopierRegel(tre->front(), *rec, ny);
        }
        // The first node is filled in as if the element had been read once with this value, which
        // is the state that qc_meldElementfeil judges.
        Syntaksnode& node = tre->front();
        node.verdier.assign(1, v);
        node.iForekomst = 1;
        node.v = 1;
        qc_meldElementfeil(*tre, u"på punktnivå", p, ny);
        // The same tree serves the next point, so values and counts are cleared in all its nodes;
        // otherwise they would be carried on to that point.
        for (auto& n : *tre) {
            n.verdier.clear();
            n.iForekomst = n.flestIForekomst = 0;
            n.v = 0;
        }
    }
    return 0;
}

// Gives -1 only when ...PTEMA, asked for below version 4.0, or ...KP has no syntax tree. The three
// quality elements pass false as the last argument, so a missing tree just skips them.
int16_t punktnivaa() {
    CTirbo* t = filbase();
    if (!t)
        return 0;
    if (qc_zozoVersjonTall() < 4.0 &&
        punktKontroll(u"...PTEMA", false, [](int32_t p) { return qc_punktTema(p); }, true) < 0)
        return -1;
    const Bufferpunkter punkter(*t);
    if (punktKontroll(u"...KP", true,
                      [&punkter](int32_t p) {
                          // A value of 0 is turned into an empty text, which punktKontroll passes
                          // over.
                          const int16_t kp = punkter.kp(p);
                          if (!kp)
                              return std::u16string();
                          // As "%i" writes it, without formatting a text for every node.
                          char tall[8];
                          // The longest int16_t text is "-32768", six characters, so eight are
                          // enough. to_chars writes no terminating null, so the text is built from
                          // the two pointers.
                          char* slutt = std::to_chars(tall, tall + sizeof tall, int(kp)).ptr;
                          return std::u16string(tall, slutt);
                      },
                      true) < 0)
        return -1;
    // Makes one reader for each field. felt is captured by value because the inner lambda outlives
    // the call that made it.
    auto kvalitet = [](int felt) {
        return [felt](int32_t p) {
            Kvalitet k;
            qc_punktKvalitetArvet(k, p);
            return felt == 1 ? k.maalemetode : felt == 2 ? k.synbarhet : k.hMaalemetode;
        };
    };
    punktKontroll(u"....MÅLEMETODE", false, kvalitet(1), false);
    punktKontroll(u"....SYNBARHET", false, kvalitet(2), false);
    punktKontroll(u"....H-MÅLEMETODE", false, kvalitet(3), false);
    return 0;
}

// The object types of a surface's boundary lines, by their serial numbers,
// for the lines that can be read.
using Grensetyper = std::vector<std::pair<int32_t, std::u16string>>;

// Reads the boundary lines one after another into the buffer, so the surface is no longer the
// current group afterwards. Both callers bring it back.
void grensetyper(CTirbo& t, LC_FILADM* fil, Grensetyper& ut) {
    const int32_t n = t.LC_AntallRef();
    std::vector<int32_t> ref(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) {
        int16_t linje = 1, pos = 0;
        // The vector is cut to the number of references actually delivered, so no zeros are left
        // to be looked up as serial numbers.
        ref.resize(static_cast<size_t>(t.LC_GetRef(ref.data(), n, &linje, &pos)));
    }
    for (int32_t r : ref) {
        if (r == LC_REF_START || r == LC_REF_SLUTT)
            continue;
        // The sign is not part of the serial number: the references 12 and -12 lead to the same
        // line, and 12 is stored for both.
        LC_BGR bgr;
        if (!t.LC_FiSn(fil, std::abs(r), &bgr))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        if (t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info) < 0)
            continue;
        std::u16string objtype;
        // The first ..OBJTYPE line with a value ends the search. Comments are cut first, so a line
        // with only a comment after the name has one word and is passed over.
        for (int16_t i = 1; i <= antGi && objtype.empty(); ++i) {
            std::u16string l = t.LC_GetGi(i);
            qc_kuttKommentar(l);
            const auto ord = qc_ord(l);
            if (ord.size() >= 2 && ord[0] == u"..OBJTYPE")
                objtype = ord[1];
        }
        // A line without an object type is kept with an empty text, which matches no allowed type
        // and so gives 2117.
        ut.emplace_back(std::abs(r), std::move(objtype));
    }
}

// A surface's boundary types as the reader found them.
struct Grensefunn {
    // The file goes with the finding so that a group number from another file is not mistaken for
    // this one.
    const LC_FILADM* fil = nullptr;
    Grensetyper typer;
};

// Filled during the reading by the part that qc_grensetyperUnderveis returns, and emptied surface
// by surface by avgrensningKontroll.
Forutfunn<Grensefunn>& grenserForut() {
    static Forutfunn<Grensefunn> f;
    return f;
}

// The object types of a surface's boundary lines against the allowed ones.
void avgrensningKontroll() {
    CTirbo* t = filbase();
    const auto& g = gruppe();
    if (!t || g.type != GT_FLATE)
        return;
    // A copy, because the commas are replaced in it: "A,B" becomes the words A and B.
    std::u16string liste = os().def.avgrensesAv;
    std::replace(liste.begin(), liste.end(), u',', u' ');
    auto tillatt = qc_ord(liste);
    // The first 100 types count; those after them are treated as not allowed.
    if (tillatt.size() > 100)
        tillatt.resize(100);
    // Taken once, from the reader when it found them for this file; else
    // read here, and the group read again after its boundaries.
    Grensetyper typer;
    auto funnet = grenserForut().ta(g.nummer, filbaseFil());
    // Remembered because it also tells, at the end, whether the buffer still holds the surface.
    const bool forut = funnet.has_value();
    if (forut)
        typer = std::move(funnet->typer);
    else
        grensetyper(*t, filbaseFil(), typer);
    // The findings are filed on the surface by its serial number, with the boundary line as
    // parameter, because the buffer may hold the last boundary line at this point.
    const int32_t flate = g.serienr;
    for (const auto& [r, objtype] : typer)
        if (std::find(tillatt.begin(), tillatt.end(), objtype) == tillatt.end())
            qc_registrerForGruppe(flate, 2117, UT_Fmt(u"%ld.", static_cast<long>(r)), 26, 0);
    // Needed only after grensetyper has read here. The later checks and the 2119 test work on the
    // group in the buffer.
    if (!forut)
        qc_gjenopprettGruppe();
}

void geometritypeKontroll() {
    const auto& g = gruppe();
    auto& o = os();
    // The leading dot is dropped: ".KURVE" is compared as "KURVE", with exact case. tokens must
    // not be empty.
    const std::u16string type = g.tokens[0].substr(1);
    // The allowed types split once for as long as the definition's list is the same.
    if (!o.harGeometriOrd || o.geometriKilde != o.def.geometrityper) {
        o.geometriKilde = o.def.geometrityper;
        std::u16string liste = o.geometriKilde;
        std::replace(liste.begin(), liste.end(), u',', u' ');
        o.geometriOrd = qc_ord(liste);
        o.harGeometriOrd = true;
    }
    for (const auto& t : o.geometriOrd)
        if (t == type)
            return;
    qc_registrerFeil(2103, UT_Fmt(u"Type er %s, sjekk %s", type, o.def.navn), 23);
}

// Returns -1 only for what must stop the walk: an expansion that failed or a missing syntax tree.
// Findings, also a group without a hit, give 0.
int16_t objektKontrollGruppe() {
    auto& o = os();
    auto& t = tilstand();
    const auto& treff = qc_gruppeUtvalg();
    const char16_t* navn = treff.empty() ? nullptr : treff.front();
    if (!navn) {
        ++o.ingenTilslag;
        qc_registrerFeil(2038, u"", 22);
        return 0;
    }
    // The first selection decides the definition; further ones lead to 3021 below, but the group
    // is still checked against the first.
    const std::u16string utvalgNavn = navn;
    // Groups of the same type in a row share the expanded definition. The name must be equal in
    // case too, or the definition is read again.
    if (!o.harDef || o.def.navn != utvalgNavn) {
        o.def = {};
        o.harDef = false;
        Objektdefinisjon les;
        // A definition with neither elements nor includes has nothing to check against and is
        // counted as no hit, like one that can't be read.
        if (qc_lesObjektdefinisjon(utvalgNavn, les) != 1 || (les.egenskaper.empty() && les.inkluder.empty())) {
            ++o.ingenTilslag;
            qc_registrerFeil(2038, u"", 22);
            return 0;
        }
        // Expanded in a local and moved into the cache once complete, so a failure never leaves
        // half a definition marked as valid.
        Objektdefinisjon utvidet;
        if (ekspander(les, utvidet, 0) < 0)
            return -1;
        o.def = std::move(utvidet);
        o.harDef = true;
    }
    std::u16string typeTekst = o.def.navn;
    // The theme name of the geometry goes in front in this version, so one object type used with
    // two themes gets two rows in the table.
    if (qc_zozoVersjonTall() == 1.4) {
        const char16_t* tema = qc_temaNavn(gtGeometri(gruppe().type));
        typeTekst = UT_Fmt(u"%s %s", tema ? tema : u"", o.def.navn);
    }
    auto it = std::find_if(o.typer.begin(), o.typer.end(),
                           [&](const Objekttype& ot) { return ot.navn == typeTekst; });
    if (it == o.typer.end()) {
        o.typer.push_back({typeTekst, o.def.produkt, 0});
        // push_back may move the rows, which makes the old iterator unusable.
        it = o.typer.end() - 1;
    }
    ++it->antall;
    if (treff.size() > 1) {
        ++o.flereTilslag;
        qc_registrerFeil(3021, u"", 22);
    }
    // The indexes of kontrollValg are the check numbers that findings are registered under: 22 for
    // section 5.1 and 24 for 5.3.
    const bool k51 = t.kontrollValg[22] != 0, k53 = t.kontrollValg[24] != 0;
    if (k51 || k53) {
        elementKontroll(k53);
        if (gruppe().type == GT_KURVE && filbase()) {
            const Bufferpunkter punkter(*filbase());
            // Only points between the ends are examined: with n = 5 these are 2, 3 and 4, and a
            // curve of two points has none.
            const int32_t n = gruppe().antallPunkter;
            // Most curves have no point information: nothing to look at then.
            if (!(punkter.utenPi() && punkter.alleInni(n - 1)))
                for (int32_t p = 2; p < n; ++p) {
                    const char16_t* pi = punkter.pi(p);
                    if (pi && *pi)
                        qc_registrerPunktFeil(2116, u"", 22, p);
                }
        }
    }
    if ((k51 || k53) && punktnivaa() < 0)
        return -1;
    if (t.kontrollValg[23] && !o.def.geometrityper.empty())
        geometritypeKontroll();
    // The marks that qc_avgrensningMerket asks for are laid by qc_merkAvgrensning in start, under
    // this same option, so they are in place before the first group.
    if (t.kontrollValg[26]) {
        if (!o.def.avgrensesAv.empty())
            avgrensningKontroll();
        if (!t.utenAvgrenser && !o.def.avgrenser.empty() && qc_avgrensningMerket(gruppe().nummer))
            qc_registrerFeil(2119, u" ", 26);
    }
    return 0;
}

// The selections of the group in the buffer kept under its number, while
// the block that found them stands.
void husk(CTirbo& t, const std::vector<const char16_t*>& navn) {
    auto& o = os();
    LC_BGR bgr;
    // When a group can't be kept, nothing is lost but time: kjente answers false and the list
    // reads the group again.
    if (!t.LC_GetCurBgr(&bgr) || !bgr.pFil || bgr.lNr < 0 || bgr.lNr >= bgr.pFil->lAntGr || navn.size() > 0xffff)
        return;
    // Group numbers mean something only within one file, and the name pointers only with one
    // block, so a change of either throws all the kept answers away.
    if (o.kjentFil != bgr.pFil || o.kjentBlokk != o.utvalg.get()) {
        o.kjentFil = bgr.pFil;
        o.kjentBlokk = o.utvalg.get();
        o.kjentFra.assign(static_cast<size_t>(bgr.pFil->lAntGr), 0);
        o.kjentAntall.assign(static_cast<size_t>(bgr.pFil->lAntGr), 0);
        o.kjenteNavn.clear();
    }
    const size_t nr = static_cast<size_t>(bgr.lNr);
    // The first answer for a group stands. A number past the end means the file has more groups
    // now than when the vectors were sized.
    if (nr >= o.kjentFra.size() || o.kjentFra[nr] != 0)
        return;
    // One is added so that 0 can mean "not searched". A group searched without a hit thus gets a
    // place and a count of 0, and is not read again.
    o.kjentFra[nr] = static_cast<uint32_t>(o.kjenteNavn.size() + 1);
    o.kjentAntall[nr] = static_cast<uint16_t>(navn.size());
    o.kjenteNavn.insert(o.kjenteNavn.end(), navn.begin(), navn.end());
}

// The selections kept for a group of the file, when the walk found them
// with the block that stands now.
bool kjente(const LC_BGR& bgr, std::vector<const char16_t*>& ut) {
    const auto& o = os();
    // The addresses must agree before any pointer is taken from kjenteNavn, because the names were
    // found with that very block.
    if (!o.utvalg || bgr.pFil != o.kjentFil || o.kjentBlokk != o.utvalg.get() || bgr.lNr < 0 ||
        static_cast<size_t>(bgr.lNr) >= o.kjentFra.size())
        return false;
    const uint32_t fra = o.kjentFra[static_cast<size_t>(bgr.lNr)];
    if (fra == 0)
        return false;
    // With fra = 4 and a count of 2, the names at index 3 and 4 are copied. An empty list also
    // gives true, since it is a known answer.
    const auto start = o.kjenteNavn.begin() + (fra - 1);
    ut.assign(start, start + o.kjentAntall[static_cast<size_t>(bgr.lNr)]);
    return true;
}

// The object type names of a group's selections, added to its row. The
// selections found for it in the walk serve without reading it again; the
// rows gathered before it are written before it is read, so that whatever
// the reading reports stands after them.
void leggTilObjekttypenavn(std::u16string& rad, int32_t serienr, std::vector<const char16_t*>& navnene,
                           Rapportrader& rader) {
    CTirbo* t = filbase();
    LC_BGR bgr;
    // A group that can't be found still gets its line break, so the finding texts after it begin
    // on a new line.
    if (!t || !filbaseFil() || !t->LC_FiSn(filbaseFil(), serienr, &bgr)) {
        rad += u'\n';
        return;
    }
    if (!kjenteUtvalg() || !kjente(bgr, navnene)) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        rader.skriv();
        t->LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        // Goes to the buffer directly and not through qc_gruppeUtvalg, so the list comes into
        // navnene and treff is left as it was.
        utvalgAvBuffer(navnene);
    }
    bool forste = true;
    std::u16string a, b;
    for (const char16_t* navn : navnene) {
        const std::u16string_view u = navn;
        int16_t funnet = 0;
        const Objektdefinisjon& d = qc_objektdefinisjon(u, funnet);
        const std::u16string_view visning = funnet == 1 && !d.navn.empty() ? std::u16string_view(d.navn) : u;
        // Further names go on lines of their own under the first, past the 22 places taken by
        // margin, number and type (4 + 6 + 1 + 10 + 1).
        if (!forste)
            rad += u"\n                      ";
        forste = false;
        rad += visning;
        rad += u' ';
        a.assign(visning);
        b.assign(u);
        // The selection's own name is added when it differs by more than case: definition Veg with
        // selection VEG gives "Veg ", with selection V1 "Veg (V1) ".
        if (qc_versaler(a) != qc_versaler(b)) {
            rad += u'(';
            rad += u;
            rad += u") ";
        }
    }
    rad += u'\n';
}

// The rejected groups of a check: 0, or -1 after more than 20 codes.
int16_t listAvviste(int16_t kontroll, int32_t& avviste, int32_t& skrevet) {
    avviste = skrevet = 0;
    // Only this check's findings, with their places in the file: a group's
    // findings make one row while they follow each other there.
    std::vector<std::pair<size_t, MeldingPost>> v;
    // The findings are read from the start each time, because every section goes through the same
    // file of findings.
    qc_spolTilbake();
    MeldingPost p;
    // n counts the findings of other checks as well, so it is the place in the file, and a gap
    // between two places shows that something stood between them.
    for (size_t n = 0; qc_lesFeilpost(p) == 1; ++n)
        if (p.kontroll == kontroll)
            v.emplace_back(n, p);
    std::vector<std::pair<int16_t, int32_t>> koder;
    std::u16string rad;   // one room for every row
    Rapportrader rader;
    std::vector<const char16_t*> navnene;
    for (size_t i = 0; i < v.size();) {
        const MeldingPost& forste = v[i].second;
        auto k = std::find_if(koder.begin(), koder.end(), [&](auto& x) { return x.first == forste.kode; });
        if (k == koder.end()) {
            if (koder.size() == 20) {
                // The rows gathered so far are written first, so the fatal message comes after
                // them in the report.
                rader.skriv();
                reisFatal(1022, nullptr);
                return -1;
            }
            koder.emplace_back(forste.kode, 1);
            k = koder.end() - 1;
        } else {
            ++k->second;
        }
        size_t j = i;
        // Findings at places 4, 5 and 6 on one serial number make one row. If place 6 belongs to
        // another check, the next finding at 7 starts a new row, which is counted as another
        // rejected group.
        while (j < v.size() && v[j].first == v[i].first + (j - i) && v[j].second.serienr == forste.serienr)
            ++j;
        // The count for the row's first code already includes this row. Rows over the limit are
        // not written, but still count in avviste.
        if (k->second < MAX_GRUPPER_PR_MELDING) {
            // "    %6ld %-10.10s ", the names, and "%s%s\n" with 15 blanks
            // for each finding: a row per rejected group, made by hand.
            rad.assign(4, u' ');
            leggTilTall(rad, forste.serienr, 6);
            rad += u' ';
            leggTilFelt(rad, gtNavn(forste.gruppetype), 10);
            rad += u' ';
            leggTilObjekttypenavn(rad, forste.serienr, navnene, rader);
            for (size_t m = i; m < j; ++m) {
                rad.append(15, u' ');
                // The text is fetched without routing, because listing a finding must not send its
                // message once more. A code not in the table leaves an empty line.
                rad += meldingTekstAlene(v[m].second.kode, v[m].second.tekst.c_str()).value_or(u"");
                rad += u'\n';
            }
            rader.legg(rad);
            ++skrevet;
        }
        ++avviste;
        i = j;
    }
    return 0;
}

// The widths follow the rows in listAvviste: four blanks, six places for the number and ten for
// the type. Change them together.
void kolonner() {
    rapport(u"    Ref.nr Gruppetype Objekttypenavn          \n");
    rapport(u"    ------ ---------- ------------------------\n\n");
}

int16_t skriv51() {
    auto& o = os();
    rapport(u"DELKONTROLL 5.1: Objekt-/egenskapskontroll\n\n");
    std::vector<Objekttype> typer = o.typer;
    // Added to the copy only, so the counts of the walk stay untouched. The print loop recognises
    // this row by its name.
    if (o.ingenTilslag > 0)
        typer.push_back({u"Uklassifisert", u"", o.ingenTilslag});
    if (!typer.empty()) {
        std::stable_sort(typer.begin(), typer.end(), [](const Objekttype& a, const Objekttype& b) {
            const bool ua = a.tilhorer.empty(), ub = b.tilhorer.empty();
            // When just one of the two lacks an owner, a goes first exactly when b is the one
            // without, so rows without an owner end up last.
            if (ua != ub)
                return ub;
            if (a.tilhorer != b.tilhorer)
                return a.tilhorer < b.tilhorer;
            return a.navn < b.navn;
        });
        const std::u16string strek = u"    --------------------------------------------------------\n";
        rapport(u"    Objekter:\n\n");
        rapport(strek);
        rapport(u"    %s                   Tilhører        Antall\n",
                qc_zozoVersjonTall() == 1.4 ? u"Tema        " : u"Objekttypenavn ");
        rapport(strek);
        long sum = 0;
        for (const auto& ot : typer) {
            if (ot.navn == u"Uklassifisert")
                rapport(u"    Uklassifiserte (ingen tilslag)         %6ld\n", static_cast<long>(ot.antall));
            else
                rapport(u"    %-33.33s %-15.15s %6ld\n", ot.navn,
                        ot.tilhorer.empty() ? u"Ukjent" : ot.tilhorer.c_str(), static_cast<long>(ot.antall));
            sum += ot.antall;
        }
        rapport(strek);
        rapport(u"    Total                                             %6ld\n\n", sum);
    }
    if (qc_antallFeil(22) > 0) {
        rapport(u"\n    Ikke godkjente grupper:\n\n");
        kolonner();
        int32_t avviste = 0, skrevet = 0;
        if (listAvviste(22, avviste, skrevet) < 0)
            return -1;
        rapport(u"    --------------------------------------------\n");
        rapport(u"\n    Antall grupper med flere tilslag:     %6ld\n", static_cast<long>(o.flereTilslag));
        rapport(u"    Antall grupper med ingen tilslag:     %6ld\n", static_cast<long>(o.ingenTilslag));
        // The subtraction holds because both counters grow together with a finding under check 22.
        // With 10 rejected, 3 with several hits and 2 with none, 5 remain.
        rapport(u"    Ikke godkjent av andre grunner  :     %6ld\n",
                static_cast<long>(avviste - o.flereTilslag - o.ingenTilslag));
        rapport(u"\n    Totalt antall ikke godkjente grupper: %6ld\n", static_cast<long>(avviste));
        rapport(u"\n     Hvorav skrevet ut :                  %6ld\n", static_cast<long>(skrevet));
        // parameterTekst takes an untyped pointer and reads the type that the code calls for, so n
        // must keep its type for 2026.
        const int32_t n = avviste;
        meldTekst(2026, *parameterTekst(2026, &n));
    }
    rapport(u"\n\n");
    return 0;
}

// Shared by 5.2, 5.3 and 5.5. slutt is the code of the closing message, which takes the number of
// rejected groups as its parameter. On -1 the totals are left out.
int16_t skrivListe(const char16_t* overskrift, int16_t kontroll, int16_t slutt) {
    rapport(overskrift);
    if (qc_antallFeil(kontroll) == 0) {
        rapport(u"Ingen feil funnet\n");
    } else {
        rapport(u"\n    Ikke godkjente grupper:\n\n");
        kolonner();
        int32_t avviste = 0, skrevet = 0;
        if (listAvviste(kontroll, avviste, skrevet) < 0)
            return -1;
        rapport(u"    --------------------------------------------\n");
        rapport(u"\n    Totalt antall ikke godkjente grupper: %6ld\n", static_cast<long>(avviste));
        rapport(u"\n    Hvorav skrevet ut :                   %6ld\n", static_cast<long>(skrevet));
        meldTekst(slutt, UT_Fmt(u"%ld", static_cast<long>(avviste)));
    }
    rapport(u"\n\n");
    return 0;
}

void skriv54() {
    rapport(u"DELKONTROLL 5.4: Doble linjer/kurver\n\n");
    int32_t avviste = 0, skrevet = 0;
    // Errors under 25 go before warnings under 39: when both exist, only the errors are listed.
    if (qc_antallFeil(25) > 0) {
        rapport(u"\n    Ikke godkjente grupper:\n\n");
        kolonner();
        if (listAvviste(25, avviste, skrevet) < 0)
            return;
        rapport(u"    --------------------------------------------\n");
        rapport(u"\n    Totalt antall ikke godkjente grupper: %6ld\n", static_cast<long>(avviste));
        rapport(u"\n    Hvorav skrevet ut :                   %6ld\n", static_cast<long>(skrevet));
        meldTekst(2115, UT_Fmt(u"%ld", static_cast<long>(avviste)));
    } else if (qc_antallFeil(39) > 0) {
        rapport(u"\n    Grupper med advarsler:\n\n");
        kolonner();
        if (listAvviste(39, avviste, skrevet) < 0)
            return;
        meldTekst(3017, UT_Fmt(u"%ld", static_cast<long>(avviste)));
    } else {
        rapport(u"Ingen feil/advarsler funnet\n");
    }
    rapport(u"\n\n");
}

} // namespace

const std::vector<const char16_t*>& qc_gruppeUtvalg() {
    auto& o = os();
    // The search through the block is done once for each reading of a group, however many checks
    // ask. The returned list is overwritten at the first call after the next reading.
    if (o.treffLesning == qc_gruppeLesning() && o.treffBlokk == o.utvalg.get())
        return o.treff;
    o.treffLesning = qc_gruppeLesning();
    o.treffBlokk = o.utvalg.get();
    utvalgAvBuffer(o.treff);
    if (CTirbo* t = filbase(); t && o.utvalg)
        husk(*t, o.treff);
    return o.treff;
}

void qc_settKjenteUtvalg(bool paa) { kjenteUtvalg() = paa; }

Underveisdel qc_grensetyperUnderveis() {
    return grenserForut().del([](CTirbo& t, std::optional<Grensefunn>& funn, int16_t navn, int16_t, int32_t) {
        // Saved before grensetyper moves the current group; it is the way back to the surface
        // below. For groups other than surfaces no finding is made.
        LC_BGR bgr{};
        if (navn != L_FLATE || !t.LC_GetCurBgr(&bgr))
            return;
        // A surface without readable boundary lines also gets a finding, with an empty list, so
        // the check does not read it again.
        Grensefunn f{bgr.pFil, {}};
        grensetyper(t, bgr.pFil, f.typer);
        // The group walked back in the buffer, for the parts after this one.
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        funn = std::move(f);
    });
}

void qc_glemGrensetyperUnderveis() { grenserForut().u.reset(); }

int32_t qc_grensetyperUnderveisBrukt() { return grenserForut().brukt; }

void nullstillObjektkontroll() {
    // Must come before the assignment, which would destroy the block without handing it back to
    // the file base. The new record also sets operatorMerknader back to 0.
    frigiObjekttyperOgUtvalg();
    os() = Objektstadium{};
}

void qc_flettDefinisjon(Objektdefinisjon& maal, const Objektdefinisjon& kilde) { flett(maal, kilde); }

// Notes for the parts of the interval whether some lie under, over or equal to the value, and lets
// the operator judge from these three flags. Value 5 against "(1,10)" sets under by 1 and over by
// 10, which means between; value 0 sets only over.
bool qc_verdiIIntervall(std::u16string_view verdi, std::u16string_view intervall,
                        std::u16string_view op, char16_t type, std::u16string_view element) {
    if (intervall.empty())
        return false;
    // A lone "*" leaves the value free.
    if (intervall == u"*")
        return true;
    // Each part of a text between any of the separators, as a view into it.
    auto hverDel = [](std::u16string_view t, std::u16string_view skille, auto&& f) {
        size_t start = 0;
        // i runs one past the last character so that the final part is delivered too. Empty parts
        // are dropped: "(1,,5)" gives 1 and 5.
        for (size_t i = 0; i <= t.size(); ++i) {
            if (i < t.size() && skille.find(t[i]) == std::u16string_view::npos)
                continue;
            if (i > start)
                f(t.substr(start, i - start));
            start = i + 1;
        }
    };
    std::u16string_view v;
    bool harV = false;
    // Only the first part of the value is compared, which also strips quotes around it.
    hverDel(verdi, u"\",'", [&](std::u16string_view d) {
        if (!harV)
            v = d;
        harV = true;
    });
    // These codes are compared at equal length only: as numbers "301" and "0301" would be the
    // same, so a part of another length is skipped.
    const bool sammeLengde = element == u"..KOMM" || element == u"..FYLKESNR";
    bool under = false, over = false, lik = false;
    hverDel(intervall, u"(),\"'", [&](std::u16string_view del) {
        if (sammeLengde && del.size() != v.size())
            return;
        if (type == u'D' || type == u'H') {
            // a is the interval's part and b the value. If either can't be read as a number, the
            // part counts as under and never as equal.
            double a = 0, b = 0;
            const bool ta = qc_lesDesimal(del, a), tb = qc_lesDesimal(v, b);
            if (!ta || !tb || a < b)
                under = true;
            else if (a > b)
                over = true;
            else
                lik = true;
        } else if (type == u'T') {
            // Text is ordered by code units, not by the rules of a language, so capital letters
            // come before small ones.
            if (del < v)
                under = true;
            else if (del > v)
                over = true;
            else
                lik = true;
        } else {
            lik = true;
        }
    });
    // For value 5 in "(1,10)", = is false, <> true and >< false; for 1, <> is true because the
    // ends belong to the interval; for 0, only >< is true.
    if (op == u"=")
        return lik;
    if (op == u"<>")
        return lik || (under && over);
    if (op == u"><")
        return !(lik || (under && over));
    auto& o = os();
    // The remark would come for each value tested, so it is written at most three times until the
    // state is reset. The answer is false each time.
    if (o.operatorMerknader < 3) {
        ++o.operatorMerknader;
        rapport(u" Ulovlig verdi av operator på objektfilen: %s. Lovlige verdier: =, <> og >< \n", op);
        rapport(u" Meld feilen til ZOZO-sekretariatet. \n");
    }
    return false;
}

int16_t byggObjekttyperOgUtvalg() {
    if (int16_t r = byggObjektIndeks(); r < 0)
        return r;
    auto& o = os();
    // Forgotten before the new block is made: it could get the address of the old one, and kjente
    // would then accept names from a block that is gone.
    o.kjentFil = nullptr;
    o.kjentBlokk = nullptr;
    // svar was built from the block, so it goes first.
    o.svar.reset();
    o.utvalg.reset();
    CTirbo* t = filbase();
    const auto& filer = definisjonsfiler().utvalg;
    if (t && !filer.empty()) {
        o.utvalg = t->LC_NyUtvalgBlokk();
        // Read backwards, so the last selection file in the list is the first in the block.
        for (auto it = filer.rbegin(); it != filer.rend(); ++it)
            t->LC_LesUtvalg(o.utvalg.get(), *it);
        // Made after the last file is read, since it is built from the selections in the finished
        // block.
        o.svar = std::make_unique<LC_UtvalgSvar>(*o.utvalg);
    }
    return 0;
}

void frigiObjekttyperOgUtvalg() {
    auto& o = os();
    o.kjentFil = nullptr;
    o.kjentBlokk = nullptr;
    o.kjentFra.clear();
    o.kjentAntall.clear();
    o.kjenteNavn.clear();
    o.svar.reset();
    // The block is handed back through the file base, so this has to run while the file base is
    // still there.
    if (o.utvalg && filbase())
        filbase()->LC_FrigiUtvalgBlokk(o.utvalg);
    o.utvalg.reset();
    frigiObjektIndeks();
}

namespace {

// The object carries no data of its own; what the steps share lies in os(), so two walks can't run
// side by side.
class Objektgang : public Stadiegang {
public:
    int16_t start() override {
        auto& t = tilstand();
        auto& o = os();
        // Clears what belongs to one run. The selection block and its kept answers come from the
        // build and stay.
        o.typer.clear();
        o.ingenTilslag = o.flereTilslag = 0;
        o.def = {};
        o.harDef = false;
        if (t.kontrollValg[26]) {
            if (sendStatus(16) < 0 || qc_merkAvgrensning() < 0)
                return -1;
        }
        if (sendStatus(7) < 0)
            return -1;
        rapport(u"OBJEKT-/EGENSKAPSKONTROLL\n");
        rapport(u"============================\n\n");
        return 0;
    }
    bool aktiv() const override {
        // Option 25 is not asked for here, because double geometry is found in slutt and not group
        // by group.
        const auto& t = tilstand();
        return t.kontrollValg[22] || t.kontrollValg[23] || t.kontrollValg[24] || t.kontrollValg[26];
    }
    int16_t gruppe(int16_t r) override {
        // The namespace is needed because the member function gruppe hides the free one inside the
        // class.
        const int16_t type = pruvik::gruppe().type;
        if (r >= 0 && type != GT_HODE && type != GT_SLUTT && type != GT_DEF)
            return objektKontrollGruppe() < 0 ? -1 : 0;
        return 0;
    }
    int16_t slutt() override {
        auto& t = tilstand();
        auto& o = os();
        // The search runs before the sections, because skriv54 lists the findings it registers.
        if (t.kontrollValg[25]) {
            if (sendStatus(15) < 0)
                return -1;
            // Its own failure leaves the section to say what was found.
            qc_dobbelGeometri(qc_dobbelToleranse(), t.brukObjekttype != 0);
        }
        if (t.kontrollValg[22])
            skriv51();
        if (t.kontrollValg[23])
            skrivListe(u"DELKONTROLL 5.2: Geometrityper\n\n", 23, 2104);
        if (t.kontrollValg[24] && qc_flerfoldighet())
            skrivListe(u"DELKONTROLL 5.3: Min./maks. multiplisitet/kardinalitet\n\n", 24, 2107);
        if (t.kontrollValg[25])
            skriv54();
        if (t.kontrollValg[26])
            skrivListe(u"DELKONTROLL 5.5: Flateavgrensning\n\n", 26, 2118);
        o.def = {};
        o.harDef = false;
        return 0;
    }
};

} // namespace

std::unique_ptr<Stadiegang> objektgang() { return std::make_unique<Objektgang>(); }

// The temporary object lives until the full expression ends, that is, until the walk is over.
int16_t objektkontroll() { return gaaGjennom(*objektgang()); }

} // namespace pruvik
