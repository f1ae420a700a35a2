#include "CZsClientCommunication.h"

#include <climits>
#include <cstring>
#include <exception>

#include "CClientCom.h"
#include "Notify.h"
#include "Utf.h"

namespace {

const char kWrongVersion[] = "CC_WRONG_COMMUNICATION_VERSION";
const char kZeroByte[] = "Error 960: CZsClientCommunication::send: the text holds a zero byte";
const char kNoMessage[] = "Error 961: CZsClientCommunication::send: no message carries this kind of value";
const char kNoLink[] = "Error 962: CZsClientCommunication: the link could not be created";
const char kTooLong[] = "Error 963: CZsClientCommunication::send: the text is longer than 2147483647 bytes";

std::string exceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return std::string("Exception: ") + e.what();
    } catch (...) {
        return "Exception of an unknown kind";
    }
}

}  // namespace

CZsClientCommunication::CZsClientCommunication()
{
    InitCommunication();
}

CZsClientCommunication::CZsClientCommunication(const std::string& host, int port, const std::string& identity)
{
    if (InitCommunication())
        Connect(host, port, identity);
}

CZsClientCommunication::CZsClientCommunication(const std::string& host, int port, const std::string& identity,
                                               int& result)
{
    if (InitCommunication())
        result = Connect(host, port, identity);
}

CZsClientCommunication::CZsClientCommunication(int port, int& result, const char* host, const char* identity)
{
    if (InitCommunication())
        result = Connect(host ? host : "", port, identity ? identity : "");
}

CZsClientCommunication::CZsClientCommunication(int port, const char* host, const char* identity)
{
    if (InitCommunication())
        Connect(host ? host : "", port, identity ? identity : "");
}

CZsClientCommunication::~CZsClientCommunication()
{
    if (m_link)
        m_link->Disconnect();
}

bool CZsClientCommunication::InitCommunication()
{
    try {
        m_link = std::make_unique<CClientCom>();
        return true;
    } catch (const std::exception& e) {
        m_lastError = kNoLink;
        std::u16string text = plat::fromUtf8(e.what());
        plat::NotifyRequest request;
        request.kind = plat::NotifyKind::Error;
        request.title = u"Vellicor.dll";
        request.text = text;
        plat::notify(request);
        return false;
    }
}

int CZsClientCommunication::Connect(const std::string& host, int port, const std::string& identity)
{
    if (!m_link) {
        m_lastError = kNoLink;
        return -1;
    }
    try {
        std::string error;
        if (m_link->Connect(host, port, identity, error))
            return 0;
        m_lastError = error;
        if (error == kWrongVersion) {
            m_link->Disconnect();
            return -5;
        }
    } catch (...) {
        m_lastError = exceptionText();
    }
    return -1;
}

int CZsClientCommunication::Disconnect()
{
    if (m_link)
        m_link->Disconnect();
    return 0;
}

bool CZsClientCommunication::isConnected()
{
    return m_link && m_link->IsConnected();
}

// A request cut off while being written leaves the stream out of step with
// the server: the link cannot carry another one.
int CZsClientCommunication::WriteFailed()
{
    m_link->Disconnect();
    return -9;
}

// An aborted link is closed for good: the reply it cut off would be read as
// the answer to the next request.
int CZsClientCommunication::RequestEnded(int rc)
{
    if (rc != 0 && m_link->IsAborted())
        m_link->Disconnect();
    return rc;
}

int CZsClientCommunication::RequestFailed(const std::string& why)
{
    m_lastError = why;
    return -9;
}

bool CZsClientCommunication::WriteMessage(int kind, const std::string* text, int value)
{
    std::string error;
    bool ok = m_link->StreamWrite(kind, error);
    if (ok && kind == kInt)
        ok = m_link->StreamWrite(value, error);
    if (ok && kind == kText) {
        int length = static_cast<int>(text->size());
        ok = m_link->StreamWrite(length, error) && (length == 0 || m_link->StreamWriteChunk(*text, length, error));
    }
    if (!ok) {
        // Half a message leaves the server out of step: the link is closed.
        m_lastError = error;
        m_link->Disconnect();
    }
    return ok;
}

int CZsClientCommunication::send(int value)
{
    if (!m_link)
        return RequestFailed(kNoLink);
    try {
        if (!WriteMessage(kInt, nullptr, value))
            return WriteFailed();
        return RequestEnded(ReceiveResult());
    } catch (...) {
        // A hook's exception too: the rest of the reply is unread.
        m_lastError = exceptionText();
        m_link->Disconnect();
        return -9;
    }
}

