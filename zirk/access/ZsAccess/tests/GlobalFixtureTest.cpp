// Geodata written by the test as the model server would stream it goes out
// through the loopback server as portions of a global query, arrives intact,
// and goes back as the edits of a global update with the lock keys it came
// with: the way the editor's mapping fixtures travel the whole road.
#include <gtest/gtest.h>

#include <memory>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "GlobalTestSupport.h"
#include "ProtobufZirk.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"

namespace {

// Portion i: features i1 and i2 (a point, a text, a real) and lock key i00.
std::unique_ptr<ZdiGeodataSet> fixturePortion(int i)
{
    auto set = std::make_unique<ZdiGeodataSet>();
    for (int n : {1, 2}) {
        const int id = i * 10 + n;
        auto* feature = new ZdiFeature();
        feature->setPersistentID(id);
        auto* point = new ZdiSinglePoint();
        point->setPosition(new ZdiPosition2D(1000.25 + id, 2000.5 + id));
        feature->addSpatial(point);
        feature->addAttribute(new ZdiStringAttribute("Navn", nullptr, "Bj\xf8rnstjerne " + std::to_string(id)));
        feature->addAttribute(new ZdiRealAttribute("Hoyde", nullptr, 0.1 * id));
        set->addComposite(feature);
    }
    auto* meta = new ZdiFeature();
    meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, i * 100));
    set->addMetaObject(meta);
    return set;
}

TEST(GlobalFixture, PortionsWrittenByTheTestComeBackIntactAndGoBackAsEdits)
{
    accesstest::TempFolder folder;
    std::vector<std::unique_ptr<ZdiGeodataSet>> sent;
    for (int i : {1, 2}) {
        sent.push_back(fixturePortion(i));
        ProtobufZirk::serialize_context context(folder.path / ("portion" + std::to_string(i) + ".bin"));
        ProtobufZirk::serialize(sent.back().get(), context);
    }
    accesstest::ModelServer peer(std::string(accesstest::kGlobalServers) + "answer a 8822 portions 2 from " +
                                 (folder.path / "portion{i}.bin").string() + "; kind 8822; file result geodata\n");
    auto task = accesstest::globalTask({{"a", "uuid-a"}}, peer.port());
    auto access = accesstest::newAccess();
    access->setPortalServer(nullptr, "ola", "");
    accesstest::RecordingProgress fetched;
    ZdiComplexTransaction* got = nullptr;
    auto request = accesstest::geodataRequest();
    ASSERT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, &fetched)), "null");
    delete got;
    ASSERT_EQ(fetched.transactions.size(), 2u);

    // Each portion as it was written; then its features go back replaced,
    // with the keys that came with them.
    accesstest::GlobalEdits edits;
    for (std::size_t i = 0; i < 2; ++i) {
        auto* result = dynamic_cast<ZdiGeodataResult*>(fetched.transactions[i]->getResult());
        ASSERT_NE(result, nullptr);
        ZdiGeodataSet* received = result->getGeodataSet();
        ASSERT_NE(received, nullptr);
        EXPECT_TRUE(received->equalConcrete(*sent[i])) << i;
        auto* sequence = new ZdiActionSequence(received);
        auto* replace = new ZdiReplace(false, nullptr);
        for (int f = 0; f < received->numComposites(); ++f)
            replace->addFeature(dynamic_cast<ZdiFeature*>(received->getComposite(static_cast<std::uint32_t>(f))));
        sequence->addAction(replace);
        auto* single = new ZdiSingleTransaction();
        single->setArchiveName(fetched.transactions[i]->getArchiveName());
        single->setActionSequence(sequence);
        edits.transaction->addSingleTransaction(single);
    }
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), edits.transaction.get(), nullptr, "",
                                                                "ola", true, false, true)),
              "null");
    access.reset();
    const std::vector<std::string> records = peer.finish();
    EXPECT_EQ(accesstest::recordsOf(records, "state"),
              accesstest::globalEmptyStates("Replace(ids=11,12);Replace(ids=21,22)"))
        << accesstest::joined(records);
    EXPECT_EQ(accesstest::recordsOf(records, "actions"),
              (std::vector<std::string>{"actions a accepted Replace(ids=11,12)", "actions a accepted Replace(ids=21,22)",
                                        "actions a accepted Unlock(key=100),Unlock(key=200),ExecuteAction(Commit)"}))
        << accesstest::joined(records);
}

}  // namespace
