#pragma once
// The web part of a WMS or WMTS layer: its client, its result file
// ("Data.sos" in the layer's work folder, which holds a .RASTER group per
// fetched picture) and the fetch of one drawing.
//
// A fetch runs one thread for a GetMap or up to 32 for tiles. The job is
// shared by the drawing and its threads and freed by whoever lets go last;
// the client is shared the same way, so neither a stop nor the layer's
// deletion leaves a thread with a dangling pointer. A thread writes into the
// layer (its base, its rules' surface) only under the job's lock and only
// while the job is not stopped; the drawing sets the stop under that lock
// before it returns, so after its return nothing is written.
#include <array>
#include <atomic>
#include <optional>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "CWebTjeneste.h"
#include "cDatalag.h"

class CTirbo;
struct LC_FILADM;

class cWebLag : public cWebLagDel {
public:
    explicit cWebLag(std::shared_ptr<CWMSTjeneste> wms);
    explicit cWebLag(std::shared_ptr<CWMTSTjeneste> wmts);
    ~cWebLag() override;
    cWebLag(const cWebLag&) = delete;
    cWebLag& operator=(const cWebLag&) = delete;

    std::shared_ptr<CWMSTjeneste> Wms() const;
    std::shared_ptr<CWMTSTjeneste> Wmts() const;
    // Swaps in the client a dialog built (the layer's drawing is stopped
    // by the caller through the layer).
    void SettKlient(std::shared_ptr<CWMSTjeneste> wms);
    void SettKlient(std::shared_ptr<CWMTSTjeneste> wmts);

    // (Re)makes the empty result file "Data.sos" in the layer's work folder
    // (made when missing) and keeps it open in the layer's base. The caller
    // holds the layer's drawing stopped (cDatalag::AvbrytTegning).
    bool LagResultatfil(cDatalag& lag, int16_t koordsys);
    std::filesystem::path Resultatfil() const;
    // Deletes the .RASTER groups of the result file.
    void SlettResultatgrupper();

    bool HentOgTegn(cDatalag& lag, cTegneregler& regler, const cLagTegneoppdrag& oppdrag,
                    const std::function<bool()>& avbrutt, const std::function<bool()>& tegnData) override;
    // Closes and deletes the result file.
    void LagSlettes(cDatalag& lag) override;

    // The screen's dots per inch for the choice of tile matrix.
    static void SettSkjermDpi(double dpi);
    // How long the threads of stopped fetches still run (tests).
    static int32_t AktiveTraader();

private:
    void lukkResultatfil(bool slett);

    mutable std::mutex laas_;
    std::shared_ptr<CWMSTjeneste> wms_;
    std::shared_ptr<CWMTSTjeneste> wmts_;
    CTirbo* base_ = nullptr;
    LC_FILADM* fil_ = nullptr;
    std::filesystem::path resultatfil_;
};

// The map window as the program shows it: corners (east, north of upper
// left, upper right, lower right, lower left) and size in pixels.
struct cWebKartvindu {
    std::array<double, 8> hjorner{};
    int32_t bredde = 0, hoyde = 0;
};
// The program's map window (set by the window that shows it).
void SettKartvinduKilde(std::function<std::optional<cWebKartvindu>()> kilde);
std::optional<cWebKartvindu> HentKartvindu();

// The request area of a view in the working system of the administration
// (none: the base's), with its EPSG code; none with the reason when nothing
// may be fetched (a window of no size, a system without EPSG code). With a
// largest picture size (a print at high resolution), a larger request is
// made coarser to fit it, over the same area.
std::optional<cWebUtsnitt> BeregnUtsnitt(CTirbo& base, const std::array<double, 8>& hjorner, int32_t bredde,
                                         int32_t hoyde, std::u16string& grunn, int32_t maksBredde = 0,
                                         int32_t maksHoyde = 0);
// The request area of a map service's picture for a view, as the layer asks
// for it (the service's largest picture size kept); what "Vis URL" shows
// is made by the same.
std::optional<cWebUtsnitt> BeregnWmsUtsnitt(CTirbo& base, const CWMSTjeneste& wms, const std::array<double, 8>& hjorner,
                                            int32_t bredde, int32_t hoyde, std::u16string& grunn);
// The GetMap request of the view, without ticket.
std::u16string LagWmsUrl(const CWMSTjeneste& wms, const cWebUtsnitt& u);

// The .RASTER group of a picture in the base's file (LC_NyGr ... LC_WxGr).
void LagRasterGruppe(CTirbo& base, LC_FILADM* fil, const Flis& f, int16_t koordsys, std::u16string_view endelse);
