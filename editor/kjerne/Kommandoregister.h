#pragma once
// The name-based command registry: every menu and toolbar command has a
// record with its menu-path name ("Fil/ÅpneDatafiler"), its handler and its
// requirement flags. Macros name commands by these names; every handler runs
// through UtforKommando, which records it into a running macro recording;
// menus, toolbars and the macro player ask KommandoTilgjengelig whether a
// command may run now.
//
// The registry is filled once at start-up (FyllKommandoregister) before any
// second thread runs and is not changed afterwards, so it is read without a
// lock.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using KommandoFunk = void (*)();

// Requirement flags.
enum : uint16_t {
    KK_MAKRO = 0x0001,        // may run in a macro and is recorded
    KK_FILER = 0x0002,        // command level: data files are open
    KK_GRUPPE = 0x0004,       // command level: there is a current group
    KK_PUNKT = 0x0008,        // command level: the current group has a current point
    KK_AKTIV = 0x0010,        // the current group passes the group filter
    KK_UTFIL = 0x0020,        // an output file is chosen (tested when asked)
    KK_KOMMANDOFIL = 0x0040,  // a draw-rule command file is in use
    KK_IKKE_SLETTA = 0x0400,  // refused while deleted Gavlo groups are shown
};

// Results of KommandoTilgjengelig.
enum : int32_t {
    KT_OK = 0,
    KT_NIVAA = 14,
    KT_IKKE_AKTIV = 16,
    KT_INGEN_UTFIL = 32,
    KT_INGEN_KOMMANDOFIL = 64,
    KT_NEKTET = 999,
};

struct KommandoPost {
    uint32_t id = 0;
    std::u16string navn;
    KommandoFunk funk = nullptr;
    uint16_t krav = 0;
    // 1: a macro that meets the command while it is not available skips it
    // instead of stopping.
    int32_t skip = 0;
};

// Ordered by id.
using Kommandoregister = std::map<uint32_t, KommandoPost>;

// The application's registry.
Kommandoregister& HentKommandoregister();

// The first registration of an id wins.
void RegistrerKommando(Kommandoregister& reg, uint32_t id, std::u16string_view navn, KommandoFunk funk,
                       uint16_t krav, int32_t skip);
// The id of the first record (in id order) with the name, compared without
// regard to case; 0 for none.
uint32_t FinnKommandoId(const Kommandoregister& reg, std::u16string_view navn);
KommandoFunk FinnKommandoFunksjon(const Kommandoregister& reg, uint32_t id);
std::u16string HentKommandonavnForId(const Kommandoregister& reg, uint32_t id);
// The name of the first record (in id order) with the handler, and its macro
// flag; empty and the flag untouched when none has it.
std::u16string HentKommandonavn(const Kommandoregister& reg, KommandoFunk funk, int32_t* makro);
uint16_t HentKommandoKrav(const Kommandoregister& reg, uint32_t id);
int32_t HentKommandoSkip(const Kommandoregister& reg, std::u16string_view navn);
// Appends every name in id order, blanks and double quotes cut from both ends.
void ListKommandonavn(const Kommandoregister& reg, std::vector<std::u16string>& liste);
// Of the application's registry.
bool KanBrukesIMakro(uint32_t id);

// The editor's commands: id, name, flags and skip value, in the order they
// are registered.
struct KommandoDefinisjon {
    uint32_t id;
    const char16_t* navn;
    uint16_t krav;
    int32_t skip;
};
std::span<const KommandoDefinisjon> KommandoTabell();
// Registers every command of the table with the handler that handlerFor
// gives for its id (null while a command has none).
void FyllKommandoregister(Kommandoregister& reg, const std::function<KommandoFunk(uint32_t id)>& handlerFor);

// What the availability check reads of the program. The layers, the current
// group and the output file belong to other parts of the editor, which
// install an implementation; until then there are no files.
class cKommandoTilstand {
public:
    virtual ~cKommandoTilstand();
    // Data files open over all data layers; 0 without a layer administration.
    virtual int32_t AntallFiler() const = 0;
    virtual bool HarAktuellGruppe() const = 0;
    // The current group's current point number, 0 when none.
    virtual int32_t AktuellPunkt() const = 0;
    // The current group passes the group filter.
    virtual bool AktuellGruppeErMed() const = 0;
    // The foreground base's Gavlo mode (1: deleted Gavlo groups are shown).
    virtual int16_t ForgrunnGavloModus() const = 0;
    // An output file is chosen and is an open data file of its base.
    virtual bool UtfilErAapen() const = 0;
    // The foreground or the background layer's draw rules have a command file.
    virtual bool HarKommandofil() const = 0;
};
void SettKommandoTilstand(const cKommandoTilstand* tilstand);
const cKommandoTilstand& HentKommandoTilstand();

// The program's command level: 0 no files, 2 files, 6 a current group, 14 a
// current group with a current point.
uint16_t HentKommandoniva();

// Runs a command's handler: records it into a running macro recording,
// tells the map view that a command starts (unless a macro runs) and calls
// it. On the UI thread, or on the macro player's thread.
void UtforKommando(KommandoFunk funk);
// 0 when the command may run now, else one of the KT_ codes. With testUtfil
// the output file is required when the command asks for it; with rapport the
// refusals of a running macro are logged.
int32_t KommandoTilgjengelig(uint32_t id, bool testUtfil, bool rapport);
// Why the command is not available, for the status bar (empty for KT_OK).
std::u16string KommandoGrunn(uint32_t id, int32_t resultat);
