#pragma once
// The editor's numbered messages. A message text is a level, a comma and the
// text ("3,Feil ved lesing av fil:"); "<t>" (or "<T>") marks where the
// caller's extra text goes, else it is appended. The level decides: 0
// nothing; 1 a notice; 2 a beep and a notice (logged only while a macro runs);
// 3 a warning box; 4 an error box ("Programmet avbrytes!"); negative levels
// are logged, -3 and below also boxed. While a macro runs, boxes of levels 4
// and -5 and below are still shown, the rest only logged. Where nobody can
// answer a box (Ubetjent.h) none is shown: the log holds the text. The
// routine keeps the highest level seen, which stops a running macro.
//
// The file base and the rest of the editor reach the routine as HL_VisMelding
// (CTirboTjenester.h) once the program has installed the editor's services
// (KovlaTjenester.h); HL_ModulMelding and HL_Melding call it directly.
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The number base of a module ("TBRED" 200 ... "MATRIKKEL" 3900, names
// compared without regard to case); 0 for any other, the editor's own
// "KOVLA" among them.
int32_t HL_ModulBase(std::u16string_view modul);
// Shows local message nr of the module.
void HL_ModulMelding(std::u16string_view modul, int32_t nr, std::u16string_view etikett,
                     std::u16string_view tekst);
// Shows message nr.
void HL_Melding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst);
// Writes the log line that showing message nr writes, and shows nothing:
// what the user has been told once already.
void HL_LoggMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst);
// The text of message nr with the extra text put in (the missing-text entry
// when the table has none).
std::u16string HL_HentMeldingstekst(int32_t nr, std::u16string_view tekst);
// The table's text as it stands (tooltips); the missing-text entry when none.
std::u16string HL_HentHjelpetekst(int32_t nr);
// The self-closing notice (with the information beep unless a macro runs).
void HL_VisNotis(std::u16string_view tekst);

// A write of group text that the file base could not complete (message
// 1092): the message says that the change was not saved, and once the job
// that wrote has ended, what the program installed here shows the groups as
// the file has them again (the base has already taken them back from it).
void HL_SettEtterSkrivefeil(std::function<void()> vis);
void HL_MerkSkrivefeil();
// Runs what is installed when a write failed since the last call.
void HL_EtterSkrivefeil();

// The highest absolute level shown since the last reset.
int16_t HL_HoyesteNivaa();
void HL_NullstillHoyesteNivaa();
// Raises it as a message of the level would, without showing anything (a
// box that nobody could answer).
void HL_HevHoyesteNivaa(int16_t nivaa);

// A step whose warnings may be forgiven (a file that opened with lines left
// out). While one lives, the levels of the messages raised on its thread,
// and on the threads that joined it, are held in it; the other threads'
// messages count at once as ever. Tilgi() lets its warnings go when it
// ends; an error box (level 4) and the warnings of a step not forgiven
// count then.
class HL_Nivaaomfang {
public:
    HL_Nivaaomfang();
    ~HL_Nivaaomfang();
    HL_Nivaaomfang(const HL_Nivaaomfang&) = delete;
    HL_Nivaaomfang& operator=(const HL_Nivaaomfang&) = delete;
    void Tilgi() { tilgitt_ = true; }

    // A worker thread of the step belongs to it while this lives.
    class Del {
    public:
        explicit Del(HL_Nivaaomfang& omfang);
        ~Del();
        Del(const Del&) = delete;
        Del& operator=(const Del&) = delete;

    private:
        std::atomic<int16_t>* forrige_;
    };

private:
    std::atomic<int16_t> hoyeste_{0};
    std::atomic<int16_t>* ytre_;
    bool tilgitt_ = false;
};

// Called after the box of a level-4 message with the exit code 1. The
// library itself never ends the process; a program that wants the classic
// behaviour installs a function that ends it. Empty: nothing.
void HL_SettAvslutning(std::function<void(int)> avslutt);

// The message table: the program's texts, extended by the modules that bring
// texts of their own. A text registered later replaces an earlier one.
struct HL_Tekst {
    int32_t nr;
    const char16_t* tekst;
};
void HL_LeggTilTekster(std::span<const HL_Tekst> tekster);
// The table's entry for nr, empty when it has none.
std::u16string HL_Tabelltekst(int32_t nr);

// Splits an entry into its level and the text after "level,"; an entry
// without a level token has level 0 and is all text.
void HL_DelMeldingstekst(std::u16string_view oppforing, int16_t& nivaa, std::u16string& tekst);

namespace hl {
// The routine itself, as the installed services call it; with egenTekst the
// text stands alone at the entry's level, without the entry's own words (a
// reason that says all they would).
void VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst, bool egenTekst = false);
} // namespace hl
