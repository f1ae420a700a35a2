#pragma once
// The coordinate systems of an archive: the one it stores its data in, and the ones a
// client may work in.
#include <string>

#include "ZdaArchiveBase.h"

class ZSARCHIVEMOD_EXPORT ZdaStorageCoordinateSystem : public ZdaArchiveBase {
    ZS_MODEL_CLASS(ZdaStorageCoordinateSystem, 0x39DE058A0280, "StorageCoordinateSystem")

public:
    ZdaStorageCoordinateSystem();
    ZdaStorageCoordinateSystem(bool changed, bool deleted, int coordsys,
                               std::string verticalDatum);
    ZdaStorageCoordinateSystem(const ZdaStorageCoordinateSystem& other);
    ~ZdaStorageCoordinateSystem() override;
    ZdaStorageCoordinateSystem& operator=(const ZdaStorageCoordinateSystem& other);

    using ZdaArchiveBase::equal;
    // Flags, coordinate-system code and vertical datum.
    bool equal(const ZdaStorageCoordinateSystem& other) const;

    int getCoordsys() const { return coordsys_; }

    void setCoordsys(int coordsys)
    {
        coordsys_ = coordsys;
        setChanged(true);
    }

    std::string getVerticalDatum() const { return verticalDatum_; }

    void setVerticalDatum(std::string datum)
    {
        verticalDatum_ = std::move(datum);
        setChanged(true);
    }

private:
    int coordsys_ = 0;
    std::string verticalDatum_;
};

class ZSARCHIVEMOD_EXPORT ZdaOptionalClientReferenceSystem : public ZdaArchivePersistent {
    ZS_MODEL_CLASS(ZdaOptionalClientReferenceSystem, 0x3B09305201A9,
                   "OptionalClientReferenceSystem")

public:
    ZdaOptionalClientReferenceSystem();
    ZdaOptionalClientReferenceSystem(bool changed, bool deleted, int coordsys, bool editable);
    ZdaOptionalClientReferenceSystem(const ZdaOptionalClientReferenceSystem& other);
    ~ZdaOptionalClientReferenceSystem() override;
    ZdaOptionalClientReferenceSystem& operator=(const ZdaOptionalClientReferenceSystem& other);

    using ZdaArchivePersistent::equal;
    // Flags, coordinate-system code and editable.
    bool equal(const ZdaOptionalClientReferenceSystem& other) const;

    int getCoordsys() const { return coordsys_; }

    void setCoordsys(int coordsys)
    {
        coordsys_ = coordsys;
        setChanged(true);
    }

    bool isEditable() const { return editable_; }

    void setEditable(bool editable)
    {
        editable_ = editable;
        setChanged(true);
    }

private:
    int coordsys_ = 0;
    bool editable_ = false;
};
