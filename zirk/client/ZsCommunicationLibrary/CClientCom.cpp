/*
 * Forwards the calls on a link to the CClientComImpl it owns and keeps exceptions of the stream
 * and file operations from reaching the caller. Those are caught here and become a false result
 * with a text naming the operation. The simple operations overwrite the caller's error text, while
 * the file operations add to it.
 */
#include "CClientCom.h"

#include <cstdio>
#include <exception>

#include "CClientComImpl.h"
#include "ComErrors.h"

CClientCom::CClientCom() : impl_(std::make_unique<CClientComImpl>()) {}

// Defined here because unique_ptr can delete the implementation only where its type is complete,
// which it isn't in the header.
CClientCom::~CClientCom() = default;  // the implementation disconnects

// No try block here: the implementation builds the "connect" error text from its own exceptions.
bool CClientCom::Connect(std::string host, int port, std::string identity, std::string& error)
{
    return impl_->Connect(std::move(host), port, identity, error);
}

void CClientCom::Disconnect()
{
    impl_->Disconnect();
}

bool CClientCom::IsConnected() const
{
    return impl_->IsOpen();
}

bool CClientCom::StreamWrite(int value, std::string& error)
{
    try {
        return impl_->StreamWrite(value, error);
    } catch (const std::exception& e) {
        error = std::string(zscom::text::kWrite) + e.what();
        return false;
    }
}

bool CClientCom::StreamRead(int* value, std::string& error)
{
    try {
        return impl_->StreamRead(value, error);
    } catch (const std::exception& e) {
        error = std::string(zscom::text::kRead) + e.what();
        return false;
    }
}

bool CClientCom::StreamWriteChunk(std::string data, int count)
{
    // The caller of this overload learns only that the write failed; the text is dropped.
    std::string error;
    return StreamWriteChunk(std::move(data), count, error);
}

bool CClientCom::StreamWriteChunk(std::string data, int count, std::string& error)
{
    try {
        // A view shortens the data without copying it. For "abcdef", a count of 4 sends "abcd",
        // while -1 or 9 sends all six bytes.
        std::string_view bytes(data);
        if (count >= 0 && static_cast<size_t>(count) < bytes.size())
            bytes = bytes.substr(0, static_cast<size_t>(count));
        return impl_->StreamWriteChunk(bytes, error);
    } catch (const std::exception& e) {
        error = std::string(zscom::text::kWriteChunkException) + e.what();
        // Printed as well, so that an exception leaves a trace even through the overload without
        // an error text.
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
}

bool CClientCom::StreamReadChunk(int count, std::string* data)
{
    std::string error;
    return StreamReadChunk(count, data, error);
}

bool CClientCom::StreamReadChunk(int count, std::string* data, std::string& error)
{
    try {
        return impl_->StreamReadChunk(count, data, error);
    } catch (const std::exception& e) {
        // Bytes may have been appended before the exception; clearing them keeps the promise that
        // a failed read leaves data empty.
        if (data)
            data->clear();
        error = std::string(zscom::text::kReadChunk) + e.what();
        return false;
    }
}

bool CClientCom::SendFile(std::string path, std::string& error)
{
    try {
        return impl_->SendFile(path, error);
    } catch (const std::exception& e) {
        // Appended, so that a caller can collect the failures of several files in one string.
        error += std::string(zscom::text::kSend) + e.what();
        return false;
    }
}

bool CClientCom::ReceiveFile(std::string path, std::string& error)
{
    try {
        return impl_->ReceiveFile(path, error);
    } catch (const std::exception& e) {
        error += std::string(zscom::text::kReceive) + e.what();
        return false;
    }
}

bool CClientCom::DiscardFile(std::string& error)
{
    try {
        return impl_->DiscardFile(error);
    } catch (const std::exception& e) {
        error += std::string(zscom::text::kDiscard) + e.what();
        return false;
    }
}

bool CClientCom::GetHostInfo(std::string& host, std::string& address)
{
    try {
        return CClientComImpl::GetHostInfo(host, address);
    } catch (const std::exception&) {
        return false;
    }
}

void CClientCom::Abort()
{
    impl_->Abort();
}

bool CClientCom::IsAborted() const
{
    return impl_->IsAborted();
}

// Size limits are looked up on each read, but the keepalive values are applied while connecting,
// so a change to them takes effect with the next Connect.
void CClientCom::SetSettings(const CClientComSettings& settings)
{
    impl_->SetSettings(settings);
}

CClientComSettings CClientCom::GetSettings() const
{
    return impl_->Settings();
}

// A link copies the defaults when it is constructed; links that already exist keep theirs.
void CClientCom::SetDefaultSettings(const CClientComSettings& settings)
{
    CClientComImpl::SetDefaultSettings(settings);
}

CClientComSettings CClientCom::DefaultSettings()
{
    return CClientComImpl::DefaultSettings();
}

int CClientCom::NativeHandle() const
{
    return impl_->NativeHandle();
}
