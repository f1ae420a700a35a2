/*
 * Ties the fields of the settings record to registry values through one table, whose rows carry
 * key, value name, storage code, field, default and the sets they belong to. The constructor lays
 * down the defaults; LesRegister then reads the start-up rows, checks four folders and reads the
 * rows that hang on a switch. lesForrige reads the rows of the previous-settings command, and
 * SkrivRegister gathers the writable rows into one batch. The comparison's ignore list lies
 * outside the table, so its reader and writer must agree on names and count.
 */
#include "cOppsett.h"

#include <algorithm>
#include <filesystem>

#include "AppVerktoy.h"
#include "Folders.h"
#include "HL_Logg.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

#define F(x) INNSTILLING_FELT(cOppsett, x)

// O rows are read by LesRegister, A rows by lesForrige, and S rows are written by SkrivRegister. B
// marks a start-up value that LesRegister reads apart from the O set. A new B row under kKnapper
// is picked up by the loop there, but one under kVis is read at start only if its name is added in
// LesRegister or lesLagVisning.
constexpr uint8_t O = I_OPPSTART, A = I_FORRIGE, S = I_SKRIV, B = I_BETINGET;
// The code follows the field's type: b1 for uint8_t, b2 for int16_t, b4 for int32_t, b8 for
// double, sz for std::u16string and sz8 for std::string. AntOverseGi is therefore b2 while the
// switches beside it are b4.
constexpr RegKode b1 = RegKode::B1, b2 = RegKode::B2, b4 = RegKode::B4, b8 = RegKode::B8, sz = RegKode::SZ,
                  sz8 = RegKode::SZ8;

constexpr char16_t kFil[] = u"\\Fil\\Oppsett";
constexpr char16_t kGml[] = u"\\Fil\\OppsettGML";
constexpr char16_t kVis[] = u"\\Vis\\Oppsett";
constexpr char16_t kKnapper[] = u"\\Vis\\Brukerknapper2";
// Also the key of the ignore list's values OverseGi0, OverseGi1 and so on, which have no rows.
constexpr char16_t kSammenlign[] = u"\\Kontroll\\SammenlignZozofiler";
constexpr char16_t kKonflikt[] = u"\\Kontroll\\Konfliktanalyse";
// Indexed like cOppsett::Kartkontroll: points, lines, curves, contours. A row must use the same
// index on both sides, or one kind's radius and property names would land in another's.
constexpr const char16_t* kKartkontroll[] = {u"\\Kontroll\\KartkontrollPunkt", u"\\Kontroll\\KartkontrollLinje",
                                             u"\\Kontroll\\KartkontrollKurve",
                                             u"\\Kontroll\\KartkontrollHøydekurver"};

