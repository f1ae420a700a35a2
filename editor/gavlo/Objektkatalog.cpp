/*
 * Turns the type registries of an extract's XML files into a tree of plain nodes.
 * ObjektkatalogForUttrekk reads the files into entries that own their documents, and
 * ByggObjektkatalog then walks each registry from groups through feature types down to attributes
 * and geometry. The walk recurses, and each helper appends its finished node to the list its
 * caller passes in. Node texts are copies, so the tree outlives the entries. Model classes are
 * told apart by their type code, which is checked before every static_cast to a subclass.
 */
#include "Objektkatalog.h"

#include <cstdio>

#include "GavloOppgaver.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "ZdiAttributeType.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataXMLFile.h"

namespace fs = std::filesystem;

namespace {

std::u16string katalogVid(const std::string& t) { return UT_TegnsettTilWString(std::string_view(t)); }

std::u16string katalogTall(int64_t v)
{
    const std::string s = std::to_string(v);
    // Digits and the minus sign are ASCII, so widening each char is a correct conversion.
    return std::u16string(s.begin(), s.end());
}

std::u16string katalogTips(const std::string& beskrivelse)
{
    return beskrivelse.empty() ? std::u16string(u"<info mangler>") : katalogVid(beskrivelse);
}

// Compares with "root" without regard to case, folding only A to Z so that the process locale has
// no influence.
bool katalogErRot(const std::string& navn)
{
    if (navn.size() != 4)
        return false;
    static constexpr char kRot[] = "root";
    for (size_t i = 0; i < 4; ++i) {
        const char c = navn[i] >= 'A' && navn[i] <= 'Z' ? static_cast<char>(navn[i] - 'A' + 'a') : navn[i];
        if (c != kRot[i])
            return false;
    }
    return true;
}

// Adds one attribute and, by recursion, everything below it. A null type adds nothing, so a list
// without an element type just becomes a node without children.
void katalogAttributt(std::vector<KatalogNode>& ut, const ZdiAttributeType* a)
{
    if (!a)
        return;
    const int64_t kode = a->type_code();
    KatalogNode n;
    // A real attribute with two decimals reads for example "hoyde (Real - Multipl. min 0, max 1,
    // Ant. desimaler 2) (ZOZO-navn: HOYDE)". The first parenthesis stays open until after the
    // optional decimals.
    std::u16string t = katalogVid(a->getName()) + u" (" + TypeKodeNavn(kode) + u" - Multipl. min " +
                       katalogTall(a->getMultiplicityMin()) + u", max " + katalogTall(a->getMultiplicityMax());
    if (kode == ZdiRealAttributeType::classCode)
        t += u", Ant. desimaler " +
             katalogTall(static_cast<const ZdiRealAttributeType*>(a)->getNumDecimals());
    t += u") (ZOZO-navn: " + katalogVid(a->getZOZOName()) + u")";
    n.tekst = std::move(t);
    n.tips = katalogTips(a->getDescription());
    n.bilde = KB_Egenskap;
    if (kode == ZdiListAttributeType::classCode) {
        n.bilde = KB_Liste;
        // A list has a single child, its element type, which may itself be a list or a struct and
        // then unfolds further.
        katalogAttributt(n.barn, static_cast<const ZdiListAttributeType*>(a)->getAttributeType());
    } else if (kode == ZdiStructAttributeType::classCode) {
        n.bilde = KB_Struktur;
        const auto* s = static_cast<const ZdiStructAttributeType*>(a);
        for (int i = 0; i < s->numAttributeTypes(); ++i)
            katalogAttributt(n.barn, s->getAttributeType(static_cast<uint32_t>(i)));
    } else if (kode == ZdiCodeListAttributeType::classCode) {
        const auto* k = static_cast<const ZdiCodeListAttributeType*>(a);
        for (int i = 0; i < k->numCodeTypes(); ++i)
            if (const ZdiCodeType* c = k->getCodeType(static_cast<uint32_t>(i)))
                n.barn.push_back({katalogVid(c->getValue()) + u" :  " + katalogVid(c->getName()), KB_Kode, {}, {}});
    }
    ut.push_back(std::move(n));
}

// Composed groups become a node with their subgroups below; a single group adds no node of its
// own, only its feature type. Null groups and groups of another class are left out without a
// message.
void katalogGruppe(std::vector<KatalogNode>& ut, const std::u16string& rottekst, const ZdiFeatureTypeGroup* g)
{
    if (!g)
        return;
    if (g->type_code() == ZdiComposedFeatureTypeGroup::classCode) {
        const auto* s = static_cast<const ZdiComposedFeatureTypeGroup*>(g);
        KatalogNode n;
        // The test applies at every depth, so any group named "root" shows the archive heading.
        // That heading is passed down the recursion for this reason.
        if (katalogErRot(s->getName())) {
            n.tekst = rottekst;
            n.bilde = KB_Arkiv;
        } else {
            n.tekst = katalogVid(s->getName());
            n.bilde = KB_Gruppe;
        }
        for (int i = 0; i < s->numFeatureTypeGroups(); ++i)
            katalogGruppe(n.barn, rottekst, s->getFeatureTypeGroup(static_cast<uint32_t>(i)));
        ut.push_back(std::move(n));
        return;
    }
    if (g->type_code() != ZdiSingleFeatureTypeGroup::classCode)
        return;
    const ZdiFeatureType* f = static_cast<const ZdiSingleFeatureTypeGroup*>(g)->getFeatureType();
    if (!f)
        return;
    KatalogNode n{katalogVid(f->getName()), KB_Objekttype, katalogTips(f->getDescription()), {}};
    for (int i = 0; i < f->numAttributeTypes(); ++i)
        katalogAttributt(n.barn, f->getAttributeType(static_cast<uint32_t>(i)));
    // Geometry types are gathered under one "Geometri" node placed after the attributes; a feature
    // type without geometry gets no such node.
    if (f->numSpatialTypes() > 0) {
        KatalogNode geo{u"Geometri", KB_Geometri, {}, {}};
        for (int i = 0; i < f->numSpatialTypes(); ++i)
            if (const ZdiSpatialPropertyType* s = f->getSpatialType(static_cast<uint32_t>(i)))
                geo.barn.push_back({katalogVid(s->getName()) + u" (" + TypeKodeNavn(s->type_code()) + u")",
                                    KB_Geometri, katalogTips(s->getDescription()), {}});
        n.barn.push_back(std::move(geo));
    }
    ut.push_back(std::move(n));
}

} // namespace

