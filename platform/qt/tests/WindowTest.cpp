/*
 * Checks windows as message targets: a handler registered for a QObject gets a WindowId, and
 * posts, sends and timers addressed to that id reach the handler on the object's thread. A post
 * returns at once and its message waits for the event loop; a send waits for the handler's answer
 * and comes back empty when the window is gone or the time is up. Recorder serves as the window,
 * and its answer w * 2 + l shows which message was answered. Whether this thread runs its loop or
 * blocks in a join decides if its windows can take a message.
 */
#include <gtest/gtest.h>

#include <QtCore/QObject>
#include <QtCore/QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Sync.h"
#include "TestSupport.h"
#include "Window.h"

using namespace plat::qt;
using plat::qt::test::spinUntil;

namespace {

// A window on the calling thread that records what reaches it.
struct Recorder {
    std::unique_ptr<QObject> object = std::make_unique<QObject>();
    std::mutex m;
    std::vector<std::pair<uint32_t, uintptr_t>> seen;
    std::atomic<bool> wrongThread{false};
    QThread* home = QThread::currentThread();
    // Declared last, since its initialiser uses object and the handler uses the members above. The
    // handler holds this, so a Recorder has to stay where it was made; the mutex member already
    // rules out copying and moving.
    WindowId id = registerWindow(object.get(), [this](uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
        if (QThread::currentThread() != home)
            wrongThread = true;
        std::lock_guard lk(m);
        seen.emplace_back(msg, w);
        return static_cast<intptr_t>(w) * 2 + l;
    });
    std::size_t count() {
        std::lock_guard lk(m);
        return seen.size();
    }
};

} // namespace

TEST(Window, PostedMessagesArriveInOrderOnTheWindowsThread) {
    Recorder r;
    std::thread worker([&] {
        for (uintptr_t i = 1; i <= 200; ++i)
            EXPECT_TRUE(postMessage(r.id, msg::User + 1, i, 0));
    });
    // A post does not wait for the window, so the worker can end before this thread has run its
    // loop. With sends this join would never return.
    worker.join();
    ASSERT_TRUE(spinUntil([&] { return r.count() == 200; }));
    EXPECT_FALSE(r.wrongThread);
    for (uintptr_t i = 0; i < 200; ++i)
        EXPECT_EQ(r.seen[i].second, i + 1);
}

TEST(Window, SendFromAWorkerWaitsForTheUiThreadsAnswer) {
    Recorder r;
    std::optional<intptr_t> answer;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        answer = sendMessage(r.id, msg::User + 2, 20, 1);
        done = true;
    });
    ASSERT_TRUE(spinUntil([&] { return done.load(); }));
    worker.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, 41);
    EXPECT_FALSE(r.wrongThread);
}

TEST(Window, SendOnTheWindowsOwnThreadCallsAtOnce) {
    Recorder r;
    // No event loop runs here: a queued send would never return.
    auto answer = sendMessage(r.id, msg::User, 5, 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, 10);
    EXPECT_EQ(r.count(), 1u);
}

TEST(Window, HandlesOfDeadWindowsFailCleanly) {
    Recorder r;
    const WindowId id = r.id;
    EXPECT_TRUE(isWindow(id));
    EXPECT_EQ(windowIdOf(r.object.get()), id);
    EXPECT_TRUE(postMessage(id, msg::User, 1, 0)); // pending when the window dies
    // Destroys the object without unregisterWindow: the handle must die with it.
    r.object.reset();
    EXPECT_FALSE(isWindow(id));
    EXPECT_FALSE(postMessage(id, msg::User, 2, 0));
    EXPECT_FALSE(sendMessage(id, msg::User, 3, 0));
    std::optional<intptr_t> fromWorker{1};
    std::thread([&] { fromWorker = sendMessage(id, msg::User, 4, 0); }).join();
    EXPECT_FALSE(fromWorker);
    // Would deliver the message still pending from before the reset; a count of 0 shows that it
    // was dropped.
    QCoreApplication::processEvents();
    EXPECT_EQ(r.count(), 0u);
    EXPECT_EQ(windowObject(id), nullptr);
    // A new window never gets an old number.
    Recorder again;
    EXPECT_NE(again.id, id);
}

TEST(Window, UnregisterDropsTheHandleButNotTheObject) {
    Recorder r;
    unregisterWindow(r.id);
    EXPECT_FALSE(isWindow(r.id));
    EXPECT_EQ(windowIdOf(r.object.get()), WindowId::None);
    EXPECT_FALSE(postMessage(r.id, msg::User));
}

