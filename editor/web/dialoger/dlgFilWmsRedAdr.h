#pragma once
// The service-list dialogs: the editor of one list ("Rediger
// tjenesteliste"), its entry form ("Ny tjeneste" / "Rediger tjeneste"), the
// import from the portal's service catalogue and the choice of entries to
// remove after the clean-up against the catalogue. The editor works on a
// copy; OK gives it back to the caller, Cancel leaves the caller's list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QtWidgets/QTableWidget>

#include "Tjenestekatalog.h"
#include "TjenesteInfo.h"
#include "cKovlaDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A table whose columns take fixed shares of its width; full-row
// selection, grid lines, no editing.
class cAndelTabell : public QTableWidget {
public:
    cAndelTabell(QWidget* forelder, const std::vector<std::pair<QString, double>>& kolonner);
    void TilpassKolonner();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::vector<double> andeler_;
};

// How the list dialogs run the dialogs they open (tests answer them).
using ListeDialogKjorer = std::function<int(cKovlaDialog&)>;

class dlgFilWmsAdrNy : public cKovlaDialog {
public:
    // post: the entry to edit, null for a new one appended to the list.
    dlgFilWmsAdrNy(int32_t modus, std::vector<cTjenesteInfo>& liste, cTjenesteInfo* post, QWidget* forelder);

    QLineEdit* Navn() const { return navn_; }
    QLineEdit* Adresse() const { return url_; }
    QComboBox* Protokoll() const { return protokoll_; }
    QCheckBox* Aapen() const { return aapen_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    int32_t modus_;
    std::vector<cTjenesteInfo>& liste_;
    cTjenesteInfo* post_;
    QLineEdit* navn_ = nullptr;
    QPlainTextEdit* beskrivelse_ = nullptr;
    QLineEdit* eier_ = nullptr;
    QComboBox* protokoll_ = nullptr;
    QLineEdit* url_ = nullptr;
    QCheckBox* aapen_ = nullptr;
};

class dlgFilWmsImport : public cKovlaDialog {
public:
    dlgFilWmsImport(int32_t modus, std::vector<cTjenesteInfo>& ut, QWidget* forelder);

    void Sok();
    cAndelTabell* Liste() const { return liste_; }
    QLineEdit* Soketekst() const { return sok_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void fyll();

    int32_t modus_;
    std::vector<cTjenesteInfo>& ut_;
    std::vector<KatalogRad> rader_;
    QLineEdit* sok_ = nullptr;
    cAndelTabell* liste_ = nullptr;
};

class dlgFilWmsVask : public cKovlaDialog {
public:
    dlgFilWmsVask(const std::vector<cTjenesteInfo>& kandidater, QWidget* forelder);
    const std::vector<std::u16string>& Valgte() const { return valgte_; }
    cAndelTabell* Liste() const { return liste_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    std::vector<cTjenesteInfo> kandidater_;
    std::vector<std::u16string> valgte_;
    cAndelTabell* liste_ = nullptr;
};

class dlgFilWmsRedAdr : public cKovlaDialog {
public:
    // modus 0: map-image services, 1: vector services.
    dlgFilWmsRedAdr(int32_t modus, std::vector<cTjenesteInfo>& liste, QWidget* forelder);

    void FyllListe();
    void Ny();
    void Rediger();
    void Fjern();
    void Flytt(int32_t steg);
    void Importer();
    void Vask();

    cAndelTabell* Liste() const { return tabell_; }
    QLineEdit* Adresse() const { return adresse_; }
    const std::vector<cTjenesteInfo>& Kopi() const { return kopi_; }
    // The sub-dialogs run through this (default: modal).
    ListeDialogKjorer kjor;

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void visAdresse();
    cTjenesteInfo* valgt();

    int32_t modus_;
    std::vector<cTjenesteInfo>& liste_;
    std::vector<cTjenesteInfo> kopi_;
    cAndelTabell* tabell_ = nullptr;
    QLineEdit* adresse_ = nullptr;
};
