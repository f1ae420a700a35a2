// The scan of a document's decimals against a plain reading of the same
// document: the whole text at once, each piece of markup found by its
// start and end, each position's text split into its numbers. The scan
// reads a file a block at a time and counts numbers where they stand; the
// two give the same for every document, cut at any place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "GmlKildeElement.h"
#include "GmlPosisjonsdesimaler.h"
#include "TirboTestHjelp.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// XML's four white-space characters and no others. A form feed or a vertical tab thus stays part
// of a number's text, which then does not read as a number.
bool refBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The plain reading. Its text: ASCII as it stands, any other character one
// byte of 0x80 or more (UTF-8's bytes as they are).
class Referanse {
public:
    // The result and the state of the reading are kept in fields that are not set back between
    // calls, so one object reads one document.
    GmlPosisjonsdesimaler Les(const std::string& t)
    {
        size_t i = 0;
        while (i < t.size()) {
            // The text runs to the next '<' or to the end of the document, so a number cut short
            // by the end is still read. A comment or a CDATA section leaves innhold_ and plass_ as
            // they were: the text after it goes on with the same element and the same count, but
            // digits on either side of it are two numbers.
            const size_t lt = t.find('<', i);
            if (innhold_ != Ingen)
                Tekst(std::string_view(t).substr(i, lt == std::string::npos ? std::string::npos : lt - i));
            if (lt == std::string::npos)
                break;
            i = Markup(t, lt);
        }
        return d_;
    }

private:
    // What the text after the last tag holds: nothing to read, rows of srsDimension numbers,
    // tuples with commas between their numbers, or the plan or height value of a coord element.
    enum Innhold { Ingen, Posisjoner, Koordinater, Plan, Hoyde };

    // Past the markup that starts at lt ('<').
    size_t Markup(const std::string& t, size_t lt)
    {
        // Gives the place just past the end mark. Where the mark is missing, the markup takes the
        // rest of the document and the loop in Les ends.
        const auto til = [&](const char* slutt, size_t fra) {
            const size_t k = t.find(slutt, fra);
            return k == std::string::npos ? t.size() : k + std::strlen(slutt);
        };
        const std::string_view etter = std::string_view(t).substr(lt + 1);
        // Comments and CDATA sections also start with '!', so they are tried before the plain
        // declaration, which ends at the first '>'. The search starts past the whole opening mark,
        // so that the opening's own dashes are never counted as part of the end.
        if (etter.starts_with("!--"))
            return til("-->", lt + 4);
        if (etter.starts_with("![CDATA["))
            return til("]]>", lt + 9);
        if (etter.starts_with("!"))
            return til(">", lt + 2);
        // Searching from after the '?' keeps that character from serving as the start of the end
        // mark too: an opening followed at once by '>' is still open.
        if (etter.starts_with("?"))
            return til("?>", lt + 2);
        // A tag: to its '>' outside quotes; its first character opens none.
        size_t k = lt + 2;
        // The quote character that is open, or 0. The same character must close it, so an
        // apostrophe between double quotes ends nothing, and a '>' between quotes does not end the
        // tag.
        char sitat = 0;
        if (lt + 1 < t.size() && t[lt + 1] != '>') {
            for (; k < t.size(); ++k) {
                if (sitat)
                    sitat = t[k] == sitat ? 0 : sitat;
                else if (t[k] == '"' || t[k] == '\'')
                    sitat = t[k];
                else if (t[k] == '>')
                    break;
            }
        } else {
            // Either '<' is the last character, or '>' follows it at once. The latter gives Tagg
            // an empty text, which it counts as a start tag without a name; hence its tests for
            // empty.
            k = lt + 1;
        }
        // A tag cut off by the end of the document is not applied: neither the depth nor the kind
        // of text changes.
        if (k >= t.size())
            return t.size();
        // Tagg is given at most the first 65536 characters, and is told when there were more. No
        // srsDimension is looked for in such a tag.
        Tagg(t.substr(lt + 1, std::min<size_t>(k - lt - 1, 1 << 16)), k - lt - 1 > (1 << 16));
        return k + 1;
    }

