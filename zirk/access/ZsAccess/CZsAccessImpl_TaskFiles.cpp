// Task and profile files (the portal model's XML) and the archive lists of a
// task's or profile's area of interest. Nothing here talks to a server.
//
// A task file holds the access codes of its archives, which are the servers'
// secrets: it is written private to the user (mode 0600), and replaces the old
// file only when it is whole (the portal writer's file helper).
// The editor keeps an extract's only task record in such a file.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "CZsAccessImpl.h"
#include "WriteHelper.h"
#include "XMLVisitorsFactory.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdiResult.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZdvPortalXMLFile.h"

namespace fs = std::filesystem;

namespace {

enum class TaskFileKind { Task, Profile };

std::string taskFileQuoted(const std::string& path)
{
    return "\"" + path + "\"";
}

ZdiErrorResult* taskFileNotFound(TaskFileKind kind, const std::string& path, const std::string& systemText)
{
    return new ZdiErrorResult(nullptr, std::string(kind == TaskFileKind::Profile ? "Error 491: " : "") +
                                           "Impossible to read task file " + taskFileQuoted(path) + ". " + systemText);
}

ZdiErrorResult* taskFileRefused(TaskFileKind kind, const std::string& path)
{
    return new ZdiErrorResult(nullptr, std::string(kind == TaskFileKind::Profile ? "Error 492" : "Error 489") +
                                           ": Impossible to read task file " + taskFileQuoted(path) +
                                           ". Task file contains an error.");
}

ZdiErrorResult* taskFileNotWritten(TaskFileKind kind, const std::string& path)
{
    return new ZdiErrorResult(nullptr, std::string(kind == TaskFileKind::Profile ? "Error 493" : "Error 490") +
                                           ": Not able to write to " + taskFileQuoted(path) + ". Access denied");
}

// Whether the file begins as a file of its kind must: the top element's start
// tag at the very first byte.
bool hasMarker(const std::string& path, TaskFileKind kind)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    char head[17] = {};
    in.read(head, sizeof head);
    const std::string begin(head, static_cast<std::size_t>(in.gcount()));
    if (kind == TaskFileKind::Task)
        return begin.rfind("<ZdpSingleTask ", 0) == 0;
    return begin.rfind("<ZdpCommonProfile", 0) == 0 || begin.rfind("<ZdpProfile", 0) == 0;
}

template <class T>
ZdiErrorResult* readPortalFile(const std::string& path, TaskFileKind kind, T** out)
{
    if (out != nullptr)
        *out = nullptr;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return taskFileNotFound(kind, path, ec ? ec.message() : std::string(std::strerror(ENOENT)));
    if (!hasMarker(path, kind))
        return taskFileRefused(kind, path);
    try {
        XMLReadDocument document = readPortalXMLFile(path);
        // A file that did not give the object (it did not open, or its start
        // tag made nothing) is refused: a null object is no task.
        T* object = document.topAs<T>();
        if (object == nullptr)
            return taskFileRefused(kind, path);
        document.releaseTop();
        if (out != nullptr)
            *out = object;
        else
            delete object;
        return nullptr;
    } catch (...) {
        return taskFileRefused(kind, path);
    }
}

ZdiErrorResult* writePortalFile(const std::string& path, ZdpPortalBase* object, TaskFileKind kind)
{
    if (object == nullptr || path.empty())
        return taskFileNotWritten(kind, path);
    // The portal writer writes through the helper of the name, which replaces the file
    // whole; the new file is private to the user whatever the old one was.
    if (auto* file = dynamic_cast<FileWriteHelper*>(XMLVisitorsFactory::getFileWriteHelper(path)))
        file->setFileMode(0600);
    bool written = false;
    try {
        written = writePortalXMLFile(path, object);
    } catch (...) {
        written = false;
    }
    return written ? nullptr : taskFileNotWritten(kind, path);
}

// The connections of the area from the last to the first, each with its
// archives from the last to the first; those marked deleted are passed over.
template <class Visit>
void forEachNamedArchive(ZdpTaskAreaOfInterest* area, const std::string& name, Visit visit)
{
    for (int c = area->numArchives(true) - 1; c >= 0; --c) {
        ZdpAccessModeConnection* connection = area->getArchive(static_cast<std::uint32_t>(c), true);
        if (connection == nullptr || connection->isDeleted())
            continue;
        for (int a = connection->numArchives(true) - 1; a >= 0; --a) {
            const ZdaArchive* archive = connection->getArchive(static_cast<std::uint32_t>(a), true);
            if (archive != nullptr && !archive->isDeleted() && archive->getName() == name)
                visit(*connection, static_cast<std::uint32_t>(a));
        }
        visit.connectionDone(*area, *connection, static_cast<std::uint32_t>(c));
    }
}

struct RemoveArchive {
    void operator()(ZdpAccessModeConnection& connection, std::uint32_t index) const
    {
        connection.removeArchive(index);
    }
    // A connection left without archives goes too (also one that had none).
    void connectionDone(ZdpTaskAreaOfInterest& area, ZdpAccessModeConnection& connection,
                        std::uint32_t index) const
    {
        if (connection.numArchives(false) == 0)
            area.removeArchive(index, true);
    }
};

struct MakeReadOnly {
    void operator()(ZdpAccessModeConnection& connection, std::uint32_t) const
    {
        if (ZdaAccessMode* mode = connection.getAccessMode())
            mode->setMode(0);
    }
    void connectionDone(ZdpTaskAreaOfInterest&, ZdpAccessModeConnection&, std::uint32_t) const {}
};

template <class Visit>
ZdiErrorResult* editArea(ZdpTaskAreaOfInterest* area, const std::string& name, Visit visit)
{
    if (area != nullptr)
        forEachNamedArchive(area, name, visit);
    return nullptr;
}

}  // namespace

ZdiErrorResult* CZsAccessImpl::readTask(std::string path, ZdpSingleTask** task)
{
    return readPortalFile(path, TaskFileKind::Task, task);
}

ZdiErrorResult* CZsAccessImpl::writeTask(std::string path, ZdpSingleTask* task)
{
    return writePortalFile(path, task, TaskFileKind::Task);
}

ZdiErrorResult* CZsAccessImpl::readProfile(std::string path, ZdpProfile** profile)
{
    return readPortalFile(path, TaskFileKind::Profile, profile);
}

ZdiErrorResult* CZsAccessImpl::writeProfile(std::string path, ZdpProfile* profile)
{
    return writePortalFile(path, profile, TaskFileKind::Profile);
}

ZdiErrorResult* CZsAccessImpl::removeArchiveFromTask(std::string archiveName, ZdpSingleTask* task)
{
    return editArea(task != nullptr ? task->getDefaultAreaOfInterest() : nullptr, archiveName, RemoveArchive{});
}

ZdiErrorResult* CZsAccessImpl::removeArchiveFromProfile(std::string archiveName, ZdpProfile* profile)
{
    return editArea(profile != nullptr ? profile->getAreaOfInterest() : nullptr, archiveName, RemoveArchive{});
}

ZdiErrorResult* CZsAccessImpl::setArchiveReadOnly(std::string archiveName, ZdpSingleTask* task)
{
    return editArea(task != nullptr ? task->getDefaultAreaOfInterest() : nullptr, archiveName, MakeReadOnly{});
}

ZdiErrorResult* CZsAccessImpl::setArchiveReadOnly(std::string archiveName, ZdpProfile* profile)
{
    return editArea(profile != nullptr ? profile->getAreaOfInterest() : nullptr, archiveName, MakeReadOnly{});
}
