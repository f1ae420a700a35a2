/*
 * Builds the data the tests work on and reads back what comes out of it. Register makes the
 * catalogue, and LagPorsjon fills a geodata set with features typed from it, so the catalogue must
 * live as long as the set refers to it. The set can go through a protobuf file with SomFraTjener,
 * or through FeatureMapper into an extract with SkrivUttrekk. Base holds the open file base and
 * collects the mapper's reports, while Grupper reads the groups of a file so that MedToken and
 * Verdi can look things up in them.
 */
#include "GavloTestHjelp.h"

#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

#include "FeatureMapper.h"
#include "ProtobufZirk.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace gavlotest {

// mkdtemp writes the unique name over the six X characters in place, so the template has to be a
// mutable string. A failure throws before m_sti is set, and since the destructor of a half-built
// object does not run, nothing is removed then.
Katalog::Katalog()
{
    std::string mal = (std::filesystem::temp_directory_path() / "gavlotestXXXXXX").string();
    if (!mkdtemp(mal.data()))
        throw std::runtime_error("mkdtemp");
    m_sti = mal;
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
Katalog::~Katalog()
{
    std::error_code ec;
    std::filesystem::remove_all(m_sti, ec);
}

std::u16string Katalog::U(const std::string& navn) const
{
    return UT_FraPath(Sti(navn));
}

// Binary mode keeps carriage returns as they are in the file. A file that can't be opened gives an
// empty string, the same as an empty file.
std::string LesFil(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::vector<std::string> Linjer(const std::filesystem::path& p)
{
    std::vector<std::string> linjer;
    std::string innhold = LesFil(p);
    size_t start = 0;
    // A line end at the very end of the file gives no extra empty line, since start then equals
    // the size, but empty lines in between are kept. "a\r\n\nb" gives "a", "" and "b".
    while (start < innhold.size()) {
        size_t slutt = innhold.find('\n', start);
        if (slutt == std::string::npos)
            slutt = innhold.size();
        std::string l = innhold.substr(start, slutt - start);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        linjer.push_back(l);
        start = slutt + 1;
    }
    return linjer;
}

std::string Utf8(std::u16string_view t)
{
    return UT_TilUtf8(t);
}

// ---- The catalogue ----

Register::Register()
{
    // These three registries are handed to composed, and composed is the only one the destructor
    // deletes.
    auto* attr = new ZdiAttributeTypeRegistry("Egenskaper", 3, 2);
    auto* geo = new ZdiSpatialPropertyTypeRegistry("Geometri", 3, 2);
    auto* ft = new ZdiFeatureTypeRegistry();
    composed = new ZdiComposedTypeRegistry("Testarkiv", 3, 2, "ZOZO", "3.2", geo, attr, ft);

    // Registers a type and files it in the map under its own name. The pointer comes back so that
    // the same type object can also become a member of the struct type or the element of the list
    // type.
    auto leggTil = [&](ZdiAttributeType* t) {
        attr->addAttributeType(t);
        a[t->getName()] = t;
        return t;
    };
    leggTil(new ZdiStringAttributeType("Navn", "NAVN", "", false, 0, 1, nullptr));
    leggTil(new ZdiCodeListAttributeType("Kode", "KODE", "", false, 0, 1, nullptr));
    leggTil(new ZdiRealAttributeType("Verdi", "VERDI", "", false, 0, 1, nullptr, 2));
    leggTil(new ZdiRealAttributeType("Maal", UT_Til8bit(u"MÅL"), "", false, 0, 1, nullptr, -1));
    leggTil(new ZdiIntegerAttributeType("Antall", "ANTALL", "", false, 0, 1, nullptr));
    leggTil(new ZdiInteger64AttributeType("Stort", "STORTALL", "", false, 0, 1, nullptr));
    leggTil(new ZdiBoolAttributeType("Aktiv", "AKTIV", "", false, 0, 1, nullptr));
    leggTil(new ZdiCharAttributeType("Tegn", "TEGN", "", false, 0, 1, nullptr));
    leggTil(new ZdiDateAttributeType("Dato", "DATAFANGSTDATO", "", false, 0, 1, nullptr));
    leggTil(new ZdiDateTimeAttributeType("Tidspunkt", "TIDSPUNKT", "", false, 0, 1, nullptr));
    leggTil(new ZdiTimeAttributeType("Klokke", "KLOKKE", "", false, 0, 1, nullptr));
    leggTil(new ZdiEnumAttributeType("Status", "STATUS", "", false, 0, 1));
    leggTil(new ZdiWStringAttributeType("Bred", "BRED", "", false, 0, 1, nullptr));
    auto* gate = leggTil(new ZdiStringAttributeType("Gate", "GATE", "", false, 0, 1, nullptr));
    auto* nummer = leggTil(new ZdiIntegerAttributeType("Nummer", "NUMMER", "", false, 0, 1, nullptr));
    auto* adresse = new ZdiStructAttributeType("Adresse", "ADRESSE", "", false, 0, 1);
    adresse->addAttributeType(gate);
    adresse->addAttributeType(nummer);
    leggTil(adresse);
    // The element type shares its second name, MERKNAD, with the list type below. The map is keyed
    // by the first name, so Merknadstekst and Merknad stay two entries.
    auto* element = new ZdiStringAttributeType("Merknadstekst", "MERKNAD", "", false, 0, 1, nullptr);
    leggTil(element);
    leggTil(new ZdiListAttributeType("Merknad", "MERKNAD", "", false, 0, 9, element));
    // The default type bypasses leggTil, so it is not in the map and the loop that fills Alt does
    // not see it.
    attr->addDefaultAttributeType(new ZdiStringAttributeType("Kommentar", "", "", false, 0, 1, nullptr));

    auto geometri = [&](ZdiSpatialPropertyType* t) {
        geo->addSpatialPropertyType(t);
        g[t->getName()] = t;
    };
    geometri(new ZdiSinglePointType("Punkt", "", false));
    geometri(new ZdiCurveSegmentType("Kurve", "", false));
    geometri(new ZdiCurveSegmentType("Linje", "", false));
    geometri(new ZdiCurveSegmentType("Bue", "", false));
    geometri(new ZdiCurveSegmentType("Buep", "", false));
    geometri(new ZdiCurveSegmentType("Sirkel", "", false));
    geometri(new ZdiCurveSegmentType("Sirkelp", "", false));
    geometri(new ZdiCurveSegmentType("Klotoide", "", false));
    geometri(new ZdiMultiPointType("Sverm", "", false));
    geometri(new ZdiSinglePointType("Tekst", "", false));
    geometri(new ZdiComplexSurfaceType("Flate", "", false));
    geometri(new ZdiPathType("Trase", "", false));

    // Alt gets its types in the sorted order of the maps, not in the order they were registered
    // above. Gate, Nummer and Merknadstekst are left out because they occur only inside Adresse
    // and Merknad.
    alt = new ZdiFeatureType("Alt", "", false, 1);
    for (auto& [navn, t] : g)
        alt->addSpatialType(t);
    for (auto& [navn, t] : a)
        if (navn != "Gate" && navn != "Nummer" && navn != "Merknadstekst")
            alt->addAttributeType(t);
    ft->addFeatureType(alt);
    // Bygg uses the same type objects as Alt, not copies. The maps must be filled by now, since
    // operator[] on an unknown name would insert a null type.
    bygg = new ZdiFeatureType("Bygg", "", false, 1);
    bygg->addSpatialType(g["Punkt"]);
    bygg->addAttributeType(a["Navn"]);
    ft->addFeatureType(bygg);
}

Register::~Register()
{
    // The pointers in the two maps, and alt and bygg, are plain references and are not deleted one
    // by one.
    delete composed;
}

// ---- The portion ----

namespace {

// Coordinates are given in hundredths, so {10000, 0} becomes the position (100.0, 0.0). The curve
// has no feature yet; the caller adds it to one or puts it in a boundary or a path.
ZdiCurveSegment* kurve(int64_t id, ZdiSpatialPropertyType* type, std::initializer_list<std::pair<long, long>> punkter)
{
    auto* linje = new ZdiPolyline();
    for (const auto& [x, y] : punkter)
        linje->appendPosition(new ZdiPosition2D(ko(x), ko(y)));
    auto* s = new ZdiCurveSegment(type, nullptr, linje);
    s->setPersistentID(id);
    return s;
}

// The feature is in the set before it has any content, and the caller fills it through the
// returned pointer. All features refer to the same lock object.
ZdiFeature* objekt(ZdiGeodataSet* sett, ZdiSpatialObject* laas, ZdiFeatureType* type, int64_t id)
{
    auto* f = new ZdiFeature(type);
    f->setPersistentID(id);
    f->addMetaObject(laas);
    sett->addComposite(f);
    return f;
}

} // namespace

// The ids follow a pattern that tests can rely on. Features 101 to 107 have geometry 1101 to 1107.
// For the surfaces 202 and 203 the outer boundary is 2000 above the feature id, the surface 3000
// above and the point 4000 above, so 202 has 2202, 3202 and 4202.
ZdiGeodataSet* LagPorsjon(const Register& r)
{
    auto* crs = new ZdiCoordinateReferenceSystem(22);
    crs->setPersistentID(9);
    auto* sett = new ZdiGeodataSet(r.composed, crs);
    // This must be the first meta object of the set, because Laasenokkel returns number 0. It has
    // no feature type, and its attributes have no attribute type.
    auto* laas = new ZdiFeature();
    laas->setPersistentID(5);
    laas->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, 7));
    laas->addAttribute(new ZdiStringAttribute("UserName", nullptr, "ola"));
    sett->addMetaObject(laas);
    // The catalogue is const here, so the lookup uses at(), which throws on a misspelt name
    // instead of passing on a null type.
    auto type = [&](const char* navn) { return r.g.at(navn); };
    auto at = [&](const char* navn) { return r.a.at(navn); };

    // A point with every attribute kind that goes both ways.
    {
        // Klokke, Status and Bred are in the catalogue but get no value here.
        ZdiFeature* f = objekt(sett, laas, r.alt, 101);
        // The only position with a height: 123.45, 678.90 and 12.34.
        auto* p = new ZdiSinglePoint(type("Punkt"), nullptr, new ZdiPosition3D(ko(12345), ko(67890), ko(1234)));
        p->setPersistentID(1101);
        f->addSpatial(p);
        f->addAttribute(new ZdiStringAttribute("Navn", at("Navn"), UT_Til8bit(u"Bjørnstad \"gård\"")));
        f->addAttribute(new ZdiCodeListAttribute("Kode", at("Kode"), "AB12"));
        f->addAttribute(new ZdiRealAttribute("Verdi", at("Verdi"), 12.34));
        f->addAttribute(new ZdiRealAttribute("Maal", at("Maal"), 3.14159));
        f->addAttribute(new ZdiIntegerAttribute("Antall", at("Antall"), -42));
        // The value is above 2147483647, so it would not fit in a 32-bit integer attribute.
        f->addAttribute(new ZdiInteger64Attribute("Stort", at("Stort"), 9000000000LL));
        f->addAttribute(new ZdiBoolAttribute("Aktiv", at("Aktiv"), true));
        f->addAttribute(new ZdiCharAttribute("Tegn", at("Tegn"), 'Q'));
        f->addAttribute(new ZdiDateAttribute("Dato", at("Dato"), 20230415));
        f->addAttribute(new ZdiDateTimeAttribute("Tidspunkt", at("Tidspunkt"), 20230415123456LL));
        auto* adresse = new ZdiStructAttribute("Adresse", at("Adresse"));
        adresse->addAttribute(new ZdiStringAttribute("Gate", at("Gate"), "Storgata"));
        adresse->addAttribute(new ZdiIntegerAttribute("Nummer", at("Nummer"), 5));
        f->addAttribute(adresse);
        auto* merknad = new ZdiListAttribute("Merknad", at("Merknad"));
        merknad->addAttribute(new ZdiStringAttribute("Merknadstekst", at("Merknadstekst"), UT_Til8bit(u"første")));
        merknad->addAttribute(new ZdiStringAttribute("Merknadstekst", at("Merknadstekst"), "andre"));
        f->addAttribute(merknad);
        // A name outside the catalogue, and so without a type.
        f->addAttribute(new ZdiStringAttribute("EKSTRA", nullptr, "fri tekst"));
    }
    // A curve with a node point on its first position.
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 102);
        auto* linje = new ZdiPolyline();
        linje->appendPosition(new ZdiPosition2DWAttributes(ko(0), ko(0), new ZdiKP(1)));
        linje->appendPosition(new ZdiPosition2D(ko(1000), ko(500)));
        linje->appendPosition(new ZdiPosition2D(ko(2000), ko(0)));
        auto* s = new ZdiCurveSegment(type("Kurve"), nullptr, linje);
        s->setPersistentID(1102);
        f->addSpatial(s);
        f->addAttribute(new ZdiStringAttribute("Navn", at("Navn"), "Vegen"));
    }
    // Arcs by three points and by radius.
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 103);
        // Start (0, 30), a point on the arc (5, 35) and end (10, 30). All three lie 5 from (5,
        // 30), so this is a half circle.
        auto* s = new ZdiCurveSegment(type("Buep"), nullptr,
                                      new ZdiArc(new ZdiPosition2D(ko(0), ko(3000)), new ZdiPosition2D(ko(500), ko(3500)),
                                                 new ZdiPosition2D(ko(1000), ko(3000))));
        s->setPersistentID(1103);
        f->addSpatial(s);
    }
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 104);
        // The chord from (20, 30) to (28, 30) is 8 long. Half of it, 4, is less than the radius 5,
        // so the arc exists, with its centre 3 away from the chord.
        auto* s = new ZdiCurveSegment(type("Bue"), nullptr,
                                      new ZdiArc(5.0, false, new ZdiPosition2D(ko(2000), ko(3000)),
                                                 new ZdiPosition2D(ko(2800), ko(3000))));
        s->setPersistentID(1104);
        f->addSpatial(s);
    }
    // A circle as the model holds it: a closed polyline of 65 positions.
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 105);
        auto* linje = new ZdiPolyline();
        for (int i = 0; i <= 64; ++i) {
            // The modulo gives i = 64 the angle 0 again, so the last position is computed exactly
            // as the first and the ring closes without depending on how sin(2π) is rounded. At i =
            // 16 the angle is π/2 and the position about (50, 60).
            const double v = (i % 64) * std::numbers::pi / 32.0;
            linje->appendPosition(new ZdiPosition2D(50.0 + 10.0 * std::cos(v), 50.0 + 10.0 * std::sin(v)));
        }
        auto* s = new ZdiCurveSegment(type("Sirkel"), nullptr, linje);
        s->setPersistentID(1105);
        f->addSpatial(s);
    }
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 106);
        auto* sverm = new ZdiMultiPoint(type("Sverm"), nullptr);
        sverm->setPersistentID(1106);
        for (long k : {100L, 200L, 300L})
            sverm->addPoint(new ZdiSinglePoint(type("Sverm"), nullptr, new ZdiPosition2D(ko(k), ko(k + 7))));
        f->addSpatial(sverm);
    }
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 107);
        auto* p = new ZdiSinglePoint(type("Tekst"), nullptr, new ZdiPosition2D(ko(777), ko(888)));
        p->setPersistentID(1107);
        f->addSpatial(p);
        f->addAttribute(new ZdiStringAttribute("Navn", at("Navn"), "Stedsnavn"));
    }
    // Two surfaces share the curve of feature 201; the first has an island.
    ZdiCurveSegment* delt = kurve(1201, type("Kurve"), {{10000, 0}, {10000, 10000}});
    objekt(sett, laas, r.alt, 201)->addSpatial(delt);
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 202);
        auto* ytre = new ZdiBoundary(type("Flate"), nullptr);
        ytre->setPersistentID(2202);
        // Curve 1202 runs from (100, 0) round to (100, 100). The shared curve is then taken
        // backwards, flag true, from (100, 100) to (100, 0), which closes the ring.
        ytre->appendCurve(new ZdiCurveDirection(
            false, kurve(1202, type("Kurve"), {{10000, 0}, {0, 0}, {0, 10000}, {10000, 10000}})));
        ytre->appendCurve(new ZdiCurveDirection(true, delt));
        auto* oy = new ZdiBoundary(type("Flate"), nullptr);
        oy->setPersistentID(2212);
        // The island needs just one curve, as its last position repeats the first. It is a square
        // from 40 to 60 inside the outer ring from 0 to 100.
        oy->appendCurve(new ZdiCurveDirection(
            false, kurve(1203, type("Kurve"), {{4000, 4000}, {6000, 4000}, {6000, 6000}, {4000, 6000}, {4000, 4000}})));
        auto* flate = new ZdiComplexSurface(type("Flate"), nullptr, ytre);
        flate->addInterior(oy);
        flate->setPersistentID(3202);
        f->addSpatial(flate);
        // The point of the surface, (20, 20), lies inside the outer ring and outside the island.
        // Keep it so if the coordinates change.
        auto* punkt = new ZdiSinglePoint(type("Flate"), nullptr, new ZdiPosition2D(ko(2000), ko(2000)));
        punkt->setPersistentID(4202);
        f->addSpatial(punkt);
        f->addAttribute(new ZdiStringAttribute("Navn", at("Navn"), "Vest"));
    }
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 203);
        auto* ytre = new ZdiBoundary(type("Flate"), nullptr);
        ytre->setPersistentID(2203);
        // Here the shared curve goes forwards to (100, 100), where curve 1204 takes over and leads
        // back to (100, 0).
        ytre->appendCurve(new ZdiCurveDirection(false, delt));
        ytre->appendCurve(new ZdiCurveDirection(
            false, kurve(1204, type("Kurve"), {{10000, 10000}, {20000, 10000}, {20000, 0}, {10000, 0}})));
        auto* flate = new ZdiComplexSurface(type("Flate"), nullptr, ytre);
        flate->setPersistentID(3203);
        f->addSpatial(flate);
        auto* punkt = new ZdiSinglePoint(type("Flate"), nullptr, new ZdiPosition2D(ko(15000), ko(5000)));
        punkt->setPersistentID(4203);
        f->addSpatial(punkt);
    }
    // A path of two curves.
    {
        ZdiFeature* f = objekt(sett, laas, r.alt, 301);
        auto* trase = new ZdiPath(type("Trase"), nullptr);
        trase->setPersistentID(3301);
        // The second curve starts where the first ends, at (10, 210), so the path is continuous.
        trase->appendCurve(new ZdiCurveDirection(false, kurve(1301, type("Kurve"), {{0, 20000}, {1000, 21000}})));
        trase->appendCurve(new ZdiCurveDirection(false, kurve(1302, type("Kurve"), {{1000, 21000}, {3000, 21000}})));
        f->addSpatial(trase);
    }
    return sett;
}

