#pragma once
// The document settings: the data file and parameter file of the previous
// run, the font of the text windows, and the options of the editing, height,
// view, selection, node-point (KP) and area tools.
//
// The application owns one record (HentParamDoc), made after the main
// frame's set-up. The start-up reader reads the previous files and the font;
// the full reader (the previous-settings command) the rest; the writer all
// of it but the edit options at exit. Dialogs of the tools edit the fields
// and call the hand-over of their group.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "InnstillingTabell.h"

class cRegister;

// Editing: radius computation, tail radius, split, node point, confirm,
// drag, use height, keep equal coordinates together, snap, the attribute
// and code names and values. Never written: read as earlier programs left it.
struct cRedigeringOppsett {
    double BeregnRadius = 1.7;
    double HaleRadius = 1.8;
    int32_t Splitt = 1;
    int32_t KP = 1;
    int32_t Bekreft = 1;
    int32_t Dra = 0;
    int32_t BrukHoyde = 0;
    int32_t HoldSammenLikKoordinat = 0;
    int32_t Snapp = 0;
    std::u16string GINavn;
    std::u16string GIVerdi;
    std::u16string KoNavn;
    std::u16string KoVerdi;
};

// Height transfer and height control (both keys hold the same two values).
struct cHoydeOppsett {
    uint32_t PunktvalgMaske = 0;
    double SokRadius = 0.0;
    std::u16string HoydeMetode;
    int32_t HoydeNoyaktighet = 0;
    int32_t MerkOppdatert = 0;
};

// Crossings ("\KP\Xber").
struct cKryssingOppsett {
    double MaksHoydedifferanse = 1.0;
    int16_t KPnr = 1;
    int32_t Hoydeberegningsmetode = 0;
    int32_t XBerOverforHoyde = 0;
    int32_t XBerUtenHoyde = 1;
    int32_t Skjaeringsmetode = 0;
    int32_t VisSkjaeringer = 0;
    int32_t ResFil = 0;
    int32_t ResTilUtvalg = 0;
};

// The consistency check: "AntallLovlig" is handed on clamped into 2 ... 25.
struct cKonsistensOppsett {
    int32_t Modus = 0;
    int32_t Hoydefeil = 1;
    int32_t LagRapport = 1;
    int32_t MerkData = 0;
    double Toleranse = 0.01;
    int16_t AntallLovlig = 25;
    int32_t FeilmeldKpInniGruppe = 1;
};

struct cSmaapolygonOppsett {
    int32_t ModusKryssing = 1;
    int32_t ModusDoblePkt = 0;
    double SokeradiusDoble = 0.0;
    int32_t ModusParallell = 0;
    int32_t ModusSpiker = 0;
    double MaksVinkel = 0.5;
    double KryssingDist = 0.1;
    double KryssingTverr = 0.001;
    int32_t KunEgenkryssing = 0;
    int32_t LagRapport = 1;
};

struct cBuetangentOppsett {
    double MaksVinkel = 0.5;
    // Switches of its dialog, not stored: report to the work list, empty the
    // work list first, result file.
    std::array<int32_t, 3> Brytere{1, 1, 1};
};

// Area building.
struct cFlateOppsett {
    int32_t BeregningsModus = 1;
    int32_t TillatOverliggende = 0;
    int32_t TillatOverliggendeSammeGrense = 0;
    int32_t VisningsModus = 1;
    double Linjebredde = 0.0;
    double MaksAvstand = 0.0;
    int32_t BrukHjelpeflate = 0;
};

// The area-boundary check's display: draw groups, report, the error kinds 1
// to 5 and "outside" shown, and their colours.
struct cFeilvisningOppsett {
    int32_t TegnGrupper = 1;
    int32_t LagFeilrapport = 1;
    std::array<int32_t, 5> VisFeil{0, 1, 1, 1, 1};
    int32_t VisUtenfor = 1;
    std::array<uint32_t, 5> FargeFeil{0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF};
    uint32_t FargeUtenfor = 0xFF00FF;
};

// The cross profiles (not stored).
struct cTverrprofilOppsett {
    std::array<double, 3> Verdier{2.0, 15.0, 10.0};
    std::array<int32_t, 5> Flagg{1, 1, 0, 0, 1};
    std::u16string Egenskap = u"..RPJURLINJE 1221";
};

