#pragma once
// What the node-check dialogs share: reading a number field and the row of
// their two closing buttons.
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "cEditTall.h"
#include "cKovlaDialog.h"

// The field's number, a comma read as a point; false when it holds none.
inline bool KpLesTall(const QLineEdit& felt, double& verdi)
{
    return LesFeltDesimal(felt.text(), verdi);
}

// The default button (OK) and the cancel button, at the right.
inline QHBoxLayout* KpKnapperad(cKovlaDialog& d, const QString& ok, const QString& avbryt)
{
    auto* start = new QPushButton(ok, &d);
    auto* slutt = new QPushButton(avbryt, &d);
    start->setDefault(true);
    d.bindCommand(start, plat::qt::dialog::Ok);
    d.bindCommand(slutt, plat::qt::dialog::Cancel);
    auto* kl = new QHBoxLayout;
    kl->addStretch();
    kl->addWidget(start);
    kl->addWidget(slutt);
    return kl;
}
