#pragma once
// The redraw of one layer and the refresh of the data panes that dialogs and
// jobs of any floor ask for after they change a layer; the program installs
// the redraw.
#include <functional>

class cDatalag;

// The redraw of one layer (null: the whole map) that "Bruk", OK and the
// stored question ask for, installed by the program; and the refresh of the
// data panes (WM_USER+52 to the main frame).
void SettLagTegneKrok(std::function<void(cDatalag*)> krok);
void LagTegnPaaNytt(cDatalag* lag);
void LagOppdaterDatapaneler();
