// Attribute lists and maps by path, filters, the height attribute, lock keys and the
// ZOZO version of a geodata set.
#include <gtest/gtest.h>

#include "DRGdmAttribute.h"
#include "TestModel.h"

using t::L;

namespace {

// Keeps the order of the list and any repeated paths, since the tests compare both.
std::vector<std::string> paths(const DRGdmAttribute::PathList& list)
{
    std::vector<std::string> out;
    for (const auto& entry : list)
        out.push_back(entry.first);
    return out;
}

// Looks at the top level only; members of structs need checks of their own.
std::vector<std::string> topNames(ZdiFeature* feature)
{
    std::vector<std::string> out;
    for (int i = 0; i < feature->numAttributes(); ++i)
        out.push_back(feature->getAttribute(static_cast<std::uint32_t>(i))->getName());
    return out;
}

} // namespace

TEST(AttributeList, Paths)
{
    DRGdmAttribute access;
    auto feature = t::feature({t::record("KVALITET", {t::integer("M1", 1), t::integer("M2", 2)}),
                               t::list("L", {t::record("S", {t::integer("M", 3)})}), t::integer("NR", 4),
                               t::integer("NR", 5)});
    DRGdmAttribute::PathList list;
    // Structs and lists get entries of their own here, before their contents. The list stands with
    // an empty path, and what lies in it is named without the list, as in "S.M". That makes 8 with
    // both NR.
    EXPECT_EQ(access.getAttributesAsList(feature.get(), false, '.', list, nullptr), 8);
    EXPECT_EQ(paths(list), (std::vector<std::string>{"KVALITET", "KVALITET.M1", "KVALITET.M2", "", "S", "S.M", "NR",
                                                     "NR"}));
    list.clear();
    // With true, only the attributes that hold values are listed, and the path through a list
    // gives its name and element number: "L#0#S$M".
    access.getAttributesAsList(feature.get(), true, '$', list, nullptr);
    EXPECT_EQ(paths(list), (std::vector<std::string>{"KVALITET$M1", "KVALITET$M2", "L#0#S$M", "NR", "NR"}));

    DRGdmAttribute::PathMap map;
    // A map holds each path once, so of the two NR the first is kept and 4 entries result. The
    // multimap below keeps both, which makes 5, and uses "$" where the map uses ".".
    EXPECT_EQ(access.getAttributesAsMap(feature.get(), map, nullptr), 4);
    EXPECT_EQ(map["NR"], feature->getAttribute(2));
    EXPECT_EQ(map.count("S.M"), 1u);
    DRGdmAttribute::PathMultimap multimap;
    EXPECT_EQ(access.getAttributesAsMultimap(feature.get(), multimap, nullptr), 5);
    EXPECT_EQ(multimap.count("NR"), 2u);
    EXPECT_EQ(multimap.count("S$M"), 1u);
}

TEST(AttributeFilter, KeepAndRemove)
{
    DRGdmAttribute access;
    // The filter changes the feature in place, so every case needs a new one.
    auto make = [] {
        return t::feature({t::record("KVALITET", {t::integer("M1", 1), t::integer("M2", 2)}), t::integer("NR", 3),
                           t::str("NAVN", "x")});
    };
    auto whole = make();
    // False means that the names are those to keep. Naming a struct keeps all its members.
    access.attributeFilter(false, whole.get(), {"KVALITET"}, nullptr);
    ASSERT_EQ(topNames(whole.get()), std::vector<std::string>{"KVALITET"});
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(whole->getAttribute(0))->numAttributes(), 2);

    auto member = make();
    // Naming just one member keeps the struct around it, but with that member alone.
    access.attributeFilter(false, member.get(), {"KVALITET.M1", "NAVN"}, nullptr);
    EXPECT_EQ(topNames(member.get()), (std::vector<std::string>{"KVALITET", "NAVN"}));
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(member->getAttribute(0))->numAttributes(), 1);

    // One name with "$" makes "$" the separator for all of them.
    auto dollar = make();
    // "KVALITET.M1" is then read as one plain name that matches nothing, so only M2 is kept.
    access.attributeFilter(false, dollar.get(), {"KVALITET$M2", "KVALITET.M1"}, nullptr);
    ASSERT_EQ(topNames(dollar.get()), std::vector<std::string>{"KVALITET"});
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(dollar->getAttribute(0))->getAttribute(0)->getName(), "M2");

    auto nothing = make();
    // An empty list of names to keep removes everything.
    access.attributeFilter(false, nothing.get(), {}, nullptr);
    EXPECT_EQ(nothing->numAttributes(), 0);

    auto removed = make();
    // True turns the meaning round: the named ones go. ANNET does not exist and is passed over,
    // and KVALITET stays because M2 is left in it.
    access.attributeFilter(true, removed.get(), {"NR", "KVALITET$M1", "ANNET"}, nullptr);
    EXPECT_EQ(topNames(removed.get()), (std::vector<std::string>{"KVALITET", "NAVN"}));
    EXPECT_EQ(static_cast<ZdiStructAttribute*>(removed->getAttribute(0))->numAttributes(), 1);
}

