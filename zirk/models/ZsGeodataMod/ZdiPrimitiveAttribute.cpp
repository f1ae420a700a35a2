/*
 * Implements the attributes that hold a single value: strings, numbers, a bool, a char and a block
 * of bytes. Three intermediate classes carry no value and hand assignment and comparison on to
 * their base, while most of the concrete ones add a value on top. Copy constructors of the
 * concrete classes build an empty attribute and call operator=, which assigns the base part and
 * then the value. Comparison takes the same path upwards before it looks at the value. The blob
 * differs in owning a buffer, and its writes go through setBlob, which checks the arguments and
 * copies the bytes.
 */
#include "ZdiPrimitiveAttribute.h"

#include <cstring>
#include <stdexcept>

// ZdiPrimitiveAttribute

ZdiPrimitiveAttribute::ZdiPrimitiveAttribute() = default;

// The name is taken by value and moved on at each constructor level, so one string travels up the
// chain without being copied again.
ZdiPrimitiveAttribute::ZdiPrimitiveAttribute(std::string name, ZdiAttributeType* attributeType)
    : ZdiSingleAttribute(std::move(name), attributeType)
{
}

ZdiPrimitiveAttribute::ZdiPrimitiveAttribute(const ZdiPrimitiveAttribute& other) = default;

ZdiPrimitiveAttribute::~ZdiPrimitiveAttribute() = default;

// No field is declared at this level, so there is nothing to assign after the base and no self
// check of its own.
ZdiPrimitiveAttribute& ZdiPrimitiveAttribute::operator=(const ZdiPrimitiveAttribute& other)
{
    ZdiSingleAttribute::operator=(other);
    return *this;
}

// Compares no value, because none is known at this level. Code that needs the value compared has
// to call equal with references of the concrete type.
bool ZdiPrimitiveAttribute::equal(const ZdiPrimitiveAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiSingleAttribute::equal(other);
}

// ZdiBasicStringAttribute

ZdiBasicStringAttribute::ZdiBasicStringAttribute() = default;

ZdiBasicStringAttribute::ZdiBasicStringAttribute(std::string name, ZdiAttributeType* attributeType)
    : ZdiPrimitiveAttribute(std::move(name), attributeType)
{
}

ZdiBasicStringAttribute::ZdiBasicStringAttribute(const ZdiBasicStringAttribute& other) = default;

ZdiBasicStringAttribute::~ZdiBasicStringAttribute() = default;

// Forwards to the base alone. The text is held by the derived classes, each of which copies its
// own after this call.
ZdiBasicStringAttribute& ZdiBasicStringAttribute::operator=(const ZdiBasicStringAttribute& other)
{
    ZdiPrimitiveAttribute::operator=(other);
    return *this;
}

bool ZdiBasicStringAttribute::equal(const ZdiBasicStringAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttribute::equal(other);
}

// ZdiNumberAttribute

ZdiNumberAttribute::ZdiNumberAttribute() = default;

ZdiNumberAttribute::ZdiNumberAttribute(std::string name, ZdiAttributeType* attributeType)
    : ZdiPrimitiveAttribute(std::move(name), attributeType)
{
}

ZdiNumberAttribute::ZdiNumberAttribute(const ZdiNumberAttribute& other) = default;

ZdiNumberAttribute::~ZdiNumberAttribute() = default;

ZdiNumberAttribute& ZdiNumberAttribute::operator=(const ZdiNumberAttribute& other)
{
    ZdiPrimitiveAttribute::operator=(other);
    return *this;
}

// The number itself is not looked at here. The integer and real classes call this first and then
// compare their value, each in the way that suits its type.
bool ZdiNumberAttribute::equal(const ZdiNumberAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiPrimitiveAttribute::equal(other);
}

// ZdiStringAttribute

ZdiStringAttribute::ZdiStringAttribute() = default;

ZdiStringAttribute::ZdiStringAttribute(std::string name, ZdiAttributeType* attributeType,
                                       std::string value)
    : ZdiBasicStringAttribute(std::move(name), attributeType), value_(std::move(value))
{
}

// Delegates to the default constructor, so the members are in a valid state before operator= runs
// the setter on them.
ZdiStringAttribute::ZdiStringAttribute(const ZdiStringAttribute& other) : ZdiStringAttribute()
{
    *this = other;
}

ZdiStringAttribute::~ZdiStringAttribute() = default;

