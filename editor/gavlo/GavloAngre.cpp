/*
 * Gives the server locks of an extract back by sending unlock actions, one single transaction per
 * archive, in one complex transaction. UndoGavloData first goes through Gavlo_LoggPaaUttrekk,
 * which leaves the task active and fills in the user and portal identity that the update is sent
 * with. It then gathers lock keys, first for the archives named in the data files and then from
 * the maps kept in memory, and sends them together. A failure along the way stores its reason with
 * Gavlo_SettAarsak, and the closing message picks it up through Gavlo_SisteAarsakLinje.
 */
#include "GavloAngre.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <set>

#include "CKlokke.h"
#include "CTirbo.h"
#include "CZsAccess.h"
#include "ClientProgressInfo.h"
#include "GavloFlagg.h"
#include "GavloHent.h"
#include "GavloOppgaver.h"
#include "GavloRapport.h"
#include "GavloStatus.h"
#include "GavloTilgang.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "Uttrekksmappe.h"
#include "Versjon.h"
#include "ZdcNameObject.h"
#include "ZdiActionSequence.h"
#include "ZdiFeatureAction.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"
#include "ZqServerName.h"

namespace fs = std::filesystem;

namespace {

// The status dialog's "Avbryt" reaches the request under way.
class AngreCallBack final : public ClientProgressInfo {
public:
    ZaKindOfProgressAction SetRequestProgressState(std::string, ZaKindOfProgress) override
    {
        // Reads the same cancel flag that UndoGavloData clears at its start, so a cancel takes
        // effect at the next progress call rather than at once.
        return Gavlo_AvbruddSatt() ? ZaKindOfProgressAction::Abort : ZaKindOfProgressAction::Continue;
    }
    bool SetTransactionFinished(ZdiSingleTransaction*) override { return Gavlo_AvbruddSatt(); }
};

} // namespace

void Gavlo_LeggTilOpplaasing(ZdiComplexTransaction& k, const std::string& arkiv, int64_t nokkel)
{
    // Nothing is deleted here: the action goes into the sequence, the sequence into the
    // transaction and the transaction into k, which UndoGavloData releases as a whole with
    // FrigiTransaksjoner. Zero keys and repeated archives are not caught here, so the caller must
    // filter them out.
    auto* seq = new ZdiActionSequence();
    auto* unlock = new ZdiUnlock();
    unlock->setUnlockKey(nokkel);
    seq->addAction(unlock);
    auto* s = new ZdiSingleTransaction();
    s->setArchiveName(arkiv);
    s->setActionSequence(seq);
    k.addSingleTransaction(s);
}

std::u16string Gavlo_PortalMedId(std::u16string_view portalId)
{
    CZsAccess* a = Gavlo_Tilgang();
    if (!a || portalId.empty())
        return {};
    // Starts at 0, so when the count fails and leaves it untouched the loop does not run and the
    // result is empty.
    int antall = 0;
    if (ZdiErrorResult* e = a->getNumPortals(&antall))
        delete e;
    for (int i = 0; i < antall; ++i) {
        ZdcNameObject* p = nullptr;
        if (ZdiErrorResult* e = a->getPortal(i, &p))
            delete e;
        // Takes over the name object, so it is freed in each round and also on the return inside
        // the loop, after the returned text has been built from it.
        std::unique_ptr<ZdcNameObject> eid(p);
        if (p && Gavlo_Tekst(ZqServerName::GetServerUuid(p->getServerName())) == portalId)
            return Gavlo_Tekst(p->getServerName());
    }
    return {};
}

