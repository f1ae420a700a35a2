#pragma once
// Dialog 10343 "Endre status for uttrekk": the status fields of one extract
// record edited by hand.
#include <cstdint>
#include <string>

#include "Dialog.h"
#include "Uttrekksmappe.h"

class QButtonGroup;
class QLineEdit;

class dlgFilGavloUttrekkStatus : public plat::qt::Dialog {
public:
    enum : int {
        IDD = 10343,
        IDC_NAVN = 13267,
        IDC_ADMIN = 11173,
        IDC_ADM_LOGISK = 11174,
        IDC_UTTREKKSDATO = 11175,
        IDC_ANGREDATO = 11176,
        IDC_VERSJON = 11236,
        IDC_TYPE = 13269,
        IDC_TILSTAND = 13271,
        IDC_OVERFORING = 13278,
        IDC_TILBAKE = 13283,
        IDC_TYPE_TALL = 11177,
        IDC_OVERFORING_TALL = 13268,
        IDC_TILBAKE_TALL = 11178,
    };

    explicit dlgFilGavloUttrekkStatus(QWidget* parent = nullptr);

    // The fields; the radio groups hold -1 for no selection.
    std::u16string navn, administrator, admLogiskNavn, uttrekksdato, angredato;
    int32_t versjon = 0;
    int type = -1, tilstand = -1, overforing = -1, tilbake = -1;
    int32_t typeOgTilstand = 0;

    // The fields from the record, and the record from the fields (name cut
    // to 63 characters, kind and state packed as kind * 16 + state).
    void FraPost(const cUttrekksfil& post);
    void TilPost(cUttrekksfil& post) const;

    QButtonGroup* Gruppe(int id) const;
    QLineEdit* Felt(int id) const;

protected:
    void showEvent(QShowEvent* e) override;
    void onOk() override;

private:
    void TilKontroller();
    QButtonGroup* m_grupper[4] = {};
};
