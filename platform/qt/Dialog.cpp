/*
 * Turns button clicks and timer ticks into messages and hands them to overridable hooks. A bound
 * button's click is sent to the dialog's own id, and onMessage splits it into id and notification
 * for onCommand. Enter and Esc skip the messages and go from accept and reject straight to onOk
 * and onCancel, whose defaults close the dialog.
 */
#include "Dialog.h"

#include <QtWidgets/QAbstractButton>

namespace plat::qt {

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
    id_ = registerWindow(this, [this](uint32_t m, uintptr_t w, intptr_t l) { return onMessage(m, w, l); });
}

Dialog::~Dialog() {
    unregisterWindow(id_);
    // The controls die after this part of the dialog: they must not call back.
    for (const auto& [id, w] : items_)
        QObject::disconnect(w, nullptr, this, nullptr);
}

void Dialog::setItemId(QWidget* control, int id) {
    if (!control)
        return;
    items_[id] = control;
    // Forget the control when it goes.
    QObject::connect(control, &QObject::destroyed, this, [this, id, control] {
        // The id may have passed to another control since: if 5 moved from A to B, A's end must
        // leave B's entry.
        auto it = items_.find(id);
        if (it != items_.end() && it->second == control)
            items_.erase(it);
    });
}

QWidget* Dialog::item(int id) const {
    auto it = items_.find(id);
    return it == items_.end() ? nullptr : it->second;
}

int Dialog::itemId(const QWidget* control) const {
    // The map is ordered by id, so a control set under both 7 and 3 answers 3.
    for (const auto& [id, w] : items_)
        if (w == control)
            return id;
    return 0;
}

void Dialog::enableItem(int id, bool on) {
    if (QWidget* w = item(id))
        w->setEnabled(on);
}

void Dialog::bindCommand(QAbstractButton* button, int id) {
    if (!button)
        return;
    setItemId(button, id);
    // The cast keeps the id within 16 bits, so the notification half stays 0; id 65537 would
    // arrive as 1.
    QObject::connect(button, &QAbstractButton::clicked, this,
                     [this, id] { sendMessage(id_, msg::Command, static_cast<uint16_t>(id), 0); });
}

// Uses done, not accept or reject, which would lead back here through onOk or onCancel without
// end.
void Dialog::endDialog(int result) { QDialog::done(result); }

bool Dialog::setTimer(uint32_t timerId, uint32_t intervalMs) { return plat::qt::setTimer(id_, timerId, intervalMs); }

bool Dialog::killTimer(uint32_t timerId) { return plat::qt::killTimer(id_, timerId); }

void Dialog::accept() { onOk(); }

void Dialog::reject() { onCancel(); }

intptr_t Dialog::onMessage(uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == msg::Command) {
        onCommand(lowWord(wParam), highWord(wParam));
        return 0;
    }
    if (message == msg::Timer) {
        onTimer(static_cast<uint32_t>(wParam));
        return 0;
    }
    return 0;
}

void Dialog::onCommand(int id, int) {
    if (id == dialog::Ok)
        onOk();
    else if (id == dialog::Cancel)
        onCancel();
}

void Dialog::onTimer(uint32_t) {}

void Dialog::onOk() { endDialog(dialog::Ok); }

void Dialog::onCancel() { endDialog(dialog::Cancel); }

} // namespace plat::qt
