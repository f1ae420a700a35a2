#pragma once
// The registry of the Windows suite, kept in text files.
//
// Two roots: the current user's store (a file under $XDG_CONFIG_HOME/ZozoSkimra)
// and the machine's store (read-only, under /etc/xdg/ZozoSkimra). The variable
// ZS_REGISTRY_DIR points both at another folder (user.reg and machine.reg), for tests.
// Key paths use '\' between keys, as the suite writes them
// ("Software\Jorvang\ZozoSkimra\L\Fil"); key and value names compare without
// regard to case. Every write is atomic (temporary file, rename, file lock) and
// re-reads the file first, so that two processes do not lose each other's values.
// A settings file that its owner may not write (mode without u+w) is never
// replaced: the user has made it read-only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform_base_export.h"

namespace plat {

enum class RegRoot { CurrentUser, LocalMachine };

enum class RegType : uint8_t { Binary, Dword, Qword, String, Bytes };

// One typed value. String holds UTF-16 text; Bytes holds an 8-bit string as is.
struct PLATFORM_BASE_EXPORT RegValue {
    std::variant<std::vector<uint8_t>, uint32_t, uint64_t, std::u16string, std::string> data;

    RegType type() const { return static_cast<RegType>(data.index()); }
    static RegValue binary(std::vector<uint8_t> v) { return {std::move(v)}; }
    static RegValue dword(uint32_t v) { return {v}; }
    static RegValue qword(uint64_t v) { return {v}; }
    static RegValue string(std::u16string v) { return {std::move(v)}; }
    static RegValue bytes(std::string v) { return {std::move(v)}; }
    bool operator==(const RegValue&) const = default;
};

// One value of a batch of writes.
struct PLATFORM_BASE_EXPORT RegWrite {
    std::u16string path;
    std::u16string name;
    RegValue value;
};

class PLATFORM_BASE_EXPORT RegStore {
public:
    // The process's store, over the files that the environment names.
    static RegStore& instance();

    bool keyExists(RegRoot root, std::u16string_view path) const;
    // Creates the key and its parents. Fails for the machine root.
    bool createKey(RegRoot root, std::u16string_view path);
    // Deletes the key with its values and sub-keys.
    bool deleteKey(RegRoot root, std::u16string_view path);

    std::optional<RegValue> getValue(RegRoot root, std::u16string_view path,
                                     std::u16string_view name) const;
    // Creates the key when it is missing. Fails for the machine root.
    bool setValue(RegRoot root, std::u16string_view path, std::u16string_view name,
                  const RegValue& value);
    bool deleteValue(RegRoot root, std::u16string_view path, std::u16string_view name);
    // Sets every value of the batch in one transaction: the file is locked,
    // read again, changed and replaced once (temporary file, fsync, rename,
    // mode 0600), so that all of them reach the file or none does. With error
    // given, a failure is described there instead of being shown.
    bool setValues(RegRoot root, const std::vector<RegWrite>& writes, std::u16string* error = nullptr);

    // Names as first written: sub-keys sorted without regard to case, values in
    // the order they were first set. Reads never create keys.
    std::vector<std::u16string> subKeys(RegRoot root, std::u16string_view path) const;
    std::vector<std::u16string> valueNames(RegRoot root, std::u16string_view path) const;

    // Re-reads the files (after ZS_REGISTRY_DIR changed, in tests).
    void reload();

    RegStore(const RegStore&) = delete;
    RegStore& operator=(const RegStore&) = delete;
    ~RegStore();

private:
    RegStore();
    struct Impl;
    Impl* impl_;
};

} // namespace plat
