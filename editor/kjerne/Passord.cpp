/*
 * Enciphers and deciphers stored credentials under two passphrases: the installation's, looked up
 * in the setting store, and the user's own, kept in a file. Both are fetched anew on each call, so
 * a changed setting or file counts from the next call on. The user's pair of functions asks for
 * the user's passphrase first, and its deciphering goes on to DekrypterPassord when that one does
 * not serve. Failures come back as empty strings, not as exceptions from deciphering.
 */
#include "Passord.h"

#include <botan/auto_rng.h>
#include <botan/cryptobox.h>
#include <botan/exceptn.h>
#include <botan/hex.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "HL_Logg.h"
#include "RegStore.h"
#include "UT_Tegnsett.h"

namespace {

constexpr char16_t kNokkel[] = u"Software\\Jorvang\\ZozoSkimra\\L\\Fil\\Sikkerhet";
constexpr char16_t kVerdi[] = u"Passfrase";
constexpr char kStandard[] = "194850372619083574260193825";

std::string passfrase()
{
    auto& reg = plat::RegStore::instance();
    for (const plat::RegRoot rot : {plat::RegRoot::CurrentUser, plat::RegRoot::LocalMachine}) {
        const auto v = reg.getValue(rot, kNokkel, kVerdi);
        if (!v)
            continue;
        // An empty text, or a value of a numeric or binary type, does not end the search: the
        // machine's key is still tried after the user's.
        if (const auto* s = std::get_if<std::u16string>(&v->data); s && !s->empty())
            return UT_TilUtf8(*s);
        if (const auto* b = std::get_if<std::string>(&v->data); b && !b->empty())
            return *b;
    }
    return kStandard;
}

// The user's passphrase, made on first use; empty when it cannot be kept.
std::string brukerPassfrase()
{
    const std::string fil = BrukerPassfraseFil();
    const int inn = ::open(fil.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (inn >= 0) {
        char buf[256];
        // The file made below holds 64 characters and fits well within the buffer; of a longer
        // file the first 256 bytes are the passphrase.
        const ssize_t n = ::read(inn, buf, sizeof buf);
        ::close(inn);
        // A file with fewer than 32 bytes is refused and left as it is. Replacing it would make
        // values enciphered under an earlier phrase unreadable.
        if (n >= 32)
            return std::string(buf, static_cast<size_t>(n));
        return {};
    }
    std::error_code ec;
    // The error code keeps a failure here from throwing; it shows when the file cannot be made
    // below.
    std::filesystem::create_directories(std::filesystem::path(fil).parent_path(), ec);
    Botan::AutoSeeded_RNG rng;
    // 32 random bytes become 64 hex digits, well above the 32 bytes asked for when the file is
    // read back.
    const std::string frase = Botan::hex_encode(rng.random_vec(32));
    // O_EXCL: of two first uses at once, one makes the file, the other reads it.
    const int ut = ::open(fil.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (ut < 0)
        return errno == EEXIST ? brukerPassfrase() : std::string();
    const bool ok = ::write(ut, frase.data(), frase.size()) == static_cast<ssize_t>(frase.size());
    ::close(ut);
    // A phrase only partly on disk would not open, at the next start, what was enciphered under
    // the whole one now, so the file goes and no phrase is given out.
    if (!ok) {
        ::unlink(fil.c_str());
        return {};
    }
    return frase;
}

} // namespace

std::string BrukerPassfraseFil()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string rot;
    // A relative XDG_CONFIG_HOME is ignored, as is an empty one: with "conf" in it the path is
    // built from HOME.
    if (xdg && *xdg == '/')
        rot = xdg;
    else if (const char* hjem = std::getenv("HOME"))
        rot = std::string(hjem) + "/.config";
    else
        rot = "/tmp";
    return rot + "/ZozoSkimra/passfrase";
}

std::string KrypterPassordBruker(std::u16string_view klartekst)
{
    if (klartekst.empty())
        return {};
    const std::string frase = brukerPassfrase();
    // An empty result for a text that was not empty thus means that no passphrase could be kept;
    // the installation's is not used in its place.
    if (frase.empty())
        return {};
    const std::string utf8 = UT_TilUtf8(klartekst);
    Botan::AutoSeeded_RNG rng;
    return Botan::CryptoBox::encrypt(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), frase, rng);
}

std::u16string DekrypterPassordBruker(std::string_view lagret, bool* gammel)
{
    // Cleared before the early return, so the caller never reads an old value.
    if (gammel)
        *gammel = false;
    if (lagret.empty())
        return {};
    const std::string frase = brukerPassfrase();
    if (!frase.empty()) {
        try {
            const std::string utf8 = Botan::CryptoBox::decrypt(std::string(lagret), frase);
            std::u16string ut;
            UT_Utf8TilUnicode(utf8, ut);
            return ut;
        } catch (const std::exception&) {
            // Made under the installation's passphrase, or not at all.
        }
    }
    std::u16string ut = DekrypterPassord(lagret);
    // Set only when the installation's passphrase gave a text; a value that neither opens leaves
    // it false.
    if (gammel)
        *gammel = !ut.empty();
    return ut;
}

std::string KrypterPassord(std::u16string_view klartekst)
{
    if (klartekst.empty())
        return {};
    const std::string utf8 = UT_TilUtf8(klartekst);
    Botan::AutoSeeded_RNG rng;
    // CryptoBox draws a new salt each time, so the same text gives different stored forms; compare
    // deciphered texts, not these.
    return Botan::CryptoBox::encrypt(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), passfrase(), rng);
}

std::u16string DekrypterPassord(std::string_view lagret)
{
    if (lagret.empty())
        return {};
    // CryptoBox throws on a malformed text or a wrong passphrase; here that becomes a log line and
    // an empty result.
    try {
        const std::string utf8 = Botan::CryptoBox::decrypt(std::string(lagret), passfrase());
        std::u16string ut;
        UT_Utf8TilUnicode(utf8, ut);
        return ut;
    } catch (const std::exception&) {
        // Not a stored form, or one made under another passphrase.
        HL_SkrivLogg("DekrypterPassord: lagret verdi kan ikke dekrypteres\r\n");
        return {};
    }
}

PaskoKnapp HentPaskoKnapp(std::string_view lagretBruker)
{
    const std::u16string bruker = DekrypterPassord(lagretBruker);
    // No stored name and one that cannot be deciphered look alike here: both give the button for
    // not logged in.
    if (bruker.empty())
        return {kPaskoIkkeInnlogget, u""};
    return {kPaskoInnlogget, bruker};
}
