#pragma once
// The name-service client's settings, below the product key of the client
// libraries (internal to the library).
#include <cstdint>
#include <string>

#include "CClientComSettings.h"

namespace zsns {

// Longest wait for the name service's next byte when no setting says
// otherwise: long enough for a slow network, short enough that a stalled
// name service does not hold its caller.
inline constexpr int32_t kDefaultRequestTimeoutMs = 30000;

// The setting "Client\NAMESERVICE_TIMEOUT_MS" (current user, then machine):
// milliseconds as a number or decimal text; 0 or less means no limit. A
// missing or unreadable value gives the default.
int32_t requestTimeoutMs();

// The link settings of a name-service connection: the process-wide defaults
// with the request time limit above.
CClientComSettings linkSettings();

// The machine's "Machinename" value at the product key: the name under which
// servers of this machine are announced. Empty when it is not set.
std::string machineName();

}  // namespace zsns
