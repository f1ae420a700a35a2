/*
 * Drives dialogs, key hooks, the canvas and the desktop calls with real Qt events and checks what
 * arrives at the other end. Button clicks and sent messages end up in onCommand, timers in
 * onTimer, and canvas input in a message handler; the tests record these in vectors and compare.
 * Work that Qt delivers later needs the event loop, so tests queue a call before a blocking one or
 * wait with spinUntil. Window handles tie the parts together and are valid for as long as their
 * object lives.
 */
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <vector>

#include <thread>

#include "Canvas.h"
#include "Desktop.h"
#include "Dialog.h"
#include "Keys.h"
#include "Surface.h"
#include "TestSupport.h"

using namespace plat::qt;
using plat::qt::test::spinUntil;

namespace {

// Records what reaches the two handlers.
class TestDialog : public Dialog {
public:
    std::vector<int> commands;
    std::vector<uint32_t> ticks;

protected:
    void onCommand(int id, int notification) override {
        commands.push_back(id);
        // The base class must still get the command; without this call its own handling would be
        // skipped and the OK button could not be relied on to end the dialog.
        Dialog::onCommand(id, notification);
    }
    void onTimer(uint32_t id) override { ticks.push_back(id); }
};

} // namespace

TEST(Dialog, ButtonsSendCommandsAndEndTheDialog) {
    TestDialog dlg;
    auto* browse = new QPushButton("...", &dlg);
    auto* ok = new QPushButton("OK", &dlg);
    auto* close = new QPushButton("Lukk", &dlg);
    dlg.bindCommand(browse, 1130);
    dlg.bindCommand(ok, dialog::Ok);
    dlg.bindCommand(close, 12877);
    EXPECT_EQ(dlg.item(1130), browse);
    EXPECT_EQ(dlg.itemId(ok), dialog::Ok);
    EXPECT_EQ(dlg.item(4711), nullptr);
    dlg.enableItem(1130, false);
    dlg.enableItem(4711, false); // no such control: ignored
    EXPECT_FALSE(browse->isEnabled());

    // Queued before execDialog, which blocks until the dialog ends. The click then runs inside the
    // dialog's own loop; a direct click here would come before the dialog was running.
    QMetaObject::invokeMethod(&dlg, [&] { ok->click(); }, Qt::QueuedConnection);
    EXPECT_EQ(execDialog(dlg), dialog::Ok);
    QMetaObject::invokeMethod(&dlg, [&] { dlg.reject(); }, Qt::QueuedConnection);
    EXPECT_EQ(execDialog(dlg), dialog::Cancel);
    QMetaObject::invokeMethod(&dlg, [&] { dlg.endDialog(12877); }, Qt::QueuedConnection);
    EXPECT_EQ(execDialog(dlg), 12877);
    // Just the OK click came through onCommand: reject and endDialog end the dialog without a
    // command.
    EXPECT_EQ(dlg.commands, std::vector<int>{dialog::Ok});
    // Ending a dialog does not destroy it, so the handle stays valid and the same object could be
    // run three times.
    EXPECT_TRUE(isWindow(dlg.id()));
    // Commands also come as messages from any thread.
    sendMessage(dlg.id(), msg::Command, 1130, 0);
    EXPECT_EQ(dlg.commands.back(), 1130);
}

TEST(Dialog, TimersReachOnTimer) {
    TestDialog dlg;
    EXPECT_TRUE(dlg.setTimer(1, 1));
    // Waiting for two ticks shows that the timer repeats and does not fire just once.
    ASSERT_TRUE(spinUntil([&] { return dlg.ticks.size() >= 2; }));
    EXPECT_TRUE(dlg.killTimer(1));
    EXPECT_EQ(dlg.ticks.front(), 1u);
}

TEST(Dialog, TheHandleDiesWithTheDialog) {
    // Declared outside the block so that the number outlives its dialog. Numbers are not reused,
    // so it cannot match a later window.
    WindowId id;
    {
        TestDialog dlg;
        id = dlg.id();
        EXPECT_TRUE(isWindow(id));
    }
    EXPECT_FALSE(isWindow(id));
}

