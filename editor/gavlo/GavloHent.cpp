/*
 * Fetches geodata for the active task from the archives and writes it to a folder, one .SOS file
 * for each archive. GavloHentTrd builds the query and waits in it while CGavloCallBack moves the
 * delivered transactions through the bounded HentKo to a second thread, where HentMapper writes
 * and frees them. The query must be built before that thread starts, because hentSporring
 * transforms the request's points in place and fills the extent the mapper reads. Abort and
 * failure travel as process-wide flags, and a completed query's outcome is read from them after
 * the queue is closed and the thread joined.
 */
#include "GavloHent.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>


#include "CKlokke.h"
#include "CTirbo.h"
#include "CZozoObjDef.h"
#include "CZsAccess.h"
#include "DurableFile.h"
#include "FeatureMapper.h"
#include "GavloAvtrykk.h"
#include "GavloFlagg.h"
#include "GavloKoordsys.h"
#include "GavloSporring.h"
#include "GavloOppgaver.h"
#include "GavloRapport.h"
#include "GavloStatus.h"
#include "GavloTilgang.h"
#include "HL_Melding.h"
#include "ArkivLogg.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Tegnsett.h"
#include "Uttrekksmappe.h"
#include "Versjon.h"
#include "ZdiActionSequence.h"
#include "ZdiAttributeType.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQueryOperands.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdvGeodataXMLFile.h"
#include "ZqServerName.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

// Guards g_klipp only while it is set or copied. HentMapper::Avslutt calls its own copy outside
// the lock, so a long clip does not hold up Gavlo_SettKlipp.
std::mutex g_klippLaas;
GavloKlipp g_klipp;

// ---- the portion queue ----

// At most three portions wait; a delivery beyond that waits for the mapper.
class HentKo {
public:
    // Takes over the transaction; a null is ignored. With three waiting, the fourth call blocks
    // until Ta removes one, and nothing else wakes it: the mapper must therefore go on taking
    // portions after an abort or an error, or the delivering thread would hang here.
    void Legg(ZdiSingleTransaction* t)
    {
        if (!t)
            return;
        std::unique_lock laas(m_laas);
        m_plass.wait(laas, [&] { return m_ko.size() < 3; });
        m_ko.push_back(t);
        m_klar.notify_one();
    }
    // The next portion; null at the end.
    ZdiSingleTransaction* Ta()
    {
        std::unique_lock laas(m_laas);
        // The end mark does not discard what waits: if Slutt comes while two portions are queued,
        // the next two calls still return them and the third returns null.
        m_klar.wait(laas, [&] { return !m_ko.empty() || m_slutt; });
        if (m_ko.empty())
            return nullptr;
        ZdiSingleTransaction* t = m_ko.front();
        m_ko.pop_front();
        m_plass.notify_all();
        return t;
    }
    // To be called after the last Legg. It wakes a mapper that waits on an empty queue, which
    // would otherwise never see the end.
    void Slutt()
    {
        const std::lock_guard laas(m_laas);
        m_slutt = true;
        m_klar.notify_all();
    }
    // Frees what was queued but never taken; a portion that Ta has returned belongs to the taker.
    ~HentKo()
    {
        for (ZdiSingleTransaction* t : m_ko)
            Gavlo_FrigiEnkel(t);
    }

private:
    std::mutex m_laas;
    std::condition_variable m_klar, m_plass;
    std::deque<ZdiSingleTransaction*> m_ko;
    bool m_slutt = false;
};

// ---- the progress callback ----

class CGavloCallBack final : public ClientProgressInfo {
public:
    explicit CGavloCallBack(HentKo& ko) : m_ko(ko) {}
    ZaKindOfProgressAction SetRequestProgressState(std::string tekst, ZaKindOfProgress art) override
    {
        Gavlo_SettArkivstatus(Gavlo_Arkivnavn(u"", tekst), static_cast<int>(art));
        // Only the user's abort is answered here; the error flag is looked at when a transaction
        // is finished.
        return Gavlo_AvbruddSatt() ? ZaKindOfProgressAction::Abort : ZaKindOfProgressAction::Continue;
    }
    bool SetTransactionFinished(ZdiSingleTransaction* t) override
    {
        // The conflict set must be read before Legg: from then on the mapper thread owns the
        // transaction and may already have freed it.
        if (t && Gavlo_HarAvbruddskonflikt(t->getConflictSet()))
            Gavlo_SettFeil(true);
        // Queued even after an abort or a conflict, so that the mapper logs the conflicts and
        // frees the portion in the same way as the others.
        m_ko.Legg(t);
        return Gavlo_AvbruddSatt() || Gavlo_FeilSatt();
    }

private:
    HentKo& m_ko;
};

// ---- the extent and the clock ----

struct HentOmraade {
    int16_t koordsys = 0;
    double minOst = 0, minNord = 0, maxOst = 0, maxNord = 0;
    // The archives' "OracleArea" ring in the extract's system, when the
    // request has no points.
    std::vector<double> ringOst, ringNord;
    // Too narrow in either direction counts as empty: the initial zeros, a single point, or the
    // points (100, 5) and (100, 9), where the east width is 0.
    bool Tom() const { return maxNord - minNord < 1e-6 || maxOst - minOst < 1e-6; }
    // Replaces the extent instead of widening it, and leaves it as it was when n is 0. The points
    // (3, 7), (1, 9) and (2, 8) give east 1 to 3 and north 7 to 9.
    void Fra(const double* ost, const double* nord, size_t n)
    {
        if (n == 0)
            return;
        minOst = maxOst = ost[0];
        minNord = maxNord = nord[0];
        for (size_t i = 1; i < n; ++i) {
            minOst = std::min(minOst, ost[i]);
            maxOst = std::max(maxOst, ost[i]);
            minNord = std::min(minNord, nord[i]);
            maxNord = std::max(maxNord, nord[i]);
        }
    }
};

// The log of one fetch, written from both the query thread and the mapper thread. The file is
// borrowed and may be null, in which case lines are dropped while the clock still runs. The clock
// starts in the constructor, so times and the transfer rate count from the start of the fetch.
class HentLogg {
public:
    explicit HentLogg(std::FILE* f) : m_f(f) { m_klokke.Start(); }
    void Linje(std::u16string_view t)
    {
        const std::lock_guard laas(m_laas);
        if (m_f)
            UT_SkrivLinje(m_f, t);
    }
    void Tid(std::u16string_view t)
    {
        const std::lock_guard laas(m_laas);
        if (m_f)
            UT_SkrivLinje(m_f, m_klokke.Tekst(t));
    }
    // To the log and the message list.
    void Begge(std::u16string_view t)
    {
        // Linje has released the lock when the message list is called, so a slow message list does
        // not stop the other thread's logging.
        Linje(t);
        Gavlo_Melding(t);
    }
    double Sekunder() const { return m_klokke.Sekunder(); }
    std::FILE* Fil() const { return m_f; }

private:
    std::mutex m_laas;
    std::FILE* m_f;
    CKlokke m_klokke;
};

