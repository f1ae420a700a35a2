// zs_objstream: the object-stream side of the loopback model server
// (zs_peer.py, role "modelserver"). The peer hands it the files a client
// uploads and gets one canonical summary line back; it asks it for the answer
// files it sends, described by a fixture.
//
//   zs_objstream summary query|actions|archive|geodata FILE
//   zs_objstream write FILE FIXTURE...
//   zs_objstream archive-new FILE
//   zs_objstream archive-fetch CONTENT OUT key=K:USER [held=K:USER:IDS]... [readonly]
//   zs_objstream archive-apply CONTENT OUT UPLOAD...
//   zs_objstream archive-dump CONTENT
//   zs_objstream serve
//
// serve runs the other commands one after another, each in a child of one
// process that has loaded its libraries once, for a peer that asks many
// times (a start costs more than most commands): each
// line on stdin is a command, its words separated by tabs; each answer is
// "STATUS OUTLEN ERRLEN\n" followed by that many bytes of output and of
// error text, as a run of its own would have written them.
//
// The archive commands keep an archive's content in a file (ArchiveFixtures.h):
// archive-new writes the example archive; archive-fetch writes the portion a
// fetch answers with, locked under key K for USER, the features IDS held by
// another lock (its key and holder); archive-apply writes the content with
// the uploaded action sequences applied and prints one line per action;
// archive-dump prints the content feature by feature.
//
// Fixtures (words; '_' in a text stands for a blank):
//   result geodata [IDS]      a geodata result, with a set of those features
//   result error TEXT         an error result with one level-20 conflict TEXT
//   conflicts [LEVEL[/CODE]:TEXT]...
//                             a conflict set
//   set IDS [key=K[:USER]]... a geodata set; each key=K adds a meta feature
//                             with the integer attribute "UnLockKey" = K
//                             (and the text attribute "Username" = USER)
//   result facts [extent=X1,Y1,X2,Y2@CS] [resolution=R]... [saveunknown=0|1]
//                [heights=MIN,MAX] [portionsize=N]
//                             a geodata result whose set's meta objects are
//                             what an archive tells about itself
//   archive NAME              a private archive
//   result registry KIND      a type-registry result: the portal's registry
//                             ("portal"), one without the composed task type
//                             ("notasks"), or a registry that is not composed
//                             ("plain")
//   result tasks LIST [id=N]  a geodata result holding the task set LIST
//                             (PortalFixtures.h), or only its task N
//   result archives NAMES [key=K]...
//                             a geodata result holding available archives of
//                             those names ('-' for none), each key=K a meta
//                             feature "UnLockKey" = K
// IDS is a comma-separated list of persistent ids, or "-" for none; feature N
// has one single point at (N, N / 2).
//
// Summaries name the root class, then what a test checks: extents,
// coordinates, the feature types of the where clause, the read-only flag and
// the coordinate system of a query; kinds, ids, lock keys and commands of
// actions, and the lock keys that travel as meta features of their set; ids
// and keys of geodata. Exit status 0, or 1 with the reason on
// standard error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "ArchiveFixtures.h"
#include "Number.h"
#include "PortalFixtures.h"
#include "ProtobufZirk.h"
#include "ProtobufZirkException.h"
#include "ZdaArchive.h"
#include "ZdiAction.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPredicate.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiSelectionSet.h"
#include "ZdiServerAction.h"
#include "ZdiSetAction.h"
#include "ZdiShape.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "ZdiAttributeType.h"
#include "ZdiTypeRegistry.h"
#include "ZdpTask.h"