    // A tag ends what the text held; a start tag opens an element at the
    // next depth with the srsDimension it states, an end tag (whichever
    // name it has) closes the deepest.
    void Tagg(const std::string& tagg, bool forLang)
    {
        // Done before the kind of tag is known, so end tags and empty elements stop the reading as
        // well. In a pos with a child element, the numbers after the child are not counted.
        innhold_ = Ingen;
        if (!tagg.empty() && tagg[0] == '/') {
            // More end tags than start tags leave the depth at 0; being unsigned, it would
            // otherwise wrap. It is lowered before the two checks below, which drop what belonged
            // to the closed element: with dimensions stated at depths 1 and 3, going from 3 to 2
            // drops the inner one and the outer holds again.
            dybde_ -= dybde_ > 0;
            while (!dim_.empty() && dim_.back().first > dybde_)
                dim_.pop_back();
            if (coord_ > dybde_)
                coord_ = 0;
            return;
        }
        const size_t navnSlutt = tagg.find_first_of(" \t\r\n/");
        std::string navn = tagg.substr(0, navnSlutt);
        // The prefix goes up to the last colon, so a:b:pos is taken as pos.
        if (navn.rfind(':') != std::string::npos)
            navn.erase(0, navn.rfind(':') + 1);
        int dim = 0;
        // The whole value must be a positive int. "x" and "3 " are not read to their end,
        // 99999999999 is out of range, and 0 and -3 are not positive; each leaves dim at 0, which
        // means that nothing is stated and an enclosing element's dimension still holds.
        if (const auto v = forLang ? std::nullopt : GmlAttributt(tagg, "srsDimension")) {
            int n = 0;
            const auto r = std::from_chars(v->data(), v->data() + v->size(), n);
            if (r.ec == std::errc() && r.ptr == v->data() + v->size() && n > 0)
                dim = n;
        }
        // An empty element has no text and no end tag to come. Counting it would leave the depth
        // one too high, and its srsDimension would hold for the elements after it.
        if (!tagg.empty() && tagg.back() == '/')
            return;
        // Raised before it is stored, so depths start at 1 and a coord_ of 0 can mean that no
        // coord is open. The element's own dimension is pushed last and so goes before that of the
        // elements around it.
        ++dybde_;
        if (dim > 0)
            dim_.emplace_back(dybde_, dim);
        plass_ = 0;
        // X, Y and Z count as direct children of coord only. With coord at depth 2 they must be at
        // depth 3; an X inside another element there is at depth 4 and is passed over.
        const bool iCoord = coord_ > 0 && dybde_ == coord_ + 1;
        if (navn == "pos" || navn == "posList" || navn == "lowerCorner" || navn == "upperCorner")
            innhold_ = Posisjoner;
        else if (navn == "coordinates")
            innhold_ = Koordinater;
        else if (navn == "coord")
            coord_ = dybde_;
        else if (iCoord && (navn == "X" || navn == "Y"))
            innhold_ = Plan;
        else if (iCoord && navn == "Z")
            innhold_ = Hoyde;
    }

    void Tekst(std::string_view s)
    {
        size_t i = 0;
        while (i < s.size()) {
            // A comma separates numbers only in coordinates. Elsewhere "1,2" is one piece of text,
            // which is no number but still takes a place. In coordinates a blank starts a new
            // tuple at place 0, so in "1,2,3 4,5,6" both 3 and 6 have place 2.
            if (refBlank(s[i]) || (s[i] == ',' && innhold_ == Koordinater)) {
                if (refBlank(s[i]) && innhold_ == Koordinater)
                    plass_ = 0;
                ++i;
                continue;
            }
            size_t j = i;
            while (j < s.size() && !refBlank(s[j]) && !(s[j] == ',' && innhold_ == Koordinater))
                ++j;
            // A longer piece is dropped before Tall, so it does not even take a place: the number
            // after it gets the place it would have had.
            if (j - i <= 64)
                Tall(s.substr(i, j - i));
            i = j;
        }
    }

