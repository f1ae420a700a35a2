// The map editor Kovla.
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtGui/QSessionManager>
#include <QtWidgets/QApplication>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "CKovlaApp.h"
#include "CMainFrame.h"
#include "HL_Melding.h"
#include "Folders.h"
#include "KartRegelTegning.h"
#include "KovlaOppdatering.h"
#include "BokmaalTranslator.h"
#include "DisplayCheck.h"
#include "LangJobb.h"
#include "Number.h"
#include "KovlaStatisk.h"
#include "Skjermgrense.h"
#include "SignalAvbrudd.h"
#include "KovlaUi.h"
#include "KovlaUiQt.h"
#include "Ubetjent.h"
#include "UiThread.h"
#include "Utf.h"

namespace {

int g_signalPar[2] = {-1, -1};

void vedSignal(int nr)
{
    const char c = static_cast<char>(nr);
    [[maybe_unused]] const auto n = ::write(g_signalPar[0], &c, 1);
}

std::u16string signalnavn(int nr)
{
    switch (nr) {
    case SIGTERM: return u"SIGTERM";
    case SIGHUP: return u"SIGHUP";
    case SIGINT: return u"SIGINT";
    default: return u"signal " + plat::fromUtf8(std::to_string(nr));
    }
}

void avsluttUtenBruker()
{
    // Nobody answers any more: no box is shown from now on, and one that is
    // open (the start's, or the exit's once the main loop has ended) is
    // cancelled.
    SettIngenSvarer(true);
    plat::qt::cancelOpenDialogs();
    CMainFrame* f = KovlaApp().Hovedvindu();
    // The frame closes: the exit goes on by itself.
    if (f && f->Lukker())
        return;
    // Before the start has made the frame and the worker, the signal waits
    // for them.
    if (!f || !LJ_ArbeiderKjorer()) {
        QTimer::singleShot(100, &avsluttUtenBruker);
        return;
    }
    f->AvsluttUtenBruker();
}

// The end of the session (SIGTERM, SIGHUP, the desktop's log-out) or Ctrl+C
// ends the editor as its own exit does, without asking and whatever it waits
// for: files are closed and the log merged.
void fangAvslutningssignaler(QApplication& app)
{
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager&) {
        LoggSignalAvbrudd(u"øktens slutt");
        avsluttUtenBruker();
    });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPar) != 0)
        return;
    auto* varsel = new QSocketNotifier(g_signalPar[1], QSocketNotifier::Read, &app);
    QObject::connect(varsel, &QSocketNotifier::activated, &app, [] {
        char c = 0;
        if (::read(g_signalPar[1], &c, 1) == 1)
            LoggSignalAvbrudd(signalnavn(static_cast<unsigned char>(c)));
        avsluttUtenBruker();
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
    // Qt would end the program without a display it can open.
    if (plat::qt::reportNoDisplay("Kovla", argc, argv))
        return 1;
    // An unusable TMPDIR is said once, and /tmp is used by Qt and by the
    // programs started as by the program itself.
    plat::settleTempRoot();
    // What the program sets up once, in this order, before anything else.
    KovlaStatiskOppsett();
    QApplication qapp(argc, argv);
    // Qt takes the whole locale from the environment; numbers go back to C
    // for the C library's number functions, the rest stays the user's.
    plat::useCNumbers();
    QApplication::setApplicationName(QStringLiteral("ZOZO-Skimra"));
    // The icon of its windows, and the desktop entry the desktop knows them by.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kovla.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("kovla"));
    // Qt's own texts in Bokmål, like the rest of the program; windows inside
    // the screen's work area.
    plat::qt::installBokmaalTranslator();
    InstallerSkjermgrense();
    std::vector<std::u16string> argumenter;
    for (int i = 1; i < argc; ++i)
        argumenter.push_back(plat::fromUtf8(argv[i]));

    // Windows, message boxes and notices of the shell over Qt.
    InstallerKovlaUiQt();
    // An update cut short is finished or undone before anything of the
    // program folder is read; the program then starts again from its file,
    // as the folder now holds it (the running file may be the old one).
    {
        std::error_code ec;
        const std::filesystem::path selv = std::filesystem::read_symlink("/proc/self/exe", ec);
        switch (FullforAvbruttOppdatering(plat::programFolder())) {
        case OppstartEtterOppdatering::StartPaaNytt:
            if (!ec)
                ::execv(selv.c_str(), argv);
            return 1;
        case OppstartEtterOppdatering::Avslutt:
            return 1;
        case OppstartEtterOppdatering::Videre:
            break;
        }
    }
    // A level-4 message ("Programmet avbrytes!") ends the program after its
    // box.
    HL_SettAvslutning(&AvsluttEtterAlvorligFeil);
    // Drawing by the draw rules of the command file the environment names.
    InstallerRegelTegning(KommandofilFraMiljo());
    CKovlaApp app;
    fangAvslutningssignaler(qapp);
    // Where nobody sees the windows nobody answers a box.
    const QString plattform = QGuiApplication::platformName();
    SettUtenSkjerm(plattform == QStringLiteral("offscreen") || plattform == QStringLiteral("minimal"));
    // A start that stopped did not do what it was asked.
    int kode = 1;
    if (app.InitInstance(argumenter))
        kode = QApplication::exec();
    const int slutt = app.ExitInstance();
    return kode != 0 ? kode : slutt;
}
