#pragma once
// The view settings: the command file of the previous run, the last screen
// window, printing and plotting (print window, clip region, legend details,
// raster output), the drawing options, raster and point-cloud drawing,
// rotation, the map-sheet identifier, the keyed-in centre and scale, the
// polygon filter and the 3D window options.
//
// The application owns one record (HentParamView), made right after the
// document settings. The start-up reader reads the command file and the
// title font; the full reader everything else; the writer everything, after
// the view's window has been taken in (HentVindu).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "InnstillingTabell.h"

class cRegister;

// Printing ("\Fil\Skriv" and the scale adjustment).
struct cSkrivOppsett {
    int32_t BokstaverSomFlater = 1;
    std::u16string PlotteFilNavn;
    int32_t TegnForklaring = 0;
    double Mstk = 0.0;
    int32_t VisPrintVindu = 0;
    double ForskyvN = 35.0;
    double ForskyvA = 35.0;
    int32_t Ramme = 1;
    uint32_t RammeFarve = 0;
    double RammeBr = 0.18;
    int32_t Innpass = 0;
    uint32_t InnpassFarve = 0;
    double InnpassBr = 0.18;
    int32_t HjKoord = 0;
    uint32_t HjKoordFarve = 0;
    double HjKoordHoyde = 2.0;
    std::u16string Titteltekst;
    cLogFont PrinterTittelFont;
    double TittelHoyde = 8.0;
    // East, north of the upper left, upper right, lower right and lower left
    // corners ("Min"/"Max" first for the window).
    std::array<double, 4> PrintVinduMinMax{};
    std::array<double, 8> PrintVindu{};
    std::array<double, 8> PrintClipRgn{};
    double JustNord = 100.0;
    double JustAust = 100.0;
};

// The legend on prints.
struct cTegnforklaringOppsett {
    std::u16string Fil;
    double ForskyvN = 10.0;
    double ForskyvA = 35.0;
    int32_t ForholdTilArk = 0;
    int32_t TilArket = 1;
    int32_t TilKartet = 0;
    double Mstk = 1000.0;
    int32_t Ramme = 0;
    uint32_t RammeFarve = 0;
    double RammeBr = 0.18;
    int32_t Bakgrunn = 0;
    uint32_t BakgrunnFarve = 0xFFFFFF;
};

// Raster output.
struct cRasterUtskriftOppsett {
    std::u16string Format;
    std::u16string SubFormat;
    int32_t Antbits = 24;
    // Stored under "AntBitsReduksjon" and "ReduserFra".
    int16_t ReduserFra = 4;
    int32_t SkrivGeoreferanse = 0;
    int32_t SkrivWorldfile = 0;
    std::u16string ZozoFil;
    std::u16string BildeFil;
    std::u16string DatoTidNavn;
    std::u16string DatoTidVerdi;
    int32_t Tegnforklaring = 0;
    double Mstk = 5000.0;
    double ForskyvN = 0.0;
    double ForskyvA = 0.0;
    double BildeutstrekningNS = 8.0;
    double BildeutstrekningAV = 12.0;
    int16_t Opplosning = 508;
    int16_t OpplosningEgendefinert = 508;
    int16_t ReduserFraEgendefinert = 8;
    int32_t Standardvalg = 0;
    // Stored under "Formatvalg" and "SubFormatvalg".
    int32_t Formatvalg = 55;
    int32_t FormatvalgEgendefinert = -1;
    int32_t SubFormatvalgEgendefinert = -1;
    int32_t VisPrintRasterVindu = 0;
    int32_t LagPalett = 0;
    int32_t Ramme = 0;
    uint32_t RammeFarve = 0;
    double RammeBr = 0.18;
};

// Raster layers.
struct cRasterOppsett {
    int32_t BildeStor = 1;
    int32_t BildeLiten = 1;
    int32_t InfoStor = 0;
    int32_t InfoLiten = 0;
    int32_t Mstkt = 20000;
    int32_t MinneMB = 0;
    int32_t TransparentFarge = 1;
    int32_t Interpolering = 0;
    int32_t Skravur = 1;
    uint32_t SkravurFarge = 0xC0C0C0;
    int16_t SkravurMonster = 2;
    int32_t Omriss = 1;
    uint32_t OmrissFarge = 0xFFFF;
    int16_t OmrissLinjetype = 0;
    int32_t Egenskap = 0;
    uint32_t EgenskapFarge = 0x80FF;
    std::u16string EgenskapZozoNavn;
    double EgenskapTekstHoyde = 4.0;
};

