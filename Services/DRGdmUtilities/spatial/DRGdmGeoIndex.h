#pragma once
// DRGdmGeoIndex: a quad tree of square cells over the bounding box of a geodata set.
// One object is one cell; the root is the index itself. Every leaf holds the numbers of
// the composites whose geometry meets it (surfaces bounded by a ZdiBoundary also fill
// the cells whose lower-left corner lies inside them). Queries take the set again to
// turn numbers into features.
//
// Boundaries of more than 50 positions are prepared once for their corner tests
// (DRGdmRelationIndexed) in a cache shared by all indexes of the process; destroying any
// cell empties it. Indexes are therefore built and destroyed on one thread at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "DRGdmGeoIndexInterface.h"

class ZdiBoundary;
class ZdiGeoObject;
class ZdiPosition;
class ZdiRectangle;
class ZdiShape;

namespace DRGDM {
class DRGdmUtilityCallbackInterface;
}

class DRGdmGeoIndex : public DRGDM::DRGdmGeoIndexInterface {
public:
    class DRGdmQuadIndex {
    public:
        DRGdmQuadIndex(double size, double x, double y);
        virtual ~DRGdmQuadIndex();

        std::unique_ptr<DRGdmGeoIndex> lowerLeft;
        std::unique_ptr<DRGdmGeoIndex> lowerRight;
        std::unique_ptr<DRGdmGeoIndex> upperLeft;
        std::unique_ptr<DRGdmGeoIndex> upperRight;
    };

    DRGdmGeoIndex();
    DRGdmGeoIndex(double size, double x, double y);
    ~DRGdmGeoIndex() override;

    // Adds one geo object (the composite with that number), or a whole set (with a set as
    // the object: the root is laid over it first), to the tree below this cell.
    void build(ZdiGeodataSet* set, std::int32_t compositeIndex, ZdiGeoObject* object,
               DRGDM::DRGdmUtilityCallbackInterface* callback);
    // Appends the leaves below this cell that meet the rectangle, depth first.
    void collectCells(double minX, double minY, double maxX, double maxY, std::vector<DRGdmGeoIndex*>& cells);

    ZdiFeatureSet* findInRectangle(ZdiGeodataSet* set, double minX, double minY, double maxX, double maxY) override;
    ZdiFeatureSet* findNearPoint(ZdiGeodataSet* set, double x, double y, double size) override;
    void showCells(ZdiGeodataSet* set, ZdiGeodataSet* out) override;

    double getCellSize() const { return cellSize; }
    double getOriginX() const { return originX; }
    double getOriginY() const { return originY; }
    DRGdmQuadIndex* getQuad() const { return quad.get(); }
    const std::vector<std::int32_t>& getItems() const { return items; }

    // Whether the process-wide boundary cache exists (for tests).
    static bool hasBoundaryCache();

private:
    void createRoot(ZdiGeodataSet* set);
    void split();
    void splitIfFull(ZdiGeodataSet* set);
    bool duplicate(std::int32_t index) const;
    void addShape(ZdiGeodataSet* set, std::int32_t index, ZdiShape* shape);
    void addPoint(ZdiGeodataSet* set, std::int32_t index, double x, double y);
    void addRectangle(ZdiGeodataSet* set, std::int32_t index, double x1, double y1, double x2, double y2);
    void addSegment(ZdiGeodataSet* set, std::int32_t index, double px, double py, double qx, double qy);
    bool segmentCrossesDiagonal(double px, double py, double qx, double qy) const;
    void addBoundary(ZdiGeodataSet* set, std::int32_t index, ZdiBoundary* boundary,
                     DRGDM::DRGdmUtilityCallbackInterface* callback);
    void addIfCornerInside(std::int32_t index);
    void collectLeaves(std::vector<const DRGdmGeoIndex*>& leaves) const;

    double cellSize = 10000.0;
    double originX = 2.2250738585072014e-308;
    double originY = 2.2250738585072014e-308;
    std::unique_ptr<DRGdmQuadIndex> quad;
    std::vector<std::int32_t> items;
};
