#pragma once
// The editor's one access object to the model server, the log-on to a portal
// of the server lists with the stored credentials, and the state of the
// log-on. The state is shared by the UI, the long-job worker and the fetch
// and write-back threads: it is kept under one lock, and one operation on the
// model server runs at a time (GavloOperasjon).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

class CZsAccess;
class ZdiErrorResult;

// Makes the access object; the program installs getZsAccessInstance(2).
using GavloTilgangsfabrikk = std::function<CZsAccess*()>;
void Gavlo_SettTilgangsfabrikk(GavloTilgangsfabrikk fabrikk);

// Creates the access object when there is none (GAVLO message 8 on failure).
bool InitGavloCPP();
// Logs off and releases the access object.
void AvsluttGavloCPP();
// The access object, or null. Use it inside an operation only.
CZsAccess* Gavlo_Tilgang();

// One operation on the model server at a time (a log-on, the task list, an
// extract, a write-back, an undo). A second one that starts meanwhile gets a
// message and ok() false. The thread that holds it may start nested ones.
class GavloOperasjon {
public:
    explicit GavloOperasjon(std::u16string_view hva);
    ~GavloOperasjon();
    GavloOperasjon(const GavloOperasjon&) = delete;
    GavloOperasjon& operator=(const GavloOperasjon&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_ytre = false;
};

// The state of the last successful log-on.
struct GavloInnlogging {
    bool paalogget = false;
    std::u16string bruker;      // as typed, whole
    std::u16string portalnavn;  // the portal's short name (or an extract's source text)
    std::u16string portalId;    // the third part of the portal's server name
    std::string servernavn;     // the portal's whole server name
};
GavloInnlogging Gavlo_Innlogging();
// The commands and the new-extract dialog put an extract's source text here.
void Gavlo_SettPortalnavn(std::u16string_view navn);

// The stored credentials: kind 64 the model-server portals, 16 the cadastre
// service. User and password enciphered (KrypterPassordBruker).
struct GavloPassordPost {
    int16_t art = 64;
    std::u16string etikett;
    std::string bruker;
    std::string passord;
    // The server's answer to the last attempt, shown read-only.
    std::u16string melding;
    // The user the caller needs (an extract's owner): the dialog starts with
    // that name, and with the stored password only when it is the stored
    // user's. Empty: the stored user.
    std::u16string foreslaattBruker;
};
// The registry values of the kind under "\Fil\Gavlo".
struct GavloPassordVerdier {
    std::u16string bruker;
    std::u16string passord;
    // Stored under the installation's passphrase: enciphered again at OK.
    bool gammel = false;
};
GavloPassordVerdier Gavlo_LesLagretPassord(int16_t art);
// Enciphers and stores both (registry and record); false when either could
// not be enciphered or written.
bool Gavlo_LagrePassord(GavloPassordPost& post, std::u16string_view bruker, std::u16string_view passord);
// The login name of the user running the editor (at most 50 characters).
std::u16string Gavlo_Brukernavn();

// The credentials dialog: true for OK, after which the record and the
// registry hold what was typed. The program installs it; without one the
// stored values are used once.
using GavloPassordDialog = std::function<bool(GavloPassordPost& post)>;
GavloPassordDialog Gavlo_SettPassordDialog(GavloPassordDialog dialog);
// The installed dialog (empty when none).
GavloPassordDialog Gavlo_HentPassordDialog();

// The server-list files ("*.XML" beginning with "<ZdcNameObjectSet") of the
// folder into the portal list. For each file that adds no portal (and whose
// name services no earlier file named), the list gets why, in the user's
// words: the name services it names and the file; no path is a portal.
bool LesPortalerFraNavnetjenere(const std::filesystem::path& mappe, std::vector<std::u16string>* liste);
bool KontrollUnikePortalnavn();
// The portals read so far: short name and whole server name.
std::vector<std::pair<std::u16string, std::u16string>> Gavlo_Portalliste();

// Logs on to the portal the text names (a whole server name when it holds
// '|', else a short name; case is ignored). Already logged on to that portal:
// true at once; to another: logged off first. With bruker (an extract's
// owner) a log-on under another name is ended first too, and the dialog
// offers that name.
bool LoggPaaGavloCPP(std::u16string_view portal, std::u16string_view bruker = {});
int LoggAvGavlo();

// The text of a model text (8-bit) and of an error result (null: empty).
std::u16string Gavlo_Tekst(const std::string& t);
std::string Gavlo_8bit(std::u16string_view t);
// Shows the error result (server-error box) and frees it; false when there
// was one.
bool Gavlo_SjekkResultat(ZdiErrorResult* feil, std::u16string_view tittel);
