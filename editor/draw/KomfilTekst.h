#pragma once
// Text files that the command-file editor and the palette dialog rewrite:
// read as whole lines, written whole or not at all.
#include <string>
#include <string_view>
#include <vector>

// The lines of a text file, however long; CR LF, LF or a lone CR end a
// line; a UTF-8 byte-order mark at the start is skipped; each line is taken
// as UTF-8 when it is well-formed, else through the 8-bit table. False (and
// the reason in feil) when the file cannot be read.
bool KF_LesLinjer(std::u16string_view sti, std::vector<std::u16string>& linjer, std::u16string* feil);

// The lines as UTF-8, each ended by CR LF, after a byte-order mark when asked.
std::string KF_TilUtf8(const std::vector<std::u16string>& linjer, bool bom);

// Writes the content to a new file of a unique name beside the target,
// flushes it to disk and renames it over the target: the old file stays
// whole until the new one is. The old file's permissions are kept. False
// with the reason in feil on every failure; the temporary file is removed
// then.
bool KF_LagreAtomisk(std::u16string_view sti, std::string_view innhold, std::u16string* feil);

// Copies a file (replacing the target through KF_LagreAtomisk).
bool KF_KopierFil(std::u16string_view fra, std::u16string_view til, std::u16string* feil);
