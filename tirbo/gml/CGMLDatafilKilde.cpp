// Writing a GML data file back from the bytes of the document it was read
// from: what lies between the features (the root and its attributes, the
// collection's envelope, comments) and every feature whose groups are as
// they were read are copied byte for byte; a feature that changed keeps its
// bytes with what changed put into them (CGMLDatafilLapp.cpp); only a new
// feature is written anew, in the form of the document's features of its
// type, its prefixes bound where the root does not bind them, in the
// document's character set and line ends. A change the document's form has
// no room for stays in the work file, and the rest is written.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTbXmlHode.h"
#include "CTirbo.h"
#include "DurableFile.h"
#include "GmlKildeElement.h"
#include "LC_Lagring.h"
#include "SAX2ZOZOHandlers.h"
#include "TbXerces.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// The first line end of a text ("" where it has none).
std::string linjesluttI(std::string_view t)
{
    const size_t i = t.find_first_of("\r\n");
    if (i == std::string_view::npos)
        return {};
    return t.compare(i, 2, "\r\n") == 0 ? "\r\n" : std::string(1, t[i]);
}

// The prefixes that the root's start tag binds ("xmlns:p"), from the
// document's first bytes.
std::set<std::string> rotensPrefikser(std::string_view t)
{
    std::set<std::string> p;
    size_t i = 0;
    while ((i = t.find('<', i)) != std::string_view::npos && i + 1 < t.size() && (t[i + 1] == '?' || t[i + 1] == '!'))
        i = GmlMarkupSlutt(t, i) == std::string_view::npos ? t.size() : GmlMarkupSlutt(t, i);
    if (i == std::string_view::npos || i >= t.size())
        return p;
    const size_t slutt = XmlTaggSlutt(t, i);
    const std::string_view tagg = t.substr(i, slutt == std::string_view::npos ? std::string_view::npos : slutt - i);
    for (size_t a = tagg.find("xmlns:"); a != std::string_view::npos; a = tagg.find("xmlns:", a + 6)) {
        const size_t b = tagg.find('=', a);
        if (b == std::string_view::npos)
            break;
        std::string navn(tagg.substr(a + 6, b - a - 6));
        while (!navn.empty() && GmlErBlank(navn.back()))
            navn.pop_back();
        p.insert(navn);
    }
    return p;
}

// The first reference system the document names (the collection's
// envelope's, as a rule).
std::string forsteSrsName(std::string_view t)
{
    for (size_t s = t.find("srsName="); s != std::string_view::npos; s = t.find("srsName=", s + 1)) {
        const size_t a = s + 8;
        if (a < t.size() && (t[a] == '"' || t[a] == '\'')) {
            const size_t b = t.find(t[a], a + 1);
            if (b != std::string_view::npos)
                return std::string(t.substr(a + 1, b - a - 1));
        }
    }
    return {};
}

// The prefixes of the elements and attributes of a text written anew that
// the root does not bind (xml and xmlns need no binding).
std::set<std::string> ubundnePrefikser(const std::string& t, const std::set<std::string>& bundet)
{
    std::set<std::string> ubundne;
    auto navnTegn = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || static_cast<unsigned char>(c) >= 0x80;
    };
    bool iTagg = false;
    char sitat = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (sitat) {
            sitat = c == sitat ? 0 : sitat;
            continue;
        }
        if (!iTagg) {
            if (c != '<')
                continue;
            iTagg = true;
            if (i + 1 < t.size() && t[i + 1] == '/')
                ++i;
        } else if (c == '>') {
            iTagg = false;
            continue;
        } else if (c == '"' || c == '\'') {
            sitat = c;
            continue;
        } else if (!GmlErBlank(c)) {
            continue;
        }
        // A name begins after "<", "</" or white space inside a tag.
        size_t a = i + 1;
        size_t b = a;
        while (b < t.size() && navnTegn(t[b]))
            ++b;
        if (b < t.size() && t[b] == ':' && b > a) {
            std::string p = t.substr(a, b - a);
            if (p != "xml" && p != "xmlns" && bundet.count(p) == 0)
                ubundne.insert(std::move(p));
        }
    }
    return ubundne;
}

// The positions of a geometry written anew in [fra, til) of t as the
// document's have them: their numbers in its form, and no srsDimension of
// 2 where it states none; til moves with the text.
void somDokumentetsPosisjoner(std::string& t, size_t fra, size_t& til, const GmlTallform& form, bool srsDimensjon)
{
    const size_t el = GmlForsteElement(t, fra, til);
    GmlKildeElement g;
    if (el == std::string::npos || !GmlLesKildeElement(t, el, g, 64))
        return;
    std::vector<const GmlKildeElement*> liste = GmlPosisjonselementer(g);
    // From the last one, so that the offsets of those before it hold.
    std::sort(liste.begin(), liste.end(), [](const GmlKildeElement* a, const GmlKildeElement* b) { return a->fra > b->fra; });
    for (const GmlKildeElement* x : liste) {
        const size_t lengde = t.size();
        t.replace(x->startSlutt, x->sluttFra - x->startSlutt, form.SkrivAlle(x->Innhold(t)));
        if (!srsDimensjon) {
            const std::string_view tagg = std::string_view(t).substr(x->fra, x->startSlutt - x->fra);
            const size_t d = tagg.find(" srsDimension=\"2\"");
            if (d != std::string_view::npos)
                t.erase(x->fra + d, 17);
        }
        til = til + t.size() - lengde;
    }
}

// The gml:id and srsName attributes of the start tags in [fra, til) of t
// taken out, where medId and medSrs say; an id the text refers to stays.
// Returns how many bytes went.
size_t utenAttributter(std::string& t, size_t fra, size_t til, bool medId, bool medSrs)
{
    const size_t lengde = t.size();
    for (size_t a = t.find('<', fra); a != std::string::npos && a < til; a = t.find('<', a + 1)) {
        const size_t slutt = XmlTaggSlutt(t, a);
        if (slutt == std::string::npos || slutt > til)
            break;
        for (const char* navn : {" gml:id=\"", " srsName=\""}) {
            const bool id = navn[1] == 'g';
            if ((id && medId) || (!id && medSrs))
                continue;
            const size_t n = std::string_view(navn).size();
            const size_t i = std::string_view(t).substr(a, slutt - a).find(navn);
            const size_t q = i == std::string_view::npos ? i : t.find('"', a + i + n);
            if (q == std::string::npos || q >= slutt)
                continue;
            if (id && t.find("\"#" + t.substr(a + i + n, q - a - i - n) + "\"") != std::string::npos)
                continue;
            t.erase(a + i, q + 1 - a - i);
            til -= q + 1 - a - i;
        }
    }
    return lengde - t.size();
}

