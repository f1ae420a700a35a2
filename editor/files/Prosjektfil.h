#pragma once
// Project files (.pro): a macro that rebuilds the layers and their set-ups
// and opens the file list written beside it (.par). The writer, the repairs
// made before a project opens, and the rule for which commands a project may
// run.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CLagAdmin.h"

// The value lines that a set-up dialog records for its command (the lines
// after the command line, each beginning with ".."). The caller that has the
// dialogs supplies them; a command it returns nothing for is left out.
using ProsjektDialogverdier =
    std::function<std::vector<std::u16string>(std::u16string_view kommando, const LagPeker& lag)>;

// A turned map view as the project keeps it: its centre and scale number.
// The box round a turned window, turned again when it comes back, would
// bring the view back farther out at every start.
struct cProsjektSentrum {
    double nord = 0, ost = 0;
    double maalestokk = 0;
};

class cProsjektfil {
public:
    // dreid: the map view when it is turned; none for a view that is not.
    explicit cProsjektfil(ProsjektDialogverdier dialoger = {}, std::optional<cProsjektSentrum> dreid = {})
        : dialoger_(std::move(dialoger)), dreid_(dreid)
    {
    }

    // The recorded lines of the project (what goes between "UTFØR" and the
    // closing PAUSE) for the layers, with the file list's path.
    std::vector<std::u16string> LagLinjer(CLagAdmin& admin, const std::filesystem::path& prosjekt);
    // The project's file list: every data layer's files, paths relative to
    // the project folder, no command files.
    static std::u16string FillisteTekst(CLagAdmin& admin, const std::filesystem::path& katalog);
    // The whole macro text of the lines.
    static std::u16string Makrotekst(const std::vector<std::u16string>& linjer, std::u16string_view versjon);
    // Writes the project and its file list ("par" for the last three
    // characters). False (and a message box) when the project cannot be
    // written; a file list that cannot be written gets a box of its own and
    // the project is still written. Unchanged files are not touched.
    bool Skriv(std::u16string_view prosjekt, CLagAdmin& admin, std::u16string_view versjon);

private:
    void dialogblokk(std::vector<std::u16string>& linjer, std::u16string_view kommando, const LagPeker& lag);

    ProsjektDialogverdier dialoger_;
    std::optional<cProsjektSentrum> dreid_;
};

struct WmsLag;

// The selected layers of a WMS layer tree, depth first in tree order: a
// layer that can be requested (it has a name) and is selected is taken
// (its titles, as the WMS dialog lists them) and its sub-layers not
// visited; the sub-layers of every other layer are.
void SamleValgteWmsLag(const std::vector<std::unique_ptr<WmsLag>>& lag, std::vector<std::u16string>& valgte);
// The value lines of a WMS, WMTS or WFS layer's block ("Fil/WMS" or
// "Fil/WFS"): the service, its formats, the layer's drawing switch, name and
// opacity and its selected layers; none for a layer without a client.
std::vector<std::u16string> WeblagLinjer(const cDatalag& lag);

// Before a project opens: the overview file of an earlier run's temporary
// folder (under the temporary root tempRot) is taken from this run's
// (nyOversikt),
// and the "..FilListe" line names the .par beside the project. Files are
// rewritten only when a line changed; a missing or read-only file is left as
// it is.
void RettOversiktsfil(std::u16string_view prosjekt, std::u16string_view nyOversikt, std::u16string_view tempRot);
void RettFillisteLinje(std::u16string_view prosjekt);

// The layers' drawing set-ups as a project finds them. A project keeps its
// layers undrawn until it sets them up; one that stops half-way gives the
// set-ups back (a layer it made draws again), so that the undrawn values
// are neither left on the map nor written as the previous base at exit.
class cLagoppsettKopi {
public:
    explicit cLagoppsettKopi(CLagAdmin* admin);
    void GiTilbake() const;

private:
    struct Post {
        std::weak_ptr<cDatalag> lag;
        cLagTegneoppsett aktive, passive;
        std::u16string komfil;
        bool folgerStandard = false;
    };
    CLagAdmin* admin_;
    std::vector<Post> poster_;
};

// Whether a project may run the macro line: level 0 only "KovlaVersjon",
// "UTFØR" and "PAUSE"; level 1 only the commands the writer writes; value
// lines always. User macros (.mko) are not held to this.
bool ProsjektlinjeTillatt(int nivaa, std::u16string_view ord);
