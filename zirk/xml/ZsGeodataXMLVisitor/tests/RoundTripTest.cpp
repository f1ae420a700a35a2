// Every concrete class of the geodata model through a model XML file and back: written,
// checked by xmllint, read, compared with the model's equal, and written again to the
// same bytes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "LargeRegistries.h"
#include "Samples.h"
#include "XmlTestFiles.h"
#include "ZdiAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdvGeodataGenericVisitor.h"
#include "ZdvGeodataXMLFile.h"

namespace {

GeodataXMLObject handle(const Model& model)
{
    GeodataXMLObject object;
    object.base = model.base.get();
    object.node = model.node.get();
    return object;
}

Model adopt(GeodataXMLObject object)
{
    return object.base ? Model(object.base) : Model(object.node);
}

// The objects of a walk that hold links which the model compares by address.
struct LinkCollector : ZdvGeodataGenericVisitor {
    std::vector<ZdiAttributeType*> attributeTypes;
    std::vector<ZdiFeatureType*> featureTypes;
    std::vector<ZdiRoleType*> roleTypes;

    void action_ZdiAttributeType_entry(ZdiAttributeType* t) override { attributeTypes.push_back(t); }
    void action_ZdiFeatureType_entry(ZdiFeatureType* t) override { featureTypes.push_back(t); }
    void action_ZdiRoleType_entry(ZdiRoleType* t) override { roleTypes.push_back(t); }

    void walk(Model& model)
    {
        visitedObjects.clear();
        topObject = model.base ? static_cast<void*>(model.base.get()) : model.node.get();
        entry();
        model.accept(this);
        exit();
    }
};

// The default attribute type, the role's target and the super type are compared by
// address. The read copy's links must lead where the original's do (their targets are
// compared through the text of the second write); then they are pointed at the
// original's targets. The super type is not carried by the file.
void relink(Model& original, Model& copy)
{
    LinkCollector from;
    LinkCollector to;
    from.walk(original);
    to.walk(copy);
    ASSERT_EQ(from.attributeTypes.size(), to.attributeTypes.size());
    for (std::size_t i = 0; i < from.attributeTypes.size(); ++i) {
        ZdiAttributeType* link = from.attributeTypes[i]->getDefaultAttributeType();
        ASSERT_EQ(link == nullptr, to.attributeTypes[i]->getDefaultAttributeType() == nullptr);
        to.attributeTypes[i]->setDefaultAttributeType(link);
    }
    ASSERT_EQ(from.roleTypes.size(), to.roleTypes.size());
    for (std::size_t i = 0; i < from.roleTypes.size(); ++i) {
        ZdiSpatialObjectType* link = from.roleTypes[i]->getTargetType();
        ASSERT_EQ(link == nullptr, to.roleTypes[i]->getTargetType() == nullptr);
        to.roleTypes[i]->setTargetType(link);
    }
    ASSERT_EQ(from.featureTypes.size(), to.featureTypes.size());
    for (std::size_t i = 0; i < from.featureTypes.size(); ++i) {
        EXPECT_EQ(to.featureTypes[i]->getSuperType(), nullptr);
        to.featureTypes[i]->setSuperType(from.featureTypes[i]->getSuperType());
    }
}

class RoundTrip : public testing::TestWithParam<Sample> {};

TEST_P(RoundTrip, WritesReadsAndWritesTheSameAgain)
{
    const Sample& sample = GetParam();
    Model original = sample.make();
    const std::string first = testFile(sample.name + ".xml");
    std::string error;
    ASSERT_TRUE(writeGeodataXMLFile(first, handle(original), &error)) << error;
    const std::string text = readText(first);
    EXPECT_EQ(text.rfind("<" + sample.name + " Id=\"ID1\"", 0), 0u) << text;
    EXPECT_EQ(xmllintProblems(first), "");

    ZdvGeodataXMLDocument document = readGeodataXMLFile(first);
    for (const std::string& problem : document.errors())
        ADD_FAILURE() << problem;
    ASSERT_TRUE(document.top());
    Model copy = adopt(document.releaseTop());
    EXPECT_EQ(copy.code(), original.code());

    const std::string second = testFile(sample.name + "-again.xml");
    ASSERT_TRUE(writeGeodataXMLFile(second, handle(copy), &error)) << error;
    EXPECT_EQ(readText(second), text);

    relink(original, copy);
    EXPECT_TRUE(copy.equals(original)) << text;
}

INSTANTIATE_TEST_SUITE_P(XmlEveryClass, RoundTrip, testing::ValuesIn(samples()),
                         [](const testing::TestParamInfo<Sample>& info) { return info.param.name; });

TEST(XmlLargeRegistries, DeepAndWideAreWrittenAndReadAgain)
{
    // Struct members and feature types' attributes are references, written once each:
    // a chain of 100 000 structs nests no element, and reads back link for link.
    struct Case {
        const char* name;
        ZdiComposedTypeRegistry* (*make)();
    };
    const Case cases[] = {
        {"a chain of 100 000 structs", [] { return zs_test::structChainRegistry(100000, true); }},
        {"10 000 feature types over a struct of 10 000 members", [] { return zs_test::wideRegistry(10000, 10000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZdiComposedTypeRegistry> original(c.make());
        const std::string file = testFile("stort.xml");
        std::string error;
        ASSERT_TRUE(writeGeodataXMLFile(file, original.get(), &error)) << error;
        ZdvGeodataXMLDocument document = readGeodataXMLFile(file);
        ASSERT_TRUE(document.ok()) << (document.errors().empty() ? "" : document.errors().front());
        GeodataXMLObject top = document.releaseTop();
        std::unique_ptr<ZdiComposedTypeRegistry> copy(dynamic_cast<ZdiComposedTypeRegistry*>(top.base));
        ASSERT_NE(copy, nullptr);
        ZdiAttributeTypeRegistry* from = original->getAttributeTypeRegistry();
        ZdiAttributeTypeRegistry* to = copy->getAttributeTypeRegistry();
        ASSERT_EQ(to->numAttributeTypes(), from->numAttributeTypes());
        // Each struct's members lead to the copies of the original's members.
        std::map<std::int64_t, ZdiAttributeType*> byId;
        for (int i = 0; i < to->numAttributeTypes(); ++i)
            byId[to->getAttributeType(i)->getPersistentID()] = to->getAttributeType(i);
        for (int i = 0; i < from->numAttributeTypes(); ++i) {
            auto* mine = dynamic_cast<ZdiStructAttributeType*>(from->getAttributeType(i));
            if (mine == nullptr)
                continue;
            auto* theirs = dynamic_cast<ZdiStructAttributeType*>(byId[mine->getPersistentID()]);
            ASSERT_NE(theirs, nullptr);
            ASSERT_EQ(theirs->numAttributeTypes(), mine->numAttributeTypes());
            for (int k = 0; k < mine->numAttributeTypes(); ++k)
                ASSERT_EQ(theirs->getAttributeType(k), byId[mine->getAttributeType(k)->getPersistentID()]);
        }
        if (original->getFeatureTypeRegistry() != nullptr) {
            ASSERT_NE(copy->getFeatureTypeRegistry(), nullptr);
            EXPECT_EQ(copy->getFeatureTypeRegistry()->numFeatureTypes(),
                      original->getFeatureTypeRegistry()->numFeatureTypes());
            EXPECT_EQ(copy->getFeatureTypeRegistry()->getFeatureType(9999)->getAttributeType(0), byId[5]);
        }
    }
}

TEST(XmlEveryClass, EverySampleClassIsCovered)
{
    EXPECT_EQ(samples().size(), goldenClasses().size());
}

} // namespace
