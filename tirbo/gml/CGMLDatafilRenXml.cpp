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

std::u16string u16(std::string_view s)
{
    std::u16string u;
    UT_Utf8TilUnicode(s, u);
    return u;
}

// The document's bytes [fra, til); false when they cannot be read.
bool lesBytes(std::FILE* inn, int64_t fra, int64_t til, std::string& b)
{
    b.clear();
    if (til < fra || fra < 0 || std::fseek(inn, static_cast<long>(fra), SEEK_SET) != 0)
        return false;
    b.resize(static_cast<size_t>(til - fra));
    return std::fread(b.data(), 1, b.size(), inn) == b.size();
}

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

int64_t CGMLDatafil::BlankeForRentXmlObjekt(std::FILE* inn, int64_t fra, int64_t start)
{
    std::string b;
    const int64_t fraHer = std::max(fra, start - 4096);
    return lesBytes(inn, fraHer, start, b) ? static_cast<int64_t>(blankeForan(b)) : 0;
}

void CGMLDatafil::PlasserNyeIRenXml(std::FILE* inn, const GmlKildekart& kart, const std::vector<int32_t>& nye,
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
        const GmlKildeObjekt& o = kart.objekter[i];
        std::string lokalt;
        if (lesBytes(inn, o.start, std::min(o.slutt, o.start + 1024), b) && b.size() > 1 && b[0] == '<') {
            size_t e = 1;
            while (e < b.size() && !GmlErBlank(b[e]) && b[e] != '>' && b[e] != '/')
                ++e;
            lokalt = GmlLokaltNavn(std::string_view(b).substr(1, e - 1));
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

bool CGMLDatafil::NyttObjektIRenXml(std::FILE* inn, const GmlKildekart& kart, const GmlKildeObjekt& o, int32_t nr,
                                    std::string& t, size_t& elementFra, Lappet& ut)
{
    t.clear();
    ut = Lappet{};
    const LC_BGR bgr{datafil, nr};
    const char16_t* ot = tirbo->LC_GetObjtypeBgr(&bgr);
    const std::u16string objtype = GmlUtenAnforsel(ot ? ot : u"");
    auto nei = [&](std::u16string_view hva, std::u16string_view hvorfor) {
        Problem(5, u"Det nye objektet " + objtype + u" (gruppe " + TallTilTekst(nr) + u"): " + std::u16string(hva) +
                       u" kan ikke skrives tilbake i dokumentets form (" + std::u16string(hvorfor) + u")");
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
    // The feature it follows, as the document has it.
    std::string b;
    GmlKildeElement e;
    if (o.slutt - o.start > (int64_t{1} << 24) || !lesBytes(inn, o.start, o.slutt, b) ||
        !GmlLesKildeElement(b, 0, e, 1) || e.barn.empty()) {
        Problem(5, u"Kan ikke lese " + filnavn);
        return false;
    }
    // Its line end and indentation, and those of its properties.
    std::string foran;
    if (!lesBytes(inn, std::max<int64_t>(0, o.start - 4096), o.start, foran)) {
        Problem(5, u"Kan ikke lese " + filnavn);
        return false;
    }
    const GmlSkille skille = GmlDelSkille(std::string_view(foran).substr(foran.size() - blankeForan(foran)));
    std::string_view sep = e.Innhold(b).substr(0, e.barn.front().fra - e.startSlutt);
    std::string_view sluttSep = std::string_view(b).substr(e.barn.back().til, e.sluttFra - e.barn.back().til);
    sep.remove_prefix(sep.size() - blankeForan(sep));
    sluttSep.remove_prefix(sluttSep.size() - blankeForan(sluttSep));
    // Its name with the prefix the feature has.
    const std::string_view prefiks = GmlPrefiks(e.navn);
    std::string start;
    if (!GmlTilTegnsett('<' + Elementnavn(u16(prefiks), objtype) + '>', kart.tegnsett, start))
        return nei(u"navnet", u"det kan ikke skrives i tegnsettet " + u16(GmlTegnsettNavn(kart.tegnsett)));
    std::string egenskaper;
    std::u16string hvorfor;
    if (!NyeEgenskaper(nr, {}, u16(prefiks), sep, kart.tegnsett, egenskaper, ut, hvorfor))
        return nei(u"objektet", hvorfor);
    t = skille.linjeslutt + skille.innrykk;
    elementFra = t.size();
    t += start;
    const size_t inni = t.size();
    t += egenskaper;
    t += sluttSep;
    t += "</" + start.substr(1);
    FlyttLappet(ut, static_cast<int64_t>(inni - elementFra));
    return true;
}
