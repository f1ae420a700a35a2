/*
 * Shows the wait cursor for the life of an object, and routes the access library's wait requests
 * to the program's busy cursor.
 */
#include "GavloQtHjelp.h"

#include <QtWidgets/QApplication>

#include "Desktop.h"
#include "ZsAccessHooks.h"

GavloVent::GavloVent()
{
    // Without a QApplication the cast gives null and paa_ stays false, so the destructor restores
    // nothing it did not set.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        paa_ = true;
    }
}

GavloVent::~GavloVent()
{
    if (paa_)
        QApplication::restoreOverrideCursor();
}

namespace {

void gavloVentemarkor(bool opptatt)
{
    plat::qt::setBusyCursor(opptatt);
}

} // namespace

void InstallerGavloVentemarkor()
{
    ZsAccessSetWaitCursorHook(&gavloVentemarkor);
}
