/*
 * Shows two layers side by side and moves the selected files from one to the other. A change of
 * layer refills that side's list, a change of selection updates the side's check box and clears
 * the other side, and both end in oppdaterKnapper, which decides which arrow is on. Flytt does the
 * move through the caller's function or FlyttDatafilTilLag and then reloads both lists. The flag
 * fyller_ marks changes made by the code itself, so that the signal handlers ignore them.
 */
#include "dlgFilLag.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include "CTirbo.h"
#include "FilDialogFelt.h"
#include "UT_Sti.h"

namespace {
constexpr int kFlVenstreLag = 14126, kFlHoyreLag = 14127, kFlVenstreFiler = 14128, kFlHoyreFiler = 14129;
constexpr int kFlTilHoyre = 11004, kFlTilVenstre = 11005, kFlHoyreAlle = 14131, kFlVenstreAlle = 14132;
// The role under which a file line keeps its LC_FILADM pointer; the layer boxes keep theirs as the
// ordinary item data.
constexpr int kFlFilRolle = Qt::UserRole + 1;

void* flPeker(const QVariant& v)
{
    return v.value<void*>();
}
} // namespace

bool FlyttDatafilTilLag(CLagAdmin& admin, LC_FILADM* fil, cDatalag& fra, cDatalag& til)
{
    if (&fra == &til || !fil)
        return false;
    // Done before the file is unlinked, so that the administration does not point at a file in the
    // middle of a move.
    if (admin.DigitaliseringsFil() == fil)
        admin.SettDigitaliseringsFil(nullptr);
    fra.Base().LC_FlyttDatafil_Start(fil);
    til.Base().LC_FlyttDatafil_Avslutt(fil);
    til.Base().LC_EraseAllPrioritet(fil);
    // The counts are taken after the move. If the foreground held two files and one goes to a data
    // layer, one is left and becomes the digitising file; if three were there, two are left and
    // none is chosen. The count of exactly one also guarantees that front() has an element.
    if (!admin.DigitaliseringsFil())
        for (cDatalag* l : {&fra, &til})
            if (l->Type() == LT_FRAMGRUNN && l->AntallFiler() == 1) {
                admin.SettDigitaliseringsFil(DatalagFiler(l->Base()).front());
                break;
            }
    return true;
}

dlgFilLag::dlgFilLag(CLagAdmin& admin, QWidget* forelder, cFlyttFilMottak mottak)
    : cKovlaDialog(forelder), admin_(admin), mottak_(std::move(mottak))
{
    setWindowTitle(QStringLiteral("Flytt fil til lag "));
    venstreLag_ = new QComboBox(this);
    hoyreLag_ = new QComboBox(this);
    venstreFiler_ = new QListWidget(this);
    hoyreFiler_ = new QListWidget(this);
    for (QListWidget* l : {venstreFiler_, hoyreFiler_})
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tilHoyre_ = new QPushButton(QStringLiteral("==>"), this);
    tilVenstre_ = new QPushButton(QStringLiteral("<=="), this);
    venstreAlle_ = new QCheckBox(QStringLiteral("Velg alle/ingen"), this);
    hoyreAlle_ = new QCheckBox(QStringLiteral("Velg alle/ingen"), this);
    venstreAlle_->setTristate(true);
    hoyreAlle_->setTristate(true);
    auto* ferdig = new QPushButton(QStringLiteral("Ferdig"), this);
    ferdig->setDefault(true);
    bindCommand(ferdig, plat::qt::dialog::Ok);
    bindCommand(tilHoyre_, kFlTilHoyre);
    bindCommand(tilVenstre_, kFlTilVenstre);
    bindCommand(venstreAlle_, kFlVenstreAlle);
    bindCommand(hoyreAlle_, kFlHoyreAlle);
    setItemId(venstreLag_, kFlVenstreLag);
    setItemId(hoyreLag_, kFlHoyreLag);
    setItemId(venstreFiler_, kFlVenstreFiler);
    setItemId(hoyreFiler_, kFlHoyreFiler);
    tilHoyre_->setEnabled(false);
    tilVenstre_->setEnabled(false);

    auto* midt = new QVBoxLayout;
    midt->addStretch();
    midt->addWidget(tilHoyre_);
    midt->addWidget(tilVenstre_);
    midt->addStretch();
    auto* lay = new QGridLayout(this);
    lay->addWidget(venstreLag_, 0, 0);
    lay->addWidget(hoyreLag_, 0, 2);
    lay->addWidget(venstreFiler_, 1, 0);
    lay->addLayout(midt, 1, 1);
    lay->addWidget(hoyreFiler_, 1, 2);
    lay->addWidget(venstreAlle_, 2, 0);
    lay->addWidget(hoyreAlle_, 2, 2);
    lay->addWidget(ferdig, 3, 2, Qt::AlignRight);
    resize(560, 380);

    for (bool h : {false, true}) {
        QComboBox* c = h ? hoyreLag_ : venstreLag_;
        QListWidget* l = h ? hoyreFiler_ : venstreFiler_;
        QObject::connect(c, &QComboBox::currentIndexChanged, this, [this, h] {
            if (!fyller_)
                fyllFiler(h);
        });
        QObject::connect(l, &QListWidget::itemSelectionChanged, this, [this, h] {
            if (!fyller_)
                utvalgEndret(h);
        });
        // A double click on the left (h false) moves from the left, and the other way round. It
        // does not pass through the arrow buttons, so Flytt must itself refuse a missing layer or
        // the same layer twice.
        QObject::connect(l, &QListWidget::itemDoubleClicked, this, [this, h] { Flytt(!h); });
    }
}

