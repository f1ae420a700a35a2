/*
 * Keeps the parameter record in step with the registry through a table whose rows bind a key and
 * value name to a field, a default and the sets that read or write it. The constructor fills in
 * the table's defaults and then what the table does not give: the font, the date and two property
 * texts. LesOppstart takes the few start-up rows and fits the font to the screen,
 * LesForrigeVerdier takes the remaining rows, and SkrivRegister writes back those marked for it.
 */
#include "cParamDoc.h"

#include <chrono>
#include <ctime>

#include "UT_Format.h"

namespace {

// Fixes the record type, so that a row names just the member, nested fields and array slots
// included, such as UtvalgPoly.Geom[0]. It is undefined again after the table.
#define F(x) INNSTILLING_FELT(cParamDoc, x)

// No row has both O and A. The start-up read takes ForrigeDatafil, ForrigeParFil and Font, and a
// later read of the previous settings leaves those three alone. A row with S but neither O nor A
// would be written and not read back by the readers here.
constexpr uint8_t O = I_OPPSTART, A = I_FORRIGE, S = I_SKRIV;
// The code belongs to the row and not to the value name: KPnr is b4 under kKp but b2 under kXber.
// Take it from the field when adding a row.
constexpr RegKode b2 = RegKode::B2, b4 = RegKode::B4, b8 = RegKode::B8, dw = RegKode::DWORD, sz = RegKode::SZ,
                  b92 = RegKode::B92;

// The rows of this key and of kKontroll share the fields Hoyde.PunktvalgMaske and Hoyde.SokRadius.
// The writer therefore stores the same two values under both keys, and in table order the
// kKontroll rows are the later ones to be read.
constexpr char16_t kOverfor[] = u"\\3D\\OverforHoyde";
constexpr char16_t kKontroll[] = u"\\3D\\KontrollHoyde";
constexpr char16_t kRed[] = u"\\Red\\Oppsett";
// cOppsett.cpp uses the same key text for its view options. The value names of the two tables do
// not overlap there, and a new one must differ from the names in both.
constexpr char16_t kVis[] = u"\\Vis\\Oppsett";
// The eight Geom rows under this key tie a named relation to a slot of UtvalgPoly.Geom, from
// GeomBerorer in slot 0 to GeomOverlapper in slot 7. Reordering the slots without the rows would
// give stored choices another meaning. By default slot 0 alone is on.
constexpr char16_t kPoly[] = u"\\Utvalg\\Poly";
constexpr char16_t kKp[] = u"\\KP\\Oppsett";
constexpr char16_t kXber[] = u"\\KP\\Xber";
constexpr char16_t kKons[] = u"\\KP\\Konsistenssjekk";
// Keys and value names are stored with their Norwegian letters, while the fields are spelled
// without them: "SøkeradiusDoble" goes to SokeradiusDoble. Respelling a text here would leave the
// value stored under the old name unread.
constexpr char16_t kSmaa[] = u"\\KP\\Småpolygonsjekk";
constexpr char16_t kFlate[] = u"\\Flate\\Oppsett";
constexpr char16_t kGrid[] = u"\\Flate\\Grid";
// The value names count from 1 and the slots from 0: Vis1Feil and Farge1Feil go to VisFeil[0] and
// FargeFeil[0], Vis5Feil and Farge5Feil to slot 4. The "Utenfor" pair has fields of its own.
constexpr char16_t kFeil[] = u"\\Flate\\Feilvisning";
// Here too the names run one ahead of the slots: Egenskapsnavn1 to 5 fill slots 0 to 4, and
// Overse1 to 3 fill slots 0 to 2.
constexpr char16_t kSlaa[] = u"\\Flate\\SlåSammen";

// In the full reader's order; the writer writes the same order and leaves
// out the edit options.
const cInnstilling<cParamDoc> kTabell[] = {
    {u"\\Fil\\Datafil", u"ForrigeDatafil", sz, F(ForrigeDatafil), u"", O | S},
    {u"\\Fil\\Filliste", u"ForrigeParFil", sz, F(ForrigeParFil), u"", O | S},
    {kOverfor, u"PunktvalgMaske", dw, F(Hoyde.PunktvalgMaske), 0, A | S},
    {kOverfor, u"SokRadius", b8, F(Hoyde.SokRadius), 0.0, A | S},
    {kOverfor, u"HoydeMetode", sz, F(Hoyde.HoydeMetode), u"", A | S},
    {kOverfor, u"HoydeNoyaktighet", b4, F(Hoyde.HoydeNoyaktighet), 0, A | S},
    {kOverfor, u"MerkOppdatert", b4, F(Hoyde.MerkOppdatert), 0, A | S},
    {kKontroll, u"PunktvalgMaske", dw, F(Hoyde.PunktvalgMaske), 0, A | S},
    {kKontroll, u"SokRadius", b8, F(Hoyde.SokRadius), 0.0, A | S},
    {kRed, u"BeregnRadius", b8, F(Redigering.BeregnRadius), 1.7, A},
    {kRed, u"HaleRadius", b8, F(Redigering.HaleRadius), 1.8, A},
    {kRed, u"Splitt", b4, F(Redigering.Splitt), 1, A},
    {kRed, u"KP", b4, F(Redigering.KP), 1, A},
    {kRed, u"Bekreft", b4, F(Redigering.Bekreft), 1, A},
    {kRed, u"Dra", b4, F(Redigering.Dra), 0, A},
    {kRed, u"BrukHoyde", b4, F(Redigering.BrukHoyde), 0, A},
    {kRed, u"HoldSammenLikKoordinat", b4, F(Redigering.HoldSammenLikKoordinat), 0, A},
    {kRed, u"Snapp", b4, F(Redigering.Snapp), 0, A},
    {kRed, u"GINavn", sz, F(Redigering.GINavn), u"", A},
    {kRed, u"GIVerdi", sz, F(Redigering.GIVerdi), u"", A},
    {kRed, u"KoNavn", sz, F(Redigering.KoNavn), u"", A},
    {kRed, u"KoVerdi", sz, F(Redigering.KoVerdi), u"", A},
    {kVis, u"LinkEgenskapsnavn", sz, F(LinkEgenskapsnavn), u"..LINK", A | S},
    {kVis, u"Font", b92, F(Font), {}, O | S},
    {kVis, u"Maalestokk", b4, F(Maalestokk), 3, A | S},
    {kVis, u"Kartserie", b4, F(Kartserie), 1, A | S},
    {kVis, u"Koordsys", b2, F(Koordsys), 0, A | S},
    {kVis, u"TrcMstk", b4, F(TrcMstk), 50, A | S},
    {kVis, u"TrcSerie", b4, F(TrcSerie), 3, A | S},
    // What the status bar shows of the current group comes back with the
    // other view settings rather than being lost at every exit.
    {kVis, u"Gruppefelt", sz, F(Gruppefelt), u"", A | S},
    {kVis, u"GruppefeltMedNavn", b4, F(GruppefeltMedNavn), 1, A | S},
    {u"\\Vis\\Arbeidsliste", u"Arbeidsliste", b4, F(Arbeidsliste.Arbeidsliste), -1, A | S},
    {u"\\Vis\\Arbeidsliste", u"LinjeValgt", b4, F(Arbeidsliste.LinjeValgt), -1, A | S},
    {u"\\Vis\\Arbeidsliste", u"KolonneSortert", b4, F(Arbeidsliste.KolonneSortert), -1, A | S},
    {u"\\Vis\\GinfovinduHjorner", u"NVOst", b4, F(Ginfovindu.NVOst), 0, A | S},
    {u"\\Vis\\GinfovinduHjorner", u"NVNord", b4, F(Ginfovindu.NVNord), 0, A | S},
    {u"\\Vis\\GinfovinduHjorner", u"StorrX", b4, F(Ginfovindu.StorrX), 0, A | S},
    {u"\\Vis\\GinfovinduHjorner", u"StorrY", b4, F(Ginfovindu.StorrY), 0, A | S},
    {u"\\Vis\\Tegnforklaring", u"RadioType", b4, F(Tegnforklaring.RadioType), 0, A | S},
    {u"\\Vis\\Tegnforklaring", u"RefMaalestokk", b4, F(Tegnforklaring.RefMaalestokk), 1000, A | S},
    {u"\\Vis\\Tegnforklaring", u"StorrFaktor", b8, F(Tegnforklaring.StorrFaktor), 1.0, A | S},
    {u"\\Vis\\Tegnforklaring", u"Elementer", b4, F(Tegnforklaring.Elementer), 100, A | S},
    {u"\\Vis\\Tegnforklaring", u"TilDatafil", b4, F(Tegnforklaring.TilDatafil), 0, A | S},
    {u"\\Vis\\Tegnforklaring", u"Datafil", sz, F(Tegnforklaring.Datafil), u"", A | S},
    {u"\\Utvalg\\Kombinert", u"FlateUtvalg", sz, F(UtvalgKombinert.FlateUtvalg), u"VELG", A | S},
    {u"\\Utvalg\\Kombinert", u"OmkretsEgenskap", sz, F(UtvalgKombinert.OmkretsEgenskap), u"VELG", A | S},
    {u"\\Utvalg\\Kombinert", u"Type", b4, F(UtvalgKombinert.Type), 1, A | S},
    {kPoly, u"Beskrivelse", b4, F(UtvalgPoly.Beskrivelse), 0, A | S},
    {kPoly, u"Filnavn", sz, F(UtvalgPoly.Filnavn), u"", A | S},
    {kPoly, u"GinfoNavn", sz, F(UtvalgPoly.GinfoNavn), u"", A | S},
    {kPoly, u"Verdi", sz, F(UtvalgPoly.Verdi), u"", A | S},
    {kPoly, u"Id", sz, F(UtvalgPoly.Id), u"", A | S},
    {kPoly, u"Offset", b8, F(UtvalgPoly.Offset), 0.0, A | S},
    {kPoly, u"GeomBerorer", b4, F(UtvalgPoly.Geom[0]), 1, A | S},
    {kPoly, u"GeomPolyInni", b4, F(UtvalgPoly.Geom[1]), 0, A | S},
    {kPoly, u"GeomTangerer", b4, F(UtvalgPoly.Geom[2]), 0, A | S},
    {kPoly, u"GeomInnenfor", b4, F(UtvalgPoly.Geom[3]), 0, A | S},
    {kPoly, u"GeomKrysser", b4, F(UtvalgPoly.Geom[4]), 0, A | S},
    {kPoly, u"GeomUtenfor", b4, F(UtvalgPoly.Geom[5]), 0, A | S},
    {kPoly, u"GeomLik", b4, F(UtvalgPoly.Geom[6]), 0, A | S},
    {kPoly, u"GeomOverlapper", b4, F(UtvalgPoly.Geom[7]), 0, A | S},
    {u"\\Utvalg\\LoklId", u"LokalId", sz, F(UtvalgLokalId.LokalId), u"", A | S},
    {u"\\Utvalg\\LoklId", u"Nullstill", b4, F(UtvalgLokalId.Nullstill), 1, A | S},
    {u"\\Utvalg\\LoklId", u"TegnNytt", b4, F(UtvalgLokalId.TegnNytt), 1, A | S},
    {u"\\Utvalg\\LoklId", u"Zoom", b4, F(UtvalgLokalId.Zoom), 1, A | S},
    {u"\\Utvalg\\Oy", u"Nivaa", b4, F(UtvalgOyNivaa), 0, A | S},
    {u"\\Utvalg\\Datafeil", u"Lengde", b8, F(UtvalgDatafeil.Lengde), 1.0, A | S},
    {u"\\Utvalg\\Datafeil", u"Ende", b4, F(UtvalgDatafeil.Ende), 0, A | S},
    {u"\\Utvalg\\Datafeil", u"Ingen", b4, F(UtvalgDatafeil.Ingen), 0, A | S},
    {u"\\Utvalg\\Datafeil", u"En", b4, F(UtvalgDatafeil.En), 0, A | S},
    {u"\\Utvalg\\Datafeil", u"Flere", b4, F(UtvalgDatafeil.Flere), 1, A | S},
    {u"\\Utvalg\\Datafeil", u"Ring", b4, F(UtvalgDatafeil.Ring), 0, A | S},
    {u"\\Utvalg\\LagArbeidsliste", u"Nullstill", b4, F(LagArbeidslisteNullstill), 1, A | S},
    {u"\\Utvalg\\FraArbeidsliste", u"Nullstill", b4, F(FraArbeidsliste.Nullstill), 1, A | S},
    {u"\\Utvalg\\FraArbeidsliste", u"TegnNytt", b4, F(FraArbeidsliste.TegnNytt), 0, A | S},
    {u"\\Utvalg\\FraArbeidsliste", u"ArbListeType", sz, F(FraArbeidsliste.ArbListeType), u"", A | S},
    {kKp, u"Toleranse", b8, F(KpToleranse), 0.01, A | S},
    {kKp, u"HøydeToleranse", b8, F(KpHoydeToleranse), 0.01, A | S},
    {kKp, u"Forflytningsfaktor", b4, F(KpForflytningsfaktor), 3, A | S},
    {kKp, u"BeregningsModus", b4, F(KpBeregningsModus), 0, A | S},
    {kKp, u"BeregnTypeLinje", b4, F(KpBeregnTypeLinje), 0, A | S},
    {kKp, u"Vekting", b4, F(KpVekting), 1, A | S},
    {kKp, u"KnuteHøyde", b4, F(KpKnuteHoyde), 1, A | S},
    {kKp, u"KnuteMotPunkt", b4, F(KpKnuteMotPunkt), 0, A | S},
    {kKp, u"KPnr", b4, F(KpKPnr), 1, A | S},
    {kKp, u"KnyttAktiveAktive", b4, F(KpKnyttAktiveAktive), 1, A | S},
    {kKp, u"KnyttAktivePassive", b4, F(KpKnyttAktivePassive), 0, A | S},
    {kKp, u"KnyttAktiveBakgrunn", b4, F(KpKnyttAktiveBakgrunn), 0, A | S},
    {kKp, u"Feilvisning", b4, F(KpFeilvisning), 1, A | S},
    {kKp, u"KantEgenskap", sz, F(KpKantEgenskap), u"..OBJTYPE KartbladKant\r\n..OBJTYPE KartbladKantØK", A | S},
    {u"\\KP\\HengSammen", u"BeholdePunkt", b4, F(HengSammenBeholdePunkt), 0, A | S},
    {u"\\KP\\HengSammen", u"Bekreft", b4, F(HengSammenBekreft), 0, A | S},
    {kXber, u"MaksHøydedifferanse", b8, F(Kryssing.MaksHoydedifferanse), 1.0, A | S},
    {kXber, u"KPnr", b2, F(Kryssing.KPnr), 1, A | S},
    {kXber, u"Høydeberegningsmetode", b4, F(Kryssing.Hoydeberegningsmetode), 0, A | S},
    {kXber, u"XBerOverførHøyde", b4, F(Kryssing.XBerOverforHoyde), 0, A | S},
    {kXber, u"XBerUtenHøyde", b4, F(Kryssing.XBerUtenHoyde), 1, A | S},
    {kXber, u"Skjæringsmetode", b4, F(Kryssing.Skjaeringsmetode), 0, A | S},
    {kXber, u"VisSkjæringer", b4, F(Kryssing.VisSkjaeringer), 0, A | S},
    {kXber, u"ResFil", b4, F(Kryssing.ResFil), 0, A | S},
    {kXber, u"ResTilUtvalg", b4, F(Kryssing.ResTilUtvalg), 0, A | S},
    {u"\\KP\\FjernKP", u"Fra", b2, F(FjernKP.Fra), 1, A | S},
    {u"\\KP\\FjernKP", u"Til", b2, F(FjernKP.Til), 998, A | S},
    {u"\\KP\\FjernKP", u"Område", b4, F(FjernKP.Omraade), 0, A | S},
    {u"\\KP\\KontrollLovligEnde", u"Modus", b4, F(KontrollLovligEndeModus), 0, A | S},
    {u"\\KP\\MerkLovligEnde", u"Modus", b4, F(MerkLovligEnde.Modus), 0, A | S},
    {u"\\KP\\MerkLovligEnde", u"MinAvstand", b8, F(MerkLovligEnde.MinAvstand), 20.0, A | S},
    {u"\\KP\\MerkLovligEnde", u"Område", b4, F(MerkLovligEnde.Omraade), 0, A | S},
    {u"\\KP\\MerkLovligEnde", u"Overskriv", b4, F(MerkLovligEnde.Overskriv), 0, A | S},
    {kKons, u"Modus", b4, F(Konsistens.Modus), 0, A | S},
    {kKons, u"Høydefeil", b4, F(Konsistens.Hoydefeil), 1, A | S},
    {kKons, u"LagRapport", b4, F(Konsistens.LagRapport), 1, A | S},
    {kKons, u"MerkData", b4, F(Konsistens.MerkData), 0, A | S},
    {kKons, u"Toleranse", b8, F(Konsistens.Toleranse), 0.01, A | S},
    {kKons, u"AntallLovlig", b2, F(Konsistens.AntallLovlig), 25, A | S},
    {kKons, u"FeilmeldKpInniGruppe", b4, F(Konsistens.FeilmeldKpInniGruppe), 1, A | S},
    {kSmaa, u"ModusKryssing", b4, F(Smaapolygon.ModusKryssing), 1, A | S},
    {kSmaa, u"ModusDoblePkt", b4, F(Smaapolygon.ModusDoblePkt), 0, A | S},
    {kSmaa, u"SøkeradiusDoble", b8, F(Smaapolygon.SokeradiusDoble), 0.0, A | S},
    {kSmaa, u"ModusParallell", b4, F(Smaapolygon.ModusParallell), 0, A | S},
    {kSmaa, u"ModusSpiker", b4, F(Smaapolygon.ModusSpiker), 0, A | S},
    {kSmaa, u"MaksVinkel", b8, F(Smaapolygon.MaksVinkel), 0.5, A | S},
    {kSmaa, u"KryssingDist", b8, F(Smaapolygon.KryssingDist), 0.1, A | S},
    {kSmaa, u"KryssingTverr", b8, F(Smaapolygon.KryssingTverr), 0.001, A | S},
    {kSmaa, u"KunEgenkryssing", b4, F(Smaapolygon.KunEgenkryssing), 0, A | S},
    {kSmaa, u"LagRapport", b4, F(Smaapolygon.LagRapport), 1, A | S},
    {u"\\KP\\Buetangent", u"MaksVinkel", b8, F(Buetangent.MaksVinkel), 0.5, A | S},
    {u"\\KP\\Rydd", u"Avstand", b8, F(Rydd.Avstand), 0.0, A | S},
    {u"\\KP\\Rydd", u"Punkt", b4, F(Rydd.Punkt), 0, A | S},
    {u"\\KP\\Rydd", u"Grupper", b4, F(Rydd.Grupper), 0, A | S},
    {kFlate, u"BeregningsModus", b4, F(Flate.BeregningsModus), 1, A | S},
    {kFlate, u"TillatOverliggende", b4, F(Flate.TillatOverliggende), 0, A | S},
    {kFlate, u"TillatOverliggendeSammeGrense", b4, F(Flate.TillatOverliggendeSammeGrense), 0, A | S},
    {kFlate, u"VisningsModus", b4, F(Flate.VisningsModus), 1, A | S},
    {kFlate, u"Linjebredde", b8, F(Flate.Linjebredde), 0.0, A | S},
    {kFlate, u"MaksAvstand", b8, F(Flate.MaksAvstand), 0.0, A | S},
    {kFlate, u"BrukHjelpeflate", b4, F(Flate.BrukHjelpeflate), 0, A | S},
    {u"\\Flate\\LinjeTilFlate", u"Egenskapsnavn", sz, F(LinjeTilFlateEgenskapsnavn), u"..*", A | S},
    {kGrid, u"Område", sz, F(Grid.Omraade), u"Skjermområde", A | S},
    {kGrid, u"MaksNord", b8, F(Grid.MaksNord), 0.0, A | S},
    {kGrid, u"MaksØst", b8, F(Grid.MaksOst), 0.0, A | S},
    {kGrid, u"MinNord", b8, F(Grid.MinNord), 0.0, A | S},
    {kGrid, u"MinØst", b8, F(Grid.MinOst), 0.0, A | S},
    {kGrid, u"RuteNord", b8, F(Grid.RuteNord), 1000.0, A | S},
    {kGrid, u"RuteØst", b8, F(Grid.RuteOst), 1000.0, A | S},
    {kGrid, u"MinimumsAreal", b8, F(Grid.MinimumsAreal), 0.0, A | S},
    {kGrid, u"OffsetNord", b8, F(Grid.OffsetNord), 0.0, A | S},
    {kGrid, u"OffsetØst", b8, F(Grid.OffsetOst), 0.0, A | S},
    {kGrid, u"GridEgenskap", sz, F(Grid.GridEgenskap), u"..OBJTYPE Rutenett", A | S},
    {kFeil, u"TegnGrupper", b4, F(Feilvisning.TegnGrupper), 1, A | S},
    {kFeil, u"LagFeilrapport", b4, F(Feilvisning.LagFeilrapport), 1, A | S},
    {kFeil, u"Vis1Feil", b4, F(Feilvisning.VisFeil[0]), 0, A | S},
    {kFeil, u"Vis2Feil", b4, F(Feilvisning.VisFeil[1]), 1, A | S},
    {kFeil, u"Vis3Feil", b4, F(Feilvisning.VisFeil[2]), 1, A | S},
    {kFeil, u"Vis4Feil", b4, F(Feilvisning.VisFeil[3]), 1, A | S},
    {kFeil, u"Vis5Feil", b4, F(Feilvisning.VisFeil[4]), 1, A | S},
    {kFeil, u"VisUtenfor", b4, F(Feilvisning.VisUtenfor), 1, A | S},
    {kFeil, u"Farge1Feil", dw, F(Feilvisning.FargeFeil[0]), 0xFF00FF, A | S},
    {kFeil, u"Farge2Feil", dw, F(Feilvisning.FargeFeil[1]), 0xFF00FF, A | S},
    {kFeil, u"Farge3Feil", dw, F(Feilvisning.FargeFeil[2]), 0xFF00FF, A | S},
    {kFeil, u"Farge4Feil", dw, F(Feilvisning.FargeFeil[3]), 0xFF00FF, A | S},
    {kFeil, u"Farge5Feil", dw, F(Feilvisning.FargeFeil[4]), 0xFF00FF, A | S},
    {kFeil, u"FargeUtenfor", dw, F(Feilvisning.FargeUtenfor), 0xFF00FF, A | S},
    {kSlaa, u"Egenskapsnavn1", sz, F(SlaaSammen.Egenskapsnavn[0]), u"..*", A | S},
    {kSlaa, u"Egenskapsnavn2", sz, F(SlaaSammen.Egenskapsnavn[1]), u"", A | S},
    {kSlaa, u"Egenskapsnavn3", sz, F(SlaaSammen.Egenskapsnavn[2]), u"", A | S},
    {kSlaa, u"Egenskapsnavn4", sz, F(SlaaSammen.Egenskapsnavn[3]), u"", A | S},
    {kSlaa, u"Egenskapsnavn5", sz, F(SlaaSammen.Egenskapsnavn[4]), u"", A | S},
    {kSlaa, u"Overse1", sz, F(SlaaSammen.Overse[0]), u"..KVALITET", A | S},
    {kSlaa, u"Overse2", sz, F(SlaaSammen.Overse[1]), u"..DATAFANGSTDATO", A | S},
    {kSlaa, u"Overse3", sz, F(SlaaSammen.Overse[2]), u"", A | S},
    {kSlaa, u"TilleggsGINFO", sz, F(SlaaSammen.TilleggsGINFO), u"", A | S},
    {kSlaa, u"FjernLinjer", b4, F(SlaaSammen.FjernLinjer), 0, A | S},
    {kSlaa, u"FjernPunkt", b4, F(SlaaSammen.FjernPunkt), 0, A | S},
    {kSlaa, u"FjernGinfo", b4, F(SlaaSammen.FjernGinfo), 0, A | S},
    {kSlaa, u"MaxAreal", b8, F(SlaaSammen.MaxAreal), 0.0, A | S},
    {u"\\Flate\\5Feil", u"Høyde", b4, F(Feil5Hoyde), 0, A | S},
    {u"\\Flate\\5Feil", u"NullstillArbeidsliste", b4, F(Feil5NullstillArbeidsliste), 1, A | S},
    {u"\\Flate\\6Feil", u"Rett", b4, F(Feil6Rett), 0, A | S},
};

#undef F

// The font of the text windows when none is stored: Consolas, fixed pitch.
cLogFont standardFont()
{
    // The height is not set here because it depends on the screen; LesOppstart works it out.
    cLogFont f;
    f.vekt = 400;
    f.kvalitet = 2;
    f.pitchOgFamilie = 1;
    f.skrift = u"Consolas";
    return f;
}

} // namespace

