#pragma once
// The web part of a WFS layer: its client and the last good answer, kept
// open in the layer's base. A drawing asks the client whether the view
// needs a fetch; the GetFeature runs on a thread of its own (shared job,
// shared client) while the drawing polls its stop. A new answer is written
// under a name of its own, must be a feature collection and open as GML
// before it replaces the old one; only then is the fetched region set. A
// bad answer, a failed fetch or a stop leave the old data and the region as
// they were, so the next drawing asks again.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "WfsTjeneste.h"
#include "cDatalag.h"

class CTirbo;
struct LC_FILADM;

// The answer begins (after the declaration, comments and processing
// instructions) with an element whose local name is FeatureCollection.
bool ErFeatureCollection(std::string_view svar);

class cWfsLag : public cWebLagDel {
public:
    explicit cWfsLag(std::shared_ptr<CWFSTjeneste> klient);
    ~cWfsLag() override;
    cWfsLag(const cWfsLag&) = delete;
    cWfsLag& operator=(const cWfsLag&) = delete;

    std::shared_ptr<CWFSTjeneste> Klient() const;
    // The dialog's client takes the place of the old one; the old answer
    // is closed and the next drawing fetches.
    void SettKlient(std::shared_ptr<CWFSTjeneste> klient);

    // The answer is drawn as the layer's data (its set-up, its command
    // file), in the view's box.
    bool HentOgTegn(cDatalag& lag, cTegneregler& regler, const cLagTegneoppdrag& oppdrag,
                    const std::function<bool()>& avbrutt, const std::function<bool()>& tegnData) override;
    void LagSlettes(cDatalag& lag) override;

    // The open answer ("Data.gml" or "Data-2.gml" in the work folder);
    // empty when none.
    std::filesystem::path Resultatfil() const;
    // Takes one answer into the layer (the step after a fetch): false, and
    // the old data kept, when it is no feature collection or does not open.
    bool TaImotSvar(cDatalag& lag, const std::string& svar);
    // The box a drawing's refused answer held back, now that the map shows
    // the kept data where the new view has them.
    void Tegnet(cDatalag& lag) override;
    // Groups of the open answer.
    int32_t AntallGrupper() const;

    // Told before an old answer is closed (the program lets go of a
    // current group in it).
    static void SettLukkeVarsel(std::function<void(LC_FILADM*)> varsel);
    // Time-out of a GetFeature, seconds (0: the setting, WebTidsgrense).
    static void SettTidsgrense(double sekunder);

private:
    void lukk(bool slett);
    // TaImotSvar; with melding, the box about a refused answer is handed
    // back there instead of shown.
    bool taImot(cDatalag& lag, const std::string& svar, std::optional<std::u16string>* melding);

    mutable std::mutex laas_;
    std::shared_ptr<CWFSTjeneste> klient_;
    CTirbo* base_ = nullptr;
    LC_FILADM* fil_ = nullptr;
    std::filesystem::path resultatfil_;
    std::optional<std::u16string> utsattMelding_;
};
