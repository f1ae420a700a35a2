// Access tickets and tokens against a peer that answers through the fetch
// hook: the answer's classification (10 and 11 characters, refusal words),
// a refusal remembered for the credentials, the password percent-encoded
// and never sent without HTTPS, tokens and their expiry, the capabilities
// address and file name, and the orthophoto project list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "CWebTjeneste.h"
#include "Notify.h"
#include "Orvista.h"
#include "PaskoTilgang.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// A peer of our own: records the addresses it is asked and answers by the
// path.
struct TgPeer {
    // Held by the hook while it records an address and picks the answer, so that fetches from
    // several threads cannot damage the list.
    std::mutex laas;
    // Every address asked for, in order and in UTF-8. The tests count them to tell a new request
    // from an answer that was remembered.
    std::vector<std::string> adresser;
    // The hook reads these answers at each request, so a test can change one between two calls.
    std::string billett = "abc123";
    std::string token = "tok-1";
    std::string prosjekter;
    // Counts the message boxes raised through the notify hook.
    std::atomic<int> bokser{0};

    // Sets hooks that belong to the whole process, two of them holding this object's address. The
    // object must therefore stay where it is while they are in place, and only one can be in use
    // at a time.
    TgPeer()
    {
        SettWebTekstFunk([this](std::u16string_view url) {
            const std::string u = plat::toUtf8(url);
            std::lock_guard l(laas);
            adresser.push_back(u);
            // Only the path decides the answer; the host is recorded but not looked at. Any other
            // address gets an empty text.
            if (u.find("/rvpaskots/req?") != std::string::npos)
                return billett;
            if (u.find("/TbCache/getToken?") != std::string::npos)
                return token;
            if (u.find("/rest/projectMetadata.ashx?") != std::string::npos)
                return prosjekter;
            return std::string();
        });
        // The password holds "&", a space, "=" and "ø", each of which must be percent-encoded to
        // survive in a query.
        SettPaskoBrukerFunk([] { return cPaskoBruker{u"ola", u"p&ss ord=ø"}; });
        cPaskoOppsett o;
        // The servers must be HTTPS here: with plain HTTP addresses no ticket or token is asked
        // for.
        o.billettTjener = u"https://pasko.example";
        o.tokenTjener = u"https://token.example";
        o.tokenPassord = u"Hemmelig+1";
        o.orvistaTjener = u"https://orto.example";
        SettPaskoOppsett(o);
        // Refusals are remembered outside this object, so one left by an earlier test could keep
        // the first request from being sent.
        GlemAvvisteBilletter();
        plat::setNotifyHook([this](const plat::NotifyRequest&) {
            ++bokser;
            return plat::NotifyAnswer::Ok;
        });
    }
    // Takes the hooks away before the members they use are gone, and leaves no setup or remembered
    // refusal to the next test.
    ~TgPeer()
    {
        SettWebTekstFunk({});
        SettPaskoBrukerFunk({});
        NullstillPaskoOppsett();
        GlemAvvisteBilletter();
        plat::setNotifyHook({});
    }
};

// A service that needs a ticket, since IsOpenData is "false". The last part of the path,
// "wms.topo", is the id sent with the ticket request.
cTjenesteInfo tgLukket(const std::u16string& url = u"https://kart.example/tjenester/wms.topo?x=1")
{
    cTjenesteInfo t;
    t.Uuid = u"u1";
    t.Title = u"Topo";
    t.DistributionProtocol = u"OGC:WMS";
    t.GetCapabilitiesUrl = url;
    t.IsOpenData = u"false";
    return t;
}

} // namespace

