/*
 * Turns message numbers into Norwegian texts with a severity, and decides where the base's errors,
 * progress and status reports go. An error first passes two guards that may hold it back; what
 * they let through goes to the message handler if that kind of message is switched on there,
 * otherwise to the HL_ functions. Progress, text and cancel calls choose between handler and
 * built-in service in the same way, without the guards. Errors that must end the work go through
 * Stopp, which reports by the same route and then throws. The table must stay sorted by number,
 * since lookups search it by halving.
 */
#include "CTirboMsgHandler.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CTirboTjenesterKonsoll.h"
#include "LC_Aapningsvakt.h"
#include "LC_SkrivefeilVakt.h"
#include "UT_Filvakt.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

CTirboMsgHandler::CTirboMsgHandler() = default;
CTirboMsgHandler::~CTirboMsgHandler() = default;
// The default bodies do nothing. CTirbo calls a handler method only when the matching m_uc field
// is 1, and then skips the built-in display, so a field set to 1 with the default body in place
// makes that message vanish.
void CTirboMsgHandler::Error(int16_t, std::u16string_view, std::u16string_view) {}
void CTirboMsgHandler::StartMess(std::u16string_view) {}
void CTirboMsgHandler::ShowMess(double) {}
void CTirboMsgHandler::EndMess() {}
// With m_ucCancel at 1 this 0 also hides whatever LJ_ErAvbrutt would have answered.
int16_t CTirboMsgHandler::Cancel() { return 0; }
void CTirboMsgHandler::ShowText(std::u16string_view) {}

