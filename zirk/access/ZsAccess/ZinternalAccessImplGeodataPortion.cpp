/*
 * Turns each streamed portion into a transaction with a result and a conflict set, then gives it
 * to the progress callback or keeps it in order. The slot is emptied after every portion, so a
 * transaction the caller put there serves one portion, and the next ones are made here under the
 * archive name remembered from it.
 */
#include "ZinternalAccessImplGeodataPortion.h"

#include "ClientProgressInfo.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZqStopWatch.h"
#include "ZsTreeViewer.h"

ZinternalAccessImplGeodataPortion::ZinternalAccessImplGeodataPortion(ZdiSingleTransaction** slot,
                                                                     ClientProgressInfo* progress, ZqStopWatch* watch)
    : m_pSlot(slot), m_pProgress(progress), m_pStopWatch(watch)
{
}

ZinternalAccessImplGeodataPortion::~ZinternalAccessImplGeodataPortion() = default;

int ZinternalAccessImplGeodataPortion::receivePortion(ZdiGeodataSet* set, ZdiConflictSet* conflicts, bool readFailed)
{
    std::unique_ptr<ZdiConflictSet> ownConflicts(conflicts);
    zsaccess::TransactionPtr made;
    ZdiSingleTransaction* transaction = *m_pSlot;
    if (transaction != nullptr) {
        m_archiveName = transaction->getArchiveName();
    } else {
        made.reset(new ZdiSingleTransaction());
        made->setArchiveName(m_archiveName);
        transaction = made.get();
    }

    auto* result = new ZdiGeodataResult();
    result->setGeodataSet(set);  // travels on with the result
    transaction->setResult(result);
    ShowInDialog(static_cast<const ZdiResult*>(result), "Portion", "ZsAccess", false);

    // The timing line needs a stop watch and a conflict set that came with the portion; no set is
    // made just for it.
    if (m_pStopWatch != nullptr && ownConflicts) {
        std::string line;
        m_pStopWatch->Watch("(Client) globalGeodataSetQuery: Portion returned", line);
        ownConflicts->addConflict(new ZdiConflict(line, 0, 2));
    }
    transaction->setConflictSet(ownConflicts.release());

    // The transaction leaves the slot: to the callback, or kept here.
    made.release();
    zsaccess::TransactionPtr finished(transaction);
    *m_pSlot = nullptr;
    if (m_pProgress == nullptr) {
        m_finished.push_back(std::move(finished));
        return kGoOn;
    }
    // The callback receives the transaction even when the read failed; its answer is then
    // overruled by kFailed.
    const bool stop = m_pProgress->SetTransactionFinished(finished.release());
    if (readFailed)
        return kFailed;
    return stop ? kStop : kGoOn;
}

std::vector<ZdiSingleTransaction*> ZinternalAccessImplGeodataPortion::takeFinished()
{
    std::vector<ZdiSingleTransaction*> out;
    out.reserve(m_finished.size());
    // Each release() leaves a null pointer behind, so clear() frees nothing the caller now owns,
    // and a second call returns an empty list.
    for (auto& transaction : m_finished)
        out.push_back(transaction.release());
    m_finished.clear();
    return out;
}
