// The archive, object-catalog and portal managers: small request patterns over
// the connection of a manager log-on, each update followed by "Commit" or
// "Rollback".
#include "ZscManagers.h"

#include "CommunicationHandler.h"
#include "ConflictSets.h"
#include "ReceivedObjects.h"
#include "ZdaArchive.h"
#include "ZdaArchiveSet.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeature.h"
#include "ZdiFeatureAction.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiQuery.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiServerAction.h"
#include "ZdiTypeRegistry.h"
#include "ZdpPortalBase.h"
#include "ZmpPortalMap.h"
#include "ZqStopWatch.h"

namespace {

using ManagerAnswer = std::unique_ptr<ZdiResult, zsaccess::ReceivedDeleter>;

// The extents that ask a server for its archive set.
constexpr std::int32_t kArchiveExtent = -9010;
// Asked for together with kArchiveExtent in the same query.
constexpr std::int32_t kArchiveDetailExtent = -9017;

// A refused commit: the update was sent but not kept.
constexpr int kCommitRefusedPortal = -7;
// Differs from the portal code because -3 already means "no composed registry" in portalUpdate.
constexpr int kCommitRefusedTypes = -3;

// What the server answered to "Commit" or "Rollback".
struct ManagerClosing {
    bool committed = false;  // "Commit" was sent
    bool refused = false;    // and the server refused it
};

// After an update: "Rollback" when its answer holds an error, else "Commit".
// The conflicts of that answer join those handed out (a set is made for them
// when the out-parameter holds none).
ManagerClosing commitOrRollback(CommunicationHandler& connection, const ZdiConflictSet* updateAnswer,
                         ZdiConflictSet** handedOut)
{
    // In both callers updateAnswer is the very set that *handedOut points to. The choice between
    // commit and rollback is therefore made first, before the conflicts of the closing answer are
    // copied into that set.
    ManagerClosing closing;
    closing.committed = !zsaccess::conflictSetHasErrors(updateAnswer);
    ZdiActionSequence sequence;
    sequence.addAction(new ZdiExecuteAction(false, nullptr, closing.committed ? "Commit" : "Rollback"));
    std::unique_ptr<ZdiConflictSet> answer(connection.HandleAction(&sequence));
    // Only a commit can count as refused: after an update with an error, "Rollback" is sent and
    // refused stays false whatever the server answers to it.
    closing.refused = closing.committed && zsaccess::conflictSetHasErrors(answer.get());
    if (answer && answer->numConflicts() > 0 && handedOut != nullptr) {
        // Happens when the update gave no conflict set but its closing did; the new set belongs to
        // whoever owns the out-parameter.
        if (*handedOut == nullptr)
            *handedOut = new ZdiConflictSet();
        zsaccess::copyConflicts(*handedOut, answer.get());
    }
    return closing;
}

// Where the conflicts of an update go: the caller's out-parameter, or a set
// of its own, freed at the end, when the caller gave none.
class ManagerHandedOut {
public:
    // With no out-parameter m_out points at the object's own m_own, so the code that uses get()
    // can write through it without testing for null.
    explicit ManagerHandedOut(ZdiConflictSet** out) : m_out(out != nullptr ? out : &m_own) {}
    ~ManagerHandedOut()
    {
        // Only a set held in m_own is freed here; one written to the caller's out-parameter stays
        // the caller's.
        if (m_out == &m_own)
            delete m_own;
    }
    // A copy would be left with m_out pointing into the other object, and both could free the same
    // set.
    ManagerHandedOut(const ManagerHandedOut&) = delete;
    ManagerHandedOut& operator=(const ManagerHandedOut&) = delete;
    ZdiConflictSet** get() const { return m_out; }

private:
    ZdiConflictSet* m_own = nullptr;
    ZdiConflictSet** m_out;
};

// The two forms of the archive-set query and the portal update differ in their
// codes and in what the portal manager adds for its lock key.
struct ManagerForm {
    // True makes the archive query ask for locked archives and look for the lock key, makes the
    // update send that key back, and selects the portal manager's result codes.
    bool portalManager;
};

// Shared by both archiveSetQuery operations. It asks for the two archive extents, maps the geodata
// of the answer to an archive set and hands that out with a copy of the conflicts. The two key
// pointers are used only in the portal form and may be null in the other.
int managerArchiveSetQuery(CommunicationHandler* connection, ManagerForm form, ZdaArchiveSet** archiveSet,
                           ZdiConflictSet** conflicts, bool* hasUnlockKey, std::int64_t* unlockKey)
{
    // The archive manager clears the out-parameters before anything can fail. The portal manager
    // writes them only on success, so after a failure they hold what the caller put there.
    if (!form.portalManager) {
        if (archiveSet != nullptr)
            *archiveSet = nullptr;
        if (conflicts != nullptr)
            *conflicts = nullptr;
    }
    if (connection == nullptr)
        return -1;
    auto* query = new ZdiQuery();
    // Extents are passed unsigned, so the negative codes wrap modulo 2^32: -9010 goes out as
    // 4294958286 and -9017 as 4294958279.
    query->addExtent(static_cast<std::uint32_t>(kArchiveExtent));
    query->addExtent(static_cast<std::uint32_t>(kArchiveDetailExtent));
    // Archives fetched by the portal manager are for editing: the server locks them.
    ZdiGeodataRequest request(!form.portalManager, query);
    // Owns the whole answer until the return; the geodata set used below is only borrowed from it.
    ManagerAnswer answer(connection->HandleQuery(&request, nullptr));
    if (!answer)
        return form.portalManager ? -5 : -4;
    // An answer of another kind makes the cast null and ends like an answer without geodata: -4
    // for the archive manager, where no answer at all gives the same code, and -6 for the portal
    // manager.
    auto* geodata = dynamic_cast<ZdiGeodataResult*>(answer.get());
    ZdiGeodataSet* set = geodata != nullptr ? geodata->getGeodataSet() : nullptr;
    if (set == nullptr)
        return form.portalManager ? -6 : -4;
    ZdaArchiveSet* archives = ZmpPortalMap().getArchiveSet(set);
    if (archives == nullptr)
        return form.portalManager ? -6 : -5;
    // A caller that gave no out-parameter still gets the result code, but the mapped set has no
    // owner then and is freed.
    if (archiveSet != nullptr)
        *archiveSet = archives;
    else
        delete archives;
    if (form.portalManager) {
        // The lock key comes as an integer attribute named "UnLockKey" on one of the meta objects.
        // The search does not stop at the first hit, so with several such attributes the last one
        // is kept.
        for (int i = 0; i < set->numMetaObjects(); ++i) {
            const ZdiSpatialObject* meta = set->getMetaObject(static_cast<std::uint32_t>(i));
            for (int j = 0; meta != nullptr && j < meta->numAttributes(); ++j) {
                auto* key = dynamic_cast<const ZdiIntegerAttribute*>(meta->getAttribute(static_cast<std::uint32_t>(j)));
                if (key != nullptr && key->getName() == "UnLockKey") {
                    *unlockKey = key->getValue();
                    *hasUnlockKey = true;
                }
            }
        }
    }
    // Cloned because the answer is freed on return, while the caller keeps the conflicts.
    if (conflicts != nullptr && answer->getConflictSet() != nullptr)
        *conflicts = answer->getConflictSet()->clone();
    return 0;
}

// The sequence of a portal mapping, with the geodata set it made.
struct ManagerMappedSequence {
    // The set is reached through the sequence, so it is deleted in the destructor body, which runs
    // before the sequence member itself is destroyed.
    ~ManagerMappedSequence()
    {
        if (sequence)
            delete sequence->getGeodataSet();
    }
    std::unique_ptr<ZdiActionSequence> sequence;
};

// Shared by both portalUpdate operations, in a fixed order: fetch the server's type registry, map
// the portal to an action sequence with it, send the sequence, release the lock if there is a key,
// then commit or roll back. The returns before the sequence is sent do not touch *conflicts, so a
// caller that reads it after a failure must have set it beforehand.
int managerPortalUpdate(CommunicationHandler* connection, ManagerForm form, ZdpPortalBase* portal,
                        ZdiConflictSet** conflicts, bool* hasUnlockKey, std::int64_t unlockKey)
{
    if (connection == nullptr)
        return -1;
    ZdiTypeRegistryRequest registryRequest;
    ManagerAnswer answer(connection->HandleQuery(&registryRequest, nullptr));
    if (!answer)
        return -2;
    auto* registryResult = dynamic_cast<ZdiTypeRegistryResult*>(answer.get());
    // The registry stays with answer, which is declared before the mapped sequence and therefore
    // outlives it.
    auto* registry = registryResult != nullptr ? dynamic_cast<ZdiComposedTypeRegistry*>(registryResult->getTypeRegistry())
                                               : nullptr;
    if (registry == nullptr)
        return -3;
    ZmpPortalMap map;
    ManagerMappedSequence mapped;
    mapped.sequence.reset(map.mapToGeodata(portal, registry));
    if (!mapped.sequence)
        return -4;
    // Only the portal manager stops at an empty sequence; the archive manager sends it and closes
    // with "Commit" or "Rollback" as usual.
    if (form.portalManager && mapped.sequence->numActions() == 0)
        return -5;
    // For the archive manager the test ends at the first operand, so its flag is not read.
    const bool withKey = form.portalManager && *hasUnlockKey;
    // The key travels with the update as a meta object, in the same form in which the archive
    // query received it; this must be added before the sequence is sent.
    if (withKey && mapped.sequence->getGeodataSet() != nullptr) {
        auto* meta = new ZdiFeature();
        meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, static_cast<int>(unlockKey)));
        mapped.sequence->getGeodataSet()->addMetaObject(meta);
    }

    // Must outlive the commitOrRollback call, which may still add to the set it holds.
    const ManagerHandedOut out(conflicts);
    ZdiConflictSet** handedOut = out.get();
    *handedOut = connection->HandleAction(mapped.sequence.get());
    // The unlock is a request of its own, sent after the update and before its commit or rollback.
    // Its answer is freed unread, and clearing the flag keeps a later update from sending the same
    // key again.
    if (withKey) {
        ZdiActionSequence unlock;
        auto* action = new ZdiUnlock();
        action->setUnlockKey(unlockKey);
        unlock.addAction(action);
        std::unique_ptr<ZdiConflictSet> ignored(connection->HandleAction(&unlock));
        *hasUnlockKey = false;
    }
    const ManagerClosing closing = commitOrRollback(*connection, *handedOut, handedOut);
    // A rollback also answers 0; the caller learns of it from the conflicts.
    return closing.refused ? kCommitRefusedPortal : 0;
}

}  // namespace