// In the writer's order; the readers take their sets in the same order.
const cInnstilling<cOppsett> kTabell[] = {
    {kFil, u"KatalogArbeid", sz, F(KatalogArbeid), {}, A | S},
    {kFil, u"KatalogBdsMedAlias", sz, F(KatalogBdsMedAlias), u"*PROGRAM-KATALOG*/Bds", O | S},
    {kFil, u"KatalogMko", sz, F(KatalogMko), u"", O | S},
    {kFil, u"KatalogLog", sz, F(KatalogLog), {}, S},
    {kFil, u"KatalogGavloUttrekk", sz, F(KatalogGavloUttrekk), u"", O | S},
    {kFil, u"RvtrfDllFilnavn", sz, F(RvtrfDllFilnavn), u"RVT2LAN1_64", O | S},
    {kFil, u"RvtrfFellespktFilnavn", sz, F(RvtrfFellespktFilnavn), u"lan1_fellesp.bin", O | S},
    {kFil, u"PekPassiv", b4, F(PekPassiv), 1, O | S},
    {kFil, u"PekRaster", b4, F(PekRaster), 1, O | S},
    {kFil, u"SlettIndeks", b4, F(SlettIndeks), 0, O | S},
    {kFil, u"Rens", b4, F(Rens), 0, O | S},
    {kFil, u"BrukArbeidskoordsys", b4, F(BrukArbeidskoordsys), 0, A | S},
    {kFil, u"Arbeidskoordsys", b2, F(Arbeidskoordsys), 22, O | S},
    {kFil, u"LagIdent", b4, F(LagIdent), 1, O | S},
    {kGml, u"DoSchema", b1, F(DoSchema), 1, O | A | S},
    {kGml, u"FjernNRPrefiks", b1, F(FjernNRPrefiks), 1, O | A | S},
    {kGml, u"VisTypenavn", b1, F(VisTypenavn), 0, O | A | S},
    {kGml, u"ValModus", b4, F(ValModus), 0, O | A | S},
    {kGml, u"HeleidGeometri", b1, F(HeleidGeometri), 1, O | A | S},
    {kGml, u"LagreTilKopifil", b1, F(LagreTilKopifil), 1, O | A | S},
    {kGml, u"SettKoordsys", b1, F(SettKoordsys), 0, O | A | S},
    {kGml, u"Dimensjon", b4, F(Dimensjon), 2, O | A | S},
    {kGml, u"Rekkefolge", b4, F(Rekkefolge), 0, O | A | S},
    {kGml, u"Enhet", b4, F(Enhet), 0, O | A | S},
    {u"\\Fil\\Backup", u"HeleBasen", b4, F(Backup.HeleBasen), 1, A | S},
    {u"\\Fil\\Backup", u"Backupkatalog", sz, F(Backup.Backupkatalog), u"", A | S},
    {u"\\Fil\\SpillInnMakro", u"Radio", b4, F(Radio), 0, A | S},
    {u"\\Fil\\SpillInnMakro", u"Makrofil", sz, F(Makrofil), u"", A | S},
    {kVis, u"MatrikkelVis", b4, F(MatrikkelVis), 0, B | A | S},
    {kVis, u"MatrikkelHusk", b4, F(MatrikkelHusk), 0, B | A | S},
    {kVis, u"MatrikkelOppstart", b4, F(MatrikkelOppstart), 0, B | A | S},
    {kVis, u"VbaseVis", b4, F(VbaseVis), 0, B | A | S},
    {kVis, u"VbaseHusk", b4, F(VbaseHusk), 0, B | A | S},
    {kVis, u"VbaseOppstart", b4, F(VbaseOppstart), 0, B | A | S},
    {kVis, u"StoreIkoner", b4, F(StoreIkoner), 0, O | S},
    {kVis, u"HuskUtheving", b4, F(HuskUtheving), 0, O | A | S},
    {kVis, u"Blinktid", b8, F(Blinktid), 0.7, B | A | S},
    {kVis, u"VisVarig", b4, F(VisVarig), 1, B | A | S},
    {kVis, u"VisFlateHeldekkende", b4, F(VisFlateHeldekkende), 0, B | A | S},
    {kVis, u"PanorerPunkt", b4, F(PanorerPunkt), 0, B | A | S},
    {kVis, u"Zoom", b4, F(Zoom), 1, B | A | S},
    {kVis, u"ZoomMstk", b4, F(ZoomMstk), 500, B | A | S},
    {kKnapper, u"KnappVarig", b4, F(KnappVarig), 0, O | A | S},
    {kKnapper, u"Knapp1", sz, F(Knapp[0]), u"Vis/Brukerknapp", B | A | S},
    {kKnapper, u"Knapp2", sz, F(Knapp[1]), u"Vis/Brukerknapp", B | A | S},
    {kKnapper, u"Knapp3", sz, F(Knapp[2]), u"Vis/Brukerknapp", B | A | S},
    {kKnapper, u"Knapp4", sz, F(Knapp[3]), u"Vis/Brukerknapp", B | A | S},
    {kKnapper, u"Knapp5", sz, F(Knapp[4]), u"Vis/Brukerknapp", B | A | S},
    {kKnapper, u"MakroKnapp1", sz, F(MakroKnapp[0]), u"", B | A | S},
    {kKnapper, u"MakroKnapp2", sz, F(MakroKnapp[1]), u"", B | A | S},
    {kKnapper, u"MakroKnapp3", sz, F(MakroKnapp[2]), u"", B | A | S},
    {kKnapper, u"MakroKnapp4", sz, F(MakroKnapp[3]), u"", B | A | S},
    {kKnapper, u"MakroKnapp5", sz, F(MakroKnapp[4]), u"", B | A | S},
    {u"\\List\\Oppsett", u"Enkelfil", b4, F(Enkelfil), 0, A | S},
    {u"\\List\\Oppsett", u"Logfil", b4, F(Logfil), 0, A | S},
    {u"\\List\\Oppsett", u"Overskriv", b4, F(Overskriv), 1, A | S},
    {u"\\List\\Oppsett", u"Filnavn", sz, F(ListFilnavn), u"List.log", A | S},
    {u"\\List\\Utvalg", u"Funksjon", b2, F(ListFunksjon), 1, A | S},
    {u"\\List\\Utvalg", u"Utvalg", sz, F(ListUtvalg),
     u"! Utkommentert linje.\r\n!..GID\r\n!..STRENG\r\n!..OBJTYPE\r\n..", A | S},
    {u"\\List\\Kommandofil", u"Filnavn", sz, F(ListKommandofil), u"List.kom", A | S},
    {u"\\List\\Xyz", u"Filnavn", sz, F(ListXyzFil), u"", A | S},
    {u"\\List\\Veger", u"LengdeType", b4, F(LengdeType), 1, A | S},
    {u"\\List\\Rapport", u"FilnavnDef", sz, F(FilnavnDef), u"", A | S},
    {u"\\List\\Rapport", u"FilnavnRes", sz, F(FilnavnRes), u"", A | S},
    {u"\\Kp\\Nettverk", u"Type", b4, F(NettverkType), 0, A | S},
    {u"\\Kp\\Nettverk", u"Egenskap", sz, F(NettverkEgenskap), u"..VNR", A | S},
    {u"\\Kp\\Nettverk", u"Filnavn", sz, F(NettverkFilnavn), u"", A | S},
    {u"\\KP\\NodeSjekk", u"Radius", b8, F(NodeRadius), 2.5, A | S},
    {u"\\KP\\NodeSjekk", u"SkrivArbeidsliste", b4, F(SkrivArbeidsliste), 1, A | S},
    {u"\\KP\\NodeSjekk", u"NullstillArbeidsliste", b4, F(NullstillArbeidsliste), 1, A | S},
    {kKartkontroll[0], u"EgenskapMålt", sz, F(Kartkontroll[0].EgenskapMaalt), u"", A | S},
    {kKartkontroll[0], u"EgenskapKonstruert", sz, F(Kartkontroll[0].EgenskapKonstruert), u"", A | S},
    {kKartkontroll[0], u"Søkeradius", b8, F(Kartkontroll[0].Sokeradius), 0.0, A | S},
    {kKartkontroll[1], u"EgenskapMålt", sz, F(Kartkontroll[1].EgenskapMaalt), u"", A | S},
    {kKartkontroll[1], u"EgenskapKonstruert", sz, F(Kartkontroll[1].EgenskapKonstruert), u"", A | S},
    {kKartkontroll[1], u"Søkeradius", b8, F(Kartkontroll[1].Sokeradius), 0.0, A | S},
    {kKartkontroll[2], u"EgenskapMålt", sz, F(Kartkontroll[2].EgenskapMaalt), u"", A | S},
    {kKartkontroll[2], u"EgenskapKonstruert", sz, F(Kartkontroll[2].EgenskapKonstruert), u"", A | S},
    {kKartkontroll[2], u"Søkeradius", b8, F(Kartkontroll[2].Sokeradius), 0.0, A | S},
    {kKartkontroll[3], u"EgenskapMålt", sz, F(Kartkontroll[3].EgenskapMaalt), u"", A | S},
    {kKartkontroll[3], u"EgenskapKonstruert", sz, F(Kartkontroll[3].EgenskapKonstruert), u"", A | S},
    {kKartkontroll[3], u"Søkeradius", b8, F(Kartkontroll[3].Sokeradius), 0.0, A | S},
    {kSammenlign, u"OverseAnfTegn", b4, F(Sammenligning.OverseAnfTegn), 1, A | S},
    {kSammenlign, u"OverseNullEtterKomma", b4, F(Sammenligning.OverseNullEtterKomma), 1, A | S},
    {kSammenlign, u"OverseSisteStjerne", b4, F(Sammenligning.OverseSisteStjerne), 1, A | S},
    {kSammenlign, u"InfoEndringer", b4, F(Sammenligning.InfoEndringer), 0, A | S},
    {kSammenlign, u"KontrollerGinfo", b4, F(Sammenligning.KontrollerGinfo), 1, A | S},
    {kSammenlign, u"KontrollerPinfo", b4, F(Sammenligning.KontrollerPinfo), 1, A | S},
    {kSammenlign, u"KontrollerKp", b4, F(Sammenligning.KontrollerKp), 1, A | S},
    {kSammenlign, u"KontrollerHoyde", b4, F(Sammenligning.KontrollerHoyde), 1, A | S},
    {kSammenlign, u"KontrollerDybde", b4, F(Sammenligning.KontrollerDybde), 1, A | S},
    {kSammenlign, u"BrukTreKoord", b4, F(Sammenligning.BrukTreKoord), 0, A | S},
    {kSammenlign, u"BrukAvGiLin", b4, F(Sammenligning.BrukAvGiLin), 0, A | S},
    {kSammenlign, u"AntOverseGi", b2, F(Sammenligning.AntOverseGi), 0, A | S},
    {kSammenlign, u"Toleranse", b8, F(Sammenligning.Toleranse), 0.005, A | S},
    {u"\\Kontroll\\Kartfeil", u"Tjeneste", sz, F(KartfeilTjeneste), u"", O | S},
    {kKonflikt, u"BeregnAvst", b4, F(Konfliktanalyse.BeregnAvst), 0, A | S},
    {kKonflikt, u"MarkerUt", b4, F(Konfliktanalyse.MarkerUt), 0, A | S},
    {kKonflikt, u"AvstEkst", b8, F(Konfliktanalyse.AvstEkst), 0.0, A | S},
    {kKonflikt, u"AvstInt", b8, F(Konfliktanalyse.AvstInt), 0.0, A | S},
    {kKonflikt, u"KonfliktType", b4, F(Konfliktanalyse.KonfliktType), 0, A | S},
    {kKonflikt, u"TilhFlate", b4, F(Konfliktanalyse.TilhFlate), 0, A | S},
    {kKonflikt, u"MinOverlapp", b4, F(Konfliktanalyse.MinOverlapp), 90, A | S},
    {kKonflikt, u"MinAreal", b8, F(Konfliktanalyse.MinAreal), 0.0, A | S},
    {u"\\Gavlo", u"OversiktTjeneste", sz, F(GavloOversiktTjeneste), u"8f381180-1a47-4453-bee7-9a3d64843efa", O | S},
    {u"\\Gavlo", u"OversiktLag", sz, F(GavloOversiktLag), u"topo4", O | S},
    {u"\\Hjelp\\Versjon", u"Lagringstid", sz, F(Lagringstid), u"3", O | S},
    {u"\\Fil\\Pasko", u"Bruker", sz8, F(PaskoBruker), "", O | I_PASKO},
    {u"\\Fil\\Pasko", u"Passord", sz8, F(PaskoPassord), "", O | I_PASKO},
};