// What a dialog that opens files asks for (not stored).
struct cAapneForesporsel {
    void* lag = nullptr; // the target layer
    std::u16string nyttLag;
    int32_t stengAlle = 1;
    int32_t nyIndeks = 0;
    int32_t ekstra = 0;
};

class cParamDoc {
public:
    explicit cParamDoc(cRegister* reg);
    virtual ~cParamDoc();
    cParamDoc(const cParamDoc&) = default;
    cParamDoc& operator=(const cParamDoc&) = default;

    static std::span<const cInnstilling<cParamDoc>> Tabell();

    void SettStandard();
    // The start-up reader: the previous files and the font, which is then
    // made 9 points high on a screen of dpiY dots per inch (the view's).
    // Returns 1.
    int LesOppstart(int32_t dpiY);
    // Every other value, then AktiverAlle. Returns 1.
    int LesForrige();
    void LesForrigeVerdier();
    // One transaction; false (feil says why) when it failed.
    bool SkrivRegister(std::u16string* feil = nullptr);

    // All hand-overs: editing, link and read-out, show-group number, the
    // second link attribute, selection options, node points, crossings,
    // consistency, small polygons, areas, area errors.
    void AktiverAlle();
    void AktiverRedigering();
    void AktiverLinkVisning();
    void AktiverGruppeNr();
    void AktiverUtvalgValg();
    void AktiverKp();
    void AktiverKryssing();
    void AktiverKonsistens();
    void AktiverSmaapolygon();
    void AktiverFlate();
    void AktiverFeilvisning();
    void AktiverBuetangent();
    void AktiverTverrprofil();

    // The font rule: 9 points on a screen of dpiY (-MulDiv(9, dpiY, 72)).
    static int32_t NiPunkt(int32_t dpiY);

