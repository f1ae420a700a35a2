/*
 * Takes a zoom window as two corners, or as a centre and a scale, and hands it to param_ on OK.
 * The constructor fills the fields from the present window, aktivering() opens those that fit the
 * check box, and onOk() reads the texts back. The fields run north before east, while the window
 * arrays run east before north, so the order is swapped on the way in and again on the way out.
 */
#include "dlgTegnTast.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "LagDialogFelles.h"
#include "TegneDialogKjerne.h"

namespace {
// MinN, MinØ, MaksN, MaksØ.
constexpr int kTtFelt[4] = {11184, 11187, 11185, 11186};
constexpr int kTtSenter = 1658, kTtNv = 1660, kTtOh = 1659, kTtMstkEtikett = 1661, kTtMstk = 1662;
} // namespace

dlgTegnTast::dlgTegnTast(cParamView& param, const std::array<double, 4>& vindu, QWidget* forelder)
    : cKovlaDialog(forelder), param_(param)
{
    setWindowTitle(QStringLiteral("Tast inn område for zooming"));
    auto* hoved = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Nord"), this), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("Øst"), this), 0, 2, Qt::AlignCenter);
    auto* nv = new QLabel(QStringLiteral("Nv:"), this);
    auto* oh = new QLabel(QStringLiteral("Øh:"), this);
    setItemId(nv, kTtNv);
    setItemId(oh, kTtOh);
    g->addWidget(nv, 1, 0);
    g->addWidget(oh, 2, 0);
    // vindu: min east, min north, max east, max north.
    const double start[4] = {vindu[1], vindu[0], vindu[3], vindu[2]};
    for (size_t i = 0; i < 4; ++i) {
        felt_[i] = new QLineEdit(LagDesimalTekst(start[i], 2), this);
        setItemId(felt_[i], kTtFelt[i]);
        // Two fields to a row, below the headings: i = 2 (MaksN) lands in row 1 + 1 = 2, column 1
        // + 0 = 1, and shows vindu[3].
        g->addWidget(felt_[i], 1 + static_cast<int>(i / 2), 1 + static_cast<int>(i % 2));
    }
    hoved->addLayout(g);
    senter_ = new QCheckBox(QStringLiteral("Tast sentrumskoordinat"), this);
    senter_->setChecked(param_.Senterkoordinat != 0);
    setItemId(senter_, kTtSenter);
    bindCommand(senter_, kTtSenter);
    hoved->addWidget(senter_);
    auto* rad = new QHBoxLayout;
    auto* etikett = new QLabel(QStringLiteral("Målestokk:  1: "), this);
    setItemId(etikett, kTtMstkEtikett);
    mstk_ = new QLineEdit(QString::number(param_.TastMaalestokk), this);
    setItemId(mstk_, kTtMstk);
    rad->addWidget(etikett);
    rad->addWidget(mstk_);
    hoved->addLayout(rad);
    hoved->addLayout(TdOkAvbryt(*this));
    // Comes after the ids are set, since enableItem() is given ids and not pointers.
    aktivering();
}

void dlgTegnTast::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    aktivering();
    LeggTilDialogKontroll(kTtFelt[0], u"MinN");
    LeggTilDialogKontroll(kTtFelt[2], u"MaksN");
    LeggTilDialogKontroll(kTtFelt[3], u"MaksØ");
    LeggTilDialogKontroll(kTtFelt[1], u"MinØ");
    LeggTilDialogKontroll(kTtSenter, u"Senterkoordinat");
    LeggTilDialogKontroll(kTtMstk, u"Målestokk");
    SpillAvKontroller();
}

void dlgTegnTast::aktivering()
{
    const bool s = senter_->isChecked();
    // With a centre only MinN and MinØ stay open of the four and hold the point; the scale then
    // takes the place of the second corner.
    for (int id : {kTtFelt[2], kTtFelt[3], kTtNv, kTtOh})
        enableItem(id, !s);
    enableItem(kTtMstk, s);
    enableItem(kTtMstkEtikett, s);
}

void dlgTegnTast::onCommand(int id, int varsel)
{
    if (id == kTtSenter) {
        aktivering();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgTegnTast::onOk()
{
    std::array<double, 4> v{};
    for (size_t i = 0; i < 4; ++i)
        if (!TdDesimal(felt_[i], -1e15, 1e15, v[i]))
            return;
    int32_t mstk = 0;
    if (!TdHeltall(mstk_, 1, 2147483647, mstk))
        return;
    // Back to east first: fields 100, 200, 300, 400 (MinN, MinØ, MaksN, MaksØ) are passed as 200,
    // 100, 400, 300.
    param_.HentTastVindu({v[1], v[0], v[3], v[2]});
    param_.Senterkoordinat = senter_->isChecked() ? 1 : 0;
    param_.TastMaalestokk = mstk;
    param_.Gjeldende.Maalestokk = mstk;
    // Called last, when window, mode and scale are all in param_.
    param_.AktiverVindu();
    cKovlaDialog::onOk();
}
