// The query-model XML writer and reader: every class through a file and back (written,
// checked by xmllint, read, compared, written again to the same bytes), the exact text of
// the writer, what the reader accepts and binds, hostile files, and the factory.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "QuerySamples.h"
#include "ReadHelper.h"
#include "WriteHelper.h"
#include "XMLIDTable.h"
#include "XmlTestFiles.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialPropertyType.h"
#include "ZdiSurfaceShapes.h"
#include "ZdvGeodataGenericVisitor.h"
#include "ZdvGeodataXMLFactory.h"
#include "ZdvGeodataXMLReadVisitor.h"
#include "ZdvGeodataXMLWriteVisitor.h"
#include "ZdvQueryXMLFactory.h"
#include "ZdvQueryXMLFile.h"
#include "ZdvQueryXMLReadVisitor.h"
#include "ZdvQueryGenericVisitor.h"
#include "ZdvQueryXMLWriteVisitor.h"

namespace {

// One error to a line, and an empty text when there are none. It serves as the failure message and
// as the text in which expected messages are looked for.
std::string all(const XMLReadDocument& d)
{
    std::string text;
    for (const std::string& e : d.errors())
        text += e + "\n";
    return text;
}

// Each call replaces the same file, so the text is returned and not the name. The expectations do
// not stop the test; after a failed write the text is whatever the file holds.
std::string written(ZdiQueryBase* object)
{
    const std::string file = testFile("written.xml");
    std::string error;
    EXPECT_TRUE(writeQueryXMLFile(file, object, &error)) << error;
    EXPECT_EQ(xmllintProblems(file), "") << readText(file);
    return readText(file);
}

// Goes through a real file because the reader takes a file name. The name differs from the one
// written() uses, so the two helpers can be mixed in a test.
XMLReadDocument readString(const std::string& text)
{
    const std::string file = testFile("read.xml");
    writeText(file, text);
    return readQueryXMLFile(file);
}

// The geodata objects of a walk that hold links which the model compares by address and
// the geodata format does not carry (the super type of a feature type) or carries by
// identifier (the default attribute type, the target of a role).
struct LinkCollector : ZdvGeodataGenericVisitor {
    // The three lists keep the order of the walk. That order is what lets relink pair entry i of
    // the original with entry i of the copy.
    std::vector<ZdiAttributeType*> attributeTypes;
    std::vector<ZdiFeatureType*> featureTypes;
    std::vector<ZdiRoleType*> roleTypes;

