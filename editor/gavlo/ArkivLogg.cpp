/*
 * Turns the "log" structures of a portion's meta objects into a line in each of two text files
 * plus groups in the mapper's data file, and builds the matching "log" feature for the other
 * direction. SkrivArkivlogg drives the writing: lesOppforing unpacks an entry, its corners become
 * a closed ring, the mapper writes the groups, and the serial number it hands back starts the LOG
 * line. The installed callbacks are shared state behind one mutex; they are copied under the lock
 * and called after it is released. The head's area is worked out last, from the finished groups.
 */
#include "ArkivLogg.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>

#include "FeatureMapper.h"
#include "FeatureMapperIntern.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "Versjon.h"
#include "ZdiAttribute.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"

using gavlo::erKlasse;
using gavlo::vid;

namespace {

// Guards g_koordinater and g_teller. Hold it just to copy or replace them: a callback that
// installs another one while the lock is held would lock the same non-recursive mutex twice.
std::mutex g_laas;
GavloKoordinatTjenester g_koordinater;
GavloTellerVisning g_teller;

// One log entry. An empty optional means the entry lacks that attribute and gives an empty column,
// which differs from a stored 0. Corners default to zero, and four zeros stand for "no area".
struct Oppforing {
    std::u16string bruker, kommentar, oppgave, omraade;
    std::optional<int32_t> aar, mnd, dag, time, minutt, sekund;
    std::optional<int64_t> opprettet, erstattet, slettet;
    double llx = 0.0, lly = 0.0, urx = 0.0, ury = 0.0;
};

// A field of the tab-separated and semicolon-separated lines: a tab or a line
// end inside it would split the line.
std::u16string felt(const ZdiAttribute* a)
{
    // The cast is unchecked, so the caller must have compared type_code() with
    // ZdiStringAttribute::classCode first, as lesOppforing does.
    std::u16string t = vid(static_cast<const ZdiStringAttribute*>(a)->getValue());
    std::replace_if(t.begin(), t.end(), [](char16_t c) { return c == u'\t' || c == u'\r' || c == u'\n'; }, u' ');
    return t;
}

// Collects an entry by attribute name and class together; an attribute with a known name but
// another class is ignored, which keeps the static casts valid.
Oppforing lesOppforing(const ZdiStructAttribute& logg)
{
    Oppforing o;
    // Runs from the last attribute to the first, so if a name occurs twice the one with the lowest
    // index is assigned last and wins.
    for (int i = logg.numAttributes() - 1; i >= 0; --i) {
        const ZdiAttribute* a = logg.getAttribute(static_cast<uint32_t>(i));
        if (!a)
            continue;
        const std::string navn = a->getName();
        const int64_t kode = a->type_code();
        if (kode == ZdiStringAttribute::classCode) {
            if (navn == "username")
                o.bruker = felt(a);
            else if (navn == "comment")
                o.kommentar = felt(a);
            else if (navn == "taskname")
                o.oppgave = felt(a);
            else if (navn == "areaname")
                o.omraade = felt(a);
        } else if (kode == ZdiDateAttribute::classCode && navn == "logdate") {
            const auto* d = static_cast<const ZdiDateAttribute*>(a);
            // Year, month and day are set together, as are the three time parts below.
            // SkrivArkivlogg relies on this when it tests just the year or the hour before reading
            // the others.
            o.aar = d->getYear();
            o.mnd = d->getMonth();
            o.dag = d->getDay();
        } else if (kode == ZdiTimeAttribute::classCode && navn == "logtime") {
            const auto* t = static_cast<const ZdiTimeAttribute*>(a);
            o.time = t->getHour();
            o.minutt = t->getMinute();
            o.sekund = t->getSecond();
        } else if (kode == ZdiIntegerAttribute::classCode) {
            const int64_t v = static_cast<const ZdiIntegerAttribute*>(a)->getValue();
            if (navn == "Created")
                o.opprettet = v;
            else if (navn == "Replaced")
                o.erstattet = v;
            else if (navn == "Erased")
                o.slettet = v;
        } else if (kode == ZdiRealAttribute::classCode) {
            const double v = static_cast<const ZdiRealAttribute*>(a)->getValue();
            if (navn == "LLX")
                o.llx = v;
            else if (navn == "LLY")
                o.lly = v;
            else if (navn == "URX")
                o.urx = v;
            else if (navn == "URY")
                o.ury = v;
        }
    }
    return o;
}

std::u16string tall(const std::optional<int64_t>& v)
{
    // An absent count becomes an empty text, while a count of 0 becomes "0".
    return v ? UT_Fmt(u"%lld", static_cast<long long>(*v)) : std::u16string();
}

using Fil = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

Fil aapne(std::u16string_view sti, bool nyFil)
{
    // A string view need not end in a null character, so the path is copied before its c_str() is
    // passed on.
    const std::u16string s(sti);
    int16_t feil = 0;
    // When opening fails the pointer is null; unique_ptr does not call fclose on null, so callers
    // just test the result.
    return Fil(UT_OpenFile(s.c_str(), nullptr, nyFil ? 1 : 2, 0, &feil), &std::fclose);
}

} // namespace

