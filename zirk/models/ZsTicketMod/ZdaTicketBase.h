#pragma once
// ZdaTicketBase: the root of the ticket model. See ZsModel.h for how a model class is
// written; every class of this library follows it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZdvTicketVisitor.h"
#include "ZsModel.h"
#include "ZsTicketMod_export.h"

class ZSTICKETMOD_EXPORT ZdaTicketBase {
public:
    using Root = ZdaTicketBase;
    using Visitor = ZdvTicketVisitor;

    ZdaTicketBase() = default;
    ZdaTicketBase& operator=(const ZdaTicketBase&) = default;
    virtual ~ZdaTicketBase();

    virtual std::int64_t type_code() const = 0;
    virtual std::string type_str() const = 0;
    virtual ZdaTicketBase* clone() const = 0;
    // At this level: isCompatible, nothing more.
    virtual bool equal(const ZdaTicketBase& other) const;

    virtual void accept(ZdvTicketVisitor* visitor) { visitor->visit_ZdaTicketBase(this); }

    // The concrete class's own equal, whatever reference the caller holds.
    virtual bool equalConcrete(const ZdaTicketBase& other) const = 0;

    bool isCompatible(const ZdaTicketBase& other) const { return other.type_code() == type_code(); }

    // Class-level allocation; file, line and block type are ignored.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int blockType, const char* file, int line);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, int blockType, const char* file, int line) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;

protected:
    ZdaTicketBase(const ZdaTicketBase&) = default;
};
