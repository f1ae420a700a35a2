#pragma once
// The link's inner state: socket, receive buffer, limits and abort signal.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "CClientComSettings.h"
#include "ComSocket.h"

struct addrinfo;

class CClientComImpl {
public:
    CClientComImpl();
    ~CClientComImpl();
    CClientComImpl(const CClientComImpl&) = delete;
    CClientComImpl& operator=(const CClientComImpl&) = delete;

    bool Connect(std::string host, int port, const std::string& identity, std::string& error);
    void Disconnect();
    bool IsOpen() const { return state_ == State::Open; }

    bool StreamWrite(int value, std::string& error);
    bool StreamRead(int* value, std::string& error);
    bool StreamWriteChunk(std::string_view data, std::string& error);
    bool StreamReadChunk(int count, std::string* data, std::string& error);
    bool SendFile(const std::string& path, std::string& error);
    bool ReceiveFile(const std::string& path, std::string& error);
    bool DiscardFile(std::string& error);
    static bool GetHostInfo(std::string& host, std::string& address);

    void Abort() noexcept { abort_.raise(); }
    bool IsAborted() const noexcept { return abort_.raised(); }
    void SetSettings(const CClientComSettings& settings) { settings_ = settings; }
    const CClientComSettings& Settings() const { return settings_; }
    int NativeHandle() const { return socket_.fd(); }

    static void SetDefaultSettings(const CClientComSettings& settings);
    static CClientComSettings DefaultSettings();

private:
    enum class State { NoSocket, Open, Closed };
    // How a read ended.
    enum class ReadEnd { Ok, Eof, TimedOut, Aborted, Failed, Protocol };
    using Sink = std::function<void(const char*, size_t)>;

    void ConnectSocket(const addrinfo* endpoints);  // throws on failure
    // Writes all of text; false with the reason ("write: ...") in why. A
    // failure leaves the link unusable for writing: the server has lost step.
    bool WriteText(std::string_view text, std::string& why);

    // Reads one integer token. Every failed read leaves the link unusable for
    // reading, since the place in the stream is lost.
    ReadEnd readToken(int32_t& value, const zscom::TimeLimit& limit, std::string& why);
    // One receive into the buffer.
    ReadEnd fill(const zscom::TimeLimit& limit, std::string& why);
    // Hands count bytes to sink (null: drops them), the buffered ones first.
    ReadEnd readBytes(int64_t count, const Sink& sink, std::string& why);
    ReadEnd refuseRead(ReadEnd end, std::string why, std::string& out);
    zscom::TimeLimit ioLimit() const { return zscom::TimeLimit::idle(settings_.ioTimeoutMs); }
    void resetStream();

    std::string host_;
    int32_t port_ = 0;
    zscom::ComSocket socket_;
    State state_ = State::NoSocket;
    std::string buf_;  // received bytes; those before pos_ are consumed
    size_t pos_ = 0;
    std::string readBroken_;   // why reading stopped; empty while it works
    std::string writeBroken_;  // why writing stopped; empty while it works
    CClientComSettings settings_;
    zscom::AbortSignal abort_;
};
