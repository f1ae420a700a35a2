/*
 * Runs two dialogs, one that checks and previews a GML or XML document and one that asks for a
 * schema file. In the first, fil_, modus_, linje_ and skrivLogg_ mirror the widgets: lesVerdier
 * copies widgets to members and visVerdier copies members back. modusRegel begins with lesVerdier,
 * so a member changed in code must be written out with visVerdier before modusRegel runs, or the
 * change is lost. onOk hands a check to starter_ with the window id and the shared stop flag, and
 * the messages return through GmlDialogVindu::SendMelding to Melding.
 */
#include "dlgKtrlGML.h"

#include <algorithm>
#include <climits>

#include <QtGui/QIntValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include "GmlForhandsvisning.h"
#include "KvalitetUi.h"
#include "MakroTilstand.h"
#include "UiThread.h"
#include "cAapneFilDialog.h"

namespace pq = plat::qt;

namespace {

// Ids given to the widgets and switched on in onCommand. The kGd ones belong to the document
// dialog and the kGs ones to the schema dialog.
enum : int {
    kGdDatafil = 13967, kGdBla = 13968, kGdKontroll = 13924, kGdSiste = 13973, kGdLinje = 14070,
    kGdLinjenr = 13882, kGdLogg = 14075, kGdFeilEtikett = 14077, kGdFeil = 14020, kGdVisEtikett = 14076,
    kGdVisning = 14071, kGsFil = 13969, kGsBla = 13970,
};

// Gives null when the id's object is not a document dialog, so callers must test the result.
dlgKtrlGMLDok* gdDialog(pq::WindowId id)
{
    return dynamic_cast<dlgKtrlGMLDok*>(pq::windowObject(id));
}

} // namespace

void GmlDialogVindu::SendMelding(int64_t wparam, std::u16string_view tekst)
{
    // The handle is captured by value instead of this object, so the posted call does not depend
    // on this object still existing.
    const pq::WindowId id = dialog_;
    // The view may point to text that is gone when the posted call runs, so it is copied. An empty
    // text becomes nullopt, which Melding reads as a signal and not as a line for the list.
    std::optional<std::u16string> t;
    if (!tekst.empty())
        t = std::u16string(tekst);
    auto lever = [id, wparam, t = std::move(t)] {
        // The dialog is looked up on delivery, not on sending, because it may close in between.
        if (dlgKtrlGMLDok* d = gdDialog(id))
            d->Melding(wparam, t);
    };
    // On the UI thread the message is delivered before SendMelding returns; from other threads it
    // waits its turn in the queue.
    if (pq::isUiThread())
        lever();
    else
        pq::postToUiThread(std::move(lever));
}