// The gml:id of the feature in t (in its member unless uten) taken out.
void utenObjektId(std::string& t, bool uten)
{
    size_t objekt = GmlForsteElement(t, 0, t.size());
    if (!uten && objekt != std::string::npos)
        objekt = GmlForsteElement(t, GmlMarkupSlutt(t, objekt), t.size());
    const size_t slutt = objekt == std::string::npos ? objekt : XmlTaggSlutt(t, objekt);
    if (slutt == std::string::npos)
        return;
    const std::string_view tagg = std::string_view(t).substr(objekt, slutt - objekt);
    const size_t a = tagg.find(" gml:id=\"");
    const size_t b = a == std::string_view::npos ? a : tagg.find('"', a + 9);
    if (b != std::string_view::npos)
        t.erase(objekt + a, b + 1 - a);
}

} // namespace

void CGMLDatafil::FlyttLappet(Lappet& l, int64_t skift)
{
    for (GmlKildeTekst& x : l.tekster) {
        x.fra += skift;
        x.til += skift;
    }
    for (GmlKildeEgenskap& e : l.egenskaper) {
        e.fra += skift;
        e.til += skift;
    }
}

bool CGMLDatafil::DeklarerPrefikser(std::string& t, const std::set<std::string>& prefikser)
{
    if (prefikser.empty())
        return true;
    // On the first element, which holds the rest: a prefix the feature's own
    // document bound on its features, or on nothing.
    const size_t a = t.find('<');
    size_t e = a == std::string::npos ? a : XmlTaggSlutt(t, a);
    if (e == std::string::npos)
        return false;
    e -= t[e - 2] == '/' ? 2 : 1;
    std::string deklarasjoner;
    const CEgenskap* ns = xmlHode->GetXmlns();
    for (const std::string& p : prefikser) {
        std::u16string prefiks;
        UT_Utf8TilUnicode(p, prefiks);
        const CEgenskap* funnet = nullptr;
        for (size_t i = 0; i < ns->AntallUnderegenskaper() && !funnet; ++i)
            if (ns->GetUnderegenskap(static_cast<int32_t>(i))->GetNavn() == prefiks)
                funnet = ns->GetUnderegenskap(static_cast<int32_t>(i));
        if (!funnet || funnet->GetVerdi().empty()) {
            avvisning = u"prefikset " + prefiks + u" er ikke bundet til noe navnerom i dokumentet";
            return false;
        }
        deklarasjoner += " xmlns:" + p + "=\"";
        GmlXmlTekst(deklarasjoner, funnet->GetVerdi());
        deklarasjoner += '"';
    }
    t.insert(e, deklarasjoner);
    return true;
}

bool CGMLDatafil::SkrivObjektPaaNytt(const LC_BGR& bgr, const GmlKildekart& kart, bool uten, std::string& tekst)
{
    // As a member of this document: its member element, or none.
    const std::u16string medlem = medlemsElement;
    const bool var = utenMedlem;
    skrevneGeometrier.clear();
    // A document with no member element of its own has the writer's.
    if (uten)
        utenMedlem = true;
    else if (!kart.medlem.empty())
        medlemsElement = kart.medlem;
    const bool ok = SkrivGmlGruppe(bgr, tekst);
    medlemsElement = medlem;
    utenMedlem = var;
    return ok;
}

bool CGMLDatafil::ApneKilde(const GmlKildekart& kart)
{
    kilde = std::make_unique<Kilde>();
    kilde->kart = &kart;
    int16_t feil = 0;
    kilde->inn.reset(UT_OpenFile(filnavn.c_str(), nullptr, 0, 1, &feil));
    if (!kilde->inn) {
        Problem(5, u"Kan ikke lese " + filnavn);
        return false;
    }
    // The document's start up to its first feature (at least 64 kB): the
    // prefixes its root binds, the system it names first, its line end.
    const int64_t forste = kart.objekter.empty() ? kart.rotSlutt : kart.objekter.front().start;
    const size_t lengde = static_cast<size_t>(std::clamp<int64_t>(std::max<int64_t>(forste, 1 << 16), 0, 1 << 20));
    std::string start(lengde, '\0');
    if (std::fseek(kilde->inn.get(), 0, SEEK_SET) != 0) {
        Problem(5, u"Kan ikke lese " + filnavn);
        return false;
    }
    start.resize(std::fread(start.data(), 1, start.size(), kilde->inn.get()));
    GmlTegnsettVisning v;
    // A start cut inside a character is read without it.
    for (int i = 0; i < 4 && !start.empty() && !KildeVisning(start, v); ++i)
        start.pop_back();
    const std::string_view t = v.utf8;
    const size_t grense = v.kilde.empty() ? 0 : v.Visning(static_cast<size_t>(std::clamp<int64_t>(forste, 0, static_cast<int64_t>(start.size()))));
    kilde->prefikser = rotensPrefikser(t.substr(0, grense));
    kilde->linjeslutt = linjesluttI(t);
    UT_Utf8TilUnicode(forsteSrsName(t), dokumentSrs);
    // The feature of each group of the map: the one whose first group it
    // is, else the first that holds it; the others that hold it beside it.
    auto eierAv = [&](int32_t g) -> int32_t* {
        if (g < 1 || !datafil || g >= datafil->lAntGr)
            return nullptr;
        if (kilde->objektFor.size() <= static_cast<size_t>(g))
            kilde->objektFor.resize(static_cast<size_t>(g) + 1, -1);
        return &kilde->objektFor[static_cast<size_t>(g)];
    };
    for (size_t k = 0; k < kart.objekter.size(); ++k)
        if (const std::span<const int32_t> g = kart.Grupper(kart.objekter[k]); !g.empty())
            if (int32_t* eier = eierAv(g.front()))
                *eier = static_cast<int32_t>(k);
    for (size_t k = 0; k < kart.objekter.size(); ++k) {
        const std::span<const int32_t> g = kart.Grupper(kart.objekter[k]);
        for (size_t i = 1; i < g.size(); ++i) {
            int32_t* eier = eierAv(g[i]);
            if (!eier || *eier == static_cast<int32_t>(k))
                continue;
            if (*eier < 0)
                *eier = static_cast<int32_t>(k);
            else
                kilde->andreObjekter.emplace(g[i], static_cast<int32_t>(k));
        }
    }
    if (HarFilhode())
        SettKoordsys();
    DeklarerStandardNavnerom();
    return true;
}

bool CGMLDatafil::DokumentetNordForst(std::u16string_view srsName) const
{
    const bool skriverNordForst = akser[0] != 0;
    if (srsName.empty())
        return skriverNordForst;
    const GmlSrsKode kode = GmlTolkSrsName(srsName);
    if (epsgKode == 0)
        return GmlStandardNordForst(kode, HentGmlTallValg(u"Rekkefolge"));
    return !kode.ostForst && skriverNordForst;
}

