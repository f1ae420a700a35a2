#pragma once
// The program settings of the editor: folders, the transformation library,
// the pointer and close-file options, the GML options, the view options
// (highlighting, cadastre and road-database layers, user buttons), the list,
// map-control, file-comparison, conflict-analysis, node-check and
// node-network options, the backup settings, the macro recording and the
// stored login of the portal access service.
//
// The application owns one record (HentOppsett). It keeps its values under
// the application's settings key through the registry object: the start-up
// reader reads part of them, the previous-settings command all of them, and
// the writer writes them all at exit (one transaction). The hand-overs
// (Aktiver...) copy values into the modules that keep working copies.
// Dialogs edit the fields directly on the UI thread and call the hand-over
// of their group.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "InnstillingTabell.h"

class cRegister;

struct cBackupOppsett {
    std::u16string Backupkatalog;
    int32_t Metode = 0; // 0 manual, 1 automatic
    int32_t Intervall = 10; // minutes
    std::u16string IkkeBrukt;
    int32_t AntallKopier = 10;
    uint8_t IkkeSlettEldsteKopi = 1;
    std::u16string Kommentar;
    int32_t DagerLagre = 30;
    int32_t HeleBasen = 1;
    std::vector<std::u16string> Filer;
};

// One kind of control object of the map control against control points.
struct cKartkontroll {
    std::u16string EgenskapMaalt;
    std::u16string EgenskapKonstruert;
    double Sokeradius = 0.0;
};

// The comparison of ZOZO files. The ignore list has 20 entries.
inline constexpr int16_t kMaksOverseGi = 20;
struct cSammenligning {
    int32_t OverseAnfTegn = 1;
    int32_t OverseNullEtterKomma = 1;
    int32_t OverseSisteStjerne = 1;
    int32_t InfoEndringer = 0;
    int32_t KontrollerGinfo = 1;
    int32_t KontrollerPinfo = 1;
    int32_t KontrollerKp = 1;
    int32_t KontrollerHoyde = 1;
    int32_t KontrollerDybde = 1;
    int32_t BrukTreKoord = 0;
    int32_t BrukAvGiLin = 0;
    double Toleranse = 0.005;
    std::array<std::u16string, kMaksOverseGi> OverseGi;
    int16_t AntOverseGi = 0;
};

struct cKonfliktanalyse {
    int32_t KonfliktType = 0;
    int32_t BeregnAvst = 0;
    double AvstInt = 0.0;
    double AvstEkst = 0.0;
    int32_t TilhFlate = 0;
    int32_t MinOverlapp = 90;
    double MinAreal = 0.0;
    int32_t MarkerUt = 0;
};

// Parallel lists: row i of the three belongs together; a mark "R" (any
// case) means the row is chosen, "X" that it is not.
struct cTjenesteliste {
    std::vector<std::u16string> Navn;
    std::vector<std::u16string> Merke;
    std::vector<std::u16string> Ident;
};

// A blink time in seconds as the highlight keeps it: hundredths, truncated,
// clamped into 0 ... 32767.
int16_t BlinktidHundredeler(double sekunder);

class cOppsett {
public:
    explicit cOppsett(cRegister* reg);
    ~cOppsett();
    cOppsett(const cOppsett&) = default;
    cOppsett& operator=(const cOppsett&) = default;

    static std::span<const cInnstilling<cOppsett>> Tabell();

    // The defaults, in one place.
    void SettStandard();
    // The start-up reader; then the folder checks. Returns 1.
    int LesRegister();
    // The folders of the last LesRegister that failed their checks (as
    // checked, expanded): the start then opens the settings dialog.
    const std::vector<std::u16string>& FeiledeKataloger() const { return feiledeKataloger_; }
    // The previous run's settings in full, then Aktiver. Returns 1.
    int LesForrige();
    // The same reads without the hand-over (the previous-settings job reads
    // on the worker and hands over on the UI thread).
    void LesForrigeVerdier();
    // Every stored value but the portal login, as one transaction; false
    // (feil says why) when it failed.
    bool SkrivRegister(std::u16string* feil = nullptr);
    // The portal login ("\Fil\Pasko").
    bool SkrivPaskoInnlogging(std::u16string* feil = nullptr);

    // The hand-overs: folders and pointer options, view options, selection
    // combination and comparison, in that order.
    void Aktiver();
    void AktiverKataloger();
    // Returns ZoomMstk.
    int32_t AktiverVisning();
    void AktiverUtvalg();
    void HentUtvalg();
    void AktiverSammenligning();
    void HentSammenligning();

    // Checks a folder (expanded in place, made absolute) and offers to make
    // it when it is missing. With flagg 4 an empty text fails. 1 when it
    // exists or was made, else 0.
    int SjekkKatalog(std::u16string& katalog, int32_t flagg);

