#pragma once
// Primitive attribute values: texts, numbers, truth values, characters, dates, times,
// date-times and binary data. Only each concrete class's own equal compares the value;
// the virtual equal of the abstract levels compares class, name and type (ZdiAttribute.h).
//
// Dates, times and date-times are single decimal numbers (YYYYMMDD, HHMMSS,
// YYYYMMDDhhmmss); in a date-time a group of nines marks an unknown field, which the
// getters report as -1.
#include <cstdint>
#include <memory>
#include <string>

#include "ZdiAttribute.h"

class ZSGEODATAMOD_EXPORT ZdiPrimitiveAttribute : public ZdiSingleAttribute {
public:
    ZdiPrimitiveAttribute();
    ZdiPrimitiveAttribute(std::string name, ZdiAttributeType* attributeType);
    ~ZdiPrimitiveAttribute() override;
    ZdiPrimitiveAttribute& operator=(const ZdiPrimitiveAttribute& other);

    using ZdiSingleAttribute::equal;
    virtual bool equal(const ZdiPrimitiveAttribute& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiPrimitiveAttribute(this); }

protected:
    ZdiPrimitiveAttribute(const ZdiPrimitiveAttribute& other);
};

class ZSGEODATAMOD_EXPORT ZdiBasicStringAttribute : public ZdiPrimitiveAttribute {
public:
    ZdiBasicStringAttribute();
    ZdiBasicStringAttribute(std::string name, ZdiAttributeType* attributeType);
    ~ZdiBasicStringAttribute() override;
    ZdiBasicStringAttribute& operator=(const ZdiBasicStringAttribute& other);

    using ZdiPrimitiveAttribute::equal;
    virtual bool equal(const ZdiBasicStringAttribute& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiBasicStringAttribute(this);
    }

protected:
    ZdiBasicStringAttribute(const ZdiBasicStringAttribute& other);
};

class ZSGEODATAMOD_EXPORT ZdiNumberAttribute : public ZdiPrimitiveAttribute {
public:
    ZdiNumberAttribute();
    ZdiNumberAttribute(std::string name, ZdiAttributeType* attributeType);
    ~ZdiNumberAttribute() override;
    ZdiNumberAttribute& operator=(const ZdiNumberAttribute& other);

    using ZdiPrimitiveAttribute::equal;
    virtual bool equal(const ZdiNumberAttribute& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiNumberAttribute(this); }

protected:
    ZdiNumberAttribute(const ZdiNumberAttribute& other);
};

// A text in the suite's 8-bit character set.
class ZSGEODATAMOD_EXPORT ZdiStringAttribute : public ZdiBasicStringAttribute {
    ZS_MODEL_CLASS(ZdiStringAttribute, 0x3577DAF00388, "StringAttribute")

public:
    ZdiStringAttribute();
    ZdiStringAttribute(std::string name, ZdiAttributeType* attributeType, std::string value);
    ZdiStringAttribute(const ZdiStringAttribute& other);
    ~ZdiStringAttribute() override;
    ZdiStringAttribute& operator=(const ZdiStringAttribute& other);

    using ZdiBasicStringAttribute::equal;
    // The base's comparison, then the texts byte for byte.
    bool equal(const ZdiStringAttribute& other) const;

    std::string getValue() const { return value_; }

    void setValue(std::string value) { value_ = std::move(value); }

private:
    std::string value_;
};

// A text with a free-form locale, which nothing interprets.
class ZSGEODATAMOD_EXPORT ZdiLocalizedStringAttribute : public ZdiStringAttribute {
    ZS_MODEL_CLASS(ZdiLocalizedStringAttribute, 0xAE77DAF00388, "LocalizedStringAttribute")

public:
    ZdiLocalizedStringAttribute();
    ZdiLocalizedStringAttribute(std::string name, ZdiAttributeType* attributeType,
                                std::string value, std::string locale);
    ZdiLocalizedStringAttribute(const ZdiLocalizedStringAttribute& other);
    ~ZdiLocalizedStringAttribute() override;
    ZdiLocalizedStringAttribute& operator=(const ZdiLocalizedStringAttribute& other);

    using ZdiStringAttribute::equal;
    bool equal(const ZdiLocalizedStringAttribute& other) const;

