#pragma once
// ZsGeodataValidation: checks a feature or a geodata set against a type registry and
// reports every finding as a numbered conflict. A thin owner of ZsGeodataValidationImpl.
#include <cstdint>
#include <map>

#include "ZsGeodataValidationVisitor.h"
#include "ZsValidationBase.h"
#include "ZsValidation_export.h"

class ZdiBase;
class ZdiConflictSet;
class ZdiGeoObject;
class ZdiGeodataSet;
class ZdiSelectionSet;
class ZdiTypeRegistry;

class ZSVALIDATION_EXPORT ZsGeodataValidationImpl : public ZsValidationBase {
public:
    ZsGeodataValidationImpl() = default;
    ZsGeodataValidationImpl(const ZsGeodataValidationImpl&) = default;
    ZsGeodataValidationImpl& operator=(const ZsGeodataValidationImpl&) = default;
    ~ZsGeodataValidationImpl() override;

    void setTypeRegistry(ZdiTypeRegistry* registry);
    void setResolution(double resolution);
    void setHeightsAllowed(bool allowed);
    void setMinimumAllowedHeight(double height);
    void setMaximumAllowedHeight(double height);
    void setExcludeFromValidation(ZdiSelectionSet* selection);
    int getVersion() const;
    bool validate(ZdiBase* object, ZdiConflictSet*& conflicts, int kind);

private:
    using IdentifierMap = std::map<std::int64_t, ZdiGeoObject*>;

    bool run(ZdiBase* object, ZdiConflictSet* conflicts, int kind);
    void commandCheck(ZdiGeodataSet* set, const char* line, IdentifierMap& identifiers);
    void combinationCheck(ZdiGeodataSet* set, IdentifierMap& identifiers);
    void addConflictUUIDs(ZdiGeodataSet* set, ZdiConflictSet* conflicts, IdentifierMap& identifiers);

    ZsGeodataValidationVisitor visitor;
};

class ZSVALIDATION_EXPORT ZsGeodataValidation {
public:
    ZsGeodataValidation();
    // Each object owns its own implementation: a copy is deep.
    ZsGeodataValidation(const ZsGeodataValidation& other);
    ZsGeodataValidation& operator=(const ZsGeodataValidation& other);
    virtual ~ZsGeodataValidation();

    void setTypeRegistry(ZdiTypeRegistry* registry);
    void setResolution(double resolution);
    void setHeightsAllowed(bool allowed);
    void setMinimumAllowedHeight(double height);
    void setMaximumAllowedHeight(double height);
    void setExcludeFromValidation(ZdiSelectionSet* selection);
    // The version of the validation rules.
    int getVersion() const;
    // Runs the checks selected by kind (ValidationKind bits). A null conflict-set pointer
    // is replaced by a new set that the caller owns. True when nothing was found.
    bool validate(ZdiBase* object, ZdiConflictSet*& conflicts, int kind);

private:
    ZsGeodataValidationImpl* impl;
};
