// The write-back: the groups the user created, changed or deleted rebuilt as
// model features with their spatial objects and attributes, collected into
// create, replace and erase actions of at most the portion size, and the
// unlock of a file without changes.
#include <cmath>
#include <numbers>
#include <vector>

#include "CZozoObjDef.h"
#include "FeatureMapper.h"
#include "GavloAvtrykk.h"
#include "FeatureMapperIntern.h"
#include "GM_Geometri.h"
#include "GavloFlagg.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiSelectionSet.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiTypeRegistry.h"

using gavlo::erKlasse;
using gavlo::forHvertElement;
using gavlo::vid;

namespace {

// A full turn in steps of pi/32 is 64 steps, and the 65th point closes the circle on the first.
constexpr int kSirkelpunkter = 65;

// The spatial type name each group kind needs.
const char16_t* typenavnForGruppe(int16_t gruppenavn)
{
    // A kind without its own case still gets a name, so that findSpatialType can compare it and
    // print it in its message instead of handling a null.
    switch (gruppenavn) {
    case L_PUNKT:
        return u"Punkt";
    case L_LINJE:
        return u"Linje";
    case L_KURVE:
        return u"Kurve";
    case L_BUE:
        return u"Bue";
    case L_BUEP:
        return u"Buep";
    case L_SIRKEL:
        return u"Sirkel";
    case L_SIRKELP:
        return u"Sirkelp";
    case L_KLOTOIDE:
        return u"Klotoide";
    case L_SVERM:
        return u"Sverm";
    case L_TEKST:
        return u"Tekst";
    case L_TRASE:
        return u"Trase";
    case L_FLATE:
        return u"Flate";
    case L_BEZIER:
        return u"Bezier";
    case L_MLINJE:
        return u"Mlinje";
    case L_STRUKTUR:
        return u"Struktur";
    case L_OBJEKT:
        return u"Objekt";
    case L_SYMBOL:
        return u"Symbol";
    default:
        return u"Ukjent_type";
    }
}

// These kinds are built from other groups. prepareWriteBack looks through their references for
// changes, and nextActionPortion uses the same test to split its two passes.
bool erFlategruppe(int16_t gruppenavn)
{
    return gruppenavn == L_TRASE || gruppenavn == L_FLATE || gruppenavn == L_MULTIFLATE;
}

// Finds the action of exactly this class that an earlier call put into the sequence, so a second
// pass adds to it instead of making another. Null means that none has been needed yet.
template <class Action>
Action* finnAksjon(ZdiActionSequence* sekvens)
{
    for (int i = 0; i < sekvens->numActions(); ++i) {
        ZdiAction* a = sekvens->getAction(static_cast<uint32_t>(i));
        if (erKlasse(a, Action::classCode))
            return static_cast<Action*>(a);
    }
    return nullptr;
}

} // namespace

// What one call of nextActionPortion works on.
struct FeatureMapper::Porsjon {
    ZdiGeodataSet* sett = nullptr;
    ZdiSpatialObject* meta = nullptr;
    ZdiActionSequence* sekvens = nullptr;
    ZdiCreate* opprett = nullptr;
    ZdiReplace* erstatt = nullptr;
    ZdiErase* slett = nullptr;
    ZdiFeatureSet* slettesett = nullptr;
    int32_t* antSlettet = nullptr;
    GeometryCounts* antall = nullptr;
};

// Gives back the reference that makeSpatial took for each cached object. An object that is also
// held elsewhere lives on.
void FeatureMapper::tomSpatialCache()
{
    for (auto& [snr, objekt] : m_spatialCache)
        objekt->release();
    m_spatialCache.clear();
}

// The first file opened stays in use, and later calls do nothing whatever path they bring. If
// opening fails, m_snr stays null and writeSnrLine then writes nothing.
void FeatureMapper::openSnrFile(std::u16string_view sti)
{
    if (m_snr)
        return;
    int16_t feil = 0;
    const std::u16string s(sti);
    m_snr = UT_OpenFile(s.c_str(), nullptr, 1, 0, &feil);
    // setvbuf has to come before any other operation on the stream, so it belongs right after the
    // opening.
    if (m_snr)
        std::setvbuf(m_snr, nullptr, _IONBF, 0);
}

// Pairs the identifier with the serial number of the current group; identifier 4711 in group 12
// gives "4711 12". The caller must have the right group current, which is why the functions that
// walk rings read their own group again before calling this.
void FeatureMapper::writeSnrLine(int64_t id)
{
    if (!m_snr)
        return;
    std::fprintf(m_snr, "%lld %ld\r\n", static_cast<long long>(id), static_cast<long>(m_base.LC_GetSn()));
    std::fflush(m_snr);
}

void FeatureMapper::setFetchedState(std::map<int32_t, uint64_t> avtrykk)
{
    m_hentet = std::move(avtrykk);
    // Kept apart from the map, since an empty map is also a state: with it set, a group that has
    // neither N, E nor S counts as missing from the extract.
    m_harHentet = true;
}

