#pragma once
// The mechanics of a dialog: a window handle and message handler, controls
// known by number, commands, timers and ending with a result.
//
//   classic                         here
//   ------------------------------  --------------------------------------------
//   CDialog::DoModal                execDialog(dlg) on the UI thread; from
//                                   another thread runModal (UiThread.h)
//   EndDialog(result)               endDialog(result)
//   OnOK / OnCancel                 onOk / onCancel (Enter, Esc, buttons 1, 2)
//   GetDlgItem(id), GetDlgCtrlID    item(id), itemId(widget)
//   EnableWindow(GetDlgItem(id))    enableItem(id, on)
//   WM_COMMAND from a button        bindCommand(button, id) -> onCommand
//   SetTimer / KillTimer / OnTimer  setTimer / killTimer / onTimer
//   GetSafeHwnd                     id()
#include <QtWidgets/QDialog>

#include <cstdint>
#include <map>

#include "UiThread.h"
#include "Window.h"
#include "platform_qt_export.h"

class QAbstractButton;

namespace plat::qt {

class PLATFORM_QT_EXPORT Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);
    ~Dialog() override;

    WindowId id() const { return id_; }

    // Controls by number. An id without a control is ignored by enableItem.
    void setItemId(QWidget* control, int id);
    QWidget* item(int id) const;
    int itemId(const QWidget* control) const; // 0 when it has none
    void enableItem(int id, bool on);
    // A click sends msg::Command with wParam = id (notification 0).
    void bindCommand(QAbstractButton* button, int id);

    // Ends the dialog; exec (and execDialog, runModal) return result.
    void endDialog(int result);
    bool setTimer(uint32_t timerId, uint32_t intervalMs);
    bool killTimer(uint32_t timerId);

    // Enter and the default button; Esc and the window's close button.
    void accept() override;
    void reject() override;

protected:
    // Every message reaches this first; the default hands msg::Command to
    // onCommand and msg::Timer to onTimer.
    virtual intptr_t onMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Default: dialog::Ok calls onOk, dialog::Cancel calls onCancel.
    virtual void onCommand(int id, int notification);
    virtual void onTimer(uint32_t timerId);
    virtual void onOk();     // default: endDialog(dialog::Ok)
    virtual void onCancel(); // default: endDialog(dialog::Cancel)

private:
    WindowId id_ = WindowId::None;
    std::map<int, QWidget*> items_;
};

} // namespace plat::qt