void Gavlo_SettKoordinatTjenester(GavloKoordinatTjenester tjenester)
{
    std::lock_guard<std::mutex> laas(g_laas);
    g_koordinater = std::move(tjenester);
}

void SkrivArkivlogg(FeatureMapper& mapper, std::u16string_view loggfil, std::u16string_view csvfil,
                    const ZdiGeodataSet* sett)
{
    if (!sett)
        return;
    // Later portions must append, or they would wipe the entries of the earlier ones.
    const bool ny = mapper.portionsMapped <= 1;
    Fil logg = aapne(loggfil, ny);
    Fil csv = aapne(csvfil, ny);
    if (!logg || !csv)
        return;
    long lengde = 0;
    // The byte order mark goes in only when the CSV is still empty. The position is measured at
    // the end of the file, so an appended portion gets no mark in the middle.
    if (std::fseek(csv.get(), 0, SEEK_END) == 0 && (lengde = std::ftell(csv.get())) == 0)
        UT_SkrivBom(csv.get());

    GavloKoordinatTjenester tjenester;
    {
        std::lock_guard<std::mutex> laas(g_laas);
        // Works on a copy, so the callbacks run without the lock and stay the same for the whole
        // portion even if others are installed meanwhile.
        tjenester = g_koordinater;
    }
    // The file name without folder and extension serves as archive name: "X/ABC.LOG" gives "ABC".
    // It is also the first CSV column.
    const std::u16string stamme = UT_FraPath(UT_TilPath(loggfil).stem());
    const int16_t arkivsys = tjenester.arkivKoordsys ? tjenester.arkivKoordsys(stamme) : 0;

    for (int m = 0; m < sett->numMetaObjects(); ++m) {
        const ZdiSpatialObject* meta = sett->getMetaObject(static_cast<uint32_t>(m));
        if (!erKlasse(meta, ZdiFeature::classCode))
            continue;
        for (int i = meta->numAttributes() - 1; i >= 0; --i) {
            const ZdiAttribute* a = meta->getAttribute(static_cast<uint32_t>(i));
            if (!erKlasse(a, ZdiStructAttribute::classCode) || a->getName() != "log")
                continue;
            const Oppforing o = lesOppforing(*static_cast<const ZdiStructAttribute*>(a));
            // Corners in ring order with the first repeated: lower left, lower right, upper right,
            // upper left, lower left. For LLX 100, LLY 50, URX 300, URY 150 that is (100,50),
            // (300,50), (300,150), (100,150), (100,50).
            double ost[5] = {o.llx, o.urx, o.urx, o.llx, o.llx};
            double nord[5] = {o.lly, o.lly, o.ury, o.ury, o.lly};
            // An entry without an area must keep its zeros: writeArchiveLogGroups recognises it by
            // them, and a transformation could move them away from zero.
            const bool harOmraade = o.llx != 0.0 || o.lly != 0.0 || o.urx != 0.0 || o.ury != 0.0;
            if (arkivsys != 0 && arkivsys != mapper.getCoordinateSystem() && harOmraade && tjenester.transformer)
                tjenester.transformer(arkivsys, mapper.getCoordinateSystem(), 5, ost, nord);
            const bool harDato = o.aar.has_value();
            const std::u16string dato = harDato ? UT_Fmt(u"%04d-%02d-%02d", *o.aar, *o.mnd, *o.dag) : std::u16string();
            const std::u16string zozoDato = harDato ? UT_Fmt(u"%04d%02d%02d", *o.aar, *o.mnd, *o.dag) : std::u16string();
            const bool harTid = o.time.has_value();
            int32_t snr = 0;
            // Has to come before the LOG line, which begins with the serial number returned here.
            // The number stays 0 when the entry has no area and no group is written.
            mapper.writeArchiveLogGroups(o.bruker, zozoDato, u"", o.oppgave, o.omraade, ost, nord, tall(o.opprettet),
                                         tall(o.erstattet), tall(o.slettet), o.kommentar, &snr);
            // Ten fields, each ended by a tab, in the order LesArkivloggFil expects. The time has
            // hours and minutes here, while the CSV also has seconds.
            UT_SkrivUtf8(logg.get(),
                         UT_Fmt(u"%ld\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t", snr, o.bruker, dato,
                                harTid ? UT_Fmt(u"%02d%02d", *o.time, *o.minutt) : std::u16string(), o.oppgave,
                                o.omraade, tall(o.opprettet), tall(o.erstattet), tall(o.slettet), o.kommentar),
                         true);
            // The corners are those of the entry itself, north before east, not the transformed
            // ring. The comment is left out of this file.
            UT_SkrivUtf8(csv.get(),
                         UT_Fmt(u"%s;%s;%s;%s;%s;%s;%s;%s;%.2f;%.2f;%.2f;%.2f;", stamme, o.oppgave, o.bruker, dato,
                                harTid ? UT_Fmt(u"%02d:%02d:%02d", *o.time, *o.minutt, *o.sekund) : std::u16string(),
                                tall(o.opprettet), tall(o.erstattet), tall(o.slettet), o.lly, o.llx, o.ury, o.urx),
                         true);
        }
    }
    logg.reset();
    csv.reset();
    mapper.writeArea();
}