// The letters N, E and S are counted as they stand. Any other group is compared with its
// fingerprint from the extract, and a difference is either counted as a change or reported as one
// that can't be saved. Such reports don't affect the result, which is true when at least one of
// the three counts is above zero.
bool FeatureMapper::countChangeFlags(int32_t* antNy, int32_t* antEndret, int32_t* antSlettet)
{
    *antNy = *antEndret = *antSlettet = 0;
    m_endretEtterHenting.clear();
    std::set<int32_t> sett;
    const int16_t forrige = m_base.LC_SetGavloModus(2);
    forHverGruppe([&](const LC_BGR& bgr) {
        if (!lesGruppe(bgr))
            return true;
        const std::u16string v = flaggVerdi();
        const int32_t snr = m_base.LC_GetSn();
        // Noted before the letters are looked at, so flagged groups also count as present in the
        // search for missing ones below.
        sett.insert(snr);
        if (v.starts_with(u'N')) {
            ++*antNy;
            return true;
        }
        if (v.starts_with(u'E')) {
            ++*antEndret;
            return true;
        }
        if (v.starts_with(u'S')) {
            ++*antSlettet;
            return true;
        }
        // With no fetched state there is nothing to compare with, and the flags alone decide.
        if (!m_harHentet)
            return true;
        const auto hentet = m_hentet.find(snr);
        if (hentet != m_hentet.end() && hentet->second == Gavlo_GruppeAvtrykk(m_base))
            return true;
        if (!harFlagg()) {
            // Nothing ties the group to a feature of the archive: its change
            // cannot be sent, and must not be lost in silence.
            feilIGruppe(hentet == m_hentet.end()
                            ? u"Gruppen er ny, men mangler ..GAVLO-FLAGG - kan ikke lagre gruppen."
                            : u"Gruppen er endret etter uttrekket, men mangler ..GAVLO-FLAGG - endringen kan ikke "
                              u"lagres.");
        } else if (hentet == m_hentet.end()) {
            feilIGruppe(u"Gruppen er ikke med i uttrekket, men har ..GAVLO-FLAGG - kan ikke lagre gruppen.");
        } else if (v.starts_with(u'V')) {
            // Changed without its flag saying so: a change all the same.
            ++*antEndret;
            // prepareWriteBack and nextActionPortion look here to treat this V group as changed by
            // the user, although its flag still says V.
            m_endretEtterHenting.insert(snr);
        } else {
            feilIGruppe(u"Gruppen er skrivebeskyttet, men er endret etter uttrekket - endringen kan ikke lagres.");
        }
        return true;
    });
    // The opposite search: serial numbers of the extract that the walk didn't meet. No group can
    // be read for them, so the message is built from the number and sent on directly instead of
    // through feilIGruppe.
    for (const auto& [snr, avtrykk] : m_hentet)
        if (!sett.contains(snr)) {
            const std::u16string t =
                UT_Fmt(u"Gruppe med serienummer %ld fra uttrekket mangler i filen - endringen kan ikke lagres.",
                       static_cast<long>(snr));
            feil(UT_Fmt(u"(%s) Feil: %s", basisnavn(), t));
            if (m_groupError)
                m_groupError(m_filnavn, snr, t);
        }
    m_base.LC_SetGavloModus(forrige);
    return *antNy > 0 || *antEndret > 0 || *antSlettet > 0;
}

void FeatureMapper::restartGroupCursor()
{
    // Offset 0 is the same starting point as in forHverGruppe, so the next step gives the first
    // group after the head. Without a file the offset is -1.
    m_groupCursor = LC_BGR{m_fil, m_fil ? 0 : -1};
}

