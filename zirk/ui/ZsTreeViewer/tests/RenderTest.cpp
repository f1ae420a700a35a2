// The renderers of the server-dialogue and archive models, compared item by
// item with the trees they must build.
#include <gtest/gtest.h>

#include <QtWidgets/QTreeWidget>

#include <memory>

#include "TreeDump.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaAreaOfInterest.h"
#include "ZdaPortal.h"
#include "ZdaReferenceSystem.h"
#include "ZdaTypeCatalog.h"
#include "ZdiActionSequence.h"
#include "ZdiAttribute.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiPrimitiveAttributeType.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiTransaction.h"
#include "ZsTreeViewer.h"

using ztvtest::dump;
using ztvtest::Lines;

namespace {

// Builds n identical actions, so that a test on the list's length can expect the same text for
// each child.
std::unique_ptr<ZdiActionSequence> executeActions(int n)
{
    auto sequence = std::make_unique<ZdiActionSequence>();
    for (int i = 0; i < n; ++i)
        sequence->addAction(new ZdiExecuteAction(false, nullptr, "Commit"));
    return sequence;
}

} // namespace

// Checks both sides of the limit. 250 actions give 250 children; 251 and 300 both give 251, namely
// 250 actions and the closing notice, so the child count alone does not tell how many actions
// there were.
TEST(RenderActions, AtMost250ActionsAreShown)
{
    struct Case {
        int actions;
        int children;
        bool truncated;
    };
    for (const Case c : {Case{250, 250, false}, Case{251, 251, true}, Case{300, 251, true}}) {
        QTreeWidget tree;
        auto sequence = executeActions(c.actions);
        Show(sequence.get(), tree, nullptr);
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        const QTreeWidgetItem* head = tree.topLevelItem(0);
        // The heading carries the full count even when the list is cut: 300 actions give
        // "ZdiActionSequence (300)".
        EXPECT_EQ(head->text(0).toStdString(), "ZdiActionSequence (" + std::to_string(c.actions) + ")");
        // An assert, not an expectation: child() returns null for an index out of range, and the
        // lines below dereference its result.
        ASSERT_EQ(head->childCount(), c.children) << c.actions;
        EXPECT_EQ(head->child(0)->text(0).toStdString(), "ExecuteAction, command : Commit");
        // At exactly 250 the last child is still an ordinary action; from 251 on it is the notice,
        // which repeats the full count.
        const std::string last = head->child(c.children - 1)->text(0).toStdString();
        if (c.truncated)
            EXPECT_EQ(last, "To many actions (" + std::to_string(c.actions) + "), list truncated here at 250!");
        else
            EXPECT_EQ(last, "ExecuteAction, command : Commit");
    }
}

TEST(RenderActions, EachKindOfAction)
{
    // The feature and the type live on the stack and are each used by two actions. They are
    // declared before the sequence, so they are destroyed after it and its pointers stay valid for
    // its whole life.
    ZdiFeature feature;
    feature.setPersistentID(7);
    ZdiFeatureType featureType("Bygning", "", false, 0);
    featureType.setPersistentID(12);
    ZdiActionSequence sequence;
    auto* create = new ZdiCreate(false, nullptr);
    create->addFeature(&feature);
    sequence.addAction(create);
    // Within a selection set the feature shows as its bare persistent ID, 7, whereas the create
    // action shows the full feature item.
    auto* featureSet = new ZdiFeatureSet();
    featureSet->addFeature(&feature);
    sequence.addAction(new ZdiErase(false, nullptr, featureSet));
    // An erase action may lack its selection set; the renderer then adds "No selectionSet" in its
    // place.
    sequence.addAction(new ZdiErase(false, nullptr, nullptr));
    auto* eraseType = new ZdiEraseType(false, nullptr);
    eraseType->addType(&featureType);
    sequence.addAction(eraseType);
    auto* createType = new ZdiCreateType(false, nullptr);
    createType->addType(&featureType);
    sequence.addAction(createType);
    // Unlock stands for the kinds without a renderer of their own: one item names the kind, ends
    // in a blank and has no children.
    auto* unlock = new ZdiUnlock(false, nullptr, 5);
    sequence.addAction(unlock);

    QTreeWidget tree;
    Show(&sequence, tree, nullptr);
    // The feature has no type, so the name before its ID is empty, which leaves two blanks after
    // the colon, and type_pid is 0. The same type gives "Bygning <12>" under CreateType but only
    // the unhandled message under EraseType.
    const Lines expected = {
        "ZdiActionSequence (6)",
        "  CreateAction (1)",
        "    Feature name :  <7  00000000-0000-0000-0000-000000000000>, type_pid <0>",
        "  EraseAction",
        "    SelectionSet FeatureSet",
        "      7",
        "  EraseAction",
        "    No selectionSet",
        "  EraseType Action (1)",
        "    Unhandled Action (FeatureType)",
        "  CreateType Action (1)",
        "    Bygning <12>",
        "  Unknown Action : Unlock ",
    };
    EXPECT_EQ(dump(tree), expected);
}

