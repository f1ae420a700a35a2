#pragma once
// ReadHelper: the character source of a model XML file; FileReadHelper reads a named
// file. Bytes pass unchanged (the suite's 8-bit character set); a Windows line end (CR LF)
// is read as one line feed. Numbers are read locale-free.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ZsXMLFactory_export.h"

class ZSXMLFACTORY_EXPORT ReadHelper {
public:
    ReadHelper() = default;
    ReadHelper(const ReadHelper&) = default;
    ReadHelper& operator=(const ReadHelper&) = default;
    virtual ~ReadHelper();

    // 1 when the file is open after the call, else 0.
    virtual int openStream() = 0;
    virtual void closeStream() = 0;
    // The next character, blanks and line ends included.
    virtual char getChar() = 0;
    // Skips the white space of the C locale and gives the next other character.
    virtual char getNonBlankChar() = 0;
    // Skip white space, then read an optionally signed decimal number; the first
    // character that cannot continue the number stays unread.
    virtual std::int32_t getInt() = 0;
    virtual std::int64_t getInt64() = 0;
    virtual double getDouble() = 0;
    virtual std::int32_t getLong() = 0;

    // What a reader needs to stop at the end and to say where it stands:
    // the next character without taking it, or -1 at the end or when the stream failed;
    virtual int peekChar() = 0;
    // false after reading past the end, a malformed number or a failed open;
    virtual bool isGood() const = 0;
    // the line of the next character, counted from 1.
    virtual std::int64_t lineNumber() const = 0;
};

class ZSXMLFACTORY_EXPORT FileReadHelper : public ReadHelper {
public:
    // The file "out.xml".
    FileReadHelper();
    explicit FileReadHelper(std::string fileName);
    FileReadHelper(const FileReadHelper&) = delete;
    FileReadHelper& operator=(const FileReadHelper&) = delete;
    // Closes the file when it is still open.
    ~FileReadHelper() override;

    // Opening an open helper leaves the file open, marks the stream failed and gives 1.
    int openStream() override;
    // Closing a closed helper marks the stream failed.
    void closeStream() override;
    // After a failure every read gives 0 (the NUL character) and changes nothing.
    char getChar() override;
    char getNonBlankChar() override;
    std::int32_t getInt() override;
    std::int64_t getInt64() override;
    double getDouble() override;
    std::int32_t getLong() override;
    int peekChar() override;
    bool isGood() const override;
    std::int64_t lineNumber() const override;

    const std::string& fileName() const { return fileName_; }

private:
    int rawPeek(std::size_t ahead);
    int next();
    // Skips blanks and collects the characters that can form a number; false (and the
    // stream failed) when there are none.
    bool collectNumber(std::string& text, bool real);

    std::FILE* file_ = nullptr;
    std::string fileName_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool failed_ = false;
    std::int64_t line_ = 1;
};
