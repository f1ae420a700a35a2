// The private archive of a server: its query (8824, no file sent) and its
// update (8825, the archive sent as a file).
#include "CZsClientCommunicationThread.h"
#include "CommunicationHandler.h"
#include "DescribeException.h"
#include "ExchangeFile.h"
#include "ProtobufZirkException.h"
#include "ReceivedObjects.h"
#include "ZdaArchive.h"
#include "ZdiConflict.h"
#include "ZsAccessTexts.h"
#include "ZsClientUI.h"
#include "ZsTreeViewer.h"

namespace {

// A failure of the request: message id as a level-20 conflict, added to the
// caller's set (made when it holds none).
void addFailure(ZdiConflictSet** conflicts, unsigned int id, const std::string& detail = {})
{
    if (conflicts == nullptr)
        return;
    if (*conflicts == nullptr)
        *conflicts = new ZdiConflictSet();
    (*conflicts)->addConflict(UI_CreateConflict(id, 20));
    if (!detail.empty())
        (*conflicts)->addConflict(new ZdiConflict(detail, 20));
}

// The answer's conflict set replaces what the caller's parameter held.
void handOverConflicts(CZsClientCommunicationThread& link, ZdiConflictSet** conflicts)
{
    zsaccess::ReceivedPtr received = link.takeReceived();
    ZdiConflictSet* answer = nullptr;
    if (dynamic_cast<ZdiConflictSet*>(received.get()) != nullptr)
        answer = static_cast<ZdiConflictSet*>(received.release());
    if (conflicts == nullptr) {
        delete answer;
        return;
    }
    delete *conflicts;
    *conflicts = answer;
}

}  // namespace

int CommunicationHandler::privateArchiveQuery(ZdaPrivateArchive** archive, ZdiConflictSet** conflicts)
{
    if (m_pCommunication)
        m_pCommunication->clearReply();
    ShowInDialog(static_cast<const ZdaPrivateArchive*>(archive != nullptr ? *archive : nullptr),
                 "CommunicationHandler::privateArchiveQuery request", "ZsAccess_privateArchiveQuery", false);
    if (!linkUp()) {
        dropLink();
        addFailure(conflicts, 21);
        return -1;
    }
    CZsClientCommunicationThread& link = *m_pCommunication;
    try {
        if (link.send(kPrivateArchiveQuery) != 0) {
            // The reply broke off: what arrived of it is no answer.
            dropLink();
            addFailure(conflicts, 20);
            return -1;
        }
        std::unique_ptr<ZdaPrivateArchive> received = link.takePrivateArchive();
        if (archive != nullptr) {
            delete *archive;
            *archive = received.release();
        }
        handOverConflicts(link, conflicts);
        return link.takeResultCode();
    } catch (...) {
        dropLink();
        addFailure(conflicts, 20);
        return -1;
    }
}

int CommunicationHandler::privateArchiveUpdate(ZdaPrivateArchive* archive, ZdiConflictSet** conflicts)
{
    if (m_pCommunication)
        m_pCommunication->clearReply();
    ShowInDialog(static_cast<const ZdaPrivateArchive*>(archive), "CommunicationHandler::privateArchiveUpdate request",
                 "ZsAccess_privateArchiveUpdate", false);
    if (!linkUp()) {
        dropLink();
        addFailure(conflicts, 23);
        return -1;
    }
    if (archive == nullptr) {
        addFailure(conflicts, 22);
        return -1;
    }
    zsaccess::ExchangeFile file;
    try {
        std::string why;
        if (!file.create(why)) {
            addFailure(conflicts, 22, zsaccess::text::kNoExchangeFile + why);
            return -1;
        }
        zsaccess::writeObject(file, archive);
        if (sendWithFile(kPrivateArchiveUpdate, file, true) != 0) {
            dropLink();
            addFailure(conflicts, 22);
            return -1;
        }
        handOverConflicts(*m_pCommunication, conflicts);
        return m_pCommunication->takeResultCode();
    } catch (const ProtobufZirkException& e) {
        const std::string text =
            zsaccess::describeException(e, "", true, "Serialization of ZdaPrivateArchive in OnReceiveFile failed: ",
                                        true, file.keepForDiagnosisNote());
        dropLink();
        addFailure(conflicts, 22, text);
        return -1;
    } catch (...) {
        dropLink();
        addFailure(conflicts, 22);
        return -1;
    }
}
