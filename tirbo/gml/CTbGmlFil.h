#pragma once
// The GML driver of the file base: the process's GML options and the reading
// of a GML 3.2 or WFS 2.0 document into a data file (its ZOZO work file),
// with the pre-read that loads and caches its schemas, progress, and every
// failure turned into a result and a message.
#include <cstdint>
#include <string>
#include <string_view>

#include "LC_Typer.h"

class CTbSkjemaHandler;
class CTirbo;
class CZozoObjDef;
class GmlMalKilde;
enum class GmlSkriving : int32_t;

// The options of one reader.
struct GmlValg {
    bool DoSchema = true;
    bool FjernPrefix = true;
    bool FjernTypenavn = false;
    int32_t ValScheme = 0;
    bool Lagrekopi = true;
    bool HelGeo = true;
    bool DefaultKoordsys = false;
    int32_t Dimensjon = 2;
    int32_t Rekkefolge = 0;
    int32_t Enhet = 0;
};

// The current option table of the process, by the options' names. A name
// that is not one of the yes/no (or numeric) options reads as 0 and sets
// nothing.
bool HentGmlValg(std::u16string_view navn);
int32_t HentGmlTallValg(std::u16string_view navn);
void SettGmlValg(std::u16string_view navn, bool verdi);
void SettGmlTallValg(std::u16string_view navn, int32_t verdi);
// A copy of the whole table.
GmlValg HentGmlValgTabell();

class CTbGmlFil {
public:
    // Without a record the driver copies the current table.
    explicit CTbGmlFil(CTbSkjemaHandler* skjemaHandler, const GmlValg* valg = nullptr);
    ~CTbGmlFil();
    CTbGmlFil(const CTbGmlFil&) = delete;
    CTbGmlFil& operator=(const CTbGmlFil&) = delete;

    // Reads the document into the data file; true when it was read without
    // error. Progress is shown with fremdrift 1.
    bool LesGml(std::u16string_view sti, CTirbo* tirbo, LC_FILADM* datafil, int fremdrift);

    // Writes the data file back as its GML document (a work file beside
    // it that then takes its place). Anything but Skrevet leaves the
    // document as it was; a failure has been reported once, with what
    // stopped the writer.
    GmlSkriving SkrivGml(LC_FILADM* datafil, CZozoObjDef* objDef);

    // The last reading stopped because the document is of a kind this
    // reader does not read (GPX): the caller may read it another way.
    bool Formatfeil() const { return formatfeil_; }
    // The last reading was cancelled by the user.
    bool Avbrutt() const { return avbrutt_; }
    // Features written by the last reading.
    int32_t AntallGrupper() const { return antallGrupper_; }
    const GmlValg& Valg() const { return valg_; }
    // The feature and property templates of the document's schema (not
    // owned; none: every property becomes a free attribute).
    void SettMalKilde(GmlMalKilde* kilde) { malKilde_ = kilde; }
    // The folder the document's relative schema locations are read from,
    // where the document read is a copy of one that stands there.
    void SettDokumentkatalog(std::u16string katalog) { dokumentKatalog_ = std::move(katalog); }
    // The units of the work file the reading makes (its plane and height
    // units), where it must hold the document as another work file does;
    // without them they follow the decimals of the document's numbers.
    void SettEnheter(double plan, double hoyde)
    {
        planEnhet_ = plan;
        hoydeEnhet_ = hoyde;
    }
    CTbSkjemaHandler* SkjemaHandler() const { return skjemaHandler_; }

private:
    CTbSkjemaHandler* skjemaHandler_;
    GmlValg valg_;
    bool formatfeil_ = false;
    bool avbrutt_ = false;
    int32_t antallGrupper_ = 0;
    GmlMalKilde* malKilde_ = nullptr;
    std::u16string dokumentKatalog_;
    double planEnhet_ = 0.0;
    double hoydeEnhet_ = 0.0;
};
