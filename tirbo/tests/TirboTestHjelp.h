#pragma once
// Helpers of the file-base tests: temporary folders, reading and writing
// whole files, and a data file read into a base the way the opening code
// reads it (head, groups, ring buffer, serial numbers, rectangles).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "AvbruttSkriving.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"

namespace tirbotest {

// A private folder under the system's temporary folder, removed at the end.
class TempKatalog {
public:
    TempKatalog();
    ~TempKatalog();
    const std::filesystem::path& sti() const { return sti_; }
    std::filesystem::path operator/(std::string_view navn) const { return sti_ / navn; }

private:
    std::filesystem::path sti_;
};

std::string lesFil(const std::filesystem::path& p);
// The bytes of an index table without the mark a save writes past its
// records, which holds the identity of the text (its time and inode differ
// from run to run).
std::string utenIdxMerke(std::string tabell);// A UTF-8 ZOZO file: the standard head (KOORDSYS 22, origin 0 0, the unit,
// area 0 0 to 100 100, then the extra head lines), the group lines, .SLUTT.
std::string zozo(const std::vector<std::string>& grupper, const char* enhet = "0.01",
                 const std::vector<std::string>& hodeEkstra = {});
void skrivFil(const std::filesystem::path& p, std::string_view innhold);
std::u16string u16(const std::filesystem::path& p);

// Links a new record for the file into the base and reads the file into it:
// the index files are made, every group is read (LB_RGru), written to the
// ring buffer and entered in the tables. The record's character set comes
// from the head. Throws what the reading throws.
LC_FILADM* inkluder(CTirbo& t, const std::filesystem::path& fil);

// Reads group nr into the buffer from the ring buffer; throws when there is
// no such group.
void les(CTirbo& t, LC_FILADM* f, int32_t nr);

// A new point group of the file at (e, n), written with the pending
// writes; false when a step fails.
bool nyttPunkt(CTirbo& t, LC_FILADM* f, double e, double n);

// The numbers of the groups a search of the base in the window (min east,
// min north, max east, max north) finds, in the order it finds them.
std::vector<int32_t> sokTreff(CTirbo& t, const double (&vindu)[4]);

std::string u8(std::u16string_view s);
// The numbered messages a recording took, one a line: "nr:label text".
std::string meldinger(const CTirboTjenesterOpptak& opptak);
// The reader's fatal stop that the last refusal of an opening names (its
// message 1101 of "(LC_OpenSos)" gives the stop's text and label as the
// reason), or 0 when the last message is no such refusal.
int32_t avvistVed(const CTirboTjenesterOpptak& opptak);
// Group nr of the file as "line|line|...|e n [h]|..." (coordinates with three
// decimals, the height only when there is one); "<ingen>" when it cannot be read.
std::string gruppeTekst(CTirbo& t, LC_FILADM* fil, int32_t nr);
// The base's groups as the independent text reading (lesTekst) keys them:
// their GINFO lines and, with koordinater, their points as whole units of
// 0.01, north then east.
Tekst lesBase(CTirbo& t, LC_FILADM* f, bool koordinater = true);

// Runs a program found on the PATH and returns its exit status (-1 when it
// could not run); with ut its standard output goes there and its error
// output to ut + ".err".
int kjor(const std::vector<std::string>& argv, const std::filesystem::path& ut = {});

// Plants a symbolic link at navn (relative to the folder) to mal, removing
// whatever stood there (a folder is moved aside with what it holds, to
// navn + ".flyttet").
void plantLenke(const std::filesystem::path& mappe, const std::string& navn, const std::filesystem::path& mal);

// Text from one character set to another, as iconv converts it (a failure
// when it cannot; stopp, when given, is where in the text it stopped, npos
// when it did not).
std::string iconvTekst(const std::string& tekst, const char* fra, const char* til, size_t* stopp = nullptr);
// A document of UTF-8 text in a character set as iconv names it (empty: as
// it stands): its declaration says the set, UTF-16 has its byte-order mark.
std::string iTegnsett(std::string utf8, const std::string& tegnsett);
// A document in UTF-16 (by its byte-order mark) or windows-1252 (by its
// declaration) as UTF-8, its declaration saying so; any other as it stands.
std::string somUtf8(const std::string& dokument);

// The schema ogr2ogr wrote beside a document made to import small local
// stand-ins of the GML schemas it names, written beside it: a document read
// with its schema then needs nothing from the network.
void lokaleGmlSkjema(const std::filesystem::path& xsd);

} // namespace tirbotest
