/*
 * Edits a palette through a working copy: spin boxes, colour chooser and RGB/CMYK buttons change
 * felt_, and visFigurer() shows it in the widgets. anvend() is what carries felt_ into the entry
 * numbered aktuell_, and it runs before another row is taken, before the new-colour mode starts
 * and before the question about saving. sporLagre() guards both AapneFil() and onOk(), which stop
 * if a save fails. fyller_ is true while code fills the spin boxes or the list, so that their
 * signals are not taken for the user's edits.
 */
#include "dlgTegnPalett.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include "KomfilJobber.h"
#include "LagDialogFelles.h"
#include "Notify.h"

namespace {

QString palQ(std::u16string_view s)
{
    // The length is passed along because a view need not end in a zero.
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

dlgTegnPalett::dlgTegnPalett(std::u16string arbeidskatalog, QWidget* forelder)
    : cKovlaDialog(forelder), katalog_(std::move(arbeidskatalog))
{
    setWindowTitle(QStringLiteral("Palett-redigering"));
    // Both callbacks are public members, so the caller can put others in place of these message
    // boxes after construction.
    SporJaNei = [](std::u16string_view t) { return LagBekreftJaNei(t); };
    VisFeil = [](std::u16string_view t) { KE_Advarsel(u"Palett-redigering", t); };
    auto* hoved = new QVBoxLayout(this);
    auto* filBoks = new QGroupBox(QStringLiteral("Palett-fil"), this);
    auto* fl = new QHBoxLayout(filBoks);
    fil_ = new QComboBox(filBoks);
    fil_->setEditable(true);
    fil_->setMinimumContentsLength(36);
    auto* velg = new QPushButton(QStringLiteral("Palett..."), filBoks);
    fl->addWidget(fil_, 1);
    fl->addWidget(velg);
    setItemId(fil_, 1317);
    setItemId(velg, 1578);
    hoved->addWidget(filBoks);

    auto* midt = new QHBoxLayout;
    auto* navnBoks = new QGroupBox(QStringLiteral("Farge-navn"), this);
    auto* nl = new QGridLayout(navnBoks);
    modus_ = new QButtonGroup(this);
    auto* definerte = new QRadioButton(QStringLiteral("Definerte:"), navnBoks);
    auto* ny = new QRadioButton(QStringLiteral("Ny farge:"), navnBoks);
    // The ids carry meaning: oppdaterModus() takes 1 as the new-colour mode, and AapneFil() goes
    // back to button 0.
    modus_->addButton(definerte, 0);
    modus_->addButton(ny, 1);
    definerte->setChecked(true);
    liste_ = new QListWidget(navnBoks);
    slett_ = new QPushButton(QStringLiteral("Slett"), navnBoks);
    nyttNavn_ = new QLineEdit(navnBoks);
    lagre_ = new QPushButton(QStringLiteral("Lagre"), navnBoks);
    nl->addWidget(definerte, 0, 0);
    nl->addWidget(liste_, 1, 0, 1, 2);
    nl->addWidget(slett_, 2, 1);
    nl->addWidget(ny, 3, 0);
    nl->addWidget(nyttNavn_, 4, 0);
    nl->addWidget(lagre_, 4, 1);
    setItemId(definerte, 1580);
    setItemId(ny, 1581);
    setItemId(liste_, 1601);
    setItemId(slett_, 1604);
    setItemId(nyttNavn_, 1582);
    setItemId(lagre_, 1602);
    midt->addWidget(navnBoks, 1);

    auto* red = new QGroupBox(QStringLiteral("Farge-redigering"), this);
    auto* rl = new QGridLayout(red);
    auto* fargeKnapp = new QPushButton(QStringLiteral("&Farge..."), red);
    prove_ = new QLabel(red);
    prove_->setMinimumSize(80, 28);
    prove_->setAutoFillBackground(true);
    prove_->setFrameShape(QFrame::Box);
    rl->addWidget(fargeKnapp, 0, 0);
    rl->addWidget(prove_, 0, 1, 1, 3);
    modell_ = new QButtonGroup(this);
    auto* rgb = new QRadioButton(QStringLiteral("RGB"), red);
    auto* cmyk = new QRadioButton(QStringLiteral("CMYK"), red);
    modell_->addButton(rgb, 0);
    modell_->addButton(cmyk, 1);
    rgb->setChecked(true);
    rl->addWidget(rgb, 1, 0);
    rl->addWidget(cmyk, 1, 2);
    const char* navn[] = {"R", "G", "B", "C", "M", "Y", "K"};
    for (int i = 0; i < 7; ++i) {
        spin_[i] = new QSpinBox(red);
        spin_[i]->setRange(0, i < 3 ? 255 : 100);
        // Indexes 0-2 are R, G, B in the left column pair, and 3-6 are C, M, Y, K in the right
        // one. For Y, i = 5 gives row 2 + 2 = 4, with the label in column 2 and the box in column
        // 3.
        const int rad = 2 + (i < 3 ? i : i - 3), kol = i < 3 ? 0 : 2;
        rl->addWidget(new QLabel(QString::fromLatin1(navn[i]), red), rad, kol);
        rl->addWidget(spin_[i], rad, kol + 1);
        QObject::connect(spin_[i], &QSpinBox::valueChanged, this, [this, i](int v) {
            if (fyller_)
                return;
            felt_.SettFigur(i, v);
            visFigurer();
        });
    }
    setItemId(fargeKnapp, 1599);
    setItemId(prove_, 1600);
    setItemId(rgb, 1583);
    setItemId(cmyk, 1584);
    midt->addWidget(red);
    hoved->addLayout(midt, 1);
    auto* knapper = LagOkAvbryt(true);
    hoved->addWidget(knapper);
    setMinimumSize(560, 380);

    QObject::connect(velg, &QPushButton::clicked, this, [this] {
        QFileDialog d(this, QStringLiteral("Ny Palett-fil"), palQ(katalog_),
                      QStringLiteral("Palett-filer (*.pal);;Alle filer (*)"));
        // AnyFile also accepts a name that has no file yet.
        d.setFileMode(QFileDialog::AnyFile);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        if (!sti_.empty())
            d.selectFile(palQ(sti_));
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return;
        AapneFil(d.selectedFiles().front().toStdU16String());
    });
    // activated comes from the user's choice and not from setCurrentText(), so AapneFil() can set
    // the text without starting itself again.
    QObject::connect(fil_, &QComboBox::activated, this,
                     [this](int) { AapneFil(fil_->currentText().trimmed().toStdU16String()); });
    QObject::connect(fil_->lineEdit(), &QLineEdit::returnPressed, this,
                     [this] { AapneFil(fil_->currentText().trimmed().toStdU16String()); });
    QObject::connect(liste_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!fyller_)
            VelgFarge(r);
    });
    QObject::connect(fargeKnapp, &QPushButton::clicked, this, [this] {
        // The leading :: is needed: inside the class the plain name finds the member
        // VelgFarge(int), which hides the free function.
        felt_.SettFarge(::VelgFarge(this, felt_.Farge()));
        visFigurer();
    });
    QObject::connect(modell_, &QButtonGroup::idClicked, this, [this](int m) {
        felt_.Cmyk = m == 1;
        visFigurer();
    });
    QObject::connect(modus_, &QButtonGroup::idClicked, this, [this](int m) {
        // Edits to the selected colour go into its entry before the mode changes; on the way back
        // to the defined colours nothing is applied here.
        if (m == 1)
            anvend();
        oppdaterModus();
    });
    QObject::connect(lagre_, &QPushButton::clicked, this, [this] { LagreNy(); });
    QObject::connect(slett_, &QPushButton::clicked, this, [this] { Slett(); });
    oppdaterModus();
    visFigurer();
}