ZdiStringAttribute& ZdiStringAttribute::operator=(const ZdiStringAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiBasicStringAttribute::operator=(other);
    // The value passes through the getter and setter and not directly between the fields, so
    // whatever the setter does applies to copies too.
    setValue(other.getValue());
    return *this;
}

bool ZdiStringAttribute::equal(const ZdiStringAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiBasicStringAttribute::equal(other))
        return false;
    // A plain == on the text, with no folding of case: "Road" and "road" are different values.
    return value_ == other.value_;
}

// ZdiLocalizedStringAttribute

ZdiLocalizedStringAttribute::ZdiLocalizedStringAttribute() = default;

// Value and locale part ways here: the value goes to ZdiStringAttribute, which stores it, and this
// class keeps just the locale.
ZdiLocalizedStringAttribute::ZdiLocalizedStringAttribute(std::string name,
                                                         ZdiAttributeType* attributeType,
                                                         std::string value, std::string locale)
    : ZdiStringAttribute(std::move(name), attributeType, std::move(value)),
      locale_(std::move(locale))
{
}

ZdiLocalizedStringAttribute::ZdiLocalizedStringAttribute(const ZdiLocalizedStringAttribute& other)
    : ZdiLocalizedStringAttribute()
{
    *this = other;
}

ZdiLocalizedStringAttribute::~ZdiLocalizedStringAttribute() = default;

ZdiLocalizedStringAttribute&
ZdiLocalizedStringAttribute::operator=(const ZdiLocalizedStringAttribute& other)
{
    if (this == &other)
        return *this;
    // Copies name, type and text by way of the string level, which does not know the locale, so
    // that has to be set afterwards.
    ZdiStringAttribute::operator=(other);
    setLocale(other.getLocale());
    return *this;
}

bool ZdiLocalizedStringAttribute::equal(const ZdiLocalizedStringAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiStringAttribute::equal(other))
        return false;
    // The same text under two locales is not equal: "Park" with "de" differs from "Park" with
    // "en", although the string step above accepts the pair.
    return locale_ == other.locale_;
}

// ZdiCodeListAttribute

ZdiCodeListAttribute::ZdiCodeListAttribute() = default;

ZdiCodeListAttribute::ZdiCodeListAttribute(std::string name, ZdiAttributeType* attributeType,
                                           std::string value)
    : ZdiStringAttribute(std::move(name), attributeType, std::move(value))
{
}

ZdiCodeListAttribute::ZdiCodeListAttribute(const ZdiCodeListAttribute& other)
    : ZdiCodeListAttribute()
{
    *this = other;
}

ZdiCodeListAttribute::~ZdiCodeListAttribute() = default;

// Needs no self check, because ZdiStringAttribute::operator= returns early when both sides are the
// same object.
ZdiCodeListAttribute& ZdiCodeListAttribute::operator=(const ZdiCodeListAttribute& other)
{
    ZdiStringAttribute::operator=(other);
    return *this;
}

// The code is the string value of the base, so the base comparison already covers it and nothing
// is left to add.
bool ZdiCodeListAttribute::equal(const ZdiCodeListAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    return ZdiStringAttribute::equal(other);
}

// ZdiWStringAttribute

ZdiWStringAttribute::ZdiWStringAttribute() = default;

// The value arrives as a std::string, not a std::wstring. The class derives from
// ZdiBasicStringAttribute and keeps a value of its own, so it is no ZdiStringAttribute and cannot
// be passed where one is expected.
ZdiWStringAttribute::ZdiWStringAttribute(std::string name, ZdiAttributeType* attributeType,
                                         std::string value)
    : ZdiBasicStringAttribute(std::move(name), attributeType), value_(std::move(value))
{
}

ZdiWStringAttribute::ZdiWStringAttribute(const ZdiWStringAttribute& other) : ZdiWStringAttribute()
{
    *this = other;
}

ZdiWStringAttribute::~ZdiWStringAttribute() = default;

ZdiWStringAttribute& ZdiWStringAttribute::operator=(const ZdiWStringAttribute& other)
{
    if (this == &other)
        return *this;
    // The base step stops at ZdiBasicStringAttribute, which holds no text, so the value has to be
    // copied here.
    ZdiBasicStringAttribute::operator=(other);
    setValue(other.getValue());
    return *this;
}

bool ZdiWStringAttribute::equal(const ZdiWStringAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiBasicStringAttribute::equal(other))
        return false;
    // Compares the stored strings as they are, with no conversion between encodings.
    return value_ == other.value_;
}

