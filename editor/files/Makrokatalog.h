#pragma once
// The macro files of a folder, for the macro tree and the user buttons.
#include <filesystem>
#include <vector>

// A macro file: ".mko" in any case.
bool ErMakrofil(const std::filesystem::path& p);

// The sub-folders and macro files right in the folder, each sorted; links
// are not followed (a link to a folder above would loop). False when the
// folder cannot be read.
bool LesMakrokatalog(const std::filesystem::path& katalog, std::vector<std::filesystem::path>& kataloger,
                     std::vector<std::filesystem::path>& filer);