dlgKtrlGMLDok::dlgKtrlGMLDok(std::vector<std::u16string> gmlFiler, QWidget* forelder, Starter starter)
    : cKovlaDialog(forelder), gmlFiler_(std::move(gmlFiler)), starter_(std::move(starter))
{
    setWindowTitle(QStringLiteral("Kontroll av GML / XML dokument"));
    // One flag for every check this dialog starts: closing stops them all.
    stopp_ = std::make_shared<std::atomic<bool>>(false);
    datafil_ = new QComboBox(this);
    datafil_->setEditable(true);
    // A typed name is used as it stands and is not added to the list of documents.
    datafil_->setInsertPolicy(QComboBox::NoInsert);
    setItemId(datafil_, kGdDatafil);
    auto* bla = new QPushButton(QStringLiteral(". . ."), this);
    // Push buttons in a QDialog are auto-default, so Enter could press this one when it has focus.
    // Start is to keep that role.
    bla->setAutoDefault(false);
    setItemId(bla, kGdBla);
    bindCommand(bla, kGdBla);
    const char* tekster[3] = {"GML/XML kontroll", "Vis siste linje", "Vis linje"};
    const int ider[3] = {kGdKontroll, kGdSiste, kGdLinje};
    for (int i = 0; i < 3; ++i) {
        moduser_[i] = new QRadioButton(QString::fromUtf8(tekster[i]), this);
        setItemId(moduser_[i], ider[i]);
        bindCommand(moduser_[i], ider[i]);
    }
    linjeFelt_ = new QLineEdit(this);
    // The validator still lets the field stand empty while typing, which is why lesVerdier tests
    // the range again.
    linjeFelt_->setValidator(new QIntValidator(1, INT_MAX, linjeFelt_));
    setItemId(linjeFelt_, kGdLinjenr);
    logg_ = new QCheckBox(QStringLiteral("Skriv til logg"), this);
    setItemId(logg_, kGdLogg);
    start_ = new QPushButton(QStringLiteral("Start"), this);
    start_->setDefault(true);
    setItemId(start_, pq::dialog::Ok);
    bindCommand(start_, pq::dialog::Ok);
    auto* avslutt = new QPushButton(QStringLiteral("Avslutt"), this);
    avslutt->setAutoDefault(false);
    bindCommand(avslutt, pq::dialog::Cancel);
    feilEtikett_ = new QLabel(QStringLiteral("Feilmeldinger (dobbelklikk for forhåndsvisning):"), this);
    setItemId(feilEtikett_, kGdFeilEtikett);
    feil_ = new QListWidget(this);
    setItemId(feil_, kGdFeil);
    visEtikett_ = new QLabel(QString::fromUtf8("Forhåndsvisning av fil:"), this);
    setItemId(visEtikett_, kGdVisEtikett);
    visning_ = new QListWidget(this);
    visning_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemId(visning_, kGdVisning);

    auto* lay = new QVBoxLayout(this);
    auto* topp = new QHBoxLayout;
    topp->addWidget(new QLabel(QStringLiteral("Datafil:"), this));
    topp->addWidget(datafil_, 1);
    topp->addWidget(bla);
    lay->addLayout(topp);
    auto* midt = new QHBoxLayout;
    for (QRadioButton* r : moduser_)
        midt->addWidget(r);
    midt->addWidget(linjeFelt_);
    midt->addWidget(logg_);
    midt->addStretch();
    midt->addWidget(start_);
    midt->addWidget(avslutt);
    lay->addLayout(midt);
    lay->addWidget(feilEtikett_);
    lay->addWidget(feil_, 1);
    lay->addWidget(visEtikett_);
    lay->addWidget(visning_, 2);
    const KvPlassering p(this);
    resize(p.X(437), p.Y(335));

    // Picking a document starts over in mode 0. The old messages go, since their line numbers
    // belong to another document, and visVerdier comes before modusRegel so that the old radio
    // button is not read back into modus_.
    connect(datafil_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        fil_ = kvU(datafil_->itemText(i));
        feil_->clear();
        modus_ = 0;
        visVerdier();
        modusRegel();
    });
    // While Start is disabled, a change of the name applies the rules again. This is how the
    // controls come back after nullstill has disabled them for an empty or rejected name.
    connect(datafil_, &QComboBox::editTextChanged, this, [this] {
        if (!start_->isEnabled())
            modusRegel();
    });
    connect(feil_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { DobbeltklikkFeil(feil_->row(it)); });
}

dlgKtrlGMLDok::~dlgKtrlGMLDok()
{
    // Covers the ways of closing that do not pass through onCancel. The flag is shared, so a check
    // that holds it can still read it after the dialog is gone.
    stoppKontroll();
}

void dlgKtrlGMLDok::stoppKontroll()
{
    // Nothing in this class sets the flag back to false, so a stop holds for the rest of the
    // dialog's life.
    if (stopp_)
        stopp_->store(true);
}

void dlgKtrlGMLDok::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    LeggTilDialogKontrollType(kGdDatafil, u"Datafil", kKontrollFil | kKontrollFilLesbar);
    LeggTilDialogKontroll(kGdLogg, u"SkrivLogg");
    Tips().Opprett();
    Tips().LeggTilVerktoy(datafil_, u"GML- eller XML-dokumentet som skal kontrolleres");
    datafil_->clear();
    // The blank first item is what index 0 selects when no document matches.
    datafil_->addItem(QString());
    // The names are sorted in a copy, so gmlFiler_ keeps the order it was given in.
    std::vector<std::u16string> navn = gmlFiler_;
    std::sort(navn.begin(), navn.end());
    for (const auto& n : navn)
        datafil_->addItem(kvQ(n));
    int valgt = 0;
    // The first item that begins with fil_ is chosen. An empty fil_ would be a prefix of every
    // item, so the search is skipped.
    for (int i = 0; i < datafil_->count() && !fil_.empty(); ++i)
        if (kvU(datafil_->itemText(i)).starts_with(fil_)) {
            valgt = i;
            break;
        }
    datafil_->setCurrentIndex(valgt);
    visVerdier();
    modusRegel();
    SpillAvKontroller();
}

