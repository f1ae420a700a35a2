// Object definitions: reading a definition file, expanding compact values
// into sub-attributes and compacting them again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirboDatagruppe.h"
#include "CZozoObjDef.h"
#include "ObjektTestHjelp.h"

using namespace tirbotest;

namespace {

using LinjerZozoObjDefTest = std::vector<std::u16string>;

// Where a line stands decides what it becomes, so the order matters: a rule ahead of the first
// header, X given three times in two cases, punctuation round names, a pause block, and formats
// under a header in small letters.
const char* DEF = "! Regler\r\n"
                  "..TIDLIG ...P ...Q\r\n"
                  ".KOMPAKTIFISERING\r\n"
                  "..X ...A ...B\r\n"
                  "..x ...Z\r\n"
                  "..X ...Y\r\n"
                  "..VEGREF <...kat>;<...fase> ...nr\r\n"
                  "#START_PAUSE_LES p\r\n"
                  "..PAUSE ...A\r\n"
                  "#SLUTT_PAUSE_LES p\r\n"
                  ".formatering\r\n"
                  "..HØYDE %.2f\r\n"
                  "..NAVN %s,rest\r\n"
                  "..HØYDE %.3f\r\n"
                  "..SENT ...S\r\n"
                  "ETTER ...E\r\n";

class ObjDef : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written with .def but read without it, so LesDef must find the extension itself.
        skrivFil(tmp / "regler.def", DEF);
        ASSERT_TRUE(def.LesDef(u16(tmp / "regler")));
    }
    // Gives a marker instead of an empty list when there is no rule, so a missing rule differs
    // from one without names.
    LinjerZozoObjDefTest navn(const std::u16string& regel) const
    {
        const auto it = def.GetKompaktifisering().find(regel);
        return it == def.GetKompaktifisering().end() ? LinjerZozoObjDefTest{u"<ingen>"} : it->second;
    }
    TempKatalog tmp;
    CZozoObjDef def;
};

// Name and value of each node, depth first, with levels.
LinjerZozoObjDefTest treZozoObjDefTest(const CEgenskap* e)
{
    // The level is one character counted up from '0', good for levels 0 to 9: X at level 2 with
    // the value 1 2 becomes 2|X|1 2.
    LinjerZozoObjDefTest v{std::u16string(1, static_cast<char16_t>(u'0' + e->GetNiva())) + u"|" + e->GetNavn() + u"|" +
             e->GetVerdi()};
    for (size_t i = 0; i < e->AntallUnderegenskaper(); ++i)
        for (auto& s : treZozoObjDefTest(e->GetUnderegenskap(static_cast<int32_t>(i))))
            v.push_back(s);
    return v;
}

TEST_F(ObjDef, LesDefinisjonsfil)
{
    // The first rule for a name is kept; names are in capitals.
    EXPECT_EQ(navn(u"X"), (LinjerZozoObjDefTest{u"A", u"B"}));
    EXPECT_EQ(navn(u"TIDLIG"), (LinjerZozoObjDefTest{u"P", u"Q"}));
    // The angle brackets and the semicolon are dropped; the names keep the order of the line.
    EXPECT_EQ(navn(u"VEGREF"), (LinjerZozoObjDefTest{u"KAT", u"FASE", u"NR"}));
    EXPECT_EQ(navn(u"PAUSE"), LinjerZozoObjDefTest{u"<ingen>"});
    // A line after a section that is no header is a compaction rule.
    EXPECT_EQ(navn(u"ETTER"), LinjerZozoObjDefTest{u"E"});
    // SENT is shaped like a rule but stands under .formatering, so it is stored as the format ...S
    // instead.
    EXPECT_EQ(navn(u"SENT"), LinjerZozoObjDefTest{u"<ingen>"});
    std::u16string f;
    EXPECT_TRUE(def.FinnFormatering(u"HØYDE", f));
    EXPECT_EQ(f, u"%.2f");
    EXPECT_TRUE(def.FinnFormatering(u"NAVN", f));
    // The format ends at the comma: %s,rest gives %s.
    EXPECT_EQ(f, u"%s");
    EXPECT_TRUE(def.FinnFormatering(u"SENT", f));
    EXPECT_EQ(f, u"...S");
    EXPECT_FALSE(def.FinnFormatering(u"høyde", f));

    // Reading again empties first; a missing file leaves it empty.
    EXPECT_FALSE(def.LesDef(u16(tmp / "mangler.def")));
    EXPECT_TRUE(def.GetKompaktifisering().empty());
    EXPECT_TRUE(def.GetFormatering().empty());
    skrivFil(tmp / "uten.def", "..X ...A\r\n..Y ...B ...C\r\n");
    ASSERT_TRUE(def.LesDef(u16(tmp / "uten.def")));
    EXPECT_EQ(def.GetKompaktifisering().size(), 2u);
}

