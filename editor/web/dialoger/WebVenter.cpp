/*
 * Runs a blocking web request on its own thread while a local event loop keeps the window alive,
 * and returns when the request is done. Cancelling just raises the shared flag; the wait goes on
 * until the request itself returns.
 */
#include "WebVenter.h"

#include <QtCore/QEventLoop>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>

#include <thread>

#include "PaskoTilgang.h"
#include "UiThread.h"

void VentPaaWebForesporsel(std::u16string_view tekst, const std::function<void()>& foresporsel,
                           std::atomic<uint8_t>& avbrudd)
{
    if (!QCoreApplication::instance() || !plat::qt::isUiThread()) {
        foresporsel();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> ferdig{false};
    std::thread traad([&] {
        foresporsel();
        // Set before quit is posted: if the quit is handled before loop.exec starts, the test
        // below sees the flag and skips a loop that nothing would end.
        ferdig = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    {
        QProgressDialog vindu(QString::fromUtf16(tekst.data(), static_cast<qsizetype>(tekst.size())),
                              QStringLiteral("Avbryt"), 0, 0, QApplication::activeWindow());
        vindu.setWindowTitle(QStringLiteral("Kovla"));
        vindu.setWindowModality(Qt::WindowModal);
        // A quick answer shows no window.
        vindu.setMinimumDuration(400);
        vindu.setValue(0);
        QObject::connect(&vindu, &QProgressDialog::canceled, &vindu, [&avbrudd] { avbrudd = 1; });
        if (!ferdig)
            loop.exec();
    }
    // The thread uses loop and ferdig by reference, so it must have ended before they go out of
    // scope.
    traad.join();
}

void InstallerWebVenter()
{
    SettWebVenter(&VentPaaWebForesporsel);
}
