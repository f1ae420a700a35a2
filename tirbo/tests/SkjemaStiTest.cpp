// Local paths of the schema cache: DescribeFeatureType requests, joined
// relative locations, and the safe mapping of locations to paths that never
// leave the cache.
#include <gtest/gtest.h>

#include "CTbSkjemaCache.h"
#include "CTirboUnntak.h"
#include "XmlTestHjelp.h"

using namespace xmltest;

// Runs tables of locations through the static functions of CTbSkjemaCache that turn a schema
// location into a local path. Nothing is fetched, and only the last test needs real files. The
// functions cover steps of one path: names taken from a DescribeFeatureType query, a relative
// location joined to its base, dots removed from the URL, the rest made into a path below the
// cache, and a last check that the result lies there.
TEST(SkjemaSti, DescribeFeatureTypeNavnerom)
{
    struct Tilfelle {
        const char16_t* url;
        const char16_t* navnerom;
    };
    // The value is cut from "http" to the closing ")", and then %3A becomes ":" and %2F becomes
    // "/". A query without the parameter gives an empty string.
    const Tilfelle tilfeller[] = {
        {u"http://v/wfs?REQUEST=DescribeFeatureType&NAMESPACE=xmlns(app,http%3A%2F%2Fexample%2Fns)&TYPENAME=app:B",
         u"http://example/ns"},
        {u"http://v/wfs?NAMESPACES=xmlns(app,http%3A%2F%2Fe%2Fns)", u"http://e/ns"},
        {u"http://v/wfs?REQUEST=DescribeFeatureType&TYPENAME=app:B", u""},
        // Lower-case escapes are not decoded.
        {u"http://v/wfs?NAMESPACE=xmlns(app,http%3a%2f%2fe%2fns)", u"http%3a%2f%2fe%2fns"},
        // A ")" before "http": to the end.
        {u"http://v/wfs?NAMESPACE=x)http://e/ns", u"http://e/ns"},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(CTbSkjemaCache::HentNavnerom(t.url), t.navnerom) << u8(t.url);
    // The parameter is there but holds no address, which is an error and not the same as a missing
    // parameter.
    EXPECT_THROW(CTbSkjemaCache::HentNavnerom(u"http://v/wfs?NAMESPACE=app"), CTirboUnntakUtv);
}

TEST(SkjemaSti, DescribeFeatureTypeTypefil)
{
    struct Tilfelle {
        const char16_t* url;
        const char16_t* fil;
    };
    // The value runs to the next "&" and ":" becomes "_". An escaped %3A is not decoded first, so
    // it stays as it is in the file name.
    const Tilfelle tilfeller[] = {
        {u"http://v/wfs?TYPENAME=app:Bygning&NAMESPACE=x", u"app_Bygning.xsd"},
        {u"http://v/wfs?TYPENAMES=app:A,app:B", u"app_A,app_B.xsd"},
        {u"http://v/wfs?TYPENAME=app%3ABygning", u"app%3ABygning.xsd"},
        // Names from the document never become paths.
        {u"http://v/wfs?TYPENAME=../../../etc/passwd", u"..%2F..%2F..%2Fetc%2Fpasswd.xsd"},
        {u"http://v/wfs?TYPENAME=(HOME)", u"%28HOME%29.xsd"},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(CTbSkjemaCache::HentTypefilnavn(t.url), t.fil) << u8(t.url);
    // The parameter name is matched by case, so "typename" counts as missing. Here that raises an
    // exception, as there is no file name to fall back on.
    try {
        CTbSkjemaCache::HentTypefilnavn(u"http://v/wfs?typename=app:B");
        FAIL();
    } catch (const CTirboUnntakUtv& e) {
        EXPECT_EQ(e.Art(), 2);
        EXPECT_EQ(std::u16string(e.HentTekst()),
                  u"Feil ved tolking av kall til skjema via describeFeatureType (se GML-dokument)");
        EXPECT_EQ(e.Dokument(), u"http://v/wfs?typename=app:B");
    }
}

TEST(SkjemaSti, SlaSammenSti)
{
    struct Tilfelle {
        const char16_t* lokasjon;
        const char16_t* ventet;
    };
    const std::u16string base = u"http://v/s/a/b/";
    // Leading folders that the base already ends with are not repeated: "b/x.xsd" loses its "b",
    // and "b/a/x.xsd" loses both folders. A "../" is only appended, and is left for NormaliserUrl
    // to resolve.
    const Tilfelle tilfeller[] = {
        {u"x.xsd", u"http://v/s/a/b/x.xsd"},
        {u"b/x.xsd", u"http://v/s/a/b/x.xsd"},
        {u"b/a/x.xsd", u"http://v/s/a/b/x.xsd"},
        {u"c/x.xsd", u"http://v/s/a/b/c/x.xsd"},
        {u"../x.xsd", u"http://v/s/a/b/../x.xsd"},
    };
    for (const auto& t : tilfeller) {
        // The function changes its second argument in place, so it needs a copy of the table text.
        std::u16string l = t.lokasjon;
        CTbSkjemaCache::SlaSammenSti(base, l);
        EXPECT_EQ(l, t.ventet) << u8(t.lokasjon);
    }
}

TEST(SkjemaSti, NormaliserUrl)
{
    struct Tilfelle {
        const char16_t* url;
        const char16_t* ventet;
    };
    // Each ".." removes the folder before it, so 2.0/../../ also takes away "wfs", but never the
    // host. Text after "?" or "#" is left alone, and so is a location without a scheme.
    const Tilfelle tilfeller[] = {
        {u"http://v/ogc/wfs/2.0/../../gml/3.2.1/gml.xsd", u"http://v/ogc/gml/3.2.1/gml.xsd"},
        {u"http://v/a/./b.xsd?x=../y#../z", u"http://v/a/b.xsd?x=../y#../z"},
        {u"http://v/../../x.xsd", u"http://v/x.xsd"},
        {u"http://v/a/..", u"http://v/"},
        {u"http://v:8080", u"http://v:8080"},
        {u"x/../y.xsd", u"x/../y.xsd"},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(CTbSkjemaCache::NormaliserUrl(t.url), t.ventet) << u8(t.url);
}

TEST(SkjemaSti, CacheDelstiErTrygg)
{
    struct Tilfelle {
        const char16_t* lokasjon; // without its scheme
        const char16_t* sti;
    };
    // ".." is resolved before ":" becomes ".", so "::" turns into ".." late and must be escaped as
    // %2E%2E. The first segment, the host, is never removed by "..". Characters such as "(", "\",
    // "?" and tab become percent codes, while "æ" is kept.
    const Tilfelle tilfeller[] = {
        {u"schemas.example:8443/gml/3.2.1/gml.xsd", u"schemas.example.8443/gml/3.2.1/gml.xsd"},
        {u"v/a/./b//c.xsd", u"v/a/b/c.xsd"},
        {u"v/a/../b.xsd", u"v/b.xsd"},
        {u"v/../../../../etc/passwd", u"v/etc/passwd"},
        {u"../../etc", u"etc"},
        {u"v/::/x.xsd", u"v/%2E%2E/x.xsd"},
        {u"v/(HOME)/x.xsd", u"v/%28HOME%29/x.xsd"},
        {u"v/a\\..\\b/x?y=1;z", u"v/a%5C..%5Cb/x%3Fy=1%3Bz"},
        {u"v/l\u00e6r/x\ty.xsd", u"v/l\u00e6r/x%09y.xsd"},
        {u"", u""},
        {u"/..", u""},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(CTbSkjemaCache::CacheDelsti(t.lokasjon), t.sti) << u8(t.lokasjon);
}

TEST(SkjemaSti, LiggerUnder)
{
    TempKatalog tmp;
    const std::u16string k = u16(tmp.sti() / "Skjema");
    fs::create_directories(tmp / "Skjema/v");
    fs::create_directories(tmp / "annet");
    // A link inside the cache that points out of it. A comparison of the text alone would accept
    // paths through it.
    fs::create_symlink(tmp / "annet", tmp / "Skjema/lenke");
    EXPECT_TRUE(CTbSkjemaCache::LiggerUnder(k + u"/v/x.xsd", k));
    // The folder need not exist yet, and a slash at the end of the root makes no difference.
    EXPECT_TRUE(CTbSkjemaCache::LiggerUnder(k + u"/ny/x.xsd", k + u"/"));
    // The root does not count as lying under itself.
    EXPECT_FALSE(CTbSkjemaCache::LiggerUnder(k, k));
    EXPECT_FALSE(CTbSkjemaCache::LiggerUnder(k + u"/v/../../annet/x.xsd", k));
    // "SkjemaX" begins with the same letters as the root but is another folder, so the match must
    // end at a separator.
    EXPECT_FALSE(CTbSkjemaCache::LiggerUnder(k + u"X/x.xsd", k));
    EXPECT_FALSE(CTbSkjemaCache::LiggerUnder(k + u"/lenke/x.xsd", k));
    EXPECT_FALSE(CTbSkjemaCache::LiggerUnder(u"/etc/passwd", k));
    // An empty root contains nothing, rather than everything.
    EXPECT_FALSE(CTbSkjemaCache::LiggerUnder(k + u"/x.xsd", u""));
}
