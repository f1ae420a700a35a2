#include "LC_Endringsmerke.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "LI_Aktuell.h"
#include "UT_Avtrykk.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Journal.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"

namespace {

constexpr std::string_view MAGI = "ENDRET3";

// The work file's state, of one length, on the line after the first: a
// change writes it in place, within the file's first sector.
constexpr int64_t ARBEID_POS = static_cast<int64_t>(MAGI.size()) + 1;
std::string arbeidLinje(const UT_FILSTAT& s)
{
    char b[160];
    std::snprintf(b, sizeof b, "ARBEID %020lld %020lld %020llu %020llu %020lld\n", static_cast<long long>(s.storrelse),
                  static_cast<long long>(s.mtidNs), static_cast<unsigned long long>(s.dev),
                  static_cast<unsigned long long>(s.ino), static_cast<long long>(s.ctidNs));
    return b;
}

// The fields of the work file's head line.
struct Kilde {
    unsigned long long sti = 0;
    UT_FILSTAT dokument;
    unsigned long long dev = 0, ino = 0;
    long long fodt = 0;
};

bool tolkKilde(const std::string& verdi, Kilde* k)
{
    long long st = 0, mt = 0, ct = 0;
    unsigned long long dev = 0, ino = 0;
    int brukt = 0;
    if (std::sscanf(verdi.c_str(), "%16llx %lld %lld %llu %llu %lld %llu %llu %lld%n", &k->sti, &st, &mt, &dev, &ino,
                    &ct, &k->dev, &k->ino, &k->fodt, &brukt) != 9 ||
        static_cast<size_t>(brukt) != verdi.size())
        return false;
    k->dokument = UT_FILSTAT{st, mt, dev, ino, ct};
    return true;
}

uint64_t stiAvtrykk(std::u16string_view sti)
{
    UT_Avtrykk a;
    a.Legg(UT_TilPath(std::u16string(sti)).native());
    return a.Verdi();
}

// The fields of a line after its name, each a whole number.
template <class... T>
bool felt(std::string_view linje, std::string_view navn, T&... v)
{
    if (linje.substr(0, navn.size()) != navn || linje.size() <= navn.size() || linje[navn.size()] != ' ')
        return false;
    const char* p = linje.data() + navn.size();
    const char* slutt = linje.data() + linje.size();
    bool ok = true;
    const auto ett = [&](auto& x) {
        if (!ok || p >= slutt || *p != ' ') {
            ok = false;
            return;
        }
        const auto r = std::from_chars(p + 1, slutt, x);
        ok = r.ec == std::errc() && r.ptr != p + 1;
        p = r.ptr;
    };
    (ett(v), ...);
    return ok && p == slutt;
}

} // namespace

std::u16string LC_GmlKilde(std::u16string_view dokument, const UT_FILSTAT& lest, const std::u16string& arbeid)
{
    UT_FILSTAT a;
    UT_LesFilstat(arbeid.c_str(), &a);
    char b[256];
    std::snprintf(b, sizeof b, "%016llx %020lld %020lld %020llu %020llu %020lld %020llu %020llu %020lld",
                  static_cast<unsigned long long>(stiAvtrykk(dokument)), static_cast<long long>(lest.storrelse),
                  static_cast<long long>(lest.mtidNs), static_cast<unsigned long long>(lest.dev),
                  static_cast<unsigned long long>(lest.ino), static_cast<long long>(lest.ctidNs),
                  static_cast<unsigned long long>(a.dev), static_cast<unsigned long long>(a.ino),
                  static_cast<long long>(LC_Fodselstid(arbeid)));
    return std::u16string(b, b + std::strlen(b));
}