TEST(Tilgang, BillettsvaretKlassifiseres)
{
    struct Tilfelle {
        std::u16string svar;
        bool billett;
    };
    const Tilfelle tilfeller[] = {
        {u"0123456789", true},         // 10 characters: a ticket
        {u"01234567890", false},       // 11: a refusal
        {u"ticket request", false},    // the words, any case
        {u"TiCkEt LogonId", false},
        {u"IKKE GODKJENT", false},     // refused by its length
        {u"Ticket", true},
        {u"", true},
    };
    for (const auto& t : tilfeller) {
        std::u16string b;
        EXPECT_EQ(TolkBillettTekst(t.svar, b), t.billett) << plat::toUtf8(t.svar);
        // The ticket is handed out only when the answer is accepted; a refusal leaves the text
        // empty.
        EXPECT_EQ(b, t.billett ? t.svar : u"");
    }
    // The element is found whatever its case and returned with its tags, without the text around
    // it. An answer that has none comes back whole.
    EXPECT_EQ(HentServiceException(u"x<SERVICEEXCEPTION code=\"1\">feil</SERVICEEXCEPTION>y"),
              u"<SERVICEEXCEPTION code=\"1\">feil</SERVICEEXCEPTION>");
    EXPECT_EQ(HentServiceException(u"ingen"), u"ingen");
    // The id is what follows the last "/" before the query, so the "/" in "?x=/y" does not count.
    // An address with no "/" gives an empty id.
    EXPECT_EQ(PaskoTjenesteId(u"https://h/a/abc?x=/y"), u"abc");
    EXPECT_EQ(PaskoTjenesteId(u"abc?x"), u"");
}

TEST(Tilgang, BillettMedKodetPassordOgHuskAvvisning)
{
    TgPeer peer;
    const cTjenesteInfo t = tgLukket();
    EXPECT_EQ(LagTicketParameter(t), u"&ticket=abc123");
    ASSERT_EQ(peer.adresser.size(), 1u);
    // The password "p&ss ord=ø" is sent as p%26ss%20ord%3D%C3%B8: "&" is %26, the space %20, "="
    // %3D, and "ø" its two UTF-8 bytes.
    EXPECT_EQ(peer.adresser[0], "https://pasko.example/rvpaskots/req?brukerid=ola&passord=p%26ss%20ord%3D%C3%B8"
                                "&retformat=s&tjenesteid=wms.topo&extra=Kovla+bakgrunn");
    // A refusal: one box, then remembered for these credentials.
    peer.billett = "Ticket request not valid";
    EXPECT_EQ(LagTicketParameter(t), u"");
    // The same refusal shows differently at the two levels: HentPaskoBillett returns the word
    // UGYLDIG, while LagTicketParameter turns it into an empty parameter.
    EXPECT_EQ(HentPaskoBillett(t), u"UGYLDIG");
    EXPECT_EQ(LagTicketParameter(t), u"");
    // One request for the accepted ticket and one for the refused; the two calls after the refusal
    // sent nothing and raised no further box.
    EXPECT_EQ(peer.adresser.size(), 2u);
    EXPECT_EQ(peer.bokser.load(), 1);
    // New credentials ask again.
    SettPaskoBrukerFunk([] { return cPaskoBruker{u"kari", u"x"}; });
    // Nothing is cleared here: the refusal belongs to the old user and password, so a changed pair
    // is enough to ask again.
    peer.billett = "ny";
    EXPECT_EQ(LagTicketParameter(t), u"&ticket=ny");
    EXPECT_EQ(peer.adresser.size(), 3u);
    // No "/" in the address: no request at all.
    EXPECT_EQ(HentPaskoBillett(tgLukket(u"wms?x")), u"");
    EXPECT_EQ(peer.adresser.size(), 3u);
}

TEST(Tilgang, IngenLegitimasjonUtenHttps)
{
    TgPeer peer;
    // Starts from the peer's setup, so that the scheme of the two servers is the only difference
    // from the tests where requests are sent.
    cPaskoOppsett o = HentPaskoOppsett();
    o.billettTjener = u"http://pasko.example";
    o.tokenTjener = u"http://token.example";
    SettPaskoOppsett(o);
    EXPECT_EQ(LagTicketParameter(tgLukket()), u"");
    std::time_t utloper = 0;
    // Without a token the parameter keeps its form with an empty value, where the ticket parameter
    // is left out altogether.
    EXPECT_EQ(LagTokenParameter(utloper), u"&gkt=&");
    // This is the check that counts: a refused request would give an empty ticket too, but only
    // after the password had been sent.
    EXPECT_TRUE(peer.adresser.empty());
}

