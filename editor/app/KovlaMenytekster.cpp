#include "KovlaMenytekster.h"

#include <map>

namespace {

bool stor(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool liten(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}

bool siffer(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t tilLiten(char16_t c)
{
    return stor(c) ? static_cast<char16_t>(c + 0x20) : c;
}

// Captions where the words of the path part do not read well by themselves.
// Items that open a dialog end in "...".
const std::map<uint32_t, std::u16string_view>& overstyrt()
{
    static const std::map<uint32_t, std::u16string_view> t = {
        {32773, u"Åpne datafiler..."},
        {32789, u"Loggfil, denne økta"},
        {33366, u"Loggfil, hele"},
        {32790, u"Kjør makro..."},
        {33530, u"Åpne..."},
        {33531, u"Lagre..."},
        {32777, u"Administrasjon..."},
        {10222, u"Nytt uttrekk..."},
        {33525, u"Vis slettede grupper"},
        {33064, u"Avslutt Gavlo"},
        {33055, u"Om ZOZO-Skimra..."},
        {33056, u"Om basen..."},
        {33054, u"Hjelp..."},
        {33207, u"&Versjonskontroll..."},
        {33211, u"&Hent tilbake versjon..."},
        {33423, u"Endringer i ZOZO-Pruvik..."},
        {33424, u"Endringer i DEF-filer..."},
        {33408, u"Tavle FKB..."},
        {33407, u"Tavle N50..."},
        {12206, u"Gruppeinformasjon"},
        {12421, u"Standardverktøy"},
        {32782, u"Utelat filer..."},
        {32792, u"Avslutt"},
        {33381, u"Spill inn makro"},
        {32774, u"Åpne én datafil..."},
        {33545, u"WMS-tjeneste..."},
        {33601, u"WFS-tjeneste..."},
        {32776, u"Kommandofil..."},
        {33077, u"Åpne..."},
        {32771, u"Oppsett..."},
        {33414, u"Tekstfil..."},
        {33566, u"Nytt datalag..."},
        {33565, u"Nytt rutenettlag..."},
        {32828, u"Oppsett datalag..."},
        {33546, u"Oppsett rutenett..."},
        {33570, u"Administrasjon..."},
        {33568, u"Utelat lag..."},
        {32835, u"Rotasjon-&oppsett..."},
        {33283, u"&Raster-oppsett..."},
        {33434, u"LAS-oppsett..."},
        {12479, u"Med kommandofil"},
        {32856, u"Oppsett..."},
        {33177, u"Lag arbeidsliste"},
        {33621, u"Fra arbeidsliste..."},
        {32857, u"Utvalg på"},
        {32858, u"Utvalg av"},
        {32973, u"Oppsett..."},
        {33448, u"GML-dokument..."},
        {33449, u"GML-skjema..."},
        {32816, u"Oppsett..."},
        {59392, u"Standard verktøylinje"},
        {33550, u"Verktøyoppsett..."},
        {32817, u"Brukerknapper..."},
        {32786, u"Skriv ut zoomvindu..."},
        {32783, u"Flytt fil..."},
        {32840, u"Zoom"},
        {32847, u"Hodet"},
        {32849, u"Panorer"},
        {33206, u"Panorer høyre"},
        {33204, u"Panorer ned"},
        {33203, u"Panorer opp"},
        {33205, u"Panorer venstre"},
        {32845, u"Søk..."},
        {32853, u"Zoom inn"},
        {32854, u"Zoom ut"},
        {32812, u"Hodet..."},
        {33215, u"Utvalg fra DEF-fil..."},
        {32865, u"Velg..."},
        {32818, u"Bytt fil"},
        {32824, u"Første gruppe"},
        {12207, u"Forrige gruppe"},
        {12208, u"Neste gruppe"},
        {32827, u"Siste gruppe"},
        {32833, u"Koordinat under musa"},
        {33181, u"Areal med musa"},
        {32832, u"Hø&yde-snitt"},
        {33175, u"Høyde-vis fra &siden..."},
        {32821, u"Tilknyttet dokument..."},
        {33445, u"Gatebilde"},
        {32784, u"Skriv ut..."},
        {32788, u"Lagre..."},
        {32839, u"Hele basen"},
        {32842, u"Tegn nytt"},
        {32841, u"Forrige vindu"},
        {33573, u"Neste vindu"},
        {32846, u"Kartbla&d..."},
        {32848, u"&Målestokk..."},
        {32850, u"&Inntastet område..."},
        {32843, u"Lagre vindu..."},
        {32844, u"Tegn lagret vindu..."},
        {32861, u"Egenskap..."},
        {33170, u"Egenskap i PINFO..."},
        {33087, u"Kombinert..."},
        {32862, u"Fil..."},
        {32864, u"Serienummer..."},
        {33524, u"LOKALID..."},
        {32866, u"Polygon..."},
        {32870, u"Feil: utenfor området"},
        {32871, u"Feil: koordinater"},
        {32872, u"Feil: ulovlige tegn"},
        {32874, u"Feil: egenskaper"},
        {32873, u"Feil: for korte"},
        {33450, u"Feil: høyde"},
        {32977, u"KP"},
        {32979, u"All GINFO"},
        {32980, u"Areal og GID"},
        {32982, u"Retning og avstand"},
        {33317, u"XYZ-fil..."},
        {32819, u"Gruppe..."},
        {32820, u"Hopp til..."},
        {33368, u"Ta inn aktuell"},
        {33370, u"Ta ut aktuell"},
        {33095, u"Minste"},
        {32825, u"Neste"},
        {32826, u"Forrige"},
        {33096, u"Siste"},
        {32831, u"&Høyde-profil..."},
        {32823, u"Vis..."},
        {32813, u"GINFO..."},
        {32815, u"Punkt..."},
        {32838, u"Sjikt..."},
        {33088, u"ZOZO-Pruvik-rapport..."},
        {33092, u"ZOZO-Pruvik..."},
        {33402, u"Tverrprofil..."},
        {33208, u"Sammenlign datafiler..."},
        {33210, u"Sammenlign og stryk endrede..."},
        {33600, u"LOKALID..."},
        {32939, u"Konsistens..."},
        {33417, u"Nettverk..."},
        {33634, u"Nodesjekk..."},
        {33388, u"Buetangenter..."},
        {32940, u"Små polygoner..."},
        {33180, u"Lik geometri..."},
        {32952, u"Grupper ikke brukt"},
        {32953, u"Grupper ikke brukt nok"},
        {32954, u"Grupper brukt for mye"},
        {32955, u"Sentralpunkt uten flate"},
        {33149, u"Avgrensingsfeil..."},
        {33359, u"Feil i representasjonspunkt..."},
        {33619, u"Øyer som tangerer periferien"},
        {33165, u"Sammensatt flatekontroll..."},
    };
    return t;
}

} // namespace

std::u16string DelIOrd(std::u16string_view ledd)
{
    std::u16string ut;
    size_t ordStart = 0;
    const auto avslutt = [&](size_t slutt) {
        // A word after the first is written small, unless it holds an
        // abbreviation (more than one capital).
        if (ordStart == 0 || ut.empty())
            return;
        size_t store = 0;
        for (size_t i = ordStart; i < slutt; ++i)
            store += stor(ut[i]) ? 1 : 0;
        if (store <= 1)
            for (size_t i = ordStart; i < slutt; ++i)
                ut[i] = tilLiten(ut[i]);
    };
    for (size_t i = 0; i < ledd.size(); ++i) {
        const char16_t c = ledd[i];
        if (i > 0) {
            const char16_t f = ledd[i - 1];
            const bool grense = (stor(c) && liten(f)) || (siffer(c) && (stor(f) || liten(f))) ||
                                ((stor(c) || liten(c)) && siffer(f));
            if (grense) {
                avslutt(ut.size());
                ut.push_back(u' ');
                ordStart = ut.size();
            }
        }
        ut.push_back(c);
    }
    avslutt(ut.size());
    return ut;
}

std::u16string Menytekst(uint32_t id, std::u16string_view ledd)
{
    const auto& t = overstyrt();
    const auto it = t.find(id);
    return it != t.end() ? std::u16string(it->second) : DelIOrd(ledd);
}

std::u16string Undermenytekst(std::u16string_view ledd)
{
    if (ledd == u"Gavlo")
        return u"Gavlo-uttrekk";
    return DelIOrd(ledd);
}
