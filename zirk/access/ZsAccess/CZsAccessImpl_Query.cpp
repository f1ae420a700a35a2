// The global geodata-set query: every archive of the task's area of interest
// is logged on to, sent the request and its answer gathered, archive after
// archive or one thread per connection. Also the log-on to and disconnection
// from the archives, which the update shares.
#include <algorithm>
#include <thread>

#include "CZsAccessImpl.h"
#include "ClientProgressInfo.h"
#include "CommunicationHandler.h"
#include "ConflictSets.h"
#include "QueryUpdateShared.h"
#include "ZdaArchive.h"
#include "ZdaServer.h"
#include "ZdiConflict.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZinternalAccessImplGeodataPortion.h"
#include "ZqRegQuery.h"
#include "ZqServerName.h"
#include "ZqStopWatch.h"
#include "ZsClientUI.h"

namespace {

bool queryAborted(ClientProgressInfo* progress, const std::string& name, ZaKindOfProgress kind)
{
    return progress != nullptr && progress->SetRequestProgressState(name, kind) == ZaKindOfProgressAction::Abort;
}

// One archive's query on a thread: the thread alone writes it until joined.
struct QueryThreadArchive {
    std::size_t entry = 0;
    zsaccess::TransactionPtr transaction;              // still unfilled, or null once handed on
    std::vector<ZdiSingleTransaction*> kept;           // portions kept without a callback
    std::unique_ptr<ZdiResult, zsaccess::ReceivedDeleter> answer;
};

// The archives of one connection, run in order on one thread: two archives of
// one server must not use its link at the same time.
void queryThreadRun(CommunicationHandler* handler, ZdiRequest* request, ClientProgressInfo* progress,
                    std::vector<QueryThreadArchive*> archives)
{
    for (QueryThreadArchive* archive : archives) {
        ZdiSingleTransaction* slot = archive->transaction.get();
        ZinternalAccessImplGeodataPortion receiver(&slot, progress, nullptr);
        archive->answer.reset(handler->HandleQuery(request, &receiver));
        if (slot == nullptr)
            (void)archive->transaction.release();  // the receiver handed it on
        archive->kept = receiver.takeFinished();
        if (progress != nullptr)
            progress->SetRequestProgressState(handler->getServerName(), ZaKindOfProgress::QueryDone);
    }
}

}  // namespace

void CZsAccessImpl::addTimingLine(ZdiConflictSet* set, ZqStopWatch& watch, const std::string& label)
{
    std::string line;
    watch.Watch(label, line);
    if (set != nullptr)
        set->addConflict(new ZdiConflict(line, 0, 2));
}

ZdiErrorResult* CZsAccessImpl::runGlobalGeodataSetQuery(ZdiRequest* request, ZdiComplexTransaction** transaction,
                                                        ClientProgressInfo* progress)
{
    // The caller may delete its callback once the call is over.
    ProgressScope scope(m_pProgressInfo, progress);
    ZqStopWatch watch;
    m_pLastConflictSet = std::make_unique<ZdiConflictSet>();
    addTimingLine(m_pLastConflictSet.get(), watch, "(Client) globalGeodataSetQuery starts");
    std::string threads;
    const bool useThreads = ZqRegQuery(true).GetMolvinDiagnostics("UseThreads", threads, false) && threads == "TRUE";

    std::vector<ArchiveEntry> entries;
    if (zsaccess::entriesOfArea(m_pAreaOfInterest, &entries) != 0)
        return UI_CreateErrorResult(46);
    if (ZdiErrorResult* failed = logOnToArchives(entries))
        return failed;
    addTimingLine(m_pLastConflictSet.get(), watch, "(Client) globalGeodataSetQuery logged on to all archives");
    if (!entries.empty() && transaction != nullptr && *transaction == nullptr)
        *transaction = new ZdiComplexTransaction();

    std::unique_ptr<ZdiGeodataRequest> copy;
    ZdiRequest* toSend = request;
    if (auto* geodataRequest = dynamic_cast<ZdiGeodataRequest*>(request)) {
        copy = std::make_unique<ZdiGeodataRequest>(*geodataRequest);
        if (ZdiErrorResult* refused = restrictQueryToTaskArea(copy.get()))
            return refused;
        if (progress != nullptr)
            zsaccess::ensureQueryExtent(copy->getQuery());
        toSend = copy.get();
    }
    for (const ArchiveEntry& entry : entries)
        if (entry.handler == nullptr) {
            disconnectArchives(entries);
            return UI_CreateErrorResult(47);
        }
    ZdiComplexTransaction* target = transaction != nullptr ? *transaction : nullptr;
    if (useThreads)
        return queryOnThreads(entries, toSend, target);
    return queryInSequence(entries, toSend, target, watch);
}

