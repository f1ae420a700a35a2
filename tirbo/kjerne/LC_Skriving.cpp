// Writing into a data file's text whole or not at all: the groups' text of
// one write-back is gathered over the file (UT_JournalFil) and reaches it in
// one journaled step. A write that fails leaves the file as it was; the
// base then takes the groups it touched from the file again, so that what
// it shows is what the file holds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "LC_Endringsmerke.h"
#include "UT_Filvakt.h"
#include "UT_Journal.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

struct LC_SKRIVING {
    std::unique_ptr<UT_JournalFil> pJournal;
    int32_t lDybde = 0;
    bool bAvbrutt = false;  // a write inside it failed: it may not be completed
    // Its outermost level is a job's portion (CTirboJobbSkriving).
    bool bJobb = false;
    // The file's record and the buffer group as they were before.
    uint64_t n64AktPos = 0;
    int8_t sBom = -1;
    int8_t sLinjeslutt = -1;
    LC_BGR Buffer;
    std::vector<std::pair<int32_t, int64_t>> GamlePos;
    std::vector<int32_t> Grupper;
    // Groups deleted inside it, with their entries as they were.
    struct Slettet {
        int32_t nr;
        int16_t antGi;
        int32_t antPkt;
        uint16_t info;
        uint32_t bt;
    };
    std::vector<Slettet> Slettede;
    // Groups whose text in it is their stored record (written from it and
    // not changed since), and, for those changed again since, the record
    // their text in it was written from: once it lands, these are the
    // records the file's text is.
    std::unordered_set<int32_t> FraPosten;
    std::unordered_map<int32_t, LC_TEKSTPOST> Skrevne;
};

namespace {

// The folders of the file's own path that are the base's: a GML document's
// work file lies in a folder of the base's making.
int journalEgne(const LC_FILADM* pFil)
{
    return pFil->ulFilType == LC_FILTYPE_GML ? 1 : 0;
}

// Why a write was refused or is no success when another program changed
// the file: what the base knows of its own bytes in the file, in words.
std::u16string LC_FremmedGrunn(const std::u16string& sti, const UT_JournalFil& j)
{
    const bool navn = (j.Fremmed() & UT_Filvakt::UT_VAKT_NAVN) != 0;
    if (j.SkrevetFoerFremmed())
        return navn ? UT_Fmt(u"%s ble byttet ut eller fjernet av et annet program mens filbasen skrev den; endringen "
                             u"er skrevet i filen som hadde navnet, ikke i en som har det nå, og er ikke lagret\n",
                             sti)
                    : UT_Fmt(u"%s ble endret av et annet program mens filbasen skrev den, eller rett etter; "
                             u"endringen ble skrevet, men filen er nå slik det andre programmet har gjort den, og "
                             u"endringen regnes ikke som lagret\n",
                             sti);
    if (navn && !UT_FinnesStreng(sti))
        return UT_Fmt(u"%s er fjernet av et annet program mens filbasen skrev den; endringen er ikke lagret\n", sti);
    if (navn)
        return UT_Fmt(u"%s er byttet ut av et annet program mens filbasen skrev den; endringen er ikke lagret, og "
                      u"filen ved navnet er det andre programmets\n",
                      sti);
    if (j.EgneIgjen() > 0)
        return UT_Fmt(u"%s er endret av et annet program mens filbasen skrev den; endringen er ikke lagret, men %lld "
                      u"byte av filbasens skriving fra posisjon %lld kan stå i teksten det andre programmet har "
                      u"skrevet\n",
                      sti, static_cast<long long>(j.EgneIgjen()), static_cast<long long>(j.EgneIgjenPos()));
    return UT_Fmt(u"%s er endret av et annet program etter at den ble lest; endringen er ikke lagret, og filen er "
                  u"slik det andre programmet har gjort den\n",
                  sti);
}

// Why a file is made its own before a write, in words: a new name (a
// snapshot's link), or a status moved while it had several.
const char16_t* hvorforEgen(const LC_FILADM* pFil)
{
    return pFil->bFlereNavnStatusFlyttet
               ? u"har flere navn, og statusen er endret av et annet program (tid, rettigheter eller eier), så "
                 u"filbasen kan ikke se hvilke av navnene som er brukerens egne"
               : u"har fått en lenke til fra et annet program (et øyeblikksbilde av en sikkerhetskopi)";
}

} // namespace

void LC_SkrivingSletter::operator()(LC_SKRIVING* s) const noexcept
{
    delete s;
}

CTirbo::Skriving::Skriving(CTirbo& t, LC_FILADM* pFil) : m_t(t), m_pFil(pFil)
{
    m_t.LC_StartSkriving(m_pFil);
}

CTirbo::Skriving::~Skriving()
{
    if (!m_bFerdig)
        m_t.LC_AvbrytSkriving(m_pFil);
}

void CTirbo::Skriving::Fullfor()
{
    m_bFerdig = true;
    m_t.LC_FullforSkriving(m_pFil);
}

std::u16string LC_ByggesSti(std::u16string_view zozo)
{
    return std::u16string(zozo) + u".bygges";
}

