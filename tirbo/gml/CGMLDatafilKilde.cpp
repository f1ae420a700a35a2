// Writing a GML data file back from the bytes of the document it was read
// from: what lies between the features (the root and its attributes, the
// collection's envelope, comments) and every feature whose groups are as
// they were read are copied byte for byte; a feature whose attribute values
// alone changed keeps its bytes with those values' texts replaced; only a
// feature changed otherwise, or a new one, is written anew.
#include <algorithm>
#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "CGMLDatafil.h"
#include "CTirbo.h"
#include "LC_Lagring.h"
#include "TbXerces.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"

namespace {

// The prefixes that the root's start tag binds ("xmlns:p"), read from the
// document's first bytes.
std::set<std::string> rotPrefikser(std::FILE* inn, int64_t grense)
{
    std::set<std::string> p;
    std::string t(static_cast<size_t>(std::clamp<int64_t>(grense, 0, 1 << 20)), '\0');
    if (std::fseek(inn, 0, SEEK_SET) != 0)
        return p;
    t.resize(std::fread(t.data(), 1, t.size(), inn));
    size_t i = 0;
    while ((i = t.find('<', i)) != std::string::npos && i + 1 < t.size() && (t[i + 1] == '?' || t[i + 1] == '!'))
        ++i;
    if (i == std::string::npos)
        return p;
    char sitat = 0;
    size_t slutt = i;
    for (; slutt < t.size(); ++slutt) {
        const char c = t[slutt];
        if (sitat)
            sitat = c == sitat ? 0 : sitat;
        else if (c == '"' || c == '\'')
            sitat = c;
        else if (c == '>')
            break;
    }
    const std::string tagg = t.substr(i, slutt - i);
    for (size_t a = tagg.find("xmlns:"); a != std::string::npos; a = tagg.find("xmlns:", a + 6)) {
        const size_t b = tagg.find('=', a);
        if (b == std::string::npos)
            break;
        std::string navn = tagg.substr(a + 6, b - a - 6);
        while (!navn.empty() && (navn.back() == ' ' || navn.back() == '\t' || navn.back() == '\r' || navn.back() == '\n'))
            navn.pop_back();
        p.insert(navn);
    }
    return p;
}

// The element that starts at the start tag at fra: where it ends (past its
// end tag, or past the start tag when it is empty), npos when it does not
// end. Elements of its own name inside it are counted.
size_t elementSlutt(std::string_view t, size_t fra, std::string_view navn)
{
    const std::string start = "<" + std::string(navn), slutt = "</" + std::string(navn) + ">";
    size_t dybde = 0;
    for (size_t p = fra; p < t.size();) {
        const size_t a = t.find(start, p), b = t.find(slutt, p);
        if (a != std::string_view::npos && (b == std::string_view::npos || a < b)) {
            const char c = a + start.size() < t.size() ? t[a + start.size()] : '\0';
            const size_t e = XmlTaggSlutt(t, a);
            if (e == std::string_view::npos)
                return e;
            if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                if (t[e - 2] != '/')
                    ++dybde;
                else if (dybde == 0)
                    return e;
            }
            p = e;
            continue;
        }
        if (b == std::string_view::npos || dybde == 0)
            return std::string_view::npos;
        if (--dybde == 0)
            return b + slutt.size();
        p = b + slutt.size();
    }
    return std::string_view::npos;
}

// The value of the attribute in the start tag that begins at fra; empty
// when it has none.
std::string attributt(std::string_view t, size_t fra, std::string_view navn)
{
    const size_t e = XmlTaggSlutt(t, fra);
    const std::string_view tagg = t.substr(fra, e == std::string_view::npos ? 0 : e - fra);
    const std::string let = " " + std::string(navn) + "=";
    const size_t p = tagg.find(let);
    if (p == std::string_view::npos || p + let.size() >= tagg.size())
        return {};
    const char q = tagg[p + let.size()];
    const size_t slutt = tagg.find(q, p + let.size() + 1);
    return slutt == std::string_view::npos ? std::string() : std::string(tagg.substr(p + let.size() + 1, slutt - p - let.size() - 1));
}

} // namespace

