#pragma once
// Conflict sets for people and files: report lines, the line-oriented error file (write
// and read back), and the position a conflict's "KOORDINAT" attribute gives.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "DRGdmOptions.h"

class ZdiAttribute;
class ZdiConflict;
class ZdiConflictSet;
class ZdiPosition;
class ZdiResult;

class DRGdmConflicts : public DRGdmOptions {
public:
    DRGdmConflicts();
    ~DRGdmConflicts() override;

    // Report lines, at most maxCount, of the conflicts at or above minLevel; the number
    // written. Without identifiers a description is written once.
    int formatConflicts(std::ostream& out, ZdiConflictSet* conflicts, int maxCount, int minLevel,
                        bool withIds);
    // " name = value" for integer, real (3 decimals) and text attributes, members of a
    // structure in order; nothing for other kinds.
    void writeAttribute(std::ostream& out, const ZdiAttribute* attribute);
    // The report with identifiers in a file; -1 for no path, else 0.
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
};