CTirbo::Bygging::Bygging(CTirbo& t, LC_FILADM* pFil) : m_t(t), m_pFil(pFil)
{
    if (!m_pFil)
        return;
    // A mark beside the work file, on disk before the first write, says
    // that its text may be cut short: the next opening builds it anew
    // without reading it.
    // It is not flushed: a crash that loses it loses the work file's text
    // too or leaves it unflushed, and an opening takes a work file only
    // with a record of its own that it is on the disk (the index's record
    // written by a close that flushed the text first, or the mark of its
    // changes).
    const std::u16string merke = LC_ByggesSti(m_t.LC_GetZozoNavn(m_pFil));
    const int fd = UT_AapneSidefil(merke, 1, UT_SIDEFIL::Ny, nullptr);
    if (fd >= 0)
        ::close(fd);
    m_pFil->bBygges = true;
}

CTirbo::Bygging::~Bygging()
{
    if (m_pFil)
        m_pFil->bBygges = false;
}

void CTirbo::Bygging::Fullfor()
{
    if (!m_pFil)
        return;
    m_t.LC_SkrivEndrede();
    m_t.LC_LukkDatastrom();
    // The mark goes later: flushing the text now would make the opening wait
    // for the disk, and until a change is written or the index saved, a
    // crash only means the file is built again.
    m_pFil->bByggemerke = true;
}

namespace {

// The work file's text and the files beside it that the next writing of
// its document takes, on the disk: 0 or the error number (a side file
// that is not there is none).
int arbeidsfilPaaDisk(const std::u16string& zozo)
{
    std::vector<std::u16string> filer{zozo};
    for (std::u16string& f : LC_GmlSidefiler(zozo))
        filer.push_back(std::move(f));
    for (const std::u16string& f : filer) {
        int feil = 0;
        const int fd = UT_AapneSidefil(f, 1, UT_SIDEFIL::Les, &feil);
        if (fd < 0) {
            if (&f == &filer.front())
                return feil;
            continue;
        }
        const int e = UT_SynkSteg(fd);
        ::close(fd);
        if (e != 0)
            return e;
    }
    return 0;
}

} // namespace

void CTirbo::LC_FjernByggemerke(LC_FILADM* pFil)
{
    if (!pFil || pFil->ulFilType != LC_FILTYPE_GML)
        return;
    // The text on disk before the index's record says it is current.
    const std::u16string zozo = LC_GetZozoNavn(pFil);
    (void)arbeidsfilPaaDisk(zozo);
    if (!pFil->bByggemerke)
        return;
    UT_FjernSidefil(LC_ByggesSti(zozo), 1);
    pFil->bByggemerke = false;
}

int CTirbo::LC_GjorArbeidsfilVarig(LC_FILADM* pFil, bool* nytt)
{
    if (nytt)
        *nytt = false;
    if (pFil->ulFilType != LC_FILTYPE_GML || pFil->bBygges || pFil->bVarig)
        return 0;
    const std::u16string zozo = LC_GetZozoNavn(pFil);
    if (const int e = arbeidsfilPaaDisk(zozo))
        return e;
    // The build's mark goes first: the flush of the folder below takes its
    // removal to the disk with the mark of the changes.
    const bool byggemerke = pFil->bByggemerke;
    if (byggemerke) {
        UT_FjernSidefil(LC_ByggesSti(zozo), 1);
        pFil->bByggemerke = false;
    }
    LC_ENDRINGSMERKE m;
    UT_FILSTAT arbeid;
    UT_LesFilstat(zozo.c_str(), &arbeid);
    if (LC_LesEndringsmerke(zozo, &m) && LC_SammeTilstand(m.dokument, pFil->GmlLagret) &&
        m.arbeid.dev == arbeid.dev && m.arbeid.ino == arbeid.ino) {
        // A mark of an earlier opening of the same document stays: its
        // serial numbers are in the order the map still names the groups,
        // and each change writes the text's state into it.
        if (byggemerke) {
            if (const int e = UT_SynkMappeSteg(UT_TilPath(zozo).parent_path()))
                return e;
        }
    } else {
        m = LC_ENDRINGSMERKE{};
        m.dokument = pFil->GmlLagret;
        m.arbeid = arbeid;
        m.arbeidFodt = LC_Fodselstid(zozo);
        m.kilde = LC_LesGmlKilde(zozo);
        const std::vector<std::u16string> sidefiler = LC_GmlSidefiler(zozo);
        UT_LesFilstat(sidefiler[LC_GML_KART].c_str(), &m.kart);
        std::vector<int32_t> nr(static_cast<size_t>(std::max(pFil->lMaxSnr + 1, 0)), -1);
        try {
            for (int32_t snr = 0; snr <= pFil->lMaxSnr; ++snr)
                nr[static_cast<size_t>(snr)] = LI_GetSnr(pFil, snr);
        } catch (const CTirboFilFeil&) {
            // The serial numbers' table lost a page (reported): no mark, and
            // so no change.
            return EIO;
        }
        m.snr = LC_SnrRekker(nr);
        if (const int e = LC_SkrivEndringsmerke(zozo, m)) {
            // One that reached its name (its folder not flushed) vouches
            // for no change.
            LC_FjernEndringsmerke(zozo);
            return e;
        }
        if (nytt)
            *nytt = true;
    }
    pFil->bVarig = true;
    return 0;
}

