#pragma once
// Limits of one link to a server. Everything that arrives from the network is
// bounded by them; a link copies the process-wide defaults when it is made
// (CClientCom::SetDefaultSettings) and can be given its own with SetSettings.
#include <cstdint>

#include "ZsCommunicationLibrary_export.h"

struct ZSCOMMUNICATIONLIBRARY_EXPORT CClientComSettings {
    // Longest wait for the TCP connection and, separately, for the server's
    // version token. 0 or less: no limit.
    int32_t handshakeTimeoutMs = 10000;
    // Longest wait for the server to send or take the next byte once the link
    // is up. 0 or less: wait for ever (the server may compute for a long time;
    // keepalive and Abort still end the wait).
    int32_t ioTimeoutMs = 0;
    // Largest text (chunk) that a read accepts; a longer one is read past and
    // refused.
    int64_t maxTextBytes = 16 * 1024 * 1024;
    // Largest file that ReceiveFile accepts (the protocol's own bound is
    // 2147483647 bytes).
    int64_t maxFileBytes = INT32_MAX;
    // Free space that must remain on the target's file system after a received
    // file has been written.
    int64_t minFreeDiskBytes = 64 * 1024 * 1024;
    // TCP keepalive: idle time before the first probe, time between probes and
    // the number of unanswered probes after which the connection counts as dead.
    int32_t keepAliveIdleS = 60;
    int32_t keepAliveIntervalS = 10;
    int32_t keepAliveProbes = 6;
};