// Must run before nextActionPortion, which takes just the groups that get bit 1 here. The order
// matters: rings are turned first, then changed groups and the surfaces that depend on them are
// marked, then the marked surfaces are checked, and last the cursor is put back to the start.
void FeatureMapper::prepareWriteBack(std::u16string_view tekst, bool snuRinger)
{
    if (m_progress)
        m_progress(tekst, 0);
    m_snrToId.clear();
    if (!m_fil)
        return;
    // Gets the kind from the group's position; where the content is needed too, lesGruppe is
    // called for it.
    auto gruppenavn = [&](const LC_BGR& bgr, uint16_t* info) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        return m_base.LC_GetGrParaBgr(&bgr, &antGi, &antPkt, info);
    };
    if (snuRinger) {
        steg(u"Snur nøstingsretning for flater som er nøstet feil.");
        // The surfaces turned reach the file in a few writes, not one each.
        CTirboJobbSkriving skriving(m_base);
        int32_t ytre = 0, indre = 0;
        forHverGruppe([&](const LC_BGR& bgr) {
            uint16_t info = 0;
            const int16_t navn = gruppenavn(bgr, &info);
            // Read-only surfaces are left as they are. lesGruppe has to succeed first, as
            // LC_SnuFlateRinger is given no group and works on the current one.
            if ((navn == L_FLATE || navn == L_MULTIFLATE) && !(info & GI_READ_ONLY) && lesGruppe(bgr)) {
                int32_t y = 0, i = 0;
                LC_SnuFlateRinger(&m_base, &y, &i);
                ytre += y;
                indre += i;
            }
            return true;
        });
        // Completed here so that the passes below read the file with the turned surfaces in place.
        skriving.Fullfor();
        if ((ytre > 0 || indre > 0) && m_logg)
            UT_SkrivLinje(m_logg, UT_Fmt(u" *                    (KOVLA) Snudd retning på %d ytre ringer "
                                         u"(flateavgrensning) og %d indre ringer (øy).",
                                         ytre, indre));
    }
    const int16_t forrige = m_base.LC_SetGavloModus(2);
    // Marks from an earlier run would otherwise send groups that haven't changed this time.
    m_base.LC_ClrBtAlle(1, 1);
    m_groupsInFile = 0;
    // Judges the current group, so lesGruppe must come first. A V group counts just when
    // countChangeFlags found that it differs from the extract.
    auto endret = [&](std::u16string_view v) {
        return v.starts_with(u'E') || v.starts_with(u'N') || v.starts_with(u'S') ||
               m_endretEtterHenting.contains(m_base.LC_GetSn());
    };
    forHverGruppe([&](const LC_BGR& bgr) {
        // Counts unreadable and unchanged groups as well, because nextActionPortion visits them
        // too and measures its progress against this number.
        ++m_groupsInFile;
        if (!lesGruppe(bgr))
            return true;
        if (endret(flaggVerdi())) {
            m_base.LC_SetBt(&bgr, 1);
            return true;
        }
        uint16_t info = 0;
        if (!erFlategruppe(gruppenavn(bgr, &info)))
            return true;
        CTirboGeometriMultiFlate flater(&m_base);
        flater.Les();
        // The references are copied out before the loop below makes other groups current.
        std::vector<LC_BGR> refererte;
        forHvertElement(flater, [&](const CTirboGeometriElement& el) { refererte.push_back(el.Bgr); });
        for (const LC_BGR& r : refererte) {
            if (lesGruppe(r) && endret(flaggVerdi())) {
                // A boundary that changed sends its surface or path whole.
                m_base.LC_SetBt(&bgr, 1);
                break;
            }
        }
        // The loop above may have left a boundary current, so the surface is read back.
        lesGruppe(bgr);
        return true;
    });
    // A pass of its own, since the marks must be complete before they can pick the surfaces to
    // check. Deleted surfaces are left out, as their geometry isn't sent.
    forHverGruppe([&](const LC_BGR& bgr) {
        uint16_t info = 0;
        const int16_t navn = gruppenavn(bgr, &info);
        if ((navn != L_FLATE && navn != L_MULTIFLATE) || !m_base.LC_GetBt(&bgr, 1) || !lesGruppe(bgr) ||
            flaggVerdi().starts_with(u'S'))
            return true;
        // Taken now, because both checks below make other groups current and the messages must
        // still name the surface.
        const std::u16string linje = navnelinje();
        CTirboGeometriMultiFlate flater(&m_base);
        flater.Les();
        checkDeletedReferences(flater, linje);
        checkRingGaps(flater, linje);
        return true;
    });
    restartGroupCursor();
    m_groupsTaken = 0;
    m_base.LC_SetGavloModus(forrige);
}