int CTirbo::LC_GjenskapEndringsmerke(LC_FILADM* pFil)
{
    if (pFil->ulFilType != LC_FILTYPE_GML || pFil->bBygges || !pFil->bVarig)
        return 0;
    const std::u16string zozo = LC_GetZozoNavn(pFil);
    // A work file another program changed as well is not vouched for.
    if (UT_FinnesStreng(LC_EndringsmerkeSti(zozo)) || !UT_FinnesStreng(zozo) || !LC_FilErSomKjent(pFil))
        return 0;
    pFil->bVarig = false;
    const int e = LC_GjorArbeidsfilVarig(pFil);
    if (e == 0)
        HL_Logg(UT_Fmt(u"Merket for endringene i %s var fjernet av et annet program; det er laget på nytt, og "
                       u"endringene skrives til dokumentet når det lukkes\n",
                       zozo));
    return e;
}

void CTirbo::LC_StartSkriving(LC_FILADM* pFil)
{
    if (pFil->pSkriving) {
        ++pFil->pSkriving->lDybde;
        return;
    }
    if (m_pBase && m_pBase->pDataEier == pFil)
        LC_LukkDatastrom();
    const std::u16string sti = LC_GetZozoNavn(pFil);
    int feil = 0, gammel = 0;
    std::u16string hva;
    // A work file being built is no one's yet: nothing to keep from others.
    if (!pFil->pVakt && !pFil->bBygges)
        pFil->pVakt = std::make_unique<UT_Filvakt>(-1, UT_TilPath(sti));
    std::unique_ptr<UT_JournalFil> j =
        UT_JournalFil::Start(sti, &feil, journalEgne(pFil), &gammel, &hva, pFil->bBygges ? nullptr : pFil->pVakt.get());
    if (gammel == UT_JOURNAL_LAGT_BORT)
        LC_Error(1092, u"(LB_WGru)", hva);
    else if (!hva.empty())
        HL_Logg(hva);
    if (!j) {
        LC_SjekkFilBorte(pFil, feil);
        Stopp(1006, u"(LO_ReopenSos)", UT_Fmt(u" \"%s\"\n - %s", sti, UT_StrError(feil)));
    }
    if (pFil->bBygges)
        j->SettDirekte();
    std::unique_ptr<LC_SKRIVING, LC_SkrivingSletter> s(new LC_SKRIVING);
    s->pJournal = std::move(j);
    s->lDybde = 1;
    s->n64AktPos = pFil->n64AktPos;
    s->sBom = pFil->sBom;
    s->sLinjeslutt = pFil->sLinjeslutt;
    s->Buffer = m_AktBgr;
    if (m_Jobb.lDybde > 0) {
        // The job holds the outermost level until its portion is written.
        s->bJobb = true;
        s->lDybde = 2;
    }
    pFil->pSkriving = std::move(s);
}

void CTirbo::LC_AvbrytSkriving(LC_FILADM* pFil) noexcept
{
    LC_SKRIVING* s = pFil->pSkriving.get();
    if (!s)
        return;
    s->bAvbrutt = true;
    if (--s->lDybde > 0) {
        if (!s->bJobb || s->lDybde > 1)
            return;
        // A job's portion cannot be written without the write that failed
        // inside it: it goes now, and the job writes no more.
        s->lDybde = 0;
        m_Jobb.bStoppet = true;
        if (s->Grupper.size() > 1)
            HL_Logg(UT_Fmt(u"Skrivingen til %s ble avbrutt; endringene av %d grupper i samme omgang er ikke "
                           u"lagret\n",
                           LC_GetZozoNavn(pFil), static_cast<int>(s->Grupper.size())));
    }
    // Nothing of it reached the file. One another program changed (the
    // write found it so) is not read again here: its groups are not where
    // the base has them.
    std::unique_ptr<LC_SKRIVING, LC_SkrivingSletter> eid = std::move(pFil->pSkriving);
    try {
        if (m_pBase && m_pBase->pDataEier == pFil)
            LC_LukkDatastrom();
        eid->pJournal.reset();
        LC_GjenopprettSkriving(pFil, *eid, !pFil->bEndretUtenfra);
    } catch (...) {
        // What the restoring could not read again is built anew at the next opening.
        pFil->bIdxFeil = true;
    }
}

