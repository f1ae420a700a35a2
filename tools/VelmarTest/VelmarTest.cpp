// VelmarTest: one height transformation through a height library, in a
// dialog; the program ends with the dialog.
#include <QtWidgets/QApplication>

#include "CVelmarTestDlg.h"
#include "Number.h"
#include "BokmaalTranslator.h"
#include "UiThread.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    plat::useCNumbers();
    QApplication::setApplicationName(QStringLiteral("VelmarTest"));
    plat::qt::installBokmaalTranslator();
    plat::qt::installNotifyHook();
    CVelmarTestDlg dlg;
    plat::qt::execDialog(dlg);
    return 0;
}
