/*
 * Builds the semicolon-separated text of permitted code combinations once and hands out the same
 * string on each call. rows() lists the combinations in output order, line() turns one Row into
 * its codes, Norwegian description, group and class, and build() joins the 106 rows under two
 * header lines. A new combination is added in rows(), and line() must then derive the right
 * description and numbers for it.
 */
#include "AR5CombinationTable.h"

#include <vector>

namespace {

// rows() fills these fields by position, so their order must match the attribute names in
// build()'s header, which is also the order line() writes.
struct Row {
    int type;
    int wood;
    int site;
    int ground;
};

// Non-ASCII letters are UTF-8 bytes in hex escapes. An escape swallows any hex digits after it, so
// a letter from a to f directly behind one would need a split literal.
std::string woodName(int wood)
{
    switch (wood) {
    case 31: return "Barskog";
    case 32: return "Lauvskog";
    case 33: return "Blandingsskog";
    default: return "\xC3\x85pen";
    }
}

std::string siteName(int site)
{
    switch (site) {
    case 15: return "s\xC3\xA6rs h\xC3\xB8y bonitet";
    case 14: return "h\xC3\xB8y bonitet";
    case 13: return "middels bonitet";
    case 12: return "lav bonitet";
    default: return "impediment";
    }
}

std::string groundName(int ground)
{
    switch (ground) {
    case 41: return "grunnlendt mark";
    case 42: return "fjell i dagen";
    case 43: return "organiske jordlag";
    case 44: return "jorddekt mark";
    case 45: return "torv";
    default: return "konstruert mark";
    }
}

std::string line(const Row& r)
{
    std::string description;
    // Types that set no numbers below keep group 4 and class 99.
    int group = 4;
    int kind = 99;
    switch (r.type) {
    case 21: description = "Fulldyrka jord"; group = 1; kind = 1; break;
    case 22: description = "Overflatedyrka jord"; group = 1; kind = 2; break;
    case 23:
        description = r.wood == 99 ? "Innmarksbeite" : "Innmarksbeite med tresatt areal";
        group = 1;
        kind = 3;
        break;
    case 30:
        description = woodName(r.wood) + " " + siteName(r.site) + " p\xC3\xA5 " + groundName(r.ground);
        // Class rises as site falls: 15 gives 6, 14 gives 7, and 11 gives 10. With the group split
        // at 12, {30, 31, 11, 44} ends in ";3;10".
        group = r.site >= 12 ? 2 : 3;
        kind = 6 + (15 - r.site);
        break;
    case 50:
        description = r.ground == 46 ? "\xC3\x85pen mark konstruert,impediment"
                                     : "\xC3\x85pen fastmark " + siteName(r.site) + " p\xC3\xA5 " +
                                           groundName(r.ground);
        group = 3;
        kind = r.ground == 46 ? 13 : 12;
        break;
    case 60:
        description = r.wood == 39 ? std::string("\xC3\x85pen myr impediment")
                                   : woodName(r.wood) + " p\xC3\xA5 myr " + siteName(r.site);
        // Wood 32 at site 12 is the exception to the split at 12: {60, 32, 12, 45} gets group 3,
        // while {60, 31, 12, 45} gets 2.
        group = (r.site >= 12 && !(r.wood == 32 && r.site == 12)) ? 2 : 3;
        kind = 11;
        break;
    case 11: description = "Bebygd"; break;
    case 12: description = "Samferdsel"; break;
    case 70: description = "Sn\xC3\xB8isbre"; break;
    case 81: description = "Ferskvann"; break;
    case 82: description = "Hav"; break;
    default: description = "Ikke kartlagt"; break;
    }
    return std::to_string(r.type) + ";" + std::to_string(r.wood) + ";" + std::to_string(r.site) + ";" +
           std::to_string(r.ground) + ";" + description + ";" + std::to_string(group) + ";" +
           std::to_string(kind);
}

std::vector<Row> rows()
{
    std::vector<Row> all;
    for (int g : {44, 45})
        all.push_back({21, 98, 98, g});
    for (int g : {43, 44, 45})
        all.push_back({22, 98, 98, g});
    for (int w : {31, 32, 33, 39, 99})
        for (int g : {43, 44, 45})
            all.push_back({23, w, 98, g});
    for (int w : {31, 32, 33}) {
        for (int g : {44, 45})
            all.push_back({30, w, 15, g});
        for (int g : {43, 44, 45})
            all.push_back({30, w, 14, g});
        for (int s : {13, 12})
            for (int g : {41, 43, 44, 45})
                all.push_back({30, w, s, g});
        for (int g : {41, 42, 43, 44, 45})
            all.push_back({30, w, 11, g});
    }
    // These pairs are no full product of sites and grounds, so they are spelled out. The first one
    // names std::pair to fix the element type of the list.
    for (const auto& [s, g] : {std::pair{15, 44}, {14, 44}, {13, 44}, {11, 44}, {14, 43}, {13, 43},
                               {11, 41}, {11, 42}, {11, 43}, {11, 46}})
        all.push_back({50, 39, s, g});
    for (int w : {31, 32, 33})
        for (int s : {15, 14, 13, 12, 11})
            all.push_back({60, w, s, 45});
    all.push_back({60, 39, 11, 45});
    for (int t : {11, 12, 70, 81, 82, 99})
        all.push_back({t, 98, 98, 98});
    return all;
}

std::string build()
{
    std::string text = "ArealressursFlate\nARTYPE;ARTRESLAG;ARSKOGBON;ARGRUNNF";
    // The newline goes before each row, so the text ends without one.
    for (const Row& r : rows())
        text += "\n" + line(r);
    return text;
}

} // namespace

const std::string& AR5CombinationTable()
{
    // Built on the first call; initialisation of a local static is thread-safe, and the returned
    // reference stays valid until static destruction.
    static const std::string table = build();
    return table;
}
