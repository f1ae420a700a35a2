#pragma once
// The user's lists of web map services (".lst"): eight lines an entry, the
// seven texts and the catalogue flag, UTF-8 without byte-order mark, CR LF.
// A line break inside a text would break the eight-line structure: the
// writer stores a LF (or CR LF) of any text as "/n", as Abstract always had
// it, and a lone CR as "/r"; reading leaves both as they are.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct cTjenesteInfo {
    std::u16string Uuid;
    std::u16string Title;
    std::u16string Abstract;
    std::u16string Organization;
    std::u16string DistributionProtocol;
    std::u16string GetCapabilitiesUrl;
    std::u16string IsOpenData;
    int32_t FraKatalog = 0;

    bool ErWms() const { return DistributionProtocol == u"OGC:WMS"; }
    bool ErWmts() const { return DistributionProtocol == u"OGC:WMTS"; }
    // Fetches treat every text other than "false" as open.
    bool ErLukket() const { return IsOpenData == u"false"; }
};

// Reads the list (".lst" is added to a path without extension); with tom
// the vector is emptied first, else entries are appended. A missing file is
// created empty. False when the file cannot be opened or read to its end.
bool LesTjenesteInfo(const std::filesystem::path& sti, std::vector<cTjenesteInfo>& liste, bool tom);
// Writes the list, replacing the file (through a temporary file beside it);
// the entries' texts are left as written (line feeds of Abstract as "/n").
bool SkrivTjenesteInfo(const std::filesystem::path& sti, std::vector<cTjenesteInfo>& liste);

// The shipped variant of the image-service list the installation uses.
std::u16string TjenestelisteVariant(const std::filesystem::path& programParam);
// Brings the user's image-service list up to date with the shipped variant
// (programParam: the program's service folder; brukerParam: the user's).
void OppdaterTjenesteliste(const std::filesystem::path& programParam, const std::filesystem::path& brukerParam);
