#pragma once
// A dialog that shows one of several pages at one place inside itself (the
// draw-rule editor's pages). The pages are dialogs of their own, children
// of the stacked dialog; they are neither counted among the open dialogs
// nor put on the dialog stack, and Enter or Escape inside a page closes
// nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "cKovlaDialog.h"

class QStackedWidget;
class TStackedDialog;
class TStackedPage;

struct SideInfo {
    int32_t Opprettet = 0;
    int32_t Vist = 0;
    int32_t SideId = 0;
    TStackedPage* Side = nullptr; // owned by the dialog
    TStackedDialog* Eier = nullptr;
    int32_t Verdi = 0;
    void* Data = nullptr; // the caller's, not owned
    void* Data2 = nullptr;
};

class TStackedPage : public cKovlaDialog {
public:
    explicit TStackedPage(QWidget* forelder = nullptr);
    virtual void Aktiveres() {}
    virtual void Deaktiveres() {}
    virtual void Opprettet() {}
    virtual void Fjernes() {}
    virtual void MottaData(SideInfo info) = 0;

protected:
    void onOk() override {}
    void onCancel() override {}
};

class TStackedDialog : public cKovlaDialog {
public:
    explicit TStackedDialog(QWidget* forelder = nullptr);
    ~TStackedDialog() override;

    // The control whose place the pages take (a layout's widget).
    void SettPlassholder(QWidget* plassholder);
    SideInfo* LeggTilSide(int32_t sideId, int32_t verdi = 0, void* data = nullptr, void* data2 = nullptr);
    void FjernSide(SideInfo* side);
    SideInfo* FinnSide(int32_t sideId) const;
    SideInfo* VisSide(int32_t sideId, bool medData = false);
    size_t AntallSider() const { return sider_.size(); }

protected:
    virtual TStackedPage* LagSide(int32_t sideId) = 0;
    virtual void SideEndret(int32_t sideId, bool vist, SideInfo* side) = 0;

private:
    void fjernAlle();
    QStackedWidget* stabel_ = nullptr;
    QWidget* tom_ = nullptr;
    std::vector<std::unique_ptr<SideInfo>> sider_;
};
