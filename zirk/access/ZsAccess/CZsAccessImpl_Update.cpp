// The global geodata-set update: the edits of a complex transaction go to
// their archives, which stay pending (logged on) until a call with commit
// unlocks and commits all of them, or a refusal rolls all of them back.
// Every way out of a call that leaves edits on a server uncommitted rolls
// them back: nothing stays pending on a server that this object forgets.
#include <algorithm>

#include "CZsAccessImpl.h"
#include "ClientProgressInfo.h"
#include "CommunicationHandler.h"
#include "ConflictSets.h"
#include "QueryUpdateShared.h"
#include "ZdaArchive.h"
#include "ZdiAction.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiFeatureAction.h"
#include "ZdiResult.h"
#include "ZdiServerAction.h"
#include "ZdiTransaction.h"
#include "ZqStopWatch.h"
#include "ZsClientUI.h"

namespace {

ZdiErrorResult* updateErrorWith(unsigned int id, std::unique_ptr<ZdiConflictSet> conflicts)
{
    ZdiErrorResult* result = UI_CreateErrorResult(id);
    if (result != nullptr && conflicts)
        result->setConflictSet(conflicts.release());
    return result;
}

bool updateAborted(ClientProgressInfo* progress, const std::string& name, ZaKindOfProgress kind)
{
    return progress != nullptr && progress->SetRequestProgressState(name, kind) == ZaKindOfProgressAction::Abort;
}

// Appends copies of the conflicts to the transaction's set (made when missing).
void updateReportTo(ZdiSingleTransaction* transaction, const ZdiConflictSet* conflicts)
{
    if (transaction == nullptr)
        return;
    if (transaction->getConflictSet() == nullptr)
        transaction->setConflictSet(new ZdiConflictSet());
    zsaccess::copyConflicts(transaction->getConflictSet(), conflicts);
}

// The set the edits of a sequence work on: the sequence's own or that of its
// first action that has one.
ZdiGeodataSet* updateGeodataOf(const ZdiActionSequence* sequence)
{
    if (sequence == nullptr)
        return nullptr;
    if (sequence->getGeodataSet() != nullptr)
        return sequence->getGeodataSet();
    for (int i = 0; i < sequence->numActions(); ++i)
        if (ZdiAction* action = sequence->getAction(static_cast<std::uint32_t>(i)))
            if (action->getGeodataSet() != nullptr)
                return action->getGeodataSet();
    return nullptr;
}

}  // namespace

ZdiSingleTransaction* CZsAccessImpl::transactionOf(const std::vector<ArchiveEntry>& entries, const ZdaArchive* archive)
{
    for (const ArchiveEntry& entry : entries)
        if (entry.archive == archive && entry.transaction != nullptr)
            return entry.transaction;
    return nullptr;
}

ZdiErrorResult* CZsAccessImpl::runGlobalGeodataSetUpdate(ZdiComplexTransaction* transaction,
                                                         ClientProgressInfo* progress, bool commit, bool checkOnly,
                                                         bool skipValidation)
{
    ProgressScope scope(m_pProgressInfo, progress);
    ZqStopWatch watch;
    auto inHand = std::make_unique<ZdiConflictSet>();
    std::vector<ArchiveEntry> entries;
    if (zsaccess::entriesOfTransaction(m_pAreaOfInterest, transaction, &entries) != 0)
        return updateErrorWith(46, std::move(inHand));
    std::size_t sent = 0;
    try {
        bool loggedOn = false;
        if (!(checkOnly && allArchiveFactsKnown(entries))) {
            if (ZdiErrorResult* failed = logOnToArchives(entries)) {
                rollbackPending(watch, {});
                return failed;
            }
            loggedOn = true;
        }
        // Check-only runs these checks alone and sends nothing.
        if (!skipValidation)
            if (ZdiErrorResult* refused = validateTransactions(entries, transaction, inHand.get(), progress)) {
                if (loggedOn)
                    disconnectUnlessPending(entries);
                return refused;
            }
        if (checkOnly) {
            if (loggedOn)
                disconnectUnlessPending(entries);
            return nullptr;
        }
        for (ArchiveEntry& entry : entries)
            entry.transaction->setConflictSet(nullptr);

        bool failed = false;
        if (ZdiErrorResult* stopped = sendArchives(entries, commit, watch, inHand, &sent, &failed)) {
            rollbackPending(watch, std::vector<ArchiveEntry>(entries.begin(),
                                                             entries.begin() + static_cast<std::ptrdiff_t>(sent)));
            return stopped;
        }
        zsaccess::mergeArchiveEntries(m_archiveEntries, entries);
        if (failed)
            return updateErrorWith(54, rollbackPending(watch, entries));
        if (commit)
            return commitPending(entries, watch);
        // The caller's transactions are gone by the next call.
        for (ArchiveEntry& entry : m_archiveEntries)
            entry.transaction = nullptr;
        return nullptr;
    } catch (...) {
        try {
            std::vector<ArchiveEntry> reached(entries.begin(),
                                              entries.begin() + static_cast<std::ptrdiff_t>(std::min(sent + 1, entries.size())));
            rollbackPending(watch, reached);
        } catch (...) {
            m_archiveEntries.clear();
        }
        return updateErrorWith(54, std::move(inHand));
    }
}

