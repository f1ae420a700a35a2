// Vector point symbols: built-in symbols, library records and their drawing.
#include "GH_Bds.h"

#include <cmath>
#include <cstring>

#include "GH_Intern.h"
#include "GH_Tegner.h"
#include "Surface.h"
#include "cTegneflate.h"

using plat::qt::Point;
using plat::qt::PointF;

// Builds point symbols and draws them on the engine's surface. A symbol is a flat list of points
// cut into figures, with each figure's run length and style stored at its first point, so readers
// step from one first point to the next. GH_TegnBds gets the record, either composed by
// GH_StandardSymbol or taken from a loaded library, and refreshes the cached matrix that
// TegnSymbolpost then uses to place it. Library records are checked with GH_SymbolErGyldig before
// drawing, because the drawing loops trust the run lengths.
std::unique_ptr<GH_Symbolbibliotek> GH_NyttSymbolbibliotek() { return std::make_unique<GH_Symbolbibliotek>(); }

// This is the 8-byte header plus 256 records of 902 bytes: 8 + 230912 = 230920.
int32_t GH_BdsFilstorrelse() { return 230920; }

int32_t GH_BdsFilkode() { return 678; }

namespace {

struct Figur {
    std::initializer_list<std::pair<int16_t, int16_t>> punkter;
    std::initializer_list<int> lop;
};

} // namespace

// Figures are appended one after another by leggTil, and n counts the points so far. The record is
// reset first, so nothing of its old content survives. The star has the 5 points of the square
// plus 8 of its own, so antall becomes 13, with runs at 0, 5, 7, 9 and 11.
void GH_StandardSymbol(int16_t number, GH_Symbol* symbol) {
    *symbol = GH_Symbol{};
    int16_t n = 0;
    auto leggTil = [&](std::initializer_list<std::pair<int16_t, int16_t>> pts, std::initializer_list<int> runs,
                       uint8_t stil) {
        // Each run length belongs at the index of its figure's first point, so i walks ahead by
        // whole figures while n still stands at the first new point. The runs must add up to the
        // number of points passed in, or the next figure starts at the wrong index.
        int16_t i = n;
        for (int r : runs) {
            symbol->lop[i] = static_cast<uint8_t>(r);
            i = static_cast<int16_t>(i + r);
        }
        for (const auto& [x, y] : pts) {
            symbol->stil[n] = stil;
            symbol->punkt[n][0] = x;
            symbol->punkt[n][1] = y;
            ++n;
        }
    };
    // Every built-in symbol starts with a square that blots out what lies under it.
    leggTil({{-550, -550}, {550, -550}, {550, 550}, {-550, 550}, {-550, -550}}, {5}, 254);
    switch (number) {
    case 0:
        // A circle of radius 500 as 16 chords, one corner per 22.5 degrees (500 * cos 22.5 is
        // about 462). The first point is repeated at the end because outlines are stroked without
        // being closed.
        leggTil({{500, 0}, {462, 191}, {354, 354}, {191, 462}, {0, 500}, {-191, 462}, {-354, 354}, {-462, 191},
                 {-500, 0}, {-462, -191}, {-354, -354}, {-191, -462}, {0, -500}, {191, -462}, {354, -354},
                 {462, -191}, {500, 0}},
                {17}, 255);
        break;
    case 1: leggTil({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}, {-50, -50}}, {5}, 255); break;
    case 2: leggTil({{0, -500}, {0, 500}, {500, 0}, {-500, 0}}, {2, 2}, 255); break;
    case 4: leggTil({{-500, -500}, {500, -500}, {500, 500}, {-500, 500}, {-500, -500}}, {5}, 255); break;
    case 5: leggTil({{-500, -500}, {500, 500}, {500, -500}, {-500, 500}}, {2, 2}, 255); break;
    case 6: leggTil({{0, -500}, {500, 0}, {0, 500}, {-500, 0}, {0, -500}}, {5}, 255); break;
    default:
        leggTil({{0, -500}, {0, 500}, {500, 0}, {-500, 0}, {-500, -500}, {500, 500}, {500, -500}, {-500, 500}},
                {2, 2, 2, 2}, 255);
        break;
    }
    symbol->antall = n;
}