void dlgKtrlGMLDok::lesVerdier()
{
    fil_ = kvU(datafil_->currentText());
    for (int i = 0; i < 3; ++i)
        if (moduser_[i]->isChecked())
            modus_ = i;
    // An empty field, text that is not a number or a value outside 1 to INT_MAX leaves linje_ at
    // its former value.
    bool ok = false;
    const int64_t n = linjeFelt_->text().toLongLong(&ok);
    if (ok && n >= 1 && n <= INT_MAX)
        linje_ = n;
    skrivLogg_ = logg_->isChecked();
}

void dlgKtrlGMLDok::visVerdier()
{
    datafil_->setEditText(kvQ(fil_));
    moduser_[modus_]->setChecked(true);
    linjeFelt_->setText(QString::number(linje_));
    logg_->setChecked(skrivLogg_);
}

void dlgKtrlGMLDok::nullstill()
{
    modus_ = 0;
    linje_ = 1;
    feil_->clear();
    visning_->clear();
    visVerdier();
    // The file field, the browse button and the message list are left enabled, so that another
    // document can be named.
    for (QWidget* w : {static_cast<QWidget*>(start_), static_cast<QWidget*>(logg_), static_cast<QWidget*>(linjeFelt_),
                       static_cast<QWidget*>(visning_), static_cast<QWidget*>(feilEtikett_),
                       static_cast<QWidget*>(visEtikett_), static_cast<QWidget*>(moduser_[0]),
                       static_cast<QWidget*>(moduser_[1]), static_cast<QWidget*>(moduser_[2])})
        w->setEnabled(false);
}

void dlgKtrlGMLDok::modusRegel()
{
    // The widgets decide: members set without visVerdier are overwritten here.
    lesVerdier();
    if (fil_.empty()) {
        nullstill();
        return;
    }
    for (QRadioButton* r : moduser_)
        r->setEnabled(true);
    feilEtikett_->setEnabled(true);
    visEtikett_->setEnabled(true);
    switch (modus_) {
    case 0:
        // A check covers the whole document, so the line goes back to 1 and the preview is
        // emptied.
        linje_ = 1;
        visning_->clear();
        visVerdier();
        start_->setEnabled(true);
        logg_->setEnabled(true);
        linjeFelt_->setEnabled(false);
        break;
    case 1:
        // The end of the file is shown as soon as the radio button is pressed, so Start has
        // nothing to do in this mode.
        start_->setEnabled(false);
        logg_->setEnabled(false);
        linjeFelt_->setEnabled(false);
        break;
    default:
        // Start shows the chosen line here. No check is run, so the log choice is disabled.
        start_->setEnabled(true);
        linjeFelt_->setEnabled(true);
        logg_->setEnabled(false);
        break;
    }
    visning_->setEnabled(true);
}

void dlgKtrlGMLDok::visForhandsvisning(const GmlForhandsvisning& v)
{
    visning_->clear();
    for (const auto& l : v.linjer)
        visning_->addItem(kvQ(l));
    if (v.topp >= 0)
        visning_->scrollToItem(visning_->item(v.topp), QAbstractItemView::PositionAtTop);
    // Making a row current can scroll the list, so the top line is put back in place afterwards. A
    // negative topp or maal means that there is none.
    if (v.maal >= 0 && v.maal < visning_->count())
        visning_->setCurrentRow(v.maal);
    if (v.topp >= 0)
        visning_->scrollToItem(visning_->item(v.topp), QAbstractItemView::PositionAtTop);
}

void dlgKtrlGMLDok::VisLinjerRundt(int64_t linje)
{
    visForhandsvisning(GmlLinjerRundt(fil_, linje));
}

void dlgKtrlGMLDok::VisSlutten()
{
    // Brings fil_ up to date from the field before the file is read.
    modusRegel();
    const GmlForhandsvisning v = GmlSlutten(fil_);
    linje_ = 1;
    visVerdier();
    visForhandsvisning(v);
}

void dlgKtrlGMLDok::DobbeltklikkFeil(int rad)
{
    QListWidgetItem* it = feil_->item(rad);
    if (!it)
        return;
    // Fetches the file name as it stands in the field, since the preview reads from fil_.
    lesVerdier();
    const qlonglong data = it->data(Qt::UserRole).toLongLong();
    if (data < 1) {
        linje_ = 1;
    } else {
        linje_ = data;
        VisLinjerRundt(linje_);
    }
    visVerdier();
}

void dlgKtrlGMLDok::Melding(int64_t linje, const std::optional<std::u16string>& tekst)
{
    if (!tekst) {
        if (linje == 1 && feil_->count() > 0) {
            feil_->setCurrentRow(0);
            DobbeltklikkFeil(0);
        }
        return;
    }
    auto* it = new QListWidgetItem(kvQ(GmlListeTekst(0, *tekst)));
    if (linje != 0)
        it->setData(Qt::UserRole, static_cast<qlonglong>(linje));
    feil_->addItem(it);
}

