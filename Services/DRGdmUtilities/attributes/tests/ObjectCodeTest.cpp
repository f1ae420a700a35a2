// Cadastral object codes and identifier texts.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "DRGdmGidText.h"
#include "TestModel.h"

using t::L;

TEST(ObjectCode, Gid)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    auto feature = t::feature({t::integer("KOMM", 301),
                               t::list("GID", {t::record("GID", {t::integer("GNR", 12), t::integer("BNR", 3)})})});
    // The fields have fixed widths: 301 becomes 0301, GNR 12 becomes 00012, BNR 3 becomes 0003,
    // and the absent numbers add seven zeros. That makes 20 characters, padded with four spaces to
    // 24.
    const std::string code = access.getObjectCodeGID(feature.get(), &conflicts, nullptr);
    EXPECT_EQ(code, "03010001200030000000    ");
    EXPECT_EQ(code.size(), 24u);

    // A MATRIKKELKOMMUNE inside the record wins over the feature's KOMM, so the first code starts
    // with 1103 and not 0301. In the second record it is present but empty, and that counts as
    // missing: KOMM is not used in its place.
    auto own = t::feature({t::integer("KOMM", 301),
                           t::list("GID", {t::record("GID", {t::str("MATRIKKELKOMMUNE", "1103"), t::integer("GNR", 1),
                                                             t::integer("BNR", 2)}),
                                           t::record("GID", {t::str("MATRIKKELKOMMUNE", ""), t::integer("GNR", 1)})})});
    std::vector<std::string> codes;
    // The return value is the code of the first record, while the vector receives one entry for
    // each record.
    EXPECT_EQ(access.getObjectCodeGID(own.get(), &conflicts, &codes), "11030000100020000000    ");
    ASSERT_EQ(codes.size(), 2u);
    // The failed record still leaves an empty entry, so positions in the vector keep matching the
    // records.
    EXPECT_EQ(codes[1], "");
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Mangler kommunenr."});

    // Without a GID list the codes come from the members of MATRIKKELENHET, whatever those members
    // are called. Here again the first one is returned and both are collected.
    auto unit = t::feature({t::record("MATRIKKELENHET", {t::record("M1", {t::str("MATRIKKELKOMMUNE", "0301"),
                                                                          t::integer("GNR", 1), t::integer("BNR", 1)}),
                                                         t::record("M2", {t::str("MATRIKKELKOMMUNE", "0301"),
                                                                          t::integer("GNR", 2), t::integer("BNR", 2)})})});
    // Emptied here so that the size checked below counts this call alone.
    codes.clear();
    EXPECT_EQ(access.getObjectCodeGID(unit.get(), nullptr, &codes), "03010000100010000000    ");
    EXPECT_EQ(codes.size(), 2u);

    auto wide = t::feature({t::str("KOMM", "12345"),
                            t::list("GID", {t::record("GID", {t::integer("GNR", 1), t::integer("BNR", 1)})})});
    // A municipality of more than four characters is not cut. 12345 makes the code 21 characters
    // long, and the padding shrinks to three spaces to keep the total at 24.
    EXPECT_EQ(access.getObjectCodeGID(wide.get(), nullptr, nullptr), "123450000100010000000   ");
}

TEST(ObjectCode, AidAndBid)
{
    DRGdmAttribute access;
    ZdiConflictSet conflicts;
    auto address = t::feature({t::integer("KOMM", 301), t::record("AID", {t::integer("GATE", 1234), t::integer("HUSNR", 5),
                                                                          t::str("BOKST", "A")})});
    // The fields are 0301, street 01234, house 0005, letter 000A and a closing 000. The letter is
    // filled with zeros on the left to four characters, like a number.
    EXPECT_EQ(access.getObjectCodeAID(address.get(), &conflicts), "0301012340005000A000    ");
    // A HUSNR that exists but holds no text is treated as absent: the whole code becomes empty and
    // the conflict names the house number.
    auto noHouse = t::feature({t::integer("KOMM", 301), t::record("AID", {t::integer("GATE", 1234), t::str("HUSNR", "")})});
    EXPECT_EQ(access.getObjectCodeAID(noHouse.get(), &conflicts), "");
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Mangler husnummer"});
    auto cadastral = t::feature({t::record("MATRIKKELADRESSEID", {t::integer("GNR", 7), t::integer("BNR", 8)})});
    // With no municipality on the feature the first four characters are zeros and a code is still
    // returned. The null conflict set is accepted.
    EXPECT_EQ(access.getObjectCodeAID(cadastral.get(), nullptr), "00000000700080000000    ");

    // The house number conflict from above must go, since the two building calls below are
    // expected to leave the set empty.
    conflicts.clearConflicts();
    auto building = t::feature({t::integer("KOMM", 301), t::integer("BYGGNR", 12345)});
    const std::string code = access.getObjectCodeBID(building.get(), &conflicts);
    // After the municipality the building number takes nine digits, 000012345. That gives 13
    // characters, and 11 spaces fill up to 24.
    EXPECT_EQ(code, "0301000012345           ");
    EXPECT_EQ(code.size(), 24u);
    auto serial = t::feature({t::integer("KOMM", 301), t::record("BID", {t::integer("BYGGNR", 1), t::integer(L("LØPENR"), 2)})});
    // Here BYGGNR is found inside the BID record. LØPENR adds two digits after the building
    // number: 0301, 000000001, 02, then nine spaces.
    EXPECT_EQ(access.getObjectCodeBID(serial.get(), &conflicts), "030100000000102         ");
    EXPECT_EQ(conflicts.numConflicts(), 0);
    auto none = t::feature({t::integer("KOMM", 301)});
    EXPECT_EQ(access.getObjectCodeBID(none.get(), &conflicts), "");
    EXPECT_EQ(t::texts(conflicts), std::vector<std::string>{"Mangler bygningsnummer"});
}