void dlgFilLag::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    // Adding entries and choosing the current one would otherwise refill the file lists again and
    // again; each side is filled once when both boxes are ready.
    fyller_ = true;
    venstreAlle_->setCheckState(Qt::Unchecked);
    hoyreAlle_->setCheckState(Qt::Unchecked);
    venstreLag_->clear();
    hoyreLag_->clear();
    for (const LagPeker& l : admin_.AlleLag()) {
        if (!l || l->Type() < LT_FRAMGRUNN || l->Type() > LT_DATA)
            continue;
        const QVariant data = QVariant::fromValue(static_cast<void*>(l.get()));
        venstreLag_->addItem(FilDialogTekst(l->HentVisningsnavn()), data);
        hoyreLag_->addItem(FilDialogTekst(l->HentVisningsnavn()), data);
        // The left side starts on the foreground and the right on the background, so that the two
        // sides differ from the start when both layers exist. With several layers of a type the
        // last one is chosen.
        if (l->Type() == LT_FRAMGRUNN)
            venstreLag_->setCurrentIndex(venstreLag_->count() - 1);
        if (l->Type() == LT_BAKGRUNN)
            hoyreLag_->setCurrentIndex(hoyreLag_->count() - 1);
    }
    fyller_ = false;
    fyllFiler(false);
    fyllFiler(true);
}

cDatalag* dlgFilLag::lagFor(bool hoyre) const
{
    const QComboBox* c = hoyre ? hoyreLag_ : venstreLag_;
    return c->currentIndex() < 0 ? nullptr : static_cast<cDatalag*>(flPeker(c->currentData()));
}

void dlgFilLag::fyllFiler(bool hoyre)
{
    QListWidget* l = hoyre ? hoyreFiler_ : venstreFiler_;
    fyller_ = true;
    l->clear();
    if (cDatalag* lag = lagFor(hoyre))
        for (LC_FILADM* f : DatalagFiler(lag->Base())) {
            // The line shows the name without folder and extension, "veg" for "/data/veg.sos", so
            // two lines can look alike; the tooltip has the full name and the pointer tells them
            // apart.
            auto* p = new QListWidgetItem(FilDialogTekst(UT_FraPath(UT_TilPath(f->Navn).stem())), l);
            p->setData(kFlFilRolle, QVariant::fromValue(static_cast<void*>(f)));
            p->setToolTip(FilDialogTekst(f->Navn));
        }
    fyller_ = false;
    nullstillSide(hoyre);
    oppdaterKnapper();
}

