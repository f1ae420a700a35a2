#pragma once
// The current group in the program: its host over the map view (the
// highlight as an overlay of the view until the next composing, the timer
// that ends a blink, the zoom), the hooks of opening and closing files, and
// the "Vis" browsing and "Red" edit commands.
#include <functional>

#include <QtCore/QPointF>

#include "Kommandoregister.h"

class CKovlaView;
class QPainter;

// Installs the host for the view (null: removes it).
void InstallerAktGruppeVert(CKovlaView* view);
// Paints the highlight of the current group, if any, over the map: the
// group as its rules draw it or its surface filled, which the marker point
// goes over; then the squares at its points (the smallest point mark, at the
// window's dots per inch / 96), which go over the marker. A point's symbol
// or a text's letters go over the marker too, and mark the point in place of
// the square.
void TegnAktGruppeUtheving(QPainter& p, const std::function<QPointF(double, double)>& tilPiksel);
void TegnAktGruppePunkter(QPainter& p, const std::function<QPointF(double, double)>& tilPiksel, double dpiFaktor);
// The map composed again from the layers: the highlight goes.
void OppdaterKartUtenUtheving();
// After a drawing of the map window (in its job): the part of the highlight
// that the group's draw rules draw (any group but a surface or a raster)
// drawn anew for the window when the window has changed.
void OppdaterUthevingEtterTegning();
// The command handlers of this part (null for other ids).
KommandoFunk AktGruppeHandlerFor(uint32_t id);
