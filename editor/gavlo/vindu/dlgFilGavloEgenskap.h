#pragma once
// Dialog 10323 "Lagre tilbake "<extract>"": before a write-back sends
// anything, the comment for the archive log, whether the attributes the
// object catalogue does not define are written back, or a work list of them
// instead. The choices are kept in the extract folder's "Kommentar.dat".
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Dialog.h"
#include "GavloKommentar.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The undefined attributes: "archive|feature type|attribute" and the count.
using GavloUdefinerteEgenskaper = std::map<std::u16string, int32_t>;

class dlgFilGavloEgenskap : public plat::qt::Dialog {
public:
    enum : int {
        IDD = 10323,
        IDC_KOMMENTAR = 12936,
        IDC_ARBEIDSLISTE = 13180,
        IDC_KOS = 14299,
        IDC_AKTIVITETSLOGG = 14296,
        IDC_AKTIVITETSTYPE = 14295,
        IDC_DATASETT = 14300,
        IDC_KOMMUNER = 14020,
        IDC_FLAGG = 14314,
        IDC_LAGRE_UDEFINERTE = 12934,
        IDC_UDEFINERTE = 11310,
    };

    // The folder is the extract's (absolute); the map outlives the dialog.
    // `arbeidsliste` builds the work list of the undefined attributes.
    dlgFilGavloEgenskap(std::filesystem::path mappe, std::u16string uttrekk, const GavloUdefinerteEgenskaper* udefinerte,
                        std::function<void()> arbeidsliste, QWidget* parent = nullptr);

    // What the write-back takes after OK.
    int32_t LagreUdefinerte() const { return m_valg.lagreUdefinerte; }
    std::u16string Kommentar() const { return GavloKommentarTilLagring(m_valg); }
    const GavloKommentar& Valg() const { return m_valg; }

    QPlainTextEdit* KommentarFelt() const { return m_kommentar; }
    QCheckBox* LagreUdefinerteBoks() const { return m_lagreUdefinerte; }
    QTreeWidget* Liste() const { return m_liste; }

protected:
    void onCommand(int id, int notification) override;
    void onOk() override;
    void onCancel() override;

private:
    void OppdaterKnapper();

    std::filesystem::path m_mappe;
    const GavloUdefinerteEgenskaper* m_udefinerte;
    std::function<void()> m_arbeidsliste;
    GavloKommentar m_valg;
    QPlainTextEdit* m_kommentar = nullptr;
    QGroupBox* m_kos = nullptr;
    QCheckBox* m_aktivitetslogg = nullptr;
    QComboBox* m_aktivitetstype = nullptr;
    QComboBox* m_datasett = nullptr;
    QListWidget* m_kommuner = nullptr;
    QCheckBox* m_flagg = nullptr;
    QCheckBox* m_lagreUdefinerte = nullptr;
    QTreeWidget* m_liste = nullptr;
};

// The dialog for a write-back, modal: true (start the write-back) with the
// save-undefined flag and the comment (at most 1199 characters) given back.
bool VisLagreEgenskaper(QWidget* eier, const std::filesystem::path& mappe, const std::u16string& uttrekk,
                        const GavloUdefinerteEgenskaper& udefinerte, const std::function<void()>& arbeidsliste,
                        int32_t* lagreUdefinerte, std::u16string* kommentar);