// The wording depends on the count. No transactions add nothing, not even a heading; a single one
// has neither a number nor a blank after "name:"; from several on, each is numbered from 0 and has
// the blank.
TEST(RenderTransactions, NumberingFollowsTheCount)
{
    struct Case {
        int count;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {"ComplexTransaction (1)", "  SingleTransaction name:A0"}},
        {3,
         {"ComplexTransaction (3)", "  0.SingleTransaction name: A0", "  1.SingleTransaction name: A1",
          "  2.SingleTransaction name: A2"}},
    };
    for (const Case& c : cases) {
        // The vector owns the transactions and the complex one gets raw pointers. Growth of the
        // vector moves the unique_ptrs but not the objects they point to, and as singles is
        // declared first, it is destroyed last.
        std::vector<std::unique_ptr<ZdiSingleTransaction>> singles;
        ZdiComplexTransaction transaction;
        for (int i = 0; i < c.count; ++i) {
            singles.push_back(std::make_unique<ZdiSingleTransaction>());
            singles.back()->setArchiveName("A" + std::to_string(i));
            transaction.addSingleTransaction(singles.back().get());
        }
        QTreeWidget tree;
        Show(&transaction, tree, nullptr);
        EXPECT_EQ(dump(tree), c.expected) << c.count;
    }
}

TEST(RenderResults, ErrorResultCarriesItsConflictsBelowTheMessage)
{
    auto* conflicts = new ZdiConflictSet();
    // The three-argument form sets level 20 and ecode 3. The second conflict leaves the ecode out
    // and shows 0.
    conflicts->addConflict(new ZdiConflict("Feil", 20, 3));
    auto* conflict = new ZdiConflict("Med attributt", 2);
    // An attribute on a conflict becomes a child item, in the same format that list attributes
    // use.
    conflict->setAttribute(new ZdiIntegerAttribute("N", nullptr, 4));
    conflicts->addConflict(conflict);
    ZdiErrorResult result(conflicts, "Noe gikk galt");
    QTreeWidget tree;
    // The cast hides the concrete class, so the renderer has to find "ErrorResult" at run time.
    Show(static_cast<ZdiResult*>(&result), tree, nullptr);
    // The renderer adds the full stop after the message. The conflict set hangs below the message
    // item, not beside it.
    const Lines expected = {
        "ZdiResult = ErrorResult",
        "  ErrorResult : Noe gikk galt.",
        "    ConflictSet",
        "      Conflict, Feil, fid:0, level:20, ecode:3",
        "      Conflict, Med attributt, fid:0, level:2, ecode:0",
        "        IntegerAttribute name : N, typename : (no type), ZOZOname : , type_pid <0>, Value : 4",
    };
    EXPECT_EQ(dump(tree), expected);
}

TEST(RenderQueries, PredicatesPrimitivesAndRequests)
{
    ZdiFeatureType source("Veg", "", false, 0);
    source.setPersistentID(3);
    auto* query = new ZdiQuery();
    // Extents get an item and a count of their own; the number in "Query (0)" is that of the
    // spatials, and this query has none.
    query->addExtent(4);
    auto* attributeType = new ZdiIntegerAttributeType("LENGDE", "LENGDE", "", false, 0, 1, nullptr);
    // Each comparison takes a different path. The first has an operator made from 7, which shows
    // as empty text, and a null second operand, for which no Value2 item appears. The second has
    // the operator "ge", a null feature type shown as "*", and an accessor operand, which the
    // primitive renderer reports as unsupported.
    auto* where = new ZdiBooleanExpression(
        AND, new ZdiComparison(static_cast<ZsQuery::comparision>(7), new ZdiQueryPersistentID(9), nullptr),
        new ZdiComparison(ZsQuery::GE, new ZdiQueryAttributeType(nullptr, attributeType), new ZdiAccessor()));
    query->setWhere(where);
    query->setUserReferenceSystem(new ZdiUserReferenceSystem(23));
    ZdiGeodataRequest request(true, query);
    ZdiTypeRegistryRequest registryRequest("SOSI", 4);

    QTreeWidget tree;
    // All three calls use the same tree with a null parent, so their items follow each other at
    // the top level in the order of the calls.
    Show(static_cast<ZdiRequest*>(&request), tree, nullptr);
    Show(static_cast<ZdiRequest*>(&registryRequest), tree, nullptr);
    // The cast picks the overload: a bare nullptr converts equally well to every object pointer
    // that Show takes, so the call would be ambiguous.
    Show(static_cast<const ZdiQuery*>(nullptr), tree, nullptr);
    const Lines expected = {
        "ZdiRequest = GeodataRequest",
        "  Query (0)",
        "    Extents (1)",
        "      4",
        "    BooleanExpression, value: and",
        "      First",
        "        Comparison, value: ",
        "          Value1",
        "            QueryPersistentID, value: 9",
        "      Second",
        "        Comparison, value: ge",
        "          Value1",
        "            QueryAttributeType *, LENGDE",
        "          Value2",
        "            Unsupported primitive in treeviewer!",
        "    UserReferenceSystem coordsys = 23 ",
        "ZdiRequest = TypeRegistryRequest",
        "  Name : SOSI",
        "  Version : 4",
        "No Query",
    };
    EXPECT_EQ(dump(tree), expected);
}

