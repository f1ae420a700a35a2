#include "PV_Syntakstre.h"

#include <algorithm>
#include <unordered_map>

#include "PV_Indeks.h"
#include "PV_Kjoring.h"
#include "PV_Objektkontroll.h"
#include "PV_Register.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

constexpr int16_t KONTROLL_51 = 22;

void meld(int16_t kode, std::u16string_view tekst, int32_t punkt) {
    if (punkt > 0)
        qc_registrerPunktFeil(kode, tekst, KONTROLL_51, punkt);
    else
        qc_registrerFeil(kode, tekst, KONTROLL_51);
}

// Index after the node's deeper children.
size_t etterBarna(const Syntakstre& tre, size_t k) {
    size_t j = k + 1;
    while (j < tre.size() && tre[j].nivaa > tre[k].nivaa)
        ++j;
    return j;
}

bool enVerdi(const Syntaksnode& n, bool ny) { return ny ? n.max == 1 : n.f == u'E'; }

// A three-dot compound element that may repeat and whose first child has
// four dots: each of its occurrences is judged on its own.
bool gjentattKompositt(const Syntakstre& tre, size_t k) {
    const Syntaksnode& n = tre[k];
    return n.nivaa == 3 && n.type == u' ' && (n.f == u'M' || n.f == u'N') && k + 1 < tre.size() &&
           tre[k + 1].nivaa == 4;
}

// The end of one occurrence of a repeated compound: a single-valued
// four-dot child given more than once in it is reported and its values of
// that occurrence are dropped, so that they are not reported again.
void lukkForekomst(Syntakstre& tre, size_t k, bool ny) {
    for (size_t j = k + 1; j < tre.size() && tre[j].nivaa > 3; ++j) {
        Syntaksnode& b = tre[j];
        if (b.nivaa == 4 && b.d && b.iForekomst > 1 && enVerdi(b, ny)) {
            meld(2025, b.navn, 0);
            b.verdier.resize(b.verdier.size() - static_cast<size_t>(b.iForekomst));
        } else {
            b.flestIForekomst = std::max(b.flestIForekomst, b.iForekomst);
        }
        b.iForekomst = 0;
    }
}

// An element with a syntax definition of its own under its full name, such
// as "...KP": a point-level element, checked by the point-level checks
// wherever its record stands in the definition.
bool punktElement(std::u16string_view navn) {
    if (qc_nivaa(navn) <= 2)
        return false;
    // Asked for every group whose definition holds it: the answer is kept
    // while the indexes stand.
    static constexpr bool JA = true, NEI = false;
    static SistSpurt<bool> sist;
    const bool* svar = nullptr;
    if (sist.finn(navn, svar))
        return *svar;
    TokenListe d;
    const bool er = qc_finnDefinisjon(IX_SYNTAKS, d, u".DEF", navn, 999) == 1 && d.size() > 1 && d[1] == navn;
    sist.husk(navn, er ? &JA : &NEI);
    return er;
}

// The room of the name looked up, kept from one look-up to the next.
std::u16string& navnRom() {
    static std::u16string n;
    return n;
}

} // namespace

const Syntakstre* qc_syntaksTreIKart(std::u16string_view navn, bool* husket) {
    // Group after group asks for the trees of the same few elements: a tree
    // is made once while the indexes stand (an incomplete definition, which
    // is fatal each time it is met, is not remembered).
    if (husket)
        *husket = true;
    static std::unordered_map<std::u16string, std::optional<Syntakstre>> laget;
    static uint64_t generasjon = 0;
    if (generasjon != qc_indeksGenerasjon()) {
        laget.clear();
        generasjon = qc_indeksGenerasjon();
    }
    std::u16string& nokkel = navnRom();
    nokkel.assign(navn);
    if (auto it = laget.find(nokkel); it != laget.end())
        return it->second ? &*it->second : nullptr;
    TokenListe d;
    if (qc_finnDefinisjon(IX_SYNTAKS, d, u".DEF", navn, 999) != 1) {
        laget.emplace(std::u16string(navn), std::nullopt);
        return nullptr;
    }
    if (d.size() <= 2) {
        if (husket)
            *husket = false;
        reisFatal(1019, std::u16string(navn).c_str());
        return nullptr;
    }
    Syntakstre tre(1);
    tre[0].navn = navn;
    tre[0].nivaa = qc_nivaa(navn);
    bool harType = false;
    for (size_t i = 2; i < d.size(); ++i) {
        const int16_t nivaa = qc_nivaa(d[i]);
        if (nivaa == 0) {
            if (!harType)
                tre.back().type = d[i][0] == u'*' ? u' ' : d[i][0];
            harType = true;
            continue;
        }
        Syntaksnode n;
        n.navn = d[i];
        n.nivaa = nivaa;
        tre.push_back(std::move(n));
        harType = false;
    }
    return &*laget.emplace(std::u16string(navn), std::move(tre)).first->second;
}

