#pragma once
// ZdiConstraintNode: the root of the constraint trees on primitive attribute types. A
// second root beside ZdiBase: nodes have no identity and use the global allocation
// operators, but follow the same protocol and take the same visitor.
#include <cstdint>
#include <string>

#include "ZdvGeodataVisitor.h"
#include "ZsGeodataMod_export.h"
#include "ZsModel.h"

class ZSGEODATAMOD_EXPORT ZdiConstraintNode {
public:
    using Root = ZdiConstraintNode;
    using Visitor = ZdvGeodataVisitor;

    ZdiConstraintNode() = default;
    ZdiConstraintNode& operator=(const ZdiConstraintNode&) = default;
    virtual ~ZdiConstraintNode();

    virtual std::int64_t type_code() const = 0;
    virtual std::string type_str() const = 0;
    virtual ZdiConstraintNode* clone() const = 0;
    // At the root: isCompatible, nothing more. A holder comparing two trees through
    // their roots learns only whether the roots are of the same class.
    virtual bool equal(const ZdiConstraintNode& other) const;

    virtual void accept(ZdvGeodataVisitor* visitor) { visitor->visit_ZdiConstraintNode(this); }

    virtual bool equalConcrete(const ZdiConstraintNode& other) const = 0;

    bool isCompatible(const ZdiConstraintNode& other) const
    {
        return other.type_code() == type_code();
    }

protected:
    ZdiConstraintNode(const ZdiConstraintNode&) = default;
};
