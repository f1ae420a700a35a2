#pragma once
// The text of a failure of the serialization library, for conflicts: prefix,
// the exception's description, middle, Boost's verbose diagnostic information
// (throw location, type, what() and the error information), suffix.
#include <string>

struct ProtobufZirkException;

namespace zsaccess {

std::string describeException(const ProtobufZirkException& exception, const std::string& prefix,
                              bool withDescription, const std::string& middle, bool withDiagnostic,
                              const std::string& suffix);

}  // namespace zsaccess
