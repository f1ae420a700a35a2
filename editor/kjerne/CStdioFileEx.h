#pragma once
// A text file read and written line by line as UTF-16 (little-endian), UTF-8
// or an 8-bit code page, with byte-order marks. A file opened for reading
// that starts with FF FE is read as UTF-16, any other by its code page; the
// byte-order mark of the file's kind is skipped at the start. Writing puts
// the mark first when the file is at its start. The file is always opened in
// binary mode: line ends are written as the text holds them and a read line
// loses its line feed and one carriage return before it.
//
// Code pages: 65001 UTF-8; -1 the Windows ANSI code page of a Norwegian
// system (Windows-1252); others by their Windows numbers (1252, 865,
// 28591-28605 ...). Characters a code page cannot hold are written as the
// replacement character; bytes it cannot read become U+FFFD.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class CStdioFileEx {
public:
    enum : uint32_t {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        modeUtf16 = 0x200000,
    };
    enum : int { begin = SEEK_SET, current = SEEK_CUR, end = SEEK_END };
    static constexpr int32_t kUtf8 = 65001;
    static constexpr int32_t kAnsi = -1;

    CStdioFileEx();
    virtual ~CStdioFileEx();
    CStdioFileEx(const CStdioFileEx&) = delete;
    CStdioFileEx& operator=(const CStdioFileEx&) = delete;

    // Opens the file (text mode is turned into binary). A writer holds an
    // exclusive advisory lock until it closes. False and the error number
    // when it cannot be opened.
    bool Open(std::u16string_view navn, uint32_t flagg, int* feil = nullptr);
    void Close();
    bool ErAapen() const { return fil_ != nullptr; }

    // Sets the code page of an 8-bit file; before Open.
    void SettKodeside(int32_t kodeside) { kodeside_ = kodeside; }
    int32_t Kodeside() const { return kodeside_; }
    void SettErstatningstegn(char tegn) { erstatning_ = tegn; }
    void SettSkrivBom(bool paa) { skrivBom_ = paa; }
    bool ErUtf16() const { return utf16_; }
    uint32_t Flagg() const { return flagg_; }

    // One line of any length without its line end; false at the end of the
    // file (the text is then empty).
    bool ReadString(std::u16string& linje);
    // The text, without adding a line end; false when the write failed.
    bool WriteString(std::u16string_view tekst);
    // Moves in the file; the next read counts as the first.
    bool Seek(int64_t offset, int origin);
    int64_t GetPosition() const;
    // Throws std::invalid_argument for a null name.
    void SetFilePath(const char16_t* navn);
    const std::u16string& GetFilePath() const { return navn_; }

private:
    std::FILE* fil_ = nullptr;
    std::u16string navn_;
    bool utf16_ = false;
    uint32_t flagg_ = 0;
    int32_t kodeside_ = kAnsi;
    char erstatning_ = '#';
    bool skrivBom_ = true;
    bool vedStart_ = true;
};

inline void SettKodeside(CStdioFileEx& fil, int32_t kodeside)
{
    fil.SettKodeside(kodeside);
}

// The code-page conversions of the class.
std::u16string KodesideTilUnicode(int32_t kodeside, std::string_view bytes);
std::string UnicodeTilKodeside(int32_t kodeside, std::u16string_view tekst, char erstatning);
