// VelmarTest: one height transformation through a height library, in a
// dialog; the program ends with the dialog.
#include <QtWidgets/QApplication>

#include "CVelmarTestDlg.h"
#include "Number.h"
#include "BokmaalTranslator.h"
#include "DisplayCheck.h"
#include "Folders.h"
#include "UiThread.h"

int main(int argc, char** argv)
{
    // Qt would end the program without a display it can open.
    if (plat::qt::reportNoDisplay("VelmarTest", argc, argv))
        return 1;
    plat::settleTempRoot();
    QApplication app(argc, argv);
    plat::useCNumbers();
    QApplication::setApplicationName(QStringLiteral("VelmarTest"));
    plat::qt::installBokmaalTranslator();
    plat::qt::installNotifyHook();
    CVelmarTestDlg dlg;
    plat::qt::execDialog(dlg);
    return 0;
}
