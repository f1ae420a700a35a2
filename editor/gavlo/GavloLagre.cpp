#include "GavloLagre.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "ArkivLogg.h"
#include "CKlokke.h"
#include "CTirbo.h"
#include "CZozoObjDef.h"
#include "CZsAccess.h"
#include "ClientProgressInfo.h"
#include "FeatureMapper.h"
#include "GavloAngre.h"
#include "GavloAvtrykk.h"
#include "GavloFlagg.h"
#include "GavloHent.h"
#include "GavloOppgaver.h"
#include "GavloRapport.h"
#include "GavloStatus.h"
#include "GavloTilgang.h"
#include "HL_Melding.h"
#include "MakroTilstand.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "Versjon.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiResult.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

fs::path snrFil(const fs::path& datafil, const char* tillegg)
{
    fs::path f = datafil;
    f.replace_extension(".SNR");
    f += tillegg;
    return f;
}

// The .SNR of a write-back under way.
fs::path nySnrFil(const fs::path& datafil) { return snrFil(datafil, ".ny"); }

// The .SNR of a write-back the archive took, until it is in place: an open or
// the next write-back puts it there, so the map never falls back to the
// fetch's.
fs::path tattSnrFil(const fs::path& datafil) { return snrFil(datafil, ".tatt"); }

// Why a waiting map is not in place yet, in the user's words.
std::u16string snrFeiltekst(const fs::path& datafil, const fs::path& venter, int feil)
{
    return UT_Fmt(u"Serienummerfila %s er ikke oppdatert (%s). Den nye er tatt vare på som %s.",
                  UT_FraPath(snrFil(datafil, "")), plat::fromUtf8(std::strerror(feil)), UT_FraPath(venter));
}

std::mutex g_lagreLaas;
GavloEgenskapsDialog g_egenskapsDialog;
GavloLagreValg g_holdtValg;
GavloLagreStatusdialog g_lagreStatusdialog;
// What the last write-back whose connection was lost left in each archive
// (under g_lagreLaas).
std::u16string g_lagreUtfall;

const std::u16string kLagreKovla = u" *                    (KOVLA)";
const std::u16string kLagreSiste = u"IKKE AVBRYT, siste porsjon behandles.";

// What a call that commits has done in each archive, by the access
// library's progress: the commit is asked for after the archive's portion
// has started (its second start), and it is done when the archive's update
// is done.
struct LagreCommit {
    std::mutex laas;
    bool paagaar = false;
    std::set<std::u16string> startet, sendt, lagret;
};

class LagreCallBack final : public ClientProgressInfo {
public:
    explicit LagreCallBack(LagreCommit& commit) : m_commit(commit) {}
    ZaKindOfProgressAction SetRequestProgressState(std::string tekst, ZaKindOfProgress art) override
    {
        const int k = static_cast<int>(art);
        const std::u16string vis = Gavlo_Arkivnavn(u"", tekst);
        if (k >= 0 && k <= 6)
            Gavlo_SettArkivstatus(vis, k);
        {
            const std::lock_guard l(m_commit.laas);
            if (m_commit.paagaar && art == ZaKindOfProgress::UpdateStarted && !m_commit.startet.insert(vis).second)
                m_commit.sendt.insert(vis);
            if (m_commit.paagaar && art == ZaKindOfProgress::UpdateDone)
                m_commit.lagret.insert(vis);
        }
        return Gavlo_AvbruddSatt() ? ZaKindOfProgressAction::Abort : ZaKindOfProgressAction::Continue;
    }
    bool SetTransactionFinished(ZdiSingleTransaction*) override { return Gavlo_AvbruddSatt(); }

private:
    LagreCommit& m_commit;
};

// Counters of what a portion holds.
struct LagreTall {
    int32_t ny = 0, endret = 0, indirekte = 0, slettet = 0;
    GeometryCounts antall;
    void Legg(const LagreTall& t)
    {
        ny += t.ny;
        endret += t.endret;
        indirekte += t.indirekte;
        slettet += t.slettet;
        const int* fra = &t.antall.punkt;
        int* til = &antall.punkt;
        for (size_t i = 0; i < sizeof(GeometryCounts) / sizeof(int); ++i)
            til[i] += fra[i];
    }
};

// A complex transaction with its counters; the sets' registries belong to
// the catalogues, so they are taken off before the transaction is freed.
struct LagrePorsjon {
    ZdiComplexTransaction* k = nullptr;
    LagreTall tall;
    bool Tom() const { return !k || k->numSingleTransactions() == 0; }
    void Frigi()
    {
        if (!k)
            return;
        for (int i = 0; i < k->numSingleTransactions(); ++i)
            if (ZdiSingleTransaction* s = k->getSingleTransaction(static_cast<uint32_t>(i)))
                if (ZdiActionSequence* seq = s->getActionSequence())
                    if (ZdiGeodataSet* sett = seq->getGeodataSet())
                        sett->setTypeRegistry(nullptr);
        FrigiTransaksjoner(k);
        tall = {};
    }
    void Ny()
    {
        Frigi();
        k = new ZdiComplexTransaction();
    }
    LagrePorsjon() = default;
    LagrePorsjon(const LagrePorsjon&) = delete;
    LagrePorsjon& operator=(const LagrePorsjon&) = delete;
    LagrePorsjon(LagrePorsjon&& o) noexcept : k(o.k), tall(o.tall) { o.k = nullptr; }
    LagrePorsjon& operator=(LagrePorsjon&& o) noexcept
    {
        if (this != &o) {
            Frigi();
            k = o.k;
            tall = o.tall;
            o.k = nullptr;
        }
        return *this;
    }
    ~LagrePorsjon() { Frigi(); }
};

