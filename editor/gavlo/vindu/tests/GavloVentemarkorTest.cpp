// The busy cursor of the access library's waits: with the program's hook
// installed, a log-on and the portal's task list against the loopback model
// server show it on the windows while the server answers, and put back the
// cursor that was there before.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include "GavloQtHjelp.h"
#include "GavloTestHjelp.h"
#include "GavloTilgang.h"
#include "GavloTjenerHjelp.h"
#include "ZsAccessHooks.h"

using namespace gavlotest;

namespace {

// Between the library and the program's hook: what the windows show once
// the program's hook has answered.
struct Ventinger {
    static inline ZsAccessWaitCursorHook programmets = nullptr;
    static inline std::vector<std::string> sett;
    static void Hook(bool opptatt)
    {
        programmets(opptatt);
        const QCursor* c = QApplication::overrideCursor();
        sett.push_back(std::string(opptatt ? "på " : "av ") +
                       (c == nullptr ? "vanlig" : c->shape() == Qt::WaitCursor ? "vent" : "annen"));
    }
};

} // namespace

TEST(GavloVentemarkor, VisesMensTjenerenSvarer)
{
    InstallerGavloVentemarkor();
    Ventinger::programmets = ZsAccessSetWaitCursorHook(&Ventinger::Hook);
    ASSERT_NE(Ventinger::programmets, nullptr);
    Ventinger::sett.clear();

    Katalog k;
    Register reg;
    LagrePorsjon(reg, k.Sti("a1.bin"), 4711, 1);
    LagrePorsjon(reg, k.Sti("b1.bin"), 4712, 1);
    ModellTjener tjener(ToArkiverSkript(k.Sti("a1.bin"), 1, k.Sti("b1.bin")));
    QWidget vindu;
    vindu.show();
    LoggPaaOppdrag(tjener, k.Sti(""));
    const bool lyktes = !HasFatalFailure();
    LoggAvGavlo();
    ZsAccessSetWaitCursorHook(nullptr);
    ASSERT_TRUE(lyktes);

    // The task list waited with the busy cursor, and the cursor came back.
    EXPECT_EQ(Ventinger::sett, (std::vector<std::string>{"på vent", "av vanlig"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
