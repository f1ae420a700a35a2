// The image-service list the program folder ships (its standard variant),
// as the start merges it into a user's own list, and its services as the
// sample's map server serves them (the fixture of this program: the peer in
// its overview mode, on a port of its own in place of the list's 8680).
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CWebClient.h"
#include "CWebTjeneste.h"
#include "Folders.h"
#include "PaskoTilgang.h"
#include "TjenesteInfo.h"
#include "Utf.h"
#include "WebTestTjener.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgramParam = KOVLA_PROGRAM_PARAM;

std::string les(const fs::path& p)
{
    std::ifstream inn(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(inn), std::istreambuf_iterator<char>()};
}

std::vector<cTjenesteInfo> levert()
{
    std::vector<cTjenesteInfo> v;
    EXPECT_TRUE(LesTjenesteInfo(kProgramParam / "TjenesterKartbilde.lst_standard", v, true));
    return v;
}

std::vector<std::u16string> uuider(const fs::path& p)
{
    std::vector<cTjenesteInfo> v;
    EXPECT_TRUE(LesTjenesteInfo(p, v, true));
    std::vector<std::u16string> u;
    for (const auto& t : v)
        u.push_back(t.Uuid);
    return u;
}

class LevertTjenesteliste : public testing::Test {
protected:
    ~LevertTjenesteliste() override
    {
        std::error_code ec;
        fs::remove_all(bruker, ec);
    }
    fs::path bruker = plat::makeTempFolder("levert-liste-");
};

// The shipped list: an overview map of the sample area as WMS and as WMTS,
// open, on this machine only.
TEST_F(LevertTjenesteliste, HolderEksempelomraadetsOversiktskart)
{
    ASSERT_EQ(TjenestelisteVariant(kProgramParam), u"TjenesterKartbilde.lst_standard");
    const std::vector<cTjenesteInfo> v = levert();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(v[0].ErWms());
    EXPECT_TRUE(v[1].ErWmts());
    for (const cTjenesteInfo& t : v) {
        EXPECT_EQ(t.GetCapabilitiesUrl.rfind(u"http://127.0.0.1:8680/", 0), 0u) << plat::toUtf8(t.GetCapabilitiesUrl);
        EXPECT_NE(t.Title.find(u"Oversiktskart over eksempelområdet"), std::u16string::npos);
        EXPECT_FALSE(t.ErLukket());
        EXPECT_EQ(t.FraKatalog, 0);
        EXPECT_EQ(t.Uuid.size(), 36u);
    }
    EXPECT_NE(v[0].Uuid, v[1].Uuid);
}

// The first start takes the shipped list whole into the user's list and the
// user's copy of the variant; the next starts keep what the user made of it.
TEST_F(LevertTjenesteliste, OppstartenFletterDenInnIBrukerensListe)
{
    const fs::path liste = bruker / "TjenesterKartbilde.lst", kopi = bruker / "TjenesterKartbilde.lst_standard";
    OppdaterTjenesteliste(kProgramParam, bruker);
    const std::string levertFil = les(kProgramParam / "TjenesterKartbilde.lst_standard");
    EXPECT_EQ(les(kopi), levertFil);
    // The shipped file is in the writer's own form: the merge writes it back
    // unchanged.
    EXPECT_EQ(les(liste), levertFil);
    const std::vector<std::u16string> levertUuider = uuider(kProgramParam / "TjenesterKartbilde.lst_standard");
    EXPECT_EQ(uuider(liste), levertUuider);

    // The user adds a service of their own and removes the WMS one.
    std::vector<cTjenesteInfo> egen = levert();
    egen.erase(egen.begin());
    cTjenesteInfo min;
    min.Uuid = u"min-tjeneste";
    min.Title = u"Min";
    min.DistributionProtocol = u"OGC:WMS";
    min.GetCapabilitiesUrl = u"http://127.0.0.1:9/wms?";
    min.IsOpenData = u"true";
    egen.push_back(min);
    ASSERT_TRUE(SkrivTjenesteInfo(liste, egen));
    OppdaterTjenesteliste(kProgramParam, bruker);
    EXPECT_EQ(uuider(liste), (std::vector<std::u16string>{levertUuider[1], u"min-tjeneste"}));

    // A user's copy gone (a switch of variant): the list stays as it is.
    fs::remove(kopi);
    OppdaterTjenesteliste(kProgramParam, bruker);
    EXPECT_EQ(uuider(liste), (std::vector<std::u16string>{levertUuider[1], u"min-tjeneste"}));
    EXPECT_EQ(les(kopi), levertFil);
}

// Each shipped service, at the sample's map server: its capabilities read,
// the overview layer in them, and a picture of it with the map's colours.
TEST_F(LevertTjenesteliste, EksempeletsKartserverServererTjenestene)
{
    WEB_KREV_TJENER();
    for (cTjenesteInfo t : levert()) {
        SCOPED_TRACE(plat::toUtf8(t.Title));
        t.GetCapabilitiesUrl.replace(0, 21, adresse);
        fs::path cap;
        ASSERT_TRUE(HentCapabilities(t, bruker, cap));
        std::u16string bilde;
        if (t.ErWms()) {
            CWMSTjeneste w;
            ASSERT_TRUE(w.LesCapabilities(cap));
            ASSERT_EQ(w.lag.size(), 1u);
            ASSERT_FALSE(w.lag[0]->barn.empty());
            EXPECT_EQ(w.lag[0]->barn[0]->Name, u"oversikt");
            bilde = adresse + u"/mapserv?SERVICE=WMS&VERSION=1.3.0&REQUEST=GetMap&LAYERS=oversikt&STYLES=&"
                              u"CRS=EPSG:25832&BBOX=595500,6648500,598900,6651900&WIDTH=200&HEIGHT=200&"
                              u"FORMAT=image/png";
        } else {
            CWMTSTjeneste w;
            ASSERT_TRUE(w.LesCapabilities(cap));
            ASSERT_EQ(w.lag.size(), 1u);
            EXPECT_EQ(w.lag[0]->Identifier, u"oversikt");
            bilde = adresse + u"/mapcache/wmts/1.0.0/oversikt/default/utm32/0/0/0.png";
        }
        CWebClient k;
        k.SettRapporter(false);
        std::unique_ptr<WebResultat> r;
        ASSERT_TRUE(k.HentDataTilMinne(u"test", u"Kartbilde", bilde, r, false));
        QImage b;
        ASSERT_TRUE(b.loadFromData(reinterpret_cast<const uchar*>(r->svar.data()), int(r->svar.size())));
        int kyst = 0, veg = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const QRgb p = b.pixel(x, y);
                kyst += qBlue(p) > 150 && qRed(p) < 100;
                veg += qRed(p) > 180 && qGreen(p) < 120 && qBlue(p) < 120;
            }
        EXPECT_GT(kyst, 20);
        EXPECT_GT(veg, 20);
    }
}

} // namespace
