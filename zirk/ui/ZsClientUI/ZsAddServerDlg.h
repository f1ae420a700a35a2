#pragma once
// The dialog in which a user types a new server entry; OK appends it to the
// list it was given (which owns it). It writes no file.
#include <string>

#include "Dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class ZdcNameObjectSet;

namespace zsui {

class ZsAddServerDlg : public plat::qt::Dialog {
public:
    static constexpr int typeId = 1020;
    static constexpr int ipId = 1018;
    static constexpr int companyId = 1015;
    static constexpr int departmentId = 1016;
    static constexpr int uuidId = 1017;
    static constexpr int shortNameId = 1014;
    static constexpr int portId = 1019;
    static constexpr int portCheckId = 1036;

    explicit ZsAddServerDlg(QWidget* parent = nullptr);
    ~ZsAddServerDlg() override;

    void setServerSet(ZdcNameObjectSet* set) { targetSet_ = set; }
    void setMode(int mode) { mode_ = mode; }
    // Call once before the dialog runs.
    void OnInitDialog();

protected:
    void onOk() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateOkButton();
    void onPortCheck();
    void onPortKillFocus();
    bool ipComplete() const;

    QComboBox* type_;
    QLineEdit* ip_;
    QLineEdit* company_;
    QLineEdit* department_;
    QLineEdit* uuid_;
    QLineEdit* shortName_;
    QLineEdit* port_;
    QCheckBox* portEditable_;
    bool filled_[6] = {false, false, false, false, false, true};
    ZdcNameObjectSet* targetSet_ = nullptr;
    int port_number_ = 0;
    int mode_ = 0;
};

} // namespace zsui
