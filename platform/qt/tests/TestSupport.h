#pragma once
// Helpers of the Qt layer's tests.
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <chrono>
#include <functional>
#include <thread>

namespace plat::qt::test {

// Runs the UI thread's event loop until done() holds. The limit only keeps a
// broken build from hanging; no test depends on it.
inline bool spinUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::yield();
    }
    return true;
}

} // namespace plat::qt::test