namespace {

bool& gjenbrukteTrer() {
    static bool paa = true;
    return paa;
}

} // namespace

void qc_settGjenbrukteTrer(bool paa) { gjenbrukteTrer() = paa; }

bool qc_gjenbrukteTrer() { return gjenbrukteTrer(); }

Syntakstre& qc_arbeidstre(const Syntakstre& mal) {
    // By the tree's place, which stands while the indexes do. The copy keeps
    // its nodes and their texts' room from one call to the next.
    static std::unordered_map<const Syntakstre*, Syntakstre> kopier;
    static uint64_t generasjon = 0;
    if (generasjon != qc_indeksGenerasjon()) {
        kopier.clear();
        generasjon = qc_indeksGenerasjon();
    }
    auto [it, ny] = kopier.try_emplace(&mal, mal);
    Syntakstre& tre = it->second;
    // Of the same size: copied node by node, every text keeps its room.
    if (!ny)
        tre = mal;
    return tre;
}

const Syntakstre* qc_syntaksTre(std::u16string_view navn) {
    // The point checks ask five times a group.
    static SistSpurt<Syntakstre> sist;
    const Syntakstre* tre = nullptr;
    if (sist.finn(navn, tre))
        return tre;
    bool husket = false;
    tre = qc_syntaksTreIKart(navn, &husket);
    if (husket)
        sist.husk(navn, tre);
    return tre;
}

bool Elementsti::sett(std::u16string_view navn) {
    const int16_t nivaa = qc_nivaa(navn);
    const size_t plass = nivaa > 2 ? static_cast<size_t>(nivaa - 2) : 0;
    // Measured before anything changes, so that a path too long leaves the
    // one before; then changed in place, as token after token sets it.
    size_t lengde = navn.empty() ? 0 : navn.size() + 1;
    for (size_t i = 0; i < std::min(plass, antall_); ++i)
        if (!deler_[i].empty())
            lengde += deler_[i].size() + 1;
    if (lengde > MAKS)
        return false;
    // The parts past the path keep their room; levels passed over are empty.
    if (deler_.size() < plass + 1)
        deler_.resize(plass + 1);
    for (size_t i = antall_; i < plass; ++i)
        deler_[i].clear();
    antall_ = plass + 1;
    deler_[plass].assign(navn);
    return true;
}

const std::u16string& Elementsti::tekst() const {
    tekst_.clear();
    for (const auto& d : deler())
        if (!d.empty()) {
            tekst_ += u'|';
            tekst_ += d;
        }
    return tekst_;
}

Syntaksnode* qc_finnSyntaksNode(Syntakstre& tre, Elementsti& sti, std::u16string_view navn,
                                int16_t settV, int16_t settD) {
    if (!sti.sett(navn))
        return nullptr;
    size_t k = 0;
    Syntaksnode* funnet = nullptr;
    for (const auto& del : sti.deler()) {
        if (del.empty())
            continue;
        const int16_t nivaa = qc_nivaa(del);
        funnet = nullptr;
        for (; k < tre.size(); ++k) {
            if (tre[k].nivaa < nivaa)
                return nullptr;
            if (std::u16string_view(tre[k].navn) == del) {
                funnet = &tre[k];
                ++k;
                break;
            }
        }
        if (!funnet)
            return nullptr;
    }
    if (funnet) {
        if (!funnet->v)
            funnet->v = settV;
        if (!funnet->d)
            funnet->d = settD;
    }
    return funnet;
}

void qc_kopierRegel(Syntaksnode& node, const Egenskapdef& rec, bool ny) {
    node.d = 1;
    node.op = rec.op;
    node.intervall = rec.intervall;
    node.stdverdi = rec.stdverdi;
    node.f = rec.f;
    if (ny) {
        node.min = rec.min;
        node.max = rec.max;
    }
}

bool qc_paakrevd(const Syntaksnode& node, bool ny) {
    if (node.valgfri)
        return false;
    return ny ? node.min != 0 : (!node.stdverdi.empty() && node.stdverdi != u"-1");
}

void qc_meldElementfeil(const Syntakstre& tre, std::u16string_view kontekst, int32_t punkt, bool ny) {
    for (size_t k = 0; k < tre.size();) {
        const Syntaksnode& n = tre[k];
        if (n.v && n.d) {
            for (const auto& v : n.verdier)
                if (!qc_verdiIIntervall(v, n.intervall, n.op, n.type, n.navn))
                    meld(2029, UT_Fmt(u"%s %s med verdien '%s'", n.navn, kontekst, v), punkt);
            const int32_t antall = std::max(n.flestIForekomst, n.iForekomst);
            if (ny ? (n.max > 0 && antall > n.max) : (antall > 1 && n.f == u'E'))
                meld(2102, n.navn, punkt);
        } else if ((n.v && !n.d) || (!n.v && !n.d && n.nivaa == 2)) {
            if (std::u16string_view(n.navn) != u"..REF")
                meld(2006, n.navn, punkt);
            k = etterBarna(tre, k);
            continue;
        } else if (!n.v && n.d && qc_paakrevd(n, ny)) {
            meld(2000, UT_Fmt(u"%s %s ", n.navn, kontekst), punkt);
            k = etterBarna(tre, k);
            continue;
        }
        ++k;
    }
}

