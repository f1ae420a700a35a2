/*
 * Two helpers for dialogs, a yes/no question and the placing of a window, which share one test:
 * while a macro runs without dialogs, the answer is yes and nothing moves.
 */
#include "KovlaKontroller.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>

#include "MakroTilstand.h"
#include "Notify.h"
#include "Utf.h"

namespace {

bool makroUtenDialoger()
{
    return MakroKjorer() && !MakroMedDialoger();
}

} // namespace

bool BekreftJaNei(std::u16string_view sporsmaal)
{
    if (makroUtenDialoger())
        return true;
    return plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra", sporsmaal, plat::NotifyButtons::YesNo,
                         plat::NotifyAnswer::Yes}) == plat::NotifyAnswer::Yes;
}

void SentrerVindu(QWidget* vindu, const QWidget* referanse)
{
    if (!vindu || !referanse || makroUtenDialoger())
        return;
    const QRect ref = referanse->frameGeometry();
    QRect r = vindu->frameGeometry();
    r.moveCenter(ref.center());
    const QScreen* skjerm = referanse->screen() ? referanse->screen() : QApplication::primaryScreen();
    if (skjerm) {
        const QRect s = skjerm->geometry();
        // Right and bottom are fitted before left and top, so a window larger than the screen
        // keeps its top left corner visible: 2200 wide on a screen from 0 to 1919, left becomes
        // -280 and then 0.
        if (r.right() > s.right())
            r.moveRight(s.right());
        if (r.bottom() > s.bottom())
            r.moveBottom(s.bottom());
        if (r.left() < s.left())
            r.moveLeft(s.left());
        if (r.top() < s.top())
            r.moveTop(s.top());
    }
    vindu->move(r.topLeft());
}
