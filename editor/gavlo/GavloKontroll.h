#pragma once
// The checks of an extract's data files before a write-back: one data file
// per archive, and the attributes of new and changed groups that the
// archive's object catalogue ("<archive>.XML" of the extract folder) does
// not define. The folder is always named absolutely; the current directory
// is never used.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "LC_Typer.h"

class CTirbo;
class ZdiTypeRegistry;
class ZdvGeodataXMLDocument;

// The extract data files of the folder: every "*.SOS" whose head has
// "..GAVLO-LAG" with another value than "0" in quotes; with that value.
struct GavloDatafil {
    std::filesystem::path fil;
    std::u16string lag;
};
std::vector<GavloDatafil> Gavlo_Datafiler(const std::filesystem::path& mappe);

// Whether the group in the base's buffer is new or changed (its
// ..GAVLO-FLAGG begins with N or E); a .TRASE or .FLATE without such a flag
// through its boundary groups. The buffer holds the group again on return.
bool ErGavloEndret(CTirbo& base, const LC_BGR& gruppe);

// An archive's object catalogue read from "<archive>.XML" in the folder;
// the registry lives as long as the catalogue.
class GavloObjektkatalog {
public:
    explicit GavloObjektkatalog(std::unique_ptr<ZdvGeodataXMLDocument> dok, ZdiTypeRegistry* reg);
    ~GavloObjektkatalog();
    GavloObjektkatalog(const GavloObjektkatalog&) = delete;
    GavloObjektkatalog& operator=(const GavloObjektkatalog&) = delete;
    ZdiTypeRegistry* Register() const { return m_reg; }

private:
    std::unique_ptr<ZdvGeodataXMLDocument> m_dok;
    ZdiTypeRegistry* m_reg;
};
// Null (a line on standard error) when the file is missing or unreadable.
std::unique_ptr<GavloObjektkatalog> LesObjektkatalog(const std::filesystem::path& mappe, std::u16string_view arkiv);

// "TYPE|..NAME" in capitals for every attribute type of every feature
// type; false only when no catalogue could be read. A catalogue that is not
// a composed registry gives an empty set.
bool LagEgenskapsKatalog(const std::filesystem::path& mappe, std::u16string_view arkiv,
                         std::set<std::u16string>& nokler);

// "ARCHIVE|TYPE|NAME" in capitals -> occurrences.
using GavloUdefinerte = std::map<std::u16string, int>;

// Counts the undefined attributes over the folder's data files (in the
// base given) and writes the report to the log. 0 success, 1 failure (a
// file of no archive of the current task, or a file that does not open).
int FinnUdefinerteEgenskaper(CTirbo& base, const std::filesystem::path& mappe, GavloUdefinerte& tabell,
                             std::FILE* logg);

// One work list ("<file>.fnl") per data file with a line per undefined
// attribute; the total in the status bar. Returns the total.
long ListUdefinerteEgenskaper(CTirbo& base, const std::filesystem::path& mappe);

// True when no archive has more than one data file; else the lines to the
// log and the status dialog's message list.
bool KontrollEnFilPerArkiv(const std::filesystem::path& mappe, std::FILE* logg);

// The quality control of extracts. The file list of one extract: the
// absolute path of each "*.SOS" of the folder other than "DBAUT.SOS", each
// followed by a line feed, at most 10000 characters (a path that would pass
// that is left out whole).
std::u16string Gavlo_KontrollFilliste(const std::filesystem::path& mappe);
// Runs the ZOZO-Pruvik dialog modally with the file list; the program
// installs it. Without one nothing is checked.
using GavloPruvikKontroll = std::function<void(const std::u16string& filliste)>;
GavloPruvikKontroll Gavlo_SettPruvikKontroll(GavloPruvikKontroll kontroll);
struct UttrekkElement;
// The quality control of each extract in turn (the list's "ZOZO-kontroll"
// and the quality-control front-end call it so): a record that cannot be
// read again gives GAVLO 12. Stops when the running job is asked to.
void N_KontrollerUttrekk(const std::vector<UttrekkElement*>& valgte);
