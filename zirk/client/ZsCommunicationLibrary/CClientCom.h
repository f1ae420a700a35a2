#pragma once
// The blocking TCP link to the model server and its name service: integer
// tokens, raw chunks and files over one connection, opened with the version
// handshake. No operation throws; failures are false results with "Error NNN"
// texts. One thread uses a link at a time, except Abort, which any thread may
// call while the link exists.
#include <memory>
#include <string>

#include "CClientComSettings.h"
#include "ZsCommunicationLibrary_export.h"

class CClientComImpl;

class ZSCOMMUNICATIONLIBRARY_EXPORT CClientCom {
public:
    CClientCom();
    ~CClientCom();
    CClientCom(const CClientCom&) = delete;
    CClientCom& operator=(const CClientCom&) = delete;

    // Opens the connection, waits for the server's version (it must be 5) and
    // presents the identity (opaque bytes). An empty host is the local host.
    // On a wrong or missing version the error is "CC_WRONG_COMMUNICATION_VERSION".
    bool Connect(std::string host, int port, std::string identity, std::string& error);
    // Sends the goodbye token when the connection is open, then closes it.
    void Disconnect();
    bool IsConnected() const;

    // Connect, StreamRead, StreamWrite and the chunk operations replace the
    // error text; SendFile, ReceiveFile and DiscardFile append to it.
    bool StreamWrite(int value, std::string& error);
    bool StreamRead(int* value, std::string& error);
    // Writes the first count bytes of data (all of it when count is negative
    // or larger than data).
    bool StreamWriteChunk(std::string data, int count);
    bool StreamWriteChunk(std::string data, int count, std::string& error);
    // Reads exactly count bytes. A count above the text limit is read past and
    // refused; a negative count is refused and leaves the link unusable for
    // reading. On failure data is empty.
    bool StreamReadChunk(int count, std::string* data);
    bool StreamReadChunk(int count, std::string* data, std::string& error);

    // A file: the token -906, its size and its bytes.
    bool SendFile(std::string path, std::string& error);
    // Reads a file body (size token and bytes) into the file at path.
    bool ReceiveFile(std::string path, std::string& error);
    // Reads a file body and drops it, keeping the link in step with the server.
    bool DiscardFile(std::string& error);

    // The local computer's name and its first IPv4 address (or the name when it
    // has none). False only when the name itself is unknown.
    bool GetHostInfo(std::string& host, std::string& address);

    // Makes every blocking operation of this link, running or to come, end
    // with a failure at once. Thread-safe; the link stays aborted for good and
    // closes without a goodbye.
    void Abort();
    bool IsAborted() const;

    void SetSettings(const CClientComSettings& settings);
    CClientComSettings GetSettings() const;
    // The settings that new links start with.
    static void SetDefaultSettings(const CClientComSettings& settings);
    static CClientComSettings DefaultSettings();

    // The socket's descriptor while one exists, else -1 (for diagnostics).
    int NativeHandle() const;

private:
    std::unique_ptr<CClientComImpl> impl_;
};