ZdiErrorResult* CZsAccessImpl::sendArchives(std::vector<ArchiveEntry>& entries, bool commit, ZqStopWatch& watch,
                                            std::unique_ptr<ZdiConflictSet>& inHand, std::size_t* sent, bool* failed)
{
    for (ArchiveEntry& entry : entries) {
        if (!inHand)
            inHand = std::make_unique<ZdiConflictSet>();
        if (entry.handler == nullptr)
            return updateErrorWith(47, std::move(inHand));
        ZdiActionSequence* sequence = entry.transaction->getActionSequence();
        zsaccess::collectUnlockKeys(updateGeodataOf(sequence), &entry.unlockKeys);
        const std::string name = entry.handler->getServerName();
        if (updateAborted(m_pProgressInfo, name, ZaKindOfProgress::UpdateStarted))
            return updateErrorWith(53, std::move(inHand));
        addTimingLine(inHand.get(), watch, "(Client) globalGeodataSetUpdate sends the action to " + name);
        std::unique_ptr<ZdiConflictSet> answer(entry.handler->HandleAction(sequence));
        ++*sent;
        zsaccess::copyConflicts(inHand.get(), answer.get());
        addTimingLine(inHand.get(), watch, "(Client) globalGeodataSetUpdate: Update of " + name + " done");
        entry.transaction->setConflictSet(inHand.release());
        if (zsaccess::conflictSetHasErrors(answer.get())) {
            if (updateAborted(m_pProgressInfo, name, ZaKindOfProgress::UpdateFailed))
                return UI_CreateErrorResult(53);
            *failed = true;
            return nullptr;
        }
        if (!commit && updateAborted(m_pProgressInfo, name, ZaKindOfProgress::UpdateDone))
            return UI_CreateErrorResult(48);
    }
    return nullptr;
}

std::unique_ptr<ZdiConflictSet> CZsAccessImpl::rollbackPending(ZqStopWatch& watch,
                                                               const std::vector<ArchiveEntry>& entries)
{
    std::vector<ArchiveEntry> pending = std::move(m_archiveEntries);
    m_archiveEntries.clear();
    zsaccess::mergeArchiveEntries(pending, entries);
    std::unique_ptr<ZdiConflictSet> last;
    for (const ArchiveEntry& entry : pending) {
        last = std::make_unique<ZdiConflictSet>();
        if (entry.handler == nullptr || !entry.handler->isConnected())
            continue;
        const std::string name = entry.handler->getServerName();
        addTimingLine(last.get(), watch, "(Client) globalGeodataSetUpdate: Executes 'Rollback' of " + name);
        ZdiActionSequence rollback;
        rollback.addAction(new ZdiExecuteAction(false, nullptr, "Rollback"));
        std::unique_ptr<ZdiConflictSet> answer(entry.handler->HandleAction(&rollback));
        zsaccess::copyConflicts(last.get(), answer.get());
        addTimingLine(last.get(), watch, "(Client) globalGeodataSetUpdate: 'Rollback' done");
        updateReportTo(transactionOf(entries, entry.archive), last.get());
    }
    disconnectArchives(pending);
    return last;
}

