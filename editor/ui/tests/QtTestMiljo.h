#pragma once
// The dialog tests' Qt: one QApplication on the offscreen platform for the
// whole test program.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "Notify.h"
#include "Number.h"

class QtTestMiljo : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char navn[] = "KovlaDialogTest";
        static char* argv[] = {navn, nullptr};
        app_ = new QApplication(argc, argv);
        plat::useCNumbers();
    }
    void TearDown() override
    {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

// One per test program (in one of its files).
#define KOVLA_QT_TESTMILJO \
    [[maybe_unused]] testing::Environment* const g_qtTestMiljo = testing::AddGlobalTestEnvironment(new QtTestMiljo)

// Messages instead of boxes; questions answered by the test.
struct Meldinger {
    std::vector<std::u16string> tekster;
    plat::NotifyAnswer svar = plat::NotifyAnswer::Yes;
    plat::NotifyHook forrige;
    Meldinger()
    {
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            tekster.emplace_back(r.text);
            return r.buttons == plat::NotifyButtons::Ok ? plat::NotifyAnswer::Ok : svar;
        });
    }
    ~Meldinger() { plat::setNotifyHook(forrige); }
    Meldinger(const Meldinger&) = delete;
    Meldinger& operator=(const Meldinger&) = delete;
};