void CTirbo::LC_FullforSkriving(LC_FILADM* pFil)
{
    LC_SKRIVING* s = pFil->pSkriving.get();
    if (!s)
        return;
    if (--s->lDybde > 0) {
        // A job's portion is written between two of its writes, once it
        // has gathered enough.
        if (!s->bJobb || s->lDybde > 1 || s->pJournal->Omfang() < m_Jobb.nPorsjon)
            return;
        s->lDybde = 0;
    }
    // The stream's last bytes join the write before it is completed.
    if (m_pBase && m_pBase->pDataEier == pFil)
        LC_LukkDatastrom();
    std::unique_ptr<LC_SKRIVING, LC_SkrivingSletter> eid = std::move(pFil->pSkriving);
    UT_JournalFil& j = *eid->pJournal;
    const std::u16string sti = LC_GetZozoNavn(pFil);
    int feil = 0;
    bool nyttMerke = false;
    std::u16string grunn;
    // A work file being built from its document holds no change of the
    // user's: what fails is the reading.
    const char16_t* const ikkeLagret = pFil->bBygges ? u"dokumentet leses ikke" : u"endringen er ikke lagret";
    if (eid->bAvbrutt) {
        feil = EIO;
    } else if (LI_KartFeilet(pFil)) {
        // Places taken from an index table that lost a page are not the
        // file's: writing by them could damage other groups.
        kartFeilMerk(pFil);
        feil = EIO;
        grunn = UT_Fmt(u"Indeksen til %s kunne ikke leses; %s\n", sti, ikkeLagret);
    } else if (const unsigned funn = j.TaFunn(true);
               (funn & UT_Filvakt::UT_VAKT_NAVN) ||
               (pFil->Kjent.storrelse >= 0 && !UT_UendretFil(funn ? j.Naa() : j.StatFor(), pFil->Kjent) &&
                !LC_GodtaStatus(pFil, funn ? j.Naa() : j.StatFor(), eid.get()))) {
        // Another program cut, filled, replaced or rewrote the file, or put
        // another of the same size and time in its place (cp -p, tar x
        // --overwrite, rsync --inplace, an edit whose time touch -r set back:
        // only the status change time tells, and the text): its groups need
        // not be where the base has them nor what it has, and writing there
        // could damage them and the other's change.
        feil = ESTALE;
    } else {
        // A work file made from a document goes to the disk at its first
        // change; a mark another program removed since is made again.
        if (j.Endrer())
            feil = LC_GjenskapEndringsmerke(pFil);
        if (feil == 0 && j.Endrer())
            feil = LC_GjorArbeidsfilVarig(pFil, &nyttMerke);
        // A snapshot's link is left with the bytes it took. One given in the
        // moment of the base's last write, before it read the state that
        // write gave, left no time of its own (the write's moved them after
        // it): while nothing moved since this write began, the count of names
        // tells. A status that moved is looked at before the first byte, its
        // text too.
        if (feil == 0 && j.Endrer() && pFil->ulFilType == LC_FILTYPE_ZOZO && j.Lenker() > pFil->n64LenkerLest &&
            j.SomVedStart())
            pFil->bNyLenke = true;
        // A file that moved since the write began is copied once the
        // write's first look has found its text to be the base's.
        if (feil == 0 && j.Endrer() && (feil = LC_GjorFilenEgen(pFil, j, grunn)) == EAGAIN)
            feil = 0;
        // Changed since the write began (ESTALE): nothing is written; a
        // status that moved meanwhile is looked at as above, and a link it
        // brought is left as the write's own is.
        // The mark of a work file's changes follows its text at every
        // change, so that a text another program put in its place is never
        // taken.
        UT_EtterSkriving merk;
        if (pFil->bVarig)
            merk = [&sti](const UT_FILSTAT& ny) { return LC_MerkArbeidsfil(sti, ny); };
        int egenFeil = 0;
        if (feil == 0)
            feil = j.Fullfor(m_bJournal, merk, [&](const UT_FILSTAT& naa) {
                if (!LC_GodtaStatus(pFil, naa, eid.get()))
                    return false;
                // Moved again while it was copied: the write's next look
                // finds it so, and looks at the text again.
                if ((egenFeil = LC_GjorFilenEgen(pFil, j, grunn)) == EAGAIN)
                    egenFeil = 0;
                return egenFeil == 0;
            });
        if (feil == ESTALE && egenFeil != 0)
            feil = egenFeil;
    }
    if (feil == ESTALE) {
        pFil->bEndretUtenfra = true;
        grunn = LC_FremmedGrunn(sti, j);
    }
    if (feil == 0) {
        pFil->Kjent = j.Stat();
        LC_TekstposterSkrevet(pFil, *eid);
        return;
    }
    if (nyttMerke) {
        // The first change did not go in: the work file holds none.
        LC_FjernEndringsmerke(sti);
        pFil->bVarig = false;
    }
    if (eid->bJobb)
        m_Jobb.bStoppet = true;
    if (grunn.empty())
        grunn = UT_Fmt(u"Skriving til %s feilet (%s); %s\n", sti, UT_StrError(feil),
                       pFil->bBygges ? ikkeLagret : u"filen er som før, endringen er ikke lagret");
    bool igjen = j.Igjen();
    // Given back its old bytes, the file is again what the base knows.
    const UT_FILSTAT etter = j.Stat();
    eid->pJournal.reset();
    if (igjen) {
        // The file could not be given its old bytes at once: once more, and
        // else the journal left beside it does so at the next opening (until
        // then nothing is written into the file and its index is not saved).
        std::u16string hva;
        int f = 0;
        const int r = UT_SpillAvJournal(sti, &hva, &f, journalEgne(pFil));
        igjen = r < 0 || r == UT_JOURNAL_LAGT_BORT;
        if (r == UT_JOURNAL_LAGT_BORT) {
            pFil->bEndretUtenfra = true;
            grunn = UT_Fmt(u"Skriving til %s feilet (%s), og filen kunne ikke settes tilbake; %s\n", sti,
                           UT_StrError(feil), hva);
        } else if (igjen) {
            pFil->bEndretUtenfra = true;
            grunn = UT_Fmt(u"Skriving til %s feilet (%s), og filen kunne ikke settes tilbake; journalen %s "
                           u"spilles av ved neste åpning\n",
                           sti, UT_StrError(feil), UT_JournalSti(sti));
        } else {
            UT_LesFilstat(sti.c_str(), &pFil->Kjent);
        }
    } else if (feil != ESTALE) {
        pFil->Kjent = etter;
    }
    // Given back its old bytes the text has another state: its mark knows it.
    if (pFil->bVarig && !igjen && feil != ESTALE && pFil->Kjent.storrelse >= 0)
        (void)LC_MerkArbeidsfil(sti, pFil->Kjent);
    HL_Logg(grunn);
    const int64_t pos = static_cast<int64_t>(pFil->n64AktPos);
    // A file changed elsewhere, or torn until its journal is played back,
    // is not read again here: its groups are not where the base has them.
    LC_GjenopprettSkriving(pFil, *eid, !igjen && feil != ESTALE && !pFil->bKartFeil);
    // The reason goes with the message, so that the user is told why, not
    // only where.
    if (grunn.ends_with(u'\n'))
        grunn.pop_back();
    Stopp(1092, u"(LB_WGru)",
          UT_Fmt(u" %s (%s, Posisjon:%lld, Se log-fil for detaljert beskrivelse)", grunn, sti,
                 static_cast<long long>(pos)));
}

