#pragma once
// The handlers of the comparison, change-marking, equal-geometry, map-control
// and cross-profile commands, and the highlights their jobs leave on the map.
#include <cstdint>
#include <functional>

#include <QtCore/QPointF>

#include "Kommandoregister.h"

class QMenu;
class QPainter;

// The handler of one of these commands (null for other ids); the map-control
// commands have no registry name.
KommandoFunk KontrollHandlerFor(uint32_t id);
// The submenu "&Kartkontroll (Målt)" added to the check menu.
void LeggTilKartkontrollMeny(QMenu* kontroll);

// The highlights of the last check run, drawn over the map.
void TegnKontrollMarkeringer(QPainter& p, const std::function<QPointF(double, double)>& tilPiksel);
void NullstillKontrollMarkeringer();