std::span<const cInnstilling<cParamDoc>> cParamDoc::Tabell()
{
    return kTabell;
}

// The order matters: the Font row has an empty default, so the real one is put in after
// SettTabellStandard. The registry object is kept for later calls, and nothing is read from it
// here.
cParamDoc::cParamDoc(cRegister* reg) : reg_(reg)
{
    SettTabellStandard(*this, Tabell());
    Font = standardFont();
    // Taken once, when the record is built, so Dato does not follow along when a run passes
    // midnight.
    const std::time_t t = std::time(nullptr);
    std::tm lokal{};
    localtime_r(&t, &lokal);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. With tm_mon 2 and tm_mday 5
    // the text ends in "0305"; the zero padding keeps it eight characters long.
    Dato = UT_Fmt(u"%4d%02d%02d", lokal.tm_year + 1900, lokal.tm_mon + 1, lokal.tm_mday);
    // Has no row, unlike LinkEgenskapsnavn with the same default, so the table calls neither read
    // nor write it.
    AndreLinkEgenskap = u"..LINK";
    // One text with "\r\n" between the names and none after the last. It has no row either and
    // starts from this list whenever a record is built.
    KopiEgenskaper = u"..KOPIDATA\r\n...OMRÅDEID\r\n...ORIGINALDATAVERT\r\n...KOPIDATO\r\n"
                     u"..REGISTRERINGSVERSJON\r\n...PRODUKT\r\n...VERSJON\r\n"
                     u"..IDENT\r\n...NAVNEROM\r\n...LOKALID\r\n...VERSJONID\r\n"
                     u"..OPPDATERINGSDATO\r\n..DATAFANGSTDATO";
}

