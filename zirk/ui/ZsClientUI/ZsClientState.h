#pragma once
// The library-wide state of ZsClientUI and the routines its dialogs share:
// server-list settings and files, the shown-once file messages, the language
// resource scope of each entry, and what a manager log-on remembers.
#include <memory>
#include <string>

#include "ZqRegQuery.h"
#include "ZsClientUI_export.h"
#include "ZsResourceLibrary.h"

class ZdcNameObjectSet;

namespace zsui {

// The server-type texts the log-on dialog compares with.
inline const std::string portalType = "PORTAL";
inline const std::string archiveType = "ARCHIVE";
inline const std::string catalogType = "CATALOG";
inline const std::string nameServerType = "NAME_SERVER";

// The language scope of one entry: the settings' language (else "nor"), then
// English; without either, the not-found box (once per scope).
class ClientResourceScope {
public:
    ClientResourceScope();
    ~ClientResourceScope() = default;
    ClientResourceScope(const ClientResourceScope&) = delete;
    ClientResourceScope& operator=(const ClientResourceScope&) = delete;

    // 0, or -4 when no language file could be loaded.
    int result() const { return result_; }
    ZsResourceLibrary& library() { return library_; }

private:
    int result_ = 0;
    bool boxShown_ = false;
    ZsResourceLibrary library_;
};

// The not-found box of a failed language load, listing the paths tried.
ZSCLIENTUI_EXPORT std::string resourceNotFoundText(const ZsResourceLibrary& library);

ZqRegQuery makeRegQuery();
// True when a file is at path (a pattern with * or ? counts when anything
// matches). Otherwise a message, each distinct one once per process.
ZSCLIENTUI_EXPORT bool fileExists(const std::string& path, const char* kind);
// Existence alone, without a message.
bool plainFileExists(const std::string& path);

// The server-list settings; "Default" stands for the machine's value.
ZSCLIENTUI_EXPORT std::string getServerListSetting(ZqRegQuery& query, ZqRegQuery::MolvinRegKeyId id);
ZSCLIENTUI_EXPORT void ensureServerListSettings(ZqRegQuery& query, bool manager);
ZSCLIENTUI_EXPORT void resetServerListSettings(ZqRegQuery& query, bool manager);
ZSCLIENTUI_EXPORT void setServerListSetting(ZqRegQuery& query, ZqRegQuery::MolvinRegKeyId id,
                                            const std::string& path);

// A server-list file's set (the caller owns it), or null when the file cannot
// be read as one.
ZSCLIENTUI_EXPORT ZdcNameObjectSet* readServerList(const std::string& path);
// Writes the set; a file that cannot be written is left, without a message.
ZSCLIENTUI_EXPORT bool writeServerList(const std::string& path, ZdcNameObjectSet* set);

// The UUID of the server of the last manager OK in this process.
void setLastServerLogon(const std::string& uuid);
std::string lastServerLogon();

// The password of the last manager OK, kept masked in memory only; a password
// of more than 495 bytes is not kept.
void rememberPassword(const std::string& password);
std::string rememberedPassword();
void forgetPassword();

// Overwrites a secret before its memory is given back.
void wipe(std::string& secret) noexcept;

} // namespace zsui