    std::string getLocale() const { return locale_; }

    void setLocale(std::string locale) { locale_ = std::move(locale); }

private:
    std::string locale_;
};

// The value of a code-list type; not checked against the type's codes.
class ZSGEODATAMOD_EXPORT ZdiCodeListAttribute : public ZdiStringAttribute {
    ZS_MODEL_CLASS(ZdiCodeListAttribute, 0xAECEDAF00388, "CodeListAttribute")

public:
    ZdiCodeListAttribute();
    ZdiCodeListAttribute(std::string name, ZdiAttributeType* attributeType, std::string value);
    ZdiCodeListAttribute(const ZdiCodeListAttribute& other);
    ~ZdiCodeListAttribute() override;
    ZdiCodeListAttribute& operator=(const ZdiCodeListAttribute& other);

    using ZdiStringAttribute::equal;
    bool equal(const ZdiCodeListAttribute& other) const;
};

// Holds the same kind of text as ZdiStringAttribute; only class, name and visit differ.
class ZSGEODATAMOD_EXPORT ZdiWStringAttribute : public ZdiBasicStringAttribute {
    ZS_MODEL_CLASS(ZdiWStringAttribute, 0x3577DAFF006B, "WStringAttribute")

public:
    ZdiWStringAttribute();
    ZdiWStringAttribute(std::string name, ZdiAttributeType* attributeType, std::string value);
    ZdiWStringAttribute(const ZdiWStringAttribute& other);
    ~ZdiWStringAttribute() override;
    ZdiWStringAttribute& operator=(const ZdiWStringAttribute& other);

    using ZdiBasicStringAttribute::equal;
    bool equal(const ZdiWStringAttribute& other) const;

    std::string getValue() const { return value_; }

    void setValue(std::string value) { value_ = std::move(value); }

private:
    std::string value_;
};

class ZSGEODATAMOD_EXPORT ZdiIntegerAttribute : public ZdiNumberAttribute {
    ZS_MODEL_CLASS(ZdiIntegerAttribute, 0x3577DA540152, "IntegerAttribute")

public:
    ZdiIntegerAttribute();
    ZdiIntegerAttribute(std::string name, ZdiAttributeType* attributeType, std::int32_t value);
    ZdiIntegerAttribute(const ZdiIntegerAttribute& other);
    ~ZdiIntegerAttribute() override;
    ZdiIntegerAttribute& operator=(const ZdiIntegerAttribute& other);

    using ZdiNumberAttribute::equal;
    bool equal(const ZdiIntegerAttribute& other) const;

    std::int32_t getValue() const { return value_; }

    void setValue(std::int32_t value) { value_ = value; }

private:
    std::int32_t value_ = 0;
};

class ZSGEODATAMOD_EXPORT ZdiInteger64Attribute : public ZdiNumberAttribute {
    ZS_MODEL_CLASS(ZdiInteger64Attribute, 0xAE77DF540152, "Integer64Attribute")

public:
    ZdiInteger64Attribute();
    ZdiInteger64Attribute(std::string name, ZdiAttributeType* attributeType, std::int64_t value);
    ZdiInteger64Attribute(const ZdiInteger64Attribute& other);
    ~ZdiInteger64Attribute() override;
    ZdiInteger64Attribute& operator=(const ZdiInteger64Attribute& other);

    using ZdiNumberAttribute::equal;
    bool equal(const ZdiInteger64Attribute& other) const;

    std::int64_t getValue() const { return value_; }

    void setValue(std::int64_t value) { value_ = value; }

private:
    std::int64_t value_ = 0;
};

class ZSGEODATAMOD_EXPORT ZdiRealAttribute : public ZdiNumberAttribute {
    ZS_MODEL_CLASS(ZdiRealAttribute, 0x3577DA770183, "RealAttribute")

public:
    ZdiRealAttribute();
    ZdiRealAttribute(std::string name, ZdiAttributeType* attributeType, double value);
    ZdiRealAttribute(const ZdiRealAttribute& other);
    ~ZdiRealAttribute() override;
    ZdiRealAttribute& operator=(const ZdiRealAttribute& other);

    using ZdiNumberAttribute::equal;
    // The values by zdiRealEqual.
    bool equal(const ZdiRealAttribute& other) const;

