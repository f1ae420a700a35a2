#pragma once
// Conflict sets for people and files: report lines, the line-oriented error file (write
// and read back), and the position a conflict's "KOORDINAT" attribute gives.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

#include "DRGdmOptions.h"
#include "DRGdm_export.h"

class ZdiAttribute;
class ZdiConflict;
class ZdiConflictSet;
class ZdiGeoObject;
class ZdiPosition;
class ZdiResult;
class ZdiSinglePoint;

class DRGdmConflicts : public DRGdmOptions {
public:
    DRGdmConflicts();
    ~DRGdmConflicts() override;

    // Report lines, at most maxCount, of the conflicts at or above minLevel; the number
    // written. Without identifiers a description is written once.
    int formatConflicts(std::ostream& out, ZdiConflictSet* conflicts, int maxCount, int minLevel,
                        bool withIds);
    // The description without a leading "Error <number>: " (a description that holds
    // "Error" at index 0 or 1 and a colon loses everything up to the colon and the
    // character after it).
    static std::string withoutErrorNumber(std::string description);
    // " name = value" for integer, real (3 decimals) and text attributes, members of a
    // structure in order; nothing for other kinds.
    void writeAttribute(std::ostream& out, const ZdiAttribute* attribute);
    // The report with identifiers in an information box captioned with the caption (or
    // "Debug info (ConflictSet)"); nothing is shown when no line is written.
    void debug(ZdiConflictSet* conflicts, const char* caption, int maxCount, int minLevel);
    // The report without identifiers between header and footer in a box of the given
    // style (drgdm::BoxStyle bits; task-modal is added); the box's answer, 0 when there
    // was nothing to show.
    int showConflicts(ZdiConflictSet* conflicts, const char* caption, const char* header, const char* footer,
                      unsigned style, int maxCount, int minLevel);
    // The report with identifiers in a file; -1 for no path and for a file that cannot be
    // opened or written (then with the open-file conflict), else 0.
    int writeConflicts(ZdiConflictSet* conflicts, const char* path, bool append, const char* header,
                       const char* footer, int minLevel);
    int checkConflicts(ZdiResult* result, int minLevel);
    int checkConflicts(ZdiConflictSet* conflicts, int minLevel);

    // One "FEIL:"/"MELD:"/"INFO: "/"WARN: "/"STOP: " line per conflict; the number of
    // lines, -1 on failure.
    int writeErrorFile(const char* options, ZdiConflictSet* conflicts, const char* path, bool append,
                       int minLevel);
    // Adds the conflicts of an error file to the set; 0, or -1 on failure.
    int readErrorFile(const char* options, const char* path, ZdiConflictSet* conflicts);

    // The position of the conflict's "KOORDINAT" attribute (3D with a height), owned by
    // the caller; null without one.
    ZdiPosition* getPosition(const ZdiConflict* conflict);
    void addOpenFileError(const std::string& path, ZdiConflictSet* conflicts);

    // Gives every conflict without an attribute and with a feature identifier the
    // coordinate attribute of the object below root that has that identifier; the number
    // of conflicts given one, -1 for a null root or set.
    int addPositionAttribute(ZdiGeoObject* root, ZdiConflictSet* conflicts);
    // The same for one conflict and one object; true when an attribute was attached.
    bool attachCoordinateAttribute(ZdiConflict* conflict, ZdiGeoObject* object);

    using ObjectIndex = std::map<std::int64_t, ZdiGeoObject*>;
    // The object and, recursively, the exterior and interiors of a complex surface, the
    // curves of a boundary, the composites of a set and the spatials of a feature, by
    // persistent identifier (the first object found keeps an identifier).
    static void collectObjects(ZdiGeoObject* object, ObjectIndex& index);
};

namespace DRGDM {

// A new "KOORDINAT" attribute (the caller's) at a representative point of the object:
// the single point of a surface feature, the one position, the middle of two positions
// or of an arc, the point halfway along a polyline; null when none can be formed.
DRGDM_EXPORT ZdiAttribute* getCoordinateAttribute(ZdiGeoObject* object);
// The coordinate attribute of a position (with the height of a 3D position); null for null.
ZdiAttribute* getPositionCoordinateAttribute(const ZdiPosition* position);
// The same for the position of a single point; null without one.
ZdiAttribute* getPointCoordinateAttribute(const ZdiSinglePoint* point);

} // namespace DRGDM