bool CGMLDatafil::KildeBytes(int64_t fra, int64_t til, std::string& b)
{
    // Read where they stand, past the stream's buffer: a feature tried at
    // each write is a read of its own.
    if (!kilde || fra < 0 || til < fra || til - fra > (int64_t{1} << 24))
        return false;
    b.resize(static_cast<size_t>(til - fra));
    const int fd = ::fileno(kilde->inn.get());
    for (size_t lest = 0; lest < b.size();) {
        const ssize_t n = ::pread(fd, b.data() + lest, b.size() - lest, static_cast<off_t>(fra) + static_cast<off_t>(lest));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        lest += static_cast<size_t>(n);
    }
    return true;
}

void CGMLDatafil::TaKildensIder()
{
    if (!kilde || !kilde->kart || iderTattFra == kilde.get())
        return;
    iderTattFra = kilde.get();
    std::string b;
    GmlTegnsettVisning v;
    for (const GmlKildeObjekt& o : kilde->kart->objekter) {
        if (!KildeBytes(o.start, o.slutt, b) || !KildeVisning(b, v))
            continue;
        const std::string& t = v.utf8;
        // An attribute id of any prefix (or none): its name after a colon
        // or a blank, "=" between blanks, its value in quotes.
        for (size_t i = t.find("id"); i != std::string::npos; i = t.find("id", i + 2)) {
            if (i == 0 || (t[i - 1] != ':' && !GmlErBlank(t[i - 1])))
                continue;
            size_t p = i + 2;
            while (p < t.size() && GmlErBlank(t[p]))
                ++p;
            if (p >= t.size() || t[p] != '=')
                continue;
            ++p;
            while (p < t.size() && GmlErBlank(t[p]))
                ++p;
            if (p >= t.size() || (t[p] != '"' && t[p] != '\''))
                continue;
            const size_t e = t.find(t[p], p + 1);
            if (e == std::string::npos)
                break;
            tatteIder.insert(UT_FraUtf8(std::string_view(t).substr(p + 1, e - p - 1)));
            i = e;
        }
    }
}

bool CGMLDatafil::KildeVisning(std::string_view bytes, GmlTegnsettVisning& v) const
{
    return GmlFraTegnsett(bytes, kilde && kilde->kart ? kilde->kart->tegnsett : GmlTegnsettArt::Utf8, v);
}

const CGMLDatafil::Mal& CGMLDatafil::MalFor(std::u16string_view objtype)
{
    const std::u16string nokkel(objtype);
    if (const auto it = kilde->maler.find(nokkel); it != kilde->maler.end())
        return it->second;
    Mal& m = kilde->maler[nokkel];
    m.form = GmlObjektform::Skriverens(kilde->linjeslutt);
    const GmlKildekart& kart = *kilde->kart;
    auto harGeometri = [&](const GmlKildeObjekt& o) {
        const std::span<const GmlKildeEgenskap> e = kart.Egenskaper(o);
        return std::any_of(e.begin(), e.end(), [](const GmlKildeEgenskap& x) { return x.geometri == 1; });
    };
    // A feature of the type whose first has no geometry (or no property)
    // takes those parts from the first that has them.
    const GmlKildeObjekt *forsteAvTypen = nullptr, *form = nullptr, *geometri = nullptr, *forsteGeometri = nullptr;
    for (const GmlKildeObjekt& o : kart.objekter) {
        const LC_BGR b{datafil, o.gruppe};
        const bool avTypen = o.gruppe >= 1 && o.gruppe < datafil->lAntGr &&
                             GmlUtenAnforsel(tirbo->LC_GetObjtypeBgr(&b)) == objtype;
        const bool medGeometri = harGeometri(o);
        if (avTypen && !forsteAvTypen)
            forsteAvTypen = &o;
        if (avTypen && !form && o.antallEgenskaper > 0)
            form = &o;
        if (avTypen && !geometri && medGeometri)
            geometri = &o;
        if (!forsteGeometri && medGeometri)
            forsteGeometri = &o;
        if (form && geometri)
            break;
    }
    if (!form)
        form = forsteAvTypen ? forsteAvTypen : kart.objekter.empty() ? nullptr : &kart.objekter.front();
    if (!geometri)
        geometri = forsteGeometri;
    std::string b;
    GmlTegnsettVisning v;
    // The element a feature's geometry property holds, in v's bytes.
    auto geometriAv = [&](const GmlKildeObjekt& o, GmlKildeElement& el) {
        if (!KildeBytes(o.start, o.slutt, b) || !KildeVisning(b, v))
            return false;
        for (const GmlKildeEgenskap& e : kart.Egenskaper(o))
            if (e.geometri == 1 && GmlLesKildeElement(v.utf8, v.Visning(static_cast<size_t>(e.fra - o.start)), el, 64))
                return true;
        return false;
    };
    // The form of the numbers of its positions; whether it has any.
    auto tallUnder = [&](const GmlKildeElement& el) {
        const std::vector<const GmlKildeElement*> posisjoner = GmlPosisjonselementer(el);
        for (const GmlKildeElement* x : posisjoner)
            m.tallform.TaAlle(x->Innhold(v.utf8));
        return !posisjoner.empty();
    };
    GmlObjektform geometriForm = m.form;
    GmlKildeElement el;
    bool medTall = false;
    if (geometri && geometriAv(*geometri, el)) {
        m.geometriNavn = UT_FraUtf8(GmlLokaltNavn(el.navn));
        geometriForm.GeometriFra(v.utf8, el);
        if (!el.barn.empty()) {
            const std::string_view tagg = el.barn.front().Starttagg(v.utf8);
            const auto srs = GmlAttributt(tagg, "srsName");
            if (srs)
                m.srsName = UT_FraUtf8(*srs);
            m.medGeometri = true;
            m.geometriMedSrs = srs.has_value();
            m.geometriMedId = GmlLokaltAttributt(tagg, "id").has_value();
            if (el.barn.size() == 1)
                m.geometriElement = UT_FraUtf8(GmlLokaltNavn(el.barn.front().navn));
        }
        // Whether its positions (or the geometry above them) state their
        // dimension.
        m.srsDimensjon = false;
        GmlHvertElement(el, [&](const GmlKildeElement& x) {
            if (&x != &el && GmlLokaltAttributt(x.Starttagg(v.utf8), "srsDimension"))
                m.srsDimensjon = true;
        });
        medTall = tallUnder(el);
    }
    // A type whose geometry has no numbers of its own (a surface of
    // references) writes its positions as the first of the document's
    // features that has some.
    for (size_t i = 0; !medTall && i < kart.objekter.size() && i < 64; ++i) {
        GmlKildeElement annen;
        if (&kart.objekter[i] != geometri && harGeometri(kart.objekter[i]) && geometriAv(kart.objekter[i], annen))
            medTall = tallUnder(annen);
    }
    if (form && KildeBytes(form->start, form->slutt, b) && KildeVisning(b, v))
        m.form = GmlObjektform::Fra(v.utf8, !form->utenMedlem, kilde->linjeslutt, geometriForm.geometriEgenskap);
    m.form.geometriEgenskap = geometriForm.geometriEgenskap;
    m.form.geometriLinjer = geometriForm.geometriLinjer;
    m.form.geometriSteg = geometriForm.geometriSteg;
    return m;
}

