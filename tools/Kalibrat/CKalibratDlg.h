#pragma once
// The dialog of Kalibrat, "Lag ZOZO-fil fra binær fellespunkt-fil": the input
// typed or chosen with "...", "Start" converts it (once per start of the
// program) with status and progress, "Avslutt" ends.
#include <QtCore/QString>

#include <memory>

#include "Dialog.h"

class CTirbo;
class QLineEdit;
class QProgressBar;

class CKalibratDlg : public plat::qt::Dialog {
public:
    enum : int {
        IDC_STATUS = 1000,
        IDC_UTFIL = 1001,
        IDC_INNFIL = 1003,
        IDC_BLA = 1004,
        IDC_FREMDRIFT = 1005,
    };

    explicit CKalibratDlg(QWidget* parent = nullptr);
    ~CKalibratDlg() override;

    QString tekst(int id) const;
    void settTekst(int id, const QString& tekst);
    int fremdrift() const;

protected:
    void onCommand(int id, int notification) override;
    // "Start".
    void onOk() override;
    // The file-open dialog; an empty text when the user cancels.
    virtual QString velgFil(const QString& start);

private:
    void Feilmelding(const QString& tekst);
    QLineEdit* felt(int id) const;

    std::unique_ptr<CTirbo> m_tirbo;
    QProgressBar* m_fremdrift = nullptr;
    bool m_kjort = false;
};
