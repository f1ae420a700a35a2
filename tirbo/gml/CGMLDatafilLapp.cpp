// A feature that changed, written back in the bytes its document gave it.
// The lines of its first group as they were read (their fingerprints in
// the map) set against the lines it has now tell what changed: a value
// of a text has its text replaced, a property whose lines are gone is
// taken out with the blanks before it, a new top-level attribute goes
// after the last property in the document's prefix, line end and
// indentation, and a geometry whose points moved gets the positions that
// moved. Every other byte stays. A change the document's form has no room
// for is refused, with the reason, and the document is not written.
#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "CGMLDatafil.h"
#include "CTbXmlHode.h"
#include "CTirbo.h"
#include "CTirboDatagruppe.h"
#include "CZozoObjDef.h"
#include "GmlGeometriFletting.h"
#include "GmlKildeElement.h"
#include "GmlRotform.h"
#include "SAX2ZOZOHandlers.h"
#include "UT_Tegnsett.h"

namespace {

// The lines read against the lines now: old line i is new line nyFor[i]
// (-1: gone), with a new value when endret[i]; new line j is old line
// gammelFor[j] (-1: new).
struct Justering {
    std::vector<int32_t> nyFor, gammelFor;
    std::vector<bool> endret;
};

// The longest run of lines in common, their order kept. A group holds at
// most some thousand lines; past a size the lines between the common ends
// count as changed.
Justering juster(std::span<const uint64_t> a, std::span<const uint64_t> b)
{
    const size_t n = a.size(), m = b.size();
    Justering j{std::vector<int32_t>(n, -1), std::vector<int32_t>(m, -1), std::vector<bool>(n, false)};
    auto par = [&](size_t i, size_t k) {
        j.nyFor[i] = static_cast<int32_t>(k);
        j.gammelFor[k] = static_cast<int32_t>(i);
    };
    size_t foran = 0;
    for (; foran < n && foran < m && a[foran] == b[foran]; ++foran)
        par(foran, foran);
    size_t bak = 0;
    for (; bak < n - foran && bak < m - foran && a[n - 1 - bak] == b[m - 1 - bak]; ++bak)
        par(n - 1 - bak, m - 1 - bak);
    const size_t N = n - foran - bak, M = m - foran - bak;
    if (N == 0 || M == 0 || N * M > 4000000)
        return j;
    std::vector<uint16_t> lcs((N + 1) * (M + 1), 0);
    auto at = [&](size_t i, size_t k) -> uint16_t& { return lcs[i * (M + 1) + k]; };
    for (size_t i = N; i-- > 0;)
        for (size_t k = M; k-- > 0;)
            at(i, k) = a[foran + i] == b[foran + k] ? static_cast<uint16_t>(at(i + 1, k + 1) + 1)
                                                   : std::max(at(i + 1, k), at(i, k + 1));
    for (size_t i = 0, k = 0; i < N && k < M;) {
        if (a[foran + i] == b[foran + k]) {
            par(foran + i, foran + k);
            ++i;
            ++k;
        } else if (at(i + 1, k) >= at(i, k + 1)) {
            ++i;
        } else {
            ++k;
        }
    }
    return j;
}

bool harNavn(std::u16string_view linje, std::u16string_view navn)
{
    return linje.substr(0, navn.size()) == navn && (linje.size() == navn.size() || linje[navn.size()] == u' ');
}

// Between two lines in common, a text's line that is gone and the first
// new line of its name after the last one paired are one line whose value
// changed.
void parVerdier(Justering& j, const std::vector<const GmlKildeTekst*>& tekst, const std::vector<std::u16string>& nye)
{
    const size_t n = j.nyFor.size(), m = j.gammelFor.size();
    size_t i = 0, k = 0;
    while (i < n || k < m) {
        size_t i1 = i, k1 = k;
        while (i1 < n && j.nyFor[i1] < 0)
            ++i1;
        while (k1 < m && j.gammelFor[k1] < 0)
            ++k1;
        size_t neste = k;
        for (size_t x = i; x < i1; ++x) {
            if (!tekst[x])
                continue;
            for (size_t y = neste; y < k1; ++y) {
                if (j.gammelFor[y] < 0 && harNavn(nye[y], tekst[x]->navn)) {
                    j.nyFor[x] = static_cast<int32_t>(y);
                    j.gammelFor[y] = static_cast<int32_t>(x);
                    j.endret[x] = true;
                    neste = y + 1;
                    break;
                }
            }
        }
        i = i1 < n ? i1 + 1 : n;
        k = k1 < m ? k1 + 1 : m;
    }
}

size_t punktum(std::u16string_view l)
{
    size_t n = 0;
    while (n < l.size() && l[n] == u'.')
        ++n;
    return n;
}

// A replacement in the feature's bytes, with where it went in the new ones.
struct Endring {
    size_t fra = 0, til = 0;
    std::string tekst;
    size_t nyFra = 0, nyTil = 0;
    // The text (its index in the feature's texts) it is the new value of, or
    // the properties it brings (their count in the new ones from nye).
    int32_t tekstNr = -1;
    bool nye = false;
    // Where the new properties begin in its text.
    size_t nyeFra = 0;
};

// The element of a property (or deeper) whose text is [fra, til).
const GmlKildeElement* medTekst(const GmlKildeElement& e, size_t fra, size_t til)
{
    if (e.barn.empty())
        return e.startSlutt == fra && e.sluttFra == til && e.til != e.startSlutt ? &e : nullptr;
    for (const GmlKildeElement& c : e.barn)
        if (c.fra <= fra && til <= c.til)
            if (const GmlKildeElement* x = medTekst(c, fra, til))
                return x;
    return nullptr;
}

// The element below e (not e) whose GML id is id.
const GmlKildeElement* medId(const GmlKildeElement& e, std::string_view t, std::string_view id)
{
    for (const GmlKildeElement& c : e.barn) {
        const std::string_view tagg = c.Starttagg(t);
        if (tagg.find(id) != std::string_view::npos && GmlLokaltAttributt(tagg, "id") == id)
            return &c;
        if (const GmlKildeElement* x = medId(c, t, id))
            return x;
    }
    return nullptr;
}

// Whether e or an element below it refers to a geometry elsewhere
// (xlink:href): a boundary that is a feature of its own.
bool harReferanse(const GmlKildeElement& e, std::string_view t)
{
    if (GmlLokaltAttributt(e.Starttagg(t), "href"))
        return true;
    return std::any_of(e.barn.begin(), e.barn.end(), [&](const GmlKildeElement& c) { return harReferanse(c, t); });
}

} // namespace

