#pragma once
// DRGdmHistoric: the coordinate history of point features, kept in their attributes.
// A point carries its coordinates twice, as the position of its single point and as
// the struct KOORDINATER (NORD, ØST, H), beside reference and quality values; the list
// HISTORIKK holds earlier sets of these values, each with the code of its coordinate
// system (SYSKODE). The register-form conversion makes one system's entry current.
//
// An object lives for one call. Attributes it finds stay owned by the features.
#include <cstdint>
#include <memory>

#include "DRGdmAttribute.h"

class ZdiAttribute;
class ZdiConflictSet;
class ZdiFeature;
class ZdiGeoObject;
class ZdiSpatialObject;

namespace DRGDM {
// 1 keeps KOORDINATER and HISTORIKK after the conversion; any other value removes them.
enum FMRegConvertMode : int { removeRegisterAttributes = 0, keepRegisterAttributes = 1 };
} // namespace DRGDM

// One history record: the slots borrow the attributes of a feature or history entry,
// except a SYSKODE made for the record, which the record owns.
class DRGdmHistoricValues {
public:
    DRGdmHistoricValues();
    ~DRGdmHistoricValues();
    DRGdmHistoricValues(const DRGdmHistoricValues&) = delete;
    DRGdmHistoricValues& operator=(const DRGdmHistoricValues&) = delete;

    void clear();
    // Stores a SYSKODE made for this record.
    void setOwnedSysKode(ZdiAttribute* attribute);

    ZdiAttribute* sysKode = nullptr;
    ZdiAttribute* grunnlag = nullptr;
    ZdiAttribute* hoydeRef = nullptr;
    ZdiAttribute* beregnet = nullptr;
    ZdiAttribute* kvalitet = nullptr;
    ZdiAttribute* ytrePalitelighet = nullptr;
    ZdiAttribute* hEuref89 = nullptr;
    ZdiAttribute* fmsRef = nullptr;
    ZdiAttribute* fmhRef = nullptr;
    ZdiAttribute* fmRefBer = nullptr;
    ZdiAttribute* fmRefHBer = nullptr;
    ZdiAttribute* koordinater = nullptr;
    ZdiAttribute* geoideHoyde = nullptr;
    ZdiAttribute* informasjon = nullptr;

private:
    std::unique_ptr<ZdiAttribute> ownedSysKode_;
};

class DRGdmHistoric {
public:
    DRGdmHistoric();

    // Appends the source's current values as a history entry of the target.
    bool saveHistoric(ZdiFeature* source, ZdiSpatialObject* target, ZdiConflictSet* conflicts,
                      int code);
    // Copies the source's geometry (shared) and attributes into the target.
    bool saveToFeature(ZdiFeature* source, ZdiFeature* target, ZdiConflictSet* conflicts);
    bool saveToFeatureSaveHistoric(ZdiFeature* source, ZdiFeature* target,
                                   ZdiConflictSet* conflicts, int code);
    std::unique_ptr<DRGdmHistoricValues> readHistoricValues(ZdiFeature* feature, int code);
    bool setSysKode(ZdiFeature* feature, int code, DRGdmHistoricValues& values);
    void writeHistoric(ZdiSpatialObject* target, const DRGdmHistoricValues* values);
    // Code 0: from KOORDINATER; otherwise from the history entry with that SYSKODE text.
    bool updatePositionFromAttributes(ZdiGeoObject* object, ZdiConflictSet* conflicts, int code);
    bool updateAttributesFromPosition(ZdiGeoObject* object, ZdiConflictSet* conflicts);

    // Register form.
    bool convertFMRegToZozo(int mode, ZdiGeoObject* object, ZdiConflictSet* conflicts, int code);
    bool convertFeature(int mode, ZdiGeoObject* feature, ZdiConflictSet* conflicts);
    std::unique_ptr<DRGdmHistoricValues> getHistoricEntry(ZdiAttribute* entry);
    void applyHistoricValues(ZdiGeoObject* feature, const DRGdmHistoricValues* values,
                             ZdiConflictSet* conflicts);

    std::int32_t sysKode = -1;

private:
    DRGdmAttribute attribute;
};
