#pragma once
// The map view: shows the window-sized picture that drawing jobs fill, keeps
// the transformation between terrain and window and the window history, and
// turns the wheel, keys and the mouse into commands. Drawing runs as a long
// job "Tegning" (kind 0) on the worker; a new drawing aborts the ones that
// run or wait.
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "cVindushistorikk.h"
#include "cVisning.h"
#include "Window.h"

class CKovlaDoc;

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
    void ZoomTilAlleData(bool iJobb);
    void Panorer(double dx, double dy);
    // Steps in the history; false when there is nothing that way.
    bool ForrigeVindu();
    bool NesteVindu();

    void HuskVindu();
    cVindushistorikk& Historikk() { return historikk_; }

    // Queues the drawing job for the current window.
    void TegnNytt();
    // Queues a drawing after what runs and waits, without stopping them.
    void KoTegning();
    // Draws the current window at once inside the running job.
    void TegnIJobb();
    // Draws the current window synchronously into a picture of the size (the
    // caller's thread; takes the base lock).
    QImage TegnBilde(int32_t bredde, int32_t hoyde) const;
    // The picture the view shows now.
    QImage HentBilde() const;
    // The redraw after a resize.
    void OppdaterEtterStorrelse();

    bool KommandoStartet() const { return kommandoStartet_; }
    // Two numbers kept for others; the view does not read them.
    void SettFlagg(size_t nr, int32_t verdi) { flagg_.at(nr) = verdi; }
    int32_t Flagg(size_t nr) const { return flagg_.at(nr); }
    // The window's corners as the view settings keep them: east and north
    // of the lower left, upper left, upper right and lower right corner.
    std::array<double, 8> VinduHjorner() const;
    // The window's wheel position and direction that the wheel commands use.
    static void HentHjulPosisjon(double& x, double& y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    intptr_t melding(uint32_t m, uintptr_t w, intptr_t l);
    void tegnJobb();
    void settVisning(const cVisning& v, bool husk, bool iJobb, bool alleData);
    void zoomTilAlleData(bool iJobb, bool husk);
    void settBilde(QImage bilde, const cVisning& v, bool kart);
    // Draws both bases into the picture under the base lock.
    void tegnBaser(QImage& bilde, const cVisning& v, std::function<bool()> avbrutt) const;

    CKovlaDoc& doc_;
    plat::qt::WindowId id_ = plat::qt::WindowId::None;
    mutable std::mutex laas_;
    cVisning visning_;
    QImage bilde_;
    cVindushistorikk historikk_;
    bool klar_ = false;
    // Under laas_: the window has had its real size; a zoom to all data
    // waits for it.
    bool harStorrelse_ = false;
    bool zoomVenter_ = false;
    bool visAlleData_ = false;
    std::atomic<double> pikselforhold_{1.0};
    bool kommandoStartet_ = false;
    std::array<int32_t, 2> flagg_{};
    bool harVenteMarkor_ = false;
    std::optional<QPoint> drag_;
};