namespace {

// One row of the message table. tekst points at a string literal, so the pointer stays valid for
// as long as the program runs.
struct Melding {
    int16_t nr;
    int16_t alvor;
    const char16_t* tekst;
};

// The library's messages: number, severity (0 information, 2 notice,
// 3 warning, 4 fatal) and text.
constexpr Melding MELDINGER[] = {
    {1, 3, u"Ukjent BaseType er gitt, kan derfor ikke åpne base!"},
    {2, 4, u"For mange grupper i basen:"},
    {3, 3, u"Finner ingen .SOS fil med navnet:"},
    {4, 4, u"Kan ikke åpne base, TIRBO er ikke initiert!"},
    {5, 4, u"Kan ikke åpne ZOZO-fil, fordi det ikke er åpnet noen base!"},
    {6, 4, u"Åpningsfeil på filen:"},
    {7, 3, u"..OMRÅDE mangler i filhodet på filen:"},
    {8, 3, u"...MIN-NØ mangler i filhodet på filen:"},
    {9, 3, u"...MAX-NØ mangler i filhodet på filen:"},
    {10, 2, u"Indeksoppbygging er avbrutt!"},
    {12, 4, u"Lesefeil ved lesing av hodelinje."},
    {13, 3, u"Tillatelse nektet under åpning av ZOZO-fil eller lagring av indeks."},
    {14, 4, u"..TRANSPAR mangler i filhodet."},
    {15, 4, u"...KOORDSYS mangler i filhodet."},
    {16, 4, u"...ORIGO-NØ mangler i filhodet. (Feil tegnsett?)"},
    {17, 4, u"...ENHET mangler i filhodet."},
    // A file it refuses; no fault of the program.
    {21, 3, u"Navnetabellen er full."},
    {22, 3, u"Ulovlig gruppenavn: "},
    {25, 2, u"Ulovlig polygon: "},
    {31, 2, u"Ingen aktuell gruppe, ingenting er lest!"},
    {32, 2, u"Ulovlig ekstern fil, ingenting er lest!"},
    {33, 2, u"Ulovlig ekstern fil, ingenting er skrevet!"},
    {34, 3, u"Du har ikke skriveaksess, ingenting er skrevet til filen:"},
    {35, 2, u"Gruppen er sletta."},
    {36, 2, u"Ulovlig gruppenummer, ingenting er lest!"},
    {37, 2, u"Ulovlig fil, kan ikke lage ny gruppe!"},
    {38, 2, u"Du har ikke skriveaksess, kan ikke lage ny gruppe!"},
    {39, 2, u"For mange grupper i basen, kan ikke lage ny gruppe:"},
    {40, 2, u"Ulovlig linjenummer for ny GINFO:"},
    {41, 2, u"Ulovlig linjenummer for ny koordinat:"},
    {42, 4, u".SLUTT mangler på ZOZO-filen"},
    {43, 4, u"Lesefeil på ZOZO-filen"},
    {44, 2, u"Gruppen er referert fra annen gruppe, kan ikke slette gruppen!"},
    {47, 4, u"Ulovlig GINFO-linje nr 1:"},
    {48, 2, u"Det er ikke mulig å slette filhodet!"},
    {49, 0, u"Det er ingen aktuell gruppe, ingenting er utført!"},
    {50, 2, u"Gruppen har ukjent GAVLO endringsflagg, kan ikke slette gruppen!"},
    {51, 2, u"Ulovlig punktnummer:"},
    {52, 2, u"Ulovlig GINFO-linje nummer:"},
    {53, 2, u"Ulovlig Knutepunkt-type:"},
    {54, 3, u"Ulovlig gruppenavn: "},
    {55, 3, u"For lang PINFO, klarer ikke å hente verdi. (Kontakt KOVLA-support)"},
    {56, 3, u"OBS! Ulovlig ref. i filen:"},
    {57, 3, u"Kan ikke endre ENHET på fil med data, bruker:"},
    {58, 3, u"Kan ikke endre ..GAVLO-LAG på fil med data, bruker:"},
    {59, 3, u"OBS! Ulovlig bue i filen:"},
    {60, 3, u"Kan ikke endre ..ORIGO-NØ på fil med data, bruker:"},
    {61, 4, u"Ulovlig serienummer:"},
    {62, 3, u"To grupper har samme serienummer(oppslag på SNR virker ikke): "},
    {63, 3, u"OBS! Koordinatlinjer som ikke er to (eller tre) tall er utelatt i filen:\n"},
    {64, 3, u"OBS! Grupper uten serienummer er lest med serienummer 0 i filen:\n"},
    {71, 2, u"Ulovlig linjenummer i tabell for upakka info:"},
    {72, 3, u"Ulovlig gruppenummer, merking fungerer ikke :"},
    {73, 4, u"Feil ved les fra ringbuffer!"},
    {74, 4, u"Feil ved skriv til ringbuffer!"},
    {75, 4, u"Indekstabellene må initieres før lagring"},
    {79, 4, u"Feil ved les fra geografisk søketabell!"},
    {80, 4, u"Feil ved skriv til geografisk søketabell!"},
    {91, 2, u"Du har ikke skriveaksess, kan ikke slette gruppen!"},
    {92, 3, u"Feil ved endring av filstørrelse!"},
    {93, 3, u"Disken er snart full. Rydd plass til : "},
    {94, 3, u"Aktuell gruppe er ikke ZOZO-filhode, ingenting er utført"},
    {96, 3, u"Kan ikke endre KOORDSYS, ENHET, ORIGO eller GAVLO-LAG på fil med data!"},
    {97, 3, u"Det er ikke plass til å skrive tilbake filhodet!"},
    {98, 3, u"Gruppen er ikke filhode, kan ikke lagre den som filhode!"},
    {99, 2, u"Kan ikke kopiere koord. fra akt. gruppe til akt.gruppe!"},
    {100, 2, u"Kan ikke kopiere koordinater:  (ikke nok plass i ringbuffer)!"},
    {101, 3, u"Åpningsfeil på:"},
    {102, 3, u"Nytt hode på:"},
    {103, 3, u"Ikke ZOZO-fil:"},
    {104, 3, u"Ulovlig OMRÅDE-angivelse i filhodet!\nFil:"},
    {105, 4, u"Ulovlig filpeker ved kall til lagringssystemet, rutine"},
    {107, 3, u"OBS! Ulovlig sprang i prikk-nivå i filen:"},
    {108, 4, u"Feil ved tildeling av minne!"},
    {111, 4, u"Feil ved les fra gruppetabell!"},
    {112, 4, u"Feil ved skriv til gruppetabell!"},
    {113, 4, u"Feil ved les fra serienummer-tabell!"},
    {114, 4, u"Feil ved skriv til serienummer-tabell!"},
    {115, 4, u"Feil ved les fra info-tabell!"},
    {116, 4, u"Feil ved skriv til info-tabell!"},
    {117, 4, u"Tabell for upakka info er full!"},
    {118, 4, u"Feil ved les fra brukt-tabell!"},
    {119, 4, u"Feil ved skriv til brukt-tabell!"},
    {120, 4, u"Kan ikke opprette katalog for indeksfiler når det er blanke sist i filnavnet!\n"},
    {121, 3, u"For mange utvalg, ikke plass til:"},
    {122, 3, u"Feilplasert utvalgslinje:"},
    {123, 3, u"Inkludert gruppeuvtalg finnes ikke:"},
    {124, 3, u"Ulovlig utvalgslinje:"},
    {125, 3, u"Komplekse utvalg (..OG og ..ELLER) fungerer ikke for PINFO!"},
    {126, 3, u"Ulovlig sprang i nivå!:"},
    {127, 3, u"For mange prioriteter, mister prioritet :"},
    {128, 3, u"Lag er dobbeltdefinert i utvalg :"},
    {131, 3, u"Sannsynligvis for lang PINFO !"},
    {132, 3, u"Gruppen har ..NAD, kan ikke legge inn høyde på punktnivå i:"},
    {133, 3, u"Gruppen har ..NAH, kan ikke legge inn dybde på punktnivå i: "},
    {134, 3, u"For lang ZOZO-linje (max 2038 tegn), linjen forkortes. Gruppe: "},
    {141, 4, u"ENHET er 0.0 i filhodet, eller filhode mangler på filen:"},
    {142, 3, u"Feil ved hent av filstørrelse på filen:"},
    {143, 3, u"For lang PINFO / ..NØ mangler etter PINFO! :"},
    {144, 3, u"Logisk feil i ZOZO-fil.\nNivåfeil, egenskap mellom koordinatene:\n"},
    {145, 3, u"Max. 1 KP pr. punkt / ..NØ mangler etter KP! :"},
    {146, 3, u"Ikke plass til hodet, ødelagt på filen :"},
    {147, 3, u"Ulovlig sprang i prikk-nivå!:"},
    {148, 4, u"For mange koordinater i gruppe:"},
    {149, 3, u"GINFO-linje mistes!  For mange GINFO linjer i:"},
    {150, 3, u"GINFO-linje mistes!  For mye GINFO i:"},
    {161, 3, u"PINFO mistes!  For mye PINFO i:"},
    {162, 3, u"Kan ikke utvide gruppe (for mange koordinater):"},
    {163, 3, u"Kan ikke lese ny gruppe. Du har ikke skriveaksess for å lagre aktuell gruppe som er endret. Fil :"},
    {164, 4, u"Kan ikke lese ZOZO-fil. For lang ZOZO-linje: "},
    {165, 3, u"Ulovlig ..TEGNSETT i filhode:"},
    // The XML and schema side's messages: the text and its place follow.
    {166, 3, u"\nFeil: "},
    {167, 3, u"\nFatal feil: "},
    {168, 3, u"\nAdvarsel: "},
    {172, 4, u"Ulovlig gruppereferanse ved kall til lagringssystemet, rutine"},
    {173, 2, u"Antall feil/advarsler ved kontroll av fil: <T>"},
    {174, 3, u""},
    {175, 2, u"Ingen feil ved lesing av fil"},
    {176, 3, u"Koordinatsystemet er ukjent i EPSG-katalogen, KOORDSYS settes til 0 i filen: "},
    // An opening that went as asked, read only: not an error.
    {177, 2, u"Åpnet med bare lesetilgang:"},
    // A change of a file the base reads but never writes (a point cloud, a
    // data set read through OGR): the file and why come first, in the text.
    {178, 3, u""},
    // A GML document opened with the changes an earlier session could not
    // write to it (a crash, a failed write-back), to be written at its close.
    {179, 2, u"Endringene som ikke ble skrevet til filen sist den var åpen, er tatt vare på og skrives dit når den "
             u"lukkes:"},
    // A file another program changed while it was opened: not opened, and
    // why; the file is as that program left it, to be opened again.
    {180, 3, u"Åpningsfeil på:"},
};

// Binary search, so a new row must go in at its place by number; a row out of order could make
// itself and its neighbours impossible to find. The numbers here are without LC_MELDING_BASE.
const Melding* finnMelding(int32_t nr)
{
    const auto* slutt = std::end(MELDINGER);
    const auto* m = std::lower_bound(std::begin(MELDINGER), slutt, nr,
                                     [](const Melding& a, int32_t n) { return a.nr < n; });
    // The search stops at the first row not below nr, which need not be nr itself: 11 is not in
    // the table, the search lands on 12, and the answer is nullptr.
    return m != slutt && m->nr == nr ? m : nullptr;
}

} // namespace

