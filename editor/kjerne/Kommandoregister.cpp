/*
 * Keeps the editor's commands by id, each with a name, a function, requirement bits and a skip
 * value, and decides whether a command can be used now. KommandoTilgjengelig holds the bits
 * against the macro state and the installed cKommandoTilstand, and KommandoGrunn puts its result
 * into words for the user. UtforKommando records the command when a macro is being recorded and
 * then runs it. It does not test availability, so that has to be asked first.
 */
#include "Kommandoregister.h"

#include <atomic>

#include "HL_Logg.h"
#include "KovlaUi.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

cKommandoTilstand::~cKommandoTilstand() = default;

namespace {

// Answers while no state is installed: no files and no group, so commands that need either are
// refused with KT_NIVAA.
class IngenTilstand final : public cKommandoTilstand {
public:
    int32_t AntallFiler() const override { return 0; }
    bool HarAktuellGruppe() const override { return false; }
    int32_t AktuellPunkt() const override { return 0; }
    bool AktuellGruppeErMed() const override { return false; }
    int16_t ForgrunnGavloModus() const override { return 0; }
    bool UtfilErAapen() const override { return false; }
    bool HarKommandofil() const override { return false; }
};

// Not owned here. Whoever installs a state must install another, or null, before destroying it.
std::atomic<const cKommandoTilstand*> g_tilstand{nullptr};

// Goes through the whole register, ignoring case. The pointer leads into the register and holds
// only as long as the entry stays there.
const KommandoPost* finnNavn(const Kommandoregister& reg, std::u16string_view navn)
{
    for (const auto& [id, post] : reg)
        if (UT_SammenlignI(post.navn, navn) == 0)
            return &post;
    return nullptr;
}

void visBoks(std::u16string_view tekst)
{
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Warning;
    r.title = u"KOVLA";
    r.text = tekst;
    plat::notify(r);
}

} // namespace

Kommandoregister& HentKommandoregister()
{
    static Kommandoregister reg;
    return reg;
}

void RegistrerKommando(Kommandoregister& reg, uint32_t id, std::u16string_view navn, KommandoFunk funk,
                       uint16_t krav, int32_t skip)
{
    // The first registration of an id wins, and a later one with the same id is ignored. Entries
    // made before FyllKommandoregister therefore keep their function.
    reg.try_emplace(id, KommandoPost{id, std::u16string(navn), funk, krav, skip});
}

uint32_t FinnKommandoId(const Kommandoregister& reg, std::u16string_view navn)
{
    const KommandoPost* p = finnNavn(reg, navn);
    return p ? p->id : 0;
}

KommandoFunk FinnKommandoFunksjon(const Kommandoregister& reg, uint32_t id)
{
    const auto it = reg.find(id);
    return it == reg.end() ? nullptr : it->second.funk;
}

std::u16string HentKommandonavnForId(const Kommandoregister& reg, uint32_t id)
{
    const auto it = reg.find(id);
    return it == reg.end() ? std::u16string() : it->second.navn;
}

// Searches by function, so when several ids share one, the first found gives the name. *makro is
// written only on a hit; the caller must set it beforehand.
std::u16string HentKommandonavn(const Kommandoregister& reg, KommandoFunk funk, int32_t* makro)
{
    if (!funk)
        return {};
    for (const auto& [id, post] : reg) {
        if (post.funk == funk) {
            if (makro)
                *makro = (post.krav & KK_MAKRO) ? 1 : 0;
            return post.navn;
        }
    }
    return {};
}

uint16_t HentKommandoKrav(const Kommandoregister& reg, uint32_t id)
{
    const auto it = reg.find(id);
    return it == reg.end() ? 0 : it->second.krav;
}

int32_t HentKommandoSkip(const Kommandoregister& reg, std::u16string_view navn)
{
    const KommandoPost* p = finnNavn(reg, navn);
    return p ? p->skip : 0;
}