namespace {

std::string number(double value)
{
    return plat::format("%g", value);
}

std::string position(const ZdiPosition* p)
{
    return p == nullptr ? "?" : number(p->getX()) + " " + number(p->getY());
}

template <class List>
std::string joined(const List& items)
{
    std::string out;
    for (const auto& item : items) {
        if (!out.empty())
            out += ',';
        out += item;
    }
    return out;
}

std::string shape(const ZdiShape* s)
{
    if (s == nullptr)
        return "none";
    if (auto* polygon = dynamic_cast<const ZdiPolygon*>(s)) {
        std::vector<std::string> points;
        for (int i = 0; i < polygon->numPositions(); ++i)
            points.push_back(position(polygon->getPosition(i)));
        return "Polygon(" + joined(points) + ")";
    }
    if (auto* rectangle = dynamic_cast<const ZdiRectangle*>(s))
        return "Rectangle(" + position(rectangle->getLowerLeft()) + "," + position(rectangle->getUpperRight()) + ")";
    if (auto* line = dynamic_cast<const ZdiPolyline*>(s)) {
        std::vector<std::string> points;
        for (int i = 0; i < line->numPositions(); ++i)
            points.push_back(position(line->getPosition(static_cast<std::uint32_t>(i))));
        return "Polyline(" + joined(points) + ")";
    }
    return s->type_str();
}

std::string spatial(const ZdiSpatialPropertyObject* s)
{
    if (auto* point = dynamic_cast<const ZdiSinglePoint*>(s))
        return "SinglePoint(" + position(point->getPosition()) + ")";
    if (auto* surface = dynamic_cast<const ZdiGeometrySurface*>(s))
        return "GeometrySurface(" + shape(surface->getShape()) + ")";
    if (auto* segment = dynamic_cast<const ZdiCurveSegment*>(s))
        return "CurveSegment(" + shape(segment->getShape()) + ")";
    return s == nullptr ? "none" : s->type_str();
}

std::string primitive(const ZdiPrimitive* p)
{
    if (p == nullptr)
        return "-";
    if (auto* type = dynamic_cast<const ZdiQueryAttributeType*>(p)) {
        std::string text = type->getSource() != nullptr ? type->getSource()->getName() : "?";
        if (type->getAttributeType() != nullptr)
            text += "." + type->getAttributeType()->getName();
        return text;
    }
    if (auto* id = dynamic_cast<const ZdiQueryPersistentID*>(p))
        return "id " + std::to_string(id->getValue());
    if (auto* value = dynamic_cast<const ZdiQueryValue*>(p)) {
        if (auto* text = dynamic_cast<const ZdiStringAttribute*>(value->getAttribute()))
            return "'" + text->getValue() + "'";
        if (auto* integer = dynamic_cast<const ZdiIntegerAttribute*>(value->getAttribute()))
            return std::to_string(integer->getValue());
    }
    return p->type_str();
}

std::string predicate(const ZdiPredicate* p)
{
    if (p == nullptr)
        return "-";
    if (auto* expression = dynamic_cast<const ZdiBooleanExpression*>(p)) {
        static const char* const kinds[] = {"AND", "OR", "NOT"};
        const int kind = expression->getValue();
        return std::string(kind >= 0 && kind <= 2 ? kinds[kind] : "?") + "(" + predicate(expression->getFirst()) +
               "," + predicate(expression->getSecond()) + ")";
    }
    if (auto* comparison = dynamic_cast<const ZdiComparison*>(p)) {
        static const char* const operators[] = {"=", ">", "<=", "<", ">=", "!="};
        const int kind = comparison->getValue();
        return primitive(comparison->getValue1()) + (kind >= 0 && kind <= 5 ? operators[kind] : "?") +
               primitive(comparison->getValue2());
    }
    if (auto* single = dynamic_cast<const ZdiPrimitive*>(p))
        return primitive(single);
    return p->type_str();
}

std::string query(const ZdiQuery* q)
{
    if (q == nullptr)
        return "query=none";
    std::vector<std::string> extents, spatials;
    for (int i = 0; i < q->numExtents(); ++i)
        extents.push_back(std::to_string(static_cast<std::int32_t>(q->getExtent(static_cast<std::uint32_t>(i)))));
    for (int i = 0; i < q->numSpatials(); ++i)
        spatials.push_back(spatial(q->getSpatial(static_cast<std::uint32_t>(i))));
    std::string text = "extents=" + joined(extents) + " spatials=" + joined(spatials) + " where=" +
                       predicate(q->getWhere());
    if (q->getUserReferenceSystem() != nullptr)
        text += " coordsys=" + std::to_string(q->getUserReferenceSystem()->getCoordsys());
    return text;
}

template <class Action>
std::string featureIds(const Action* action)
{
    std::vector<std::string> ids;
    for (int i = 0; i < action->numFeatures(); ++i)
        ids.push_back(std::to_string(action->getFeature(static_cast<std::uint32_t>(i))->getPersistentID()));
    return "ids=" + joined(ids);
}

std::string action(const ZdiAction* a)
{
    if (auto* create = dynamic_cast<const ZdiCreate*>(a))
        return "Create(" + featureIds(create) + ")";
    if (auto* replace = dynamic_cast<const ZdiReplace*>(a))
        return "Replace(" + featureIds(replace) + ")";
    if (auto* erase = dynamic_cast<const ZdiErase*>(a)) {
        if (auto* selected = dynamic_cast<const ZdiFeatureSet*>(erase->getSelectionSet()))
            return "Erase(" + featureIds(selected) + ")";
        return "Erase()";
    }
    if (auto* unlock = dynamic_cast<const ZdiUnlock*>(a))
        return "Unlock(key=" + std::to_string(unlock->getUnlockKey()) + ")";
    if (auto* execute = dynamic_cast<const ZdiExecuteAction*>(a))
        return "ExecuteAction(" + execute->getCommand() + ")";
    return a == nullptr ? "none" : a->type_str();
}

// The "UnLockKey" values of a set's meta features.
std::vector<std::string> metaKeys(const ZdiGeodataSet* set)
{
    std::vector<std::string> keys;
    for (int i = 0; set != nullptr && i < set->numMetaObjects(); ++i) {
        const ZdiSpatialObject* meta = set->getMetaObject(static_cast<std::uint32_t>(i));
        for (int j = 0; j < meta->numAttributes(); ++j) {
            auto* key = dynamic_cast<const ZdiIntegerAttribute*>(meta->getAttribute(static_cast<std::uint32_t>(j)));
            if (key != nullptr && key->getName() == "UnLockKey")
                keys.push_back(std::to_string(key->getValue()));
        }
    }
    return keys;
}

std::string geodata(const ZdiGeodataSet* set)
{
    std::vector<std::string> ids;
    for (int i = 0; i < set->numComposites(); ++i) {
        const ZdiGeoObject* object = set->getComposite(static_cast<std::uint32_t>(i));
        if (auto* feature = dynamic_cast<const ZdiFeature*>(object))
            ids.push_back(std::to_string(feature->getPersistentID()));
        else
            ids.push_back(object->type_str());
    }
    return "GeodataSet ids=" + joined(ids) + " keys=" + joined(metaKeys(set));
}

// Frees a set read from a file with the registry it came with.
void freeSet(ZdiGeodataSet* set)
{
    objstream::freeSetAndRegistry(set);
}

std::string summaryOfQueryModel(std::unique_ptr<ZdiQueryBase> object)
{
    std::string text = object->type_str();
    if (auto* request = dynamic_cast<const ZdiGeodataRequest*>(object.get()))
        text += std::string(" readonly=") + (request->isReadOnly() ? "1" : "0") + " " + query(request->getQuery());
    if (auto* result = dynamic_cast<ZdiResult*>(object.get())) {
        std::vector<std::string> conflicts;
        if (const ZdiConflictSet* set = result->getConflictSet())
            for (int i = 0; i < set->numConflicts(); ++i)
                conflicts.push_back(std::to_string(set->getConflict(static_cast<std::uint32_t>(i))->getLevel()));
        text += " conflicts=" + joined(conflicts);
        if (auto* geodataResult = dynamic_cast<ZdiGeodataResult*>(result)) {
            if (ZdiGeodataSet* set = geodataResult->getGeodataSet())
                text += " " + geodata(set);
            freeSet(geodataResult->getGeodataSet());
            geodataResult->setGeodataSet(nullptr);
        }
    }
    return text;
}

std::string summary(const std::string& kind, const std::string& file)
{
    ProtobufZirk::deserialize_context context{std::filesystem::path(file)};
    if (kind == "query")
        return summaryOfQueryModel(ProtobufZirk::deserialize<ZdiQueryBase>(context));
    if (kind == "actions") {
        std::unique_ptr<ZdiActionSequence> sequence = ProtobufZirk::deserialize<ZdiActionSequence>(context);
        std::vector<std::string> actions;
        for (int i = 0; i < sequence->numActions(); ++i)
            actions.push_back(action(sequence->getAction(static_cast<std::uint32_t>(i))));
        const std::vector<std::string> keys = metaKeys(sequence->getGeodataSet());
        // The sequence only refers to the set its actions work on.
        freeSet(sequence->getGeodataSet());
        return "ActionSequence " + joined(actions) + (keys.empty() ? "" : " keys=" + joined(keys));
    }
    if (kind == "archive") {
        std::unique_ptr<ZdaPrivateArchive> archive = ProtobufZirk::deserialize<ZdaPrivateArchive>(context);
        return "PrivateArchive name=" + archive->getName() + " resolution=" + number(archive->getResolution());
    }
    if (kind == "geodata") {
        ZdiGeodataSet* set = ProtobufZirk::deserialize<ZdiGeodataSet>(context).release();
        const std::string text = geodata(set);
        freeSet(set);
        return text;
    }
    throw std::runtime_error("unknown kind " + kind);
}

std::string text(std::string word)
{
    for (char& c : word)
        if (c == '_')
            c = ' ';
    return word;
}

std::vector<std::int64_t> ids(const std::string& list)
{
    std::vector<std::int64_t> out;
    if (list == "-")
        return out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(std::stoll(item));
    return out;
}

struct LockKey {
    int key = 0;
    std::string user;
};

ZdiGeodataSet* makeSet(const std::vector<std::int64_t>& featureIds, const std::vector<LockKey>& keys)
{
    auto* set = new ZdiGeodataSet();
    for (std::int64_t id : featureIds) {
        auto* feature = new ZdiFeature();
        feature->setPersistentID(id);
        auto* point = new ZdiSinglePoint();
        point->setPosition(new ZdiPosition2D(static_cast<double>(id), static_cast<double>(id) / 2));
        feature->addSpatial(point);
        set->addComposite(feature);
    }
    for (const LockKey& key : keys) {
        auto* meta = new ZdiFeature();
        meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, key.key));
        if (!key.user.empty())
            meta->addAttribute(new ZdiStringAttribute("Username", nullptr, key.user));
        set->addMetaObject(meta);
    }
    return set;
}

