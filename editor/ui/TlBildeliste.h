#pragma once
// An image list of the tree list: pictures of one size by number, and the
// overlay images (1 to 15) that an item's state may lay over its icon.
#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtGui/QPixmap>

#include <array>
#include <memory>
#include <vector>

class QPainter;

class TlBildeliste {
public:
    explicit TlBildeliste(QSize storrelse);

    QSize Storrelse() const { return storrelse_; }
    int Antall() const { return static_cast<int>(bilder_.size()); }
    // Adds a picture (scaled to the list's size); its number.
    int LeggTil(const QPixmap& bilde);
    // Picture number i as overlay image 1-15; false for numbers outside.
    bool SettOverlegg(int bilde, int overlegg);
    // The picture of an overlay image, -1 when none.
    int Overlegg(int overlegg) const;
    // Picture i with its top left corner at p; the overlay image over it;
    // halved in strength (a cut item).
    void Tegn(QPainter& p, int i, QPoint punkt, int overlegg = 0, bool halvert = false) const;
    const QPixmap* Bilde(int i) const;

    // The control's own check boxes, 16 x 16: 0 empty, 1 an empty flat
    // box, 2 a checked one.
    static std::unique_ptr<TlBildeliste> Sjekkbokser();

private:
    QSize storrelse_;
    std::vector<QPixmap> bilder_;
    std::array<int, 16> overlegg_;
};
