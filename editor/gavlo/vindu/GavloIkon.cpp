/*
 * Draws a coloured ball, page or rounded tile on a transparent pixmap, centres a bold mark on it
 * and returns the result as an icon.
 */
#include "GavloIkon.h"

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>

QIcon GavloMerkeIkon(GavloIkonForm form, const QColor& farge, const char* merke)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(farge);
    switch (form) {
    case GavloIkonForm::Ball:
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        break;
    case GavloIkonForm::Side:
        p.drawRect(QRectF(2.5, 0.5, 11, 15));
        break;
    case GavloIkonForm::Brikke:
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        // Changed after the outline is drawn, so the tile keeps a black edge and gets a white
        // mark.
        p.setPen(Qt::white);
        break;
    }
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(merke));
    return QIcon(pm);
}
