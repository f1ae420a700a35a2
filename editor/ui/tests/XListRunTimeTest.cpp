#include "CXListCtrlRunTime.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "DialogMakro.h"

TEST(XListRunTime, DynamicListRecordsTrimmedRowsAndPlaysThemBackAsRows)
{
    CXListCtrlRunTime l(nullptr, true);
    l.SettKolonner({u"Fil", u"Status"});
    EXPECT_EQ(MakroKlassenavn(&l), u"CXListCtrlRunTimeDynamic");
    l.InsertItem(0, u"  skjema.xsd ");
    l.InsertItem(1, u"");
    l.InsertItem(2, u"mitt skjema.xsd");
    l.InsertItem(3, u"Klikk for å legge til skjemafil");
    const std::vector<std::u16string> linjer = MakroVerdierForKontroll(&l);
    EXPECT_EQ(linjer, (std::vector<std::u16string>{u"skjema.xsd", u"\"mitt skjema.xsd\""}));

    CXListCtrlRunTime ny(nullptr, true);
    ny.SettKolonner({u"Fil", u"Status"});
    for (const std::u16string& v : linjer)
        ASSERT_TRUE(ny.SettMakroVerdi(v));
    ASSERT_EQ(ny.rowCount(), 2);
    EXPECT_EQ(ny.GetItemText(0, 0), u"skjema.xsd");
    EXPECT_EQ(ny.GetItemText(1, 0), u"mitt skjema.xsd");
}

TEST(XListRunTime, PlainListRecordsNothingAndPlaysSelectionAndChecks)
{
    CXListCtrlRunTime l;
    l.SettKolonner({u"Fil", u"Indekser"});
    EXPECT_EQ(MakroKlassenavn(&l), u"CXListCtrlRunTime");
    l.InsertItem(0, u"a.sos");
    l.InsertItem(1, u"Oslo.sos ");
    l.SetCheckbox(0, 1, false);
    l.SetCheckbox(1, 1, false);
    EXPECT_TRUE(MakroVerdierForKontroll(&l).empty());

    EXPECT_TRUE(l.SettMakroVerdi(u"OSLO.SOS"));
    EXPECT_EQ(l.currentRow(), 1);
    EXPECT_TRUE(l.SettMakroVerdi(u"oslo.sos indekser 1"));
    EXPECT_EQ(l.GetCheckbox(1, 1), 1);
    EXPECT_TRUE(l.SettMakroVerdi(u"oslo.sos Indekser 0"));
    EXPECT_EQ(l.GetCheckbox(1, 1), 0);
    EXPECT_FALSE(l.SettMakroVerdi(u"finnes.ikke"));
    EXPECT_FALSE(l.SettMakroVerdi(u"a.sos Ukjent 1"));
}

TEST(XListRunTime, CellsKeepDataTipsChoicesAndProgress)
{
    CXListCtrlRunTime l;
    l.SettKolonner({u"Fil", u"Status"});
    l.InsertItem(0, u"a", 0x0000FFu, 0xFFFFFFu);
    EXPECT_EQ(l.item(0, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(l.SetItemData(0, 1234567890123));
    EXPECT_EQ(l.GetItemData(0), 1234567890123);
    EXPECT_FALSE(l.SetItemText(5, 0, u"x"));
    const std::u16string lang(400, u'v');
    ASSERT_TRUE(l.SetComboBox(0, 1, {lang, u"kort"}));
    EXPECT_EQ(l.item(0, 1)->data(Qt::UserRole + 1).toStringList().at(0).size(), 400);
    ASSERT_TRUE(l.CreateProgress(0, 1));
    EXPECT_TRUE(l.UpdateProgress(0, 1, 140));
    EXPECT_EQ(qobject_cast<QProgressBar*>(l.cellWidget(0, 1))->value(), 100);
    EXPECT_TRUE(l.DeleteProgress(0, 1));
    EXPECT_FALSE(l.UpdateProgress(0, 1, 5));
    l.DeleteAllItems();
    EXPECT_EQ(l.rowCount(), 0);
}

// Editing in the cells as a user of a dialog does: an edit cell typed into
// and confirmed with Return, a combo cell given another entry, a check cell
// toggled with Space, an edit left with Escape changing nothing; what the
// dynamic list then records is the edited text.
TEST(XListRunTime, CellsEditedInPlaceInADialog)
{
    QDialog d;
    auto* l = new CXListCtrlRunTime(&d, true);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(l);
    l->SettKolonner({u"Skjemafil", u"Bruk", u"Aktiv"});
    l->InsertItem(0, u"gammel.xsd");
    l->InsertItem(1, u"Klikk for å legge til skjemafil");
    ASSERT_TRUE(l->SetEdit(0, 0));
    ASSERT_TRUE(l->SetEdit(1, 0));
    ASSERT_TRUE(l->SetItemText(0, 1, u"Ja"));
    ASSERT_TRUE(l->SetComboBox(0, 1, {u"Ja", u"Nei", u"Bare lesing"}));
    ASSERT_TRUE(l->SetCheckbox(0, 2, false));
    d.resize(500, 200);
    d.show();
    QCoreApplication::processEvents();

    const auto tast = [](QWidget* w, int k) {
        QKeyEvent ned(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &ned);
        QCoreApplication::processEvents();
    };
    const auto rediger = [&](int rad, int kol) -> QWidget* {
        l->setCurrentCell(rad, kol);
        l->edit(l->model()->index(rad, kol));
        QCoreApplication::processEvents();
        return QApplication::focusWidget() != l ? QApplication::focusWidget() : nullptr;
    };

    auto* felt = qobject_cast<QLineEdit*>(rediger(0, 0));
    ASSERT_NE(felt, nullptr);
    EXPECT_EQ(felt->text(), QStringLiteral("gammel.xsd"));
    felt->setText(QStringLiteral("  ny skjema.xsd "));
    tast(felt, Qt::Key_Return);
    EXPECT_EQ(l->GetItemText(0, 0), u"  ny skjema.xsd ");

    auto* valg = qobject_cast<QComboBox*>(rediger(0, 1));
    ASSERT_NE(valg, nullptr);
    ASSERT_EQ(valg->count(), 3);
    EXPECT_EQ(valg->currentText(), QStringLiteral("Ja"));
    valg->setCurrentIndex(2);
    tast(valg, Qt::Key_Return);
    EXPECT_EQ(l->GetItemText(0, 1), u"Bare lesing");

    l->setCurrentCell(0, 2);
    l->setFocus();
    tast(l, Qt::Key_Space);
    EXPECT_EQ(l->GetCheckbox(0, 2), 1);
    tast(l, Qt::Key_Space);
    EXPECT_EQ(l->GetCheckbox(0, 2), 0);

    felt = qobject_cast<QLineEdit*>(rediger(1, 0));
    ASSERT_NE(felt, nullptr);
    felt->setText(QStringLiteral("angret.xsd"));
    tast(felt, Qt::Key_Escape);
    EXPECT_EQ(l->GetItemText(1, 0), u"Klikk for å legge til skjemafil");

    EXPECT_EQ(MakroVerdierForKontroll(l), (std::vector<std::u16string>{u"\"ny skjema.xsd\""}));
}