// Whether every conflict of the set that is more than information names no
// feature: the access library's own notes on a stopped transaction, which
// say nothing of the data where the connection was lost.
bool lagreBareTransaksjon(const ZdiConflictSet* sett)
{
    for (int i = 0; sett && i < sett->numConflicts(); ++i) {
        const ZdiConflict* k = sett->getConflict(static_cast<uint32_t>(i));
        if (k && k->getLevel() != 0 && k->getFeatureId() != 0)
            return false;
    }
    return true;
}

void lagreLeggTil(ZdiComplexTransaction& k, const std::string& arkiv, ZdiActionSequence* seq)
{
    auto* s = new ZdiSingleTransaction();
    s->setArchiveName(arkiv);
    s->setActionSequence(seq);
    k.addSingleTransaction(s);
}

class GavloLagring {
public:
    GavloLagring(std::FILE* logg, const fs::path& mappe, cUttrekksfil& post) : m_logg(logg), m_mappe(mappe), m_post(post)
    {
        m_klokke.Start();
    }

    bool Kjor(std::u16string_view regler);

private:
    // Where the connection to the server was lost: what each archive of the
    // extract holds of the write-back, as a lost link leaves it (the server
    // drops what was sent and not committed), a line each.
    std::u16string utfallVedBrudd();
    void tid(std::u16string_view t) { UT_SkrivLinje(m_logg, m_klokke.Tekst(t)); }
    void begge(std::u16string_view t)
    {
        Gavlo_Melding(t);
        tid(t);
    }
    // A finding for the list shown at the end, under the name of the file it
    // belongs to (steps of the work stay in the status dialog and the log).
    void funn(std::u16string_view t)
    {
        if (!m_filHode.empty()) {
            if (m_filHode != m_sisteHode) {
                m_meldinger.push_back(m_filHode);
                m_sisteHode = m_filHode;
            }
            m_filHode.clear();
        }
        m_meldinger.emplace_back(t);
    }
    void funn(const GavloMeldingsliste& l)
    {
        for (const std::u16string& t : l)
            funn(t);
    }
    // The cause of a failure in words a user understands (the connection
    // lost, the server not running), once among the findings, as the grid
    // and the last box name it.
    void aarsak(const std::u16string& a)
    {
        if (a.empty())
            return;
        const std::u16string linje = u"Årsak: " + a;
        if (std::find(m_meldinger.begin(), m_meldinger.end(), linje) == m_meldinger.end())
            funn(linje);
    }
    bool avbrutt() const { return Gavlo_AvbruddSatt(); }
    // The archive's message cell and the write-back status of a stop. A stop
    // the server or the connection caused is not called a data error.
    void stoppMelding(const std::u16string& vis, bool feilet, bool kontroll)
    {
        if (avbrutt()) {
            Gavlo_SettMelding(vis, u"Avbrutt av bruker.");
            m_post.tilbakestatus = 0;
        } else if (feilet) {
            Gavlo_SettMelding(vis, Gavlo_AarsakErForbindelse(Gavlo_SisteAarsak()) ? u"Avbrutt p.g.a. tjenerfeil."
                                   : kontroll                                     ? u"Datafeil oppdaget."
                                                                                  : u"Avbrutt p.g.a. datafeil.");
            m_post.tilbakestatus = 2;
        }
    }
    // One pass over the data files; false when it failed.
    void pass(bool kontroll);
    void fil(const GavloDatafil& d, bool kontroll);
    // A full portion of the pass: the check pass sends it at once; the
    // update pass holds it until it knows whether another follows.
    void fullPorsjon(bool kontroll);
    bool send(LagrePorsjon& p, bool commit, bool kontroll);

    std::FILE* m_logg;
    fs::path m_mappe;
    cUttrekksfil& m_post;
    CKlokke m_klokke;
    CTirbo m_base;
    LagreCommit m_commitTilstand;
    LagreCallBack m_callback{m_commitTilstand};
    GavloBruker m_bruker;
    GavloLagreValg m_valg;
    GavloMeldingsliste m_meldinger;
    std::u16string m_filHode;    // "Fil: ..." until a finding of the file comes
    std::u16string m_sisteHode;  // the last such line in the list
    std::unique_ptr<CZozoObjDef> m_objdef;
    std::vector<std::unique_ptr<GavloObjektkatalog>> m_kataloger;
    std::map<std::u16string, fs::path> m_datafiler;  // display name -> data file
    std::u16string m_sisteFil;
    bool m_feilet = false;
    bool m_brutt = false;  // the connection to the server was lost
    bool m_endringer = false;
    bool m_opplaast = false;
    bool m_sendt = false;
    bool m_commit = false;
    int m_porsjonsnr = 0;
    LagrePorsjon m_k;
    LagrePorsjon m_klar;  // update pass: a full portion not yet sent
};