TEST_F(ObjDef, DekompaktifiserOgKompaktifiser)
{
    // Each row is expanded at level 2, compared, then compacted. In * 2 the star stands for a
    // missing A: no A node is made, and the star returns because B must stay in second place. The
    // semicolon in E;V 12 splits like a blank and comes back as one.
    struct {
        const char16_t* navn;
        const char16_t* verdi;
        LinjerZozoObjDefTest utvidet;
        const char16_t* igjen;
    } tilfeller[] = {
        {u"X", u"1 2", {u"2|X|", u"3|A|1", u"3|B|2"}, u"1 2"},
        {u"X", u"* 2", {u"2|X|", u"3|B|2"}, u"* 2"},
        // More words than names: the value stays beside the sub-attributes.
        {u"X", u"1 2 3", {u"2|X|1 2 3", u"3|A|1", u"3|B|2"}, u"1 2"},
        {u"x", u"1 2", {u"2|x|1 2"}, u"1 2"},
        {u"X", u"\"a b\" c", {u"2|X|", u"3|A|a b", u"3|B|c"}, u"\"a b\" c"},
        {u"VEGREF", u"E;V 12", {u"2|VEGREF|", u"3|KAT|E", u"3|FASE|V", u"3|NR|12"}, u"E V 12"},
    };
    for (const auto& c : tilfeller) {
        CEgenskap e(2, c.navn, c.verdi);
        def.DekompaktifiserEgenskap(&e);
        EXPECT_EQ(treZozoObjDefTest(&e), c.utvidet) << std::string(c.verdi, c.verdi + 1);
        if (e.AntallUnderegenskaper() > 0) {
            EXPECT_EQ(e.GetUnderegenskap(0)->GetForelder(), &e);
        }
        // The value is rebuilt from the sub-attributes, so 1 2 3 comes back as 1 2, from A and B
        // alone. The x row has no sub-attributes and keeps its value.
        def.KompaktifiserEgenskap(&e);
        EXPECT_EQ(e.GetVerdi(), c.igjen);
    }
}

TEST_F(ObjDef, KompaktifiserManglendeNavn)
{
    CEgenskap v(2, u"VEGREF", u"");
    // kat still fills KAT: sub-attributes match in either case, whereas an attribute named x does
    // not find the rule X.
    v.LeggTilUnderegenskap(std::make_unique<CEgenskap>(3, u"kat", u"E"));
    v.LeggTilUnderegenskap(std::make_unique<CEgenskap>(3, u"NR", u"12"));
    v.LeggTilUnderegenskap(std::make_unique<CEgenskap>(3, u"ANNET", u"x"));
    def.KompaktifiserEgenskap(&v);
    // FASE is missing while ANNET is left; ANNET stays.
    EXPECT_EQ(v.GetVerdi(), u"E * 12");
    EXPECT_EQ(treZozoObjDefTest(&v), (LinjerZozoObjDefTest{u"2|VEGREF|E * 12", u"3|ANNET|x"}));

    CEgenskap w(2, u"VEGREF", u"");
    w.LeggTilUnderegenskap(std::make_unique<CEgenskap>(3, u"KAT", u"E"));
    def.KompaktifiserEgenskap(&w);
    // Once every sub-attribute is used, missing names add nothing.
    EXPECT_EQ(w.GetVerdi(), u"E");

    // Without a rule, the sub-attributes are compacted.
    CEgenskap rot(2, u"ROT", u"");
    auto x = std::make_unique<CEgenskap>(3, u"X", u"");
    // A is absent while B is left, so X gets * 2 and loses its child, though the call is made on
    // its parent.
    x->LeggTilUnderegenskap(std::make_unique<CEgenskap>(4, u"B", u"2"));
    rot.LeggTilUnderegenskap(std::move(x));
    def.KompaktifiserEgenskap(&rot);
    EXPECT_EQ(treZozoObjDefTest(&rot), (LinjerZozoObjDefTest{u"2|ROT|", u"3|X|* 2"}));
}

TEST_F(ObjDef, GruppeOgListe)
{
    ObjektBase b;
    b.aapne({".KURVE 1:", "..OBJTYPE Veg", "..X 1 2", "..VEGREF E V 12", "..NØ", "1 1", "2 2"});
    b.les(1);
    // Kept from before the expansion, to compare with the group after the round trip.
    const LinjerZozoObjDefTest for_ = b.ginfo();
    CGMLDatagruppe g(&b.t);
    ASSERT_TRUE(g.LesGruppe(false, false, false));
    def.DekompaktifiserDatagruppe(&g);
    // The cast gives null if expansion put plain CEgenskap nodes into a GML group.
    auto* x = dynamic_cast<CGMLEgenskap*>(g.GetEgenskap(0)->GetUnderegenskap(0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Aktiv, 1);
    ASSERT_TRUE(g.SkrivGruppe(false));
    EXPECT_EQ(b.ginfo(), (LinjerZozoObjDefTest{u".KURVE 1:", u"..OBJTYPE Veg", u"..X", u"...A 1", u"...B 2", u"..VEGREF",
                                 u"...KAT E", u"...FASE V", u"...NR 12"}));
    // A second group object reads the expanded lines back from the base, so compaction works on
    // what was written, not on g.
    CTirboDatagruppe igjen(&b.t);
    ASSERT_TRUE(igjen.LesEgenskaper(false, true, false));
    def.KompaktifiserDatagruppe(&igjen);
    igjen.SkrivGruppe();
    // The match is exact because the input already had blanks in E V 12; a semicolon would not
    // return.
    EXPECT_EQ(b.ginfo(), for_);

    CEgenskapListe liste;
    liste.push_back(std::make_unique<CEgenskap>(3, u"X", u"5 6"));
    def.DekompaktifiserListe(liste);
    EXPECT_EQ(liste[0]->AntallUnderegenskaper(), 2u);
    def.KompaktifiserListe(liste);
    EXPECT_EQ(liste[0]->GetVerdi(), u"5 6");
}

} // namespace