std::u16string hentProgram()
{
    return u"ZOZO-Skimra  " + HentVersjonstekst();
}

std::u16string hentServerKommentar()
{
    // Without an access object the text is still made, with an empty version and API number 0.
    int api = 0;
    std::string versjon;
    if (CZsAccess* a = Gavlo_Tilgang())
        a->getVersion(&api, versjon);
    return UT_Fmt(u"Molvin Map Server v. %s med klient-API v. %d", Gavlo_Tekst(versjon), api);
}

// ---- the mapper ----

struct HentArkiv {
    std::unique_ptr<FeatureMapper> mapper;
    fs::path fil;       // the archive's .SOS
    fs::path temp;      // the unclipped file while clipping, else empty
    double opplosning = 0;
    bool laastAvAndre = false;
    bool forkastet = false;  // its first portion was dropped: nothing more goes in
};

// The change-flag mode of a base for a while.
class Gavlomodus {
public:
    // LC_SetGavloModus returns the mode it replaces, and the destructor puts that one back, so
    // nested uses unwind correctly. Copying is barred because a second destructor would set the
    // mode once more, at the wrong time.
    Gavlomodus(CTirbo& base, int16_t modus) : m_base(base), m_forrige(base.LC_SetGavloModus(modus)) {}
    ~Gavlomodus() { m_base.LC_SetGavloModus(m_forrige); }
    Gavlomodus(const Gavlomodus&) = delete;
    Gavlomodus& operator=(const Gavlomodus&) = delete;

private:
    CTirbo& m_base;
    int16_t m_forrige;
};

// Turns portions into files, keyed by the archive's display name. An archive's first portion makes
// its entry, its mapper and the file head, later ones add to the same file, and Avslutt finishes
// the files when the queue has ended. After Kjor starts, the object and the extent it refers to
// belong to the mapper thread until it is joined.
class HentMapper {
public:
    HentMapper(cGavloUttrekk& u, const fs::path& mappe, HentLogg& logg, HentOmraade& omr, GavloHentUtfall& utfall,
               const CZozoObjDef* objdef)
        : m_u(u), m_mappe(mappe), m_logg(logg), m_omr(omr), m_utfall(utfall), m_objdef(objdef)
    {
        // The groups of a portion reach the extract's file as one write when
        // the portion ends (the change-flag mode's change writes them), not
        // one write, with its flushes to disk, for each.
        m_base.LC_SetIdxLagreIntervall(INT32_MAX);
    }

    void Kjor(HentKo& ko)
    {
        while (ZdiSingleTransaction* t = ko.Ta()) {
            // Each way out of Porsjon leads to the release on the next line, for error results and
            // dropped portions too, so Porsjon must not free the transaction itself.
            Porsjon(*t);
            Gavlo_FrigiEnkel(t);
        }
        Avslutt();
    }

private:
    void feil() { Gavlo_SettFeil(true); }

    void Porsjon(ZdiSingleTransaction& t)
    {
        const std::string navn = t.getArchiveName();
        const std::u16string vis = Gavlo_Arkivnavn(u"", navn);
        Gavlo_LoggKonflikter(m_logg.Fil(), t.getConflictSet(), vis);
        if (t.getResult())
            Gavlo_LoggKonflikter(m_logg.Fil(), t.getResult()->getConflictSet(), vis);
        // An error result ends the portion before its archive is registered, so on its own it
        // makes no entry and no file. The conflicts are logged first, as they may explain the
        // error.
        if (auto* e = dynamic_cast<ZdiErrorResult*>(t.getResult())) {
            Gavlo_SettAarsak(Gavlo_AarsakFraFeil(e));
            Gavlo_LoggFeilresultat(m_logg.Fil(), e, u"Feilmelding i errorResult i mottatt porsjon!");
            Gavlo_Melding(u"Feilmelding i errorResult i mottatt porsjon!");
            feil();
            return;
        }
        auto* g = dynamic_cast<ZdiGeodataResult*>(t.getResult());
        const ZdiGeodataSet* sett = g ? g->getGeodataSet() : nullptr;
        if (!sett)
            return;
        // Reached only with a geodata set in hand, so the outcome names just the archives that
        // delivered data, each display name with the server's own name for it.
        m_utfall.arkivnavn[vis] = navn;
        // The portion is written in change-flag mode 2: the file base then
        // takes the read-only groups it makes (the boundary curves of
        // surfaces that are no feature of their own carry H); in mode 0 it
        // would refuse them and the surfaces would refer to groups that are
        // not there.
        const Gavlomodus gavlomodus(m_base, 2);
        const int modus = ArkivTilgangsmodus(ZqServerName::GetServerUuid(navn));
        // Must be asked before the lookup below, since operator[] inserts the entry and the
        // archive would never look new.
        const bool forste = !m_arkiver.contains(vis);
        HentArkiv& a = m_arkiver[vis];
        if (forste)
            LagMapper(a, vis, modus);
        // Later portions of a dropped archive leave here, before they are counted or shown as
        // progress.
        if (a.forkastet)
            return;
        FeatureMapper& m = *a.mapper;
        ++m.portionsMapped;
        if (m_u.arkivlogg)
            m_logg.Tid(UT_Fmt(u"(Map trd.) Arkivlogg fra \"%s\" skrives til \"%s.log\"", vis, vis));
        else
            m_logg.Tid(UT_Fmt(u"(Map trd.) Porsjon %d (%d objekt) fra \"%s\" mappes til \"%s\"", m.portionsMapped,
                              sett->numComposites(), vis, m.getFileName()));
        if (forste) {
            int32_t antall = 0;
            // Only the first portion's announcement is used, and a missing or zero count becomes
            // 1. An archive that announces nothing but sends two portions is thus reported as
            // sending too many at the second.
            m.portionsExpected = readPortionCount(sett, &antall) && antall > 0 ? antall : 1;
        } else if (m.portionsMapped > m.portionsExpected) {
            // Its file is finished only when the query ends, so nothing is
            // made anew; but the server sent more than it announced.
            m_logg.Begge(UT_Fmt(u"%s - mottok porsjon %d av %d varslede porsjoner; uttrekket er ufullstendig.", vis,
                                m.portionsMapped, m.portionsExpected));
            Gavlo_SettMelding(vis, u"For mange porsjoner.");
            feil();
            return;
        }
        // Whole percent, rounded down: portion 3 of 4 gives 75, portion 1 of 3 gives 33. The count
        // includes the portion about to be written, so 100 can show while the last one is still
        // being mapped.
        Gavlo_SettOverfort(vis, m.portionsMapped * 100 / std::max(1, m.portionsExpected));
        if (forste)
            ForstePorsjon(a, vis, *sett);
        else if (!a.forkastet) {
            // The keys were stored with the first portion; here only the notice about data locked
            // by others can still come.
            LesLaas(a, vis, *sett, false);
            if (!Gavlo_AvbruddSatt())
                m.mapGeodataSet(vis, sett);
        }
    }