template <class T>
void writeObject(const std::string& file, const T* object)
{
    ProtobufZirk::serialize_context context{std::filesystem::path(file)};
    ProtobufZirk::serialize(object, context);
}

// A geodata result with the set (freed here with its registry).
void writeGeodataResult(const std::string& file, ZdiGeodataSet* set)
{
    std::unique_ptr<ZdiGeodataSet, void (*)(ZdiGeodataSet*)> owned(set, freeSet);
    ZdiGeodataResult result(new ZdiConflictSet(), set);
    writeObject<ZdiQueryBase>(file, &result);
}

std::vector<LockKey> lockKeysOf(const std::vector<std::string>& words, std::size_t from)
{
    std::vector<LockKey> keys;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (words[i].rfind("key=", 0) != 0)
            throw std::runtime_error("unknown word " + words[i]);
        const std::string value = words[i].substr(4);
        const std::size_t colon = value.find(':');
        LockKey key;
        key.key = std::stoi(value.substr(0, colon));
        if (colon != std::string::npos)
            key.user = value.substr(colon + 1);
        keys.push_back(key);
    }
    return keys;
}

std::vector<int> keysOf(const std::vector<std::string>& words, std::size_t from)
{
    std::vector<int> keys;
    for (const LockKey& key : lockKeysOf(words, from))
        keys.push_back(key.key);
    return keys;
}

