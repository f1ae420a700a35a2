#pragma once
// WriteHelper: the character sink of a model XML file; FileWriteHelper writes a named
// file. Bytes pass unchanged; numbers are written locale-free: integers in plain decimal,
// doubles in fixed-point notation with six decimals.
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "DurableFile.h"

#include "ZsXMLFactory_export.h"

class ZSXMLFACTORY_EXPORT WriteHelper {
public:
    WriteHelper() = default;
    WriteHelper(const WriteHelper&) = default;
    WriteHelper& operator=(const WriteHelper&) = default;
    virtual ~WriteHelper();

    // 1 when the file is open after the call, else 0.
    virtual int openStream() = 0;
    virtual void closeStream() = 0;
    virtual void writeChar(char c) = 0;
    // The characters up to the first NUL, or all of them.
    virtual void writeString(std::string_view text) = 0;
    virtual void writeInt(std::int32_t value) = 0;
    virtual void writeInt64(std::int64_t value) = 0;
    // Fixed-point, exactly six decimals, never an exponent: 2.5 as 2.500000.
    virtual void writeDouble(double value) = 0;
    virtual void writeLong(std::int32_t value) = 0;
    // False once an open or a write has failed (a full disk, a closed stream).
    virtual bool isGood() const = 0;
};

class ZSXMLFACTORY_EXPORT FileWriteHelper : public WriteHelper {
public:
    // The file "out.xml".
    FileWriteHelper();
    explicit FileWriteHelper(std::string fileName);
    FileWriteHelper(const FileWriteHelper&) = delete;
    FileWriteHelper& operator=(const FileWriteHelper&) = delete;
    // A file still open was not finished: what was written goes, the old file stays.
    ~FileWriteHelper() override;

    // Starts a new content for the file, written beside it; the file is replaced whole
    // when the stream is closed (plat::DurableFile), and an existing file stays as it
    // was until then. Opening an open helper leaves the file open, marks the stream
    // failed (writes then do nothing) and gives 1.
    int openStream() override;
    // Puts what was written in the file's place, unless a write failed: then the old
    // file stays and the stream is failed. Closing a closed helper marks the stream
    // failed.
    void closeStream() override;
    // Drops what was written since openStream; the file stays as it was.
    void discardStream();
    void writeChar(char c) override;
    void writeString(std::string_view text) override;
    void writeInt(std::int32_t value) override;
    void writeInt64(std::int64_t value) override;
    void writeDouble(double value) override;
    void writeLong(std::int32_t value) override;
    bool isGood() const override;

    const std::string& fileName() const { return fileName_; }
    // The reason of the first failure ("" when none).
    const std::string& errorText() const { return error_; }
    // The permission bits the file gets: the old file's (a new file the usual ones)
    // unless set here, as for a file that holds secrets (0600).
    void setFileMode(int mode) { mode_ = mode; }

private:
    void put(const char* data, std::size_t size);
    void fail(const char* what, const std::error_code& reason);

    plat::DurableFile file_;
    std::string fileName_;
    bool failed_ = false;
    std::string error_;
    int mode_ = plat::DurableFile::keepMode;
};
