#pragma once
// The small dialogs of the selection commands, built as forms: each
// control is registered under its id and macro key, loaded from a value at
// opening and stored back on OK.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cKovlaDialog.h"

class QBoxLayout;
class QGroupBox;
class QCheckBox;
class QLineEdit;
class cParamDoc;
class cOppsett;
struct UtvalgHoydePost;
struct UtvalgLokalIdPost;
struct UtvalgPolygonPost;

class dlgUtvSkjema : public cKovlaDialog {
public:
    explicit dlgUtvSkjema(const QString& tittel, QWidget* forelder);

    struct Valg {
        int id;
        std::u16string navn;
        QString tekst;
        QString forklaring;
    };
    // Controls go into the group until SluttGruppe.
    void Gruppe(const QString& tittel);
    void SluttGruppe();
    void Tekst(const QString& tekst);
    QCheckBox* Avkryss(int id, std::u16string navn, const QString& tekst, int32_t* verdi);
    void Radio(const std::vector<Valg>& valg, int32_t* verdi);
    void Felt(int id, std::u16string navn, const QString& ledetekst, std::u16string* tekst);
    void Flerlinje(int id, std::u16string navn, const QString& ledetekst, std::u16string* tekst);
    // A decimal number with the decimals shown.
    void Desimal(int id, std::u16string navn, const QString& ledetekst, double* verdi, int desimaler);
    // A whole number in the range (refused outside it).
    void Heltall(int id, std::u16string navn, const QString& ledetekst, int32_t* verdi, int32_t min, int32_t maks);
    // One choice (-1 none) of the texts.
    void Kombo(int id, std::u16string navn, const QString& ledetekst, const std::vector<std::u16string>& tekster,
               int32_t* valgt);
    // Several choices of the texts.
    void Liste(int id, std::u16string navn, const QString& ledetekst, const std::vector<std::u16string>& tekster,
               std::vector<int32_t>* valgte);
    // Run at opening and at every change of a check box or radio button.
    std::function<void()> VedEndring;
    QWidget* Kontroll(int id) const;
    void LeggTil(QWidget* w);
    // The text of the cancel button ("Avbryt" unless set).
    void SettAvbrytTekst(const QString& tekst) { avbrytTekst_ = tekst; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    QBoxLayout* lay() const;
    // A labelled one-line field in a row of its own.
    QLineEdit* linjefelt(int id, const QString& ledetekst);
    void endret();

    QBoxLayout* hoved_;
    QBoxLayout* gruppe_ = nullptr;
    QString avbrytTekst_;
    struct Binding {
        QWidget* kontroll;
        int id;
        std::u16string navn;
        std::function<void()> last;
        std::function<bool()> lagre;
    };
    std::vector<Binding> bindinger_;
};

// The dialogs by their names; each returns the dialog's result and changes
// the settings only on OK. They run on the thread they are called on (the
// UI thread: the caller uses runModal from a job).
int KjorUtvOppsett(cParamDoc& doc, cOppsett& oppsett, QWidget* forelder);
// 0 "Full", 1 "Tom".
int KjorUtvNullstill(int32_t& metode, QWidget* forelder);
int KjorUtvLengde(cParamDoc& doc, QWidget* forelder);
int KjorUtvOy(cParamDoc& doc, QWidget* forelder);
// Opens with its defaults every time; the post gets the values on OK.
int KjorUtvDatafeilHoyde(UtvalgHoydePost& post, QWidget* forelder);
int KjorUtvLokalId(cParamDoc& doc, QWidget* forelder);
int KjorUtvIndirekte(cParamDoc& doc, QWidget* forelder);
int KjorUtvPoly(cParamDoc& doc, const std::u16string& arbeidskatalog, QWidget* forelder);
// The files shown by their names; the chosen indexes.
int KjorUtvFil(const std::vector<std::u16string>& filer, std::vector<int32_t>& valgte, QWidget* forelder);
// The file (index, -1 none) and the range; opens on the index given.
int KjorUtvSerieNr(const std::vector<std::u16string>& filer, int32_t& fil, int32_t& minSnr, int32_t& maxSnr,
                   QWidget* forelder);
// The named selections: the name list, a chosen name's text, and on OK
// the text and the two switches.
struct UtvDefinerteResultat {
    std::vector<std::u16string> linjer;
    bool nullstill = true;
    bool tegnNytt = true;
};
int KjorUtvDefinerte(UtvDefinerteResultat& r, QWidget* forelder);
// A text in a large read-only field ("Definert utvalg").
int KjorUtvListeboks(const std::u16string& tekst, QWidget* forelder);
// "Lag arbeidsliste": whether the selection work lists are emptied first
// (0/1).
int KjorUtvLagArbeidsliste(int32_t& nullstill, QWidget* forelder);
// "Utvalg fra arbeidsliste": the kind (an index into the kinds' names, -1
// none), whether the selection is emptied first and whether the map is
// drawn anew (0/1).
struct UtvFraArbeidsliste {
    int32_t type = -1;
    int32_t nullstill = 1;
    int32_t tegnNytt = 0;
};
int KjorUtvFraArbeidsliste(const std::vector<std::u16string>& typer, UtvFraArbeidsliste& valg, QWidget* forelder);
