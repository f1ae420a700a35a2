#pragma once
// The log-on dialog: the user picks a server from the lists of the personal
// and common server-list files (through the name services they name, or the
// entries themselves when the Diagnostics value "Use_Local_Connection" is
// true) and enters a user name and a password. A manager log-on remembers its
// choice and can log on again by itself after a pause the user can break.
#include <list>
#include <string>

#include "Dialog.h"
#include "ZqServerType.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ZdcNameObject;
class ZdcNameObjectSet;

namespace zsui {

class ZsLoginDlg : public plat::qt::Dialog {
public:
    static constexpr int serversId = 1006;
    static constexpr int userId = 1007;
    static constexpr int passwordId = 1008;
    static constexpr int messageId = 1000;
    static constexpr int optionsId = 1001;
    static constexpr int helpId = 1002;
    static constexpr int autoLogonId = 1028;
    static constexpr int autoUpdateId = 1029;
    static constexpr uint32_t autoLogonTimer = 0;
    static constexpr uint32_t autoLogonDelayMs = 2000;

    explicit ZsLoginDlg(QWidget* parent);
    ~ZsLoginDlg() override;

    // Set by the entries before the dialog runs.
    int m_nMode = 0;
    ZqManagerType::ZqManagerTypeId m_nManagerType = ZqManagerType::MgrNone;
    ZqServerType::ZqServerTypeId m_nServerType = ZqServerType::SrvNone;
    std::string m_strPreselected;
    std::string m_strUser;
    std::string m_strPassword;
    std::string m_strMessage;
    std::string m_strCommonPath;
    std::string m_strPersonalPath;
    std::string m_strResourceFolder;
    std::string m_strLanguage;
    int m_nPageFlags = 0;
    int m_nButtonFlags = 0;
    int m_nMenuFlags = 0;
    bool m_bShowOptions = true;

    // Call once before the dialog runs.
    void OnInitDialog();
    // The item chosen with OK (owned by the dialog), or null.
    ZdcNameObject* chosen() const { return m_pChosen; }
    void releaseItems();

protected:
    void onOk() override;
    void onCommand(int id, int notification) override;
    void onTimer(uint32_t timerId) override;

private:
    // Members to controls (false) or controls to members (true).
    void updateData(bool fromControls);
    bool refreshServerList();
    int fillServerList();
    bool findPreselectedServer(int& index);
    ZdcNameObject* selectedNameObject() const;
    void appendMessage(const std::string& text);
    void clearMessage();
    void disableControls();
    void enableControls();
    void setControlsEnabled(bool on);
    void recordClientChoice();
    void recordManagerChoice();
    void onOptions();
    void onAutoLogon();
    void onAutoUpdate();
    bool addItem(ZdcNameObject* item, const std::string& label);

    QComboBox* m_cbServers;
    QLineEdit* user_;
    QLineEdit* password_;
    QPlainTextEdit* message_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* options_;
    QPushButton* help_;
    QCheckBox* autoLogon_;
    QCheckBox* autoUpdate_;
    int m_bAutoLogon = 0;
    int m_bAutoUpdate = 0;
    std::list<ZdcNameObject*> m_items;
    ZdcNameObjectSet* m_pCommonSet = nullptr;
    ZdcNameObjectSet* m_pPersonalSet = nullptr;
    ZdcNameObject* m_pChosen = nullptr;
    int portalCount_ = 0;
    int archiveCount_ = 0;
    int catalogCount_ = 0;
    std::string m_strRememberedUuid;
    bool timerRunning_ = false;
};

} // namespace zsui
