// The global geodata query against the loopback model server: portions to a
// callback archive after archive and on threads, and the task's area and
// where clause applied to the request before it goes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "GlobalTestSupport.h"
#include "ZdiPosition.h"
#include "ZdiPredicate.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"

namespace {

// Two archives of server a (one link, one thread) and one of b, each query
// answered in portions: every portion reaches the callback, those of one link
// in the order sent; on threads each archive's answer then comes back in a
// transaction of its own, archive after archive sequentially in none.
TEST(GlobalQueryPortions, EveryPortionReachesTheCallbackAlsoOnThreads)
{
    for (const char* threads : {"FALSE", "TRUE"}) {
        SCOPED_TRACE(threads);
        accesstest::setDiagnostics("UseThreads", threads);
        accesstest::ModelServer peer("user ola hemmelig\n"
                                     "server a ARCHIVE uuid-a\n"
                                     "server b ARCHIVE uuid-b\n"
                                     "answer a 8822 portions 2 set 1{i}; kind 8822; file result geodata\n"
                                     "answer a 8822 portions 1 set 3{i}; kind 8822; file result geodata\n"
                                     "answer b 8822 portions 2 set 2{i}; kind 8822; file result geodata\n");
        auto task = accesstest::globalTask({{"a", "uuid-a"}, {"a", "uuid-a"}, {"b", "uuid-b"}}, peer.port());
        auto access = accesstest::newAccess();
        access->setPortalServer(nullptr, "ola", "");
        accesstest::LockedProgress progress;
        ZdiComplexTransaction* got = nullptr;
        auto request = accesstest::geodataRequest();
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &got, &progress)),
                  "null");
        accesstest::ComplexPtr complex(got);
        ASSERT_NE(complex, nullptr);

        std::vector<std::string> ids;
        for (const auto& transaction : progress.transactions)
            ids.push_back(accesstest::featureIds(*transaction));
        std::vector<std::string> ofA;
        std::copy_if(ids.begin(), ids.end(), std::back_inserter(ofA), [](const std::string& id) { return id[0] != '2'; });
        EXPECT_EQ(ofA, (std::vector<std::string>{"11", "12", "31"}));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<std::string>{"11", "12", "21", "22", "31"}));

        const std::string a = accesstest::serverName("a", "ARCHIVE", "uuid-a", peer.port());
        const std::string b = accesstest::serverName("b", "ARCHIVE", "uuid-b", peer.port());
        std::vector<std::string> done = progress.states;
        done.erase(std::remove_if(done.begin(), done.end(), [](const std::string& s) { return s[0] != '3'; }),
                   done.end());
        std::sort(done.begin(), done.end());
        EXPECT_EQ(done, (std::vector<std::string>{"3 " + a, "3 " + a, "3 " + b}));

        std::vector<std::string> answered;
        for (int i = 0; i < complex->numSingleTransactions(); ++i) {
            const ZdiSingleTransaction* single = complex->getSingleTransaction(static_cast<std::uint32_t>(i));
            answered.push_back(single->getArchiveName() + (single->getResult() != nullptr ? " answered" : " empty"));
        }
        if (std::string(threads) == "TRUE")
            EXPECT_EQ(answered, (std::vector<std::string>{a + " answered", a + " answered", b + " answered"}));
        else
            EXPECT_TRUE(answered.empty());
        accesstest::setDiagnostics("UseThreads", "FALSE");
    }
}

ZdiGeometrySurface* querySurface(double x1, double y1, double x2, double y2)
{
    auto* rectangle = new ZdiRectangle();
    rectangle->setLowerLeft(new ZdiPosition2D(x1, y1));
    rectangle->setUpperRight(new ZdiPosition2D(x2, y2));
    auto* surface = new ZdiGeometrySurface();
    surface->setShape(rectangle);
    return surface;
}