void ListKommandonavn(const Kommandoregister& reg, std::vector<std::u16string>& liste)
{
    for (const auto& [id, post] : reg) {
        // Trimmed in a copy, so the registered name stays as it is. The names are added to what
        // liste already holds.
        std::u16string navn = post.navn;
        UT_Trim(navn, u" \"");
        liste.push_back(std::move(navn));
    }
}

// An unknown id has no requirement bits and so counts as not usable in a macro.
bool KanBrukesIMakro(uint32_t id)
{
    return (HentKommandoKrav(HentKommandoregister(), id) & KK_MAKRO) != 0;
}

void FyllKommandoregister(Kommandoregister& reg, const std::function<KommandoFunk(uint32_t id)>& handlerFor)
{
    // Without a handler the command is still registered with a null function. Its name and
    // requirements can be looked up, and UtforKommando skips the call.
    for (const KommandoDefinisjon& d : KommandoTabell())
        RegistrerKommando(reg, d.id, d.navn, handlerFor ? handlerFor(d.id) : nullptr, d.krav, d.skip);
}

void SettKommandoTilstand(const cKommandoTilstand* tilstand)
{
    g_tilstand.store(tilstand);
}

const cKommandoTilstand& HentKommandoTilstand()
{
    static const IngenTilstand ingen;
    const cKommandoTilstand* t = g_tilstand.load();
    return t ? *t : ingen;
}

// The levels build on each other: a point counts only with a current group, and a group only with
// open files.
uint16_t HentKommandoniva()
{
    const cKommandoTilstand& t = HentKommandoTilstand();
    if (t.AntallFiler() <= 0)
        return 0;
    if (!t.HarAktuellGruppe())
        return KK_FILER;
    if (t.AktuellPunkt() > 0)
        return KK_FILER | KK_GRUPPE | KK_PUNKT;
    return KK_FILER | KK_GRUPPE;
}

void UtforKommando(KommandoFunk funk)
{
    if (MakroInnspillingPaa()) {
        // Stays 1 when the function is not in the register. The empty name then has no slash and
        // leads to "Ingen makrokommando funnet" rather than to the message that the command does
        // not run in macros.
        int32_t makro = 1;
        const std::u16string navn = HentKommandonavn(HentKommandoregister(), funk, &makro);
        // The recording command itself is never recorded.
        if (UT_SammenlignI(navn, u"Fil/SpillInnMakro") != 0) {
            // The box only tells that nothing was recorded; the command itself still runs below.
            if (makro == 0)
                visBoks(UT_Fmt(u"Makroinnspilling:\r\nKommandoen \"%s\" kjøres ikke i makro", navn));
            else if (navn.find(u'/') == std::u16string::npos)
                visBoks(u"Ingen makrokommando funnet");
            else
                LeggTilMakroLinje(u"\r\n." + navn);
        }
    }
    // The map window is told before the command starts, but not for the commands a macro runs.
    if (!MakroKjorer()) {
        const VinduId kart = HentKartvinduHandle();
        if (kart != kIngenVindu)
            HentKovlaUi().SendMelding(kart, kmsg::KommandoStartet, 0, 0, 0);
    }
    if (funk)
        funk();
}

