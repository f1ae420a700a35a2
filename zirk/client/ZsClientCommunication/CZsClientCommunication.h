#pragma once
// The client side of the model server's message protocol over one link.
// A request is a message the client writes; the server answers with a reply,
// messages up to the end message, whose values go to the receive hooks.
//
// Results: Connect 0, -1 (no connection) or -5 (wrong server version);
// send and getResult 0 or -9 (the request or its reply failed). The reason of
// the last failure is kept for logs (GetLastError).
#include <memory>
#include <string>

#include "CClientComSettings.h"
#include "CZsClientBase.h"
#include "ZsClientCommunication_export.h"

class CClientCom;

class ZSCLIENTCOMMUNICATION_EXPORT CZsClientCommunication : public CZsClientBase {
public:
    // Kinds of message.
    static constexpr int kEnd = -900;
    static constexpr int kInt = -901;
    static constexpr int kText = -905;
    static constexpr int kFile = -906;

    CZsClientCommunication();
    CZsClientCommunication(const std::string& host, int port, const std::string& identity);
    CZsClientCommunication(const std::string& host, int port, const std::string& identity, int& result);
    // A null host or identity is an empty text.
    CZsClientCommunication(int port, int& result, const char* host, const char* identity);
    CZsClientCommunication(int port, const char* host, const char* identity);
    virtual ~CZsClientCommunication();
    CZsClientCommunication(const CZsClientCommunication&) = delete;
    CZsClientCommunication& operator=(const CZsClientCommunication&) = delete;

    // The identity is the caller's scrambled identity, passed on as it is.
    int Connect(const std::string& host, int port, const std::string& identity);
    int Disconnect();
    bool isConnected();

    // An integer message, then the reply.
    int send(int value);
    // A text message with the bytes up to the terminating zero (null: empty).
    int send(const char* text);
    // A text holding a zero byte is refused (-9, nothing written): the server
    // would take it for a shorter one.
    int send(std::string text);
    // Values the protocol has no message for: -9, nothing written or read.
    int send(long value);
    int send(long long value);
    int send(float value);
    int send(double value);
    int send(const void* data, int size);

    // A bare integer with no kind before it, to answer the server while it
    // sends a reply; reads nothing.
    bool SendInt(int value);
    // The first count bytes of the zero-terminated data.
    bool WriteChunk(const char* data, int count);
    // A file message; reads no reply (getResult does).
    bool SendFile(std::string path);
    // Reads the body of a file message (size and bytes) into the file at path.
    bool ReceiveFile(std::string path);
    // Reads the body of a file message and drops it.
    bool DiscardFile();
    // Reads one reply.
    int getResult();

    bool GetHostInfo();
    static bool GetHostInfo(std::string& host, std::string& address);

    // Limits of the link; see CClientComSettings. Connecting constructors use
    // the process-wide defaults (CClientCom::SetDefaultSettings).
    void SetSettings(const CClientComSettings& settings);
    // Ends a blocking request from another thread (for shutdown); the object
    // can do nothing more afterwards.
    void Abort();
    // The link's text for the last failure, or empty.
    std::string GetLastError() const { return m_lastError; }

protected:
    // Receive hooks; the reply loop calls the text, int and file hooks only.
    virtual void onReceive();
    virtual void onReceive(std::string& text);
    virtual void onReceive(double value);
    virtual void onReceive(float value);
    virtual void onReceive(long value);
    virtual void onReceive(int value);
    // Must read the file's body from the link (ReceiveFile or DiscardFile);
    // false ends the reply with -9. The default drops the file.
    virtual bool onReceiveFile();

private:
    bool InitCommunication();
    int ReceiveMsg(bool& ok);
    int ReceiveResult();
    // Writes one message; false (and the link closed) when a write failed.
    bool WriteMessage(int kind, const std::string* text, int value);
    int RequestFailed(const std::string& why);
    int WriteFailed();
    int RequestEnded(int rc);

    std::unique_ptr<CClientCom> m_link;
    std::string m_lastError;
};