cParamDoc::~cParamDoc() = default;

// Copies a newly built record over this one with the same registry object, so that fields without
// a row go back as well. The font is then the one from standardFont, without the height that
// LesOppstart gives it.
void cParamDoc::SettStandard()
{
    *this = cParamDoc(reg_);
}

// Nine points are 9/72 inch, so the height in pixels is 9 * dpiY / 72. The result is negative,
// which in the Win32 font convention asks for the character height and not the cell height. The
// product is made in 64 bits, so a large dpiY cannot overflow it.
int32_t cParamDoc::NiPunkt(int32_t dpiY)
{
    // MulDiv rounds half away from zero.
    const int64_t p = 9LL * dpiY;
    // Adding half the divisor before the truncating division does the rounding, and the sign of p
    // decides which way. At 96 dpi, 864 + 36 = 900 gives 12 and the result -12; at 100 dpi the
    // exact 12.5 becomes 936 / 72 = 13 and the result -13.
    return -static_cast<int32_t>((p >= 0 ? p + 36 : p - 36) / 72);
}

// The result is 1 whatever was found in the registry, so it says nothing about success.
int cParamDoc::LesOppstart(int32_t dpiY)
{
    // The read must come before the height is set, because a stored font brings the height of the
    // screen it was last used on. At 96 dpi that height is replaced by -12.
    LesTabell(*this, reg_, Tabell(), I_OPPSTART);
    // Whatever was stored, 9 points high on this screen.
    Font.hoyde = NiPunkt(dpiY);
    return 1;
}

// Takes the rows that LesOppstart does not, so the font and the names of the last files stay as
// they are when this is called in the middle of a run. Values go into the fields without a range
// check here.
void cParamDoc::LesForrigeVerdier()
{
    LesTabell(*this, reg_, Tabell(), I_FORRIGE);
}

// The fields must be filled before AktiverAlle runs, or it would work with the values from before
// the read. Use LesForrigeVerdier when the read has to be kept apart from that step.
int cParamDoc::LesForrige()
{
    LesForrigeVerdier();
    AktiverAlle();
    return 1;
}

// The rows under kRed lack the S set, so edit options changed during a run are not stored, and
// values already in the registry are left as they are. The font is written with its screen height,
// which the next LesOppstart works out anew.
bool cParamDoc::SkrivRegister(std::u16string* feil)
{
    return SkrivInnstillinger(*this, reg_, Tabell(), I_SKRIV, feil);
}
