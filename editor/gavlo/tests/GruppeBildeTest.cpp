// The snapshot of a group's attribute lines and its comparison with another
// group under the switches of the node checks.
#include <gtest/gtest.h>

#include "GavloTestHjelp.h"
#include "GruppeBilde.h"

namespace gavlotest {

// Small ZOZO files are written with curves or points, one group is read into the shared buffer of
// the base, and a snapshot is made of what the buffer holds. Another group is then read over it,
// and Sammenlign compares the snapshot with the group now in the buffer, giving 1 for alike and 0
// for different. The snapshot must therefore be made after the first read and before the next one.
TEST(GruppeBilde, SammenligningEtterBrytere)
{
    struct Tilfelle {
        const char* a;  // the group of the snapshot
        const char* b;  // the group compared with it
        int brytere;
        std::vector<std::u16string> ignorer;
        int lik;
    };
    // With no switch set, the order of lines does not count but their number does, and only the
    // first three values of ..VEGNR are compared. Each switch is shown by a pair that differs with
    // 0 and is alike with the bit: 4 for the kind of group, 8 for ..OPPDATERINGSDATO, 2 for an
    // added ..ENHET, 1 for ..KVALITET.
    const std::vector<Tilfelle> tilfeller = {
        {".KURVE 1:\r\n..NAVN A\r\n..VEGNR 1 2 3", ".KURVE 2:\r\n..VEGNR 1 2 3\r\n..NAVN A", 0, {}, 1},
        {".KURVE 1:\r\n..NAVN A", ".KURVE 2:\r\n..NAVN A\r\n..NAVN A", 0, {}, 0},
        {".KURVE 1:\r\n..NAVN A", ".KURVE 2:\r\n..NAVN A\r\n..NAVN A", 0, {u"..navn"}, 1},
        {".KURVE 1:\r\n..VEGNR 1 2 3 4 5", ".KURVE 2:\r\n..VEGNR 1 2 3 9 9", 0, {}, 1},
        {".KURVE 1:\r\n..VEGNR 1 2 3", ".KURVE 2:\r\n..VEGNR 1 2 4", 0, {}, 0},
        {".KURVE 1:\r\n..NAVN Storgata", ".KURVE 2:\r\n..NAVN storgata", 0, {}, 0},
        {".KURVE 1:\r\n..NAVN A", ".LINJE 2:\r\n..NAVN A", 0, {}, 0},
        {".KURVE 1:\r\n..NAVN A", ".LINJE 2:\r\n..NAVN A", 4, {}, 1},
        {".KURVE 1:\r\n..NAVN A\r\n..GAVLO-FLAGG V \"Arkiv\" F1\r\n..IDENT\r\n...LOKALID \"x\"",
         ".KURVE 2:\r\n..IDENT\r\n...LOKALID \"y\"\r\n..NAVN A", 0, {}, 1},
        {".KURVE 1:\r\n..OPPDATERINGSDATO 20220101", ".KURVE 2:\r\n..OPPDATERINGSDATO 20230415", 0, {}, 0},
        {".KURVE 1:\r\n..OPPDATERINGSDATO 20220101", ".KURVE 2:\r\n..OPPDATERINGSDATO 20230415", 8, {}, 1},
        {".KURVE 1:\r\n..NAVN A", ".KURVE 2:\r\n..NAVN A\r\n..ENHET 0.1", 0, {}, 0},
        {".KURVE 1:\r\n..NAVN A", ".KURVE 2:\r\n..NAVN A\r\n..ENHET 0.1", 2, {}, 1},
        {".KURVE 1:\r\n..KVALITET 82 100", ".KURVE 2:\r\n..KVALITET 82 200", 0, {}, 0},
        {".KURVE 1:\r\n..KVALITET 82 100", ".KURVE 2:\r\n..KVALITET 82 200", 1, {}, 1},
    };
    for (size_t i = 0; i < tilfeller.size(); ++i) {
        const Tilfelle& t = tilfeller[i];
        SCOPED_TRACE(std::string(t.a) + " | " + t.b);
        Katalog k;
        // The rows hold attribute lines only; the coordinates are added here, the same two points
        // for both groups, so that nothing but the attributes can decide the result.
        const std::u16string fil =
            SkrivZozo(k, "Bilde.sos", {std::string(t.a) + "\r\n..NØ\r\n0 0\r\n1 1", std::string(t.b) + "\r\n..NØ\r\n0 0\r\n1 1"});
        Base base;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        base.t.LC_OpenSos(fil, LC_IDX_BYGG, 0, &f, &status);
        ASSERT_NE(f, nullptr);
        const std::vector<Gruppe> g = Grupper(base.t, f);
        ASSERT_EQ(g.size(), 2u);
        base.t.LC_RxGr(&g[0].bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        GruppeBilde* bilde = LagGruppeBilde(base.t);
        // This read replaces the first group in the buffer, so the comparison works only if the
        // snapshot keeps its own lines.
        base.t.LC_RxGr(&g[1].bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        // A row without exceptions passes null, not an empty list.
        EXPECT_EQ(bilde->Sammenlign(t.brytere, t.ignorer.empty() ? nullptr : &t.ignorer), t.lik);
        FrigiGruppeBilde(bilde);
    }
}

// Case is ignored for ..DATO, so abc and ABC are alike, while the table above has Storgata and
// storgata different under ..NAVN.
TEST(GruppeBilde, DatoerSammenlignesUtenStoreBokstaver)
{
    Katalog k;
    const std::u16string fil = SkrivZozo(k, "Dato.sos",
                                         {".PUNKT 1:\r\n..DATO abc\r\n..NAVN X\r\n..NØ\r\n0 0",
                                          ".PUNKT 2:\r\n..NAVN X\r\n..DATO ABC\r\n..NØ\r\n0 0", ".PUNKT 3:\r\n..NØ\r\n0 0"});
    Base base;
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    base.t.LC_OpenSos(fil, LC_IDX_BYGG, 0, &f, &status);
    const std::vector<Gruppe> g = Grupper(base.t, f);
    base.t.LC_RxGr(&g[0].bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    GruppeBilde* bilde = LagGruppeBilde(base.t);
    // Two lines are counted, ..DATO and ..NAVN; the group's head and its coordinates are not among
    // them.
    EXPECT_EQ(bilde->antall, 2);
    base.t.LC_RxGr(&g[1].bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    EXPECT_EQ(bilde->Sammenlign(0), 1);
    base.t.LC_RxGr(&g[2].bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    EXPECT_EQ(bilde->Sammenlign(0), 0);
    // With no group in the buffer the answer is 0 even when all four switches are set (1 + 2 + 4 +
    // 8 = 15).
    base.t.LC_TomBuffer();
    EXPECT_EQ(bilde->Sammenlign(15), 0);
    FrigiGruppeBilde(bilde);
    FrigiGruppeBilde(nullptr);
    EXPECT_TRUE(ErUtenforSammenligning(u"...lokalid"));
    EXPECT_FALSE(ErUtenforSammenligning(u"..NAVN"));
}

} // namespace gavlotest
