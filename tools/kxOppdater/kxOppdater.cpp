// kxOppdater: installs update packages with backups, or puts a backup back;
// the program ends with its dialog.
#include <QtWidgets/QApplication>

#include <cstdio>

#include "CkxOppdaterApp.h"
#include "DisplayCheck.h"
#include "Folders.h"
#include "Number.h"
#include "BokmaalTranslator.h"
#include "UiThread.h"

int main(int argc, char** argv) {
    const std::vector<std::string> argumenter(argv + 1, argv + argc);
    std::error_code ec;
    const std::filesystem::path lest = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path egen = ec ? plat::programFolder() / "kxOppdater" : lest;
    // Help and version answer on the terminal, without a display.
    if (const std::optional<std::string> svar = TerminalSvar(argumenter, egen)) {
        std::fputs(svar->c_str(), stdout);
        return 0;
    }
    // Without a display that can be opened Qt would end the program; a wrong
    // start is said on the terminal as well, as a start from a script sees
    // no box.
    const std::optional<std::string> skjermfeil = plat::qt::displayProblem(argc, argv);
    if (const std::optional<std::string> feil = TerminalFeil(argumenter, skjermfeil)) {
        std::fputs(feil->c_str(), stderr);
        if (skjermfeil)
            return 1;
    }
    // The archiver it starts, and Qt, use the scratch folder it uses.
    plat::settleTempRoot();
    QApplication app(argc, argv);
    plat::useCNumbers();
    QApplication::setApplicationName(QStringLiteral("kxOppdater"));
    plat::qt::installBokmaalTranslator();
    plat::qt::installNotifyHook();
    return KjorOppdaterer(argumenter, egen);
}
