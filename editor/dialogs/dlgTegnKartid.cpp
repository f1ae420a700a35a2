/*
 * Asks for a map sheet name and a coordinate system number, starting from the values in the given
 * cParamView. OK checks both fields before it changes the view, so a refused input leaves it as it
 * was and the dialog open.
 */
#include "dlgTegnKartid.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "LagDialogFelles.h"
#include "TegneDialogKjerne.h"

namespace {
constexpr int kTkNavn = 11001, kTkAkse = 11606;
}

dlgTegnKartid::dlgTegnKartid(cParamView& param, QWidget* forelder)
    : cKovlaDialog(forelder), param_(param), navn_(new QLineEdit(QString::fromStdU16String(param.KartId), this)),
      akse_(new QLineEdit(QString::number(param.KartIdAkse), this))
{
    setWindowTitle(QStringLiteral("Tegner angitte kartblad"));
    auto* hoved = new QVBoxLayout(this);
    auto* gr = new QGroupBox(QStringLiteral("Kartblad og koordinatsystem"), this);
    auto* g = new QGridLayout(gr);
    g->addWidget(new QLabel(QStringLiteral("Kartblad (f. eks. CS062-5-1) :"), gr), 0, 0);
    g->addWidget(navn_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Koordinatsystem for søket (1,2,3,4,5,6,7,8,22,23,24...) :"), gr), 1, 0);
    g->addWidget(akse_, 1, 1);
    hoved->addWidget(gr);
    hoved->addLayout(TdOkAvbryt(*this));
    // The ids must be set before OnInitDialog, which registers the two fields by id.
    setItemId(navn_, kTkNavn);
    setItemId(akse_, kTkAkse);
}

void dlgTegnKartid::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    LeggTilDialogKontroll(kTkNavn, u"KartId");
    LeggTilDialogKontroll(kTkAkse, u"Akse");
    SpillAvKontroller();
}

void dlgTegnKartid::onOk()
{
    if (navn_->text().size() > 20) {
        LagValideringsfeil(navn_, u"Skriv inn høyst 20 tegn.");
        return;
    }
    int32_t akse = 0;
    // The range 0 to 99 also ensures that the later cast to int16_t loses nothing.
    if (!TdHeltall(akse_, 0, 99, akse))
        return;
    param_.KartId = navn_->text().toStdU16String();
    param_.KartIdAkse = static_cast<int16_t>(akse);
    // Called after both values are stored, since it takes no arguments and has to find them in the
    // view.
    param_.AktiverKartId();
    cKovlaDialog::onOk();
}
