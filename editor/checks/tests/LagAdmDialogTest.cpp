// The layer administration dialog: "Opp", "Ned" and drops, OK and Cancel,
// the list recorded into a macro without showing the dialog, and a played
// list that names only some layers.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <string>

#include "CLagAdmin.h"
#include "CLagListeViewTree.h"
#include "DialogMakro.h"
#include "MakroTilstand.h"
#include "QtTestMiljo.h"
#include "UiThread.h"
#include "dlgLagAdm.h"

KOVLA_QT_TESTMILJO;

namespace {

std::string navn(const std::vector<const cDatalag*>& r)
{
    std::string s;
    for (const cDatalag* l : r)
        s += static_cast<char>(l->Navn().front());
    return s;
}

std::string navn(const CLagAdmin& a)
{
    std::string s;
    for (const LagPeker& l : a.AlleLag())
        s += static_cast<char>(l->Navn().front());
    return s;
}

class LagAdmDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char16_t* n : {u"A", u"B", u"C", u"D"})
            lag.push_back(admin.NyttLag(LT_DATA, n));
    }
    void TearDown() override
    {
        SettMakroInnspilling(false);
        SettMakroKjorer(false);
        TomMakroLinjer();
        SettMakroParametere({});
    }
    const cDatalag* operator[](char c) const { return lag.at(static_cast<size_t>(c - 'A')).get(); }
    CLagAdmin admin;
    std::vector<LagPeker> lag;
};

TEST_F(LagAdmDialogTest, OppNedOgSlipp)
{
    dlgLagAdm d(admin, nullptr);
    d.show();
    QApplication::processEvents();
    ASSERT_EQ(d.Tre()->topLevelItemCount(), 4);
    EXPECT_EQ(d.Tre()->topLevelItem(0)->text(0), QStringLiteral("A"));
    const auto velg = [&](int i) { d.Tre()->setCurrentItem(d.Tre()->topLevelItem(i)); };
    const auto valgt = [&] { return CLagListeViewTree::LagFor(d.Tre()->currentItem()); };
    // "Opp" on the first and "Ned" on the last change nothing.
    velg(0);
    d.Opp();
    velg(3);
    d.Ned();
    EXPECT_EQ(valgt(), (*this)['D']);
    d.Varsle(14259, 0); // "Opp": D before C
    EXPECT_EQ(valgt(), (*this)['D']);
    velg(0);
    d.Varsle(14260, 0); // "Ned": A after B
    EXPECT_EQ(valgt(), (*this)['A']);
    // Dropped below the last entry: to the end; onto itself: nothing.
    d.Flytt((*this)['B'], nullptr);
    d.Flytt((*this)['C'], (*this)['C']);
    d.accept();
    EXPECT_EQ(navn(d.Rekkefolge()), "ADCB");
    EXPECT_EQ(navn(admin), "ABCD") << "the dialog changes nothing itself";
}

TEST_F(LagAdmDialogTest, OkSetterRekkefolgenAvbrytIkke)
{
    KjorLagAdministrasjon(admin, nullptr, [&](cKovlaDialog& d) {
        static_cast<dlgLagAdm&>(d).Flytt((*this)['C'], (*this)['A']);
        return static_cast<int>(plat::qt::dialog::Cancel);
    });
    EXPECT_EQ(navn(admin), "ABCD");
    KjorLagAdministrasjon(admin, nullptr, [&](cKovlaDialog& d) {
        d.show();
        QApplication::processEvents();
        static_cast<dlgLagAdm&>(d).Flytt((*this)['C'], (*this)['A']);
        d.accept();
        return d.result();
    });
    EXPECT_EQ(navn(admin), "CABD");
}

TEST_F(LagAdmDialogTest, MakroMedNoenLagSetterDemForst)
{
    // Recorded without showing: one line a layer, by its name.
    TomMakroLinjer();
    SettMakroInnspilling(true);
    {
        dlgLagAdm d(admin, nullptr);
        EXPECT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
    }
    SettMakroInnspilling(false);
    const auto linjer = HentMakroLinjer();
    ASSERT_EQ(linjer.size(), 4u);
    EXPECT_EQ(linjer[0], u"..Lagliste A");

    // A list of D and B played (D as lines of earlier versions wrote it, and
    // a layer there is not, which is only logged): those first, the others
    // after.
    SettMakroParametere(
        {{u"Lagliste", u"D 0", 2}, {u"Lagliste", u"\"Finnes ikke\"", 2}, {u"Lagliste", u"B", 2}});
    SettMakroKjorer(true);
    const int svar = KjorLagAdministrasjon(admin, nullptr, [](cKovlaDialog& d) { return plat::qt::execDialog(d); });
    SettMakroKjorer(false);
    EXPECT_EQ(svar, plat::qt::dialog::Ok);
    EXPECT_EQ(navn(admin), "DBAC");
}

} // namespace