// ZscArchiveManagerImpl

ZscArchiveManagerImpl::ZscArchiveManagerImpl(std::shared_ptr<CommunicationHandler> connection)
    : m_connection(std::move(connection))
{
}

ZscArchiveManagerImpl::~ZscArchiveManagerImpl() = default;

void ZscArchiveManagerImpl::release()
{
    // The object must have been made with new and must not be used afterwards. The interface's
    // destructor is protected, so holders of an interface pointer can end the manager only this
    // way; its share of the connection goes with it.
    delete this;
}

ZdiResult* ZscArchiveManagerImpl::handleQuery(ZdiRequest* request, ZinternalAccessImplGeodataPortion* receiver)
{
    // Null stands both for a missing connection and for a query that returned nothing.
    return m_connection ? m_connection->HandleQuery(request, receiver) : nullptr;
}

// The returned set reads in the order of events: a start line, the conflicts of the update, a line
// naming commit or rollback, the conflicts of that closing, and a done line. Without a connection
// it holds the start line alone, so the result is never null and belongs to the caller.
ZdiConflictSet* ZscArchiveManagerImpl::handleUpdate(ZdiActionSequence* sequence)
{
    auto* result = new ZdiConflictSet();
    ZqStopWatch watch;
    const auto timing = [&](const char* label) {
        std::string line;
        watch.Watch(label, line);
        result->addConflict(new ZdiConflict(line, 0));
    };
    timing("handleUpdate starts");
    if (!m_connection)
        return result;
    std::unique_ptr<ZdiConflictSet> answer(m_connection->HandleAction(sequence));
    zsaccess::copyConflicts(result, answer.get());
    // Tested on the server's answer and not on the collected result, so the timing lines have no
    // part in the decision.
    const bool rollback = zsaccess::conflictSetHasErrors(answer.get());
    timing(rollback ? "handleUpdate executes a rollback" : "handleUpdate executes a commit");
    ZdiActionSequence closing;
    closing.addAction(new ZdiExecuteAction(false, nullptr, rollback ? "Rollback" : "Commit"));
    std::unique_ptr<ZdiConflictSet> closed(m_connection->HandleAction(&closing));
    zsaccess::copyConflicts(result, closed.get());
    timing("handleUpdate done");
    return result;
}

