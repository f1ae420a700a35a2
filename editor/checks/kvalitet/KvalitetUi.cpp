#include "KvalitetUi.h"

#include <cmath>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QWidget>

KvPlassering::KvPlassering(const QWidget* vindu)
{
    const QFontMetrics fm(vindu->font());
    // The base unit as the dialog templates were laid out with it: the mean
    // width of the 52 letters.
    kx_ = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0 / 4.0;
    ky_ = fm.height() / 8.0;
}

int KvPlassering::X(int x) const
{
    return static_cast<int>(std::lround(x * kx_));
}

int KvPlassering::Y(int y) const
{
    return static_cast<int>(std::lround(y * ky_));
}

void KvPlassering::operator()(QWidget* w, int x, int y, int b, int h) const
{
    w->setGeometry(X(x), Y(y), X(b), Y(h));
}