bool GavloLagring::send(LagrePorsjon& p, bool commit, bool kontroll)
{
    ++m_porsjonsnr;
    if (!kontroll) {
        const LagreTall& t = p.tall;
        std::u16string linje =
            UT_Fmt(u"Sender porsjon %ld: Antall ny=%ld, endret=%ld, indirekte endret=%ld, slettet=%ld, Commit=%s, (",
                   static_cast<long>(m_porsjonsnr), static_cast<long>(t.ny), static_cast<long>(t.endret),
                   static_cast<long>(t.indirekte), static_cast<long>(t.slettet),
                   std::u16string(commit ? u"true" : u"false"));
        const std::pair<int, const char16_t*> slag[] = {
            {t.antall.punkt, u"PUNKT"}, {t.antall.sverm, u"SVERM"},   {t.antall.linje, u"LINJE"},
            {t.antall.kurve, u"KURVE"}, {t.antall.bue, u"BUE"},       {t.antall.buep, u"BUEP"},
            {t.antall.sirkel, u"SIRKEL"}, {t.antall.sirkelp, u"SIRKELP"}, {t.antall.tekst, u"TEKST"},
            {t.antall.symbol, u"SYMBOL"}, {t.antall.flate, u"FLATE"}};
        for (const auto& [n, navn] : slag)
            if (n > 0)
                linje += UT_Fmt(u" %ld %s,", static_cast<long>(n), std::u16string(navn));
        tid(linje + u")");
        if (commit)
            if (auto v = Gavlo_HentStatus())
                v->SisteporsjonPaagaar();
        m_sendt = true;
    }
    {
        const std::lock_guard l(m_commitTilstand.laas);
        m_commitTilstand.paagaar = commit && !kontroll;
        m_commitTilstand.startet.clear();
    }
    ZdiErrorResult* e = Gavlo_Tilgang()->globalGeodataSetUpdate(Gavlo_AktivOppgave(), p.k, &m_callback,
                                                                 Gavlo_8bit(m_bruker.portalId),
                                                                 Gavlo_8bit(m_bruker.bruker), commit, kontroll, false);
    {
        const std::lock_guard l(m_commitTilstand.laas);
        m_commitTilstand.paagaar = false;
    }
    if (commit)
        tid(u"Siste porsjon er ferdig behandlet.");
    bool feilet = false;
    // A lost connection is no finding of the data: the log has it, and the
    // end tells it with what each archive kept. It may show in the error or
    // in an archive's conflicts.
    bool brutt = e && Gavlo_AarsakErForbindelse(Gavlo_AarsakFraFeil(e));
    for (int i = 0; !brutt && i < p.k->numSingleTransactions(); ++i)
        if (const ZdiSingleTransaction* s = p.k->getSingleTransaction(static_cast<uint32_t>(i)))
            brutt = Gavlo_HarAvbruddskonflikt(s->getConflictSet()) &&
                    Gavlo_AarsakErForbindelse(Gavlo_AarsakFraKonflikter(s->getConflictSet()));
    if (brutt)
        m_brutt = true;
    if (e) {
        const std::u16string a = Gavlo_AarsakFraFeil(e);
        Gavlo_SettAarsak(a);
        Gavlo_LoggFeilresultat(m_logg, e, u"Feilmelding i errorResult etter globalGeodataSetUpdate!");
        GavloMeldingsliste l;
        Gavlo_MeldingFraFeilresultat(u"Feilmelding i errorResult etter globalGeodataSetUpdate:", e, l);
        Gavlo_LoggKonflikter(m_logg, e->getConflictSet(), u"Konfliktsett returnert fra globalGeodataSetUpdate");
        std::fflush(m_logg);
        Gavlo_MeldingerFraKonflikter(e->getConflictSet(), l);
        if (!brutt) {
            funn(l);
            aarsak(a);
        }
        feilet = true;
    }
    m_klokke.Pause();
    // The conflicts of a portion come under their archive's file; the file
    // being walked keeps its own line for what it finds later.
    const std::u16string ventende = m_filHode;
    for (int i = 0; i < p.k->numSingleTransactions(); ++i) {
        const ZdiSingleTransaction* s = p.k->getSingleTransaction(static_cast<uint32_t>(i));
        if (!s || !s->getConflictSet())
            continue;
        const std::u16string vis = Gavlo_Arkivnavn(u"", s->getArchiveName());
        stoppMelding(vis, feilet, kontroll);
        Gavlo_LoggKonflikter(m_logg, s->getConflictSet(), vis);
        std::fflush(m_logg);
        if (const auto f = m_datafiler.find(vis); f != m_datafiler.end()) {
            fs::path kilde = f->second;
            kilde.replace_extension();
            Gavlo_SkrivFnk(s->getConflictSet(), f->second.u16string(), kilde.u16string());
            m_filHode = UT_Fmt(u"Fil: %s", f->second.filename().u16string());
        }
        GavloMeldingsliste l;
        if (!brutt || !lagreBareTransaksjon(s->getConflictSet()))
            Gavlo_MeldingerFraKonflikter(s->getConflictSet(), l);
        funn(l);
        m_filHode.clear();
        if (Gavlo_HarAvbruddskonflikt(s->getConflictSet())) {
            const std::u16string a = Gavlo_AarsakFraKonflikter(s->getConflictSet());
            Gavlo_SettAarsak(a);
            if (!brutt)
                aarsak(a);
            feilet = true;
        }
    }
    m_filHode = ventende;
    m_klokke.Fortsett();
    delete e;
    // The last portion's row says what became of it, not that it is under way.
    if (feilet && commit)
        stoppMelding(m_sisteFil, true, false);
    if (feilet && !kontroll)
        m_post.tilbakestatus = avbrutt() ? 0 : 2;
    if (commit && !feilet)
        m_commit = true;
    return feilet;
}