    // ---- stored ----
    std::u16string ForrigeDatafil;
    std::u16string ForrigeParFil;
    cLogFont Font;
    cHoydeOppsett Hoyde;
    cRedigeringOppsett Redigering;
    std::u16string LinkEgenskapsnavn;
    int32_t Maalestokk = 3;
    int32_t Kartserie = 1;
    int16_t Koordsys = 0;
    int32_t TrcMstk = 50;
    int32_t TrcSerie = 3;
    struct {
        int32_t Arbeidsliste = -1;
        int32_t LinjeValgt = -1;
        int32_t KolonneSortert = -1;
    } Arbeidsliste;
    struct {
        int32_t NVOst = 0;
        int32_t NVNord = 0;
        int32_t StorrX = 0;
        int32_t StorrY = 0;
    } Ginfovindu;
    struct {
        int32_t RadioType = 0;
        int32_t RefMaalestokk = 1000;
        double StorrFaktor = 1.0;
        int32_t Elementer = 100;
        int32_t TilDatafil = 0;
        std::u16string Datafil;
        // The layout (not stored): explanation text length, cell height and
        // width, line and column spacing, margins top, right, bottom, left;
        // a command file's layout block sets all but the cell size.
        std::array<double, 9> Oppsett{120.0, 15.0, 40.0, 17.5, 180.0, 5.0, 5.0, 5.0, 5.0};
    } Tegnforklaring;
    struct {
        std::u16string FlateUtvalg;
        std::u16string OmkretsEgenskap;
        int32_t Type = 1;
    } UtvalgKombinert;
    struct {
        int32_t Beskrivelse = 0;
        std::u16string Filnavn;
        std::u16string GinfoNavn;
        std::u16string Verdi;
        std::u16string Id;
        double Offset = 0.0;
        // Touches, polygon inside, tangent, within, crosses, outside, equal,
        // overlaps.
        std::array<int32_t, 8> Geom{1, 0, 0, 0, 0, 0, 0, 0};
    } UtvalgPoly;
    struct {
        std::u16string LokalId;
        int32_t Nullstill = 1;
        int32_t TegnNytt = 1;
        int32_t Zoom = 1;
    } UtvalgLokalId;
    int32_t UtvalgOyNivaa = 0;
    struct {
        double Lengde = 1.0;
        int32_t Ende = 0;
        int32_t Ingen = 0;
        int32_t En = 0;
        int32_t Flere = 1;
        int32_t Ring = 0;
    } UtvalgDatafeil;
    int32_t LagArbeidslisteNullstill = 1;
    struct {
        int32_t Nullstill = 1;
        int32_t TegnNytt = 0;
        std::u16string ArbListeType;
    } FraArbeidsliste;
    // "\KP\Oppsett" (handed to the node-point computation).
    double KpToleranse = 0.01;
    double KpHoydeToleranse = 0.01;
    int32_t KpForflytningsfaktor = 3;
    int32_t KpBeregningsModus = 0;
    int32_t KpBeregnTypeLinje = 0;
    int32_t KpVekting = 1;
    int32_t KpKnuteHoyde = 1;
    int32_t KpKnuteMotPunkt = 0;
    int32_t KpKPnr = 1;
    int32_t KpKnyttAktiveAktive = 1;
    int32_t KpKnyttAktivePassive = 0;
    int32_t KpKnyttAktiveBakgrunn = 0;
    int32_t KpFeilvisning = 1;
    std::u16string KpKantEgenskap;
    int32_t HengSammenBeholdePunkt = 0;
    int32_t HengSammenBekreft = 0;
    cKryssingOppsett Kryssing;
    struct {
        int16_t Fra = 1;
        int16_t Til = 998;
        int32_t Omraade = 0;
    } FjernKP;
    int32_t KontrollLovligEndeModus = 0;
    struct {
        int32_t Modus = 0;
        double MinAvstand = 20.0;
        int32_t Omraade = 0;
        int32_t Overskriv = 0;
    } MerkLovligEnde;
    cKonsistensOppsett Konsistens;
    cSmaapolygonOppsett Smaapolygon;
    cBuetangentOppsett Buetangent;
    struct {
        double Avstand = 0.0;
        int32_t Punkt = 0;
        int32_t Grupper = 0;
    } Rydd;
    cFlateOppsett Flate;
    std::u16string LinjeTilFlateEgenskapsnavn;
    struct {
        std::u16string Omraade;
        double MaksNord = 0.0;
        double MaksOst = 0.0;
        double MinNord = 0.0;
        double MinOst = 0.0;
        double RuteNord = 1000.0;
        double RuteOst = 1000.0;
        double MinimumsAreal = 0.0;
        double OffsetNord = 0.0;
        double OffsetOst = 0.0;
        std::u16string GridEgenskap;
    } Grid;
    cFeilvisningOppsett Feilvisning;
    struct {
        std::array<std::u16string, 5> Egenskapsnavn;
        std::array<std::u16string, 3> Overse;
        std::u16string TilleggsGINFO;
        int32_t FjernLinjer = 0;
        int32_t FjernPunkt = 0;
        int32_t FjernGinfo = 0;
        double MaxAreal = 0.0;
    } SlaaSammen;
    int32_t Feil5Hoyde = 0;
    int32_t Feil5NullstillArbeidsliste = 1;
    int32_t Feil6Rett = 0;

    // ---- run-time values (not stored) ----
    cAapneForesporsel DatafilForesporsel;
    cAapneForesporsel FillisteForesporsel;
    // The construction day, "%4d%02d%02d".
    std::u16string Dato;
    // What pane 1 of the current-group read-out shows and whether the name
    // goes in front of the value.
    std::u16string Gruppefelt;
    int32_t GruppefeltMedNavn = 1;
    // The short name of Koordsys ("EUREF89-32") that the pointer read-out
    // writes in front of its coordinates; empty until Vis/Oppsett gives it.
    std::u16string KoordsysEtikett;
    std::u16string Kartbladnavn;
    std::u16string VisGruppeNr;
    int32_t VisGruppeType = -1;
    std::array<std::u16string, 4> Soketekster;
    std::u16string AndreLinkEgenskap;
    int32_t FlatePunkt = 0;
    int32_t VelgRef = 0;
    int32_t VelgNabo = 0;
    cTverrprofilOppsett Tverrprofil;
    // The attributes copied by the copy-data tools, one a line (not stored).
    std::u16string KopiEgenskaper;

private:
    cRegister* reg_;
};