    // Sets up the mapper but creates no file, as the unit and perhaps the extent are known only
    // after ForstePorsjon has read the metadata. With a prefix "A_" and the archive "Veg", both
    // legal in file names, the result is "A_Veg.SOS", and "A_Veg__temp.SOS" while clipping. The
    // key, catalogue and log files are named without the prefix.
    void LagMapper(HentArkiv& a, const std::u16string& vis, int modus)
    {
        const std::u16string stamme = Gavlo_TrygtFilnavn(m_u.prefiks + vis);
        a.fil = m_mappe / fs::path(stamme + u".SOS");
        // Clipping needs the request's polygon. Without points the mapper writes straight to the
        // final file, and the empty temp path tells Avslutt that there is nothing to clip.
        const bool klipp = m_u.klipp && m_u.AntallPunkt() > 0;
        if (klipp)
            a.temp = m_mappe / fs::path(stamme + u"__temp.SOS");
        a.mapper = std::make_unique<FeatureMapper>(m_base);
        FeatureMapper& m = *a.mapper;
        m.setLogFile(m_logg.Fil());
        m.setFileName((klipp ? a.temp : a.fil).u16string());
        m.setObjectDefinitions(m_objdef);
        m.setFullFlag(modus == 1);
        const ZdpSingleTask* t = Gavlo_AktivOppgave();
        // False without an active task; otherwise it follows from whether the task's default area
        // has an archive open for update.
        m.setWriteFlag(t && Gavlo_HarOppdateringsarkiv(t->getDefaultAreaOfInterest()));
        m.setProgressCallback([](std::u16string_view arkiv, int p) { Gavlo_SettOverfort(arkiv, p); });
        m.setCountCallback([](std::u16string_view arkiv, int n) { Gavlo_SettTilZozo(arkiv, n); });
        m.setMessageCallback([](std::u16string_view l) { Gavlo_Melding(l); });
        m.setGroupErrorCallback([](std::u16string_view fil, int32_t snr, std::u16string_view tekst) {
            Gavlo_SkrivFnkLinje(fil, snr, tekst);
        });
        // Overrides, for this mapper alone, the default that GavloHentTrd took from the request.
        if (modus == 1)
            m.setOmitUndefined(false);
        m.setProgramComment(hentProgram());
        m.setServerComment(hentServerKommentar());
    }

    // The lock keys of the portion's meta objects; false when a key could
    // not be stored (the portion is then dropped).
    bool LesLaas(HentArkiv& a, const std::u16string& vis, const ZdiGeodataSet& sett, bool lagre)
    {
        for (int i = 0; i < sett.numMetaObjects(); ++i) {
            const ZdiSpatialObject* meta = sett.getMetaObject(static_cast<uint32_t>(i));
            int64_t nokkel = 0;
            std::u16string bruker, dato;
            int32_t antall = 0;
            if (!readLockInfo(meta, &nokkel, &bruker, &antall, &dato))
                continue;
            // Keys from 1 up are the caller's own, keys below -1 mean that others hold the lock,
            // and -1 and 0 are passed over. For example 4711 goes to the .DAT file, while -3 only
            // gives a notice.
            if (nokkel >= 1 && lagre) {
                // Entered before the file is written, so the outcome has the key even if the .DAT
                // file fails. If several meta objects carry a key, the last one stands.
                m_utfall.nokler[vis] = nokkel;
                const fs::path dat = m_mappe / fs::path(Gavlo_TrygtFilnavn(vis) + u".DAT");
                if (!Gavlo_SkrivLaasenokkel(dat, nokkel)) {
                    m_logg.Begge(UT_Fmt(u"%s - Feil ved åpning av \"%s\" for lagring av låsenøkkel, endringer i "
                                        u"datasettet kan ikke lagres tilbake til arkivet!",
                                        vis, dat.u16string()));
                    Gavlo_SettMelding(vis, u"Feil ved lagring av låsenøkkel!");
                    feil();
                    return false;
                }
                m_logg.Tid(UT_Fmt(u"Nøkkel(%s): %lld", vis, static_cast<long long>(nokkel)));
            } else if (nokkel < -1 && !a.laastAvAndre) {
                // Remembered for the archive, so the notice comes once however many meta objects
                // or portions repeat it.
                a.laastAvAndre = true;
                m_logg.Begge(vis + u" - deler av innholdet er låst av andre for oppdatering.");
                Gavlo_SettMelding(vis, u"Deler er låst av andre for oppdatering.");
            }
        }
        return true;
    }

