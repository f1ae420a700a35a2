#pragma once
// Attribute types: the root ZdiAttributeType with its ZOZO name, read-only flag,
// multiplicity and the default attribute type it refines; the abstract single,
// user-defined and primitive levels; the list, enumeration and struct types. The
// concrete primitive types and the code types are in ZdiPrimitiveAttributeType.h.
//
// An attribute type compares with its identity (ZdiType), so two types built apart with
// the same content are not equal until they share an identifier and UUID.
#include <cstdint>
#include <string>

#include "ZdiType.h"

class ZSGEODATAMOD_EXPORT ZdiAttributeType : public ZdiType {
public:
    ZdiAttributeType();
    ZdiAttributeType(std::string name, std::string ZOZOname, std::string description, bool readOnly,
                     std::int32_t multiplicityMin, std::int32_t multiplicityMax);
    ~ZdiAttributeType() override;
    // Identity kept; name and description as stored; the ZOZO name as getZOZOName gives
    // it (a fallback becomes an own value); multiplicities, flag and default link copied.
    ZdiAttributeType& operator=(const ZdiAttributeType& other);

    using ZdiType::equal;
    // ZdiType's comparison; getZOZOName, multiplicities and read-only flag; the same
    // default attribute type object.
    virtual bool equal(const ZdiAttributeType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiAttributeType(this); }

    // The own text, or when it is empty that of the default attribute type (and so on up
    // the chain of defaults; a chain that loops ends with the empty text).
    std::string getName() const;
    std::string getDescription() const;
    std::string getZOZOName() const;

    void setZOZOName(std::string ZOZOname) { ZOZOname_ = std::move(ZOZOname); }

    bool isReadOnly() const { return readOnly_; }

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    std::int32_t getMultiplicityMin() const { return multiplicityMin_; }

    void setMultiplicityMin(std::int32_t value) { multiplicityMin_ = value; }

    std::int32_t getMultiplicityMax() const { return multiplicityMax_; }

    void setMultiplicityMax(std::int32_t value) { multiplicityMax_ = value; }

    bool isMandatory() const { return multiplicityMin_ > 0; }

    // Multiplicity 1 to 1 (mandatory) or 0 to 1.
    void setMandatory(bool mandatory);

    // A link, not owned: the type whose values stand in for missing ones of this type.
    ZdiAttributeType* getDefaultAttributeType() const { return defaultAttributeType_.get(); }

    void setDefaultAttributeType(ZdiAttributeType* type) { defaultAttributeType_.set(type); }

protected:
    ZdiAttributeType(const ZdiAttributeType& other);

private:
    std::string ZOZOname_;
    bool readOnly_ = false;
    std::int32_t multiplicityMin_ = 0;
    std::int32_t multiplicityMax_ = 1;
    ZsRef<ZdiAttributeType, ZsShared> defaultAttributeType_;
};

class ZSGEODATAMOD_EXPORT ZdiSingleAttributeType : public ZdiAttributeType {
public:
    ZdiSingleAttributeType();
    ZdiSingleAttributeType(std::string name, std::string ZOZOname, std::string description,
                           bool readOnly, std::int32_t multiplicityMin,
                           std::int32_t multiplicityMax);
    ~ZdiSingleAttributeType() override;
    ZdiSingleAttributeType& operator=(const ZdiSingleAttributeType& other);

    using ZdiAttributeType::equal;
    virtual bool equal(const ZdiSingleAttributeType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiSingleAttributeType(this);
    }

protected:
    ZdiSingleAttributeType(const ZdiSingleAttributeType& other);
};

class ZSGEODATAMOD_EXPORT ZdiUserDefinedAttributeType : public ZdiSingleAttributeType {
public:
    ZdiUserDefinedAttributeType();
    ZdiUserDefinedAttributeType(std::string name, std::string ZOZOname, std::string description,
                                bool readOnly, std::int32_t multiplicityMin,
                                std::int32_t multiplicityMax);
    ~ZdiUserDefinedAttributeType() override;
    ZdiUserDefinedAttributeType& operator=(const ZdiUserDefinedAttributeType& other);

    using ZdiSingleAttributeType::equal;
    virtual bool equal(const ZdiUserDefinedAttributeType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiUserDefinedAttributeType(this);
    }

protected:
    ZdiUserDefinedAttributeType(const ZdiUserDefinedAttributeType& other);
};