void GavloLagring::fullPorsjon(bool kontroll)
{
    if (kontroll) {
        if (send(m_k, false, true))
            m_feilet = true;
        m_k.Ny();
        return;
    }
    // The portion before is sent only now that one is known to follow it.
    if (!m_klar.Tom() && send(m_klar, false, false))
        m_feilet = true;
    m_klar = std::move(m_k);
    m_k.Ny();
}

void GavloLagring::fil(const GavloDatafil& d, bool kontroll)
{
    std::string arkivnavn;
    if (!FinnArkivnavn(d.lag, &arkivnavn)) {
        HL_ModulMelding(u"KOVLA", 99, u"(GavloLagreTrd)", d.fil.u16string());
        return;
    }
    const std::u16string filnavn = d.fil.filename().u16string();
    m_filHode = UT_Fmt(u"Fil: %s", filnavn);
    Gavlo_Melding(UT_Fmt(u"Fil: %s", filnavn));
    tid(UT_Fmt(u"Fil: %s", filnavn));

    FeatureMapper m(m_base);
    m.setLogFile(m_logg);
    m.setFileName(d.fil.u16string());
    if (kontroll)
        m.setProgressCallback([](std::u16string_view a, int p) { Gavlo_SettKontroll(a, p); });
    else
        m.setProgressCallback([](std::u16string_view a, int p) { Gavlo_SettOverfort(a, p); });
    // The mapper's findings also go to the list shown at the end; its steps
    // only to the status dialog.
    m.setMessageCallback([this](std::u16string_view l) {
        Gavlo_Melding(l);
        funn(l);
    });
    m.setStepCallback([](std::u16string_view l) { Gavlo_Melding(l); });
    m.setGroupErrorCallback([](std::u16string_view f, int32_t snr, std::u16string_view t) {
        Gavlo_SkrivFnkLinje(f, snr, t);
    });
    m.setObjectDefinitions(m_objdef.get());
    int16_t feilkode = 0;
    if (!m.openDataFile(&feilkode)) {
        UT_SkrivLinje(m_logg, u"   Feil: Klarer ikke å åpne ZOZO-filen - avbryter!");
        m_post.tilbakestatus = 2;
        m_feilet = true;
        return;
    }
    const std::u16string vis = Gavlo_Arkivnavn(u"", arkivnavn);
    m_datafiler[vis] = d.fil;
    if (kontroll) {
        m_sisteFil = vis;
        Gavlo_NullstillFnk(d.fil.u16string());
    }
    // The map of what is sent goes beside the fetch's until the archive has
    // taken the commit.
    m.openSnrFile(nySnrFil(d.fil).u16string());
    if (std::optional<GavloAvtrykk> hentet = Gavlo_LesAvtrykk(d.fil))
        m.setFetchedState(std::move(*hentet));

    int32_t ny = 0, endret = 0, slettet = 0;
    const bool endringer = m.countChangeFlags(&ny, &endret, &slettet);
    Gavlo_SettAntall(vis, ny, endret, slettet);
    UT_SkrivLinje(m_logg, kLagreKovla + UT_Fmt(u" Antall grupper ny=%ld, endret=%ld, slettet=%ld", static_cast<long>(ny),
                                               static_cast<long>(endret), static_cast<long>(slettet)));
    if (m.errorFlag) {
        // The file left the fetched state in a way that cannot be sent: the
        // locks stay, and nothing is sent for any file.
        UT_SkrivLinje(m_logg, UT_Fmt(u"  Feil: %s er endret på en måte som ikke kan lagres tilbake - avbryter!",
                                     filnavn));
        Gavlo_SettAarsak(UT_Fmt(u"%s er endret etter uttrekket på en måte som ikke kan lagres tilbake (se "
                                u"meldingene og loggen). Låsene er beholdt.",
                                filnavn));
        m_feilet = true;
        stoppMelding(vis, true, kontroll);
        m_post.tilbakestatus = 2;
        m.closeDataFile(true);
        return;
    }
    int64_t nokkel = 0;
    if (!kontroll) {
        delete Gavlo_LesLaasenokkel(m_logg, m_mappe, vis, &nokkel);
        tid(UT_Fmt(u"Nøkkel(%s): %d", vis, static_cast<int>(nokkel)));
    }
    if (!endringer) {
        if (kontroll) {
            Gavlo_SettKontroll(vis, 100);
        } else {
            Gavlo_SettOverfort(vis, 100);
            if (nokkel != 0) {
                Gavlo_LeggTilOpplaasing(*m_k.k, arkivnavn, nokkel);
                m_opplaast = true;
            } else {
                Gavlo_SettArkivstatus(vis, 6);
            }
        }
        m.closeDataFile(true);
        return;
    }
    m_endringer = true;
    m_kataloger.push_back(LesObjektkatalog(m_mappe, vis));
    GavloObjektkatalog* kat = m_kataloger.back().get();
    if (!kat) {
        UT_SkrivLinje(m_logg, UT_Fmt(u"  Feil: Klarte ikke å hente objektkatalog for %s - avbryter!", vis));
        Gavlo_Melding(UT_Fmt(u"Klarte ikke å hente objektkatalog for %s - avbryter!", vis));
        m_post.tilbakestatus = 2;
        m_feilet = true;
        m.closeDataFile(true);
        return;
    }
    const std::u16string oppgave = [] {
        std::u16string n;
        HentOppgavenavn(&n);
        return n;
    }();
    // A new set for each portion: the lock key and (update) the client
    // information as its meta objects.
    ZdiSpatialObject* laas = nullptr;
    ZdiSpatialReferenceSystem* srs = nullptr;
    auto lagSett = [&](bool medLogg) {
        srs = new ZdiCoordinateReferenceSystem(m.getCoordinateSystem());
        auto* sett = new ZdiGeodataSet(kat->Register(), srs);
        int64_t n = 0;
        laas = Gavlo_LesLaasenokkel(medLogg ? m_logg : nullptr, m_mappe, vis, &n);
        if (laas)
            sett->addMetaObject(laas);
        if (!kontroll)
            sett->addMetaObject(LagLoggObjekt(m_bruker.bruker, m_valg.kommentar, oppgave, m_post.navn));
        return sett;
    };
    ZdiGeodataSet* sett = lagSett(true);
    m.checkUniqueLokalId();
    m.prepareWriteBack(kontroll ? u"Kontroll" : u"Lagrer", kontroll);
    ZdiActionSequence* seq = nullptr;
    LagreTall tall;
    bool stopp = false;
    const std::vector<int> moduser = kontroll ? std::vector<int>{FeatureMapper::kModusAlle}
                                              : std::vector<int>{FeatureMapper::kModusVanlige, FeatureMapper::kModusFlater};
    for (const int modus : moduser) {
        m.restartGroupCursor();
        while (!stopp && !avbrutt()) {
            const bool full = m.nextActionPortion(kontroll ? u"Kontroll" : u"Lagrer", modus, sett, laas, srs, &seq,
                                                  &tall.ny, &tall.endret, &tall.indirekte, &tall.slettet, &tall.antall);
            if (!full)
                break;
            lagreLeggTil(*m_k.k, arkivnavn, seq);
            seq = nullptr;
            m_k.tall.Legg(tall);
            tall = {};
            fullPorsjon(kontroll);
            // Update: a portion that failed stops the rounds.
            if (!kontroll && m_feilet)
                stopp = true;
            sett = lagSett(false);
        }
        if (stopp || avbrutt())
            break;
    }
    if (m.errorFlag)
        m_feilet = true;
    stoppMelding(vis, m_feilet, kontroll);
    if (seq && seq->numActions() > 0) {
        // The last, partial portion goes with what is sent next.
        lagreLeggTil(*m_k.k, arkivnavn, seq);
        m_k.tall.Legg(tall);
    } else {
        // Nothing was left for it: an empty sequence is refused.
        delete seq;
        delete sett;
    }
    m.closeDataFile(true);
}