    double getValue() const { return value_; }

    void setValue(double value) { value_ = value; }

private:
    double value_ = 0.0;
};

class ZSGEODATAMOD_EXPORT ZdiBoolAttribute : public ZdiPrimitiveAttribute {
    ZS_MODEL_CLASS(ZdiBoolAttribute, 0x3577DA270038, "BoolAttribute")

public:
    ZdiBoolAttribute();
    ZdiBoolAttribute(std::string name, ZdiAttributeType* attributeType, bool value);
    ZdiBoolAttribute(const ZdiBoolAttribute& other);
    ~ZdiBoolAttribute() override;
    ZdiBoolAttribute& operator=(const ZdiBoolAttribute& other);

    using ZdiPrimitiveAttribute::equal;
    bool equal(const ZdiBoolAttribute& other) const;

    bool getValue() const { return value_; }

    void setValue(bool value) { value_ = value; }

private:
    bool value_ = false;
};

// One byte.
class ZSGEODATAMOD_EXPORT ZdiCharAttribute : public ZdiPrimitiveAttribute {
    ZS_MODEL_CLASS(ZdiCharAttribute, 0x3577DA3A021D, "CharAttribute")

public:
    ZdiCharAttribute();
    ZdiCharAttribute(std::string name, ZdiAttributeType* attributeType, char value);
    ZdiCharAttribute(const ZdiCharAttribute& other);
    ~ZdiCharAttribute() override;
    ZdiCharAttribute& operator=(const ZdiCharAttribute& other);

    using ZdiPrimitiveAttribute::equal;
    bool equal(const ZdiCharAttribute& other) const;

    char getValue() const { return value_; }

    void setValue(char value) { value_ = value; }

private:
    char value_ = '\0';
};

// A date as the number YYYYMMDD. No setter checks its argument.
class ZSGEODATAMOD_EXPORT ZdiDateAttribute : public ZdiPrimitiveAttribute {
    ZS_MODEL_CLASS(ZdiDateAttribute, 0x3577DB7203BC, "DateAttribute")

public:
    ZdiDateAttribute();
    ZdiDateAttribute(std::string name, ZdiAttributeType* attributeType, std::int32_t value);
    ZdiDateAttribute(const ZdiDateAttribute& other);
    ~ZdiDateAttribute() override;
    ZdiDateAttribute& operator=(const ZdiDateAttribute& other);

    using ZdiPrimitiveAttribute::equal;
    bool equal(const ZdiDateAttribute& other) const;

    std::int32_t getValue() const { return value_; }

    void setValue(std::int32_t value) { value_ = value; }

    std::int32_t getYear() const;
    std::int32_t getMonth() const;
    std::int32_t getDay() const;
    void setYear(std::int32_t year);
    void setMonth(std::int32_t month);
    void setDay(std::int32_t day);
    void setDate(std::int32_t year, std::int32_t month, std::int32_t day);
    void getDate(std::int32_t& year, std::int32_t& month, std::int32_t& day);

private:
    std::int32_t value_ = 0;
};

// A time of day as the number HHMMSS. No setter checks its argument.
class ZSGEODATAMOD_EXPORT ZdiTimeAttribute : public ZdiPrimitiveAttribute {
    ZS_MODEL_CLASS(ZdiTimeAttribute, 0x3577DB6903AC, "TimeAttribute")

public:
    ZdiTimeAttribute();
    ZdiTimeAttribute(std::string name, ZdiAttributeType* attributeType, std::int32_t value);
    ZdiTimeAttribute(const ZdiTimeAttribute& other);
    ~ZdiTimeAttribute() override;
    ZdiTimeAttribute& operator=(const ZdiTimeAttribute& other);

    using ZdiPrimitiveAttribute::equal;
    bool equal(const ZdiTimeAttribute& other) const;

    std::int32_t getValue() const { return value_; }

    void setValue(std::int32_t value) { value_ = value; }

    std::int32_t getHour() const;
    std::int32_t getMinute() const;
    std::int32_t getSecond() const;
    void setHour(std::int32_t hour);
    void setMinute(std::int32_t minute);
    void setSecond(std::int32_t second);
    void setTime(std::int32_t hour, std::int32_t minute, std::int32_t second);
    void getTime(std::int32_t& hour, std::int32_t& minute, std::int32_t& second);

private:
    std::int32_t value_ = 0;
};

