#pragma once
// The pages of the command-file editor: the five draw-rule pages (line,
// point, text, area, raster) over one page class, the selection page and
// the blank page. A page loads its record when shown (VisSide) and stores it
// when left (Forlat); a page whose values cannot all be stored says so and
// stays loaded, so that the editor can keep it shown.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "RegelSideVerdier.h"
#include "TStackedDialog.h"

class QComboBox;
class QGridLayout;
class cEditDesimalTall;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class cTegneregler;
class dlgKommandofilEditor;
struct LC_UTVALG;
class KeFargeGruppe;
class KeStrekProve;
class KeSymbolGruppe;

// The page ids.
enum : int32_t {
    KE_SIDE_TEKST = 20286,
    KE_SIDE_STREK = 20287,
    KE_SIDE_RASTER = 20288,
    KE_SIDE_PUNKT = 20289,
    KE_SIDE_FLATE = 20290,
    KE_SIDE_BLANK = 20331,
    KE_SIDE_UTVALG = 20332,
};

class dlgKomfilSide : public TStackedPage {
public:
    explicit dlgKomfilSide(dlgKommandofilEditor& editor);
    // Stores the page into its record: false (with the messages) when some
    // value was refused; the page then stays loaded.
    virtual bool Forlat(std::vector<std::u16string>& meldinger) = 0;
    virtual bool ErLastet() const = 0;
    void Deaktiveres() override;

protected:
    dlgKommandofilEditor& editor_;
};

// One draw-rule page; its kind is fixed at construction. The page lays out
// the kind's fields in its groups: radio buttons, code lists paired with
// their descriptions, check boxes and number fields, each showing one value
// of the page module (RegelSideVerdier).
class dlgTegnTegneregel : public dlgKomfilSide {
public:
    dlgTegnTegneregel(dlgKommandofilEditor& editor, int16_t type);
    void MottaData(SideInfo info) override; // VisSide
    bool Forlat(std::vector<std::u16string>& meldinger) override;
    bool ErLastet() const override { return regel_ != nullptr; }
    int16_t Type() const { return type_; }

    // The values as shown (for tests and the macro-free store).
    RS_Verdier Verdier() const;
    // The control that shows the value of that name (the first of a paired
    // list or a radio group's first button).
    QWidget* Felt(std::u16string_view navn) const;
    // The line page's drawn dash pattern (none on other pages).
    QWidget* StrekProve() const;
    // The point and area pages' symbol group (none on other pages).
    QWidget* Symbolgruppe() const;

    // How one value is shown: the control, how it takes the value and how
    // it gives it back.
    struct Binding {
        std::u16string navn;
        QWidget* kontroll = nullptr;
        std::function<void(const RS_Felt&)> vis;
        std::function<std::u16string()> hent;
    };

protected:
    void OnInitDialog() override;

private:
    void bygg();
    QWidget* byggStrek();
    QWidget* byggPunkt();
    QWidget* byggTekst();
    QWidget* byggFlate();
    QWidget* byggRaster();
    void vis(const RS_Verdier& v);
    void registrer();
    void oppdaterStrekProve();
    void oppdaterAktive();
    void fyllLister();
    // A field in hundredths of a millimetre with its control id, bound to
    // the rule's value of that name.
    cEditDesimalTall* mmFelt(QWidget* eier, int id, const char16_t* felt);
    // Labelled millimetre fields, each at its row and column of the grid.
    struct Mmfelt {
        const char16_t* felt;
        const char* etikett;
        int id, rad, kol;
    };
    void mmRutenett(QWidget* eier, QGridLayout* g, std::initializer_list<Mmfelt> felt);

    int16_t type_;
    Tegneregel* regel_ = nullptr;
    RS_Verdier lastet_;
    QLineEdit* mstkFra_ = nullptr;
    QLineEdit* mstkTil_ = nullptr;
    KeFargeGruppe* farge_ = nullptr;
    KeFargeGruppe* bakgrunn_ = nullptr;
    KeStrekProve* strekProve_ = nullptr;
    KeSymbolGruppe* symbol_ = nullptr;
    std::vector<Binding> felt_;
    // Run after the values are shown and when a choice changes: enables the
    // controls that belong to the choices made.
    std::vector<std::function<void()>> aktivering_;
    // Run when the page gets another rule set (lists of fonts, BDS files,
    // raster patterns).
    std::vector<std::function<void(const cTegneregler*)>> lister_;
};

class dlgTegnTegneregelStrek : public dlgTegnTegneregel {
public:
    explicit dlgTegnTegneregelStrek(dlgKommandofilEditor& e) : dlgTegnTegneregel(e, TR_STREK) {}
};
class dlgTegnTegneregelPunkt : public dlgTegnTegneregel {
public:
    explicit dlgTegnTegneregelPunkt(dlgKommandofilEditor& e) : dlgTegnTegneregel(e, TR_PUNKT) {}
};
class dlgTegnTegneregelTekst : public dlgTegnTegneregel {
public:
    explicit dlgTegnTegneregelTekst(dlgKommandofilEditor& e) : dlgTegnTegneregel(e, TR_TEKST) {}
};
class dlgTegnTegneregelFlate : public dlgTegnTegneregel {
public:
    explicit dlgTegnTegneregelFlate(dlgKommandofilEditor& e) : dlgTegnTegneregel(e, TR_FLATE) {}
};
class dlgTegnTegneregelRaster : public dlgTegnTegneregel {
public:
    explicit dlgTegnTegneregelRaster(dlgKommandofilEditor& e) : dlgTegnTegneregel(e, TR_RASTER) {}
};

// The selection page: heading, layers (shown only), priority, the criteria
// lines and the rule name.
class dlgTegnKomfilEditorUtvalg : public dlgKomfilSide {
public:
    explicit dlgTegnKomfilEditorUtvalg(dlgKommandofilEditor& editor);
    void MottaData(SideInfo info) override;
    bool Forlat(std::vector<std::u16string>& meldinger) override;
    bool ErLastet() const override { return utvalg_ != nullptr; }

    QPlainTextEdit* Kriterier() const { return kriterier_; }
    QLineEdit* Prioritet() const { return prioritet_; }
    QComboBox* Regel() const { return regel_; }
    QComboBox* Sjikt() const { return sjikt_; }
    QLabel* Overskrift() const { return overskrift_; }

protected:
    void OnInitDialog() override;

private:
    // The elements anew from the text; false (elements as before) when a
    // line is refused.
    bool tolkUtvalgstekst(const std::u16string& tekst, std::u16string& melding);
    void fyllLister();

    LC_UTVALG* utvalg_ = nullptr;
    std::u16string lastetTekst_;
    QLabel* overskrift_ = nullptr;
    QComboBox* sjikt_ = nullptr;
    QLineEdit* prioritet_ = nullptr;
    QPlainTextEdit* kriterier_ = nullptr;
    QComboBox* regel_ = nullptr;
};

class dlgTegnKomfilEditorBlankside : public dlgKomfilSide {
public:
    explicit dlgTegnKomfilEditorBlankside(dlgKommandofilEditor& editor);
    void MottaData(SideInfo) override {}
    bool Forlat(std::vector<std::u16string>&) override { return true; }
    bool ErLastet() const override { return false; }
};

// The selection's lines as the page shows them (CR LF between them).
std::u16string KE_Utvalgstekst(const LC_UTVALG& utvalg);
