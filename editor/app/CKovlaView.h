#pragma once
// The map view: shows the window-sized picture that drawing jobs fill, keeps
// the transformation between terrain and window and the window history, and
// turns the wheel, keys and the mouse into commands. Drawing runs as a long
// job "Tegning" (kind 0) on the worker; a new drawing aborts the ones that
// run or wait.
#include <QtCore/QPoint>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPolygonF>
#include <QtWidgets/QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <vector>

#include "cVindushistorikk.h"
#include "cTegneflate.h"
#include "cVisning.h"
#include "Window.h"

class CKovlaDoc;
class QMenu;
namespace plat::qt {
class Surface;
}
struct ViPekedata;
struct ViZoomResultat;

class CKovlaView final : public QWidget {
public:
    CKovlaView(CKovlaDoc& doc, QWidget* forelder);
    ~CKovlaView() override;

    // Once at start: the handle for the shell and the drops.
    bool Klargjor();
    plat::qt::WindowId Handle() const { return id_; }
    CKovlaDoc& Dokument() { return doc_; }

    // The transformation (a copy) and changes of it. Each change puts the new
    // window into the history and queues a new drawing.
    cVisning HentVisning() const;
    // With iJobb the drawing is done at once on the calling job's thread (a
    // job may not queue another).
    void SettVisning(const cVisning& v, bool husk, bool iJobb = false);
    void Zoom(double faktor, double px, double py);
    void ZoomSentrum(double faktor);
    // "Tegn/Pluss" and "Tegn/Minus": half or twice the scale number about
    // the centre, within 1:1 ... 1:100 000 000.
    void ZoomInnUt(bool inn);
    // The wheel: a step in (scale / 1.5) or out (x 1.5), about the pixel or
    // about the centre.
    void HjulZoom(bool inn, double px, double py, bool vedPeker);
    // The zoom tool's rectangle (a click: the scale divided by the click-zoom
    // factor about the point);
    // drawn at once inside the running job.
    void ZoomTilRektangel(const ViZoomResultat& r);
    // The end of a pan drag: the window moves by the drag; in the job.
    void Plasser(const ViPekedata& d);
    // The window's four corners (upper-left, upper-right, lower-right,
    // lower-left; east, north) and a window set to four corners, in the job.
    std::array<double, 8> Hjorner() const;
    // skala 0 fits the corners into the window; a turned window turns the
    // view.
    void SettHjorner(const std::array<double, 8>& h, double skala = 0.0);
    // A saved window set again as it was (ViSettLagretVindu), in the job.
    void SettLagretVindu(const std::array<double, 8>& h);
    // The view's rotation (radians counter-clockwise: the direction of the
    // window's upper edge), and whether the rotation set-up is on.
    double Rotasjon() const;
    static bool RotasjonPaa();
    // The map centred on a point at a scale (a 3 x 3 box at least), drawn in
    // the job; husk puts the window into the history.
    void TegnSentrum(double nord, double ost, double skala, bool husk);
    // The present window again at the scale, in the job.
    void SettMaalestokk(double skala);
    // The scale number of the window and the title it gives the map window.
    double Maalestokk() const;
    void ZoomTilAlleData(bool iJobb);
    // Half a window in the direction of the key (37 left, 38 up, 39 right,
    // 40 down).
    void PanorerRetning(int32_t tast);
    // Steps in the history; false when there is nothing that way. With
    // iJobb the window is drawn inside the running job.
    bool ForrigeVindu(bool iJobb = false);
    bool NesteVindu(bool iJobb = false);

    void HuskVindu();
    cVindushistorikk& Historikk() { return historikk_; }

    // Queues the drawing job for the current window.
    void TegnNytt();
    // Queues "Tegn ett enkelt lag": the layer of the display name is drawn
    // anew alone, the others keep their pictures; nothing when no layer has
    // the name by then.
    void TegnEttLag(std::u16string visningsnavn);
    // Queues a drawing after what runs and waits, without stopping them.
    void KoTegning();
    // The start picture belongs to the start: it shows while the window has
    // drawn no data, until the extract mode (or anything else that is no
    // start) lets it go; a window without data is white after that.
    void GlemStartbilde();
    bool ViserStartbilde() const { return startbilde_.load(); }
    // Draws the current window at once inside the running job.
    void TegnIJobb();
    // The window composed again from the layers' last pictures and the
    // overlay (scale bar, north arrow, print area): what tools drew straight
    // into the window (a measuring line) goes. Nothing while the layers
    // draw, or when their pictures are not of the window shown. Any thread
    // (CLagAdmin::SettSammenSkjerm runs it).
    void SettSammenPaaNytt();
    // Draws the current window synchronously into a picture of the size (the
    // caller's thread; takes the base lock).
    QImage TegnBilde(int32_t bredde, int32_t hoyde) const;
    // The picture the view shows now.
    QImage HentBilde() const;
    // Device pixels per pixel of the window, as its pictures are drawn.
    double Pikselforhold() const { return pikselforhold_.load(); }
    // The window's drawing surface (its device is the window's picture):
    // the layer administration lends it to other engines.
    cTegneflate& Skjermflate() { return flate_; }
    // The redraw after a resize.
    void OppdaterEtterStorrelse();