void CTirbo::LC_GjenopprettSkriving(LC_FILADM* pFil, LC_SKRIVING& s, bool lesIgjen)
{
    if (m_pBase && m_pBase->pDataEier == pFil)
        LC_LukkDatastrom();
    if (m_SkylderSlutt.pFil == pFil)
        m_SkylderSlutt = {};
    pFil->n64AktPos = s.n64AktPos;
    pFil->sBom = s.sBom;
    pFil->sLinjeslutt = s.sLinjeslutt;
    if (!pFil->pIdx)
        return;
    for (auto it = s.GamlePos.rbegin(); it != s.GamlePos.rend(); ++it)
        if (it->first >= 0 && it->first < pFil->lAntGr)
            LI_GetGrt(pFil, it->first)->n64SosPos = it->second;
    // A deleted group is again what its text says.
    for (auto it = s.Slettede.rbegin(); it != s.Slettede.rend(); ++it) {
        if (it->nr < 0 || it->nr >= pFil->lAntGr)
            continue;
        LC_GRTAB_LINJE* g = LI_GetGrt(pFil, it->nr);
        g->sAntGi = it->antGi;
        g->lAntPkt = it->antPkt;
        g->usInfo = it->info;
        LI_PutBt(pFil, it->nr, it->bt);
    }
    std::sort(s.Grupper.begin(), s.Grupper.end());
    s.Grupper.erase(std::unique(s.Grupper.begin(), s.Grupper.end()), s.Grupper.end());
    m_sEndret = 0;
    for (const int32_t nr : s.Grupper) {
        if (nr < 0 || nr >= pFil->lAntGr)
            continue;
        LI_ClrBtNr(pFil, nr, 0);
        LC_GRTAB_LINJE* g = LI_GetGrt(pFil, nr);
        if (g->sAntGi == 0 || (!lesIgjen && pFil->bKartFeil))
            continue;
        // Its text is not read again (another program's is there): the
        // record the text was when the base read it is put back, so that
        // the refused change is nowhere in the base.
        if (!lesIgjen && g->n64SosPos >= 0) {
            LesFraTekstposten(pFil, nr);
            continue;
        }
        // The serial number the failed write gave the group goes with it.
        if (LesPost(LC_BGR{pFil, nr}, true) >= 0) {
            const int32_t snr = LC_GetSn();
            if (snr >= 0 && LI_GetSnr(pFil, snr) == nr)
                LS_PutSnGr(pFil, -1, snr);
        }
        if (g->n64SosPos < 0) {
            // Never in the file: the group is not there.
            g->sAntGi = 0;
            g->lAntPkt = 0;
            g->usInfo |= GI_SLETTA;
            LI_FjernGeo(pFil, LI_GetGeo(pFil, nr));
            LI_PutBt(pFil, nr, 0);
            continue;
        }
        LesFraTeksten(pFil, nr);
    }
    LC_LukkDatastrom();
    m_sEndret = 0;
    const LC_BGR b = s.Buffer;
    if (b.pFil && b.lNr >= 0 && !b.pFil->bKartFeil && LesPost(b, true) >= 0)
        return;
    LC_TomBuffer();
}

void CTirbo::LesFraTeksten(LC_FILADM* pFil, int32_t nr)
{
    pFil->pIdx->Tekstposter.erase(nr);
    LC_SettBufferGruppe(pFil, nr);
    const LC_GRTAB_LINJE* g = m_pAktGrt;
    int64_t neste = 0;
    LB_RGru(pFil, g->n64SosPos, &neste);
    if (m_bLestGavloFlagg)
        LC_SetGavloFlagg(LC_FLAGG_LEST);
    PostFraTeksten();
}

