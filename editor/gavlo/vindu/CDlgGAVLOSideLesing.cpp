// The pane's reads of the kinds' pages, kept apart so that each page family
// is read through its own class; a page that states its values itself
// (IGavloSideVerdier) is read that way first.
#include "CDlgGAVLOFaner.h"

#if __has_include("GavloAvgrensSider.h")
#include "GavloAvgrensSider.h"
// Set only when the header with these page classes exists. Without it kinds 1, 11, 13 and 14 keep
// their defaults, and the sheet functions below do no page access.
#define GAVLO_ENKLE_SIDER 1
#endif
#include "GavloAvgrensPoly.h"
#include "GavloAvgrensSok.h"

// Picks the reader by kind and then tests the page's class. A null page or one of another class
// fails the cast and leaves the defaults, so callers need not check first.
GavloSideVerdier LesSideVerdier(int type, const CDlgGAVLOAvgrensSide* side)
{
    if (const auto* v = dynamic_cast<const IGavloSideVerdier*>(side))
        return v->Verdier();
    GavloSideVerdier ut;
    // The pages' getters read their controls first, which updates their
    // members; the pages themselves are never const objects.
    auto* side_ = const_cast<CDlgGAVLOAvgrensSide*>(side);
    switch (type) {
    case 3:
        if (auto* s = dynamic_cast<CDlgGAVLOAvgrensListePoly*>(side_)) {
            ut.buffer = s->HentBuffer();
            // Counts the rows selected in the list right now, not the names the page remembers.
            ut.polygonValgt = s->AntallValgte() > 0;
        }
        break;
    case 4:
        if (auto* s = dynamic_cast<CDlgGAVLOAvgrensFilPoly*>(side_))
            ut.buffer = s->HentBuffer();
        break;
    case 8:
    case 9:
    case 10:
        // The three search kinds share one page class, so one reader serves them all.
        if (auto* s = dynamic_cast<CDlgGAVLOAvgrensASG*>(side_)) {
            ut.sokStorrelse = s->HentBuffer();
            ut.sokKoordsys = s->HentKoordsys();
            ut.sokNord = s->HentNord();
            ut.sokOst = s->HentOst();
            ut.kvadrat = s->ErFirkantbuffer() != 0;
        }
        break;
    default: break;
    }
#ifdef GAVLO_ENKLE_SIDER
    // A second switch keeps the optional classes inside the conditional block; a kind has its case
    // in one of the two switches, not both.
    switch (type) {
    case 1:
        if (const auto* s = dynamic_cast<const CDlgGAVLOAvgrensTastRekt*>(side)) {
            ut.sentrum = s->ErSentrum() != 0;
            ut.sentrumBuffer = s->HentBuffer();
        }
        break;
    case 11:
        if (const auto* s = dynamic_cast<const CDlgGAVLOAvgrensKopidata*>(side))
            ut.omradeId = s->HentOmradeId();
        break;
    case 13:
        if (const auto* s = dynamic_cast<const CDlgGAVLOAvgrensProsjektNr*>(side))
            ut.prosjektnummer = s->HentProsjektnummer().toStdU16String();
        break;
    case 14:
        if (const auto* s = dynamic_cast<const CDlgGAVLOAvgrensLokalid*>(side))
            ut.lokalidUtfylt = s->ErUtfylt();
        break;
    default: break;
    }
#else
    (void)type;
#endif
    return ut;
}

void LesPektKartblad(const CDlgGAVLOAvgrensSide* side, unsigned& serie, unsigned& malestokk)
{
    // Set before the page is tried, so a missing page leaves the largest unsigned value,
    // 4294967295 with 32 bits, in both.
    serie = static_cast<unsigned>(-1);
    malestokk = static_cast<unsigned>(-1);
#ifdef GAVLO_ENKLE_SIDER
    if (const auto* s = dynamic_cast<const CDlgGAVLOAvgrensPekKart*>(side))
        s->HentSerieOgMalestokk(serie, malestokk);
#else
    (void)side;
#endif
}

void SkrivTastetKartblad(CDlgGAVLOAvgrensSide* side, const QString& kartblad)
{
#ifdef GAVLO_ENKLE_SIDER
    // Without a page of this class the sheet name is dropped silently.
    if (auto* s = dynamic_cast<CDlgGAVLOAvgrensTastKart*>(side))
        s->SettKartblad(kartblad);
#else
    (void)side;
    (void)kartblad;
#endif
}
