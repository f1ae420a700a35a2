#include "Passord.h"

#include <botan/auto_rng.h>
#include <botan/cryptobox.h>
#include <botan/exceptn.h>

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
        if (const auto* s = std::get_if<std::u16string>(&v->data); s && !s->empty())
            return UT_TilUtf8(*s);
        if (const auto* b = std::get_if<std::string>(&v->data); b && !b->empty())
            return *b;
    }
    return kStandard;
}

} // namespace

std::string KrypterPassord(std::u16string_view klartekst)
{
    if (klartekst.empty())
        return {};
    const std::string utf8 = UT_TilUtf8(klartekst);
    Botan::AutoSeeded_RNG rng;
    return Botan::CryptoBox::encrypt(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), passfrase(), rng);
}

std::u16string DekrypterPassord(std::string_view lagret)
{
    if (lagret.empty())
        return {};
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
    if (bruker.empty())
        return {kPaskoIkkeInnlogget, u""};
    return {kPaskoInnlogget, bruker};
}
