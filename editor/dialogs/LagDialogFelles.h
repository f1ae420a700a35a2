#pragma once
// What the layer dialogs share: number fields in the "C" form, the yes/no
// question, and the redraw and pane refresh the dialogs ask for.
#include <QtWidgets/QLineEdit>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cKovlaDialog.h"

class cDatalag;
class QWidget;

// Numbers in the fields: a point or a comma as decimal sign; false when the
// text is no number.
bool LagTilDesimal(const QString& tekst, double& verdi);
bool LagTilHeltall(const QString& tekst, int32_t& verdi);
QString LagDesimalTekst(double verdi, int desimaler);

// "Valideringsfeil": the warning, then the field gets the focus. False.
bool LagValideringsfeil(QWidget* felt, std::u16string_view tekst);

// The question with yes and no; yes while a macro runs without dialogs.
bool LagBekreftJaNei(std::u16string_view tekst);

// The redraw of one layer (null: the whole map) that "Bruk", OK and the
// stored question ask for, installed by the program; and the refresh of the
// data panes (WM_USER+52 to the main frame).
void SettLagTegneKrok(std::function<void(cDatalag*)> krok);
void LagTegnPaaNytt(cDatalag* lag);
void LagOppdaterDatapaneler();
