#pragma once
// The cadastre mass-address service: the state of a run shared by its dialog,
// the worker thread and the outside library, the cadastre settings, the calls
// into the library with the files they exchange, the store thread and the
// status-list operations the fetch and store dialogs share.
//
// The library is loaded for every call from the program folder, by absolute
// path only (never the work folder or a search path). A library that cannot
// be loaded or lacks an entry fails the call. Every folder is named by its
// absolute path; nothing here reads or changes the current folder.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GavloTilgang.h"

struct cGavloUttrekk;

// The abort flag: set by the dialog's abort button and by a store that ended
// aborted, polled by the threads and, through its address, by the library.
bool Massiv_Avbrutt();
void Massiv_SettAvbrutt(bool avbrutt);
const volatile uint8_t* Massiv_AvbruttAdresse();
// Set when a store ends in error.
bool Massiv_LagreFeilet();
void Massiv_SettLagreFeilet(bool feilet);
// The open dialog's window handle (a plat::qt WindowId), 0 when none.
uint64_t Massiv_DialogVindu();
void Massiv_SettDialogVindu(uint64_t vindu);

// The cell kinds of the status lists.
enum MassivCelleart : int {
    kMassivHenterIder = 2,
    kMassivHenterObj = 3,
    kMassivZozo = 4,  // "Lager ZOZO" (fetch), "Leser ZOZO" (store)
    kMassivNy = 5,
    kMassivEndret = 6,
    kMassivSlettet = 7,
    kMassivMelding = 8,
};

// The private messages of a run: msg::App with the code in lParam.
inline constexpr uint32_t kMassivAppMelding = 0x8000;
inline constexpr intptr_t kMassivFerdig = 0;
inline constexpr intptr_t kMassivAlleFeilet = 10;

// What the threads write into the open dialog. The dialog publishes it while
// it is open; it must not wait for its window (it posts).
class MassivVisning {
public:
    virtual ~MassivVisning() = default;
    // A row at the end of the status list with the name in column 0.
    virtual void LeggTilRad(std::u16string_view navn) = 0;
    virtual void Celle(int rad, int kolonne, std::u16string_view tekst) = 0;
    // A line at the end of the message list, made the top line.
    virtual void Melding(std::u16string_view tekst) = 0;
    // The thread's end message (kMassivFerdig or kMassivAlleFeilet).
    virtual void Ferdig(intptr_t kode) = 0;
};
void Massiv_PubliserVisning(std::shared_ptr<MassivVisning> visning);
std::shared_ptr<MassivVisning> Massiv_HentVisning();
// The column of a cell kind (1 to 8) in the open dialog; -1 hides the kind.
void Massiv_SettKolonne(int art, int kolonne);

// One cadastre dataset of the settings; flag "R" fetch, "X" leave out, "I"
// neither.
struct MatrikkelDatasett {
    std::u16string visningsnavn;
    std::u16string flagg;
    std::u16string navn;
};
struct MatrikkelOppsett {
    std::vector<MatrikkelDatasett> datasett{{u"AdresseObj", u"R", u"AdresseObj"}, {u"Veg", u"R", u"Veg"}};
    // The service credentials (kind 16 marks the re-addressing service).
    GavloPassordPost tilgang{};
    bool tilgangLest = false;
};
MatrikkelOppsett Matrikkel_Oppsett();
void Matrikkel_SettOppsett(const MatrikkelOppsett& oppsett);
// The hosts of the registry-update service, production and test: the
// settings "Tjener" and "TestTjener" under "\Fil\Matrikkel" (current user,
// then the machine), read at each use; a value that is no host name (with
// an optional port) counts as unset, and unset gives the built-in one.
inline constexpr char16_t kMatrikkelVertNokkel[] = u"\\Fil\\Matrikkel";
inline constexpr char16_t kMatrikkelStandardvert[] = u"matrikkel.produksjon";
inline constexpr char16_t kMatrikkelStandardTestvert[] = u"matrikkel.test";
// "https://<host>:443/registeroppdateringapi_v1/massivadresse/MassivAdresseWebService"
// with the test host when the source text, upper-cased, holds "_TEST"
// (only written into the logs: the library reaches the service itself).
std::u16string Matrikkel_TjenesteUrl(std::u16string_view kilde);
bool Matrikkel_ErTest(std::u16string_view kilde);

// The extract pane in cadastre mode. Its coordinate-system choice: "-1 -
// Velg koordinatsystem" (-1), then systems 1-8, 21-26 and 84 with their
// names. Its content list: the datasets flagged "R" (image 1, item data
// 0x11), then those flagged "X" (image 3, 0x33); the high four bits of the
// item data hold the first state, the low four the current one.
std::vector<std::pair<std::u16string, int>> FyllMatrikkelKoordsysListe();
struct MatrikkelInnhold {
    std::u16string tekst;
    int bilde;
    int data;
};
std::vector<MatrikkelInnhold> FyllMatrikkelInnholdListe();

// Where a call works: the extract folder (absolute), the source text
// ("<service entry>\<task>") and the extract log or write-back log.
struct MatrikkelKjoring {
    std::filesystem::path mappe;
    std::u16string kilde;
    std::FILE* logg = nullptr;
    // The task name: the source text after its last backslash.
    std::u16string Oppgave() const;
};

// The stored-credentials dialog for the cadastre entry; true when the user
// confirmed it.
bool LoggPaaMatrikkel(std::u16string_view navn);

// The library calls: 1 go on, 0 failed (a library that does not load or
// lacks an entry fails, after its box).
uint8_t HentAdresseIdListe(cGavloUttrekk& u, const MatrikkelKjoring& k, std::vector<int64_t>& liste);
uint8_t HentVegIdListe(cGavloUttrekk& u, const MatrikkelKjoring& k, std::vector<int64_t>& liste);
uint8_t HentAdresseObjekter(cGavloUttrekk& u, const MatrikkelKjoring& k, const std::vector<int64_t>& liste,
                            uint8_t* advarsel);
uint8_t HentVeger(cGavloUttrekk& u, const MatrikkelKjoring& k, const std::vector<int64_t>& liste, double minOst,
                  double minNord, double maxOst, double maxNord);
// 1 finished, 0 aborted, -1 error (also when the library fails to load).
int OppdaterAdresser(const MatrikkelKjoring& k);
// The store's answer split into the exception text and the error text; false
// for an answer that is neither empty nor made of the sections.
struct MassivLagreSvar {
    std::u16string unntak;
    std::u16string feil;
    bool gyldig = true;
};
MassivLagreSvar Massiv_TolkLagresvar(std::u16string_view svar);
// The failed-id file of a store: "DBAINN_FEIL_%02d.ID" after the last of the
// unbroken run of write-back logs "DBAINN_%02d.LOG", else "DBAINN_FEIL.ID".
std::filesystem::path Massiv_FeilIdFil(const std::filesystem::path& mappe);

// The store thread's work: returns 0.
int MatrikkelLagreTrd(const MatrikkelKjoring& k);

// Status-list operations on the open dialog.
void FyllStatusRader(std::u16string* navnene);
void LeggTilStatusRad(std::u16string_view navn);
void SettStatusCelle(std::u16string_view navn, int art, std::u16string_view tekst);
void LeggTilMelding(std::u16string_view tekst);

// A line in a log shared by a worker and a dialog, written whole under one
// lock, UTF-8 with CR LF.
void Massiv_LoggLinje(std::FILE* logg, std::u16string_view tekst);