TEST(Window, ASendToAWindowThatDiesBeforeTakingItAnswersNothing) {
    // The window lives on a thread whose loop is held by a gate.
    QThread owner;
    owner.start();
    std::unique_ptr<Recorder> r;
    plat::Event made, sendStarted;
    QObject anchor;
    // Work invoked on anchor runs on owner's thread, so the Recorder made there has that thread as
    // its home.
    anchor.moveToThread(&owner);
    QMetaObject::invokeMethod(&anchor, [&] {
        r = std::make_unique<Recorder>();
        made.set();
        sendStarted.wait();
        r.reset(); // the window dies with the send queued (or not yet queued)
    });
    made.wait();
    // r can be read here because owner stands in sendStarted.wait() until the sender starts.
    const WindowId id = r->id;
    std::optional<intptr_t> answer{7};
    std::thread sender([&] {
        sendStarted.set();
        answer = sendMessage(id, msg::User, 1, 0);
    });
    sender.join();
    EXPECT_FALSE(answer);
    // An object is moved from the thread it lives on, so owner itself has to send anchor back. The
    // blocking call makes that happen before quit, while owner still has a loop to run it.
    QMetaObject::invokeMethod(&anchor, [&] { anchor.moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    owner.quit();
    owner.wait();
}

TEST(Window, ThreadsThatSendToEachOtherDoNotLockUp) {
    // A window on a worker thread whose handler sends back to the UI thread
    // while the UI thread waits for it.
    Recorder ui;
    QThread owner;
    owner.start();
    QObject anchor;
    anchor.moveToThread(&owner);
    WindowId workerWindow = WindowId::None;
    std::unique_ptr<QObject> obj;
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            obj = std::make_unique<QObject>();
            workerWindow = registerWindow(obj.get(), [&](uint32_t, uintptr_t w, intptr_t) -> intptr_t {
                // Needs the UI thread to take a message while it waits in its own send; otherwise
                // each would wait for the other. Recorder answers 10 * 2 + 0 = 20, and the 1 added
                // gives the 21 expected below.
                auto back = sendMessage(ui.id, msg::User, w, 0);
                return back ? *back + 1 : -1;
            });
        },
        Qt::BlockingQueuedConnection);
    auto answer = sendMessage(workerWindow, msg::User, 10, 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, 21);
    EXPECT_FALSE(ui.wrongThread);
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            obj.reset();
            anchor.moveToThread(QCoreApplication::instance()->thread());
        },
        Qt::BlockingQueuedConnection);
    owner.quit();
    owner.wait();
}

TEST(Window, ASendThatTimesOutIsNotDeliveredLater) {
    Recorder r;
    std::optional<intptr_t> answer{1};
    // The UI thread is blocked in join: nobody takes the message.
    std::thread([&] { answer = sendMessageTimeout(r.id, msg::User, 1, 0, 20); }).join();
    EXPECT_FALSE(answer);
    // The loop runs again only now, after the limit of 20 has passed; a message left in the queue
    // would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(r.count(), 0u);
}

TEST(Window, RegisteredMessagesAreStableByName) {
    const uint32_t a = registerMessage("NEM_GETPOS-{C513E47E-D128-4513-8460-B6C944A49131}");
    const uint32_t b = registerMessage("nem_getpos-{c513e47e-d128-4513-8460-b6c944a49131}");
    const uint32_t c = registerMessage("NEN_CHANGED-{CD9B6FDC-F420-4956-91B0-AB882EC15A89}");
    uint32_t fromWorker = 0;
    std::thread([&] { fromWorker = registerMessage("NEN_CHANGED-{CD9B6FDC-F420-4956-91B0-AB882EC15A89}"); }).join();
    EXPECT_GE(a, msg::FirstRegistered);
    EXPECT_LE(a, msg::LastRegistered);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(c, fromWorker);
    EXPECT_EQ(registerMessage(""), 0u);
}

TEST(Window, TimersTickWithTheirIdUntilKilled) {
    Recorder r;
    EXPECT_TRUE(setTimer(r.id, 1500, 1));
    ASSERT_TRUE(spinUntil([&] { return r.count() >= 3; }));
    EXPECT_TRUE(killTimer(r.id, 1500));
    EXPECT_FALSE(killTimer(r.id, 1500));
    for (auto& [m, w] : r.seen) {
        EXPECT_EQ(m, msg::Timer);
        EXPECT_EQ(w, 1500u);
    }
    // Set from another thread: queued to the window's thread.
    std::thread([&] { EXPECT_TRUE(setTimer(r.id, 7, 1)); }).join();
    // The setting is queued, so no tick of timer 7 has come yet: the loop below has to take the
    // request first and then the ticks.
    const std::size_t before = r.count();
    ASSERT_TRUE(spinUntil([&] { return r.count() > before; }));
    EXPECT_EQ(r.seen.back().second, 7u);
    EXPECT_TRUE(killTimer(r.id, 7));
    r.object.reset();
    EXPECT_FALSE(setTimer(r.id, 1, 1));
}

TEST(Window, LParamPacking) {
    // A negative coordinate must come back signed: -5 in 16 bits is 0xFFFB, which read as unsigned
    // would give 65531.
    const intptr_t l = makeLParam(-5, 300);
    EXPECT_EQ(xOfLParam(l), -5);
    EXPECT_EQ(yOfLParam(l), 300);
    EXPECT_EQ(lowWord(0x12345678u), 0x5678);
    EXPECT_EQ(highWord(0x12345678u), 0x1234);
}
