/*
 * Keeps the process-wide state behind the dialogs and wraps the server-list settings and files.
 * One mutex guards the shown messages, the resource folder, the last log-on and the masked
 * password, and it is released before a message is shown. A manager log-on writes the UUID and
 * password here, and the next dialog in the same process reads them back. ClientResourceScope is
 * separate from that state: it loads a language file in its constructor and keeps the outcome for
 * its owner.
 */
#include "ZsClientState.h"

#include <glob.h>
#include <sys/random.h>

#include <array>
#include <filesystem>
#include <mutex>
#include <set>

#include "Desktop.h"
#include "Folders.h"
#include "Notify.h"
#include "Utf.h"
#include "XMLReadDocument.h"
#include "ZdcNameObject.h"
#include "ZdvNameXMLFile.h"
#include "ZqStringConvert.h"
#include "ZsClientUI.h"

namespace fs = std::filesystem;

namespace {

// Guards the mutable variables below. It is not recursive, so a function that holds it must not
// call another one here that locks it.
std::mutex stateMutex;
std::set<std::string> shownMessages;
std::string resourceFolder;
// Tells a folder set to an empty text from one never set; only the latter falls back to the
// program's folder.
bool resourceFolderSet = false;
std::string lastLogon;

// The remembered password, masked with a pad drawn once per process.
constexpr size_t passwordCapacity = 496;
std::array<unsigned char, passwordCapacity> passwordPad{};
std::array<unsigned char, passwordCapacity> passwordMasked{};
size_t passwordLength = 0;
bool padDrawn = false;

// Call with stateMutex held. The pad stays the same for the life of the process, because
// rememberedPassword needs the bytes that rememberPassword used.
void drawPad()
{
    if (padDrawn)
        return;
    size_t filled = 0;
    while (filled < passwordPad.size()) {
        // getrandom may return fewer bytes than asked for, so the loop continues at the first byte
        // not yet filled.
        const ssize_t got = getrandom(passwordPad.data() + filled, passwordPad.size() - filled, 0);
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    padDrawn = true;
}

constexpr const char* defaultValue = "Default";

} // namespace

void ZsSetResourceFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    resourceFolder = folder;
    resourceFolderSet = true;
}

std::string ZsGetResourceFolder()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return resourceFolderSet ? resourceFolder : plat::programFolder().string();
}

namespace zsui {

// Writes through a volatile pointer so that the compiler keeps stores to memory that is about to
// be dropped. It covers the capacity, not just the size, to reach bytes left from a longer earlier
// value.
void wipe(std::string& secret) noexcept
{
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.capacity(); ++i)
        p[i] = 0;
    secret.clear();
}

std::string resourceNotFoundText(const ZsResourceLibrary& library)
{
    constexpr size_t limit = 5000;
    std::string text = "Resource file not found.\n\n";
    for (const std::string& path : library.failedPaths()) {
        const std::string line = "\"" + path + "\"\n";
        // Keeps the text at 4999 bytes or fewer and stops before a path that would be cut. The
        // heading takes 26 bytes; with paths of 100 bytes a line takes 103, so 48 fit (4970 bytes)
        // and the 49th is left out.
        if (text.size() + line.size() >= limit)
            break;
        text += line;
    }
    return text;
}

ClientResourceScope::ClientResourceScope()
{
    std::string language;
    ZqRegQuery query(true);
    if (!query.GetKey(ZqRegQuery::KeyMolvinLang, language, true))
        language = "nor";
    const std::string base = "ZsClientRC_";
    bool loaded = library_.loadLanguage(base, language);
    if (!loaded) {
        std::string lower = language;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        // English is tried only if it was not the language that just failed, so "ENG" does not
        // cause a second attempt.
        if (lower != "eng")
            loaded = library_.loadLanguage(base, "eng");
    }
    if (loaded) {
        result_ = 0;
        return;
    }
    result_ = -4;
    if (!boxShown_) {
        plat::qt::beep();
        // The error_code overload keeps a failed link read from throwing; the title is then empty.
        // The title is cut to 259 bytes.
        std::error_code error;
        const std::u16string title = plat::fromUtf8(fs::read_symlink("/proc/self/exe", error).string().substr(0, 259));
        const std::u16string text = plat::fromUtf8(resourceNotFoundText(library_));
        plat::notify({plat::NotifyKind::Error, title, text});
        boxShown_ = true;
    }
}

ZqRegQuery makeRegQuery()
{
    ZqRegQuery query(true);
    query.SetPathEndSeparator(false);
    return query;
}

