/*
 * Runs the link itself: connecting with the version handshake, writing, and buffered reading of
 * tokens and raw bytes. Numbers travel as decimal text with a blank behind them; chunks and file
 * bodies are raw bytes whose length was agreed before. Tokens are parsed out of buf_ from pos_ on,
 * and byte reads must empty that buffer before they turn to the socket. A failure that loses the
 * place in a stream is kept in readBroken_ or writeBroken_ and repeated by later calls, until
 * Disconnect or Connect resets the stream.
 */
#include "CClientComImpl.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ComErrors.h"

using namespace zscom;

namespace {

// "-2147483648" is the longest token a signed 32-bit value needs.
constexpr size_t kMaxTokenChars = 11;
// Size of one receive, and also the amount of used-up data at which fill compacts the buffer.
constexpr size_t kBlockClientComImpl = 64 * 1024;
constexpr int32_t kCommunicationVersion = 5;

// A failed step of Connect, as "step: system message".
class LinkError : public std::runtime_error {
public:
    LinkError(const std::string& step, const std::string& text) : std::runtime_error(step + ": " + text) {}
};

// Unlike std::isspace this doesn't depend on the locale and accepts negative char values.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// NUL ends a token but is not skipped in front of one, so a NUL where a token should start makes
// an empty token, which readToken refuses.
bool isDelimiter(char c)
{
    return isSpace(c) || c == '\0';
}

// A token as it may appear in an error text: printable ASCII kept, the rest escaped.
std::string quoted(std::string_view token)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : token) {
        // The quote and the backslash are escaped too, so the result reads only one way: a line
        // feed becomes \x0A and a quote \x22.
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "\"";
}

std::string tokenText(int32_t value)
{
    char buf[16];
    // At most 11 characters fit an int32_t, so to_chars can't run out of room and ec needs no
    // check. 5 becomes "5 ".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);  // room for the blank
    *end++ = ' ';
    return std::string(buf, end);
}

// Guards g_defaults, which links read when they are constructed, possibly on other threads.
std::mutex g_defaultsLock;
CClientComSettings g_defaults;

}  // namespace

void CClientComImpl::SetDefaultSettings(const CClientComSettings& settings)
{
    std::lock_guard lock(g_defaultsLock);
    g_defaults = settings;
}

CClientComSettings CClientComImpl::DefaultSettings()
{
    // The return value is copied before the lock is released.
    std::lock_guard lock(g_defaultsLock);
    return g_defaults;
}

CClientComImpl::CClientComImpl() : settings_(DefaultSettings()) {}

CClientComImpl::~CClientComImpl()
{
    Disconnect();
}

// Bytes and failures of one connection must not leak into the next. A raised abort is not cleared
// here and outlives a reconnect.
void CClientComImpl::resetStream()
{
    buf_.clear();
    pos_ = 0;
    readBroken_.clear();
    writeBroken_.clear();
}

// ---------------------------------------------------------------- connecting

bool CClientComImpl::Connect(std::string host, int port, const std::string& identity, std::string& error)
{
    // A second Connect starts over: the old connection is closed first.
    if (state_ != State::NoSocket)
        Disconnect();
    resetStream();
    try {
        host_ = std::move(host);
        port_ = port;
        if (host_.empty()) {
            std::string name, address;
            if (GetHostInfo(name, address))
                host_ = name;
        }
        // getaddrinfo isn't given abort_ and can block, so an abort raised earlier is caught
        // before it.
        if (abort_.raised())
            throw LinkError("connect", describe(IoResult{IoStatus::Aborted}));
        if (port < 0 || port > 65535)
            throw LinkError("resolve", "port " + std::to_string(port) + " is out of range");

        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_protocol = IPPROTO_TCP;
        hints.ai_flags = AI_NUMERICSERV;
        addrinfo* list = nullptr;
        int rc = ::getaddrinfo(host_.c_str(), std::to_string(port).c_str(), &hints, &list);
        // getaddrinfo has its own error codes; errno is meaningful only with EAI_SYSTEM.
        if (rc != 0)
            throw LinkError("resolve", rc == EAI_SYSTEM ? systemMessage(errno) : ::gai_strerror(rc));
        // Frees the list even when ConnectSocket throws.
        std::unique_ptr<addrinfo, void (*)(addrinfo*)> guard(list, ::freeaddrinfo);
        ConnectSocket(list);
        // Set only after the socket options have succeeded. From here on Disconnect sends the
        // goodbye.
        state_ = State::Open;

        int32_t version = 0;
        std::string why;
        // The server speaks first: nothing is written until its version has arrived.
        ReadEnd end = readToken(version, TimeLimit::total(settings_.handshakeTimeoutMs), why);
        if (end == ReadEnd::Aborted)
            throw std::runtime_error(why);
        if (end == ReadEnd::TimedOut) {
            socket_.close();
            state_ = State::Closed;
        }
        if (end != ReadEnd::Ok || version != kCommunicationVersion) {
            // A closed connection or an unreadable token gives this same text. It stands without
            // the prefix that the catch block adds, so callers can compare it whole.
            error = "CC_WRONG_COMMUNICATION_VERSION";
            return false;
        }

        if (identity.size() > static_cast<size_t>(INT32_MAX))
            throw LinkError("write", "the identity is longer than 2147483647 bytes");
        // The length goes as a token and the bytes follow directly: "abc" is sent as "3 abc".
        if (!WriteText(tokenText(static_cast<int32_t>(identity.size())), why) || !WriteText(identity, why))
            throw std::runtime_error(why);
        return true;
    } catch (const std::exception& e) {
        error = std::string(text::kConnect) + e.what();
    }
    // Reached only through the catch block: an exception leaves no half-open socket behind.
    socket_.close();
    state_ = State::NoSocket;
    return false;
}