    bool KommandoStartet() const { return kommandoStartet_; }
    // Two numbers kept for others; the view does not read them.
    void SettFlagg(size_t nr, int32_t verdi) { flagg_.at(nr) = verdi; }
    int32_t Flagg(size_t nr) const { return flagg_.at(nr); }
    // The window's corners as the view settings keep them: east and north
    // of the lower left, upper left, upper right and lower right corner.
    std::array<double, 8> VinduHjorner() const;
    // The context menu of the pointer tool for a click at the position
    // (window pixels); none when the tool has none. Its commands that work
    // at a position take this one (Menypunkt).
    std::unique_ptr<QMenu> Verktoymeny(QPointF pos);
    std::optional<cPunkt> Menypunkt() const;
    // The window's wheel position and direction that the wheel commands use.
    static void HentHjulPosisjon(double& x, double& y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    class Vert;
    friend class Vert;

    intptr_t melding(uint32_t m, uintptr_t w, intptr_t l);
    // Hands a mouse event to the pointer tool; true when the view shows the
    // tool's context menu.
    bool tilVerktoy(uint32_t melding, QPointF pos, Qt::KeyboardModifiers mod);
    void visVerktoymeny(QPoint global);
    void visMaalestokk();
    bool geografisk() const;
    // The view timer's tick: the layers' pictures so far into the window.
    void komponer();
    // The layers' pictures composed into the window (modus as
    // CLagAdmin::OppdaterSkjerm takes it).
    void settSammen(int32_t modus);
    // pan: the layers' pictures are moved by these pixels and only the
    // strips the move uncovers are drawn.
    void tegnJobb(std::optional<QPoint> pan = std::nullopt);
    void tegnLag(const std::u16string& visningsnavn);
    void settVisning(const cVisning& v, bool husk, bool iJobb, bool alleData);
    void zoomTilAlleData(bool iJobb, bool husk);
    void settBilde(QImage bilde, const cVisning& v, bool kart);
    // The window's picture made anew at the size (the old content at the
    // upper left) and the surface moved onto it; false while the surface
    // is lent (the timer tries again).
    bool lagBilde(int32_t bredde, int32_t hoyde, double pikselforhold);
    std::recursive_mutex& flateLaas() const;
    // A picture into the window through its surface (laas_ held).
    void tegnInnIVindu(const QImage& bilde, QPoint til = {});
    // The surface's window set to the view's (laas_ held): what the
    // window's own engine draws lands where the view shows the terrain.
    void synkFlate();
    // The zoom and pan arithmetic on the window's surface: the surface is
    // set to the view's window, changed by f, and the window read back.
    cVisning paaFlate(const std::function<void(cTegneflate&)>& f);
    // Draws both bases into the picture under the base lock.
    void tegnBaser(QImage& bilde, const cVisning& v, std::function<bool()> avbrutt,
                   std::optional<QPoint> pan = std::nullopt) const;

    CKovlaDoc& doc_;
    plat::qt::WindowId id_ = plat::qt::WindowId::None;
    mutable std::mutex laas_;
    cVisning visning_;
    // Under laas_: the window the picture shows. What is drawn over the map
    // follows the picture, also while a new one waits (a job runs): drawn by
    // the window of visning_ it stood at its old screen place.
    cVisning bildeVisning_;
    // The window's picture and the surface on it. Every write into the
    // picture and the paint's read of it hold the surface engine's lock
    // (after laas_), as engines that borrow the device do.
    std::unique_ptr<plat::qt::ImageBuffer> bilde_;
    std::unique_ptr<plat::qt::Surface> dc_;
    mutable cTegneflate flate_;
    bool storrelseVenter_ = false;
    cVindushistorikk historikk_;
    bool klar_ = false;
    // Set while the window redraws on its own (its size, its timer): such a
    // drawing is no macro line's work, even when a macro's dialog runs.
    bool egenTegning_ = false;
    // Under laas_: the window has had its real size; a zoom to all data
    // waits for it.
    bool harStorrelse_ = false;
    bool zoomVenter_ = false;
    bool visAlleData_ = false;
    std::atomic<double> pikselforhold_{1.0};
    bool kommandoStartet_ = true;
    std::array<int32_t, 2> flagg_{};
    std::optional<QPoint> drag_;
    // The pointer tools' host, the rubber bands on screen (inverting: the
    // same band drawn twice is gone) and a pan drag's preview.
    std::unique_ptr<Vert> vert_;
    std::vector<QPolygonF> strikk_;
    QImage skjermkopi_;
    std::optional<QPointF> forskyvning_;
    // Every 500 ms while the layers draw.
    QTimer komponerTimer_;
    mutable std::atomic<bool> lagTegner_{false};
    std::atomic<bool> startbilde_{true};
    // Under laas_: the window the layers' pictures show whole (after a
    // drawing that ended); a pan from it draws only the uncovered strips.
    mutable std::optional<cVisning> lagBilderFor_;
    // Under laas_: where the last context menu was asked for (terrain).
    std::optional<cPunkt> menypunkt_;
    // The last key pressed (-1 none), for the key-up rule.
    int32_t sisteTast_ = -1;
};
