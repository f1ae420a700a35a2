// The stacked dialog: pages at the placeholder, one shown at a time, not
// counted and not stacked, and Enter inside a page closes nothing.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <string>
#include <vector>

#include "MakroTilstand.h"
#include "TStackedDialog.h"

namespace {

// One log shared by pages, dialog and tests. It outlives the dialog, so entries written by page
// destructors can still be read afterwards. Each test clears it first.
std::vector<std::string>& hendelser()
{
    static std::vector<std::string> h;
    return h;
}

class TestSide : public TStackedPage {
public:
    explicit TestSide(int id) : id_(id)
    {
        felt = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(felt);
    }
    ~TestSide() override { hendelser().push_back("slettet " + std::to_string(id_)); }
    void Aktiveres() override { hendelser().push_back("aktiv " + std::to_string(id_)); }
    void Deaktiveres() override { hendelser().push_back("deaktiv " + std::to_string(id_)); }
    void Opprettet() override { hendelser().push_back("opprettet " + std::to_string(id_)); }
    void Fjernes() override { hendelser().push_back("fjernes " + std::to_string(id_)); }
    // Logs the value passed along and not the page's id, so "data 10" belongs to page 1.
    void MottaData(SideInfo info) override { hendelser().push_back("data " + std::to_string(info.Verdi)); }
    QLineEdit* felt;
    int id_;
};

class TestStablet : public TStackedDialog {
public:
    TestStablet()
    {
        auto* lay = new QVBoxLayout(this);
        auto* plass = new QLabel(this);
        lay->addWidget(plass);
        SettPlassholder(plass);
    }
    // The page is created without a parent; the dialog takes it over and deletes it when it is
    // itself destroyed.
    TStackedPage* LagSide(int32_t id) override { return new TestSide(id); }
    void SideEndret(int32_t id, bool vist, SideInfo* s) override
    {
        hendelser().push_back((vist ? "vist " : "skjult ") + std::to_string(id) + (s ? " med" : ""));
    }
};

TEST(StabletDialogTest, SiderVisesEnOgEnOgTellesIkke)
{
    hendelser().clear();
    const int32_t for_ = AntallDialoger();
    {
        TestStablet d;
        EXPECT_EQ(AntallDialoger(), for_ + 1);
        SideInfo* a = d.LeggTilSide(1, 10);
        SideInfo* b = d.LeggTilSide(2, 20);
        // The second page with id 2 is still created and kept, though lookups by id never reach
        // it. That is why page 2 appears twice in the teardown list below.
        d.LeggTilSide(2, 30); // same id: the first wins
        EXPECT_EQ(AntallDialoger(), for_ + 1);
        EXPECT_FALSE(a->Side->isWindow());
        d.show();
        EXPECT_EQ(d.VisSide(1, true), a);
        EXPECT_EQ(d.FinnSide(2), b);
        EXPECT_EQ(d.VisSide(2), b);
        EXPECT_TRUE(b->Side->isVisible());
        EXPECT_FALSE(a->Side->isVisible());
        // An unknown id gives null, and page 2 is not left marked as shown.
        EXPECT_EQ(d.VisSide(99), nullptr);
        EXPECT_EQ(b->Vist, 0);
        EXPECT_EQ(cKovlaDialog::Dialogstabel().size(), 1u);
        // Enter in a page's field closes neither the page nor the dialog.
        d.VisSide(1);
        auto* side = static_cast<TestSide*>(a->Side);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(side->felt, &enter);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(side->isVisible());
        // Drops everything logged so far, so that only the teardown at the closing brace is
        // compared.
        hendelser().clear();
    }
    EXPECT_EQ(AntallDialoger(), for_);
    // Pages go in the order they were added, each deactivated, removed and then deleted, including
    // those not on show at the time.
    const std::vector<std::string> slutt = {"deaktiv 1", "fjernes 1", "slettet 1", "deaktiv 2", "fjernes 2",
                                            "slettet 2", "deaktiv 2", "fjernes 2", "slettet 2"};
    EXPECT_EQ(hendelser(), slutt);
}

TEST(StabletDialogTest, VarslerIRekkefolge)
{
    hendelser().clear();
    TestStablet d;
    d.LeggTilSide(1, 10);
    d.LeggTilSide(2, 20);
    d.VisSide(1, true);
    d.VisSide(2);
    // The old page is deactivated and reported hidden before the new one is activated. Showing
    // page 1 with true passes its SideInfo to SideEndret, logged as " med", and delivers its
    // value, 10. Page 2 is shown without it and gets neither.
    const std::vector<std::string> ventet = {"opprettet 1", "opprettet 2", "aktiv 1",   "vist 1 med", "data 10",
                                             "deaktiv 1",   "skjult 1 med", "aktiv 2", "vist 2"};
    EXPECT_EQ(hendelser(), ventet);
}

} // namespace