void CClientComImpl::ConnectSocket(const addrinfo* endpoints)
{
    IoResult r = socket_.connect(endpoints, TimeLimit::total(settings_.handshakeTimeoutMs), abort_);
    if (!r.ok())
        throw LinkError("connect", describe(r));
    // The first option that can't be set ends the whole Connect, which then closes the socket.
    auto set = [this](int level, int name, int value) {
        if (::setsockopt(socket_.fd(), level, name, &value, sizeof value) != 0)
            throw LinkError("set_option", systemMessage(errno));
    };
    set(IPPROTO_TCP, TCP_NODELAY, 1);
    set(SOL_SOCKET, SO_KEEPALIVE, 1);
    // Without these a dead server would hold a waiting request for hours.
    if (settings_.keepAliveIdleS > 0)
        set(IPPROTO_TCP, TCP_KEEPIDLE, settings_.keepAliveIdleS);
    // Values of 0 or less leave the system's setting alone. For example, idle 60, interval 10 and
    // 3 probes give up on a silent peer after about 60 + 3 * 10 = 90 seconds.
    if (settings_.keepAliveIntervalS > 0)
        set(IPPROTO_TCP, TCP_KEEPINTVL, settings_.keepAliveIntervalS);
    if (settings_.keepAliveProbes > 0)
        set(IPPROTO_TCP, TCP_KEEPCNT, settings_.keepAliveProbes);
}

void CClientComImpl::Disconnect()
{
    // After a broken write the server may still be waiting for the rest of a message and would
    // read the goodbye as part of it. An aborted link must not wait for a send.
    if (state_ == State::Open && writeBroken_.empty() && !abort_.raised()) {
        // Picks the first positive limit, else 10 seconds: with an I/O limit of 0 and a handshake
        // limit of 5000, the goodbye gets 5000 ms.
        int32_t ms = settings_.ioTimeoutMs > 0         ? settings_.ioTimeoutMs
                     : settings_.handshakeTimeoutMs > 0 ? settings_.handshakeTimeoutMs
                                                        : 10000;
        // The goodbye may fail (the server may be gone); nothing to report then.
        socket_.sendAll("-999 ", 5, TimeLimit::total(ms), abort_);
        socket_.shutdownAndDrain();
    }
    // Also done when there was no goodbye. A second Disconnect finds NoSocket and sends nothing.
    socket_.close();
    state_ = State::NoSocket;
    resetStream();
}

bool CClientComImpl::GetHostInfo(std::string& host, std::string& address)
{
    char name[256] = {};
    // A name that is cut off may come without a terminator; the zeroed array and the size less one
    // make sure there is one.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &list) == 0 && list) {
        host = list->ai_canonname ? list->ai_canonname : name;
        char text[INET_ADDRSTRLEN] = {};
        // The cast holds because the hints allow only AF_INET results.
        const auto* in = reinterpret_cast<const sockaddr_in*>(list->ai_addr);
        address = ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) ? text : host;
        ::freeaddrinfo(list);
    } else {
        // A name without an address: the name stands for both.
        host = name;
        address = name;
    }
    return true;
}

