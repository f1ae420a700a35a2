// The XML head of a GML data file: namespaces, schema locations, switches and
// the head read back from a work file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTbXmlHode.h"
#include "ObjektTestHjelp.h"

using namespace tirbotest;

namespace {

using LinjerXmlHodeTest = std::vector<std::u16string>;

// Gives the texts of the direct children in stored order, so one comparison checks names, values,
// sequence and count. Grandchildren are not followed: a schema entry must be passed in itself to
// show its NS and XSD lines.
LinjerXmlHodeTest barn(const CEgenskap* e)
{
    LinjerXmlHodeTest v;
    for (size_t i = 0; i < e->AntallUnderegenskaper(); ++i) {
        const CEgenskap* u = e->GetUnderegenskap(static_cast<int32_t>(i));
        v.push_back(u->Tekst(2048));
    }
    return v;
}

TEST(XmlHode, Bygning)
{
    CTbXmlHode h(nullptr, 2, true);
    // The head is built at level 2, so its children are written with three dots.
    EXPECT_EQ(barn(h.GetXml()), (LinjerXmlHodeTest{u"...xmlns", u"...schemaLocation", u"...DATASETT-TYPE", u"...TYPENAVN",
                                      u"...NAVNEROM", u"...HELEIDGEO 1"}));
    EXPECT_TRUE(h.GetHelEidGeo());
    EXPECT_FALSE(h.GetTypenavn());
    // The setter puts 1 in the property's value, yet GetTypenavn still answers false. It answers
    // true once a head holding that value has been read with LesFraHode.
    h.SettTypenavn(true);
    EXPECT_EQ(h.GetTypenavnEgenskap()->GetVerdi(), u"1");
    EXPECT_FALSE(h.GetTypenavn());
    h.SettDatasettType(u"WFS");
    h.SettNavnerom(u"urn:app");
    EXPECT_EQ(h.GetDatasettType()->GetVerdi(), u"WFS");
    EXPECT_EQ(h.GetNavneromEgenskap()->GetVerdi(), u"urn:app");
    EXPECT_FALSE(CTbXmlHode(nullptr, 2).GetHelEidGeo());
}

TEST(XmlHode, Navnerom)
{
    CTbXmlHode h(nullptr, 2);
    h.LeggTilNavnerom(u"gml", u"http://www.opengis.net/gml/3.2", -1);
    h.LeggTilNavnerom(u"app", u"urn:app", -1);
    // Dropped, since urn:app is already listed under app: the address decides what is a duplicate,
    // not the prefix. Position 0 puts a name first, while -1 and the too large 99 put it last.
    h.LeggTilNavnerom(u"annen", u"urn:app", 0);
    h.LeggTilNavnerom(u"xsi", u"urn:xsi", 0);
    h.LeggTilNavnerom(u"sist", u"urn:sist", 99);
    EXPECT_TRUE(h.HarNavnerom(u"urn:app"));
    EXPECT_FALSE(h.HarNavnerom(u"urn:ingen"));
    EXPECT_EQ(barn(h.GetXmlns()), (LinjerXmlHodeTest{u"....xsi urn:xsi", u"....gml http://www.opengis.net/gml/3.2",
                                        u"....app urn:app", u"....sist urn:sist"}));
}

TEST(XmlHode, Skjemaplassering)
{
    CTbXmlHode h(nullptr, 2);
    EXPECT_TRUE(h.LesSkjemaplassering(u""));
    EXPECT_EQ(h.GetSchemaLocation()->AntallUnderegenskaper(), 0u);
    // Three words make one full pair and a leftover: the call reports false but keeps the pair for
    // urn:a. Line breaks, tabs and runs of blanks all separate words.
    EXPECT_FALSE(h.LesSkjemaplassering(u"urn:a\r\n\thttp://s/a.xsd   urn:b"));
    ASSERT_EQ(h.GetSchemaLocation()->AntallUnderegenskaper(), 1u);
    const CEgenskap* s = h.GetSchemaLocation()->GetUnderegenskap(0);
    EXPECT_EQ(s->Tekst(2048), u"....SKJEMA");
    EXPECT_EQ(barn(s), (LinjerXmlHodeTest{u".....NS \"urn:a\"", u".....XSD \"http://s/a.xsd\""}));
    // With false the values are stored bare, unlike the quoted ones parsed from text above.
    h.LeggTilSkjema(u"urn:a", u"a.xsd", false);
    EXPECT_EQ(barn(h.GetSchemaLocation()->GetUnderegenskap(1)), (LinjerXmlHodeTest{u".....NS urn:a", u".....XSD a.xsd"}));
}

TEST(XmlHode, LesFraHodeEtterSkriving)
{
    ObjektBase b;
    LC_FILADM* f = b.aapne({".PUNKT 1:", "..NØ", "1 1"});
    {
        // Written into the head as the GML reader does.
        CTbXmlHode h(&b.t, 2, false);
        h.LeggTilNavnerom(u"app", u"urn:app", -1);
        h.LeggTilNavnerom(u"gml", u"urn:gml", -1);
        h.LesSkjemaplassering(u"urn:app http://s/app.xsd");
        h.SettDatasettType(u"GML");
        h.SettNavnerom(u"urn:app");
        h.SettTypenavn(true);
        // Group 0 is the head, and it must be the current group before LeggTilGruppe adds to it
        // and LC_WxGr stores it.
        b.les(0);
        h.GetXml()->LeggTilGruppe(b.t);
        ASSERT_TRUE(b.t.LC_WxGr(LC_SKRIV_NAA));
    }
    // With group 1 current, LesFraHode has to fetch the head itself. It leaves the head as the
    // current group, so a caller busy with another group must read that one again. HELEIDGEO was
    // written from a head built with false, and that replaces the true given here.
    b.les(1);
    CTbXmlHode h(&b.t, 2, true);
    ASSERT_TRUE(h.LesFraHode(f));
    EXPECT_EQ(b.t.LC_GetCurGrt()->sGrNavn, L_HODE);
    // A ZOZO file keeps its names in capitals (a GML work file keeps them as
    // they are).
    EXPECT_EQ(barn(h.GetXmlns()), (LinjerXmlHodeTest{u"....APP urn:app", u"....GML urn:gml"}));
    // The quotes go when the head is read.
    EXPECT_EQ(barn(h.GetSchemaLocation()->GetUnderegenskap(0)),
              (LinjerXmlHodeTest{u".....NS urn:app", u".....XSD http://s/app.xsd"}));
    EXPECT_EQ(h.GetDatasettType()->GetVerdi(), u"GML");
    EXPECT_EQ(h.GetNavneromEgenskap()->GetVerdi(), u"urn:app");
    EXPECT_TRUE(h.GetTypenavn());
    EXPECT_FALSE(h.GetHelEidGeo());
}

TEST(XmlHode, Brytere)
{
    // The value is not compared as a number: 0 switches off, 00 does not. The last case has no
    // HELEIDGEO line, so the constructor's true stands.
    struct {
        const char* linje;
        bool helEidGeo;
    } tilfeller[] = {{"...HELEIDGEO 00", true}, {"...HELEIDGEO 0", false}, {"...TYPENAVN 0", true}};
    for (const auto& c : tilfeller) {
        ObjektBase b;
        LC_FILADM* f = b.aapne({".PUNKT 1:", "..NØ", "1 1"}, "0.01", {"..XML", c.linje});
        CTbXmlHode h(&b.t, 2, true);
        ASSERT_TRUE(h.LesFraHode(f));
        EXPECT_EQ(h.GetHelEidGeo(), c.helEidGeo) << c.linje;
        EXPECT_FALSE(h.GetTypenavn());
    }
    // Without the XML attribute the head stays as constructed.
    ObjektBase b;
    LC_FILADM* f = b.aapne({".PUNKT 1:", "..NØ", "1 1"});
    CTbXmlHode h(&b.t, 2, true);
    EXPECT_FALSE(h.LesFraHode(f));
    EXPECT_TRUE(h.GetHelEidGeo());
    EXPECT_EQ(h.GetXmlns()->AntallUnderegenskaper(), 0u);
    EXPECT_FALSE(h.LesFraHode(nullptr));
    // A head built without a base cannot read, even from an open file.
    EXPECT_FALSE(CTbXmlHode(nullptr, 2).LesFraHode(f));
}

} // namespace
