// Attribute objects: GINFO lines and point information as attribute trees and
// back, the GML element flags, copies and searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CEgenskap.h"
#include "CTirboDatagruppe.h"
#include "ObjektTestHjelp.h"

using namespace tirbotest;

namespace {

using Linjer = std::vector<std::u16string>;

const std::vector<std::string> GRUPPER = {
    ".KURVE 17:", "..OBJTYPE Veg", "..NAVN", "...DEL 1", "...DEL2 2", "..ADRESSE \"Storgata 1\"",
    "..VEGREF 1 2 3", "...NR 5", "....X y", "..ENHET 0.01", "..NØ", "1000 2000 ...A 1 ...B \"x y\" ...C",
    "..NØ", "1100 2100 ...A 1 ....A1 \"u v\" ....A2 w ...B", "..NØ", "1200 2200",
    ".PUNKT 3:", "..OBJTYPE Fastmerke", "..NØH", "1000 2000 150",
};

// Every test opens GRUPPER anew and then picks a group with les, so edits made by one test don't
// reach the next.
class Egenskap : public ::testing::Test, public ObjektBase {
protected:
    void SetUp() override { aapne(GRUPPER); }
};

// Name, value and level of each node, depth first.
std::vector<std::u16string> tre(const CEgenskap* e)
{
    // The level is written as one digit, which holds for levels 0 to 9; "...DEL 1" becomes
    // "3|DEL|1".
    std::vector<std::u16string> v{std::u16string(1, static_cast<char16_t>(u'0' + e->GetNiva())) + u"|" +
                                  e->GetNavn() + u"|" + e->GetVerdi()};
    for (size_t i = 0; i < e->AntallUnderegenskaper(); ++i)
        for (auto& s : tre(e->GetUnderegenskap(static_cast<int32_t>(i))))
            v.push_back(s);
    return v;
}

TEST_F(Egenskap, LesTreFraGinfo)
{
    les(1);
    int16_t linje = 3;
    CEgenskap navn;
    navn.Les(t, 2, linje, t.LC_AntGi());
    EXPECT_EQ(linje, 6);
    EXPECT_EQ(tre(&navn), (Linjer{u"2|NAVN|", u"3|DEL|1", u"3|DEL2|2"}));
    EXPECT_EQ(navn.GetArt(), EGENSKAP_GINFO);
    // The plain class leaves the parent links alone.
    EXPECT_EQ(navn.GetUnderegenskap(0)->GetForelder(), nullptr);

    CEgenskap adresse;
    adresse.Les(t, 2, linje, t.LC_AntGi());
    // Quotes stay in a value read from GINFO, unlike one read from point information.
    EXPECT_EQ(adresse.GetVerdi(), u"\"Storgata 1\"");
    CEgenskap vegref;
    vegref.Les(t, 2, linje, t.LC_AntGi());
    EXPECT_EQ(tre(&vegref), (Linjer{u"2|VEGREF|1 2 3", u"3|NR|5", u"4|X|y"}));
}

TEST_F(Egenskap, LinjeUtenPunktumBlirVerdi)
{
    les(1);
    t.LC_PutGi(t.LC_AppGiL(), u"12 fri tekst");
    // Taken after the append: lines count from 1, so the number of lines is also the number of the
    // new last line.
    int16_t linje = t.LC_AntGi();
    CEgenskap e;
    e.Les(t, 2, linje, t.LC_AntGi());
    EXPECT_EQ(e.GetNavn(), u"");
    EXPECT_EQ(e.GetVerdi(), u"12 fri tekst");
}

TEST_F(Egenskap, SkrivGinfoOgLeggTilGruppeGirSammeLinjer)
{
    les(1);
    const Linjer for_ = ginfo();
    CTirboDatagruppe g(&t);
    // The attributes must be read before the lines they come from are deleted below.
    ASSERT_TRUE(g.LesEgenskaper(false, false, false));
    // Appending every attribute anew after the name line gives the lines back.
    t.LC_DelGiL(2, static_cast<int16_t>(t.LC_AntGi() - 1));
    for (size_t i = 0; i < g.AntallEgenskaper(); ++i)
        g.GetEgenskap(i)->LeggTilGruppe(t);
    EXPECT_EQ(ginfo(), for_);
}

TEST_F(Egenskap, Navnelengde)
{
    const std::u16string lang(60, u'N');
    // The constructor that takes an art and character pointers cuts the name to 49 characters; the
    // one taking a string keeps all 60.
    EXPECT_EQ(CEgenskap(2, EGENSKAP_GINFO, lang.c_str(), u"v").GetNavn().size(), 49u);
    CEgenskap uten(2, lang, u"v");
    EXPECT_EQ(uten.GetNavn().size(), 60u);
    // Written as text, dots and name are cut to 49 characters.
    EXPECT_EQ(uten.Tekst(2048), u".." + lang.substr(0, 47) + u" v");
    // Null name and value are accepted and give an empty text.
    EXPECT_EQ(CEgenskap(2, EGENSKAP_GINFO, nullptr, nullptr).Tekst(2048), u"");
    std::u16string s;
    EXPECT_FALSE(LagEgenskapLinje(s, 2048, 3, u"", u""));
    // A value without a name is written without dots, whatever the level; with neither there is no
    // line to make.
    EXPECT_TRUE(LagEgenskapLinje(s, 2048, 3, u"", u"bare verdi"));
    EXPECT_EQ(s, u"bare verdi");
    // The limit 8 leaves room for seven characters, so "..NAVN verdi" is cut after the space and
    // the call still succeeds.
    EXPECT_TRUE(LagEgenskapLinje(s, 8, 2, u"NAVN", u"verdi"));
    EXPECT_EQ(s, u"..NAVN ");
}

TEST(EgenskapListe, UnderegenskaperOgSok)
{
    CEgenskap rot(2, u"R", u"");
    for (const char16_t* n : {u"A", u"b", u"C"})
        rot.LeggTilUnderegenskap(std::make_unique<CEgenskap>(3, n, u""));
    int32_t pos = -1;
    // A negative start position finds nothing and is left as it was.
    EXPECT_FALSE(rot.FinnUnderegenskap(pos, u"A"));
    EXPECT_EQ(pos, -1);
    pos = 0;
    // Case is ignored by default, so "B" finds "b" at index 1.
    EXPECT_TRUE(rot.FinnUnderegenskap(pos, u"B"));
    EXPECT_EQ(pos, 1);
    pos = 0;
    // With case significant the search runs out, and pos ends at the number of children, 3.
    EXPECT_FALSE(rot.FinnUnderegenskap(pos, u"B", false));
    EXPECT_EQ(pos, 3);
    pos = 0;
    EXPECT_FALSE(rot.FinnUnderegenskap(pos, u"X"));
    EXPECT_EQ(pos, 3);

    EXPECT_EQ(rot.GetUnderegenskap(3), nullptr);
    EXPECT_EQ(rot.GetUnderegenskap(-1), nullptr);
    rot.SettInnUnderegenskap(std::make_unique<CEgenskap>(3, u"F", u""), 0);
    // An index beyond the end appends, so the order is now F, A, b, C, S.
    rot.SettInnUnderegenskap(std::make_unique<CEgenskap>(3, u"S", u""), 99);
    EXPECT_EQ(rot.GetUnderegenskap(0)->GetNavn(), u"F");
    EXPECT_EQ(rot.GetUnderegenskap(4)->GetNavn(), u"S");
    // The link is set by hand so that the removal below can be seen to clear it.
    rot.GetUnderegenskap(1)->SetForelder(&rot);
    auto ut = rot.TaUtUnderegenskap(1);
    ASSERT_TRUE(ut);
    EXPECT_EQ(ut->GetNavn(), u"A");
    EXPECT_EQ(ut->GetForelder(), nullptr);
    // Four children remain after A is taken out, so index 4 is out of range and gives null.
    EXPECT_EQ(rot.TaUtUnderegenskap(4), nullptr);
    // Index 7 is ignored; index 0 removes F and leaves b, C and S.
    rot.SlettUnderegenskap(7);
    rot.SlettUnderegenskap(0);
    EXPECT_EQ(rot.AntallUnderegenskaper(), 3u);

    ut->LeggTilUnderegenskap(std::make_unique<CEgenskap>(9, u"D", u""));
    rot.LeggTilUnderegenskap(std::move(ut));
    // Levels are renumbered through the whole subtree from the root's 5: A becomes 6 and D becomes
    // 7, although D was made with level 9.
    rot.SetNiva(5);
    EXPECT_EQ(rot.GetUnderegenskap(3)->GetNiva(), 6);
    EXPECT_EQ(rot.GetUnderegenskap(3)->GetUnderegenskap(0)->GetNiva(), 7);
}

TEST(EgenskapListe, SystemEgenskaper)
{
    // The whole name must match, without regard to case and after two or three dots; a longer name
    // such as OBJTYPEX or dots alone do not count.
    struct {
        const char16_t* navn;
        bool egen;
    } tilfeller[] = {
        {u"..OBJTYPE", true},  {u"..objtype", true}, {u"..ENHET-H", true}, {u"..Gavlo-Flagg", true},
        {u"...HVA", true},     {u"..OBJTYPEX", false}, {u"..NAVN", false},  {u"..", false},
    };
    for (const auto& c : tilfeller)
        EXPECT_EQ(ErSystemEgenskap(c.navn), c.egen) << std::string(c.navn, c.navn + 2);
}

TEST_F(Egenskap, PunktinformasjonSomEgenskaper)
{
    les(1);
    CEgenskapListe liste;
    ASSERT_TRUE(LagPunktEgenskaper(liste, t, 1));
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(tre(liste[0].get()), Linjer{u"3|A|1"});
    // The quotes that held the space together in the point information are not part of the value.
    EXPECT_EQ(tre(liste[1].get()), Linjer{u"3|B|x y"});
    EXPECT_EQ(tre(liste[2].get()), Linjer{u"3|C|"});
    EXPECT_EQ(liste[0]->GetArt(), EGENSKAP_PINFO);

    CEgenskapListe andre;
    ASSERT_TRUE(LagPunktEgenskaper(andre, t, 2));
    ASSERT_EQ(andre.size(), 2u);
    EXPECT_EQ(tre(andre[0].get()), (Linjer{u"3|A|1", u"4|A1|u v", u"4|A2|w"}));
    // Unlike Les in the plain class, this reading sets the parent of nested attributes.
    EXPECT_EQ(andre[0]->GetUnderegenskap(0)->GetForelder(), andre[0].get());
    EXPECT_EQ(tre(andre[1].get()), Linjer{u"3|B|"});
    // A comment ends the last value.
    ASSERT_TRUE(t.LC_PutPi(3, u"...K 7 !merknad"));
    CEgenskapListe kommentar;
    ASSERT_TRUE(LagPunktEgenskaper(kommentar, t, 3));
    EXPECT_EQ(tre(kommentar[0].get()), Linjer{u"3|K|7"});

    CEgenskapListe ingen;
    t.LC_PutPi(3, u"");
    // Empty point information and a point number past the curve's end both return false.
    EXPECT_FALSE(LagPunktEgenskaper(ingen, t, 3));
    EXPECT_FALSE(LagPunktEgenskaper(ingen, t, 99));
}

TEST_F(Egenskap, PunktinformasjonTilbakeUendret)
{
    les(1);
    CEgenskapListe liste;
    ASSERT_TRUE(LagPunktEgenskaper(liste, t, 2));
    // Values that would read back otherwise are quoted: a comment mark, a
    // leading dot, a next name inside the value.
    liste[1]->SetVerdi(u"rop! her");
    liste.push_back(std::make_unique<CEgenskap>(3, EGENSKAP_PINFO, u"D", u".5"));
    liste.push_back(std::make_unique<CEgenskap>(3, EGENSKAP_PINFO, u"E", u"a ...F b"));
    ASSERT_TRUE(SkrivPunktEgenskaper(liste, t, 3));
    CEgenskapListe igjen;
    ASSERT_TRUE(LagPunktEgenskaper(igjen, t, 3));
    ASSERT_EQ(igjen.size(), liste.size());
    for (size_t i = 0; i < liste.size(); ++i)
        EXPECT_EQ(tre(igjen[i].get()), tre(liste[i].get()));
    // A1 was quoted in the source, but "u v" reads back the same without quotes, so the writer
    // leaves them out.
    EXPECT_EQ(std::u16string(t.LC_GetPi(3)),
              u"...A 1 ....A1 u v ....A2 w ...B \"rop! her\" ...D \".5\" ...E \"a ...F b\"");

    // The whole text is held to 511 characters.
    CEgenskapListe lang;
    // Ten entries of 105 characters and nine spaces between them would make 1059, well over the
    // limit, yet the writing still reports success.
    for (int i = 0; i < 10; ++i)
        lang.push_back(std::make_unique<CEgenskap>(3, EGENSKAP_PINFO, u"L", std::u16string(100, u'x').c_str()));
    ASSERT_TRUE(SkrivPunktEgenskaper(lang, t, 3));
    EXPECT_EQ(std::u16string(t.LC_GetPi(3)).size(), 511u);
}

TEST_F(Egenskap, GmlElementLesesMedFlagg)
{
    les(1);
    t.LC_PutGi(t.LC_AppGiL(), u"..GEOMETRI_INT senterlinje");
    t.LC_PutGi(t.LC_AppGiL(), u"..HOLDER");
    t.LC_PutGi(t.LC_AppGiL(), u"...REF :12");
    // Three lines were appended, so the count minus 2 is the number of the first of them.
    int16_t linje = static_cast<int16_t>(t.LC_AntGi() - 2);
    CGMLEgenskap geo;
    geo.Les(t, 2, linje, t.LC_AntGi());
    // For this keyword the value becomes the element's name and the value itself is left empty.
    EXPECT_EQ(geo.GetNavn(), u"senterlinje");
    EXPECT_EQ(geo.GetVerdi(), u"");
    EXPECT_TRUE(geo.ErGeometri);
    EXPECT_EQ(geo.ElementArt, GML_ELEMENT_GEOMETRI_INT);
    EXPECT_EQ(geo.Aktiv, 1);
    CGMLEgenskap holder;
    holder.Les(t, 2, linje, t.LC_AntGi());
    // The holder gets its kind from the ...REF line below it, not from its own line.
    EXPECT_EQ(holder.ElementArt, GML_ELEMENT_HAR_REF);
    auto* ref = dynamic_cast<CGMLEgenskap*>(holder.GetUnderegenskap(0));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->ElementArt, GML_ELEMENT_REF);
    EXPECT_EQ(ref->GetForelder(), &holder);
}