int ZscArchiveManagerImpl::archiveSetQuery(ZdaArchiveSet** archiveSet, ZdiConflictSet** conflicts)
{
    // The null key pointers are allowed because this form does not look for a lock key.
    return managerArchiveSetQuery(m_connection.get(), ManagerForm{false}, archiveSet, conflicts, nullptr, nullptr);
}

int ZscArchiveManagerImpl::portalUpdate(ZdpPortalBase* portal, ZdiConflictSet** conflicts)
{
    // Only fills the parameter; the archive form sends no key.
    bool noKey = false;
    return managerPortalUpdate(m_connection.get(), ManagerForm{false}, portal, conflicts, &noKey, 0);
}

int ZscArchiveManagerImpl::privateArchiveQuery(ZdaPrivateArchive** archive, ZdiConflictSet** conflicts)
{
    if (!m_connection)
        return -1;
    try {
        ZdaPrivateArchive* found = nullptr;
        ZdiConflictSet* foundConflicts = nullptr;
        const int answer = m_connection->privateArchiveQuery(&found, &foundConflicts);
        // Both objects get an owner before the answer is tested, so a failed request or an omitted
        // out-parameter leaks neither.
        std::unique_ptr<ZdaPrivateArchive> ownArchive(found);
        std::unique_ptr<ZdiConflictSet> ownConflicts(foundConflicts);
        if (answer != 0)
            return -1;
        if (archive != nullptr)
            *archive = ownArchive.release();
        // Written even when there are no conflicts: the caller's pointer then becomes null.
        if (conflicts != nullptr)
            *conflicts = ownConflicts.release();
        return 0;
    } catch (...) {
        zsaccess::addConflict(conflicts, "Error 482: Ukjent feil i privateArchiveQuery", 21);
        return -1;
    }
}

