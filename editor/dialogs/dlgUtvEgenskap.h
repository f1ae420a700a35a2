#pragma once
// "Tast inn ønsket utvalg": the property selection dialog. The text is
// edited freely; seven combo boxes show the current line split into its
// fields, offer names and values found in the foreground base, and rebuild
// the line when one changes. References to named selections are expanded
// before the search. The text is kept between uses in "Utvalg.tmp" of the
// work folder; selection texts are read and written as ".utv" files of the
// selection folder. The dialog reads the base on the UI thread while its
// job waits; the search itself runs in the job after the dialog.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <QtWidgets/QPlainTextEdit>

#include "UtvalgLinje.h"
#include "cKovlaDialog.h"

class CAutoComboUtv;
class QCheckBox;
class QPushButton;

// The edit control: tells its owner of the keys that move the caret and of
// clicks, after the control has moved it.
class cEditUtvalg : public QPlainTextEdit {
public:
    explicit cEditUtvalg(QWidget* forelder = nullptr);
    std::function<void(int tast)> VedTast;
    std::function<void()> VedKlikk;

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// What the dialog hands to its job.
struct UtvEgenskapResultat {
    std::u16string sokTekst;
    bool nullstill = false;
    bool tegnNytt = false;
    // Lines were taken and none refused: the search is to run.
    bool kjor = false;
};

// Reads a selection file as the dialog does (trailing blanks and blank
// lines gone, CR LF after each line); false when it cannot be read.
bool UtvLesTekstfil(const std::u16string& sti, std::u16string& tekst);
// Writes the text as UTF-8: replaced whole with a byte-order mark through a
// temporary file, or appended (without a mark at a non-empty file's end).
bool UtvSkrivTekstfil(const std::u16string& sti, const std::u16string& tekst, bool erstatt);

class dlgUtvEgenskap : public cKovlaDialog {
public:
    // The text file is "Utvalg.tmp" in the work folder given.
    dlgUtvEgenskap(UtvEgenskapResultat& r, std::u16string arbeidskatalog, QWidget* forelder);
    ~dlgUtvEgenskap() override;

    enum Felt { kKommando, kNavn, kDel, kOperator, kVerdi1, kVerdi2, kTypekode };
    CAutoComboUtv* Kombo(int felt) const { return kombo_[static_cast<size_t>(felt)]; }
    cEditUtvalg* Tekstfelt() const { return tekst_; }
    const UtvalgFelt& Felter() const { return felt_; }
    bool Endret() const { return endret_; }
    // The text as the edit holds it, lines ended by CR LF.
    std::u16string Tekst() const;
    void SettTekst(const std::u16string& tekst);
    // The caret to the start of line n (1-based) and the fields from it.
    void GaaTilLinje(int32_t n);
    // A field typed or chosen: the current line rebuilt.
    void SettFelt(int felt, const std::u16string& verdi);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void taLinje();
    void visFelt();
    void erstattLinje();
    void aktiverVerdifelt();
    void fyllFasteLister();
    void fyllNavn();
    void fyllVerdier();
    void byggObjekttyper();
    int32_t markorLinje() const;
    std::u16string linje(int32_t n) const;
    void lesFil();
    void skrivFil();

    UtvEgenskapResultat& r_;
    std::u16string arbeidskatalog_;
    cEditUtvalg* tekst_ = nullptr;
    std::array<CAutoComboUtv*, 7> kombo_{};
    QCheckBox* ikkePakkUt_ = nullptr;
    QCheckBox* nullstill_ = nullptr;
    QCheckBox* tegnNytt_ = nullptr;
    QPushButton* pakkUt_ = nullptr;
    QPushButton* pakkUtAlle_ = nullptr;
    UtvalgFelt felt_;
    int32_t linjeNr_ = 1;
    bool endret_ = false;
    bool iArbeid_ = false;
    bool navnFylt_ = false;
    std::u16string sisteNokkel_;
    std::u16string aapningstekst_;
    int32_t aapningslinjer_ = 0;
    std::unordered_set<std::u16string> objekttyper_;
    bool objekttyperBygget_ = false;
    std::u16string sisteFil_;
};