std::vector<double> numbers(const std::string& list)
{
    std::vector<double> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        if (const auto v = plat::parseDouble(item))
            out.push_back(*v);
        else
            throw std::runtime_error("not a number: " + item);
    return out;
}

// What an archive answers about itself: its extent as a surface with its
// coordinate system, and features with its resolution, "save_unknown" and
// allowed heights.
ZdiGeodataSet* factsSet(const std::vector<std::string>& words)
{
    auto* set = new ZdiGeodataSet();
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos)
            throw std::runtime_error("unknown word " + words[i]);
        const std::string name = words[i].substr(0, eq), value = words[i].substr(eq + 1);
        if (name == "extent") {
            const std::size_t at = value.find('@');
            const std::vector<double> c = numbers(value.substr(0, at));
            if (c.size() != 4 || at == std::string::npos)
                throw std::runtime_error("extent=X1,Y1,X2,Y2@CS");
            auto* rectangle = new ZdiRectangle(new ZdiPosition2D(c[0], c[1]), new ZdiPosition2D(c[2], c[1]),
                                               new ZdiPosition2D(c[2], c[3]), new ZdiPosition2D(c[0], c[3]));
            auto* srs = new ZdiCoordinateReferenceSystem(std::stoi(value.substr(at + 1)));
            set->addMetaObject(new ZdiGeometrySurface(nullptr, srs, rectangle));
            continue;
        }
        auto* meta = new ZdiFeature();
        if (name == "resolution") {
            const auto resolution = plat::parseDouble(value);
            if (!resolution)
                throw std::runtime_error("resolution=NUMBER");
            meta->addAttribute(new ZdiRealAttribute("OracleResolution", nullptr, *resolution));
        } else if (name == "saveunknown") {
            meta->addAttribute(new ZdiBoolAttribute("save_unknown", nullptr, value == "1"));
        } else if (name == "portionsize") {
            meta->addAttribute(new ZdiIntegerAttribute("portionsize", nullptr, std::stoi(value)));
        } else if (name == "heights") {
            const std::vector<double> h = numbers(value);
            if (h.size() != 2)
                throw std::runtime_error("heights=MIN,MAX");
            meta->addAttribute(new ZdiRealAttribute("minimum_allowed_height", nullptr, h[0]));
            meta->addAttribute(new ZdiRealAttribute("maximum_allowed_height", nullptr, h[1]));
        } else {
            delete meta;
            throw std::runtime_error("unknown fact " + name);
        }
        set->addMetaObject(meta);
    }
    return set;
}