// ---------------------------------------------------------------- writing

bool CClientComImpl::WriteText(std::string_view text, std::string& why)
{
    // After a failed write nobody knows how much arrived, so nothing more may be sent; the first
    // reason is given again.
    if (!writeBroken_.empty()) {
        why = writeBroken_;
        return false;
    }
    IoResult r = socket_.sendAll(text.data(), text.size(), ioLimit(), abort_);
    if (r.ok())
        return true;
    why = "write: " + describe(r);
    writeBroken_ = why;
    return false;
}

bool CClientComImpl::StreamWrite(int value, std::string& error)
{
    if (!IsOpen()) {
        // The link's state is checked first, and the broken mark is left as it is.
        error = text::kWriteNotConnected;
        return false;
    }
    std::string why;
    if (WriteText(tokenText(value), why))
        return true;
    error = text::kWrite + why;
    return false;
}

bool CClientComImpl::StreamWriteChunk(std::string_view data, std::string& error)
{
    if (!IsOpen()) {
        error = std::string(text::kWriteChunk) + text::kNotConnected;
        return false;
    }
    std::string why;
    // Empty data succeeds without touching the socket, even when writing is already broken.
    if (data.empty() || WriteText(data, why))
        return true;
    error = text::kWriteChunk + why;
    return false;
}

// ---------------------------------------------------------------- reading

CClientComImpl::ReadEnd CClientComImpl::refuseRead(ReadEnd end, std::string why, std::string& out)
{
    // Copied before the move below; the other way round readBroken_ would be left empty and
    // reading would seem possible again.
    readBroken_ = why;
    out = std::move(why);
    return end;
}

CClientComImpl::ReadEnd CClientComImpl::fill(const TimeLimit& limit, std::string& why)
{
    // With nothing unread the buffer starts over; otherwise the used part is cut off once it
    // reaches 64 KiB, so a long run of tokens doesn't grow it without end. Both change pos_ and
    // may move the data, so callers must not keep positions or views across this call.
    if (pos_ == buf_.size()) {
        buf_.clear();
        pos_ = 0;
    } else if (pos_ >= kBlockClientComImpl) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    size_t old = buf_.size();
    // New data goes behind the unread bytes. With 3 unread and 10 received, the buffer grows for
    // the call and then shrinks to 13.
    buf_.resize(old + kBlockClientComImpl);
    IoResult r = socket_.receiveSome(buf_.data() + old, kBlockClientComImpl, limit, abort_);
    buf_.resize(old + r.bytes);
    switch (r.status) {
    case IoStatus::Ok:
        return ReadEnd::Ok;
    case IoStatus::Eof:
        return refuseRead(ReadEnd::Eof, "read_until: " + describe(r), why);
    case IoStatus::TimedOut:
        return refuseRead(ReadEnd::TimedOut, "read_until: " + describe(r), why);
    case IoStatus::Aborted:
        return refuseRead(ReadEnd::Aborted, "read_until: " + describe(r), why);
    case IoStatus::Failed:
        break;
    }
    return refuseRead(ReadEnd::Failed, "read_until: " + describe(r), why);
}

CClientComImpl::ReadEnd CClientComImpl::readToken(int32_t& value, const TimeLimit& limit, std::string& why)
{
    if (!readBroken_.empty()) {
        why = readBroken_;
        return ReadEnd::Failed;
    }
    for (;;) {
        while (pos_ < buf_.size() && isSpace(buf_[pos_]))
            ++pos_;
        size_t end = pos_;
        // Stops at a 12th character, so a stream without delimiters is refused instead of filling
        // memory. "-2147483648" with its 11 characters still passes.
        while (end < buf_.size() && !isDelimiter(buf_[end]) && end - pos_ <= kMaxTokenChars)
            ++end;
        if (end - pos_ > kMaxTokenChars)
            return refuseRead(ReadEnd::Protocol, "token: longer than 11 characters", why);
        // Without a delimiter the number may be unfinished: "12" followed by "34 " in the next
        // receive must give 1234, so the loop fetches more and scans again.
        if (end < buf_.size()) {
            std::string_view token(buf_.data() + pos_, end - pos_);
            // Exactly one delimiter is taken, because raw bytes may follow and may themselves
            // begin with a blank: after "3  ab" the value is 3 and the chunk is " ab".
            pos_ = end + 1;  // the delimiter goes too
            if (token.empty())
                return refuseRead(ReadEnd::Protocol, "token: empty", why);
            int32_t v = 0;
            auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
            if (ec == std::errc::result_out_of_range)
                return refuseRead(ReadEnd::Protocol, "token: out of range: " + quoted(token), why);
            // from_chars stops at the first character it can't use, so "12x" is noticed only by
            // comparing ptr with the end. A leading plus is refused as well.
            if (ec != std::errc() || ptr != token.data() + token.size())
                return refuseRead(ReadEnd::Protocol, "token: not a number: " + quoted(token), why);
            value = v;
            return ReadEnd::Ok;
        }
        // fill has already marked reading as broken, so even a time-out here ends reading on this
        // connection.
        ReadEnd r = fill(limit, why);
        if (r != ReadEnd::Ok)
            return r;
    }
}