void GavloLagring::pass(bool kontroll)
{
    m_k.Ny();
    m_porsjonsnr = 0;
    m_endringer = m_opplaast = false;
    for (const GavloDatafil& d : Gavlo_Datafiler(m_mappe)) {
        if (avbrutt() || (!kontroll && m_feilet))
            break;
        fil(d, kontroll);
    }
    if (kontroll) {
        if (!avbrutt() && m_endringer && !m_k.Tom() && send(m_k, false, true))
            m_feilet = true;
        m_k.Frigi();
        return;
    }
    // The commit goes with the portion that is really last.
    if (!avbrutt() && !m_feilet && (m_endringer || m_opplaast)) {
        if (!m_k.Tom()) {
            if (!m_klar.Tom() && send(m_klar, false, false))
                m_feilet = true;
            if (!m_feilet) {
                Gavlo_SettMelding(m_sisteFil, kLagreSiste);
                if (send(m_k, true, false))
                    m_feilet = true;
            }
        } else if (!m_klar.Tom()) {
            Gavlo_SettMelding(m_sisteFil, kLagreSiste);
            if (send(m_klar, true, false))
                m_feilet = true;
        }
    }
    m_klar.Frigi();
    m_k.Frigi();
}

std::u16string GavloLagring::utfallVedBrudd()
{
    const std::lock_guard l(m_commitTilstand.laas);
    std::u16string t;
    for (const auto& [vis, fil] : m_datafiler) {
        if (!t.empty())
            t += u"\n";
        if (m_commitTilstand.lagret.count(vis) > 0)
            t += UT_Fmt(u"Arkiv %s: lagret.", vis);
        else if (m_commitTilstand.sendt.count(vis) > 0)
            t += UT_Fmt(u"Arkiv %s: uvisst om lagret; forbindelsen ble brutt før tjeneren svarte på lagringen "
                        u"(commit). Hent arkivets data og se etter før uttrekket lagres tilbake igjen.",
                        vis);
        else
            t += UT_Fmt(u"Arkiv %s: ikke lagret; tjeneren ruller tilbake det som var sendt.", vis);
    }
    return t;
}

