// The map editor Kovla.
#include <QtCore/QSocketNotifier>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>

#include <csignal>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "CKovlaApp.h"
#include "HL_Melding.h"
#include "KartRegelTegning.h"
#include "KovlaQtTekster.h"
#include "KovlaStatisk.h"
#include "Skjermgrense.h"
#include "KovlaUi.h"
#include "KovlaUiQt.h"
#include "Utf.h"

namespace {

int g_signalPar[2] = {-1, -1};

void vedSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPar[0], &c, 1);
}

// The end of the session (SIGTERM, SIGHUP) or Ctrl+C ends the editor as its
// own exit does, without asking: files are closed and the log merged.
void fangAvslutningssignaler(QObject* eier)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPar) != 0)
        return;
    auto* varsel = new QSocketNotifier(g_signalPar[1], QSocketNotifier::Read, eier);
    QObject::connect(varsel, &QSocketNotifier::activated, eier, [] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPar[1], &c, 1);
        HentKovlaUi().PostMelding(HentHovedvinduHandle(), kmsg::WM_USER + 12, 0, 0);
    });
    struct sigaction sa = {};
    sa.sa_handler = vedSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    // What the program sets up once, in this order, before anything else.
    KovlaStatiskOppsett();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZOZO-Skimra"));
    // The icon of its windows, and the desktop entry the desktop knows them by.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kovla.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("kovla"));
    // Qt's own texts in Bokmål, like the rest of the program; windows inside
    // the screen's work area.
    InstallerKovlaQtTekster();
    InstallerSkjermgrense();
    std::vector<std::u16string> argumenter;
    for (int i = 1; i < argc; ++i)
        argumenter.push_back(plat::fromUtf8(argv[i]));

    // Windows, message boxes and notices of the shell over Qt.
    InstallerKovlaUiQt();
    // A level-4 message ("Programmet avbrytes!") ends the program after its
    // box.
    HL_SettAvslutning(&AvsluttEtterAlvorligFeil);
    // Drawing by the draw rules of the command file the environment names.
    InstallerRegelTegning(KommandofilFraMiljo());
    fangAvslutningssignaler(&qapp);
    CKovlaApp app;
    int kode = 0;
    if (app.InitInstance(argumenter))
        kode = QApplication::exec();
    const int slutt = app.ExitInstance();
    return kode != 0 ? kode : slutt;
}
