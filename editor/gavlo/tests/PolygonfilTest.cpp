// The polygon-type file, the values that name a polygon file's surfaces,
// the temporary copy of a polygon file (names that would leave its folders
// refused) and the attribute lists of a file's surfaces.
#include <gtest/gtest.h>

#include <fstream>

#include "GavloPolygonfil.h"
#include "GavloTestHjelp.h"
#include "Notify.h"

namespace fs = std::filesystem;
using gavlotest::Katalog;

namespace {

// Collects the message boxes shown while it lives.
struct Bokser {
    std::vector<std::u16string> tekster;
    // The hook that was in place before this one. The destructor puts it back, so nested objects
    // must end in reverse order, as locals do.
    plat::NotifyHook forrige;
    Bokser()
    {
        // The hook captures this, so the object must stay at its address while it is installed.
        // Returning the default answer lets the tested code go on without a user.
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            tekster.emplace_back(r.text);
            return r.defaultAnswer;
        });
    }
    ~Bokser() { plat::setNotifyHook(forrige); }
};

void skriv(const fs::path& p, const std::string& innhold)
{
    // The stream creates no folders, so they are made first. Binary mode keeps "\r\n" and "\n" as
    // the test wrote them on every platform.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << innhold;
}

std::string kurve(int nr, int a, int n, int s)
{
    // A closed square with side s and its corner at a (east) and n (north), written north first
    // and times 100. kurve(2, 20, 0, 10) runs from "0 2000" over "0 3000", "1000 3000" and "1000
    // 2000" back to "0 2000".
    auto no = [](int ost, int nord) { return std::to_string(nord * 100) + " " + std::to_string(ost * 100); };
    return ".KURVE " + std::to_string(nr) + ":\r\n..OBJTYPE Grense\r\n..NØ\r\n" + no(a, n) + "\r\n" + no(a + s, n) +
           "\r\n" + no(a + s, n + s) + "\r\n" + no(a, n + s) + "\r\n" + no(a, n);
}

std::string flate(int nr, int kurveNr, const std::string& navn, int a, int n)
{
    // The surface names its border curve in ..REF, and its own point must lie inside that square:
    // flate(5, 2, "Bø", 25, 5) writes "500 2500", within curve 2.
    return ".FLATE " + std::to_string(nr) + ":\r\n..OBJTYPE Kommune\r\n..NAVN " + navn + "\r\n..KOMMUNENR 301\r\n..REF :" +
           std::to_string(kurveNr) + "\r\n..NØ\r\n" + std::to_string(n * 100) + " " + std::to_string(a * 100);
}

} // namespace

TEST(Polygonfil, TypefilTabell)
{
    struct Tilfelle {
        const char* navn;
        std::string innhold;
        bool ok;
        std::vector<std::u16string> oppforinger;
        const char16_t* melding;  // the start of the box's text, or none
    };
    // An entry carries the name of the group above it and a colon, or nothing when no group came
    // first. Blanks and tabs go even inside a name, so "Kommune navn" becomes "Kommunenavn". A
    // group without entries counts as an empty file. The UTF-8 row and the 8-bit row must both
    // read as "ø".
    const Tilfelle tabell[] = {
        {"gruppe, blank inni, blank linje", "[Polygonfiler\\kommuner.sos]\r\n  Kommune navn = ..NAVN \r\n   \r\n", true,
         {u"Polygonfiler\\kommuner.sos:Kommunenavn=..NAVN"}, nullptr},
        {"oppføring før gruppe", "Fylke=..FYLKE\n[ a.sos ]\nA=..X\n\n[b.sos]\nB=..Y\n", true,
         {u"Fylke=..FYLKE", u"a.sos:A=..X", u"b.sos:B=..Y"}, nullptr},
        {"tabulator og klammer", "\t[[c.sos]]\t\nC\t=\t..Z\n", true, {u"c.sos:C=..Z"}, nullptr},
        {"UTF-8 med merke", "\xEF\xBB\xBF[Fylke\xC3\xB8.sos]\nA=..X\n", true, {u"Fylkeø.sos:A=..X"}, nullptr},
        {"8-bit", "[Fylke\xF8.sos]\nA=..X\n", true, {u"Fylkeø.sos:A=..X"}, nullptr},
        {"bare blanke", "\n   \n\t\n", false, {}, u"Ingen polygontypefiler er angitt i "},
        {"bare gruppe", "[a.sos]\n", false, {}, u"Ingen polygontypefiler er angitt i "},
    };
    Katalog k;
    for (const Tilfelle& t : tabell) {
        skriv(k.Sti("NGRpolyfiler.ini"), t.innhold);
        // New for each row, so the number of boxes is that of one call.
        Bokser b;
        // Filled beforehand to show that the call empties the list, also when it fails.
        std::vector<std::u16string> liste{u"gammel"};
        EXPECT_EQ(LesPolygontypefil(k.U("NGRpolyfiler.ini"), liste), t.ok) << t.navn;
        EXPECT_EQ(liste, t.oppforinger) << t.navn;
        if (t.melding) {
            ASSERT_EQ(b.tekster.size(), 1u) << t.navn;
            EXPECT_EQ(b.tekster[0], t.melding + k.U("NGRpolyfiler.ini")) << t.navn;
        } else {
            EXPECT_TRUE(b.tekster.empty()) << t.navn;
        }
    }
    Bokser b;
    std::vector<std::u16string> liste;
    // A file that cannot be read has another message than one without entries.
    EXPECT_FALSE(LesPolygontypefil(k.U("mangler.ini"), liste));
    ASSERT_EQ(b.tekster.size(), 1u);
    EXPECT_EQ(b.tekster[0], u"Polygontypefil " + k.U("mangler.ini") + u" kan ikke leses");
}

