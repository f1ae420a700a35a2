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

// The attribute checks of a group, one object with a mask of check bits.
class DRGdmValidateCommand : public DRGdmConvert {
public:
    DRGdmValidateCommand(std::string text, ZdiFeatureSet* features, ZdiGeodataSet* set);
    ~DRGdmValidateCommand() override;
    void convert(ZdiConflictSet* conflicts) override;

    std::int32_t mask = 0;
    ZdiGeodataSet* geodataSet = nullptr;
};

// A command of the language whose work this build does not have yet. It keeps what the
// parser gives it, and running it reports that it was not run, so that a check is never
// taken as passed.
class DRGdmConvertPending : public DRGdmConvert {
public:
    DRGdmConvertPending(std::string keyword, std::string text, ZdiFeatureSet* features);
    ~DRGdmConvertPending() override;
    void convert(ZdiConflictSet* conflicts) override;

    const std::string& keyword() const { return keyword_; }

    ZdiGeodataSet* geodataSet = nullptr;
    ZdiTypeRegistry* typeRegistry = nullptr;

private:
    std::string keyword_;
};