std::string CGMLDatafil::EgenskapForan()
{
    if (kilde->egenskapForan)
        return *kilde->egenskapForan;
    kilde->egenskapForan = std::string();
    const GmlKildekart& kart = *kilde->kart;
    for (const GmlKildeObjekt& o : kart.objekter) {
        if (o.antallEgenskaper == 0)
            continue;
        std::string b;
        GmlTegnsettVisning v;
        if (!KildeBytes(o.start, o.slutt, b) || !KildeVisning(b, v))
            break;
        const GmlObjektform f = GmlObjektform::Fra(v.utf8, !o.utenMedlem, kilde->linjeslutt);
        if (f.harEgenskaper) {
            kilde->egenskapForan = f.forste;
            break;
        }
    }
    return *kilde->egenskapForan;
}

CGMLDatafil::Utfall CGMLDatafil::LappFraKilde(const GmlKildeObjekt& o, Lappet& lapp, bool tving)
{
    avvisning.clear();
    LC_FILADM* f = datafil;
    const GmlKildekart& kart = *kilde->kart;
    auto finnes = [&](int32_t nr) {
        return nr >= 1 && nr < f->lAntGr && !(f->pIdx->Grt[static_cast<size_t>(nr)].usInfo & GI_SLETTA);
    };
    const std::span<const int32_t> grupper = kart.Grupper(o);
    const bool merket = tving || std::any_of(grupper.begin(), grupper.end(), [&](int32_t nr) {
                            return !finnes(nr) || tirbo->LI_GetBtNr(f, nr, 28);
                        });
    if (!merket)
        return Utfall::Uendret;
    // Its groups as they are now: a part deleted is its geometry changed.
    std::vector<int32_t> levende;
    for (int32_t nr : grupper)
        if (finnes(nr))
            levende.push_back(nr);
    std::vector<uint64_t> linjer;
    uint64_t geo = 0;
    const bool lest = GmlObjektAvtrykk(*tirbo, f, levende, geo, &linjer);
    const std::span<const uint64_t> lestLinjer = kart.Linjer(o);
    if (lest && geo == o.geoAvtrykk && std::equal(linjer.begin(), linjer.end(), lestLinjer.begin(), lestLinjer.end()))
        return Utfall::Uendret;
    if (kart.rotGeometri) {
        avvisning = std::u16string(u"Dokumentet er én geometri; ") +
                    (!lest || geo != o.geoAvtrykk       ? u"en endret geometri"
                     : linjer.size() > o.antallLinjer ? u"en ny egenskap (dokumentet har ingen)"
                     : linjer.size() < o.antallLinjer ? u"en fjernet egenskap"
                                                      : u"en endret egenskap") +
                    u" kan ikke skrives tilbake til det";
        return Utfall::Avvist;
    }
    std::string bytes;
    if (!lest || !KildeBytes(o.start, o.slutt, bytes)) {
        Problem(5, u"Kan ikke lese " + filnavn);
        return Utfall::Feilet;
    }
    if (!LappObjekt(o, bytes, linjer, geo, lapp))
        return avvisning.empty() ? Utfall::Feilet : Utfall::Avvist;
    return Utfall::Skrevet;
}