TEST(Polygonfil, TyperFraOppforingene)
{
    const std::vector<std::u16string> oppforinger = {
        u"Fylke=..FYLKE",  u"uten_likhetstegn", u"a.sos:Kommunenavn=..NAVN", u"a.sos:Fylke=..FYLKESNAVN",
        u"b\\c.sos:Kommunenavn=..KNAVN=x", u"b\\c.sos:Tom"};
    const std::vector<Polygontype> typer = TolkPolygontyper(oppforinger);
    // Six entries give four types: "uten_likhetstegn" and "b\\c.sos:Tom" have no '=' and are
    // dropped.
    ASSERT_EQ(typer.size(), 4u);
    // Without a colon there is no section, and the whole left side is the type.
    EXPECT_EQ(typer[0].seksjon, u"");
    EXPECT_EQ(typer[0].type, u"Fylke");
    EXPECT_EQ(typer[0].attributt, u"..FYLKE");
    // The line splits at its first '='.
    EXPECT_EQ(typer[3].seksjon, u"b\\c.sos");
    EXPECT_EQ(typer[3].attributt, u"..KNAVN=x");
    // The last entry of a type wins.
    const Polygontype* k = FinnPolygontype(typer, u"Kommunenavn");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->seksjon, u"b\\c.sos");
    // "Fylke" stands first without a section and then under a.sos, and the later one is found.
    EXPECT_EQ(FinnPolygontype(typer, u"Fylke")->seksjon, u"a.sos");
    // The lookup tells upper and lower case apart and gives null when nothing matches, so its
    // result must be tested.
    EXPECT_EQ(FinnPolygontype(typer, u"kommunenavn"), nullptr);
}

TEST(Polygonfil, TryggeSeksjonsnavn)
{
    struct Tilfelle {
        std::u16string sti;
        bool trygg;
    };
    // A ".." is refused only as a whole part of the path, with either separator: "..a.sos" passes,
    // while "a/.." fails even though it stays at the root. Absolute paths, drive letters, the
    // empty name and an embedded NUL are refused too.
    const Tilfelle tabell[] = {
        {u"Polygonfiler\\kommuner.sos", true}, {u"a/b.sos", true},    {u"..a.sos", true},
        {u"a/./b.sos", true},                  {u"../x.sos", false},  {u"a\\..\\..\\x.sos", false},
        {u"a/..", false},                      {u"..", false},        {u"/etc/passwd", false},
        {u"\\x.sos", false},                   {u"C:\\x.sos", false}, {u"", false},
        {std::u16string(u"a\0b", 3), false},
    };
    for (const Tilfelle& t : tabell)
        EXPECT_EQ(ErTryggPolygonsti(t.sti), t.trygg) << fs::path(t.sti).string();
}

TEST(Polygonfil, KlargjorKopiererOgNekterStierUtenfor)
{
    Katalog k;
    const fs::path kart = k.Sti("prog/KartTjenester"), temp = k.Sti("temp");
    fs::create_directories(temp);
    skriv(kart / "Polygonfiler" / "kommuner.sos", "ny");
    skriv(k.Sti("prog/hemmelig.sos"), "hemmelig");
    // Both folder strings end in a slash, which the expected path below relies on when it appends
    // the name directly.
    const std::u16string kartU = k.U("prog/KartTjenester/"), tempU = k.U("temp/");
    {
        Bokser b;
        const std::u16string kopi = KlargjorPolygonfil(u"Polygonfiler\\kommuner.sos", kartU, tempU);
        // The backslash in the name comes back as a slash, and the subfolder is created below the
        // temporary folder.
        EXPECT_EQ(kopi, tempU + u"Polygonfiler/kommuner.sos");
        EXPECT_EQ(gavlotest::LesFil(temp / "Polygonfiler" / "kommuner.sos"), "ny");
        EXPECT_TRUE(b.tekster.empty());
        // A second copy replaces the first.
        skriv(kart / "Polygonfiler" / "kommuner.sos", "nyere");
        // The same file spelled with a slash gives the same path as before.
        EXPECT_EQ(KlargjorPolygonfil(u"Polygonfiler/kommuner.sos", kartU, tempU), kopi);
        EXPECT_EQ(gavlotest::LesFil(temp / "Polygonfiler" / "kommuner.sos"), "nyere");
    }
    // Read as text, each of these leads to prog/hemmelig.sos, which exists, so a copy that merely
    // joined and resolved the paths would find it.
    const std::vector<std::u16string> utenfor = {u"..\\hemmelig.sos", u"x/../../hemmelig.sos", k.U("prog/hemmelig.sos")};
    for (const std::u16string& sti : utenfor) {
        Bokser b;
        EXPECT_EQ(KlargjorPolygonfil(sti, kartU, tempU), u"") << fs::path(sti).string();
        EXPECT_EQ(b.tekster.size(), 1u);
    }
    // Nothing was written outside the temporary folder's own names.
    EXPECT_FALSE(fs::exists(k.Sti("hemmelig.sos")));
    // "x/../../hemmelig.sos" and its like must leave no trace in the target folder either.
    EXPECT_FALSE(fs::exists(temp / "hemmelig.sos"));
    EXPECT_EQ(gavlotest::LesFil(k.Sti("prog/hemmelig.sos")), "hemmelig");
    // A missing polygon file: the copy's message, no path.
    Bokser b;
    EXPECT_EQ(KlargjorPolygonfil(u"Polygonfiler/mangler.sos", kartU, tempU), u"");
    EXPECT_FALSE(b.tekster.empty());
}

