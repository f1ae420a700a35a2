#include "ProtobufZirkException.h"

#include <boost/exception/get_error_info.hpp>
#include <boost/exception/info.hpp>
#include <boost/throw_exception.hpp>

ProtobufZirkException::~ProtobufZirkException() noexcept = default;

std::string errorDescription(const boost::exception& error)
{
    const std::string* text = boost::get_error_info<info_error_description>(error);
    return text != nullptr ? *text : std::string();
}

namespace zirk_protobuf {

void raise(const std::string& description, const boost::source_location& where)
{
    boost::throw_exception(ProtobufZirkException() << info_error_description(description), where);
}

} // namespace zirk_protobuf