// Linear search in a constant table. The returned text is a literal with static lifetime, so
// callers may keep the pointer.
const char16_t* TypeKodeNavn(int64_t kode)
{
    struct Navn {
        int64_t kode;
        const char16_t* navn;
    };
    static constexpr Navn kNavn[] = {
        {0x3577ed7a0397, u"Feature"},         {0x3577edcc02b2, u"List"},
        {0x3577ee53038f, u"Bool"},            {0x3577ee68022d, u"Time"},
        {0x3577eea800c0, u"Enum"},            {0x3577eebd0331, u"Struct"},
        {0x3577f0620390, u"Path"},            {0x3577f06b0025, u"CurveSegment"},
        {0x3577f07f01bb, u"ComplexSurface"},  {0x3577f0b60269, u"Boundary"},
        {0x3577f0c0018e, u"GeometrySurface"}, {0x357ba6eb0252, u"Char"},
        {0x357ba6ff0257, u"Date"},            {0x357ba775019d, u"Integer"},
        {0x357ba78203a4, u"Real"},            {0x357ba7a20356, u"String"},
        {0x357ba7b70337, u"WString"},         {0x37fb307f02f5, u"MultiPoint"},
        {0x37fd108200b4, u"SinglePoint"},     {0x381609fd0280, u"SingleFeatureTypeGroup"},
        {0x38160a220118, u"ComposedFeatureTypeGroup"}, {0x39ddff7e03af, u"Blob"},
        {0xae7ba6ff0257, u"DateTime"},        {0xae7ba775019d, u"Integer64"},
        {0xae7ba7a20356, u"LocalizedString"}, {0xaebedaf00388, u"CodeList"},
    };
    for (const Navn& n : kNavn)
        if (n.kode == kode)
            return n.navn;
    return u"Ukjent_type";
}

