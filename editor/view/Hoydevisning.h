#pragma once
// The height views: the profile of the current group, the section along a
// line clicked with the tool "Vis Høydeprofil" (slot 25), and the data of
// the window seen from the side. Jobs compute on the worker into a new point
// list or picture and swap it in under the views' lock (shared ownership);
// the window paints what was swapped in last. Ending a view stops its job:
// a result of an ended computation is dropped.
#include <QtGui/QImage>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Pekeverktoy.h"

class QPainter;
class QWidget;

inline constexpr double kViIngenHoyde = -99999.0;
inline constexpr int32_t kViSnittMaks = 20000;
inline constexpr int32_t kViSnittlinjeMaks = 20;

struct ViProfilpunkt {
    double ost = 0;
    double nord = 0;
    double hoyde = kViIngenHoyde;
};
struct ViProfil {
    std::vector<ViProfilpunkt> punkter;
    int32_t gjeldendePunkt = 0; // the current group's current point (profile), 0 none
};

// The ranges of a profile graph.
struct ViProfilGraf {
    bool harHoyder = false;
    double lengde = 0;
    double min = 0, max = 0;
    double venstre = 0, hoyre = 0, bunn = 0, topp = 0;
};
ViProfilGraf ViBeregnGraf(const ViProfil& p);

// The picture area's grid, and the profile graph over it.
void ViTegnRutenett(QPainter& p, double bredde, double hoyde);
void ViTegnProfil(QPainter& p, double bredde, double hoyde, const ViProfil& profil, const ViProfilGraf& g);

// The current group's points (worker).
std::shared_ptr<ViProfil> ViBeregnGruppeprofil();
// The crossings of a section line with the point sequences of the
// foreground's valid groups, ordered along each segment by the distance from
// its start. More than the limit: the count is 0 and forMange is set.
struct ViSnittSvar {
    std::shared_ptr<ViProfil> profil = std::make_shared<ViProfil>();
    bool forMange = false;
    bool harHoyder = false;
    bool avbrutt = false;
};
ViSnittSvar ViBeregnHoydesnitt(const std::vector<double>& ost, const std::vector<double>& nord,
                               const std::function<bool()>& stopp, int32_t maks = kViSnittMaks);

// The side view of the window (min east, min north, max east, max north):
// the ranges of the heights in it, and the picture along the axis (1 east,
// else north). The picture is handed over as it grows, at most once a
// second, and at the end.
struct ViSideomraade {
    bool harHoyder = false;
    double minH = 0, maxH = 0, minA = 0, maxA = 0, minN = 0, maxN = 0;
};
ViSideomraade ViBeregnSideomraade(const std::array<double, 4>& vindu, const std::function<bool()>& stopp);
void ViTegnSidevisning(QImage& bilde, int akse, const ViSideomraade& o, const std::array<double, 4>& vindu,
                       const std::function<bool()>& stopp, const std::function<void(const QImage&)>& publiser);

enum class ViHoydemodus { Ingen, Profil, Snitt, Side };

// The views' shared state.
class cHoydevisning {
public:
    ViHoydemodus Modus() const;
    void SettModus(ViHoydemodus m);
    int Akse() const;
    void SettAkse(int akse);
    // The fourth mode, the 3D pane: on beside the other three.
    bool TreD() const;
    void SettTreD(bool paa);

    // A new computation: the number its results carry. Ending a view (Stopp)
    // makes every earlier number stale.
    uint64_t NyJobb();
    void Stopp();
    bool ErStoppet(uint64_t jobb) const;
    // Swaps in a result of computation `jobb`; false (and dropped) when it is
    // stale. The window is asked to repaint.
    bool Publiser(uint64_t jobb, std::shared_ptr<const ViProfil> profil);
    bool PubliserBilde(uint64_t jobb, std::shared_ptr<const QImage> bilde, const ViSideomraade& omraade);
    std::shared_ptr<const ViProfil> Profil() const;
    std::shared_ptr<const QImage> Sidebilde() const;
    ViSideomraade Sideomraade() const;
    void Tom();
    // The window's repaint request (called from any thread); none: nothing.
    void SettOppdatering(std::function<void()> f);
    // The window repaints what it has.
    void Oppfrisk();

private:
    template <class F> bool publiser(uint64_t jobb, F&& bytt);

    mutable std::mutex laas_;
    ViHoydemodus modus_ = ViHoydemodus::Ingen;
    int akse_ = 1;
    bool treD_ = false;
    std::atomic<uint64_t> jobb_{0};
    std::shared_ptr<const ViProfil> profil_;
    std::shared_ptr<const QImage> sidebilde_;
    ViSideomraade omraade_;
    std::function<void()> oppdatering_;
};
cHoydevisning& HoydeVisning();

// The job bodies (queued through ViKoJobb): the profile of the current group, and the section of a line.
void ViGruppeprofilJobb();
// After the current group or point changed (pointing, browsing; on the
// worker): the group profile follows it, and the side view's window is
// repainted.
void ViHoydeEtterGruppebytte();
void ViHoydesnittJobb(std::vector<double> ost, std::vector<double> nord);

// The window (UI thread): its parent, shown when missing, closed.
void ViSettHoydevinduForelder(QWidget* forelder);
void ViAapneHoydevindu();
void ViLukkHoydevindu();
QWidget* ViHoydevindu();
// After a drawing of the map (any thread): an open side view follows the
// map window.
void ViHoydevinduEtterTegning();

// The shell's operations on the modes (UI thread).
void AvsluttHoydeProfil();
void AvsluttHoydeSnitt();
void AvsluttHoydeVisning();
// The four commands.
void ViKommandoHoydeProfil();
void ViKommandoHoydeSnitt();
void ViKommandoHoydeSide();
// "&3D": the 3D pane (60508) shown when the mode is off, hidden when on.
void ViKommando3D();

// The section tool.
struct ViSnittdata : ViVerktoydata {
    std::array<double, kViSnittlinjeMaks> ost{};
    std::array<double, kViSnittlinjeMaks> nord{};
    int32_t antall = 1;
    int32_t resultat = 0;
};
void Vi_SnittStart(VI_PEKEVERKTOY* slot);
int Vi_SnittMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y);
void Vi_SnittSlutt(VinduId vindu, VI_PEKEVERKTOY* slot);
