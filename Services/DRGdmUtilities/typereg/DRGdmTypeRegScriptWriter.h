#pragma once
// DRGdmTypeRegScriptWriter: writes a composed type registry as object-catalogue text,
// each section headed by comment lines that name the fields of its records.
#include <cstdint>
#include <iosfwd>
#include <string>

class ZdiAttributeType;
class ZdiComposedTypeRegistry;
class ZdiConstraintNode;
class ZdiFeatureTypeGroup;
class ZdiRoleType;

class DRGdmTypeRegScriptWriter {
public:
    DRGdmTypeRegScriptWriter();
    virtual ~DRGdmTypeRegScriptWriter();
    DRGdmTypeRegScriptWriter(const DRGdmTypeRegScriptWriter&) = delete;
    DRGdmTypeRegScriptWriter& operator=(const DRGdmTypeRegScriptWriter&) = delete;

    // Writes the file, which is replaced whole or stays as it was. Feature types and
    // default attribute types without a UUID get a random one, and a list's element type
    // whose largest multiplicity is 1 gets -1. False, the file unchanged, when the file
    // cannot be made or written whole, or when the registry has no spatial property type
    // registry. Attribute types nested past what the format can carry, and constraints
    // deeper than its reader takes, are refused: refusal() says why.
    bool exportTypeRegistry(const std::string& path, ZdiComposedTypeRegistry* registry);
    const std::string& refusal() const { return refusal_; }

    void writeAttributeType(std::ostream& out, ZdiAttributeType* type, const std::string& prefix);
    void writeRoleType(std::ostream& out, ZdiRoleType* role);
    void writeGroup(const std::string& path, std::ostream& out, ZdiFeatureTypeGroup* group);
    std::string constraintText(const ZdiAttributeType* type);
    std::string constraintNodeText(const ZdiConstraintNode* node);
    void writeConstraintNode(const ZdiConstraintNode* node, std::ostream& out);

private:
    // The EGENSKAP line of one type, not of its members.
    void writeAttributeLine(std::ostream& out, ZdiAttributeType* type, const std::string& prefix);

    std::int32_t version = 3;
    // Why the file is not written.
    std::string refusal_;
};
