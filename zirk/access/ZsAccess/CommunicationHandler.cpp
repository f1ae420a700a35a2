#include "CommunicationHandler.h"

#include "CZsClientCommunicationThread.h"
#include "DescribeException.h"
#include "ExchangeFile.h"
#include "ProtobufZirkException.h"
#include "ReceivedObjects.h"
#include "ZdaServer.h"
#include "ZdaTicket.h"
#include "ZdiActionSequence.h"
#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZqServerName.h"
#include "ZsAccessTexts.h"
#include "ZsClientUI.h"
#include "ZsTreeViewer.h"

using zsaccess::ExchangeFile;

static_assert(CommunicationHandler::kPortalAccessTicket == ZdaPortalAccessTicket::classCode);
static_assert(CommunicationHandler::kManagerTicket == ZdaManagerTicket::classCode);
static_assert(CommunicationHandler::kServerAccessTicket == ZdaServerAccessTicket::classCode);

namespace {

// Adds conflicts to a result's own set (made when it has none).
void addToResult(ZdiResult& result, std::unique_ptr<ZdiConflictSet> conflicts)
{
    if (ZdiConflictSet* own = result.getConflictSet())
        zsaccess::moveConflicts(*own, *conflicts);
    else
        result.setConflictSet(conflicts.release());
}

// The answer of a query as its caller gets it.
std::unique_ptr<ZdiResult> queryAnswer(CZsClientCommunicationThread& link, bool withReceiver)
{
    zsaccess::ReceivedPtr received = link.takeReceived();
    std::unique_ptr<ZdiResult> result;
    if (dynamic_cast<ZdiResult*>(received.get()) != nullptr) {
        result.reset(static_cast<ZdiResult*>(received.release()));
    } else if (auto* failed = dynamic_cast<ZdiConflictSet*>(received.get())) {
        // The answer file could not be read: no success, and the conflict says why.
        received.release();
        result.reset(new ZdiErrorResult(failed, zsaccess::text::kUnreadableAnswer));
    }
    // Any other object is no answer to a query; it is freed with `received`.

    if (!withReceiver) {
        std::vector<zsaccess::GeodataSetPtr> sets = link.takeGeodataSets();
        auto* geodata = dynamic_cast<ZdiGeodataResult*>(result.get());
        if (geodata != nullptr && !sets.empty()) {
            if (geodata->getGeodataSet() == nullptr) {
                geodata->setGeodataSet(sets.front().release());
                sets.erase(sets.begin());
            }
            // Every portion is kept: the later ones join the first.
            if (!zsaccess::joinGeodataSets(*geodata->getGeodataSet(), sets)) {
                zsaccess::ReceivedDeleter()(result.release());
                result.reset(new ZdiErrorResult(zsaccess::conflictSetWith(zsaccess::text::kPortionsNotJoined, 20),
                                                zsaccess::text::kPortionsNotJoined));
            }
        }
        // Sets that no geodata answer takes are freed here.
    }

    if (std::unique_ptr<ZdiConflictSet> conflicts = link.takeConflicts()) {
        if (result) {
            addToResult(*result, std::move(conflicts));
        } else {
            const std::string text = conflicts->getConflict(0)->getDescription();
            result.reset(new ZdiErrorResult(conflicts.release(), text));
        }
    }
    return result;
}

// The conflicts of an action request's answer; null when it held none.
std::unique_ptr<ZdiConflictSet> actionAnswer(CZsClientCommunicationThread& link)
{
    zsaccess::ReceivedPtr received = link.takeReceived();
    std::unique_ptr<ZdiConflictSet> answer;
    if (dynamic_cast<ZdiConflictSet*>(received.get()) != nullptr) {
        answer.reset(static_cast<ZdiConflictSet*>(received.release()));
    } else if (auto* refused = dynamic_cast<ZdiErrorResult*>(received.get())) {
        // A refusal of the whole sequence must read as an error, not as no conflicts.
        answer = std::make_unique<ZdiConflictSet>();
        answer->addConflict(new ZdiConflict(zsaccess::text::kActionRefused + refused->getErrorMsg(), 20));
        if (ZdiConflictSet* details = refused->getConflictSet())
            zsaccess::moveConflicts(*answer, *details);
    }
    if (std::unique_ptr<ZdiConflictSet> conflicts = link.takeConflicts()) {
        if (answer)
            zsaccess::moveConflicts(*answer, *conflicts);
        else
            answer = std::move(conflicts);
    }
    return answer;
}

ZdiConflictSet* conflictSetWithMessage(unsigned int id)
{
    auto* set = new ZdiConflictSet();
    set->addConflict(UI_CreateConflict(id, 20));
    return set;
}

}  // namespace

CommunicationHandler::CommunicationHandler(int kind) : m_kind(kind) {}

CommunicationHandler::~CommunicationHandler()
{
    disconnect();
}

void CommunicationHandler::dropLink()
{
    m_pCommunication.reset();
}

bool CommunicationHandler::linkUp() const
{
    return m_pCommunication && m_pCommunication->isConnected();
}

int CommunicationHandler::sendWithFile(int code, ExchangeFile& file, bool keepUntilAnswered)
{
    CZsClientCommunicationThread& link = *m_pCommunication;
    int status = link.send(code);
    if (status == 0 && !link.SendFile(file.name()))
        status = -9;
    if (!keepUntilAnswered)
        file.remove();
    if (status == 0)
        status = link.getResult();
    file.remove();
    return status;
}