// Feature 202 becomes 9000000000000000202. The point and the boundaries change too, but the curves
// in the boundaries keep their ids, so the shared curve is still 1201 for feature 203. Run it once
// per feature: adding the constant a second time would overflow int64_t.
void GiStoreIder(ZdiFeature* flate)
{
    constexpr int64_t stor = 9000000000000000000LL;
    auto gi = [](ZdiPersistentObject* o) { o->setPersistentID(stor + o->getPersistentID()); };
    gi(flate);
    for (int i = 0; i < flate->numSpatials(); ++i) {
        ZdiSpatialPropertyObject* s = flate->getSpatial(static_cast<uint32_t>(i));
        gi(s);
        if (auto* c = dynamic_cast<ZdiComplexSurface*>(s)) {
            gi(c->getExterior());
            for (int j = 0; j < c->numInteriors(); ++j)
                gi(c->getInterior(static_cast<uint32_t>(j)));
        }
    }
}

// The registry is taken out of the set before the set is deleted, so the two can be freed apart.
// Use true for a set from SomFraTjener, which has its own registry, and false while a Register
// still owns it, or it would be deleted twice. A null set is ignored.
void FrigiSett(ZdiGeodataSet* sett, bool medRegister)
{
    if (!sett)
        return;
    ZdiTypeRegistry* r = sett->getTypeRegistry();
    sett->setTypeRegistry(nullptr);
    delete sett;
    if (medRegister)
        delete r;
}

