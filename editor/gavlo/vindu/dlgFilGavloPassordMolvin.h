#pragma once
// Dialog 20353 "Passord for Zirk": the user name and password of a service,
// kept enciphered under the user's own passphrase (Gavlo_LagrePassord), and
// the server's answer to the last attempt, read-only. The password is never
// recorded into a macro.
#include "Dialog.h"
#include "GavloTilgang.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class dlgFilGavloPassordMolvin : public plat::qt::Dialog {
public:
    enum : int {
        IDD = 20353,
        IDC_PORTALTEKST = 13669,
        IDC_PORTAL = 12907,
        IDC_BRUKER = 10003,
        IDC_PASSORD = 12908,
        IDC_MELDING = 12910
    };

    dlgFilGavloPassordMolvin(GavloPassordPost& post, QWidget* parent = nullptr);
    ~dlgFilGavloPassordMolvin() override;

    QLineEdit* Bruker() const { return m_bruker; }
    QLineEdit* Passord() const { return m_passord; }
    QPlainTextEdit* Melding() const { return m_melding; }
    QLabel* Portal() const { return m_portal; }

protected:
    void onOk() override;

private:
    GavloPassordPost& m_post;
    QLabel* m_portal = nullptr;
    QLineEdit* m_bruker = nullptr;
    QLineEdit* m_passord = nullptr;
    QPlainTextEdit* m_melding = nullptr;
};

// Makes the log-on ask through this dialog, modal over the main frame, from
// any thread.
void InstallerGavloPassordDialog();