ZdiFeature* LagLoggObjekt(std::u16string_view bruker, std::u16string_view kommentar, std::u16string_view oppgave,
                          std::u16string_view omraade)
{
    auto* objekt = new ZdiFeature();
    auto* logg = new ZdiStructAttribute("log", nullptr);
    auto medlem = [&](const char* navn, std::u16string_view verdi) {
        // Values are stored as 8-bit text; vid() is the way back when such an attribute is read.
        logg->addAttribute(new ZdiStringAttribute(navn, nullptr, UT_Til8bit(verdi)));
    };
    medlem("username", bruker);
    medlem("comment", kommentar.empty() ? std::u16string_view(u"--") : kommentar);
    medlem("taskname", oppgave);
    medlem("areaname", omraade);
    medlem("clientinfo", u"ZOZO-Skimra " + HentVersjonstekst());
    objekt->addAttribute(logg);
    return objekt;
}

GavloTellerVisning Gavlo_SettTellerVisning(GavloTellerVisning visning)
{
    std::lock_guard<std::mutex> laas(g_laas);
    // The former callback is handed back so that the caller can reinstall it when its dialog
    // closes.
    GavloTellerVisning forrige = std::move(g_teller);
    g_teller = std::move(visning);
    return forrige;
}

void Gavlo_SettTilZozo(std::u16string_view arkiv, int antall)
{
    GavloTellerVisning v;
    {
        std::lock_guard<std::mutex> laas(g_laas);
        v = g_teller;
    }
    // Called on the copy after the lock is released; with nothing installed the count is dropped.
    if (v)
        v(arkiv, antall);
}