    void action_ZdiAttributeType_entry(ZdiAttributeType* t) override { attributeTypes.push_back(t); }
    void action_ZdiFeatureType_entry(ZdiFeatureType* t) override { featureTypes.push_back(t); }
    void action_ZdiRoleType_entry(ZdiRoleType* t) override { roleTypes.push_back(t); }
};

// Points the read copy's links where the original's lead, once they are checked to be
// there (their targets are compared through the text of the second write).
void relink(ZdiQueryBase* original, ZdiQueryBase* copy)
{
    // One collector for each side. The query walk passes the geodata objects it meets to the
    // collector, so a single accept covers both models.
    LinkCollector* fromLinks = new LinkCollector;
    LinkCollector* toLinks = new LinkCollector;
    ZdvQueryGenericVisitor fromWalk;
    ZdvQueryGenericVisitor toWalk;
    fromWalk.setGeodataVisitor(fromLinks);
    toWalk.setGeodataVisitor(toLinks);
    original->accept(&fromWalk);
    // accept does not reach everything at once; this call visits the objects that the walk has put
    // off. Without it the lists would lack the types that are only referred to.
    fromWalk.writeRemainingObjects();
    copy->accept(&toWalk);
    toWalk.writeRemainingObjects();
    const LinkCollector& from = *fromLinks;
    const LinkCollector& to = *toLinks;
    // The sizes have to agree before entries are paired by index. A failed ASSERT leaves relink
    // only; the calling test goes on to its comparison.
    ASSERT_EQ(from.attributeTypes.size(), to.attributeTypes.size());
    for (std::size_t i = 0; i < from.attributeTypes.size(); ++i) {
        ZdiAttributeType* link = from.attributeTypes[i]->getDefaultAttributeType();
        // The link must be there on both sides or on neither, so a lost reference is noticed
        // before the next line covers it up with the original's pointer.
        ASSERT_EQ(link == nullptr, to.attributeTypes[i]->getDefaultAttributeType() == nullptr);
        to.attributeTypes[i]->setDefaultAttributeType(link);
    }
    ASSERT_EQ(from.roleTypes.size(), to.roleTypes.size());
    // Role targets are set without a check of their own; a difference in them has to show in the
    // text comparison made before relink is called.
    for (std::size_t i = 0; i < from.roleTypes.size(); ++i)
        to.roleTypes[i]->setTargetType(from.roleTypes[i]->getTargetType());
    ASSERT_EQ(from.featureTypes.size(), to.featureTypes.size());
    for (std::size_t i = 0; i < from.featureTypes.size(); ++i) {
        // The format has no place for the super type, so a freshly read copy cannot have one. It
        // is then taken from the original for the comparison by address.
        EXPECT_EQ(to.featureTypes[i]->getSuperType(), nullptr);
        to.featureTypes[i]->setSuperType(from.featureTypes[i]->getSuperType());
    }
}

// Adds nothing to the base; it gives the parameterised tests a suite name and a parameter type.
class QueryRoundTrip : public testing::TestWithParam<QuerySample> {};

TEST_P(QueryRoundTrip, WritesReadsAndWritesTheSameAgain)
{
    const QuerySample& sample = GetParam();
    // Declared before the document, so it is destroyed after it. The copy points into the original
    // once relink has run.
    QueryModel original = sample.make();
    const std::string first = testFile(sample.name + ".xml");
    std::string error;
    ASSERT_TRUE(writeQueryXMLFile(first, original.get(), &error)) << error;
    const std::string text = readText(first);
    // rfind with position 0 matches only at the very start of the text. The top element is named
    // after the sample and takes the first number.
    EXPECT_EQ(text.rfind("<" + sample.name + " Id=\"ID1\"", 0), 0u) << text;
    EXPECT_EQ(xmllintProblems(first), "");

    XMLReadDocument document = readQueryXMLFile(first);
    EXPECT_TRUE(document.ok()) << all(document) << text;
    ZdiQueryBase* copy = document.topAs<ZdiQueryBase>();
    ASSERT_NE(copy, nullptr) << all(document);
    // The class is checked before the contents, since the copy is made from the element name
    // alone.
    EXPECT_EQ(copy->type_code(), original->type_code());

    const std::string second = testFile(sample.name + "-again.xml");
    ASSERT_TRUE(writeQueryXMLFile(second, copy, &error)) << error;
    // Equal bytes mean equal values, order and numbering. This write has to come before relink:
    // afterwards the copy refers to types of the original, which the writer would number as
    // further objects.
    EXPECT_EQ(readText(second), text);

    relink(original.get(), copy);
    // With the links now leading to the same addresses, what is left to differ are the values and
    // the structure.
    EXPECT_TRUE(copy->equalConcrete(*original)) << text;
}

// Every class but the two cached binary data classes, which are written as their bases.
std::vector<QuerySample> writtenAsThemselves()
{
    // The round trip expects the element to bear the sample's own name and the copy to have the
    // original's class code, which these two cannot meet; they have a test of their own below.
    std::vector<QuerySample> samples;
    for (const QuerySample& s : querySamples())
        if (s.code != ZdiCachedBinaryDataRequest::classCode && s.code != ZdiCachedBinaryDataResult::classCode)
            samples.push_back(s);
    return samples;
}

// The sample name becomes part of the test name, so it must be unique among the samples and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    QueryXmlEveryClass, QueryRoundTrip, testing::ValuesIn(writtenAsThemselves()),
    [](const testing::TestParamInfo<QuerySample>& info) { return info.param.name; });

