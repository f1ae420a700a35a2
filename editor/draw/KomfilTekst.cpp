#include "KomfilTekst.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "Utf.h"

namespace {

std::u16string komfilFeiltekst(std::u16string_view hva, std::u16string_view sti, int feilnr)
{
    std::u16string t(hva);
    t += u" ";
    t += sti;
    t += u": ";
    t += plat::fromUtf8(std::strerror(feilnr));
    return t;
}

void komfilSettFeil(std::u16string* feil, std::u16string tekst)
{
    if (feil)
        *feil = std::move(tekst);
}

} // namespace

bool KF_LesLinjer(std::u16string_view sti, std::vector<std::u16string>& linjer, std::u16string* feil,
                  KF_Tekstform* form)
{
    linjer.clear();
    std::ifstream inn(UT_TilPath(sti), std::ios::binary);
    if (!inn) {
        komfilSettFeil(feil, komfilFeiltekst(u"Kan ikke lese", sti, errno ? errno : ENOENT));
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    if (inn.bad()) {
        komfilSettFeil(feil, komfilFeiltekst(u"Lesefeil i", sti, EIO));
        return false;
    }
    size_t i = data.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (form) {
        form->bom = i == 3;
        const size_t slutt = data.find_first_of("\r\n", i);
        form->linjeslutt = slutt == std::string::npos || data.compare(slutt, 2, "\r\n") == 0 ? "\r\n"
                           : data[slutt] == '\n'                                             ? "\n"
                                                                                             : "\r";
    }
    while (i < data.size()) {
        size_t j = i;
        while (j < data.size() && data[j] != '\r' && data[j] != '\n')
            ++j;
        linjer.push_back(UT_DekodLinje(std::string_view(data).substr(i, j - i)));
        if (j < data.size() && data[j] == '\r' && j + 1 < data.size() && data[j + 1] == '\n')
            ++j;
        i = j + 1;
    }
    return true;
}

std::string KF_TilUtf8(const std::vector<std::u16string>& linjer, const KF_Tekstform& form)
{
    std::string ut = form.bom ? "\xEF\xBB\xBF" : "";
    for (const auto& l : linjer) {
        ut += plat::toUtf8(l);
        ut += form.linjeslutt;
    }
    return ut;
}

std::string KF_TilUtf8(const std::vector<std::u16string>& linjer, bool bom)
{
    return KF_TilUtf8(linjer, KF_Tekstform{bom, "\r\n"});
}

bool KF_LagreAtomisk(std::u16string_view sti, std::string_view innhold, std::u16string* feil)
{
    const std::filesystem::path maal = UT_TilPath(sti);
    std::filesystem::path mappe = maal.parent_path();
    if (mappe.empty())
        mappe = ".";
    std::string mal = (mappe / ("." + maal.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(mal.data());
    if (fd < 0) {
        komfilSettFeil(feil, komfilFeiltekst(u"Kan ikke lage en ny fil i mappa til", sti, errno));
        return false;
    }
    const auto avbryt = [&](std::u16string_view hva, int feilnr) {
        ::close(fd);
        ::unlink(mal.c_str());
        komfilSettFeil(feil, komfilFeiltekst(hva, sti, feilnr));
        return false;
    };
    // The new file gets the old one's permissions (mkstemp makes it 0600).
    struct stat st {};
    const mode_t modus = ::stat(maal.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~[] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }());
    if (::fchmod(fd, modus) != 0)
        return avbryt(u"Kan ikke sette rettighetene for", errno);
    size_t skrevet = 0;
    while (skrevet < innhold.size()) {
        const ssize_t n = ::write(fd, innhold.data() + skrevet, innhold.size() - skrevet);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return avbryt(u"Kan ikke skrive", n < 0 ? errno : ENOSPC);
        skrevet += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0)
        return avbryt(u"Kan ikke skrive", errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(mal.c_str());
        komfilSettFeil(feil, komfilFeiltekst(u"Kan ikke skrive", sti, e));
        return false;
    }
    if (::rename(mal.c_str(), maal.c_str()) != 0) {
        const int e = errno;
        ::unlink(mal.c_str());
        komfilSettFeil(feil, komfilFeiltekst(u"Kan ikke erstatte", sti, e));
        return false;
    }
    // The rename itself lasts once the folder is on disk.
    const int dfd = ::open(mappe.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool KF_KopierFil(std::u16string_view fra, std::u16string_view til, std::u16string* feil)
{
    std::ifstream inn(UT_TilPath(fra), std::ios::binary);
    if (!inn) {
        komfilSettFeil(feil, komfilFeiltekst(u"Kan ikke lese", fra, errno ? errno : ENOENT));
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    if (inn.bad()) {
        komfilSettFeil(feil, komfilFeiltekst(u"Lesefeil i", fra, EIO));
        return false;
    }
    return KF_LagreAtomisk(til, data, feil);
}
