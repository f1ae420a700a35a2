#pragma once
// The managers that the access manager (CZsAccessManager.h) hands out to
// administrative tools: an archive manager, an object-catalog manager (the
// server's type catalog) and a portal manager. Each works on the server of
// its log-on, through the connection it was given; managers handed out by one
// log-on share that connection, which ends with the last of them. A manager
// is ended with release().
//
// Result codes: 0 success, negative failures (each operation lists its own);
// typeCodeUpdate answers 1 after a commit and 0 after a rollback. Whether the
// server took an update shows in the conflicts handed out, which hold the
// answer to the update and to its "Commit" or "Rollback". A commit that the
// server refuses has a code of its own. Out-parameters receive new objects
// that the caller owns.
#include <cstdint>
#include <memory>

#include "ZsAccess_export.h"

class CommunicationHandler;
class ZdaArchiveSet;
class ZdaPrivateArchive;
class ZdiActionSequence;
class ZdiComposedTypeRegistry;
class ZdiConflictSet;
class ZdiRequest;
class ZdiResult;
class ZdpPortalBase;
class ZinternalAccessImplGeodataPortion;

class ZSACCESS_EXPORT ZscArchiveManager {
public:
    // 0: ends the manager.
    virtual void release() = 0;
    // 1: the server's answer to the request (the caller's); with a receiver
    // (the library's own, or null) geodata portions go to it as they come.
    virtual ZdiResult* handleQuery(ZdiRequest* request, ZinternalAccessImplGeodataPortion* receiver) = 0;
    // 2: sends the sequence, then "Commit", or "Rollback" when the answer holds
    // an error; a new set with timing lines and the conflicts of both answers.
    virtual ZdiConflictSet* handleUpdate(ZdiActionSequence* sequence) = 0;
    // 3: the archive set of the server: 0; -1 no connection, -4 no answer or
    // not one with geodata, -5 no archive set in it.
    virtual int archiveSetQuery(ZdaArchiveSet** archiveSet, ZdiConflictSet** conflicts) = 0;
    // 4: writes the portal object as geodata of the server's registry, then
    // commits or rolls back: 0; -1 no connection, -2 no answer to the
    // registry request, -3 no composed registry, -4 nothing to send, -7 the
    // commit was refused.
    virtual int portalUpdate(ZdpPortalBase* portal, ZdiConflictSet** conflicts) = 0;
    // 5: the server's private archive: 0; -1 no connection, the request failed
    // or broke off (the out-parameters then stay as they were).
    virtual int privateArchiveQuery(ZdaPrivateArchive** archive, ZdiConflictSet** conflicts) = 0;
    // 6: its update: 0; -1 no connection or the request failed, -2 it broke off.
    virtual int privateArchiveUpdate(ZdaPrivateArchive* archive, ZdiConflictSet** conflicts) = 0;

protected:
    ~ZscArchiveManager() = default;
};

class ZSACCESS_EXPORT ZscObjectCatalogManager {
public:
    // 0: ends the manager.
    virtual void release() = 0;
    // 1: the server's composed type registry (the caller's): 0; -1 no
    // connection or no composed registry, -2 no answer.
    virtual int typeCodeQuery(ZdiComposedTypeRegistry** registry, ZdiConflictSet** conflicts) = 0;
    // 2: sends the sequence, then "Commit" or "Rollback": 1 committed, 0 rolled
    // back; -1 no connection, -2 no answer to the update, -3 the commit was
    // refused.
    virtual int typeCodeUpdate(ZdiActionSequence* sequence, ZdiConflictSet** conflicts) = 0;

protected:
    ~ZscObjectCatalogManager() = default;
};

class ZSACCESS_EXPORT ZscPortalManager {
public:
    // 0: ends the manager.
    virtual void release() = 0;
    // 1: the portal's archive set, fetched for editing: its lock key is kept
    // for the next portalUpdate. 0; -1 no connection, -5 no answer, -6 not one
    // with geodata, or no archive set in it.
    virtual int archiveSetQuery(ZdaArchiveSet** archiveSet, ZdiConflictSet** conflicts) = 0;
    // 2: writes the portal object back, with the kept lock key (then released
    // and forgotten), and commits or rolls back: 0; -2 no answer to the
    // registry request, -3 no composed registry, -4 no sequence, -5 a
    // sequence without actions, -7 the commit was refused.
    virtual int portalUpdate(ZdpPortalBase* portal, ZdiConflictSet** conflicts) = 0;

protected:
    ~ZscPortalManager() = default;
};

class ZSACCESS_EXPORT ZscArchiveManagerImpl final : public ZscArchiveManager {
public:
    explicit ZscArchiveManagerImpl(std::shared_ptr<CommunicationHandler> connection);
    ~ZscArchiveManagerImpl();
    ZscArchiveManagerImpl(const ZscArchiveManagerImpl&) = delete;
    ZscArchiveManagerImpl& operator=(const ZscArchiveManagerImpl&) = delete;

    void release() override;
    ZdiResult* handleQuery(ZdiRequest* request, ZinternalAccessImplGeodataPortion* receiver) override;
    ZdiConflictSet* handleUpdate(ZdiActionSequence* sequence) override;
    int archiveSetQuery(ZdaArchiveSet** archiveSet, ZdiConflictSet** conflicts) override;
    int portalUpdate(ZdpPortalBase* portal, ZdiConflictSet** conflicts) override;
    int privateArchiveQuery(ZdaPrivateArchive** archive, ZdiConflictSet** conflicts) override;
    int privateArchiveUpdate(ZdaPrivateArchive* archive, ZdiConflictSet** conflicts) override;

private:
    std::shared_ptr<CommunicationHandler> m_connection;
};

class ZSACCESS_EXPORT ZscObjectCatalogManagerImpl final : public ZscObjectCatalogManager {
public:
    explicit ZscObjectCatalogManagerImpl(std::shared_ptr<CommunicationHandler> connection);
    ~ZscObjectCatalogManagerImpl();
    ZscObjectCatalogManagerImpl(const ZscObjectCatalogManagerImpl&) = delete;
    ZscObjectCatalogManagerImpl& operator=(const ZscObjectCatalogManagerImpl&) = delete;

    void release() override;
    int typeCodeQuery(ZdiComposedTypeRegistry** registry, ZdiConflictSet** conflicts) override;
    int typeCodeUpdate(ZdiActionSequence* sequence, ZdiConflictSet** conflicts) override;

private:
    std::shared_ptr<CommunicationHandler> m_connection;
};

class ZSACCESS_EXPORT ZscPortalManagerImpl final : public ZscPortalManager {
public:
    explicit ZscPortalManagerImpl(std::shared_ptr<CommunicationHandler> connection);
    ~ZscPortalManagerImpl();
    ZscPortalManagerImpl(const ZscPortalManagerImpl&) = delete;
    ZscPortalManagerImpl& operator=(const ZscPortalManagerImpl&) = delete;

    void release() override;
    int archiveSetQuery(ZdaArchiveSet** archiveSet, ZdiConflictSet** conflicts) override;
    int portalUpdate(ZdpPortalBase* portal, ZdiConflictSet** conflicts) override;

private:
    std::shared_ptr<CommunicationHandler> m_connection;
    bool m_hasUnlockKey = false;
    std::int64_t m_unlockKey = 0;
};