ZdiSpatialObject* Laasenokkel(const ZdiGeodataSet* sett)
{
    return sett->numMetaObjects() > 0 ? sett->getMetaObject(0) : nullptr;
}

ZdiGeodataSet* SomFraTjener(const ZdiGeodataSet& sett, const std::filesystem::path& fil)
{
    {
        // The inner block ends the writing context before the same file is opened for reading.
        ProtobufZirk::serialize_context ut{fil};
        ProtobufZirk::serialize(&sett, ut);
    }
    ProtobufZirk::deserialize_context inn{fil};
    return ProtobufZirk::deserialize<ZdiGeodataSet>(inn).release();
}

// ---- The base and its groups ----

Base::Base()
{
    t.LC_OpenBase();
}

// The callbacks keep a pointer to this Base, so it must outlive the mapper's use of them. The text
// is copied into strings, because the views need not last beyond the call.
void Base::Koble(FeatureMapper& m)
{
    m.setMessageCallback([this](std::u16string_view l) { meldinger.emplace_back(l); });
    m.setGroupErrorCallback([this](std::u16string_view, int32_t snr, std::u16string_view tekst) {
        gruppefeil.push_back(UT_Fmt(u"%d: %s", snr, tekst));
    });
}

bool Base::HarMelding(std::u16string_view del) const
{
    for (const auto& m : meldinger)
        if (m.find(del) != std::u16string::npos)
            return true;
    return false;
}