void CTirbo::PostFraTeksten()
{
    LC_SkrivRbGruppe();
    LS_PutSn();
    LI_OppdaterGeo();
    if (m_pAktGrt->sGrNavn == L_FLATE || m_pAktGrt->sGrNavn == L_MULTIFLATE)
        LI_OppdaterFlateGeo();
}

bool CTirbo::LesFraTekstposten(LC_FILADM* pFil, int32_t nr)
{
    auto& poster = pFil->pIdx->Tekstposter;
    auto it = poster.find(nr);
    if (it == poster.end() || (it->second.post.empty() && it->second.lest.empty()))
        return false;
    const LC_TEKSTPOST tp = std::move(it->second);
    poster.erase(it);
    const std::vector<uint8_t>& post = tp.post.empty() ? tp.lest : tp.post;
    LC_SettBufferGruppe(pFil, nr);
    LC_GRTAB_LINJE* g = m_pAktGrt;
    LC_KopierGrtInnhold(tp.grt, *g);
    LI_TolkRbPost(post.data(), pFil->ulFilType, m_pGi.get(), g->ulAntTegnGi, m_pOst.get(), m_pNord.get(),
                  m_pPunkt.get(), g->lAntPkt, m_pPi.get(), g->lAntTegnPi);
    ByggGiStart();
    PostFraTeksten();
    m_sEndret = 0;
    return true;
}

void CTirbo::LC_NoterSlettet(LC_FILADM* pFil, int32_t nr)
{
    LC_SKRIVING* s = pFil->pSkriving.get();
    if (!s) {
        // Blanked in the file: none of its text is left to look at.
        if (pFil->pIdx)
            pFil->pIdx->Tekstposter.erase(nr);
        return;
    }
    const LC_GRTAB_LINJE* g = LI_GetGrt(pFil, nr);
    s->Slettede.push_back({nr, g->sAntGi, g->lAntPkt, g->usInfo, LI_GetBt(pFil, nr)});
    s->Grupper.push_back(nr);
}

void CTirbo::LC_FullforJobbdel(LC_FILADM* pFil)
{
    const LC_SKRIVING* s = pFil->pSkriving.get();
    if (s && s->bJobb && s->lDybde == 1)
        LC_FullforSkriving(pFil);
}

void CTirbo::LC_AvsluttJobbSkriving(bool fullfor)
{
    if (m_Jobb.lDybde <= 0 || --m_Jobb.lDybde > 0)
        return;
    std::exception_ptr forste;
    for (LC_FILADM* f = m_pBase ? m_pBase->pForsteFil : nullptr; f; f = f->pNesteFil) {
        const LC_SKRIVING* s = f->pSkriving.get();
        if (!s || !s->bJobb || s->lDybde != 1)
            continue;
        if (fullfor && !forste && !m_Jobb.bStoppet) {
            try {
                LC_FullforSkriving(f);
            } catch (...) {
                forste = std::current_exception();
            }
        } else {
            LC_AvbrytSkriving(f);
        }
    }
    m_Jobb.bStoppet = false;
    if (forste)
        std::rethrow_exception(forste);
}

void CTirbo::LC_SjekkJobbStoppet(std::u16string_view etikett)
{
    if (m_Jobb.lDybde <= 0 || !m_Jobb.bStoppet)
        return;
    // The change is dropped: the buffer shows the group as it is stored.
    const LC_BGR b = m_AktBgr;
    ForkastEndringer();
    if (b.pFil && b.lNr >= 0)
        LesPost(b, true);
    throw CTirboFilFeil(1092, UT_TilUtf8(UT_Fmt(u"%s: en skriving i jobben feilet, den skriver ikke mer",
                                                    etikett)));
}

CTirboJobbSkriving::CTirboJobbSkriving(CTirbo& tirbo) : m_tirbo(tirbo), m_nUnntak(std::uncaught_exceptions())
{
    ++m_tirbo.m_Jobb.lDybde;
}

CTirboJobbSkriving::~CTirboJobbSkriving()
{
    if (m_bFerdig)
        return;
    m_bFerdig = true;
    try {
        m_tirbo.LC_AvsluttJobbSkriving(std::uncaught_exceptions() <= m_nUnntak);
    } catch (const std::exception&) {
        // Reported where it failed.
    }
}

void CTirboJobbSkriving::Fullfor()
{
    if (m_bFerdig)
        return;
    m_bFerdig = true;
    m_tirbo.LC_AvsluttJobbSkriving(true);
}

FILE* CTirbo::LC_SkrivingStrom(LC_FILADM* pFil)
{
    return pFil->pSkriving ? pFil->pSkriving->pJournal->Strom() : nullptr;
}

void CTirbo::LC_SettSosPos(LC_FILADM* pFil, int32_t nr, int64_t pos)
{
    LC_GRTAB_LINJE* g = LI_GetGrt(pFil, nr);
    if (LC_SKRIVING* s = pFil->pSkriving.get())
        s->GamlePos.emplace_back(nr, g->n64SosPos);
    g->n64SosPos = pos;
}

void CTirbo::LC_NoterSkrevet(LC_FILADM* pFil, int32_t nr, bool naa)
{
    LC_SKRIVING* s = pFil->pSkriving.get();
    if (!s)
        return;
    s->Grupper.push_back(nr);
    if (naa) {
        s->FraPosten.insert(nr);
        s->Skrevne.erase(nr);
    }
}

