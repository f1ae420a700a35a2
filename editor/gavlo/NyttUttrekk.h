#pragma once
// A new extract before its fetch: the name the user gives it (a folder below
// the extract root), the choices the new-extract dialog leaves for the job,
// the folder with its record and log, and the cancelled extract's removal.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What the new-extract dialog leaves on OK.
struct GavloNyttUttrekk {
    std::u16string navn;       // the folder name below the extract root
    std::u16string prefiks;    // of the extract's ZOZO file names
    double enhet = 0;          // 0: the archive's own unit
    int16_t kilde = 0;         // 64 portal task, 32 WFS, 16 cadastre re-addressing
    std::u16string kildesti;   // portal (or node) and task path, '\' between
    std::u16string portalnavn;
};
GavloNyttUttrekk& HentNyttUttrekk();

inline constexpr int16_t kNyttKildeOppgave = 64;
inline constexpr int16_t kNyttKildeWfs = 32;
inline constexpr int16_t kNyttKildeMatrikkel = 16;

// The typed name as a folder name, in place: blanks, '/' and '\' become '_',
// Å Æ Ø å æ ø become A E O a e o. False (the name then unusable) for an
// empty name, "." or "..", a control character or a leading '-', which
// would not give one plain folder below the root.
bool RensUttrekksnavn(std::u16string& navn);

// The first of base + "01" ... base + "99" that names nothing in the root;
// base + "99" when all do.
std::u16string StandardUttrekksnavn(const std::filesystem::path& rot, std::u16string_view base);

// The unit field: commas as points, the whole text a number.
bool LesUttrekksenhet(std::u16string_view tekst, double& enhet);

// The folder of a new extract below the root with its record (transfer
// status 4, kind and state the mode) and an empty "DBAUT.LOG". False with
// the KOVLA message shown when the folder or the log cannot be made (the
// record writer reports its own failure).
bool N_LagNyttUttrekk(const std::filesystem::path& rot, std::u16string_view navn, std::u16string_view oppgave,
                      int32_t modus);

// Throws the pending extract away: its folder below the root, by absolute
// path, only when it holds "_uttrekk" (nothing else in the root is touched).
bool N_AvbrytNyttUttrekk(const std::filesystem::path& rot, std::u16string_view navn);
