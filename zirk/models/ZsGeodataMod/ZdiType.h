#pragma once
// ZdiType: the base of every type of a type registry (feature, role, geometry and
// attribute types): a persistent object with a name and a description.
#include <string>
#include <utility>

#include "ZdiPersistentObject.h"

class ZSGEODATAMOD_EXPORT ZdiType : public ZdiPersistentObject {
public:
    ZdiType();
    ZdiType(std::string name, std::string description);
    ~ZdiType() override;
    ZdiType& operator=(const ZdiType& other);

    using ZdiPersistentObject::equal;
    // Identity, then name and description byte for byte.
    virtual bool equal(const ZdiType& other) const;

    void accept(ZdvGeodataVisitor* visitor) override { visitor->visit_ZdiType(this); }

    // The stored texts, without the fallback of attribute types.
    std::string getName() const { return name_; }

    void setName(std::string name) { name_ = std::move(name); }

    std::string getDescription() const { return description_; }

    void setDescription(std::string description) { description_ = std::move(description); }

protected:
    ZdiType(const ZdiType& other);

private:
    std::string name_;
    std::string description_;
};
