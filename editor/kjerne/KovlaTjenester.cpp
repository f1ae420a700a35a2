#include "KovlaTjenester.h"

#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "LangJobb.h"
#include "MakroTilstand.h"

std::optional<std::u16string> KovlaSkrivefeilGrunn(std::u16string_view tekst)
{
    constexpr std::u16string_view hale = u", Se log-fil for detaljert beskrivelse)";
    const size_t start = tekst.find_first_not_of(u' ');
    if (start == std::u16string_view::npos || !tekst.ends_with(hale))
        return std::nullopt;
    tekst.remove_prefix(start);
    const size_t posisjon = tekst.rfind(u", Posisjon:");
    if (posisjon == std::u16string_view::npos)
        return std::nullopt;
    // The path may hold " (" itself: the first opening whose path the
    // reason has named.
    for (size_t apen = tekst.find(u" ("); apen != std::u16string_view::npos && apen < posisjon;
         apen = tekst.find(u" (", apen + 1)) {
        const std::u16string_view sti = tekst.substr(apen + 2, posisjon - apen - 2);
        const std::u16string_view grunn = tekst.substr(0, apen);
        if (!sti.empty() && grunn.find(sti) != std::u16string_view::npos) {
            std::u16string t(grunn);
            if (!t.ends_with(u'.'))
                t += u'.';
            return t;
        }
    }
    return std::nullopt;
}

cKovlaTjenester::~cKovlaTjenester() = default;

void cKovlaTjenester::VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    // A change a GML document cannot take, refused where it was written or
    // deleted (the message says so).
    const bool avvist = nr == 1166 && (etikett == u"(LC_WxGr)" || etikett == u"(LC_DelGr)");
    if (nr == 1092 || avvist) {
        // The file is as it was: the group is shown as it has it.
        HL_MerkSkrivefeil();
        std::u16string t(tekst);
        const std::optional<std::u16string> grunn = avvist ? std::nullopt : KovlaSkrivefeilGrunn(tekst);
        if (grunn)
            t = *grunn;
        if (!avvist) {
            // What the base's reason has said already is not said again.
            const auto sagt = [&tekst](std::u16string_view s) { return tekst.find(s) != std::u16string_view::npos; };
            t += u"\n";
            if (!sagt(u"ikke lagret"))
                t += u"Endringen ble ikke lagret. ";
            // Where another program changed the file, the reason says what
            // the file holds now.
            t += sagt(u"som før") || sagt(u"kunne ikke settes tilbake") || sagt(u"andre programmet")
                     ? u"Gruppen vises slik den er i filen."
                     : u"Filen er som før, og gruppen vises slik den er i filen.";
        }
        hl::VisMelding(nr, etikett, t, grunn.has_value());
        return;
    }
    hl::VisMelding(nr, etikett, tekst);
}

void cKovlaTjenester::StatusLesStart(std::u16string_view tekst)
{
    hl::StatusLesStart(tekst);
}

void cKovlaTjenester::StatusLesFremdrift(double prosent)
{
    hl::StatusLesFremdrift(prosent);
}

void cKovlaTjenester::NullstillStatus()
{
    hl::NullstillStatus();
}

void cKovlaTjenester::StatusInfo(std::u16string_view tekst)
{
    hl::StatusInfo(tekst);
}

int32_t cKovlaTjenester::ErAvbrutt()
{
    return LJ_AktivJobbAvbrutt() ? 1 : 0;
}

bool cKovlaTjenester::MakroKjorer()
{
    return ::MakroKjorer();
}

void cKovlaTjenester::Logg(std::string_view utf8)
{
    HL_SkrivLogg(utf8);
}

CTirboTjenester* InstallerKovlaTjenester()
{
    // Never destroyed: threads may report while the process ends.
    static auto* tjenester = new cKovlaTjenester();
    return SettTirboTjenester(tjenester);
}
