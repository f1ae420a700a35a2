// The portal searches against a loopback stand-in that the test starts
// (peer/portaltjener.py): the request addresses (municipality numbers,
// "&nummer=0", the cadastre number forms, the place-name filter, typed text
// percent-encoded), answers longer than the old fixed tables, optional and
// missing keys, an answer that is no JSON, the hits moved into the working
// system (and those that could not be, left in 84); the catalogue rows, the
// import, moving entries and the clean-up with a catalogue that fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTirboTransformasjon.h"
#include "Portal.h"
#include "PortalTestTjener.h"
#include "TegneTestHjelp.h"
#include "Tjenestekatalog.h"
#include "Utf.h"

namespace {

class PortalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tjener = new PtTjener(); }
    static void TearDownTestSuite()
    {
        delete tjener;
        tjener = nullptr;
    }
    void SetUp() override
    {
        if (tjener->port() <= 0)
            GTEST_SKIP() << "the portal stand-in did not start";
        const std::u16string a = tjener->adresse();
        SettPortalVerter({a, a, a});
        admin.SettFellesKoordsys(22, 0);
        admin.SettFellesKoordsysFlagg(true);
        SettLagAdmin(&admin);
        SettBaseOppsett(nullptr, nullptr, &trans);
    }
    void TearDown() override
    {
        SettBaseOppsett(nullptr, nullptr, nullptr);
        SettLagAdmin(nullptr);
        SettPortalVerter({});
    }
    static PtTjener* tjener;
    CLagAdmin admin;
    PtTrans trans;
};
PtTjener* PortalTest::tjener = nullptr;

std::string ptU8(const std::u16string& s)
{
    return plat::toUtf8(s);
}

} // namespace

TEST(PortalUrl, Foresporsler)
{
    EXPECT_EQ(KommunenummerTekst(301), u"0301");
    EXPECT_EQ(KommunenummerTekst(1103), u"1103");
    EXPECT_EQ(LagAdresseUrl(u"h", u"grensen", 8, 301), u"h/adresser/v1/sok?sok=grensen&nummer=8&kommunenummer=0301");
    // House number 0 is sent; municipality 0 is not.
    EXPECT_EQ(LagAdresseUrl(u"h", u"storgata", 0, 0), u"h/adresser/v1/sok?sok=storgata&nummer=0");
    // Typed text cannot add keys.
    EXPECT_EQ(LagAdresseUrl(u"h", u"a&kommunenummer=1 b", 1, 0),
              u"h/adresser/v1/sok?sok=a%26kommunenummer%3D1%20b&nummer=1");
    EXPECT_EQ(LagEiendomUrl(u"h", 3802, 12, 5, 0, 0), u"h/eiendom/v1/geokoding?matrikkelnummer=3802-12%2F5");
    EXPECT_EQ(LagEiendomUrl(u"h", 3802, 12, 5, 0, 3), u"h/eiendom/v1/geokoding?matrikkelnummer=3802-12%2F5%2F0%2F3");
    EXPECT_EQ(LagEiendomUrl(u"h", 301, 12, 5, 7, 0), u"h/eiendom/v1/geokoding?matrikkelnummer=0301-12%2F5%2F7");
    EXPECT_EQ(LagStedsnavnUrl(u"h", u"hamar", u"3403,0301"),
              u"h/stedsnavn/v1/navn?sok=hamar&treffPerSide=100&knr=3403&knr=0301");
    EXPECT_EQ(LagStedsnavnUrl(u"h", u"hamar", u"34"), u"h/stedsnavn/v1/navn?sok=hamar&treffPerSide=100&fnr=34");
    // The wildcards of the catalogue as "%25".
    EXPECT_EQ(LagKatalogUrl(u"h", u"WMS,WMTS"), u"h/api/search?text=%25WMS%2CWMTS%25&limit=10000");
}

TEST_F(PortalTest, FylkerOgKommunerUtenTak)
{
    cFylkeKommuneListe l;
    EXPECT_EQ(HentFylkerKommuner(l), 30);
    EXPECT_TRUE(l.ok);
    ASSERT_EQ(l.fylker.size(), 30u);
    EXPECT_EQ(l.fylker[29].kommuner.size(), 70u);
    EXPECT_EQ(ptU8(l.fylker[0].kommuner[69].kommunenavn), "Kommune 1-69 med et navn lengre enn tretti tegn");
    EXPECT_EQ(l.fylker[0].kommuner[69].kommunenummer, 169);
    std::string feil;
    EXPECT_TRUE(TolkFylkerKommuner("[]", l, feil));
    EXPECT_FALSE(l.ok);
    EXPECT_FALSE(TolkFylkerKommuner("[{\"fylkesnavn\":\"A\"}]", l, feil)); // a required key missing
}