    void Tall(std::string_view t)
    {
        // Counted before the text is checked, so a word takes a place as a number does. With
        // srsDimension 3, the last of "1 x1 3" is still a height.
        const int plass = plass_++;
        std::string_view u = t;
        if (u[0] == '+' || u[0] == '-')
            u.remove_prefix(1);
        // The exponent is read apart because it moves the decimals. std::from_chars takes no
        // leading '+', so that is removed first. An exponent that is missing, as in "1e", or
        // followed by other characters means the text is not counted.
        const size_t e = u.find_first_of("eE");
        int eks = 0;
        if (e != std::string_view::npos) {
            std::string_view x = u.substr(e + 1);
            if (!x.empty() && x[0] == '+')
                x.remove_prefix(1);
            if (x.empty() || std::from_chars(x.data(), x.data() + x.size(), eks).ptr != x.data() + x.size())
                return;
        }
        const std::string_view mantisse = u.substr(0, e);
        const size_t punkt = mantisse.find('.');
        // Digits after the point are counted as written, trailing zeros included: "0012.500" has
        // 3, "1." has 0 and ".5" has 1.
        const int brok = punkt == std::string_view::npos ? 0 : static_cast<int>(mantisse.size() - punkt - 1);
        const std::string_view tekst = t[0] == '+' ? t.substr(1) : t;
        double v = 0;
        // Here too from_chars must take the whole text. It reads NaN and INF as values, so
        // isfinite is what turns them away, while 7e400 fails as out of range.
        const auto r = std::from_chars(tekst.data(), tekst.data() + tekst.size(), v);
        if (r.ec != std::errc() || r.ptr != tekst.data() + tekst.size() || !std::isfinite(v))
            return;
        // The innermost open element that states a dimension decides, and 0 stands for none. The
        // dim > 0 test below also keeps plass % dim from dividing by zero. With dimension 3,
        // places 2 and 5 are heights; with dimension 2 there are none.
        const int dim = dim_.empty() ? 0 : dim_.back().second;
        const bool hoyde = innhold_ == Hoyde || (innhold_ == Koordinater && plass >= 2) ||
                           (innhold_ == Posisjoner && dim > 0 && plass % dim >= 2);
        // X, Y and coordinates tell plan from height without a dimension. Numbers of a position
        // with no srsDimension on it or around it could be either, and go to the unknown ones.
        const bool kjent = innhold_ == Plan || innhold_ == Koordinater || dim > 0;
        // Both are references into d_, chosen by the same test, so the decimals and the largest
        // value of a number end up in the same group.
        int& flest = hoyde ? d_.hoyde : kjent ? d_.plan : d_.ukjent;
        double& storst = hoyde ? d_.storstHoyde : kjent ? d_.storstPlan : d_.storstUkjent;
        // The exponent shifts the count: "-2.25E-3" gives 2 + 3 = 5, and "1.5e+2" gives 1 - 2 =
        // -1, held at 0. One counted number is thus enough to bring its group to 0 or more, which
        // the test relies on to see that numbers were found.
        flest = std::max(flest, std::clamp(brok - eks, 0, 1000));
        storst = std::max(storst, std::fabs(v));
    }

    // The number of elements open now.
    size_t dybde_ = 0;
    // The depth of the open coord element, or 0.
    size_t coord_ = 0;
    // Depth and srsDimension of the open elements that state one, the deepest last.
    std::vector<std::pair<size_t, int>> dim_;
    Innhold innhold_ = Ingen;
    // The place of the next number, from 0: within its tuple in coordinates, otherwise within its
    // element.
    int plass_ = 0;
    GmlPosisjonsdesimaler d_;
};