TEST(Tilgang, BillettBareTilTjenestensEgenVert)
{
    TgPeer peer;
    CWMSTjeneste w;
    w.SettTjeneste(tgLukket());
    // Another host gets no ticket, and neither does the service's own host over plain HTTP in the
    // next line.
    EXPECT_EQ(w.HentBillett(u"https://annen.example/wms?REQUEST=GetMap"), u"");
    EXPECT_EQ(w.HentBillett(u"http://kart.example/wms?REQUEST=GetMap"), u"");
    EXPECT_TRUE(peer.adresser.empty());
    EXPECT_EQ(w.HentBillett(u"https://kart.example/wms?REQUEST=GetMap"), u"&ticket=abc123");
    // Kept for 3300 s: no second request.
    EXPECT_EQ(w.HentBillett(u"https://kart.example/wms?REQUEST=GetMap"), u"&ticket=abc123");
    EXPECT_EQ(peer.adresser.size(), 1u);
    // An open service gets none.
    cTjenesteInfo apen = tgLukket();
    apen.IsOpenData = u"true";
    w.SettTjeneste(apen);
    // Empty although a ticket for this very host was held a moment ago, so the change of service
    // must take effect on tickets too.
    EXPECT_EQ(w.HentBillett(u"https://kart.example/wms?REQUEST=GetMap"), u"");
}

TEST(Tilgang, TokenOgUtlop)
{
    TgPeer peer;
    std::time_t utloper = 0;
    // Read before the call, so the lower bound holds even if the clock moves on during it. The
    // 14400 seconds are the 240 minutes asked for with "dur=240".
    const std::time_t for_ = std::time(nullptr);
    EXPECT_EQ(LagTokenParameter(utloper), u"&gkt=tok-1&");
    EXPECT_GE(utloper, for_ + 14400);
    ASSERT_EQ(peer.adresser.size(), 1u);
    const std::string& a = peer.adresser[0];
    // A search with rfind from position 0 matches only at the start. The "+" in the password is
    // sent as %2B, since a bare "+" in a query can be read as a space.
    EXPECT_EQ(a.rfind("https://token.example/TbCache/getToken?bruker=kovla&pass=Hemmelig%2B1&ip=", 0), 0u);
    EXPECT_NE(a.find("&dur=240"), std::string::npos);
    // No loopback address may be sent as the machine's own.
    EXPECT_EQ(a.find("127."), std::string::npos);
    // A failed request: expiry now, an empty token.
    peer.token.clear();
    EXPECT_EQ(LagTokenParameter(utloper), u"&gkt=&");
    // An expiry that is not in the future makes the next use ask again instead of keeping the
    // empty token.
    EXPECT_LE(utloper, std::time(nullptr));

    // The WMTS client renews only after expiry, only for its own host.
    peer.token = "tok-2";
    CWMTSTjeneste t;
    cTjenesteInfo info = tgLukket(u"https://kart.example/wmts?request=GetCapabilities");
    info.DistributionProtocol = u"OGC:WMTS";
    t.SettTjeneste(info);
    // Counted from here, since the two direct calls above have already made requests.
    const size_t foer = peer.adresser.size();
    // The first call fetches tok-2 and the second reuses it, so the count rises by one. Setting
    // the expiry to 1, a second into 1970, makes the third call fetch again.
    EXPECT_NE(t.LagGetTileGrunnUrl().find(u"&FORMAT=&gkt=tok-2"), std::u16string::npos);
    t.LagGetTileGrunnUrl();
    EXPECT_EQ(peer.adresser.size(), foer + 1);
    t.tokenUtloper = 1;
    t.LagGetTileGrunnUrl();
    EXPECT_EQ(peer.adresser.size(), foer + 2);
}