TEST(HeightAttribute, MadeOnceFromTheFirstPosition)
{
    DRGdmAttribute access;
    auto feature = t::feature({}, {t::point(new ZdiPosition3D(0, 0, 8.5))});
    EXPECT_DOUBLE_EQ(access.getHeightOfFirstPosition(feature.get()), 8.5);
    // The first call adds the attribute to the feature. The second must find that one and return
    // the same object, or the feature would collect copies.
    ZdiRealAttribute* first = access.getHeightAttribute(feature.get(), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->getValue(), 8.5);
    EXPECT_EQ(access.getHeightAttribute(feature.get(), nullptr), first);
    EXPECT_EQ(feature->numAttributes(), 1);

    // A height attribute exists but is an integer. It is neither converted nor doubled with a real
    // one; the answer is null.
    auto integer = t::feature({t::integer(L("HØYDE"), 8)}, {t::point(new ZdiPosition3D(0, 0, 8.5))});
    EXPECT_EQ(access.getHeightAttribute(integer.get(), nullptr), nullptr);
    EXPECT_EQ(integer->numAttributes(), 1);
    // Positions in the plane have no height, so no attribute is made and the height reads -90000.
    auto flat = t::feature({}, {t::curve(t::polyline({{0, 0}, {1, 1}}))});
    EXPECT_EQ(access.getHeightAttribute(flat.get(), nullptr), nullptr);
    EXPECT_DOUBLE_EQ(access.getHeightOfFirstPosition(flat.get()), -90000);
}

TEST(LockKey, MetaObjects)
{
    DRGdmAttribute access;
    ZdiGeodataSet set;
    set.addMetaObject(t::feature({t::integer("UnLockKey", 5)}).release());
    set.addMetaObject(t::feature({t::integer("unlockkey", -9), t::integer("UnLockKey", -7)}).release());
    // 99 is no key in the set, so the checks show that the call has written the variable.
    int key = 99;
    EXPECT_TRUE(access.getLockKey(&set, key, 0));
    EXPECT_EQ(key, -7);
    EXPECT_TRUE(access.getLockKey(&set, key, 1));
    EXPECT_EQ(key, 5);
    // The variable is written even when the answer is false: it held 5 and now holds -7. For a
    // missing set it becomes 0. A caller must go by the result and not by an unchanged key.
    EXPECT_FALSE(access.getLockKey(&set, key, 2));
    EXPECT_EQ(key, -7);
    EXPECT_FALSE(access.getLockKey(nullptr, key, 1));
    EXPECT_EQ(key, 0);

    auto feature = t::feature({});
    // The text attribute of the same name comes first but is passed over, since the key has to be
    // an integer.
    auto meta = t::feature({t::str("UnLockKey", "1"), t::integer("UnLockKey", 3)});
    // The test keeps ownership of the meta object here, while the set above is handed its own
    // through release.
    feature->addMetaObject(meta.get());
    key = 42;
    EXPECT_TRUE(access.getFeatureLockKey(feature.get(), key));
    EXPECT_EQ(key, 3);
    auto plain = t::feature({});
    key = 42;
    // Unlike the call for a set, this one leaves the variable alone when there is no key.
    EXPECT_FALSE(access.getFeatureLockKey(plain.get(), key));
    EXPECT_EQ(key, 42);
}

TEST(ZozoVersion, FromTheSetOrItsRegistry)
{
    DRGdmAttribute access;
    // Declared before the set that refers to it, so that it is destroyed after it.
    ZdiComposedTypeRegistry registry;
    registry.setMajor(5);
    ZdiGeodataSet set(&registry, nullptr);
    EXPECT_EQ(access.getZozoVersion(&set), 5);
    set.addAttribute(t::str("ZOZO-VERSJON", "4.5"));
    // The set's own attribute goes before the registry's 5, and only the whole number of "4.5" is
    // used.
    EXPECT_EQ(access.getZozoVersion(&set), 4);
    // A text that does not start with a number is treated as absent, and the registry answers
    // again.
    static_cast<ZdiStringAttribute*>(set.getAttribute(0))->setValue("v4");
    EXPECT_EQ(access.getZozoVersion(&set), 5);
    // With neither an attribute nor a registry the version is 0.
    ZdiGeodataSet bare;
    EXPECT_EQ(access.getZozoVersion(&bare), 0);
}
