#pragma once
// What tells that a file has changed on disk: whether it is there, its size
// and its time.
#include <cstdint>
#include <filesystem>
#include <string>

struct TR_Filstempel {
    bool finnes = false;
    uintmax_t storrelse = 0;
    std::filesystem::file_time_type tid{};
    bool operator==(const TR_Filstempel&) const = default;
};
TR_Filstempel TR_LesFilstempel(const std::u16string& sti);