ZdiErrorResult* CZsAccessImpl::queryInSequence(std::vector<ArchiveEntry>& entries, ZdiRequest* request,
                                               ZdiComplexTransaction* target, ZqStopWatch& watch)
{
    m_pPendingResult.reset();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CommunicationHandler* handler = entries[i].handler;
        const std::string name = handler->getServerName();
        if (queryAborted(m_pProgressInfo, name, ZaKindOfProgress::QueryStarted)) {
            disconnectArchives(entries);
            m_pPendingResult.reset();
            return UI_CreateErrorResult(48);
        }
        zsaccess::TransactionPtr own(new ZdiSingleTransaction());
        own->setArchiveName(name);
        ZdiSingleTransaction* slot = own.get();
        ZinternalAccessImplGeodataPortion receiver(&slot, m_pProgressInfo, &watch);
        m_pPendingResult.reset(handler->HandleQuery(request, &receiver));
        if (slot == nullptr)
            (void)own.release();  // the receiver handed it on

        auto local = std::make_unique<ZdiConflictSet>();
        if (m_pPendingResult)
            zsaccess::copyConflicts(local.get(), m_pPendingResult->getConflictSet());
        addTimingLine(local.get(), watch, "(Client) globalGeodataSetQuery done in " + name);
        addTimingLine(m_pLastConflictSet.get(), watch, "(Client) globalGeodataSetQuery done in " + name);
        const bool clean = zsaccess::conflictSetIsClean(local.get()) &&
                           dynamic_cast<ZdiErrorResult*>(m_pPendingResult.get()) == nullptr;

        std::vector<ZdiSingleTransaction*> kept = receiver.takeFinished();
        if (own) {
            own->setConflictSet(local.release());
            if (own->getResult() == nullptr)
                own->setResult(m_pPendingResult.release());
            kept.push_back(own.release());
        } else if (!kept.empty()) {
            // Portions kept without a callback: the archive's lines go with the last.
            ZdiSingleTransaction* last = kept.back();
            if (last->getConflictSet() == nullptr)
                last->setConflictSet(local.release());
            else
                zsaccess::moveConflicts(*last->getConflictSet(), *local);
        } else if (m_pPendingResult) {
            m_pPendingResult->setConflictSet(local.release());
        }
        for (ZdiSingleTransaction* finished : kept) {
            if (m_pProgressInfo != nullptr)
                m_pProgressInfo->SetTransactionFinished(finished);
            else if (target != nullptr)
                target->addSingleTransaction(finished);
            else
                zsaccess::TransactionDeleter()(finished);
        }

        // A link serves every archive of its server: it closes after the last.
        const bool lastOfLink = std::none_of(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end(),
                                             [&](const ArchiveEntry& e) { return e.handler == handler; });
        if (lastOfLink)
            handler->disconnect();
        if (queryAborted(m_pProgressInfo, name, clean ? ZaKindOfProgress::QueryDone : ZaKindOfProgress::QueryFailed)) {
            disconnectArchives(entries);
            m_pPendingResult.reset();
            return UI_CreateErrorResult(48);
        }
    }
    ZdiErrorResult* result = nullptr;
    if (auto* error = dynamic_cast<ZdiErrorResult*>(m_pPendingResult.get())) {
        (void)m_pPendingResult.release();
        result = error;
    }
    m_pPendingResult.reset();
    return result;
}