// FEAT > OBJ (object level) > X 1, Y 2
std::unique_ptr<CGMLEgenskap> gmlTre()
{
    auto feat = std::make_unique<CGMLEgenskap>(2, u"FEAT", u"");
    auto obj = std::make_unique<CGMLEgenskap>(3, u"OBJ", u"");
    obj->ErObjektNiva = 1;
    obj->FraSkjema = 1;
    // The parent links are raw pointers; they stay valid when the unique_ptr is moved, since the
    // element itself does not move.
    obj->SetForelder(feat.get());
    for (const char16_t* n : {u"X", u"Y"}) {
        auto e = std::make_unique<CGMLEgenskap>(4, n, n == std::u16string_view(u"X") ? u"1" : u"2");
        // Only X counts as made from the schema, which the copy test uses to tell it from Y.
        e->FraSkjema = n == std::u16string_view(u"X");
        e->Aktiv = 1;
        e->SetForelder(obj.get());
        obj->LeggTilUnderegenskap(std::move(e));
    }
    obj->Aktiv = 1;
    feat->Aktiv = 1;
    feat->LeggTilUnderegenskap(std::move(obj));
    return feat;
}

TEST_F(Egenskap, GmlSkrivGinfoKompakt)
{
    // In compact mode the object level is left out and its children move up one, so X goes from
    // four dots to three.
    struct {
        bool kompakt;
        const char16_t* zozoNavnObj;
        Linjer linjer;
    } tilfeller[] = {
        {false, nullptr, {u"..FEAT", u"...OBJ", u"....X 1", u"....Y 2"}},
        {true, nullptr, {u"..FEAT", u"...X 1", u"...Y 2"}},
        // The only child's ZOZO name names the element.
        {false, u"ZNAVN", {u"..ZNAVN", u"...ZNAVN", u"....X 1", u"....Y 2"}},
    };
    for (const auto& c : tilfeller) {
        les(2);
        auto feat = gmlTre();
        if (c.zozoNavnObj)
            static_cast<CGMLEgenskap*>(feat->GetUnderegenskap(0))->SetZozoNavn(c.zozoNavnObj);
        // linje is where the next line goes in and satt counts the lines written; both are updated
        // by the call.
        int16_t linje = 2, satt = 0;
        int32_t niva = 2;
        feat->SkrivGinfo(t, linje, satt, niva, c.kompakt);
        Linjer l = ginfo();
        l.erase(l.begin());
        // The group's own lines follow the inserted ones and are cut away before comparing.
        l.resize(c.linjer.size());
        EXPECT_EQ(l, c.linjer);
        EXPECT_EQ(satt, static_cast<int16_t>(c.linjer.size()));
        EXPECT_EQ(linje, 2 + satt);
    }
    // An inactive element writes nothing, nor do its children.
    les(2);
    auto feat = gmlTre();
    feat->Aktiv = 0;
    int16_t linje = 2, satt = 0;
    int32_t niva = 2;
    feat->SkrivGinfo(t, linje, satt, niva, false);
    EXPECT_EQ(satt, 0);
}