    // The order matters: the lock keys are stored before any .SOS file is made, so an archive
    // whose changes could not be written back is dropped without one. Then the meta objects give
    // the extent and resolution that createDataFile needs, and the head is written before the
    // first feature.
    void ForstePorsjon(HentArkiv& a, const std::u16string& vis, const ZdiGeodataSet& sett)
    {
        FeatureMapper& m = *a.mapper;
        if (m_u.arkivlogg) {
            if (m.createDataFile(0.01, m_u.koordsysUttrekk, m_omr.minOst, m_omr.minNord, m_omr.maxOst,
                                 m_omr.maxNord)) {
                m.writeHead(vis, &sett, m_u.historikkdato, 0, 0.0);
                if (!Gavlo_AvbruddSatt())
                    m.mapGeodataSet(vis, &sett);
            }
            const std::u16string stamme = (m_mappe / fs::path(Gavlo_TrygtFilnavn(vis))).u16string();
            // Runs whether or not the data file could be made, as the .LOG and .CSV files have
            // paths of their own.
            SkrivArkivlogg(m, stamme + u".LOG", stamme + u".CSV", &sett);
            return;
        }
        if (ZdiTypeRegistry* reg = sett.getTypeRegistry()) {
            const fs::path xml = m_mappe / fs::path(Gavlo_TrygtFilnavn(vis) + u".XML");
            writeGeodataXMLFile(xml.string(), reinterpret_cast<ZdiBase*>(reg));
        } else {
            m_logg.Begge(u"   Advarsel: Objektkatalog mangler i datasettet!");
        }
        if (!LesLaas(a, vis, sett, true)) {
            a.forkastet = true;
            return;
        }
        for (int i = 0; i < sett.numMetaObjects(); ++i) {
            const ZdiSpatialObject* meta = sett.getMetaObject(static_cast<uint32_t>(i));
            int32_t ks = 0;
            double ost[5], nord[5];
            // Used only while the extent is empty, that is, when the request gave no usable area.
            // The first archive with a ring that can be transformed decides the extent, and later
            // archives, having found it filled, use the same one. GavloHentTrd draws DBAUT.SOS
            // from the ring kept here.
            if (m_omr.Tom() && readOracleArea(meta, &ks, ost, nord)) {
                // Works on the local arrays, so a failed transformation leaves the shared extent
                // empty for the next meta object or archive to fill.
                if (TransformerMedLandsformel(ost, nord, nullptr, 5, static_cast<int16_t>(ks), m_u.koordsysUttrekk)) {
                    m_omr.Fra(ost, nord, 5);
                    m_omr.ringOst.assign(ost, ost + 5);
                    m_omr.ringNord.assign(nord, nord + 5);
                }
            }
            double opplosning = 0;
            if (readRealMetadata(m_logg.Fil(), meta, &opplosning, "Resolution"))
                a.opplosning = opplosning;
        }
        // The user's own unit goes first, then the resolution in the data, then the one asked for
        // beforehand, and last 0.01. With u.enhet 0, no resolution in the data and 0.001 from
        // hentPorsjonsstorrelse, the file gets 0.001. Values of 0 or less count as not given.
        double enhet = 0.01;
        // The archive's resolution: from its data, else what it told of
        // itself before the fetch (its storage resolution).
        const auto oppgitt = m_u.oracleOpplosning.find(vis);
        if (m_u.enhet > 0) {
            enhet = m_u.enhet;
            m_logg.Begge(UT_Fmt(u"%s - Bruker har valgt ...ENHET %.9f", vis, enhet));
        } else if (a.opplosning > 0) {
            enhet = a.opplosning;
        } else if (oppgitt != m_u.oracleOpplosning.end() && oppgitt->second > 0) {
            enhet = oppgitt->second;
        } else {
            m_logg.Begge(vis + u" - Klarte ikke å hente oppløsning, bruker ...ENHET 0.01.");
        }
        if (!m.createDataFile(enhet, m_u.koordsysUttrekk, m_omr.minOst, m_omr.minNord, m_omr.maxOst, m_omr.maxNord))
            return;
        // Feature id -> serial number, for the conflict reports of the write-back.
        m.openSnrFile(fs::path(a.fil).replace_extension(u".SNR").u16string());
        // The head repeats what hentPorsjonsstorrelse learned about this archive. That query may
        // have failed or left the archive out, hence the standard values.
        const auto ps = m_u.porsjonsstorrelse.find(vis);
        const auto or_ = m_u.oracleOpplosning.find(vis);
        m.writeHead(vis, &sett, m_u.historikkdato, ps != m_u.porsjonsstorrelse.end() ? ps->second : kGavloStandardPorsjon,
                    or_ != m_u.oracleOpplosning.end() ? or_->second : kGavloStandardOracleOpplosning);
        if (!Gavlo_AvbruddSatt())
            m.mapGeodataSet(vis, &sett);
    }

    // When the query has ended: every archive's file finished.
    void Avslutt()
    {
        GavloKlipp klipp;
        {
            const std::lock_guard laas(g_klippLaas);
            klipp = g_klipp;
        }
        for (auto& [vis, a] : m_arkiver) {
            FeatureMapper& m = *a.mapper;
            // The mode set in Porsjon ended with its portion, so it is set again for the read-only
            // marks and the closing. It is restored for each archive before the next one begins.
            const Gavlomodus gavlomodus(m_base, 2);
            // A dropped archive, or one whose file was never made, is only closed; it gets neither
            // a fingerprint nor the status OK.
            if (a.forkastet || !m.getDataFile()) {
                m.closeDataFile(false);
                continue;
            }
            m.propagateReadOnly();
            m.closeDataFile(true);
            if (!a.temp.empty()) {
                m_logg.Tid(u"(Map trd.) Start klipping av data");
                Gavlo_SettFerdig(vis, u"Klipper");
                // The clip's outcome decides: the unclipped file goes only after success.
                const bool ok = klipp && klipp(a.temp, a.fil, m_u.ost, m_u.nord);
                if (!ok) {
                    m_logg.Begge(vis + u" - Klipping av data feilet; uklippede data er i \"" +
                                 a.temp.filename().u16string() + u"\".");
                    Gavlo_SettFerdig(vis, u"Feil");
                    feil();
                    continue;
                }
                std::error_code ec;
                // A temporary file that cannot be removed is left behind without a message, as the
                // clipped file is already complete.
                fs::remove(a.temp, ec);
            }
            // What the fetch wrote, for the write-back to compare with.
            if (!Gavlo_SkrivAvtrykk(a.fil))
                m_logg.Begge(vis + u" - Klarte ikke å skrive \"" + Gavlo_AvtrykkFil(a.fil).filename().u16string() +
                             u"\"; endringer gjort utenfor KOVLA blir ikke funnet ved tilbakelagring.");
            Gavlo_SettFerdig(vis, u"OK");
        }
        m_arkiver.clear();
    }

    cGavloUttrekk& m_u;
    fs::path m_mappe;
    HentLogg& m_logg;
    HentOmraade& m_omr;
    GavloHentUtfall& m_utfall;
    const CZozoObjDef* m_objdef;
    // The mapper's own file base: the UI's is not touched from here.
    CTirbo m_base;
    // Declared after m_base so that it is destroyed first: the mappers are built on that base.
    // References to the entries stay valid when other archives are inserted, as std::map does not
    // move its nodes.
    std::map<std::u16string, HentArkiv> m_arkiver;
};

// ---- the query ----