ZdiResult* CommunicationHandler::HandleQuery(ZdiRequest* request, ZinternalAccessImplGeodataPortion* receiver)
{
    if (m_pCommunication)
        m_pCommunication->clearReply();
    ShowInDialog(static_cast<const ZdiRequest*>(request), "CommunicationHandler::HandleQuery request",
                 "ZsAccess_HandleQuery", false);

    std::unique_ptr<ZdiResult> result;
    if (!linkUp()) {
        dropLink();
        result.reset(UI_CreateErrorResult(31));
    } else {
        CZsClientCommunicationThread& link = *m_pCommunication;
        ExchangeFile file;
        try {
            link.setPortionReceiver(receiver);
            std::string why;
            if (!file.create(why)) {
                const std::string text = zsaccess::text::kNoExchangeFile + why;
                result.reset(new ZdiErrorResult(zsaccess::conflictSetWith(text, 20), text));
            } else {
                zsaccess::writeObject(file, request);
                if (sendWithFile(kQueryRequest, file, false) != 0) {
                    dropLink();
                    result.reset(UI_CreateErrorResult(30));
                } else {
                    result = queryAnswer(link, receiver != nullptr);
                }
            }
        } catch (const ProtobufZirkException& e) {
            const std::string text = zsaccess::describeException(
                e, "", true, "Serialization of ZdiRequest in HandleQuery failed: ", true, file.keepForDiagnosisNote());
            result.reset(new ZdiErrorResult(zsaccess::conflictSetWith(text, 20), text));
            dropLink();
        } catch (...) {
            dropLink();
            result.reset(UI_CreateErrorResult(30));
        }
    }
    ShowInDialog(static_cast<const ZdiResult*>(result.get()), "CommunicationHandler::HandleQuery result", "ZsAccess",
                 false);
    if (m_pCommunication)
        m_pCommunication->setPortionReceiver(nullptr);
    return result.release();
}

ZdiConflictSet* CommunicationHandler::HandleAction(ZdiActionSequence* sequence)
{
    if (m_pCommunication)
        m_pCommunication->clearReply();
    ShowInDialog(static_cast<const ZdiActionSequence*>(sequence), "CommunicationHandler::HandleAction request",
                 "ZsAccess_HandleAction", false);
    if (!linkUp()) {
        dropLink();
        return conflictSetWithMessage(8);
    }
    CZsClientCommunicationThread& link = *m_pCommunication;
    ExchangeFile file;
    try {
        ShowInDialog(static_cast<const ZdiActionSequence*>(sequence), "ActionSequence", "ZsAccess", false);
        std::string why;
        if (!file.create(why))
            return zsaccess::conflictSetWith(zsaccess::text::kNoExchangeFile + why, 20);
        zsaccess::writeObject(file, sequence);
        if (sendWithFile(kActionRequest, file, false) != 0) {
            dropLink();
            return conflictSetWithMessage(7);
        }
        return actionAnswer(link).release();
    } catch (const ProtobufZirkException& e) {
        // Nothing was sent: the link stays.
        return zsaccess::conflictSetWith(
            zsaccess::describeException(e, "", true, "Serialization of ActionSequence in HandleAction failed: ", true,
                                        file.keepForDiagnosisNote()),
            20);
    } catch (...) {
        dropLink();
        return conflictSetWithMessage(7);
    }
}

std::string CommunicationHandler::getServerName() const
{
    if (m_pServer == nullptr)
        return {};
    std::string host;
    int port = 0;
    const int connections = m_pServer->numDcfConnections(false);
    if (connections > 0) {
        const ZdaDcfConnection* last = m_pServer->getDcfConnection(static_cast<std::uint32_t>(connections - 1), false);
        host = last->getHostName();
        port = last->getPortNumber();
    }
    std::string name;
    ZqServerName::Compose(m_pServer->getLogicalName(), m_pServer->getType(), m_pServer->getUuid(), host, name, port);
    return name;
}

std::string CommunicationHandler::getServerUuid() const
{
    return m_pServer != nullptr ? m_pServer->getUuid() : std::string();
}

bool CommunicationHandler::isConnected() const
{
    return linkUp();
}

void CommunicationHandler::disconnect()
{
    if (m_pCommunication)
        m_pCommunication->Disconnect();
}

void CommunicationHandler::setAccessMode(int mode)
{
    if (auto* ticket = dynamic_cast<ZdaServerAccessTicket*>(ticketFor(kServerAccessTicket)))
        ticket->setAccessMode(mode);
}

ZdaTicket* CommunicationHandler::ticketFor(std::int64_t classCode)
{
    if (m_pTicket)
        return m_pTicket.get();
    switch (classCode) {
    case kPortalAccessTicket:
        m_pTicket = std::make_unique<ZdaPortalAccessTicket>();
        break;
    case kManagerTicket:
        m_pTicket = std::make_unique<ZdaManagerTicket>();
        break;
    case kServerAccessTicket:
        m_pTicket = std::make_unique<ZdaServerAccessTicket>();
        break;
    default:
        break;
    }
    return m_pTicket.get();
}
