/*
 * Finds the extracts below a root folder and decides what the list may show and do with each. The
 * record in an extract's folder drives it all: its state, transfer status and write-back status
 * select the picture, the enabled buttons and the reasons for refusing undo or delete. Undo and
 * delete read the record again at key points, because the copy in the list can be older than the
 * disk. Undo also writes it back, while the picture, button and refusal functions only judge the
 * record they are given.
 */
#include "UttrekkListe.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "CTirboTjenester.h"
#include "GavloAngre.h"
#include "GavloLagre.h"
#include "GavloStatus.h"
#include "GavloRapport.h"
#include "HL_Melding.h"
#include "UT_Format.h"

namespace fs = std::filesystem;

// Sums whole kilobytes, rounding each file down first: files of 1500 and 1023 bytes give 1 + 0 =
// 1. Files whose size cannot be read count as nothing, and the sum is capped at INT32_MAX.
int32_t UttrekkStorrelse(const fs::path& mappe)
{
    int64_t sum = 0;
    for (const fs::path& f : Gavlo_SosFiler(mappe)) {
        std::error_code ec;
        const auto s = fs::file_size(f, ec);
        if (!ec)
            sum += static_cast<int64_t>(s / 1024);
    }
    return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

std::vector<UttrekkElement> LesUttrekk(const fs::path& rot)
{
    std::vector<UttrekkElement> liste;
    std::error_code ec;
    for (const auto& d : fs::directory_iterator(rot, ec)) {
        std::error_code ec2;
        const std::u16string navn = d.path().filename().u16string();
        if (navn.empty() || navn[0] == u'.' || !d.is_directory(ec2))
            continue;
        // A folder counts as an extract only when its "_uttrekk" file has one of these two sizes.
        // A missing file sets ec2 and is skipped the same way.
        const auto s = fs::file_size(d.path() / "_uttrekk", ec2);
        if (ec2 || (s != 476 && s != 988))
            continue;
        UttrekkElement e;
        e.mappe = fs::absolute(d.path(), ec2);
        e.post.navn = navn.substr(0, 63);
        e.storrelse = UttrekkStorrelse(e.mappe);
        // An unreadable record does not hide the extract. It is listed with default values and the
        // folder's name, because the failed read may have left the record half filled.
        if (!N_LesUttrekksfil(e.mappe, e.post)) {
            e.post = cUttrekksfil{};
            e.post.navn = navn.substr(0, 63);
        }
        liste.push_back(std::move(e));
    }
    return liste;
}

// Refreshes the element's record from disk, so a caller deciding on it afterwards sees the current
// state. False when the folder is gone or the record cannot be read.
bool SjekkUttrekk(UttrekkElement& e)
{
    std::error_code ec;
    if (!fs::is_directory(e.mappe, ec))
        return false;
    return N_LesUttrekksfil(e.mappe, e.post);
}

std::vector<std::u16string> GavloInnLogger(const fs::path& mappe)
{
    std::vector<std::u16string> logger;
    std::error_code ec;
    if (fs::is_regular_file(mappe / "DBAINN.LOG", ec))
        logger.push_back(u"DBAINN.LOG");
    // All 99 numbers are tried, so a gap does not end the search: with 01 and 03 present both are
    // returned, in rising order after "DBAINN.LOG".
    for (int i = 1; i <= 99; ++i) {
        const std::u16string navn = UT_Fmt(u"DBAINN_%02hd.LOG", static_cast<int16_t>(i));
        if (fs::is_regular_file(mappe / fs::path(navn), ec))
            logger.push_back(navn);
    }
    return logger;
}

// The state picks the branch, then the transfer status t and write-back status w refine it, and
// the first match wins. State 2 with t 1 gives {4, 0}, but with w 3 it gives {6, 0}, since a
// failed write-back is tested before the transfer.
UttrekkBildeValg UttrekkBilde(const cUttrekksfil& p)
{
    const int s = p.Tilstand(), t = p.overforingsstatus, w = p.tilbakestatus;
    switch (s) {
    case 0:
        return t == 4 ? UttrekkBildeValg{11, 1} : UttrekkBildeValg{3, 0};
    case 1:
    case 6:
        if (t == 1)
            return {s == 1 ? 1 : 2, 0};
        if (t == 5)
            return {12, 0};
        if (t == 4)
            return {11, 2};
        return {3, 0};
    case 2:
    case 7:
        if (w == 3)
            return {6, 0};
        if (t == 1)
            return {s == 2 ? 4 : 5, 0};
        if (t == 2)
            return {7, 0};
        if (t == 4)
            return {11, 2};
        if (t == 5)
            return {12, 0};
        return {6, 0};
    case 3:
        return {w == 1 ? 8 : (w == 3 ? 6 : 10), 0};
    case 4:
        return {9, 0};
    case 5:
        return {t == 3 ? 14 : 13, 0};
    default:
        return {0, 0};
    }
}

// The two texts differ in certainty: message 1 says the data may be locked in the base, any other
// value says that it is locked.
std::u16string UttrekkUfullstendigTekst(int melding, std::u16string_view navn)
{
    if (melding == 1)
        return UT_Fmt(u"Uttrekket \"%s\" er ufullstendig på grunn av dataoverføringsfeil ved uttrekk.\r\n\r\n"
                      u"Dette uttrekket må angres for å låse opp data som kanskje er låst i basen.\r\n"
                      u"Hvis oppdatering ønskes, må data hentes på nytt.",
                      std::u16string(navn));
    return UT_Fmt(u"Uttrekket \"%s\" er ufullstendig på grunn av dataoverføringsfeil ved uttrekk.\r\n\r\n"
                  u"Dette uttrekket må angres for å låse opp data som er låst basen.\r\n"
                  u"Hvis oppdatering ønskes, må data hentes på nytt.",
                  std::u16string(navn));
}

// Starts from everything permitted and lets each selected record take buttons away, so a selection
// gets only what all its records allow. The buttons in paa are outside this and cannot be removed.
uint32_t UttrekkKnapper(const std::vector<const cUttrekksfil*>& valgte)
{
    uint32_t paa = UK_Nytt | UK_Avslutt;
    if (valgte.empty())
        return paa;
    paa |= UK_RedigerStatus | UK_LoggUttrekk;
    uint32_t tillatt = UK_Hent | UK_Kontroll | UK_Lagre | UK_Angre | UK_Slett | UK_Objektkatalog | UK_LoggLagring;
    // Opening is offered for exactly one selected extract, and the states below can still remove
    // it.
    if (valgte.size() == 1)
        tillatt |= UK_Aapne;
    for (const cUttrekksfil* p : valgte) {
        if (!p)
            continue;
        // The kind is held in bits 4 to 7: 0x13 gives kind 1, a cadastre extract, with 3 in the
        // low four bits.
        const bool matrikkel = ((p->typeOgTilstand >> 4) & 0x0f) == 1;
        switch (p->Tilstand()) {
        // Undo and delete both stay enabled for state 0; when the transfer status is 4,
        // UttrekkSlettNekt still refuses the deletion and asks for an undo first.
        case 0:
            tillatt &= ~(UK_Aapne | UK_Kontroll | UK_Hent | UK_Lagre | UK_Objektkatalog | UK_LoggLagring);
            break;
        case 1:
        case 6:
            tillatt &= ~(UK_Angre | UK_Lagre | UK_LoggLagring);
            if (matrikkel)
                tillatt &= ~(UK_Hent | UK_Objektkatalog);
            break;
        case 2:
        case 7:
            // Delete is off because these states hold data not yet written back; UttrekkSlettNekt
            // refuses them for the same reason.
            tillatt &= ~(UK_Hent | UK_Slett);
            if (matrikkel)
                tillatt &= ~UK_Objektkatalog;
            break;
        case 3:
        case 4:
            tillatt &= ~(UK_Angre | UK_Hent | UK_Lagre);
            break;
        case 5:
            tillatt &= ~(UK_Angre | UK_Kontroll | UK_Hent | UK_Lagre | UK_Objektkatalog | UK_LoggLagring);
            break;
        default:
            break;
        }
    }
    return paa | tillatt;
}

// Gives 0 when undo is allowed, otherwise the number of the reason. The version is tested first,
// so a record of another version is refused whatever its state.
int UttrekkAngreNekt(const cUttrekksfil& p)
{
    if (p.version != 7)
        return 23;
    const int s = p.Tilstand();
    if (s == 3)
        return 9;
    if (s == 4)
        return 10;
    if (s != 0 && s != 2 && s != 7)
        return 11;
    return 0;
}

// Returns 0 when the undo failed or could not start, else the write-back status of the record as
// read back, which is 1 after a successful undo.
int N_AngreUttrekk(UttrekkElement& e)
{
    Gavlo_NullstillAarsak();
    cUttrekksfil& p = e.post;
    const int type = p.typeOgTilstand & 0xf0;
    // A cadastre extract is undone in its record alone: no log is opened and UndoGavloData is not
    // called. 0x14 keeps kind 1 and sets state 4.
    if (type == 0x10) {
        N_LesUttrekksfil(e.mappe, p);
        p.tilbakestatus = 1;
        p.typeOgTilstand = 0x14;
        p.angredato = Gavlo_Tidstekst("%Y-%m-%d %H:%M");
        N_SkrivUttrekksfil(e.mappe, p);
        return 1;
    }
    // The status is cleared on disk before the undo starts, so an interrupted run does not leave
    // an old success behind. If the record cannot be written, nothing is undone.
    p.tilbakestatus = 0;
    if (!N_SkrivUttrekksfil(e.mappe, p))
        return 0;
    const fs::path loggNavn = e.mappe / fs::path(NesteInnLogg(e.mappe));
    std::FILE* logg = Gavlo_AapneLogg(loggNavn);
    if (!logg) {
        HL_ModulMelding(u"KOVLA", 53, u"(StartZirkUttrekk)", loggNavn.u16string());
        return 0;
    }
    // Under the status dialog: the window answers while the server works.
    bool ok = false;
    // The lambda captures ok and logg by reference, so it must have finished before the log is
    // closed and the result is read below.
    Gavlo_KjorUnderLagreStatus([&] {
        ok = UndoGavloData(e.mappe, logg);
        if (auto v = Gavlo_HentStatus())
            v->Ferdig(!ok);
    });
    std::fclose(logg);
    // Read again before the outcome is set, so that changes made to the record on disk during the
    // undo are not overwritten by the older copy.
    N_LesUttrekksfil(e.mappe, p);
    if (ok) {
        p.tilbakestatus = 1;
        p.typeOgTilstand = 0x44;
        p.angredato = Gavlo_Tidstekst("%Y-%m-%d %H:%M");
    } else {
        p.tilbakestatus = 0;
    }
    N_SkrivUttrekksfil(e.mappe, p);
    // The outcome is taken from the file just written, not from ok, so the state set below follows
    // what the disk holds.
    N_LesUttrekksfil(e.mappe, p);
    if (p.tilbakestatus == 0)
        return 0;
    // Replaces only the low four bits: 0x44 with status 1 stays 0x44, while any other status that
    // is not 0 gives state 3.
    p.typeOgTilstand = (p.typeOgTilstand & ~0x0f) | (p.tilbakestatus == 1 ? 4 : 3);
    N_SkrivUttrekksfil(e.mappe, p);
    return p.tilbakestatus;
}

// An empty text means that deletion is allowed. Otherwise it is the message to show.
std::u16string UttrekkSlettNekt(const cUttrekksfil& p)
{
    if (p.navn.empty())
        return u"Klarer ikke å slette uttrekk. Dette må slettes i filstyreren.";
    const int s = p.Tilstand();
    // Must precede the next test, which also matches states 2 and 7: with transfer status 4 the
    // only way out is undo, while the later message also offers storing.
    if ((s == 0 || s == 2 || s == 7) && p.overforingsstatus == 4)
        return UT_Fmt(u"%s \"%s\" %s\n%s", std::u16string(u"Uttrekket"), p.navn,
                      std::u16string(u"inneholder data som er låst i Gavlo."),
                      std::u16string(u"Du må angre uttrekket før sletting."));
    if (s == 2 || s == 7)
        return UT_Fmt(u"%s \"%s\" %s\n%s", std::u16string(u"Uttrekket"), p.navn,
                      std::u16string(u"er ikke skrevet tilbake til Gavlo."),
                      std::u16string(u"Du må enten lagre uttrekket tilbake til Gavlo, eller angre uttrekket før "
                                     u"sletting."));
    return {};
}

// Handles the selection one by one. False means aborted or cancelled by the user; extracts already
// deleted stay deleted and are in slettet, so the caller must update its list in that case too.
bool N_SlettUttrekk(const fs::path& rot, std::vector<UttrekkElement*> valgte,
                    const std::function<int(const std::u16string&)>& bekreft,
                    const std::function<void(const std::u16string&)>& nekt, std::vector<fs::path>* slettet)
{
    bool forAlle = false;
    for (UttrekkElement* e : valgte) {
        if (LJ_ErAvbrutt())
            return false;
        if (!SjekkUttrekk(*e)) {
            HL_ModulMelding(u"GAVLO", 12, u"KOVLA, slette Gavlo-uttrekk", e->post.navn);
            continue;
        }
        const std::u16string grunn = UttrekkSlettNekt(e->post);
        if (!grunn.empty()) {
            nekt(grunn);
            continue;
        }
        // "Yes to all" only silences the question. The record check and the refusal above still
        // run for every remaining extract.
        if (!forAlle) {
            const int svar = bekreft(UT_Fmt(u"Skal uttrekket \"%s\" slettes?", e->post.navn));
            if (svar == kSlettAvbryt)
                return false;
            if (svar == kSlettNei)
                continue;
            if (svar == kSlettJaTilAlle)
                forAlle = true;
        }
        // A failed removal does not stop the loop or change the result; the folder is just not
        // added to slettet, which may be null.
        if (N_SlettUttrekkKatalog(rot, e->mappe) && slettet)
            slettet->push_back(e->mappe);
    }
    return true;
}
