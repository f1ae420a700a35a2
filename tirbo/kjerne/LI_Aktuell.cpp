#include "LI_Aktuell.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "UT_Sidefil.h"
#include "UT_Sti.h"

namespace {

std::u16string sti(const std::u16string& katalog, const char16_t* endelse = u"")
{
    return katalog + u"Akt.Idx" + endelse;
}

} // namespace

bool LI_LesTilstandLinje(std::string_view l, const char* navn, UT_FILSTAT* s)
{
    long long storrelse = 0, tid = 0, ctid = 0;
    unsigned long long dev = 0, ino = 0;
    char n[8] = {};
    if (std::sscanf(std::string(l).c_str(), "%7s %lld %lld %llu %llu %lld", n, &storrelse, &tid, &dev, &ino, &ctid) !=
            6 ||
        std::strcmp(n, navn) != 0)
        return false;
    s->storrelse = storrelse;
    s->mtidNs = tid;
    s->dev = dev;
    s->ino = ino;
    s->ctidNs = ctid;
    return true;
}

std::string LI_TilstandLinje(const char* navn, const UT_FILSTAT& s)
{
    char b[128];
    std::snprintf(b, sizeof b, "%s %lld %lld %llu %llu %lld\n", navn, static_cast<long long>(s.storrelse),
                  static_cast<long long>(s.mtidNs), static_cast<unsigned long long>(s.dev),
                  static_cast<unsigned long long>(s.ino), static_cast<long long>(s.ctidNs));
    return b;
}

bool LI_LesAktuell(const std::u16string& katalog, LI_AKTUELL* akt, int egne)
{
    *akt = LI_AKTUELL{};
    const int fd = UT_AapneSidefil(sti(katalog), egne, UT_SIDEFIL::Les, nullptr);
    if (fd < 0)
        return false;
    char b[512];
    const ssize_t n = ::read(fd, b, sizeof b - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    const std::string_view t(b, static_cast<size_t>(n));
    const size_t slutt = t.find('\n');
    if (slutt == std::string_view::npos || !LI_LesTilstandLinje(t.substr(0, slutt), "ZOZO", &akt->zozo))
        return false;
    const std::string_view rest = t.substr(slutt + 1);
    if (!rest.empty() && !LI_LesTilstandLinje(rest.substr(0, rest.find('\n')), "GML", &akt->gml))
        return false;
    return true;
}

bool LI_SkrivAktuell(const std::u16string& katalog, const LI_AKTUELL& akt, int egne)
{
    std::string t = LI_TilstandLinje("ZOZO", akt.zozo);
    if (akt.gml.storrelse >= 0)
        t += LI_TilstandLinje("GML", akt.gml);
    const std::u16string ny = sti(katalog, u".ny");
    const int fd = UT_AapneSidefil(ny, egne, UT_SIDEFIL::Ny, nullptr);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, t.data(), t.size()) == static_cast<ssize_t>(t.size());
    ::close(fd);
    if (!ok || UT_GiSidefilNavn(ny, sti(katalog), egne) != 0) {
        UT_FjernSidefil(ny, egne);
        return false;
    }
    return true;
}

void LI_FjernAktuell(const std::u16string& katalog, int egne)
{
    UT_FjernSidefil(sti(katalog), egne);
}
