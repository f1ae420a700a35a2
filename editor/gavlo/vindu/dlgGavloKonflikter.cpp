/*
 * Shows a list of message lines in a modal window and registers with the core the function that
 * opens it. When the core has conflicts to show, the registered function moves to the UI thread,
 * builds the dialog there from the given lines and waits until it is closed. Nothing is returned
 * to the core.
 */
#include "dlgGavloKonflikter.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "GavloRapport.h"
#include "KovlaUi.h"
#include "UiThread.h"
#include "Window.h"

namespace {

QString q(const std::u16string& t)
{
    return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()));
}

} // namespace

dlgGavloKonflikter::dlgGavloKonflikter(const std::vector<std::u16string>& linjer, QWidget* parent)
    : plat::qt::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Gavlo - konflikter"));
    // The template's dialog units: a quarter of the average character width
    // and an eighth of the line height.
    const QFontMetrics fm(font());
    const double ex = fm.averageCharWidth() / 4.0, ey = fm.height() / 8.0;
    auto px = [](double enheter, double skala) { return static_cast<int>(enheter * skala + 0.5); };
    setFixedSize(px(502, ex), px(223, ey));

    m_liste = new QListWidget(this);
    m_liste->setGeometry(px(7, ex), px(7, ey), px(448, ex), px(195, ey));
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemId(m_liste, IDC_LISTE);
    for (const std::u16string& l : linjer)
        m_liste->addItem(q(l));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(px(462, ex), px(15, ey), px(33, ex), px(14, ey));
    ok->setDefault(true);
    // OK carries the id of Esc: both end the dialog with 0.
    bindCommand(ok, plat::qt::dialog::Cancel);

    auto* tekst = new QLabel(QStringLiteral("Meldingene er også skrevet til arbeidsliste: Gavlo - Konflikter."), this);
    tekst->setGeometry(px(7, ex), px(205, ey), px(448, ex), px(12, ey));
}

dlgGavloKonflikter::~dlgGavloKonflikter() = default;

void InstallerGavloKonfliktVisning()
{
    Gavlo_SettKonfliktVisning([](const std::vector<std::u16string>& linjer) {
        // The lines are captured by reference, which requires that runModal does not return before
        // the dialog has closed.
        plat::qt::runModal([&] {
            // The main window is looked up at each showing, not at installation, so this can be
            // installed before that window exists. If the lookup gives no widget, the dialog has
            // no owner.
            QWidget* eier = qobject_cast<QWidget*>(
                plat::qt::windowObject(static_cast<plat::qt::WindowId>(HentHovedvinduHandle())));
            dlgGavloKonflikter dlg(linjer, eier);
            plat::qt::execDialog(dlg);
            return 0;
        });
    });
}