// Above 100 points the area is buffered by 20 units (30 segments a quarter
// circle) and thinned, as the server takes no long polygons.
void hentBegrens(std::vector<double>& ost, std::vector<double>& nord, HentLogg& logg)
{
    size_t medBuffer = 0;
    if (!Gavlo_BufferOgSil(ost, nord, medBuffer))
        return;
    logg.Linje(u"");
    logg.Linje(UT_Fmt(u"Antall koordinater i spørring, (med buffer)  : %ld", static_cast<long>(medBuffer)));
    logg.Linje(UT_Fmt(u"Antall koordinater i spørring, (etter siling): %ld", static_cast<long>(ost.size())));
}

// Builds the query and, when the request has points, also changes the request: its points are
// buffered, thinned and transformed in place. The query is returned even when *ok is false, so the
// caller gives it to the request object in both cases and then stops.
ZdiQuery* hentSporring(cGavloUttrekk& u, const fs::path& mappe, HentLogg& logg, HentOmraade& omr, bool* ok)
{
    *ok = true;
    auto* q = new ZdiQuery();
    if (u.AntallPunkt() > 0) {
        hentBegrens(u.ost, u.nord, logg);
        Gavlo_SkrivUtsnitt(mappe / "Spørring.sox", u.koordsysSporring, u.ost, u.nord);
        logg.Linje(u"Koordinater i spørring lagres i filen \"Spørring.sox\"");
        logg.Linje(u"");
        auto* linje = new ZdiPolyline();
        for (size_t i = 0; i < u.ost.size(); ++i)
            linje->appendPosition(new ZdiPosition2D(u.ost[i], u.nord[i]));
        // The positions hold their own coordinates in the request's system. The transformation
        // below must come after this and after the area file, as both are labelled with that
        // system.
        q->addSpatial(new ZdiGeometrySurface(nullptr, new ZdiCoordinateReferenceSystem(u.koordsysSporring),
                                             new ZdiPolygon(linje)));
        // A point that cannot be transformed would lock the wrong area.
        if (!TransformerMedLandsformel(u.ost.data(), u.nord.data(), nullptr, u.AntallPunkt(), u.koordsysSporring,
                                       u.koordsysUttrekk)) {
            logg.Begge(u"Området kan ikke transformeres til uttrekkets koordinatsystem; uttrekket avbrytes.");
            *ok = false;
        }
        // From here the points and their stated system agree again, which the clip and DBAUT.SOS
        // rely on. Without this line a later transformation of the same request would convert the
        // points twice.
        u.koordsysSporring = u.koordsysUttrekk;
        omr.koordsys = u.koordsysUttrekk;
        omr.Fra(u.ost.data(), u.nord.data(), u.ost.size());
    } else if (u.hentData) {
        // Without points the request is limited by a predicate, and the extent code is added only
        // when there is none.
        if (ZdiPredicate* hvor = Gavlo_HentHvor(u, logg.Fil()))
            q->setWhere(hvor);
        else
            q->addExtent(static_cast<uint32_t>(-9010));
    }
    // A text of three characters or fewer counts as no date, and the query is then sent without
    // the history object.
    if (u.historikkdato.size() > 3) {
        q->addExtent(static_cast<uint32_t>(-9028));
        q->addMetaObject(Gavlo_HistorikkObjekt(u.historikkdato));
    }
    if (u.arkivlogg) {
        q->addExtent(static_cast<uint32_t>(-9014));
        q->addExtent(static_cast<uint32_t>(-9018));
    }
    q->addExtent(static_cast<uint32_t>(-9003));
    q->setUserReferenceSystem(new ZdiUserReferenceSystem(u.koordsysUttrekk));
    return q;
}

// Asks the archives about themselves before the real fetch, and fills the two maps by display
// name. They are emptied first, so values from an earlier fetch cannot remain. Errors are only
// logged, as the mapper has standard values to fall back on.
void hentPorsjonsstorrelse(cGavloUttrekk& u, HentLogg& logg)
{
    u.porsjonsstorrelse.clear();
    u.oracleOpplosning.clear();
    CZsAccess* a = Gavlo_Tilgang();
    ZdpSingleTask* t = Gavlo_AktivOppgave();
    if (!a || !t)
        return;
    auto* q = new ZdiQuery();
    q->addExtent(static_cast<uint32_t>(-9018));
    q->addExtent(static_cast<uint32_t>(-9015));
    ZdiGeodataRequest foresporsel(false, q);
    ZdiComplexTransaction* svar = nullptr;
    if (ZdiErrorResult* e = a->globalGeodataSetQuery(&foresporsel, t, &svar, nullptr)) {
        Gavlo_LoggFeilresultat(logg.Fil(), e, u"Feil ved henting av porsjonsstørrelse!");
        delete e;
    }
    // Tested apart from the error above: a reply that came along with an error is still read and
    // freed.
    if (!svar)
        return;
    for (int i = 0; i < svar->numSingleTransactions(); ++i) {
        ZdiSingleTransaction* s = svar->getSingleTransaction(static_cast<uint32_t>(i));
        const std::u16string vis = Gavlo_Arkivnavn(u"", s->getArchiveName());
        Gavlo_LoggKonflikter(logg.Fil(), s->getConflictSet(), vis);
        if (auto* g = dynamic_cast<ZdiGeodataResult*>(s->getResult()); g && g->getGeodataSet())
            for (int j = 0; j < g->getGeodataSet()->numMetaObjects(); ++j) {
                const ZdiSpatialObject* meta = g->getGeodataSet()->getMetaObject(static_cast<uint32_t>(j));
                int32_t ps = 0;
                double res = 0;
                if (readPortionSize(logg.Fil(), meta, &ps))
                    u.porsjonsstorrelse[vis] = ps;
                if (readRealMetadata(logg.Fil(), meta, &res, "OracleResolution"))
                    u.oracleOpplosning[vis] = res;
            }
        Gavlo_FrigiEnkel(s);
    }
    // The transactions were freed one by one in the loop; the holder must let go of them before it
    // is deleted itself.
    svar->clearSingleTransactions();
    delete svar;
}

uint64_t hentStorrelseKb(const fs::path& mappe)
{
    uint64_t sum = 0;
    std::error_code ec;
    for (const fs::path& f : Gavlo_SosFiler(mappe)) {
        const uintmax_t n = fs::file_size(f, ec);
        // Each file is rounded down by itself: three files of 1500 bytes give 3 KB, not 4. A file
        // whose size cannot be read is left out.
        if (!ec)
            sum += n / 1024;
    }
    return sum;
}

} // namespace