TEST(Polygonfil, VerdierMedStjerner)
{
    Katalog k;
    // Three surfaces, two named "Bø" (one of them with a star in the file),
    // and a line that is no surface.
    const std::u16string fil = gavlotest::SkrivZozo(
        k, "kommuner.sos",
        {kurve(1, 0, 0, 10), kurve(2, 20, 0, 10), kurve(3, 40, 0, 10), flate(4, 1, "Hol", 5, 5), flate(5, 2, "Bø", 25, 5),
         flate(6, 3, "\"Bø*\"", 45, 5), ".KURVE 7:\r\n..OBJTYPE Vei\r\n..NAVN Aal\r\n..NØ\r\n0 0\r\n100 100"});
    std::vector<std::u16string> verdier;
    Bokser b;
    // 22 is the result for a file that was read, and 0 the one for a file that could not be
    // opened.
    EXPECT_EQ(LesPolygonVerdier(fil, u"..NAVN", verdier), 22);
    // Values are given once each and sorted. "Bø" gets a star because two surfaces have it, the
    // star already in the file not being doubled, while "Hol" occurs once and has none. "Aal"
    // belongs to a curve and is left out.
    EXPECT_EQ(verdier, (std::vector<std::u16string>{u"Bø*", u"Hol"}));
    EXPECT_TRUE(b.tekster.empty());
    // Case is ignored in the order, not in the comparison.
    const std::u16string fil2 = gavlotest::SkrivZozo(
        k, "b.sos", {kurve(1, 0, 0, 10), kurve(2, 20, 0, 10), flate(3, 1, "beta", 5, 5), flate(4, 2, "Alfa", 25, 5)});
    // verdier still holds the first file's values here, so the exact comparison also shows that
    // the call starts from an empty list.
    EXPECT_EQ(LesPolygonVerdier(fil2, u"..NAVN", verdier), 22);
    EXPECT_EQ(verdier, (std::vector<std::u16string>{u"Alfa", u"beta"}));

    EXPECT_EQ(LesPolygonVerdier(k.U("mangler.sos"), u"..NAVN", verdier), 0);
    EXPECT_TRUE(verdier.empty());
    ASSERT_EQ(b.tekster.size(), 1u);
    EXPECT_EQ(b.tekster[0], u"Kan ikke åpne ZOZO-fil med polygoner");
}

TEST(Polygonfil, EgenskaperOgVerdierIFlatene)
{
    Katalog k;
    const std::u16string fil = gavlotest::SkrivZozo(
        k, "f.sos",
        {kurve(1, 0, 0, 10), kurve(2, 20, 0, 10), flate(3, 1, "Hol", 5, 5), flate(4, 2, "Bø", 25, 5),
         ".KURVE 5:\r\n..OBJTYPE Vei\r\n..VEGNR 7\r\n..NØ\r\n0 0\r\n100 100"});
    std::vector<std::u16string> navn;
    ASSERT_TRUE(ListFilerIKatalog(fil, navn));
    // Each attribute name of the surfaces comes once and sorted, though both surfaces carry it.
    // ..REF and ..NØ are not listed, nor is ..VEGNR, which only the curve has.
    EXPECT_EQ(navn, (std::vector<std::u16string>{u"..KOMMUNENR", u"..NAVN", u"..OBJTYPE"}));
    std::vector<std::u16string> verdier;
    ASSERT_TRUE(ListFilerMedMonster(fil, u"..NAVN", verdier));
    // The values keep the order of the file, "Hol" before "Bø", unlike LesPolygonVerdier, which
    // sorts them.
    EXPECT_EQ(verdier, (std::vector<std::u16string>{u"Hol", u"Bø"}));
    EXPECT_FALSE(ListFilerIKatalog(k.U("mangler.sos"), navn));
    EXPECT_FALSE(ListFilerIKatalog(k.U(""), navn));
    EXPECT_FALSE(ListFilerMedMonster(k.U("mangler.sos"), u"..NAVN", verdier));
}
