/*
 * Checks method objects that call a member function later, once the object behind a target ID is
 * known. makeMethod binds a source object, a member and a target ID; ZmpPortalMap queues the
 * result in addMethod, learns targets through addFeature and runs the queue in performMethods. The
 * last three tests leave the mapper out and pass a target straight to perform, to see what
 * argument the member gets.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Method.h"
#include "ZdaAccessMode.h"
#include "ZdiFeature.h"
#include "ZdpTask.h"
#include "ZmpPortalMap.h"

namespace {

std::unique_ptr<ZdiFeature> featureWithId(std::int64_t id)
{
    auto feature = std::make_unique<ZdiFeature>();
    feature->setPersistentID(id);
    return feature;
}

} // namespace

TEST(MethodTest, DeferredLinkIsMadeByThePassOnceTheTargetExists)
{
    ZmpPortalMap map;
    auto source = featureWithId(1);
    auto target = featureWithId(2);
    // release() gives the method up to the mapper. Target 2 isn't known yet, so nothing is linked
    // until the pass.
    map.addMethod(makeMethod(source.get(), &ZdiFeature::addAggregation, 2).release());
    EXPECT_EQ(source->numAggregations(), 0);
    map.addFeature(2, target.get());
    map.performMethods();
    ASSERT_EQ(source->numAggregations(), 1);
    EXPECT_EQ(source->getAggregation(0), target.get());
    EXPECT_EQ(map.numPendingMethods(), 0);
}

TEST(MethodTest, UnresolvedAndDuplicateReferences)
{
    ZmpPortalMap map;
    auto source = featureWithId(1);
    auto target = featureWithId(2);
    map.addFeature(2, target.get());
    map.addMethod(makeMethod(source.get(), &ZdiFeature::addComposition, 2).release());
    map.addMethod(makeMethod(source.get(), &ZdiFeature::addComposition, 2).release());
    // No feature has ID 99, so three queued methods make two links. The pass empties the queue,
    // and a second one adds nothing.
    map.addMethod(makeMethod(source.get(), &ZdiFeature::addComposition, 99).release());
    map.performMethods();
    // Nothing filters duplicates; the unknown target links nothing and leaves nothing.
    EXPECT_EQ(source->numCompositions(), 2);
    EXPECT_EQ(map.numPendingMethods(), 0);
    map.performMethods();
    EXPECT_EQ(source->numCompositions(), 2);
}

TEST(MethodTest, BoolArgumentTellsWhetherATargetWasFound)
{
    ZdpSingleTask task;
    ConcreteMethod<ZdpSingleTask, void (ZdpPortalBase::*)(bool), bool> method(
        &task, &ZdpPortalBase::setChanged, 5);
    EXPECT_EQ(method.getTargetID(), 5);
    // Set to true first, so that the false from the null target is a visible change.
    task.setChanged(true);
    method.perform(static_cast<ZdpPortalBase*>(nullptr));
    EXPECT_FALSE(task.isChanged());
    EXPECT_FALSE(method.getArgument());
    ZdpComposedTask other;
    method.perform(&other);
    EXPECT_TRUE(task.isChanged());
    EXPECT_TRUE(method.getArgument());
}

TEST(MethodTest, OwningArgumentHandsTheMemberItsOwnAccessMode)
{
    ZdaAccessCode code;
    auto mode = std::make_unique<ZdaAccessMode>();
    mode->setMode(3);
    auto method = makeMethod(&code, &ZdaAccessCode::setAccessMode, 7);
    method->perform(static_cast<ZdaArchiveBase*>(mode.get()));
    ASSERT_NE(code.getAccessMode(), nullptr);
    EXPECT_EQ(code.getAccessMode()->getMode(), 3);
    // The access code holds a copy; the mapped object stays with its other holders.
    EXPECT_NE(code.getAccessMode(), mode.get());
    auto* concrete = static_cast<ConcreteMethod<ZdaAccessCode,
                                                void (ZdaAccessCode::*)(std::unique_ptr<ZdaAccessMode>),
                                                std::unique_ptr<ZdaAccessMode>>*>(method.get());
    // The argument was moved into the access code, so the method is left with null.
    EXPECT_EQ(concrete->getArgument(), nullptr);
}

TEST(MethodTest, TargetOfAnotherClassOrModelIsPassedAsNull)
{
    ZdiFeature feature;
    auto method = makeMethod(&feature, &ZdiFeature::addAggregation, 1);
    ZdaAccessMode mode;
    // An access mode is no ZdiFeature, so addAggregation gets null and adds nothing.
    method->perform(static_cast<ZdaArchiveBase*>(&mode));
    EXPECT_EQ(feature.numAggregations(), 0);
}