CGMLDatafil::Utfall CGMLDatafil::NyttFraKilde(const LC_BGR& bgr, std::string& t, Lappet& lapp)
{
    avvisning.clear();
    const GmlKildekart& kart = *kilde->kart;
    if (ErRenXml(kart)) {
        // After the last feature of its kind (the dry run of a change).
        std::vector<std::vector<int32_t>> etter;
        PlasserNyeIRenXml(kart, {bgr.lNr}, etter);
        for (size_t i = 0; i < etter.size(); ++i)
            if (!etter[i].empty()) {
                size_t fra = 0;
                return NyttObjektIRenXml(kart, kart.objekter[i], bgr.lNr, t, fra, lapp) ? Utfall::Skrevet
                       : avvisning.empty()                                              ? Utfall::Feilet
                                                                                        : Utfall::Avvist;
            }
        return Utfall::Skrevet;
    }
    const GmlTegnsettArt tegnsett = kart.tegnsett;
    const bool uten = !kart.objekter.empty() && kart.objekter.back().utenMedlem;
    const std::set<int32_t> foer = brukteDeler;
    const std::u16string objtype = GmlUtenAnforsel(tirbo->LC_GetObjtypeBgr(&bgr));
    const Mal& mal = MalFor(objtype);
    // The system as the document's features of its type name it, where the
    // writer's is the same one (or the suite knows none): the positions in
    // the order that form gives.
    const std::u16string srs = !mal.srsName.empty() ? mal.srsName : dokumentSrs;
    const GmlSrsKode kode = GmlTolkSrsName(srs);
    const bool egenSrs = !srs.empty() && (epsgKode == 0 || kode.kode == epsgKode);
    struct Tilbake {
        CGMLDatafil& d;
        const int32_t akse = d.akser[0];
        const std::u16string navn = d.geometriNavn;
        const std::u16string* prefiks = d.fastPrefiks;
        const std::u16string* navnerom = d.fastNavnerom;
        ~Tilbake()
        {
            d.akser[0] = akse;
            d.geometriNavn = navn;
            d.fastPrefiks = prefiks;
            d.fastNavnerom = navnerom;
            d.nyttGeometriElement.clear();
        }
    } tilbake{*this};
    if (egenSrs)
        akser[0] = DokumentetNordForst(srs) ? 1 : 0;
    if (!mal.geometriNavn.empty())
        geometriNavn = mal.geometriNavn;
    nyttGeometriElement = mal.geometriElement;
    // Its names with the prefix the document's features have, where the
    // namespace is theirs (or unknown): a root may bind it both as its
    // default and to a prefix.
    std::u16string prefiks, navnerom;
    if (!mal.form.objektNavn.empty()) {
        prefiks = UT_FraUtf8(GmlPrefiks(mal.form.objektNavn));
        if (!prefiks.empty())
            prefiks += u':';
        navnerom = NavneromFor(mal.form.objektNavn);
        fastPrefiks = &prefiks;
        fastNavnerom = &navnerom;
    }
    if (!SkrivObjektPaaNytt(bgr, kart, uten, t)) {
        Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(bgr.lNr));
        return Utfall::Feilet;
    }
    if (t.empty())
        return Utfall::Skrevet;
    // The geometries' offsets move with what changes before them.
    int64_t skift = 0;
    for (SkrevetGeometri& g : skrevneGeometrier) {
        g.fra = static_cast<size_t>(static_cast<int64_t>(g.fra) + skift);
        g.til = static_cast<size_t>(static_cast<int64_t>(g.til) + skift);
        const size_t til = g.til;
        somDokumentetsPosisjoner(t, g.fra, g.til, mal.tallform, mal.srsDimensjon);
        skift += static_cast<int64_t>(g.til) - static_cast<int64_t>(til);
    }
    if (kart.rotGeometri || kart.rotObjekt) {
        avvisning = kart.rotGeometri ? u"Dokumentet er én geometri; en ny gruppe kan ikke skrives tilbake til det"
                                     : u"Dokumentet er ett objekt; et nytt objekt kan ikke skrives tilbake til det";
        return Utfall::Avvist;
    }
    // A system named and an id on a geometry only where the document's
    // geometries have them: a geometry a surface refers to keeps its id.
    if (mal.medGeometri && (!mal.geometriMedSrs || !mal.geometriMedId)) {
        bool referert = false;
        if (!mal.geometriMedId) {
            CTirboHuskBgr husk(*tirbo);
            referert = tirbo->LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0 && tirbo->LC_ErReferert();
        }
        size_t skift = 0;
        for (SkrevetGeometri& g : skrevneGeometrier) {
            g.fra -= skift;
            g.til -= skift;
            const size_t bort = utenAttributter(t, g.fra, g.til, mal.geometriMedId || referert, mal.geometriMedSrs);
            g.til -= bort;
            skift += bort;
        }
    }
    // The system named as the document names it: the writer's name of it
    // replaced, or the document's put on each geometry where the writer
    // names none.
    if (egenSrs && (!mal.medGeometri || mal.geometriMedSrs)) {
        std::string eget = "srsName=\"";
        GmlXmlTekst(eget, srs);
        eget += '"';
        if (epsgKode != 0) {
            const std::string urn = "srsName=\"urn:ogc:def:crs:EPSG::" + std::to_string(epsgKode) + "\"";
            for (size_t i = t.find(urn); i != std::string::npos; i = t.find(urn, i + eget.size()))
                t.replace(i, urn.size(), eget);
        } else {
            for (auto g = skrevneGeometrier.rbegin(); g != skrevneGeometrier.rend(); ++g) {
                const size_t el = GmlForsteElement(t, g->fra, g->til);
                const size_t e = el == std::string::npos ? el : XmlTaggSlutt(t, el);
                if (e != std::string::npos)
                    t.insert(e - (t[e - 2] == '/' ? 2 : 1), " " + eget);
            }
        }
    }
    // An id only where the document's features have one (the geometries'
    // offsets are not needed past here).
    if (!mal.form.medId)
        utenObjektId(t, uten);
    if (!DeklarerPrefikser(t, ubundnePrefikser(t, kilde->prefikser))) {
        avvisning = u"Det nye objektet " + objtype + u": " + avvisning;
        return Utfall::Avvist;
    }
    // In the form of the document's features of its type.
    mal.form.Bruk(t, !uten);
    // Its properties as the map takes them, so that its next change is put
    // into its bytes too.
    lapp = Lappet{};
    size_t objekt = GmlForsteElement(t, 0, t.size());
    if (!uten && objekt != std::string::npos)
        objekt = GmlForsteElement(t, GmlMarkupSlutt(t, objekt), t.size());
    GmlKildeElement e;
    if (objekt != std::string::npos && GmlLesKildeElement(t, objekt, e, 0))
        KartForSkrevne(t, e.startSlutt, e.sluttFra, bgr.lNr, {}, lapp);
    // In the document's character set; a name it cannot hold has no place.
    if (tegnsett != GmlTegnsettArt::Utf8) {
        std::string i;
        if (!GmlTilTegnsett(t, tegnsett, i)) {
            avvisning = u"Det nye objektet " + objtype + u": navnet " + UT_FraUtf8(GmlNavnUtenforTegnsett(t, tegnsett)) +
                        u" kan ikke skrives i dokumentets tegnsett " + UT_FraUtf8(GmlTegnsettNavn(tegnsett));
            return Utfall::Avvist;
        }
        std::vector<int64_t*> steder;
        for (GmlKildeTekst& x : lapp.tekster) {
            steder.push_back(&x.fra);
            steder.push_back(&x.til);
        }
        for (GmlKildeEgenskap& p : lapp.egenskaper) {
            steder.push_back(&p.fra);
            steder.push_back(&p.til);
        }
        GmlTilTegnsettSteder(t, tegnsett, steder);
        t = std::move(i);
    }
    lapp.grupper.push_back(bgr.lNr);
    for (int32_t d : brukteDeler)
        if (foer.count(d) == 0 && d != bgr.lNr)
            lapp.grupper.push_back(d);
    return Utfall::Skrevet;
}