// Point clouds at four detail levels with the scale limits between them.
struct cLasOppsett {
    // Detail, large, medium, small: draw, symbol, information.
    std::array<int32_t, 4> TegnLas{1, 1, 1, 0};
    std::array<int32_t, 4> Symbol{3, 1, 0, 0};
    std::array<int32_t, 4> Info{0, 0, 0, 1};
    int32_t MstkDetaljStor = 200;
    int32_t MstkStorMiddels = 600;
    int32_t MstkMiddelsLiten = 3000;
    int32_t Punktvalg = -1;
    int32_t Fargevalg = 0;
    int16_t MaksIntensitet = 255;
    int32_t TegnSkravur = 1;
    uint32_t FargeSkravur = 0xC0C0C0;
    int16_t SkravurMonster = 2;
    int32_t TegnOmriss = 1;
    uint32_t FargeOmriss = 0xFFFF;
    int16_t OmrissLinjetype = 0;
    int32_t TegnFilnavn = 0;
    uint32_t FargeFilnavn = 0x80FF;
    double FilnavnHoyde = 4.0;
    int32_t TegnNytt = 1;
};

// Rotation of the drawing.
struct cRotasjonOppsett {
    int32_t Roter = 0;
    int32_t FlateMonster = 0;
    int32_t TxtUtenRetning = 0;
    int32_t SymbolUtenRetning = 0;
    // Two points before (A) and after (N) the rotation.
    std::array<double, 4> ToPunkt{};
    int32_t Radio = 0;
    double GonTast = 0.0;
    int16_t KartIdSone = 0;
    std::u16string KartId;
};

// A window of the view: corners east, north (upper left, upper right, lower
// right, lower left) and a scale.
struct cTastVindu {
    std::array<double, 8> Hjorner{};
    int32_t Maalestokk = 0;
};

// The print part and the legend part as the print settings take them.
struct cUtskriftVariabler;
void SkrivTilUtskrift(const cSkrivOppsett& s, cUtskriftVariabler& u);
void TegnforklaringTilUtskrift(const cTegnforklaringOppsett& t, cUtskriftVariabler& u);

class cParamView {
public:
    explicit cParamView(cRegister* reg);
    virtual ~cParamView();
    cParamView(const cParamView&) = default;
    cParamView& operator=(const cParamView&) = default;

    static std::span<const cInnstilling<cParamView>> Tabell();

    void SettStandard();
    // The command file and the title font (Arial 9 points on a screen of
    // dpiY when none is stored). Returns 1.
    int LesOppstart(int32_t dpiY);
    // All but the command file, then AktiverAlle. Returns 1.
    int LesForrige();
    void LesForrigeVerdier();
    // One transaction; false (feil says why) when it failed.
    bool SkrivRegister(std::u16string* feil = nullptr);
    // The stored printer: name and device data ("\Fil\Printer"); false
    // unless all three values were there.
    bool LesSkriver(std::u16string& navn, std::vector<uint8_t>& data) const;
    // Stores the printer ("Navn", "DrvSize", "Drv") in one transaction.
    bool LagreSkriver(std::u16string_view navn, const std::vector<uint8_t>& data, std::u16string* feil = nullptr);

    // All hand-overs: print, legend, raster output, drawing options, raster
    // layers, point clouds, rotation, map-sheet identifier, keyed-in window,
    // polygon filter.
    void AktiverAlle();
    void AktiverUtskrift();
    void AktiverTegnforklaring();
    void AktiverRasterUtskrift();
    void AktiverTegning();
    void AktiverRaster();
    void AktiverLas();
    void AktiverRotasjon();
    void AktiverKartId();
    void AktiverVindu();
    void AktiverPolygon();
    // The view's corners (in the order of Vindu) into "\Fil\Generell".
    void HentVindu(const std::array<double, 8>& hjorner);
    // The view's current window and scale back into the record.
    void HentTast(const cTastVindu& vindu);
    // The corners of the last keyed-in window.
    void HentTastVindu(const std::array<double, 4>& hjorner);

    // ---- stored ----
    std::u16string Komfil;
    // The last screen window, east and north of the lower left, upper left,
    // upper right and lower right corners (the stored values' order).
    std::array<double, 8> Vindu{};
    cSkrivOppsett Skriv;
    cTegnforklaringOppsett Tegnforklaring;
    cRasterUtskriftOppsett RasterUtskrift;
    int32_t KlikkzoomFaktor = 4;
    int32_t MstkLinjal = 0;
    int32_t Nordpil = 0;
    cRasterOppsett Raster;
    cLasOppsett Las;
    cRotasjonOppsett Rotasjon;
    std::u16string KartId;
    int16_t KartIdAkse = 0;
    int32_t Senterkoordinat = 0;
    int32_t TastMaalestokk = 500;
    std::u16string PolygonFil;
    std::u16string PolygonNavn;
    std::u16string PolygonVerdi;
    int32_t ToSkjermer = 1;
    int32_t Dockable = 1;

    // ---- run-time values ----
    void* Komfillag = nullptr; // the data layer chosen with the command file
    cTastVindu Gjeldende;
    std::array<double, 4> TastVindu{};

private:
    cRegister* reg_;
};
