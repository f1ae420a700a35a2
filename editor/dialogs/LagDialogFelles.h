#pragma once
// What the layer dialogs share: number fields in the "C" form, the yes/no
// question; the redraw and pane refresh they ask for are the layers' own.
#include <QtWidgets/QLineEdit>

#include <cstdint>
#include <string>
#include <string_view>

#include "LagTegneKrok.h"
#include "cKovlaDialog.h"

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
