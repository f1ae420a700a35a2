// Kalibrat: converts a common-point file into a ZOZO file of points, in a
// dialog; the program ends with the dialog.
#include <QtWidgets/QApplication>

#include "CKalibratDlg.h"
#include "Number.h"
#include "BokmaalTranslator.h"
#include "UiThread.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    plat::useCNumbers();
    QApplication::setApplicationName(QStringLiteral("Kalibrat"));
    plat::qt::installBokmaalTranslator();
    plat::qt::installNotifyHook();
    CKalibratDlg dlg;
    plat::qt::execDialog(dlg);
    return 0;
}
