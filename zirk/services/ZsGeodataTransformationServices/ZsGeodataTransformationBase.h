#pragma once
// ZsGeodataTransformationBase: the base of the classes of the geodata transformation
// library. It carries nothing but the library's class-level allocation (from the
// ordinary heap, with the forms that name a source file and line).
#include <cstddef>

#include "ZsGeodataTransformationServices_export.h"

class ZSGEODATATRANSFORMATIONSERVICES_EXPORT ZsGeodataTransformationBase {
public:
    ZsGeodataTransformationBase() = default;
    ZsGeodataTransformationBase(const ZsGeodataTransformationBase&) = default;
    ZsGeodataTransformationBase& operator=(const ZsGeodataTransformationBase&) = default;
    ~ZsGeodataTransformationBase() = default;

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int blockType, const char* file, int line);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, int blockType, const char* file, int line) noexcept;
    static void operator delete(void* block, const char* file, int line) noexcept;
};
