#pragma once
// The primitive attribute types, one per kind of primitive value, and ZdiCodeType, one
// entry of a code list. They carry the constraint tree of ZdiPrimitiveAttributeType;
// the real type adds its number of decimals and the code-list type its codes, both with
// a fallback to the default attribute type.
#include <cstdint>
#include <string>

#include "ZdiAttributeType.h"

class ZSGEODATAMOD_EXPORT ZdiBasicStringAttributeType : public ZdiPrimitiveAttributeType {
public:
    ZdiBasicStringAttributeType();
    ZdiBasicStringAttributeType(std::string name, std::string ZOZOname, std::string description,
                                bool readOnly, std::int32_t multiplicityMin,
                                std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ~ZdiBasicStringAttributeType() override;
    ZdiBasicStringAttributeType& operator=(const ZdiBasicStringAttributeType& other);

    using ZdiPrimitiveAttributeType::equal;
    virtual bool equal(const ZdiBasicStringAttributeType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiBasicStringAttributeType(this);
    }

protected:
    ZdiBasicStringAttributeType(const ZdiBasicStringAttributeType& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiNumberAttributeType : public ZdiPrimitiveAttributeType {
public:
    ZdiNumberAttributeType();
    ZdiNumberAttributeType(std::string name, std::string ZOZOname, std::string description,
                           bool readOnly, std::int32_t multiplicityMin,
                           std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ~ZdiNumberAttributeType() override;
    ZdiNumberAttributeType& operator=(const ZdiNumberAttributeType& other);

    using ZdiPrimitiveAttributeType::equal;
    virtual bool equal(const ZdiNumberAttributeType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiNumberAttributeType(this);
    }

protected:
    ZdiNumberAttributeType(const ZdiNumberAttributeType& other) = delete;
};

class ZSGEODATAMOD_EXPORT ZdiStringAttributeType : public ZdiBasicStringAttributeType {
    ZS_MODEL_CLASS(ZdiStringAttributeType, 0x357BA7A20356, "StringAttributeType")

public:
    ZdiStringAttributeType();
    ZdiStringAttributeType(std::string name, std::string ZOZOname, std::string description,
                           bool readOnly, std::int32_t multiplicityMin,
                           std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ZdiStringAttributeType(const ZdiStringAttributeType& other);
    ~ZdiStringAttributeType() override;
    ZdiStringAttributeType& operator=(const ZdiStringAttributeType& other);

    using ZdiBasicStringAttributeType::equal;
    bool equal(const ZdiStringAttributeType& other) const;
};

// A code list: its own codes, or when it has none those of the first default
// attribute type up the chain of defaults that has some.
class ZSGEODATAMOD_EXPORT ZdiCodeListAttributeType : public ZdiStringAttributeType {
    ZS_MODEL_CLASS(ZdiCodeListAttributeType, 0xAEBEDAF00388, "CodeListAttributeType")

public:
    using CodeTypes = ZsList<ZdiCodeType, ZsOwned>;

    ZdiCodeListAttributeType();
    ZdiCodeListAttributeType(std::string name, std::string ZOZOname, std::string description,
                             bool readOnly, std::int32_t multiplicityMin,
                             std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ZdiCodeListAttributeType(const ZdiCodeListAttributeType& other);
    ~ZdiCodeListAttributeType() override;
    // The base's part, then copies of the source's own code types (not its default's).
    ZdiCodeListAttributeType& operator=(const ZdiCodeListAttributeType& other);

    using ZdiStringAttributeType::equal;
    // The base's comparison, then the codes as the fallback presents them, by the
    // matching rule; code types compare by content.
    bool equal(const ZdiCodeListAttributeType& other) const;

    int addCodeType(ZdiCodeType* codeType);
    int setCodeType(std::uint32_t index, ZdiCodeType* codeType);
    void removeCodeType(std::uint32_t index);
    void clearCodeTypes();
    // With the fallback.
    ZdiCodeType* getCodeType(std::uint32_t index) const;
    int numCodeTypes() const;
    bool hasPrivateCodeTypes() const;
    // The own list only.
    void code_type_push(ZdiCodeType* codeType);
    CodeTypes::iterator code_type_erase(CodeTypes::iterator position);
    CodeTypes::Items& code_types();
    const CodeTypes::Items& code_types() const;
    void code_types_clear();

private:
    // The type whose codes this type presents (itself or a default), or null.
    const ZdiCodeListAttributeType* codeSource() const;

    CodeTypes codeTypes_;
};

class ZSGEODATAMOD_EXPORT ZdiLocalizedStringAttributeType : public ZdiStringAttributeType {
    ZS_MODEL_CLASS(ZdiLocalizedStringAttributeType, 0xAE7BA7A20356, "LocalizedStringAttributeType")

public:
    ZdiLocalizedStringAttributeType();
    ZdiLocalizedStringAttributeType(std::string name, std::string ZOZOname, std::string description,
                                    bool readOnly, std::int32_t multiplicityMin,
                                    std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ZdiLocalizedStringAttributeType(const ZdiLocalizedStringAttributeType& other);
    ~ZdiLocalizedStringAttributeType() override;
    ZdiLocalizedStringAttributeType& operator=(const ZdiLocalizedStringAttributeType& other);

    using ZdiStringAttributeType::equal;
    bool equal(const ZdiLocalizedStringAttributeType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiWStringAttributeType : public ZdiBasicStringAttributeType {
    ZS_MODEL_CLASS(ZdiWStringAttributeType, 0x357BA7B70337, "WStringAttributeType")

public:
    ZdiWStringAttributeType();
    ZdiWStringAttributeType(std::string name, std::string ZOZOname, std::string description,
                            bool readOnly, std::int32_t multiplicityMin,
                            std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ZdiWStringAttributeType(const ZdiWStringAttributeType& other);
    ~ZdiWStringAttributeType() override;
    ZdiWStringAttributeType& operator=(const ZdiWStringAttributeType& other);

    using ZdiBasicStringAttributeType::equal;
    bool equal(const ZdiWStringAttributeType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiIntegerAttributeType : public ZdiNumberAttributeType {
    ZS_MODEL_CLASS(ZdiIntegerAttributeType, 0x357BA775019D, "IntegerAttributeType")

public:
    ZdiIntegerAttributeType();
    ZdiIntegerAttributeType(std::string name, std::string ZOZOname, std::string description,
                            bool readOnly, std::int32_t multiplicityMin,
                            std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ZdiIntegerAttributeType(const ZdiIntegerAttributeType& other);
    ~ZdiIntegerAttributeType() override;
    ZdiIntegerAttributeType& operator=(const ZdiIntegerAttributeType& other);

    using ZdiNumberAttributeType::equal;
    bool equal(const ZdiIntegerAttributeType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiInteger64AttributeType : public ZdiNumberAttributeType {
    ZS_MODEL_CLASS(ZdiInteger64AttributeType, 0xAE7BA775019D, "Integer64AttributeType")

public:
    ZdiInteger64AttributeType();
    ZdiInteger64AttributeType(std::string name, std::string ZOZOname, std::string description,
                              bool readOnly, std::int32_t multiplicityMin,
                              std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ZdiInteger64AttributeType(const ZdiInteger64AttributeType& other);
    ~ZdiInteger64AttributeType() override;
    ZdiInteger64AttributeType& operator=(const ZdiInteger64AttributeType& other);

    using ZdiNumberAttributeType::equal;
    bool equal(const ZdiInteger64AttributeType& other) const;
};

// Real values with a number of decimals; -1 means not set and falls back to a real
// default attribute type.
class ZSGEODATAMOD_EXPORT ZdiRealAttributeType : public ZdiNumberAttributeType {
    ZS_MODEL_CLASS(ZdiRealAttributeType, 0x357BA78203A4, "RealAttributeType")

public:
    ZdiRealAttributeType();
    ZdiRealAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax,
                         ZdiConstraintNode* constraint);
    ZdiRealAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax,
                         ZdiConstraintNode* constraint, std::int32_t numDecimals);
    ZdiRealAttributeType(const ZdiRealAttributeType& other);
    ~ZdiRealAttributeType() override;
    ZdiRealAttributeType& operator=(const ZdiRealAttributeType& other);

    using ZdiNumberAttributeType::equal;
    bool equal(const ZdiRealAttributeType& other) const;

    // The own value, or when it is -1 that of a real default attribute type (up the
    // chain; -1 when none has one).
    std::int32_t getNumDecimals() const;

    void setNumDecimals(std::int32_t numDecimals) { numDecimals_ = numDecimals; }

private:
    std::int32_t numDecimals_ = -1;
};

class ZSGEODATAMOD_EXPORT ZdiBoolAttributeType : public ZdiPrimitiveAttributeType {
    ZS_MODEL_CLASS(ZdiBoolAttributeType, 0x3577EE53038F, "BoolAttributeType")

public:
    ZdiBoolAttributeType();
    ZdiBoolAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax,
                         ZdiConstraintNode* constraint);
    ZdiBoolAttributeType(const ZdiBoolAttributeType& other);
    ~ZdiBoolAttributeType() override;
    ZdiBoolAttributeType& operator=(const ZdiBoolAttributeType& other);

    using ZdiPrimitiveAttributeType::equal;
    bool equal(const ZdiBoolAttributeType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiCharAttributeType : public ZdiPrimitiveAttributeType {
    ZS_MODEL_CLASS(ZdiCharAttributeType, 0x357BA6EB0252, "CharAttributeType")

public:
    ZdiCharAttributeType();
    ZdiCharAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax,
                         ZdiConstraintNode* constraint);
    ZdiCharAttributeType(const ZdiCharAttributeType& other);
    ~ZdiCharAttributeType() override;
    ZdiCharAttributeType& operator=(const ZdiCharAttributeType& other);

    using ZdiPrimitiveAttributeType::equal;
    bool equal(const ZdiCharAttributeType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiDateAttributeType : public ZdiPrimitiveAttributeType {
    ZS_MODEL_CLASS(ZdiDateAttributeType, 0x357BA6FF0257, "DateAttributeType")

public:
    ZdiDateAttributeType();
    ZdiDateAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax,
                         ZdiConstraintNode* constraint);
    ZdiDateAttributeType(const ZdiDateAttributeType& other);
    ~ZdiDateAttributeType() override;
    ZdiDateAttributeType& operator=(const ZdiDateAttributeType& other);

    using ZdiPrimitiveAttributeType::equal;
    bool equal(const ZdiDateAttributeType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiTimeAttributeType : public ZdiPrimitiveAttributeType {
    ZS_MODEL_CLASS(ZdiTimeAttributeType, 0x3577EE68022D, "TimeAttributeType")

public:
    ZdiTimeAttributeType();
    ZdiTimeAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax,
                         ZdiConstraintNode* constraint);
    ZdiTimeAttributeType(const ZdiTimeAttributeType& other);
    ~ZdiTimeAttributeType() override;
    ZdiTimeAttributeType& operator=(const ZdiTimeAttributeType& other);

    using ZdiPrimitiveAttributeType::equal;
    bool equal(const ZdiTimeAttributeType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiDateTimeAttributeType : public ZdiPrimitiveAttributeType {
    ZS_MODEL_CLASS(ZdiDateTimeAttributeType, 0xAE7BA6FF0257, "DateTimeAttributeType")

public:
    ZdiDateTimeAttributeType();
    ZdiDateTimeAttributeType(std::string name, std::string ZOZOname, std::string description,
                             bool readOnly, std::int32_t multiplicityMin,
                             std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ZdiDateTimeAttributeType(const ZdiDateTimeAttributeType& other);
    ~ZdiDateTimeAttributeType() override;
    ZdiDateTimeAttributeType& operator=(const ZdiDateTimeAttributeType& other);

    using ZdiPrimitiveAttributeType::equal;
    bool equal(const ZdiDateTimeAttributeType& other) const;
};

class ZSGEODATAMOD_EXPORT ZdiBlobAttributeType : public ZdiPrimitiveAttributeType {
    ZS_MODEL_CLASS(ZdiBlobAttributeType, 0x39DDFF7E03AF, "BlobAttributeType")

public:
    ZdiBlobAttributeType();
    ZdiBlobAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax,
                         ZdiConstraintNode* constraint);
    ZdiBlobAttributeType(const ZdiBlobAttributeType& other);
    ~ZdiBlobAttributeType() override;
    ZdiBlobAttributeType& operator=(const ZdiBlobAttributeType& other);

    using ZdiPrimitiveAttributeType::equal;
    bool equal(const ZdiBlobAttributeType& other) const;
};

// One entry of a code list: name, definition and the code itself. Code types compare by
// content, whatever their identities.
class ZSGEODATAMOD_EXPORT ZdiCodeType : public ZdiPersistentObject {
    ZS_MODEL_CLASS(ZdiCodeType, 0xAEAEDAF00388, "CodeType")

public:
    ZdiCodeType();
    ZdiCodeType(std::string name, std::string definition, std::string value);
    ZdiCodeType(const ZdiCodeType& other);
    ~ZdiCodeType() override;
    ZdiCodeType& operator=(const ZdiCodeType& other);

    using ZdiPersistentObject::equal;
    bool equal(const ZdiCodeType& other) const;

    std::string getName() const { return name_; }

    void setName(std::string name) { name_ = std::move(name); }

    std::string getDefinition() const { return definition_; }

    void setDefinition(std::string definition) { definition_ = std::move(definition); }

    std::string getValue() const { return value_; }

    void setValue(std::string value) { value_ = std::move(value); }

private:
    std::string name_;
    std::string definition_;
    std::string value_;
};