// Fills one portion, continuing from the cursor. True means that the portion is full and the
// caller should send it and call again; false means that the pass is over, was aborted or lacked
// an argument. A null *sekvens starts a new portion, while a sequence from an earlier call is
// filled further, so ordinary groups and surfaces can share one.
bool FeatureMapper::nextActionPortion(std::u16string_view tekst, int modus, ZdiGeodataSet* sett,
                                      ZdiSpatialObject* metaobjekt, ZdiSpatialReferenceSystem*,
                                      ZdiActionSequence** sekvens, int32_t* antNy, int32_t* antEndret,
                                      int32_t* antIndirekte, int32_t* antSlettet, GeometryCounts* antall)
{
    if (!m_fil || !sett || !sekvens)
        return false;
    // Lets the rest of the function count without testing for null when the caller doesn't want
    // the numbers.
    GeometryCounts egne;
    if (!antall)
        antall = &egne;
    if (!*sekvens) {
        *sekvens = new ZdiActionSequence(sett);
        // A new portion builds its objects anew, so cached ones from the last portion must not be
        // reused. m_snrToId is kept, and through it a boundary needed again gets the same
        // identifier.
        tomSpatialCache();
        m_groupsInPortion = 0;
        *antall = GeometryCounts{};
        *antNy = *antEndret = *antIndirekte = *antSlettet = 0;
    }
    Porsjon p;
    p.sett = sett;
    p.meta = metaobjekt;
    p.sekvens = *sekvens;
    p.opprett = finnAksjon<ZdiCreate>(p.sekvens);
    p.erstatt = finnAksjon<ZdiReplace>(p.sekvens);
    p.slett = finnAksjon<ZdiErase>(p.sekvens);
    // An erase action with another kind of selection set leaves slettesett null, and addErase then
    // adds nothing to it.
    if (p.slett && erKlasse(p.slett->getSelectionSet(), ZdiFeatureSet::classCode))
        p.slettesett = static_cast<ZdiFeatureSet*>(p.slett->getSelectionSet());
    p.antSlettet = antSlettet;
    p.antall = antall;
    setTypeRegistry(sett->getTypeRegistry());

    const int16_t forrige = m_base.LC_SetGavloModus(2);
    // Ordinary groups and surfaces are two walks over the whole file, so the total is doubled.
    // With 500 groups the total is 1000, and the 300th visit shows 30 percent.
    const int32_t total = modus == kModusAlle ? m_groupsInFile : 2 * m_groupsInFile;
    // A cursor that stands in another file or in none begins again at this file's first group.
    if (m_groupCursor.pFil != m_fil)
        restartGroupCursor();
    // The group's spatial and attributes into the feature, which joins the set
    // and the action of its kind (made and added at its first use).
    auto fyll = [&]<class Aksjon>(ZdiFeature* f, Aksjon*& aksjon) {
        // The geometry comes first and the attributes after. makeSpatial may walk through the
        // boundaries of a surface or path, but reads the group itself back before it returns it,
        // so the attributes are taken from the right group.
        if (ZdiSpatialPropertyObject* s = makeSpatial(f, antall))
            f->addSpatial(s);
        readGroupAttributes(f);
        sett->addComposite(f);
        // The pointer is a reference to the field in the portion, so the action made for one group
        // is found again by the next.
        if (!aksjon) {
            aksjon = new Aksjon();
            p.sekvens->addAction(aksjon);
        }
        aksjon->addFeature(f);
    };
    while (!Gavlo_AvbruddSatt() && m_base.LC_NextBgr(&m_groupCursor, false) && m_groupCursor.pFil == m_fil) {
        ++m_groupsVisited;
        // Widened to 64 bits before multiplying by 100, which would overflow 32 bits from about
        // 21.5 million visits.
        if (m_progress && m_groupsVisited % 100 == 0 && total > 0)
            m_progress(tekst, static_cast<int>(static_cast<int64_t>(m_groupsVisited) * 100 / total));
        const LC_BGR bgr = m_groupCursor;
        if (!m_base.LC_GetBt(&bgr, 1))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t navn = m_base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        // Negative values are not group kinds; the group is passed over without being counted.
        if (navn < 0)
            continue;
        // One pass takes everything but surfaces and paths and the other takes just those; any
        // other mode takes both kinds in file order.
        if ((modus == kModusVanlige && erFlategruppe(navn)) || (modus == kModusFlater && !erFlategruppe(navn)))
            continue;
        // Counted before the group is examined, so one that ends in an error message also fills
        // the portion and also prevents the unlock below. This counter runs across portions and
        // passes, the next one within a portion.
        ++m_groupsTaken;
        ++m_groupsInPortion;

        if (!harFlagg()) {
            feilIGruppe(u"Gruppen mangler ..GAVLO-FLAGG!");
        } else {
            const char16_t bokstav = flaggVerdi()[0];
            if (bokstav == u'E' || bokstav == u'V') {
                const int64_t id = flagNumber(u'F');
                if (id <= 0) {
                    // A replace of object 0 would reach the server.
                    feilIGruppe(u"Gruppen mangler objektnummer (F) i ..GAVLO-FLAGG - kan ikke lagre gruppen.");
                } else if (ZdiFeature* f = createFeatureForGroup()) {
                    // Either the user changed the group, or it is a V group that was marked
                    // because a boundary it refers to changed. Example: moving a shared line with
                    // flag E under two V surfaces gives one changed and two indirect.
                    const bool direkte = bokstav == u'E' || m_endretEtterHenting.contains(m_base.LC_GetSn());
                    ++*(direkte ? antEndret : antIndirekte);
                    f->setPersistentID(id);
                    writeSnrLine(id);
                    if (metaobjekt)
                        f->addMetaObject(metaobjekt);
                    fyll(f, p.erstatt);
                }
            } else if (bokstav == u'N') {
                if (ZdiFeature* f = createFeatureForGroup()) {
                    ++*antNy;
                    // A new group has no archive number to reuse, so the identifier is the one the
                    // feature object already carries.
                    writeSnrLine(f->getPersistentID());
                    fyll(f, p.opprett);
                }
            } else if (bokstav == u'S') {
                addErase(p, navn);
            }
        }
        // The cursor stays on the group just taken, and the next call goes on after it. If this
        // was the last group, true is still returned and the next call finds nothing more.
        if (m_groupsInPortion >= m_portionSize) {
            m_base.LC_SetGavloModus(forrige);
            return true;
        }
    }
    if (Gavlo_AvbruddSatt()) {
        // An abort counts as an error and skips the unlock, since the groups not yet visited may
        // hold changes.
        errorFlag = true;
    } else if (modus != kModusVanlige && m_groupsTaken == 0) {
        // Reached when the last pass has ended and no pass took a group: there is nothing to save,
        // and the lock is released with the key of the meta object. Without a key no action is
        // added.
        int64_t nokkel = 0;
        std::u16string bruker, datoTid;
        int32_t ant = 0;
        if (readLockInfo(metaobjekt, &nokkel, &bruker, &ant, &datoTid)) {
            auto* l = new ZdiUnlock();
            l->setUnlockKey(nokkel);
            p.sekvens->addAction(l);
        }
    }
    // After the ordinary pass the cache is kept, so that surfaces in the same sequence use the
    // line objects already made. It is emptied once the last pass is done.
    if (modus != kModusVanlige) {
        tomSpatialCache();
        if (m_progress)
            m_progress(tekst, 100);
    }
    m_base.LC_SetGavloModus(forrige);
    return false;
}

