#pragma once
// The List menu: the handlers of its commands (the set-up, the listings,
// the property-name filter, the XYZ file and the report), and the menu put
// in its order with its texts and separators.
#include <cstdint>
#include <map>

#include "Kommandoregister.h"

class QAction;
class QMenu;

// The handler of a registered List command; null for other ids.
KommandoFunk KovlaListeHandlerFor(uint32_t id);
// "Rapport..." (32986), which has no registry name; null for other ids.
KommandoFunk KovlaListeUregistrertHandler(uint32_t id);
// Orders the List menu's items, sets their texts, adds the separators and
// the report item (added to handlinger).
void OrdneListemeny(QMenu* meny, std::map<uint32_t, QAction*>& handlinger);