bool GH_SymbolErGyldig(const GH_Symbol& s) {
    if (s.antall < 0 || s.antall > kBdsMaksPunkter)
        return false;
    // Walks from figure to figure by run length. With antall 7, runs of 5 at 0 and 2 at 5 end
    // exactly at 7 and pass, while 3 at 5 would reach 8 and fail. A length of 0 must be refused,
    // since neither this loop nor the drawing loops would move on. An empty record is valid.
    for (int32_t i = 0; i < s.antall;) {
        const int32_t lengde = s.lop[i] & 0x7F;
        if (lengde < 1 || i + lengde > s.antall)
            return false;
        i += lengde;
    }
    return true;
}

// The caller must supply 902 readable bytes. The fields lie at 0 (count), 2 (styles), 152 (runs)
// and 302 (points, 4 bytes each), so the last y is at 302 + 4 * 149 + 2 = 900.
bool GH_LesSymbolpost(const uint8_t* b, GH_Symbol* symbol) {
    // Joins the bytes low first and then reinterprets them as signed: 0x18, 0xFC gives 0xFC18,
    // which is -1000.
    auto les16 = [](const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8))); };
    GH_Symbol s;
    s.antall = les16(b);
    std::memcpy(s.stil, b + 2, kBdsMaksPunkter);
    std::memcpy(s.lop, b + 152, kBdsMaksPunkter);
    for (int32_t i = 0; i < kBdsMaksPunkter; ++i) {
        s.punkt[i][0] = les16(b + 302 + 4 * i);
        s.punkt[i][1] = les16(b + 302 + 4 * i + 2);
    }
    if (!GH_SymbolErGyldig(s))
        return false;
    *symbol = s;
    return true;
}

void GH_Tegner::GH_TegnBds(double x, double y) {
    const double maalestokk = flate_->HentMaalestokkfaktor();
    // The matrix is kept between calls and recomputed when the size, angle or scale factor differs
    // from the values it was made with. A new input to the formula must also join this comparison,
    // or symbols would be drawn with a stale matrix.
    if (!matrise_.gyldig || matrise_.bredde != symbolBredde_ || matrise_.hoyde != symbolHoyde_ ||
        matrise_.vinkel != symbolVinkel_ || matrise_.maalestokk != maalestokk) {
        // At angle 0, width 500 and scale factor 1000, d is 1 and the x factor is 500 * 1 / 100 =
        // 5, so a point with x = 500 (u = 0.5) lands 2.5 terrain units from the reference point.
        const double d = maalestokk / 1000.0;
        const double c = std::cos(symbolVinkel_), s = std::sin(symbolVinkel_);
        matrise_ = {symbolBredde_, symbolHoyde_, symbolVinkel_, maalestokk,
                    symbolBredde_ * d / 100.0 * c, symbolHoyde_ * d / 100.0 * -s,
                    symbolBredde_ * d / 100.0 * s, symbolHoyde_ * d / 100.0 * c, true};
    }
    GH_Symbol symbol;
    if (symbolArt_ == kSymbolInnebygd) {
        GH_StandardSymbol(symbolNr_, &symbol);
    } else {
        const GH_Symbolbibliotek* funnet = nullptr;
        if (bibliotek_) {
            // The first library with the wanted number wins, and empty entries in the list are
            // passed over.
            for (const auto& b : *bibliotek_) {
                if (b && b->nummer == bibliotekNr_) {
                    funnet = b.get();
                    break;
                }
            }
        }
        if (!funnet) {
            Logg("Feil ved tegning av BDS. BibNr %d, SymbolNr %d.\n", bibliotekNr_, symbolNr_);
            return;
        }
        symbol = funnet->symboler[symbolNr_];
        // A record whose runs leave its points is not drawn.
        if (!GH_SymbolErGyldig(symbol))
            return;
    }
    TegnSymbolpost(symbol, x, y);
}