TEST(GmlEgenskap, KopiAvMalOgAktiv)
{
    auto feat = gmlTre();
    static const char16_t ns[] = u"urn:ns";
    auto* obj = static_cast<CGMLEgenskap*>(feat->GetUnderegenskap(0));
    obj->Navnerom = ns;
    obj->MinForekomst = 1;
    obj->SetZozoNavn(std::u16string(80, u'z').c_str());
    EXPECT_EQ(std::u16string(obj->GetZozoNavn()).size(), 69u);
    // A null name is accepted, but the getter still returns a pointer that is not null.
    obj->SetZozoNavn(nullptr);
    EXPECT_NE(obj->GetZozoNavn(), nullptr);

    auto kopi = CGMLEgenskap::NyKopi(*obj, true, false, true);
    EXPECT_EQ(kopi->Navnerom, ns);
    EXPECT_EQ(kopi->MinForekomst, 1u);
    EXPECT_EQ(kopi->Gjentatt, 1);
    EXPECT_EQ(kopi->Aktiv, 0);
    // The copy's parent link names feat, while the copy itself stays with the caller and is not
    // added to feat's children.
    EXPECT_EQ(kopi->GetForelder(), feat.get());
    // Only the sub-elements made from the schema, without their values.
    ASSERT_EQ(kopi->AntallUnderegenskaper(), 1u);
    EXPECT_EQ(kopi->GetUnderegenskap(0)->GetNavn(), u"X");
    EXPECT_EQ(kopi->GetUnderegenskap(0)->GetVerdi(), u"");
    EXPECT_EQ(kopi->GetUnderegenskap(0)->GetForelder(), kopi.get());
    // With these flags X keeps its value "1", which the copy above dropped.
    EXPECT_EQ(CGMLEgenskap::NyKopi(*obj, false, true, true)->GetUnderegenskap(0)->GetVerdi(), u"1");

    // Clearing upwards from an only child clears the parent, but stops below
    // a parent with two children.
    auto* x = static_cast<CGMLEgenskap*>(obj->GetUnderegenskap(0));
    SetAktiv(x, false, true);
    EXPECT_EQ(x->Aktiv, 0);
    EXPECT_EQ(obj->Aktiv, 1);
    // With Y gone X is an only child, so the clearing now passes through obj to feat, whose only
    // child is obj.
    obj->SlettUnderegenskap(1);
    SetAktiv(x, false, true);
    EXPECT_EQ(obj->Aktiv, 0);
    EXPECT_EQ(feat->Aktiv, 0);
    SetAktiv(x, true, true);
    EXPECT_EQ(feat->Aktiv, 1);
}

