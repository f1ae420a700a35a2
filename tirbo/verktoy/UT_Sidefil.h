#pragma once
// The files the file base makes beside a data file (its journal, its index
// folder and the files in it, backups, temporaries) are opened so that no
// symbolic link is followed to make, empty or write one: anyone who can
// write the data folder could otherwise plant a link there and have the base
// write where the link points.
//
// The last egne folders of a path are the base's own (the index folder, a
// GML document's work folder): a link or a file standing in the place of one
// is removed and a folder made, or, for reading, the file is not there. The
// folders before them are the user's, reached as the system reaches them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

enum class UT_SIDEFIL : uint8_t {
    Les,       // an existing file, for reading
    Skriv,     // an existing file, for reading and writing
    Oppdater,  // as Skriv, made empty when missing
    Ny,        // made anew and empty: whatever stands at the name is removed first
};

// The descriptor of a regular file, locked exclusively (waiting about half a
// second for another holder) for the kinds that write; -1 and the error
// number in feil otherwise (ELOOP for a link where a file is to be read or
// written, EEXIST for a folder at the name).
// A file made gets the rights given (less the process's mask).
int UT_AapneSidefil(const std::u16string& sti, int egne, UT_SIDEFIL modus, int* feil, unsigned rettigheter = 0666);
// The same as a binary stream at the file's start; null and the error number.
std::FILE* UT_AapneSidestrom(const std::u16string& sti, int egne, UT_SIDEFIL modus, int16_t* feil);
// Makes the last egne folders of the folder katalog (and the user's folders
// before them, as a folder is made); 0 or the error number.
int UT_LagSidekatalog(const std::u16string& katalog, int egne);
// Renames the file at fra to til in the same folder, never going through a
// link in place of one of the egne folders: what stands at til is replaced,
// or, without erstatt, kept (EEXIST); 0 or the error number.
int UT_GiSidefilNavn(const std::u16string& fra, const std::u16string& til, int egne, bool erstatt = true);
// Removes the file (or link) at sti in the same way; 0 or the error number
// (ENOENT when there was none).
int UT_FjernSidefil(const std::u16string& sti, int egne);
// Moves the file at fra (whose last egneFra folders are the base's) to til
// in another folder (egneTil), in one rename: what stands at til is
// replaced, never followed. 0 or the error number (EXDEV across disks).
int UT_FlyttSidefil(const std::u16string& fra, int egneFra, const std::u16string& til, int egneTil);
// Whose a side file is and its rights.
struct UT_SIDEFIL_EIER {
    uint32_t eier = 0;
    uint32_t gruppe = 0;
    uint32_t modus = 0;  // the rights (07777)
};
// A small side file read whole (at most maks bytes); false when there is
// none that can be read, or it is empty. With funnet: whose the file read
// is, and its rights.
bool UT_LesSidefil(const std::u16string& sti, int egne, std::string& innhold, size_t maks,
                   UT_SIDEFIL_EIER* funnet = nullptr);
// A small side file written whole beside its name (under the name and
// ".ny") and renamed into place: a file another name links to (a
// snapshot's) keeps what it held. With varig its bytes are on the disk
// before it takes the name, so that a crash leaves the old file or the new
// whole; otherwise it is not flushed. With eier it has those rights
// whatever the process's mask, and that owner and group where the process
// may give them, before it takes the name. False when it could not be;
// nothing is then left beside it.
bool UT_SkrivSidefil(const std::u16string& sti, std::string_view innhold, int egne, bool varig = false,
                     const UT_SIDEFIL_EIER* eier = nullptr);
