#pragma once
// ZdiBase: the root of the geodata model classes. See ZsModel.h for how a model class is
// written; every class of this library follows it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZdvGeodataVisitor.h"
#include "ZsGeodataMod_export.h"
#include "ZsModel.h"

class ZSGEODATAMOD_EXPORT ZdiBase {
public:
    using Root = ZdiBase;
    using Visitor = ZdvGeodataVisitor;

    ZdiBase() = default;
    ZdiBase& operator=(const ZdiBase&) = default;
    virtual ~ZdiBase();

    // The class code: a constant below 2^48, unique to each concrete class.
    virtual std::int64_t type_code() const = 0;
    // The class name without its prefix ("Feature" for ZdiFeature).
    virtual std::string type_str() const = 0;
    virtual ZdiBase* clone() const = 0;
    // At this level: isCompatible, nothing more.
    virtual bool equal(const ZdiBase& other) const;

    virtual void accept(ZdvGeodataVisitor* visitor) { visitor->visit_ZdiBase(this); }

    // The concrete class's own equal, whatever reference the caller holds.
    virtual bool equalConcrete(const ZdiBase& other) const = 0;

    // Same class code: objects of different classes are never compatible.
    bool isCompatible(const ZdiBase& other) const { return other.type_code() == type_code(); }

    // Class-level allocation. The forms with file and line (and block type) ignore them;
    // all forward to the global operators, which share one heap in the process.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int blockType, const char* file, int line);
    static void* operator new(std::size_t size, const char* file, int line);
    static void* operator new(std::size_t size, void* place) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, int blockType, const char* file, int line) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;
    static void operator delete(void* block, void* place) noexcept;

protected:
    ZdiBase(const ZdiBase&) = default;
};

// The tolerance of real-number comparisons (values, positions, circles): slightly below
// 2^-53, so that in effect only equal values compare equal.
inline constexpr double zdiRealTolerance = 1.110223e-16;

// a and b are equal when |a - b| is at most |a·e| and at most |b·e|: in effect only
// equal values (and 0.0 with -0.0). NaN equals nothing; an infinity only itself.
ZSGEODATAMOD_EXPORT bool zdiRealEqual(double a, double b);
