#pragma once
// What the front-end's windows share: Qt text as the program's wide text,
// and the wait cursor while they read files or talk to a server.
#include <QtCore/QString>

#include <string>

#include "QtTekst.h"

inline std::u16string GavloTilU(const QString& t)
{
    return std::u16string(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<size_t>(t.size()));
}

// The wait cursor while it lives; nothing without a window system.
class GavloVent {
public:
    GavloVent();
    ~GavloVent();
    GavloVent(const GavloVent&) = delete;
    GavloVent& operator=(const GavloVent&) = delete;

private:
    bool paa_ = false;
};

// The access library's requests that keep the user waiting (log-on, the
// portal's task list, the manager's log-on) show the busy cursor on the
// program's windows while they run, from whichever thread they are made.
void InstallerGavloVentemarkor();