TEST(GmlEgenskap, FinnUnderelementFraForrigeTreff)
{
    CGMLEgenskap rot(2, u"R", u"");
    static const char16_t a[] = u"urn:a";
    static const char16_t b[] = u"urn:b";
    for (auto [n, ns] : {std::pair{u"P", a}, {u"Q", a}, {u"P", b}}) {
        auto e = std::make_unique<CGMLEgenskap>(3, n, u"");
        e->Navnerom = ns;
        // Both sides are pointers to the same arrays, so this marks just the third element as
        // geometry.
        e->ErGeometri = ns == b;
        rot.LeggTilUnderegenskap(std::move(e));
    }
    EXPECT_EQ(rot.FinnUnderelement(u"Q", a), rot.GetUnderegenskap(1));
    // The next search starts after the last hit, at index 1 here.
    EXPECT_EQ(rot.SokeStart, 2u);
    // Wraps around to the start.
    EXPECT_EQ(rot.FinnUnderelement(u"P", a), rot.GetUnderegenskap(0));
    EXPECT_EQ(rot.SokeStart, 1u);
    EXPECT_EQ(rot.FinnUnderelement(u"P", b), rot.GetUnderegenskap(2));
    // The hit was the last of three children, so the start goes back to 0 rather than to 3.
    EXPECT_EQ(rot.SokeStart, 0u);
    EXPECT_EQ(rot.FinnUnderelement(u"P", u"urn:c"), nullptr);
    EXPECT_EQ(rot.FinnGeometriEgenskap(), rot.GetUnderegenskap(2));
}

} // namespace