CClientComImpl::ReadEnd CClientComImpl::readBytes(int64_t count, const Sink& sink, std::string& why)
{
    if (!readBroken_.empty()) {
        why = readBroken_;
        return ReadEnd::Failed;
    }
    // Bytes that arrived together with the last token come first. For a count of 10 with 4
    // buffered, the sink gets those 4 and the socket must deliver 6. The count must not be
    // negative; callers check that.
    size_t take = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(buf_.size() - pos_)));
    if (take > 0 && sink)
        sink(buf_.data() + pos_, take);
    pos_ += take;
    int64_t left = count - static_cast<int64_t>(take);
    if (left == 0)
        return ReadEnd::Ok;
    // Straight from the socket, never past count: what follows stays unread.
    std::string block(static_cast<size_t>(std::min<int64_t>(left, kBlockClientComImpl)), '\0');
    TimeLimit limit = ioLimit();
    while (left > 0) {
        size_t want = static_cast<size_t>(std::min<int64_t>(left, kBlockClientComImpl));
        IoResult r = socket_.receiveSome(block.data(), want, limit, abort_);
        if (!r.ok()) {
            ReadEnd end = r.status == IoStatus::Eof        ? ReadEnd::Eof
                          : r.status == IoStatus::TimedOut ? ReadEnd::TimedOut
                          : r.status == IoStatus::Aborted  ? ReadEnd::Aborted
                                                           : ReadEnd::Failed;
            return refuseRead(end, "read: " + describe(r), why);
        }
        // An empty sink means the bytes are read and dropped.
        if (sink)
            sink(block.data(), r.bytes);
        left -= static_cast<int64_t>(r.bytes);
    }
    return ReadEnd::Ok;
}

bool CClientComImpl::StreamRead(int* value, std::string& error)
{
    if (!IsOpen()) {
        error = text::kReadNotConnected;
        return false;
    }
    int32_t v = 0;
    std::string why;
    if (readToken(v, ioLimit(), why) != ReadEnd::Ok) {
        error = text::kRead + why;
        return false;
    }
    // A null pointer is allowed: the token is consumed and its value dropped.
    if (value)
        *value = v;
    return true;
}

bool CClientComImpl::StreamReadChunk(int count, std::string* data, std::string& error)
{
    // Without a target the bytes are still collected here, so that the link moves past them.
    std::string scratch;
    std::string& out = data ? *data : scratch;
    // Cleared before the first check, so that every refusal below leaves data empty.
    out.clear();
    if (!IsOpen()) {
        error = std::string(text::kReadChunk) + text::kNotConnected;
        return false;
    }
    std::string why;
    if (count < 0) {
        // The length came from the server; what follows cannot be placed.
        if (readBroken_.empty())
            readBroken_ = "chunk: negative length " + std::to_string(count);
        error = text::kReadChunk + readBroken_;
        return false;
    }
    // A chunk of exactly the limit is accepted. A larger one is read off the link and dropped, so
    // the next token can still be found although the call fails.
    if (count > settings_.maxTextBytes) {
        if (readBytes(count, nullptr, why) != ReadEnd::Ok) {
            error = text::kReadChunk + why;
            return false;
        }
        error = std::string(text::kReadChunk) + "chunk: " + std::to_string(count) +
                " bytes is more than the limit of " + std::to_string(settings_.maxTextBytes) + " bytes";
        return false;
    }
    if (readBytes(count, [&out](const char* p, size_t n) { out.append(p, n); }, why) != ReadEnd::Ok) {
        // The sink may have received the first part of the chunk before the failure.
        out.clear();
        error = text::kReadChunk + why;
        return false;
    }
    return true;
}