// The number is part of the stored text, so a test can search for "12: " as well as for words of
// the message.
bool Base::HarGruppefeil(std::u16string_view del) const
{
    for (const auto& m : gruppefeil)
        if (m.find(del) != std::u16string::npos)
            return true;
    return false;
}

std::u16string Gruppe::Verdi(std::u16string_view navn) const
{
    for (const auto& l : gi)
        if (l.size() > navn.size() && l.starts_with(navn) && l[navn.size()] == u' ')
            return l.substr(navn.size() + 1);
    return {};
}

std::u16string Gruppe::Flagg() const
{
    return Verdi(u"..GAVLO-FLAGG");
}

std::vector<Gruppe> Grupper(CTirbo& t, LC_FILADM* fil)
{
    std::vector<Gruppe> grupper;
    LC_BGR bgr{fil, 0};
    // The walk starts from number 0 and moves on before each read. The base may hold several
    // files, so it also stops when the next group belongs to another one.
    while (t.LC_NextBgr(&bgr, false) && bgr.pFil == fil) {
        Gruppe g;
        g.bgr = bgr;
        int16_t antGi = 0;
        uint16_t info = 0;
        // LC_RxGr must come before LC_GetGi, which fetches the lines of the group just read,
        // numbered from 1.
        t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &g.antPkt, &info);
        for (int16_t l = 1; l <= antGi; ++l)
            g.gi.push_back(t.LC_GetGi(l));
        grupper.push_back(std::move(g));
    }
    return grupper;
}

