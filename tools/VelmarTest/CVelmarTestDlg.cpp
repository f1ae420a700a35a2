/*
 * Builds the form in code and turns its button presses into work. Each button is bound to an id
 * that comes back through onCommand, which fills a path field from the file dialog, starts
 * FinnHoyde or leaves the id to the base class. Fields are reached by id through felt. FinnHoyde
 * collects their texts, hands them to the one VelmarKall that the dialog owns, and shows the
 * answer in the status field and, for a failure, in a notification too.
 */
#include "CVelmarTestDlg.h"

#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "CAboutDlg.h"
#include "Notify.h"
#include "VelmarKall.h"

namespace {

// Paths in the bytes that the file system knows them by.
std::string sti(const QString& tekst) { return QFile::encodeName(tekst).toStdString(); }

} // namespace

CVelmarTestDlg::CVelmarTestDlg(QWidget* parent) : plat::qt::Dialog(parent), m_kall(std::make_unique<VelmarKall>())
{
    setWindowTitle(QStringLiteral("VelmarTest"));
    auto* rutenett = new QGridLayout;
    int rad = 0;
    // rad is captured by reference, so a label lands in the row being built. Only the last widget
    // of a row is added with rad++; a second increment would leave a gap.
    auto ledetekst = [&](const char* tekst) {
        rutenett->addWidget(new QLabel(QString::fromUtf8(tekst), this), rad, 0);
    };
    // With pa false the user cannot edit the field, but settTekst still fills it.
    auto nyttFelt = [&](int id, bool pa) {
        auto* e = new QLineEdit(this);
        e->setEnabled(pa);
        e->setMinimumWidth(320);
        setItemId(e, id);
        return e;
    };
    auto knapp = [&](const char* tekst, int id) {
        auto* b = new QPushButton(QString::fromUtf8(tekst), this);
        // Without auto-default a QPushButton lets Enter pass on to the dialog, so keyPressEvent
        // alone decides what Enter does.
        b->setAutoDefault(false);
        bindCommand(b, id);
        return b;
    };

    ledetekst("Valgt dll:");
    rutenett->addWidget(nyttFelt(IDC_DLL, false), rad, 1);
    rutenett->addWidget(knapp("..Browse", IDC_BLA_DLL), rad++, 2);
    ledetekst("Valgt høydefil:");
    rutenett->addWidget(nyttFelt(IDC_HOYDEFIL, false), rad, 1);
    rutenett->addWidget(knapp("..Browse", IDC_BLA_HOYDEFIL), rad++, 2);
    const std::pair<const char*, int> posisjon[] = {
        {"System:", IDC_SYSTEM}, {"FraSone:", IDC_SONE}, {"XFra:", IDC_XFRA}, {"YFra:", IDC_YFRA}};
    for (const auto& [tekst, id] : posisjon) {
        ledetekst(tekst);
        rutenett->addWidget(nyttFelt(id, true), rad++, 1);
    }
    rutenett->addWidget(knapp("Finn Høyde", IDC_FINN_HOYDE), rad++, 1, Qt::AlignLeft);
    ledetekst("Status:");
    // Wide enough for the answer of a run; a longer text shows its start.
    auto* status = nyttFelt(IDC_STATUS, false);
    status->setMinimumWidth(
        status->fontMetrics().horizontalAdvance(
            QString::fromUtf8("Lasting status:0. Initier status:0. Trans status:0. Høyde:-9999.000000")) +
        24);
    rutenett->addWidget(status, rad++, 1, 1, 2);
    rutenett->addWidget(knapp("Avslutt", plat::qt::dialog::Cancel), rad++, 2);
    setLayout(rutenett);

    // The About box, from the window's context menu.
    auto* om = new QAction(QStringLiteral("&About VelmarTest..."), this);
    QObject::connect(om, &QAction::triggered, this, [this] {
        CAboutDlg dlg(this);
        plat::qt::execDialog(dlg);
    });
    addAction(om);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Defaulted here, where VelmarKall.h is included: the unique_ptr needs the complete type to delete
// it.
CVelmarTestDlg::~CVelmarTestDlg() = default;

// Null when the id belongs to no line edit, a button's for instance; tekst then gives an empty
// text and settTekst does nothing.
QLineEdit* CVelmarTestDlg::felt(int id) const { return qobject_cast<QLineEdit*>(item(id)); }

QString CVelmarTestDlg::tekst(int id) const
{
    const QLineEdit* e = felt(id);
    return e ? e->text() : QString();
}

void CVelmarTestDlg::settTekst(int id, const QString& tekst)
{
    if (QLineEdit* e = felt(id))
        e->setText(tekst);
}

void CVelmarTestDlg::onCommand(int id, int notification)
{
    switch (id) {
    case IDC_BLA_DLL:
        // A cancelled choice comes back empty and must not wipe the path chosen before.
        if (const QString f = velgFil(QStringLiteral("Shared Libraries (*.so *.so.*);;All Files (*)")); !f.isEmpty())
            settTekst(IDC_DLL, f);
        break;
    case IDC_BLA_HOYDEFIL:
        if (const QString f = velgFil(QStringLiteral("Bin Files (*.bin *.BIN);;All Files (*)")); !f.isEmpty())
            settTekst(IDC_HOYDEFIL, f);
        break;
    case IDC_FINN_HOYDE:
        FinnHoyde();
        break;
    default:
        plat::qt::Dialog::onCommand(id, notification);
    }
}

void CVelmarTestDlg::keyPressEvent(QKeyEvent* e)
{
    // Enter presses the button that has the focus; elsewhere it ends the
    // dialog, as the dialog has no default button.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that one is masked out. With Shift,
    // Ctrl or Alt held the key goes to the base class instead.
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            if (b->isEnabled())
                b->click();
        } else {
            accept();
        }
        return;
    }
    plat::qt::Dialog::keyPressEvent(e);
}

QString CVelmarTestDlg::velgFil(const QString& filter)
{
    return QFileDialog::getOpenFileName(this, QString(), QString(), filter);
}

void CVelmarTestDlg::FinnHoyde()
{
    VelmarFelt f;
    f.dll = sti(tekst(IDC_DLL));
    f.hoydefil = sti(tekst(IDC_HOYDEFIL));
    // The typed fields go on as unparsed UTF-8, so that VelmarKall can quote a bad number just as
    // the user wrote it.
    f.system = tekst(IDC_SYSTEM).toStdString();
    f.sone = tekst(IDC_SONE).toStdString();
    f.x = tekst(IDC_XFRA).toStdString();
    f.y = tekst(IDC_YFRA).toStdString();
    const VelmarSvar svar = m_kall->FinnHoyde(f);
    const QString status = QString::fromStdString(svar.status);
    settTekst(IDC_STATUS, status);
    if (QLineEdit* e = felt(IDC_STATUS)) {
        // setText leaves the cursor at the end, which would scroll a long text to its tail;
        // position 0 shows the start, and the tooltip holds the whole.
        e->setCursorPosition(0);
        e->setToolTip(status);
    }
    // melding is empty whenever the height call was made, even if the library answered with a
    // nonzero Trans status; such a status shows in the field only.
    if (!svar.melding.empty()) {
        const std::u16string tittel = u"VelmarTest";
        const std::u16string melding = QString::fromStdString(svar.melding).toStdU16String();
        plat::notify({plat::NotifyKind::Warning, tittel, melding});
    }
}