TEST(Tilgang, CapabilitiesAdresseOgFil)
{
    cTjenesteInfo t;
    t.DistributionProtocol = u"OGC:WMS";
    // The parameters are joined with "?" or, when the address already has a query, with "&". A
    // request or service parameter already there is kept, whatever its case, and an address of an
    // .xml file is left as it is.
    const std::pair<std::u16string, std::u16string> tilfeller[] = {
        {u"http://h/wms", u"http://h/wms?request=GetCapabilities&service=WMS"},
        {u"http://h/wms?map=a", u"http://h/wms?map=a&request=GetCapabilities&service=WMS"},
        {u"http://h/wms?Request=x&SERVICE=y", u"http://h/wms?Request=x&SERVICE=y"},
        {u"http://h/cap.xml", u"http://h/cap.xml"},
    };
    for (const auto& [inn, ut] : tilfeller) {
        t.GetCapabilitiesUrl = inn;
        EXPECT_EQ(LagCapabilitiesUrl(t), ut);
    }
    t.DistributionProtocol = u"OGC:WMTS";
    t.GetCapabilitiesUrl = u"http://h/wmts";
    EXPECT_EQ(LagCapabilitiesUrl(t), u"http://h/wmts?request=GetCapabilities&service=WMTS");
    // The Uuid becomes part of a file name, so one with path parts in it must still give a file
    // directly in the folder, with no ".." left in the name.
    t.Uuid = u"../../etc/passwd";
    const fs::path f = CapabilitiesFil(t, "/tmp/k");
    EXPECT_EQ(f.parent_path(), fs::path("/tmp/k"));
    EXPECT_EQ(f.filename().string().find(".."), std::string::npos);
    t.Uuid = u"abc-123";
    EXPECT_EQ(CapabilitiesFil(t, "/tmp/k"), fs::path("/tmp/k/Capabilities_abc-123.xml"));
}

TEST(Tilgang, OrtofotoProsjekter)
{
    // 22 and 23 give the EPSG codes 25832 and 25833; a value without a code gives 0.
    EXPECT_EQ(HentInputWkid(22), 25832);
    EXPECT_EQ(HentInputWkid(23), 25833);
    EXPECT_EQ(HentInputWkid(84), 0);
    // A closed ring, the last point being the first again. Coordinates are written with two
    // decimals, and 20.555 is expected as 20.55.
    const std::vector<double> x{1, 2, 2, 1, 1}, y{10, 10, 20.555, 20, 10};
    EXPECT_EQ(LagProsjektUrl(u"https://o", x, y, 25832),
              u"https://o/rest/projectMetadata.ashx?request=" +
                  ProsentKod(u"{\"Coordinates\":\"1.00,10.00;2.00,10.00;2.00,20.55;1.00,20.00;1.00,10.00\","
                             u"\"InputWKID\":25832,\"ReturnMetadata\":false}"));
    std::vector<std::u16string> navn;
    // The return value tells whether the answer could be read, not whether there were projects:
    // "Success" false and an empty list both give true and no names. Broken JSON, or an answer
    // without "Success", gives false.
    EXPECT_TRUE(TolkProsjektSvar(R"({"Success":true,"ProjectList":["Oslo 2020","Bærum 2019"]})", navn));
    EXPECT_EQ(navn, (std::vector<std::u16string>{u"Oslo 2020", u"Bærum 2019"}));
    navn.clear();
    EXPECT_TRUE(TolkProsjektSvar(R"({"Success":false})", navn));
    EXPECT_TRUE(TolkProsjektSvar(R"({"Success":true,"ProjectList":[]})", navn));
    EXPECT_TRUE(navn.empty());
    EXPECT_FALSE(TolkProsjektSvar("{ikke json", navn));
    EXPECT_FALSE(TolkProsjektSvar(R"({"ProjectList":["a"]})", navn));

    TgPeer peer;
    // "Success" is accepted as the text "true" as well as the JSON value.
    peer.prosjekter = R"({"Success":"true","ProjectList":["A"]})";
    EXPECT_EQ(HentProsjektliste(x, y, 22), (std::vector<std::u16string>{u"A"}));
    EXPECT_EQ(peer.bokser.load(), 0);
    // An empty answer is what a failed fetch looks like: the list is empty and the user is told
    // once.
    peer.prosjekter.clear();
    EXPECT_TRUE(HentProsjektliste(x, y, 22).empty());
    EXPECT_EQ(peer.bokser.load(), 1);
}

