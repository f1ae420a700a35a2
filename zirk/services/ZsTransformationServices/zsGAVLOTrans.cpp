/*
 * Checks and keeps the caller's choices, passes the work to a VGTransRVT back end and turns its
 * answers into the loader's statuses. The system codes and the routine belong to each loader,
 * while the back end, with the files and the library, is shared between copies. The routine must
 * be "RVTRANS" before Trans, GetVersion or IsDefined does anything with the library; the setters
 * may otherwise come in either order for the two systems, as the second one triggers the mapping.
 */
#include "zsGAVLOTrans.h"

#include <cstring>
#include <string_view>

#include "Notify.h"
#include "VGTransRVT.h"

namespace st = zsTransStatus;

namespace {

void debugZsGAVLOTrans(std::string_view text)
{
    // Widens character by character, which is right for ASCII text.
    plat::debugOutput(std::u16string(text.begin(), text.end()));
}

bool transformable(int code)
{
    int kind = 0, zone = 0;
    return VGTransRVT::MapSystemCode(code, kind, zone);
}

} // namespace

zsGAVLOTrans::zsGAVLOTrans() : backEnd_(std::make_shared<VGTransRVT>()) {}

zsGAVLOTrans::zsGAVLOTrans(const zsGAVLOTrans& other) = default;

zsGAVLOTrans& zsGAVLOTrans::operator=(const zsGAVLOTrans& other) = default;

zsGAVLOTrans::~zsGAVLOTrans() = default;

int zsGAVLOTrans::SetFromSys(int code)
{
    // Stored before mapping, so a refused code stays here even though the back end keeps its
    // earlier mapping.
    fromSys_ = code;
    if (toSys_ == -1)
        return st::Ok;
    return backEnd_->MapSystems(fromSys_, toSys_);
}

int zsGAVLOTrans::SetToSys(int code)
{
    toSys_ = code;
    if (fromSys_ == -1)
        return st::Ok;
    return backEnd_->MapSystems(fromSys_, toSys_);
}

int zsGAVLOTrans::SetTransRutineName(char* name)
{
    // Cleared first: a refused name also ends an earlier accepted one.
    routine_ = 0;
    if (name == nullptr)
        return st::BadRoutine;
    for (char* c = name; *c; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    if (std::strcmp(name, "RVTRANS") == 0)
        routine_ = 1;
    else if (std::strcmp(name, "VGGTRAN") == 0)
        routine_ = 2;
    else
        return st::BadRoutine;
    return st::Ok;
}

int zsGAVLOTrans::SetDllPathName(const char* path)
{
    // A null path goes on as an empty one, so the earlier library file is replaced in that case
    // too.
    backEnd_->SetDllFile(path ? path : "");
    return path && backEnd_->DllFound() ? st::Ok : st::FileNotFound;
}

int zsGAVLOTrans::SetPointFile(const char* path)
{
    return backEnd_->SetPointFile(path ? path : "");
}

int zsGAVLOTrans::SetHrefFile(const char* path)
{
    return backEnd_->SetHrefFile(path ? path : "");
}

bool zsGAVLOTrans::IsRvtDllOK()
{
    return backEnd_->LastDll();
}

bool zsGAVLOTrans::IsDefined()
{
    if (routine_ != 1)
        return false;
    if (!IsRvtDllOK()) {
        debugZsGAVLOTrans("zsGAVLOTrans::IsDefined - IsRvtDllOK() feilet");
        return false;
    }
    if (!transformable(fromSys_) || !transformable(toSys_)) {
        debugZsGAVLOTrans("zsGAVLOTrans::IsDefined - ErTranMulig(" + std::to_string(fromSys_) + "," + std::to_string(toSys_) +
              ") feilet");
        return false;
    }
    return true;
}

int zsGAVLOTrans::Trans(double* north, double* east, double* height, double* note)
{
    if (routine_ != 1)
        return st::BadRoutine;
    if (note)
        *note = 0.0;
    if (north == nullptr || east == nullptr || height == nullptr)
        return st::OutOfRange;
    const int status = backEnd_->TransformPoint(*north, *east, *height);
    // A positive status is the library's note on a successful call, so 4 gives Ok with *note at 4;
    // a negative one is a failure and goes back as it is, with the note at 0.
    if (status > 0) {
        if (note)
            *note = status;
        return st::Ok;
    }
    return status;
}

int zsGAVLOTrans::GetVersion(double* version, std::string* text)
{
    if (routine_ != 1)
        return st::BadRoutine;
    double v = 0.0;
    std::string t;
    backEnd_->GetVersion(v, t);
    if (version)
        *version = v;
    if (text)
        *text = std::move(t);
    return st::Ok;
}

int zsGAVLOTrans::GetPointFileVersion(char* buffer)
{
    return backEnd_->GetPointFileVersion(buffer) ? 1 : 0;
}