TEST(QueryXmlCached, WrittenAsTheirBasesAndReadInBothForms)
{
    // One row for each cached class, with the current form produced by the writer and the earlier
    // form given as text.
    struct Case {
        std::int64_t sample;
        std::string element;     // written as
        std::int64_t readAs;     // and read back as
        std::string earlierForm; // as files of earlier builds hold it
        std::function<void(ZdiQueryBase*)> checkEarlier;
    };
    // The rows differ in what comes back. A cached request returns as a plain ZdiGeodataRequest,
    // since that is what the creator of its element makes. A cached result returns as itself,
    // because the element name "result" is mapped to ZdiCachedBinaryDataResult.
    const Case cases[] = {
        {ZdiCachedBinaryDataRequest::classCode, "ZdiGeodataRequest", ZdiGeodataRequest::classCode,
         "<ZdiCachedBinaryDataRequest Id=\"ID1\" readOnly=\"true\" refQuery=\"ID2\">\n"
         "<ZdiQuery Id=\"ID2\" extents=\"3 -1\" refWhere=\"ID-1\"/>\n"
         "</ZdiCachedBinaryDataRequest>\n",
         [](ZdiQueryBase* o) {
             // The cast also gives null for a null object, so a file that produced nothing fails
             // at the next line and not with a crash.
             auto* request = dynamic_cast<ZdiCachedBinaryDataRequest*>(o);
             ASSERT_NE(request, nullptr);
             EXPECT_TRUE(request->isReadOnly());
             ASSERT_NE(request->getQuery(), nullptr);
             // The list "3 -1" holds one extent; the -1 is the end mark and is not counted.
             EXPECT_EQ(request->getQuery()->numExtents(), 1);
         }},
        {ZdiCachedBinaryDataResult::classCode, "ZdiResult", ZdiCachedBinaryDataResult::classCode,
         "<ZdiCachedBinaryDataResult Id=\"ID1\" portionSize=\"500\" unLockKey=\"\" lastPersistentId=\"77\"\n"
         " features=\"61 - 62 \" refConflictSet=\"ID-1\">\n"
         "</ZdiCachedBinaryDataResult>\n",
         [](ZdiQueryBase* o) {
             auto* result = dynamic_cast<ZdiCachedBinaryDataResult*>(o);
             ASSERT_NE(result, nullptr);
             EXPECT_EQ(result->getPortionSize(), std::optional<int>(500));
             EXPECT_FALSE(result->getUnLockKey());
             EXPECT_EQ(result->getLastPersistentId(), std::optional<std::int64_t>(77));
             // Three entries separated by blanks give three texts, the dash being the empty one.
             // The blank at the end adds no fourth.
             EXPECT_EQ(result->getFeatures(), (std::vector<std::string>{"a", "", "b"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const QuerySample* sample = querySampleFor(c.sample);
        ASSERT_NE(sample, nullptr);
        QueryModel original = sample->make();
        const std::string text = written(original.get());
        EXPECT_EQ(text.rfind("<" + c.element + " Id=\"ID1\"", 0), 0u) << text;
        // Looks at the whole text, so neither an element nor an attribute may mention the cached
        // form.
        EXPECT_EQ(text.find("Cached"), std::string::npos) << text;

        // Read back as the base, with all the base holds; written again the same.
        XMLReadDocument document = readString(text);
        ASSERT_TRUE(document.ok()) << all(document);
        auto* copy = document.topAs<ZdiQueryBase>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->type_code(), c.readAs);
        // The second write replaces written.xml, while the first text is already held in memory.
        EXPECT_EQ(written(copy), text);

        XMLReadDocument earlier = readString(c.earlierForm);
        ASSERT_TRUE(earlier.ok()) << all(earlier);
        c.checkEarlier(earlier.topAs<ZdiQueryBase>());
    }
    // The cached result's conflict set is kept through its base.
    const std::string result = written(querySampleFor(ZdiCachedBinaryDataResult::classCode)->make().get());
    EXPECT_NE(result.find("<ZdiConflictSet Id=\"ID2\""), std::string::npos) << result;
    XMLReadDocument d = readString(result);
    // The top object is a cached result, and topAs gives it as its base; the conflict set must
    // have been bound through that base level.
    ASSERT_NE(d.topAs<ZdiResult>(), nullptr);
    EXPECT_NE(d.topAs<ZdiResult>()->getConflictSet(), nullptr);
}

// The examples of the format, to the character.
TEST(QueryXmlWriter, AnAreaOfInterestEventFlushesItsQueryAtTheEnd)
{
    // The event only refers to the query, which is a local object declared first and so outlives
    // it.
    ZdiQuery query;
    ZdiAOIUpdateEvent event(&query);
    // refAOI numbers the query as ID2 and queues it. It is written just before the end tag of the
    // top element and at the margin, because no level of the event holds it as a child. An empty
    // extent list is just the end mark -1, and a missing reference is ID-1.
    EXPECT_EQ(written(&event), "<ZdiAOIUpdateEvent Id=\"ID1\" refAOI=\"ID2\">\n"
                               "<ZdiQuery Id=\"ID2\" extents=\"-1\"\n"
                               " refSpatials=\"\" refWhere=\"ID-1\" refUserReferenceSystem=\"ID-1\">\n"
                               "</ZdiQuery>\n"
                               "</ZdiAOIUpdateEvent>\n");
}

TEST(QueryXmlWriter, ARequestNestsItsQueryAndThePredicateOneLevelPerClassLevel)
{
    // Only the request is a local object: it owns the query and the query owns its predicate, so
    // nothing here is deleted by hand.
    auto* query = new ZdiQuery(new ZdiQueryPersistentIDs({7, 8}), nullptr);
    query->addExtent(5);
    ZdiGeodataRequest request(true, query);
    // The query is a child of the request's own level, so it stands at one step of three blanks.
    // Its predicate is one step further in, at six. The numbers follow the order of the
    // references: refQuery gives ID2, refWhere then gives ID3.
    EXPECT_EQ(written(&request),
              "<ZdiGeodataRequest Id=\"ID1\" readOnly=\"true\" refQuery=\"ID2\">\n"
              "   <ZdiQuery Id=\"ID2\" extents=\"5 -1\"\n"
              " refSpatials=\"\" refWhere=\"ID3\" refUserReferenceSystem=\"ID-1\">\n"
              "      <ZdiQueryPersistentIDs Id=\"ID3\" value=\"7,8\">\n"
              "      </ZdiQueryPersistentIDs>\n"
              "   </ZdiQuery>\n"
              "</ZdiGeodataRequest>\n");
}

TEST(QueryXmlWriter, InheritedChildrenStandDeeperAndGeodataStartsAtTheMargin)
{
    // Ownership runs from the result to the set, the conflict and the attribute, so destroying the
    // result frees them all.
    auto* set = new ZdiConflictSet;
    set->addConflict(new ZdiConflict("a", 1, 2, 3, new ZdiBoolAttribute("b", nullptr, true)));
    ZdiErrorResult result(set, "feil");
    const std::string text = written(&result);
    // The set belongs to the base level. The error result raises the depth to 1 and its base to 2,
    // which makes six blanks for the set. The conflict, a child of the set's own level, comes at
    // depth 3 with nine blanks. The attribute goes to the geodata writer, which counts its own
    // depth and starts at none.
    EXPECT_NE(text.find("\n      <ZdiConflictSet Id=\"ID2\" refConflicts=\"ID3 \">\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\n         <ZdiConflict Id=\"ID3\" description=\"a\" level=\"1\" eCode=\"2\" "
                        "featureId=\"3\" featureUuid=\"00000000-0000-0000-0000-000000000000\" "
                        "refAttribute=\"ID4\">\n<ZdiBoolAttribute Id=\"ID4\""),
              std::string::npos)
        << text;

    // A local object declared before the result that points to it, so it is still there when the
    // result is destroyed.
    ZdiGeodataSet geodata(nullptr, nullptr);
    ZdiGeodataResult plain(new ZdiConflictSet, &geodata);
    const std::string flushed = written(&plain);
    // The base level writes refConflictSet before the derived level writes refGeodataSet, so the
    // conflict set is ID2 and the geodata set ID3.
    EXPECT_NE(flushed.find("refConflictSet=\"ID2\" refGeodataSet=\"ID3\">\n      <ZdiConflictSet Id=\"ID2\""),
              std::string::npos)
        << flushed;
    // The geodata set comes after the conflict set, inside the result, at the margin.
    EXPECT_NE(flushed.find("</ZdiConflictSet>\n<ZdiGeodataSet Id=\"ID3\""), std::string::npos) << flushed;
}

TEST(QueryXmlWriter, ValuesOfEveryForm)
{
    ZdiQuery query;
    query.addExtent(0);
    // Stored as 4294958285, which is 2^32 - 9011, and written in signed form as -9011. The largest
    // code, 4294967295, would be -1 in signed form and so look like the end of the list; it is the
    // one written unsigned.
    query.addExtent(static_cast<std::uint32_t>(-9011));
    query.addExtent(2147483647u);
    query.addExtent(4294967295u);
    // Below the smallest 32-bit number, so the identifier has to pass through the writer in 64
    // bits.
    ZdiNotificationID id(-9000000000ll);
    ZdiNotificationRequest request(&id, nullptr);
    ZdiQueryPersistentIDs one(std::vector<std::int64_t>{-12});
    // Only the double quote is replaced, as it would end the attribute value; the angle brackets
    // and the ampersand are expected as they are.
    ZdiTypeRegistryRequest registry("a \"b\" <c> & d", -1);
    EXPECT_NE(written(&query).find("extents=\"0 -9011 2147483647 4294967295 -1\"\n"), std::string::npos);
    const std::string ids = written(&request);
    // The request only refers to its identifier object, which therefore follows at the margin. The
    // null event gives ID-1 and no element.
    EXPECT_NE(ids.find("refNotificationID=\"ID2\" refNotificationEvent=\"ID-1\">\n"
                       "<ZdiNotificationID Id=\"ID2\" id=\"-9000000000\">"),
              std::string::npos)
        << ids;
    EXPECT_NE(written(&one).find("value=\"-12\""), std::string::npos);
    EXPECT_NE(written(&registry).find("name=\"a &quot;b&quot; <c> & d\" version=\"-1\""),
              std::string::npos);
}

TEST(QueryXmlWriter, AnObjectReferredTwiceIsWrittenOnceAndNumbersStartAgainPerPass)
{
    ZdiNotificationID id(1);
    ZdiFeatureUpdateEvent event;
    auto* set = new ZdiConflictSet;
    ZdiErrorResult result(set, "");
    ZdiNotificationRequest a(&id, &event);
    const std::string first = written(&a);
    // The table is cleared for each pass, so the second write starts at ID1 again. Numbers carried
    // over from the first pass would make the texts differ.
    EXPECT_EQ(first, written(&a));
    // The numbers follow the order in which the references are written: first the identifier, then
    // the event.
    EXPECT_NE(first.find("<ZdiNotificationID Id=\"ID2\""), std::string::npos);
    EXPECT_NE(first.find("<ZdiFeatureUpdateEvent Id=\"ID3\""), std::string::npos);
}

// Reading

TEST(QueryXmlReader, NamesMatchInAnyCaseAndThePrefixIsNotLookedAt)
{
    // The first three letters are skipped whatever they are, and the rest is compared in lower
    // case. The end tag differs from the start tag in both prefix and case and still closes the
    // element. Attribute names and the word "True" are taken in any case as well.
    XMLReadDocument d = readString(
        "<abcGEODATAREQUEST Id=\"ID1\" READONLY=\"True\" refquery=\"ID2\">\n"
        "<ZdiQuery Id=\"ID2\" extents=\"3 -1\" refWhere=\"ID-1\"/>\n"
        "</zdigeodatarequest>\n");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* request = d.topAs<ZdiGeodataRequest>();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->isReadOnly());
    ASSERT_NE(request->getQuery(), nullptr);
    EXPECT_EQ(request->getQuery()->numExtents(), 1);
    EXPECT_EQ(request->getQuery()->getWhere(), nullptr);
}

TEST(QueryXmlReader, ValuesAndListsOfEveryForm)
{
    // Blanks after a comma are allowed in the list of numbers. The list of UUIDs is split at
    // blanks, where a run of blanks or one at the end makes no empty entry. The value 9000000000
    // does not fit in 32 bits.
    XMLReadDocument d = readString(
        "<ZdiBooleanExpression Id=\"ID1\" value=\"1\" refFirst=\"ID2\" refSecond=\"ID3\">\n"
        "<ZdiQueryPersistentIDs Id=\"ID2\" value=\"12, 13,-14\"/>\n"
        "<ZdiComparison Id=\"ID3\" value=\"5\" refValue1=\"ID4\" refValue2=\"ID5\">\n"
        "<ZdiQueryPersistentID Id=\"ID4\" value=\"9000000000\"/>\n"
        "<ZdiQueryUUIDs Id=\"ID5\" value=\"a b  c \"/>\n"
        "</ZdiComparison>\n"
        "</ZdiBooleanExpression>\n");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* e = d.topAs<ZdiBooleanExpression>();
    ASSERT_NE(e, nullptr);
    // The operators are stored as numbers: 1 reads back as OR here and 5 as NE in the comparison
    // below.
    EXPECT_EQ(e->getValue(), OR);
    auto* ids = dynamic_cast<ZdiQueryPersistentIDs*>(e->getFirst());
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(ids->getValues(), (std::vector<std::int64_t>{12, 13, -14}));
    auto* c = dynamic_cast<ZdiComparison*>(e->getSecond());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getValue(), ZsQuery::NE);
    EXPECT_EQ(dynamic_cast<ZdiQueryPersistentID*>(c->getValue1())->getValue(), 9000000000ll);
    EXPECT_EQ(dynamic_cast<ZdiQueryUUIDs*>(c->getValue2())->getValues(),
              (std::vector<std::string>{"a", "b", "c"}));

    // Extents in a peer's signed form and in the unsigned form of earlier files; -1 ends
    // the list.
    XMLReadDocument extents = readString("<ZdiQuery Id=\"ID1\" extents=\"-9011 4294958285 -2147483648 "
                                         "4294967295 7 -1 8\"\n refWhere=\"ID-1\"/>");
    ASSERT_TRUE(extents.ok()) << all(extents);
    auto* q = extents.topAs<ZdiQuery>();
    ASSERT_NE(q, nullptr);
    std::vector<std::uint32_t> codes;
    for (int i = 0; i < q->numExtents(); ++i)
        codes.push_back(q->getExtent(static_cast<std::uint32_t>(i)));
    // Seven numbers stand in the text and five are kept. -9011 and 4294958285 are the same 32-bit
    // code, and -2147483648 becomes 2147483648. 4294967295 is an ordinary code although it has the
    // same bits as -1: only the written form -1 ends the list, so the 8 after it is not read.
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{4294958285u, 4294958285u, 2147483648u, 4294967295u, 7u}));

    XMLReadDocument empty = readString("<ZdiQueryPersistentIDs Id=\"ID1\" value=\"\"/>");
    // An empty value is an empty list and no error, unlike an empty entry between two commas.
    ASSERT_TRUE(empty.ok()) << all(empty);
    EXPECT_TRUE(empty.topAs<ZdiQueryPersistentIDs>()->getValues().empty());
}

