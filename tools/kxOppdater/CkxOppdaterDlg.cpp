/*
 * Runs one installation on a worker thread behind a list of progress lines. The first show event
 * starts it: the cOppdatering is built on the UI thread, moved into the worker, and reports
 * through the DialogFremdrift that the dialog owns. The end comes back as the message
 * kKjoringFerdig, handled on the UI thread, which joins the worker and then either starts the
 * program and ends the dialog, or enables the close button. Between start and end m_opptatt is
 * set, and that flag is what refuses a close.
 */
#include "CkxOppdaterDlg.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "DialogFremdrift.h"
#include "Felles.h"
#include "Notify.h"
#include "Oppdatering.h"
#include "Process.h"
#include "Stier.h"

namespace fs = std::filesystem;

CkxOppdaterDlg::CkxOppdaterDlg(fs::path programFil, fs::path oppdateringsKatalog, fs::path backupKatalog,
                               QWidget* parent)
    : plat::qt::Dialog(parent),
      m_programFil(std::move(programFil)),
      m_oppdateringsKatalog(std::move(oppdateringsKatalog)),
      m_backupKatalog(std::move(backupKatalog)) {
    setWindowTitle(QStringLiteral("Kovla versjonsoppdatering"));
    m_liste = new QListWidget(this);
    m_liste->setMinimumSize(480, 260);
    setItemId(m_liste, IDC_FREMDRIFT);
    m_lukk = new QPushButton(QStringLiteral("Lukk"), this);
    m_lukk->setAutoDefault(false);
    bindCommand(m_lukk, plat::qt::dialog::Cancel);

    auto* kolonne = new QVBoxLayout;
    kolonne->addWidget(new QLabel(QStringLiteral("Fremdriftsmeldinger:"), this));
    kolonne->addWidget(m_liste, 1);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch(1);
    knapper->addWidget(m_lukk);
    knapper->addStretch(1);
    kolonne->addLayout(knapper);
    setLayout(kolonne);
    m_fremdrift = std::make_unique<DialogFremdrift>(m_liste, id());
}

// A plain join could hang: the worker waits for this thread when it adds a line, while this thread
// would wait for the worker. The loop therefore handles events until the final message has cleared
// m_opptatt.
CkxOppdaterDlg::~CkxOppdaterDlg() {
    // The worker adds its lines through this thread: let it finish first.
    while (m_opptatt && m_trad.joinable())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (m_trad.joinable())
        m_trad.join();
    SettOpptatt(false);
}

void CkxOppdaterDlg::showEvent(QShowEvent* e) {
    plat::qt::Dialog::showEvent(e);
    // A dialog can get several show events; only the first may start a run.
    if (!m_startet) {
        m_startet = true;
        Start();
    }
}

void CkxOppdaterDlg::SettOpptatt(bool opptatt) {
    // Qt stacks override cursors, so each set needs exactly one restore; equal calls are dropped
    // to keep the pairs.
    if (opptatt == m_opptatt)
        return;
    m_opptatt = opptatt;
    if (opptatt)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CkxOppdaterDlg::Start() {
    enableItem(plat::qt::dialog::Cancel, false);
    SettOpptatt(true);
    std::unique_ptr<cOppdatering> oppdatering;
    try {
        oppdatering = std::make_unique<cOppdatering>(KatalogForSti(m_programFil), m_oppdateringsKatalog,
                                                     m_backupKatalog, m_fremdrift.get());
    } catch (const std::exception& e) {
        // The run cannot start: say why and let the user close.
        const std::u16string tekst = oppdatering::tilU16(e.what());
        m_fremdrift->LeggTilLinje(tekst);
        m_fremdrift->LeggTilLinje(u"Feil har oppstått, avbryter");
        // No thread was started, so no final message will come; the busy state is undone here
        // instead.
        SettOpptatt(false);
        enableItem(plat::qt::dialog::Cancel, true);
        plat::notify({plat::NotifyKind::Warning, u"kxOppdater", tekst});
        return;
    }
    // The thread owns the cOppdatering but only borrows m_fremdrift, so the dialog must not go
    // away before the join.
    m_trad = std::thread([o = std::move(oppdatering)]() mutable { Oppdatering_trd(std::move(o)); });
}

intptr_t CkxOppdaterDlg::onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == kKjoringFerdig) {
        OnOppdateringFerdig(static_cast<intptr_t>(wParam));
        return 0;
    }
    return plat::qt::Dialog::onMessage(message, wParam, lParam);
}

void CkxOppdaterDlg::OnOppdateringFerdig(intptr_t resultat) {
    // After the join the thread's cOppdatering is destroyed too, before the program is started.
    if (m_trad.joinable())
        m_trad.join();
    SettOpptatt(false);
    if (resultat == 1) {
        std::string feil;
        if (plat::Process::spawn({m_programFil.string()}, {}, &feil)) {
            endDialog(plat::qt::dialog::Ok);
            return;
        }
        plat::notify({plat::NotifyKind::Warning, u"kxOppdater", u"Programmet Kovla.exe/ZozoSkimra.exe kunne ikke startes"});
    }
    // Reached after a failed run and after a failed start alike: the dialog stays open with its
    // lines until the user closes it.
    enableItem(plat::qt::dialog::Cancel, true);
}

void CkxOppdaterDlg::onCancel() {
    // Neither "Lukk" nor the window's close button ends a running update.
    if (m_opptatt)
        return;
    plat::qt::Dialog::onCancel();
}
