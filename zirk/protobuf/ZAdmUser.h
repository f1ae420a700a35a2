#pragma once
// Administrative users: plain records of this library that travel in the object stream
// (wire codes 163 and 164), outside the model class trees. Their class codes are fixed.
#include <cstdint>
#include <string>
#include <vector>

struct ZAdmUser {
    static constexpr std::int64_t classCode = 0x36770fa20692;

    std::int32_t lId = 0;       // the user number
    std::int32_t lParentId = 0; // the parent user's number
    std::string userId;
    std::string fullName;
    std::string description;
    std::string password;
    std::string email;

    std::int64_t type_code() const { return classCode; }
};

struct ZAdmUserSet {
    static constexpr std::int64_t classCode = 0x469701a2569a;

    std::vector<ZAdmUser> users;

    std::int64_t type_code() const { return classCode; }
};