ZdiErrorResult* CZsAccessImpl::queryOnThreads(std::vector<ArchiveEntry>& entries, ZdiRequest* request,
                                              ZdiComplexTransaction* target)
{
    std::vector<std::unique_ptr<QueryThreadArchive>> archives;
    std::vector<CommunicationHandler*> links;
    std::vector<std::vector<QueryThreadArchive*>> work;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto archive = std::make_unique<QueryThreadArchive>();
        archive->entry = i;
        archive->transaction.reset(new ZdiSingleTransaction());
        archive->transaction->setArchiveName(entries[i].handler->getServerName());
        auto link = std::find(links.begin(), links.end(), entries[i].handler);
        if (link == links.end()) {
            links.push_back(entries[i].handler);
            work.emplace_back();
            link = links.end() - 1;
        }
        work[static_cast<std::size_t>(link - links.begin())].push_back(archive.get());
        archives.push_back(std::move(archive));
    }
    {
        std::vector<std::jthread> threads;
        for (std::size_t l = 0; l < links.size(); ++l)
            threads.emplace_back(queryThreadRun, links[l], request, m_pProgressInfo, work[l]);
    }  // joined
    for (auto& archive : archives) {
        CommunicationHandler* handler = entries[archive->entry].handler;
        for (ZdiSingleTransaction* kept : archive->kept) {
            if (target != nullptr)
                target->addSingleTransaction(kept);
            else
                zsaccess::TransactionDeleter()(kept);
        }
        if (archive->answer) {
            zsaccess::TransactionPtr own = std::move(archive->transaction);
            if (!own) {
                own.reset(new ZdiSingleTransaction());
                own->setArchiveName(handler->getServerName());
            }
            own->setResult(archive->answer.release());
            if (target != nullptr)
                target->addSingleTransaction(own.release());
        }
    }
    disconnectArchives(entries);
    return nullptr;
}

ZdiErrorResult* CZsAccessImpl::logOnToArchives(std::vector<ArchiveEntry>& entries)
{
    for (ArchiveEntry& entry : entries) {
        auto* available = dynamic_cast<ZdaAvailableArchive*>(entry.archive);
        if (available == nullptr)
            continue;
        const std::string key = zsaccess::archiveKeyOfName(available->getName());
        auto found = std::find_if(m_archiveHandlers.begin(), m_archiveHandlers.end(),
                                  [&](const auto& handler) { return handler->getServerUuid() == key; });
        if (found != m_archiveHandlers.end()) {
            entry.handler = found->get();
            if (entry.handler->isConnected()) {
                entry.handler->setAccessMode(zsaccess::archiveIsWritable(m_pAreaOfInterest, available));
                continue;
            }
        } else {
            m_archiveHandlers.push_back(std::make_unique<CommunicationHandler>(CommunicationHandler::kArchive));
            entry.handler = m_archiveHandlers.back().get();
        }
        if (queryAborted(m_pProgressInfo, available->getName(), ZaKindOfProgress::ArchiveLoggedOn)) {
            disconnectUnlessPending(entries);
            return UI_CreateErrorResult(44);
        }
        entry.handler->setAccessMode(zsaccess::archiveIsWritable(m_pAreaOfInterest, available));
        std::string accessCode;
        if (available->numPermissions(false) > 0)
            if (const ZdaAccessCode* code = available->getPermission(0, false))
                accessCode = code->getCode();

        ZdaServer server;
        std::string logicalName, type, uuid, host;
        int port = 0;
        if (ZqServerName::Decompose(available->getName(), logicalName, type, uuid, host, port)) {
            server.setLogicalName(logicalName);
            server.setType(type);
        }
        server.setUuid(key);
        server.addDcfConnection(new ZdaDcfConnection());
        server.addDcfConnection(new ZdaDcfConnection(false, false, host, port));
        if (ZdiErrorResult* failed = entry.handler->logOn(CommunicationHandler::kServerAccessTicket, &server,
                                                          m_userName, accessCode, m_language, m_portalId)) {
            disconnectUnlessPending(entries);
            return failed;
        }
        if (entry.handler == nullptr)
            return new ZdiErrorResult(nullptr, "Illegal server identity. Server ID " + key +
                                                   " not found in ZsServerSetup.XML");
    }
    return nullptr;
}

void CZsAccessImpl::disconnectArchives(const std::vector<ArchiveEntry>& entries)
{
    for (const ArchiveEntry& entry : entries)
        if (entry.handler != nullptr)
            entry.handler->disconnect();
}

void CZsAccessImpl::disconnectUnlessPending(const std::vector<ArchiveEntry>& entries)
{
    // A pending update keeps its links until it is committed or rolled back.
    for (const ArchiveEntry& entry : entries) {
        const bool pending = std::any_of(m_archiveEntries.begin(), m_archiveEntries.end(),
                                         [&](const ArchiveEntry& held) { return held.handler == entry.handler; });
        if (entry.handler != nullptr && !pending)
            entry.handler->disconnect();
    }
}