TEST(QueryXmlReader, ReferencesToGeodataOfTheFileAreBoundThroughTheSharedTable)
{
    // The query element comes from one reader and the points from the other. refSpatials names
    // identifiers that the geodata reader enters only later, so the binding has to wait and then
    // find them in the common table.
    XMLReadDocument d = readString(
        "<ZdiQuery Id=\"ID1\" extents=\"-1\" refSpatials=\"ID2 ID3 \" refWhere=\"ID-1\">\n"
        "<ZdiSinglePoint Id=\"ID2\" refPosition=\"ID4\">\n"
        "   <ZdiPosition2D Id=\"ID4\" x=\"1\" y=\"2\"/>\n"
        "</ZdiSinglePoint>\n"
        "<ZdiSinglePoint Id=\"ID3\"/>\n"
        "</ZdiQuery>\n");
    ASSERT_TRUE(d.ok()) << all(d);
    auto* q = d.topAs<ZdiQuery>();
    // Both points are taken, in the order of the reference list and not merely as they were found.
    ASSERT_EQ(q->numSpatials(), 2);
    auto* point = dynamic_cast<ZdiSinglePoint*>(q->getSpatial(0));
    ASSERT_NE(point, nullptr);
    EXPECT_NE(point->getPosition(), nullptr);
    // The position is held by its point and the points by the query, so no object is left over
    // without an owner.
    EXPECT_TRUE(d.unheldObjects().empty());
}

