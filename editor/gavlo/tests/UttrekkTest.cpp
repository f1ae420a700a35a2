// A portion from the model server written as ZOZO groups of an extract file.
#include <gtest/gtest.h>

#include <iostream>

#include "FeatureMapper.h"
#include "GavloTestHjelp.h"
#include "ZdiGeodataSet.h"

using namespace gavlotest;

TEST(Uttrekk, Utforsk)
{
    Katalog k;
    Register r;
    ZdiGeodataSet* sett = LagPorsjon(r);
    ZdiGeodataSet* mottatt = SomFraTjener(*sett, k.Sti("porsjon.gz"));
    Base b;
    b.t.LC_SetGavloModus(2);
    {
        FeatureMapper m(b.t);
        b.Koble(m);
        m.setFileName(k.U("Arkiv.sos"));
        ASSERT_TRUE(m.createDataFile(0.01, 22, 0, 0, 1000, 1000));
        m.writeHead(u"Arkiv", mottatt, u"", 2000, 0.005);
        m.portionsExpected = m.portionsMapped = 1;
        EXPECT_TRUE(m.mapGeodataSet(u"Arkiv", mottatt));
        m.propagateReadOnly();
        m.closeDataFile(true);
    }
    for (auto& l : b.meldinger)
        std::cout << Utf8(l) << "\n";
    std::filesystem::copy_file(k.Sti("Arkiv.sos"), "/tmp/gavlo_x.sos", std::filesystem::copy_options::overwrite_existing);
    FrigiSett(mottatt, true);
    FrigiSett(sett, false);
}
