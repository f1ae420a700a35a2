// kxOppdater: installs update packages with backups, or puts a backup back;
// the program ends with its dialog.
#include <QtWidgets/QApplication>

#include "CkxOppdaterApp.h"
#include "Folders.h"
#include "UiThread.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kxOppdater"));
    plat::qt::installNotifyHook();
    const std::vector<std::string> argumenter(argv + 1, argv + argc);
    std::error_code ec;
    const std::filesystem::path egen = std::filesystem::read_symlink("/proc/self/exe", ec);
    return KjorOppdaterer(argumenter, ec ? plat::programFolder() / "kxOppdater" : egen);
}
