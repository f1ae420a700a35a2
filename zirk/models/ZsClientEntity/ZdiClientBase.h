#pragma once
// ZdiClientBase: the root of the client entities (the transactions of an exchange with
// the model server). It follows the protocol of ZsModel.h with three differences: the
// root is concrete (its own class code, name and clone), it has no accept and no
// visitor, and it declares no class-level allocation: client entities are allocated and
// freed with the global operators, inside this library.
#include <cstdint>
#include <string>

#include "ZsClientEntity_export.h"
#include "ZsModel.h"

class ZSCLIENTENTITY_EXPORT ZdiClientBase {
public:
    using Root = ZdiClientBase;

    static constexpr std::int64_t classCode = 0x39C1F5680275;

    ZdiClientBase() = default;
    ZdiClientBase(const ZdiClientBase&) = default;
    ZdiClientBase& operator=(const ZdiClientBase&) = default;
    virtual ~ZdiClientBase();

    virtual std::int64_t type_code() const;
    virtual std::string type_str() const;
    virtual ZdiClientBase* clone() const;
    // isCompatible, nothing more.
    virtual bool equal(const ZdiClientBase& other) const;
    // The concrete class's own equal, whatever reference the caller holds.
    virtual bool equalConcrete(const ZdiClientBase& other) const;

    bool isCompatible(const ZdiClientBase& other) const { return other.type_code() == type_code(); }
};
