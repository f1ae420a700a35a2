// The message of every model class: each of the 152 serializable classes gives a message
// of its own type (the class name without its prefix), whatever base class it is held
// through; and the fields that the mapping fills, for the cases that matter on the wire.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include <ProtozirkDefinition.pb.h>

#include "ArchiveMetadata.h"
#include "MessageWriter.h"
#include "ModelClassLists.h"
#include "StreamTestSupport.h"
#include "ZAdmUser.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiActionSequence.h"
#include "ZdiArc.h"
#include "ZdiAttributeType.h"
#include "ZdiConflict.h"
#include "ZdiConstraintTree.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiFeatureTypeGroup.h"
#include "ZdiGeodataSet.h"
#include "ZdiNotificationEvent.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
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
#include "ZdiSpatialPropertyType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiTopology.h"
#include "ZdiTypeRegistry.h"

namespace pz = protozirk;
using namespace streamtest;

namespace {

using Message = std::unique_ptr<google::protobuf::Message>;

// write_any hands over a message that the caller must delete, and the unique_ptr takes it at once.
// T is the static type of the pointer; tests name it explicitly to pass an object through a base
// class.
template <class T>
Message messageOf(T* object, int version = 5, bool keepMeta = true)
{
    return Message(MessageWriter::write_any(object, version, keepMeta));
}

// The message filled for an object, read back as the message type M.
template <class M, class T>
M mapped(T* object, int version = 5, bool keepMeta = true)
{
    Message message = messageOf(object, version, keepMeta);
    // This check comes first because CopyFrom on a message of a different type is a fatal error in
    // protobuf. The names printed here then tell which type arrived.
    EXPECT_EQ(message->GetTypeName(), M().GetTypeName());
    M result;
    result.CopyFrom(*message);
    return result;
}

// Gives the bytes of the message alone as hex, without the record framing that InterfaceTest sees
// around them.
template <class T>
std::string wire(T* object, int version = 5, bool keepMeta = true)
{
    return toHex(messageOf(object, version, keepMeta)->SerializeAsString());
}

// Drops the first three characters, so "ZdiFeature" becomes "protozirk.Feature". A shorter name
// would make the pointer run past its end.
std::string nameWithoutPrefix(const char* className)
{
    return std::string("protozirk.") + (className + 3);
}

// The text is 8-bit, with \xE5 as one byte. Two tests compare it in full, one for geodata objects
// and one for archive objects, so both mappings must use the same wording.
const std::string upgradeText =
    "Applikasjonen du benytter m\xE5 oppgraderes til ny versjon for \xE5 kunne oppdatere dette "
    "datasettet. (ZirkProtobuf: ID var utenfor grensene for 32-bit heltall)";

// The bytes 0 to 15 are all different, so a swapped or reversed byte order shows in the result.
ZdiUuid uuidCounting()
{
    ZdiUuid uuid{};
    for (int i = 0; i < 16; ++i)
        uuid[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    return uuid;
}

} // namespace

// Every class, default-constructed and held through its model's root, gives its own
// message type.
TEST(MessageConstruction, EveryClassGivesItsOwnMessage)
{
    int classes = 0;
// The object is passed as a pointer to const Root, so the message type can only come from the
// class found at run time. The braces keep each SCOPED_TRACE and object to its own class, and the
// counter is raised once per class.
#define CHECK_CLASS(Root, Class)                                                          \
    {                                                                                     \
        SCOPED_TRACE(#Class);                                                             \
        std::unique_ptr<Root> object(new Class());                                        \
        EXPECT_EQ(messageOf(static_cast<const Root*>(object.get()))->GetTypeName(),       \
                  nameWithoutPrefix(#Class));                                             \
        ++classes;                                                                        \
    }
// Each list macro applies the macro it is given to its classes. Since the five models have
// different root classes, each list needs a wrapper that supplies its root.
#define GEODATA(Class) CHECK_CLASS(ZdiBase, Class)
#define CONSTRAINT(Class) CHECK_CLASS(ZdiConstraintNode, Class)
#define QUERY(Class) CHECK_CLASS(ZdiQueryBase, Class)
#define ACTION(Class) CHECK_CLASS(ZdiActionBase, Class)
#define ARCHIVE(Class) CHECK_CLASS(ZdaArchiveBase, Class)
    GEODATA_CLASSES(GEODATA)
    CONSTRAINT_CLASSES(CONSTRAINT)
    QUERY_CLASSES(QUERY)
    ACTION_CLASSES(ACTION)
    ARCHIVE_CLASSES(ARCHIVE)
#undef GEODATA
#undef CONSTRAINT
#undef QUERY
#undef ACTION
#undef ARCHIVE
#undef CHECK_CLASS
    const ZAdmUser user;
    // The two user classes and the archive metadata are not in the lists above, so they are built
    // here and counted by the "+ 3" below.
    const ZAdmUserSet users;
    const ArchiveMetadata metadata;
    EXPECT_EQ(messageOf(&user)->GetTypeName(), "protozirk.AdmUser");
    EXPECT_EQ(messageOf(&users)->GetTypeName(), "protozirk.AdmUserSet");
    EXPECT_EQ(messageOf(&metadata)->GetTypeName(), "protozirk.pbArchiveMetadata");
    // The lists must therefore hold 149 classes. Adding a class to a list makes this check fail
    // until the total is raised too.
    EXPECT_EQ(classes + 3, 152);
}

TEST(MessageConstruction, TheExactClassDecides)
{
    const ZdiCodeListAttribute codeList("A", nullptr, "x");
    const ZdiLocalizedStringAttribute localized("A", nullptr, "x", "nb");
    const ZdiStringAttribute plain("A", nullptr, "x");
    // All three objects are passed as ZdiStringAttribute. The two derived ones still give their
    // own message, and the plain one shows that the base class has its own as well.
    EXPECT_EQ(messageOf<const ZdiStringAttribute>(&codeList)->GetTypeName(), "protozirk.CodeListAttribute");
    EXPECT_EQ(messageOf<const ZdiStringAttribute>(&localized)->GetTypeName(),
              "protozirk.LocalizedStringAttribute");
    EXPECT_EQ(messageOf<const ZdiStringAttribute>(&plain)->GetTypeName(), "protozirk.StringAttribute");

    ZdiFeature feature;
    feature.setPersistentID(12);
    // The same object is passed as const, as non-const and as its base class; neither constness
    // nor the static type may change a byte.
    const std::string bytes = messageOf<const ZdiFeature>(&feature)->SerializeAsString();
    EXPECT_EQ(messageOf<ZdiFeature>(&feature)->SerializeAsString(), bytes);
    EXPECT_EQ(messageOf<ZdiSpatialObject>(&feature)->SerializeAsString(), bytes);

    // Classes without fields give empty messages.
    const ZdiSelectionSet selection;
    const ZdiNotificationEvent event;
    const ZdiModifyAction modify;
    const ZdiPredicate predicate;
    const ZdiConstraintOperator constraintOperator;
    // These messages are completely empty, without even a base part, unlike the "0A 00" that
    // EmptyBasePartsStayOnTheWire expects for other classes.
    EXPECT_EQ(wire(&selection), "");
    EXPECT_EQ(wire(&event), "");
    EXPECT_EQ(wire(&modify), "");
    EXPECT_EQ(wire(&predicate), "");
    EXPECT_EQ(wire(&constraintOperator), "");
}

TEST(MessageConstruction, ClassesWithoutAMessageAreRefused)
{
    // Refusal comes in two forms: nodes and edges get a text with their name, while the other
    // classes fail in the type code lookup, which reports the number.
    const ZdiNode node;
    const ZdiEdge edge;
    const ZdiQueryBase bare;
    const ZdiCachedBinaryDataRequest cached;
    const ZdiCachedBinaryDataResult cachedResult;
    const ZdiLock lock;
    const ZdiInsertArchiveLogAction log;
    EXPECT_EQ(thrownText([&] { messageOf(&node); }),
              "Write_any in MessageUtil not implemented for Node in MessageUtil");
    EXPECT_EQ(thrownText([&] { messageOf(&edge); }),
              "Write_any in MessageUtil not implemented for Edge in MessageUtil");
    EXPECT_EQ(thrownText([&] { messageOf(&bare); }), "Fant ikke TypeCode_t: 61705097380604");
    // Holding the object as a ZdiRequest changes nothing: the exact class is looked up and
    // refused.
    EXPECT_EQ(thrownText([&] { messageOf<const ZdiRequest>(&cached); }),
              "Fant ikke TypeCode_t: 60374826811992");
    // The number in the text is the object's class code, written here through the constant itself.
    EXPECT_EQ(thrownText([&] { messageOf(&cachedResult); }),
              "Fant ikke TypeCode_t: " + std::to_string(ZdiCachedBinaryDataResult::classCode));
    EXPECT_EQ(thrownText([&] { messageOf(&lock); }), "Fant ikke TypeCode_t: 63630288945640");
    EXPECT_EQ(thrownText([&] { messageOf(&log); }), "Fant ikke TypeCode_t: 60408943149839");
}

// --- the geodata model -------------------------------------------------------------------

TEST(GeodataMapping, IdentifiersOutsideThirtyTwoBitsNeedVersionFive)
{
    struct Case {
        std::int64_t id;
        int version;
        bool refused;
    };
    // The pairs sit on the limits of a 32-bit integer: 2147483647 and -2147483648 pass at version
    // 4, and one step further out is refused. Version 5 takes the full 64 bits, down to INT64_MIN.
    const Case cases[] = {
        {2147483647, 4, false}, {-2147483648LL, 4, false}, {2147483648LL, 4, true},
        {-2147483649LL, 4, true}, {2147483648LL, 3, true}, {2147483648LL, 5, false},
        {INT64_MIN, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Two classes get the same identifier, because the rule has to hold for a reference system
        // as well as for a feature.
        ZdiCoordinateReferenceSystem system(25832);
        system.setPersistentID(c.id);
        ZdiFeature feature;
        feature.setPersistentID(c.id);
        const std::string expected = c.refused ? upgradeText : "<none>";
        EXPECT_EQ(thrownText([&] { messageOf(&system, c.version); }), expected);
        EXPECT_EQ(thrownText([&] { messageOf(&feature, c.version); }), expected);
    }
    // Referenced identifiers are not checked.
    ZdiFeature feature;
    // The feature's own identifier, 1, fits in 32 bits while the one it refers to does not, and
    // version 4 still accepts it. The referenced feature would be refused if it were itself
    // written at version 4, as the table above shows.
    feature.setPersistentID(1);
    ZdiFeature far;
    far.setPersistentID(5000000000LL);
    feature.addAggregation(&far);
    const auto message = mapped<pz::Feature>(&feature, 4);
    EXPECT_EQ(message.aggregation(0), 5000000000LL);
    EXPECT_EQ(message.pid(), 1);
}

TEST(GeodataMapping, FeatureCarriesItsBaseChainAndReferences)
{
    ZdiFeatureType type("Bygning", "", false, 1);
    // Identifiers are set on every object here because the message refers to other objects by
    // identifier, and distinct numbers show which one ended up in which field.
    type.setPersistentID(40);
    ZdiFeature feature(&type);
    feature.setPersistentID(7);
    feature.setUUID(uuidCounting());
    feature.addAttribute(new ZdiIntegerAttribute("HØYDE", nullptr, 3));
    auto* point = new ZdiSinglePoint();
    point->setPersistentID(8);
    feature.addSpatial(point);
    ZdiFeature part;
    part.setPersistentID(9);
    feature.addComposition(&part);
    ZdiFeature meta;
    meta.setPersistentID(10);
    feature.addMetaObject(&meta);

    const auto kept = mapped<pz::Feature>(&feature);
    // The feature's identifier appears twice, as pid here and as persistentid in the innermost
    // base part further down.
    EXPECT_EQ(kept.pid(), 7);
    EXPECT_EQ(kept.spatial(0), 8);
    EXPECT_EQ(kept.composition(0), 9);
    // Each parent() goes one step up the base classes: Feature, then SpatialObject, then the part
    // that counts the attributes, then the part with identifier and UUID. A field moved to another
    // level breaks the matching line below.
    const pz::SpatialObject& spatialObject = kept.parent();
    EXPECT_EQ(spatialObject.spatialobjecttype(), 40);
    ASSERT_EQ(spatialObject.meta_size(), 1);
    EXPECT_EQ(spatialObject.meta(0), 10);
    // The message holds only the number of attributes; the reader learns from it how many to
    // expect.
    EXPECT_EQ(spatialObject.parent().numattributes(), 1);
    EXPECT_EQ(spatialObject.parent().parent().persistentid(), 7);
    // Here the UUID is text of 36 characters, whereas a conflict sends it as 16 raw bytes.
    EXPECT_EQ(spatialObject.parent().parent().uuid(), "00010203-0405-0607-0809-0a0b0c0d0e0f");

    const auto removed = mapped<pz::Feature>(&feature, 5, false);
    // With the flag off, the references to meta objects are left out of the SpatialObject part.
    EXPECT_EQ(removed.parent().meta_size(), 0);

    ZdiFeature bare;
    bare.setUUID(ZdiUuid{});
    const auto plain = mapped<pz::Feature>(&bare);
    // A feature without a type is accepted and refers to type 0.
    EXPECT_EQ(plain.parent().spatialobjecttype(), 0);
    EXPECT_EQ(plain.parent().parent().parent().uuid(), "00000000-0000-0000-0000-000000000000");
}

TEST(GeodataMapping, GeodataSetListsItsFeaturesAndFollowsTheMetaFlag)
{
    ZdiGeodataSet set; // owns what it is given
    auto* a = new ZdiFeature();
    auto* b = new ZdiFeature();
    auto* meta = new ZdiFeature();
    a->setPersistentID(21);
    b->setPersistentID(22);
    meta->setPersistentID(23);
    set.addComposite(a);
    set.addComposite(b);
    set.addMetaObject(meta);
    const auto kept = mapped<pz::GeodataSet>(&set);
    // A set without a type registry or reference system is not refused; both references are 0.
    EXPECT_EQ(kept.typeregistry(), 0);
    EXPECT_EQ(kept.spatialreferencesystem(), 0);
    // The size is asserted before an element is read by index. Features keep the order in which
    // they were added, so index 1 is 22.
    ASSERT_EQ(kept.composite_size(), 2);
    EXPECT_EQ(kept.composite(1), 22);
    EXPECT_EQ(kept.meta_size(), 1);
    EXPECT_FALSE(kept.special());
    EXPECT_EQ(mapped<pz::GeodataSet>(&set, 5, false).meta_size(), 0);
}

TEST(GeodataMapping, EmptyBasePartsStayOnTheWire)
{
    const ZdiRectangle rectangle;
    // 0A is the tag of field 1 and 00 its length. A base part that has been set stays on the wire
    // even when it is empty, while false flags are left out.
    EXPECT_EQ(wire(&rectangle), "0A 00"); // an empty Shape part and four false flags
    const ZdiPolyline polyline;
    EXPECT_EQ(wire(&polyline), "0A 00"); // a CurveShape part without a Shape part
    // The length 12 is hexadecimal for 18: two doubles, each with one tag byte and eight value
    // bytes. 1.0 is 3F F0 followed by zeros, least significant byte first on the wire.
    const ZdiPosition2D position(1.0, 2.0);
    // A Position2D whose Position part holds x and y and no Shape part.
    EXPECT_EQ(wire(&position), "0A 12 11 00 00 00 00 00 00 F0 3F 19 00 00 00 00 00 00 00 40");
    // Coordinates of zero are left out, so only the empty base part remains.
    const ZdiPosition3D position3(0, 0, 0);
    EXPECT_EQ(wire(&position3), "0A 00");
    const ZdiKP kp(0);
    // This class writes no base part, and with its zero left out nothing remains.
    EXPECT_EQ(wire(&kp), "");
    // The message tells only which corners exist, not where they are. The first and third
    // arguments are the lower left and upper right corners, and the null ones give false.
    ZdiRectangle corners(new ZdiPosition2D(0, 0), nullptr, new ZdiPosition2D(1, 1), nullptr);
    const auto message = mapped<pz::Rectangle>(&corners);
    EXPECT_TRUE(message.lowerleft());
    EXPECT_FALSE(message.lowerright());
    EXPECT_TRUE(message.upperright());
    EXPECT_FALSE(message.upperleft());
}

TEST(GeodataMapping, AttributeValues)
{
    const ZdiCharAttribute high("C", nullptr, '\xE5');
    const ZdiCharAttribute letter("C", nullptr, 'A');
    // The byte E5 is 229 unsigned, and 229 - 256 = -27: the field carries the signed value, so a
    // reader has to narrow it to get the byte back.
    EXPECT_EQ(mapped<pz::CharAttribute>(&high).value(), -27);
    EXPECT_EQ(mapped<pz::CharAttribute>(&letter).value(), 65);

    const char bytes[] = {'a', '\0', 'b', '\0'};
    // The length is passed along with the bytes. Treating them as a C string would stop at the
    // first zero and keep only "a".
    const ZdiBlobAttribute blob("B", nullptr, bytes, 4);
    EXPECT_EQ(mapped<pz::BlobAttribute>(&blob).value(), std::string(bytes, 4));
    // A null pointer with length 0 is accepted and gives an empty value.
    const ZdiBlobAttribute emptyBlob("B", nullptr, nullptr, 0);
    EXPECT_EQ(mapped<pz::BlobAttribute>(&emptyBlob).value(), "");

    ZdiStringAttributeType type("NAVN", "..NAVN", "", false, 0, 1, nullptr);
    type.setPersistentID(77);
    const ZdiStringAttribute text("NAVN", &type, "\xC6gir");
    const auto message = mapped<pz::StringAttribute>(&text);
    EXPECT_EQ(message.parent().name(), "NAVN");
    // An attribute refers to its type by persistent identifier, in the base part next to its name.
    EXPECT_EQ(message.parent().type(), 77);
    EXPECT_EQ(message.value(), "\xC6gir"); // 8-bit text, byte for byte

    const ZdiTimeAttribute time("T", nullptr, 120000);
    // The time was given as a number only, so the text field stays empty.
    EXPECT_EQ(mapped<pz::TimeAttribute>(&time).strvalue(), "");
    const ZdiDateTimeAttribute dateTime("D", nullptr, 20240101120000LL);
    // The value does not fit in 32 bits, so the field has to hold 64.
    EXPECT_EQ(mapped<pz::DateTimeAttribute>(&dateTime).value(), 20240101120000LL);
    const ZdiLocalizedStringAttribute localized("L", nullptr, "hus", "nb");
    EXPECT_EQ(mapped<pz::LocalizedStringAttribute>(&localized).locale(), "nb");
}

TEST(GeodataMapping, TypesAndRegistries)
{
    ZdiCodeListAttributeType owner("K", "..K", "", false, 0, 1, nullptr);
    owner.addCodeType(new ZdiCodeType("a", "", "1"));
    owner.addCodeType(new ZdiCodeType("b", "", "2"));
    ZdiCodeListAttributeType borrower("K2", "..K2", "", false, 0, 1, nullptr);
    borrower.setDefaultAttributeType(&owner);
    EXPECT_EQ(mapped<pz::CodeListAttributeType>(&owner).numcodetypes(), 2);
    EXPECT_EQ(borrower.numCodeTypes(), 2);
    // The borrower answers 2 through its default type, but its message must count only codes of
    // its own. A mapping built on numCodeTypes() would announce two codes that belong to the other
    // type.
    EXPECT_EQ(mapped<pz::CodeListAttributeType>(&borrower).numcodetypes(), 0);

    // An enum attribute type keeps a primitive part without constraint.
    ZdiEnumAttributeType enumType("E", "..E", "", true, 1, 1);
    const auto message = mapped<pz::EnumAttributeType>(&enumType);
    // This assertion is needed because parent() on an absent part returns a default message, whose
    // constraint is false as well; the next check would then pass for the wrong reason.
    ASSERT_TRUE(message.has_parent());
    EXPECT_FALSE(message.parent().constraint());
    EXPECT_EQ(message.parent().parent().zozoname(), "..E");
    EXPECT_TRUE(message.parent().parent().readonly());

    ZdiIntegerAttributeType constrained("I", "..I", "", false, 0, 1,
                                        new ZdiEqual(false, new ZdiIntegerAttribute("v", nullptr, 1)));
    // The message says only that a constraint exists; compare the enum type above, where the same
    // flag is false.
    EXPECT_TRUE(mapped<pz::IntegerAttributeType>(&constrained).parent().constraint());

    ZdiRoleType role("r", "", 0, -1, true, ZDI::composition, "s", nullptr);
    const auto roleMessage = mapped<pz::RoleType>(&role);
    // The association type crosses over as the number of its enum member.
    EXPECT_EQ(roleMessage.associationtype(), 3);
    // A maximum of -1 is carried unchanged, and the missing target type becomes reference 0.
    EXPECT_EQ(roleMessage.multiplicitymax(), -1);
    EXPECT_EQ(roleMessage.targettype(), 0);

    ZdiComposedTypeRegistry composed("R", 4, 5, "std", "1", nullptr, nullptr,
                                     new ZdiFeatureTypeRegistry("F", 1, 0, nullptr));
    const auto registry = mapped<pz::ComposedTypeRegistry>(&composed);
    // Each contained registry has its own flag. Only the feature type registry was passed, so the
    // attribute flag stays false.
    EXPECT_TRUE(registry.hasfeaturetyperegistry());
    EXPECT_FALSE(registry.hasattributetyperegistry());
    EXPECT_EQ(registry.parent().name(), "R");
    EXPECT_EQ(registry.parent().minor(), 5);
}

// --- the server-dialogue models -----------------------------------------------------------

TEST(DialogueMapping, ArchiveListsCountWithoutDeletedChildren)
{
    ZdaServer server;
    server.addDcfConnection(new ZdaDcfConnection(false, false, "a", 1));
    auto* gone = new ZdaDcfConnection(false, false, "b", 2);
    gone->setDeleted(true);
    server.addDcfConnection(gone);
    server.addDcfConnection(new ZdaDcfConnection(false, false, "c", 3));
    // The ArchiveBase part can be empty only if the changed flag is false as well, and the "0A 00"
    // check below depends on that.
    server.setChanged(false);
    const auto message = mapped<pz::Server>(&server);
    // Three connections were added and one of them is deleted: 3 - 1 = 2.
    EXPECT_EQ(message.numdcfconnections(), 2);
    EXPECT_TRUE(message.has_parent()); // both flags false: an empty ArchiveBase part
    // Five characters are two hex pairs and the space between them, so this looks at the first two
    // bytes only.
    EXPECT_EQ(toHex(message.SerializeAsString()).substr(0, 5), "0A 00");

    ZdaPrivateArchive archive;
    auto* portal = new ZdaPortal(false, false, "p", "", true);
    archive.addPortal(portal);
    // The portal is deleted after it was added, while the connection above was deleted before.
    // Both are left out, so the count is made when the message is filled.
    portal->setDeleted(true);
    archive.setTypeCatalog(new ZdaTypeCatalog(false, false, "c", ""));
    const auto archiveMessage = mapped<pz::PrivateArchive>(&archive);
    EXPECT_EQ(archiveMessage.numportals(), 0);
    EXPECT_TRUE(archiveMessage.typecatalog());
}

TEST(DialogueMapping, APrivateArchiveWritesNoResolutionOfZero)
{
    // Neither 0.0 nor -0.0 is written (field 5, tag 0x29); every other value is, a NaN
    // among them, as the eight bytes of the double.
    const struct {
        // Doubles travel with the least significant byte first. -2.5 is C0 04 followed by six zero
        // bytes, which after the tag reads 29 00 00 00 00 00 00 04 C0.
        double resolution;
        const char* field;
    } cases[] = {
        {0.0, ""},
        {-0.0, ""},
        {0.001, "29 FC A9 F1 D2 4D 62 50 3F"},
        {-2.5, "29 00 00 00 00 00 00 04 C0"},
        {std::numeric_limits<double>::quiet_NaN(), "29 00 00 00 00 00 00 F8 7F"},
    };
    for (const auto& c : cases) {
        ZdaPrivateArchive archive;
        archive.setResolution(c.resolution);
        const pz::PrivateArchive message = mapped<pz::PrivateArchive>(&archive);
        // A copy with the field cleared serves as the baseline, so the check does not depend on
        // what else the message holds.
        pz::PrivateArchive without = message;
        without.clear_resolution();
        const std::string bytes = message.SerializeAsString();
        if (*c.field == '\0') {
            EXPECT_EQ(bytes, without.SerializeAsString()) << c.resolution;
            // -0.0 compares equal to 0.0 but has its sign bit set, so an equality check alone
            // could not show that the negative zero was kept out of the message.
            EXPECT_FALSE(std::signbit(message.resolution())) << c.resolution;
        } else {
            // A written resolution adds exactly nine bytes: one for the tag and eight for the
            // double.
            EXPECT_EQ(bytes.size(), without.SerializeAsString().size() + 9) << c.resolution;
            EXPECT_NE(toHex(bytes).find(c.field), std::string::npos) << c.resolution;
        }
    }
}

TEST(DialogueMapping, ArchiveIdentifiersOutsideThirtyTwoBitsNeedVersionFive)
{
    ZdaPortal portal(false, false, "p", "", true);
    // 4294967296 is 2 to the power of 32, so its low 32 bits are all zero; cutting it down to 32
    // bits would give 0 without any sign of trouble.
    portal.setPersistentID(4294967296LL);
    EXPECT_EQ(thrownText([&] { messageOf(&portal, 4); }), upgradeText);
    EXPECT_EQ(mapped<pz::Portal>(&portal, 5).parent().persistentid(), 4294967296LL);
    const ZdaServer server;
    // The same check lets a server with its default identifier through at version 3, so the
    // refusal depends on the number and not on the class or the version alone.
    EXPECT_EQ(thrownText([&] { messageOf(&server, 3); }), "<none>");
}

TEST(DialogueMapping, ConflictUuidTravelsAsSixteenBytes)
{
    ZdiConflict conflict("feil", 3, 17);
    conflict.setUUID(uuidCounting());
    const auto message = mapped<pz::Conflict>(&conflict);
    EXPECT_EQ(toHex(message.uuid()), "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
    // No attribute was attached to the conflict, and the flag says so.
    EXPECT_FALSE(message.attribute());
    EXPECT_EQ(message.ecode(), 17);

    // A null conflict set is accepted. Its flag is false and is left out, which leaves the Result
    // part empty but present.
    const ZdiErrorResult result(nullptr, "");
    EXPECT_EQ(wire(&result), "0A 00"); // a Result part whose conflictSet is false
}

TEST(DialogueMapping, QueryListsItsMetaObjectsWhateverTheFlag)
{
    ZdiQuery query;
    // The highest 32-bit number shows that extents are unsigned all the way; a signed field would
    // give it back as -1.
    query.addExtent(0xFFFFFFFFu);
    auto* meta = new ZdiFeature();
    meta->setPersistentID(99);
    query.addMetaObject(meta);
    // Unlike features and geodata sets, a query lists its meta objects even when the flag asks for
    // their removal. Both the list and the count must stay the same in the two rounds.
    for (bool keep : {true, false}) {
        const auto message = mapped<pz::Query>(&query, 5, keep);
        ASSERT_EQ(message.metaobjects_size(), 1);
        EXPECT_EQ(message.metaobjects(0), 99);
        EXPECT_EQ(message.nummetaobjects(), 1);
        EXPECT_EQ(message.extents(0), 0xFFFFFFFFu);
    }
}

TEST(DialogueMapping, EnumsAreConvertedOrRefused)
{
    ZdiComparison comparison(ZsQuery::LE, nullptr, nullptr);
    EXPECT_EQ(mapped<pz::Comparison>(&comparison).value(), pz::LE);
    // 9 is one past the highest comparison that is accepted. Setting it raises no error; the
    // refusal comes when the message is filled. The null operands are no obstacle.
    comparison.setValue(static_cast<ZsQuery::comparision>(9));
    EXPECT_EQ(thrownText([&] { messageOf(&comparison); }), "Could not convert Comparison");

    ZdaConnectString connect(false, false, _CONNECTSTRING_UNDEFINED, "x");
    EXPECT_EQ(mapped<pz::ConnectString>(&connect).type(), pz::_CONNECTSTRING_UNDEFINED);

    ZdiBooleanExpression expression(NOT, nullptr, nullptr);
    EXPECT_EQ(mapped<pz::BooleanExpression>(&expression).value(), pz::_NOT);
}

TEST(DialogueMapping, AdministrativeUsers)
{
    ZAdmUser user;
    user.lId = -1;
    user.lParentId = 4;
    user.userId = "ola";
    user.password = "hemmelig";
    const auto message = mapped<pz::AdmUser>(&user);
    // Negative numbers pass unchanged.
    EXPECT_EQ(message.lid(), -1);
    EXPECT_EQ(message.lparentid(), 4);
    EXPECT_EQ(message.password(), "hemmelig");
    ZAdmUserSet users;
    EXPECT_EQ(mapped<pz::AdmUserSet>(&users).num_admusers(), 0);
    // assign makes three copies of the user, and the count follows the size of the vector.
    users.users.assign(3, user);
    EXPECT_EQ(mapped<pz::AdmUserSet>(&users).num_admusers(), 3);
}

TEST(DialogueMapping, ArchiveMetadataMapHoldsTheMembersThatAreSet)
{
    ArchiveMetadata metadata;
    EXPECT_EQ(wire(&metadata), "");
    // Being set decides, not the value: a portion size of 0 still gets an entry, while the
    // untouched metadata above gives no bytes at all.
    metadata.portionSize = 0;
    auto message = mapped<pz::pbArchiveMetadata>(&metadata);
    ASSERT_EQ(message.metadata_map().size(), 1u);
    // data_case names the member of the oneof that is set, which tells an explicit 0 from a
    // variant without a value.
    EXPECT_EQ(message.metadata_map().at("portionSize").data_case(), pz::Variant::kVariantInt);
    EXPECT_EQ(message.metadata_map().at("portionSize").variant_int(), 0);

    ArchiveMetadata more;
    more.saveZBinary = false;
    more.nameSpace = "";
    more.minimum_allowed_height = -12.5;
    message = mapped<pz::pbArchiveMetadata>(&more);
    // Three members were set, two of them to false and to an empty text, and all three have an
    // entry.
    EXPECT_EQ(message.metadata_map().size(), 3u);
    EXPECT_EQ(message.metadata_map().at("saveZBinary").data_case(), pz::Variant::kVariantBool);
    EXPECT_FALSE(message.metadata_map().at("saveZBinary").variant_bool());
    // The key is written in lower case, unlike the member nameSpace, and text travels in the bytes
    // variant.
    EXPECT_EQ(message.metadata_map().at("namespace").data_case(), pz::Variant::kVariantBytes);
    EXPECT_EQ(message.metadata_map().at("minimum_allowed_height").variant_double(), -12.5);
    // Absence is tested with count, because at() on a missing key of a protobuf map is a fatal
    // error.
    EXPECT_EQ(message.metadata_map().count("maximum_allowed_height"), 0u);
    EXPECT_FALSE(message.hasprivatearchive());

    // The metadata takes over ownership of the archive, and the message reports its presence as a
    // flag outside the map.
    more.setPrivateArchive(std::make_unique<ZdaPrivateArchive>());
    EXPECT_TRUE(mapped<pz::pbArchiveMetadata>(&more).hasprivatearchive());
}
