#pragma once
// ZsResourceLibrary: loads one language file and makes it the text source of
// the calling thread until it is unloaded, when the source it replaced is in
// force again.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "ZsClientUI_export.h"

// The texts of one language file, by number (UTF-8).
class ZSCLIENTUI_EXPORT ZsStringTable {
public:
    // Reads the file; null when it cannot be read or is no language file.
    static std::unique_ptr<ZsStringTable> read(const std::string& path);
    // The text, or null when the file has none of that number.
    const std::string* find(unsigned id) const;

private:
    std::map<unsigned, std::string> texts_;
};

class ZSCLIENTUI_EXPORT ZsResourceLibrary {
public:
    // Tries the application's own file for English first (its status is -1
    // again when that fails; the path stays among the failed ones).
    ZsResourceLibrary();
    ~ZsResourceLibrary();
    ZsResourceLibrary(const ZsResourceLibrary&) = delete;
    ZsResourceLibrary& operator=(const ZsResourceLibrary&) = delete;

    // base_language (see libraryName), then English when that fails.
    bool loadLanguage(std::string base, const std::string& language);
    // Loads the file at path (a relative path is taken from the resource
    // folder; the file name is matched without regard to case).
    bool loadLibrary(const std::string& path);
    void unload();

    // -1 nothing loaded, 0 loaded and installed, -2 the last load failed.
    int32_t status() const { return status_; }
    const std::string& loadedPath() const { return loadedPath_; }
    // The paths whose load failed since the last successful load.
    const std::list<std::string>& failedPaths() const { return failedPaths_; }

    // The file name of base for a language: x + "_" + language + ".res", or,
    // when base has an extension, x_<language>.ext (one '_' before the '.' is
    // dropped). Empty for an empty language.
    static std::string libraryName(const std::string& base, const std::string& language);
    // The application's name, the base of the constructor's attempt.
    static const char* applicationName();

private:
    std::list<std::string> failedPaths_;
    const ZsStringTable* saved_ = nullptr;
    std::unique_ptr<ZsStringTable> library_;
    int32_t status_ = -1;
    std::string loadedPath_;
};

// The text source in force on this thread (null: none).
ZSCLIENTUI_EXPORT const ZsStringTable* zsCurrentTexts();
// Text id of the source in force, empty when there is none; UTF-8.
ZSCLIENTUI_EXPORT std::string zsText(unsigned id);