CGMLDatafil::KildeUtfall CGMLDatafil::SkrivFraKilde(const GmlKildekart& kart, const Skriver& skriv,
                                                    GmlKildekart& nytt)
{
    ventende.clear();
    if (!ApneKilde(kart))
        return KildeUtfall::Feilet;
    std::FILE* inn = kilde->inn.get();
    nytt = GmlKildekart{};
    nytt.medlem = kart.medlem;
    nytt.rotGeometri = kart.rotGeometri;
    nytt.rotObjekt = kart.rotObjekt;
    nytt.tegnsett = kart.tegnsett;
    int64_t ut = 0;
    bool lesefeil = false;
    std::vector<char> buf(1 << 16);
    auto kopier = [&](int64_t fra, int64_t til) {
        if (til <= fra || lesefeil)
            return !lesefeil;
        auto feilet = [&] {
            lesefeil = true;
            Problem(5, u"Kan ikke lese " + filnavn);
            return false;
        };
        if (std::fseek(inn, static_cast<long>(fra), SEEK_SET) != 0)
            return feilet();
        for (int64_t igjen = til - fra; igjen > 0;) {
            const size_t n = std::fread(buf.data(), 1, static_cast<size_t>(std::min<int64_t>(igjen, 1 << 16)), inn);
            if (n == 0)
                return feilet();
            if (!skriv(std::string_view(buf.data(), n)))
                return false;
            ut += static_cast<int64_t>(n);
            igjen -= static_cast<int64_t>(n);
        }
        return true;
    };
    auto tekstUt = [&](const std::string& t) {
        ut += static_cast<int64_t>(t.size());
        return skriv(t);
    };

    LC_FILADM* f = datafil;
    auto finnes = [&](int32_t nr) {
        return nr >= 1 && nr < f->lAntGr && !(f->pIdx->Grt[static_cast<size_t>(nr)].usInfo & GI_SLETTA);
    };
    // The groups that belong to a feature of the document read.
    std::set<int32_t> egne;
    for (const GmlKildeObjekt& o : kart.objekter) {
        const std::span<const int32_t> g = kart.Grupper(o);
        egne.insert(g.begin(), g.end());
    }
    tirbo->LC_StartMess(filnavn);
    struct Slutt {
        CTirbo* t;
        ~Slutt() { t->LC_EndMess(); }
    } slutt{tirbo};
    // Changes put into the document.
    size_t endret = 0;
    // The groups of no feature: new features, which go right after the
    // last feature's end tag (the blanks after it stay after them).
    std::vector<int32_t> nyeGrupper;
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        if (egne.count(nr) > 0 || !finnes(nr))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const LC_BGR bgr{f, nr};
        const int16_t gnavn = tirbo->LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info);
        if (gnavn != L_HODE && gnavn != L_DEF)
            nyeGrupper.push_back(nr);
    }
    // A plain XML document's new features follow the last feature of their
    // kind, in its form.
    const bool renXml = ErRenXml(kart);
    std::vector<std::vector<int32_t>> nyeEtter;
    if (renXml)
        PlasserNyeIRenXml(kart, nyeGrupper, nyeEtter);
    auto skrivNyeEtter = [&](size_t i) {
        for (int32_t nr : nyeEtter[i]) {
            std::string t;
            size_t fra = 0;
            Lappet del;
            if (!NyttObjektIRenXml(kart, kart.objekter[i], nr, t, fra, del)) {
                if (avvisning.empty())
                    return false;
                ventende.push_back({std::vector<int32_t>{nr}, avvisning});
                continue;
            }
            ++endret;
            GmlKildeObjekt n;
            n.gruppe = nr;
            n.utenMedlem = true;
            n.start = ut + static_cast<int64_t>(fra);
            if (!tekstUt(t))
                return false;
            n.slutt = ut;
            FlyttLappet(del, n.start);
            const std::vector<int32_t> grupper{nr};
            std::vector<uint64_t> linjer;
            if (!GmlObjektAvtrykk(*tirbo, f, grupper, n.geoAvtrykk, &linjer)) {
                Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(nr));
                return false;
            }
            nytt.LeggTil(n, grupper, linjer, del.tekster, del.egenskaper);
        }
        return true;
    };
    // Where a feature's own bytes end, before the blanks its range holds
    // after them (-1: not known).
    auto egenSlutt = [&](const GmlKildeObjekt& o) -> int64_t {
        std::string b;
        GmlTegnsettVisning v;
        if (!KildeBytes(std::max(o.start, o.slutt - 1024), o.slutt, b) || b.empty())
            return -1;
        const size_t enhet = kart.tegnsett == GmlTegnsettArt::Utf16le || kart.tegnsett == GmlTegnsettArt::Utf16be ? 2 : 1;
        size_t kutt = 0;
        for (int i = 0; i < 4 && kutt < b.size() && !KildeVisning(std::string_view(b).substr(kutt), v); ++i)
            kutt += enhet;
        size_t blanke = v.utf8.size();
        while (blanke > 0 && GmlErBlank(v.utf8[blanke - 1]))
            --blanke;
        return v.kilde.empty() ? -1 : o.slutt - static_cast<int64_t>(v.kilde.back() - v.kilde[blanke]);
    };
    // Deleted features in a row (each range running into the next) that end
    // where no other feature follows (the root's or an inner collection's
    // end, a comment): the blanks before the first of them go with them and
    // the blanks after the last (which lead to that end) stay, so that the
    // end keeps its line and indentation. The feature before them, and the
    // last one where new ones follow it, end at their own bytes.
    const size_t antall = kart.objekter.size();
    const bool hel = !renXml && !kart.rotGeometri && !kart.rotObjekt;
    std::vector<int64_t> egen(antall, -1);
    std::vector<char> rekkeStart(antall, 0);
    for (size_t i = 0; hel && i < antall;) {
        if (finnes(kart.objekter[i].gruppe)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < antall && !finnes(kart.objekter[j + 1].gruppe) &&
               kart.objekter[j].slutt == kart.objekter[j + 1].start)
            ++j;
        if (j + 1 == antall || kart.objekter[j].slutt != kart.objekter[j + 1].start) {
            rekkeStart[i] = 1;
            egen[j] = egenSlutt(kart.objekter[j]);
            if (i > 0 && finnes(kart.objekter[i - 1].gruppe) && kart.objekter[i - 1].slutt == kart.objekter[i].start)
                egen[i - 1] = egenSlutt(kart.objekter[i - 1]);
        }
        i = j + 1;
    }
    if (hel && antall > 0 && !nyeGrupper.empty() && finnes(kart.objekter.back().gruppe))
        egen.back() = egenSlutt(kart.objekter.back());
    // The blanks that end [fra, til).
    auto blankeFoer = [&](int64_t fra, int64_t til) -> int64_t {
        GmlTegnsettVisning v;
        if (til <= fra || !KildeVisningFoer(fra, til, v))
            return 0;
        size_t n = v.utf8.size();
        while (n > 0 && GmlErBlank(v.utf8[n - 1]))
            --n;
        return static_cast<int64_t>(v.kilde.back() - v.kilde[n]);
    };
    int64_t pos = 0;
    const double steg = std::max<double>(1.0, static_cast<double>(kart.objekter.size()) / 100.0);
    double neste = steg, vist = 0;
    size_t talt = 0;
    // Where a feature's bytes are taken to (its own bytes alone, the blanks
    // after them held back, where egen says so).
    auto slutten = [&](const GmlKildeObjekt& o) {
        const int64_t e = egen[static_cast<size_t>(&o - kart.objekter.data())];
        return e >= 0 ? e : o.slutt;
    };
    // A feature as it was read, moved to where it now stands.
    auto somLest = [&](const GmlKildeObjekt& o) {
        GmlKildeObjekt n;
        n.gruppe = o.gruppe;
        n.utenMedlem = o.utenMedlem;
        n.start = ut;
        if (!kopier(o.start, slutten(o)))
            return false;
        n.slutt = ut;
        n.geoAvtrykk = o.geoAvtrykk;
        const int64_t skift = n.start - o.start;
        std::vector<GmlKildeTekst> tekster(kart.Tekster(o).begin(), kart.Tekster(o).end());
        for (GmlKildeTekst& t : tekster) {
            t.fra += skift;
            t.til += skift;
        }
        std::vector<GmlKildeEgenskap> egenskaper(kart.Egenskaper(o).begin(), kart.Egenskaper(o).end());
        for (GmlKildeEgenskap& e : egenskaper) {
            e.fra += skift;
            e.til += skift;
        }
        nytt.LeggTil(n, kart.Grupper(o), kart.Linjer(o), tekster, egenskaper);
        return true;
    };
    for (const GmlKildeObjekt& o : kart.objekter) {
        if (tirbo->LC_Cancel())
            return KildeUtfall::Avbrutt;
        if (++talt >= neste) {
            tirbo->LC_ShowMess(++vist);
            neste += steg;
        }
        if (renXml && talt > 1 && !skrivNyeEtter(talt - 2))
            return KildeUtfall::Feilet;
        // A deleted feature goes with its member element; one straight in
        // the root of a plain XML document with the blanks of its line.
        const bool slettet = !finnes(o.gruppe);
        const int64_t blanke = !slettet            ? 0
                               : renXml              ? BlankeForRentXmlObjekt(pos, o.start)
                               : rekkeStart[talt - 1] ? blankeFoer(pos, o.start)
                                                     : 0;
        if (!kopier(pos, o.start - blanke))
            return KildeUtfall::Feilet;
        pos = slutten(o);
        if (slettet) {
            if (!kart.rotGeometri && !kart.rotObjekt) {
                ++endret;
                continue;
            }
            ventende.push_back({std::vector<int32_t>(kart.Grupper(o).begin(), kart.Grupper(o).end()),
                                kart.rotGeometri
                                    ? u"Dokumentet er én geometri; en slettet geometri kan ikke skrives tilbake til det"
                                    : u"Dokumentet er ett objekt; det slettede objektet kan ikke skrives tilbake til det"});
            if (!kopier(o.start - blanke, o.start) || !somLest(o))
                return KildeUtfall::Feilet;
            continue;
        }
        Lappet lapp;
        const Utfall u = LappFraKilde(o, lapp, false);
        if (u == Utfall::Feilet)
            return KildeUtfall::Feilet;
        if (u != Utfall::Skrevet) {
            // As it was read; a change it has no room for stays in the work
            // file.
            if (u == Utfall::Avvist)
                ventende.push_back({std::vector<int32_t>(kart.Grupper(o).begin(), kart.Grupper(o).end()), avvisning});
            if (!somLest(o))
                return KildeUtfall::Feilet;
            continue;
        }
        ++endret;
        GmlKildeObjekt n;
        n.gruppe = o.gruppe;
        n.utenMedlem = o.utenMedlem;
        n.start = ut;
        if (slutten(o) != o.slutt)
            lapp.bytes.resize(lapp.bytes.size() - static_cast<size_t>(o.slutt - slutten(o)));
        if (!tekstUt(lapp.bytes))
            return KildeUtfall::Feilet;
        n.slutt = ut;
        FlyttLappet(lapp, n.start);
        std::vector<uint64_t> linjer;
        if (!GmlObjektAvtrykk(*tirbo, f, lapp.grupper, n.geoAvtrykk, &linjer)) {
            Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(o.gruppe));
            return KildeUtfall::Feilet;
        }
        nytt.LeggTil(n, lapp.grupper, linjer, lapp.tekster, lapp.egenskaper);
    }
    if (renXml && !kart.objekter.empty() && !skrivNyeEtter(kart.objekter.size() - 1))
        return KildeUtfall::Feilet;
    // New features go after the last feature as the document's features
    // stand one after another (before the root's end where there is none).
    const int64_t nyePlass = kart.objekter.empty() ? kart.rotSlutt : pos;
    if (!kopier(pos, nyePlass))
        return KildeUtfall::Feilet;
    std::string foran;
    if (!kart.objekter.empty()) {
        const GmlKildeObjekt& sist = kart.objekter.back();
        std::string b;
        GmlTegnsettVisning v;
        if (KildeBytes(std::max<int64_t>(sist.start - 1024, 0), sist.start, b)) {
            const size_t enhet = kart.tegnsett == GmlTegnsettArt::Utf16le || kart.tegnsett == GmlTegnsettArt::Utf16be ? 2 : 1;
            for (int i = 0; i < 4 && !b.empty() && !KildeVisning(b, v); ++i)
                b.erase(0, enhet);
            foran = GmlBlankeFor(v.utf8);
        }
    }
    std::string foranKodet;
    GmlTilTegnsett(foran, kart.tegnsett, foranKodet);
    std::string etterKodet;
    if (kart.objekter.empty())
        GmlTilTegnsett(kilde->linjeslutt, kart.tegnsett, etterKodet);
    for (const int32_t nr : nyeGrupper) {
        if (renXml || brukteDeler.count(nr) > 0)
            continue;
        const LC_BGR bgr{f, nr};
        std::string t;
        Lappet lapp;
        const Utfall u = NyttFraKilde(bgr, t, lapp);
        if (u == Utfall::Feilet)
            return KildeUtfall::Feilet;
        if (u == Utfall::Avvist) {
            ventende.push_back({std::vector<int32_t>{nr}, avvisning});
            continue;
        }
        if (t.empty())
            continue;
        ++endret;
        if (!tekstUt(foranKodet))
            return KildeUtfall::Feilet;
        GmlKildeObjekt n;
        n.utenMedlem = !kart.objekter.empty() && kart.objekter.back().utenMedlem;
        n.gruppe = nr;
        n.start = ut;
        if (!tekstUt(t))
            return KildeUtfall::Feilet;
        n.slutt = ut;
        if (!tekstUt(etterKodet))
            return KildeUtfall::Feilet;
        FlyttLappet(lapp, n.start);
        std::vector<uint64_t> linjer;
        if (!GmlObjektAvtrykk(*tirbo, f, lapp.grupper, n.geoAvtrykk, &linjer)) {
            Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(nr));
            return KildeUtfall::Feilet;
        }
        nytt.LeggTil(n, lapp.grupper, linjer, lapp.tekster, lapp.egenskaper);
    }
    if (!kopier(nyePlass, kart.rotSlutt))
        return KildeUtfall::Feilet;
    nytt.rotSlutt = ut;
    if (!kopier(kart.rotSlutt, kart.storrelse))
        return KildeUtfall::Feilet;
    if (kart.rotGeometri)
        nytt.rotSlutt = ut;
    if (lesefeil)
        return KildeUtfall::Feilet;
    // Nothing the document could take: it stays as it is.
    if (endret == 0 && !ventende.empty()) {
        std::u16string hvorfor;
        for (const Ventende& v : ventende)
            hvorfor += (hvorfor.empty() ? u"" : u"\n") + v.hvorfor;
        Problem(5, hvorfor);
        return KildeUtfall::Feilet;
    }
    return KildeUtfall::Skrevet;
}