// A deletion needs just the identifier: the feature gets neither type, geometry nor attributes.
// Without a valid number the group is reported and left out before anything is counted.
void FeatureMapper::addErase(Porsjon& p, int16_t gruppenavn)
{
    const int64_t id = flagNumber(u'F');
    if (id <= 0) {
        feilIGruppe(u"Gruppen mangler objektnummer (F) i ..GAVLO-FLAGG - kan ikke lagre gruppen.");
        return;
    }
    ++*p.antSlettet;
    tellGruppe(gruppenavn, p.antall);
    // Made at the first deletion. In a later call on the same sequence, finnAksjon finds the
    // action again and its set is reused.
    if (!p.slett) {
        p.slettesett = new ZdiFeatureSet();
        p.slett = new ZdiErase();
        p.slett->setSelectionSet(p.slettesett);
        p.sekvens->addAction(p.slett);
    }
    auto* f = new ZdiFeature();
    f->setPersistentID(id);
    writeSnrLine(id);
    if (p.meta)
        f->addMetaObject(p.meta);
    p.sett->addComposite(f);
    if (p.slettesett)
        p.slettesett->addFeature(f);
}

// Null means don't count: makeRing passes it for boundaries, so that a line isn't counted again
// for each surface using it. Kinds without a counter, such as L_TRASE, are passed over.
void FeatureMapper::tellGruppe(int16_t gruppenavn, GeometryCounts* antall)
{
    if (!antall)
        return;
    switch (gruppenavn) {
    case L_PUNKT:
        ++antall->punkt;
        break;
    case L_SVERM:
        ++antall->sverm;
        break;
    case L_BUE:
        ++antall->bue;
        break;
    case L_BUEP:
        ++antall->buep;
        break;
    case L_SIRKEL:
        ++antall->sirkel;
        break;
    case L_SIRKELP:
        ++antall->sirkelp;
        break;
    case L_KURVE:
        ++antall->kurve;
        break;
    case L_LINJE:
        ++antall->linje;
        break;
    case L_TEKST:
        ++antall->tekst;
        break;
    case L_SYMBOL:
        ++antall->symbol;
        break;
    case L_FLATE:
        ++antall->flate;
        break;
    default:
        break;
    }
}

// Looks up the group's ..OBJTYPE among the archive's feature types, ignoring case. A missing or
// unknown type is reported and gives null, so the group isn't sent. The caller takes over the new
// object.
ZdiFeature* FeatureMapper::createFeatureForGroup()
{
    int16_t linje = 2;
    const char16_t* v = m_base.LC_GetGP(u"..OBJTYPE", &linje, m_base.LC_AntGi());
    if (!v) {
        feilIGruppe(u"Mangler ..OBJTYPE - kan ikke lagre gruppen.");
        return nullptr;
    }
    // At most the first 99 characters take part in the comparison and the message.
    const std::u16string objtype = std::u16string(v).substr(0, 99);
    if (m_featureTypes) {
        for (ZdiFeatureType* t : m_featureTypes->feature_types())
            if (t && UT_SammenlignI(vid(t->getName()), objtype) == 0)
                return new ZdiFeature(t);
    }
    feilIGruppe(UT_Fmt(u"Objekttype \"%s\" er ikke definert i arkivet - kan ikke lagre gruppen.", objtype));
    return nullptr;
}

// With a feature, the type must be among those its feature type allows, and a miss is reported.
// Without one, as for the boundaries from makeRing, the whole list of spatial types is searched
// and a miss just gives null; makeSpatial then sets the error flag.
ZdiSpatialPropertyType* FeatureMapper::findSpatialType(ZdiFeature* objekt, int16_t gruppenavn)
{
    const std::u16string navn = typenavnForGruppe(gruppenavn);
    if (!objekt) {
        if (m_spatialTypes)
            for (ZdiSpatialPropertyType* t : m_spatialTypes->spatial_property_types())
                if (t && UT_SammenlignI(vid(t->getName()), navn) == 0)
                    return t;
        return nullptr;
    }
    ZdiSpatialObjectType* type = objekt->getSpatialObjectType();
    // The cast below relies on this exact class.
    if (!erKlasse(type, ZdiFeatureType::classCode)) {
        feilIGruppe(UT_Fmt(u"Intern inkonsistens: Objekt mangler objekttype-peker. \"%s\"", navn));
        return nullptr;
    }
    auto* ft = static_cast<ZdiFeatureType*>(type);
    for (int i = 0; i < ft->numSpatialTypes(); ++i) {
        ZdiSpatialPropertyType* t = ft->getSpatialType(static_cast<uint32_t>(i));
        if (t && UT_SammenlignI(vid(t->getName()), navn) == 0)
            return t;
    }
    feilIGruppe(UT_Fmt(u"Geometritype \"%s\" er ikke lovlig for objekttype \"%s\"", navn, vid(ft->getName())));
    return nullptr;
}

