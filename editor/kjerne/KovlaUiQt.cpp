/*
 * Carries the shell's window requests over to plat::qt and Qt. Messages go straight to the
 * platform's post and send calls, while the notice and the opening of documents are lambdas handed
 * to runModal and callOnUiThread. InstallerKovlaUiQt makes this the implementation that
 * HentKovlaUi returns, then sets up the notify hook and the handling of unattended boxes.
 */
#include "KovlaUiQt.h"

#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>

#include "Desktop.h"
#include "KovlaUi.h"
#include "Ubetjent.h"
#include "UbetjentBoksFilter.h"
#include "UiThread.h"
#include "Window.h"

namespace {

namespace pq = plat::qt;

pq::WindowId vinduId(VinduId v)
{
    return static_cast<pq::WindowId>(v);
}

QString tilQString(std::u16string_view t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

class KovlaUiQt final : public cKovlaUi {
public:
    bool PostMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l) override
    {
        return vindu != kIngenVindu && pq::postMessage(vinduId(vindu), melding, w, l);
    }

    std::optional<intptr_t> SendMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l,
                                        uint32_t tidMs) override
    {
        if (vindu == kIngenVindu)
            return std::nullopt;
        // Here 0 means no time limit, so it is kept away from the timed call, where it would be
        // passed as 0 ms.
        if (tidMs == 0)
            return pq::sendMessage(vinduId(vindu), melding, w, l);
        return pq::sendMessageTimeout(vinduId(vindu), melding, w, l, tidMs);
    }

    void VisNotis(VinduId eier, std::u16string_view tekst) override
    {
        const QString t = tilQString(tekst);
        // The lambda refers to t and eier in this stack frame, so runModal must not return before
        // the dialog has closed.
        pq::runModal([&]() -> int {
            QWidget* forelder = nullptr;
            // An object that is not a QWidget leaves forelder null, and the notice then has no
            // owner.
            if (eier != kIngenVindu)
                forelder = qobject_cast<QWidget*>(pq::windowObject(vinduId(eier)));
            QDialog dlg(forelder);
            dlg.setWindowTitle(QStringLiteral("MELDING"));
            auto* lag = new QHBoxLayout(&dlg);
            auto* ikon = new QLabel(&dlg);
            const QIcon i = dlg.style()->standardIcon(QStyle::SP_MessageBoxInformation);
            ikon->setPixmap(i.pixmap(32, 32));
            lag->addWidget(ikon);
            auto* etikett = new QLabel(&dlg);
            etikett->setWordWrap(true);
            if (!t.isEmpty())
                etikett->setText(t);
            lag->addWidget(etikett, 1);
            dlg.setMinimumWidth(320);
            // With dlg as its context the timer dies with the dialog, so closing the notice early
            // leaves no late call to accept.
            QTimer::singleShot(1500, &dlg, &QDialog::accept);
            return pq::execDialog(dlg);
        });
    }

    void Pip(PipType) override { pq::beep(); }

    bool AapneDokument(std::u16string_view sti) override
    {
        const QString s = tilQString(sti);
        const auto ok = pq::callOnUiThread([&] {
            // Text with "://" is parsed as a URL; the rest is taken as a path, where fromLocalFile
            // keeps characters such as # and % literal.
            const QUrl url = s.contains(QStringLiteral("://")) ? QUrl(s) : QUrl::fromLocalFile(s);
            return QDesktopServices::openUrl(url);
        });
        // A call that brought back no value counts as not opened.
        return ok.value_or(false);
    }
};

} // namespace

void InstallerKovlaUiQt()
{
    // Never destroyed: threads may still report while the process ends.
    static auto* ui = new KovlaUiQt();
    SettKovlaUi(ui);
    pq::installNotifyHook();
    // No box waits where nobody can answer it.
    InstallerUbetjentBokser();
    InstallerUbetjentBoksFilter();
}
