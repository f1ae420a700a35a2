// A plain XML document (its features straight in the root, no GML in it)
// takes a new feature as it writes the features of its kind: after the last
// of them (after the last feature where none has its kind), with the line
// end, indentation and prefix that feature has and its properties as its
// are written, without an id or a geometry, which such a document has no
// place for. A deleted feature goes with the blanks of its line.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "CGMLDatafil.h"
#include "CTbXmlHode.h"
#include "CTirbo.h"
#include "GmlKildeElement.h"
#include "GmlRotform.h"
#include "UT_Tegnsett.h"

namespace {

// The blanks that end b, back to the line end before them with that line
// end (all of them when no line end comes first; none when they follow
// something else on their line).
size_t blankeForan(std::string_view b)
{
    size_t i = b.size();
    while (i > 0 && (b[i - 1] == ' ' || b[i - 1] == '\t'))
        --i;
    if (i == 0)
        return b.size();
    if (b[i - 1] != '\n' && b[i - 1] != '\r')
        return 0;
    --i;
    if (b[i] == '\n' && i > 0 && b[i - 1] == '\r')
        --i;
    return b.size() - i;
}

} // namespace

bool CGMLDatafil::ErRenXml(const GmlKildekart& kart) const
{
    if (kart.rotGeometri || kart.rotObjekt || !kart.medlem.empty() || kart.objekter.empty())
        return false;
    for (const GmlKildeObjekt& o : kart.objekter)
        if (!o.utenMedlem)
            return false;
    // No GML in it.
    const CEgenskap* ns = xmlHode->GetXmlns();
    for (size_t i = 0; i < ns->AntallUnderegenskaper(); ++i)
        if (GmlErGmlNavnerom(ns->GetUnderegenskap(static_cast<int32_t>(i))->GetVerdi()))
            return false;
    return !GmlErGmlNavnerom(xmlHode->GetNavneromEgenskap()->GetVerdi());
}

bool CGMLDatafil::KildeVisningFoer(int64_t fra, int64_t start, GmlTegnsettVisning& v)
{
    std::string b;
    if (!KildeBytes(std::max<int64_t>(fra, start - 4096), start, b))
        return false;
    // A piece cut inside a character is read from the next one.
    const GmlTegnsettArt ts = kilde->kart->tegnsett;
    const size_t enhet = ts == GmlTegnsettArt::Utf16le || ts == GmlTegnsettArt::Utf16be ? 2 : 1;
    size_t kutt = 0;
    while (kutt < 4 * enhet && kutt < b.size() && !KildeVisning(std::string_view(b).substr(kutt), v))
        kutt += enhet;
    return !v.kilde.empty();
}

int64_t CGMLDatafil::BlankeForRentXmlObjekt(int64_t fra, int64_t start)
{
    GmlTegnsettVisning v;
    if (!KildeVisningFoer(fra, start, v))
        return 0;
    const size_t n = blankeForan(v.utf8);
    return static_cast<int64_t>(v.kilde.back() - v.kilde[v.utf8.size() - n]);
}

void CGMLDatafil::PlasserNyeIRenXml(const GmlKildekart& kart, const std::vector<int32_t>& nye,
                                    std::vector<std::vector<int32_t>>& etter)
{
    etter.assign(kart.objekter.size(), {});
    // The local names of the features, read from the last one back as far
    // as the new ones ask.
    std::map<size_t, std::string> navn;
    auto navnPaa = [&](size_t i) -> const std::string& {
        auto it = navn.find(i);
        if (it != navn.end())
            return it->second;
        std::string b;
        GmlTegnsettVisning v;
        const GmlKildeObjekt& o = kart.objekter[i];
        std::string lokalt;
        if (KildeBytes(o.start, std::min(o.slutt, o.start + 1024), b)) {
            for (int i = 0; i < 4 && !b.empty() && !KildeVisning(b, v); ++i)
                b.pop_back();
            const std::string_view t = v.utf8;
            if (t.size() > 1 && t[0] == '<') {
                size_t e = 1;
                while (e < t.size() && !GmlErBlank(t[e]) && t[e] != '>' && t[e] != '/')
                    ++e;
                lokalt = GmlLokaltNavn(t.substr(1, e - 1));
            }
        }
        return navn.emplace(i, std::move(lokalt)).first->second;
    };
    for (int32_t nr : nye) {
        const LC_BGR bgr{datafil, nr};
        const char16_t* ot = tirbo->LC_GetObjtypeBgr(&bgr);
        const std::string objtype = UT_TilUtf8(GmlUtenAnforsel(ot ? ot : u""));
        size_t plass = kart.objekter.size() - 1;
        for (size_t i = kart.objekter.size(); i-- > 0;)
            if (navnPaa(i) == objtype) {
                plass = i;
                break;
            }
        etter[plass].push_back(nr);
    }
}

