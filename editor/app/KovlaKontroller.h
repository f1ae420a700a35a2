#pragma once
// Edit fields that many dialogs use: decimal numbers with an "empty" value,
// whole numbers with an "empty" value and a colour field; and two helpers
// for dialogs that must behave while a macro runs without dialogs.
#include <QtWidgets/QLineEdit>

#include <cstdint>
#include <string>
#include <string_view>

#include "cEditFarge.h"
#include "cEditTall.h"

class QWidget;

// Yes without asking while a macro runs without dialogs; else a question box.
bool BekreftJaNei(std::u16string_view sporsmaal);
// Centres the window over the reference and keeps it on the screen; does
// nothing while a macro runs without dialogs.
void SentrerVindu(QWidget* vindu, const QWidget* referanse);
