#include "LI_Lenker.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Number.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"

namespace {

std::u16string iKatalogen(const std::u16string& katalog)
{
    return katalog + u"Lenker.Idx";
}

// The folder katalog without its trailing separators.
std::u16string utenSkille(std::u16string katalog)
{
    while (katalog.size() > 1 && katalog.back() == u'/')
        katalog.pop_back();
    return katalog;
}

// The record beside the folder is in the folder around it, whose own
// folders are one fewer.
int egneVedSiden(int egne)
{
    return std::max(egne - 1, 0);
}

// The record's own owner and rights: the file's owner, and the writing
// of the file's owner alone.
UT_SIDEFIL_EIER postensEier(const UT_SIDEFIL_EIER& fil)
{
    return UT_SIDEFIL_EIER{fil.eier, fil.gruppe, fil.modus & 0644};
}

// A record no other user than the file's owner could have written.
bool tiltrodd(const UT_SIDEFIL_EIER& post, const UT_SIDEFIL_EIER& fil)
{
    return post.eier == fil.eier && (post.modus & 0022) == 0;
}

bool les(const std::u16string& sti, int egne, LI_LENKER* l, UT_SIDEFIL_EIER* eier)
{
    std::string b;
    if (!UT_LesSidefil(sti, egne, b, 127, eier) || b.back() != '\n')
        return false;
    char navn[8] = {};
    unsigned long long dev = 0, ino = 0, antall = 0;
    long long ctid = 0;
    // The time is missing in a record of one name, and in those of earlier versions.
    const int n = plat::scan(b.c_str(), "%7s %llu %llu %llu %lld", navn, &dev, &ino, &antall, &ctid);
    if (n < 4 || std::strcmp(navn, "LENKER") != 0 || antall == 0)
        return false;
    *l = LI_LENKER{dev, ino, antall, n == 5 && antall > 1 ? static_cast<int64_t>(ctid) : 0};
    return true;
}

std::string tekst(const LI_LENKER& l)
{
    std::string t = plat::format("LENKER %llu %llu %llu", static_cast<unsigned long long>(l.dev),
                                 static_cast<unsigned long long>(l.ino), static_cast<unsigned long long>(l.antall));
    if (l.antall > 1 && l.ctidNs != 0)
        t += plat::format(" %lld", static_cast<long long>(l.ctidNs));
    return t + "\n";
}

// Whether the folder stands as one (not a link in its place).
bool staar(const std::u16string& katalog)
{
    struct stat st {};
    return ::lstat(UT_TilPath(utenSkille(katalog)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::u16string LI_LenkerVedSiden(const std::u16string& katalog)
{
    const std::u16string mappe = utenSkille(katalog);
    const size_t skille = mappe.rfind(u'/');
    const size_t start = skille == std::u16string::npos ? 0 : skille + 1;
    std::u16string navn = mappe.substr(start);
    if (!navn.empty() && navn.front() == u'_')
        navn.erase(0, 1);
    return mappe.substr(0, start) + u"." + navn + u".lenker";
}

LI_LENKER_STED LI_LesLenker(const std::u16string& katalog, uint64_t dev, uint64_t ino, const UT_SIDEFIL_EIER& fil,
                            LI_LENKER* l, int egne)
{
    *l = LI_LENKER{};
    LI_LENKER funnet;
    UT_SIDEFIL_EIER eier;
    const auto gjelder = [&] { return funnet.dev == dev && funnet.ino == ino && tiltrodd(eier, fil); };
    if (les(iKatalogen(katalog), egne, &funnet, &eier) && gjelder()) {
        *l = funnet;
        return LI_LENKER_STED::Katalog;
    }
    if (les(LI_LenkerVedSiden(katalog), egneVedSiden(egne), &funnet, &eier) && gjelder()) {
        *l = funnet;
        return LI_LENKER_STED::Siden;
    }
    return LI_LENKER_STED::Ingen;
}

LI_LENKER_STED LI_SkrivLenker(const std::u16string& katalog, const LI_LENKER& l, const UT_SIDEFIL_EIER& fil, int egne)
{
    const UT_SIDEFIL_EIER eier = postensEier(fil);
    if (staar(katalog)) {
        if (!UT_SkrivSidefil(iKatalogen(katalog), tekst(l), egne, true, &eier))
            return LI_LENKER_STED::Ingen;
        LI_FjernLenkerVedSiden(katalog, egne);
        return LI_LENKER_STED::Katalog;
    }
    return UT_SkrivSidefil(LI_LenkerVedSiden(katalog), tekst(l), egneVedSiden(egne), true, &eier)
               ? LI_LENKER_STED::Siden
               : LI_LENKER_STED::Ingen;
}

void LI_FjernLenkerVedSiden(const std::u16string& katalog, int egne)
{
    (void)UT_FjernSidefil(LI_LenkerVedSiden(katalog), egneVedSiden(egne));
}

void LI_FlyttLenkerUt(const std::u16string& katalog, int egne)
{
    const std::u16string fra = iKatalogen(katalog), til = LI_LenkerVedSiden(katalog);
    const int feil = UT_FlyttSidefil(fra, egne, til, egneVedSiden(egne));
    if (feil == 0 || feil == ENOENT)
        return;
    // Where one rename cannot move it (the folder on a disk of its own), it
    // is written anew beside.
    LI_LENKER l;
    UT_SIDEFIL_EIER eier;
    if (les(fra, egne, &l, &eier))
        (void)UT_SkrivSidefil(til, tekst(l), egneVedSiden(egne), true, &eier);
}