TEST(Keys, HooksSeeEachKeyOnceAndMaySwallowIt) {
    QWidget outer;
    auto* edit = new QLineEdit(&outer);
    std::vector<KeyInfo> seen;
    // Returning true takes the key, false lets it go on to its target.
    const int hook = addKeyHook([&](const KeyInfo& k) {
        seen.push_back(k);
        return k.virtualKey == vk::F1 + 3; // F4 is taken
    });
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(edit, &f3); // ignored by the edit: goes on to outer
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::ShiftModifier);
    QApplication::sendEvent(edit, &f4);
    // The hook refers to the local vector, so it must be gone before the test returns. F5 is sent
    // afterwards to show that it is no longer called.
    removeKeyHook(hook);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(edit, &f5);
    // F3 passes through two widgets but counts once, and F4 makes the second entry.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].virtualKey, vk::F1 + 2);
    // The target is the widget the key was first sent to, not the parent it went on to.
    EXPECT_EQ(seen[0].target, edit);
    EXPECT_EQ(seen[1].virtualKey, vk::F1 + 3);
    EXPECT_TRUE(seen[1].shift);
    EXPECT_EQ(virtualKeyOf(Qt::Key_Escape), vk::Escape);
    EXPECT_EQ(virtualKeyOf(Qt::Key_A), uint32_t('A'));
}

TEST(Canvas, ShowsItsPictureAndReportsInputAsMessages) {
    Canvas canvas(nullptr, rgb(255, 255, 255));
    std::vector<std::pair<uint32_t, intptr_t>> seen;
    // Installed before the canvas is resized and shown, so that size messages are caught as well.
    canvas.setMessageHandler([&](uint32_t m, uintptr_t, intptr_t l) -> intptr_t {
        seen.emplace_back(m, l);
        return 0;
    });
    canvas.resize(40, 30);
    canvas.show();
    ASSERT_TRUE(spinUntil([&] { return canvas.picture().width() == 40; }));
    EXPECT_EQ(canvas.picture().height(), 30);
    {
        // The braces give up the lock before events are processed again.
        std::lock_guard lk(canvas.lock());
        canvas.surface().fillRect({5, 5, 15, 10}, Brush::solid(rgb(255, 0, 0)));
    }
    canvas.invalidate();
    QCoreApplication::processEvents();
    const QImage shown = canvas.grab().toImage();
    EXPECT_EQ(shown.pixelColor(6, 6), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(255, 255, 255));

    // A larger window keeps the picture in its upper left corner.
    canvas.resize(60, 50);
    ASSERT_TRUE(spinUntil([&] { return canvas.picture().width() == 60; }));
    EXPECT_EQ(canvas.picture().color(6, 6), rgb(255, 0, 0));
    // This point lies outside the old 40 x 30 picture, so it must have the background colour.
    EXPECT_EQ(canvas.picture().color(55, 45), rgb(255, 255, 255));
    bool sized = false;
    // Several messages may have come in meanwhile, so the new size is searched for: width in the
    // low word, height in the high word.
    for (auto& [m, l] : seen)
        if (m == msg::Size && xOfLParam(l) == 60 && yOfLParam(l) == 50)
            sized = true;
    EXPECT_TRUE(sized);

    // Emptied so that the first entry below belongs to the press.
    seen.clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 7), QPointF(12, 7), Qt::LeftButton, Qt::LeftButton,
                      Qt::ControlModifier);
    // sendEvent delivers at once, with no need to wait. The position arrives packed as 12 + 7 *
    // 65536 = 458764.
    QApplication::sendEvent(&canvas, &press);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].first, msg::LButtonDown);
    EXPECT_EQ(xOfLParam(seen[0].second), 12);
    EXPECT_EQ(yOfLParam(seen[0].second), 7);
}

TEST(Desktop, CaptureAndDpiOfAWindow) {
    Canvas canvas;
    canvas.resize(20, 20);
    canvas.show();
    EXPECT_TRUE(captureMouse(canvas.id()));
    EXPECT_EQ(mouseCapture(), canvas.id());
    QCoreApplication::processEvents();
    releaseMouse();
    EXPECT_EQ(mouseCapture(), WindowId::None);
    EXPECT_FALSE(captureMouse(WindowId::None));
    // The expected values are built from the canvas's own density, so the test does not depend on
    // the screen. At 120 dpi, 96 would scale to 120 and 192 to 240.
    const int dpi = canvas.logicalDpiX();
    EXPECT_EQ(dpiOf(canvas.id()), dpi);
    EXPECT_EQ(scaleForDpi(canvas.id(), 96), dpi);
    int fromWorker = 0;
    std::thread worker([&] { fromWorker = scaleForDpi(canvas.id(), 192); });
    ASSERT_TRUE(spinUntil([&] { return fromWorker != 0; }));
    worker.join();
    EXPECT_EQ(fromWorker, 2 * dpi);
    setCursor(canvas.id(), StdCursor::Wait);
    EXPECT_EQ(canvas.cursor().shape(), Qt::WaitCursor);
}