int ZscArchiveManagerImpl::privateArchiveUpdate(ZdaPrivateArchive* archive, ZdiConflictSet** conflicts)
{
    if (!m_connection)
        return -1;
    try {
        ZdiConflictSet* foundConflicts = nullptr;
        const int answer = m_connection->privateArchiveUpdate(archive, &foundConflicts);
        std::unique_ptr<ZdiConflictSet> ownConflicts(foundConflicts);
        // Every non-zero answer becomes -1, and the conflicts that came with it are freed here.
        if (answer != 0)
            return -1;
        if (conflicts != nullptr)
            *conflicts = ownConflicts.release();
        return 0;
    } catch (...) {
        zsaccess::addConflict(conflicts, "Error 483: Ukjent feil i privateArchiveUpdate", 21);
        // An exception has its own code here, unlike in privateArchiveQuery, where it gives -1
        // like the other failures.
        return -2;
    }
}

// ZscObjectCatalogManagerImpl

ZscObjectCatalogManagerImpl::ZscObjectCatalogManagerImpl(std::shared_ptr<CommunicationHandler> connection)
    : m_connection(std::move(connection))
{
}

ZscObjectCatalogManagerImpl::~ZscObjectCatalogManagerImpl() = default;

void ZscObjectCatalogManagerImpl::release()
{
    delete this;
}