bool GavloLagring::Kjor(std::u16string_view regler)
{
    if (!Gavlo_LoggPaaUttrekk(m_mappe, m_logg, m_bruker, u"KOVLA, lagre tilbake Gavlo-uttrekk", u"(GavloLagreTrd)")) {
        Gavlo_Melding(u"Tilbakelagring avbrutt." + Gavlo_SisteAarsakLinje());
        m_post.tilbakestatus = 2;
        return false;
    }
    int api = 0;
    std::string versjon;
    Gavlo_Tilgang()->getVersion(&api, versjon);
    UT_SkrivLinje(m_logg, UT_Fmt(u"%s %s", std::u16string(u"ZOZO-Skimra"), HentVersjonstekst()));
    UT_SkrivLinje(m_logg, UT_Fmt(u"Molvin Map Server v. %s med klient-API v. %d\r\n", Gavlo_Tekst(versjon), api));
    const GavloInnlogging inn = Gavlo_Innlogging();
    std::u16string oppgavenavn;
    HentOppgavenavn(&oppgavenavn);
    UT_SkrivLinje(m_logg, UT_Fmt(u"Portal: \"%s\"", inn.portalnavn));
    UT_SkrivLinje(m_logg, UT_Fmt(u"Oppgave: \"%s\"", oppgavenavn));
    UT_SkrivLinje(m_logg, u"Start: " + Gavlo_Tidstekst("%Y-%m-%d %H:%M:%S"));
    UT_SkrivLinje(m_logg, u"");
    if (auto v = Gavlo_HentStatus()) {
        std::vector<std::u16string> rader;
        for (const GavloArkiv& a : Gavlo_Arkiver())
            rader.push_back(a.visningsnavn);
        v->Rader(rader);
    }

    UT_SkrivLinje(m_logg, UT_Fmt(u"%s, bruker:\"%s\"", m_klokke.Tekst(u"Starter tilbakelagring"), m_bruker.bruker));
    if (!KontrollEnFilPerArkiv(m_mappe, m_logg))
        m_feilet = true;
    // A map the last write-back left waiting goes in place first: conflict
    // reports of this one read it.
    if (!m_feilet) {
        std::u16string t;
        if (Gavlo_SettInnVentendeSnr(m_mappe, &t) != 0) {
            UT_SkrivLinje(m_logg, u"  Feil: " + t);
            Gavlo_SettAarsak(t);
            m_feilet = true;
        }
    }
    GavloUdefinerte udefinerte;
    if (!m_feilet) {
        begge(u"Teller udefinerte egenskaper.");
        if (FinnUdefinerteEgenskaper(m_base, m_mappe, udefinerte, m_logg) != 0)
            m_feilet = true;
    }
    if (avbrutt() || m_feilet) {
        m_post.tilbakestatus = 2;
        return false;
    }
    GavloEgenskapsDialog dialog;
    {
        const std::lock_guard laas(g_lagreLaas);
        dialog = g_egenskapsDialog;
        m_valg = g_holdtValg;
    }
    if (dialog && !MakroKjorer()) {
        m_klokke.Pause();
        const bool ok = dialog(m_mappe, udefinerte, m_valg);
        m_klokke.Fortsett();
        if (!ok) {
            UT_SkrivLinje(m_logg, kLagreKovla + u" Tilbakelagring er avbrutt av bruker.");
            m_post.tilbakestatus = 0;
            return false;
        }
        Gavlo_HoldLagreValg(m_valg);
    }
    if (m_valg.lagreUdefinerte)
        UT_SkrivLinje(m_logg, kLagreKovla + u" Udefinerte egenskaper lagres.");
    UT_SkrivLinje(m_logg, kLagreKovla);
    std::u16string kommentar = m_valg.kommentar;
    for (char16_t& c : kommentar)
        if (c == u'\n' || c == u'\r')
            c = u' ';
    UT_SkrivLinje(m_logg, kLagreKovla + UT_Fmt(u" Kommentar til arkivets logg: \"%s\"", kommentar));
    m_valg.kommentar = (m_valg.kommentar + UT_Fmt(u"\r\n(Uttrekksdato: %s)", m_post.uttrekksdato)).substr(0, 1200);

    FeatureMapper::setOmitUndefinedDefault(!m_valg.lagreUdefinerte);
    if (!regler.empty()) {
        m_objdef = std::make_unique<CZozoObjDef>();
        if (!m_objdef->LesDef(regler)) {
            HL_ModulMelding(u"KOVLA", 86, u"(GavloLagreTrd)", regler);
            m_objdef.reset();
        }
        UT_SkrivLinje(m_logg, kLagreKovla + UT_Fmt(u" Kompaktifiseringsregler: \"%s\"", std::u16string(regler)));
        UT_SkrivLinje(m_logg, kLagreKovla);
    }

    Gavlo_Melding(u"Kontroll mot objektkatalog før lagring");
    tid(u"Start kontroll før lagring");
    pass(true);
    tid(u"Kontroll ferdig");

    if (!avbrutt() && !m_feilet) {
        Gavlo_Melding(u"Oppdaterer arkiv");
        tid(u"Start tilbakelagring");
        pass(false);
    }
    // Nothing may stay pending on the servers: a stop after portions went
    // without the commit is rolled back by logging off.
    if (m_sendt && !m_commit)
        LoggAvGavlo();
    // The .SNR changes only with a commit the archive took.
    const bool tatt = m_commit && !avbrutt() && !m_feilet;
    bool snrFeil = false;
    for (const GavloDatafil& d : Gavlo_Datafiler(m_mappe)) {
        const fs::path ny = nySnrFil(d.fil);
        std::error_code ec;
        if (!fs::exists(ny, ec))
            continue;
        // Nothing sent for the file: the fetch's map stays.
        if (!tatt || fs::file_size(ny, ec) == 0 || ec) {
            fs::remove(ny, ec);
            continue;
        }
        // Marked as taken first, so that a map that cannot be put in place
        // is kept for the next try.
        const fs::path venter = tattSnrFil(d.fil);
        int feil = UT_ErstattFil(ny, venter, true);
        if (feil == 0)
            feil = UT_ErstattFil(venter, snrFil(d.fil, ""), true);
        if (feil != 0) {
            const std::u16string t = snrFeiltekst(d.fil, fs::exists(venter, ec) ? venter : ny, feil);
            UT_SkrivLinje(m_logg, u"  Feil: " + t);
            funn(t);
            Gavlo_SettAarsak(t);
            snrFeil = true;
        }
    }
    // The findings of both passes, once.
    Gavlo_VisMeldinger(m_meldinger);
    Gavlo_Melding(u"Frigir minne");
    SlettAktivOppgave();
    const std::u16string utfall = m_brutt && m_feilet && !avbrutt() ? utfallVedBrudd() : std::u16string();
    {
        const std::lock_guard laas(g_lagreLaas);
        g_lagreUtfall = utfall;
    }
    // The log has it in the closing line.
    const std::u16string slutt = avbrutt()  ? u"Tilbakelagring avbrutt av bruker."
                                 : m_feilet ? u"Tilbakelagring avbrutt." + Gavlo_SisteAarsakLinje() +
                                                  (utfall.empty() ? u"" : u"\n" + utfall)
                                 : snrFeil  ? u"Tilbakelagring ufullstendig: arkivet er oppdatert, men ikke "
                                              u"serienummerfila. Sjekk loggfil."
                                            : u"Tilbakelagring ferdig";
    begge(slutt);
    if (avbrutt())
        m_post.tilbakestatus = 0;
    else if (m_feilet)
        m_post.tilbakestatus = 2;
    else if (snrFeil)
        m_post.tilbakestatus = 4;  // the archive took it: never to be sent again
    return !avbrutt() && !m_feilet && !snrFeil;
}

} // namespace

