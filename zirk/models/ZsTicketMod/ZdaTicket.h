#pragma once
// Tickets: the user name, message language and message levels under which a client logs
// on, with the credentials of one kind of access. The access facade picks the class of
// a new ticket by its class code, so the codes below never change.
#include <cstdint>
#include <string>

#include "ZdaTicketBase.h"

class ZSTICKETMOD_EXPORT ZdaTicket : public ZdaTicketBase {
public:
    ZdaTicket();
    ZdaTicket(std::string username, std::string messageLanguage, std::int32_t messageLevels);
    ~ZdaTicket() override;
    ZdaTicket& operator=(const ZdaTicket& other);

    using ZdaTicketBase::equal;
    // Class code, user name, message language and message levels.
    virtual bool equal(const ZdaTicket& other) const;

    void accept(ZdvTicketVisitor* visitor) override { visitor->visit_ZdaTicket(this); }

    std::string getUsername() const { return username_; }

    void setUsername(std::string username) { username_ = std::move(username); }

    std::string getMessageLanguage() const { return messageLanguage_; }

    void setMessageLanguage(std::string language) { messageLanguage_ = std::move(language); }

    std::int32_t getMessageLevels() const { return messageLevels_; }

    void setMessageLevels(std::int32_t levels) { messageLevels_ = levels; }

protected:
    ZdaTicket(const ZdaTicket& other);

private:
    std::string username_;
    std::string messageLanguage_;
    std::int32_t messageLevels_ = 0;
};

// A manager's logon.
class ZSTICKETMOD_EXPORT ZdaManagerTicket : public ZdaTicket {
    ZS_MODEL_CLASS(ZdaManagerTicket, 0x39E1B8E10049, "ManagerTicket")

public:
    ZdaManagerTicket();
    ZdaManagerTicket(std::string username, std::string messageLanguage,
                     std::int32_t messageLevels, std::string password);
    ZdaManagerTicket(const ZdaManagerTicket& other);
    ~ZdaManagerTicket() override;
    ZdaManagerTicket& operator=(const ZdaManagerTicket& other);

    using ZdaTicket::equal;
    bool equal(const ZdaManagerTicket& other) const;

    std::string getPassword() const { return password_; }

    void setPassword(std::string password) { password_ = std::move(password); }

    // Overwrites the password's memory and empties it, once it has been used.
    void wipePassword() noexcept;

private:
    std::string password_;
};

// A portal user's logon.
class ZSTICKETMOD_EXPORT ZdaPortalAccessTicket : public ZdaTicket {
    ZS_MODEL_CLASS(ZdaPortalAccessTicket, 0x39E1B8DF00D3, "PortalAccessTicket")

public:
    ZdaPortalAccessTicket();
    ZdaPortalAccessTicket(std::string username, std::string messageLanguage,
                          std::int32_t messageLevels, std::string password);
    ZdaPortalAccessTicket(const ZdaPortalAccessTicket& other);
    ~ZdaPortalAccessTicket() override;
    ZdaPortalAccessTicket& operator=(const ZdaPortalAccessTicket& other);

    using ZdaTicket::equal;
    bool equal(const ZdaPortalAccessTicket& other) const;

    std::string getPassword() const { return password_; }

    void setPassword(std::string password) { password_ = std::move(password); }

    // Overwrites the password's memory and empties it, once it has been used.
    void wipePassword() noexcept;

private:
    std::string password_;
};

// Access to one server: its identifier, the access mode and code, and the portal.
class ZSTICKETMOD_EXPORT ZdaServerAccessTicket : public ZdaTicket {
    ZS_MODEL_CLASS(ZdaServerAccessTicket, 0x39E7397C034F, "ServerAccessTicket")

public:
    ZdaServerAccessTicket();
    ZdaServerAccessTicket(std::string username, std::string messageLanguage,
                          std::int32_t messageLevels, std::string serverid,
                          std::int32_t accessMode, std::string accessCode, std::string portalid);
    ZdaServerAccessTicket(const ZdaServerAccessTicket& other);
    ~ZdaServerAccessTicket() override;
    ZdaServerAccessTicket& operator=(const ZdaServerAccessTicket& other);

    using ZdaTicket::equal;
    bool equal(const ZdaServerAccessTicket& other) const;

    std::string getServerid() const { return serverid_; }

    void setServerid(std::string serverid) { serverid_ = std::move(serverid); }

    std::int32_t getAccessMode() const { return accessMode_; }

    void setAccessMode(std::int32_t accessMode) { accessMode_ = accessMode; }

    std::string getAccessCode() const { return accessCode_; }

    void setAccessCode(std::string accessCode) { accessCode_ = std::move(accessCode); }

    // Overwrites the access code's memory and empties it, once it has been used.
    void wipeAccessCode() noexcept;

    std::string getPortalid() const { return portalid_; }

    void setPortalid(std::string portalid) { portalid_ = std::move(portalid); }

private:
    std::string serverid_;
    std::int32_t accessMode_ = 0;
    std::string accessCode_;
    std::string portalid_;
};
