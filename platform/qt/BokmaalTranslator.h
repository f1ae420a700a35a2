#pragma once
// Qt's own texts (the file, colour, font and page set-up dialogs, the
// standard buttons, the edit fields' context menus, the names of keys) in
// Bokmål, for every program of the suite. Debian ships Qt's translations in
// Nynorsk only, so the suite carries its own for the texts it shows; a text
// the table lacks keeps Qt's English.
#include <QtCore/QTranslator>

#include "platform_qt_export.h"

namespace plat::qt {

class PLATFORM_QT_EXPORT BokmaalTranslator : public QTranslator {
public:
    QString translate(const char* kontekst, const char* kilde, const char* forklaring = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs the one translator into the application (again after it was
// taken out; never twice).
PLATFORM_QT_EXPORT void installBokmaalTranslator();

} // namespace plat::qt
