#pragma once
// Small file facilities shared by the editor: the report of read errors of
// command and macro files, look-ups in a help contents file, splitting texts
// into lines, comparing texts by an operator, and two file-system routines
// beside those of the file base (UT_Sti.h: UT_SetPathSize_i64,
// UT_SammenlignSti, UT_LedigPlass).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "DurableFile.h"

// Reports an error code of UT_LesLinjePause (-1 to -4) as messages 621 and
// 622; nothing without a file or for other codes.
void VisFilFeilmelding(std::FILE* fil, int32_t kode);
// The page of a topic in the help contents file (the path with the extension
// ".hhc"): the value of the "Local" parameter on the line after the topic's
// "Name" parameter. False when the file or the topic is not there, or the
// running long job is aborted.
bool HentHjelpeside(std::u16string_view sti, std::u16string_view emne, std::u16string& side);
// Splits the text at line feeds into trimmed, non-empty lines (with
// hoppOverKommentar, lines beginning with "!" are left out).
void DelTekstILinjer(std::u16string_view tekst, std::vector<std::u16string>& liste, bool hoppOverKommentar);
// Compares the texts without regard to case by "<", "<=", "=", ">=" or ">";
// any other operator gives true.
bool SammenlignMedOperator(std::u16string_view a, std::u16string_view op, std::u16string_view b);
// Compares two version texts part by part: runs of digits by their value
// ("L1.9" before "L1.10"), other runs without regard to case. <0, 0 or >0.
int SammenlignVersjoner(std::u16string_view a, std::u16string_view b);
// Whether the version meets the condition "<", "<=", "=", ">=" or ">"
// against the required one (compared as versions); any other operator passes.
bool SjekkVersjonsKrav(std::u16string_view versjon, std::u16string_view op, std::u16string_view krav);
// The attribute names (the first words of the ".." lines from the second
// GINFO line on, "..REF" left out) of the area groups (".FLATE",
// ".MULTIFLATE") of a ZOZO file, distinct and in code order, appended to the
// list. The file is read in a private file base; status gets its open status
// (2 until it is opened). False when the file is missing, is a folder or
// cannot be opened. Throws std::filesystem::filesystem_error when the file
// system cannot be asked.
bool ListFlateEgenskaper(std::u16string_view fil, std::vector<std::u16string>& liste, int16_t* status);
// Every value of the attribute in the area groups' GINFO, in file order and
// with repetitions.
bool ListFlateVerdier(std::u16string_view fil, std::u16string_view navn, std::vector<std::u16string>& liste,
                      int16_t* status);
// The "FileDescription" of a program file's version resource. Files here
// carry no such resource: 0 and an empty text.
int32_t HentFilbeskrivelse(std::u16string_view fil, std::u16string& beskrivelse);
// Removes an empty folder: 0 or -1.
// Writes the bytes to a temporary file beside the target, with the target's
// permissions, and renames it over the target: a failed write leaves the
// target as it was. False when it fails.
bool ErstattFilInnhold(const std::filesystem::path& fil, std::string_view innhold);

// A file written through a new file beside its target (plat::DurableFile), for
// output that is written bit by bit: every write and the close are checked, and
// the target is replaced only by Fullfor when all of them succeeded, so a full
// disk never leaves a cut file behind an "OK". With beholdInnhold the new text is
// added after the target's present content. The new file goes when the object
// does without Fullfor.
class cErstattFil {
public:
    explicit cErstattFil(std::filesystem::path maal, bool beholdInnhold = false);
    ~cErstattFil();
    cErstattFil(const cErstattFil&) = delete;
    cErstattFil& operator=(const cErstattFil&) = delete;
    // False when the new file could not be made.
    bool Aapen() const { return fil_.isOpen(); }
    // False from the first failed write on.
    bool Ok() const { return fil_.isOpen() && ok_; }
    void Skriv(std::string_view bytes);
    // Renames over the target with its permissions; false, and the target as it
    // was, when anything failed.
    bool Fullfor();

private:
    plat::DurableFile fil_;
    bool ok_ = true;
};

int32_t UT_FjernKatalog(std::u16string_view katalog);
// Free bytes of the path's file system, at most 4294967295: 0, or 1 when the
// system cannot tell.
int32_t UT_DiskLedig(std::u16string_view sti, uint32_t* ledig);
