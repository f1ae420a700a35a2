#pragma once
// What the fetch wrote, group by group: a fingerprint of every group of an
// extract's data file as the fetch left it, kept beside the file as
// "<file>.HNT" (one line "<serial number> <16 hex digits>" per group, after a
// first line naming the form). The write-back compares each group with it,
// so a group whose content changed since the fetch is a change whatever path
// changed it, and a group that is gone or a read-only group that changed is
// found before anything is sent.
//
// The fingerprint covers the name line, every GINFO line but the change flag
// "..GAVLO-FLAGG" (its letter is the file base's own mark of a change) and
// every point: its coordinates in units of the file, height, depth, node code
// and point information.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

class CTirbo;

// Serial number -> fingerprint.
using GavloAvtrykk = std::map<int32_t, uint64_t>;

// The fingerprint of the group in the base's buffer.
uint64_t Gavlo_GruppeAvtrykk(CTirbo& base);

// "<file>.HNT" for the data file (the extension replaced).
std::filesystem::path Gavlo_AvtrykkFil(const std::filesystem::path& datafil);

// Reads the closed data file in a base of its own and writes its
// fingerprints (a new file beside, renamed over the old one). False when the
// file cannot be read or the fingerprints not written.
bool Gavlo_SkrivAvtrykk(const std::filesystem::path& datafil);

// The fingerprints of the data file; none when there is no such file (an
// extract of an earlier version) or it cannot be read.
std::optional<GavloAvtrykk> Gavlo_LesAvtrykk(const std::filesystem::path& datafil);