namespace {

// The group's attributes as its lines hold them, in order: each begins
// with a line of two dots, its deeper lines after it; the object type and a
// surface's references are none.
struct Linjeblokk {
    int16_t fra = 0, antall = 0;
    std::u16string navn;
};

std::vector<Linjeblokk> linjeblokker(CTirbo& t)
{
    std::vector<Linjeblokk> blokker;
    bool forrigeRef = false, objtype = false;
    const int16_t antGi = t.LC_AntGi();
    for (int16_t i = 2; i <= antGi; ++i) {
        const std::u16string l = t.LC_GetGi(i);
        forrigeRef = CTirbo::LC_ErRefLinje(l, forrigeRef);
        const size_t dybde = punktum(l);
        if (forrigeRef || dybde < 2) {
            continue;
        }
        if (dybde > 2) {
            if (!blokker.empty() && blokker.back().fra + blokker.back().antall == i)
                ++blokker.back().antall;
            continue;
        }
        const std::u16string navn = l.substr(2, l.find(u' ') == std::u16string::npos ? std::u16string::npos : l.find(u' ') - 2);
        if (navn == u"OBJTYPE" && !objtype) {
            objtype = true;
            continue;
        }
        blokker.push_back(Linjeblokk{i, 1, navn});
    }
    return blokker;
}

} // namespace

void CGMLDatafil::KartForSkrevne(std::string_view t, size_t fra, size_t til, int32_t gruppe,
                                 const std::vector<std::pair<int16_t, int16_t>>& valgte, Lappet& ut)
{
    const LC_BGR bgr{datafil, gruppe};
    std::vector<Linjeblokk> blokker;
    // A surface's point, which the document does not hold, as it is now.
    uint64_t flatePunkt = 0;
    if (const int16_t gnavn = tirbo->LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr); gnavn >= 0) {
        blokker = linjeblokker(*tirbo);
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        tirbo->LC_GetGrPara(&antGi, &antPkt, &info);
        if ((gnavn == L_FLATE || gnavn == L_MULTIFLATE) && (info & GI_REF))
            flatePunkt = GmlBufferAvtrykk(*tirbo).punkter;
    }
    if (!valgte.empty())
        std::erase_if(blokker, [&](const Linjeblokk& b) {
            return std::none_of(valgte.begin(), valgte.end(), [&](const auto& v) { return v.first == b.fra; });
        });
    size_t i = fra;
    for (const SkrevetEgenskap& s : skrevneEgenskaper) {
        const size_t el = GmlForsteElement(t, i, til);
        GmlKildeElement e;
        if (el == std::string_view::npos || !GmlLesKildeElement(t, el, e, 0))
            return;
        i = e.til;
        GmlKildeEgenskap p;
        p.fra = static_cast<int64_t>(e.fra);
        p.til = static_cast<int64_t>(e.sluttFra == e.startSlutt && e.til == e.startSlutt ? e.fra : e.sluttFra);
        p.geometri = s.geometri ? 1 : 0;
        if (s.geometri)
            p.punkter = flatePunkt;
        const auto b = std::find_if(blokker.begin(), blokker.end(), [&](const Linjeblokk& x) {
            return x.navn == s.navn || (!s.zozoNavn.empty() && x.navn == s.zozoNavn);
        });
        if (b != blokker.end() && !s.geometri) {
            p.linje = b->fra;
            p.antall = b->antall;
            if (s.enkel && b->antall == 1 && !e.HarMarkup(t) && e.til != e.startSlutt) {
                const std::u16string l = tirbo->LC_GetGi(b->fra);
                GmlKildeTekst x;
                x.linje = b->fra;
                x.fra = static_cast<int64_t>(e.startSlutt);
                x.til = static_cast<int64_t>(e.sluttFra);
                x.verditype = s.verditype;
                x.navn = l.substr(0, l.find(u' '));
                ut.tekster.push_back(std::move(x));
            }
            blokker.erase(b);
        }
        ut.egenskaper.push_back(p);
    }
}