// The token must be a whole word with a space before it, so a match at the very start of the flag
// does not count. In "X F1012 F101" the first hit for F101 is followed by 2 and is rejected, and
// the search goes on to the second. The result points into the vector, so it is valid only while
// that is unchanged; null means no match.
const Gruppe* MedToken(const std::vector<Gruppe>& grupper, const std::u16string& token)
{
    for (const Gruppe& g : grupper) {
        const std::u16string f = g.Flagg();
        size_t p = f.find(token);
        while (p != std::u16string::npos) {
            const size_t slutt = p + token.size();
            if (p > 0 && f[p - 1] == u' ' && (slutt == f.size() || f[slutt] == u' '))
                return &g;
            p = f.find(token, p + 1);
        }
    }
    return nullptr;
}

void SkrivUttrekk(Base& b, const std::u16string& fil, const ZdiGeodataSet* sett, std::u16string_view arkiv,
                  bool fullFlagg)
{
    // The previous mode is kept and put back at the end, also when the file can't be created, so
    // later work on the same base is not affected.
    const int16_t modus = b.t.LC_SetGavloModus(2);
    FeatureMapper m(b.t);
    // Connected before the file is created, so that reports from that step are collected too.
    b.Koble(m);
    m.setFileName(fil);
    m.setFullFlag(fullFlagg);
    if (m.createDataFile(0.01, 22, 0, 0, 1000, 1000)) {
        m.writeHead(arkiv, sett, u"", 2000, 0.005);
        m.portionsExpected = m.portionsMapped = 1;
        m.mapGeodataSet(arkiv, sett);
        m.propagateReadOnly();
        m.closeDataFile(true);
    }
    b.t.LC_SetGavloModus(modus);
}

std::u16string SkrivZozo(const Katalog& k, const std::string& navn, const std::vector<std::string>& grupper)
{
    // The first three bytes are the UTF-8 byte order mark, in line with the character set named in
    // the head. Each group gets a line end after its last line only; a group of several lines must
    // bring its own between them.
    std::string s = "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                    "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ -1000 -1000\r\n...MAX-NØ 100000 100000\r\n"
                    "..ZOZO-VERSJON 3.2\r\n..GAVLO-LAG \"Arkiv\"\r\n..GAVLO-PORSJON 2000\r\n";
    for (const auto& g : grupper)
        s += g + "\r\n";
    s += ".SLUTT\r\n";
    std::ofstream f(k.Sti(navn), std::ios::binary | std::ios::trunc);
    f << s;
    return k.U(navn);
}

// The strings pass through std::filesystem::path to become UTF-16, the form UT_KjorProgram takes.
bool Kjor(const std::vector<std::string>& argv, const std::filesystem::path& ut)
{
    std::vector<std::u16string> a;
    for (const auto& x : argv)
        a.push_back(UT_FraPath(std::filesystem::path(x)));
    return UT_KjorProgram(a, 1, 0, ut) == 1;
}

} // namespace gavlotest