void CTirbo::HuskTekstpost(LC_FILADM* pFil)
{
    const int32_t nr = m_AktBgr.lNr;
    const LC_GRTAB_LINJE& lagret = m_GrtLagret;
    if (pFil->ulFilType > LC_FILTYPE_GML || !pFil->pIdx || nr < 0 || lagret.n64SosPos < 0 || lagret.n64RbPos < 0 ||
        lagret.sAntGi <= 0)
        return;
    LI_TABELLER& tab = *pFil->pIdx;
    // Written from this record in the write in progress: its text once the
    // write lands.
    if (LC_SKRIVING* s = pFil->pSkriving.get(); s && s->FraPosten.erase(nr)) {
        s->Skrevne.insert_or_assign(nr, LC_TEKSTPOST{lagret, LI_KopierRbPost(pFil, lagret), {}});
        return;
    }
    // Ahead of its text already: the text's record is kept, or (waiting
    // since before a reopen) not known.
    const size_t i = static_cast<size_t>(nr);
    if (tab.Tekstposter.contains(nr) || (i < tab.Bt.size() && (tab.Bt[i] & 1u)))
        return;
    LC_TEKSTPOST tp{lagret, {}, {}};
    // A record a reopen took and no one has found to be its text's (the
    // buffer group read from the text): kept only once it is, else the
    // text is not known.
    if (i < tab.Uprovd.size() && tab.Uprovd[i]) {
        bool lik = false;
        try {
            lik = LB_PostErTekstens(pFil);
        } catch (const CTirboFilFeil&) {
            // Reported: not this text's.
        }
        if (!lik) {
            tp.lest = LI_KopierRbPost(pFil, lagret);
            tab.Tekstposter.emplace(nr, std::move(tp));
            return;
        }
        tab.Uprovd[i] = false;
    }
    tp.post = LI_KopierRbPost(pFil, lagret);
    tab.Tekstposter.emplace(nr, std::move(tp));
}

void CTirbo::LC_TekstposterSkrevet(LC_FILADM* pFil, LC_SKRIVING& s)
{
    if (!pFil->pIdx)
        return;
    auto& tp = pFil->pIdx->Tekstposter;
    if (tp.empty() && s.Skrevne.empty())
        return;
    for (const int32_t nr : s.Grupper) {
        if (s.FraPosten.contains(nr))
            tp.erase(nr);
        else if (auto skrevet = s.Skrevne.extract(nr))
            tp.insert_or_assign(nr, std::move(skrevet.mapped()));
    }
    for (const LC_SKRIVING::Slettet& d : s.Slettede)
        tp.erase(d.nr);
}

CTirbo::TekstFoer CTirbo::LC_TekstFoerSkriving(LC_FILADM* pFil, const LC_SKRIVING* s)
{
    TekstFoer t;
    t.slutt = static_cast<int64_t>(pFil->n64AktPos);
    if (!s)
        return t;
    t.journal = s->pJournal.get();
    t.slutt = static_cast<int64_t>(s->n64AktPos);
    // The first place noted is the one the file has.
    for (const auto& [nr, pos] : s->GamlePos)
        t.pos.try_emplace(nr, pos);
    for (const LC_SKRIVING::Slettet& d : s->Slettede) {
        if (d.nr < 0 || d.nr >= pFil->lAntGr || t.slettet.contains(d.nr))
            continue;
        LC_GRTAB_LINJE g = *LI_GetGrt(pFil, d.nr);
        g.sAntGi = d.antGi;
        g.lAntPkt = d.antPkt;
        g.usInfo = d.info;
        t.slettet.emplace(d.nr, g);
    }
    return t;
}

int64_t CTirbo::LC_DataLengde(LC_FILADM* pFil)
{
    if (LC_SKRIVING* s = pFil->pSkriving.get()) {
        if (m_pBase && m_pBase->pDataEier == pFil && m_pBase->Data)
            std::fflush(m_pBase->Data.get());
        return s->pJournal->Lengde();
    }
    int64_t storrelse = -1;
    UT_FilStorrelse64(LC_GetZozoNavn(pFil), &storrelse);
    return storrelse;
}

int CTirbo::LC_SettDataLengde(LC_FILADM* pFil, int64_t lengde)
{
    if (LC_SKRIVING* s = pFil->pSkriving.get()) {
        if (m_pBase && m_pBase->pDataEier == pFil)
            LC_LukkDatastrom();
        s->pJournal->SettLengde(lengde);
        return 0;
    }
    return UT_SetPathSize_i64(LC_GetZozoNavn(pFil), lengde);
}

bool CTirbo::LC_FilErSomKjent(LC_FILADM* pFil, UT_FILSTAT* naa)
{
    UT_FILSTAT stat;
    UT_FILSTAT& s = naa ? *naa : stat;
    UT_LesFilstat(LC_GetZozoNavn(pFil), &s);
    if (pFil->bEndretUtenfra)
        return false;
    if (pFil->Kjent.storrelse < 0)
        return true;
    if (UT_UendretFil(s, pFil->Kjent))
        return true;
    // Its status alone moved (its times too): the next write looks at the
    // text.
    if (!UT_SammeFilOgLengde(s, pFil->Kjent))
        pFil->bEndretUtenfra = true;
    return false;
}

