#include "GavloAvgrensSide.h"

#include "GavloAvgrensSok.h"

namespace {
IGavloAvgrensMottaker* gavloAvgrensMottaker = nullptr;
}

IGavloAvgrensMottaker* GavloAvgrensMottaker() { return gavloAvgrensMottaker; }

void SettGavloAvgrensMottaker(IGavloAvgrensMottaker* mottaker) { gavloAvgrensMottaker = mottaker; }

std::unique_ptr<CDlgGAVLOAvgrensSide> LagAvgrensSide(int type, IGavloAvgrensMottaker& panel, QWidget* forelder)
{
    // Each page family adds its kinds here.
    switch (type) {
    case 8:
        return std::make_unique<CDlgGAVLOAvgrensStedsnavn>(panel, forelder);
    case 9:
        return std::make_unique<CDlgGAVLOAvgrensAdresse>(panel, forelder);
    case 10:
        return std::make_unique<CDlgGAVLOAvgrensGID>(panel, forelder);
    default:
        (void)panel;
        (void)forelder;
        return nullptr;
    }
}