int CZsClientCommunication::send(const char* text)
{
    if (!m_link)
        return RequestFailed(kNoLink);
    try {
        std::string bytes = text ? text : "";
        if (bytes.size() > static_cast<size_t>(INT_MAX))
            return RequestFailed(kTooLong);
        if (!WriteMessage(kText, &bytes, 0))
            return WriteFailed();
        return RequestEnded(ReceiveResult());
    } catch (...) {
        m_lastError = exceptionText();
        m_link->Disconnect();
        return -9;
    }
}

int CZsClientCommunication::send(std::string text)
{
    if (text.find('\0') != std::string::npos)
        return RequestFailed(kZeroByte);
    return send(text.c_str());
}

int CZsClientCommunication::send(long)
{
    return RequestFailed(kNoMessage);
}

int CZsClientCommunication::send(long long)
{
    return RequestFailed(kNoMessage);
}

int CZsClientCommunication::send(float)
{
    return RequestFailed(kNoMessage);
}

int CZsClientCommunication::send(double)
{
    return RequestFailed(kNoMessage);
}

int CZsClientCommunication::send(const void*, int)
{
    return RequestFailed(kNoMessage);
}

bool CZsClientCommunication::SendInt(int value)
{
    if (!m_link) {
        m_lastError = kNoLink;
        return false;
    }
    std::string error;
    if (m_link->StreamWrite(value, error))
        return true;
    m_lastError = error;
    return false;
}

bool CZsClientCommunication::WriteChunk(const char* data, int count)
{
    if (!m_link) {
        m_lastError = kNoLink;
        return false;
    }
    std::string error;
    if (m_link->StreamWriteChunk(data ? data : "", count, error))
        return true;
    m_lastError = error;
    return false;
}

bool CZsClientCommunication::SendFile(std::string path)
{
    if (!m_link) {
        m_lastError = kNoLink;
        return false;
    }
    std::string error;
    if (m_link->SendFile(std::move(path), error))
        return true;
    m_lastError = error;
    return false;
}

bool CZsClientCommunication::ReceiveFile(std::string path)
{
    if (!m_link) {
        m_lastError = kNoLink;
        return false;
    }
    std::string error;
    if (m_link->ReceiveFile(std::move(path), error))
        return true;
    m_lastError = error;
    return false;
}

bool CZsClientCommunication::DiscardFile()
{
    if (!m_link) {
        m_lastError = kNoLink;
        return false;
    }
    std::string error;
    if (m_link->DiscardFile(error))
        return true;
    m_lastError = error;
    return false;
}

int CZsClientCommunication::getResult()
{
    if (!m_link)
        return RequestFailed(kNoLink);
    return ReceiveResult();  // a hook's exception reaches the caller
}

int CZsClientCommunication::ReceiveMsg(bool& ok)
{
    int value = 0;
    std::string error;
    ok = m_link->StreamRead(&value, error);
    if (!ok) {
        m_lastError = error;
        return kEnd;
    }
    return value;
}

int CZsClientCommunication::ReceiveResult()
{
    std::string text;  // one text for the whole reply
    for (;;) {
        bool ok = false;
        int kind = ReceiveMsg(ok);
        if (!ok)
            return -9;
        switch (kind) {
        case kEnd:
            return 0;
        case kInt: {
            int value = ReceiveMsg(ok);
            if (!ok)
                return -9;
            onReceive(value);
            break;
        }
        case kText: {
            int length = ReceiveMsg(ok);
            if (!ok)
                return -9;
            std::string error;
            // A text cut short or refused is not handed on.
            if (!m_link->StreamReadChunk(length, &text, error))
                return RequestFailed(error);
            onReceive(text);
            break;
        }
        case kFile:
            if (!onReceiveFile())
                return -9;
            break;
        default:
            break;  // kinds this client does not know are skipped
        }
    }
}

bool CZsClientCommunication::GetHostInfo()
{
    std::string host, address;
    return m_link && m_link->GetHostInfo(host, address) && !host.empty();
}

bool CZsClientCommunication::GetHostInfo(std::string& host, std::string& address)
{
    CZsClientCommunication probe;
    return probe.m_link && probe.m_link->GetHostInfo(host, address);
}

void CZsClientCommunication::SetSettings(const CClientComSettings& settings)
{
    if (m_link)
        m_link->SetSettings(settings);
}

void CZsClientCommunication::Abort()
{
    if (m_link)
        m_link->Abort();
}

void CZsClientCommunication::onReceive() {}

void CZsClientCommunication::onReceive(std::string&) {}

void CZsClientCommunication::onReceive(double) {}

void CZsClientCommunication::onReceive(float) {}

void CZsClientCommunication::onReceive(long) {}

void CZsClientCommunication::onReceive(int) {}

bool CZsClientCommunication::onReceiveFile()
{
    // The body must be read, or its bytes would be taken for messages.
    return DiscardFile();
}
