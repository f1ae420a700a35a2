// Every concrete class walked: the entry hooks of the top object are those of the classes
// it is an instance of (found with dynamic_cast, apart from the walk's table), except the
// three levels that the walk passes over by design.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Samples.h"
#include "ZdiArc.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataGenericVisitor.h"

namespace {

// The entry hooks until the first exit hook: the level chain of the top object.
class ChainRecorder : public ZdvGeodataGenericVisitor {
public:
    std::set<std::string> chain;
    int visits = 0;
    bool done = false;

    void walk(Model& model)
    {
        visitedObjects.clear();
        topObject = model.base ? static_cast<void*>(model.base.get()) : model.node.get();
        entry();
        model.accept(this);
        exit();
    }

#define ZDV_CHAIN(Class)                          \
    void action_##Class##_entry(Class*) override  \
    {                                             \
        ++visits;                                 \
        if (!done)                                \
            chain.insert(#Class);                 \
    }                                             \
    void action_##Class##_exit(Class*) override { done = true; }
    ZDI_GEODATA_CLASSES(ZDV_CHAIN)
#undef ZDV_CHAIN
};

std::set<std::string> classesOf(const Model& model)
{
    std::set<std::string> names;
#define ZDV_IS_A(Class)                                                                 \
    if constexpr (std::is_base_of_v<ZdiConstraintNode, Class>) {                        \
        if (model.node && dynamic_cast<const Class*>(model.node.get()))                 \
            names.insert(#Class);                                                       \
    } else {                                                                            \
        if (model.base && dynamic_cast<const Class*>(model.base.get()))                 \
            names.insert(#Class);                                                       \
    }
    ZDI_GEODATA_CLASSES(ZDV_IS_A)
#undef ZDV_IS_A
    // The walk goes from the code type straight to the root, and from the localized
    // string kinds to the basic string levels.
    if (names.count("ZdiCodeType"))
        names.erase("ZdiPersistentObject");
    if (names.count("ZdiLocalizedStringAttribute"))
        names.erase("ZdiStringAttribute");
    if (names.count("ZdiLocalizedStringAttributeType"))
        names.erase("ZdiStringAttributeType");
    return names;
}

class LevelChain : public testing::TestWithParam<Sample> {};

TEST_P(LevelChain, HooksOfEveryLevelOfTheClass)
{
    Model model = GetParam().make();
    ChainRecorder recorder;
    recorder.walk(model);
    EXPECT_EQ(recorder.chain, classesOf(model));
    EXPECT_GE(recorder.visits, static_cast<int>(recorder.chain.size()));
}

INSTANTIATE_TEST_SUITE_P(GenericVisitorEveryClass, LevelChain, testing::ValuesIn(samples()),
                         [](const testing::TestParamInfo<Sample>& info) { return info.param.name; });

} // namespace
