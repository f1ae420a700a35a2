#include "ZdaTicket.h"

#include <cstring>

namespace {

// Zeros the whole buffer of a secret (beyond its size too) where the compiler
// cannot drop the write, then empties it.
void wipeSecret(std::string& text) noexcept
{
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace

// ZdaTicket

ZdaTicket::ZdaTicket() = default;

ZdaTicket::ZdaTicket(std::string username, std::string messageLanguage,
                     std::int32_t messageLevels)
    : username_(std::move(username)), messageLanguage_(std::move(messageLanguage)),
      messageLevels_(messageLevels)
{
}

ZdaTicket::ZdaTicket(const ZdaTicket& other) : ZdaTicket()
{
    *this = other;
}

ZdaTicket::~ZdaTicket() = default;

ZdaTicket& ZdaTicket::operator=(const ZdaTicket& other)
{
    if (this == &other)
        return *this;
    ZdaTicketBase::operator=(other);
    username_ = other.username_;
    messageLanguage_ = other.messageLanguage_;
    messageLevels_ = other.messageLevels_;
    return *this;
}

bool ZdaTicket::equal(const ZdaTicket& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaTicketBase::equal(other))
        return false;
    return username_ == other.username_ && messageLanguage_ == other.messageLanguage_ &&
           messageLevels_ == other.messageLevels_;
}

// ZdaManagerTicket

ZdaManagerTicket::ZdaManagerTicket() = default;

ZdaManagerTicket::ZdaManagerTicket(std::string username, std::string messageLanguage,
                                   std::int32_t messageLevels, std::string password)
    : ZdaTicket(std::move(username), std::move(messageLanguage), messageLevels),
      password_(std::move(password))
{
}

ZdaManagerTicket::ZdaManagerTicket(const ZdaManagerTicket& other) : ZdaManagerTicket()
{
    *this = other;
}

ZdaManagerTicket::~ZdaManagerTicket() = default;

ZdaManagerTicket& ZdaManagerTicket::operator=(const ZdaManagerTicket& other)
{
    if (this == &other)
        return *this;
    ZdaTicket::operator=(other);
    password_ = other.password_;
    return *this;
}

bool ZdaManagerTicket::equal(const ZdaManagerTicket& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaTicket::equal(other))
        return false;
    return password_ == other.password_;
}

// ZdaPortalAccessTicket

ZdaPortalAccessTicket::ZdaPortalAccessTicket() = default;

ZdaPortalAccessTicket::ZdaPortalAccessTicket(std::string username, std::string messageLanguage,
                                             std::int32_t messageLevels, std::string password)
    : ZdaTicket(std::move(username), std::move(messageLanguage), messageLevels),
      password_(std::move(password))
{
}

ZdaPortalAccessTicket::ZdaPortalAccessTicket(const ZdaPortalAccessTicket& other)
    : ZdaPortalAccessTicket()
{
    *this = other;
}

ZdaPortalAccessTicket::~ZdaPortalAccessTicket() = default;

ZdaPortalAccessTicket& ZdaPortalAccessTicket::operator=(const ZdaPortalAccessTicket& other)
{
    if (this == &other)
        return *this;
    ZdaTicket::operator=(other);
    password_ = other.password_;
    return *this;
}

bool ZdaPortalAccessTicket::equal(const ZdaPortalAccessTicket& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaTicket::equal(other))
        return false;
    return password_ == other.password_;
}

// ZdaServerAccessTicket

ZdaServerAccessTicket::ZdaServerAccessTicket() = default;

ZdaServerAccessTicket::ZdaServerAccessTicket(std::string username, std::string messageLanguage,
                                             std::int32_t messageLevels, std::string serverid,
                                             std::int32_t accessMode, std::string accessCode,
                                             std::string portalid)
    : ZdaTicket(std::move(username), std::move(messageLanguage), messageLevels),
      serverid_(std::move(serverid)), accessMode_(accessMode), accessCode_(std::move(accessCode)),
      portalid_(std::move(portalid))
{
}

ZdaServerAccessTicket::ZdaServerAccessTicket(const ZdaServerAccessTicket& other)
    : ZdaServerAccessTicket()
{
    *this = other;
}

ZdaServerAccessTicket::~ZdaServerAccessTicket() = default;

ZdaServerAccessTicket& ZdaServerAccessTicket::operator=(const ZdaServerAccessTicket& other)
{
    if (this == &other)
        return *this;
    ZdaTicket::operator=(other);
    serverid_ = other.serverid_;
    accessMode_ = other.accessMode_;
    accessCode_ = other.accessCode_;
    portalid_ = other.portalid_;
    return *this;
}

bool ZdaServerAccessTicket::equal(const ZdaServerAccessTicket& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdaTicket::equal(other))
        return false;
    return serverid_ == other.serverid_ && accessMode_ == other.accessMode_ &&
           accessCode_ == other.accessCode_ && portalid_ == other.portalid_;
}

void ZdaManagerTicket::wipePassword() noexcept
{
    wipeSecret(password_);
}

void ZdaPortalAccessTicket::wipePassword() noexcept
{
    wipeSecret(password_);
}

void ZdaServerAccessTicket::wipeAccessCode() noexcept
{
    wipeSecret(accessCode_);
}