bool GmlSettInnGeometri(std::string& tekst, size_t fra, size_t til, std::string_view objekt)
{
    // The geometry written anew: its element and id.
    const size_t a = tekst.find('<', fra);
    if (a == std::string::npos || a >= til)
        return false;
    size_t n = a + 1;
    while (n < tekst.size() && tekst[n] != ' ' && tekst[n] != '>' && tekst[n] != '/' && tekst[n] != '\r' &&
           tekst[n] != '\n' && tekst[n] != '\t')
        ++n;
    const std::string navn = tekst.substr(a + 1, n - a - 1);
    const size_t b = elementSlutt(tekst, a, navn);
    if (navn.empty() || b == std::string::npos || b > til)
        return false;
    const std::string id = attributt(tekst, a, "gml:id");
    if (objekt.find("<!--") != std::string_view::npos || objekt.find("<![CDATA[") != std::string_view::npos)
        return false;
    // The document's element of that name (with that id, when it has one):
    // there must be one.
    size_t funnet = std::string_view::npos;
    int antall = 0;
    const std::string start = "<" + navn;
    for (size_t p = objekt.find(start); p != std::string_view::npos; p = objekt.find(start, p + 1)) {
        const char c = p + start.size() < objekt.size() ? objekt[p + start.size()] : '\0';
        if (c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\r' && c != '\n')
            continue;
        if (!id.empty() && attributt(objekt, p, "gml:id") != id)
            continue;
        funnet = p;
        ++antall;
    }
    if (antall != 1)
        return false;
    const size_t e = elementSlutt(objekt, funnet, navn);
    if (e == std::string_view::npos)
        return false;
    tekst.replace(a, b - a, objekt.substr(funnet, e - funnet));
    return true;
}

namespace {

// Every prefix of the elements and attributes of a text written anew is
// one the root binds (or xml).
bool prefikserBundet(const std::string& t, const std::set<std::string>& bundet)
{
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
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            continue;
        }
        // A name begins after "<", "</" or white space inside a tag.
        size_t a = i + 1;
        size_t b = a;
        while (b < t.size() && navnTegn(t[b]))
            ++b;
        if (b < t.size() && t[b] == ':' && b > a) {
            const std::string p = t.substr(a, b - a);
            if (p != "xml" && p != "xmlns" && bundet.count(p) == 0)
                return false;
        }
    }
    return true;
}

} // namespace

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