// ZdiIntegerAttribute

ZdiIntegerAttribute::ZdiIntegerAttribute() = default;

ZdiIntegerAttribute::ZdiIntegerAttribute(std::string name, ZdiAttributeType* attributeType,
                                         std::int32_t value)
    : ZdiNumberAttribute(std::move(name), attributeType), value_(value)
{
}

ZdiIntegerAttribute::ZdiIntegerAttribute(const ZdiIntegerAttribute& other) : ZdiIntegerAttribute()
{
    *this = other;
}

ZdiIntegerAttribute::~ZdiIntegerAttribute() = default;

// The base operator covers what every number attribute shares. The value is the one thing this
// level adds, and a copy would keep its former number without the setter call.
ZdiIntegerAttribute& ZdiIntegerAttribute::operator=(const ZdiIntegerAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiNumberAttribute::operator=(other);
    setValue(other.getValue());
    return *this;
}

bool ZdiIntegerAttribute::equal(const ZdiIntegerAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiNumberAttribute::equal(other))
        return false;
    // Integers are compared exactly, unlike the real values further down.
    return value_ == other.value_;
}

// ZdiInteger64Attribute

ZdiInteger64Attribute::ZdiInteger64Attribute() = default;

// Takes the value as std::int64_t, so 3000000000 fits here while it exceeds the 2147483647 that
// the 32-bit class can take.
ZdiInteger64Attribute::ZdiInteger64Attribute(std::string name, ZdiAttributeType* attributeType,
                                             std::int64_t value)
    : ZdiNumberAttribute(std::move(name), attributeType), value_(value)
{
}

ZdiInteger64Attribute::ZdiInteger64Attribute(const ZdiInteger64Attribute& other)
    : ZdiInteger64Attribute()
{
    *this = other;
}

ZdiInteger64Attribute::~ZdiInteger64Attribute() = default;

ZdiInteger64Attribute& ZdiInteger64Attribute::operator=(const ZdiInteger64Attribute& other)
{
    if (this == &other)
        return *this;
    ZdiNumberAttribute::operator=(other);
    setValue(other.getValue());
    return *this;
}

// Both sides are ZdiInteger64Attribute, so the values are compared at full width and neither is
// narrowed.
bool ZdiInteger64Attribute::equal(const ZdiInteger64Attribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiNumberAttribute::equal(other))
        return false;
    return value_ == other.value_;
}

// ZdiRealAttribute

ZdiRealAttribute::ZdiRealAttribute() = default;

ZdiRealAttribute::ZdiRealAttribute(std::string name, ZdiAttributeType* attributeType, double value)
    : ZdiNumberAttribute(std::move(name), attributeType), value_(value)
{
}

ZdiRealAttribute::ZdiRealAttribute(const ZdiRealAttribute& other) : ZdiRealAttribute()
{
    *this = other;
}

ZdiRealAttribute::~ZdiRealAttribute() = default;

ZdiRealAttribute& ZdiRealAttribute::operator=(const ZdiRealAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiNumberAttribute::operator=(other);
    // Runs after the base part. The self check above means that source and target are two
    // different objects here.
    setValue(other.getValue());
    return *this;
}

bool ZdiRealAttribute::equal(const ZdiRealAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiNumberAttribute::equal(other))
        return false;
    // Uses zdiRealEqual, as the coordinates of positions do, so real values follow one rule
    // throughout the model. Changing that function affects both.
    return zdiRealEqual(value_, other.value_);
}

// ZdiBoolAttribute

ZdiBoolAttribute::ZdiBoolAttribute() = default;

// Derives straight from ZdiPrimitiveAttribute: a bool does not count as a number attribute and is
// not reached by code that handles ZdiNumberAttribute.
ZdiBoolAttribute::ZdiBoolAttribute(std::string name, ZdiAttributeType* attributeType, bool value)
    : ZdiPrimitiveAttribute(std::move(name), attributeType), value_(value)
{
}

ZdiBoolAttribute::ZdiBoolAttribute(const ZdiBoolAttribute& other) : ZdiBoolAttribute()
{
    *this = other;
}

ZdiBoolAttribute::~ZdiBoolAttribute() = default;

ZdiBoolAttribute& ZdiBoolAttribute::operator=(const ZdiBoolAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitiveAttribute::operator=(other);
    setValue(other.getValue());
    return *this;
}