// The portal's answers: registries, tasks and archives.
bool writePortal(const std::string& file, const std::vector<std::string>& words)
{
    if (words.size() < 3 || words[0] != "result")
        return false;
    if (words[1] == "registry") {
        std::unique_ptr<ZdiTypeRegistry> registry;
        if (words[2] == "plain") {
            registry = std::make_unique<ZdiFeatureTypeRegistry>();
            registry->setName("Plain");
        } else {
            registry = objstream::portalRegistry(words[2]);
        }
        ZdiTypeRegistryResult result(new ZdiConflictSet(), registry.get());
        writeObject<ZdiQueryBase>(file, &result);
        return true;
    }
    if (words[1] == "tasks") {
        std::unique_ptr<ZdpTaskSet> tasks = objstream::taskSet(words[2]);
        if (words.size() >= 4) {
            if (words[3].rfind("id=", 0) != 0)
                throw std::runtime_error("unknown word " + words[3]);
            tasks = objstream::onlyTask(*tasks, std::stoll(words[3].substr(3)));
        }
        auto registry = objstream::portalRegistry("geodata");
        writeGeodataResult(file, objstream::tasksAsGeodata(*tasks, registry.release()));
        return true;
    }
    if (words[1] == "archives") {
        std::vector<std::string> names;
        if (words[2] != "-") {
            std::stringstream in(words[2]);
            std::string name;
            while (std::getline(in, name, ','))
                names.push_back(name);
        }
        auto registry = objstream::portalRegistry("geodata");
        writeGeodataResult(file, objstream::archivesAsGeodata(names, keysOf(words, 3), registry.release()));
        return true;
    }
    return false;
}

