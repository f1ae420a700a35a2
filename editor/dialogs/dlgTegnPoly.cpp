/*
 * Collects a data file, an attribute name and a value, and puts them into param_ on OK. The two
 * combo boxes read their choices from the file when their lists open, the values depending on both
 * file and name. navnLaget_ and verdierLaget_ tell that a list still fits its inputs, so the file
 * is not read again until one of them changes. The lists are only a help: the text in the boxes is
 * what counts, typed or picked.
 */
#include "dlgTegnPoly.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>
#include <functional>

#include "LagDialogFelles.h"
#include "TegneDialogKjerne.h"
#include "UT_Sti.h"
#include "cAapneFilDialog.h"

namespace {

constexpr int kTpArbeid = 11227, kTpFil = 11782, kTpFilKnapp = 11192, kTpNavn = 14323, kTpVerdi = 14324;

// A combo box that fills itself just before its list opens.
class TpCombo : public QComboBox {
public:
    TpCombo(QWidget* forelder, std::function<void()> forAapning) : QComboBox(forelder), forAapning_(std::move(forAapning))
    {
        setEditable(true);
    }
    void showPopup() override
    {
        // The items must be in place before the base class opens the list.
        forAapning_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> forAapning_;
};

QString tpQ(const std::u16string& s) { return QString::fromStdU16String(s); }

} // namespace

dlgTegnPoly::dlgTegnPoly(cParamView& param, std::u16string arbeidskatalog, QWidget* forelder)
    : cKovlaDialog(forelder), param_(param), arbeid_(std::move(arbeidskatalog))
{
    setWindowTitle(QStringLiteral("Zoom inn på områdebegrensning på fil"));
    auto* hoved = new QVBoxLayout(this);
    hoved->addWidget(new QLabel(QStringLiteral("Arbeidskatalog:"), this));
    auto* arbeid = new QLabel(tpQ(arbeid_), this);
    setItemId(arbeid, kTpArbeid);
    hoved->addWidget(arbeid);
    auto* g = new QGridLayout;
    auto* filEtikett = new QLabel(QStringLiteral("Datafil (x.sos|x.gml):"), this);
    setItemId(filEtikett, 11013);
    fil_ = new QLineEdit(tpQ(param_.PolygonFil), this);
    auto* knapp = new QPushButton(QStringLiteral(". . ."), this);
    // The callback uses navn_ itself, which is fine because it runs when the list opens, after the
    // pointer has been set.
    navn_ = new TpCombo(this, [this] { FyllNavn(); });
    verdi_ = new TpCombo(this, [this] { FyllVerdier(); });
    navn_->setEditText(tpQ(param_.PolygonNavn));
    verdi_->setEditText(tpQ(param_.PolygonVerdi));
    g->addWidget(filEtikett, 0, 0);
    g->addWidget(fil_, 0, 1);
    g->addWidget(knapp, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Egenskapsnavn:"), this), 1, 0);
    g->addWidget(navn_, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("verdi:"), this), 2, 0);
    g->addWidget(verdi_, 2, 1, 1, 2);
    hoved->addLayout(g);
    hoved->addLayout(TdOkAvbryt(*this));
    setItemId(fil_, kTpFil);
    setItemId(knapp, kTpFilKnapp);
    bindCommand(knapp, kTpFilKnapp);
    setItemId(navn_, kTpNavn);
    setItemId(verdi_, kTpVerdi);
    // textEdited comes from typing and not from setText(), so onCommand() clears the flags itself
    // after a file is picked. A new file outdates both lists, a new name only the values.
    QObject::connect(fil_, &QLineEdit::textEdited, this, [this] { navnLaget_ = verdierLaget_ = false; });
    QObject::connect(navn_, &QComboBox::editTextChanged, this, [this] { verdierLaget_ = false; });
    resize(420, sizeHint().height());
}

std::u16string dlgTegnPoly::filSti() const { return PolyLosSti(fil_->text().trimmed().toStdU16String(), arbeid_); }

void dlgTegnPoly::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    LeggTilDialogKontrollParam(kTpFil, u"Datafil", 34, kTpFilKnapp);
    LeggTilDialogKontroll(kTpNavn, u"Egenskapsnavn");
    LeggTilDialogKontroll(kTpVerdi, u"Egenskapsverdi");
    SpillAvKontroller();
}

void dlgTegnPoly::FyllNavn()
{
    const std::u16string fil = filSti();
    // Leaves before the wait cursor is set, so each cursor override below is matched by its
    // restore.
    if (navnLaget_ || fil.empty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString tekst = navn_->currentText();
    // Keeps the refill from sending editTextChanged, which would mark the value list as outdated
    // although the name ends up the same.
    const QSignalBlocker b(navn_);
    navn_->clear();
    if (const auto navn = HentFlateEgenskapsnavn(fil)) {
        for (const auto& n : *navn)
            navn_->addItem(tpQ(n));
        // Set only when the read succeeded; after a failure the next opening tries again.
        navnLaget_ = true;
    }
    // clear() empties the edit field and the first item added may fill it, so the user's text is
    // put back last.
    navn_->setEditText(tekst);
    QGuiApplication::restoreOverrideCursor();
}

void dlgTegnPoly::FyllVerdier()
{
    const std::u16string fil = filSti();
    const std::u16string navn = navn_->currentText().trimmed().toStdU16String();
    // Values can be looked up only for a given name; without one the list is left as it is.
    if (verdierLaget_ || fil.empty() || navn.empty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QString tekst = verdi_->currentText();
    const QSignalBlocker b(verdi_);
    verdi_->clear();
    if (const auto verdier = HentFlateEgenskapsverdier(fil, navn)) {
        for (const auto& v : *verdier)
            verdi_->addItem(tpQ(v));
        verdierLaget_ = true;
    }
    verdi_->setEditText(tekst);
    QGuiApplication::restoreOverrideCursor();
}

void dlgTegnPoly::onCommand(int id, int varsel)
{
    if (id == kTpFilKnapp) {
        const QString valgt = cAapneFilDialog::HentFilnavn(
            this, QStringLiteral("Finn datafil"),
            tpQ(filSti().empty() ? arbeid_ : filSti()),
            QStringLiteral("ZOZO-filer (*.sos);; GML-filer (*.gml *.xml);;Alle filer (*)"), nullptr,
            QFileDialog::ReadOnly);
        if (!valgt.isEmpty()) {
            fil_->setText(valgt);
            navnLaget_ = verdierLaget_ = false;
        }
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgTegnPoly::onOk()
{
    const std::u16string fil = fil_->text().trimmed().toStdU16String();
    // An empty field is accepted and stored as an empty PolygonFil; only a given name has to
    // exist.
    if (!fil.empty()) {
        std::error_code ec;
        // The form with an error code returns false instead of throwing when the path cannot be
        // examined. A folder is refused as well. The return below comes before param_ is touched,
        // so it keeps its old values.
        if (!std::filesystem::is_regular_file(UT_TilPath(filSti()), ec)) {
            LagValideringsfeil(fil_, u"Finner ikke datafilen " + filSti() + u".");
            return;
        }
    }
    // The resolved path is stored, so a relative name no longer depends on the work folder.
    // AktiverPolygon() comes after all three fields are set.
    param_.PolygonFil = fil.empty() ? fil : filSti();
    param_.PolygonNavn = navn_->currentText().trimmed().toStdU16String();
    param_.PolygonVerdi = verdi_->currentText().trimmed().toStdU16String();
    param_.AktiverPolygon();
    cKovlaDialog::onOk();
}
