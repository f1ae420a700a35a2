#pragma once
// The images of the new-extract dialog's two trees: the installation tree's
// node kinds (0 to 8) and the task tree's items (0 composed task, 1 composed
// task with an updatable task below, 2 to 5 single tasks: plus 1 with an
// object selection, plus 2 with update access, 6 spare). Drawn at the
// window's DPI, 16 pixels at 96 dpi.
#include <QtGui/QIcon>

class QTreeWidget;

inline constexpr int kGavloInstallasjonBilder = 9;
inline constexpr int kGavloOppgaveBilder = 7;

QIcon GavloInstallasjonBilde(int indeks, qreal skala);
QIcon GavloOppgaveBilde(int indeks, qreal skala);
// The icon size of a tree at its window's DPI.
void GavloSettBildestorrelse(QTreeWidget* tre);
// The window's scale against 96 dpi.
qreal GavloBildeskala(const QWidget* vindu);
