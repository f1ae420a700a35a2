#pragma once
// The command classes that the parser of the command language creates.
#include <cstdint>
#include <string>

#include "DRGdmConvert.h"

class ZdiFeature;

// STRYK/SLETT and PUNKTEGENSKAP-STRYK/-SLETT.
class DRGdmConvertDelete : public DRGdmConvert {
public:
    DRGdmConvertDelete(std::string text, ZdiFeatureSet* features);
    ~DRGdmConvertDelete() override;
    void convert(ZdiConflictSet* conflicts) override;

    bool positionAttributes = false;
};

// LEGG-TIL and LEGG-TIL-MANGLENDE.
class DRGdmConvertAdd : public DRGdmConvert {
public:
    DRGdmConvertAdd(std::string text, ZdiFeatureSet* features);
    ~DRGdmConvertAdd() override;
    void convert(ZdiConflictSet* conflicts) override;

    bool onlyMissing = false;
};

// BYTT-NAVN, KOPIER-EGENSKAP and PUNKTEGENSKAP-BYTT-NAVN.
class DRGdmConvertRename : public DRGdmConvert {
public:
    DRGdmConvertRename(std::string text, ZdiFeatureSet* features);
    ~DRGdmConvertRename() override;
    void convert(ZdiConflictSet* conflicts) override;

    bool positionAttributes = false;
    bool removeSource = true;

private:
    int renameOnFeature(ZdiFeature* feature, const std::string& from, const std::string& to,
                        ZdiConflictSet* conflicts);
    int renameOnPositions(ZdiFeature* feature, const std::string& from, const std::string& to,
                          ZdiConflictSet* conflicts);
};

// BYTT-KODE.
class DRGdmChangeCode : public DRGdmConvert {
public:
    DRGdmChangeCode(std::string text, ZdiFeatureSet* features);
    ~DRGdmChangeCode() override;
    void convert(ZdiConflictSet* conflicts) override;
};

// BYTT-KODE-AREALPLAN: BYTT-KODE for area plans, keeping the plan's namespace in step
// with a changed municipality and recording the plan's earlier identifier and
// municipality for plans of some statuses.
class DRGdmChangeCodeAreaPlan : public DRGdmConvert {
public:
    DRGdmChangeCodeAreaPlan(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmChangeCodeAreaPlan() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// BYTT-NAVN-KODE: an attribute moves to a new name, its value mapped through a table.
class DRGdmChangeNameCode : public DRGdmConvert {
public:
    DRGdmChangeNameCode(std::string text, ZdiFeatureSet* features);
    ~DRGdmChangeNameCode() override;
    void convert(ZdiConflictSet* conflicts) override;
};

// SPLITT-EGENSKAP: the values (or words) of one attribute spread over several.
class DRGdmSplitValue : public DRGdmConvert {
public:
    DRGdmSplitValue(std::string text, ZdiFeatureSet* features);
    ~DRGdmSplitValue() override;
    void convert(ZdiConflictSet* conflicts) override;
};

// SET-OBJTYPE and NY-OBJTYPE: the features (of the named geometry types) take a feature
// type of the registry; their attributes stay as they are.
class DRGdmSetFeatureType : public DRGdmConvert {
public:
    DRGdmSetFeatureType(std::string text, ZdiFeatureSet* features, ZdiTypeRegistry* registry);
    ~DRGdmSetFeatureType() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiTypeRegistry* typeRegistry = nullptr;
};

// BYTT-OBJTYPE: the features take a feature type and their attributes are mapped onto it.
class DRGdmChangeFeatureType : public DRGdmConvert {
public:
    DRGdmChangeFeatureType(std::string text, ZdiFeatureSet* features, ZdiTypeRegistry* registry);
    ~DRGdmChangeFeatureType() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiTypeRegistry* typeRegistry = nullptr;
};

// PUNKTEGENSKAP-PTEMA: a pair of attributes at the ends of a line becomes one, through a
// table of value triples.
class DRGdmConvert2to1 : public DRGdmConvert {
public:
    DRGdmConvert2to1(std::string text, ZdiFeatureSet* features);
    ~DRGdmConvert2to1() override;
    void convert(ZdiConflictSet* conflicts) override;

    bool positionAttributes = false;
};

// PUNKTEGENSKAP-TIL-OBJEKT: an attribute of a line's end positions is copied to the line.
class DRGdmPositionAttributeToFeature : public DRGdmConvert {
public:
    DRGdmPositionAttributeToFeature(std::string text, ZdiFeatureSet* features);
    ~DRGdmPositionAttributeToFeature() override;
    void convert(ZdiConflictSet* conflicts) override;
};

// BYTT-GEOMETRITYPE: geometry type names through a table of pairs.
class DRGdmChangeGeometryType : public DRGdmConvert {
public:
    DRGdmChangeGeometryType(std::string text, ZdiFeatureSet* features);
    ~DRGdmChangeGeometryType() override;
    void convert(ZdiConflictSet* conflicts) override;
};

// OBJEKT-TIL-PUNKTEGENSKAP: the attributes of the point features of a type go to the
// line ends that meet them, over the whole geodata set.
class DRGdmSinglePointToPosition : public DRGdmConvert {
public:
    DRGdmSinglePointToPosition(std::string text, ZdiGeodataSet* set);
    ~DRGdmSinglePointToPosition() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// KONVERTER-PUNKTEGENSKAP-TIL-PUNKT: line ends with attributes become point features of a
// type, once per place or per value of an attribute, over the whole geodata set.
class DRGdmPositionToSinglePoint : public DRGdmConvert {
public:
    DRGdmPositionToSinglePoint(std::string text, ZdiGeodataSet* set);
    ~DRGdmPositionToSinglePoint() override;
    void convert(ZdiConflictSet* conflicts) override;

    ZdiGeodataSet* geodataSet = nullptr;
};

// FASTMERKEREGISTER-TIL-ZOZO: survey marks of the register form take the coordinates of
// one system's history entry.
class DRGdmFMRegToZozo : public DRGdmConvert {
public:
    DRGdmFMRegToZozo(std::string text, ZdiFeatureSet* features);
    ~DRGdmFMRegToZozo() override;
    void convert(ZdiConflictSet* conflicts) override;
};

// The attribute checks of a group, one object with a mask of check bits, run by the
// validation runner over the whole geodata set.
class DRGdmValidateCommand : public DRGdmConvert {
public:
    DRGdmValidateCommand(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateCommand() override;
    void convert(ZdiConflictSet* conflicts) override;

    std::int32_t mask = 0;
    ZdiGeodataSet* geodataSet = nullptr;
};

// A check keyword that is accepted but whose check this library does not make: running it
// says so (level 21), so that the check never reads as passed. Continuation lines pass
// it by and go to the command before it.
class DRGdmCheckNotMade : public DRGdmConvert {
public:
    explicit DRGdmCheckNotMade(std::string keyword);
    ~DRGdmCheckNotMade() override;
    void convert(ZdiConflictSet* conflicts) override;
};
