#pragma once
// Where nobody can answer a box: the program runs where no one sees its
// windows (Qt's offscreen platform), a macro started to run unattended (from
// the command line) runs outside its INPUT part, or the program is ending
// without a user (the session's end, an exit asked unattended). There a box
// would wait for ever: it is not shown, its text goes to the log and the
// call answers with the box's default button. An error or warning that no
// one saw ends a running macro as a message of level 3 does, and the
// program's exit code says that something failed.
//
// The rule holds for every plat::notify once InstallerUbetjentBokser() has
// wrapped the program's hook, and for a message box the program opens
// itself once KovlaAppQt's filter is in (InstallerKovlaUiQt); the numbered
// messages and the macro player, which log their texts themselves, ask
// IngenKanSvare() and leave the box out (MerkIkkeVistBoks). A dialog that
// a macro fills where nobody can answer is cancelled when the macro cannot
// fill it or its OK is refused (with a box, with a message the macro only
// logs, or without a word: it is still open after the macro's OK).
#include <cstdint>
#include <string_view>

namespace plat {
enum class NotifyKind;
}

// Nobody sees the windows (set once at start).
void SettUtenSkjerm(bool paa);
// The macro that runs was started to run unattended (set with the macro's
// start, cleared at its end).
void SettMakroUbetjent(bool paa);
// From now on nobody answers (SIGTERM, an exit asked unattended); false
// again only for tests.
void SettIngenSvarer(bool paa);
// Whether a box now would wait for nobody.
bool IngenKanSvare();
// Whether someone can see the windows at all (a real display, the session
// not ending), whatever a running macro asks.
bool VinduerSees();

// Something failed that nobody was there to see: the program ends with a
// non-zero code.
void MerkUbetjentFeil();
bool UbetjentFeil();
void NullstillUbetjentFeil();

// A box left out, as the hook and the callers that log its text themselves
// note it: an error or a warning is a failure, and stops a running macro as
// a message of level 3 does.
void MerkIkkeVistBoks(plat::NotifyKind type);
// How many boxes have been left out so far (a dialog whose OK was refused
// with one waits for nobody).
uint64_t AntallIkkeVisteBokser();
// The same for a box whose text only the caller knows: title and text go
// to the log first.
void LoggIkkeVistBoks(plat::NotifyKind type, std::u16string_view tittel, std::u16string_view tekst);

// Wraps the installed plat::notify hook so that the rule holds for every
// box: where nobody can answer, the box's title and text go to the log, an
// error or a warning is marked as a failure (and stops a running macro),
// and the call answers with the default button.
void InstallerUbetjentBokser();
