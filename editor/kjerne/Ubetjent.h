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
// wrapped the program's hook; the numbered messages and the macro player,
// which log their texts themselves, ask IngenKanSvare() and leave the box
// out.
#include <string_view>

namespace plat {
struct NotifyRequest;
}

// Nobody sees the windows (set once at start).
void SettUtenSkjerm(bool paa);
// The macro that runs was started to run unattended (set with the macro's
// start, cleared at its end).
void SettMakroUbetjent(bool paa);
bool MakroUbetjent();
// From now on nobody answers (SIGTERM, an exit asked unattended); false
// again only for tests.
void SettIngenSvarer(bool paa);
// Whether a box now would wait for nobody.
bool IngenKanSvare();

// Something failed that nobody was there to see: the program ends with a
// non-zero code.
void MerkUbetjentFeil();
bool UbetjentFeil();
void NullstillUbetjentFeil();

// Wraps the installed plat::notify hook so that the rule holds for every
// box: where nobody can answer, the box's title and text go to the log, an
// error or a warning is marked as a failure (and stops a running macro),
// and the call answers with the default button.
void InstallerUbetjentBokser();