bool CGMLDatafil::NyttObjektIRenXml(const GmlKildekart& kart, const GmlKildeObjekt& o, int32_t nr, std::string& t,
                                    size_t& elementFra, Lappet& ut)
{
    t.clear();
    ut = Lappet{};
    avvisning.clear();
    const LC_BGR bgr{datafil, nr};
    const char16_t* ot = tirbo->LC_GetObjtypeBgr(&bgr);
    const std::u16string objtype = GmlUtenAnforsel(ot ? ot : u"");
    auto nei = [&](std::u16string_view hva, std::u16string_view hvorfor) {
        avvisning = u"Det nye objektet " + objtype + u" (gruppe " + TallTilTekst(nr) + u"): " + std::u16string(hva) +
                    u" kan ikke skrives tilbake i dokumentets form (" + std::u16string(hvorfor) + u")";
        return false;
    };
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t gnavn = tirbo->LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info);
    if (antPkt > 0 || gnavn == L_FLATE || gnavn == L_MULTIFLATE)
        return nei(u"geometrien", u"dokumentet er ren XML, og objektene har ingen geometri");
    if (antGi <= 2)
        return nei(u"objektet", u"det har ingen egenskaper, og dokumentets objekter er elementer med egenskaper i");
    // The feature it follows, as the document has it (as UTF-8).
    std::string raa;
    GmlTegnsettVisning visning, foran;
    GmlKildeElement e;
    if (!KildeBytes(o.start, o.slutt, raa) || !KildeVisning(raa, visning) ||
        !GmlLesKildeElement(visning.utf8, 0, e, 1) || e.barn.empty() || !KildeVisningFoer(0, o.start, foran)) {
        Problem(5, u"Kan ikke lese " + filnavn);
        return false;
    }
    const std::string_view b = visning.utf8;
    // Its line end and indentation, and those of its properties.
    const GmlSkille skille = GmlDelSkille(std::string_view(foran.utf8).substr(foran.utf8.size() - blankeForan(foran.utf8)));
    std::string_view sep = e.Innhold(b).substr(0, e.barn.front().fra - e.startSlutt);
    std::string_view sluttSep = b.substr(e.barn.back().til, e.sluttFra - e.barn.back().til);
    sep.remove_prefix(sep.size() - blankeForan(sep));
    sluttSep.remove_prefix(sluttSep.size() - blankeForan(sluttSep));
    // Its name with the prefix the feature has.
    const std::string_view prefiks = GmlPrefiks(e.navn);
    const std::string start = '<' + Elementnavn(UT_FraUtf8(prefiks), objtype) + '>';
    std::string egenskaper;
    std::u16string hvorfor;
    if (!NyeEgenskaper(nr, {}, UT_FraUtf8(prefiks), sep, GmlObjektform::Fra(b, false, kilde->linjeslutt), egenskaper,
                       ut, hvorfor))
        return nei(u"objektet", hvorfor);
    std::string tekst = skille.linjeslutt + skille.innrykk;
    int64_t fra = static_cast<int64_t>(tekst.size());
    tekst += start;
    const size_t inni = tekst.size();
    tekst += egenskaper;
    tekst += sluttSep;
    tekst += "</" + start.substr(1);
    FlyttLappet(ut, static_cast<int64_t>(inni));
    // In the document's character set; a name it cannot hold has no place.
    if (kart.tegnsett != GmlTegnsettArt::Utf8) {
        std::string kodet;
        if (!GmlTilTegnsett(tekst, kart.tegnsett, kodet))
            return nei(u"navnet", u"det kan ikke skrives i tegnsettet " + UT_FraUtf8(GmlTegnsettNavn(kart.tegnsett)));
        std::vector<int64_t*> steder{&fra};
        for (GmlKildeTekst& x : ut.tekster)
            steder.insert(steder.end(), {&x.fra, &x.til});
        for (GmlKildeEgenskap& p : ut.egenskaper)
            steder.insert(steder.end(), {&p.fra, &p.til});
        GmlTilTegnsettSteder(tekst, kart.tegnsett, steder);
        tekst = std::move(kodet);
    }
    FlyttLappet(ut, -fra);
    elementFra = static_cast<size_t>(fra);
    t = std::move(tekst);
    return true;
}
