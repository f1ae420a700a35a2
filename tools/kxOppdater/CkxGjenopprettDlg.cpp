#include "CkxGjenopprettDlg.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <vector>

#include "CkxOppdaterApp.h"
#include "DialogFremdrift.h"
#include "Felles.h"
#include "Gjenoppretting.h"
#include "Notify.h"
#include "PakkeListe.h"
#include "Process.h"
#include "Stier.h"

namespace fs = std::filesystem;

namespace {

void advarsel(std::u16string_view tekst) { plat::notify({plat::NotifyKind::Warning, u"kxOppdater", tekst}); }

// "YYYY-MM-DD HH:MM:SS" from the 14 digits after "$$Backup"; empty when
// they are not all digits.
QString tidspunkt(const std::string& navn) {
    const std::string siffer = navn.substr(8, 14);
    if (siffer.size() != 14 || !std::all_of(siffer.begin(), siffer.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const auto del = [&](size_t fra, size_t n) { return QString::fromLatin1(siffer.substr(fra, n).c_str()); };
    return del(0, 4) + u'-' + del(4, 2) + u'-' + del(6, 2) + u' ' + del(8, 2) + u':' + del(10, 2) + u':' +
           del(12, 2);
}

} // namespace

CkxGjenopprettDlg::CkxGjenopprettDlg(fs::path programFil, QWidget* parent)
    : plat::qt::Dialog(parent), m_programFil(std::move(programFil)) {
    setWindowTitle(QStringLiteral("Hent tilbake tidligere versjon"));
    m_liste = new QListWidget(this);
    m_liste->setMinimumSize(400, 240);
    m_liste->setSortingEnabled(true);
    setItemId(m_liste, IDC_VERSJONER);
    auto* hent = new QPushButton(QStringLiteral("Hent"), this);
    hent->setDefault(true);
    bindCommand(hent, plat::qt::dialog::Ok);
    auto* lukk = new QPushButton(QStringLiteral("Lukk"), this);
    lukk->setAutoDefault(false);
    bindCommand(lukk, plat::qt::dialog::Cancel);

    auto* rutenett = new QGridLayout;
    rutenett->addWidget(new QLabel(QStringLiteral("Versjoner:"), this), 0, 0);
    rutenett->addWidget(m_liste, 1, 0, 3, 1);
    rutenett->addWidget(hent, 1, 1);
    rutenett->addWidget(lukk, 2, 1);
    rutenett->setRowStretch(3, 1);
    setLayout(rutenett);
    m_fremdrift = std::make_unique<DialogFremdrift>(m_liste, id(), true);
    // The backups stay sorted at the top; a restore's progress lines come
    // after them, in the order they happen.
    ListBackuper();
}

CkxGjenopprettDlg::~CkxGjenopprettDlg() {
    while (m_opptatt && m_trad.joinable())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (m_trad.joinable())
        m_trad.join();
    SettOpptatt(false);
}

void CkxGjenopprettDlg::ListBackuper() {
    const fs::path mappe = KatalogForSti(m_programFil) / "Oppdatering";
    std::vector<QString> ufullstendige;
    std::error_code ec;
    for (fs::directory_iterator it(mappe, ec), slutt; !ec && it != slutt; it.increment(ec)) {
        if (!it->is_directory(ec) || it->is_symlink(ec))
            continue;
        const std::string navn = it->path().filename().string();
        if (!ErBackupNavn(navn))
            continue;
        // A folder of that name that no update made is no backup.
        const QString tid = tidspunkt(navn);
        if (tid.isEmpty())
            continue;
        // An incomplete backup cannot be put back: it is named after the
        // others, with what it lacks, and the listing goes on.
        const std::string mangel = BackupMangel(it->path());
        PakkeListe liste;
        std::string feil;
        if (!mangel.empty() || !liste.LesFil(it->path() / "pakkeListeLokal.json", feil)) {
            ufullstendige.push_back(QStringLiteral("Ufullstendig backup: ") + tid + QStringLiteral(" - ") +
                                    QString::fromStdString(mangel.empty() ? feil : mangel));
            continue;
        }
        const QString versjon = QString::fromStdU16String(liste.timestamp.substr(0, 19));
        auto* linje = new QListWidgetItem(QStringLiteral("Oppdatert: ") + tid + QStringLiteral(" - Versjon: ") + versjon);
        linje->setData(Qt::UserRole, QString::fromStdString(navn));
        m_liste->addItem(linje);
    }
    // After the backups, which the restore counts from the top: lines that
    // stand for no backup.
    m_liste->setSortingEnabled(false);
    std::sort(ufullstendige.begin(), ufullstendige.end());
    for (const QString& linje : ufullstendige) {
        auto* l = new QListWidgetItem(linje);
        l->setToolTip(linje + QStringLiteral("\nBackupen kan ikke hentes tilbake."));
        m_liste->addItem(l);
    }
}

void CkxGjenopprettDlg::SettOpptatt(bool opptatt) {
    if (opptatt == m_opptatt)
        return;
    m_opptatt = opptatt;
    enableItem(plat::qt::dialog::Ok, !opptatt);
    enableItem(plat::qt::dialog::Cancel, !opptatt);
    if (opptatt)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CkxGjenopprettDlg::onOk() {
    if (m_opptatt)
        return;
    const QList<QListWidgetItem*> valgt = m_liste->selectedItems();
    // A progress line stands for no backup.
    if (valgt.isEmpty() || !valgt.front()->data(Qt::UserRole).isValid())
        return;
    // A program of the folder started while the dialog was open would have
    // its files moved away under it: the check of the start is made again.
    if (StoppesAvKjorendeProgram(KjorendeProgram(KatalogForSti(m_programFil), plat::currentProcessId())))
        return;
    SettOpptatt(true);
    // From the newest (the last backup line) down to the chosen one.
    std::vector<std::string> navn;
    for (int i = m_fremdrift->AntallLinjer() - 1; i >= m_liste->row(valgt.front()); --i)
        navn.push_back(m_liste->item(i)->data(Qt::UserRole).toString().toStdString());

    std::unique_ptr<cGjenoppretting> gjenoppretting;
    try {
        gjenoppretting = std::make_unique<cGjenoppretting>(KatalogForSti(m_programFil), navn, m_fremdrift.get());
    } catch (const std::exception& e) {
        SettOpptatt(false);
        m_feilet = true;
        advarsel(oppdatering::tilU16(e.what()));
        return;
    }
    if (!gjenoppretting->KontrollerBackuper()) {
        SettOpptatt(false);
        m_feilet = true;
        advarsel(u"Kontroll av backupkataloger feilet");
        return;
    }
    m_trad = std::thread([g = std::move(gjenoppretting)]() mutable { Gjenoppretting_trd(std::move(g)); });
}

intptr_t CkxGjenopprettDlg::onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == kKjoringFerdig) {
        OnGjenopprettingFerdig(static_cast<intptr_t>(wParam));
        return 0;
    }
    return plat::qt::Dialog::onMessage(message, wParam, lParam);
}

void CkxGjenopprettDlg::OnGjenopprettingFerdig(intptr_t resultat) {
    if (m_trad.joinable())
        m_trad.join();
    SettOpptatt(false);
    m_feilet = resultat < 0;
    // A restore that went through is news, not a warning; the list tells a
    // failure's lines.
    plat::notify({resultat < 0 ? plat::NotifyKind::Warning : plat::NotifyKind::Info, u"kxOppdater",
                  u"Gjenoppretting avsluttet"});
}

void CkxGjenopprettDlg::onCancel() {
    if (m_opptatt)
        return;
    plat::qt::Dialog::onCancel();
}
