// The map editor Kovla.
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QIcon>
#include <QtGui/QSessionManager>
#include <QtWidgets/QApplication>

#include <csignal>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "CKovlaApp.h"
#include "CMainFrame.h"
#include "HL_Melding.h"
#include "KartRegelTegning.h"
#include "LangJobb.h"
#include "KovlaStatisk.h"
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

void avsluttUtenBruker()
{
    // Before the start has made the frame and the worker, the signal waits
    // for them.
    CMainFrame* f = KovlaApp().Hovedvindu();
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
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager&) { avsluttUtenBruker(); });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPar) != 0)
        return;
    auto* varsel = new QSocketNotifier(g_signalPar[1], QSocketNotifier::Read, &app);
    QObject::connect(varsel, &QSocketNotifier::activated, &app, [] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_signalPar[1], &c, 1);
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

// Qt's own texts (buttons of message boxes, the file, colour and font
// dialogs) in Norwegian like the rest of the program: the user's Norwegian
// variant when the locale names one, else Bokmål, else Nynorsk, as far as
// Qt's translations have them.
void lastQtOversettelse(QApplication& app, QTranslator& oversettelse)
{
    QStringList sprak;
    for (const QString& s : QLocale().uiLanguages())
        if (s.startsWith(QLatin1String("nb")) || s.startsWith(QLatin1String("nn")) ||
            s.startsWith(QLatin1String("no")))
            sprak << s;
    sprak << QStringLiteral("nb") << QStringLiteral("nn");
    const QString mappe = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& s : sprak) {
        if (oversettelse.load(QLocale(s), QStringLiteral("qtbase"), QStringLiteral("_"), mappe)) {
            app.installTranslator(&oversettelse);
            return;
        }
    }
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
    QTranslator qtOversettelse;
    lastQtOversettelse(qapp, qtOversettelse);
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
    CKovlaApp app;
    fangAvslutningssignaler(qapp);
    int kode = 0;
    if (app.InitInstance(argumenter))
        kode = QApplication::exec();
    const int slutt = app.ExitInstance();
    return kode != 0 ? kode : slutt;
}