bool ZdiBoolAttribute::equal(const ZdiBoolAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    // Rejects attributes that differ in what the base compares, so two values of true are not
    // enough for equality.
    if (!ZdiPrimitiveAttribute::equal(other))
        return false;
    return value_ == other.value_;
}

// ZdiCharAttribute

ZdiCharAttribute::ZdiCharAttribute() = default;

// Holds one char, which is one byte. A character that takes several bytes in UTF-8 does not fit
// and needs a string attribute.
ZdiCharAttribute::ZdiCharAttribute(std::string name, ZdiAttributeType* attributeType, char value)
    : ZdiPrimitiveAttribute(std::move(name), attributeType), value_(value)
{
}

ZdiCharAttribute::ZdiCharAttribute(const ZdiCharAttribute& other) : ZdiCharAttribute()
{
    *this = other;
}

ZdiCharAttribute::~ZdiCharAttribute() = default;

ZdiCharAttribute& ZdiCharAttribute::operator=(const ZdiCharAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitiveAttribute::operator=(other);
    setValue(other.getValue());
    return *this;
}

// Compares the char values directly, so 'a' and 'A' differ.
bool ZdiCharAttribute::equal(const ZdiCharAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitiveAttribute::equal(other))
        return false;
    return value_ == other.value_;
}

// ZdiBlobAttribute

ZdiBlobAttribute::ZdiBlobAttribute() = default;

ZdiBlobAttribute::ZdiBlobAttribute(std::string name, ZdiAttributeType* attributeType,
                                   const void* data, std::int32_t size)
    : ZdiPrimitiveAttribute(std::move(name), attributeType)
{
    // The bytes are copied, so the caller keeps its buffer and may free it afterwards. If setBlob
    // throws on a bad size or a null buffer, the constructor fails with it and no attribute comes
    // into being.
    setBlob(data, size);
}

ZdiBlobAttribute::ZdiBlobAttribute(const ZdiBlobAttribute& other) : ZdiBlobAttribute()
{
    *this = other;
}

ZdiBlobAttribute::~ZdiBlobAttribute() = default;

ZdiBlobAttribute& ZdiBlobAttribute::operator=(const ZdiBlobAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitiveAttribute::operator=(other);
    // A source that has no buffer is handled apart from one of size 0. setBlob allocates even for
    // size 0, so calling it here would turn a null pointer into a non-null one, and getBlob would
    // answer differently for source and copy.
    if (other.data_ == nullptr) {
        data_.reset();
        size_ = 0;
    } else {
        // Makes a separate buffer with the same bytes, so each attribute frees its own.
        setBlob(other.data_.get(), other.size_);
    }
    return *this;
}

bool ZdiBlobAttribute::equal(const ZdiBlobAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitiveAttribute::equal(other))
        return false;
    // The sizes have to agree before the bytes are compared, or memcmp would read past the end of
    // the shorter buffer. Blobs of 3 and 2 bytes are told apart here.
    if (size_ != other.size_)
        return false;
    // With size 0 on both sides the result is true without calling memcmp, whose pointers must not
    // be null. A blob without a buffer thus equals one that was set with size 0.
    return size_ == 0 || std::memcmp(data_.get(), other.data_.get(), size_) == 0;
}

// Hands out the internal buffer, not a copy. The pointer stays owned by the attribute and is valid
// until the next setBlob, an assignment to this attribute or its destruction. It is null while no
// buffer is held.
void ZdiBlobAttribute::getBlob(const void*& data, std::int32_t& size) const
{
    data = data_.get();
    size = size_;
}

void ZdiBlobAttribute::setBlob(const void* data, std::int32_t size)
{
    // Checked before anything changes, so a rejected call leaves the old blob in place. A size of
    // -1 throws and so does null with size 4, while null with size 0 is accepted and stores an
    // empty blob.
    if (size < 0 || (data == nullptr && size > 0))
        throw std::invalid_argument("ZdiBlobAttribute::setBlob: no buffer of the given size");
    // The new buffer is filled before the old one goes, so data may point into it.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
    // Skipped for size 0, where data may be null and must not be passed to memcpy.
    if (size > 0)
        std::memcpy(buffer.get(), data, size);
    // The old buffer is freed at this point. If the allocation above throws, this line is not
    // reached and the attribute still has its former bytes and size.
    data_ = std::move(buffer);
    size_ = size;
}