// A date and time as the number YYYYMMDDhhmmss; the default has every field unknown.
// Field setters store the unknown marker for an argument outside the field's range.
class ZSGEODATAMOD_EXPORT ZdiDateTimeAttribute : public ZdiPrimitiveAttribute {
    ZS_MODEL_CLASS(ZdiDateTimeAttribute, 0xAE77DB7203BC, "DateTimeAttribute")

public:
    static constexpr std::int64_t unknown = 99999999999999;

    ZdiDateTimeAttribute();
    ZdiDateTimeAttribute(std::string name, ZdiAttributeType* attributeType, std::int64_t value);
    ZdiDateTimeAttribute(const ZdiDateTimeAttribute& other);
    ~ZdiDateTimeAttribute() override;
    ZdiDateTimeAttribute& operator=(const ZdiDateTimeAttribute& other);

    using ZdiPrimitiveAttribute::equal;
    bool equal(const ZdiDateTimeAttribute& other) const;

    std::int64_t getValue() const { return value_; }

    void setValue(std::int64_t value) { value_ = value; }

    std::int32_t getYear() const;
    std::int32_t getMonth() const;
    std::int32_t getDay() const;
    std::int32_t getHour() const;
    std::int32_t getMinute() const;
    std::int32_t getSec() const;
    void setYear(std::int32_t year);
    void setMonth(std::int32_t month);
    void setDay(std::int32_t day);
    void setHour(std::int32_t hour);
    void setMinute(std::int32_t minute);
    void setSec(std::int32_t second);
    // YYYYMMDD, without unknown markers mapped.
    std::int32_t getDate() const;
    // The date with hour, minute and second unknown.
    void setDate(std::int32_t date);
    // hhmmss, without unknown markers mapped.
    std::int32_t getTime();
    void getDateTime(std::int32_t& year, std::int32_t& month, std::int32_t& day, std::int32_t& hour,
                     std::int32_t& minute, std::int32_t& second);
    void setDateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                     std::int32_t minute, std::int32_t second);

private:
    std::int64_t value_ = unknown;
};

// Binary data in a buffer of its own.
class ZSGEODATAMOD_EXPORT ZdiBlobAttribute : public ZdiPrimitiveAttribute {
    ZS_MODEL_CLASS(ZdiBlobAttribute, 0x39D361940033, "BlobAttribute")

public:
    ZdiBlobAttribute();
    // The bytes are copied.
    ZdiBlobAttribute(std::string name, ZdiAttributeType* attributeType, const void* data,
                     std::int32_t size);
    ZdiBlobAttribute(const ZdiBlobAttribute& other);
    ~ZdiBlobAttribute() override;
    ZdiBlobAttribute& operator=(const ZdiBlobAttribute& other);

    using ZdiPrimitiveAttribute::equal;
    // Equal sizes and equal bytes.
    bool equal(const ZdiBlobAttribute& other) const;

    // The attribute's own buffer (valid until the next setBlob, assignment or
    // destruction) and its size; a never-filled attribute gives null and 0.
    void getBlob(const void*& data, std::int32_t& size) const;
    // Copies size bytes from data into a new buffer (data may be the attribute's own
    // buffer). A negative size, or null data with a positive size, throws
    // std::invalid_argument and changes nothing.
    void setBlob(const void* data, std::int32_t size);

private:
    std::unique_ptr<unsigned char[]> data_;
    std::int32_t size_ = 0;
};

namespace zirk {

// An unset date: (year, month, day) is (1000,1,1), (1800,1,1), (-1,-1,-1), (0,0,0),
// (0,0,-1) or (9999,99,99).
ZSGEODATAMOD_EXPORT bool is_empty(ZdiDateAttribute* date);
// The same test on the date part; the time of day is ignored.
ZSGEODATAMOD_EXPORT bool is_empty(ZdiDateTimeAttribute* dateTime);
// (hour, minute, second) is (-1,-1,-1) or (99,99,99); midnight is not empty.
ZSGEODATAMOD_EXPORT bool is_empty(ZdiTimeAttribute* time);

} // namespace zirk
