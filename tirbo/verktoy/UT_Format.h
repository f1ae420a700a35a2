#pragma once
// printf-style formatting of the file base's wide texts. The formats are the
// file base's own message and log formats ("%d> (UT_OpenFile ...) %s", "%.3f",
// "%hd" ...). Every argument carries its type, so a conversion that does not
// match the argument prints the argument's value instead of reading garbage,
// and a missing argument prints nothing. Numbers never depend on the locale.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class UT_FmtArg {
public:
    enum class Type : uint8_t { Signed, Unsigned, Double, Char, Text16, Text8 };

    UT_FmtArg(signed char v) : type_(Type::Signed), i_(v) {}
    UT_FmtArg(unsigned char v) : type_(Type::Unsigned), u_(v) {}
    UT_FmtArg(short v) : type_(Type::Signed), i_(v) {}
    UT_FmtArg(unsigned short v) : type_(Type::Unsigned), u_(v) {}
    UT_FmtArg(int v) : type_(Type::Signed), i_(v) {}
    UT_FmtArg(unsigned v) : type_(Type::Unsigned), u_(v) {}
    UT_FmtArg(long v) : type_(Type::Signed), i_(v) {}
    UT_FmtArg(unsigned long v) : type_(Type::Unsigned), u_(v) {}
    UT_FmtArg(long long v) : type_(Type::Signed), i_(v) {}
    UT_FmtArg(unsigned long long v) : type_(Type::Unsigned), u_(v) {}
    UT_FmtArg(bool v) : type_(Type::Signed), i_(v ? 1 : 0) {}
    UT_FmtArg(double v) : type_(Type::Double), d_(v) {}
    UT_FmtArg(float v) : type_(Type::Double), d_(v) {}
    UT_FmtArg(char16_t v) : type_(Type::Char), u_(v) {}
    // A byte of the 8-bit character table.
    UT_FmtArg(char v) : type_(Type::Char), u_(tegnFra8bit(static_cast<unsigned char>(v))) {}
    UT_FmtArg(const char16_t* v) : type_(Type::Text16), t16_(v ? v : u"") {}
    UT_FmtArg(std::u16string_view v) : type_(Type::Text16), t16_(v) {}
    UT_FmtArg(const std::u16string& v) : type_(Type::Text16), t16_(v) {}
    // Narrow texts: UTF-8 when they are well-formed UTF-8, else 8-bit set.
    UT_FmtArg(const char* v) : type_(Type::Text8), t8_(v ? v : "") {}
    UT_FmtArg(std::string_view v) : type_(Type::Text8), t8_(v) {}
    UT_FmtArg(const std::string& v) : type_(Type::Text8), t8_(v) {}

    Type type() const { return type_; }
    int64_t asSigned() const;
    uint64_t asUnsigned() const;
    double asDouble() const;
    std::u16string asText() const;

private:
    static char16_t tegnFra8bit(unsigned char c);
    Type type_;
    union {
        int64_t i_;
        uint64_t u_;
        double d_;
    };
    std::u16string_view t16_;
    std::string_view t8_;
};

// Formats by the printf rules: flags - + blank # 0, width and precision
// (also *), length modifiers (read and ignored, except h and hh, which cut
// integers to 16 and 8 bits as printf would), conversions d i u o x X c s S f
// F e E g G %. %s and %S print any text argument, wide or narrow.
std::u16string UT_Formater(std::u16string_view format, std::initializer_list<UT_FmtArg> args);

template <class... A>
std::u16string UT_Fmt(std::u16string_view format, const A&... args)
{
    return UT_Formater(format, {UT_FmtArg(args)...});
}

// Formats into the string, replacing its content; returns 1.
template <class... A>
int UT_FormaterStreng(std::u16string& target, std::u16string_view format, const A&... args)
{
    target = UT_Formater(format, {UT_FmtArg(args)...});
    return 1;
}

// A count and its noun in agreement: "1 gruppe", "2 grupper", "0 grupper".
std::u16string UT_Antall(int64_t antall, std::u16string_view entall, std::u16string_view flertall);