// Takes a number with LC_MELDING_BASE added, unlike LC_GetFeilmelding, which looks its number up
// as given. A number at or below the base, or one without a row, gives an empty string.
std::u16string LC_GetMeldingstekst(int32_t nr)
{
    const Melding* m = nr > LC_MELDING_BASE ? finnMelding(nr - LC_MELDING_BASE) : nullptr;
    // The severity comes first, then a comma and the text: row 35 gives "2,Gruppen er sletta.".
    // Rows 174 and 178 have no text and give "3,", which can still be told from the empty string
    // of an unknown number.
    return m ? UT_Fmt(u"%d,%s", static_cast<int>(m->alvor), m->tekst) : std::u16string();
}

namespace {

// A console that has no table of its own still gives the base's numbers
// their texts (a tool, the quality-control library's own copy of the base).
[[maybe_unused]] const bool g_basensTekster =
    (CTirboTjenesterKonsoll::SettBasensTekster(&LC_GetMeldingstekst), true);

} // namespace

// Returns the severity and sets *tekst, for unknown numbers too, so the caller has a text to show
// in either case. The caller does not own the text.
int16_t LC_GetFeilmelding(int16_t nr, const char16_t** tekst)
{
    if (const Melding* m = finnMelding(nr)) {
        *tekst = m->tekst;
        // A known text lies in the constant table and is not changed by later calls.
        return m->alvor;
    }
    // Each thread formats unknown numbers into a buffer of its own.
    thread_local char16_t ukjent[200];
    // Number 11 gives "Ukjent feilmelding. Nr.: 11". The longest possible text, with -32768, is 31
    // characters and fits well within the 200.
    const std::u16string t = UT_Fmt(u"Ukjent feilmelding. Nr.: %d", static_cast<int>(nr));
    // The next unknown number on the same thread overwrites this text, so a caller that needs it
    // longer must copy it.
    UT_KopierTekst(ukjent, t.c_str(), std::size(ukjent));
    *tekst = ukjent;
    // An unknown number counts as a warning, not as fatal.
    return 3;
}

