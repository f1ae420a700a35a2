// Polylines drawn through the engine (terrain coordinates, view
// transformation, runs through the point buffer, the device layer) against
// the same polylines drawn straight with QPainter and a QTransform, on the
// same kind of picture in the same run. Prints the time of each and the ratio.
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "GH_Tegner.h"
#include "ImageBuffer.h"
#include "Number.h"
#include "Surface.h"
#include "cTegneflate.h"
#include "BesteTid.h"

int main(int argc, char** argv) {
    // The last argument 0 keeps a platform already set in the environment. The variable has to be
    // in place before QGuiApplication reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    plat::useCNumbers();
    constexpr int W = 1024, H = 768;
    // The view: 1:1000 at 3780 px/m over terrain (6600000 north, 500000 east).
    constexpr double x0 = 500000, y0 = 6600000, skala = 1000;
    // Terrain units per pixel: 1000 / 3780 = 0.2646, so 1024 pixels span about 270.9 units.
    const double p = skala / 3780.0;

    for (const int antall : {200, 2000}) {
        for (const int punkter : {20, 600}) {
            // The fixed seed gives the same lines in every run, and both ways of drawing use the
            // same xs and ys.
            std::mt19937 rng(7);
            std::uniform_real_distribution<double> start(0, W * p), steg(-3 * p, 3 * p);
            std::vector<std::vector<double>> xs(antall), ys(antall);
            for (int i = 0; i < antall; ++i) {
                // H / W brings the start drawn for the width down to the height, so lines begin
                // inside the view; steps of up to three pixels may carry them out of it.
                double x = x0 + start(rng), y = y0 + start(rng) * H / W;
                for (int k = 0; k < punkter; ++k) {
                    xs[i].push_back(x += steg(rng));
                    ys[i].push_back(y += steg(rng));
                }
            }

            plat::qt::ImageBuffer bilde(W, H);
            bilde.setDotsPerMeter(3780, 3780);
            plat::qt::Surface dc(bilde);
            cTegneflate flate;
            flate.Opprett(&dc, plat::qt::Rect{0, 0, W, H}, kFlateGittOpplosning, 3780, nullptr);
            // The given scale makes the surface's pixel size equal p, and alignment 7 without fill
            // keeps the upper-left corner at pixel (0, 0).
            flate.SettTransformasjon(x0, y0 + H * p, x0 + W * p, y0 + H * p, x0 + W * p, y0, x0, y0, skala, 7, 0);
            GH_Tegner& g = *flate.HentTegner();
            g.GH_LagPenn(0, 0, 0, 0, 0, 0x000000, 0, 0, nullptr);
            const double tGh = beste([&] {
                for (int i = 0; i < antall; ++i)
                    g.GH_TegnLinjer(punkter, xs[i].data(), ys[i].data());
            });

            QImage q(W, H, QImage::Format_RGB32);
            q.fill(Qt::white);
            QPainter painter(&q);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(Qt::black, 0));
            // The same view as a matrix: x0 goes to 0, the top edge y0 + H * p to 0 and y0 to 768,
            // the negative factor putting north up.
            painter.setTransform(QTransform(1 / p, 0, 0, -1 / p, -x0 / p, (y0 + H * p) / p));
            std::vector<QPolygonF> linjer(antall);
            // Filling the polygon is part of the time measured; linjer keeps its storage between
            // runs, so later runs can reuse it.
            const double tQt = beste([&] {
                for (int i = 0; i < antall; ++i) {
                    QPolygonF& poly = linjer[static_cast<std::size_t>(i)];
                    poly.resize(punkter);
                    for (int k = 0; k < punkter; ++k)
                        poly[k] = QPointF(xs[i][k], ys[i][k]);
                    painter.drawPolyline(poly);
                }
            });
            painter.end();
            std::printf("%5d lines of %4d points: GH %8.2f ms, QPainter %8.2f ms, ratio GH/QPainter %.2f\n", antall,
                        punkter, tGh * 1e3, tQt * 1e3, tGh / tQt);
        }
    }
    return 0;
}