#undef F

std::span<const cInnstilling<cOppsett>> tabell()
{
    return kTabell;
}

// Both texts must name a row of the table, since the search result is dereferenced untested.
// Renaming a row means changing the texts the callers pass as well.
const cInnstilling<cOppsett>& post(std::u16string_view nokkel, std::u16string_view navn)
{
    return *FinnInnstilling(tabell(), nokkel, navn);
}

// Counts from 0, so a list of three is stored as OverseGi0, OverseGi1 and OverseGi2.
std::u16string overseGiNavn(int n)
{
    return UT_Fmt(u"OverseGi%d", n);
}

// A layer shown at start: shown when "...Oppstart" says so, else as stored
// when "...Husk" says so.
void lesLagVisning(cOppsett& o, const cRegister& reg, std::u16string_view lag)
{
    const std::u16string l(lag);
    int32_t& vis = l == u"Matrikkel" ? o.MatrikkelVis : o.VbaseVis;
    // References into the record, so the tests below see what LesInnstilling has just put in the
    // field and not the value from before the read.
    const int32_t& oppstart = l == u"Matrikkel" ? o.MatrikkelOppstart : o.VbaseOppstart;
    const int32_t& husk = l == u"Matrikkel" ? o.MatrikkelHusk : o.VbaseHusk;
    LesInnstilling(o, reg, post(kVis, l + u"Oppstart"));
    if (oppstart != 0) {
        vis = 1;
        return;
    }
    // With Husk 0 the stored Vis is not read, and vis keeps the value it had, which is 0 after
    // construction.
    LesInnstilling(o, reg, post(kVis, l + u"Husk"));
    if (husk != 0)
        LesInnstilling(o, reg, post(kVis, l + u"Vis"));
}

