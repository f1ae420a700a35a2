#pragma once
// A dialog whose controls follow its size: each registered control moves
// right or down, or grows wider or taller, by as much as the dialog's client
// area changes. The dialog cannot be made smaller than it was made, and its
// size is kept per user under a section named after its template number, so
// that it reopens at the size the user gave it.
#include <QtCore/QSize>

#include <cstdint>
#include <string>
#include <vector>

#include "Dialog.h"

namespace ztv {

class ResizingDialog : public plat::qt::Dialog {
public:
    // Resize flags of a control.
    static constexpr int MoveRight = 1;
    static constexpr int MoveDown = 2;
    static constexpr int GrowWider = 4;
    static constexpr int GrowTaller = 8;

    ResizingDialog(unsigned templateId, QWidget* parent);
    ~ResizingDialog() override;

    // Registers a control (flags 0 registers nothing).
    void SetControlResizing(int id, int flags);
    // The section of the kept size: the template number in lower-case hex.
    virtual std::string GetProfileSection() const;
    // Call once the controls are placed, before the dialog is shown: takes the
    // kept size back.
    void OnInitDialog();

    bool rememberSize = true;

protected:
    // Keeps the size when the user changed it.
    void resizeEvent(QResizeEvent* event) override;

private:
    bool sizeGrip_ = true;
    QSize minimum_;
    QSize last_;
    bool resized_ = false;
    std::vector<std::uint32_t> controls_;
    unsigned templateId_;
};

// The size kept for a section, 0 x 0 when none; and keeping one.
QSize keptDialogSize(const std::string& section);
void keepDialogSize(const std::string& section, QSize size);

} // namespace ztv
