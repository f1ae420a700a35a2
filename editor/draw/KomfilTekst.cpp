/*
 * Reads command files into UTF-16 lines and turns lines back into UTF-8 bytes for saving. Reading
 * can also record the byte-order mark and line end in a form, which the caller hands back when
 * encoding so that the file keeps its shape. Saving and copying both end in the same write, flush
 * and commit sequence. Failures return false with a reason that names the path.
 */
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

#include "DurableFile.h"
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

// Callers may pass null for the reason; the text is then dropped.
void komfilSettFeil(std::u16string* feil, std::u16string tekst)
{
    if (feil)
        *feil = std::move(tekst);
}

} // namespace

// Old content of the list is cleared even when reading fails, while the form is filled in only
// after a successful read.
bool KF_LesLinjer(std::u16string_view sti, std::vector<std::u16string>& linjer, std::u16string* feil,
                  KF_Tekstform* form)
{
    linjer.clear();
    std::ifstream inn(UT_TilPath(sti), std::ios::binary);
    if (!inn) {
        // The stream need not set errno, so zero falls back to ENOENT.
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
        // The first line end decides for the whole file; with none found, CR LF is used.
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
        // CR LF counts as one end, otherwise a blank line would appear between lines. "a\r\nb\r\n"
        // gives two lines, with no empty one last.
        if (j < data.size() && data[j] == '\r' && j + 1 < data.size() && data[j + 1] == '\n')
            ++j;
        i = j + 1;
    }
    return true;
}

// The last line gets a line end too, even if the file read had none there.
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
    // The new file keeps the old one's permissions.
    plat::DurableFile fil;
    std::error_code ec;
    if (!fil.open(UT_TilPath(sti), ec)) {
        komfilSettFeil(feil, komfilFeiltekst(u"Kan ikke lage en ny fil i mappa til", sti, ec.value()));
        return false;
    }
    // Commit is reached only when all bytes are written and flushed.
    if (!fil.write(innhold, ec) || !fil.flush(ec)) {
        komfilSettFeil(feil, komfilFeiltekst(u"Kan ikke skrive", sti, ec.value()));
        return false;
    }
    if (!fil.commit(ec)) {
        komfilSettFeil(feil, komfilFeiltekst(u"Kan ikke erstatte", sti, ec.value()));
        return false;
    }
    return true;
}

// Bytes are copied undecoded, so encoding and line ends stay. The source is read in full before
// the target is opened.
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
