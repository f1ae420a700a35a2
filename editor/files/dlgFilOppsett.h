#pragma once
// "Filoppsett": the program-wide folders, the transformation library and its
// common-point file, the working coordinate system, the pointer and
// close-file options and the object-definition file. The dialog edits copies;
// OK checks them all and only then writes the settings record and hands its
// folders on. What reaches beyond the record (the object-definition
// catalogue, the index folder of the bases, the log, the working coordinate
// system of the layers) the caller applies from the results.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cKovlaDialog.h"

class EpsgKatalog;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class cOppsett;

// What the dialog needs of the running program.
struct cFilOppsettMiljo {
    // The program folder whose "RVTRANS" holds the libraries.
    std::u16string programkatalog;
    // The object-definition file in use.
    std::u16string objdefSti;
    // Open data files of all layers (the index folder is fixed while any).
    std::function<int32_t()> antallFiler;
    // "TEMP" in the index field stands for this folder.
    std::u16string tempKatalog;
    const EpsgKatalog* koordsys = nullptr;
};

// One entry of a library list: the name stored in the settings and the text
// shown (name, " - ", description).
struct cFilOppsettValg {
    std::u16string navn;
    std::u16string tekst;
};
// The libraries of "<program>/RVTRANS": "libRVT2LAN*.so", then
// "libRVT2NOR*.so", each sorted by name; the description is the first line
// of "<name>.txt" beside it (at most 300 characters) or "(Beskrivelse
// mangler)".
std::vector<cFilOppsettValg> FinnTransformasjonsbibliotek(const std::u16string& programkatalog);
// The common-point files "lan1_fellesp*.bin" there with the version in their
// first 8 bytes, or "(Ukjent versjon.)".
std::vector<cFilOppsettValg> FinnFellespunktfiler(const std::u16string& programkatalog);
// The messages of the settings dialogs (once).
void LeggTilFilOppsettTekster();

class dlgFilOppsett : public cKovlaDialog {
public:
    dlgFilOppsett(cOppsett* oppsett, cFilOppsettMiljo miljo, QWidget* forelder);

    // After OK.
    const std::u16string& Objdefsti() const { return objdef_; }
    bool IdxEndret() const { return idxEndret_; }
    bool LoggEndret() const { return loggEndret_; }

    QLineEdit* Arbeid() const { return arbeid_; }
    QLineEdit* Logg() const { return logg_; }
    QLineEdit* Bds() const { return bds_; }
    QLineEdit* Mko() const { return mko_; }
    QLineEdit* Idx() const { return idx_; }
    QLineEdit* Gavlo() const { return gavlo_; }
    QLineEdit* Objdef() const { return objdefFelt_; }
    QComboBox* Formel() const { return formel_; }
    QComboBox* Fellespunkt() const { return fellespunkt_; }
    QComboBox* Koordsys() const { return koordsys_; }
    QLineEdit* KoordsysNavn() const { return koordsysNavn_; }
    QCheckBox* BrukArbeidskoordsys() const { return brukKoordsys_; }
    QCheckBox* SlettIndeks() const { return slettIndeks_; }
    QCheckBox* Rens() const { return rens_; }

    // The standard log folder under the user's folder; "For lang bane" is
    // refused with a message (exposed for the test).
    static bool StandardLoggkatalog(const std::u16string& brukerkatalog, std::u16string& ut);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void oppdaterTilstand();
    void rensEndret();
    void koordsysEndret();
    void velgKatalog(QLineEdit* felt, std::u16string_view tittel, uint32_t flagg);

    cOppsett* oppsett_;
    cFilOppsettMiljo miljo_;
    std::u16string idxVedStart_;
    std::u16string bibliotek_;
    std::u16string fellespunktNavn_;
    bool husketSlettIndeks_ = false;
    std::u16string objdef_;
    bool idxEndret_ = false;
    bool loggEndret_ = false;

    QLineEdit* arbeid_;
    QLineEdit* program_;
    QLineEdit* logg_;
    QLineEdit* bds_;
    QLineEdit* mko_;
    QLineEdit* idx_;
    QLineEdit* gavlo_;
    QLineEdit* objdefFelt_;
    QComboBox* formel_;
    QLabel* fellespunktTekst_;
    QComboBox* fellespunkt_;
    QCheckBox* brukKoordsys_;
    QComboBox* koordsys_;
    QLineEdit* koordsysNavn_;
    QCheckBox* pekPassiv_;
    QCheckBox* pekRaster_;
    QCheckBox* slettIndeks_;
    QCheckBox* rens_;
    QCheckBox* lagIdent_;
    QWidget* identGruppe_;
};
