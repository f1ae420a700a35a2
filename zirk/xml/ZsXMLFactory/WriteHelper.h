#pragma once
// WriteHelper: the character sink of a model XML file; FileWriteHelper writes a named
// file. Bytes pass unchanged; numbers are written locale-free: integers in plain decimal,
// doubles in fixed-point notation with six decimals.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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
    // Closes the file when it is still open.
    ~FileWriteHelper() override;

    // Creates the file or empties an existing one. Opening an open helper leaves the file
    // open, marks the stream failed (writes then do nothing) and gives 1.
    int openStream() override;
    // Closing a closed helper marks the stream failed.
    void closeStream() override;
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

private:
    void put(const char* data, std::size_t size);
    void fail(const char* what);

    std::FILE* file_ = nullptr;
    std::string fileName_;
    bool failed_ = false;
    std::string error_;
};