void LeggTilTypeRegister(std::vector<KatalogNode>& rot, std::u16string_view arkiv, const ZdiTypeRegistry* reg)
{
    if (!reg || reg->type_code() != ZdiComposedTypeRegistry::classCode)
        return;
    // The class code checked above makes this cast valid. The feature-type registry and its top
    // group may each be null, and the archive then adds no root.
    const ZdiFeatureTypeRegistry* f = static_cast<const ZdiComposedTypeRegistry*>(reg)->getFeatureTypeRegistry();
    const ZdiFeatureTypeGroup* topp = f ? f->getFeatureTypeGroup() : nullptr;
    if (!topp)
        return;
    const std::u16string rottekst =
        u"Arkiv: " + std::u16string(arkiv) + u"  -  Objkat: " + katalogVid(reg->getName());
    katalogGruppe(rot, rottekst, topp);
}

// Defaulted here and not in the header, where the document class is only declared: the unique_ptr
// needs the complete type to delete it.
KatalogOppforing::KatalogOppforing() = default;
KatalogOppforing::KatalogOppforing(KatalogOppforing&&) noexcept = default;
KatalogOppforing& KatalogOppforing::operator=(KatalogOppforing&&) noexcept = default;
KatalogOppforing::~KatalogOppforing() = default;

// The pointer refers into the entry's document and is valid only as long as that lives. Moving the
// entry keeps it valid, because the document stays where it is on the heap.
const ZdiTypeRegistry* KatalogOppforing::Register() const
{
    if (!dokument)
        return nullptr;
    // Gives null when the top object of the file is something other than a type registry, which
    // callers use as the sign of a failed read.
    return dynamic_cast<const ZdiTypeRegistry*>(dokument->top().base);
}

KatalogOppforing LesKatalogFil(const fs::path& fil, std::u16string arkiv)
{
    KatalogOppforing e;
    e.arkiv = std::move(arkiv);
    e.dokument = std::make_unique<ZdvGeodataXMLDocument>(readGeodataXMLFile(fil.string()));
    // One test covers both an unreadable file and a file with other content. Dropping the document
    // leaves the entry with its archive name but no registry.
    if (!e.Register()) {
        std::fprintf(stderr, "Feil ved les av objektkatalog fra \"%s\"\n", fil.string().c_str());
        e.dokument.reset();
    }
    return e;
}

std::optional<std::vector<KatalogOppforing>> ObjektkatalogForUttrekk(const fs::path& mappe)
{
    // The task must be read before the loop, as the file names are matched against its archives,
    // and it stays current until it is deleted after the loop. Leaving the loop early by a return
    // would skip that deletion.
    if (!Gavlo_LesOppgave(mappe, stderr))
        return std::nullopt;
    std::vector<KatalogOppforing> liste;
    std::error_code ec;
    // The error code form does not throw on a directory error; the loop ends instead, and the
    // catalogues found so far are returned. A folder that cannot be listed thus gives an empty
    // list, not nullopt.
    for (fs::directory_iterator it(mappe, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!it->is_regular_file(ec) || UT_SammenlignI(p.extension().u16string(), u".XML") != 0)
            continue;
        std::string arkivnavn;
        if (!FinnArkivnavn(p.stem().u16string(), &arkivnavn))
            continue;
        // The archive name shown is cut to at most 260 UTF-16 units.
        KatalogOppforing e = LesKatalogFil(p, Gavlo_Arkivnavn(u"", arkivnavn).substr(0, 260));
        // A file without a registry has been reported on stderr and is skipped; the others still
        // load.
        if (e.Register())
            liste.push_back(std::move(e));
    }
    SlettAktivOppgave();
    return liste;
}

std::vector<KatalogNode> ByggObjektkatalog(const std::vector<KatalogOppforing>& liste)
{
    std::vector<KatalogNode> rot;
    // An entry without a registry gives a null pointer here and adds no root, so roots and entries
    // need not match by index.
    for (const KatalogOppforing& e : liste)
        LeggTilTypeRegister(rot, e.arkiv, e.Register());
    return rot;
}
