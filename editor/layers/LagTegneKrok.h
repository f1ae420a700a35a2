#pragma once
// The redraw of one layer and the refresh of the data panes that dialogs and
// jobs of any floor ask for after they change a layer; the program installs
// the redraw.
#include <functional>

class cDatalag;

// The redraw of one layer (null: the whole map) that "Bruk", OK and the
// stored question ask for, installed by the program (naa: LagTegnNaa); and
// the refresh of the data panes (WM_USER+52 to the main frame).
void SettLagTegneKrok(std::function<void(cDatalag*, bool naa)> krok);
// Queued: drawn once the job that asks has ended (a dialog's OK).
void LagTegnPaaNytt(cDatalag* lag);
// Drawn before this returns, while the dialog that asks stays open ("Bruk"):
// on the job's thread that waits for the dialog; queued when there is none.
void LagTegnNaa(cDatalag* lag);
void LagOppdaterDatapaneler();
