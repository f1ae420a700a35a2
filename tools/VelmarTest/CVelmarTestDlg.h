#pragma once
// The dialog of VelmarTest: the library and the height file picked with
// "..Browse", the position typed, "Finn Høyde" shows the height or what went
// wrong, in the status field and in a message box.
#include <QtCore/QString>

#include <memory>

#include "Dialog.h"

class QLineEdit;
class VelmarKall;

class CVelmarTestDlg : public plat::qt::Dialog {
public:
    // Controls.
    enum : int {
        IDC_FINN_HOYDE = 1000,
        IDC_DLL = 1001,
        IDC_BLA_DLL = 1005,
        IDC_BLA_HOYDEFIL = 1006,
        IDC_HOYDEFIL = 1007,
        IDC_STATUS = 1008,
        IDC_SYSTEM = 1009,
        IDC_SONE = 1010,
        IDC_XFRA = 1011,
        IDC_YFRA = 1012,
    };

    explicit CVelmarTestDlg(QWidget* parent = nullptr);
    ~CVelmarTestDlg() override;

    QString tekst(int id) const;
    void settTekst(int id, const QString& tekst);

protected:
    void onCommand(int id, int notification) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The file-open dialog; an empty text when the user cancels.
    virtual QString velgFil(const QString& filter);

private:
    void FinnHoyde();
    QLineEdit* felt(int id) const;

    std::unique_ptr<VelmarKall> m_kall;
};
