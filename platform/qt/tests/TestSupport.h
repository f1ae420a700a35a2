#pragma once
// Helpers of the Qt layer's tests.
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <chrono>
#include <functional>
#include <thread>

#include "DrawTypes.h"

namespace plat::qt::test {

// The colours the tests paint and look for.
inline constexpr ColorRef kWhite = rgb(255, 255, 255);
inline constexpr ColorRef kBlack = rgb(0, 0, 0);
inline constexpr ColorRef kRed = rgb(255, 0, 0);
inline constexpr ColorRef kGreen = rgb(0, 255, 0);
inline constexpr ColorRef kBlue = rgb(0, 0, 255);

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