std::vector<int32_t> qc_elementTall(const Objektdefinisjon& def) {
    const auto& r = def.egenskaper;
    std::vector<int32_t> tall(r.size(), 0);
    for (size_t i = 1; i < r.size(); ++i)
        if (std::u16string_view(r[i].navn) == r[i - 1].navn)
            tall[i] = -1;
    return tall;
}

void qc_sjekkElementer(const TokenListe& liste, size_t fra, const Objektdefinisjon& def,
                       std::vector<int32_t>& tall, bool ny) {
    const auto& rec = def.egenskaper;
    for (size_t i = fra; i < liste.size(); ++i) {
        // As views, which compare their lengths first.
        const std::u16string_view e = liste[i];
        // Only a name of one dot can be either of the definitions' names.
        const int16_t nivaaE = qc_nivaa(e);
        if (nivaaE == 1 && (e == u".DEF" || e == u".OBJDEF")) {
            meld(3027, e, 0);
            return;
        }
        if (nivaaE != 2)
            continue;
        const Syntakstre* mal = e != u".." ? qc_syntaksTre(e) : nullptr;
        if (!mal) {
            if (e != u".." && e != u"..REF")
                meld(2006, e, 0);
            continue;
        }
        // A copy kept for the element's tree, or made over the last element's:
        // group after group checks the same few elements.
        static Syntakstre arbeid;
        Syntakstre* tre = &arbeid;
        if (qc_gjenbrukteTrer())
            tre = &qc_arbeidstre(*mal);
        else
            arbeid = *mal;
        // The element's tokens: up to the next name of one or two dots.
        size_t slutt = i + 1;
        while (slutt < liste.size() && (qc_nivaa(liste[slutt]) == 0 || qc_nivaa(liste[slutt]) > 2))
            ++slutt;
        size_t r = 0;
        while (r < rec.size() && !(tall[r] >= 0 && rec[r].navn == e))
            ++r;
        if (r < rec.size()) {
            if (i + 1 == liste.size())
                meld(2101, e, 0);
            if (!(i + 2 < liste.size() && std::u16string_view(liste[i + 2]) == u"&"))
                ++tall[r];
            // Kept with their rooms, as the tree is.
            static Elementsti rs;
            rs.tom();
            for (size_t u = r; u < rec.size(); ++u) {
                const int16_t nivaa = qc_nivaa(rec[u].navn);
                if (u > r && nivaa <= 2) {
                    if (rec[u].navn != e)
                        break;
                    continue;
                }
                if (Syntaksnode* node = qc_finnSyntaksNode(*tre, rs, rec[u].navn, 0, 1))
                    qc_kopierRegel(*node, rec[u], ny);
                else if (!punktElement(rec[u].navn))
                    meld(2113, rec[u].navn, 0);
            }
        }
        static Elementsti sti;
        sti.tom();
        Syntaksnode* gjeldende = nullptr;
        constexpr size_t INGEN = static_cast<size_t>(-1);
        size_t kompositt = INGEN;
        for (size_t j = i; j < slutt; ++j) {
            const std::u16string& tok = liste[j];
            const int16_t nivaa = qc_nivaa(tok);
            if (nivaa == 0) {
                if (gjeldende && std::u16string_view(tok) != u"*") {
                    gjeldende->verdier.push_back(tok);
                    ++gjeldende->iForekomst;
                }
                continue;
            }
            if (kompositt != INGEN && nivaa <= 3) {
                lukkForekomst(*tre, kompositt, ny);
                kompositt = INGEN;
            }
            // A name found in the group is present, with or without values.
            gjeldende = qc_finnSyntaksNode(*tre, sti, tok, 1, 0);
            if (!gjeldende) {
                meld(2006, tok, 0);
                continue;
            }
            const size_t k = static_cast<size_t>(gjeldende - tre->data());
            if (gjentattKompositt(*tre, k))
                kompositt = k;
        }
        if (kompositt != INGEN)
            lukkForekomst(*tre, kompositt, ny);
        // Children of an absent parent are optional.
        for (size_t k = 0; k < tre->size(); ++k) {
            const Syntaksnode& n = (*tre)[k];
            if (n.v || (n.nivaa != 3 && n.nivaa != 4))
                continue;
            for (size_t j = k + 1; j < tre->size() && (*tre)[j].nivaa > n.nivaa; ++j)
                if ((*tre)[j].nivaa == n.nivaa + 1) {
                    (*tre)[j].valgfri = true;
                    (*tre)[j].min = 0;
                }
        }
        qc_meldElementfeil(*tre, u"", 0, ny);
        i = slutt - 1;
    }
}

} // namespace pruvik
