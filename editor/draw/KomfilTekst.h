#pragma once
// Text files that the command-file editor and the palette dialog rewrite:
// read as whole lines, written whole or not at all.
#include <string>
#include <string_view>
#include <vector>

// How a text file is written, so that it is written back the same way: with
// the UTF-8 byte-order mark or without, and the line end its first line end
// has (as the file base keeps a file's own); CR LF for a file without one.
struct KF_Tekstform {
    bool bom = false;
    std::string_view linjeslutt = "\r\n";
};

// The lines of a text file, however long; CR LF, LF or a lone CR end a
// line; a UTF-8 byte-order mark at the start is skipped; each line is taken
// as UTF-8 when it is well-formed, else through the 8-bit table. The file's
// form goes to form. False (and the reason in feil) when the file cannot be
// read.
bool KF_LesLinjer(std::u16string_view sti, std::vector<std::u16string>& linjer, std::u16string* feil,
                  KF_Tekstform* form = nullptr);

// The lines as UTF-8 in the given form.
std::string KF_TilUtf8(const std::vector<std::u16string>& linjer, const KF_Tekstform& form);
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