    cRegister* Register() const { return reg_; }

    // ---- fields ----
    int32_t UtvalgFilterPaa = 0;
    std::u16string KatalogArbeid;
    std::u16string KatalogProgram;
    std::u16string KatalogLog;
    std::u16string KatalogBdsMedAlias;
    std::u16string KatalogMko;
    std::u16string KatalogGavloUttrekk;
    std::u16string RvtrfDllFilnavn;
    std::u16string RvtrfFellespktFilnavn;
    int32_t PekPassiv = 1;
    int32_t PekRaster = 1;
    int32_t SlettIndeks = 0;
    int32_t Rens = 0;
    int32_t BrukArbeidskoordsys = 0;
    int16_t Arbeidskoordsys = 22;
    int32_t LagIdent = 1;
    // "TEMP" stands for the running program's temporary folder.
    std::u16string KatalogIdx;
    // The eleven folders of the start-up (filled by the main frame's set-up).
    std::array<std::u16string, 11> Oppstartskataloger;
    // GML options.
    uint8_t DoSchema = 1;
    uint8_t FjernNRPrefiks = 1;
    uint8_t VisTypenavn = 0;
    int32_t ValModus = 0;
    uint8_t LagreTilKopifil = 1;
    uint8_t HeleidGeometri = 1;
    int32_t Dimensjon = 2;
    int32_t Rekkefolge = 0;
    int32_t Enhet = 0;
    uint8_t SettKoordsys = 0;
    // The central database's login (filled and read by its front-end).
    std::u16string GavloTjener;
    std::string GavloBruker;
    std::string GavloPassord;
    // The web overview map of a new extract: the service's identifier in
    // the map-service list and the layer taken from it.
    std::u16string GavloOversiktTjeneste = u"8f381180-1a47-4453-bee7-9a3d64843efa";
    std::u16string GavloOversiktLag = u"topo4";
    // The portal access service's login, enciphered.
    std::string PaskoBruker;
    std::string PaskoPassord;
    cBackupOppsett Backup;
    std::u16string KjoreMakro;
    int32_t Radio = 0; // 0 working folder, 1 macro folder
    std::u16string Makrofil;
    std::u16string Prosjektfil;
    std::u16string FillisteNavn;
    int32_t FillisteRelativ = 0;
    int32_t StoreIkoner = 0;
    int32_t MatrikkelVis = 0;
    int32_t MatrikkelHusk = 0;
    int32_t MatrikkelOppstart = 0;
    int32_t VbaseVis = 0;
    int32_t VbaseHusk = 0;
    int32_t VbaseOppstart = 0;
    double Blinktid = 0.7;
    int32_t VisVarig = 1;
    int32_t VisFlateHeldekkende = 0;
    int32_t Zoom = 1;
    int32_t ZoomMstk = 500;
    int32_t PanorerPunkt = 0;
    int32_t HuskUtheving = 0;
    int32_t KnappVarig = 0;
    std::array<std::u16string, 5> Knapp;
    std::array<std::u16string, 5> MakroKnapp;
    int32_t UtvalgKombinasjon = 0; // 0 union, 1 intersection
    int32_t UtvalgDialog1 = 0;
    int32_t UtvalgDialog2 = 0;
    int32_t Enkelfil = 0;
    int32_t Logfil = 0;
    int32_t Overskriv = 1;
    std::u16string ListFilnavn;
    std::u16string ListKommandofil;
    std::u16string ListXyzFil;
    int32_t LengdeType = 1;
    std::u16string FilnavnDef;
    std::u16string FilnavnRes;
    std::u16string Lagringstid;
    // Points, lines, curves, contours.
    std::array<cKartkontroll, 4> Kartkontroll;
    int16_t ListFunksjon = 1;
    std::u16string ListUtvalg;
    cSammenligning Sammenligning;
    // The map-error service's host (https); empty: its pages cannot be opened.
    std::u16string KartfeilTjeneste;
    cKonfliktanalyse Konfliktanalyse;
    // The GML/XML check's values.
    std::u16string XmlSjekkFil;
    uint8_t XmlSjekkFlagg = 1;
    cTjenesteliste Matrikkellag;
    cTjenesteliste MasseadresseTyper;
    cTjenesteliste Stedsnavnsett;
    int32_t NettverkType = 0;
    std::u16string NettverkEgenskap;
    std::u16string NettverkFilnavn;
    double NodeRadius = 2.5;
    int32_t SkrivArbeidsliste = 1;
    int32_t NullstillArbeidsliste = 1;

private:
    void lesForrige();
    cRegister* reg_;
    std::vector<std::u16string> feiledeKataloger_;
};