// With a feature type and a null attribute type, the where part is one item made of the feature
// type's name and ID, directly under the query. As a comparison operand the same class shows as
// "QueryAttributeType" with both parts.
TEST(RenderQueries, AnAttributeTypeAsWherePredicateIsAnAccessor)
{
    auto* source = new ZdiFeatureType("Veg", "", false, 0);
    source->setPersistentID(3);
    ZdiQuery query;
    query.setWhere(new ZdiQueryAttributeType(source, nullptr));
    QTreeWidget tree;
    Show(&query, tree, nullptr);
    EXPECT_EQ(dump(tree), (Lines{"Query (0)", "  Veg <3>"}));
}

TEST(RenderAttributes, ValuesAndLockKeys)
{
    struct Case {
        ZdiSingleAttribute* attribute;
        std::string expected;
    };
    // Common part of the attribute texts for an attribute without a type; named puts the
    // attribute's name in place of %N and the class name in front.
    const std::string head = " name : %N, typename : (no type), ZOZOname : , type_pid <0>";
    auto named = [&](const std::string& cls, const std::string& name) {
        std::string h = head;
        h.replace(h.find("%N"), 2, name);
        return cls + h;
    };
    // The remarks depend on name and value together: -1 and -5 are explained for "UnLockKey",
    // while 17 under that name and -1 under "Annen" stay plain. Dates and times are split by
    // digits and lose leading zeros: 20240305 becomes 2024-3-5, and 71505 becomes 7:15:5. Bool and
    // time values follow "=", most others a colon.
    const std::vector<Case> cases = {
        {new ZdiIntegerAttribute("UnLockKey", nullptr, -1), named("IntegerAttribute", "UnLockKey") + ", Value : -1 (Readonly)"},
        {new ZdiIntegerAttribute("UnLockKey", nullptr, -5),
         named("IntegerAttribute", "UnLockKey") + ", Value : -5 (Already locked)"},
        {new ZdiIntegerAttribute("UnLockKey", nullptr, 17), named("IntegerAttribute", "UnLockKey") + ", Value : 17"},
        {new ZdiIntegerAttribute("Annen", nullptr, -1), named("IntegerAttribute", "Annen") + ", Value : -1"},
        {new ZdiRealAttribute("R", nullptr, 2.345), named("RealAttribute", "R") + ", Value : 2.35"},
        {new ZdiDateAttribute("D", nullptr, 20240305), named("DateAttribute", "D") + ", Value : 2024-3-5"},
        {new ZdiTimeAttribute("T", nullptr, 71505), named("TimeAttribute", "T") + ", Value = 7:15:5"},
        {new ZdiBoolAttribute("B", nullptr, true), named("BoolAttribute", "B") + ", Value = true"},
        {new ZdiStringAttribute("S", nullptr, "tekst"), named("StringAttribute", "S") + ", Value : tekst"},
        {new ZdiCodeListAttribute("C", nullptr, "kode"), named("CodeListAttribute", "C") + ", CodeValue : kode"},
        {new ZdiInteger64Attribute("I", nullptr, 1234567890123LL),
         named("Integer64Attribute", "I") + ", Value : 1234567890123"},
        {new ZdiWStringAttribute("W", nullptr, "w"), named("WStringAttribute", "W") + ", No Value, unknown object type"},
    };
    // One list holds all cases, so the test also checks that the attributes keep the order in
    // which they were added.
    ZdiListAttribute list("L", nullptr);
    for (const Case& c : cases)
        list.addAttribute(c.attribute);
    QTreeWidget tree;
    Show(&list, tree, nullptr);
    // The list takes two levels, a plain heading and the list's own attribute text with the count,
    // here 12. The cases therefore start at the third level, with four blanks.
    Lines expected = {"ListAttribute", "  " + named("ListAttribute", "L") + " (" + std::to_string(cases.size()) + ")"};
    for (const Case& c : cases)
        expected.push_back("    " + c.expected);
    EXPECT_EQ(dump(tree), expected);
}