TEST(QueryXmlReader, ACallerReadsStepByStepAndCountsTheObjectsOfBothModels)
{
    // Takes the steps of readQueryXMLFile one by one, to look at the state between reading and
    // binding.
    const std::string file = testFile("steps.xml");
    writeText(file, "<ZdiQueryShape Id=\"ID1\" refShape=\"ID2\">\n"
                    "<ZdiPosition2D Id=\"ID2\" x=\"1\" y=\"2\"/>\n"
                    "</ZdiQueryShape>\n");
    ZdvQueryXMLReadVisitor* reader = ZdvQueryXMLFactory::getQueryXMLReadVisitor(file);
    ASSERT_EQ(reader->readHelper_->openStream(), 1);
    // Cleared before the first element, so that identifiers of an earlier pass cannot be taken for
    // objects of this file.
    reader->idTable_->clearTable();
    void* top = reader->makeObject(reader->getStartOrEndTag());
    ASSERT_NE(top, nullptr);
    // The untyped pointer was made from a ZdiQueryBase pointer, so it is cast back to that type
    // first and only then to the class itself.
    auto* shape = static_cast<ZdiQueryShape*>(static_cast<ZdiQueryBase*>(top));
    // The shape is a child element: bound once the file is read.
    EXPECT_EQ(shape->getShape(), nullptr);
    reader->performMethods();
    EXPECT_NE(shape->getShape(), nullptr);
    // One object of each model: the shape operand and the position. Both are entered in the one
    // table, where the position is found under the number of its own Id.
    EXPECT_EQ(reader->numObjectsRead(), 2);
    EXPECT_EQ(reader->tableFindObj(2), static_cast<void*>(shape->getShape()));
    // The stream is closed while the helper still exists, since destroying the reader releases it.
    // The objects read are not the reader's to destroy, so the top object is deleted separately
    // and takes the position with it.
    reader->readHelper_->closeStream();
    delete reader;
    delete shape;
}

