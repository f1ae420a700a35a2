#include "DescribeException.h"

#include <boost/exception/diagnostic_information.hpp>

#include "ProtobufZirkException.h"

namespace zsaccess {

std::string describeException(const ProtobufZirkException& exception, const std::string& prefix,
                              bool withDescription, const std::string& middle, bool withDiagnostic,
                              const std::string& suffix)
{
    std::string text = prefix;
    if (withDescription)
        text += errorDescription(exception);
    text += middle;
    if (withDiagnostic)
        text += boost::diagnostic_information(exception, true);
    text += suffix;
    return text;
}

}  // namespace zsaccess