ZdiErrorResult* CZsAccessImpl::commitPending(const std::vector<ArchiveEntry>& entries, ZqStopWatch& watch)
{
    std::vector<ArchiveEntry> pending = std::move(m_archiveEntries);
    m_archiveEntries.clear();
    ZdiSingleTransaction* first = entries.empty() ? nullptr : entries.front().transaction;
    std::unique_ptr<ZdiConflictSet> failedSet;
    for (const ArchiveEntry& entry : pending) {
        if (entry.handler == nullptr)
            continue;
        const std::string name = entry.handler->getServerName();
        auto lines = std::make_unique<ZdiConflictSet>();
        ZdiActionSequence sequence;
        if (failedSet) {
            // A commit already failed: the rest is rolled back, not committed.
            addTimingLine(lines.get(), watch, "(Client) globalGeodataSetUpdate: Executes 'Rollback' of " + name);
            sequence.addAction(new ZdiExecuteAction(false, nullptr, "Rollback"));
            std::unique_ptr<ZdiConflictSet> answer(entry.handler->HandleAction(&sequence));
            zsaccess::copyConflicts(lines.get(), answer.get());
            addTimingLine(lines.get(), watch, "(Client) globalGeodataSetUpdate: 'Rollback' done");
        } else {
            bool unlocks = false;
            for (std::int64_t key : entry.unlockKeys)
                if (key > 0) {
                    auto* unlock = new ZdiUnlock();
                    unlock->setUnlockKey(key);
                    sequence.addAction(unlock);
                    unlocks = true;
                }
            addTimingLine(lines.get(), watch,
                          std::string("(Client) globalGeodataSetUpdate: Executes ") +
                              (unlocks ? "'Unlock' and 'Commit'" : "'Commit'") + " of " + name);
            // The archive's update starts again with its commit: a caller
            // whose link goes now knows that the commit may have been
            // taken. Its answer is not asked: a commit begun is not left
            // half done.
            if (m_pProgressInfo != nullptr)
                m_pProgressInfo->SetRequestProgressState(name, ZaKindOfProgress::UpdateStarted);
            sequence.addAction(new ZdiExecuteAction(false, nullptr, "Commit"));
            std::unique_ptr<ZdiConflictSet> answer(entry.handler->HandleAction(&sequence));
            zsaccess::copyConflicts(lines.get(), answer.get());
            if (!zsaccess::conflictSetIsClean(lines.get())) {
                lines->addConflict(new ZdiConflict(
                    "(Client) globalGeodataSetUpdate: 'Unlock'/'Commit' failed for archive : " + entry.archive->getName(),
                    22, 1));
                failedSet = std::make_unique<ZdiConflictSet>();
                zsaccess::copyConflicts(failedSet.get(), lines.get());
                // Its own edits are still pending on the server.
                ZdiActionSequence rollback;
                rollback.addAction(new ZdiExecuteAction(false, nullptr, "Rollback"));
                std::unique_ptr<ZdiConflictSet> rolledBack(entry.handler->HandleAction(&rollback));
                zsaccess::copyConflicts(lines.get(), rolledBack.get());
            } else {
                addTimingLine(lines.get(), watch, "(Client) globalGeodataSetUpdate: 'Unlock'/'Commit' done");
                if (m_pProgressInfo != nullptr)
                    m_pProgressInfo->SetRequestProgressState(name, ZaKindOfProgress::UpdateDone);
            }
        }
        ZdiSingleTransaction* own = transactionOf(entries, entry.archive);
        updateReportTo(own != nullptr ? own : first, lines.get());
    }
    disconnectArchives(pending);
    if (failedSet)
        return updateErrorWith(54, std::move(failedSet));
    return nullptr;
}
