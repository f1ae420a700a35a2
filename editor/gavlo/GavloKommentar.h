#pragma once
// "Kommentar.dat" of an extract folder: the write-back properties dialog's
// choices kept from one write-back to the next, in the archive layout
// earlier versions wrote (32-bit integers and length-prefixed texts,
// little-endian).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct GavloKommentar {
    int32_t lagreUdefinerte = 0;
    int32_t reservert = 1;  // kept as read
    std::u16string kommentar;
    int32_t aktivitetslogg = 0;
    std::u16string aktivitetstype;
    std::u16string datasett;
    int32_t flagg = 0;
    bool operator==(const GavloKommentar&) const = default;
};

// The comment handed to the write-back: at most this many characters.
inline constexpr size_t kGavloKommentarMaks = 1199;
std::u16string GavloKommentarTilLagring(const GavloKommentar& k);

std::vector<uint8_t> Kommentar_TilBytes(const GavloKommentar& k);
// Reads as far as the bytes go; the fields not reached keep their values.
void Kommentar_FraBytes(const std::vector<uint8_t>& bytes, GavloKommentar& k);

// The folder's file into k (defaults kept when it is missing or short).
void Gavlo_LesKommentar(const std::filesystem::path& mappe, GavloKommentar& k);
// Written to a new file that then replaces the old, so a shorter content
// leaves no old bytes behind; false when it could not be written.
bool Gavlo_SkrivKommentar(const std::filesystem::path& mappe, const GavloKommentar& k);
