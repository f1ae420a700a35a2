/*
 * Draws the tree icons in code, on a grid of 16 by 16 units. The two public picture functions pick
 * shapes by index and pass a drawing callback to treBilde, which sets up the pixmap, the scale and
 * the dark outline pen before calling it. The size helpers at the end turn a window's DPI into
 * that scale and give the tree an icon size rounded the same way.
 */
#include "GavloTreBilder.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// A square picture of 16 units drawn at the scale.
template <class F>
QIcon treBilde(qreal skala, F tegn)
{
    // Rounded to whole pixels and never under 16: scale 1.25 gives 20, scale 0.5 still gives 16.
    const int side = std::max(16, static_cast<int>(std::lround(16 * skala)));
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaled by the rounded side, not by skala, so that 16 units fill the pixmap exactly: skala
    // 1.3 gives 21 pixels and a factor of 1.3125.
    p.scale(side / 16.0, side / 16.0);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    tegn(p);
    return QIcon(pm);
}

// A closed outline filled in the colour.
void treOmriss(QPainter& p, const QColor& farge, std::initializer_list<QPointF> punkter)
{
    p.setBrush(farge);
    p.drawPolygon(punkter.begin(), static_cast<int>(punkter.size()));
}

void treMappe(QPainter& p, const QColor& farge)
{
    treOmriss(p, farge, {{1.5, 4.5}, {6, 4.5}, {7.5, 3}, {14.5, 3}, {14.5, 13.5}, {1.5, 13.5}});
}

void treArk(QPainter& p, const QColor& farge)
{
    p.setBrush(farge);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    for (double y : {5.0, 8.0, 11.0})
        p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

void treBlyant(QPainter& p)
{
    // The thick red pen stays set afterwards, so the pencil is drawn last.
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(QPointF(9, 14), QPointF(15, 8));
}

void treTrakt(QPainter& p)
{
    p.setPen(QPen(QColor(0, 0, 140), 1));
    treOmriss(p, QColor(80, 140, 255), {{8, 8}, {15, 8}, {12.5, 11.5}, {12.5, 15}, {10.5, 15}, {10.5, 11.5}});
}

void treSylinder(QPainter& p, const QColor& farge)
{
    p.setBrush(farge);
    p.drawRect(QRectF(2.5, 4, 11, 9));
    p.drawEllipse(QRectF(2.5, 10.5, 11, 4));
    // This pass without outline paints over the upper arc of the bottom ellipse, leaving just its
    // front edge visible. The pen must be set again before the lid, which is drawn last to cover
    // the body's top line.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3, 4, 10, 8));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawEllipse(QRectF(2.5, 1.5, 11, 5));
}

} // namespace

QIcon GavloInstallasjonBilde(int indeks, qreal skala)
{
    return treBilde(skala, [indeks](QPainter& p) {
        switch (indeks) {
        case 1:  // a root: the database
            treSylinder(p, QColor(250, 200, 60));
            break;
        case 2:  // a portal: a globe
            p.setBrush(QColor(90, 170, 255));
            p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            p.drawEllipse(QRectF(5, 1.5, 6, 13));
            p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
            break;
        case 3:  // WFS: stacked layers
            // Back to front: i = 2 lands at (5.5, 1.5) and i = 0 at (1.5, 9.5), in the stronger
            // green and on top. The sheets are 5 high but only 4 apart, so they overlap by one
            // unit.
            for (int i = 2; i >= 0; --i) {
                p.setBrush(i == 0 ? QColor(120, 200, 120) : QColor(200, 230, 200));
                p.drawRect(QRectF(1.5 + i * 2, 9.5 - i * 4, 10, 5));
            }
            break;
        case 4:  // production
            treSylinder(p, QColor(0, 170, 80));
            break;
        case 5:  // test
            treSylinder(p, QColor(230, 120, 0));
            break;
        case 7:  // re-addressing: a house
            treOmriss(p, QColor(230, 80, 60),
                      {{1.5, 8}, {8, 1.5}, {14.5, 8}, {12.5, 8}, {12.5, 14.5}, {3.5, 14.5}, {3.5, 8}});
            break;
        case 8:  // a server-list file
            treArk(p, Qt::white);
            break;
        // Indices 0 and 6 end here, as does anything outside the range.
        default:  // a placeholder
            p.setBrush(QColor(220, 220, 220));
            p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
            break;
        }
    });
}

QIcon GavloOppgaveBilde(int indeks, qreal skala)
{
    return treBilde(skala, [indeks](QPainter& p) {
        if (indeks == 0 || indeks == 1) {
            treMappe(p, QColor(250, 215, 90));
            if (indeks == 1)
                treBlyant(p);
            return;
        }
        if (indeks >= 2 && indeks <= 5) {
            treArk(p, Qt::white);
            // Index 2 is the bare sheet, 3 adds the funnel, 4 the pencil and 5 both.
            if (indeks == 3 || indeks == 5)
                treTrakt(p);
            if (indeks >= 4)
                treBlyant(p);
            return;
        }
        p.setBrush(QColor(220, 220, 220));
        p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    });
}

qreal GavloBildeskala(const QWidget* vindu)
{
    // No window counts as 96 dpi, and a DPI of zero or less gives scale 1; 144 dpi gives 1.5.
    const int dpi = vindu ? vindu->logicalDpiY() : 96;
    return dpi > 0 ? dpi / 96.0 : 1.0;
}

void GavloSettBildestorrelse(QTreeWidget* tre)
{
    // The same rounding as in treBilde, so an icon drawn at this scale fits without being
    // resampled. Unlike the scale function, this one needs a tree that is not null.
    const int side = std::max(16, static_cast<int>(std::lround(16 * GavloBildeskala(tre))));
    tre->setIconSize(QSize(side, side));
}