void dlgTegnPalett::oppdaterModus()
{
    const bool ny = modus_->checkedId() == 1;
    nyttNavn_->setEnabled(ny);
    lagre_->setEnabled(ny);
    liste_->setEnabled(!ny);
    slett_->setEnabled(!ny);
}

void dlgTegnPalett::visFigurer()
{
    // setValue() sends valueChanged at once. Without the flag the first box written would change
    // felt_ and call this method again in the middle of the loop.
    fyller_ = true;
    const int v[] = {felt_.R, felt_.G, felt_.B, felt_.C, felt_.M, felt_.Y, felt_.K};
    for (int i = 0; i < 7; ++i) {
        spin_[i]->setValue(v[i]);
        // Only the figures of the active model are open. With Cmyk false, i = 1 gives true !=
        // false, enabled, and i = 4 gives false != false, disabled; with Cmyk true it is the other
        // way round.
        spin_[i]->setEnabled((i < 3) != felt_.Cmyk);
    }
    if (QAbstractButton* b = modell_->button(felt_.Cmyk ? 1 : 0))
        b->setChecked(true);
    QPalette pal = prove_->palette();
    // The sample is painted from R, G and B in both models, so felt_ must keep those three current
    // in CMYK too.
    pal.setColor(QPalette::Window, QColor(felt_.R, felt_.G, felt_.B));
    prove_->setPalette(pal);
    fyller_ = false;
}

