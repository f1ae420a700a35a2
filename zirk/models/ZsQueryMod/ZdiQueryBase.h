#pragma once
// ZdiQueryBase: the root of the query model (queries, where clauses, requests, results,
// notification events, conflicts). It follows the protocol of ZsModel.h with two
// differences: the root itself is concrete (it has a class code, a name and a clone),
// and the model has no object identity, so no class overrides the root's virtual equal:
// two query-model objects compared through root references are equal exactly when they
// are of the same class. Each class's full comparison is its own non-virtual equal.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZdvQueryVisitor.h"
#include "ZsModel.h"
#include "ZsQueryMod_export.h"

class ZSQUERYMOD_EXPORT ZdiQueryBase {
public:
    using Root = ZdiQueryBase;
    using Visitor = ZdvQueryVisitor;

    static constexpr std::int64_t classCode = 0x381ED66902FC;

    ZdiQueryBase() = default;
    ZdiQueryBase(const ZdiQueryBase&) = default;
    ZdiQueryBase& operator=(const ZdiQueryBase&) = default;
    virtual ~ZdiQueryBase();

    virtual std::int64_t type_code() const;
    virtual std::string type_str() const;
    virtual ZdiQueryBase* clone() const;
    // isCompatible, nothing more.
    virtual bool equal(const ZdiQueryBase& other) const;
    virtual void accept(ZdvQueryVisitor* visitor);
    // The concrete class's own equal, whatever reference the caller holds.
    virtual bool equalConcrete(const ZdiQueryBase& other) const;

    bool isCompatible(const ZdiQueryBase& other) const { return other.type_code() == type_code(); }

    // Class-level allocation: every form forwards to the global operators (one heap in the
    // process); file, line and block type are ignored.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int blockType, const char* file, int line);
    static void* operator new(std::size_t size, const char* file, int line);
    static void* operator new(std::size_t size, void* place) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, int blockType, const char* file, int line) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;
    static void operator delete(void* block, void* place) noexcept;
};