TEST(QueryXmlReader, AnElementOfNoModelMakesNothing)
{
    // The request is an abstract class of the query model with no entry among the creators, and
    // the geodata reader does not know the name either. The document then has no top object, only
    // the message.
    XMLReadDocument d = readString("<ZdiRequest Id=\"ID1\"></ZdiRequest>");
    EXPECT_FALSE(d.top());
    EXPECT_NE(all(d).find("<ZdiRequest is no element that can be read here"), std::string::npos);
}

// A file text and what reading it must lead to. An empty problem means that no error may be
// reported; otherwise the text has to occur somewhere in the errors. The check is left null where
// the message is all that matters.
struct Hostile {
    std::string name;
    std::string text;
    std::string problem;
    std::function<void(const XMLReadDocument&)> check;
};

// Found by the test library through the type's namespace. A failure then names the case and does
// not print its whole text, which for the deep file is very long.
void PrintTo(const Hostile& h, std::ostream* out)
{
    *out << h.name;
}

std::vector<Hostile> hostileFiles()
{
    // Elements nested 3000 deep, each referring to the one inside it, with all end tags in place.
    // The depth goes far past the limit of 512, so the reader must stop by counting and not by
    // running out of stack.
    std::string deep;
    for (int i = 1; i <= 3000; ++i)
        deep += "<ZdiBooleanExpression Id=\"ID" + std::to_string(i) + "\" refFirst=\"ID" +
                std::to_string(i + 1) + "\">";
    for (int i = 1; i <= 3000; ++i)
        deep += "</ZdiBooleanExpression>";
    // Some cases turn on details. With two mentions of one conflict the first is taken and the
    // second refused, so the set holds one. In "1 x -1" the bad entry is skipped and 1 is kept. In
    // the last case the registry ID7 owns ID6 by the time claimOwnedParts asks for it on behalf of
    // the operand ID3, so the operand is refused and the list ID4 loses its element type.
    return {
        {"ReferenceToAnotherClass",
         "<ZdiQuery Id=\"ID1\" refWhere=\"ID2\" refSpatials=\"ID3 \">"
         "<ZdiConflict Id=\"ID2\"/><ZdiConflictSet Id=\"ID3\"/></ZdiQuery>",
         "refWhere of a ZdiQuery: ID2 is a ZdiConflict, not a ZdiPredicate",
         [](const XMLReadDocument& d) {
             // Both targets exist but are of the wrong class, so the references stay unbound. The
             // two objects were made all the same and have to reach the caller, who would
             // otherwise never be able to free them.
             auto* q = d.topAs<ZdiQuery>();
             EXPECT_EQ(q->getWhere(), nullptr);
             EXPECT_EQ(q->numSpatials(), 0);
             // What nothing took is handed out with the document.
             EXPECT_EQ(d.unheldObjects().size(), 2u);
         }},
        {"TwoOwnersOfOneQuery",
         "<ZdiConflictSet Id=\"ID1\" refConflicts=\"ID2 ID2 \"><ZdiConflict Id=\"ID2\"/></ZdiConflictSet>",
         "ID2 has an owner already",
         [](const XMLReadDocument& d) { EXPECT_EQ(d.topAs<ZdiConflictSet>()->numConflicts(), 1); }},
        {"OwnsItself", "<ZdiBooleanExpression Id=\"ID1\" refFirst=\"ID1\"/>", "is the object itself",
         nullptr},
        {"OwnershipCycle",
         "<ZdiQuery Id=\"ID1\"><ZdiBooleanExpression Id=\"ID2\" refFirst=\"ID3\"/>"
         "<ZdiBooleanExpression Id=\"ID3\" refFirst=\"ID2\"/></ZdiQuery>",
         "holds, directly or through others, the object that would hold it", nullptr},
        {"TheTopObjectHeldFromInside",
         "<ZdiQuery Id=\"ID1\"><ZdiGeodataRequest Id=\"ID2\" refQuery=\"ID1\"/></ZdiQuery>",
         "is the object that the reader hands out", nullptr},
        {"DeepNesting", deep, "elements nest deeper than 512 levels", nullptr},
        {"EntitiesAreNotExpanded",
         "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
         "<ZdiErrorResult Id=\"ID1\" errorMsg=\"&e;\"/>",
         "document type declaration",
         [](const XMLReadDocument& d) { EXPECT_EQ(d.topAs<ZdiErrorResult>()->getErrorMsg(), "&e;"); }},
        {"UnknownAttributeValueIsSkipped",
         "<ZdiUserReferenceSystem Id=\"ID1\" colour=\"coordsys=&quot;1&quot;\" coordsys=\"25833\"/>",
         "a ZdiUserReferenceSystem has no attribute colour",
         [](const XMLReadDocument& d) {
             // The value of the unknown attribute itself looks like coordsys="1". Reading 25833
             // shows that the value was skipped as a whole and not searched for attributes.
             EXPECT_EQ(d.topAs<ZdiUserReferenceSystem>()->getCoordsys(), 25833);
         }},
        {"MalformedValues",
         "<ZdiQuery Id=\"ID1\" extents=\"1 x -1\"><ZdiQueryPersistentIDs Id=\"ID2\" value=\"1,,z,4\"/>"
         "</ZdiQuery>",
         "\"x\" is no extent code",
         [](const XMLReadDocument& d) { EXPECT_EQ(d.topAs<ZdiQuery>()->numExtents(), 1); }},
        {"BadUuid", "<ZdiConflict Id=\"ID1\" featureUuid=\"no\" level=\"3\"/>", "\"no\" is not a UUID",
         [](const XMLReadDocument& d) { EXPECT_EQ(d.topAs<ZdiConflict>()->getLevel(), 3); }},
        {"Truncated", "<ZdiQuery Id=\"ID1\" extents=\"1", "unexpected end of the file", nullptr},
        {"BrokenReference", "<ZdiResultX/><ZdiShapeRequest Id=\"ID1\" refQuery=\"ID7\"/>",
         "<ZdiResultX/> is no element", nullptr},
        {"AReferenceToNothing", "<ZdiShapeRequest Id=\"ID1\" refQuery=\"ID7\"/>",
         "refQuery of a ZdiShapeRequest: ID7 names no element of the file",
         [](const XMLReadDocument& d) { EXPECT_EQ(d.topAs<ZdiShapeRequest>()->getQuery(), nullptr); }},
        {"AnOperandOwnsTheMemberTypesOnce",
         "<ZdiQueryAttributeType Id=\"ID1\" refAttributeType=\"ID2\">\n"
         "<ZdiStructAttributeType Id=\"ID2\" refAttributeTypes=\"ID3 ID3 \"/>\n"
         "<ZdiStringAttributeType Id=\"ID3\"/>\n"
         "</ZdiQueryAttributeType>",
         "",
         [](const XMLReadDocument& d) {
             // The struct names ID3 twice. ownedParts lists the pair twice and claimOwnedParts
             // commits it once, so both members stay, the string type has one owner and no error
             // is reported.
             auto* type = dynamic_cast<ZdiStructAttributeType*>(
                 d.topAs<ZdiQueryAttributeType>()->getAttributeType());
             ASSERT_NE(type, nullptr);
             EXPECT_EQ(type->numAttributeTypes(), 2);
             EXPECT_TRUE(d.unheldObjects().empty());
         }},
        {"AnOperandDoesNotTakeWhatOthersOwn",
         "<ZdiConflictSet Id=\"ID1\" refConflicts=\"ID2 \">\n"
         "<ZdiConflict Id=\"ID2\" refAttribute=\"ID5\"/>\n"
         "<ZdiQueryAttributeType Id=\"ID3\" refAttributeType=\"ID4\"/>\n"
         "<ZdiListAttributeType Id=\"ID4\" refSingleAttributeType=\"ID6\"/>\n"
         "<ZdiStringAttribute Id=\"ID5\" refAttributeType=\"ID6\"/>\n"
         "<ZdiStringAttributeType Id=\"ID6\"/>\n"
         "<ZdiAttributeTypeRegistry Id=\"ID7\" refAttributeTypes=\"ID6 \"/>\n"
         "</ZdiConflictSet>",
         "an element or member type of the attribute type of a query operand has an owner already",
         nullptr},
    };
}

