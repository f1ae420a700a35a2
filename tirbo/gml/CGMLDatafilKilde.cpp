// Writing a GML data file back from the bytes of the document it was read
// from: what lies between the features (the root and its attributes, the
// collection's envelope, comments) and every feature whose groups are as
// they were read are copied byte for byte; a feature that changed keeps its
// bytes with what changed put into them (CGMLDatafilLapp.cpp); only a new
// feature is written anew, its prefixes bound where the root does not bind
// them, in the document's character set.
#include <algorithm>
#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "CGMLDatafil.h"
#include "CTbXmlHode.h"
#include "CTirbo.h"
#include "GmlKildeElement.h"
#include "LC_Lagring.h"
#include "SAX2ZOZOHandlers.h"
#include "TbXerces.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"

namespace {

// What the document's first bytes tell: the prefixes that the root's start
// tag binds ("xmlns:p"), the first reference system named (the
// collection's envelope's, as a rule) and its line end before its first
// feature (LF when it has no CR LF).
struct DokumentStart {
    std::set<std::string> prefikser;
    std::string srsName;
    bool lf = false;
};

DokumentStart lesDokumentStart(std::FILE* inn, int64_t grense)
{
    DokumentStart d;
    std::set<std::string>& p = d.prefikser;
    // The system is the first the document names, also in a feature.
    const size_t lengde = static_cast<size_t>(std::clamp<int64_t>(grense, 0, 1 << 20));
    std::string t(std::max<size_t>(lengde, 1 << 16), '\0');
    if (std::fseek(inn, 0, SEEK_SET) != 0)
        return d;
    t.resize(std::fread(t.data(), 1, t.size(), inn));
    for (size_t s = t.find("srsName="); s != std::string::npos && d.srsName.empty(); s = t.find("srsName=", s + 1)) {
        const size_t a = s + 8;
        if (a < t.size() && (t[a] == '"' || t[a] == '\'')) {
            const size_t b = t.find(t[a], a + 1);
            if (b != std::string::npos)
                d.srsName = t.substr(a + 1, b - a - 1);
        }
    }
    t.resize(std::min(t.size(), lengde));
    d.lf = t.find('\n') != std::string::npos && t.find("\r\n") == std::string::npos;
    size_t i = 0;
    while ((i = t.find('<', i)) != std::string::npos && i + 1 < t.size() && (t[i + 1] == '?' || t[i + 1] == '!'))
        ++i;
    if (i == std::string::npos)
        return d;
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
    return d;
}

} // namespace

