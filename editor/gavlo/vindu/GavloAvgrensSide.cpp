#include "GavloAvgrensSide.h"

#include "GavloAvgrensPoly.h"

namespace {
IGavloAvgrensMottaker* gavloAvgrensMottaker = nullptr;
}

IGavloAvgrensMottaker* GavloAvgrensMottaker() { return gavloAvgrensMottaker; }

void SettGavloAvgrensMottaker(IGavloAvgrensMottaker* mottaker) { gavloAvgrensMottaker = mottaker; }

std::unique_ptr<CDlgGAVLOAvgrensSide> LagAvgrensSide(int type, IGavloAvgrensMottaker& panel, QWidget* forelder)
{
    // Each page family adds its kinds here.
    switch (type) {
    case 3: return std::make_unique<CDlgGAVLOAvgrensListePoly>(panel, forelder);
    case 4: return std::make_unique<CDlgGAVLOAvgrensFilPoly>(panel, forelder);
    default:
        (void)panel;
        (void)forelder;
        return nullptr;
    }
}
