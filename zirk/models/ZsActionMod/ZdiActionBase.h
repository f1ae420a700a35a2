#pragma once
// ZdiActionBase: the root of the action model (actions, action sequences, selection
// sets). It follows the protocol of ZsModel.h. The model has no object identity: a clone
// compares equal to its source whenever its owned children do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZdvActionVisitor.h"
#include "ZsActionMod_export.h"
#include "ZsModel.h"

class ZSACTIONMOD_EXPORT ZdiActionBase {
public:
    using Root = ZdiActionBase;
    using Visitor = ZdvActionVisitor;

    ZdiActionBase() = default;
    ZdiActionBase& operator=(const ZdiActionBase&) = default;
    virtual ~ZdiActionBase();

    virtual std::int64_t type_code() const = 0;
    virtual std::string type_str() const = 0;
    virtual ZdiActionBase* clone() const = 0;
    // isCompatible, nothing more.
    virtual bool equal(const ZdiActionBase& other) const;

    virtual void accept(ZdvActionVisitor* visitor) { visitor->visit_ZdiActionBase(this); }

    // The concrete class's own equal, whatever reference the caller holds.
    virtual bool equalConcrete(const ZdiActionBase& other) const = 0;

    bool isCompatible(const ZdiActionBase& other) const { return other.type_code() == type_code(); }

    // Class-level allocation: every form forwards to the global operators (one heap in the
    // process); file, line and block type are ignored.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int blockType, const char* file, int line);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, int blockType, const char* file, int line) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;

protected:
    ZdiActionBase(const ZdiActionBase&) = default;
};
