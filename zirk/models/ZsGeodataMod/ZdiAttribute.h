#pragma once
// Attribute values: the root ZdiAttribute (a name and a link to the attribute type), the
// abstract levels for single and user-defined values, and the composite kinds list and
// struct, which own their elements. The primitive kinds are in ZdiPrimitiveAttribute.h.
//
// Each level's virtual equal compares only what that level declares: through a
// ZdiAttribute reference two values compare by class, name and type, never by value.
// The concrete class's own equal (or equalConcrete) compares the value too.
#include <cstdint>
#include <string>
#include <utility>

#include "ZdiBase.h"

class ZSGEODATAMOD_EXPORT ZdiAttribute : public ZdiBase {
public:
    ZdiAttribute();
    ZdiAttribute(std::string name, ZdiAttributeType* attributeType);
    ~ZdiAttribute() override;
    ZdiAttribute& operator=(const ZdiAttribute& other);

    using ZdiBase::equal;
    // Name byte for byte, then the attribute types by their virtual equal (which
    // includes their identity); two missing types are equal, one missing type is not.
    virtual bool equal(const ZdiAttribute& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiAttribute(this); }

    std::string getName() const { return name_; }

    void setName(std::string name) { name_ = std::move(name); }

    // The type belongs to its registry; a value never deletes or copies it.
    ZdiAttributeType* getAttributeType() const { return attributeType_.get(); }

    void setAttributeType(ZdiAttributeType* attributeType) { attributeType_.set(attributeType); }

protected:
    ZdiAttribute(const ZdiAttribute& other);

private:
    std::string name_;
    ZsRef<ZdiAttributeType, ZsShared> attributeType_;
};

class ZSGEODATAMOD_EXPORT ZdiSingleAttribute : public ZdiAttribute {
public:
    ZdiSingleAttribute();
    ZdiSingleAttribute(std::string name, ZdiAttributeType* attributeType);
    ~ZdiSingleAttribute() override;
    ZdiSingleAttribute& operator=(const ZdiSingleAttribute& other);

    using ZdiAttribute::equal;
    virtual bool equal(const ZdiSingleAttribute& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiSingleAttribute(this); }

protected:
    ZdiSingleAttribute(const ZdiSingleAttribute& other);
};

class ZSGEODATAMOD_EXPORT ZdiUserDefinedAttribute : public ZdiSingleAttribute {
public:
    ZdiUserDefinedAttribute();
    ZdiUserDefinedAttribute(std::string name, ZdiAttributeType* attributeType);
    ~ZdiUserDefinedAttribute() override;
    ZdiUserDefinedAttribute& operator=(const ZdiUserDefinedAttribute& other);

    using ZdiSingleAttribute::equal;
    virtual bool equal(const ZdiUserDefinedAttribute& other) const;

    void accept(ZdvGeodataVisitor* visitor) override
    {
        visitor->visit_ZdiUserDefinedAttribute(this);
    }

protected:
    ZdiUserDefinedAttribute(const ZdiUserDefinedAttribute& other);
};

// A list of single values, owned.
class ZSGEODATAMOD_EXPORT ZdiListAttribute : public ZdiAttribute {
    ZS_MODEL_CLASS(ZdiListAttribute, 0x3577D93E0395, "ListAttribute")

public:
    using Attributes = ZsList<ZdiSingleAttribute, ZsOwned>;

    ZdiListAttribute();
    ZdiListAttribute(std::string name, ZdiAttributeType* attributeType);
    ZdiListAttribute(const ZdiListAttribute& other);
    ~ZdiListAttribute() override;
    ZdiListAttribute& operator=(const ZdiListAttribute& other);

    using ZdiAttribute::equal;
    // The base's comparison, then the elements by the matching rule, each compared by
    // its ZdiSingleAttribute level (class, name and type).
    bool equal(const ZdiListAttribute& other) const;

    int addAttribute(ZdiSingleAttribute* attribute);
    int setAttribute(std::uint32_t index, ZdiSingleAttribute* attribute);
    ZdiSingleAttribute* getAttribute(std::uint32_t index) const;
    int numAttributes() const;
    void removeAttribute(std::uint32_t index);
    void clearAttributes();
    void attribute_push(ZdiSingleAttribute* attribute);
    Attributes::iterator attribute_erase(Attributes::iterator position);
    Attributes::Items& attributes();
    const Attributes::Items& attributes() const;
    void attributes_clear();

private:
    Attributes attributes_;
};

// An enumeration value: only its name and its type.
class ZSGEODATAMOD_EXPORT ZdiEnumAttribute : public ZdiUserDefinedAttribute {
    ZS_MODEL_CLASS(ZdiEnumAttribute, 0x3577D9FE006B, "EnumAttribute")

public:
    ZdiEnumAttribute();
    ZdiEnumAttribute(std::string name, ZdiAttributeType* attributeType);
    ZdiEnumAttribute(const ZdiEnumAttribute& other);
    ~ZdiEnumAttribute() override;
    ZdiEnumAttribute& operator=(const ZdiEnumAttribute& other);

    using ZdiUserDefinedAttribute::equal;
    bool equal(const ZdiEnumAttribute& other) const;
};

// A record of named values of any kind, owned.
class ZSGEODATAMOD_EXPORT ZdiStructAttribute : public ZdiUserDefinedAttribute {
    ZS_MODEL_CLASS(ZdiStructAttribute, 0x3577DA13031A, "StructAttribute")

public:
    using Attributes = ZsList<ZdiAttribute, ZsOwned>;

    ZdiStructAttribute();
    ZdiStructAttribute(std::string name, ZdiAttributeType* attributeType);
    ZdiStructAttribute(const ZdiStructAttribute& other);
    ~ZdiStructAttribute() override;
    ZdiStructAttribute& operator=(const ZdiStructAttribute& other);

    using ZdiUserDefinedAttribute::equal;
    // The base's comparison, then the members by the matching rule, each compared by its
    // ZdiAttribute level (class, name and type).
    bool equal(const ZdiStructAttribute& other) const;

    int addAttribute(ZdiAttribute* attribute);
    int setAttribute(std::uint32_t index, ZdiAttribute* attribute);
    ZdiAttribute* getAttribute(std::uint32_t index) const;
    int numAttributes() const;
    void removeAttribute(std::uint32_t index);
    void clearAttributes();
    void attribute_push(ZdiAttribute* attribute);
    Attributes::iterator attribute_erase(Attributes::iterator position);
    Attributes::Items& attributes();
    const Attributes::Items& attributes() const;
    void attributes_clear();

private:
    Attributes attributes_;
};
