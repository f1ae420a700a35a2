#pragma once
// The root of the validation library's polymorphic classes, the selection bits of a
// geodata validation run, and the version of the validation rules.
#include <cstddef>

#include "ZsValidation_export.h"

// Bits of the validation kind handed to ZsGeodataValidation::validate; each switches on
// one group of checks, any combination is allowed.
enum ValidationKind : int {
    MandatoryAttributes = 0x1,
    AttributeTypesInRegistry = 0x2,
    UnknownAttributes = 0x4,
    AttributeConstraints = 0x8,
    RepeatedAttributeTypes = 0x10,
    GeometryOnFeature = 0x20,
    Arcs = 0x40,
    DoublePositions = 0x80,
    PersistentIds = 0x100,
    CodeValues = 0x200,
    SurfaceGaps = 0x400,
    ReferencePointInSurface = 0x800,
    SelfIntersections = 0x1000,
    Dates = 0x2000,
    OverlappingVectors = 0x4000,
    Holes = 0x8000,
    LokalId = 0x10000,
    BoundaryDirection = 0x20000,
    ZeroArea = 0x40000,
    StringValues = 0x80000,
    Heights = 0x100000,
};

class ZSVALIDATION_EXPORT ZsValidationBase {
public:
    ZsValidationBase() = default;
    ZsValidationBase(const ZsValidationBase&) = default;
    ZsValidationBase& operator=(const ZsValidationBase&) = default;
    virtual ~ZsValidationBase();

    // Class-level allocation: one heap with the global forms. The forms with a source
    // file and line (and a block type, which is ignored) exist for callers that pass them.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const char* file, int line);
    static void* operator new(std::size_t size, int blockType, const char* file, int line);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;
    static void operator delete(void* block, int blockType, const char* file, int line) noexcept;
};

class ZSVALIDATION_EXPORT ZsValidation : public ZsValidationBase {
public:
    ZsValidation() = default;
    ZsValidation(const ZsValidation&) = default;
    ZsValidation& operator=(const ZsValidation&) = default;
    ~ZsValidation() override;
};