bool Gavlo_LoggPaaUttrekk(const fs::path& mappe, std::FILE* logg, GavloBruker& bruker, std::u16string_view tittel,
                          std::u16string_view etikett)
{
    // Without a readable user file both fields start empty. The user name is then filled in from
    // Gavlo_Brukernavn, while the portal identity stays empty and leads to the branch below.
    bruker = Gavlo_LesBruker(mappe).value_or(GavloBruker{});
    if (bruker.bruker.empty())
        bruker.bruker = Gavlo_Brukernavn();

    // The extract's portal, whatever the editor is logged on to now.
    std::u16string portal = Gavlo_PortalMedId(bruker.portalId);
    if (portal.empty()) {
        // An empty result means that the current lists do not have the portal, or that no identity
        // is stored. The old logon is dropped and the portal lists are read again before the
        // second search.
        LoggAvGavlo();
        if (!LesPortalerFraNavnetjenere(mappe.parent_path(), nullptr))
            return false;
        // With no stored identity there is nothing to search for, so the portal of the logon data
        // is used instead.
        portal = bruker.portalId.empty() ? Gavlo_Innlogging().portalnavn : Gavlo_PortalMedId(bruker.portalId);
        if (portal.empty()) {
            HL_ModulMelding(u"GAVLO", 27, etikett, bruker.portalId);
            return false;
        }
    }
    if (!LoggPaaGavloCPP(portal, bruker.bruker))
        return false;
    const GavloInnlogging inn = Gavlo_Innlogging();
    // The user file can be edited: only the user who holds the locks, as
    // logged on, may use them. The next try logs on anew, as that user.
    if (inn.bruker != bruker.bruker) {
        const std::u16string grunn = u"Uttrekket er hentet av \"" + bruker.bruker + u"\", men innlogget bruker er \"" +
                                     inn.bruker + u"\". Låsene kan ikke frigis.";
        // Stored without the advice to try again, since the undo's closing line repeats the
        // reason; only the box carries the advice.
        Gavlo_SettAarsak(grunn);
        plat::notify({plat::NotifyKind::Error, std::u16string(tittel),
                      grunn + u"\nPrøv igjen og logg på som \"" + bruker.bruker + u"\".", plat::NotifyButtons::Ok,
                      plat::NotifyAnswer::Ok});
        return false;
    }
    // The task file names the task; its access codes come from the portal.
    if (!Gavlo_LesOppgave(mappe, logg) || !Gavlo_HentOppgavePaaNytt()) {
        // Either step can fail with a task already read, so the active task is cleared to keep
        // later calls from using it.
        SlettAktivOppgave();
        return false;
    }
    return true;
}