// Expects a record whose runs are valid and a matrise_ already brought up to date by GH_TegnBds.
// The points are converted to device coordinates before the lock is taken.
void GH_Tegner::TegnSymbolpost(const GH_Symbol& s, double x, double y) {
    const int32_t n = s.antall;
    std::vector<PointF> p(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double u = s.punkt[i][0] / 1000.0, v = s.punkt[i][1] / 1000.0;
        Point d;
        flate_->TerrengTilPunkt(u * matrise_.m11 + x + v * matrise_.m12, u * matrise_.m21 + y + v * matrise_.m22,
                                &d);
        p[static_cast<std::size_t>(i)] = {double(d.x), double(d.y)};
    }
    // The line width is a share of the symbol height in 1/10000: height 500 with line width 200
    // gives 10. Negative results become 0 before the unsigned cast, which would otherwise turn
    // them into huge widths.
    GH_LagPenn(0, 0, 0, static_cast<uint32_t>(std::max(0, gh::MulDiv(symbolHoyde_, symbolLinjebredde_, 10000))), 0,
               symbolFarge_, 0, 0, nullptr);
    std::lock_guard lock(Laas());
    if (!dc_)
        return;
    auto lengde = [&](int32_t i) { return s.lop[i] & 0x7F; };
    auto stryk = [&](int32_t fra) {
        const auto del = std::span<const PointF>(p).subspan(static_cast<std::size_t>(fra),
                                                             static_cast<std::size_t>(lengde(fra)));
        dc_->moveTo(del[0]);
        for (std::size_t k = 1; k < del.size(); ++k)
            dc_->lineTo(del[k]);
    };
    // The figure at i and the rings that follow it (bit 7 of their runs).
    auto ringer = [&](int32_t i, auto&& gjor) {
        int32_t j = i;
        // The first figure is visited whatever its own bit 7 says; only the following ones need
        // the bit. With runs 5 at 0 and 0x85 at 5, both are visited and 10 is returned. The test j
        // < n comes first so that no run is read past the last point.
        do {
            gjor(j);
            j += lengde(j);
        } while (j < n && (s.lop[j] & 0x80));
        return j;
    };
    // All rings go into one path that is filled once, so an inner ring can act as a hole. Filled
    // one by one, it would just be painted over the outer ring.
    auto fyll = [&](int32_t i) {
        dc_->beginPath();
        ringer(i, [&](int32_t j) {
            stryk(j);
            dc_->closeFigure();
        });
        dc_->endPath();
        dc_->fillPath();
    };
    for (int32_t i = 0; i < n;) {
        // With one point there is no segment for stryk to draw, so a line from the point to itself
        // is made instead, whatever the style.
        if (lengde(i) == 1) {
            dc_->moveTo(p[static_cast<std::size_t>(i)]);
            dc_->lineTo(p[static_cast<std::size_t>(i)]);
            ++i;
            continue;
        }
        const uint8_t stil = s.stil[i];
        int32_t neste = i;
        if (stil == 255) {
            neste = ringer(i, stryk);
        } else if (stil == 254) {
            // The background figure is painted only in opaque mode. In either mode the empty
            // visitor below still runs, because its return value is what carries the loop past the
            // figure and its rings.
            if (dc_->bkMode() == plat::qt::BkMode::Opaque) {
                VelgPenselInn(plat::qt::Brush::solid(dc_->bkColor()));
                fyll(i);
            }
            neste = ringer(i, [](int32_t) {});
        } else {
            VelgPenselInn(plat::qt::Brush::solid(symbolFarge_));
            // Bit 2 of symbolFyll_ fills and bit 1 outlines, so 3 does both and 0 draws nothing.
            // Filling comes first, which leaves the outline on top.
            if (symbolFyll_ & 2)
                fyll(i);
            neste = (symbolFyll_ & 1) ? ringer(i, stryk) : ringer(i, [](int32_t) {});
        }
        i = neste;
    }
}