TEST_F(PortalTest, AdresserEkkoOgTransformasjon)
{
    const cAdresseSvar s = SokAdresse(u"grensen øst&x", 0, 301);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.antall(), 120); // more than the old table's 100
    // What arrived: the text whole, "&nummer=0", the municipality as 0301.
    EXPECT_EQ(ptU8(s.treff[0].adressenavn), "grensen øst&x|0|0301");
    EXPECT_EQ(s.treff[0].nummer, 8);
    EXPECT_EQ(ptU8(s.treff[0].bokstav), "b");
    EXPECT_EQ(s.treff[0].koordsys, 22);
    EXPECT_NEAR(s.treff[0].nord, 59.91 * 3600 * 10, 1e-6);
    EXPECT_NEAR(s.treff[0].ost, 10.75 * 3600 * 10, 1e-6);
    // No JSON: reported, and no hits.
    const cAdresseSvar u = SokAdresse(u"ugyldig", 1, 0);
    EXPECT_FALSE(u.ok);
    EXPECT_EQ(u.antall(), -1);
}

TEST_F(PortalTest, EiendommerValgfrieNokler)
{
    const cEiendomSvar s = SokEiendom(3802, 12, 5, 0, 3);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.antall(), 15); // the one without coordinates skipped; more than 10
    EXPECT_EQ(ptU8(s.treff[0].objekttype), "3802-12/5/0/3");
    EXPECT_TRUE(s.treff[1].hovedomraade); // key absent
    EXPECT_EQ(s.treff[1].festenummer, 4);
    EXPECT_EQ(s.treff[1].seksjonsnummer, 2);
    EXPECT_EQ(s.treff[2].festenummer, 0);
    EXPECT_FALSE(s.treff[3].hovedomraade);
    EXPECT_EQ(s.treff[0].koordsys, 22);
    EXPECT_NEAR(s.treff[0].nord, 60.5 * 36000, 1e-6);
    EXPECT_NEAR(s.treff[0].ost, 10.5 * 36000, 1e-6);
}

TEST_F(PortalTest, StedsnavnFilterTomKommuneOgFeiletPunkt)
{
    const cStedsnavnSvar s = SokStedsnavn(u"hamar%", u"3403,0301,34");
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.antall(), 150);
    EXPECT_EQ(ptU8(s.treff[0].skrivemaate), "hamar%|3403,0301|34|100");
    EXPECT_EQ(ptU8(s.treff[0].kommunenavn), "Hamar");
    // An empty "kommuner" array: an empty name.
    EXPECT_TRUE(s.treff[1].kommunenavn.empty());
    EXPECT_EQ(s.treff[0].koordsys, 22);
    // North of 60.9 degrees the transformation fails: the hit stays in 84,
    // in seconds of arc.
    const cStedsnavnTreff& sist = s.treff[149];
    EXPECT_EQ(sist.koordsys, 84);
    EXPECT_NEAR(sist.nord, (60.79 + 0.149) * 3600, 1e-6);
}

TEST_F(PortalTest, KatalogRaderOgModus)
{
    std::vector<KatalogRad> rader;
    ASSERT_TRUE(SokTjenestekatalog(u"WFS", KatalogNokler(), rader));
    ASSERT_EQ(rader.size(), 8u);
    EXPECT_EQ(ptU8(KatalogVerdi(rader[0], u"Title")), "Bygninger [%WFS%]");
    EXPECT_EQ(KatalogVerdi(rader[7], u"IsOpenData"), kKatalogMangler);
    EXPECT_EQ(KatalogVerdi(rader[0], u"Finnes ikke"), u"---");
    EXPECT_EQ(ptU8(KatalogVerdi(rader[0], u"Abstract")), "Linje 1\nLinje 2");
    // WFS: the services with an address; not the data set, not the one without address.
    EXPECT_EQ(KatalogRaderForModus(rader, 1), (std::vector<size_t>{0, 1, 7}));
    // WMS and WMTS: no closed WMTS.
    EXPECT_EQ(KatalogRaderForModus(rader, 0), (std::vector<size_t>{2, 4}));
    EXPECT_EQ(KatalogAapenTekst(rader[2]), u"Nei");
    EXPECT_EQ(KatalogAapenTekst(rader[0]), u"Ja");
    const cTjenesteInfo t = TjenesteFraKatalog(rader[0]);
    EXPECT_EQ(t.FraKatalog, 1);
    EXPECT_EQ(t.Uuid, u"uuid-1");
    // No "Results": true and no rows; a failing catalogue: false.
    EXPECT_TRUE(SokTjenestekatalog(u"tom", KatalogNokler(), rader));
    EXPECT_TRUE(rader.empty());
    EXPECT_FALSE(SokTjenestekatalog(u"FEIL", KatalogNokler(), rader));
}