int ZscObjectCatalogManagerImpl::typeCodeQuery(ZdiComposedTypeRegistry** registry, ZdiConflictSet** conflicts)
{
    if (conflicts != nullptr)
        *conflicts = nullptr;
    if (!m_connection)
        return -1;
    // The code for every failure except a missing answer, which sets -2; kept outside the try so
    // that the handler can return it too.
    int code = -1;
    try {
        ZdiTypeRegistryRequest request;
        ManagerAnswer answer(m_connection->HandleQuery(&request, nullptr));
        if (!answer) {
            code = -2;
            return code;
        }
        // Copied before the kind of answer is checked, so the caller also gets the conflicts of an
        // answer that holds no registry.
        if (conflicts != nullptr && answer->getConflictSet() != nullptr)
            *conflicts = answer->getConflictSet()->clone();
        auto* result = dynamic_cast<ZdiTypeRegistryResult*>(answer.get());
        if (result == nullptr)
            return code;
        // A registry of another kind becomes null here: the caller's pointer is set to null and
        // the result is -1.
        auto* composed = dynamic_cast<ZdiComposedTypeRegistry*>(result->getTypeRegistry());
        if (registry != nullptr)
            *registry = composed;
        if (composed == nullptr)
            return code;
        // The registry goes to the caller; the rest of the answer is freed.
        if (registry != nullptr)
            result->setTypeRegistry(nullptr);
        return 0;
    } catch (...) {
        zsaccess::addConflict(conflicts, "Error 484: Ukjent feil i typeCodeQuery", 21);
        return code;
    }
}

int ZscObjectCatalogManagerImpl::typeCodeUpdate(ZdiActionSequence* sequence, ZdiConflictSet** conflicts)
{
    if (conflicts != nullptr)
        *conflicts = nullptr;
    if (!m_connection)
        return -1;
    bool answered = false;
    const ManagerHandedOut out(conflicts);
    try {
        ZdiConflictSet** handedOut = out.get();
        *handedOut = m_connection->HandleAction(sequence);
        // Without an answer to the update neither "Commit" nor "Rollback" is sent.
        if (*handedOut == nullptr)
            return -2;
        answered = true;
        const ManagerClosing closing = commitOrRollback(*m_connection, *handedOut, handedOut);
        if (closing.refused)
            return kCommitRefusedTypes;
        // The refused commit has already returned above, so 1 means a commit whose answer held no
        // error.
        return closing.committed ? 1 : 0;
    } catch (...) {
        zsaccess::addConflict(conflicts, "Error 485: Ukjent feil i typeCodeUpdate", 21);
        return answered ? 0 : -1;
    }
}

// ZscPortalManagerImpl

ZscPortalManagerImpl::ZscPortalManagerImpl(std::shared_ptr<CommunicationHandler> connection)
    : m_connection(std::move(connection))
{
}

ZscPortalManagerImpl::~ZscPortalManagerImpl() = default;

void ZscPortalManagerImpl::release()
{
    delete this;
}

int ZscPortalManagerImpl::archiveSetQuery(ZdaArchiveSet** archiveSet, ZdiConflictSet** conflicts)
{
    // The members receive the lock key, which has to last until the next portalUpdate on this same
    // manager.
    return managerArchiveSetQuery(m_connection.get(), ManagerForm{true}, archiveSet, conflicts, &m_hasUnlockKey,
                                  &m_unlockKey);
}

int ZscPortalManagerImpl::portalUpdate(ZdpPortalBase* portal, ZdiConflictSet** conflicts)
{
    // The flag goes by pointer so that the update can clear it; the key goes by value and is not
    // read again until a new query sets the flag.
    return managerPortalUpdate(m_connection.get(), ManagerForm{true}, portal, conflicts, &m_hasUnlockKey, m_unlockKey);
}