TEST(RenderAttributes, StructsNestAndTypesAreNamed)
{
    // The type's name is kept in the suite's character set and shown as Unicode.
    ZdiIntegerAttributeType type("H\xD8YDE", "H\xD8YDE", "", false, 0, 1, nullptr);
    // Shows up as type_pid 44 in the expected text. The attributes without a type show "(no type)"
    // and 0 instead.
    type.setPersistentID(44);
    // Here a struct inside a struct is rendered in full, one level per struct, unlike the
    // attributes of a position, where it gives an error item.
    auto* inner = new ZdiStructAttribute("Indre", nullptr);
    inner->addAttribute(new ZdiIntegerAttribute("H", &type, 5));
    auto* outer = new ZdiStructAttribute("Ytre", nullptr);
    outer->addAttribute(inner);
    ZdiListAttribute list("L", nullptr);
    list.addAttribute(outer);
    QTreeWidget tree;
    Show(&list, tree, nullptr);
    // The attribute's own name "H" and the type's name are separate fields of the text. The
    // expected strings hold the converted letter, so a missed conversion fails the comparison.
    const Lines expected = {
        "ListAttribute",
        "  ListAttribute name : L, typename : (no type), ZOZOname : , type_pid <0> (1)",
        "    StructAttribute name : Ytre, typename : (no type), ZOZOname : , type_pid <0>",
        "      StructAttribute name : Indre, typename : (no type), ZOZOname : , type_pid <0>",
        "        IntegerAttribute name : H, typename : HØYDE, ZOZOname : HØYDE, type_pid <44>, Value : 5",
    };
    EXPECT_EQ(dump(tree), expected);
}

TEST(RenderGeodata, SetWithFeaturesNestedSetsAndReferenceSystem)
{
    // The (2) in the heading counts the composites, the feature and the nested set. The set's
    // attribute and reference system come first and are not counted.
    auto* set = new ZdiGeodataSet(nullptr, new ZdiCoordinateReferenceSystem(23));
    set->addAttribute(new ZdiStringAttribute("Navn", nullptr, "Uttrekk"));
    ZdiFeatureType type("Bygning", "", false, 0);
    type.setPersistentID(12);
    auto* feature = new ZdiFeature(&type);
    feature->setPersistentID(100);
    feature->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, -1));
    auto* point = new ZdiSinglePoint(nullptr, nullptr, new ZdiPosition2D(1.25, 2.5));
    point->setPersistentID(101);
    // Ties the point to the feature: the {100} at the end of the point's head is the feature's
    // persistent ID.
    feature->addSpatial(point);
    set->addComposite(feature);
    set->addComposite(new ZdiGeodataSet());
    // Takes ownership only now, after the type is declared. Locals are destroyed in reverse order,
    // so the set and its feature go first, while the type they point to still exists.
    std::unique_ptr<ZdiGeodataSet> owner(set);

    QTreeWidget tree;
    Show(set, tree, nullptr);
    // The coordinate 1.25 is an exact tie at one decimal and shows as 1.2. The nested empty set
    // still gets its heading, with count 0.
    const Lines expected = {
        "ZdiGeodataSet (2)",
        "  StringAttribute name : Navn, typename : (no type), ZOZOname : , type_pid <0>, Value : Uttrekk",
        "  CoordinateReferenceSystem :23",
        "  Feature name : Bygning <100  00000000-0000-0000-0000-000000000000>, type_pid <12>",
        "    IntegerAttribute name : UnLockKey, typename : (no type), ZOZOname : , type_pid <0>, Value : -1 (Readonly)",
        "    SinglePoint <101  00000000-0000-0000-0000-000000000000>  (No typereg reference!) {100}",
        "      Position2D : 1.2, 2.5",
        "      MetaObjects(0)",
        "  ZdiGeodataSet (0)",
    };
    EXPECT_EQ(dump(tree), expected);
}

