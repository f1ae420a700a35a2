#pragma once
// Constants of the object stream shared by the writing and the reading side.

// The first byte of every item of the stream.
namespace ZirkStatus {
inline constexpr char record = 1;       // status, size, wire code, message, children, end
inline constexpr char end = 2;          // closes the record whose children precede it
inline constexpr char empty = 3;        // an object that travels elsewhere in the root
inline constexpr char featureBlock = 4; // length, then exactly one feature record
} // namespace ZirkStatus

// The capacity of the per-thread buffers in which one feature record is built or
// received: a feature record with its children and end marker may not be longer.
inline constexpr int featureBufferSize = 0xA00000;