// The criteria are not combined; the first one set wins, in the order area id, project number,
// update date, local ids. With both a project number and a date, the date is ignored. Null means
// that the request has no filter.
ZdiPredicate* Gavlo_HentHvor(const cGavloUttrekk& u, std::FILE* logg)
{
    const auto sammenlign = [](ZsQuery::comparision op, ZdiAttributeType* type, ZdiAttribute* verdi) {
        return new ZdiComparison(op, new ZdiQueryAttributeType(nullptr, type), new ZdiQueryValue(verdi));
    };
    std::string navn8;
    if (u.kopidataOmraadeId != 0) {
        UT_WStringTil8bit(u"områdeId", navn8);
        auto* type = new ZdiIntegerAttributeType(navn8, "", "", false, 0, 1, nullptr);
        return sammenlign(ZsQuery::EQ, type, new ZdiIntegerAttribute("", type, u.kopidataOmraadeId));
    }
    if (!u.prosjektnummer.empty()) {
        std::string nr8;
        UT_WStringTil8bit(u.prosjektnummer, nr8);
        auto* type = new ZdiStringAttributeType("prosjektnummer", "", "", false, 0, 1, nullptr);
        return sammenlign(ZsQuery::EQ, type, new ZdiStringAttribute("", type, nr8));
    }
    if (!u.oppdateringsdato.empty()) {
        auto* type = new ZdiDateTimeAttributeType("oppdateringsdato", "", "", false, 0, 1, nullptr);
        auto* dato = new ZdiDateTimeAttribute("", type, 0);
        setDateTimeFromText(u.oppdateringsdato, dato);
        // Only "<" and ">" are recognised; other texts, the empty one included, mean equal.
        const ZsQuery::comparision op = u.oppdateringsOperator == u"<"   ? ZsQuery::LT
                                        : u.oppdateringsOperator == u">" ? ZsQuery::GT
                                                                         : ZsQuery::EQ;
        return sammenlign(op, type, dato);
    }
    if (u.avgrensning == u"Lokalid") {
        std::vector<std::string> uuider;
        size_t i = 0;
        const std::u16string& t = u.parameter1;
        while (i < t.size()) {
            // Splits at blanks, commas and line breaks, where a run of separators counts as one.
            // "abc, " followed by a valid id logs "abc" as illegal and keeps the id.
            const auto erSkille = [](char16_t c) { return c == u' ' || c == u',' || c == u'\t' || c == u'\r' || c == u'\n'; };
            while (i < t.size() && erSkille(t[i]))
                ++i;
            size_t j = i;
            while (j < t.size() && !erSkille(t[j]))
                ++j;
            if (j > i) {
                const std::u16string ord = t.substr(i, j - i);
                if (UT_ErUuid(ord)) {
                    std::string ord8;
                    UT_WStringTil8bit(ord, ord8);
                    uuider.push_back(std::move(ord8));
                } else if (logg) {
                    UT_SkrivLinje(logg, UT_Fmt(u"LOKALID \"%s\" er ulovlig, blir ikke brukt.", ord));
                }
            }
            i = j;
        }
        // Returned even if no id was accepted. The list is then empty, but the predicate is not
        // null, so hentSporring does not go over to the query without a filter.
        return new ZdiQueryUUIDs(uuider);
    }
    return nullptr;
}

ZdiFeature* Gavlo_HistorikkObjekt(std::u16string_view historikkdato)
{
    // Attributes do not own their types: these two live for the process.
    static ZdiDateTimeAttributeType* const datoType =
        new ZdiDateTimeAttributeType("transaction_timestamp_at", "", "", false, 0, 1, nullptr);
    // Built once, on the first call, and after datoType, which it refers to. C++ makes the
    // initialisation of local statics thread-safe.
    static ZdiStructAttributeType* const structType = [] {
        auto* t = new ZdiStructAttributeType("historic_query", "", "", false, 0, 1);
        t->addAttributeType(datoType);
        return t;
    }();
    auto* dato = new ZdiDateTimeAttribute("transaction_timestamp_at", datoType, 0);
    setDateTimeFromText(historikkdato, dato);
    auto* historikk = new ZdiStructAttribute("historic_query", structType);
    historikk->addAttribute(dato);
    auto* objekt = new ZdiFeature();
    objekt->addAttribute(historikk);
    return objekt;
}

// Adds one point group for each spatial of the query to the file. GavloHentTrd calls it on the
// DBAUT.SOS that Gavlo_SkrivUtsnitt has just put in place. A spatial that is null or gets no group
// is skipped and the rest go on.
bool GavloSkrivOppgaveomraade(const fs::path& fil, const ZdiQuery& sporring, const CZozoObjDef* objdef)
{
    if (sporring.numSpatials() == 0)
        return false;
    CTirbo base;
    FeatureMapper m(base);
    m.setFileName(fil.u16string());
    m.setObjectDefinitions(objdef);
    m.setProgramComment(hentProgram());
    if (!m.openDataFile(nullptr))
        return false;
    // The areas reach the file in one write, not two each.
    CTirboJobbSkriving skriving(base);
    for (int i = 0; i < sporring.numSpatials(); ++i) {
        ZdiSpatialPropertyObject* s = sporring.getSpatial(static_cast<uint32_t>(i));
        if (!s || !m.newGroup(u".PUNKT"))
            continue;
        base.LC_WxGr(LC_SKRIV_VENT);
        const int16_t foer = base.LC_AntGi();
        // The new line's number must exceed the earlier count, which shows that a line was really
        // added; otherwise the text would overwrite an existing one. With one line before, the new
        // one is number 2.
        if (const int16_t l = base.LC_AppGiL(); l > foer)
            base.LC_PutGi(l, u"..OBJTYPE Oppgave");
        m.MapSpatial(s);
        base.LC_WxGr(LC_SKRIV_VENT);
    }
    m.writeArea();
    m.closeDataFile(true);
    skriving.Fullfor();
    return true;
}

// Takes effect for a fetch that has not yet reached Avslutt; one that has already copied the
// function finishes with the old one.
void Gavlo_SettKlipp(GavloKlipp klipp)
{
    const std::lock_guard laas(g_klippLaas);
    g_klipp = std::move(klipp);
}