bool CGMLDatafil::NyeEgenskaper(int32_t gruppe, const std::vector<std::pair<int16_t, int16_t>>& blokker,
                                std::u16string_view prefiks, std::string_view sep, const GmlObjektform& form,
                                std::string& tekst, Lappet& ut, std::u16string& hvorfor)
{
    const LC_BGR bgr{datafil, gruppe};
    CGMLDatagruppe g(tirbo);
    if (tirbo->LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0 || !g.LesGruppe(false, false, false)) {
        hvorfor = u"gruppen kan ikke leses";
        return false;
    }
    const std::vector<Linjeblokk> alle = linjeblokker(*tirbo);
    if (alle.size() != g.AntallEgenskaper()) {
        hvorfor = u"gruppens egenskaper kan ikke skilles fra hverandre";
        return false;
    }
    // Only the new ones are written (all of them: none given).
    for (size_t k = g.AntallEgenskaper(); k-- > 0 && !blokker.empty();)
        if (std::none_of(blokker.begin(), blokker.end(), [&](const auto& b) { return b.first == alle[k].fra; }))
            g.TaUtEgenskap(k);
    if (objDef)
        objDef->DekompaktifiserDatagruppe(&g);
    const CGMLEgenskap* ot = g.GetObjtypeEgenskap();
    std::unique_ptr<CGMLDatagruppe> mal =
        skjemaModell && ot ? HentObjektMal(GmlUtenAnforsel(ot->GetVerdi())) : nullptr;
    FlettGruppe(g, mal.get());
    CGMLDatagruppe& kilde = mal ? *mal : g;

    const std::u16string fast = prefiks.empty() ? std::u16string() : std::u16string(prefiks) + u":";
    struct Fast {
        const std::u16string*& p;
        ~Fast() { p = nullptr; }
    } tilbake{fastPrefiks};
    fastPrefiks = &fast;
    skrevneEgenskaper.clear();
    for (size_t i = 0; i < kilde.AntallEgenskaper(); ++i) {
        auto* e = dynamic_cast<CGMLEgenskap*>(kilde.GetEgenskap(i));
        if (!e || !e->Aktiv || e->ElementArt == GML_ELEMENT_GEOMETRI_INT || e->ElementArt == GML_ELEMENT_GEOMETRI_REF)
            continue;
        std::string s;
        SkrivToppEgenskap(*e, s, kilde);
        if (s.empty())
            continue;
        // As the feature's properties stand.
        if (!form.BrukEgenskap(s)) {
            hvorfor = u"skriveren gir ingen element for den";
            return false;
        }
        tekst += sep;
        tekst += s;
    }
    if (skrevneEgenskaper.empty()) {
        hvorfor = u"skriveren gir ingen element for den";
        return false;
    }
    KartForSkrevne(tekst, 0, tekst.size(), gruppe, blokker, ut);
    return true;
}