void write(const std::string& file, const std::vector<std::string>& words)
{
    if (words.empty())
        throw std::runtime_error("no fixture");
    const std::string& what = words[0];
    if (writePortal(file, words))
        return;
    if (what == "result" && words.size() >= 2 && words[1] == "facts") {
        writeGeodataResult(file, factsSet(words));
    } else if (what == "result" && words.size() >= 2 && words[1] == "geodata") {
        ZdiGeodataResult result(new ZdiConflictSet(), nullptr);
        std::unique_ptr<ZdiGeodataSet, void (*)(ZdiGeodataSet*)> set(nullptr, freeSet);
        if (words.size() >= 3) {
            set.reset(makeSet(ids(words[2]), {}));
            result.setGeodataSet(set.get());
        }
        writeObject<ZdiQueryBase>(file, &result);
    } else if (what == "result" && words.size() >= 3 && words[1] == "error") {
        std::string message;
        for (std::size_t i = 2; i < words.size(); ++i)
            message += (message.empty() ? "" : " ") + text(words[i]);
        ZdiErrorResult result(new ZdiConflictSet(), message);
        result.getConflictSet()->addConflict(new ZdiConflict(message, 20));
        writeObject<ZdiQueryBase>(file, &result);
    } else if (what == "conflicts") {
        ZdiConflictSet conflicts;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::size_t colon = words[i].find(':');
            if (colon == std::string::npos)
                throw std::runtime_error("a conflict is LEVEL[/CODE]:TEXT");
            const std::string head = words[i].substr(0, colon);
            const std::size_t slash = head.find('/');
            const int code = slash == std::string::npos ? 0 : std::stoi(head.substr(slash + 1));
            conflicts.addConflict(
                new ZdiConflict(text(words[i].substr(colon + 1)), std::stoi(head.substr(0, slash)), code));
        }
        writeObject<ZdiQueryBase>(file, &conflicts);
    } else if (what == "set" && words.size() >= 2) {
        const std::vector<LockKey> keys = lockKeysOf(words, 2);
        std::unique_ptr<ZdiGeodataSet, void (*)(ZdiGeodataSet*)> set(makeSet(ids(words[1]), keys), freeSet);
        writeObject(file, set.get());
    } else if (what == "archive" && words.size() >= 2) {
        ZdaPrivateArchive archive;
        archive.setName(words[1]);
        writeObject(file, &archive);
    } else {
        throw std::runtime_error("unknown fixture " + what);
    }
}

// The content of an archive file, with the registry it came with.
using Content = std::unique_ptr<ZdiGeodataSet, void (*)(ZdiGeodataSet*)>;

Content readContent(const std::string& file)
{
    ProtobufZirk::deserialize_context context{std::filesystem::path(file)};
    return Content(ProtobufZirk::deserialize<ZdiGeodataSet>(context).release(), freeSet);
}

// "K:USER" or "K:USER:IDS".
objstream::ArchiveLock lockOf(const std::string& value)
{
    objstream::ArchiveLock lock;
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos)
        throw std::runtime_error("a lock is K:USER[:IDS]");
    lock.key = std::stoll(value.substr(0, colon));
    const std::size_t second = value.find(':', colon + 1);
    lock.user = value.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
    if (second != std::string::npos)
        lock.ids = ids(value.substr(second + 1));
    return lock;
}