void dlgKtrlGMLDok::bla()
{
    const QString valgt = cAapneFilDialog::HentFilnavn(this, QStringLiteral("Finn datafil"), kvQ(fil_),
                                                       QStringLiteral("GML-filer (*.gml *.xml);;Alle filer (*)"));
    // An empty name means that nothing was picked, and everything stays as it was.
    if (valgt.isEmpty())
        return;
    fil_ = kvU(valgt);
    modus_ = 0;
    visVerdier();
    feil_->clear();
    modusRegel();
}

void dlgKtrlGMLDok::onOk()
{
    lesVerdier();
    // The check works on a copy, and fil_ takes it over only once the check has passed.
    std::u16string fil = fil_;
    if (!SjekkFelt(kGdDatafil, fil, u"gml")) {
        nullstill();
        return;
    }
    fil_ = fil;
    visVerdier();
    if (modus_ == 2) {
        // Each override cursor is put on a stack, so this must be matched by exactly one restore.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        VisLinjerRundt(linje_);
        visVerdier();
        QApplication::restoreOverrideCursor();
        return;
    }
    if (modus_ != 0)
        return;
    // The lists are emptied before the start, because a message sent on the UI thread arrives at
    // once and would otherwise be wiped.
    feil_->clear();
    visning_->clear();
    // The check gets the window id and not a pointer, as it may outlast the dialog.
    if (starter_)
        starter_(fil_, skrivLogg_, id(), stopp_);
    // The base class's onOk is reached only while a macro plays; otherwise the dialog is left as
    // it is to receive the messages.
    if (MakroKjorer())
        cKovlaDialog::onOk();
}

void dlgKtrlGMLDok::onCancel()
{
    // The check is asked to stop before the base class handles the closing.
    stoppKontroll();
    cKovlaDialog::onCancel();
}

void dlgKtrlGMLDok::onCommand(int id, int varsel)
{
    switch (id) {
    case kGdBla: bla(); return;
    case kGdKontroll: modusRegel(); return;
    case kGdSiste: VisSlutten(); return;
    case kGdLinje:
        modusRegel();
        // Must follow modusRegel, which has just read the old line number from the field.
        linje_ = 1;
        VisLinjerRundt(1);
        visVerdier();
        return;
    default: cKovlaDialog::onCommand(id, varsel);
    }
}

// Asks for one file name. fil_ is written only in onOk, so Skjemafil gives the last accepted text
// and is unaffected by a cancel.
dlgKtrlGMLSkjema::dlgKtrlGMLSkjema(QWidget* forelder) : cKovlaDialog(forelder)
{
    setWindowTitle(QStringLiteral("Kontroll av GML skjema"));
    felt_ = new QLineEdit(this);
    setItemId(felt_, kGsFil);
    auto* bla = new QPushButton(QStringLiteral(". . ."), this);
    bla->setAutoDefault(false);
    bindCommand(bla, kGsBla);
    auto* lay = new QVBoxLayout(this);
    auto* rad = new QHBoxLayout;
    rad->addWidget(new QLabel(QStringLiteral("Filnavn"), this));
    rad->addWidget(felt_, 1);
    rad->addWidget(bla);
    lay->addLayout(rad);
    auto* knapper = new QDialogButtonBox(this);
    auto* ok = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    auto* avbryt = knapper->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    bindCommand(ok, pq::dialog::Ok);
    bindCommand(avbryt, pq::dialog::Cancel);
    lay->addWidget(knapper);
    const KvPlassering p(this);
    resize(p.X(242), p.Y(77));
}

void dlgKtrlGMLSkjema::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    LeggTilDialogKontroll(kGsFil, u"Skjemafil");
    // The field is filled from fil_ before SpillAvKontroller runs, so this does not overwrite
    // anything put there by it.
    felt_->setText(kvQ(fil_));
    SpillAvKontroller();
}

void dlgKtrlGMLSkjema::onCommand(int id, int varsel)
{
    if (id == kGsBla) {
        const QString valgt = cAapneFilDialog::HentFilnavn(this, QStringLiteral("Finn datafil"), felt_->text(),
                                                           QStringLiteral("XSD-filer (*.xsd)"));
        // With nothing picked, the typed text is kept.
        if (!valgt.isEmpty())
            felt_->setText(valgt);
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgKtrlGMLSkjema::onOk()
{
    fil_ = kvU(felt_->text());
    cKovlaDialog::onOk();
}