// A document of every form the scan must follow, drawn at random: the
// position elements at any depth, srsDimension on them and around them,
// numbers of every form (exponents, signs, words, cut short, too long),
// markup with '>' and tags inside it, non-ASCII text.
std::string tilfeldigDokument(std::mt19937& rng)
{
    const auto velg = [&](std::initializer_list<const char*> l) {
        return std::string(l.begin()[std::uniform_int_distribution<size_t>(0, l.size() - 1)(rng)]);
    };
    const auto tall = [&]() {
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0:
            return velg({"NaN", "INF", "-INF", "1e", "1.5e+2", "-2.25E-3", "7e400", "+-5", ".", "1.", ".5", "a.b",
                         "+.25", "0012.500", "-0", "1e-0009", "x1"});
        case 1:
            // With the point and the 5 these are 62 to 72 characters long, on both sides of the 64
            // that Tekst allows.
            return std::string(std::uniform_int_distribution<int>(60, 70)(rng), '7') + ".5";
        default: {
            std::string s = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? "-" : "";
            // The shift spreads the sizes: without it most numbers would have ten digits, while a
            // shift of 30 leaves one digit, at most 9.
            s += std::to_string(std::uniform_int_distribution<long long>(0, 9999999999LL)(rng) >>
                                std::uniform_int_distribution<int>(0, 30)(rng));
            // -1 gives no decimal point, and 0 a point with nothing after it.
            const int des = std::uniform_int_distribution<int>(-1, 17)(rng);
            if (des >= 0) {
                s += '.';
                for (int k = 0; k < des; ++k)
                    s += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng));
            }
            return s;
        }
        }
    };
    const auto mellom = [&]() { return velg({" ", "  ", "\n", "\t", "\r\n ", " \n\t"}); };
    const auto tall_liste = [&](int n, bool koord) {
        std::string s = std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? mellom() : "";
        for (int k = 0; k < n; ++k) {
            // For coordinates a comma stands before each number except every third, which makes
            // tuples of three: "a,b,c d,e,f".
            if (k)
                s += koord && k % 3 ? "," : mellom();
            s += tall();
        }
        return s;
    };
    const auto dim = [&]() {
        switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
        case 0:
            return std::string(" srsDimension=\"3\"");
        case 1:
            return std::string(" srsDimension = '2'");
        case 2:
            // Forms that state no dimension, and a last one that does so after another attribute.
            // A value opened by one quote character and ended by the other is still open: the tag
            // then runs past its '>' to the next quote of the first kind and takes the markup
            // between with it.
            return velg({" srsDimension=\"0\"", " srsDimension=\"x\"", " srsDimension=\"3 \"", " asrsDimension=\"3\"",
                         " srsDimension=\"3'", " srsDimension=\"-3\"", " srsDimension=\"99999999999\"",
                         " a=\" srsDimension='3'\"", " a=\"x\" srsDimension=\"3\""});
        default:
            return std::string();
        }
    };
    const auto pfx = [&]() { return velg({"gml:", "", "g:", "a:b:"}); };
    std::string s = velg({"<?xml version=\"1.0\"?>\n", "", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE x>"});
    s += "<gml:FeatureCollection" + dim() + ">";
    const int deler = std::uniform_int_distribution<int>(1, 40)(rng);
    for (int k = 0; k < deler; ++k) {
        const std::string p = pfx();
        switch (std::uniform_int_distribution<int>(0, 13)(rng)) {
        case 0:
        case 1:
            s += "<" + p + "pos" + dim() + ">" + tall_liste(std::uniform_int_distribution<int>(0, 6)(rng), false) + "</" +
                 p + "pos>";
            break;
        case 2:
        case 3:
            s += "<" + p + "LineString" + dim() + "><" + p + "posList" + dim() + ">" +
                 tall_liste(std::uniform_int_distribution<int>(0, 30)(rng), false) + "</" + p + "posList></" + p +
                 "LineString>";
            break;
        case 4:
            s += "<" + p + "coordinates>" + tall_liste(std::uniform_int_distribution<int>(0, 9)(rng), true) + "</" + p +
                 "coordinates>";
            break;
        case 5:
            // Two of the X elements must not count: one lies inside another element in the coord,
            // the other comes after the coord has ended.
            s += "<" + p + "coord><" + p + "X>" + tall() + "</" + p + "X><" + p + "Y>" + tall() + "</" + p + "Y>" +
                 (std::uniform_int_distribution<int>(0, 1)(rng) ? "<" + p + "Z>" + tall() + "</" + p + "Z>" : "") +
                 "<app:a><" + p + "X>" + tall() + "</" + p + "X></app:a></" + p + "coord><" + p + "X>" + tall() +
                 "</" + p + "X>";
            break;
        case 6:
            s += "<" + p + "Envelope" + dim() + "><" + p + "lowerCorner>" + tall_liste(3, false) + "</" + p +
                 "lowerCorner><" + p + "upperCorner>" + tall_liste(2, false) + "</" + p + "upperCorner></" + p +
                 "Envelope>";
            break;
        case 7:
            // Near misses of the end marks, with positions inside that must not be read, and
            // openings so short that their own characters could be mistaken for the end.
            s += velg({"<!-- <gml:pos>1.123456789</gml:pos> -- ->", "<!---->", "<!-- a --->", "<!-->-->",
                       "<?pi <gml:pos>1.1234567</gml:pos> ? >?>", "<?>?>", "<![CDATA[<gml:pos>1.12345</gml:pos>]] ]>]]>",
                       "<!ENTITY x>", "<!>", "<![CDAT>"});
            break;
        case 8:
            // Taken as the end of the tag, the '>' in the first value would turn the second
            // value's text into a pos element, and its numbers would count.
            s += "<app:x a=\"x>y\" b='<" + p + "pos>' c=\"'\">" + tall_liste(3, false) + "</app:x>";
            break;
        case 9:
            s += "<" + p + "pos" + dim() + "/><app:navn>Ærlig talt, på 1.123456 ø</app:navn>";
            break;
        case 10:
            // One pos with its text in three parts. The numbers after the comment and after the
            // CDATA section carry on the count of places, and the 1.123 inside the section is not
            // counted.
            s += "<" + p + "Point" + dim() + "><" + p + "pos>" + tall_liste(3, false) + "<!-- x --> " + tall() +
                 "<![CDATA[ 1.123 ]]>" + tall() + "</" + p + "pos></" + p + "Point>";
            break;
        case 11:
            // Closes whatever is deepest. Between the parts that can be the collection itself, and
            // the srsDimension it stated no longer holds for what follows.
            s += "</app:ubalansert>";
            break;
        case 12: {
            // A long list of mostly common numbers, now and then another
            // form, a comment or a line break between them.
            s += "<" + p + "posList" + dim() + ">";
            const int n = std::uniform_int_distribution<int>(50, 400)(rng);
            for (int j = 0; j < n; ++j) {
                if (j)
                    s += std::uniform_int_distribution<int>(0, 30)(rng) ? " " : mellom();
                const int r = std::uniform_int_distribution<int>(0, 99)(rng);
                if (r < 4) {
                    s += tall();
                } else if (r < 5) {
                    s += "<!-- 1.123456789 -->";
                } else {
                    std::string t = r < 15 ? "-" : "";
                    const int sifre = std::uniform_int_distribution<int>(0, 9)(rng);
                    for (int k = 0; k < sifre; ++k)
                        t += static_cast<char>('0' + std::uniform_int_distribution<int>(k == 0 && r > 8, 9)(rng));
                    const int des = std::uniform_int_distribution<int>(-1, 9)(rng);
                    // A number without digits before the point always gets a point and at least
                    // one decimal, so a sign never stands alone.
                    if (des >= 0 || sifre == 0) {
                        t += '.';
                        for (int k = 0; k < std::max(des, 1); ++k)
                            t += static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(rng));
                    }
                    s += t;
                }
            }
            s += "</" + p + "posList>";
            break;
        }
        default:
            // The dimension is on the element around the list, which states none itself. With 3,
            // the fourth number is a plan value again.
            s += "<app:a" + dim() + "><" + p + "posList>" + tall_liste(4, false) + "</" + p + "posList></app:a>";
            break;
        }
        s += mellom();
    }
    // One in four is cut at any byte: inside a tag, a number or a character, or down to nothing.
    if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
        return s.substr(0, std::uniform_int_distribution<size_t>(0, s.size())(rng));
    return s + "</gml:FeatureCollection>";
}

