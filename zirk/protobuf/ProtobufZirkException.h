#pragma once
// ProtobufZirkException: the one exception of ZirkProtobuf. Every error of the library is
// thrown as boost's wrapper around it, with one description attached as the error
// information tagged tag_info_error_description and the place of the throw (file, line,
// function signature) in its boost::exception part. what() stays the standard library's
// default: the description travels only as error information.
#include <exception>
#include <string>

#include <boost/assert/source_location.hpp>
#include <boost/exception/exception.hpp>

#include "ZirkProtobuf_export.h"

struct tag_info_error_description;
using info_error_description = boost::error_info<tag_info_error_description, std::string>;

struct ZIRKPROTOBUF_EXPORT ProtobufZirkException : virtual boost::exception, virtual std::exception {
    ProtobufZirkException() = default;
    ProtobufZirkException(const ProtobufZirkException&) = default;
    ~ProtobufZirkException() noexcept override;
};

// The description attached to a caught exception; empty when it carries none.
ZIRKPROTOBUF_EXPORT std::string errorDescription(const boost::exception& error);

namespace zirk_protobuf {

// Throws boost::wrapexcept<ProtobufZirkException> carrying the description and the place.
[[noreturn]] ZIRKPROTOBUF_EXPORT void raise(const std::string& description,
                                            const boost::source_location& where);

} // namespace zirk_protobuf

// Raises the library's exception at the current place.
#define ZIRK_RAISE(description) ::zirk_protobuf::raise((description), BOOST_CURRENT_LOCATION)
// Raises it naming the function given (a template's signature handed down to the code
// that detects the error).
#define ZIRK_RAISE_IN(function, description) \
    ::zirk_protobuf::raise((description), ::boost::source_location(__FILE__, __LINE__, (function)))
