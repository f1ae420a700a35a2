/*
 * Holds the texts of the draw rules' numbered messages, hands them to the editor's message table
 * once, and shows a message only after that has been done, so callers need no set-up step.
 */
#include "TegneMeldinger.h"

#include <mutex>

#include "HL_Melding.h"

namespace {

// The two TM_STANDARD_FEIL entries share one wording and differ only in the sign of the leading
// number, so a change of text belongs in both.
constexpr HL_Tekst kTekster[] = {
    {TM_UKJENT_LINJE, u"3,Ukjent tegneregel-linje:"},
    {TM_REGEL_UDEFINERT, u"3,Tegneregel <T> er brukt men ikke definert."},
    {TM_BDS_FEIL, u"3,Feil ved åpning av BDS-fil: <T>\nMulige årsaker:\n"
                  u"- fila har feil størrelse eller versjon (ikke en symbolfil av riktig utgave)\n"
                  u"- fila er skadet eller kan ikke leses til slutten"},
    {TM_FONT_MANGLER, u"3,Fonten <T> er ikke tilgjengelig på denne maskina."},
    {TM_FONT_NUMMER, u"3,For høyt fontnummer (høyst 49) for fonten <T>."},
    {TM_IKKE_AKTIVISERT, u"3,Font/BDS nr. <t> er ikke aktivisert."},
    {TM_BMP_FEIL, u"3,Feil ved åpning av BMP-fil: <T>\nMulige årsaker:\n"
                  u"- fila finnes ikke eller kan ikke leses\n"
                  u"- fila er ikke et bilde i et kjent format"},
    {TM_BMP_NUMMER, u"3,Bitmap <T> har for høyt nummer."},
    {TM_ULOVLIG_CMYK, u"2,Ulovlig CMYK farge: "},
    {TM_RASTER_FEIL, u"3,Feil ved tegning av raster: "},
    {TM_FOR_MANGE_MASKER, u"3,For mange masker i kommandofilen."},
    {TM_FOR_MANGE_MASKEUTVALG, u"3,For mange utvalg i masken "},
    {TM_MASKE_UTVALG, u"3,Feil i FilTest: <T>"},
    // Logged: a faulty text would otherwise ask at every drawing.
    {TM_FSTRENG_KLAMMER, u"-2,Feil i klammene (< >) i ..F-STRENG: "},
    {TM_STANDARD_FEIL, u"2,Lesing av objekttype-grupper:   Greide ikke å åpne\n      <T>"},
    {TM_STANDARD_FEIL_LOGG, u"-2,Lesing av objekttype-grupper:   Greide ikke å åpne\n      <T>"},
};

} // namespace

void TR_RegistrerMeldinger()
{
    // Threads that arrive together wait until the first has added the table. If the adding throws,
    // the flag stays unset and the next call tries again.
    static std::once_flag gjort;
    std::call_once(gjort, [] { HL_LeggTilTekster(kTekster); });
}

void TR_Melding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    TR_RegistrerMeldinger();
    HL_ModulMelding(u"KOVLA", nr, etikett, tekst);
}
