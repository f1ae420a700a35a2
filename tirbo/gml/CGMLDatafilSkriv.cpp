// Writing one group as a GML feature: its attributes as elements, its
// geometry as GML 3.2 geometry, references as xlink:href, and the gml:id
// values that tie references and shared boundaries together.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "CGMLDatafil.h"
#include "CTbXmlHode.h"
#include "CTirbo.h"
#include "CTirboDatagruppe.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CXErrorHandler.h"
#include "CZozoObjDef.h"
#include "UT_Dato.h"
#include "UT_Tegnsett.h"

namespace {

// XML 1.0 name characters (fifth edition), by UTF-16 unit; the units of a
// surrogate pair stand for characters from U+10000, which are allowed.
bool navnStart(char16_t c)
{
    // The colon is not in the list, so a prefixed name has to be split before it is tested. Each
    // unit is judged alone: the range up to 0xDFFF takes in the surrogates without asking whether
    // they form a pair.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xDFFF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD);
}

// Takes what may start a name and adds digits, hyphen, full stop and combining marks, which may
// only follow the first character. So "a1" is a name and "1a" is not.
bool navnTegn(char16_t c)
{
    return navnStart(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// A name without colon made valid: faulty characters become "_".
std::u16string gyldigNcName(std::u16string_view navn)
{
    std::u16string s(navn);
    if (s.empty())
        return u"_";
    // Each faulty unit is replaced by one "_", so the length stays the same: "3D modell" becomes
    // "_D_modell", the 3 because it stands first and the space because no name holds one. Two
    // different names can end up alike, as "a b" and "a_b" do, so a caller that needs a unique
    // value must see to that itself.
    for (size_t i = 0; i < s.size(); ++i)
        if (!(i == 0 ? navnStart(s[i]) : navnTegn(s[i])))
            s[i] = u'_';
    return s;
}

bool erNcName(std::u16string_view navn)
{
    // The empty test must come first, since navn[0] may not be read in an empty view.
    if (navn.empty() || !navnStart(navn[0]))
        return false;
    for (char16_t c : navn)
        if (!navnTegn(c))
            return false;
    return true;
}

// A surface element of the document's own kind, not one of GML's
// geometries (AIXM's ElevatedSurface, a surface of patches with an
// elevation).
bool flateAvEgetSlag(std::u16string_view element)
{
    static const std::u16string_view gml[] = {
        u"Polygon", u"Surface", u"CompositeSurface", u"MultiSurface", u"MultiPolygon", u"OrientableSurface",
        u"PolyhedralSurface", u"TriangulatedSurface", u"Tin", u"Shell", u"Point", u"MultiPoint", u"LineString",
        u"MultiLineString", u"Curve", u"CompositeCurve", u"MultiCurve", u"OrientableCurve"};
    // An empty element name means that no particular element is asked for, and it gives false, so
    // the surface case goes on to its ordinary forms.
    return !element.empty() && std::find(std::begin(gml), std::end(gml), element) == std::end(gml);
}

void blanke(std::string& t, int32_t n)
{
    // A negative count cast to size_t would become enormous, so zero and below write nothing.
    if (n > 0)
        t.append(static_cast<size_t>(n), ' ');
}

void tall(std::string& t, int64_t v)
{
    // The longest 64-bit value, with its sign, takes 20 characters, so the buffer holds them all.
    // to_chars writes no terminating null and follows no locale, which is why the text is appended
    // by its end pointer.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    t.append(buf, r.ptr);
}

// Null is accepted and gives false, so LesRingkurve can pass on the result of a failed read
// without a test of its own.
bool erKurve(const CTirboGeometri* g)
{
    return g && (g->Type() == GEO_KURVE || g->Type() == GEO_BUE || g->Type() == GEO_SIRKEL);
}

} // namespace

// Appends the text to ut as UTF-8 and escapes it in the same pass. It serves both attribute values
// and element content, so quotes are escaped too. Tab, line feed and carriage return go out as
// character references, because an XML reader turns them into spaces in an attribute and changes a
// literal carriage return to a line feed in content.
void GmlXmlTekst(std::string& ut, std::u16string_view tekst)
{
    size_t i = 0;
    const size_t n = tekst.size();
    while (i < n) {
        const char16_t c = tekst[i];
        switch (c) {
        case u'&': ut += "&amp;"; break;
        case u'<': ut += "&lt;"; break;
        case u'>': ut += "&gt;"; break;
        case u'"': ut += "&quot;"; break;
        case u'\'': ut += "&apos;"; break;
        case u'\t': ut += "&#9;"; break;
        case u'\n': ut += "&#10;"; break;
        case u'\r': ut += "&#13;"; break;
        default:
            if (c < 0x80) {
                // XML 1.0 does not allow the other control characters below 0x20 even as
                // references, so they become spaces; 0x7F is treated the same way.
                ut += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
            } else if (c < 0x800) {
                // Two bytes, the upper five bits first: U+00E5 gives 0xC0 | 3 = 0xC3 and 0x80 |
                // 0x25 = 0xA5.
                ut += static_cast<char>(0xC0 | (c >> 6));
                ut += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && tekst[i + 1] >= 0xDC00 && tekst[i + 1] <= 0xDFFF) {
                // Joins the pair into one code point before encoding, since UTF-8 has no place for
                // surrogates. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as
                // F0 9F 98 80.
                const uint32_t k = 0x10000u + ((static_cast<uint32_t>(c) - 0xD800u) << 10) +
                                   (static_cast<uint32_t>(tekst[i + 1]) - 0xDC00u);
                ut += static_cast<char>(0xF0 | (k >> 18));
                ut += static_cast<char>(0x80 | ((k >> 12) & 0x3F));
                ut += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
                ut += static_cast<char>(0x80 | (k & 0x3F));
                // Steps over the low surrogate; the step at the end of the loop covers the high
                // one.
                ++i;
            } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
                // A lone surrogate or a non-character: XML cannot carry it.
                ut += ' ';
            } else {
                ut += static_cast<char>(0xE0 | (c >> 12));
                ut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                ut += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        ++i;
    }
}

std::u16string GmlUtenAnforsel(std::u16string_view v)
{
    // Removes one pair of equal quotes and no more. The length test keeps a lone quote character
    // from counting as both first and last, and a value with different quotes at its ends stays as
    // it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::u16string(v);
}

std::u16string GmlVerdiTilXml(std::u16string_view verdi, int32_t verditype)
{
    std::u16string v(verdi);
    if (verditype == GML_VERDITYPE_DATO || verditype == GML_VERDITYPE_DATOTID) {
        // A date too short to convert keeps its value.
        char16_t iso[2048] = {};
        // The length is tested before the call, so that the value and its terminating null fit in
        // 2048 units. If the conversion fails or leaves the buffer empty, v is not touched and the
        // original value goes out.
        if (v.size() >= 8 && v.size() < 2048 &&
            UT_DatoTilIso(v.c_str(), iso, 2048, verditype == GML_VERDITYPE_DATOTID ? 2 : 1) && iso[0])
            v = iso;
    } else if (verditype == GML_VERDITYPE_BOOLSK) {
        // The match is exact: "JA" becomes "true", while "ja" or any other text passes through
        // unchanged.
        if (v == u"JA")
            v = u"true";
        else if (v == u"NEI")
            v = u"false";
    }
    return v;
}

bool GmlErXmlNavn(std::u16string_view navn)
{
    // Splits at the first colon, and both halves must be names without a colon. "gml:Point"
    // passes; ":Point" and "gml:" fail on the empty half, and "a:b:c" fails because "b:c" still
    // holds one.
    const size_t kolon = navn.find(u':');
    if (kolon == std::u16string_view::npos)
        return erNcName(navn);
    return erNcName(navn.substr(0, kolon)) && erNcName(navn.substr(kolon + 1));
}

// ---- Names ----

std::u16string CGMLDatafil::Prefiks(const char16_t* navnerom) const
{
    const bool utenNavnerom = !navnerom || !*navnerom;
    // The fixed prefix is used when it is tied to no namespace, when the caller gives none, or
    // when the two namespaces are the same. For another namespace the declared prefix is looked
    // up, and an undeclared one gives no prefix at all. The colon is part of the result, so
    // callers only put the name after it.
    if (fastPrefiks && (!fastNavnerom || utenNavnerom || *fastNavnerom == navnerom))
        return *fastPrefiks;
    if (!utenNavnerom) {
        if (const char16_t* p = PrefiksForNavnerom(navnerom))
            return std::u16string(p) + u":";
        return u"";
    }
    return standardPrefiks;
}

std::string CGMLDatafil::Elementnavn(std::u16string_view prefiks, std::u16string_view navn)
{
    // The separator keeps prefix and name apart in the key, so that "a" + "bc" and "ab" + "c" do
    // not meet. A cached name returns at once, which also means that the warning for a faulty name
    // comes when it is first met and not for every feature. The namespaces must be declared before
    // that first call, because the cached answer is not worked out again.
    std::u16string nokkel(prefiks);
    nokkel += u'\x1F';
    nokkel += navn;
    const auto it = navnCache.find(nokkel);
    if (it != navnCache.end())
        return it->second;
    std::u16string fullt;
    const size_t kolon = navn.find(u':');
    bool gyldig = true;
    if (kolon != std::u16string_view::npos) {
        // A name that carries its own prefix keeps it when the prefix is
        // declared.
        const std::u16string p(navn.substr(0, kolon));
        bool deklarert = p == u"gml" || p == u"xlink" || p == u"xsi";
        const CEgenskap* ns = xmlHode->GetXmlns();
        for (size_t i = 0; !deklarert && i < ns->AntallUnderegenskaper(); ++i)
            deklarert = ns->GetUnderegenskap(static_cast<int32_t>(i))->GetNavn() == p;
        if (deklarert && erNcName(p) && erNcName(navn.substr(kolon + 1))) {
            fullt = navn;
        } else {
            // With an undeclared prefix the whole name is treated as one local name, and its colon
            // becomes "_" as well: "foo:bar" under the prefix "app:" is written "app:foo_bar".
            gyldig = false;
            fullt = std::u16string(prefiks) + gyldigNcName(navn);
        }
    } else {
        gyldig = erNcName(navn);
        fullt = std::u16string(prefiks) + (gyldig ? std::u16string(navn) : gyldigNcName(navn));
    }
    if (!gyldig)
        Problem(2, u"Navnet \"" + std::u16string(navn) + u"\" er ikke et gyldig XML-navn; skrives som \"" + fullt +
                       u"\"");
    std::string s = UT_TilUtf8(fullt);
    navnCache.emplace(std::move(nokkel), s);
    return s;
}

// ---- Ids ----

std::u16string CGMLDatafil::NyGmlId(int32_t art)
{
    TaKildensIder();
    // The prefix tells the kind of geometry, with surface and multisurface sharing one. The number
    // comes from a single counter for all kinds, so PNT.5 may be followed by ARC.6.
    const char16_t* prefiks = u"GEO.";
    switch (art) {
    case GEO_MULTIFLATE:
    case GEO_FLATE: prefiks = u"CSUR."; break;
    case GEO_KURVE: prefiks = u"LSTR."; break;
    case GEO_BUE: prefiks = u"ARC."; break;
    case GEO_SIRKEL: prefiks = u"CIRC."; break;
    case GEO_PUNKT: prefiks = u"PNT."; break;
    case GEO_SVERM: prefiks = u"MPNT."; break;
    default: break;
    }
    // The insert both tests the id and reserves it. The counter moves on at each try, so when
    // LSTR.7 is taken the next try is LSTR.8.
    std::u16string id;
    do
        id = prefiks + TallTilTekst(idTeller++);
    while (!tatteIder.insert(id).second);
    return id;
}

// Finds what is known of the ids used for one feature type, or null for a type without any. The
// table is built at the first call from the groups that idTabell holds then; while it stands, ids
// given later are not added to it. NyObjektId and NyGeometriId ask it first, so that new ids
// follow those the type already has.
CGMLDatafil::TypeIder* CGMLDatafil::IderForType(std::u16string_view objtype)
{
    TaKildensIder();
    if (!typeIder) {
        typeIder.emplace();
        // The type of each feature the table knows, from its group; a
        // writer without the document's groups has no types to go by.
        for (const auto& [snr, ider] : idTabell.grupper) {
            LC_BGR bgr{};
            // The order matters: tirbo and datafil must be there before LC_FiSn is called. A group
            // without ids, or one that is not found in the file, teaches nothing and is passed
            // over.
            if (!tirbo || !datafil || (ider.objekt.empty() && ider.geometri.empty()) ||
                !tirbo->LC_FiSn(datafil, snr, &bgr))
                continue;
            const std::u16string type = GmlUtenAnforsel(tirbo->LC_GetObjtypeBgr(&bgr));
            if (type.empty())
                continue;
            TypeIder& t = (*typeIder)[type];
            if (!ider.objekt.empty())
                t.objekt.Ta(ider.objekt);
            if (!ider.geometri.empty())
                t.geometri.Ta(ider.geometri);
        }
    }
    const auto it = typeIder->find(objtype);
    return it == typeIder->end() ? nullptr : &it->second;
}

std::u16string CGMLDatafil::NyGeometriId(std::u16string_view objtype, int32_t art)
{
    // The type's own series is tried first, with IdErTatt to tell it which ids are in use. An
    // empty answer means that the series has none to give, and the general numbering takes over.
    // The id is entered in tatteIder at once, so that the next call cannot hand it out again.
    const auto tatt = [this](std::u16string_view id) { return IdErTatt(id); };
    if (TypeIder* t = objtype.empty() ? nullptr : IderForType(objtype))
        if (std::u16string id = t->geometri.Neste(tatt); !id.empty()) {
            tatteIder.insert(id);
            return id;
        }
    return NyGmlId(art);
}

std::u16string CGMLDatafil::NyObjektId(std::u16string_view objtype, int32_t snr)
{
    const auto tatt = [this](std::u16string_view id) { return IdErTatt(id); };
    if (TypeIder* t = IderForType(objtype))
        if (std::u16string id = t->objekt.Neste(tatt); !id.empty()) {
            tatteIder.insert(id);
            return id;
        }
    // Without a series, the id is built from type and serial number. For type "Veg" and number 12
    // that is "Veg.12", and if it is taken, "Veg.12_1", then "Veg.12_2". The type goes through
    // gyldigNcName because a gml:id must be a name without colon.
    const std::u16string grunn = gyldigNcName(objtype) + u"." + TallTilTekst(snr);
    std::u16string id = grunn;
    for (int32_t n = 1; !tatteIder.insert(id).second; ++n)
        id = grunn + u"_" + TallTilTekst(n);
    return id;
}

// Looks up only and creates nothing. The entry found may still have an empty objekt or geometri,
// so callers test the field as well as the pointer.
const CGMLDatafil::IdPar* CGMLDatafil::FinnId(int32_t snr) const
{
    const auto it = idTabell.grupper.find(snr);
    return it == idTabell.grupper.end() ? nullptr : &it->second;
}

// Gives a group its ids the first time anyone needs them, whether the group itself is being
// written or a ring refers to it. Only empty fields are filled, so the later of the two finds the
// same ids and the reference holds. Without a type the feature id stays empty, but the geometry
// still gets one.
const CGMLDatafil::IdPar* CGMLDatafil::HentId(std::u16string_view objtype, int32_t art, int32_t snr)
{
    if (snr < 0)
        return nullptr;
    IdPar& p = idTabell.grupper[snr];
    if (p.objekt.empty() && !objtype.empty())
        p.objekt = NyObjektId(objtype, snr);
    if (p.geometri.empty())
        p.geometri = NyGeometriId(objtype, art);
    return &p;
}

// For when only the feature's id is wanted: the geometry id is left empty, to be filled by HentId
// when the kind of geometry is known. With neither a known id nor a type it returns empty text and
// adds no entry to the table.
std::u16string CGMLDatafil::HentObjektId(std::u16string_view objtype, int32_t snr)
{
    if (snr < 0)
        return {};
    if (const IdPar* kjent = FinnId(snr); kjent && !kjent->objekt.empty())
        return kjent->objekt;
    if (objtype.empty())
        return {};
    IdPar& p = idTabell.grupper[snr];
    p.objekt = NyObjektId(objtype, snr);
    return p.objekt;
}

// ---- Features ----

bool CGMLDatafil::SkrivGmlGruppe(const LC_BGR& bgr, std::string& tekst)
{
    // Written already as part of its feature's first group.
    if (bgr.pFil == datafil && brukteDeler.count(bgr.lNr) > 0)
        return true;
    // LesGruppe is not told which group to read; it takes the one this call has made current in
    // tirbo, so no other read may come between them. A failed read returns false, while a group
    // that is not to be a feature returns true with nothing added to tekst.
    LC_GR_PARA para;
    if (!tirbo->LC_RxGrRec(&bgr, LC_LES_RB, &para))
        return false;
    CGMLDatagruppe g(tirbo);
    if (!g.LesGruppe(false, false, false))
        return false;
    // SkrivGmlGeometri recognises the geometry by its address alone. A pointer left from an
    // earlier group, whose memory is gone, could match a new geometry by chance, so it is cleared
    // before anything else. The stretches in skrevneGeometrier likewise belong to one group's
    // text.
    formGeometri = nullptr;
    skrevneGeometrier.clear();
    CGMLEgenskap* ot = g.GetObjtypeEgenskap();
    if (!ot)
        return true;
    // Pure surface boundaries are not features. Their curves reach the document through the
    // surfaces they bound, where LesRingkurve leaves the reference empty and Ring writes them
    // inline.
    const std::u16string objtype = GmlUtenAnforsel(ot->GetVerdi());
    if (objtype == u"Flateavgrensning" || objtype.empty())
        return true;

    const bool flate = g.GetGnavn() == L_FLATE || g.GetGnavn() == L_MULTIFLATE;
    CTirboGeometri* geo = flate ? static_cast<CTirboGeometri*>(g.GetFlateGeometri()) : g.GetGeometri();
    if (geo) {
        // The ids must be settled before the writing starts, since the geometry writer takes its
        // id from the geometry and makes a new one if there is none.
        const IdPar* id = HentId(objtype, geo->Type(), g.GetSnr());
        if (id) {
            g.SetGmlId(id->objekt.c_str());
            geo->SettId(id->geometri.c_str());
            // A point or line string alone is written so by the default
            // writer too.
            if (!id->form.empty() && (!id->deler.empty() || !GmlFormErEnkel(id->form, id->geometri))) {
                formGeometri = geo;
                formIder = id;
                formSnr = g.GetSnr();
                formObjtype = objtype;
            }
        }
    } else {
        const std::u16string id = HentObjektId(objtype, g.GetSnr());
        if (!id.empty())
            g.SetGmlId(id.c_str());
    }
    if (objDef)
        objDef->DekompaktifiserDatagruppe(&g);

    // In the schema's order and names when the schema knows the type;
    // otherwise the group's own attributes.
    std::unique_ptr<CGMLDatagruppe> mal = skjemaModell ? HentObjektMal(objtype) : nullptr;
    // The template is filled from the group and is then written in its place; without a template
    // the group itself is written.
    FlettGruppe(g, mal.get());
    if (mal) {
        SkrivObjekt(*mal, tekst);
        return true;
    }
    SkrivObjekt(g, tekst);
    return true;
}

bool CGMLDatafil::SkrivEnGruppe(const LC_BGR& bgr, std::string& tekst)
{
    if (!tirbo || !bgr.pFil)
        return false;
    // In the file's own system, which its srsName names, whatever the base's.
    const CTirbo::EgetSystem eget(*tirbo, bgr.pFil);
    // The head of the group's file, when it has one, gives the reference
    // system (it must be the group read for that).
    const LC_BGR hode{bgr.pFil, 0};
    if (tirbo->LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) == L_HODE)
        SettKoordsys();
    DeklarerStandardNavnerom();
    if (medlemsElement.empty())
        medlemsElement = u"gml:featureMember";
    return SkrivGmlGruppe(bgr, tekst) && eget.Avvist().empty();
}

void CGMLDatafil::SkrivObjekt(CGMLDatagruppe& g, std::string& t)
{
    // The name carries its own prefix, so none is given here. "gml:featureMember" is kept as it
    // stands, because Elementnavn counts gml as declared.
    const std::string medlem = utenMedlem ? std::string() : Elementnavn(u"", medlemsElement);
    if (!utenMedlem) {
        t += '<';
        t += medlem;
        t += ">\r\n";
    }
    if (CGMLEgenskap* ot = g.GetObjtypeEgenskap()) {
        const std::string navn = Elementnavn(Prefiks(ot->Navnerom), GmlUtenAnforsel(ot->GetVerdi()));
        t += " <";
        t += navn;
        if (const IdPar* id = FinnId(g.GetSnr()); id && !id->objekt.empty()) {
            t += " gml:id=\"";
            GmlXmlTekst(t, id->objekt);
            t += '"';
        }
        t += ">\r\n";
        skrevneEgenskaper.clear();
        for (size_t i = 0; i < g.AntallEgenskaper(); ++i)
            if (auto* e = dynamic_cast<CGMLEgenskap*>(g.GetEgenskap(i)))
                SkrivToppEgenskap(*e, t, g);
        t += " </";
        t += navn;
        t += ">\r\n";
    }
    if (!utenMedlem) {
        t += "</";
        t += medlem;
        t += ">\r\n";
    }
}

void CGMLDatafil::SkrivToppEgenskap(CGMLEgenskap& e, std::string& t, CGMLDatagruppe& g)
{
    // The growth of the text shows whether the attribute was written, as SkrivEgenskap returns
    // nothing. An inactive attribute leaves the length unchanged and is not noted, so
    // skrevneEgenskaper follows the elements directly under the feature, in the same order.
    const size_t fra = t.size();
    SkrivEgenskap(e, t, g);
    if (t.size() == fra)
        return;
    SkrevetEgenskap s;
    s.navn = e.GetNavn();
    if (const char16_t* z = e.GetZozoNavn())
        s.zozoNavn = z;
    const bool dato = e.VerdiType == GML_VERDITYPE_DATO || e.VerdiType == GML_VERDITYPE_DATOTID;
    s.verditype = dato ? e.VerdiType : e.TypeNavn && std::u16string_view(e.TypeNavn) == u"boolean" ? GML_VERDITYPE_BOOLSK : 0;
    // Simple means no attributes below it and no reference. A geometry attribute may also meet
    // this test, so geometri has to be read along with it.
    s.enkel = e.AntallUnderegenskaper() == 0 && e.ElementArt != GML_ELEMENT_HAR_REF;
    s.geometri = e.ElementArt == GML_ELEMENT_GEOMETRI_INT || e.ElementArt == GML_ELEMENT_GEOMETRI_REF;
    skrevneEgenskaper.push_back(std::move(s));
}

void CGMLDatafil::SkrivEgenskap(CGMLEgenskap& e, std::string& t, CGMLDatagruppe& g)
{
    // An inactive attribute takes everything below it along, since the sub-attributes are reached
    // only through this method.
    if (!e.Aktiv)
        return;
    const int32_t niva = e.GetNiva();
    const std::u16string& navn = e.GetNavn();
    // Units are left out only when the attribute has neither namespace nor type name; one of the
    // same name that has either is written like any other.
    if (e.Navnerom == nullptr && e.TypeNavn == nullptr &&
        (navn == u"ENHET" || navn == u"ENHET-H" || navn == u"ENHET-D"))
        return;
    const std::string n = Elementnavn(Prefiks(e.Navnerom), navn);
    auto start = [&] {
        blanke(t, niva);
        t += '<';
        t += n;
    };
    auto slutt = [&] {
        blanke(t, niva);
        t += "</";
        t += n;
        t += ">\r\n";
    };
    // A reference becomes an empty element, and the first sub-attribute gives the target. If that
    // is named xlink, its value is written as it stands; otherwise it is the serial number of a
    // group, which becomes "#" and that group's id.
    if (e.ElementArt == GML_ELEMENT_HAR_REF && e.AntallUnderegenskaper() > 0) {
        const CEgenskap* ref = e.GetUnderegenskap(0);
        start();
        t += " xlink:href=\"";
        if (ref->GetNavn() == u"xlink") {
            GmlXmlTekst(t, GmlUtenAnforsel(ref->GetVerdi()));
        } else {
            // from_chars leaves snr alone when the text holds no number, so -1 remains and the
            // search in the file below is not made.
            int32_t snr = -1;
            const std::string v = UT_TilUtf8(ref->GetVerdi());
            std::from_chars(v.data(), v.data() + v.size(), snr);
            std::u16string id;
            if (const IdPar* p = FinnId(snr); p && !p->objekt.empty())
                id = p->objekt;
            // The target may come later in the document and have no id yet. HentObjektId gives it
            // one now and keeps it in the table, so the feature gets the same id when its turn
            // comes.
            if (id.empty() && datafil && snr >= 0) {
                LC_BGR b;
                if (tirbo->LC_FiSn(datafil, snr, &b)) {
                    const char16_t* ot = tirbo->LC_GetObjtypeBgr(&b);
                    if (ot && *ot)
                        id = HentObjektId(GmlUtenAnforsel(std::u16string(ot).substr(0, 69)), snr);
                }
            }
            t += '#';
            GmlXmlTekst(t, id);
        }
        t += "\"/>\r\n";
        return;
    }
    if (e.ElementArt == GML_ELEMENT_GEOMETRI_INT || e.ElementArt == GML_ELEMENT_GEOMETRI_REF) {
        const CTirboGeometri* geo = e.ElementArt == GML_ELEMENT_GEOMETRI_REF ? static_cast<const CTirboGeometri*>(g.GetFlateGeometri())
                                                      : g.GetGeometri();
        start();
        t += '>';
        // Marks the stretch between the start and end tags, including the first line break and the
        // indent before the end tag. Positions are kept, not pointers, because the string may move
        // as it grows.
        SkrevetGeometri skrevet{t.size(), 0};
        t += "\r\n";
        const IdPar* ider = FinnId(g.GetSnr());
        // The element name recorded for this group goes before the general one for new geometries.
        // It decides, for example, whether a curve becomes a LineString or a CompositeCurve.
        SkrivGmlGeometri(geo, niva, t, g.GetInfo(),
                         ider && !ider->element.empty() ? std::u16string_view(ider->element)
                                                        : std::u16string_view(nyttGeometriElement));
        blanke(t, niva);
        skrevet.til = t.size();
        t += "</";
        t += n;
        t += ">\r\n";
        skrevneGeometrier.push_back(std::move(skrevet));
        return;
    }
    // An attribute with others below it is only a container: they are written, and a value of its
    // own is not.
    if (e.AntallUnderegenskaper() > 0) {
        start();
        t += ">\r\n";
        for (size_t i = 0; i < e.AntallUnderegenskaper(); ++i)
            if (auto* u = dynamic_cast<CGMLEgenskap*>(e.GetUnderegenskap(static_cast<int32_t>(i))))
                SkrivEgenskap(*u, t, g);
        slutt();
        return;
    }
    std::u16string v = GmlUtenAnforsel(std::u16string_view(e.GetVerdi()).substr(0, 2047));
    // Without a type name the value goes out as it stands, so "JA" stays "JA". With type boolean
    // it becomes "true", and with a date type "20240131" is long enough to be converted, while
    // "2024" gives a warning and is kept.
    if (e.TypeNavn) {
        const bool dato = e.VerdiType == GML_VERDITYPE_DATO || e.VerdiType == GML_VERDITYPE_DATOTID;
        if (dato && v.size() < 8)
            Problem(2, u"Datoen \"" + v + u"\" i " + navn + u" har færre enn åtte tegn og skrives som den står");
        v = GmlVerdiTilXml(v, dato ? e.VerdiType
                                   : std::u16string_view(e.TypeNavn) == u"boolean" ? GML_VERDITYPE_BOOLSK
                                                                                    : GML_VERDITYPE_STRENG);
    }
    start();
    t += '>';
    GmlXmlTekst(t, v);
    t += "</";
    t += n;
    t += ">\r\n";
}

// ---- Geometry ----

void CGMLDatafil::PosList(std::string& t, const CTirboGeometri& g, int32_t niva, bool snu)
{
    PosList(t, g.AntPkt(), g.Ost(), g.Nord(), g.Hoyde(), g.Enhet(), g.EnhetH(), niva, snu);
}

void CGMLDatafil::PosList(std::string& t, uint64_t n, const double* o, const double* no, const double* h,
                          double enhetP, double enhetH, int32_t niva, bool snu)
{
    // One curve is handled as a list of a single piece. If either coordinate array is missing the
    // list is empty, and a posList without positions is written.
    std::vector<Kurvebit> biter;
    if (o && no)
        biter.push_back(Kurvebit{o, no, h, n, snu});
    PosList(t, biter, enhetP, enhetH, niva);
}

void CGMLDatafil::PosList(std::string& t, const std::vector<Kurvebit>& biter, double enhetP, double enhetH,
                          int32_t niva)
{
    blanke(t, niva + 1);
    t += "<gml:posList srsDimension=\"";
    tall(t, dimensjon);
    t += "\">";
    uint64_t n = 0;
    for (const Kurvebit& b : biter)
        n += b.antall;
    // Room for about 24 bytes a position, plus a line break and indent for every 40. This is an
    // estimate that saves repeated moves of a long string; the result does not depend on it.
    t.reserve(t.size() + n * 24 + n / 40 * (static_cast<size_t>(niva) + 2));
    // The pieces run on as one list: a line break after every 40th point.
    uint64_t k = 0;
    for (const Kurvebit& b : biter) {
        for (uint64_t j = 0; j < b.antall; ++j, ++k) {
            // A turned piece is read from its end: with five points, j = 0 gives index 4 and j = 4
            // gives index 0.
            const uint64_t i = b.snu ? b.antall - 1 - j : j;
            // k counts across the pieces and is not reset between them, so the join gets a
            // separator like any other place, and none comes before the first position. The first
            // break falls at k = 39 and the next at k = 79.
            if (k > 0) {
                if ((k + 1) % 40 == 0) {
                    t += "\r\n";
                    blanke(t, niva);
                } else {
                    t += ' ';
                }
            }
            // -99999.0 is the mark for a position without height, the same value that RingPunkter
            // tests for.
            Posisjon(t, b.ost[i], b.nord[i], b.hoyde ? b.hoyde[i] : -99999.0, enhetP, enhetH);
        }
    }
    t += "</gml:posList>\r\n";
}

// Writes one member of a MultiPoint. It has no srsName of its own, as the MultiPoint around it
// carries that. Like PosList, Kurve and Ring, it starts one step further in than the niva it is
// given.
void CGMLDatafil::Punkt(std::string& t, double ost, double nord, double hoyde, double enhetP, double enhetH,
                        int32_t niva, std::u16string_view id)
{
    blanke(t, niva + 1);
    t += "<gml:Point gml:id=\"";
    GmlXmlTekst(t, id);
    t += "\">\r\n";
    blanke(t, niva + 2);
    t += "<gml:pos srsDimension=\"";
    tall(t, dimensjon);
    t += "\">";
    Posisjon(t, ost, nord, hoyde, enhetP, enhetH);
    t += "</gml:pos>\r\n";
    blanke(t, niva + 1);
    t += "</gml:Point>\r\n";
}

void CGMLDatafil::Kurve(std::string& t, const CTirboGeometri& g, int32_t niva, bool snu)
{
    const char16_t* egen = g.GetId();
    blanke(t, niva + 1);
    t += "<gml:Curve gml:id=\"";
    // An id set on the geometry must be used, since references from surfaces point to it; only a
    // curve without one gets a new number.
    GmlXmlTekst(t, egen ? std::u16string(egen) : NyGmlId(g.Type()));
    t += "\">\r\n";
    blanke(t, niva + 2);
    t += "<gml:segments>\r\n";
    blanke(t, niva + 3);
    // Arcs and circles stay arcs and circles: segments of the curve.
    const char* segment = g.Type() == GEO_BUE      ? "gml:Arc"
                          : g.Type() == GEO_SIRKEL ? "gml:Circle"
                                                   : "gml:LineStringSegment";
    t += '<';
    t += segment;
    t += g.Type() == GEO_KURVE ? " interpolation=\"linear\">\r\n" : " interpolation=\"circularArc3Points\">\r\n";
    // Turning the order works for arcs too: the same three points read backwards describe the same
    // arc in the other direction.
    PosList(t, g, niva + 3, snu);
    blanke(t, niva + 3);
    t += "</";
    t += segment;
    t += ">\r\n";
    blanke(t, niva + 2);
    t += "</gml:segments>\r\n";
    blanke(t, niva + 1);
    t += "</gml:Curve>\r\n";
}

// Reads the boundary that a ring element points to and decides between reference and inline curve:
// an empty k.ref means inline. k owns the group and k.geo points into it, so the curve may be used
// only while k lives. The read also changes tirbo's current group, so anything wanted from the
// earlier one must already have been fetched.
bool CGMLDatafil::LesRingkurve(const CTirboGeometriElement& el, Ringkurve& k, bool medRef)
{
    k.gruppe = std::make_unique<CGMLDatagruppe>(tirbo);
    CGMLDatagruppe& b = *k.gruppe;
    const bool lest = el.Bgr.lNr > 0 && tirbo->LC_RxGr(&el.Bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0 &&
                      b.LesGruppe(false, false, false);
    k.geo = lest ? b.GetGeometri() : nullptr;
    k.ref.clear();
    if (!erKurve(k.geo))
        return false;
    // A caller that only wants the points stops here, so that measuring a ring does not hand out
    // ids to its boundaries.
    if (!medRef)
        return true;
    const CGMLEgenskap* ot = b.GetObjtypeEgenskap();
    const std::u16string objtype = ot ? GmlUtenAnforsel(ot->GetVerdi()) : std::u16string();
    // A reference only to a boundary that this document writes as a
    // feature with that curve; any other boundary is written inline.
    const bool somObjekt = !objtype.empty() && objtype != u"Flateavgrensning" && el.Bgr.pFil == datafil &&
                           b.GetGnavn() != L_HODE && b.GetGnavn() != L_DEF;
    // HentId fixes the boundary's id now, even if its feature has yet to be written, and that
    // feature will then carry the id which the surface refers to.
    if (somObjekt)
        if (const IdPar* id = HentId(objtype, k.geo->Type(), b.GetSnr()))
            k.ref = id->geometri;
    return true;
}

// Wraps a reference to a boundary written elsewhere, so that a ring can run it either way without
// repeating its points. It needs an id of its own, apart from the curve's. The orientation is "+"
// by default and is written only when turned. Unlike Kurve, it starts at niva itself.
void CGMLDatafil::OrientableCurve(std::string& t, int32_t niva, std::u16string_view id, bool snudd,
                                  std::u16string_view ref)
{
    blanke(t, niva);
    t += "<gml:OrientableCurve gml:id=\"";
    GmlXmlTekst(t, id);
    t += '"';
    if (snudd)
        t += " orientation=\"-\"";
    t += ">\r\n";
    blanke(t, niva + 1);
    t += "<gml:baseCurve xlink:href=\"#";
    GmlXmlTekst(t, ref);
    t += "\"/>\r\n";
    blanke(t, niva);
    t += "</gml:OrientableCurve>\r\n";
}

void CGMLDatafil::Ring(std::string& t, const CTirboGeometriRing& ring, int32_t niva)
{
    // Its positions, for what they make of a ring, where a change is
    // written into a document.
    if (kilde) {
        // The points are thrown away. The call is made for ugyldigRing, which RingPunkter sets
        // when the ring is too short or not closed.
        Punktrekke p;
        RingPunkter(ring, p);
    }
    blanke(t, niva + 1);
    t += "<gml:Ring>\r\n";
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        if (!el)
            continue;
        Ringkurve k;
        // When the document asks for surfaces with geometry of their own, no references are wanted
        // and every curve is written inline. A boundary that cannot be read is reported and left
        // out, and the ring goes on with the next.
        if (!LesRingkurve(*el, k, !xmlHode->GetHelEidGeo())) {
            Problem(2, u"Datagruppe mangler geometri");
            continue;
        }
        blanke(t, niva + 2);
        t += "<gml:curveMember>\r\n";
        if (k.ref.empty())
            Kurve(t, *k.geo, niva + 2, el->Retning != 0);
        else
            OrientableCurve(t, niva + 3, NyGmlId(GEO_KURVE), el->Retning != 0, k.ref);
        blanke(t, niva + 2);
        t += "</gml:curveMember>\r\n";
    }
    blanke(t, niva + 1);
    t += "</gml:Ring>\r\n";
}

// Joins the boundaries of a ring into one row of points, each in the direction the ring uses it.
// On false, ut may hold the part gathered so far and should not be used.
bool CGMLDatafil::RingPunkter(const CTirboGeometriRing& ring, Punktrekke& ut)
{
    ut = Punktrekke{};
    ut.type = GEO_KURVE;
    bool harHoyde = false;
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        Ringkurve k;
        if (!el || !LesRingkurve(*el, k, false))
            return false;
        const CTirboGeometri* geo = k.geo;
        // Only straight line work can be given as plain points; an arc or a circle makes the whole
        // ring unfit, and the caller must choose another form.
        if (geo->Type() != GEO_KURVE || !geo->Ost() || !geo->Nord() || geo->AntPkt() == 0)
            return false;
        ut.enhet = geo->Enhet();
        ut.enhetH = geo->EnhetH();
        const uint64_t n = geo->AntPkt();
        for (uint64_t j = 0; j < n; ++j) {
            const uint64_t p = el->Retning != 0 ? n - 1 - j : j;
            const double o = geo->Ost()[p], no = geo->Nord()[p];
            const double h = geo->Hoyde() ? geo->Hoyde()[p] : -99999.0;
            // Neighbouring boundaries share an end point, which must stand only once: A B C
            // followed by C D A becomes A B C D A. The coordinates must be exactly equal, and only
            // the first point of a boundary is compared, so repeated points inside one are kept.
            if (j == 0 && !ut.ost.empty() && ut.ost.back() == o && ut.nord.back() == no)
                continue;
            ut.ost.push_back(o);
            ut.nord.push_back(no);
            ut.hoyde.push_back(h);
            harHoyde = harHoyde || h != -99999.0;
        }
    }
    // If no point had a height the whole list is dropped, and LinearRing then passes null. If at
    // least one had, the list stays complete, with the mark for no height in the other places.
    if (!harHoyde)
        ut.hoyde.clear();
    // The smallest ring is a triangle with its first point repeated, A B C A, hence four. An open
    // ring raises the flag too, but the return value depends on the number of points alone. The
    // flag is not lowered here, so it gathers the result of all rings tested.
    if (ut.ost.size() < 4 || ut.ost.front() != ut.ost.back() || ut.nord.front() != ut.nord.back())
        ugyldigRing = true;
    return ut.ost.size() >= 4;
}

bool CGMLDatafil::LinearRing(std::string& t, const CTirboGeometriRing& ring, int32_t niva)
{
    // The points are fetched before any text is added, so a false return leaves t as it was.
    Punktrekke p;
    if (!RingPunkter(ring, p))
        return false;
    blanke(t, niva + 1);
    t += "<gml:LinearRing>\r\n";
    PosList(t, p.ost.size(), p.ost.data(), p.nord.data(), p.hoyde.empty() ? nullptr : p.hoyde.data(), p.enhet,
            p.enhetH, niva + 1, false);
    blanke(t, niva + 1);
    t += "</gml:LinearRing>\r\n";
    return true;
}

void CGMLDatafil::SkrivGmlGeometri(const CTirboGeometri* g, int32_t niva, std::string& t, uint16_t,
                                   std::u16string_view element)
{
    if (!g)
        return;
    // A geometry with a recorded form goes to SkrivForm first. The pointer is cleared before the
    // call, so this is tried only once for each group, and if it returns false the ordinary
    // writing below takes over.
    if (g == formGeometri) {
        formGeometri = nullptr;
        if (SkrivForm(*g, *formIder, formSnr, formObjtype, niva, t))
            return;
    }
    const char16_t* egen = g->GetId();
    // The geometry's own id may stand on one element only, so each form below uses it once and
    // gives its other elements new ids.
    auto id = [&](int32_t art) { return egen ? std::u16string(egen) : NyGmlId(art); };
    // Each geometry names its reference system, so that a reader that does
    // not look at the collection's envelope still knows the axis order.
    auto srs = [&](std::string& ut) {
        // Code 0 means that no reference system is known, and the attribute is left out.
        if (epsgKode == 0)
            return;
        ut += " srsName=\"urn:ogc:def:crs:EPSG::";
        tall(ut, epsgKode);
        ut += '"';
    };
    // The geometry's start tag with its id and reference system.
    auto startTag = [&](std::string& ut, int32_t innrykk, const char* navn, std::u16string_view gid) {
        blanke(ut, innrykk);
        ut += "<gml:";
        ut += navn;
        ut += " gml:id=\"";
        GmlXmlTekst(ut, gid);
        ut += '"';
        srs(ut);
        ut += ">\r\n";
    };
    const int32_t L = niva;
    switch (g->Type()) {
    case GEO_PUNKT: {
        const auto* p = static_cast<const CTirboGeometriPunkt*>(g);
        startTag(t, L + 1, "Point", id(GEO_PUNKT));
        blanke(t, L + 2);
        t += "<gml:pos srsDimension=\"";
        tall(t, dimensjon);
        t += "\">";
        Posisjon(t, p->PunktOst(), p->PunktNord(), p->PunktHoyde(), p->Enhet(), p->EnhetH());
        t += "</gml:pos>\r\n";
        blanke(t, L + 1);
        t += "</gml:Point>\r\n";
        break;
    }
    case GEO_SVERM: {
        startTag(t, L + 1, "MultiPoint", id(GEO_SVERM));
        const double* h = g->Hoyde();
        // A swarm may hold its points as coordinate arrays, as point elements, or both, so the two
        // loops follow each other. Missing arrays end the first at once. Each point gets a new id.
        for (uint64_t i = 0; i < g->AntPkt() && g->Ost() && g->Nord(); ++i) {
            blanke(t, L + 2);
            t += "<gml:pointMember>\r\n";
            Punkt(t, g->Ost()[i], g->Nord()[i], h ? h[i] : -99999.0, g->Enhet(), g->EnhetH(), L + 2,
                  NyGmlId(GEO_PUNKT));
            blanke(t, L + 2);
            t += "</gml:pointMember>\r\n";
        }
        for (int64_t i = 0; i < g->AntallElementer(); ++i) {
            const CTirboGeometri* m = g->GetElement(i);
            if (!m || m->Type() != GEO_PUNKT)
                continue;
            const auto* p = static_cast<const CTirboGeometriPunkt*>(m);
            blanke(t, L + 2);
            t += "<gml:pointMember>\r\n";
            Punkt(t, p->PunktOst(), p->PunktNord(), p->PunktHoyde(), p->Enhet(), p->EnhetH(), L + 2,
                  NyGmlId(GEO_PUNKT));
            blanke(t, L + 2);
            t += "</gml:pointMember>\r\n";
        }
        blanke(t, L + 1);
        t += "</gml:MultiPoint>\r\n";
        break;
    }
    case GEO_KURVE: {
        if (element == u"LineString") {
            startTag(t, L + 1, "LineString", id(GEO_KURVE));
            PosList(t, *g, L + 1, false);
            blanke(t, L + 1);
            t += "</gml:LineString>\r\n";
            break;
        }
        // The outer element gets a new id, because the geometry's own goes on the Curve inside,
        // which is what surfaces refer to. Using it on both would give the document two elements
        // with the same gml:id.
        startTag(t, L + 1, "CompositeCurve", NyGmlId(GEO_KURVE));
        blanke(t, L + 2);
        t += "<gml:curveMember>\r\n";
        Kurve(t, *g, L + 2, false);
        blanke(t, L + 2);
        t += "</gml:curveMember>\r\n";
        blanke(t, L + 1);
        t += "</gml:CompositeCurve>\r\n";
        break;
    }
    case GEO_BUE:
    case GEO_SIRKEL: {
        // An arc or circle alone is a segment, not a geometry: it is
        // written as a curve of one such segment.
        const size_t fra = t.size();
        Kurve(t, *g, L, false);
        if (epsgKode != 0) {
            std::string s = " srsName=\"urn:ogc:def:crs:EPSG::";
            tall(s, epsgKode);
            s += '"';
            // Kurve writes no srsName, so it is put into the finished start tag afterwards. The
            // first ">" from fra is the end of that tag, since GmlXmlTekst has written any such
            // character in the id as "&gt;".
            const size_t slutt = t.find('>', fra);
            if (slutt != std::string::npos)
                t.insert(slutt, s);
        }
        break;
    }
    case GEO_MULTIFLATE: {
        const auto* en = static_cast<const CTirboGeometriMultiFlate*>(g);
        // Only a multisurface with exactly one surface can be written as a single polygon; with
        // more, s is null and the CompositeSurface below is used.
        const CTirboGeometriFlate* s = en->AntallElementer() == 1 ? en->Flate(0) : nullptr;
        const bool egetSlag = flateAvEgetSlag(element);
        if ((element == u"Polygon" || egetSlag) && s && s->Ytre() && s->Ytre()->AntallElementer() > 0) {
            // The surface as the one polygon it was, or as the one patch of
            // a surface of the document's own kind: its rings as linear
            // rings of their boundaries' points.
            std::string polygon;
            // Built in a string of its own, because a ring may turn out not to fit a LinearRing
            // after several others are written. The attempt can then be dropped without leaving
            // half a polygon in t.
            startTag(polygon, L + 1, egetSlag ? "Surface" : "Polygon", id(GEO_FLATE));
            const int32_t R = egetSlag ? L + 4 : L + 2;
            if (egetSlag) {
                blanke(polygon, L + 2);
                polygon += "<gml:patches>\r\n";
                blanke(polygon, L + 3);
                polygon += "<gml:PolygonPatch>\r\n";
            }
            bool lest = true;
            // After the first ring that fails, lest stays false and no more boundaries are read.
            // Tags are still added, but to text that will not be used.
            auto ring = [&](const char* navn, const CTirboGeometriRing& r) {
                blanke(polygon, R);
                polygon += "<gml:";
                polygon += navn;
                polygon += ">\r\n";
                lest = lest && LinearRing(polygon, r, R);
                blanke(polygon, R);
                polygon += "</gml:";
                polygon += navn;
                polygon += ">\r\n";
            };
            ring("exterior", *s->Ytre());
            for (const auto& oy : s->Oyer())
                if (oy)
                    ring("interior", *oy);
            if (egetSlag) {
                blanke(polygon, L + 3);
                polygon += "</gml:PolygonPatch>\r\n";
                blanke(polygon, L + 2);
                polygon += "</gml:patches>\r\n";
            }
            blanke(polygon, L + 1);
            polygon += egetSlag ? "</gml:Surface>\r\n" : "</gml:Polygon>\r\n";
            // The break leaves the switch. When a ring failed, control instead goes on to the
            // CompositeSurface, whose rings can also hold arcs and references.
            if (lest) {
                t += polygon;
                break;
            }
        }
        const int32_t M = L + 1;
        startTag(t, M, "CompositeSurface", id(GEO_MULTIFLATE));
        const auto* mf = static_cast<const CTirboGeometriMultiFlate*>(g);
        for (int64_t i = 0; i < mf->AntallElementer(); ++i) {
            const CTirboGeometriFlate* s = mf->Flate(i);
            if (!s)
                continue;
            blanke(t, M + 1);
            t += "<gml:surfaceMember>\r\n";
            blanke(t, M + 2);
            t += "<gml:Surface gml:id=\"";
            GmlXmlTekst(t, s->GetId() ? std::u16string(s->GetId()) : NyGmlId(GEO_FLATE));
            t += "\">\r\n";
            blanke(t, M + 3);
            t += "<gml:patches>\r\n";
            blanke(t, M + 4);
            t += "<gml:PolygonPatch>\r\n";
            // Holes are written only together with an outer ring; a surface without one gets an
            // empty patch.
            if (s->Ytre() && s->Ytre()->AntallElementer() > 0) {
                blanke(t, M + 5);
                t += "<gml:exterior>\r\n";
                Ring(t, *s->Ytre(), M + 5);
                blanke(t, M + 5);
                t += "</gml:exterior>\r\n";
                for (const auto& oy : s->Oyer()) {
                    if (!oy)
                        continue;
                    blanke(t, M + 5);
                    t += "<gml:interior>\r\n";
                    Ring(t, *oy, M + 5);
                    blanke(t, M + 5);
                    t += "</gml:interior>\r\n";
                }
            }
            blanke(t, M + 4);
            t += "</gml:PolygonPatch>\r\n";
            blanke(t, M + 3);
            t += "</gml:patches>\r\n";
            blanke(t, M + 2);
            t += "</gml:Surface>\r\n";
            blanke(t, M + 1);
            t += "</gml:surfaceMember>\r\n";
        }
        blanke(t, M);
        t += "</gml:CompositeSurface>\r\n";
        break;
    }
    default: {
        static const char16_t* const navn[] = {u"multiflate", u"flate", u"ring", u"trase", u"element", u"kurve",
                                               u"bue", u"sirkel", u"punkt", u"sverm", u"multikurve"};
        // The type number is the index into the names, so their order must follow the GEO_ values
        // from 0 to 10; a number outside gives the general text. Nothing is written for such a
        // geometry, though the attribute's element around it still is.
        const int32_t k = g->Type();
        Problem(2, std::u16string(u"Det er foreløpig ikke mulig å konvertere ") +
                       (k >= 0 && k <= 10 ? navn[k] : u"ukjent geometri") + u" til GML");
        break;
    }
    }
}