std::string LC_LesGmlKilde(const std::u16string& zozo)
{
    const int fd = UT_AapneSidefil(zozo, 1, UT_SIDEFIL::Les, nullptr);
    if (fd < 0)
        return {};
    // The head only: it ends where the next group begins.
    std::string t;
    const std::string navn = UT_TilPath(std::u16string(LC_GML_KILDE)).native() + " ";
    char b[1 << 14];
    size_t p = 0;
    bool forste = true;
    std::string funnet;
    for (ssize_t n; t.size() < (1u << 20) && (n = ::pread(fd, b, sizeof b, static_cast<off_t>(t.size()))) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        t.append(b, static_cast<size_t>(n));
        for (size_t e; (e = t.find('\n', p)) != std::string::npos; p = e + 1) {
            std::string_view l(t.data() + p, e - p);
            if (l.ends_with('\r'))
                l.remove_suffix(1);
            if (forste && l.starts_with("\xEF\xBB\xBF"))
                l.remove_prefix(3);
            if (!forste && l.starts_with('.') && !l.starts_with("..")) {
                ::close(fd);
                return funnet;
            }
            forste = false;
            if (l.starts_with(navn))
                funnet = std::string(l.substr(navn.size()));
        }
    }
    ::close(fd);
    return funnet;
}

bool LC_ErGmlKilde(const std::string& verdi, const std::u16string& zozo, const std::u16string& dokument)
{
    Kilde k;
    UT_FILSTAT a;
    if (verdi.empty() || !tolkKilde(verdi, &k) || !UT_LesFilstat(zozo.c_str(), &a))
        return false;
    const int64_t fodt = LC_Fodselstid(zozo);
    return k.sti == stiAvtrykk(dokument) && k.dev == a.dev && k.ino == a.ino &&
           (fodt == 0 || k.fodt == 0 || k.fodt == fodt);
}

std::u16string LC_GmlDokumentFil(std::u16string_view dokument)
{
    const std::filesystem::path p = UT_TilPath(std::u16string(dokument));
    std::error_code ec;
    if (!std::filesystem::is_symlink(p, ec))
        return std::u16string(dokument);
    // A link that leads nowhere is replaced as a name of its own.
    const std::filesystem::path fil = std::filesystem::canonical(p, ec);
    return ec ? std::u16string(dokument) : UT_FraPath(fil);
}

namespace {

// "<name><tillegg>.<ext>" beside the file a link at the document leads to.
std::u16string gmlSidefil(std::u16string_view dokument, const char* tillegg)
{
    const std::filesystem::path p = UT_TilPath(LC_GmlDokumentFil(dokument));
    return UT_FraPath(p.parent_path() / (p.stem().string() + tillegg + p.extension().string()));
}

} // namespace

std::u16string LC_GmlKopiSti(std::u16string_view dokument)
{
    return gmlSidefil(dokument, "_cpy");
}

std::u16string LC_GmlNyVersjonSti(std::u16string_view dokument)
{
    return gmlSidefil(dokument, "_tmp");
}