bool CGMLDatafil::LappObjekt(const GmlKildeObjekt& o, std::string_view raa, std::span<const uint64_t> nyeAvtrykk,
                             uint64_t geo, Lappet& ut)
{
    avvisning.clear();
    const GmlKildekart& kart = *kilde->kart;
    const GmlTegnsettArt tegnsett = kart.tegnsett;
    const int64_t s0 = o.start;
    // The feature's bytes as UTF-8, where it is in another set: what
    // changes is found and put there, and each replacement goes back into
    // the document's bytes in its set.
    const bool utf8 = tegnsett == GmlTegnsettArt::Utf8;
    GmlTegnsettVisning visning;
    if (!utf8 && !GmlFraTegnsett(raa, tegnsett, visning)) {
        Problem(5, u"Objektet som begynner i byte " + UT_FraUtf8(std::to_string(s0)) + u" i " + filnavn +
                       u" er ikke tekst i tegnsettet " + UT_FraUtf8(GmlTegnsettNavn(tegnsett)));
        return false;
    }
    const std::string_view b = utf8 ? raa : std::string_view(visning.utf8);
    auto iVisning = [&](int64_t x) {
        return utf8 ? x : s0 + static_cast<int64_t>(visning.Visning(static_cast<size_t>(x - s0)));
    };
    std::vector<GmlKildeTekst> tekster(kart.Tekster(o).begin(), kart.Tekster(o).end());
    for (GmlKildeTekst& x : tekster) {
        x.fra = iVisning(x.fra);
        x.til = iVisning(x.til);
    }
    std::vector<GmlKildeEgenskap> egenskaper(kart.Egenskaper(o).begin(), kart.Egenskaper(o).end());
    for (GmlKildeEgenskap& e : egenskaper) {
        e.fra = iVisning(e.fra);
        e.til = iVisning(e.til);
    }
    const std::span<const uint64_t> gamle = kart.Linjer(o);
    // The feature's element: in its member, or the first of its bytes.
    size_t objFra = GmlForsteElement(b, 0, b.size());
    if (!o.utenMedlem && objFra != std::string_view::npos)
        objFra = GmlForsteElement(b, GmlMarkupSlutt(b, objFra), b.size());
    GmlKildeElement objekt;
    if (objFra == std::string_view::npos || !GmlLesKildeElement(b, objFra, objekt, 1)) {
        Problem(5, u"Kan ikke finne objektet som begynner i byte " + UT_FraUtf8(std::to_string(s0)) + u" i " + filnavn);
        return false;
    }
    std::u16string objektNavn = UT_FraUtf8(objekt.navn);
    if (const auto id = GmlAttributt(objekt.Starttagg(b), "gml:id"))
        objektNavn += u" (gml:id " + UT_FraUtf8(*id) + u")";
    auto nei = [&](std::u16string_view hva, std::u16string_view hvorfor) {
        avvisning = u"Objektet " + objektNavn + u": " + std::u16string(hva) +
                    u" kan ikke skrives tilbake i dokumentets form (" + std::u16string(hvorfor) + u")";
        return false;
    };
    auto egenskapNavn = [&](const GmlKildeEgenskap& e) {
        GmlKildeElement el;
        const size_t fra = static_cast<size_t>(e.fra - s0);
        return GmlLesKildeElement(b, fra, el, 0) ? UT_FraUtf8(el.navn) : std::u16string(u"?");
    };

    const LC_BGR forste{datafil, o.gruppe};
    const int16_t gnavn = tirbo->LC_RxGr(&forste, LC_LES_RB, nullptr, nullptr, nullptr);
    if (gnavn < 0) {
        Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(o.gruppe));
        return false;
    }
    std::vector<std::u16string> nye;
    for (int16_t i = 1; i <= tirbo->LC_AntGi(); ++i)
        nye.push_back(tirbo->LC_GetGi(i));
    const std::u16string objtype = GmlUtenAnforsel(tirbo->LC_GetObjtypeBgr(&forste));
    const uint64_t punkterNaa = GmlBufferAvtrykk(*tirbo).punkter;
    if (nye.size() != nyeAvtrykk.size())
        return nei(u"gruppen", u"den er endret mens den ble skrevet");
    const size_t n = gamle.size(), m = nye.size();
    std::vector<const GmlKildeTekst*> tekstFor(n, nullptr);
    for (const GmlKildeTekst& x : tekster)
        if (x.linje >= 1 && static_cast<size_t>(x.linje) <= n)
            tekstFor[static_cast<size_t>(x.linje) - 1] = &x;
    Justering j = juster(gamle, nyeAvtrykk);
    parVerdier(j, tekstFor, nye);

    // Each line read belongs to a property, or to none (the group's name,
    // its object type, a surface's references).
    std::vector<int32_t> eier(n, -1);
    for (size_t k = 0; k < egenskaper.size(); ++k)
        for (int32_t l = 0; l < egenskaper[k].antall; ++l)
            if (static_cast<size_t>(egenskaper[k].linje - 1 + l) < n)
                eier[static_cast<size_t>(egenskaper[k].linje - 1 + l)] = static_cast<int32_t>(k);
    const bool flate = gnavn == L_FLATE || gnavn == L_MULTIFLATE;
    bool geometriEndret = geo != o.geoAvtrykk;
    // The new lines: top-level attributes of their own, or a surface's
    // references.
    std::vector<std::pair<int16_t, int16_t>> blokker;
    constexpr int32_t NY_BLOKK = -3, INGEN = -1;
    int32_t tilhorer = INGEN;
    bool forrigeRef = false;
    for (size_t k = 0; k < m; ++k) {
        const std::u16string& l = nye[k];
        forrigeRef = CTirbo::LC_ErRefLinje(l, forrigeRef);
        const int32_t g = j.gammelFor[k];
        if (g >= 0) {
            tilhorer = eier[static_cast<size_t>(g)];
            continue;
        }
        if (forrigeRef) {
            geometriEndret = true;
            tilhorer = INGEN;
            continue;
        }
        const size_t dybde = punktum(l);
        if (k == 0)
            return nei(u"en endret gruppetype eller et endret serienummer", u"gruppetypen og serienummeret står ikke i dokumentet");
        if (dybde == 2 && harNavn(l, u"..OBJTYPE"))
            return nei(u"en endret objekttype", u"objekttypen er navnet på objektets element");
        if (dybde == 2) {
            blokker.emplace_back(static_cast<int16_t>(k + 1), 1);
            tilhorer = NY_BLOKK;
        } else if (dybde > 2 && tilhorer == NY_BLOKK) {
            ++blokker.back().second;
        } else if (tilhorer >= 0) {
            return nei(u"endringen i egenskapen " + egenskapNavn(egenskaper[static_cast<size_t>(tilhorer)]),
                       u"en linje kan ikke legges til inne i en egenskap");
        } else {
            return nei(u"linjen " + l, u"den hører ikke til noen egenskap");
        }
    }
    // The lines read that changed outside the properties.
    for (size_t i = 0; i < n; ++i) {
        if (eier[i] >= 0 || (j.nyFor[i] >= 0 && (!j.endret[i] || tekstFor[i])))
            continue;
        // A surface's references are its geometry.
        if (i > 0 && flate) {
            geometriEndret = true;
            continue;
        }
        return nei(i == 0 ? u"en endret gruppetype eller et endret serienummer" : u"en endret eller fjernet linje",
                   u"linjen står ikke for noen egenskap i dokumentet");
    }
    // What became of each property: a nested line with a text of its own
    // that is gone takes its element along.
    enum class Hva { Uendret, Verdier, Fjernet };
    std::vector<Hva> hva(egenskaper.size(), Hva::Uendret);
    std::vector<int16_t> igjen(egenskaper.size(), 0);
    std::vector<const GmlKildeTekst*> borteTekster;
    for (size_t k = 0; k < egenskaper.size(); ++k) {
        const GmlKildeEgenskap& e = egenskaper[k];
        igjen[k] = e.antall;
        if (e.antall == 0)
            continue;
        bool borte = true, tekst = true, endret = false, iRekke = true;
        std::vector<const GmlKildeTekst*> fjernes;
        int32_t forrige = -1;
        for (int32_t l = 0; l < e.antall; ++l) {
            const size_t i = static_cast<size_t>(e.linje - 1 + l);
            const bool finnes = i < n && j.nyFor[i] >= 0;
            borte = borte && !finnes;
            if (finnes) {
                iRekke = iRekke && (forrige < 0 || j.nyFor[i] == forrige + 1);
                forrige = j.nyFor[i];
                if (j.endret[i]) {
                    endret = true;
                    tekst = tekst && tekstFor[i];
                }
            } else if (i < n) {
                // The property's own line stays with any of its lines.
                if (l == 0 || !tekstFor[i])
                    iRekke = false;
                fjernes.push_back(tekstFor[i]);
            }
        }
        if (borte) {
            hva[k] = Hva::Fjernet;
        } else if (!iRekke || !tekst) {
            return nei(u"endringen i egenskapen " + egenskapNavn(e),
                       !tekst ? u"bare verdien av en enkel egenskap kan endres"
                              : u"bare en linje med en verdi av sin egen kan tas ut av en egenskap");
        } else {
            if (endret || !fjernes.empty())
                hva[k] = Hva::Verdier;
            igjen[k] = static_cast<int16_t>(e.antall - static_cast<int32_t>(fjernes.size()));
            borteTekster.insert(borteTekster.end(), fjernes.begin(), fjernes.end());
        }
    }

    std::vector<Endring> endringer;
    auto sluttPaa = [&](const GmlKildeEgenskap& e) { return GmlElementSlutt(b, static_cast<size_t>(e.fra - s0)); };
    // New values into their texts.
    for (size_t t = 0; t < tekster.size(); ++t) {
        const GmlKildeTekst& x = tekster[t];
        const size_t i = static_cast<size_t>(x.linje - 1);
        if (i >= n || !j.endret[i] || (eier[i] >= 0 && hva[static_cast<size_t>(eier[i])] == Hva::Fjernet))
            continue;
        const std::u16string& linje = nye[static_cast<size_t>(j.nyFor[i])];
        const std::u16string verdi = linje.size() > x.navn.size() ? linje.substr(x.navn.size() + 1) : u"";
        std::string xml;
        GmlXmlTekst(xml, GmlVerdiTilXml(GmlUtenAnforsel(verdi), x.verditype));
        endringer.push_back(Endring{static_cast<size_t>(x.fra - s0), static_cast<size_t>(x.til - s0), std::move(xml), 0,
                                    0, static_cast<int32_t>(t), false, 0});
    }
    // Properties gone, and a property's nested values gone, with the blanks
    // before them.
    auto taUt = [&](size_t fra, size_t til) {
        while (fra > 0 && GmlErBlank(b[fra - 1]))
            --fra;
        endringer.push_back(Endring{fra, til, {}, 0, 0, -1, false, 0});
    };
    for (size_t k = 0; k < egenskaper.size(); ++k) {
        if (hva[k] != Hva::Fjernet)
            continue;
        const size_t til = sluttPaa(egenskaper[k]);
        if (til == std::string_view::npos)
            return nei(u"den fjernede egenskapen " + egenskapNavn(egenskaper[k]), u"elementet ender ikke");
        taUt(static_cast<size_t>(egenskaper[k].fra - s0), til);
    }
    for (const GmlKildeTekst* x : borteTekster) {
        const GmlKildeEgenskap& e = egenskaper[static_cast<size_t>(eier[static_cast<size_t>(x->linje - 1)])];
        GmlKildeElement pe;
        const GmlKildeElement* el =
            GmlLesKildeElement(b, static_cast<size_t>(e.fra - s0), pe, 64)
                ? medTekst(pe, static_cast<size_t>(x->fra - s0), static_cast<size_t>(x->til - s0))
                : nullptr;
        if (!el || el == &pe)
            return nei(u"den fjernede verdien " + x->navn + u" i " + egenskapNavn(e), u"verdien har ikke et element av sitt eget");
        taUt(el->fra, el->til);
    }
    // The geometry's positions that moved.
    auto finnes = [&](int32_t g) {
        return g >= 1 && g < datafil->lAntGr && !(datafil->pIdx->Grt[static_cast<size_t>(g)].usInfo & GI_SLETTA);
    };
    ut.grupper.clear();
    for (int32_t g : kart.Grupper(o))
        if (finnes(g))
            ut.grupper.push_back(g);
    if (geometriEndret) {
        std::vector<GmlErstatning> flyttet;
        std::u16string hvorfor;
        // Whether an element of the document is GML's, by the namespace its
        // prefix is bound to (one the head does not know: taken as GML's).
        auto iGmlNavnerom = [&](std::string_view qnavn) {
            const std::u16string uri = NavneromFor(qnavn);
            return uri.empty() || GmlErGmlNavnerom(uri);
        };
        // The document's axis order: its reference system's, or east first
        // where the form of its name says so.
        auto valgFor = [&](const GmlKildeElement& de) {
            GmlFletteValg valg;
            const auto srs = GmlAttributt(de.Starttagg(b), "srsName");
            valg.byttAkser = DokumentetNordForst(srs ? UT_FraUtf8(*srs) : dokumentSrs) != (akser[0] != 0);
            valg.enhet = enhet;
            valg.egetSlag = !iGmlNavnerom(de.navn);
            return valg;
        };
        // A second geometry whose points the group took (a surface's line):
        // its one coordinate element gets them.
        for (const GmlKildeEgenskap& e : egenskaper) {
            if (e.geometri != 2 || e.punkter == punkterNaa)
                continue;
            GmlKildeElement pe;
            std::vector<const GmlKildeElement*> blader;
            if (GmlLesKildeElement(b, static_cast<size_t>(e.fra - s0), pe, 65) && pe.barn.size() == 1)
                blader = GmlPosisjonselementer(pe.barn.front());
            if (blader.size() != 1)
                return nei(u"den endrede geometrien i " + egenskapNavn(e), u"den er mer enn én rekke av posisjoner");
            if (tirbo->LC_RxGr(&forste, LC_LES_RB, nullptr, nullptr, nullptr) < 0) {
                Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(o.gruppe));
                return false;
            }
            std::string liste = "<gml:posList srsDimension=\"" + std::to_string(dimensjon) + "\">";
            for (int32_t i = 1; i <= tirbo->LC_AntPkt(); ++i) {
                double ost = 0, nord = 0;
                tirbo->LC_GetTK(i, &ost, &nord);
                if (i > 1)
                    liste += ' ';
                Posisjon(liste, ost, nord, tirbo->LC_GetTH(i), enhet, enhet);
            }
            liste += "</gml:posList>";
            GmlKildeElement ne;
            if (!GmlLesKildeElement(liste, 0, ne, 0) ||
                !GmlFlettGeometri(b, *blader.front(), liste, ne, valgFor(pe.barn.front()), flyttet, hvorfor))
                return nei(u"den endrede geometrien i " + egenskapNavn(e), hvorfor);
        }
        const GmlKildeEgenskap* gp = nullptr;
        for (const GmlKildeEgenskap& e : egenskaper)
            if (e.geometri == 1)
                gp = &e;
        if (!gp)
            return nei(u"den endrede geometrien", u"den står ikke i en egenskap i dokumentet");
        // A surface's point that no property holds is the one the reading
        // put inside it: moved, it would be lost.
        if (flate && gp->punkter != 0 && gp->punkter != punkterNaa)
            return nei(u"det flyttede representasjonspunktet til flaten",
                       u"dokumentet har ingen plass for en flates representasjonspunkt");
        const std::set<int32_t> foer = brukteDeler;
        std::string t;
        ugyldigRing = false;
        if (!SkrivObjektPaaNytt(forste, kart, o.utenMedlem, t)) {
            Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(o.gruppe));
            return false;
        }
        if (ugyldigRing)
            return nei(u"den endrede geometrien i " + egenskapNavn(*gp),
                       u"en ring må ha minst fire posisjoner, og den første og den siste må være den samme");
        // The writer's one geometry: one nested in a property (as AIXM's
        // are) is written where it stands and again as the group's own,
        // the same geometry twice.
        GmlKildeElement ne, pe;
        std::optional<std::string_view> nyId;
        bool enGeometri = !skrevneGeometrier.empty();
        for (size_t k = 0; k < skrevneGeometrier.size() && enGeometri; ++k) {
            const size_t np = GmlForsteElement(t, skrevneGeometrier[k].fra, skrevneGeometrier[k].til);
            GmlKildeElement x;
            if (np == std::string::npos || !GmlLesKildeElement(t, np, x, 64)) {
                enGeometri = false;
                break;
            }
            const auto id = GmlAttributt(x.Starttagg(t), "gml:id");
            if (k == 0) {
                ne = std::move(x);
                nyId = id;
            } else {
                enGeometri = id && nyId && *id == *nyId;
            }
        }
        if (!enGeometri)
            return nei(u"den endrede geometrien", u"skriveren gir den ikke som én geometri");
        if (!GmlLesKildeElement(b, static_cast<size_t>(gp->fra - s0), pe, 65))
            return nei(u"den endrede geometrien i " + egenskapNavn(*gp), u"egenskapen har mer enn geometrien");
        // The document's: the property's one element, or the element in it
        // that has the geometry's id.
        const GmlKildeElement* funnet = pe.barn.size() == 1 ? &pe.barn.front() : nullptr;
        if (nyId && !(funnet && GmlLokaltAttributt(funnet->Starttagg(b), "id") == nyId))
            if (const GmlKildeElement* x = medId(pe, b, *nyId))
                funnet = x;
        if (!funnet)
            return nei(u"den endrede geometrien i " + egenskapNavn(*gp), u"egenskapen har mer enn geometrien");
        const GmlKildeElement& de = *funnet;
        if (!GmlFlettGeometri(b, de, t, ne, valgFor(de), flyttet, hvorfor))
            return nei(u"den endrede geometrien i " + egenskapNavn(*gp), hvorfor);
        // A geometry that refers to boundaries changed with them: their
        // own features take the points, and its references stay.
        if (flyttet.empty() && !harReferanse(de, b))
            return nei(u"endringen i geometrien", u"ingen av dokumentets posisjoner er flyttet");
        for (GmlErstatning& e : flyttet)
            endringer.push_back(Endring{e.fra, e.til, std::move(e.tekst), 0, 0, -1, false, 0});
        // Its groups: the first, the parts it took now, and the others it had.
        std::vector<int32_t> grupper{o.gruppe};
        for (int32_t d : brukteDeler)
            if (foer.count(d) == 0 && d != o.gruppe)
                grupper.push_back(d);
        for (int32_t g : ut.grupper)
            if (std::find(grupper.begin(), grupper.end(), g) == grupper.end())
                grupper.push_back(g);
        ut.grupper = std::move(grupper);
    }
    // New attributes after the last property as it stands; a feature with
    // none takes its first after what it holds (its own GML elements), or
    // after its start tag as the document's features have their properties.
    Lappet nyeEgenskaper;
    if (!blokker.empty()) {
        const GmlKildeEgenskap* siste = nullptr;
        for (size_t k = 0; k < egenskaper.size(); ++k)
            if (hva[k] != Hva::Fjernet)
                siste = &egenskaper[k];
        const std::string& ls = kilde->linjeslutt;
        const std::string_view objektForan = GmlBlankeFor(b.substr(0, objFra));
        const std::string objektInnrykk(objektForan.substr(std::min(objektForan.find_last_of("\r\n") + 1, objektForan.size())));
        GmlObjektform form = GmlObjektform::Fra(b, !o.utenMedlem, ls);
        Endring e{0, 0, {}, 0, 0, -1, true, 0};
        std::string sep, etter;
        if (siste || !objekt.barn.empty()) {
            const size_t fra = siste ? static_cast<size_t>(siste->fra - s0) : objekt.barn.back().fra;
            const size_t slutt = siste ? sluttPaa(*siste) : objekt.barn.back().til;
            if (slutt == std::string_view::npos)
                return nei(u"en ny egenskap", u"den siste egenskapen ender ikke");
            sep = GmlBlankeFor(b.substr(0, fra));
            e.fra = e.til = slutt;
        } else {
            const GmlObjektform& dok = MalFor(objtype).form;
            if (dok.harEgenskaper)
                form = dok;
            sep = EgenskapForan();
            if (sep.empty() && !ls.empty())
                sep = ls + objektInnrykk + "  ";
            if (!form.harEgenskaper) {
                form.forste = form.mellom = sep;
                form.linjer = !ls.empty();
            }
            const bool tom = objekt.til == objekt.startSlutt;
            if (tom || objekt.Innhold(b).empty())
                etter = ls.empty() ? std::string() : ls + objektInnrykk;
            if (tom) {
                // <x/> becomes <x>...</x>.
                const size_t skraa = b.rfind('/', objekt.startSlutt);
                e.fra = skraa;
                e.til = objekt.startSlutt;
                e.tekst = ">";
                etter += "</" + std::string(objekt.navn) + ">";
            } else {
                e.fra = e.til = objekt.startSlutt;
            }
        }
        e.nyeFra = e.tekst.size();
        std::u16string hvorfor;
        std::string tekst;
        if (!NyeEgenskaper(o.gruppe, blokker, UT_FraUtf8(GmlPrefiks(objekt.navn)), sep, form, tekst, nyeEgenskaper, hvorfor))
            return nei(u"en ny egenskap", hvorfor);
        e.tekst += tekst + etter;
        endringer.push_back(std::move(e));
    }

    // The bytes with the replacements, in their order.
    std::stable_sort(endringer.begin(), endringer.end(),
                     [](const Endring& a, const Endring& c) { return a.fra < c.fra || (a.fra == c.fra && a.til < c.til); });
    for (size_t i = 1; i < endringer.size(); ++i)
        if (endringer[i].fra < endringer[i - 1].til)
            return nei(u"endringene", u"de overlapper hverandre");
    // In the document's set: each replacement at its place in its bytes.
    if (!utf8) {
        for (Endring& e : endringer) {
            if (e.nye) {
                std::vector<int64_t*> steder;
                for (GmlKildeTekst& x : nyeEgenskaper.tekster) {
                    x.fra += static_cast<int64_t>(e.nyeFra);
                    x.til += static_cast<int64_t>(e.nyeFra);
                    steder.push_back(&x.fra);
                    steder.push_back(&x.til);
                }
                for (GmlKildeEgenskap& p : nyeEgenskaper.egenskaper) {
                    p.fra += static_cast<int64_t>(e.nyeFra);
                    p.til += static_cast<int64_t>(e.nyeFra);
                    steder.push_back(&p.fra);
                    steder.push_back(&p.til);
                }
                GmlTilTegnsettSteder(e.tekst, tegnsett, steder);
                e.nyeFra = 0;
            }
            std::string kodet;
            if (!GmlTilTegnsett(e.tekst, tegnsett, kodet))
                return nei(e.nye ? u"en ny egenskap" : u"endringen",
                           u"navnet " + UT_FraUtf8(GmlNavnUtenforTegnsett(e.tekst, tegnsett)) + u" kan ikke skrives i tegnsettet " +
                               UT_FraUtf8(GmlTegnsettNavn(tegnsett)));
            e.tekst = std::move(kodet);
            e.fra = visning.kilde[e.fra];
            e.til = visning.kilde[e.til];
        }
    }
    size_t pos = 0;
    ut.bytes.clear();
    ut.bytes.reserve(raa.size() + 256);
    for (Endring& e : endringer) {
        ut.bytes.append(raa.substr(pos, e.fra - pos));
        e.nyFra = ut.bytes.size();
        ut.bytes += e.tekst;
        e.nyTil = ut.bytes.size();
        pos = e.til;
    }
    ut.bytes.append(raa.substr(pos));
    // Where an offset of the old bytes is in the new.
    auto flytt = [&](int64_t x) {
        const size_t r = static_cast<size_t>(x - s0);
        int64_t ny = static_cast<int64_t>(r);
        for (const Endring& e : endringer) {
            if (e.til > r)
                break;
            ny = static_cast<int64_t>(r - e.til + e.nyTil);
        }
        return ny;
    };
    ut.tekster.clear();
    ut.egenskaper.clear();
    const std::span<const GmlKildeTekst> lesteTekster = kart.Tekster(o);
    for (size_t t = 0; t < lesteTekster.size(); ++t) {
        const GmlKildeTekst& x = lesteTekster[t];
        const size_t i = static_cast<size_t>(x.linje - 1);
        if (i >= n || j.nyFor[i] < 0)
            continue;
        GmlKildeTekst y = x;
        y.linje = static_cast<int16_t>(j.nyFor[i] + 1);
        const auto e = std::find_if(endringer.begin(), endringer.end(),
                                    [&](const Endring& c) { return c.tekstNr == static_cast<int32_t>(t); });
        if (e != endringer.end()) {
            y.fra = static_cast<int64_t>(e->nyFra);
            y.til = static_cast<int64_t>(e->nyTil);
        } else {
            y.fra = flytt(x.fra);
            y.til = flytt(x.til);
        }
        ut.tekster.push_back(std::move(y));
    }
    const std::span<const GmlKildeEgenskap> lesteEgenskaper = kart.Egenskaper(o);
    for (size_t k = 0; k < lesteEgenskaper.size(); ++k) {
        if (hva[k] == Hva::Fjernet)
            continue;
        GmlKildeEgenskap e = lesteEgenskaper[k];
        e.fra = flytt(e.fra);
        e.til = flytt(e.til);
        if (e.antall > 0) {
            int32_t forsteIgjen = -1;
            for (int32_t l = 0; l < e.antall && forsteIgjen < 0; ++l)
                forsteIgjen = j.nyFor[static_cast<size_t>(e.linje - 1 + l)];
            e.linje = static_cast<int16_t>(forsteIgjen + 1);
            e.antall = igjen[k];
        }
        ut.egenskaper.push_back(e);
    }
    for (const Endring& e : endringer) {
        if (!e.nye)
            continue;
        for (GmlKildeTekst x : nyeEgenskaper.tekster) {
            x.fra += static_cast<int64_t>(e.nyFra + e.nyeFra);
            x.til += static_cast<int64_t>(e.nyFra + e.nyeFra);
            ut.tekster.push_back(std::move(x));
        }
        for (GmlKildeEgenskap p : nyeEgenskaper.egenskaper) {
            p.fra += static_cast<int64_t>(e.nyFra + e.nyeFra);
            p.til += static_cast<int64_t>(e.nyFra + e.nyeFra);
            ut.egenskaper.push_back(p);
        }
    }
    std::sort(ut.tekster.begin(), ut.tekster.end(),
              [](const GmlKildeTekst& a, const GmlKildeTekst& c) { return a.fra < c.fra; });
    std::sort(ut.egenskaper.begin(), ut.egenskaper.end(),
              [](const GmlKildeEgenskap& a, const GmlKildeEgenskap& c) { return a.fra < c.fra; });
    return true;
}