// A closed WMS that refuses a fetch without ticket while no user is stored:
// without a log-on installed the user is sent to "Sett PASKO bruker";
// with one, a cancelled log-on gives up, and a completed one fetches with a
// ticket for the credentials just stored.
TEST(Tilgang, LukketTjenesteTilbyrInnlogging)
{
    // Must come before the hooks below, which replace two of those its constructor sets.
    TgPeer peer;
    // Empty at first, which stands for no stored user. The log-on further down fills it, under the
    // same lock as it is read with.
    cPaskoBruker lagret;
    std::mutex brukerLaas;
    SettPaskoBrukerFunk([&] {
        std::lock_guard l(brukerLaas);
        return lagret;
    });
    std::vector<std::u16string> tekster;
    plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        tekster.emplace_back(r.text);
        return plat::NotifyAnswer::Ok;
    });
    // The process number keeps runs at the same time apart, and a folder left by an earlier run is
    // removed first.
    const fs::path mappe = fs::temp_directory_path() / ("tg-innlogging-" + std::to_string(::getpid()));
    fs::remove_all(mappe);
    fs::create_directories(mappe);
    // Nothing listens on port 1: every fetch fails at once.
    cTjenesteInfo t = tgLukket(u"https://127.0.0.1:1/tjenester/wms.topo?x=1");
    fs::path sti;

    EXPECT_FALSE(HentCapabilities(t, mappe, sti));
    bool nevnt = false;
    for (const auto& s : tekster)
        nevnt = nevnt || s.find(u"\"Sett PASKO bruker...\"") != std::u16string::npos;
    EXPECT_TRUE(nevnt);
    // With no user there are no credentials to send, so no ticket is asked for.
    EXPECT_TRUE(peer.adresser.empty());

    int kall = 0;
    // Returning false stands for a log-on the user cancelled.
    SettPaskoInnloggingFunk([&] {
        ++kall;
        return false;
    });
    EXPECT_FALSE(HentCapabilities(t, mappe, sti));
    EXPECT_EQ(kall, 1);
    EXPECT_TRUE(peer.adresser.empty());
    // The attempts must not change the service itself, for instance by marking it as open.
    EXPECT_EQ(t.IsOpenData, u"false");

    SettPaskoInnloggingFunk([&] {
        ++kall;
        std::lock_guard l(brukerLaas);
        // The user is stored before true is returned, because the ticket request that follows
        // reads the credentials anew.
        lagret = {u"kari", u"nytt"};
        return true;
    });
    // Only the ticket request reaches the peer; the capabilities fetch goes to the dead port, so
    // the result is false even after a completed log-on. The proof of success is the one recorded
    // address, with the new user and the service's id.
    EXPECT_FALSE(HentCapabilities(t, mappe, sti)); // the service itself is not there
    EXPECT_EQ(kall, 2);
    ASSERT_EQ(peer.adresser.size(), 1u);
    EXPECT_NE(peer.adresser[0].find("/rvpaskots/req?"), std::string::npos);
    EXPECT_NE(peer.adresser[0].find("kari"), std::string::npos);
    EXPECT_NE(peer.adresser[0].find("wms.topo"), std::string::npos);
    // Stored now: no log-on offered again.
    EXPECT_FALSE(HentCapabilities(t, mappe, sti));
    EXPECT_EQ(kall, 2);

    // The peer's destructor does not reset this hook, and its function refers to locals of this
    // test, so it must be removed here.
    SettPaskoInnloggingFunk({});
    fs::remove_all(mappe);
}
