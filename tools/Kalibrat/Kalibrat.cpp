// Kalibrat: converts a common-point file into a ZOZO file of points, in a
// dialog; the program ends with the dialog.
#include <QtWidgets/QApplication>

#include "CKalibratDlg.h"
#include "Number.h"
#include "BokmaalTranslator.h"
#include "DisplayCheck.h"
#include "Folders.h"
#include "UiThread.h"

int main(int argc, char** argv)
{
    // Qt would end the program without a display it can open.
    if (plat::qt::reportNoDisplay("Kalibrat", argc, argv))
        return 1;
    plat::settleTempRoot();
    QApplication app(argc, argv);
    plat::useCNumbers();
    QApplication::setApplicationName(QStringLiteral("Kalibrat"));
    plat::qt::installBokmaalTranslator();
    plat::qt::installNotifyHook();
    CKalibratDlg dlg;
    plat::qt::execDialog(dlg);
    return 0;
}
