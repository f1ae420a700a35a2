/*
 * Moves and stretches a dialog's controls by the change in its size, and carries that size from
 * one run to the next in the per-user registry. Controls are registered as packed id and flag
 * words, OnInitDialog then fixes the minimum and restores a kept size, and from there each resize
 * event applies the difference from last_ to the registered controls. The destructor writes the
 * final size back if a resize was seen.
 */
#include "ResizingDialog.h"

#include <QtGui/QResizeEvent>

#include "RegStore.h"
#include "TreeText.h"
#include "Utf.h"

namespace ztv {

namespace {

std::u16string profileKey(const std::string& section)
{
    return u"SOFTWARE\\Ovrind as\\ZIRK\\ZsTreeViewer\\" + std::u16string(section.begin(), section.end());
}

int readInt(const std::u16string& key, const char16_t* name)
{
    auto value = plat::RegStore::instance().getValue(plat::RegRoot::CurrentUser, key, name);
    // A missing value or one of another type reads as 0, which OnInitDialog takes to mean that no
    // size was kept.
    if (!value || value->type() != plat::RegType::Dword)
        return 0;
    return static_cast<int>(std::get<uint32_t>(value->data));
}

} // namespace

QSize keptDialogSize(const std::string& section)
{
    const std::u16string key = profileKey(section);
    return QSize(readInt(key, u"CX"), readInt(key, u"CY"));
}

void keepDialogSize(const std::string& section, QSize size)
{
    const std::u16string key = profileKey(section);
    auto& store = plat::RegStore::instance();
    store.setValue(plat::RegRoot::CurrentUser, key, u"CX", plat::RegValue::dword(static_cast<uint32_t>(size.width())));
    store.setValue(plat::RegRoot::CurrentUser, key, u"CY", plat::RegValue::dword(static_cast<uint32_t>(size.height())));
}

ResizingDialog::ResizingDialog(unsigned templateId, QWidget* parent)
    : plat::qt::Dialog(parent), templateId_(templateId)
{
    setSizeGripEnabled(sizeGrip_);
}

ResizingDialog::~ResizingDialog()
{
    if (rememberSize && resized_ && last_.width() != 0 && last_.height() != 0)
        keepDialogSize(GetProfileSection(), size());
}

void ResizingDialog::SetControlResizing(int id, int flags)
{
    if ((flags & 0xFFFF) == 0)
        return;
    // Flags go in the upper 16 bits and the id in the lower 16: id 1002 with flags 12 packs to 12
    // * 65536 + 1002 = 787434, which resizeEvent splits again.
    controls_.push_back((static_cast<std::uint32_t>(flags) << 16) | (static_cast<std::uint32_t>(id) & 0xFFFFu));
}

std::string ResizingDialog::GetProfileSection() const
{
    return format("%x", templateId_);
}

void ResizingDialog::OnInitDialog()
{
    // The size the dialog was made with is the least it can have.
    minimum_ = size();
    setMinimumSize(minimum_);
    last_ = size();
    if (!rememberSize)
        return;
    const QSize kept = keptDialogSize(GetProfileSection());
    // The larger of each side wins: 300 x 500 kept with a minimum of 361 x 365 gives 361 x 500.
    if (kept.width() != 0 && kept.height() != 0)
        resize(kept.expandedTo(minimum_));
}

void ResizingDialog::resizeEvent(QResizeEvent* event)
{
    plat::qt::Dialog::resizeEvent(event);
    // Returning before last_ is updated makes the later restore compare with the size before
    // minimizing.
    if (isMinimized())
        return;
    const QSize now = event->size();
    const int dx = now.width() - last_.width();
    const int dy = now.height() - last_.height();
    if (last_.width() != 0 && (dx != 0 || dy != 0)) {
        resized_ = true;
        for (std::uint32_t entry : controls_) {
            const int flags = static_cast<int>(entry >> 16);
            QWidget* control = item(static_cast<int>(entry & 0xFFFFu));
            if (control == nullptr || flags == 0)
                continue;
            QRect r = control->geometry();
            // Growing wins over moving when both flags are set; the left edge stays and the right
            // one follows dx.
            if ((flags & GrowWider) != 0)
                r.setRight(r.right() + dx);
            else if ((flags & MoveRight) != 0)
                r.translate(dx, 0);
            if ((flags & GrowTaller) != 0)
                r.setBottom(r.bottom() + dy);
            else if ((flags & MoveDown) != 0)
                r.translate(0, dy);
            control->setGeometry(r);
        }
    }
    last_ = now;
}

} // namespace ztv