std::vector<std::u16string> CGMLDatafil::VentendeGrunner() const
{
    std::vector<std::u16string> v;
    for (const Ventende& x : ventende)
        v.push_back(x.hvorfor);
    return v;
}

bool CGMLDatafil::LastProvKart()
{
    if (provKart)
        return true;
    // The map as the write will take it; without one the write reads the
    // document again.
    auto kart = std::make_unique<GmlKildekart>();
    if (!datafil || !tirbo || datafil->bGmlKartFremmed ||
        !GmlLesKildekart(GmlKildekartSti(*tirbo, filnavn), filnavn, *kart))
        return false;
    if (!datafil->GmlKartNr.empty())
        GmlNyeKartnumre(*kart, datafil->GmlKartNr);
    provKart = std::move(kart);
    return true;
}

bool CGMLDatafil::ProvEndring(int32_t nr, std::u16string& hvorfor)
{
    hvorfor.clear();
    if (!datafil || !tirbo || nr < 1 || nr >= datafil->lAntGr || !LastProvKart())
        return true;
    if (!kilde && !ApneKilde(*provKart)) {
        kilde.reset();
        return true;
    }
    // Tried in the document's own numbers, not the base's system.
    const CTirbo::EgetSystem eget(*tirbo, datafil);
    // Nothing of one try is left for the next.
    brukteDeler.clear();
    const int32_t k = static_cast<size_t>(nr) < kilde->objektFor.size() ? kilde->objektFor[static_cast<size_t>(nr)] : -1;
    Utfall u = Utfall::Skrevet;
    if (k >= 0) {
        // The group's own feature, then each that holds it beside its own.
        std::vector<int32_t> objekter{k};
        const auto [fra, til] = kilde->andreObjekter.equal_range(nr);
        for (auto i = fra; i != til; ++i)
            objekter.push_back(i->second);
        for (size_t i = 0; i < objekter.size() && u != Utfall::Avvist; ++i) {
            Lappet lapp;
            u = LappFraKilde(provKart->objekter[static_cast<size_t>(objekter[i])], lapp, true);
            brukteDeler.clear();
        }
    } else {
        Lappet lapp;
        std::string t;
        u = NyttFraKilde(LC_BGR{datafil, nr}, t, lapp);
    }
    brukteDeler.clear();
    if (u != Utfall::Avvist && eget.Avvist().empty())
        return true;
    hvorfor = u == Utfall::Avvist ? avvisning : eget.Avvist();
    return false;
}

