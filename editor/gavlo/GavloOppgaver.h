#pragma once
// The tasks of the logged-on user and the one current task of the editor, and
// what the extract road asks about the current task's archives. The state is
// shared by the UI and the extract threads and kept under one lock; callers
// use the current task inside an operation (GavloOperasjon), while nothing
// replaces it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZdaArchive;
class ZdiPredicate;
class ZdpSingleTask;
class ZdpTask;
class ZdpTaskAreaOfInterest;
class ZdpTaskSet;

// Fetches the task set of the logged-on user into the module's set.
bool HentTaskset();
// The module's task set (null before HentTaskset); valid until FrigiOppgaveliste.
ZdpTaskSet* Gavlo_Taskset();
void FrigiOppgaveliste();

// An item of the task tree: text, image (0-5) and, for a single task, the
// task in the set.
struct GavloOppgaveNode {
    std::u16string tekst;
    int bilde = -1;
    ZdpSingleTask* oppgave = nullptr;
    std::vector<GavloOppgaveNode> barn;
};
// The tree: composed tasks, then single tasks, each level in name order; two
// tasks of one name are both shown, each once. An empty set gives the one
// item "Ingen oppgave definert!".
std::vector<GavloOppgaveNode> FyllOppgavetre(const ZdpTaskSet* sett);

// A copy of a single task becomes the current task; false for anything else.
bool SettAktivOppgave(const ZdpTask* oppgave);
// Takes the task over as the current task.
void SettAktivOppgave(std::unique_ptr<ZdpSingleTask> oppgave);
void SlettAktivOppgave();
ZdpSingleTask* Gavlo_AktivOppgave();
bool HentOppgavenavn(std::u16string* navn);
// Fetches the current task anew from the portal by its persistent id
// (taskQuery): its access codes as the portal gives them now.
bool Gavlo_HentOppgavePaaNytt();

// The task part of an extract's source text: after the first '\' or '/'
// (one leading separator skipped), "-" when there is none.
std::u16string HentOppgaveDel(std::u16string_view tekst);

int Gavlo_Oppgavetype(const ZdpTask* objekt);
bool Gavlo_HarOppdateringsarkiv(const ZdpTaskAreaOfInterest* omraade);
bool OppgaveHarObjektutvalg(const ZdpTaskAreaOfInterest* omraade);
int AntallArkivMedKoordsys(int koordsys, const ZdpTaskAreaOfInterest* omraade);

// The display name of an archive: the short name of its server name's
// logical name, white space collapsed, after the prefix.
std::u16string Gavlo_Arkivnavn(std::u16string_view prefiks, const std::string& arkivnavn);
// Every archive of the current task's default area: display name, archive.
struct GavloArkiv {
    std::u16string visningsnavn;
    const ZdaArchive* arkiv;
    int tilgangsmodus;  // -1 when the connection has none
};
std::vector<GavloArkiv> Gavlo_Arkiver();

// The storage coordinate system of the current task's single archive of
// that display name (exact); 0 when none.
int16_t ArkivKoordsys(std::u16string_view navn);
// The access mode of the connection holding the archive whose server name's
// third part is the key; 0 when none.
int ArkivTilgangsmodus(const std::string& nokkel);
// The archive of the current task that a data file belongs to, by the first
// word of its layer value (up to a '.'): an exact match of a display name, else
// the one match that ignores case; two such matches are refused.
bool FinnArkivnavn(std::u16string_view lagverdi, std::string* arkivnavn);

// The attributes an object selection tests, one line each.
void SkrivObjektutvalg(std::FILE* logg, const ZdiPredicate* predikat);

// The task file of an extract folder ("Oppgave.xml") into the current task,
// and the current task into it.
bool Gavlo_LesOppgave(const std::filesystem::path& mappe, std::FILE* logg);
bool Gavlo_SkrivOppgave(const std::filesystem::path& mappe, std::FILE* logg);