class QueryXmlHostile : public testing::TestWithParam<Hostile> {};

TEST_P(QueryXmlHostile, IsReadWithoutHarmAndReported)
{
    const Hostile& h = GetParam();
    XMLReadDocument d = readString(h.text);
    // The problem is looked for within all messages, so a case may cause others beside the one it
    // names.
    if (h.problem.empty())
        EXPECT_TRUE(d.ok()) << all(d);
    else
        EXPECT_NE(all(d).find(h.problem), std::string::npos) << all(d);
    if (h.check) {
        // Asserted first because the checks use the top object without looking at it. Cases
        // without a check may end with no top object at all.
        ASSERT_TRUE(d.top()) << all(d);
        h.check(d);
    }
}

// The case name becomes part of the test name, so it has to be unique in the table and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Files, QueryXmlHostile, testing::ValuesIn(hostileFiles()),
                         [](const testing::TestParamInfo<Hostile>& info) { return info.param.name; });

// The factory

TEST(QueryXmlFactory, OneVisitorPerNameUntilItIsDestroyedAndTheFilesGeodataVisitorGoesWithIt)
{
    // Used for a reader and a writer at the same time; the two are registered apart, so the name
    // alone does not make them collide.
    const std::string name = testFile("factory.xml");
    ZdvQueryXMLReadVisitor* reader = ZdvQueryXMLFactory::getQueryXMLReadVisitor(name);
    EXPECT_EQ(ZdvQueryXMLFactory::getQueryXMLReadVisitor(name), reader);
    EXPECT_NE(ZdvQueryXMLFactory::getQueryXMLReadVisitor(name + "X"), reader);
    // The line before has made this visitor as a side effect. Asking again gives the same one, and
    // deleting it takes it out of the registry.
    delete ZdvQueryXMLFactory::getQueryXMLReadVisitor(name + "X");
    ZdvQueryXMLWriteVisitor* writer = ZdvQueryXMLFactory::getQueryXMLWriteVisitor(name);
    ZdvGeodataXMLReadVisitor* geodata = ZdvGeodataXMLFactory::getGeodataXMLReadVisitor(name);
    // The geodata reader must use the very same table and helper: references across the models are
    // found in the one, and both readers move along the same stream in the other.
    EXPECT_EQ(geodata->idTable, reader->idTable_);
    EXPECT_EQ(geodata->helper, reader->readHelper_);
    // Any address will do as a mark in the table. If the table outlived its reader, the count of
    // the fresh reader below would not be 0.
    reader->idTable_->insertObj(4, reader);
    delete reader;
    // The writer of the name stays; the reader and the geodata reader are new.
    EXPECT_EQ(ZdvQueryXMLFactory::getQueryXMLWriteVisitor(name), writer);
    // The old entry went with the destroyed reader, so this call makes a new one and does not
    // return the dead pointer.
    ZdvQueryXMLReadVisitor* fresh = ZdvQueryXMLFactory::getQueryXMLReadVisitor(name);
    EXPECT_EQ(fresh->numObjectsRead(), 0);
    delete fresh;
    delete writer;
}

