#pragma once
// Cleaning a closed ZOZO file: the text that rewrites in place and deletions
// blanked out (lines of "!" and blanks only) is taken out of the
// file. The offsets in the file change, so its index files must be deleted
// with it.
#include <filesystem>
#include <string>

enum class RensUtfall { Urort, Renset, Feil };

// A file that is no ZOZO file (.sos) or holds nothing to clean is left as it
// is. The file is replaced whole (a temporary file beside it, renamed over
// it); on a failure it is untouched and *feil says why.
RensUtfall RensZozoFil(const std::filesystem::path& fil, std::u16string* feil = nullptr);
// Whether a ZOZO file (.sos) holds such lines, so that cleaning would change
// it; read a block at a time, up to the first.
bool HarFyllLinjer(const std::filesystem::path& fil);
