/*
 * Holds the one pointer through which the pane is reached from outside, and builds the page for a
 * numeric area-limit kind. The pointer is neither owned nor checked here, so the registered object
 * must be cleared with nullptr before it goes away. The factory does not use it: each page gets
 * its pane as a reference.
 */
#include "GavloAvgrensSide.h"

#include "GavloAvgrensSider.h"
#include "GavloAvgrensSok.h"

namespace {
IGavloAvgrensMottaker* gavloAvgrensMottaker = nullptr;
}

IGavloAvgrensMottaker* GavloAvgrensMottaker() { return gavloAvgrensMottaker; }

void SettGavloAvgrensMottaker(IGavloAvgrensMottaker* mottaker) { gavloAvgrensMottaker = mottaker; }

// With a parent given, Qt would delete the page too, so the returned pointer must go first.
std::unique_ptr<CDlgGAVLOAvgrensSide> LagAvgrensSide(int type, IGavloAvgrensMottaker& panel, QWidget* forelder)
{
    // Each page family adds its kinds here.
    switch (type) {
    case 1:
        return std::make_unique<CDlgGAVLOAvgrensTastRekt>(panel, forelder);
    case 5:
        return std::make_unique<CDlgGAVLOAvgrensTastKart>(panel, forelder);
    case 6:
        return std::make_unique<CDlgGAVLOAvgrensPekKart>(panel, forelder);
    case 8:
        return std::make_unique<CDlgGAVLOAvgrensStedsnavn>(panel, forelder);
    case 9:
        return std::make_unique<CDlgGAVLOAvgrensAdresse>(panel, forelder);
    case 10:
        return std::make_unique<CDlgGAVLOAvgrensGID>(panel, forelder);
    case 11:
        return std::make_unique<CDlgGAVLOAvgrensKopidata>(panel, forelder);
    case 12:
        return std::make_unique<CDlgGAVLOAvgrensOppdateringsdato>(panel, forelder);
    case 13:
        return std::make_unique<CDlgGAVLOAvgrensProsjektNr>(panel, forelder);
    case 14:
        return std::make_unique<CDlgGAVLOAvgrensLokalid>(panel, forelder);
    default:
        (void)panel;
        (void)forelder;
        return nullptr;
    }
}