// Parses a comma separated list into the tree, then formats it. The two steps must run in this
// order on the same object, and each case uses a new tree so that no numbers carry over.
TEST(GidText, FromIdentifiers)
{
    struct Case {
        // Formats 1 and 11 put the municipality and a dash in front of the numbers; 0 and 10 leave
        // it out.
        int format;
        const char* ids;
        long extra;
        const char* text;
    };
    // An identifier reads as 0301, 00012, 0003. Numbers under the same GNR are sorted, so 3, 5, 4
    // collapse to 3-5, while a gap gives a comma as in 3,7. A new GNR starts a new word, and each
    // word ends with a space. Empty entries are skipped, and zero numbers give no text. In format
    // 10 the dash in 12/3-2 joins the last number of the long identifier and is not a range.
    const Case cases[] = {
        {1, "0301000120003,0301000120005,0301000120004", 0, "0301-12/3-5 "},
        {0, "0301000120003,0301000120005,0301000120004", 0, "12/3-5 "},
        {0, "0301000120003,,0301000120007,0301000130001", 0, "12/3,7 13/1 "},
        {10, "03010001200030000002", 0, "12/3-2 "},
        {0, "0301000000000", 0, ""},
        {0, "0301000120003,0301000120004,0301000120005,0301000120007", 0, "12/3-5,7 "},
    };
    for (const Case& c : cases) {
        DRGdmGidText tree;
        tree.getGIDText(c.format, c.ids, c.extra);
        // Starts non-empty so that the row expecting no text proves that the output is overwritten
        // rather than left or appended to.
        std::string out = "old";
        tree.formatGIDText(c.format, out);
        EXPECT_EQ(out, c.text) << c.ids;
    }
}

TEST(GidText, FromAttributesAndUpdatedTexts)
{
    DRGdmGidText tree;
    // The second record has no municipality and holds its numbers as strings. It still joins the
    // run of the first, which gives 3-4 after one prefix.
    auto feature = t::feature({t::list("GID", {t::record("GID", {t::integer("MATRIKKELKOMMUNE", 301), t::integer("GNR", 12),
                                                                 t::integer("BNR", 3)}),
                                               t::record("GID", {t::str("GNR", "12"), t::str("BNR", "4")})})});
    std::string out;
    tree.getGIDTextOfFeature(11, feature.get(), out, nullptr);
    EXPECT_EQ(out, "0301-12/3-4 ");

    // Without cadastral numbers the text attributes go.
    auto texts = t::feature({t::str("STRENG", "a"), t::record("TEKST", {}), t::integer("NR", 1)});
    DRGdmGidText().updateGIDText(0, texts.get(), nullptr);
    ASSERT_EQ(texts->numAttributes(), 1);
    EXPECT_EQ(texts->getAttribute(0)->getName(), "NR");

    // With numbers the text is written word by word into a repeated STRENG.
    ZdiGeodataSet set;
    // The call to release ends the unique_ptr's hold on the feature, so that it is not deleted
    // while the set refers to it.
    auto* labelled = t::feature({t::list("GID", {t::record("GID", {t::integer("GNR", 12), t::integer("BNR", 3)})}),
                                 t::list("STRENG", {t::str("STRENG", "x"), t::str("STRENG", "y")})})
                         .release();
    set.addComposite(labelled);
    // Given a set, the update reaches the features inside it, so the labelled feature is changed
    // in place.
    DRGdmGidText().updateGIDText(0, &set, nullptr);
    DRGdmAttribute access;
    auto* list = dynamic_cast<ZdiListAttribute*>(access.getAttribute(labelled, "STRENG", 0));
    ASSERT_NE(list, nullptr);
    // The old entries x and y are both replaced. The text is a single word, so one entry remains,
    // and it has no trailing space, unlike the output of formatGIDText.
    ASSERT_EQ(list->numAttributes(), 1);
    EXPECT_EQ(static_cast<ZdiStringAttribute*>(list->getAttribute(0))->getValue(), "12/3");
}
