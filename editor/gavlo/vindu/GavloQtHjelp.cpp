#include "GavloQtHjelp.h"

#include <QtWidgets/QApplication>

GavloVent::GavloVent()
{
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