TEST(QueryXmlFactory, VisitorsForAHelperShareItWithTheirGeodataVisitors)
{
    const std::string name = testFile("helper.xml");
    // A local object of the test: the visitors work with it but the test keeps it, and closes it
    // itself.
    FileWriteHelper helper(name);
    ZdvQueryXMLWriteVisitor* writer = ZdvQueryXMLFactory::getQueryXMLWriteVisitor(&helper);
    EXPECT_EQ(ZdvQueryXMLFactory::getQueryXMLWriteVisitor(&helper), writer);
    EXPECT_EQ(writer->getFileName(), "xml.out");
    ASSERT_EQ(helper.openStream(), 1);
    ZdiConflict conflict("c", 0, 0, 0, new ZdiStringAttribute("s", nullptr, "v"));
    // Has to be set before accept: the writer flushes its queue before the end tag of the top
    // element and needs to know which object that is.
    writer->topObject_ = &conflict;
    conflict.accept(writer);
    helper.closeStream();
    // The name is passed along, but the visitor was asked for by helper. The stream is closed
    // before this, and the writer is not used again after it.
    ZdvQueryXMLFactory::unregisterQueryXMLWriteVisitor("xml.out", &helper);
    const std::string text = readText(name);
    EXPECT_NE(text.find("<ZdiStringAttribute Id=\"ID2\""), std::string::npos) << text;

    // Reads the file just written, again through a helper of the test's own, so the text has to be
    // complete on disk by now.
    FileReadHelper input(name);
    ZdvQueryXMLReadVisitor* reader = ZdvQueryXMLFactory::getQueryXMLReadVisitor(&input);
    ASSERT_EQ(input.openStream(), 1);
    reader->idTable_->clearTable();
    auto* read = static_cast<ZdiQueryBase*>(reader->makeObject(reader->getStartOrEndTag()));
    reader->performMethods();
    ASSERT_NE(read, nullptr);
    // Compared directly, without relink: the attribute was made with a null type, so there are no
    // links that the format would lose.
    EXPECT_TRUE(read->equalConcrete(conflict));
    EXPECT_TRUE(reader->errors().empty());
    input.closeStream();
    ZdvQueryXMLFactory::unregisterQueryXMLReadVisitor("xml.out", &input);
    // The object outlives its reader, which never destroys what it has read; the caller frees it.
    delete read;
}

TEST(QueryXmlFactory, AStreamThatCannotBeOpenedWritesAndReadsNothing)
{
    std::string error;
    ZdiQuery query;
    // The folder does not exist, so the file cannot be made. The result has to be false and the
    // reason has to reach the caller's string.
    EXPECT_FALSE(writeQueryXMLFile(testFile("no/such/folder.xml"), &query, &error));
    EXPECT_FALSE(error.empty());
    // A missing file still gives a document, one without a top object and with the reason among
    // its errors, so callers need no separate test for existence.
    XMLReadDocument d = readQueryXMLFile(testFile("absent.xml"));
    EXPECT_FALSE(d.top());
    EXPECT_NE(all(d).find("cannot be opened"), std::string::npos);
}

} // namespace