// Frees a transaction with the geodata set and type registry of its result. Both are detached
// first, so that no destructor can reach them a second time, and the registry goes last because
// attributes refer to types they do not own.
void Gavlo_FrigiEnkel(ZdiSingleTransaction* t)
{
    if (!t)
        return;
    if (auto* g = dynamic_cast<ZdiGeodataResult*>(t->getResult())) {
        ZdiGeodataSet* sett = g->getGeodataSet();
        g->setGeodataSet(nullptr);
        if (sett) {
            ZdiTypeRegistry* reg = sett->getTypeRegistry();
            sett->setTypeRegistry(nullptr);
            delete sett;
            delete reg;
        }
    }
    delete t;
}

// Frees a whole reply, including the geodata sets in action sequences, which Gavlo_FrigiEnkel does
// not look at. The pointer is set to null at the end, so a second call does nothing.
void FrigiTransaksjoner(ZdiComplexTransaction*& holder)
{
    if (!holder)
        return;
    std::set<ZdiBase*> objekter;
    std::set<ZdiTypeRegistry*> registre;
    for (int i = 0; i < holder->numSingleTransactions(); ++i) {
        ZdiSingleTransaction* s = holder->getSingleTransaction(static_cast<uint32_t>(i));
        if (!s)
            continue;
        // The std::sets make shared objects go once. If two transactions share a geodata set, its
        // registry is noted and detached at the first; the second finds the same set and no
        // registry, and each is deleted a single time.
        if (ZdiActionSequence* seq = s->getActionSequence())
            if (ZdiGeodataSet* sett = seq->getGeodataSet()) {
                objekter.insert(reinterpret_cast<ZdiBase*>(sett));
                if (sett->getTypeRegistry())
                    registre.insert(sett->getTypeRegistry());
                sett->setTypeRegistry(nullptr);
            }
    }
    for (int i = 0; i < holder->numSingleTransactions(); ++i)
        Gavlo_FrigiEnkel(holder->getSingleTransaction(static_cast<uint32_t>(i)));
    holder->clearSingleTransactions();
    for (ZdiBase* o : objekter)
        delete reinterpret_cast<ZdiGeodataSet*>(o);
    for (ZdiTypeRegistry* r : registre)
        delete r;
    delete holder;
    holder = nullptr;
}

// Writes the area as a closed-off surface with its boundary curve. Empty or unequal coordinate
// lists give false and leave an existing file alone, which is also what happens when a fetch had
// neither points nor a ring from the archives.
bool Gavlo_SkrivUtsnitt(const fs::path& fil, int16_t koordsys, const std::vector<double>& ost,
                        const std::vector<double>& nord)
{
    if (ost.empty() || ost.size() != nord.size())
        return false;
    HentOmraade o;
    o.Fra(ost.data(), nord.data(), ost.size());
    // Made beside the file (plat::DurableFile, filled by the base by its name) and
    // renamed into place when whole: an old area file stays as it was until then.
    // The base goes first, and its files with it.
    plat::DurableFile bygg;
    std::error_code ec;
    if (!bygg.openForPath(fil, ec))
        return false;
    CTirbo t;
    const std::u16string navn = bygg.path().u16string();
    if (!t.HO_New(navn, koordsys, 0.0, 0.0, 0.001, 0.001, 0.001, o.minOst, o.minNord, o.maxOst, o.maxNord))
        return false;
    int16_t status = 0;
    LC_FILADM* f = nullptr;
    if (!t.LC_OpenSos(navn, LC_IDX_BYGG, 0, &f, &status) || !f)
        return false;
    auto linje = [&](const std::u16string& tekst) {
        const int16_t foer = t.LC_AntGi();
        const int16_t l = t.LC_AppGiL();
        if (l > foer)
            t.LC_PutGi(l, tekst);
    };
    LC_BGR bgr;
    int32_t snr = 0;
    bool ok = t.LC_NyGr(f, u".KURVE", &bgr, &snr) >= 0;
    if (ok) {
        // Read while the curve is the current group: the surface below refers to the curve by this
        // number, and making the surface changes the current group.
        const int32_t kurve = t.LC_GetSn();
        linje(u"..OBJTYPE KantUtsnitt");
        const auto n = static_cast<int32_t>(ost.size());
        t.LC_AppKoL(n);
        // Point numbers start at 1, so element 0 becomes point 1; with five coordinates the ends
        // marked below are points 1 and 5.
        for (int32_t i = 0; i < n; ++i)
            t.LC_PutTK(i + 1, ost[static_cast<size_t>(i)], nord[static_cast<size_t>(i)]);
        t.LC_PutKp(1, 1);
        t.LC_PutKp(n, 1);
        t.LC_WxGr(LC_SKRIV_VENT);
        ok = t.LC_NyGr(f, u".FLATE", &bgr, &snr) >= 0;
        if (ok) {
            linje(u"..OBJTYPE Utsnitt");
            linje(UT_Fmt(u"..REF :%d", kurve));
            t.LC_AppKoL(1);
            // The surface's own point is the middle of the bounding box: east 100 to 300 and north
            // 50 to 150 give (200, 100).
            t.LC_PutTK(1, (o.minOst + o.maxOst) / 2.0, (o.minNord + o.maxNord) / 2.0);
            t.LC_WxGr(LC_SKRIV_VENT);
        }
        const LC_BGR hode{f, 0};
        if (t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) >= 0) {
            t.LC_PutGP(u"..ZOZO-NIVÅ", u"4", nullptr);
            t.LC_WxGr(LC_SKRIV_NAA);
        }
    }
    // The base must have closed the file, and its index be gone, before the commit renames it.
    // When a group failed, the commit is not reached and the old file stays.
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    return ok && bygg.commit(ec);
}

