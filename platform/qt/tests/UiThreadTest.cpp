/*
 * Checks how work moves between a worker thread and the UI thread, which is the thread the tests
 * run on. A worker's request is carried out when the UI thread runs an event loop, so a test
 * starts the worker, spins the loop until an atomic tells that the answer is there, and then
 * joins. Where shutdown has begun, some tests join without serving the loop, which works because
 * shutdown answers the requests itself. The shutdown state outlives a test, so the fixture calls
 * it off afterwards.
 */
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <atomic>
#include <optional>
#include <thread>

#include "Notify.h"
#include "TestSupport.h"
#include "UiThread.h"

using namespace plat::qt;
using plat::qt::test::spinUntil;

namespace {

// Every test leaves shutdown as it found it.
class UiThreadTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a shutdown left on does not make the next test's requests
    // answer Cancel.
    void TearDown() override { cancelShutdown(); }
};

// Acts once on the first modal window to open: the dialog's own loop runs
// the timer, since the test's loop is below it.
class WhenModalOpens {
public:
    explicit WhenModalOpens(std::function<void(QWidget*)> action) : action_(std::move(action)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible() && !done_) {
                // Set before the action: if the action runs an event loop of its own, the timer
                // ticks again and would start it a second time.
                done_ = true;
                action_(w);
            }
        });
        timer_.start(1);
    }

private:
    std::function<void(QWidget*)> action_;
    QTimer timer_;
    bool done_ = false;
};

} // namespace

