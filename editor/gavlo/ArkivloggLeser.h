#pragma once
// Reading the archive log "<archive>.LOG" of an archive-log extract back for
// the archive-log window: records of ten tab-ended fields, the last (the
// comment) allowed to span lines.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ArkivloggPost {
    int32_t serienummer = 0;                 // of the log's group in the archive's data file
    std::array<std::u16string, 8> kolonner;  // user, date, time, task, area, new, changed, deleted
    std::u16string kommentar;
};

// The records of the file in order; a record the file ends inside is
// dropped. Nothing when the file cannot be opened.
std::optional<std::vector<ArkivloggPost>> LesArkivloggFil(const std::filesystem::path& fil);

// The "*.LOG" files of the folder whose name without extension equals,
// ignoring case, one of the archives: the archive's name and the file, in
// the order the folder lists them.
struct ArkivloggFil {
    std::u16string arkiv;
    std::filesystem::path fil;
};
std::vector<ArkivloggFil> ArkivloggFiler(const std::filesystem::path& mappe,
                                         const std::vector<std::u16string>& arkiver);

// The archive's data file beside its log: the extension replaced by ".sos",
// or the file already there whose name differs only in letter case.
std::filesystem::path ArkivloggDatafil(const std::filesystem::path& logg);
