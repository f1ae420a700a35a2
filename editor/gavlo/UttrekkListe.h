#pragma once
// The extract list: the extract folders below the extract root with their
// records, the state icon and the buttons a selection allows, and the
// command bodies that need no window (undo and delete of one extract).
// Every folder is named by its absolute path.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Uttrekksmappe.h"

// One row of the list.
struct UttrekkElement {
    std::filesystem::path mappe;  // absolute
    int32_t storrelse = 0;        // kilobytes
    cUttrekksfil post;
};

// Sum over the "*.SOS" files of the folder of each file's size / 1024.
int32_t UttrekkStorrelse(const std::filesystem::path& mappe);

// The folders below the root (not beginning with ".") holding an "_uttrekk"
// of 476 or 988 bytes, in directory order; an unreadable record becomes an
// empty one with the folder's name.
std::vector<UttrekkElement> LesUttrekk(const std::filesystem::path& rot);

// The record read again from its folder; false (record kept) when it cannot.
bool SjekkUttrekk(UttrekkElement& e);

// The write-back logs of the folder: "DBAINN.LOG" first when it exists, then
// each existing "DBAINN_%02hd.LOG" (1 to 99) in ascending order.
std::vector<std::u16string> GavloInnLogger(const std::filesystem::path& mappe);

// The state icon (index into the 15 images) and the incomplete-transfer text
// to show once for the extract (0 none, 1 the text for state 0, 2 the other).
struct UttrekkBildeValg {
    int bilde = 0;
    int melding = 0;
};
UttrekkBildeValg UttrekkBilde(const cUttrekksfil& post);
std::u16string UttrekkUfullstendigTekst(int melding, std::u16string_view navn);

// The buttons, as bits.
enum UttrekkKnapp : uint32_t {
    UK_Nytt = 1u << 0,
    UK_Aapne = 1u << 1,
    UK_Hent = 1u << 2,
    UK_Kontroll = 1u << 3,
    UK_Lagre = 1u << 4,
    UK_Angre = 1u << 5,
    UK_Slett = 1u << 6,
    UK_RedigerStatus = 1u << 7,
    UK_Objektkatalog = 1u << 8,
    UK_LoggUttrekk = 1u << 9,
    UK_LoggLagring = 1u << 10,
    UK_Avslutt = 1u << 11,
};
// The buttons enabled for a selection: one entry per selected row, null for
// a row whose record could not be read again (it restricts nothing).
uint32_t UttrekkKnapper(const std::vector<const cUttrekksfil*>& valgte);

// Why an extract may not be undone: 0 it may, else the GAVLO message number
// (23 other version, 9 written back, 10 undone, 11 other state).
int UttrekkAngreNekt(const cUttrekksfil& post);

// Undo of one extract that may be undone (after the user's Yes). Kind 1:
// the record only. Other kinds: the locks given back through UndoGavloData
// with a new write-back log. The record ends in state 4 (undone), 3 (locks
// partly given back) or, when nothing was done, keeps its state with
// write-back status 0. Returns the write-back status read back (0 failed).
int N_AngreUttrekk(UttrekkElement& e);

// Why an extract may not be deleted: empty when it may, else the text to
// show (states 0, 2, 7 with locked data; 2, 7 not written back; no name).
std::u16string UttrekkSlettNekt(const cUttrekksfil& post);

// The answers of the delete confirmation.
enum : int { kSlettJa = 6, kSlettJaTilAlle = 1604, kSlettNei = 7, kSlettAvbryt = 2 };
// Delete of the selected extracts: refused ones are reported through
// `nekt`, the others confirmed through `bekreft` (not asked again after
// "Ja til alle") and deleted with their folder only. Returns false when
// the user cancelled; the deleted folders are added to `slettet`.
bool N_SlettUttrekk(const std::filesystem::path& rot, std::vector<UttrekkElement*> valgte,
                    const std::function<int(const std::u16string& sporsmaal)>& bekreft,
                    const std::function<void(const std::u16string& tekst)>& nekt,
                    std::vector<std::filesystem::path>* slettet = nullptr);