void Gavlo_HoldLagreValg(const GavloLagreValg& valg)
{
    const std::lock_guard laas(g_lagreLaas);
    g_holdtValg = valg;
}

GavloLagreValg Gavlo_HoldteLagreValg()
{
    const std::lock_guard laas(g_lagreLaas);
    return g_holdtValg;
}

GavloEgenskapsDialog Gavlo_SettEgenskapsDialog(GavloEgenskapsDialog dialog)
{
    const std::lock_guard laas(g_lagreLaas);
    std::swap(g_egenskapsDialog, dialog);
    return dialog;
}

void Gavlo_SettLagreStatusdialog(GavloLagreStatusdialog dialog)
{
    const std::lock_guard laas(g_lagreLaas);
    g_lagreStatusdialog = std::move(dialog);
}

void Gavlo_KjorUnderLagreStatus(const std::function<void()>& arbeid)
{
    GavloLagreStatusdialog dialog;
    {
        const std::lock_guard laas(g_lagreLaas);
        dialog = g_lagreStatusdialog;
    }
    Gavlo_SettAvbrudd(false);
    Gavlo_SettFeil(false);
    if (dialog)
        dialog(arbeid);
    else
        arbeid();
}

std::u16string Gavlo_LagreMeldingstekst(std::u16string_view uttrekk, int tilbakestatus, std::u16string_view aarsak,
                                        std::u16string_view utfall)
{
    std::u16string t = u"\nUttrekk: " + std::u16string(uttrekk);
    if (tilbakestatus != 1 && !aarsak.empty())
        t += u"\nÅrsak: " + std::u16string(aarsak);
    if (tilbakestatus != 1 && !utfall.empty())
        t += u"\n" + std::u16string(utfall);
    return t;
}