bool CGMLDatafil::LagKildekart(GmlKildekart& kart)
{
    // Only the document the work file was made from (or last written from
    // it) is read again: another's bytes would take the changes elsewhere.
    UT_FILSTAT naa;
    if (!UT_LesFilstat(filnavn.c_str(), &naa) || !UT_UendretFil(datafil->GmlLagret, naa))
        return false;
    // A copy of its bytes read in a base of its own, in a folder of its own
    // in the work file's: nothing of the document's own files is touched,
    // and a reading killed half way leaves a folder the next one removes.
    std::error_code ec;
    plat::DurableFile kopiFil;
    if (!kopiFil.openForPath(UT_TilPath(datafil->ArbeidsNavn).parent_path() / UT_TilPath(filnavn).filename(), ec))
        return false;
    const fs::path kopi = kopiFil.path();
    if (!fs::copy_file(UT_TilPath(filnavn), kopi, ec) || !UT_LesFilstat(filnavn.c_str(), &naa) ||
        !UT_UendretFil(datafil->GmlLagret, naa))
        return false;
    CTirbo base;
    CTbSkjemaHandler h(&base);
    // Read as it was read: with its schema when its grammar was kept.
    GmlValg valg = HentGmlValgTabell();
    valg.DoSchema = HarSkjema();
    CTbGmlFil driver(&h, &valg);
    driver.SettDokumentkatalog(CTbSkjemaHandler::HentKatalog(filnavn));
    // In the work file's units, whichever rule made them.
    driver.SettEnheter(datafil->TransPar.Enhet, datafil->TransPar.Enhet_h);
    LC_FILADM* lest = nullptr;
    int16_t status = 0;
    if (base.LC_OpenGml(&driver, UT_FraPath(kopi), LC_IDX_BYGG, 0, &lest, &status) != 1 || !lest)
        return false;
    struct Lukk {
        CTirbo& b;
        LC_FILADM* f;
        ~Lukk() { b.LC_CloseDatafil(f, LC_IDX_SLETT, 0); }
    } lukk{base, lest};
    if (!GmlLesKildekart(GmlKildekartSti(base, UT_FraPath(kopi)), UT_FraPath(kopi), kart))
        return false;
    // Its groups by their serial numbers are the work file's.
    std::vector<int32_t> snrFor(static_cast<size_t>(std::max(lest->lAntGr, 0)), -1);
    for (int32_t snr = 0; snr <= lest->lMaxSnr; ++snr) {
        const int32_t g = base.LI_GetSnr(lest, snr);
        if (g >= 0 && g < lest->lAntGr)
            snrFor[static_cast<size_t>(g)] = snr;
    }
    std::vector<int32_t> nr(snrFor.size(), INT32_MAX);
    for (size_t g = 0; g < snrFor.size(); ++g) {
        const int32_t naaNr = snrFor[g] >= 0 ? tirbo->LI_GetSnr(datafil, snrFor[g]) : -1;
        if (naaNr >= 1)
            nr[g] = naaNr;
    }
    GmlNyeKartnumre(kart, nr);
    // The work file's groups that the user has not changed since must be
    // the reading's, each of them: else the document was read otherwise
    // than this time, and the map would put the changes wrong.
    size_t provd = 0;
    for (const GmlKildeObjekt& o : kart.objekter) {
        const std::span<const int32_t> g = kart.Grupper(o);
        const bool uendret = std::all_of(g.begin(), g.end(), [&](int32_t x) {
            return x >= 1 && x < datafil->lAntGr && !(datafil->pIdx->Grt[static_cast<size_t>(x)].usInfo & GI_SLETTA) &&
                   !tirbo->LI_GetBtNr(datafil, x, 28);
        });
        if (!uendret)
            continue;
        uint64_t geo = 0;
        std::vector<uint64_t> linjer;
        const std::span<const uint64_t> lestLinjer = kart.Linjer(o);
        if (!GmlObjektAvtrykk(*tirbo, datafil, g, geo, &linjer) || geo != o.geoAvtrykk ||
            !std::equal(linjer.begin(), linjer.end(), lestLinjer.begin(), lestLinjer.end()))
            return false;
        ++provd;
    }
    if (provd == 0 && !kart.objekter.empty())
        return false;
    // The map of the document, as the reading of its copy made it.
    if (!GmlDokumentTid(filnavn, kart.storrelse, kart.tid, &kart.fil))
        return false;
    return true;
}
