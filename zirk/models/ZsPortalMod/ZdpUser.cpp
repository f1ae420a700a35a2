/*
 * Implements users that count their own references, the groups that share them, and a set that
 * keeps names distinct when users are added. Each level of the class hierarchy copies and compares
 * its own fields after handing the rest to its base. A group refers to the same user objects as
 * the group it was copied from, whereas a set fills itself with clones. addUser() is the one place
 * where names are checked, and assignment of a set goes through it as well.
 */
#include "ZdpUser.h"

namespace {

// Does not depend on the locale: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'. Bytes above 127 fall
// outside the range whether char is signed or not.
char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal length and equal bytes, ASCII letters folded; other bytes (the suite's 8-bit
// letters among them) compare as they are.
bool sameName(const std::string& a, const std::string& b)
{
    // Also keeps b[i] within bounds below. "Admin" and "ADMIN" go on to the loop and match;
    // "Admin" and "Admins" (5 and 6 bytes) stop here. Two empty names match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

} // namespace

// ZdpUser

ZdpUser::ZdpUser() = default;

// Fills the members directly instead of through the setters, so the changed flag stays as the
// caller passed it.
ZdpUser::ZdpUser(bool changed, bool deleted, std::string name, std::uint32_t userID,
                 std::string description)
    : ZdpPortalPersistent(changed, deleted), name_(std::move(name)), userID_(userID),
      description_(std::move(description))
{
}

ZdpUser::ZdpUser(const ZdpUser& other) = default;

ZdpUser::~ZdpUser() = default;

// The reference count is left alone because it belongs to the holders of this object, not to its
// contents. The setters run after the base is copied and each calls setChanged(true), so the
// target ends up marked changed whatever the source's flag was.
ZdpUser& ZdpUser::operator=(const ZdpUser& other)
{
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    setName(other.name_);
    setUserID(other.userID_);
    setDescription(other.description_);
    return *this;
}

bool ZdpUser::equal(const ZdpUser& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpPortalPersistent::equal(other))
        return false;
    return name_ == other.name_ && userID_ == other.userID_ && description_ == other.description_;
}

void ZdpUser::release()
{
    // Needs a user created with new. The virtual destructor makes this right for single users and
    // groups too, and nothing may touch the object after release() returns.
    if (refs_.drop())
        delete this;
}

// ZdpSingleUser

ZdpSingleUser::ZdpSingleUser() = default;

ZdpSingleUser::ZdpSingleUser(bool changed, bool deleted, std::string name, std::uint32_t userID,
                             std::string description, std::string completeName,
                             std::string password, std::string email)
    : ZdpUser(changed, deleted, std::move(name), userID, std::move(description)),
      completeName_(std::move(completeName)), password_(std::move(password)),
      email_(std::move(email))
{
}

ZdpSingleUser::ZdpSingleUser(const ZdpSingleUser& other) : ZdpSingleUser()
{
    *this = other;
}

ZdpSingleUser::~ZdpSingleUser() = default;

ZdpSingleUser& ZdpSingleUser::operator=(const ZdpSingleUser& other)
{
    if (this == &other)
        return *this;
    // Copies the flags, name, user ID and description; only the three fields added by this class
    // remain.
    ZdpUser::operator=(other);
    setCompleteName(other.completeName_);
    setPassword(other.password_);
    setEmail(other.email_);
    return *this;
}

bool ZdpSingleUser::equal(const ZdpSingleUser& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdpUser::equal(other))
        return false;
    return completeName_ == other.completeName_ && password_ == other.password_ &&
           email_ == other.email_;
}

// ZdpUserGroup

ZdpUserGroup::ZdpUserGroup() = default;

ZdpUserGroup::ZdpUserGroup(bool changed, bool deleted, std::string name, std::uint32_t userID,
                           std::string description)
    : ZdpUser(changed, deleted, std::move(name), userID, std::move(description))
{
}

ZdpUserGroup::ZdpUserGroup(const ZdpUserGroup& other) : ZdpUserGroup()
{
    *this = other;
}

ZdpUserGroup::~ZdpUserGroup() = default;

ZdpUserGroup& ZdpUserGroup::operator=(const ZdpUserGroup& other)
{
    if (this == &other)
        return *this;
    ZdpUser::operator=(other);
    // Releasing first does not endanger a user that is in both groups, since the source still
    // holds its own reference.
    clearSingleUsers();
    for (ZdpSingleUser* user : other.singleUsers_.items())
        addSingleUser(user);
    return *this;
}

bool ZdpUserGroup::equal(const ZdpUserGroup& other) const
{
    if (!isCompatible(other))
        return false;
    return this == &other || ZdpUser::equal(other);
}

int ZdpUserGroup::addSingleUser(ZdpSingleUser* user)
{
    singleUsers_.add(user);
    setChanged(true);
    return 0;
}

void ZdpUserGroup::clearSingleUsers()
{
    markChangedIf(singleUsers_.takeAllOut());
}

void ZdpUserGroup::removeSingleUser(std::uint32_t index)
{
    markChangedIf(singleUsers_.takeOut(index));
}

ZdpSingleUser* ZdpUserGroup::getSingleUser(std::uint32_t index, bool includeDeleted) const
{
    return singleUsers_.get(index, includeDeleted);
}

int ZdpUserGroup::numSingleUsers(bool includeDeleted) const
{
    return singleUsers_.count(includeDeleted);
}

// ZdpUserSet

ZdpUserSet::ZdpUserSet() = default;

ZdpUserSet::ZdpUserSet(bool changed, bool deleted) : ZdpPortalPersistent(changed, deleted) {}

ZdpUserSet::ZdpUserSet(const ZdpUserSet& other) : ZdpUserSet()
{
    *this = other;
}

ZdpUserSet::~ZdpUserSet() = default;

ZdpUserSet& ZdpUserSet::operator=(const ZdpUserSet& other)
{
    // On self-assignment clearUsers() would otherwise mark the set's own users deleted before they
    // are cloned.
    if (this == &other)
        return *this;
    ZdpPortalPersistent::operator=(other);
    clearUsers();
    zsAddClones(other.users_.items(), [this](ZdpUser* user) {
        // A refused clone still has count 0, where release() would delete nothing, so it has to be
        // deleted directly.
        if (addUser(user) != 0)
            delete user; // refused by the name check: nobody else holds the clone
    });
    return *this;
}

bool ZdpUserSet::equal(const ZdpUserSet& other) const
{
    if (!isCompatible(other))
        return false;
    return this == &other || ZdpPortalPersistent::equal(other);
}

// The check comes before any change, so a refusal leaves both the list and the changed flag as
// they were. With "Anna" in the set, "ANNA" returns -1, also after removeUser() has marked "Anna".
// A null user skips the check.
int ZdpUserSet::addUser(ZdpUser* user)
{
    if (user != nullptr) {
        const std::string name = user->getName();
        for (const ZdpUser* present : users_.items()) {
            if (present != nullptr && sameName(present->getName(), name))
                return -1;
        }
    }
    users_.add(user);
    setChanged(true);
    return 0;
}

void ZdpUserSet::clearUsers()
{
    markChangedIf(users_.markAllDeleted());
}

void ZdpUserSet::removeUser(std::uint32_t index, bool includeDeleted)
{
    markChangedIf(users_.markDeleted(index, includeDeleted));
}

ZdpUser* ZdpUserSet::getUser(std::uint32_t index, bool includeDeleted) const
{
    return users_.get(index, includeDeleted);
}

int ZdpUserSet::numUsers(bool includeDeleted) const
{
    return users_.count(includeDeleted);
}
