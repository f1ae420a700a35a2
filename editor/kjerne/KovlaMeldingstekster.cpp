// The editor's message table: number and text ("level,text"). The file base's
// entries (1001 on) come from its own table unless they are listed here.
// Modules add texts of their own with HL_LeggTilTekster.
#include <iterator>

#include "HL_Melding.h"

namespace {

constexpr HL_Tekst kTekster[] = {
    {1, u"3,Blank Melding"},
    {2, u"2,Ingen aktuell gruppe tilgjengelig nå."},
    {4, u"2,Du må velge UT-fil før denne kommandoen kan utføres!"},
    {13, u"3,Ulovlig område-angivelse ! (Gammelt vindu beholdes)"},
    {21, u"3,Klarte ikke å starte \"tråd\" for lang jobb."},
    {24, u"3,Klarte ikke å starte <t>.\nKontroller at programmet finnes tilgjengelig på denne maskina."},
    {26, u"3,Du må gi uttrekksnavn, velge område og gi en lovlig enhet før dette valget kan utføres!"},
    {53, u"3,Åpningsfeil: "},
    {86, u"3,Klarer ikke å åpne fil med kompaktifiseringsregler : "},
    {89, u"2,Ulovlig område-angivelse !"},
    {99, u"3,Finner ikke noe arkiv for datafien:\n"},
    {108, u"3,Klarer ikke å opprette uttrekk!\nFeil i : SetCurrentDirectory"},
    {109, u"3,Klarer ikke å opprette uttrekk!\nFeil i : UT_CreateDir/_mkdir"},
    {121, u"-2,Kan ikke stenge område for temporære filer\nÅrsak: <T>"},
    {122, u"-2,Kan ikke åpne område for temporære filer\nÅrsak: <T>"},
    {127, u"3,Feil ved starting av timer <T>"},
    {128, u"3,Feil ved stopping av timer <T>"},
    {129, u"3,Intern feil med inputparameter i funksjon: <T>"},
    {140, u"3,Det er flere portaler med likt navn i de aktive tjenerlistene.\nPortalnavn: <T>"},
    // The clip's output file (module TBRED).
    {205, u"3,Lesing avbrutt med: "},
    {213, u"3,Feil i åpning av Utfila :"},
    {221, u"3,Feil i åpning av Utfila, fila er i basen fra før : "},
    {254, u"3,Fikk ikke åpnet utskriftsfil:"},
    {303, u"1,INFO:"},
    {621, u"3,Feil ved lesing av fil:"},
    {622, u"3,Logisk feil i styrefil: "},
    // The node-point routines' refusals (module TBKP).
    {717, u"2,Avstanden overstig søketoleransen, lagrar ikkje KP."},
    {718, u"2,For mange datagrupper i struktur."},
    {720, u"2,Sletter gruppe med ett punkt :"},
    {721, u"2,Fjerner dobbeltpunkt fra :"},
    {722, u"2,Fann ingen linjer å rekne ut KP av, lagrar ikkje KP."},
    {737, u"2,Gruppa har ingen endepunkt inne i søkeområdet, utrekning stoppar:"},
    {740, u"2,Forskjellen mellom min- og maks-høyde for midling av høyde for KP overstiger høydetoleransen. "
          u"Sett ny toleranse eller rett i fila."},
    {741, u"2,Heile datagruppa ligg innanfor søkeradiusen. Kontroller manuelt eller set mindre søkeradius."},
    {742, u"3,Kan ikke behandle grupper med ulik enhet, avbryter beregning:"},
    {743, u"2,Punktet er forsøkt flyttet mer enn tillatt, lagrer ikke:"},
    {744, u"2,Linjene gjennom knutepunktet krysser ikke hverandre, lagrar ikkje KP."},
    {745, u"2,Nøyaktighet = 0, utrekning stoppar for denne gruppa:"},
    {751, u"2,For mange kantgrupper, kontroller peiking."},
    {948, u"3,Feil ved tolking av JSON"},
    {1001, u"4,Ukjent BaseType er gitt, kan derfor ikke åpne base!"},
    // A file with more names than the name table holds is refused at its
    // opening: said in a box and the log, and a macro opens the next file.
    {1021, u"-3,Navnetabellen er full."},
    {1126, u"3,Ulovlig sprang i nivå!:\n"},
    {1149, u"3,GINFO-linje mistes!  For mange GINFO linjer i:"},
    // Numbers the file base raises without a text in its own table.
    {1172, u"4,Ulovlig gruppereferanse ved kall til lagringssystemet, rutine"},
    {1176, u"3,Koordinatsystemet kan ikke tolkes, KOORDSYS er satt til 0 på filen: "},
    // What an opening that went as asked has to say: a box that stays until
    // it is closed, and a line in the log; a macro goes on.
    {1177, u"-3,Åpnet med bare lesetilgang:"},
    {1179, u"-3,Endringene som ikke ble skrevet til filen sist den var åpen, er tatt vare på og skrives dit når den "
           u"lukkes:"},
    // A file another program changed while it was opened is not opened:
    // the box says why, the other files and a macro go on.
    {1180, u"-3,Åpningsfeil på:"},
    {1501, u"3,RVTRANS: KORR->Z"},
    {3501, u"3,Et gyldig produkt for ZOZO-Pruvik er ikke valgt"},
    {3502, u"3,ZOZO-Pruvik kan ikke startes uten filer i framgrunn"},
    {3603, u"3,Klarte ikke å hente oppgaveliste"},
    {3608, u"3,Klarte ikke å opprette ZsAccess objekt"},
    {3619, u"3,Feil ved åpning av filen \"_uttrekk\" -"},
    {3620, u"3,Feil ved skriving av filen \"_uttrekk\" -"},
    {3621, u"3,Feil ved lesing av filen \"_uttrekk\" -"},
    {3609, u"3,Kan ikke lagre tilbake uttrekket, \"<T>\".\nDette uttrekket er tilbakelagret. Hvis du skal oppdatere "
           u"Gavlo må du hente et nytt uttrekk for oppdatering."},
    {3610, u"3,Kan ikke lagre tilbake uttrekket, \"<T>\".\nDette uttrekket er angret. Hvis du skal oppdatere Gavlo må "
           u"du hente et nytt uttrekk for oppdatering."},
    {3611, u"3,Kan ikke lagre tilbake uttrekket, \"<T>\".\nDette uttrekket er ikke hentet for oppdatering. Hvis du "
           u"skal oppdatere Gavlo må du hente et nytt uttrekk for oppdatering."},
    {3612, u"3,Kan ikke hente statusinformasjon for uttrekket, \"<T>\".\nEr uttrekket slettet fra et annet program?"},
    {3613, u"3,Ugyldig passord, data er ikke tilbakelagret."},
    {3614, u"3,Data er ikke tilbakelagret."},
    {3615, u"2,Data er tilbakelagret - OK."},
    {3616, u"3,Data er IKKE tilbakelagret - (avbrutt pga. datafeil)."},
    {3617, u"3,Data er tilbakelagret ufullstendig - (avbrutt pga. datafeil)."},
    {3618, u"3,Data er tilbakelagret - sjekk loggfil."},
    {3622, u"3,Kan ikke lagre tilbake uttrekket, \"<T>\".\nDette uttrekket er hentet med annen versjon av KOVLA, og "
           u"kan bare tilbakelagres med samme KOVLA-versjon."},
    {3623, u"3,Kan ikke angre uttrekket, \"<T>\".\nDette uttrekket er hentet med annen versjon av KOVLA, og kan bare "
           u"angres med samme KOVLA-versjon."},
    {3626, u"3,Arkivlogg og data kan ikke hentes i samme uttrekk."},
    {3627, u"3,Finner ikke portalen \"<T>\" i ServerList-filene på Gavlo-katalogen."},
    // Why the server lists give no portal to log on to: the detail says it all.
    {3628, u"3,<T>"},
    {3646, u"3,Feil ved sletting av uttrekkskatalog:"},
    {3696, u"3,Ugyldig tidspunkt for historiske data (ÅÅÅÅ-MM-DD TT:MM:SS): "},
    {3697, u"3,Avgrensningen mangler, eller koordinatsystemet den er gitt i er ukjent."},
    {3672, u"3,Klarer ikke å starte \"tråd\" for mapping fra datasett til ZOZO:"},
    {3632, u"3,Feil ved åpning av ekstern fil: "},
    {3644, u"3,Feil ved henting av informasjon fra: "},
};

} // namespace

std::span<const HL_Tekst> HL_ProgrammetsTekster()
{
    return {std::begin(kTekster), std::end(kTekster)};
}
