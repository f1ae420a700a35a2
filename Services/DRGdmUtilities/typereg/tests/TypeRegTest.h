#pragma once
// Helpers of the type registry tests: 8-bit texts from the UTF-8 of the sources, a
// private temporary folder, and the texts of a conflict set.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DRGdmTypeRegistryExports.h"
#include "ZdiConflict.h"
#include "ZdiTypeRegistry.h"

// The ISO-8859-1 bytes of a UTF-8 text (code points up to U+00FF).
inline std::string L(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        }
    }
    return out;
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "typeregXXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Writes the text (UTF-8 in the source) as 8-bit bytes.
    std::string write(const std::string& name, const std::string& utf8) const
    {
        std::ofstream out(file(name), std::ios::binary);
        out << L(utf8);
        return file(name);
    }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> texts(const ZdiConflictSet& conflicts)
{
    std::vector<std::string> result;
    for (int i = 0; i < conflicts.numConflicts(); ++i)
        result.push_back(conflicts.getConflict(i)->getDescription());
    return result;
}

// The number of conflicts whose text holds the part (and that have the level, when
// one is given).
inline int count(const ZdiConflictSet& conflicts, const std::string& part, int level = -1)
{
    int n = 0;
    for (int i = 0; i < conflicts.numConflicts(); ++i) {
        const ZdiConflict* c = conflicts.getConflict(i);
        if (c->getDescription().find(part) != std::string::npos && (level < 0 || c->getLevel() == level))
            ++n;
    }
    return n;
}

// A catalogue of one Integer attribute of the feature type Bygning whose constraint
// text is given; the constraint stands on line 5.
inline std::string constraintCatalogue(const std::string& constraint)
{
    return "OBJEKTKATALOG;4;5;skjema;Versjon 1;ZOZO\nOKTXT-VERSJON;3\n"
           "NY-EGENSKAP;Integer;Kommunenummer;KOMM;0;1;1;\"Kommune\";{6f1c2a00-0000-4000-8000-000000000001}\n"
           "OBJTYPE;Bygning;bygning;{6f1c2a00-0000-4000-8000-000000000010}\n"
           "\tEGENSKAP;Integer;Kommunenummer;KOMM;0;1;1;\"Kommune\";\"" +
           constraint + "\";{6f1c2a00-0000-4000-8000-000000000001}\n";
}

// A registry read from an object-catalogue text without options; its conflicts are
// dropped.
inline std::unique_ptr<ZdiComposedTypeRegistry> readCatalogue(const std::string& utf8)
{
    TempDir dir;
    ZdiConflictSet conflicts;
    return std::unique_ptr<ZdiComposedTypeRegistry>(
        DRGDM::importTypeRegistry("", dir.write("k.txt", utf8), conflicts, ""));
}
