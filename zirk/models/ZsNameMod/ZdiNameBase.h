#pragma once
// ZdiNameBase: the root of the name model. Unlike most roots it is concrete. See
// ZsModel.h for how a model class is written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZdvNameVisitor.h"
#include "ZsModel.h"
#include "ZsNameMod_export.h"

class ZSNAMEMOD_EXPORT ZdiNameBase {
public:
    using Root = ZdiNameBase;
    using Visitor = ZdvNameVisitor;

    static constexpr std::int64_t classCode = 0x396DC67C01CE;

    ZdiNameBase() = default;
    ZdiNameBase(const ZdiNameBase&) = default;
    ZdiNameBase& operator=(const ZdiNameBase&) = default;
    virtual ~ZdiNameBase();

    virtual std::int64_t type_code() const { return classCode; }
    virtual std::string type_str() const { return "NameBase"; }
    virtual ZdiNameBase* clone() const;
    // At this level: isCompatible, nothing more. The name model adds no virtual equal
    // below the root, so name objects compared through this level are equal exactly
    // when they are of the same class.
    virtual bool equal(const ZdiNameBase& other) const;

    virtual void accept(ZdvNameVisitor* visitor) { visitor->visit_ZdiNameBase(this); }

    // The concrete class's own equal, whatever reference the caller holds.
    virtual bool equalConcrete(const ZdiNameBase& other) const { return equal(other); }

    bool isCompatible(const ZdiNameBase& other) const { return other.type_code() == type_code(); }

    // Class-level allocation; file, line and block type are ignored.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int blockType, const char* file, int line);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, int blockType, const char* file, int line) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;
};
