// The log-on of a handler: the ticket, the server's address from the name
// service (kept per server uuid), a new link presenting the library's
// scrambled identity, and the log-on line built from the ticket.
#include <cstring>
#include <exception>

#include "CZsClientCommunicationThread.h"
#include "CZsNameServiceAPI.h"
#include "CommunicationHandler.h"
#include "ReceivedObjects.h"
#include "ZdaServer.h"
#include "ZdaTicket.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZqCryptString.h"
#include "ZqRegQuery.h"
#include "ZqWipe.h"
#include "ZsAccessTexts.h"
#include "ZsClientUI.h"

namespace {

// The buffer of the log-on line held 1,024 bytes with its terminating zero;
// the server reads no more.
constexpr std::size_t kMaxLogOnLine = 1023;

// The fields between the ';' separators: an 8-bit text without the separator
// and without control characters (C0, DEL and C1).
bool fitsLogOnField(const std::string& text)
{
    for (unsigned char c : text) {
        if (c == ';' || c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return false;
    }
    return true;
}

// Wipes the ticket's secret when the log-on ends, however it ends.
class SecretWipe {
public:
    explicit SecretWipe(ZdaTicket* ticket) : m_ticket(ticket) {}
    ~SecretWipe()
    {
        if (auto* server = dynamic_cast<ZdaServerAccessTicket*>(m_ticket))
            server->wipeAccessCode();
        else if (auto* portal = dynamic_cast<ZdaPortalAccessTicket*>(m_ticket))
            portal->wipePassword();
        else if (auto* manager = dynamic_cast<ZdaManagerTicket*>(m_ticket))
            manager->wipePassword();
    }
    SecretWipe(const SecretWipe&) = delete;
    SecretWipe& operator=(const SecretWipe&) = delete;

private:
    ZdaTicket* m_ticket;
};

ZdiErrorResult* errorText(const std::string& text)
{
    return new ZdiErrorResult(nullptr, text);
}

}  // namespace

ZdiErrorResult* CommunicationHandler::logOn(std::int64_t ticketClass, ZdaServer* server, std::string userName,
                                            std::string secret, std::string language, std::string portalId)
{
    zq::WipedString secretText(std::move(secret));
    m_pServer.reset(server != nullptr ? server->clone() : nullptr);
    // The first log-on makes the ticket; later ones reuse it, class and all.
    ZdaTicket* ticket = ticketFor(ticketClass);
    if (ticket == nullptr)
        return errorText(zsaccess::text::kNoTicket);
    SecretWipe wipe(ticket);
    ticket->setUsername(userName);
    ticket->setMessageLanguage(language);
    ticket->setMessageLevels(1);
    auto* serverTicket = dynamic_cast<ZdaServerAccessTicket*>(ticket);
    if (serverTicket != nullptr) {
        serverTicket->setAccessCode(secretText.get());
        serverTicket->setPortalid(portalId);
    } else if (auto* portal = dynamic_cast<ZdaPortalAccessTicket*>(ticket)) {
        portal->setPassword(secretText.get());
    } else if (auto* manager = dynamic_cast<ZdaManagerTicket*>(ticket)) {
        manager->setPassword(secretText.get());
    }

    // The line is checked before anything is sent: a separator or a control
    // character in a field would shift the fields the server reads, and a cut
    // line would carry a wrong secret.
    const std::string serverId = serverTicket != nullptr ? serverTicket->getServerid() : std::string();
    if (!fitsLogOnField(language))
        return errorText(zsaccess::text::logOnFieldRefused("language"));
    if (!fitsLogOnField(userName))
        return errorText(zsaccess::text::logOnFieldRefused("user name"));
    if (serverTicket != nullptr && (!fitsLogOnField(portalId) || !fitsLogOnField(serverId)))
        return errorText(zsaccess::text::logOnFieldRefused("portal or server id"));
    if (secretText.get().find('\0') != std::string::npos)
        return errorText(zsaccess::text::logOnFieldRefused(serverTicket != nullptr ? "access code" : "password"));

    zq::WipedString line;
    try {
        ZqCryptString crypt;
        crypt.SetString(secretText.get());
        zq::WipedString scrambled(crypt.GetCryptedString());
        const std::size_t length = ::strnlen(scrambled.get().c_str(), scrambled.get().size());
        std::string& text = line.get();
        text = language + ';' + ticket->type_str() + ';' + std::to_string(ticket->getMessageLevels()) + ';' +
               userName + ';' + std::to_string(length) + ';';
        text.append(scrambled.get(), 0, length);
        text += ';';
        if (serverTicket != nullptr)
            text += serverId + ';' + portalId + ';' + std::to_string(serverTicket->getAccessMode()) + ';';
    } catch (const std::exception&) {
        // A secret that looks scrambled but is not.
        return errorText(zsaccess::text::logOnFieldRefused(serverTicket != nullptr ? "access code" : "password"));
    }
    if (line.get().size() > kMaxLogOnLine)
        return errorText(zsaccess::text::kLogOnTooLong);

    // The name service says where the server runs.
    int nameServiceStatus = 0;
    CZsNameServiceAPI nameService(server, nameServiceStatus);
    if (nameServiceStatus == -5)
        return UI_CreateErrorResult(74);
    if (server == nullptr || !nameService.isConnected())
        return UI_CreateErrorResult(24);
    const std::string uuid = server->getUuid();
    ServerAddress address;
    const auto askNameService = [&]() -> ZdiErrorResult* {
        const int code = nameService.getAddressOfServer(uuid, address.host, address.port);
        if (code == 999)
            return errorText(zsaccess::text::serverNotRunning(616, server->getLogicalName()));
        if (code != 0)
            return UI_CreateErrorResult(25);
        m_addressCache[uuid] = address;
        return nullptr;
    };
    const auto cached = m_addressCache.find(uuid);
    const bool fromCache = cached != m_addressCache.end();
    if (fromCache)
        address = cached->second;
    else if (ZdiErrorResult* error = askNameService())
        return error;

    ZqCryptString identity;
    identity.SetString(ZqRegQuery().GetAccessIdentity());
    dropLink();
    int status = -1;
    auto link = std::make_unique<CZsClientCommunicationThread>(address.host, address.port,
                                                               identity.GetCryptedString(), status);
    if (fromCache && status != -5 && !link->isConnected()) {
        // The server may have been started again elsewhere (new ports): the
        // name service is asked again rather than the old address kept.
        m_addressCache.erase(uuid);
        if (ZdiErrorResult* error = askNameService())
            return error;
        status = -1;
        link = std::make_unique<CZsClientCommunicationThread>(address.host, address.port, identity.GetCryptedString(),
                                                              status);
    }
    if (status == -5)
        return errorText(zsaccess::text::serverWrongVersion(server->getLogicalName()));
    if (!link->isConnected())
        return errorText(zsaccess::text::serverNotRunning(617, server->getLogicalName()));
    m_pCommunication = std::move(link);

    m_pCommunication->setReceived(nullptr);
    const int sent = m_pCommunication->send(line.get().c_str());
    ZdiQueryBase* received = m_pCommunication->getReceived();
    if (dynamic_cast<ZdiErrorResult*>(received) != nullptr) {
        auto* refused = static_cast<ZdiErrorResult*>(m_pCommunication->takeReceived().release());
        dropLink();
        return refused;
    }
    if (auto* failed = dynamic_cast<ZdiConflictSet*>(received)) {
        // The answer could not be read: it may have been a refusal.
        m_pCommunication->takeReceived().release();
        dropLink();
        return new ZdiErrorResult(failed, zsaccess::text::kUnreadableAnswer);
    }
    if (received == nullptr && (sent != 0 || !m_pCommunication->isConnected())) {
        // The link broke during the log-on: the reply never came.
        dropLink();
        return UI_CreateErrorResult(27);
    }
    return nullptr;
}