void advarsel(std::u16string_view tittel, std::u16string_view tekst)
{
    plat::notify({plat::NotifyKind::Warning, tittel, tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

} // namespace

std::span<const cInnstilling<cOppsett>> cOppsett::Tabell()
{
    return tabell();
}

// The table's defaults come first, because the lines after them replace the empty ones of
// KatalogArbeid and KatalogLog and fill fields without a row, such as KatalogProgram. Nothing is
// read from the registry here. reg may be null; LesRegister, lesForrige and SkrivRegister test for
// it.
cOppsett::cOppsett(cRegister* reg) : reg_(reg)
{
    SettTabellStandard(*this, tabell());
    // With an error code, current_path gives an empty path on failure instead of throwing.
    // KatalogArbeid is not an O row, so the start works with the current folder and not with the
    // stored one.
    std::error_code ec;
    KatalogArbeid = UT_FraPath(fs::current_path(ec));
    KatalogProgram = UT_FraPath(plat::programFolder());
    // Takes off trailing slashes but keeps a lone root: "/opt/prog//" becomes "/opt/prog", while
    // "/" stays.
    while (KatalogProgram.size() > 1 && KatalogProgram.back() == u'/')
        KatalogProgram.pop_back();
    HL_HentLoggMappe(KatalogLog);
    // The three lists must stay equally long. The single "R" is the fifth mark, so the layer
    // chosen from the outset is "DEK (ZOZO 4.0)" with the identifier "MatrikkelkartDekTeig".
    Matrikkellag = {{u"Adresse", u"BygningFKB", u"BygningZozo", u"DEK (ZOZO 3.4)", u"DEK (ZOZO 4.0)", u"SEFRAK"},
                    {u"X", u"X", u"X", u"X", u"R", u"X"},
                    {u"Adresse", u"BygningFKB", u"BygningZozo", u"Matrikkelkart34", u"MatrikkelkartDekTeig", u"SEFRAK"}};
    MasseadresseTyper = {{u"AdresseObj", u"Veg"}, {u"R", u"R"}, {u"AdresseObj", u"Veg"}};
    Stedsnavnsett = {{u"SSR fullstendig", u"SSR N5"}, {u"R", u"X"}, {u"SSR fullstendig", u"SSR N5"}};
}

cOppsett::~cOppsett() = default;

// Copies a newly built record over this one, keeping the registry object. Fields without a row go
// back too: the database login, Backup.Filer and the list of failed folders are emptied, and
// KatalogArbeid becomes the current folder again.
void cOppsett::SettStandard()
{
    *this = cOppsett(reg_);
}

int cOppsett::LesRegister()
{
    // Without a registry object the folder checks are skipped too, and feiledeKataloger_ stays as
    // it was.
    if (!reg_)
        return 1;
    const cRegister& reg = *reg_;
    // Must come before the conditional reads further down, because HuskUtheving and KnappVarig,
    // which switch them on, are O rows themselves.
    LesTabell(*this, reg, tabell(), I_OPPSTART);

    // The folders: all four checks are made; a failure hands the folders
    // over, and the start opens the settings dialog.
    std::u16string bds = ErstattKatalogMakro(KatalogBdsMedAlias);
    // Locals take the expanded folders, since SjekkKatalog rewrites its argument.
    // KatalogBdsMedAlias thus keeps its "*PROGRAM-KATALOG*" form for the next write, whereas
    // KatalogArbeid and KatalogProgram are changed in the record itself.
    std::u16string mko = ErstattKatalogMakro(KatalogMko);
    std::vector<std::u16string> feil;
    // Flagg 4 makes an empty working or program folder a failure; the two folders checked with 0
    // may be empty.
    if (!SjekkKatalog(KatalogArbeid, 4))
        feil.push_back(KatalogArbeid);
    if (!SjekkKatalog(KatalogProgram, 4))
        feil.push_back(KatalogProgram);
    if (!SjekkKatalog(bds, 0))
        feil.push_back(bds);
    if (!SjekkKatalog(mko, 0))
        feil.push_back(mko);
    if (!feil.empty())
        AktiverKataloger();
    // Assigned also when the checks passed, so that a later call without failures clears the list
    // of an earlier one.
    feiledeKataloger_ = std::move(feil);

    lesLagVisning(*this, reg, u"Matrikkel");
    lesLagVisning(*this, reg, u"Vbase");
    if (HuskUtheving != 0)
        for (const char16_t* navn : {u"Blinktid", u"VisVarig", u"VisFlateHeldekkende", u"PanorerPunkt", u"Zoom",
                                     u"ZoomMstk"})
            LesInnstilling(*this, reg, post(kVis, navn));
    // Reads Knapp1 to Knapp5 and MakroKnapp1 to MakroKnapp5. The KnappVarig row shares the key but
    // is not a B row, so it is not read a second time.
    if (KnappVarig != 0)
        for (const auto& e : tabell())
            if (std::u16string_view(e.nokkel) == kKnapper && (e.sett & I_BETINGET))
                LesInnstilling(*this, reg, e);
    return 1;
}

void cOppsett::lesForrige()
{
    if (!reg_)
        return;
    const cRegister& reg = *reg_;
    LesTabell(*this, reg, tabell(), I_FORRIGE);
    // The ignore list has 20 entries: a larger stored count is cut.
    int16_t& antall = Sammenligning.AntOverseGi;
    // The count bounds the loop over a fixed array below. A stored 25 is logged and becomes 20; a
    // stored -3 becomes 0.
    if (antall < 0 || antall > kMaksOverseGi) {
        HL_SkrivLoggLinje(UT_Fmt(u"Innstillingen \"AntOverseGi\" er %hd; listen har plass til 0 til %hd.", antall,
                                 kMaksOverseGi));
        antall = std::clamp<int16_t>(antall, 0, kMaksOverseGi);
    }
    // When the read gives no value the slot keeps its text, and slots from antall upwards are not
    // touched.
    for (int n = 0; n < antall; ++n)
        if (const auto v = LesInnstilling(reg, kSammenlign, overseGiNavn(n), RegKode::SZ))
            Sammenligning.OverseGi[static_cast<size_t>(n)] = std::get<std::u16string>(*v);
}

void cOppsett::LesForrigeVerdier()
{
    lesForrige();
}

int cOppsett::LesForrige()
{
    lesForrige();
    Aktiver();
    return 1;
}

bool cOppsett::SkrivRegister(std::u16string* feil)
{
    // Having nowhere to write counts as success, and feil is left alone.
    if (!reg_)
        return true;
    cRegisterBatch batch;
    // The table in order; the ignore list follows the comparison's values,
    // before the conflict analysis.
    for (const auto& e : tabell()) {
        if (!(e.sett & I_SKRIV))
            continue;
        batch.Sett(e.nokkel, e.navn, TilRegVerdi(e.kode, HentFeltverdi(*this, e.felt)));
        // The list is hung on this one row: if Toleranse is renamed, moved to another key or loses
        // its S set, the ignore list is no longer written.
        if (std::u16string_view(e.navn) == u"Toleranse" && std::u16string_view(e.nokkel) == kSammenlign) {
            // Clamped again, since the field can be edited after it was read. With a count of 2,
            // OverseGi0 and OverseGi1 go into the batch. Higher numbers stored earlier are not
            // removed here, but the reader stops at the count.
            const int16_t antall = std::clamp<int16_t>(Sammenligning.AntOverseGi, 0, kMaksOverseGi);
            for (int n = 0; n < antall; ++n)
                batch.Sett(kSammenlign, overseGiNavn(n),
                           plat::RegValue::string(Sammenligning.OverseGi[static_cast<size_t>(n)]));
        }
    }
    return reg_->SkrivBatch(kInnstillingRot, batch, feil);
}

// The two login rows are read at start as O rows but lack the S set, so a changed login is stored
// by this call and not by SkrivRegister.
bool cOppsett::SkrivPaskoInnlogging(std::u16string* feil)
{
    return SkrivInnstillinger(*this, reg_, tabell(), I_PASKO, feil);
}

// The result is 0 for an empty text that is required, a file system error, a refusal by the user
// or a failed creation. A text that is not empty has been expanded in place by then, also when the
// result is 0.
int cOppsett::SjekkKatalog(std::u16string& katalog, int32_t flagg)
{
    if (katalog.empty())
        return (flagg & 4) ? 0 : 1;
    katalog = UT_UtvidSti(katalog);
    const fs::path sti = UT_TilPath(katalog);
    std::error_code ec;
    const fs::file_status status = fs::status(sti, ec);
    if (!ec && fs::exists(status))
        return 1;
    // A missing path is reported through ec too, so these two codes go on to the offer below.
    // Another error, such as denied access, does not tell whether the folder is there, so it is
    // shown and no creation is tried.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        std::u16string grunn = plat::fromUtf8(ec.message());
        if (grunn.size() > 128)
            grunn.resize(128);
        advarsel(u"Melding fra filsystemet:", katalog + u":\n" + grunn);
        return 0;
    }
    // A macro without dialogs makes it without asking.
    if (!(MakroKjorer() && !MakroMedDialoger())) {
        const auto svar = plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra",
                                        u"Katalogen \"" + katalog + u"\" finnes ikke, vil du lage ny ?",
                                        plat::NotifyButtons::YesNo, plat::NotifyAnswer::Yes});
        if (svar != plat::NotifyAnswer::Yes)
            return 0;
    }
    // Makes the last level alone: for "/data/a/b" with "/data/a" missing, the call fails and the
    // user gets the error message.
    if (!fs::create_directory(sti, ec) || ec) {
        plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra", u"Klarte ikke å lage katalogen \"" + katalog + u"\"",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return 0;
    }
    return 1;
}