// Runs the whole fetch on the calling thread and returns when the files are finished. The request
// is changed on the way: its points are thinned and transformed and its two archive maps refilled.
// A flag still set from an earlier transfer would make this one count as failed, so both must be
// cleared beforehand.
GavloHentUtfall GavloHentTrd(cGavloUttrekk& u, const fs::path& mappe)
{
    GavloHentUtfall utfall;
    HentLogg logg(u.logg);
    // Each way out passes here, so that the log, the message list, the status view and the
    // returned outcome agree. An abort also counts as failed, but its text wins: with both flags
    // set, the user is told of the abort. Once the mapper thread runs, it must be joined before
    // this is called, as both use the outcome.
    const auto slutt = [&](bool feilet) {
        utfall.avbrutt = Gavlo_AvbruddSatt();
        utfall.feilet = feilet || utfall.avbrutt || Gavlo_FeilSatt();
        const std::u16string t = utfall.avbrutt ? u"Uttrekk avbrutt av bruker."
                                 : utfall.feilet ? u"Uttrekk avbrutt på grunn av feil." + Gavlo_SisteAarsakLinje()
                                                 : u"Uttrekk ferdig.";
        Gavlo_Melding(t);
        if (!utfall.feilet && u.hentData) {
            const uint64_t kb = hentStorrelseKb(mappe);
            const double s = logg.Sekunder();
            // 5000 KB in 4 seconds gives 1250.0 KB/sek. No rate is given for less than a tenth of
            // a second or for files that together round down to 0 KB.
            logg.Tid(kb == 0 || s < 0.1 ? std::u16string(u"Uttrekk ferdig; Uthentingshastighet kan ikke beregnes.")
                                        : UT_Fmt(u"Uttrekk ferdig; Uthentingshastighet: %.1f KB/sek.",
                                                 static_cast<double>(kb) / s));
        } else {
            logg.Tid(t);
        }
        if (auto v = Gavlo_HentStatus()) {
            if (!utfall.feilet && u.hentData)
                v->DataHentet();
            v->Ferdig(utfall.feilet);
        }
        return utfall;
    };

    logg.Tid(u"Starter uttrekk.");
    ZdpSingleTask* oppgave = Gavlo_AktivOppgave();
    if (const ZdpTaskAreaOfInterest* omr = oppgave ? oppgave->getDefaultAreaOfInterest() : nullptr) {
        logg.Linje(u"");
        if (omr->numArchives(false) > 0) {
            logg.Linje(u"Objektutvalg:");
            const ZdpAccessModeConnection* k = omr->getArchive(0, false);
            if (k && k->getQuery() && k->getQuery()->getWhere())
                SkrivObjektutvalg(logg.Fil(), k->getQuery()->getWhere());
            else
                logg.Linje(u"    - Objektutvalg er ikke brukt");
        }
        logg.Linje(u"");
    }
    // Set before any mapper of this fetch exists; LagMapper makes them later, on the other thread.
    FeatureMapper::setOmitUndefinedDefault(u.utelatUdefinerte);
    // The request's compaction rules, for this fetch's file bases only.
    std::unique_ptr<CZozoObjDef> objdef;
    if (u.hentData && !u.kompaktifiseringsregler.empty()) {
        objdef = std::make_unique<CZozoObjDef>();
        // Rules that cannot be read are reported, and the fetch goes on without them, as a null
        // definition is passed on.
        if (!objdef->LesDef(u.kompaktifiseringsregler)) {
            HL_ModulMelding(u"KOVLA", 86, u"(GavloHentTrd)", u.kompaktifiseringsregler);
            objdef.reset();
        }
    }
    CZsAccess* a = Gavlo_Tilgang();
    const GavloInnlogging inn = Gavlo_Innlogging();
    Gavlo_SkrivBruker(mappe, {inn.bruker, inn.portalId});
    if (!a || !oppgave || !Gavlo_SkrivOppgave(mappe, logg.Fil()))
        return slutt(true);

    // Filled by hentSporring here, then left to the mapper thread, which may set it from an
    // archive's ring. It has no lock, so this thread may read it again only after the join.
    HentOmraade omr;
    omr.koordsys = u.koordsysUttrekk;
    bool ok = true;
    auto foresporsel = std::make_unique<ZdiGeodataRequest>(u.arkivlogg, hentSporring(u, mappe, logg, omr, &ok));
    // Stops before the server is asked, so an area that could not be transformed locks nothing.
    if (!ok)
        return slutt(true);
    // Must be done before the mapper starts, as ForstePorsjon reads the two maps from the other
    // thread without a lock.
    hentPorsjonsstorrelse(u, logg);

    HentKo ko;
    CGavloCallBack tilbake(ko);
    HentMapper mapper(u, mappe, logg, omr, utfall, objdef.get());
    // A std::thread destroyed while joinable ends the process, so there must be no return between
    // its start and the join below.
    std::thread mapTrd;
    try {
        mapTrd = std::thread([&] { mapper.Kjor(ko); });
    } catch (const std::system_error& e) {
        HL_ModulMelding(u"GAVLO", 72, u"(GavloInitMapTrd)", Gavlo_Tekst(e.what()));
        return slutt(true);
    }
    ZdiComplexTransaction* svar = nullptr;
    if (ZdiErrorResult* e = a->globalGeodataSetQuery(foresporsel.get(), oppgave, &svar, &tilbake)) {
        Gavlo_SettFeil(true);
        Gavlo_SettAarsak(Gavlo_AarsakFraFeil(e));
        Gavlo_LoggFeilresultat(logg.Fil(), e,
                               u"Feilmelding i errorResult etter henting av data fra arkiv! (Etter retur fra "
                               u"globalGeodataSetQuery)");
        Gavlo_Melding(u"Feilmelding i errorResult etter henting av data fra arkiv!");
        Gavlo_LoggKonflikter(logg.Fil(), e->getConflictSet(), u"Konfliktsett returnert fra globalGeodataSetQuery");
        delete e;
    }
    if (svar) {
        // Transactions that came with the reply instead of through the callback take the same way.
        // The queue owns them from here, and the holder is emptied before it is deleted because
        // the mapper may already have freed some.
        for (int i = 0; i < svar->numSingleTransactions(); ++i)
            ko.Legg(svar->getSingleTransaction(static_cast<uint32_t>(i)));
        svar->clearSingleTransactions();
        delete svar;
    }
    // Comes after the last Legg and before the join; without it the mapper would wait for more
    // portions and the join would never return.
    ko.Slutt();
    mapTrd.join();
    foresporsel.reset();

    // The area file is made only for a complete data fetch. It shows the request's polygon, or the
    // ring from the archives when the request had no points.
    if (u.hentData && !Gavlo_AvbruddSatt() && !Gavlo_FeilSatt()) {
        const bool punkt = u.AntallPunkt() > 0;
        if (Gavlo_SkrivUtsnitt(mappe / "DBAUT.SOS", u.koordsysUttrekk, punkt ? u.ost : omr.ringOst,
                               punkt ? u.nord : omr.ringNord)) {
            const ZdpTaskAreaOfInterest* tomr = oppgave->getDefaultAreaOfInterest();
            const ZdpAccessModeConnection* k = tomr && tomr->numArchives(false) > 0 ? tomr->getArchive(0, false) : nullptr;
            if (k && k->getQuery())
                GavloSkrivOppgaveomraade(mappe / "DBAUT.SOS", *k->getQuery(), objdef.get());
        }
    }
    // The argument adds no failure of its own: errors on either thread have already raised the
    // flag that slutt reads.
    return slutt(false);
}
