/*
 * An event filter on the application sees each widget's show event and hands ordinary windows to
 * HoldInnenforSkjerm, which works out a fitting size and position and changes only what differs.
 */
#include "Skjermgrense.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

class SkjermgrenseFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
            type != Qt::Desktop && !w->isMaximized() && !w->isFullScreen())
            HoldInnenforSkjerm(*w);
        // False lets the event go on to the window, which must still handle its own showing.
        return false;
    }
};

} // namespace

void HoldInnenforSkjerm(QWidget& w)
{
    const QRect r = w.frameGeometry();
    // No screen is found when the window's centre lies outside them all; the widget's own screen
    // is used then.
    QScreen* s = QGuiApplication::screenAt(r.center());
    if (!s)
        s = w.screen();
    if (!s)
        return;
    const QRect omr = s->availableGeometry();
    if (omr.isEmpty())
        return;
    // resize takes the size without the frame while the limits apply with it. A 1200 by 900 window
    // with 16 by 39 of frame, in a 1000 by 800 area, is resized to 984 by 761.
    const QSize ramme = r.size() - w.geometry().size();
    const int bredde = std::min(r.width(), omr.width()), hoyde = std::min(r.height(), omr.height());
    if (bredde < r.width() || hoyde < r.height())
        w.resize(std::max(1, bredde - ramme.width()), std::max(1, hoyde - ramme.height()));
    // The width was limited to the area first, so the upper bound is never below the lower, as
    // clamp requires.
    const int x = std::clamp(r.x(), omr.left(), omr.left() + omr.width() - bredde);
    const int y = std::clamp(r.y(), omr.top(), omr.top() + omr.height() - hoyde);
    if (x != r.x() || y != r.y())
        w.move(x, y);
}

void InstallerSkjermgrense()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // One filter an application (a later application gets its own).
    static QPointer<QObject> filter;
    // The application owns the filter, so the pointer turns null when that application is
    // destroyed.
    if (filter && filter->parent() == app)
        return;
    filter = new SkjermgrenseFilter(app);
    app->installEventFilter(filter);
}
