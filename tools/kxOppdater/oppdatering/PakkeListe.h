#pragma once
// Package lists: which packages an installation holds and which an update
// offers. The editor and the updater read and write the same JSON files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PakkeInfo {
    std::u16string navn;      // member name under "pakker"
    std::u16string katalog;   // folder relative to the program folder
    std::u16string sjekksum;  // SHA-256 of the package archive, hex
    bool merket = false;
    // Size of the package archive in bytes, when the list gives it ("storrelse").
    std::optional<uint64_t> storrelse;
};

class PakkeListe {
public:
    std::u16string timestamp;
    std::vector<PakkeInfo> pakker;

    // Reads a list file. On any error the error is reported once
    // (VisJsonParseFeilmelding) and the result is false.
    bool Les(const std::filesystem::path& sti);
    // The same with the reason in feil (UTF-8, the file named), nothing reported.
    bool LesFil(const std::filesystem::path& sti, std::string& feil);
    // Reads list text; false with the reason in feil (UTF-8), nothing reported.
    bool LesTekst(std::string_view json, std::string& feil);
    // Writes the list, indented; reports and returns false on an error.
    bool Skriv(const std::filesystem::path& sti) const;
    std::string SomTekst() const;
    // Same packages in the same order: name, folder and check sum.
    bool ErLik(const PakkeListe& annen) const;
};

// Reports a JSON error (numbered message 948 of the program module): the
// installed reporter gets the extra text (a line break, the title, ":", a
// line break and the error); without one, a box of its own.
void VisJsonParseFeilmelding(std::u16string_view tittel, std::string_view feilUtf8);
// The editor shows the error through its numbered messages; empty: the box.
void SettJsonFeilmelder(std::function<void(std::u16string_view tekst)> melder);

// True for the two special package names, case ignored.
bool ErHovedpakke(std::u16string_view navn);
bool ErOppdateringspakke(std::u16string_view navn);

// A package whose name or folder could make a step touch files outside its
// own folder (absolute or ".." paths, the program folder itself, the
// updater's folder) is refused; the reason goes to grunn.
bool ErTryggPakke(const PakkeInfo& pakke, std::string& grunn);

// Whether the archive is the one the list promises: its size, when the list
// gives it, and its SHA-256; grunn says what differs.
bool ErLovetArkiv(const PakkeInfo& pakke, const std::filesystem::path& arkiv, std::string& grunn);
