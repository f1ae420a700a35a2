#pragma once
// The mark beside a GML document's work file once it holds the user's
// changes (<work file>.endret): the work file is then on the disk, and an
// opening after a crash takes it, with its changes, rather than making it
// again from the document, as long as the document is still the one it was
// made from. It holds that document's state, the state of the map of the
// document's bytes it knew (<name>.kld) and the serial numbers of the
// groups in the order of the group table when it was written, which is the
// order the map names them in: an index built anew from the text numbers
// them by their places in it, and the map is told the new numbers.
//
// It binds the work file it vouches for as well: the work file's identity
// (device, inode and birth time) from the first change, its whole state
// (size, times, status change time) after every change, written in place
// while the change's journal still stands, and the line its head keeps
// (LC_GML_KILDE: the document it was built from and its own identity), so
// that another document's work file, or an older one put back from a
// backup, is not taken for this one's; and the document's state with its
// status change time, so that a document another program touched, copied
// over (its time kept) or put in its place is not written over by old
// features. A write-back notes the file it puts in the document's place
// before it does, so that a close cut short after it is known as done.
//
// Written beside its place, flushed and renamed, its folder flushed (the
// build's mark, gone first, goes to the disk with it); a mark cut short has
// no last line and is not taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UT_Fil.h"

// Groups nr .. nr + antall - 1 have the serial numbers snr .. snr + antall - 1.
struct LC_SNR_REKKE {
    int32_t nr = 0;
    int32_t snr = 0;
    int32_t antall = 0;
    bool operator==(const LC_SNR_REKKE&) const = default;
};

struct LC_ENDRINGSMERKE {
    UT_FILSTAT arbeid;       // the work file after its last change (or as a close left it)
    UT_FILSTAT dokument;
    UT_FILSTAT kart;         // unknown (size -1) when there was no map
    int64_t arbeidFodt = 0;  // its birth time in nanoseconds (0: not known), which a file made
                             // anew in its place has another of, whatever its inode number
    std::string kilde;       // the value of the work file's LC_GML_KILDE line
    UT_FILSTAT skrevet;      // the file a write-back is putting in the document's place (size -1: none)
    std::vector<LC_SNR_REKKE> snr;
};

// The line a GML document's work file keeps in its head from its build: a
// fingerprint of the document's path (a line of one length for every path
// keeps the work file's layout the same wherever the document lies), the
// document's state then, and the work file's own device, inode and birth
// time. Its value, of fixed length.
inline constexpr std::u16string_view LC_GML_KILDE = u"..GML-KILDE";
std::u16string LC_GmlKilde(std::u16string_view dokument, const UT_FILSTAT& lest, const std::u16string& arbeid);
// The value of the line as the work file's head holds it, or empty.
std::string LC_LesGmlKilde(const std::u16string& zozo);
// Whether the value names the document at its path and the work file as it
// stands (its device, inode and birth time).
bool LC_ErGmlKilde(const std::string& verdi, const std::u16string& zozo, const std::u16string& dokument);
// The file a write-back puts in a document's place: where its name is a
// symbolic link, the file the link leads to (the link stays the link
// another program made), else the name itself.
std::u16string LC_GmlDokumentFil(std::u16string_view dokument);
// The backup copy of a document that a write-back keeps beside it
// ("<name>_cpy.<ext>", beside the file a link leads to).
std::u16string LC_GmlKopiSti(std::u16string_view dokument);
// The new version a write-back writes beside the document before it takes
// the document's place ("<name>_tmp.<ext>", beside the file a link leads to).
std::u16string LC_GmlNyVersjonSti(std::u16string_view dokument);
// What a write-back killed before it was done left at that name, which the
// mark knows: its new version (merke.skrevet), or the document it had just
// put aside (the state merke.dokument); removed. Anything else there is left.
void LC_FjernAvbruttNyVersjon(std::u16string_view dokument, const LC_ENDRINGSMERKE& merke);