bool archive(const std::vector<std::string>& args)
{
    const std::string& what = args[0];
    if (what == "archive-new" && args.size() == 2) {
        Content content(objstream::exampleArchive(), freeSet);
        writeObject(args[1], content.get());
        return true;
    }
    if (what == "archive-fetch" && args.size() >= 4) {
        Content content = readContent(args[1]);
        objstream::ArchiveLock own;
        std::vector<objstream::ArchiveLock> held;
        bool readOnly = false;
        for (std::size_t i = 3; i < args.size(); ++i) {
            if (args[i] == "readonly")
                readOnly = true;
            else if (args[i].rfind("key=", 0) == 0)
                own = lockOf(args[i].substr(4));
            else if (args[i].rfind("held=", 0) == 0)
                held.push_back(lockOf(args[i].substr(5)));
            else
                throw std::runtime_error("unknown word " + args[i]);
        }
        objstream::lockForFetch(*content, own, held, readOnly);
        writeObject(args[2], content.get());
        return true;
    }
    if (what == "archive-apply" && args.size() >= 3) {
        Content content = readContent(args[1]);
        for (const std::string& line :
             objstream::applyUploads(*content, std::vector<std::string>(args.begin() + 3, args.end())))
            std::cout << line << "\n";
        writeObject(args[2], content.get());
        return true;
    }
    if (what == "archive-dump" && args.size() == 2) {
        for (const std::string& line : objstream::dumpContent(*readContent(args[1])))
            std::cout << line << "\n";
        return true;
    }
    return false;
}

// One command; its exit status.
int run(const std::vector<std::string>& args)
{
    try {
        if (args.size() == 3 && args[0] == "summary") {
            std::cout << summary(args[1], args[2]) << "\n";
        } else if (args.size() >= 2 && args[0] == "write") {
            write(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
        } else if (args.empty() || !archive(args)) {
            std::cerr << "usage: zs_objstream summary KIND FILE | write FILE FIXTURE... | archive-new FILE | "
                         "archive-fetch CONTENT OUT key=K:USER... | archive-apply CONTENT OUT UPLOAD... | "
                         "archive-dump CONTENT | serve\n";
            return 1;
        }
    } catch (const ProtobufZirkException& e) {
        std::cerr << "object stream: " << errorDescription(e) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

void serve()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<std::string> args;
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            args.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        // Each command runs in a child of its own, as a start of its own
        // would: the model's and the streams' global state begins afresh,
        // only the loading of the libraries is shared.
        std::cout.flush();
        const pid_t child = ::fork();
        if (child == 0) {
            std::ostringstream out, err;
            std::cout.rdbuf(out.rdbuf());
            std::cerr.rdbuf(err.rdbuf());
            const int status = run(args);
            const std::string o = out.str(), e = err.str();
            const std::string answer =
                std::to_string(status) + ' ' + std::to_string(o.size()) + ' ' + std::to_string(e.size()) + '\n' + o + e;
            for (size_t done = 0; done < answer.size();) {
                const ssize_t n = ::write(STDOUT_FILENO, answer.data() + done, answer.size() - done);
                if (n <= 0)
                    ::_exit(2);
                done += static_cast<size_t>(n);
            }
            // Ends as a start of its own would, so that a sanitizer build
            // still checks each command for leaks.
            if (status == 0)
                ProtobufZirk::Shutdown();
            std::exit(0);
        }
        int end = 0;
        if (child < 0 || ::waitpid(child, &end, 0) != child || !WIFEXITED(end) || WEXITSTATUS(end) != 0) {
            const std::string why = child < 0 ? "no child for the command"
                                  : WIFSIGNALED(end) ? "the command ended on signal " + std::to_string(WTERMSIG(end))
                                                     : "the command ended without an answer";
            std::cout << "1 0 " << why.size() << '\n' << why << std::flush;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    int status = 0;
    if (args.size() == 1 && args[0] == "serve")
        serve();
    else
        status = run(args);
    if (status == 0)
        ProtobufZirk::Shutdown();
    return status;
}