bool UndoGavloData(const fs::path& mappe, std::FILE* logg, const std::map<std::u16string, int64_t>& minneNokler,
                   const std::map<std::u16string, std::string>& minneArkiver)
{
    GavloOperasjon op(u"Angre uttrekk");
    if (!op.ok())
        return false;
    // A cancel left over from an earlier operation would otherwise abort this request at its first
    // progress call.
    Gavlo_SettAvbrudd(false);
    GavloBruker bruker;
    // Refused before anything is sent: the status dialog says why, as it
    // does for a refusal by the server.
    if (!Gavlo_LoggPaaUttrekk(mappe, logg, bruker, u"Angre uttrekk", u"(UndoGavloData)")) {
        const std::u16string slutt = u"Angring avbrutt på grunn av feil." + Gavlo_SisteAarsakLinje();
        Gavlo_Melding(slutt);
        // The extract's log says why too.
        if (logg)
            UT_SkrivLinje(logg, slutt);
        return false;
    }
    const GavloInnlogging inn = Gavlo_Innlogging();

    int api = 0;
    std::string versjon;
    Gavlo_Tilgang()->getVersion(&api, versjon);
    UT_SkrivLinje(logg, u"ZOZO-Skimra " + HentVersjonstekst());
    UT_SkrivLinje(logg, UT_Fmt(u"Molvin Map Server v. %s med klient-API v. %d\r\n", Gavlo_Tekst(versjon), api));
    const std::u16string kilde = inn.portalnavn;
    // Keeps the part before the first backslash: "Nord\Plan" gives "Nord". Without a backslash the
    // whole name is kept, since substr accepts npos as a length.
    UT_SkrivLinje(logg, u"Portal:  " + kilde.substr(0, kilde.find_first_of(u"\\")));
    UT_SkrivLinje(logg, u"Oppgave:  " + HentOppgaveDel(kilde));
    UT_SkrivLinje(logg, u"Start:  " + Gavlo_Tidstekst("%Y-%m-%d %H:%M:%S"));
    UT_SkrivLinje(logg, u"");
    CKlokke klokke;
    klokke.Start();
    Gavlo_Melding(u"Start angre uttrekk");
    UT_SkrivLinje(logg, klokke.Tekst(u"Start angre uttrekk"));

    bool feilet = false;
    auto* k = new ZdiComplexTransaction();
    // Display names that already have an unlock action. Both loops below share it, so an archive
    // found in several files, or both in a file and in memory, is unlocked once.
    std::set<std::u16string> sendt;
    const std::vector<fs::path> filer = Gavlo_SosFiler(mappe);
    CTirbo base;
    for (const fs::path& fil : filer) {
        int16_t pos = 0;
        const char16_t* verdi = base.HO_GetVal(fil.u16string(), u"..GAVLO-LAG", &pos);
        // The value is compared with its quotes on, as the header holds it. A file without the
        // header line or with the value "0" has no archive to unlock.
        if (!verdi || std::u16string_view(verdi) == u"\"0\"")
            continue;
        std::string arkiv;
        if (!FinnArkivnavn(verdi, &arkiv)) {
            HL_Melding(99, u"(UndoGavloData)", fil.filename().u16string());
            // The loop goes on so that every unreadable name is reported, but the flag keeps the
            // whole transaction from being sent.
            feilet = true;
            continue;
        }
        const std::u16string vis = Gavlo_Arkivnavn(u"", arkiv);
        int64_t nokkel = 0;
        // The error object is dropped because the key itself tells the outcome: it stays 0 when
        // none was read, and the key in memory is tried next.
        delete Gavlo_LesLaasenokkel(logg, mappe, vis, &nokkel);
        if (nokkel == 0)
            if (const auto m = minneNokler.find(vis); m != minneNokler.end())
                nokkel = m->second;
        // The zero test must come first. Inserting before it would mark an archive as sent
        // although it got no unlock action.
        if (nokkel == 0 || !sendt.insert(vis).second)
            continue;
        UT_SkrivLinje(logg, klokke.Tekst(UT_Fmt(u"Nøkkel(%s): %lld", vis, static_cast<long long>(nokkel))));
        Gavlo_LeggTilOpplaasing(*k, arkiv, nokkel);
    }
    // Keys a failed fetch could not store, of archives that got no file.
    for (const auto& [vis, nokkel] : minneNokler) {
        // The key alone is not enough: the action needs the archive's server name, so a key
        // without an entry in minneArkiver is passed over.
        const auto a = minneArkiver.find(vis);
        if (sendt.contains(vis) || a == minneArkiver.end() || nokkel == 0)
            continue;
        sendt.insert(vis);
        UT_SkrivLinje(logg, klokke.Tekst(UT_Fmt(u"Nøkkel(%s): %lld", vis, static_cast<long long>(nokkel))));
        Gavlo_LeggTilOpplaasing(*k, a->second, nokkel);
    }

    // With no keys at all nothing is sent, feilet stays false and the undo ends as a success.
    if (!feilet && k->numSingleTransactions() > 0) {
        AngreCallBack tilbake;
        ZdiErrorResult* e = Gavlo_Tilgang()->globalGeodataSetUpdate(Gavlo_AktivOppgave(), k, &tilbake,
                                                                     Gavlo_8bit(bruker.portalId),
                                                                     Gavlo_8bit(bruker.bruker), true, false, false);
        if (e) {
            // The result says only that the update failed; the archives'
            // answers tell a lost connection.
            std::u16string aarsak = Gavlo_AarsakFraFeil(e);
            for (int i = 0; aarsak.empty() && i < k->numSingleTransactions(); ++i)
                if (const ZdiSingleTransaction* s = k->getSingleTransaction(static_cast<uint32_t>(i)))
                    aarsak = Gavlo_AarsakFraKonflikter(s->getConflictSet());
            Gavlo_SettAarsak(aarsak);
            Gavlo_LoggFeilresultat(logg, e, u"Feilmelding i errorResult etter globalGeodataSetUpdate!", aarsak);
            // A lost connection brought no message from the server: the
            // window and the last box name it, as after a fetch.
            if (!Gavlo_AarsakErForbindelse(aarsak))
                Gavlo_VisServerfeil(e, u"Feilmelding i errorResult etter globalGeodataSetUpdate!");
            Gavlo_LoggKonflikter(logg, e->getConflictSet(), u"*****");
            std::fflush(logg);
            Gavlo_VisKonflikter(e->getConflictSet());
            feilet = true;
        }
        // Runs after a successful update too, since an archive can carry conflicts without an
        // error result. They are then logged without a box, and only a cancelled archive turns the
        // outcome into a failure.
        for (int i = 0; i < k->numSingleTransactions(); ++i) {
            const ZdiSingleTransaction* s = k->getSingleTransaction(static_cast<uint32_t>(i));
            if (!s || !s->getConflictSet())
                continue;
            Gavlo_LoggKonflikter(logg, s->getConflictSet(), Gavlo_Arkivnavn(u"", s->getArchiveName()));
            std::fflush(logg);
            if (e)
                Gavlo_VisKonflikter(s->getConflictSet());
            if (Gavlo_ErAvbrutt(s->getConflictSet())) {
                Gavlo_SettAarsak(Gavlo_AarsakFraKonflikter(s->getConflictSet()));
                feilet = true;
            }
        }
        delete e;
    }
    // Must wait until here, because the loops above read the archives' answers out of k.
    FrigiTransaksjoner(k);
    SlettAktivOppgave();
    const std::u16string slutt =
        feilet ? u"Angring avbrutt på grunn av feil." + Gavlo_SisteAarsakLinje() : std::u16string(u"Angring ferdig - OK.");
    Gavlo_Melding(slutt);
    UT_SkrivLinje(logg, klokke.Tekst(slutt));
    return !feilet;
}