std::u16string Gavlo_LagreUtfall()
{
    const std::lock_guard laas(g_lagreLaas);
    return g_lagreUtfall;
}

bool GavloLagreTrd(std::FILE* logg, const fs::path& mappe, cUttrekksfil& post, std::u16string_view regler)
{
    bool ok = false;
    {
        GavloOperasjon op(u"Lagre tilbake");
        if (op.ok()) {
            GavloLagring l(logg, mappe, post);
            ok = l.Kjor(regler);
        } else {
            post.tilbakestatus = 2;
        }
    }
    if (auto v = Gavlo_HentStatus())
        v->Ferdig(!ok);
    return ok;
}

int Gavlo_SettInnVentendeSnr(const fs::path& mappe, std::u16string* melding)
{
    int forste = 0;
    for (const GavloDatafil& d : Gavlo_Datafiler(mappe)) {
        const fs::path venter = tattSnrFil(d.fil);
        std::error_code ec;
        if (!fs::exists(venter, ec))
            continue;
        const int feil = UT_ErstattFil(venter, snrFil(d.fil, ""), true);
        if (feil != 0 && forste == 0) {
            forste = feil;
            if (melding)
                *melding = snrFeiltekst(d.fil, venter, feil);
        }
    }
    return forste;
}

int UttrekkLagreNekt(const cUttrekksfil& p)
{
    if (p.version != 7)
        return 22;
    // The undo's rules, but an extract of state 0 holds nothing to write.
    return p.Tilstand() == 0 ? 11 : UttrekkAngreNekt(p);
}

int N_LagreUttrekk(UttrekkElement& e, std::u16string_view regler)
{
    Gavlo_NullstillAarsak();
    {
        const std::lock_guard laas(g_lagreLaas);
        g_lagreUtfall.clear();
    }
    cUttrekksfil& p = e.post;
    p.tilbakestatus = 0;
    if (!N_SkrivUttrekksfil(e.mappe, p))
        return -1;
    const fs::path loggNavn = e.mappe / fs::path(NesteInnLogg(e.mappe));
    std::FILE* logg = Gavlo_AapneLogg(loggNavn);
    if (!logg) {
        HL_ModulMelding(u"KOVLA", 53, u"(StartZirkUttrekk)", loggNavn.u16string());
        return -1;
    }
    bool ok = false;
    Gavlo_KjorUnderLagreStatus([&] { ok = GavloLagreTrd(logg, e.mappe, p, regler); });
    std::fclose(logg);
    const int status = p.tilbakestatus;
    N_LesUttrekksfil(e.mappe, p);
    if (ok) {
        p.tilbakestatus = 1;
        p.typeOgTilstand = 0x43;
        p.angredato = Gavlo_Tidstekst("%Y-%m-%d %H:%M");
    } else {
        p.tilbakestatus = status;
    }
    N_SkrivUttrekksfil(e.mappe, p);
    N_LesUttrekksfil(e.mappe, p);
    switch (p.tilbakestatus) {
    case 0:
    case 2:
    case 5:
        break;
    case 1:
        p.typeOgTilstand = 0x43;
        N_SkrivUttrekksfil(e.mappe, p);
        break;
    default:
        p.typeOgTilstand = (p.typeOgTilstand & ~0x0f) | 3;
        N_SkrivUttrekksfil(e.mappe, p);
        break;
    }
    return p.tilbakestatus;
}

int Gavlo_LagreMelding(int tilbakestatus, std::u16string_view aarsak)
{
    switch (tilbakestatus) {
    case 5: return 13;
    case 0: return 14;
    case 1: return 15;
    // A server that could not be reached, or went, says nothing of the data.
    case 2: return Gavlo_AarsakErForbindelse(aarsak) ? 14 : 16;
    case 3: return 17;
    default: return 18;
    }
}