// Feature a reaches itself in two ways, through b and through its own composition. Under
// "Aggregations" b appears without its aggregation back to a; under "Compositions" a appears once
// more with no children, which ends the loop.
TEST(RenderGeodata, AggregationsAreShownOneLevelDeepAndCompositionLoopsEnd)
{
    ZdiFeature a;
    a.setPersistentID(1);
    ZdiFeature b;
    b.setPersistentID(2);
    a.addAggregation(&b);
    b.addAggregation(&a);
    a.addComposition(&a); // a loop through compositions
    ZdiActionSequence sequence;
    auto* create = new ZdiCreate(false, nullptr);
    create->addFeature(&a);
    sequence.addAction(create);
    QTreeWidget tree;
    Show(&sequence, tree, nullptr);
    const std::string uuid = "00000000-0000-0000-0000-000000000000";
    const Lines expected = {
        "ZdiActionSequence (1)",
        "  CreateAction (1)",
        "    Feature name :  <1  " + uuid + ">, type_pid <0>",
        "      Aggregations(1)",
        "        Feature name :  <2  " + uuid + ">, type_pid <0>",
        "      Compositions(1)",
        "        Feature name :  <1  " + uuid + ">, type_pid <0>",
    };
    EXPECT_EQ(dump(tree), expected);
}

TEST(RenderArchive, PrivateArchiveWithPortalsAreaAndSystems)
{
    // An archive with nothing but a resolution shows the heading and four fixed items, and no item
    // for the parts that are absent. The resolution has two decimals and a trailing blank.
    ZdaPrivateArchive bare;
    bare.setResolution(0.5);
    QTreeWidget plain;
    Show(&bare, plain, nullptr);
    EXPECT_EQ(dump(plain), (Lines{"PrivateArchive", "  isBoundaryDefined: false", "  isTypeCatalogDefined: false",
                                  "  isMadeAvailable: false", "  getResolution: 0.50 "}));

    ZdaPrivateArchive archive;
    archive.setBoundaryDefined(true);
    archive.setTypeCatalog(new ZdaTypeCatalog());
    auto* portal = new ZdaPortal(false, false, "P", "Portalen", true);
    portal->addPermission(new ZdaAccessCode(false, false, "les", std::make_unique<ZdaAccessMode>(false, false, 0)));
    portal->addPermission(new ZdaAccessCode(false, false, "slettet", nullptr));
    portal->addPermission(new ZdaAccessCode(false, false, "skriv", nullptr));
    // Index 1 is "slettet", the second permission added, so "les" and "skriv" remain and the
    // removed code must not show up between them.
    portal->removePermission(1, false);
    archive.addPortal(portal);
    auto* area = new ZdaComposedAreaOfInterest(false, false, "Alle");
    area->addAreaOfInterest(new ZdaSingleAreaOfInterest(false, false, "Nord", new ZdiQuery()));
    // The hex escape ends at "r" because that is not a hex digit; a following letter from a to f
    // would become part of the escape.
    area->addAreaOfInterest(new ZdaSingleAreaOfInterest(false, false, "S\xF8r", nullptr));
    archive.setAreaOfInterest(area);
    archive.addOptionalClientReferenceSystem(new ZdaOptionalClientReferenceSystem());
    QTreeWidget tree;
    Show(&archive, tree, nullptr);
    const Lines lines = dump(tree);
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[1], "  isBoundaryDefined: true");
    // Only the start of the text is compared, as the test gives the catalog no name of its own.
    EXPECT_EQ(lines[5].rfind("  TypeCatalog, name:", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6], "  Portal, name: P, description:Portalen");
    EXPECT_EQ(lines[7], "    AccessCode, code: les");
    EXPECT_EQ(lines[8], "      AccessMode, mode: 0");
    // The mode is a child of its access code. "skriv" was made with a null mode and has no such
    // child, so the next line is already the area.
    EXPECT_EQ(lines[9], "    AccessCode, code: skriv");
    EXPECT_EQ(lines[10], "  ComposedAreaOfInterest, name: Alle");
    EXPECT_EQ(lines[11], "    SingleAreaOfInterest, name: Nord");
    EXPECT_EQ(lines[12], "      Query (0)");
    EXPECT_EQ(lines[13], "    SingleAreaOfInterest, name: Sør");
    // Taken from the end, so the check does not depend on how many items the area without a query
    // adds before it.
    EXPECT_EQ(lines.back().rfind("  OptionalClientReferenceSystem, coordsys: ", 0), 0u) << lines.back();
}
