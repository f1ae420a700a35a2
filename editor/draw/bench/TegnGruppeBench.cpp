// Groups drawn by the draw rules (buffer read, selection, rule, pen, engine)
// against the same lines drawn straight with QPainter and a QTransform from
// points read beforehand, on the same kind of picture in the same run. Prints
// the time of each and the ratio.
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "ImageBuffer.h"
#include "Number.h"
#include "LC_Utvalg.h"
#include "LesTegneregler.h"
#include "Surface.h"
#include "cTegneflate.h"
#include "cTegneregler.h"
#include "../gh/bench/BesteTid.h"

int main(int argc, char** argv)
{
    // The last argument 0 leaves a platform already chosen in the environment in force. It has to
    // be set before the application object, whose constructor loads the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    plat::useCNumbers();
    constexpr int W = 1024, H = 768;
    // Terrain metres per pixel, about 0.2646, so the picture spans about 271 m by 203 m.
    const double p = 1000 / 3780.0; // 1:1000 at 3780 px/m, terrain 0.. from the lower left
    // The process id keeps runs going at the same time out of each other's files.
    const auto mappe = std::filesystem::temp_directory_path() / ("tegngruppebench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(mappe);
    const auto kom = mappe / "regler.kom";
    std::ofstream(kom) << ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                          ".DEF-TEGNEREGEL Veg\n..TEGN-STREK\n...FARGE-RGB 0 0 0\n...STREK-BREDDE 0\n";

    for (const int antall : {200, 2000}) {
        for (const int punkter : {20, 600}) {
            // A fixed seed, restarted for each case, gives the same lines from run to run and
            // makes a case independent of those before it.
            std::mt19937 rng(7);
            // Each point lies at most 3 pixels from the one before in either direction, so the
            // lines are made of short segments.
            std::uniform_real_distribution<double> start(0, W * p), steg(-3 * p, 3 * p);
            std::vector<std::vector<double>> xs(static_cast<size_t>(antall)), ys(static_cast<size_t>(antall));
            std::string sos = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                              "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ -1000 -1000\n...MAX-NØ 2000 2000\n";
            for (int i = 0; i < antall; ++i) {
                // The distribution covers the width; the factor H / W brings y down to the height
                // of the picture.
                double x = start(rng), y = start(rng) * H / W;
                sos += ".KURVE " + std::to_string(i + 1) + ":\n..OBJTYPE Veg\n..NØ\n";
                for (int k = 0; k < punkter; ++k) {
                    x += steg(rng);
                    y += steg(rng);
                    // Both sides must draw the same points, so the rounding to the file's unit of
                    // 0.01 is also applied to the QPainter copy: x = 12.3456 is written as 1235
                    // and kept as 12.35. The file takes north before east.
                    const long e = std::lround(x * 100), n = std::lround(y * 100);
                    xs[static_cast<size_t>(i)].push_back(e / 100.0);
                    ys[static_cast<size_t>(i)].push_back(n / 100.0);
                    sos += std::to_string(n) + " " + std::to_string(e) + "\n";
                }
            }
            sos += ".SLUTT\n";
            const auto fil = mappe / ("data_" + std::to_string(antall) + "_" + std::to_string(punkter) + ".sos");
            std::ofstream(fil) << sos;

            CTirbo t;
            LC_FILADM* pFil = nullptr;
            int16_t status = 0;
            if (!t.LC_OpenSos(fil.u16string(), LC_IDX_BYGG, 0, &pFil, &status)) {
                std::fprintf(stderr, "cannot open %s\n", fil.c_str());
                return 1;
            }
            plat::qt::ImageBuffer bilde(W, H);
            bilde.setDotsPerMeter(3780, 3780);
            plat::qt::Surface dc(bilde);
            cTegneflate flate;
            flate.Opprett(&dc, plat::qt::Rect{0, 0, W, H}, kFlateGittOpplosning, 3780, nullptr);
            flate.SettTransformasjon(0, H * p, W * p, H * p, W * p, 0, 0, 0, 1000, 7, 0);
            // Declared after flate, and so destroyed before it: the destructor still calls the
            // engine obtained from flate.
            cTegneregler regler(&t, nullptr, &flate, flate.HentTegner());
            auto blokk = t.LC_NyUtvalgBlokk();
            t.LC_LesUtvalg(blokk.get(), kom.u16string());
            regler.SettUtvalgBlokk(std::move(blokk));
            if (std::FILE* f = std::fopen(kom.c_str(), "rb")) {
                LesTegneregler(regler, f, kom.u16string());
                std::fclose(f);
            }
            regler.Aktiv.MedKommandofil = true;
            const double tRegler = beste([&] {
                // Group numbers run from 1, matching the numbers written to the file.
                for (int32_t nr = 1; nr <= antall; ++nr) {
                    LC_BGR bgr{pFil, nr};
                    t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                    regler.TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX);
                }
            });

            QImage q(W, H, QImage::Format_RGB32);
            q.fill(Qt::white);
            QPainter painter(&q);
            painter.setRenderHint(QPainter::Antialiasing, false);
            // A pen of width 0 is cosmetic in Qt and stays one pixel wide. Width 1 would be scaled
            // by the transform to nearly 4 pixels.
            painter.setPen(QPen(Qt::black, 0));
            // Scales metres to pixels and turns the y axis, as north grows upwards and device rows
            // grow downwards: north 0 lands on row 768 and north 203.2 on about row 0.
            painter.setTransform(QTransform(1 / p, 0, 0, -1 / p, 0, H));
            // Kept outside the timed code, so repeated runs can reuse the point storage. Copying
            // the coordinates into the polygons still counts in the time.
            std::vector<QPolygonF> linjer(static_cast<size_t>(antall));
            const double tQt = beste([&] {
                for (size_t i = 0; i < linjer.size(); ++i) {
                    QPolygonF& poly = linjer[i];
                    poly.resize(punkter);
                    for (int k = 0; k < punkter; ++k)
                        poly[k] = QPointF(xs[i][static_cast<size_t>(k)], ys[i][static_cast<size_t>(k)]);
                    painter.drawPolyline(poly);
                }
            });
            painter.end();
            // The times are in seconds, hence the factor 1e3. A ratio above 1 means that the draw
            // rules took longer than QPainter.
            std::printf("%5d groups of %4d points: TegnGruppe %8.2f ms, QPainter %8.2f ms, ratio %.2f\n", antall,
                        punkter, tRegler * 1e3, tQt * 1e3, tRegler / tQt);
            t.LC_CloseDatafil(pFil, 0, 0);
        }
    }
    std::filesystem::remove_all(mappe);
    return 0;
}
