#pragma once
// The About box of VelmarTest.
#include "Dialog.h"

class CAboutDlg : public plat::qt::Dialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;
};
