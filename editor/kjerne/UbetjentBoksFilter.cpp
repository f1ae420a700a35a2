/*
 * Watches the whole application for message boxes being shown while IngenKanSvare holds. Such a
 * box is logged and marked at its show event, then answered by a queued call that clicks a button.
 * The box does appear briefly, since the event is passed on.
 */
#include "UbetjentBoksFilter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include "Notify.h"
#include "Ubetjent.h"

namespace {

plat::NotifyKind typeAv(const QMessageBox& boks)
{
    switch (boks.icon()) {
    case QMessageBox::Critical: return plat::NotifyKind::Error;
    case QMessageBox::Warning: return plat::NotifyKind::Warning;
    case QMessageBox::Question: return plat::NotifyKind::Question;
    default: return plat::NotifyKind::Info;
    }
}

// Picks the default button, then the escape button, then the first one; a box with no buttons is
// rejected, so its loop ends in each case.
void svar(QMessageBox& boks)
{
    QAbstractButton* knapp = boks.defaultButton();
    if (!knapp)
        knapp = boks.escapeButton();
    if (!knapp && !boks.buttons().isEmpty())
        knapp = boks.buttons().front();
    if (knapp)
        knapp->click();
    else
        boks.reject();
}

class UbetjentBoksFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || !IngenKanSvare())
            return false;
        auto* boks = qobject_cast<QMessageBox*>(o);
        if (!boks)
            return false;
        LoggIkkeVistBoks(typeAv(*boks), boks->windowTitle().toStdU16String(), boks->text().toStdU16String());
        // Answered from its own loop, which has begun once it shows.
        QMetaObject::invokeMethod(
            boks,
            [p = QPointer<QMessageBox>(boks)] {
                // The box may have been destroyed or closed before the queued call runs; the
                // QPointer is then null or the box hidden.
                if (p && p->isVisible())
                    svar(*p);
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void InstallerUbetjentBoksFilter()
{
    // Goes with its application: a later one gets its own.
    static QPointer<QObject> filter;
    QCoreApplication* app = QCoreApplication::instance();
    // The QPointer turns null when the application deletes its child filter, so a second call does
    // nothing while the first filter lives.
    if (!app || filter)
        return;
    filter = new UbetjentBoksFilter(app);
    app->installEventFilter(filter);
}
