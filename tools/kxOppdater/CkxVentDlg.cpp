/*
 * Polls which programs run from the program folder and shows them with the seconds left. It ends
 * with Ok both when none are left and when the deadline has passed, so the caller has to look at
 * Gjenstaar to tell these apart; a cancel is told by Avbrutt. Each tick replaces m_kjorende, and
 * Vis writes the text from it.
 */
#include "CkxVentDlg.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "CkxOppdaterApp.h"
#include "Felles.h"
#include "Process.h"

namespace {

constexpr uint32_t kSjekk = 1;
constexpr uint32_t kSjekkMs = 100;

} // namespace

// The deadline runs from construction, not from the first show, and on the steady clock, so that
// setting the system time does not move it.
CkxVentDlg::CkxVentDlg(std::filesystem::path programKatalog, Kjorende kjorende, std::chrono::milliseconds frist,
                       QWidget* parent)
    : plat::qt::Dialog(parent), m_programKatalog(std::move(programKatalog)), m_kjorende(std::move(kjorende)),
      m_grense(std::chrono::steady_clock::now() + frist) {
    setWindowTitle(QStringLiteral("Hent tilbake tidligere versjon"));
    m_tekst = new QLabel(this);
    m_tekst->setTextFormat(Qt::PlainText);
    m_tekst->setMinimumWidth(420);
    // No end known: the bar only shows that it is busy.
    auto* opptatt = new QProgressBar(this);
    opptatt->setRange(0, 0);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch(1);
    knapper->addWidget(avbryt);
    auto* lag = new QVBoxLayout(this);
    lag->addWidget(m_tekst);
    lag->addWidget(opptatt);
    lag->addLayout(knapper);
    Vis();
    setTimer(kSjekk, kSjekkMs);
}

CkxVentDlg::~CkxVentDlg() = default;

void CkxVentDlg::Vis() {
    std::u16string t = u"Venter på at disse programmene skal avslutte før gjenopprettingen kan starte:\n" +
                       KjorendeProgramLinjer(m_kjorende);
    // Rounded up, so 1.2 seconds left reads as 2 and 0 appears only at the deadline; the max below
    // keeps a passed deadline from showing a negative number.
    const auto igjen = std::chrono::ceil<std::chrono::seconds>(m_grense - std::chrono::steady_clock::now());
    t += u"\n\nVenter høyst " + oppdatering::tilU16(std::to_string(std::max<long long>(igjen.count(), 0))) +
         u" sekunder til.";
    m_tekst->setText(QString::fromStdU16String(t));
}

void CkxVentDlg::onTimer(uint32_t timerId) {
    if (timerId != kSjekk)
        return;
    // This process is left out, as it would otherwise keep the list from becoming empty when it
    // runs from the same folder.
    m_kjorende = KjorendeProgram(m_programKatalog, plat::currentProcessId());
    if (m_kjorende.empty() || std::chrono::steady_clock::now() >= m_grense) {
        killTimer(kSjekk);
        endDialog(plat::qt::dialog::Ok);
        return;
    }
    Vis();
}

void CkxVentDlg::onCancel() {
    killTimer(kSjekk);
    m_avbrutt = true;
    plat::qt::Dialog::onCancel();
}