int32_t KommandoTilgjengelig(uint32_t id, bool testUtfil, bool rapport)
{
    // An unknown id gives 0, which asks for nothing: it is refused during recording for lack of
    // KK_MAKRO, but otherwise passes the requirement tests.
    const uint16_t krav = HentKommandoKrav(HentKommandoregister(), id);
    const bool makro = MakroKjorer();
    const uint32_t tillatt = HentTillattMakroKommandoId();

    // While a macro runs, only the command it is carrying out at the moment gets through, so the
    // user cannot start others in between.
    if (makro && id != tillatt) {
        if (rapport)
            HL_SkrivLoggLinje(UT_Fmt(u"KommandoID %d kan ikke utføres nå! MakrokommandoID som kjøres er %d!", id,
                                     tillatt));
        return KT_NEKTET;
    }
    if (!(krav & KK_MAKRO) && MakroInnspillingPaa())
        return KT_NEKTET;
    const cKommandoTilstand& t = HentKommandoTilstand();
    if ((krav & KK_IKKE_SLETTA) && t.ForgrunnGavloModus() != 0) {
        if (rapport)
            HL_SkrivLoggLinje(UT_Fmt(u"KommandoID %d kan ikke utføres når sletta GAVLO-grupper er synlig!", id));
        return KT_NEKTET;
    }

    const uint16_t nivaa = HentKommandoniva();
    int32_t resultat = KT_OK;
    // krav & nivaa holds the required levels that are met, and is smaller than the required ones
    // when one is missing. With KK_FILER and KK_GRUPPE required and only files open, KK_FILER
    // alone is left and the result is KT_NIVAA. This test comes first, so a missing level is told
    // ahead of a missing file.
    if (static_cast<uint16_t>(krav & nivaa) < static_cast<uint16_t>(krav & 0xE)) {
        resultat = KT_NIVAA;
        if (makro)
            HL_SkrivLogg("Feiltype: Kommandonivå\r\n");
    } else if (krav & KK_AKTIV) {
        if (!t.AktuellGruppeErMed()) {
            resultat = KT_IKKE_AKTIV;
            if (makro)
                HL_SkrivLogg("Feiltype: Aktuell gruppe er ikke aktiv\r\n");
        }
    } else if (testUtfil && (krav & KK_UTFIL)) {
        if (!t.UtfilErAapen()) {
            resultat = KT_INGEN_UTFIL;
            if (makro)
                HL_SkrivLogg("Feiltype: Har ikke dig-fil\r\n");
        }
    } else if (krav & KK_KOMMANDOFIL) {
        if (!t.HarKommandofil()) {
            resultat = KT_INGEN_KOMMANDOFIL;
            if (makro)
                HL_SkrivLogg("Feiltype: Har ikke kommando-fil\r\n");
        }
    }
    // In a macro the refusal is logged whatever rapport says, with required and found levels side
    // by side.
    if (makro && resultat != KT_OK)
        HL_SkrivLoggLinje(UT_Fmt(u"KommandoID %d kan ikke utføres nå! Tilgjengelighet: Kreves:%#06x Funnet:%#06x  "
                                 u"KommandoID som kjøres er %d!",
                                 id, krav, nivaa, tillatt));
    return resultat;
}

std::u16string KommandoGrunn(uint32_t id, int32_t resultat)
{
    switch (resultat) {
    case KT_OK:
        return {};
    case KT_NIVAA: {
        // The required levels that are missing, worked out from the state as it is now, so the
        // reason should be asked for right after the result. The most basic one is named first:
        // without files the group and the point are missing too, but opening files is what has to
        // come first.
        const uint16_t mangler = static_cast<uint16_t>(HentKommandoKrav(HentKommandoregister(), id) & 0xE) &
                                 static_cast<uint16_t>(~HentKommandoniva());
        if (mangler & KK_FILER)
            return u"Ikke tilgjengelig: ingen datafiler er åpne.";
        if (mangler & KK_GRUPPE)
            return u"Ikke tilgjengelig: det er ingen aktuell gruppe.";
        return u"Ikke tilgjengelig: aktuell gruppe har ikke noe aktuelt punkt.";
    }
    case KT_IKKE_AKTIV:
        return u"Ikke tilgjengelig: aktuell gruppe er ikke aktiv (utvalget holder den utenfor).";
    case KT_INGEN_UTFIL:
        return u"Ikke tilgjengelig: ingen UT-fil er valgt.";
    case KT_INGEN_KOMMANDOFIL:
        return u"Ikke tilgjengelig: framgrunnen tegnes ikke etter en kommandofil.";
    default:
        // KT_NEKTET ends here. It is also given when deleted GAVLO groups are shown, which is why
        // the text without a macro names no cause.
        return MakroKjorer() || MakroInnspillingPaa() ? u"Ikke tilgjengelig mens en makro kjører eller spilles inn."
                                                       : u"Ikke tilgjengelig nå.";
    }
}