// The largest values are compared exactly, not within a tolerance: both readings must arrive at
// the same double.
void sammenlign(const GmlPosisjonsdesimaler& a, const GmlPosisjonsdesimaler& b)
{
    EXPECT_EQ(a.plan, b.plan);
    EXPECT_EQ(a.hoyde, b.hoyde);
    EXPECT_EQ(a.ukjent, b.ukjent);
    EXPECT_EQ(a.storstPlan, b.storstPlan);
    EXPECT_EQ(a.storstHoyde, b.storstHoyde);
    EXPECT_EQ(a.storstUkjent, b.storstUkjent);
}

} // namespace

// The suite's own documents and ones drawn at random, in UTF-8, UTF-16 and
// UTF-32, in memory and from a file read in blocks of one byte up: the
// scan finds what the plain reading finds.
TEST(GmlPosisjonsdesimaler, SomEnRenLesingAvHeleTeksten)
{
    // Each document with the name that a failure is reported under.
    std::vector<std::pair<std::string, std::string>> dokumenter;
    const fs::path rot = fs::path(ZS_TESTDATA).parent_path().parent_path();
    for (const fs::path& mappe : {rot / "tirbo" / "testdata", rot / "sample", rot / "fuzz" / "corpus" / "gml"})
        for (const auto& f : fs::recursive_directory_iterator(mappe))
            if (f.is_regular_file() && (f.path().extension() == ".gml" || f.path().extension() == ".xml"))
                dokumenter.emplace_back(f.path().string(), lesFil(f.path()));
    // Checked before any are drawn, so that the drawn documents cannot make up for missing files.
    ASSERT_GE(dokumenter.size(), 10u);
    // A fixed seed repeats the same documents from run to run. The standard leaves the
    // distributions' method open, so another standard library may draw others.
    std::mt19937 rng(20270102);
    for (int k = 0; k < 400; ++k)
        dokumenter.emplace_back("drawn " + std::to_string(k), tilfeldigDokument(rng));

    // Long lists of the common form, where the scan takes many numbers at
    // once, with a number of another form among them.
    const char* feller[] = {"5.5 07.0 9.0", "1-99999999", "1.2.345678901", "6600000.25 6600000.5", "123.5 123.75",
                            "12345678.5", "-.5 +.5 .7 -. .", "0.5 00.9 0009999999.5", "1e5 2E-3", "1.. 2 3..",
                            "NaN INF", "99999999999999999999.5", "-0 +0 0.0000000000001", "1.12345678901234567890",
                            "6600000.5 6600000.50000001", "6600000.4999", "7000000 -8000000.1", "5. 5.5. .5.",
                            "99999999.. 3..5"};
    for (const char* felle : feller)
        for (const char* dim : {"", " srsDimension=\"2\"", " srsDimension=\"3\""})
            for (const bool store : {true, false}) {
                // 24 numbers, a multiple of both 2 and 3, so the odd one after them starts at
                // place 0 of a row, and a single one shifts the whole second list by a place. The
                // large lists start with 6600000.25, just below some of the odd numbers; in the
                // small ones nearly any odd number is the largest.
                std::string liste;
                for (int k = 0; k < 12; ++k)
                    liste += store ? std::to_string(6600000 - k * 1000) + ".25 " + std::to_string(500 + k) + ".5 "
                                   : std::to_string(1 + k % 5) + ".25 " + std::to_string(k % 3) + ".5 ";
                // The odd number stands both between two lists and right before the end tag. The X
                // and Y repeat the numbers as plan values, also where the posList has no dimension
                // and its own go to the unknown ones.
                dokumenter.emplace_back(std::string("a list with ") + felle + dim + (store ? " large" : " small"),
                                        std::string("<gml:FeatureCollection><gml:posList") + dim + ">" + liste + felle +
                                            " " + liste + felle + "</gml:posList><gml:coord><gml:X>" + liste +
                                            "</gml:X><gml:Y>" + felle + "</gml:Y></gml:coord></gml:FeatureCollection>");
            }

    TempKatalog tmp;
    const fs::path sti = tmp / "dok.gml";
    size_t medTall = 0;
    for (const auto& [navn, tekst] : dokumenter) {
        SCOPED_TRACE(navn);
        // A new object for each document, since its fields carry over.
        const GmlPosisjonsdesimaler ventet = Referanse().Les(tekst);
        medTall += ventet.plan >= 0 || ventet.hoyde >= 0 || ventet.ukjent >= 0;
        sammenlign(GmlFinnPosisjonsdesimaler(tekst.data(), tekst.size()), ventet);
        skrivFil(sti, tekst);
        // The smallest blocks cut tags, end marks, numbers and characters of several bytes between
        // two reads.
        for (const size_t blokk : {1, 2, 3, 7, 61, 4096}) {
            SCOPED_TRACE(blokk);
            sammenlign(GmlFinnPosisjonsdesimaler(UT_FraPath(sti), blokk), ventet);
        }
        // The wide forms: every character outside ASCII is one unit.
        if (!tekst.starts_with('<') || tekst.size() > 200000 || iconvTekst(tekst, "UTF-8", "UTF-32LE").empty())
            continue;
        for (const char* tegnsett : {"UTF-16LE", "UTF-16BE", "UTF-32LE"}) {
            SCOPED_TRACE(tegnsett);
            const std::string bred = iTegnsett(tekst, tegnsett);
            sammenlign(GmlFinnPosisjonsdesimaler(bred.data(), bred.size()), ventet);
            skrivFil(sti, bred);
            // Five is no multiple of a unit's 2 or 4 bytes, so units are split between blocks. The
            // expected result is still the one read from the UTF-8 text.
            sammenlign(GmlFinnPosisjonsdesimaler(UT_FraPath(sti), 5), ventet);
        }
    }
    // The drawn documents reach the numbers.
    EXPECT_GT(medTall, 300u);
}