void LC_FjernAvbruttNyVersjon(std::u16string_view dokument, const LC_ENDRINGSMERKE& merke)
{
    const std::filesystem::path sti = UT_TilPath(LC_GmlNyVersjonSti(dokument));
    const int fd = ::open(sti.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    UT_FILSTAT naa;
    const bool vaar = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && UT_LesFilstat(fd, &naa) &&
                      ((merke.skrevet.storrelse >= 0 && naa.dev == merke.skrevet.dev && naa.ino == merke.skrevet.ino) ||
                       (merke.dokument.storrelse >= 0 && UT_SammeFil(merke.dokument, naa)));
    ::close(fd);
    // Only the file looked at: another put at the name meanwhile stays.
    if (vaar)
        UT_FjernHvisNavnetEr(sti, st.st_dev, st.st_ino);
}

std::u16string LC_EndringsmerkeSti(std::u16string_view zozo)
{
    return std::u16string(zozo) + u".endret";
}

int64_t LC_Fodselstid(const std::u16string& sti)
{
    struct statx s {};
    if (::statx(AT_FDCWD, UT_TilPath(sti).c_str(), 0, STATX_BTIME, &s) != 0 || !(s.stx_mask & STATX_BTIME))
        return 0;
    return static_cast<int64_t>(s.stx_btime.tv_sec) * 1000000000 + s.stx_btime.tv_nsec;
}

std::vector<std::u16string> LC_GmlSidefiler(std::u16string_view zozo)
{
    // The work file is the work folder, the document's name and ".sos".
    std::u16string navn(zozo.substr(0, zozo.size() >= 4 ? zozo.size() - 4 : 0));
    return {navn + u".fml", navn + u".idx", navn + u".gid", navn + u".kld"};
}

bool LC_SammeTilstand(const UT_FILSTAT& a, const UT_FILSTAT& b)
{
    return a.storrelse >= 0 && UT_UendretFil(a, b);
}

bool LC_SomMerket(const UT_FILSTAT& merket, const std::u16string& sti, UT_FILSTAT* naa)
{
    struct stat st {};
    *naa = UT_FILSTAT{};
    const int fd = ::open(UT_TilPath(sti).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool lest = fd >= 0 && ::fstat(fd, &st) == 0 && UT_LesFilstat(fd, naa);
    if (fd >= 0)
        ::close(fd);
    return lest && (LC_SammeTilstand(merket, *naa) ||
                    (merket.storrelse >= 0 && S_ISREG(st.st_mode) && st.st_nlink > 1 && UT_SammeFil(merket, *naa)));
}

bool LC_LesEndringsmerke(const std::u16string& zozo, LC_ENDRINGSMERKE* m)
{
    *m = LC_ENDRINGSMERKE{};
    const int fd = UT_AapneSidefil(LC_EndringsmerkeSti(zozo), 1, UT_SIDEFIL::Les, nullptr);
    if (fd < 0)
        return false;
    std::string t;
    char b[1 << 14];
    for (ssize_t n; (n = ::read(fd, b, sizeof b)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return false;
        }
        t.append(b, static_cast<size_t>(n));
    }
    ::close(fd);
    if (t.empty() || t.back() != '\n')
        return false;
    size_t linjeNr = 0;
    bool ferdig = false;
    for (size_t p = 0; p < t.size();) {
        const size_t e = t.find('\n', p);
        const std::string_view l(t.data() + p, e - p);
        p = e + 1;
        if (ferdig)
            return false;
        switch (linjeNr++) {
        case 0:
            if (l != MAGI)
                return false;
            continue;
        case 1:
            if (!LI_LesTilstandLinje(l, "ARBEID", &m->arbeid))
                return false;
            continue;
        case 2:
            if (!LI_LesTilstandLinje(l, "GML", &m->dokument))
                return false;
            continue;
        case 3:
            if (!LI_LesTilstandLinje(l, "KART", &m->kart))
                return false;
            continue;
        case 4:
            if (!felt(l, "FODT", m->arbeidFodt))
                return false;
            continue;
        case 5:
            if (!l.starts_with("KILDE "))
                return false;
            m->kilde = l.substr(6) == "-" ? std::string() : std::string(l.substr(6));
            continue;
        case 6:
            if (!LI_LesTilstandLinje(l, "SKREVET", &m->skrevet))
                return false;
            continue;
        default:
            break;
        }
        LC_SNR_REKKE r;
        size_t antall = 0;
        if (felt(l, "R", r.nr, r.snr, r.antall) && r.antall > 0 && r.nr >= 0 && r.snr >= 0 &&
            (m->snr.empty() || r.snr >= m->snr.back().snr + m->snr.back().antall))
            m->snr.push_back(r);
        else if (felt(l, "SLUTT", antall) && antall == m->snr.size())
            ferdig = true;
        else
            return false;
    }
    return ferdig;
}

int LC_SkrivEndringsmerke(const std::u16string& zozo, const LC_ENDRINGSMERKE& m)
{
    std::string t(MAGI);
    t += '\n';
    t += arbeidLinje(m.arbeid);
    t += LI_TilstandLinje("GML", m.dokument);
    t += LI_TilstandLinje("KART", m.kart);
    char b[96];
    std::snprintf(b, sizeof b, "FODT %lld\n", static_cast<long long>(m.arbeidFodt));
    t += b;
    t += "KILDE " + (m.kilde.empty() ? std::string("-") : m.kilde) + "\n";
    t += LI_TilstandLinje("SKREVET", m.skrevet);
    for (const LC_SNR_REKKE& r : m.snr) {
        std::snprintf(b, sizeof b, "R %d %d %d\n", static_cast<int>(r.nr), static_cast<int>(r.snr),
                      static_cast<int>(r.antall));
        t += b;
    }
    std::snprintf(b, sizeof b, "SLUTT %zu\n", m.snr.size());
    t += b;
    const std::u16string sti = LC_EndringsmerkeSti(zozo), ny = sti + u".ny";
    int feil = 0;
    const int fd = UT_AapneSidefil(ny, 1, UT_SIDEFIL::Ny, &feil);
    if (fd < 0)
        return feil;
    int e = UT_SkrivSteg(fd, t.data(), t.size(), 0);
    if (e == 0)
        e = UT_SynkSteg(fd);
    if (::close(fd) != 0 && e == 0)
        e = errno;
    if (e == 0)
        e = UT_GiSidefilNavn(ny, sti, 1);
    if (e != 0) {
        UT_FjernSidefil(ny, 1);
        return e;
    }
    return UT_SynkMappeSteg(UT_TilPath(sti).parent_path());
}

int LC_MerkArbeidsfil(const std::u16string& zozo, const UT_FILSTAT& arbeid)
{
    int feil = 0;
    const int fd = UT_AapneSidefil(LC_EndringsmerkeSti(zozo), 1, UT_SIDEFIL::Skriv, &feil);
    if (fd < 0)
        return feil;
    // Only into a mark of this form, at the line's own place.
    char magi[ARBEID_POS];
    const std::string linje = arbeidLinje(arbeid);
    int e = ::pread(fd, magi, sizeof magi, 0) == static_cast<ssize_t>(sizeof magi) &&
                    std::string_view(magi, MAGI.size()) == MAGI && magi[MAGI.size()] == '\n'
                ? 0
                : EINVAL;
    // Not flushed apart: a process killed finds it in the page cache, and a
    // machine that goes down before the disk has it finds a state the work
    // file no longer has, which sets the work file aside with its changes.
    if (e == 0)
        e = UT_SkrivSteg(fd, linje.data(), linje.size(), ARBEID_POS);
    if (::close(fd) != 0 && e == 0)
        e = errno;
    return e;
}

void LC_FjernEndringsmerke(const std::u16string& zozo)
{
    UT_FjernSidefil(LC_EndringsmerkeSti(zozo), 1);
}

bool LC_HarEndringer(const std::u16string& zozo)
{
    // A mark that is not whole counts too: it was not written by the base,
    // and nothing tells that the work file beside it holds no changes.
    return UT_FinnesStreng(LC_EndringsmerkeSti(zozo)) && UT_FinnesStreng(zozo);
}

LC_ENDRINGER LC_Endringer(const std::u16string& zozo, const std::u16string& dokumentSti, const UT_FILSTAT& dokument,
                          LC_ENDRINGSMERKE* merke, std::u16string* hvorfor)
{
    hvorfor->clear();
    if (!LC_HarEndringer(zozo))
        return LC_ENDRINGER::Ingen;
    UT_FILSTAT arbeid;
    UT_LesFilstat(zozo.c_str(), &arbeid);
    if (!LC_LesEndringsmerke(zozo, merke)) {
        *hvorfor = UT_Fmt(u"merket av endringene i arbeidsfilen %s kan ikke leses", zozo);
        return LC_ENDRINGER::Fremmede;
    }
    const int64_t fodt = LC_Fodselstid(zozo);
    const auto fremmed = [&] {
        *hvorfor = UT_Fmt(u"arbeidsfilen %s er ikke den merket av endringene ble skrevet for", zozo);
        return LC_ENDRINGER::Fremmede;
    };
    if (merke->arbeid.dev != arbeid.dev || merke->arbeid.ino != arbeid.ino ||
        (fodt != 0 && merke->arbeidFodt != 0 && fodt != merke->arbeidFodt))
        return fremmed();
    // Its own text names this document and this file, as the mark does: a
    // copy of another document's work file over this one keeps this one's
    // inode and birth time, not its text.
    const std::string kilde = LC_LesGmlKilde(zozo);
    if (kilde != merke->kilde || !LC_ErGmlKilde(kilde, zozo, dokumentSti))
        return fremmed();
    // Its state is the one its last change left; a journal of a write that
    // a crash cut short gives the text back as it was before that write.
    UT_FILSTAT somNaa;
    if (!LC_SomMerket(merke->arbeid, zozo, &somNaa) && !UT_FinnesStreng(UT_JournalSti(zozo))) {
        *hvorfor = UT_Fmt(u"arbeidsfilen %s er endret eller byttet ut etter den siste endringen", zozo);
        return LC_ENDRINGER::Fremmede;
    }
    // The write-back put its file in the document's place; the close did not
    // get to say so.
    if (merke->skrevet.storrelse >= 0 && UT_SammeFil(merke->skrevet, dokument))
        return LC_ENDRINGER::Skrevet;
    if (!LC_SammeTilstand(merke->dokument, dokument)) {
        // Only the base's own backup link moved the status change time: a
        // write-back cut short (or refused) between that link and its rename.
        struct stat kopi {};
        const bool egenKopi = UT_SammeFil(merke->dokument, dokument) &&
                              ::lstat(UT_TilPath(LC_GmlKopiSti(dokumentSti)).c_str(), &kopi) == 0 &&
                              S_ISREG(kopi.st_mode) && kopi.st_dev == dokument.dev && kopi.st_ino == dokument.ino;
        if (!egenKopi) {
            *hvorfor =
                u"dokumentet er endret, erstattet eller flyttet av et annet program etter at endringene ble gjort";
            // A file made anew at its name after the mark was written (rm
            // and cp -p back may give it the inode number it had) is another.
            const int64_t dokFodt = LC_Fodselstid(dokumentSti), merkeFodt = LC_Fodselstid(LC_EndringsmerkeSti(zozo));
            const bool sammeFil = merke->dokument.storrelse >= 0 && merke->dokument.dev == dokument.dev &&
                                  merke->dokument.ino == dokument.ino &&
                                  merke->dokument.storrelse == dokument.storrelse &&
                                  (dokFodt == 0 || merkeFodt == 0 || dokFodt <= merkeFodt);
            return sammeFil ? LC_ENDRINGER::Status : LC_ENDRINGER::Fremmede;
        }
    }
    return LC_ENDRINGER::Egne;
}

void LC_LukkEndringsmerke(const std::u16string& zozo, const UT_FILSTAT& dokument, const UT_FILSTAT& kjent)
{
    LC_ENDRINGSMERKE m;
    UT_FILSTAT naa;
    if (!LC_LesEndringsmerke(zozo, &m) || !LC_SammeTilstand(m.dokument, dokument) ||
        !UT_LesFilstat(zozo.c_str(), &naa) || naa.dev != m.arbeid.dev || naa.ino != m.arbeid.ino)
        return;
    const UT_FILSTAT& tilstand = kjent.storrelse >= 0 && !UT_SammeFil(naa, kjent) ? kjent : naa;
    if (m.arbeid != tilstand)
        (void)LC_MerkArbeidsfil(zozo, tilstand);
}

namespace {

// Copies the file to a name that nothing stands at (a work folder on
// another disk than the document's): 0 or the error number.
int kopierTilNy(const std::filesystem::path& fra, const std::filesystem::path& til)
{
    const int inn = ::open(fra.c_str(), O_RDONLY | O_CLOEXEC);
    if (inn < 0)
        return errno;
    const int ut = ::open(til.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (ut < 0) {
        const int e = errno;
        ::close(inn);
        return e;
    }
    errno = 0;
    int e = UT_KopierInnhold(inn, ut) ? 0 : (errno ? errno : EIO);
    if (e == 0)
        e = UT_SynkSteg(ut);
    ::close(inn);
    if (::close(ut) != 0 && e == 0)
        e = errno;
    if (e != 0)
        ::unlink(til.c_str());
    return e;
}

// Whether the file at til is the work file set aside already: the same
// file (a link), or a copy of its bytes (a work folder on another disk).
bool sattTilSide(const std::filesystem::path& fra, const std::filesystem::path& til)
{
    struct stat a {}, b {};
    if (::stat(fra.c_str(), &a) != 0 || ::lstat(til.c_str(), &b) != 0 || !S_ISREG(b.st_mode))
        return false;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return true;
    if (a.st_size != b.st_size)
        return false;
    const int x = ::open(fra.c_str(), O_RDONLY | O_CLOEXEC);
    const int y = ::open(til.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool lik = x >= 0 && y >= 0;
    std::vector<char> bx(1 << 16), by(1 << 16);
    for (off_t pos = 0; lik;) {
        const ssize_t n = ::pread(x, bx.data(), bx.size(), pos);
        if (n <= 0) {
            lik = n == 0;
            break;
        }
        lik = ::pread(y, by.data(), by.size(), pos) == n &&
              std::memcmp(bx.data(), by.data(), static_cast<size_t>(n)) == 0;
        pos += n;
    }
    if (x >= 0)
        ::close(x);
    if (y >= 0)
        ::close(y);
    return lik;
}

} // namespace

std::u16string LC_LeggArbeidsfilTilSide(const std::u16string& zozo, const std::u16string& dokument, int* feil)
{
    *feil = 0;
    {
        std::u16string hva;
        int f = 0;
        const int r = UT_SpillAvJournal(zozo, &hva, &f, 1);
        if (r < 0) {
            *feil = f ? f : EIO;
            return {};
        }
    }
    const std::filesystem::path fra = UT_TilPath(zozo), dok = UT_TilPath(dokument);
    const std::filesystem::path mappe = dok.parent_path();
    const std::string stamme = dok.stem().string();
    for (int n = 1; n <= 999; ++n) {
        const std::filesystem::path til =
            mappe / (stamme + ".endringer" + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".sos");
        // One cut short before its mark went is this one, done once more.
        int e = sattTilSide(fra, til) ? 0 : ::link(fra.c_str(), til.c_str()) == 0 ? 0 : errno;
        if (e == EXDEV || e == EPERM || e == EMLINK) {
            // A copy takes its name whole, or not at all.
            const std::filesystem::path ny = til.string() + ".ny";
            ::unlink(ny.c_str());
            e = kopierTilNy(fra, ny);
            if (e == 0)
                e = UT_GiSidefilNavn(UT_FraPath(ny), UT_FraPath(til), 0, false);
            if (e != 0)
                ::unlink(ny.c_str());
        }
        if (e == EEXIST)
            continue;
        if (e != 0) {
            *feil = e;
            return {};
        }
        // Out of the work folder, the document's text is read by no one the
        // folder kept out.
        if (struct stat m {}, f {}; ::stat(fra.parent_path().c_str(), &m) == 0 && ::lstat(til.c_str(), &f) == 0 &&
                                    S_ISREG(f.st_mode)) {
            const mode_t stengt = UT_StengtEtter(m.st_mode, 0066);
            if ((f.st_mode & stengt) != 0)
                (void)::chmod(til.c_str(), f.st_mode & 07777 & ~stengt);
        }
        if (const int s = UT_SynkMappeSteg(mappe)) {
            ::unlink(til.c_str());
            *feil = s;
            return {};
        }
        LC_FjernEndringsmerke(zozo);
        return UT_FraPath(til);
    }
    *feil = EEXIST;
    return {};
}

std::vector<LC_SNR_REKKE> LC_SnrRekker(const std::vector<int32_t>& nrAvSnr)
{
    std::vector<LC_SNR_REKKE> r;
    for (size_t snr = 0; snr < nrAvSnr.size(); ++snr) {
        const int32_t nr = nrAvSnr[snr];
        if (nr < 0)
            continue;
        if (!r.empty() && r.back().snr + r.back().antall == static_cast<int32_t>(snr) &&
            r.back().nr + r.back().antall == nr) {
            ++r.back().antall;
            continue;
        }
        r.push_back(LC_SNR_REKKE{nr, static_cast<int32_t>(snr), 1});
    }
    return r;
}

std::vector<int32_t> LC_NrAvSnr(const std::vector<LC_SNR_REKKE>& rekker)
{
    std::vector<int32_t> nr;
    for (const LC_SNR_REKKE& r : rekker) {
        nr.resize(static_cast<size_t>(r.snr), -1);
        for (int32_t i = 0; i < r.antall; ++i)
            nr.push_back(r.nr + i);
    }
    return nr;
}
