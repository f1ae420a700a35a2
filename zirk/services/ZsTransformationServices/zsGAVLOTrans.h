#pragma once
// zsGAVLOTrans: finds the national transformation library, loads it by its
// absolute path, initialises it with its data files and transforms one
// position at a time between ZOZO coordinate systems.
//
// Where the library is looked for: the folder and file name the caller sets
// (SetDllPathName, an absolute path), else the program's folder, else the
// program's RVTRANS folder. A file name "NAME" (or "NAME.dll") stands for
// libNAME.so or NAME.so; without a name set it is "RVT2NOR1". The current
// folder and the library search order are never used.
//
// The national library keeps its settings for the whole process, so every
// load and every call into it is serialised over all loaders; a loader whose
// data files differ from those the library was last given sets its own again
// before it transforms.
#include <memory>
#include <string>

#include "ZsTransformationServices_export.h"

class VGTransRVT;

// The loader's statuses; the transformation library's own statuses come back
// negated from Trans.
namespace zsTransStatus {
inline constexpr int Ok = 0;
inline constexpr int FileNotFound = -1;     // SetDllPathName, SetPointFile, SetHrefFile
inline constexpr int LoadFailed = -101;     // not loaded, entries missing, or its geoid file refused
inline constexpr int IniNoGeoidName = -103; // initialisation status 1
inline constexpr int IniNotOpened = -104;   // initialisation status 5
inline constexpr int InitFailed = -105;     // another initialisation status
inline constexpr int OutOfRange = -107;     // a coordinate above 1e10 in absolute value
inline constexpr int BadSystemCode = -111;  // a ZOZO code without a library system
inline constexpr int SystemsNotSet = -120;
inline constexpr int NoInitEntry = -124;    // neither initialisation entry
inline constexpr int LibraryNotFound = -130;
inline constexpr int BadRoutine = -140;     // the routine is not "RVTRANS"
} // namespace zsTransStatus

class ZSTRANSFORMATIONSERVICES_EXPORT zsGAVLOTrans {
public:
    zsGAVLOTrans();
    // A copy shares the loaded library with its source; the last one releases it.
    zsGAVLOTrans(const zsGAVLOTrans& other);
    zsGAVLOTrans& operator=(const zsGAVLOTrans& other);
    virtual ~zsGAVLOTrans();

    // ZOZO coordinate-system codes of the source and the target. Once both are
    // set they are mapped to the library's systems: 0, or BadSystemCode (the
    // mapping made before stays).
    int SetFromSys(int code);
    int SetToSys(int code);
    // "RVTRANS" (transforms) or "VGGTRAN" (accepted, transforms nothing),
    // without regard to case; the name is upper-cased in place. Else BadRoutine.
    int SetTransRutineName(char* name);
    // The library file: a folder and a file name. 0 when the library is found
    // and readable, else FileNotFound. A loaded library is released.
    int SetDllPathName(const char* path);
    // The common-point and geoid files, as given or in the library's folder.
    // FileNotFound (and the setting emptied) when neither exists, or when the
    // path is longer than the library accepts (255 characters).
    int SetPointFile(const char* path);
    int SetHrefFile(const char* path);

    // Whether the library loads and initialises (a test load, released again
    // unless the library was loaded already).
    bool IsRvtDllOK();
    // Whether the routine is "RVTRANS", the library is usable and both systems
    // are ones it transforms.
    bool IsDefined();
    // Transforms the position in place (geographic systems in radians). 0 with
    // the library's note (its negative status, made positive) in *note, or a
    // failure: a loader status or the library's status negated. note may be null.
    int Trans(double* north, double* east, double* height, double* note);
    // The library's version (major.minor) and its full path; loads it when
    // needed. 0, or BadRoutine.
    int GetVersion(double* version, std::string* text);
    // The common-point file's date into buffer (at least 256 characters,
    // terminated). 1 when a date was written, else 0.
    int GetPointFileVersion(char* buffer);

private:
    std::shared_ptr<VGTransRVT> backEnd_;
    int fromSys_ = -1;
    int toSys_ = -1;
    int routine_ = 0; // 0 none, 1 "RVTRANS", 2 "VGGTRAN"
};
