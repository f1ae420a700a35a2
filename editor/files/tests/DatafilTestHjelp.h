#pragma once
// Generated ZOZO files for the opening and closing tests.
#include <filesystem>
#include <fstream>
#include <string>

// A ZOZO file of n curves in the coordinate system; every group has
// "..OBJTYPE <objtype>" and five points of a square around its number.
inline std::filesystem::path SkrivTestZozo(const std::filesystem::path& fil, int n, int koordsys = 22,
                                           const std::string& objtype = "Testkurve")
{
    std::ofstream ut(fil, std::ios::binary);
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS " << koordsys
       << "\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 100000 100000\r\n"
          "..ZOZO-VERSJON 4.60\r\n";
    for (int i = 1; i <= n; ++i) {
        const int x = 100 * (i % 900), y = 100 * (i / 900);
        ut << ".KURVE " << i << ":\r\n..OBJTYPE " << objtype << "\r\n..NØ\r\n" << y << ' ' << x << "\r\n" << y << ' '
           << x + 90 << "\r\n" << y + 90 << ' ' << x + 90 << "\r\n" << y + 90 << ' ' << x << "\r\n" << y << ' ' << x
           << "\r\n";
    }
    ut << ".SLUTT\r\n";
    return fil;
}
