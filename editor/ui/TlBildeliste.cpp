/*
 * Keeps pictures of one size under the numbers in which they were added and paints them, with an
 * overlay on top when one is set. An overlay is itself a picture of the list, so it must be added
 * before it can be named as one.
 */
#include "TlBildeliste.h"

#include <QtGui/QPainter>

TlBildeliste::TlBildeliste(QSize storrelse) : storrelse_(storrelse)
{
    overlegg_.fill(-1);
}

int TlBildeliste::LeggTil(const QPixmap& bilde)
{
    // A null picture is kept as it is, so it still takes a number.
    bilder_.push_back(bilde.size() == storrelse_ || bilde.isNull()
                          ? bilde
                          : bilde.scaled(storrelse_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Antall() - 1;
}

bool TlBildeliste::SettOverlegg(int bilde, int overlegg)
{
    if (overlegg < 1 || overlegg > 15 || bilde < 0 || bilde >= Antall())
        return false;
    overlegg_[static_cast<size_t>(overlegg)] = bilde;
    return true;
}

int TlBildeliste::Overlegg(int overlegg) const
{
    return overlegg >= 1 && overlegg <= 15 ? overlegg_[static_cast<size_t>(overlegg)] : -1;
}

const QPixmap* TlBildeliste::Bilde(int i) const
{
    return i >= 0 && i < Antall() ? &bilder_[static_cast<size_t>(i)] : nullptr;
}

void TlBildeliste::Tegn(QPainter& p, int i, QPoint punkt, int overlegg, bool halvert) const
{
    const QPixmap* b = Bilde(i);
    if (!b)
        return;
    const qreal foer = p.opacity();
    if (halvert)
        p.setOpacity(foer * 0.5);
    p.drawPixmap(punkt, *b);
    // Overlay 0, or one never set, gives -1, for which Bilde has no picture, so nothing is laid
    // over.
    if (const QPixmap* o = Bilde(Overlegg(overlegg)))
        p.drawPixmap(punkt, *o);
    p.setOpacity(foer);
}

std::unique_ptr<TlBildeliste> TlBildeliste::Sjekkbokser()
{
    auto liste = std::make_unique<TlBildeliste>(QSize(16, 16));
    for (int n = 0; n < 3; ++n) {
        QPixmap bilde(16, 16);
        bilde.fill(Qt::transparent);
        if (n > 0) {
            QPainter p(&bilde);
            // A flat box: a dark frame round a white field.
            const QRect boks(1, 2, 13, 13);
            p.fillRect(boks, Qt::white);
            p.setPen(QColor(64, 64, 64));
            // An outline one pixel wide reaches one pixel past its rectangle to the right and
            // below, so the smaller one stays inside the white field.
            p.drawRect(boks.adjusted(0, 0, -1, -1));
            if (n == 2) {
                p.setPen(QPen(Qt::black, 2));
                p.setRenderHint(QPainter::Antialiasing);
                p.drawLine(QPointF(4, 8.5), QPointF(6.5, 11));
                p.drawLine(QPointF(6.5, 11), QPointF(11, 5.5));
            }
        }
        liste->LeggTil(bilde);
    }
    return liste;
}