// Offers the message to the write-error guard, the opening guard, the handler and the built-in
// display, in that order, and the first that takes it ends the search. It returns normally
// whatever the severity; a caller that must not go on uses Stopp.
void CTirbo::LC_Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    // errno is handed over here, ahead of the other calls in this method, because those could
    // change it before the guard has seen the cause of the failure.
    if (m_pSkrivefeil && m_pSkrivefeil->Hold(nr, etikett, tekst, errno))
        return;
    // A fatal message while a file is opened refuses that file (its
    // opening says why), not the program.
    if (m_pAapningsvakt && m_pAapningsvakt->Hold(nr, etikett, tekst))
        return;
    // A handler may be set and still leave errors to the built-in display, so both the pointer and
    // its field are tested.
    if (m_pMsgHandler && m_pMsgHandler->m_ucError == 1)
        m_pMsgHandler->Error(nr, etikett, tekst);
    else
        HL_VisMelding(nr, etikett, tekst);
}

// The start, the steps and the end each test a field of their own. A handler with only
// m_ucStartMess at 1 gets the start, while the steps and the end still go to the HL_ status
// functions.
void CTirbo::LC_StartMess(std::u16string_view tekst)
{
    if (m_pMsgHandler && m_pMsgHandler->m_ucStartMess == 1)
        m_pMsgHandler->StartMess(tekst);
    else
        HL_StatusLesStart(tekst);
}