// The level of every primitive type: owns the root of a constraint tree on its values.
class ZSGEODATAMOD_EXPORT ZdiPrimitiveAttributeType : public ZdiSingleAttributeType {
public:
    ZdiPrimitiveAttributeType();
    // Takes the constraint tree over.
    ZdiPrimitiveAttributeType(std::string name, std::string ZOZOname, std::string description,
                              bool readOnly, std::int32_t multiplicityMin,
                              std::int32_t multiplicityMax, ZdiConstraintNode* constraint);
    ~ZdiPrimitiveAttributeType() override;
    // The base's part, then a clone of the source's constraint tree.
    ZdiPrimitiveAttributeType& operator=(const ZdiPrimitiveAttributeType& other);

    using ZdiSingleAttributeType::equal;
    // The base's comparison, then the constraint roots by their root-level equal (the
    // roots' classes only); two missing trees are equal, one missing tree is not.
    virtual bool equal(const ZdiPrimitiveAttributeType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiPrimitiveAttributeType(this);
    }

    ZdiConstraintNode* getConstraint() const { return constraint_.get(); }

    // Owned: the tree held before is deleted, unless it is the same one.
    void setConstraint(ZdiConstraintNode* constraint);

protected:
    // The constraint tree is owned: a member-wise copy would share it.
    ZdiPrimitiveAttributeType(const ZdiPrimitiveAttributeType& other) = delete;

private:
    ZsRef<ZdiConstraintNode, ZsOwned> constraint_;
};

// The type of list values: links the type of the list's elements.
class ZSGEODATAMOD_EXPORT ZdiListAttributeType : public ZdiAttributeType {
    ZS_MODEL_CLASS(ZdiListAttributeType, 0x3577EDCC02B2, "ListAttributeType")

public:
    ZdiListAttributeType();
    ZdiListAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax,
                         ZdiSingleAttributeType* elementType);
    ZdiListAttributeType(const ZdiListAttributeType& other);
    ~ZdiListAttributeType() override;
    ZdiListAttributeType& operator=(const ZdiListAttributeType& other);

    using ZdiAttributeType::equal;
    // The base's comparison, then the element types by their ZdiSingleAttributeType level.
    bool equal(const ZdiListAttributeType& other) const;

    ZdiSingleAttributeType* getAttributeType() const { return elementType_.get(); }

    void setAttributeType(ZdiSingleAttributeType* type) { elementType_.set(type); }

private:
    ZsRef<ZdiSingleAttributeType, ZsShared> elementType_;
};

// The type of enumeration values; it holds no list of values.
class ZSGEODATAMOD_EXPORT ZdiEnumAttributeType : public ZdiUserDefinedAttributeType {
    ZS_MODEL_CLASS(ZdiEnumAttributeType, 0x3577EEA800C0, "EnumAttributeType")

public:
    ZdiEnumAttributeType();
    ZdiEnumAttributeType(std::string name, std::string ZOZOname, std::string description,
                         bool readOnly, std::int32_t multiplicityMin, std::int32_t multiplicityMax);
    ZdiEnumAttributeType(const ZdiEnumAttributeType& other);
    ~ZdiEnumAttributeType() override;
    ZdiEnumAttributeType& operator=(const ZdiEnumAttributeType& other);

    using ZdiUserDefinedAttributeType::equal;
    bool equal(const ZdiEnumAttributeType& other) const;
};

// The type of struct values: the member types, shared with the registry that owns them.
class ZSGEODATAMOD_EXPORT ZdiStructAttributeType : public ZdiUserDefinedAttributeType {
    ZS_MODEL_CLASS(ZdiStructAttributeType, 0x3577EEBD0331, "StructAttributeType")

public:
    using AttributeTypes = ZsList<ZdiAttributeType, ZsShared>;

    ZdiStructAttributeType();
    ZdiStructAttributeType(std::string name, std::string ZOZOname, std::string description,
                           bool readOnly, std::int32_t multiplicityMin,
                           std::int32_t multiplicityMax);
    ZdiStructAttributeType(const ZdiStructAttributeType& other);
    ~ZdiStructAttributeType() override;
    ZdiStructAttributeType& operator=(const ZdiStructAttributeType& other);

    using ZdiUserDefinedAttributeType::equal;
    // The base's comparison, then the member types by the matching rule.
    bool equal(const ZdiStructAttributeType& other) const;

    int addAttributeType(ZdiAttributeType* type);
    int setAttributeType(std::uint32_t index, ZdiAttributeType* type);
    ZdiAttributeType* getAttributeType(std::uint32_t index) const;
    int numAttributeTypes() const;
    void removeAttributeType(std::uint32_t index);
    void clearAttributeTypes();
    void attribute_type_push(ZdiAttributeType* type);
    AttributeTypes::iterator attribute_type_erase(AttributeTypes::iterator position);
    AttributeTypes::Items& attribute_types();
    const AttributeTypes::Items& attribute_types() const;
    void attribute_types_clear();

private:
    AttributeTypes attributeTypes_;
};