void dlgTegnPalett::vis(const PalettFarge& f)
{
    felt_ = f;
    visFigurer();
}

void dlgTegnPalett::anvend()
{
    // Nothing is applied when no entry is selected (-1) or the index lies outside the palette.
    if (aktuell_ < 0 || aktuell_ >= static_cast<int>(palett_.Farger.size()))
        return;
    PalettFarge& e = palett_.Farger[static_cast<size_t>(aktuell_)];
    // Only the figures of the model in use are compared, besides the model itself. In RGB,
    // 10,20,30 against 10,20,31 is a change, while a different C alone is not. An untouched colour
    // thus never reaches Endre().
    const bool endret = e.Cmyk != felt_.Cmyk ||
                        (felt_.Cmyk ? (e.C != felt_.C || e.M != felt_.M || e.Y != felt_.Y || e.K != felt_.K)
                                    : (e.R != felt_.R || e.G != felt_.G || e.B != felt_.B));
    if (!endret)
        return;
    // These three belong to the entry and not to the colour, and the assignment below overwrites
    // them. felt_ may carry those of another entry: after LagreNy() it still has the name of the
    // colour picked earlier.
    const std::u16string navn = e.Navn;
    const int16_t tilstand = e.Tilstand;
    const size_t linje = e.Linje;
    e = felt_;
    e.Navn = navn;
    e.Tilstand = tilstand;
    e.Linje = linje;
    palett_.Endre(static_cast<size_t>(aktuell_));
}

void dlgTegnPalett::VelgFarge(int rad)
{
    // Must come before aktuell_ changes, or the edits would land in the newly chosen entry.
    anvend();
    aktuell_ = -1;
    QListWidgetItem* i = rad >= 0 ? liste_->item(rad) : nullptr;
    if (!i)
        return;
    // The item stores the index into palett_.Farger. The row number will not do, since rows move
    // up when one is deleted.
    aktuell_ = i->data(Qt::UserRole).toInt();
    vis(palett_.Farger[static_cast<size_t>(aktuell_)]);
}

bool dlgTegnPalett::sporLagre()
{
    // Brings in edits that are still only in felt_, so that Endret is tested with them included.
    // True means the caller may go on, also after a no; false comes only from a failed save.
    anvend();
    if (!palett_.Endret || sti_.empty())
        return true;
    if (!SporJaNei(u"Palettfilen er endret, skal endringene lagres?"))
        return true;
    return Lagre();
}

