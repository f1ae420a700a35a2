#include "CGinfoWnd.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

#include <cstdlib>
#include <filesystem>

#include "CTreeListCtrl.h"
#include "QtTestMiljo.h"

namespace tl = kovla::ui::tl;

TEST(GinfoWnd, FlateGirEgenskaperOgGeometriMedYtreOgIndre)
{
    CGinfoWnd w;
    w.resize(300, 260);
    w.show();
    EXPECT_EQ(w.Hode()->text(), QStringLiteral("Ingen gruppe"));
    w.VisGruppe({u".FLATE 2:", u"..OBJTYPE Skog", u"..NAVN \"http://kart.no/skog\"", u"..REF :1 :-5 (:7)", u"..NØ",
                 u"112000 48000"},
                u"Utvalg: Skog", u"1 2 3 4");
    w.VelgVisning(CGinfoWnd::kListe);
    EXPECT_EQ(w.Hode()->text(), QStringLiteral(".FLATE 2:   Utvalg: Skog"));
    EXPECT_TRUE(w.Tekst()->isReadOnly());
    EXPECT_TRUE(w.Tekst()->toPlainText().contains(QStringLiteral("BOKS 1 2 3 4")));
    auto& d = w.Liste()->Data();
    std::vector<std::pair<std::u16string, std::u16string>> rader;
    for (TlItem i : d.visibleRows())
        rader.emplace_back(*d.text(i, 0), *d.text(i, 1));
    const std::vector<std::pair<std::u16string, std::u16string>> venter{
        {u"..OBJTYPE", u"Skog"},
        {u"..NAVN", u"\"http://kart.no/skog\""},
        {u"GEOMETRI", u""},
        {u"Ytre", u"1 -5"},
        {u"Indre", u"7"}};
    EXPECT_EQ(rader, venter);
    EXPECT_EQ(d.textColor(d.visibleRows()[3], 1), std::optional<uint32_t>(0xFF0000u));
    if (const char* mappe = std::getenv("ZS_SHOTS"); mappe && std::filesystem::is_directory(mappe))
        w.grab().save(QString::fromUtf8(mappe) + "/h37-ginfo-liste.png");
    w.Nullstill();
    EXPECT_EQ(w.Visning(), CGinfoWnd::kZozo);
    EXPECT_EQ(w.Tekst()->toPlainText(), QStringLiteral("Ingen gruppe"));
}