void CTirbo::LC_ShowMess(double prosent)
{
    if (m_pMsgHandler && m_pMsgHandler->m_ucShowMess == 1)
        m_pMsgHandler->ShowMess(prosent);
    else
        HL_StatusLesFremdrift(prosent);
}

// Which side ends the progress display depends on m_ucEndMess alone, not on who was given the
// start.
void CTirbo::LC_EndMess()
{
    if (m_pMsgHandler && m_pMsgHandler->m_ucEndMess == 1)
        m_pMsgHandler->EndMess();
    else
        HL_NullstillStatus();
}

// The answer comes from one side only: a handler that has taken over cancelling is not combined
// with LJ_ErAvbrutt.
int16_t CTirbo::LC_Cancel()
{
    if (m_pMsgHandler && m_pMsgHandler->m_ucCancel == 1)
        return m_pMsgHandler->Cancel();
    // Only the low byte is kept, so the built-in answer lies in 0 to 255; a value of 0x0101
    // becomes 1. The handler's own answer is passed on unmasked.
    return static_cast<int16_t>(LJ_ErAvbrutt() & 0xFF);
}

void CTirbo::LC_ShowText(std::u16string_view tekst)
{
    if (m_pMsgHandler && m_pMsgHandler->m_ucShowText == 1)
        m_pMsgHandler->ShowText(tekst);
    else
        HL_StatusInfo(tekst);
}

// Overwrites the previous text in m_Melding, so a formatted message has to be used before the next
// one is made.
void CTirbo::FormaterMelding(std::u16string_view tekst)
{
    m_Melding = tekst;
}

// Never returns: both ways through end in a CTirboFilFeil. The throw does not depend on LC_Error,
// so work stops even when a guard has held the message back.
[[noreturn]] void CTirbo::Stopp(int16_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    // The reader's stop in a file another program changed under it (a copy
    // over it empties it and writes it anew) is that program's doing, not a
    // damaged text: the base reads and writes the file no more, and says so.
    // An opening says it its own way.
    const bool leser = nr == 1042 || nr == 1043 || nr == 1047 || nr == 1061 || nr == 1164;
    // Only these five numbers can be turned into 1092, and not while an opening is under way, nor
    // without a base whose files can be searched.
    if (leser && !(m_pAapningsvakt && m_pAapningsvakt->Startet()) && m_pBase) {
        // Finds the file the reader was in by comparing paths. If no file in the base has that
        // path, the loop runs out and the original error is reported below.
        for (LC_FILADM* f = m_pBase->pForsteFil; f; f = f->pNesteFil) {
            if (m_LeserSti != LC_GetZozoNavn(f))
                continue;
            // A file without a guard object gives false here and is judged by the next test
            // instead.
            const bool vakt =
                f->pVakt && (f->pVakt->Blikk(true, false) & UT_Filvakt::UT_VAKT_TEKSTEN_ANDRES);
            // With no sign from the guard, a negative recorded size means there is nothing to
            // compare with, and a file still as known has not been changed. In both cases the
            // fault is in the text itself, and the original number is kept.
            if (!vakt && (f->Kjent.storrelse < 0 || LC_FilErSomKjent(f)))
                break;
            // Marked before the message goes out, so the file already counts as changed from
            // outside while the message is being handled.
            f->bEndretUtenfra = true;
            LC_Error(1092, etikett,
                     UT_Fmt(u" %s er endret av et annet program mens filbasen leste den, og leses og skrives ikke "
                            u"mer; filen er slik det andre programmet har gjort den (%s)",
                            m_LeserSti, m_LeserSti));
            // The exception carries 1092, not nr, so whoever catches it sees the same number that
            // was reported.
            throw CTirboFilFeil(1092, "tirbo message 1092");
        }
    }
    LC_Error(nr, etikett, tekst);
    throw CTirboFilFeil(nr, "tirbo message " + std::to_string(nr));
}