// "type = name" as a where clause.
ZdiPredicate* queryIsOfType(const std::string& name)
{
    return new ZdiComparison(ZsQuery::EQ, new ZdiQueryAttributeType(new ZdiFeatureType(name, "", false, 0), nullptr),
                             nullptr);
}

// The task (rectangle 0,0 to 1000,1000 in system 22, where type is "Veg")
// and the request (rectangle 100,200 to 300,400 in its user system) meet.
TEST(GlobalQueryArea, RequestAgainstTheTaskAreaAndWhereClause)
{
    struct Case {
        const char* name;
        int requestSystem;
        bool unreadableSurface;      // a second request surface that cannot be cut
        const char* requestType;     // the request's where clause names it, or none
        std::string result;
        const char* sentSurface;     // a corner of what was sent, or "" when nothing was
        const char* sentWhere;
    };
    const Case cases[] = {
        {"same system", 22, false, nullptr, "null", "100 200", "Veg=-"},
        {"other system through the library", 23, false, nullptr, "null", "105 205", "Veg=-"},
        {"a system no library knows", 9999, false, nullptr, accesstest::messageOf(71), "", ""},
        {"a surface that cannot be cut", 22, true, nullptr, accesstest::messageOf(65), "", ""},
        {"type of the task", 22, false, "Veg", "null", "100 200", "Veg=-"},
        {"DummyEmptyExtract", 22, false, "DummyEmptyExtract", "null", "100 200", "DummyEmptyExtract=-"},
        {"type outside the task", 22, false, "Bygning", accesstest::messageOf(69), "", ""},
    };
    accesstest::setDiagnostics("RvtLibrary", "ZsAccessRvtStub");
    accesstest::setDiagnostics("RvtPointFile", "zsaccess-stub-points.bin");
    accesstest::setDiagnostics("RvtHRefFile", "zsaccess-stub-href.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        accesstest::ModelServer peer("user ola hemmelig\nserver a ARCHIVE uuid-a\n");
        ZdiQuery* taskQuery = accesstest::globalTaskQuery(0, 0, 1000, 1000, 22);
        taskQuery->setWhere(queryIsOfType("Veg"));
        auto task = accesstest::globalTask({{"a", "uuid-a"}}, peer.port(), taskQuery);
        auto access = accesstest::newAccess();
        access->setPortalServer(nullptr, "ola", "");

        auto* query = new ZdiQuery(nullptr, new ZdiUserReferenceSystem(c.requestSystem));
        query->addExtent(static_cast<std::uint32_t>(-9034));
        query->addSpatial(querySurface(100, 200, 300, 400));
        if (c.unreadableSurface)
            query->addSpatial(querySurface(std::numeric_limits<double>::quiet_NaN(), 0, 500, 500));
        if (c.requestType != nullptr)
            query->setWhere(queryIsOfType(c.requestType));
        ZdiGeodataRequest request(true, query);
        ZdiComplexTransaction* got = nullptr;
        EXPECT_EQ(accesstest::textOf(access->globalGeodataSetQuery(&request, task.get(), &got, nullptr)), c.result);
        accesstest::ComplexPtr complex(got);
        access.reset();
        const std::string sent = accesstest::globalQuerySent(peer.finish());
        if (*c.sentSurface == '\0') {
            EXPECT_EQ(sent, "none");
            continue;
        }
        EXPECT_NE(sent.find(c.sentSurface), std::string::npos) << sent;
        EXPECT_NE(sent.find(std::string("where=") + c.sentWhere), std::string::npos) << sent;
        // The caller's request keeps its own surface.
        auto* own = dynamic_cast<ZdiRectangle*>(dynamic_cast<ZdiGeometrySurface*>(query->getSpatial(0))->getShape());
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->getLowerLeft()->getX(), 100);
    }
    for (const char* name : {"RvtLibrary", "RvtPointFile", "RvtHRefFile"})
        accesstest::setDiagnostics(name, "");
}

}  // namespace
