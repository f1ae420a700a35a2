#pragma once
// Portal users: single users and user groups (whose members are counted), and the user
// set of the portal.
#include <cstdint>
#include <string>

#include "ZdpPortalBase.h"

class ZSPORTALMOD_EXPORT ZdpUser : public ZdpPortalPersistent {
public:
    ZdpUser();
    ZdpUser(bool changed, bool deleted, std::string name, std::uint32_t userID,
            std::string description);
    ~ZdpUser() override;
    // Flags, name, user ID and description; the reference count is never copied.
    ZdpUser& operator=(const ZdpUser& other);

    using ZdpPortalPersistent::equal;
    // Flags, name, user ID and description (texts byte for byte).
    virtual bool equal(const ZdpUser& other) const;

    void accept(ZdvPortalVisitor* visitor) override { visitor->visit_ZdpUser(this); }

    std::string getName() const { return name_; }

    void setName(std::string name)
    {
        name_ = std::move(name);
        setChanged(true);
    }

    std::uint32_t getUserID() const { return userID_; }

    void setUserID(std::uint32_t id)
    {
        userID_ = id;
        setChanged(true);
    }

    std::string getDescription() const { return description_; }

    void setDescription(std::string description)
    {
        description_ = std::move(description);
        setChanged(true);
    }

    void addRef() { refs_.add(); }

    // Gives back one reference; the last one deletes the user. A release at count 0
    // leaves -1 and deletes nothing.
    void release();

    int getRef() const { return refs_.get(); }

protected:
    // Member by member (the count starts at 0): a building block for derived classes.
    ZdpUser(const ZdpUser& other);

private:
    std::string name_;
    std::uint32_t userID_ = 0;
    std::string description_;
    ZsRefCount refs_;
};

class ZSPORTALMOD_EXPORT ZdpSingleUser : public ZdpUser {
    ZS_MODEL_CLASS(ZdpSingleUser, 0x38f3110f02b2, "SingleUser")

public:
    ZdpSingleUser();
    ZdpSingleUser(bool changed, bool deleted, std::string name, std::uint32_t userID,
                  std::string description, std::string completeName, std::string password,
                  std::string email);
    ZdpSingleUser(const ZdpSingleUser& other);
    ~ZdpSingleUser() override;
    ZdpSingleUser& operator=(const ZdpSingleUser& other);

    using ZdpUser::equal;
    // The user's level, then complete name, password and e-mail.
    bool equal(const ZdpSingleUser& other) const;

    std::string getCompleteName() const { return completeName_; }

    void setCompleteName(std::string name)
    {
        completeName_ = std::move(name);
        setChanged(true);
    }

    std::string getPassword() const { return password_; }

    void setPassword(std::string password)
    {
        password_ = std::move(password);
        setChanged(true);
    }

    std::string getEmail() const { return email_; }

    void setEmail(std::string email)
    {
        email_ = std::move(email);
        setChanged(true);
    }

private:
    std::string completeName_;
    std::string password_;
    std::string email_;
};

class ZSPORTALMOD_EXPORT ZdpUserGroup : public ZdpUser {
    ZS_MODEL_CLASS(ZdpUserGroup, 0x38f310fa03d4, "UserGroup")

public:
    using SingleUsers = ZsSoftList<ZdpSingleUser, ZsCounted>;

    ZdpUserGroup();
    ZdpUserGroup(bool changed, bool deleted, std::string name, std::uint32_t userID,
                 std::string description);
    // The copy counts the same members.
    ZdpUserGroup(const ZdpUserGroup& other);
    // Releases every member.
    ~ZdpUserGroup() override;
    ZdpUserGroup& operator=(const ZdpUserGroup& other);

    using ZdpUser::equal;
    // The user's level; the members are not compared.
    bool equal(const ZdpUserGroup& other) const;

    // Counted members; the list comes into being with the first add. Clear and remove
    // take members out and release them.
    int addSingleUser(ZdpSingleUser* user);
    void clearSingleUsers();
    // Past the end (every entry counted): std::out_of_range.
    void removeSingleUser(std::uint32_t index);
    ZdpSingleUser* getSingleUser(std::uint32_t index, bool includeDeleted) const;
    int numSingleUsers(bool includeDeleted) const;

private:
    SingleUsers singleUsers_{ZsListBirth::OnFirstAdd};
};

class ZSPORTALMOD_EXPORT ZdpUserSet : public ZdpPortalPersistent {
    ZS_MODEL_CLASS(ZdpUserSet, 0x391a831a03e0, "UserSet")

public:
    using Users = ZsSoftList<ZdpUser, ZsCounted>;

    ZdpUserSet();
    ZdpUserSet(bool changed, bool deleted);
    ZdpUserSet(const ZdpUserSet& other);
    // Gives back its reference on every user, marked ones included: a user that no
    // group or task holds any more is freed.
    ~ZdpUserSet() override;
    // The flags; the old users marked deleted; then clones of the source's users,
    // subject to the name check (a clone refused by it is freed).
    ZdpUserSet& operator=(const ZdpUserSet& other);

    using ZdpPortalPersistent::equal;
    // The flags; the users are not compared.
    bool equal(const ZdpUserSet& other) const;

    // Refuses (-1, nothing changed, the caller keeps the user) a user whose name equals
    // that of a user in the set, marked ones included, without regard to the case of
    // ASCII letters. Otherwise appends a non-null user, marks the set changed and
    // returns 0. The list comes into being with the first add.
    int addUser(ZdpUser* user);
    void clearUsers();
    void removeUser(std::uint32_t index, bool includeDeleted);
    ZdpUser* getUser(std::uint32_t index, bool includeDeleted) const;
    int numUsers(bool includeDeleted) const;

private:
    Users users_{ZsListBirth::OnFirstAdd};
};