TEST(Tjenesteliste, ImportOgFlytting)
{
    std::vector<cTjenesteInfo> l(3);
    l[0].Uuid = u"a", l[1].Uuid = u"b", l[2].Uuid = u"c";
    cTjenesteInfo ny;
    ny.Uuid = u"b";
    ny.Title = u"Ny B";
    ny.FraKatalog = 1;
    cTjenesteInfo d;
    d.Uuid = u"d";
    ImporterTjenester(l, {ny, d});
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1].Title, u"Ny B"); // updated in place
    EXPECT_EQ(l[1].FraKatalog, 1);
    EXPECT_EQ(l[3].Uuid, u"d");     // appended
    EXPECT_EQ(FlyttTjeneste(l, u"a", -1), 0); // at the top: stays
    EXPECT_EQ(FlyttTjeneste(l, u"d", 1), 3);  // at the bottom: stays
    EXPECT_EQ(FlyttTjeneste(l, u"a", 1), 1);
    EXPECT_EQ(l[0].Uuid, u"b");
    EXPECT_EQ(FlyttTjeneste(l, u"x", 1), -1);
}

TEST_F(PortalTest, VaskMedKatalogSomFeiler)
{
    std::vector<cTjenesteInfo> l;
    for (const char16_t* u : {u"uuid-1", u"uuid-2", u"uuid-3", u"egen", u"uuid-5"}) {
        cTjenesteInfo t;
        t.Uuid = u;
        t.Title = u"bygninger";
        t.Abstract = u"Linje 1\nLinje 2";
        t.Organization = u"Etat";
        t.DistributionProtocol = u"OGC:WFS";
        t.GetCapabilitiesUrl = u"https://tjener.test/" + std::u16string(u);
        t.IsOpenData = u"TRUE";
        t.FraKatalog = std::u16string(u) == u"egen" ? 0 : 1;
        l.push_back(t);
    }
    std::vector<cTjenesteInfo> tilbudt;
    const cVaskResultat r = VaskMotKatalog(
        l,
        [](std::u16string_view uuid, std::vector<KatalogRad>& rader) {
            return SokTjenestekatalog(uuid, KatalogNokler(), rader);
        },
        [&](const std::vector<cTjenesteInfo>& k) {
            tilbudt = k;
            return std::optional<std::vector<std::u16string>>(std::vector<std::u16string>{u"UUID-2"});
        });
    // uuid-3's catalogue failed: kept and not offered; uuid-2 and uuid-5 are
    // gone from the catalogue; the entry made by hand is not looked at.
    ASSERT_EQ(tilbudt.size(), 2u);
    EXPECT_EQ(tilbudt[0].Uuid, u"uuid-2");
    EXPECT_EQ(tilbudt[1].Uuid, u"uuid-5");
    EXPECT_EQ(r.feilet, 1);
    EXPECT_EQ(r.fjernet, 1);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[1].Uuid, u"uuid-3");
    // A case-only change is none; the organisation changed.
    EXPECT_EQ(l[0].Title, u"bygninger");
    EXPECT_EQ(l[0].Organization, u"Ny etat");
    EXPECT_EQ(r.endret, 1);
    const std::string rapport = ptU8(r.rapport);
    EXPECT_EQ(rapport.find("Vasking av tjenesteliste:\nbygninger:\nOrganization endret fra \"Etat\" til \"Ny etat\"\n"),
              0u)
        << rapport;
    EXPECT_NE(rapport.find("Sletting av tjenester:\nbygninger - https://tjener.test/uuid-2\n"), std::string::npos);
    EXPECT_EQ(rapport.find("ingen tjenester fjernet"), std::string::npos);
    // Cancel: nothing removed.
    const cVaskResultat r2 = VaskMotKatalog(
        l,
        [](std::u16string_view uuid, std::vector<KatalogRad>& rader) {
            return SokTjenestekatalog(uuid, KatalogNokler(), rader);
        },
        [](const std::vector<cTjenesteInfo>&) { return std::optional<std::vector<std::u16string>>(); });
    EXPECT_EQ(l.size(), 4u);
    EXPECT_EQ(r2.rapport.substr(r2.rapport.size() - 23), u"ingen tjenester fjernet");
}
