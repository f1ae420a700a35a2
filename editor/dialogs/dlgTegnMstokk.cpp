/*
 * Asks for a new scale number and keeps it in mstk_, which starts as the present scale and is
 * replaced when onOk accepts the typed value.
 */
#include "dlgTegnMstokk.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "LagDialogFelles.h"
#include "TegneDialogKjerne.h"

namespace {
constexpr int kTmFelt = 11781;
}

dlgTegnMstokk::dlgTegnMstokk(double start, QWidget* forelder)
    : cKovlaDialog(forelder), felt_(new QLineEdit(LagDesimalTekst(start, 0), this)), mstk_(start)
{
    setWindowTitle(QStringLiteral("Tegn med ny målestokk"));
    auto* hoved = new QVBoxLayout(this);
    hoved->addWidget(new QLabel(QStringLiteral("Tegner på nytt i gitt målestokk."), this));
    hoved->addWidget(new QLabel(QStringLiteral("(Sentrum holdes fast.)"), this));
    auto* rad = new QHBoxLayout;
    rad->addWidget(new QLabel(QStringLiteral("Velg målestokkstall:"), this));
    rad->addWidget(felt_);
    hoved->addLayout(rad);
    hoved->addLayout(TdOkAvbryt(*this));
    setItemId(felt_, kTmFelt);
}

void dlgTegnMstokk::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    LeggTilDialogKontroll(kTmFelt, u"Målestokkstall");
    SpillAvKontroller();
}

void dlgTegnMstokk::onOk()
{
    double v = 0;
    // The lower bound is just above zero, so 0 and negative scales are turned down. A refusal
    // returns before mstk_ is touched and before the base class is told, so the earlier scale
    // stands.
    if (!TdDesimal(felt_, 1e-12, 999999999999.9, v))
        return;
    mstk_ = v;
    cKovlaDialog::onOk();
}