CGMLDatafil::KildeUtfall CGMLDatafil::SkrivFraKilde(const GmlKildekart& kart, const Skriver& skriv,
                                                    GmlKildekart& nytt)
{
    int16_t feil = 0;
    LC_Strom inn(UT_OpenFile(filnavn.c_str(), nullptr, 0, 1, &feil));
    if (!inn)
        return KildeUtfall::Umulig;
    nytt = GmlKildekart{};
    nytt.medlem = kart.medlem;
    nytt.rotGeometri = kart.rotGeometri;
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
        if (std::fseek(inn.get(), static_cast<long>(fra), SEEK_SET) != 0)
            return feilet();
        for (int64_t igjen = til - fra; igjen > 0;) {
            const size_t n = std::fread(buf.data(), 1, static_cast<size_t>(std::min<int64_t>(igjen, 1 << 16)), inn.get());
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
    // A kept element's bytes, up to the end of its end tag.
    auto lesBehold = [&](const GmlKildeBehold& b, std::string& ut) {
        std::string hale(4096, '\0');
        if (std::fseek(inn.get(), static_cast<long>(b.til), SEEK_SET) != 0)
            return false;
        hale.resize(std::fread(hale.data(), 1, hale.size(), inn.get()));
        const size_t s = XmlTaggSlutt(hale, 0);
        if (s == std::string::npos || b.til + static_cast<int64_t>(s) - b.fra > (int64_t{1} << 24))
            return false;
        ut.assign(static_cast<size_t>(b.til + static_cast<int64_t>(s) - b.fra), '\0');
        return std::fseek(inn.get(), static_cast<long>(b.fra), SEEK_SET) == 0 &&
               std::fread(ut.data(), 1, ut.size(), inn.get()) == ut.size();
    };
    const int64_t forste = kart.objekter.empty() ? kart.rotSlutt : kart.objekter.front().start;
    const std::set<std::string> bundet = rotPrefikser(inn.get(), forste);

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
    // A document that is one geometry has no member to write anew, nor
    // anything but its geometry: its changes stay in the work file, and the
    // refusal says which change it is.
    auto rotGeometriEndret = [&](std::u16string_view hva) {
        Problem(5, u"Dokumentet er én geometri; " + std::u16string(hva) + u" kan ikke skrives tilbake til det");
        return KildeUtfall::Feilet;
    };
    // The feature's bytes as the document has them (none past 16 MB).
    auto objektBytes = [&](const GmlKildeObjekt& o, std::string& b) {
        if (o.slutt - o.start > (int64_t{1} << 24) || std::fseek(inn.get(), static_cast<long>(o.start), SEEK_SET) != 0)
            return false;
        b.assign(static_cast<size_t>(o.slutt - o.start), '\0');
        return std::fread(b.data(), 1, b.size(), inn.get()) == b.size();
    };
    // Every feature written anew, and what it takes along.
    auto paaNytt = [&](const LC_BGR& bgr, bool uten, std::string& t, std::vector<int32_t>& grupper) {
        const std::set<int32_t> foer = brukteDeler;
        if (!SkrivObjektPaaNytt(bgr, kart, uten, t)) {
            Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(bgr.lNr));
            return KildeUtfall::Feilet;
        }
        if (!t.empty() && kart.rotGeometri)
            return rotGeometriEndret(u"en ny gruppe");
        if (!t.empty() && !prefikserBundet(t, bundet))
            return KildeUtfall::Umulig;
        grupper.push_back(bgr.lNr);
        for (int32_t d : brukteDeler)
            if (foer.count(d) == 0 && d != bgr.lNr)
                grupper.push_back(d);
        return KildeUtfall::Skrevet;
    };

    if (HarFilhode())
        SettKoordsys();
    DeklarerStandardNavnerom();
    tirbo->LC_StartMess(filnavn);
    struct Slutt {
        CTirbo* t;
        ~Slutt() { t->LC_EndMess(); }
    } slutt{tirbo};
    int64_t pos = 0;
    const double steg = std::max<double>(1.0, static_cast<double>(kart.objekter.size()) / 100.0);
    double neste = steg, vist = 0;
    size_t talt = 0;
    for (const GmlKildeObjekt& o : kart.objekter) {
        if (tirbo->LC_Cancel())
            return KildeUtfall::Avbrutt;
        if (++talt >= neste) {
            tirbo->LC_ShowMess(++vist);
            neste += steg;
        }
        if (!kopier(pos, o.start))
            return KildeUtfall::Feilet;
        pos = o.slutt;
        // A deleted feature goes with its member element.
        if (!finnes(o.gruppe)) {
            if (kart.rotGeometri)
                return rotGeometriEndret(u"en slettet geometri");
            continue;
        }
        const std::span<const int32_t> grupper = kart.Grupper(o);
        const std::span<const GmlKildeTekst> tekster = kart.Tekster(o);
        const bool merket = std::any_of(grupper.begin(), grupper.end(), [&](int32_t nr) {
            return !finnes(nr) || tirbo->LI_GetBtNr(f, nr, 28);
        });
        GmlKildeObjekt n;
        n.gruppe = o.gruppe;
        n.utenMedlem = o.utenMedlem;
        n.start = ut;
        std::vector<uint64_t> linjer;
        std::vector<GmlKildeTekst> nyeTekster;
        uint64_t geo = 0;
        const bool lest = merket && GmlObjektAvtrykk(*tirbo, f, grupper, geo, &linjer);
        // The same points and lines: the texts' lines too.
        const bool somLest = lest && geo == o.geoAvtrykk && linjer.size() == o.antallLinjer &&
                             GmlKildekart::AndreLinjer(linjer, tekster) == o.andreLinjer &&
                             std::all_of(tekster.begin(), tekster.end(), [&](const GmlKildeTekst& x) {
                                 return linjer[static_cast<size_t>(x.linje) - 1] == x.avtrykk;
                             });
        if (!merket || somLest) {
            // As it was read.
            if (!kopier(o.start, o.slutt))
                return KildeUtfall::Feilet;
            n.slutt = ut;
            n.geoAvtrykk = o.geoAvtrykk;
            for (GmlKildeTekst t : tekster) {
                t.fra += n.start - o.start;
                t.til += n.start - o.start;
                nyeTekster.push_back(std::move(t));
            }
            n.antallLinjer = o.antallLinjer;
            n.andreLinjer = o.andreLinjer;
            std::vector<GmlKildeBehold> flyttet;
            for (GmlKildeBehold b : kart.Behold(o))
                flyttet.push_back(GmlKildeBehold{b.fra + n.start - o.start, b.til + n.start - o.start});
            nytt.LeggTil(n, grupper, {}, nyeTekster, flyttet);
            continue;
        }
        // Only values changed, each of a line whose value is one text of the
        // feature's bytes: those texts are replaced.
        bool bareVerdier = lest && geo == o.geoAvtrykk && linjer.size() == o.antallLinjer &&
                           GmlKildekart::AndreLinjer(linjer, tekster) == o.andreLinjer;
        std::vector<std::u16string> nyeVerdier(tekster.size());
        std::vector<bool> endret(tekster.size(), false);
        if (bareVerdier) {
            const LC_BGR forste{f, o.gruppe};
            bareVerdier = tirbo->LC_RxGr(&forste, LC_LES_RB, nullptr, nullptr, nullptr) >= 0;
            for (size_t k = 0; bareVerdier && k < tekster.size(); ++k) {
                const GmlKildeTekst* t = &tekster[k];
                if (linjer[static_cast<size_t>(t->linje) - 1] == t->avtrykk)
                    continue;
                const std::u16string linje = tirbo->LC_GetGi(t->linje);
                if (linje.compare(0, t->navn.size(), t->navn) != 0 ||
                    (linje.size() > t->navn.size() && linje[t->navn.size()] != u' ')) {
                    bareVerdier = false;
                    break;
                }
                const std::u16string verdi = linje.size() > t->navn.size() ? linje.substr(t->navn.size() + 1) : u"";
                nyeVerdier[k] = GmlVerdiTilXml(GmlUtenAnforsel(verdi), t->verditype);
                endret[k] = true;
            }
        }
        if (bareVerdier) {
            int64_t fra = o.start;
            for (size_t k = 0; k < tekster.size(); ++k) {
                const GmlKildeTekst& t = tekster[k];
                if (!kopier(fra, t.fra))
                    return KildeUtfall::Feilet;
                GmlKildeTekst x = t;
                x.fra = ut;
                if (endret[k]) {
                    std::string xml;
                    GmlXmlTekst(xml, nyeVerdier[k]);
                    if (!tekstUt(xml))
                        return KildeUtfall::Feilet;
                } else if (!kopier(t.fra, t.til)) {
                    return KildeUtfall::Feilet;
                }
                x.til = ut;
                x.avtrykk = linjer[static_cast<size_t>(x.linje) - 1];
                nyeTekster.push_back(std::move(x));
                fra = t.til;
            }
            if (!kopier(fra, o.slutt))
                return KildeUtfall::Feilet;
            n.slutt = ut;
            n.geoAvtrykk = geo;
            // The kept elements move with the texts before them.
            std::vector<GmlKildeBehold> flyttet;
            for (const GmlKildeBehold& b : kart.Behold(o)) {
                int64_t skift = n.start - o.start;
                for (size_t k = 0; k < tekster.size() && tekster[k].til <= b.fra; ++k)
                    skift = nyeTekster[k].til - tekster[k].til;
                flyttet.push_back(GmlKildeBehold{b.fra + skift, b.til + skift});
            }
            nytt.LeggTil(n, grupper, linjer, nyeTekster, flyttet);
            continue;
        }
        // Changed otherwise: written anew in its place. Its geometry, when
        // that is as it was read, keeps the document's bytes, every digit.
        const bool sammeGeometri = lest && geo == o.geoAvtrykk;
        if (kart.rotGeometri)
            return rotGeometriEndret(!sammeGeometri                         ? u"en endret geometri"
                                     : linjer.size() > o.antallLinjer ? u"en ny egenskap (dokumentet har ingen)"
                                     : linjer.size() < o.antallLinjer ? u"en fjernet egenskap"
                                                                      : u"en endret egenskap");
        std::string t;
        std::vector<int32_t> nyeGrupper;
        const KildeUtfall u = paaNytt(LC_BGR{f, o.gruppe}, o.utenMedlem, t, nyeGrupper);
        if (u != KildeUtfall::Skrevet)
            return u;
        std::string bytes;
        if (sammeGeometri && skrevneGeometrier.size() == 1 && objektBytes(o, bytes)) {
            const SkrevetGeometri& g = skrevneGeometrier.front();
            std::string med = t;
            // A prefix the feature's own start tag bound is not bound in
            // the feature written anew.
            if (GmlSettInnGeometri(med, g.fra, g.til, bytes) && prefikserBundet(med, bundet))
                t = std::move(med);
        }
        // Its other groups are its own still, also those it no longer takes.
        for (int32_t nr : grupper)
            if (std::find(nyeGrupper.begin(), nyeGrupper.end(), nr) == nyeGrupper.end() && finnes(nr))
                nyeGrupper.push_back(nr);
        // What no group stores goes back after the feature's start tag.
        std::vector<GmlKildeBehold> nyeBehold;
        const std::span<const GmlKildeBehold> behold = kart.Behold(o);
        if (!behold.empty() && !t.empty()) {
            size_t p = o.utenMedlem ? XmlTaggSlutt(t, 0) : XmlTaggSlutt(t, XmlTaggSlutt(t, 0));
            if (p == std::string::npos)
                return KildeUtfall::Umulig;
            std::string inn;
            for (const GmlKildeBehold& b : behold) {
                std::string bytes;
                if (!lesBehold(b, bytes)) {
                    Problem(5, u"Kan ikke lese " + filnavn);
                    return KildeUtfall::Feilet;
                }
                inn += "\r\n  ";
                const int64_t fra = n.start + static_cast<int64_t>(p + inn.size());
                nyeBehold.push_back(GmlKildeBehold{fra, fra + (b.til - b.fra)});
                inn += bytes;
            }
            t.insert(p, inn);
            if (!prefikserBundet(t, bundet))
                return KildeUtfall::Umulig;
        }
        if (!tekstUt(t))
            return KildeUtfall::Feilet;
        n.slutt = ut;
        if (!GmlObjektAvtrykk(*tirbo, f, nyeGrupper, n.geoAvtrykk, &linjer))
            return KildeUtfall::Umulig;
        nytt.LeggTil(n, nyeGrupper, linjer, {}, nyeBehold);
    }
    // New features go last: after the last feature when it stands without
    // a member element (in gml:featureMembers, whose end follows), else
    // before the root's end, each in a member element of the document's.
    const bool iMedlemmer = !kart.objekter.empty() && kart.objekter.back().utenMedlem;
    const int64_t nyePlass = iMedlemmer ? kart.objekter.back().slutt : kart.rotSlutt;
    if (!kopier(pos, nyePlass))
        return KildeUtfall::Feilet;
    for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
        if (egne.count(nr) > 0 || brukteDeler.count(nr) > 0 || !finnes(nr))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const LC_BGR bgr{f, nr};
        const int16_t gnavn = tirbo->LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info);
        if (gnavn == L_HODE || gnavn == L_DEF)
            continue;
        std::string t;
        GmlKildeObjekt n;
        n.utenMedlem = iMedlemmer;
        std::vector<int32_t> nyeGrupper;
        const KildeUtfall u = paaNytt(bgr, n.utenMedlem, t, nyeGrupper);
        if (u != KildeUtfall::Skrevet)
            return u;
        if (t.empty())
            continue;
        n.gruppe = nr;
        n.start = ut;
        if (!tekstUt(t))
            return KildeUtfall::Feilet;
        n.slutt = ut;
        std::vector<uint64_t> linjer;
        if (!GmlObjektAvtrykk(*tirbo, f, nyeGrupper, n.geoAvtrykk, &linjer))
            return KildeUtfall::Umulig;
        nytt.LeggTil(n, nyeGrupper, linjer, {});
    }
    if (!kopier(nyePlass, kart.rotSlutt))
        return KildeUtfall::Feilet;
    nytt.rotSlutt = ut;
    if (!kopier(kart.rotSlutt, kart.storrelse))
        return KildeUtfall::Feilet;
    if (kart.rotGeometri)
        nytt.rotSlutt = ut;
    return lesefeil ? KildeUtfall::Feilet : KildeUtfall::Skrevet;
}
