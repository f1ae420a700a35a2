#include "LI_Aktuell.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "UT_Sti.h"

namespace {

std::string sti(const std::u16string& katalog, const char* endelse = "")
{
    return UT_TilPath(katalog + u"Akt.Idx").string() + endelse;
}

bool lesLinje(std::string_view l, const char* navn, UT_FILSTAT* s)
{
    long long storrelse = 0, tid = 0;
    unsigned long long dev = 0, ino = 0;
    char n[8] = {};
    if (std::sscanf(std::string(l).c_str(), "%7s %lld %lld %llu %llu", n, &storrelse, &tid, &dev, &ino) != 5 ||
        std::strcmp(n, navn) != 0)
        return false;
    s->storrelse = storrelse;
    s->mtidNs = tid;
    s->dev = dev;
    s->ino = ino;
    return true;
}

std::string linje(const char* navn, const UT_FILSTAT& s)
{
    char b[128];
    std::snprintf(b, sizeof b, "%s %lld %lld %llu %llu\n", navn, static_cast<long long>(s.storrelse),
                  static_cast<long long>(s.mtidNs), static_cast<unsigned long long>(s.dev),
                  static_cast<unsigned long long>(s.ino));
    return b;
}

} // namespace

bool LI_LesAktuell(const std::u16string& katalog, LI_AKTUELL* akt)
{
    *akt = LI_AKTUELL{};
    const int fd = ::open(sti(katalog).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char b[512];
    const ssize_t n = ::read(fd, b, sizeof b - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    const std::string_view t(b, static_cast<size_t>(n));
    const size_t slutt = t.find('\n');
    if (slutt == std::string_view::npos || !lesLinje(t.substr(0, slutt), "ZOZO", &akt->zozo))
        return false;
    const std::string_view rest = t.substr(slutt + 1);
    if (!rest.empty() && !lesLinje(rest.substr(0, rest.find('\n')), "GML", &akt->gml))
        return false;
    return true;
}

bool LI_SkrivAktuell(const std::u16string& katalog, const LI_AKTUELL& akt)
{
    std::string t = linje("ZOZO", akt.zozo);
    if (akt.gml.storrelse >= 0)
        t += linje("GML", akt.gml);
    const std::string ny = sti(katalog, ".ny");
    const int fd = ::open(ny.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, t.data(), t.size()) == static_cast<ssize_t>(t.size());
    ::close(fd);
    if (!ok || ::rename(ny.c_str(), sti(katalog).c_str()) != 0) {
        ::unlink(ny.c_str());
        return false;
    }
    return true;
}

void LI_FjernAktuell(const std::u16string& katalog)
{
    ::unlink(sti(katalog).c_str());
}