bool plainFileExists(const std::string& path)
{
    if (path.empty())
        return false;
    // A pattern goes to glob, where one match is enough. A name that really contains * or ? is
    // treated as a pattern too.
    if (path.find_first_of("*?") != std::string::npos) {
        glob_t found{};
        const int rc = ::glob(path.c_str(), 0, nullptr, &found);
        const bool any = rc == 0 && found.gl_pathc > 0;
        globfree(&found);
        return any;
    }
    std::error_code error;
    return fs::exists(path, error);
}

bool fileExists(const std::string& path, const char* kind)
{
    if (plainFileExists(path))
        return true;
    const std::string text = kind != nullptr ? "Error: Cannot find " + std::string(kind) + " file: " + path
                                             : "Error: Cannot find file: " + path;
    bool show = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        // insert reports whether the text is new. The kind is part of the text, so the same path
        // missing under two kinds gives two messages.
        show = shownMessages.insert(text).second;
    }
    // Shown after the lock is released, so that other threads can use the shared state while the
    // message is up.
    if (show)
        plat::notify({plat::NotifyKind::Error, u"ZsClientUI", plat::fromUtf8(convert_string_to_UTF8(text))});
    return false;
}

std::string getServerListSetting(ZqRegQuery& query, ZqRegQuery::MolvinRegKeyId id)
{
    std::string text;
    if (!query.GetKey(id, text, true))
        return {};
    // The first read gives the user's value. If that is "Default", the machine's value is read
    // instead, and the text stays empty if there is none.
    if (text == defaultValue) {
        text.clear();
        query.GetKey(id, text, false);
    }
    return text;
}

void ensureServerListSettings(ZqRegQuery& query, bool manager)
{
    const auto first = manager ? ZqRegQuery::KeyManagerCommonServerList : ZqRegQuery::KeyClientCommonServerList;
    const auto second = manager ? ZqRegQuery::KeyManagerPersonalServerList : ZqRegQuery::KeyClientPersonalServerList;
    for (auto id : {first, second}) {
        std::string text;
        // Writes only settings that are missing, so a path already chosen survives;
        // resetServerListSettings overwrites both.
        if (!query.GetKey(id, text, true))
            query.SetKey(id, defaultValue, true);
    }
}

void resetServerListSettings(ZqRegQuery& query, bool manager)
{
    const auto first = manager ? ZqRegQuery::KeyManagerCommonServerList : ZqRegQuery::KeyClientCommonServerList;
    const auto second = manager ? ZqRegQuery::KeyManagerPersonalServerList : ZqRegQuery::KeyClientPersonalServerList;
    query.SetKey(first, defaultValue, true);
    query.SetKey(second, defaultValue, true);
}

void setServerListSetting(ZqRegQuery& query, ZqRegQuery::MolvinRegKeyId id, const std::string& path)
{
    if (path != defaultValue)
        query.SetKey(id, path, true);
    else
        query.SetKey(id, defaultValue, false);
}

ZdcNameObjectSet* readServerList(const std::string& path)
{
    XMLReadDocument document = readNameXMLFile(path);
    // The type is checked before releaseTop, so the object leaves the document only when it is a
    // set the caller can own.
    if (document.topAs<ZdcNameObjectSet>() == nullptr)
        return nullptr;
    return document.releaseTop().as<ZdcNameObjectSet>();
}

bool writeServerList(const std::string& path, ZdcNameObjectSet* set)
{
    return set != nullptr && writeNameXMLFile(path, set);
}

void setLastServerLogon(const std::string& uuid)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    lastLogon = uuid;
}

std::string lastServerLogon()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return lastLogon;
}

void rememberPassword(const std::string& password)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    drawPad();
    // The old password is dropped before the length check, so one that is too long leaves nothing
    // remembered instead of the previous one.
    passwordMasked.fill(0);
    passwordLength = 0;
    if (password.size() >= passwordCapacity)
        return;
    // XOR with the pad is its own inverse: 0x41 with pad byte 0x0F is stored as 0x4E, and 0x4E
    // with 0x0F gives 0x41 again in rememberedPassword.
    for (size_t i = 0; i < password.size(); ++i)
        passwordMasked[i] = static_cast<unsigned char>(password[i]) ^ passwordPad[i];
    passwordLength = password.size();
}

// Returns an unmasked copy, empty when nothing is remembered. Wiping that copy is up to the
// caller.
std::string rememberedPassword()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    std::string password(passwordLength, '\0');
    for (size_t i = 0; i < passwordLength; ++i)
        password[i] = static_cast<char>(passwordMasked[i] ^ passwordPad[i]);
    return password;
}

void forgetPassword()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    passwordMasked.fill(0);
    passwordLength = 0;
}

} // namespace zsui

int GetLastServerLogon(std::string& uuid)
{
    uuid = zsui::lastServerLogon();
    return uuid.empty() ? -1 : 0;
}