namespace {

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
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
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
        if (!funnet || funnet->GetVerdi().empty())
            return false;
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
    const int64_t forste = kart.objekter.empty() ? kart.rotSlutt : kart.objekter.front().start;
    const DokumentStart start = lesDokumentStart(inn.get(), forste);
    const std::set<std::string>& bundet = start.prefikser;
    UT_Utf8TilUnicode(start.srsName, dokumentSrs);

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
    // A document whose root is one feature holds that feature alone.
    auto rotObjektEndret = [&](std::u16string_view hva) {
        Problem(5, u"Dokumentet er ett objekt; " + std::u16string(hva) + u" kan ikke skrives tilbake til det");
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
        if (!t.empty() && kart.rotObjekt)
            return rotObjektEndret(u"et nytt objekt");
        if (!t.empty() && !DeklarerPrefikser(t, ubundnePrefikser(t, bundet)))
            return KildeUtfall::Umulig;
        // The document's own form of its system's name, where the positions
        // stand in the order that form gives.
        const GmlSrsKode srs = GmlTolkSrsName(dokumentSrs);
        if (epsgKode != 0 && srs.kode == epsgKode && (!srs.ostForst || akser[0] == 0)) {
            const std::string urn = "srsName=\"urn:ogc:def:crs:EPSG::" + std::to_string(epsgKode) + "\"";
            std::string eget = "srsName=\"";
            GmlXmlTekst(eget, dokumentSrs);
            eget += '"';
            for (size_t i = t.find(urn); i != std::string::npos; i = t.find(urn, i + eget.size()))
                t.replace(i, urn.size(), eget);
        }
        // In the document's line ends, and its character set; a name it
        // cannot hold makes the document one written anew.
        if (start.lf)
            for (size_t i = t.find("\r\n"); i != std::string::npos; i = t.find("\r\n", i))
                t.erase(i, 1);
        if (kart.tegnsett != GmlTegnsettArt::Utf8) {
            std::string i;
            if (!GmlTilTegnsett(t, kart.tegnsett, i))
                return KildeUtfall::Umulig;
            t = std::move(i);
        }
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
    // A group that no feature of the document read holds.
    auto erNy = [&](int32_t nr) {
        if (egne.count(nr) > 0 || brukteDeler.count(nr) > 0 || !finnes(nr))
            return false;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const LC_BGR bgr{f, nr};
        const int16_t gnavn = tirbo->LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info);
        return gnavn != L_HODE && gnavn != L_DEF;
    };
    // A plain XML document's new features follow the last feature of their
    // kind, in its form.
    const bool renXml = ErRenXml(kart);
    std::vector<std::vector<int32_t>> nyeEtter;
    if (renXml) {
        std::vector<int32_t> nye;
        for (int32_t nr = 1; nr < f->lAntGr; ++nr)
            if (erNy(nr))
                nye.push_back(nr);
        PlasserNyeIRenXml(inn.get(), kart, nye, nyeEtter);
    }
    auto skrivNyeEtter = [&](size_t i) {
        for (int32_t nr : nyeEtter[i]) {
            std::string t;
            size_t fra = 0;
            Lappet del;
            if (!NyttObjektIRenXml(inn.get(), kart, kart.objekter[i], nr, t, fra, del))
                return false;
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
        if (renXml && talt > 1 && !skrivNyeEtter(talt - 2))
            return KildeUtfall::Feilet;
        // A deleted feature goes with its member element; one straight in
        // the root of a plain XML document with the blanks of its line.
        const bool slettet = !finnes(o.gruppe);
        const int64_t foran = slettet && renXml ? BlankeForRentXmlObjekt(inn.get(), pos, o.start) : 0;
        if (!kopier(pos, o.start - foran))
            return KildeUtfall::Feilet;
        pos = o.slutt;
        if (slettet) {
            if (kart.rotGeometri)
                return rotGeometriEndret(u"en slettet geometri");
            if (kart.rotObjekt)
                return rotObjektEndret(u"det slettede objektet");
            continue;
        }
        const std::span<const int32_t> grupper = kart.Grupper(o);
        const std::span<const uint64_t> lestLinjer = kart.Linjer(o);
        const bool merket = std::any_of(grupper.begin(), grupper.end(), [&](int32_t nr) {
            return !finnes(nr) || tirbo->LI_GetBtNr(f, nr, 28);
        });
        GmlKildeObjekt n;
        n.gruppe = o.gruppe;
        n.utenMedlem = o.utenMedlem;
        n.start = ut;
        std::vector<uint64_t> linjer;
        uint64_t geo = 0;
        // Its groups as they are now: a part deleted is its geometry changed.
        std::vector<int32_t> levende;
        for (int32_t nr : grupper)
            if (finnes(nr))
                levende.push_back(nr);
        const bool lest = merket && GmlObjektAvtrykk(*tirbo, f, levende, geo, &linjer);
        // The same points and lines.
        const bool somLest = lest && geo == o.geoAvtrykk &&
                             std::equal(linjer.begin(), linjer.end(), lestLinjer.begin(), lestLinjer.end());
        if (!merket || somLest) {
            // As it was read.
            if (!kopier(o.start, o.slutt))
                return KildeUtfall::Feilet;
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
            nytt.LeggTil(n, grupper, lestLinjer, tekster, egenskaper);
            continue;
        }
        if (kart.rotGeometri)
            return rotGeometriEndret(!lest || geo != o.geoAvtrykk       ? u"en endret geometri"
                                     : linjer.size() > o.antallLinjer ? u"en ny egenskap (dokumentet har ingen)"
                                     : linjer.size() < o.antallLinjer ? u"en fjernet egenskap"
                                                                      : u"en endret egenskap");
        // Changed: its bytes with what changed put into them.
        std::string bytes;
        if (!lest || !objektBytes(o, bytes)) {
            Problem(5, u"Kan ikke lese " + filnavn);
            return KildeUtfall::Feilet;
        }
        Lappet lapp;
        if (!LappObjekt(kart, o, bytes, linjer, geo, lapp))
            return KildeUtfall::Feilet;
        if (!tekstUt(lapp.bytes))
            return KildeUtfall::Feilet;
        n.slutt = ut;
        auto flytt = [&](int64_t& x) { x += n.start; };
        for (GmlKildeTekst& x : lapp.tekster) {
            flytt(x.fra);
            flytt(x.til);
        }
        for (GmlKildeEgenskap& e : lapp.egenskaper) {
            flytt(e.fra);
            flytt(e.til);
        }
        if (!GmlObjektAvtrykk(*tirbo, f, lapp.grupper, n.geoAvtrykk, &linjer))
            return KildeUtfall::Umulig;
        nytt.LeggTil(n, lapp.grupper, linjer, lapp.tekster, lapp.egenskaper);
    }
    if (renXml && !skrivNyeEtter(kart.objekter.size() - 1))
        return KildeUtfall::Feilet;
    // New features go last: after the last feature when it stands without
    // a member element (in gml:featureMembers, whose end follows), else
    // before the root's end, each in a member element of the document's.
    const bool iMedlemmer = !kart.objekter.empty() && kart.objekter.back().utenMedlem;
    const int64_t nyePlass = iMedlemmer ? kart.objekter.back().slutt : kart.rotSlutt;
    if (!kopier(pos, nyePlass))
        return KildeUtfall::Feilet;
    for (int32_t nr = 1; nr < f->lAntGr && !renXml; ++nr) {
        if (!erNy(nr))
            continue;
        const LC_BGR bgr{f, nr};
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
        // Its properties as the map takes them, so that its next change is
        // put into its bytes too.
        Lappet kart;
        size_t objekt = GmlForsteElement(t, 0, t.size());
        if (!n.utenMedlem && objekt != std::string::npos)
            objekt = GmlForsteElement(t, GmlMarkupSlutt(t, objekt), t.size());
        GmlKildeElement e;
        if (objekt != std::string::npos && GmlLesKildeElement(t, objekt, e, 0))
            KartForSkrevne(t, e.startSlutt, e.sluttFra, nr, {}, kart);
        FlyttLappet(kart, n.start);
        std::vector<uint64_t> linjer;
        if (!GmlObjektAvtrykk(*tirbo, f, nyeGrupper, n.geoAvtrykk, &linjer))
            return KildeUtfall::Umulig;
        nytt.LeggTil(n, nyeGrupper, linjer, kart.tekster, kart.egenskaper);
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
