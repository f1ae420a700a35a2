// The auto-completing combo boxes with Bergen, Berg and Oslo.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "CAutoCombo.h"
#include "DialogMakro.h"

namespace {

// sendEvent delivers synchronously, so the widget has handled both press and release when this
// returns. The text is what a line edit inserts; keys such as Backspace need none.
void acTast(QWidget* w, int tast, const QString& tekst = {})
{
    QKeyEvent ned(QEvent::KeyPress, tast, Qt::NoModifier, tekst);
    QApplication::sendEvent(w, &ned);
    QKeyEvent opp(QEvent::KeyRelease, tast, Qt::NoModifier, tekst);
    QApplication::sendEvent(w, &opp);
}

QStringList linjer(const QComboBox& c)
{
    QStringList l;
    for (int i = 0; i < c.count(); ++i)
        l << c.itemText(i);
    return l;
}

// The order of adding gives the positions 0, 1 and 2 that the tests compare with.
template <class Combo>
void fyll(Combo& c)
{
    c.LeggTil(u"Bergen");
    c.LeggTil(u"Berg");
    c.LeggTil(u"Oslo");
}

TEST(AutoComboTest, SkrivingFiltrererOgFullforer)
{
    CAutoCombo c;
    fyll(c);
    QLineEdit* e = c.lineEdit();
    e->clear();
    acTast(e, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(linjer(c), (QStringList{QStringLiteral("Bergen"), QStringLiteral("Berg")}));
    // The completed item replaces the typed text, so the small b has become a capital B.
    EXPECT_EQ(e->text(), QStringLiteral("Bergen"));
    EXPECT_EQ(e->selectedText(), QStringLiteral("ergen"));
    // Typing over the selected "ergen" leaves "Be", which is completed again with one letter fewer
    // selected.
    acTast(e, Qt::Key_E, QStringLiteral("e"));
    EXPECT_EQ(linjer(c), (QStringList{QStringLiteral("Bergen"), QStringLiteral("Berg")}));
    EXPECT_EQ(e->text(), QStringLiteral("Bergen"));
    EXPECT_EQ(e->selectedText(), QStringLiteral("rgen"));
    // Backspace removes the completion, then one letter: rebuilt, not
    // completed.
    acTast(e, Qt::Key_Backspace);
    acTast(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("B"));
    EXPECT_EQ(linjer(c), (QStringList{QStringLiteral("Bergen"), QStringLiteral("Berg")}));
    EXPECT_EQ(c.Posisjonskart(), (std::vector<int>{0, 1}));
    // Capitals do not matter.
    e->clear();
    // QLineEdit emits textEdited for a user's edits but not for clear(), so the combo is told of
    // the change by hand.
    c.TekstEndret();
    acTast(e, Qt::Key_O, QStringLiteral("O"));
    acTast(e, Qt::Key_S, QStringLiteral("S"));
    EXPECT_EQ(linjer(c), QStringList{QStringLiteral("Oslo")});
    // The map leads from a row of the filtered list to the position in the full one: row 0 is
    // Oslo, added third, hence 2. HentValgt answers in full-list positions too.
    EXPECT_EQ(c.Posisjonskart(), std::vector<int>{2});
    EXPECT_EQ(c.HentValgt(), 2);
    std::u16string t;
    c.HentTekst(t, -1);
    EXPECT_EQ(t, u"Oslo");
    EXPECT_EQ(MakroKlassenavn(&c), u"CAutoCombo");
}

TEST(AutoComboTest, UtvidetMerkerRoedtOgBygger)
{
    CAutoComboUtv c;
    fyll(c);
    QLineEdit* e = c.lineEdit();
    e->clear();
    acTast(e, Qt::Key_X, QStringLiteral("x"));
    // No item begins with x, so the text stays uncompleted and the field turns red.
    EXPECT_TRUE(c.ErMerket());
    EXPECT_EQ(e->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(e->text(), QStringLiteral("x"));
    acTast(e, Qt::Key_Backspace);
    EXPECT_FALSE(c.ErMerket());
    EXPECT_EQ(c.count(), 3);
    // Left in the empty field rebuilds the whole list.
    acTast(e, Qt::Key_O, QStringLiteral("o"));
    EXPECT_EQ(c.count(), 1);
    e->clear();
    c.TekstEndret();
    acTast(e, Qt::Key_Left);
    EXPECT_EQ(c.count(), 3);
    EXPECT_TRUE(c.ErAapnetVedSkriving());
}

TEST(AutoComboTest, ToKolonnerOgComboBoxEdit)
{
    CAutoCombo c;
    c.Init(true, 120);
    // The tab parts the two columns; only the first becomes the item's text.
    c.LeggTil(u"ABC\t12");
    ASSERT_EQ(c.Elementer().size(), 1u);
    EXPECT_EQ(c.Elementer()[0].tekst, u"ABC");
    EXPECT_EQ(c.Elementer()[0].tekst2, u"12");
    EXPECT_EQ(c.itemText(0), QStringLiteral("ABC"));
    CComboBoxEdit b;
    b.addItems({QStringLiteral("Lag1")});
    // With no row selected the value must come from the edit field, and its space makes it quoted.
    b.setCurrentIndex(-1);
    b.setEditText(QStringLiteral("Nytt lag"));
    EXPECT_EQ(MakroVerdierForKontroll(&b), std::vector<std::u16string>{u"\"Nytt lag\""});
}

} // namespace
