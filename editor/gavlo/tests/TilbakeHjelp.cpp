/*
 * Takes an extract through editing and write-back and compares the features that come out with the
 * originals. A Redigering writes a received portion to a file and opens it; Endre and Slett then
 * change its groups through the file base. Lagre closes that file before Oppdater reads it again
 * with a FeatureMapper and gathers the sequences, counts and set in a Resultat, which frees them.
 * ForventLik clears the identities that the file format cannot carry before it compares.
 */
#include "TilbakeHjelp.h"

#include <gtest/gtest.h>

#include "FeatureMapper.h"
#include "ZdiActionSequence.h"
#include "ZdiCurve.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiTypeRegistry.h"

namespace gavlotest {

Resultat::~Resultat()
{
    for (ZdiActionSequence* s : sekvenser)
        delete s;
    FrigiSett(sett, false);
}

void Oppdater(Base& b, const std::u16string& fil, ZdiTypeRegistry* register_, ZdiSpatialObject* meta, Resultat& r,
              int porsjon, bool laasISettet)
{
    FeatureMapper m(b.t);
    b.Koble(m);
    m.setFileName(fil);
    int16_t feil = 0;
    // A failed assertion leaves only this function: the caller runs on with r.sett still null and
    // no sequences.
    ASSERT_TRUE(m.openDataFile(&feil));
    // With 0 the mapper keeps its own portion size.
    if (porsjon > 0)
        m.setPortionSize(porsjon);
    // Cuts the last four characters, so "Arkiv.sos" gives "Arkiv.SNR"; fil must end in a dot and
    // three letters.
    m.openSnrFile(fil.substr(0, fil.size() - 4) + u".SNR");
    auto* crs = new ZdiCoordinateReferenceSystem(m.getCoordinateSystem());
    r.sett = new ZdiGeodataSet(register_, crs);
    if (laasISettet && meta)
        r.sett->addMetaObject(meta);
    m.checkUniqueLokalId();
    m.prepareWriteBack(u"Lagrer", false);
    // Declared outside both loops, so a sequence that mode 0 leaves partly filled is continued in
    // mode 1.
    ZdiActionSequence* sekvens = nullptr;
    GeometryCounts antall;
    for (int modus : {FeatureMapper::kModusVanlige, FeatureMapper::kModusFlater}) {
        // Each mode goes through the groups from the start.
        m.restartGroupCursor();
        for (;;) {
            const bool full = m.nextActionPortion(u"Lagrer", modus, r.sett, meta, crs, &sekvens, &r.ny, &r.endret,
                                                  &r.indirekte, &r.slettet, &antall);
            // The false that ends a mode is stored too: two full sequences in the first mode and
            // none in the second give true, true, false, false.
            r.svar.push_back(full);
            if (!full)
                break;
            r.sekvenser.push_back(sekvens);
            // Reset so that the next call begins a new sequence and the destructor of Resultat
            // meets each pointer once.
            sekvens = nullptr;
        }
    }
    // The last sequence never became full, so the loop has not stored it.
    if (sekvens)
        r.sekvenser.push_back(sekvens);
    r.feil = m.errorFlag;
}

void Lagre(Base& b, LC_FILADM* f, const std::u16string& fil, ZdiGeodataSet* mottatt, Resultat& r)
{
    // The edits must be closed into the file before the mapper opens it.
    b.t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    Oppdater(b, fil, mottatt->getTypeRegistry(), Laasenokkel(mottatt), r);
    EXPECT_FALSE(r.feil);
}

// Changes a group through the file base as the editor does (the flag's V
// becomes E): the OBJTYPE line written again as it was.
void Endre(CTirbo& t, const Gruppe& g)
{
    const int16_t modus = t.LC_SetGavloModus(1);
    // Makes this the current group, which the calls below work on without naming it.
    t.LC_RxGr(&g.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    int16_t linje = 2;
    // linje is passed by address and then used as the number of the line found. Without such a
    // line the group is still written, unchanged.
    if (t.LC_GetGP(u"..OBJTYPE", &linje, t.LC_AntGi()))
        t.LC_PutGi(linje, t.LC_GetGi(linje));
    t.LC_WxGr(LC_SKRIV_NAA);
    t.LC_SetGavloModus(modus);
}

void Slett(CTirbo& t, const Gruppe& g)
{
    const int16_t modus = t.LC_SetGavloModus(1);
    t.LC_RxGr(&g.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    t.LC_DelGr();
    t.LC_SetGavloModus(modus);
}

LC_FILADM* Aapne(CTirbo& t, const std::u16string& fil)
{
    // Null until the call sets it; the constructor of Redigering relies on this to tell a failed
    // open.
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    t.LC_OpenSos(fil, LC_IDX_GJENBRUK, 0, &f, &status);
    return f;
}

Redigering::Redigering(Base& b, std::u16string uttrekk, ZdiGeodataSet* portion)
    : mottatt(portion), fil(std::move(uttrekk))
{
    // Uses the member fil, since uttrekk has been moved from.
    SkrivUttrekk(b, fil, mottatt);
    f = Aapne(b.t, fil);
    // If the open fails, f stays null and grupper empty, so a test must check before it indexes.
    if (f)
        grupper = Grupper(b.t, f);
}

// mottatt becomes the set read back by SomFraTjener, not sendt itself. Redigering has no
// destructor, so the caller must free it.
Redigering::Redigering(Base& b, const Katalog& k, const ZdiGeodataSet& sendt)
    : Redigering(b, k.U("Arkiv.sos"), SomFraTjener(sendt, k.Sti("porsjon.gz")))
{
}

namespace {

void UtenRetningsIdSpatial(ZdiSpatialPropertyObject* s)
{
    // One generic lambda serves both boundaries and paths. It clears the identity of the
    // direction, not of the curve, and goes on into the curve, which may itself be composed.
    auto retninger = [](auto* holder) {
        for (int i = 0; i < holder->numCurves(); ++i) {
            ZdiCurveDirection* d = holder->getCurve(static_cast<uint32_t>(i));
            d->setPersistentID(0);
            UtenRetningsIdSpatial(d->getCurve());
        }
    };
    // A null or a type not listed matches no cast and is left alone.
    if (auto* b = dynamic_cast<ZdiBoundary*>(s))
        retninger(b);
    else if (auto* p = dynamic_cast<ZdiPath*>(s))
        retninger(p);
    else if (auto* c = dynamic_cast<ZdiComplexSurface*>(s)) {
        UtenRetningsIdSpatial(c->getExterior());
        for (int i = 0; i < c->numInteriors(); ++i)
            UtenRetningsIdSpatial(c->getInterior(static_cast<uint32_t>(i)));
    } else if (auto* m = dynamic_cast<ZdiMultiPoint*>(s)) {
        for (int i = 0; i < m->numPoints(); ++i)
            m->getPoint(static_cast<uint32_t>(i))->setPersistentID(0);
    }
}

} // namespace

void UtenRetningsId(ZdiFeature* f)
{
    for (int i = 0; i < f->numSpatials(); ++i)
        UtenRetningsIdSpatial(f->getSpatial(static_cast<uint32_t>(i)));
}

std::map<int64_t, ZdiFeature*> EtterId(const ZdiGeodataSet* sett)
{
    // The set keeps the features, so the map must not outlive it. Composites of other classes are
    // skipped, and of two features with the same identity the later one stays.
    std::map<int64_t, ZdiFeature*> m;
    for (int i = 0; i < sett->numComposites(); ++i)
        if (auto* f = dynamic_cast<ZdiFeature*>(sett->getComposite(static_cast<uint32_t>(i))))
            m[f->getPersistentID()] = f;
    return m;
}

void ForventLik(ZdiFeature* original, ZdiFeature* kopi, bool medMeta)
{
    SCOPED_TRACE(original->getPersistentID());
    // This changes both features for good, the original included.
    UtenRetningsId(original);
    UtenRetningsId(kopi);
    if (medMeta) {
        EXPECT_TRUE(original->equalConcrete(*kopi));
    } else {
        // The qualified name bypasses the override in the feature, so only the base class part is
        // compared here.
        EXPECT_TRUE(original->ZdiGeoObject::equal(*kopi));
        ASSERT_EQ(original->numSpatials(), kopi->numSpatials());
        for (int i = 0; i < original->numSpatials(); ++i) {
            bool funnet = false;
            // The order of the spatials is free; the equal counts checked above make an extra one
            // in the copy fail.
            for (int j = 0; j < kopi->numSpatials() && !funnet; ++j)
                funnet = original->getSpatial(static_cast<uint32_t>(i))->equalConcrete(*kopi->getSpatial(static_cast<uint32_t>(j)));
            EXPECT_TRUE(funnet) << original->getSpatial(static_cast<uint32_t>(i))->getPersistentID();
        }
    }
    ASSERT_EQ(original->numAttributes(), kopi->numAttributes());
    for (int i = 0; i < original->numAttributes(); ++i) {
        const ZdiAttribute* a = original->getAttribute(static_cast<uint32_t>(i));
        bool funnet = false;
        for (int j = 0; j < kopi->numAttributes() && !funnet; ++j)
            funnet = a->equalConcrete(*kopi->getAttribute(static_cast<uint32_t>(j)));
        EXPECT_TRUE(funnet) << a->getName();
    }
}

} // namespace gavlotest
