#pragma once
// Conflict and error reports of the central-database front-end: what the model
// server answers (a conflict set, an error result) as lines of an extract's
// log, lines of the conflict report (.fnk) beside a data file, entries of a
// message list, the conflict dialog and the server-error box; the names of
// levels and error codes; the serial number of a feature from the .SNR file;
// and the two abort tests.
//
// Texts of the model are 8-bit; they are turned into wide text before they
// are formatted. The writers take no lock; each thread passes its own log.
// The dialog and the box show nothing while a macro runs.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ZdiConflict;
class ZdiConflictSet;
class ZdiErrorResult;

// The level's name ("Level_Aborted" ...), "Ukjent" for any other level.
const char16_t* Gavlo_NivaaNavn(int nivaa);
// The error code's name ("UnknownConflict" for -1, 0 to 60), "Ukjent" else.
const char16_t* Gavlo_KonfliktkodeNavn(int kode);

// The description of a conflict, with "  ( N: %.2f  Ø: %.2f )" when its
// attribute is the struct "KOORDINAT".
std::u16string Gavlo_KonfliktTekst(const ZdiConflict& konflikt, bool medPosisjon = true);

// A conflict the access library makes itself for a request that got no
// answer (a level, code 0, no feature, the text of a lost connection): the
// server never sent it. The logs, the conflict dialog and the reports leave
// it out; the cause of the failure names the connection instead.
bool Gavlo_ErForbindelseskonflikt(const ZdiConflict& konflikt);

// Log writers (UTF-8 lines ended by CR LF on an open log). A lost
// connection given as the cause is logged in place of the result's text,
// which says only that the request failed.
void Gavlo_LoggFeilresultat(std::FILE* logg, const ZdiErrorResult* feil, std::u16string_view tekst,
                            std::u16string_view aarsak = {});
void Gavlo_LoggKonflikter(std::FILE* logg, const ZdiConflictSet* sett, std::u16string_view kilde);

// The conflict report of a data file: created empty (or emptied) before a
// file is sent; conflicts of a level other than 0 appended by the serial
// number of their feature in the source's .SNR file; one line appended (the
// FeatureMapper's group-error callback). An empty data-file path does nothing.
void Gavlo_NullstillFnk(std::u16string_view datafil);
void Gavlo_SkrivFnk(const ZdiConflictSet* sett, std::u16string_view datafil, std::u16string_view kilde);
void Gavlo_SkrivFnkLinje(std::u16string_view datafil, int32_t snr, std::u16string_view tekst);

// The serial number of a feature from "<kilde>.SNR": the first pair with the
// id. False without source, file or pair.
bool Gavlo_FinnSnr(std::u16string_view kilde, int64_t objektId, int32_t* snr);

// Message-list builders.
using GavloMeldingsliste = std::vector<std::u16string>;
void Gavlo_MeldingFraFeilresultat(std::u16string_view tekst, const ZdiErrorResult* feil, GavloMeldingsliste& liste);
void Gavlo_MeldingerFraKonflikter(const ZdiConflictSet* sett, GavloMeldingsliste& liste);

// The lines of the conflict dialog (10280) in its two modes: one per conflict
// of a level other than 0 ("Har ikke mottatt noe konfliktsett!" for none),
// or one per text of the list ("Ingen meldinger!" for none).
std::vector<std::u16string> Gavlo_KonfliktDialogLinjer(const ZdiConflictSet* sett);
std::vector<std::u16string> Gavlo_MeldingDialogLinjer(const GavloMeldingsliste* liste);

// Screens. The dialog is shown through the function the program installs
// (the Qt dialog asks the UI thread and waits); without one nothing is shown.
using GavloKonfliktVisning = std::function<void(const std::vector<std::u16string>& linjer)>;
GavloKonfliktVisning Gavlo_SettKonfliktVisning(GavloKonfliktVisning visning);
// The dialog in conflict-set mode when the set holds a conflict of a level
// other than 0; in message-list mode when the list holds a text.
void Gavlo_VisKonflikter(const ZdiConflictSet* sett);
void Gavlo_VisMeldinger(const GavloMeldingsliste& liste);
// The error box "Følgende feilmelding er mottatt fra server:\n\n%s".
void Gavlo_VisServerfeil(const ZdiErrorResult* feil, std::u16string_view tittel);

// Both tell whether the server rolled the update back or stopped the query:
// a conflict of level 20 or more, or of level 2 (the access library's rule).
bool Gavlo_HarAvbruddskonflikt(const ZdiConflictSet* sett);
bool Gavlo_ErAvbrutt(const ZdiConflictSet* sett);

// The cause of the last failure of an operation on the model server, in
// words a user understands, for the one message at the end: connection
// lost, server not running, log-on refused, data locked by another user.
// The first cause met after Gavlo_NullstillAarsak is kept (later failures
// follow from it); the log keeps the details.
void Gavlo_NullstillAarsak();
void Gavlo_SettAarsak(std::u16string_view aarsak);
std::u16string Gavlo_SisteAarsak();
// "\nÅrsak: <cause>", or "" when no cause is known.
std::u16string Gavlo_SisteAarsakLinje();
// The cause that an error text of the access library or a conflict of the
// server names; "" when it names none of them.
std::u16string Gavlo_AarsakFraTekst(std::u16string_view feiltekst);
// Whether the cause is that the server cannot be reached or the link broke
// (asking for other credentials would not help).
bool Gavlo_AarsakErForbindelse(std::u16string_view aarsak);
// The cause of an error result, its text and its conflicts; "" for none.
std::u16string Gavlo_AarsakFraFeil(const ZdiErrorResult* feil);
std::u16string Gavlo_AarsakFraKonflikter(const ZdiConflictSet* sett);