// An identifier already known for the group goes first, then the P number of the flag, and failing
// both the object keeps the one it has. The current group must be the one the object was made
// from.
void FeatureMapper::setSpatialId(ZdiSpatialPropertyObject* objekt, int64_t kjentId)
{
    if (kjentId != 0) {
        objekt->setPersistentID(kjentId);
        return;
    }
    if (const int64_t id = flagNumber(u'P'); id > 0)
        objekt->setPersistentID(id);
    // try_emplace keeps an entry that already exists, so the first identifier of a group stands.
    m_snrToId.try_emplace(m_base.LC_GetSn(), objekt->getPersistentID());
    writeSnrLine(objekt->getPersistentID());
}

// Builds the simplest position that holds the point: 2-D or 3-D by its own height, and the variant
// with attributes just when there is a KP or point information. Points are numbered from 1.
ZdiPosition* FeatureMapper::makePosition(int32_t pnr)
{
    double ost = 0.0, nord = 0.0;
    m_base.LC_GetTK(pnr, &ost, &nord);
    // The point's own height only: the group's ..HØYDE goes back as the
    // attribute it came from, and a point without a height stays 2-D.
    const double hoyde = m_base.LC_GetTH(pnr);
    // This exact value stands for a point without height.
    const bool harHoyde = hoyde != -99999.0;
    const int16_t kp = m_base.LC_GetKp(pnr);
    CEgenskapListe pinfo;
    const std::u16string pi = m_base.LC_GetPi(pnr);
    if (!pi.empty()) {
        if (m_fil->sZozoVersjon < 400) {
            // Point information is accepted from files below version 400 only. In newer files it
            // is reported and dropped, and the position is made without it.
            LagPunktEgenskaper(pinfo, m_base, pnr);
            if (m_objdef)
                m_objdef->DekompaktifiserListe(pinfo);
        } else {
            feil(UT_Fmt(u"(%s)(pnr:%ld) Feil: PINFO er ulovlig i ZOZO v. 4.0 eller nyere: \"%s\"", navnelinje(), pnr,
                        pi));
        }
    }
    if (kp == 0 && pinfo.empty())
        return harHoyde ? static_cast<ZdiPosition*>(new ZdiPosition3D(ost, nord, hoyde))
                        : static_cast<ZdiPosition*>(new ZdiPosition2D(ost, nord));
    auto fyll = [&](auto* p) {
        // Properties that makeAttribute gives no attribute for are left out.
        for (const auto& e : pinfo)
            if (ZdiAttribute* a = makeAttribute(*e, nullptr, nullptr))
                p->addAttribute(a);
        return p;
    };
    ZdiKP* kode = kp != 0 ? new ZdiKP(kp) : nullptr;
    if (harHoyde)
        return fyll(new ZdiPosition3DWAttributes(ost, nord, hoyde, kode));
    return fyll(new ZdiPosition2DWAttributes(ost, nord, kode));
}