TEST_F(UiThreadTest, WorkFromAWorkerRunsOnTheUiThread) {
    EXPECT_TRUE(isUiThread());
    std::atomic<bool> done{false};
    bool ranOnUi = false;
    std::optional<int> value;
    bool workerIsUi = true;
    std::thread worker([&] {
        workerIsUi = isUiThread();
        EXPECT_TRUE(runOnUiThread([&] { ranOnUi = isUiThread(); }));
        value = callOnUiThread([] { return 42; });
        done = true;
    });
    // The loop has to run before the join: both requests wait for this thread, and joining first
    // would leave the two threads waiting for each other.
    ASSERT_TRUE(spinUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_FALSE(workerIsUi);
    EXPECT_TRUE(ranOnUi);
    EXPECT_EQ(value, 42);
    // On the UI thread itself the work runs at once.
    EXPECT_EQ(callOnUiThread([] { return 7; }), 7);
}

TEST_F(UiThreadTest, AfterShutdownStartsRequestsAnswerCancel) {
    beginShutdown();
    EXPECT_TRUE(shutdownStarted());
    int ran = 0;
    bool result = true;
    std::optional<int> value{1};
    int modal = 0;
    std::thread([&] {
        result = runOnUiThread([&] { ++ran; });
        value = callOnUiThread([&] { return ++ran; });
        modal = runModal([&] { return ++ran; });
    }).join();
    // Gives work that was queued after all a chance to run and show up in ran.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result);
    EXPECT_FALSE(value);
    EXPECT_EQ(modal, dialog::Cancel);
    EXPECT_EQ(ran, 0);
}

TEST_F(UiThreadTest, AQueuedRequestIsCancelledWhenShutdownStarts) {
    std::atomic<bool> asking{false};
    bool result = true;
    int ran = 0;
    std::thread worker([&] {
        asking = true;
        result = runOnUiThread([&] { ++ran; });
    });
    // The UI thread does not serve its loop here: the request waits (or is
    // about to be queued) when shutdown starts.
    while (!asking)
        std::this_thread::yield();
    // Must release the worker by itself, as the join below runs no event loop.
    beginShutdown();
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_FALSE(result);
    EXPECT_EQ(ran, 0);
}

TEST_F(UiThreadTest, AModalDialogAskedForByAWorker) {
    std::atomic<int> result{-1};
    QString title;
    std::thread worker([&] {
        result = runModal([&] {
            QDialog dlg;
            dlg.setWindowTitle("Velg");
            const int r = execDialog(dlg);
            title = dlg.windowTitle();
            return r;
        });
    });
    // Made after the worker has started, yet in time: the dialog is built on this thread and
    // cannot open before spinUntil runs the loop.
    WhenModalOpens accept([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
    ASSERT_TRUE(spinUntil([&] { return result >= 0; }));
    worker.join();
    EXPECT_EQ(result, dialog::Ok);
    EXPECT_EQ(title, "Velg");
}

TEST_F(UiThreadTest, ShutdownEndsTheDialogAWorkerWaitsOn) {
    std::atomic<int> result{-1};
    std::thread worker([&] {
        result = runModal([] {
            QDialog dlg;
            return execDialog(dlg);
        });
    });
    // Called from within the dialog's own loop, so shutdown has to end a dialog that is already
    // running, not just refuse new ones.
    WhenModalOpens shut([](QWidget*) { beginShutdown(); });
    ASSERT_TRUE(spinUntil([&] { return result >= 0; }));
    worker.join();
    EXPECT_EQ(result, dialog::Cancel);
}

// A dialog's "Apply": work handed from the dialog (on the UI thread) to the
// worker that waits for it runs on that worker while the dialog stays open,
// and the UI thread serves what that work asks of it meanwhile. Without a
// waiting worker nothing runs.
TEST_F(UiThreadTest, WorkHandedToTheThreadWaitingForTheDialog) {
    EXPECT_FALSE(runOnModalCaller([] { ADD_FAILURE() << "no thread waits for a dialog"; }));
    std::atomic<int> result{-1};
    std::thread::id workerId, ranOn;
    bool handed = false, openMeanwhile = false;
    std::optional<int> askedOfUi;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        result = runModal([&] {
            QDialog dlg;
            // With a delay of 0 this fires once execDialog's loop runs, when the worker is already
            // waiting in runModal.
            QTimer::singleShot(0, &dlg, [&] {
                handed = runOnModalCaller([&] {
                    ranOn = std::this_thread::get_id();
                    // Asks back while the UI thread itself waits in runOnModalCaller; if that wait
                    // served no requests, both threads would stand still. The answer is 5 only
                    // when the work ran on the UI thread.
                    askedOfUi = callOnUiThread([] { return isUiThread() ? 5 : 0; });
                });
                openMeanwhile = dlg.isVisible();
                dlg.accept();
            });
            return execDialog(dlg);
        });
    });
    ASSERT_TRUE(spinUntil([&] { return result >= 0; }));
    worker.join();
    EXPECT_EQ(result, dialog::Ok);
    EXPECT_TRUE(handed);
    EXPECT_EQ(ranOn, workerId);
    EXPECT_TRUE(openMeanwhile);
    EXPECT_EQ(askedOfUi, 5);
    EXPECT_FALSE(runOnModalCaller([] { ADD_FAILURE() << "the dialog has ended"; }));
}

TEST_F(UiThreadTest, DialogResultsAreNormalised) {
    QDialog dlg;
    // Queued, so that execDialog's loop runs it; a direct call would come before the dialog is
    // open.
    QMetaObject::invokeMethod(&dlg, [&] { dlg.reject(); }, Qt::QueuedConnection);
    EXPECT_EQ(execDialog(dlg), dialog::Cancel);
    QMetaObject::invokeMethod(&dlg, [&] { dlg.done(12877); }, Qt::QueuedConnection);
    EXPECT_EQ(execDialog(dlg), 12877);
}

TEST_F(UiThreadTest, NotifyShowsItsBoxOnTheUiThread) {
    installNotifyHook();
    std::atomic<int> answer{-1};
    auto ask = [&] {
        plat::NotifyRequest r;
        r.kind = plat::NotifyKind::Question;
        r.title = u"KOVLA";
        r.text = u"Lagre endringene?";
        r.buttons = plat::NotifyButtons::YesNoCancel;
        r.defaultAnswer = plat::NotifyAnswer::Yes;
        answer = static_cast<int>(plat::notify(r));
    };
    QString text;
    WhenModalOpens click([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    std::thread worker(ask);
    ASSERT_TRUE(spinUntil([&] { return answer >= 0; }));
    EXPECT_EQ(text, "Lagre endringene?");
    worker.join();
    EXPECT_EQ(answer, static_cast<int>(plat::NotifyAnswer::No));

    // The hook stays installed, but no box may open now: the join runs no loop, so notify has to
    // answer by itself.
    beginShutdown();
    answer = -1;
    std::thread(ask).join();
    EXPECT_EQ(answer, static_cast<int>(plat::NotifyAnswer::Cancel));
    plat::setNotifyHook({});
}

TEST_F(UiThreadTest, PostedWorkRunsLaterOnTheUiThread) {
    std::atomic<int> ran{0};
    // Joined before the loop runs, as posting does not wait for the work. A run on the wrong
    // thread would add 100 instead of 1.
    std::thread([&] { postToUiThread([&] { ran += isUiThread() ? 1 : 100; }); }).join();
    ASSERT_TRUE(spinUntil([&] { return ran.load() != 0; }));
    EXPECT_EQ(ran, 1);
}
