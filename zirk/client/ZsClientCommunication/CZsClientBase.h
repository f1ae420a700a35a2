#pragma once
// Class-level allocation for the client-communication classes, so that an
// object is freed by the library that made it.
#include <cstddef>

#include "ZsClientCommunication_export.h"

class ZSCLIENTCOMMUNICATION_EXPORT CZsClientBase {
public:
    static void* operator new(std::size_t size);
    // The debug forms (block kind, source file, line); the extras are ignored.
    static void* operator new(std::size_t size, int blockUse, const char* file, int line);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, int blockUse, const char* file, int line) noexcept;
    static void operator delete(void* p, const char* file, int line) noexcept;

    CZsClientBase() = default;
    CZsClientBase(const CZsClientBase&) = default;
    CZsClientBase& operator=(const CZsClientBase&) = default;
    CZsClientBase& operator=(CZsClientBase&&) = default;
};