// Makes the geometry of the current group, or returns the cached object, so that a line shared by
// two surfaces in a portion becomes one object. Null means that nothing was made; failures aren't
// cached and are tried again at the next use. For surfaces and paths the function is entered again
// for each boundary through makeRing.
ZdiSpatialPropertyObject* FeatureMapper::makeSpatial(ZdiFeature* objekt, GeometryCounts* antall)
{
    const int32_t snr = m_base.LC_GetSn();
    if (const auto it = m_spatialCache.find(snr); it != m_spatialCache.end())
        return it->second;
    // Kept so that the path case can read its own group again after its ring has been walked.
    LC_BGR gruppe;
    m_base.LC_GetCurBgr(&gruppe);
    const auto kjent = m_snrToId.find(snr);
    const int64_t kjentId = kjent == m_snrToId.end() ? 0 : kjent->second;
    int16_t antGi = 0;
    int32_t n = 0;
    uint16_t info = 0;
    const int16_t gruppenavn = m_base.LC_GetGrPara(&antGi, &n, &info);
    ZdiSpatialPropertyType* type = findSpatialType(objekt, gruppenavn);
    if (!type) {
        errorFlag = true;
        return nullptr;
    }
    auto forFa = [&]() {
        feilIGruppe(UT_Fmt(u"Gruppen har for få koordinater (%hd), ikke lagret!", n));
        return nullptr;
    };
    // Both ends are included: 1 to n gives n positions.
    auto polylinje = [&](int32_t fra, int32_t til) {
        auto* l = new ZdiPolyline();
        for (int32_t i = fra; i <= til; ++i)
            l->appendPosition(makePosition(i));
        return l;
    };
    // A whole circle as the closed polyline of 65 positions that the model holds.
    auto sirkel = [&](double ost, double nord, double radius, double start) {
        double e[kSirkelpunkter], nn[kSirkelpunkter];
        const int32_t k = GM_BueTilPunkter(ost, nord, radius, start, 2.0 * std::numbers::pi, std::numbers::pi / 32.0,
                                           kSirkelpunkter, e, nn);
        auto* l = new ZdiPolyline();
        // Circle points get no height, KP or point information; they are computed, not read from
        // the group.
        for (int32_t i = 0; i < k; ++i)
            l->appendPosition(new ZdiPosition2D(e[i], nn[i]));
        gruppeadvarsel(UT_Fmt(u"Advarsel: Sirkelen lagres som lukket linje med %d punkter.", k));
        return new ZdiCurveSegment(type, nullptr, l);
    };
    auto radius = [&]() {
        int16_t linje = 2;
        // Stays 0 when the group has no ..RADIUS.
        double r = 0.0;
        if (const char16_t* v = m_base.LC_GetGP(u"..RADIUS", &linje, m_base.LC_AntGi())) {
            int16_t neste = 0;
            UT_LesDesimaltall(v, 0, &neste, u'.', &r);
        }
        return r;
    };

    ZdiSpatialPropertyObject* laget = nullptr;
    switch (gruppenavn) {
    case L_PUNKT:
        laget = new ZdiSinglePoint(type, nullptr, makePosition(1));
        break;
    case L_LINJE:
    case L_KURVE:
        if (n < 2)
            return forFa();
        laget = new ZdiCurveSegment(type, nullptr, polylinje(1, n));
        break;
    case L_BUE: {
        int16_t linje = 2;
        const char16_t* stor = m_base.LC_GetGP(u"..STORBUE", &linje, m_base.LC_AntGi());
        // Only the exact text "1" selects the large arc; a missing line or any other text gives
        // the small one.
        const bool storbue = stor && std::u16string_view(stor) == u"1";
        laget = new ZdiCurveSegment(type, nullptr, new ZdiArc(radius(), storbue, makePosition(1), makePosition(n)));
        break;
    }
    case L_BUEP:
        if (n < 3)
            return forFa();
        // The arc is made from the first, middle and last point. With n = 7 these are points 1, 4
        // and 7, with n = 4 points 1, 2 and 4; the rest are lost, hence the warning.
        if (n > 3)
            gruppeadvarsel(UT_Fmt(u"Advarsel: Gruppen har %d koordinater. Bare punkt 1,%d og %d blir lagret", n,
                                  (n + 1) / 2, n));
        laget = new ZdiCurveSegment(type, nullptr,
                                    new ZdiArc(makePosition(1), makePosition((n + 1) / 2), makePosition(n)));
        break;
    case L_SIRKEL: {
        double ost = 0.0, nord = 0.0;
        m_base.LC_GetTK(1, &ost, &nord);
        laget = sirkel(ost, nord, radius(), 0.0);
        break;
    }
    case L_SIRKELP: {
        double a1, n1, a2, n2, a3, n3;
        if (!m_base.LC_GetSirkelpPunkter(&a1, &n1, &a2, &n2, &a3, &n3))
            return forFa();
        double so = 0, sn = 0, r = 0, start = 0, sveip = 0;
        // Three points on one line, for instance, determine no circle.
        if (!GM_SirkelpSentrum(a1, n1, a2, n2, a3, n3, &so, &sn, &r, &start, &sveip)) {
            feilIGruppe(UT_Fmt(u"Kan ikke beregne sirkel fra koordinatene (%hd), ikke lagret!", n));
            return nullptr;
        }
        laget = sirkel(so, sn, r, start);
        break;
    }
    case L_SVERM: {
        auto* sverm = new ZdiMultiPoint(type, nullptr);
        // The points get no identifiers of their own; just the swarm as a whole does, further
        // down.
        for (int32_t i = 1; i <= n; ++i)
            sverm->addPoint(new ZdiSinglePoint(type, nullptr, makePosition(i)));
        laget = sverm;
        break;
    }
    case L_TEKST:
    case L_SYMBOL: {
        if (n == 0) {
            feilIGruppe(u"Gruppen mangler koordinater, ikke lagret!");
            return nullptr;
        }
        // Texts and symbols whose points all coincide become a single point, others a line. (5,5),
        // (5,5), (5,6) becomes a line of three positions, and a group with one point never enters
        // the loop.
        bool samme = true;
        double fe = 0, fn = 0;
        m_base.LC_GetTK(1, &fe, &fn);
        for (int32_t i = 2; i <= n && samme; ++i) {
            double e = 0, nn = 0;
            m_base.LC_GetTK(i, &e, &nn);
            samme = std::fabs(e - fe) <= 1e-12 && std::fabs(nn - fn) <= 1e-12;
            // Each point is compared with the one before it, not with the first.
            fe = e;
            fn = nn;
        }
        if (samme)
            laget = new ZdiSinglePoint(type, nullptr, makePosition(1));
        else
            laget = new ZdiCurveSegment(type, nullptr, polylinje(1, n));
        break;
    }
    case L_FLATE:
        // makeFlate reports its own faults and leaves the surface as the current group.
        laget = makeFlate(objekt, type);
        if (!laget)
            return nullptr;
        break;
    case L_TRASE: {
        auto* trase = new ZdiPath(type, nullptr);
        // Read before the ring is walked, since makeRing leaves another group current.
        const int64_t id = flagNumber(u'R');
        CTirboGeometriTrase ring(&m_base);
        ring.Les();
        makeRing(ring, trase);
        // Without this, writeSnrLine would pair the path's identifier with the serial number of
        // its last boundary.
        lesGruppe(gruppe);
        if (id > 0)
            trase->setPersistentID(id);
        writeSnrLine(trase->getPersistentID());
        laget = trase;
        break;
    }
    default:
        feilIGruppe(u"Geometritype mangler håndtering, ikke lagret!");
        return nullptr;
    }
    tellGruppe(gruppenavn, antall);
    // Surfaces and paths have already taken their identifier from the R number and written their
    // line.
    if (gruppenavn != L_FLATE && gruppenavn != L_TRASE)
        setSpatialId(laget, kjentId);
    // The cache holds a reference of its own, which tomSpatialCache gives back.
    laget->addRef();
    m_spatialCache[snr] = laget;
    return laget;
}