// Moving needs two different layers: with the same layer on both sides the
// buttons stay off.
void dlgFilLag::oppdaterKnapper()
{
    const bool ulike = lagFor(false) && lagFor(true) && lagFor(false) != lagFor(true);
    tilHoyre_->setEnabled(ulike && !venstreFiler_->selectedItems().isEmpty());
    tilVenstre_->setEnabled(ulike && !hoyreFiler_->selectedItems().isEmpty());
}

// Leaves fyller_ false whatever it was before, since the flag does not nest. Call it after a
// filling section, not inside one.
void dlgFilLag::nullstillSide(bool hoyre)
{
    QListWidget* l = hoyre ? hoyreFiler_ : venstreFiler_;
    fyller_ = true;
    l->clearSelection();
    (hoyre ? hoyreAlle_ : venstreAlle_)->setCheckState(Qt::Unchecked);
    forrige_[hoyre] = Qt::Unchecked;
    fyller_ = false;
    oppdaterKnapper();
}

void dlgFilLag::utvalgEndret(bool hoyre)
{
    QListWidget* l = hoyre ? hoyreFiler_ : venstreFiler_;
    const int valgt = static_cast<int>(l->selectedItems().size());
    QCheckBox* alle = hoyre ? hoyreAlle_ : venstreAlle_;
    // With three files, none selected gives an empty box, two a half one and three a full one.
    // Zero is tested first, so that an empty list does not count as all selected.
    alle->setCheckState(valgt == 0 ? Qt::Unchecked : valgt == l->count() ? Qt::Checked : Qt::PartiallyChecked);
    forrige_[hoyre] = alle->checkState();
    // Only one side holds a selection at a time, so at most one arrow is on. The other side is
    // cleared under fyller_, which keeps its handler from clearing this side in return.
    nullstillSide(!hoyre);
    oppdaterKnapper();
}

void dlgFilLag::alleKlikket(bool hoyre)
{
    QCheckBox* alle = hoyre ? hoyreAlle_ : venstreAlle_;
    // A click never leaves the box half: from none it selects all, from all
    // or some it selects none.
    const bool paa = forrige_[hoyre] == Qt::Unchecked;
    alle->setCheckState(paa ? Qt::Checked : Qt::Unchecked);
    QListWidget* l = hoyre ? hoyreFiler_ : venstreFiler_;
    // Without the flag each line would run utvalgEndret and set the box to half on the way.
    fyller_ = true;
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setSelected(paa);
    fyller_ = false;
    forrige_[hoyre] = alle->checkState();
    nullstillSide(!hoyre);
    oppdaterKnapper();
}

void dlgFilLag::Flytt(bool fraVenstre)
{
    cDatalag* fra = lagFor(!fraVenstre);
    cDatalag* til = lagFor(fraVenstre);
    if (!fra || !til || fra == til)
        return;
    QListWidget* l = fraVenstre ? venstreFiler_ : hoyreFiler_;
    bool flyttet = false;
    for (int i = 0; i < l->count(); ++i) {
        if (!l->item(i)->isSelected())
            continue;
        auto* fil = static_cast<LC_FILADM*>(flPeker(l->item(i)->data(kFlFilRolle)));
        // The move stands to the left of ||, so it is carried out for each selected file also
        // after one has succeeded. The lists are reloaded only after the loop, which still reads
        // its lines.
        flyttet = (mottak_.flytt ? mottak_.flytt(fil, *fra, *til) : FlyttDatafilTilLag(admin_, fil, *fra, *til)) ||
                  flyttet;
    }
    fyllFiler(false);
    fyllFiler(true);
    if (flyttet && mottak_.etterFlytting)
        mottak_.etterFlytting();
}

void dlgFilLag::onCommand(int id, int varsel)
{
    switch (id) {
    case kFlTilHoyre: Flytt(true); return;
    case kFlTilVenstre: Flytt(false); return;
    case kFlVenstreAlle: alleKlikket(false); return;
    case kFlHoyreAlle: alleKlikket(true); return;
    default: cKovlaDialog::onCommand(id, varsel);
    }
}
