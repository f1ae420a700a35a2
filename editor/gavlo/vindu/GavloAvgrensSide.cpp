#include "GavloAvgrensSide.h"

namespace {
IGavloAvgrensMottaker* gavloAvgrensMottaker = nullptr;
}

IGavloAvgrensMottaker* GavloAvgrensMottaker() { return gavloAvgrensMottaker; }

void SettGavloAvgrensMottaker(IGavloAvgrensMottaker* mottaker) { gavloAvgrensMottaker = mottaker; }

std::unique_ptr<CDlgGAVLOAvgrensSide> LagAvgrensSide(int type, IGavloAvgrensMottaker& panel, QWidget* forelder)
{
    // Each page family adds its kinds here.
    switch (type) {
    default:
        (void)panel;
        (void)forelder;
        return nullptr;
    }
}