std::u16string LC_EndringsmerkeSti(std::u16string_view zozo);
// The birth time of the file in nanoseconds; 0 where the file system does
// not keep one.
int64_t LC_Fodselstid(const std::u16string& sti);
// The files beside a work file that the GML side keeps for its document:
// the grammar, the feature offsets, the id table and the map of the
// document's bytes, in that order.
enum : size_t { LC_GML_GRAMMATIKK, LC_GML_POSISJONER, LC_GML_IDER, LC_GML_KART };
std::vector<std::u16string> LC_GmlSidefiler(std::u16string_view zozo);
// False when there is none that is whole.
bool LC_LesEndringsmerke(const std::u16string& zozo, LC_ENDRINGSMERKE* merke);
// 0, or the error number (the mark as it was).
int LC_SkrivEndringsmerke(const std::u16string& zozo, const LC_ENDRINGSMERKE& merke);
// The work file's state after a change, into its mark in place (one small
// write, beside the change's own flush): 0, or the error number.
int LC_MerkArbeidsfil(const std::u16string& zozo, const UT_FILSTAT& arbeid);
void LC_FjernEndringsmerke(const std::u16string& zozo);
// The state the mark compares: size, time to the nanosecond, identity and
// status change time.
bool LC_SammeTilstand(const UT_FILSTAT& a, const UT_FILSTAT& b);
// Whether the base's own file at sti (a work file, a map) is in the state
// merket, or is the same file of the same size and time whose status change
// time a further link alone moved (a backup's cp -al or rsync --link-dest of
// the folder): it has more than one link now. Its state in naa.
bool LC_SomMerket(const UT_FILSTAT& merket, const std::u16string& sti, UT_FILSTAT* naa);

// What a GML document's work file holds of the user's changes. This is the
// one place that says so: the close, the deletion of the index and the
// opening ask it, and nothing removes a work file that may hold changes.
enum class LC_ENDRINGER : uint8_t {
    Ingen,     // no mark: the work file is the document's as it was read (or there is none)
    Egne,      // the user's changes for the document as it stands: the mark is whole, and is
               // this work file's and this document's
    Fremmede,  // a mark stands, but the work file cannot be taken for the document as it
               // stands (why in hvorfor): it may hold changes, and is set aside
    Skrevet,   // the document is the file a write-back put in its place, which holds the
               // changes: a close was cut short after it
    Status,    // the work file is the mark's, and the document the same file of the same size
               // whose status alone moved (touch, chmod, chown, a link): it is the one the
               // changes are for while its bytes are those the map the mark knows describes,
               // which the caller asks (why in hvorfor when they are not)
};
// Whether the work file may hold changes: it stands, and so does a mark
// beside it (whole or not, its own or not).
bool LC_HarEndringer(const std::u16string& zozo);
// What the work file holds for the document at its path, in the state
// dokument; the mark read, when it could be. With a journal beside the work
// file its state is not asked: the journal's playback gives it (and tells
// the mark).
LC_ENDRINGER LC_Endringer(const std::u16string& zozo, const std::u16string& dokumentSti, const UT_FILSTAT& dokument,
                          LC_ENDRINGSMERKE* merke, std::u16string* hvorfor);
// At a close that leaves the changes of the document in the state dokument
// in the work file: the mark gets the work file's state, or the state the
// base knows (kjent) where another program changed its contents meanwhile,
// so that the next opening tells a work file changed after the close. A
// mark that cannot be written stays as it was.
void LC_LukkEndringsmerke(const std::u16string& zozo, const UT_FILSTAT& dokument, const UT_FILSTAT& kjent);
// Sets the work file aside beside the document under a name of its own, as
// an editor keeps a recovery file (a write that a crash cut short undone
// first): the name, or empty and the error number in feil. The work file
// then holds nothing of the user's: its mark is gone. A setting aside cut
// short is finished under the name it had: the changes are set aside once.
std::u16string LC_LeggArbeidsfilTilSide(const std::u16string& zozo, const std::u16string& dokument, int* feil);
// The runs of group numbers by serial number (from a table snr -> nr, -1
// where a serial number has no group), in the order of the serial numbers.
std::vector<LC_SNR_REKKE> LC_SnrRekker(const std::vector<int32_t>& nrAvSnr);
// The group number each serial number of the runs had (-1 where none).
std::vector<int32_t> LC_NrAvSnr(const std::vector<LC_SNR_REKKE>& rekker);