// Appends the ring's curves in order and tells whether there was at least one. The target must be
// a ZdiBoundary or a ZdiPath, as anything but the former is cast to the latter. Afterwards the
// last element read may still be current, so callers that need their own group must read it again.
bool FeatureMapper::makeRing(const CTirboGeometriTrase& ring, ZdiSpatialPropertyObject* mal)
{
    bool harKurve = false;
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        if (!el || !lesGruppe(el->Bgr))
            continue;
        if (!harFlagg())
            feilIGruppe(u"Gruppen mangler ..GAVLO-FLAGG!");
        // No feature and no counters: the boundary's type comes from the general list, and it
        // isn't counted as a group sent.
        ZdiSpatialPropertyObject* s = makeSpatial(nullptr, nullptr);
        const int64_t kode = s ? s->type_code() : 0;
        // Null gives code 0 and is skipped here together with points and other classes that can't
        // be part of a ring; the cast below depends on it.
        if (kode != ZdiCurveSegment::classCode && kode != ZdiPath::classCode)
            continue;
        // The direction belongs to this use and the curve is shared, so two neighbouring surfaces
        // can run the same curve in opposite directions.
        auto* retning = new ZdiCurveDirection(el->Retning != 0, static_cast<ZdiCurve*>(s));
        if (erKlasse(mal, ZdiBoundary::classCode))
            static_cast<ZdiBoundary*>(mal)->appendCurve(retning);
        else
            static_cast<ZdiPath*>(mal)->appendCurve(retning);
        harKurve = true;
    }
    return harKurve;
}

// Builds the outer boundary, then the surface, then the islands. Each ring walk changes the
// current group, so the surface is read again before each message or serial number line that
// concerns it, and once more at the end for the caller.
ZdiSpatialPropertyObject* FeatureMapper::makeFlate(ZdiFeature* objekt, ZdiSpatialPropertyType* type)
{
    LC_BGR flategruppe;
    m_base.LC_GetCurBgr(&flategruppe);
    const std::u16string navn = navnelinje();
    const int32_t snr = m_base.LC_GetSn();
    // The identifiers of the boundaries (the exterior's first, then one per
    // island in order) and of the surface, read before the walk moves the buffer.
    const std::vector<int64_t> grenser = flagNumbers(u'B');
    const int64_t flateId = flagNumber(u'R');
    CTirboGeometriFlate flate(&m_base);
    flate.Les();
    // The surface group's own point becomes a separate spatial of the feature, with the P number,
    // next to the surface itself. Without a feature to hold it, it is deleted.
    if (m_base.LC_AntPkt() > 0) {
        auto* punkt = new ZdiSinglePoint(type, nullptr, makePosition(1));
        const auto kjent = m_snrToId.find(snr);
        setSpatialId(punkt, kjent == m_snrToId.end() ? 0 : kjent->second);
        if (objekt)
            objekt->addSpatial(punkt);
        else
            delete punkt;
    }
    auto grense = [&](size_t nr) {
        auto* b = new ZdiBoundary(type, nullptr);
        // A boundary without a number keeps the identifier of the new object. With B numbers 11
        // and 12 and two islands, the outer ring gets 11, the first island 12 and the second its
        // own.
        if (nr < grenser.size() && grenser[nr] > 0)
            b->setPersistentID(grenser[nr]);
        return b;
    };
    ZdiBoundary* ytre = grense(0);
    // Written before makeRing, while the surface is still the current group.
    writeSnrLine(ytre->getPersistentID());
    makeRing(*flate.Ytre(), ytre);
    auto* resultat = new ZdiComplexSurface(type, nullptr, ytre);
    size_t nr = 1;
    for (const auto& oy : flate.Oyer()) {
        // The counter advances for a dropped island too, so those after it keep the numbers that
        // belong to them.
        ZdiBoundary* indre = grense(nr++);
        if (!makeRing(*oy, indre)) {
            // Read back first, so that the message is tied to the surface and not to the last
            // boundary read.
            lesGruppe(flategruppe);
            feilIGruppe(u"Hull i flate mangler geometri, ikke lagret!");
            delete indre;
            continue;
        }
        resultat->addInterior(indre);
        lesGruppe(flategruppe);
        writeSnrLine(indre->getPersistentID());
    }
    lesGruppe(flategruppe);
    if (flateId > 0)
        resultat->setPersistentID(flateId);
    writeSnrLine(resultat->getPersistentID());
    return resultat;
}