bool CTirbo::LC_GodtaStatus(LC_FILADM* pFil, const UT_FILSTAT& naa, LC_SKRIVING* s)
{
    if (!s)
        s = pFil->pSkriving.get();
    // A file whose name leads to another now, or that has no name, keeps
    // what the base writes in a file no one sees: never taken.
    if (pFil->bEndretUtenfra || pFil->Kjent.storrelse < 0 || naa.storrelse < 0 ||
        !UT_SammeFilOgLengde(naa, pFil->Kjent) || LI_KartFeilet(pFil) ||
        !UT_NavnetLederTil(UT_TilPath(LC_GetZozoNavn(pFil)), naa.dev, naa.ino)) {
        pFil->bEndretUtenfra = true;
        return false;
    }
    // A touch, a chmod, a chown or a new link (a backup's cp -al or rsync
    // --link-dest) moves the file's times as a copy over it or an edit in
    // place does: the text tells them apart, once.
    bool lik = false;
    try {
        lik = LB_TekstErPostenes(pFil, s);
    } catch (const CTirboFilFeil&) {
        // A record the index could not give (reported): not the base's.
    }
    if (!lik) {
        pFil->bEndretUtenfra = true;
        return false;
    }
    pFil->Kjent = naa;
    // The write in progress began over the same bytes.
    if (s)
        s->pJournal->GodtaStatus(naa);
    // A link another program gave the file since the base read it is a
    // snapshot's (a backup's cp -al or rsync --link-dest), whatever names it
    // had: the base's next write would change what the snapshot took.
    uint64_t lenker = 0;
    if (s) {
        lenker = s->pJournal->Lenker();
    } else if (struct stat st {}; ::stat(UT_TilPath(LC_GetZozoNavn(pFil)).c_str(), &st) == 0) {
        lenker = static_cast<uint64_t>(st.st_nlink);
    }
    // Names of its own that went leave the others its own. Of several, one
    // may have gone and another come (a snapshot rotated), which the count
    // does not show: only the name the base opened stays its own.
    const uint64_t foer = pFil->n64LenkerLest;
    if (lenker > 1 && pFil->n64LenkerLest > 1)
        pFil->n64LenkerLest = 1;
    else if (lenker > 0 && lenker < pFil->n64LenkerLest)
        pFil->n64LenkerLest = lenker;
    pFil->bNyLenke = pFil->ulFilType == LC_FILTYPE_ZOZO && lenker > pFil->n64LenkerLest;
    pFil->bFlereNavnStatusFlyttet = pFil->bNyLenke && lenker <= foer;
    HL_Logg(UT_Fmt(u"Statusen til %s er endret av et annet program (tid, rettigheter, eier eller lenker); teksten er "
                   u"den filbasen har, og skrivingen går videre\n",
                   LC_GetZozoNavn(pFil)));
    return true;
}

void CTirbo::LC_SjekkFilBorte(LC_FILADM* pFil, int feil)
{
    // A file the base held that is no longer at its name was removed or
    // moved away by another program: told as that, and the base writes it
    // no more; it is no damaged or missing file of the user's.
    if (feil != ENOENT || pFil->Kjent.storrelse < 0)
        return;
    pFil->bEndretUtenfra = true;
    const std::u16string sti = LC_GetZozoNavn(pFil);
    Stopp(1092, u"(LB_WGru)",
          UT_Fmt(u" %s er fjernet eller flyttet av et annet program mens filbasen hadde den åpen; det som ikke alt "
                 u"var skrevet, er ikke lagret (%s)",
                 sti, sti));
}

int CTirbo::LC_GjorFilenEgen(LC_FILADM* pFil, UT_JournalFil& j, std::u16string& grunn)
{
    if (!pFil->bNyLenke)
        return 0;
    const std::u16string sti = LC_GetZozoNavn(pFil);
    // The other names went meanwhile: nothing is left to keep apart.
    if (j.Lenker() <= pFil->n64LenkerLest) {
        pFil->bNyLenke = false;
        return 0;
    }
    if (const int feil = j.GjorFilenEgen()) {
        // ESTALE: another program put a file at the name; the caller says so.
        // EAGAIN: it changed the file meanwhile, which the write looks at.
        if (feil != ESTALE && feil != EAGAIN)
            grunn = UT_Fmt(u"%s %s, og filen kunne ikke gjøres til sin egen før skrivingen (%s); filen og navnene "
                           u"er som før, endringen er ikke lagret\n",
                           sti, hvorforEgen(pFil), UT_StrError(feil));
        return feil;
    }
    pFil->Kjent = j.StatFor();
    pFil->bNyLenke = false;
    // The copy's one name is the file's own from now on, in later sessions too.
    pFil->n64LenkerLest = 1;
    LI_NoterLenker(pFil);
    HL_Logg(UT_Fmt(u"%s %s; filen er gjort til sin egen under navnet den ble åpnet med før skrivingen, og de andre "
                   u"navnene har filen slik den var\n",
                   sti, hvorforEgen(pFil)));
    pFil->bFlereNavnStatusFlyttet = false;
    return 0;
}