void dlgTegnPalett::AapneFil(const std::u16string& sti)
{
    if (sti == sti_)
        return;
    // Must run while sti_ still names the old file, since that is where the changes are saved. If
    // the save fails, the old file stays open.
    if (!sporLagre())
        return;
    sti_ = sti;
    if (fil_->findText(palQ(sti)) < 0)
        fil_->addItem(palQ(sti));
    fil_->setCurrentText(palQ(sti));
    std::u16string feil;
    palett_.Les(sti_, &feil);
    // A row change during the refill would call VelgFarge() and, through anvend(), write the old
    // file's working colour into the palette just read, because aktuell_ and felt_ are not reset
    // until further down.
    fyller_ = true;
    liste_->clear();
    for (size_t i = 0; i < palett_.Farger.size(); ++i) {
        auto* p = new QListWidgetItem(palQ(palett_.Farger[i].Navn), liste_);
        p->setData(Qt::UserRole, static_cast<int>(i));
    }
    liste_->setCurrentRow(-1);
    fyller_ = false;
    aktuell_ = -1;
    felt_ = PalettFarge{};
    // setChecked() does not send idClicked, hence the direct call of oppdaterModus() below.
    if (QAbstractButton* b = modus_->button(0))
        b->setChecked(true);
    oppdaterModus();
    visFigurer();
}

bool dlgTegnPalett::Lagre()
{
    std::u16string feil;
    if (palett_.Lagre(sti_, &feil)) {
        // The entries are those of the new file; the list follows.
        const std::u16string sti = sti_;
        // With sti_ empty, AapneFil() does not stop at its test for the same path, and the
        // sporLagre() inside it returns without asking again. The local copy keeps the path
        // meanwhile.
        sti_.clear();
        AapneFil(sti);
        return true;
    }
    VisFeil(u"Palettfila ble ikke lagret.\n" + feil);
    return false;
}

void dlgTegnPalett::LagreNy()
{
    const std::u16string navn = nyttNavn_->text().trimmed().toStdU16String();
    if (navn.empty())
        return;
    if (!cPalettfil::GyldigNavn(navn)) {
        VisFeil(u"Fargenavnet kan ikke ha blanke, komma, semikolon eller anførselstegn: " + navn);
        return;
    }
    // A name already in the palette is overwritten after a yes, and keeps its stored spelling,
    // state and line; otherwise a new entry is added. Either way nr ends as the entry's index.
    int nr = palett_.Finn(navn);
    if (nr >= 0) {
        if (!SporJaNei(palett_.Farger[static_cast<size_t>(nr)].Navn + u" er definert før, overskrive?"))
            return;
        PalettFarge& e = palett_.Farger[static_cast<size_t>(nr)];
        const PalettFarge gammel = e;
        e = felt_;
        e.Navn = gammel.Navn;
        e.Tilstand = gammel.Tilstand;
        e.Linje = gammel.Linje;
        palett_.Endre(static_cast<size_t>(nr));
    } else {
        PalettFarge f = felt_;
        f.Navn = navn;
        nr = static_cast<int>(palett_.LeggTil(f));
        auto* p = new QListWidgetItem(palQ(navn), liste_);
        p->setData(Qt::UserRole, nr);
    }
    // Set by hand because the row change below is ignored while fyller_ is true. felt_ already
    // holds the colour just stored, so the boxes need no update.
    aktuell_ = nr;
    fyller_ = true;
    for (int r = 0; r < liste_->count(); ++r)
        if (liste_->item(r)->data(Qt::UserRole).toInt() == nr)
            liste_->setCurrentRow(r);
    fyller_ = false;
    nyttNavn_->clear();
}

void dlgTegnPalett::Slett()
{
    if (aktuell_ < 0)
        return;
    palett_.Slett(static_cast<size_t>(aktuell_));
    // Taking out the current item makes the list pick another row; the flag keeps that from
    // selecting a neighbour's colour.
    fyller_ = true;
    for (int r = 0; r < liste_->count(); ++r)
        if (liste_->item(r)->data(Qt::UserRole).toInt() == aktuell_)
            delete liste_->takeItem(r);
    liste_->setCurrentRow(-1);
    fyller_ = false;
    // Cleared last, as the loop compares with it. From here anvend() does nothing until a colour
    // is chosen or stored.
    aktuell_ = -1;
}

void dlgTegnPalett::onOk()
{
    // A failed save keeps the dialog open with the edits; a no to the question closes it without
    // saving.
    if (!sporLagre())
        return;
    endDialog(plat::qt::dialog::Ok);
}
