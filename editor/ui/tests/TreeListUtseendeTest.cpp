// The tree list's look by message: image lists (icons, selected icons,
// overlays, state images, cell icons), colour slots, the indent, and the
// extended styles; with the messages that search, sort by the caller's
// comparison, change relatives and tell where an item is.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CTreeListCtrl.h"
#include "TreeListMeldinger.h"
#include "TreeListTestHjelp.h"

using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;
namespace tlm = kovla::ui::tlm;
namespace pq = plat::qt;

namespace {

// Goes through the handle and not the control's own insert method, so each test also drives the
// message path. The item handle comes back as the message's answer.
TlItem rad(CTreeListCtrl& t, const std::u16string& tekst, intptr_t forelder = tl::Root, int bilde = tl::NoImage,
           int valgtBilde = tl::NoImage, int64_t lParam = 0)
{
    return meldingRad(t.Handle(), tekst, forelder, bilde, valgtBilde, lParam);
}

// One opaque colour gives exactly 256 equal pixels when drawn unscaled, which is what the pixel
// counts in the tests rest on.
QPixmap ensfarget(QColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

// Six pictures: red, green, blue, yellow, and an overlay that is magenta in
// its upper left quarter only.
TlBildeliste* lagBilder()
{
    // Allocated with new because the control works with the pointer itself. A test that takes its
    // list back from the control deletes it.
    auto* b = new TlBildeliste(QSize(16, 16));
    for (QColor c : {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)})
        b->LeggTil(ensfarget(c));
    QPixmap o(16, 16);
    // A new pixmap holds undefined pixels, so the three quarters that stay unpainted must be made
    // transparent first. Otherwise they would cover the icon beneath.
    o.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the pixmap is no longer being painted on
    // when the list receives it.
    QPainter(&o).fillRect(0, 0, 8, 8, QColor(255, 0, 255));
    b->LeggTil(o);
    // Picture 4, counted from 0, becomes overlay number 1. Items ask for it by that overlay number
    // and not by the picture's index.
    b->SettOverlegg(4, 1);
    return b;
}

// Renders the viewport alone, without header or scroll bars, into an image of the same size, so a
// rectangle from ItemRect can be used directly as pixel coordinates. The format has no alpha, so
// read pixels compare equal to opaque colours.
QImage bilde(CTreeListCtrl& t)
{
    QImage b(t.viewport()->size(), QImage::Format_RGB32);
    t.viewport()->render(&b);
    return b;
}

// Pixels of the colour within the rectangle.
int telle(const QImage& b, const QRect& r, QColor c)
{
    // The match is exact, so a blended or antialiased pixel does not count.
    int n = 0;
    // QRect's right and bottom are the last pixels inside, hence <=: a 16 pixel tall rectangle at
    // 0 runs from 0 to 15. Clamping to the image makes a rectangle wholly outside it count 0.
    for (int y = std::max(0, r.top()); y <= std::min(b.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(b.width() - 1, r.right()); ++x)
            if (b.pixelColor(x, y) == c)
                ++n;
    return n;
}

// A shown control with two columns, which gives the tests rows to paint and hit-test. It lives on
// the test's stack, so the control is destroyed when the test's scope ends.
struct Tre {
    CTreeListCtrl t;
    explicit Tre(uint32_t stil = tl::HasButtons | tl::HasLines | tl::LinesAtRoot, uint32_t ut = 0) : t(nullptr, stil, ut)
    {
        t.resize(300, 200);
        t.InsertColumn(0, u"Navn", 0, -1);
        t.InsertColumn(1, u"Verdi", 0, -1);
        t.show();
    }
};

// sendEvent delivers straight to the widget and returns when it has been handled, so the result
// can be checked on the next line and the widget needs no focus. The event may live on the stack
// because sendEvent does not take it over.
void tast(QWidget& w, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, m);
    QApplication::sendEvent(&w, &e);
}

} // namespace

TEST(TreeListUtseende, IconsSelectedIconsOverlaysAndCutItemsAreDrawnFromTheLists)
{
    Tre tre;
    const pq::WindowId h = tre.t.Handle();
    TlBildeliste* liste = lagBilder();
    // The answer is the list that was there before, and 0 means there was none.
    EXPECT_EQ(send(h, tlm::SetImageList, CTreeListCtrl::kBilderNormal, reinterpret_cast<intptr_t>(liste)), 0);
    EXPECT_EQ(send(h, tlm::GetImageList, CTreeListCtrl::kBilderNormal), reinterpret_cast<intptr_t>(liste));
    // The cell list follows the item list while it has none of its own.
    EXPECT_EQ(send(h, tlm::GetImageList, CTreeListCtrl::kBilderCelle), reinterpret_cast<intptr_t>(liste));
    // Picture 0 (red) while unselected, picture 1 (green) once selected.
    const TlItem a = rad(tre.t, u"a", tl::Root, 0, 1);
    const TlItem b = rad(tre.t, u"b", tl::Root, 2);
    // The high bit sends the lookup to the cell list and the low part stays the index. The cell
    // list is the same list here, so picture 3 is yellow.
    const TlItem c = rad(tre.t, u"c", tl::Root, 0x40000000 | 3);
    const TlItem ingen = rad(tre.t, u"ingen");
    tre.t.Oppdater();
    const QColor rod(255, 0, 0), gronn(0, 255, 0), blaa(0, 0, 255), gul(255, 255, 0), magenta(255, 0, 255);
    QImage b0 = bilde(tre.t);
    // More than 150 of an icon's 256 pixels is enough to tell which picture was drawn. The overlay
    // check further down is the one that counts exactly.
    EXPECT_GT(telle(b0, tre.t.ItemRect(a, 0), rod), 150);
    EXPECT_EQ(telle(b0, tre.t.ItemRect(a, 0), gronn), 0);
    EXPECT_GT(telle(b0, tre.t.ItemRect(b, 0), blaa), 150);
    EXPECT_GT(telle(b0, tre.t.ItemRect(c, 0), gul), 150) << "from the cell list";
    EXPECT_EQ(telle(b0, tre.t.ItemRect(ingen, 0), rod) + telle(b0, tre.t.ItemRect(ingen, 0), blaa), 0);

    // Selected: the selected image.
    send(h, tlm::SelectItem, 9, a);
    EXPECT_GT(telle(bilde(tre.t), tre.t.ItemRect(a, 0), gronn), 150);
    // Overlay 1 in the state's bits 8-11 lays picture 4 over the icon.
    tlm::TlItemMelding r;
    // The mask names the fields SetItem is to read, and stateMask the state bits it may change.
    // The record is used again below with other values.
    r.mask = tlm::MaskState;
    r.item = b;
    r.state = 1u << 8;
    r.stateMask = 0xF00;
    send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    const QImage b1 = bilde(tre.t);
    // The overlay's opaque quarter is 8 x 8 = 64 pixels, and the other 192 must still be the
    // icon's blue. The exact sum also shows that the icon is neither scaled nor clipped.
    EXPECT_EQ(telle(b1, tre.t.ItemRect(b, 0), magenta), 64);
    EXPECT_EQ(telle(b1, tre.t.ItemRect(b, 0), blaa), 256 - 64);
    // A cut item is drawn at half strength: no pure blue is left.
    r.state = tl::Cut;
    // With 0xF00 in the mask but not in the state, the overlay number is cleared by the same
    // message that sets the cut flag.
    r.stateMask = tl::Cut | 0xF00;
    send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    // The icon is still drawn, but mixed with the background, and telle counts only the pure
    // colour.
    EXPECT_EQ(telle(bilde(tre.t), tre.t.ItemRect(b, 0), blaa), 0);
    // An image set later by the item record; a cell's image from the cell list.
    r = {};
    r.mask = tlm::MaskImage;
    r.item = ingen;
    r.image = 3;
    send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    // With MaskColumn the image belongs to the cell in that column, and the item's own image stays
    // 3. The check on both columns below shows that the two are kept apart.
    r.mask = tlm::MaskImage | tlm::MaskColumn;
    r.column = 1;
    r.image = 2;
    send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    const QImage b2 = bilde(tre.t);
    EXPECT_GT(telle(b2, tre.t.ItemRect(ingen, 0), gul), 150);
    EXPECT_GT(telle(b2, tre.t.ItemRect(ingen, 1), blaa), 150);
    tlm::TlItemMelding g;
    g.item = ingen;
    // The column is input here and the image is the answer. It is filled in although the mask does
    // not ask for it with MaskImage.
    g.mask = tlm::MaskColumn;
    g.column = 1;
    send(h, tlm::GetItem, 0, reinterpret_cast<intptr_t>(&g));
    EXPECT_EQ(g.image, 2);
    // Replacing the list gives the old one back to the caller.
    EXPECT_EQ(send(h, tlm::SetImageList, CTreeListCtrl::kBilderNormal, 0), reinterpret_cast<intptr_t>(liste));
    // Deleted only after the control has let go of it, since it would otherwise paint from freed
    // memory.
    delete liste;
    // Item a is still selected and would show green if the control still drew from the list.
    EXPECT_EQ(telle(bilde(tre.t), tre.t.ItemRect(a, 0), gronn), 0);
}

TEST(TreeListUtseende, ExpandedItemsShowTheNextPictureUnderTheExtendedStyle)
{
    Tre tre;
    const pq::WindowId h = tre.t.Handle();
    send(h, tlm::SetImageList, CTreeListCtrl::kBilderNormal, reinterpret_cast<intptr_t>(lagBilder()));
    const TlItem mappe = rad(tre.t, u"mappe", tl::Root, 0);
    // The extra bit exempts this one item from the picture change, while the index itself is still
    // 0, the same as for the other item.
    const TlItem fast = rad(tre.t, u"fast", tl::Root, 0x20000000 | 0);
    // Each of the two gets a child so that it has something to expand.
    rad(tre.t, u"barn", mappe);
    rad(tre.t, u"barn", fast);
    send(h, tlm::Expand, tl::Expand, mappe);
    send(h, tlm::Expand, tl::Expand, fast);
    const QColor rod(255, 0, 0), gronn(0, 255, 0);
    EXPECT_GT(telle(bilde(tre.t), tre.t.ItemRect(mappe, 0), rod), 150) << "no offset without the style";
    // Set after the items were inserted and opened, so the picture cannot have been fixed at
    // insertion. An open item with picture 0 now shows picture 1, green.
    send(h, tlm::SetExtendedStyle, tl::ExExpandedImage, tl::ExExpandedImage);
    const QImage b = bilde(tre.t);
    EXPECT_GT(telle(b, tre.t.ItemRect(mappe, 0), gronn), 150);
    EXPECT_GT(telle(b, tre.t.ItemRect(fast, 0), rod), 150) << "the image's own bit keeps it";
    send(h, tlm::Expand, tl::Collapse, mappe);
    // Closing the item takes the step back, from picture 1 to 0, with the style still on.
    EXPECT_GT(telle(bilde(tre.t), tre.t.ItemRect(mappe, 0), rod), 150);
}

TEST(TreeListUtseende, StateImagesAndBuiltInCheckBoxes)
{
    Tre tre(tl::LinesAtRoot | tl::CheckBoxes);
    const pq::WindowId h = tre.t.Handle();
    // The check-box style brings the control's own boxes as state images.
    auto* egne = reinterpret_cast<TlBildeliste*>(send(h, tlm::GetImageList, CTreeListCtrl::kBilderTilstand));
    ASSERT_NE(egne, nullptr);
    EXPECT_EQ(egne->Antall(), 3);
    const TlItem a = rad(tre.t, u"a");
    tre.t.Oppdater();
    // A click on the state image ticks the box.
    tlm::TlRektMelding rekt;
    // The item goes in with the record, and the message fills in the rectangle.
    rekt.item = a;
    send(h, tlm::GetItemRect, 0, reinterpret_cast<intptr_t>(&rekt));
    tlm::TlTreffMelding treff;
    int x = rekt.left;
    // Walks along the middle of the row until the hit test reports the state image, so the test
    // needs no knowledge of how wide the indent or the lines are.
    for (; x < rekt.right; ++x) {
        treff.x = x;
        treff.y = (rekt.top + rekt.bottom) / 2;
        send(h, tlm::HitTest, 0, reinterpret_cast<intptr_t>(&treff));
        if (treff.flags == CTreeListCtrl::kPaSjekk)
            break;
    }
    // Stops the test if the walk reached the right edge without meeting a box.
    ASSERT_EQ(treff.flags, CTreeListCtrl::kPaSjekk);
    // Hit-testing only asks where a point is, so the walk has left the box unticked.
    EXPECT_FALSE(tre.t.Data().isChecked(a));
    // A list of the caller's own pictures, numbered by the state's bits 12-15.
    TlBildeliste* liste = lagBilder();
    EXPECT_EQ(send(h, tlm::SetImageList, CTreeListCtrl::kBilderTilstand, reinterpret_cast<intptr_t>(liste)), 0)
        << "the control's own boxes are not handed out";
    tlm::TlItemMelding r;
    r.mask = tlm::MaskState;
    r.item = a;
    // The number is used as the picture's index: 3 << 12 is 0x3000, which picks picture 3, the
    // yellow one. Number 0 would be the red one.
    r.state = 3u << 12;
    r.stateMask = tl::StateImageMask;
    send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    EXPECT_GT(telle(bilde(tre.t), tre.t.ItemRect(a, 0), QColor(255, 255, 0)), 150);
    // Given back, the style's own boxes return; the caller keeps its list.
    EXPECT_EQ(send(h, tlm::SetImageList, CTreeListCtrl::kBilderTilstand, 0), reinterpret_cast<intptr_t>(liste));
    // The slot is not empty after the caller's list is gone, because the check-box style fills it
    // again.
    EXPECT_NE(send(h, tlm::GetImageList, CTreeListCtrl::kBilderTilstand), 0);
    delete liste;
    // The check-box column list on request.
    EXPECT_EQ(send(h, tlm::SetImageList, CTreeListCtrl::kBilderSjekkolonne, 1), 0);
    // The 1 sent above is no pointer but a request for the control's own pictures, so a list must
    // now be in the slot.
    EXPECT_NE(send(h, tlm::GetImageList, CTreeListCtrl::kBilderSjekkolonne), 0);
}

TEST(TreeListUtseende, ColourSlotsByMessageWithTheirDefaultsBack)
{
    Tre tre(tl::LinesAtRoot, tl::ExAlternateRows);
    const pq::WindowId h = tre.t.Handle();
    const TlItem a = rad(tre.t, u"HHHH");
    const TlItem b = rad(tre.t, u"b");
    tre.t.Oppdater();
    // One colour by two routes: a pair of messages with their wParam, and the slot that GetColor
    // reads. SetBkColor reaches several slots through its wParam, such as 0 for the background and
    // 1 for the odd rows.
    struct Tilfelle {
        uint32_t sett, hent;
        uintptr_t plass; // wParam of the set message
        int slot;
    };
    const Tilfelle tilfeller[] = {
        {tlm::SetBkColor, tlm::GetBkColor, 0, CTreeListCtrl::kFargeBakgrunn},
        {tlm::SetBkColor, tlm::GetBkColor, 1, CTreeListCtrl::kFargeOddeRader},
        {tlm::SetTextColor, tlm::GetTextColor, 0, CTreeListCtrl::kFargeTekst},
        {tlm::SetLineColor, tlm::GetLineColor, 0, CTreeListCtrl::kFargeLinjer},
        {tlm::SetInsertMarkColor, tlm::GetInsertMarkColor, 0, CTreeListCtrl::kFargeInnsettingsmerke},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.slot);
        // Read before anything is set, so the test assumes no particular default colour.
        const intptr_t standard = tre.t.GetColor(t.slot);
        // Setting answers with the colour that applied until then, here the default.
        EXPECT_EQ(send(h, t.sett, t.plass, 0x123456), standard);
        EXPECT_EQ(send(h, t.hent, t.plass), 0x123456);
        EXPECT_EQ(tre.t.GetColor(t.slot), 0x123456);
        // -1 is no colour but a request for the default. The answer is still the colour being
        // replaced.
        EXPECT_EQ(send(h, t.sett, t.plass, -1), 0x123456);
        EXPECT_EQ(tre.t.GetColor(t.slot), standard) << "the default back";
    }
    // An unknown slot is refused with -1 both ways. That differs from the -99 send gives when the
    // handle does not answer.
    EXPECT_EQ(send(h, tlm::SetBkColor, 18, 0x123456), -1);
    EXPECT_EQ(send(h, tlm::GetBkColor, 18), -1);

    // Painted: the background below the rows, the odd row, the text.
    send(h, tlm::SetBkColor, CTreeListCtrl::kFargeBakgrunn, 0x00FF00);       // green
    // Colours are packed with red in the lowest byte, then green, then blue, so 0xFFFF00 is blue
    // and green together.
    send(h, tlm::SetBkColor, CTreeListCtrl::kFargeJevneRader, 0xFFFF00);     // cyan
    send(h, tlm::SetBkColor, CTreeListCtrl::kFargeOddeRader, 0x0000FF);      // red
    send(h, tlm::SetTextColor, 0, 0xFF0000);                                 // blue
    const QImage b0 = bilde(tre.t);
    const int hoyde = tre.t.RadHoyde();
    // The sample points lie 3 pixels from the right edge, clear of the text: the middle of row 0,
    // the middle of row 1, and last a point near the bottom, below both rows.
    EXPECT_EQ(b0.pixelColor(tre.t.viewport()->width() - 3, hoyde / 2), QColor(0, 255, 255));
    EXPECT_EQ(b0.pixelColor(tre.t.viewport()->width() - 3, hoyde + hoyde / 2), QColor(255, 0, 0));
    EXPECT_EQ(b0.pixelColor(tre.t.viewport()->width() - 3, tre.t.viewport()->height() - 3), QColor(0, 255, 0));
    // The text's strokes in blue, its edges blended with the cyan row.
    int blaa = 0;
    const QRect celle = tre.t.ItemRect(a, 0);
    // Blue text on cyan differs in green only: red stays 0 and blue 255, while green slides from
    // 255 in the row to 0 in a full stroke. Green below 128 therefore counts pixels that are more
    // than half text.
    for (int y = celle.top(); y <= celle.bottom(); ++y)
        for (int x = celle.left(); x <= celle.right(); ++x)
            blaa += b0.pixelColor(x, y).red() == 0 && b0.pixelColor(x, y).blue() == 255 && b0.pixelColor(x, y).green() < 128;
    EXPECT_GT(blaa, 10);
    // A selected row under full-row marking takes the selection slots.
    send(h, tlm::SetExtendedStyle, tl::ExFullRowMark, tl::ExFullRowMark);
    // Item b is in row 1, so it is the odd variant of the selection colour that must appear.
    send(h, tlm::SetBkColor, CTreeListCtrl::kFargeValgtOdde, 0x808080);
    send(h, tlm::SelectItem, 9, b);
    // Without the focus: the row colour alone marks it.
    tre.t.clearFocus();
    EXPECT_EQ(bilde(tre.t).pixelColor(tre.t.viewport()->width() - 3, hoyde + hoyde / 2), QColor(128, 128, 128));
    // Disabled under the grey style: slot 15 everywhere.
    send(h, tlm::SetExtendedStyle, tl::ExGrayDisabled, tl::ExGrayDisabled);
    send(h, tlm::SetBkColor, CTreeListCtrl::kFargeAvslaatt, 0x202020);
    tre.t.setEnabled(false);
    // Sampled in row 0, which was cyan above, so the disabled colour has to win over the row's
    // own.
    EXPECT_EQ(bilde(tre.t).pixelColor(tre.t.viewport()->width() - 3, hoyde / 2), QColor(32, 32, 32));
}

TEST(TreeListUtseende, TheIndentMovesChildrenAndIsHeldWithinItsLimits)
{
    Tre tre;
    const pq::WindowId h = tre.t.Handle();
    const TlItem a = rad(tre.t, u"a");
    const TlItem a1 = rad(tre.t, u"a1", a);
    send(h, tlm::Expand, tl::Expand, a);
    EXPECT_EQ(send(h, tlm::GetIndent), 19);
    tlm::TlTreffMelding treff;
    // Finds the first x in the item's row that hits its text, or -1 if none does. The item must
    // have a row, which is why the parent is expanded first.
    const auto tekstStart = [&](TlItem i) {
        tlm::TlRektMelding r;
        r.item = i;
        send(h, tlm::GetItemRect, 0, reinterpret_cast<intptr_t>(&r));
        for (int x = r.left; x < r.right; ++x) {
            treff.x = x;
            treff.y = (r.top + r.bottom) / 2;
            send(h, tlm::HitTest, 0, reinterpret_cast<intptr_t>(&treff));
            if (treff.flags == CTreeListCtrl::kPaTekst)
                return x;
        }
        return -1;
    };
    // The items are one level apart, so the distance between their texts is exactly one indent.
    const int foer = tekstStart(a1) - tekstStart(a);
    EXPECT_EQ(foer, 19);
    EXPECT_EQ(send(h, tlm::SetIndent, 30), 19);
    EXPECT_EQ(tekstStart(a1) - tekstStart(a), 30);
    // Too small a value is raised to 5 and not refused, and the answer is still the former indent,
    // 30. In the same way 200 below is lowered to 64.
    EXPECT_EQ(send(h, tlm::SetIndent, 2), 30);
    EXPECT_EQ(send(h, tlm::GetIndent), 5);
    send(h, tlm::SetIndent, 200);
    EXPECT_EQ(send(h, tlm::GetIndent), 64);
}

TEST(TreeListUtseende, CallbackSortFindHeaderAndVisibility)
{
    Tre tre;
    // Low enough that eight rows do not fit, which the visibility checks at the end need.
    tre.t.resize(300, 90);
    const pq::WindowId h = tre.t.Handle();
    TlItem rader[8];
    // The lParam equals the index, so the order after sorting can be read from the array. The
    // digit is made by adding to u'0', which holds for indexes up to 9.
    for (int i = 0; i < 8; ++i)
        rader[i] = rad(tre.t, u"rad" + std::u16string(1, static_cast<char16_t>(u'0' + i)), tl::Root, tl::NoImage,
                       tl::NoImage, i);
    // By the caller's comparison of the lParams: highest first.
    tlm::TlSortCb sort;
    sort.parent = tl::Root;
    sort.lParamSort = -1;
    // The third argument is lParamSort, which lets one comparison serve both directions. For 7
    // against 0 it gives (7 - 0) * -1 = -7, so 7 comes first.
    sort.compare = [](int64_t a, int64_t b, int64_t retning) { return static_cast<int>((a - b) * retning); };
    EXPECT_EQ(send(h, tlm::SortChildrenCB, 0, reinterpret_cast<intptr_t>(&sort)), 1);
    EXPECT_EQ(send(h, tlm::GetRowItem, 0, 0), rader[7]);
    EXPECT_EQ(send(h, tlm::GetRowItem, 0, 7), rader[0]);
    sort.compare = nullptr;
    // Without a comparison the message answers 0 instead of 1.
    EXPECT_EQ(send(h, tlm::SortChildrenCB, 0, reinterpret_cast<intptr_t>(&sort)), 0);
    // A search by text from the roots.
    kovla::ui::TlFind f;
    f.flags = tl::FindText;
    f.text = u"rad3";
    EXPECT_EQ(send(h, tlm::FindItem, 0, reinterpret_cast<intptr_t>(&f)), rader[3]);
    f.text = u"finnes ikke";
    // 0 means no match.
    EXPECT_EQ(send(h, tlm::FindItem, 0, reinterpret_cast<intptr_t>(&f)), 0);
    // The header is a window of its own.
    const auto hode = static_cast<pq::WindowId>(send(h, tlm::GetHeader));
    EXPECT_TRUE(pq::isWindow(hode));
    EXPECT_NE(hode, h);
    // Where the rows are: in view, in the last partly shown row, scrolled away.
    EXPECT_EQ(send(h, tlm::GetItemVisibility, 99, rader[7]), 4);
    const int hele = static_cast<int>(send(h, tlm::GetVisibleCount));
    // rader[0] is now row 7. Rows 0 to hele - 1 are wholly shown and row hele may be partly shown,
    // so hele must be below 7 for row 7 to be out of view.
    ASSERT_LT(hele, 7);
    const int deler = static_cast<int>(send(h, tlm::GetPageRows));
    // A partly shown row exists only when the height does not divide evenly into rows. Counted
    // from 0, row number hele is the first one after the whole rows.
    if (deler > hele) {
        EXPECT_EQ(send(h, tlm::GetItemVisibility, 99, send(h, tlm::GetRowItem, 0, hele)), 2);
    }
    EXPECT_EQ(send(h, tlm::GetItemVisibility, 99, rader[0]), 1);
    // An unknown item gives 255, which keeps it apart from the 0 of a known item without a row.
    EXPECT_EQ(send(h, tlm::GetItemVisibility, 99, 12345), 255);
    const TlItem barn = rad(tre.t, u"barn", rader[7]);
    EXPECT_EQ(send(h, tlm::GetItemVisibility, 99, barn), 0) << "its parent is closed";
}

TEST(TreeListUtseende, SetItemExReachesTheRelativesItsMaskNames)
{
    Tre tre;
    const pq::WindowId h = tre.t.Handle();
    const TlItem a = rad(tre.t, u"a");
    const TlItem b = rad(tre.t, u"b");
    const TlItem b1 = rad(tre.t, u"b1", b);
    const TlItem b2 = rad(tre.t, u"b2", b);
    const TlItem b21 = rad(tre.t, u"b21", b2);
    const TlItem c = rad(tre.t, u"c");
    const auto fet = [&](TlItem i) { return (send(h, tlm::GetItemState, i) & tl::Bold) != 0; };
    // The relatives are named by bits in the same mask that says which fields are valid. Only the
    // bold bit may change, so a state of 0 clears it. The answer is the number of items reached,
    // or -1.
    const auto sett = [&](TlItem i, uint32_t hvem, uint32_t tilstand) {
        tlm::TlItemMelding r;
        r.mask = tlm::MaskState | hvem;
        r.item = i;
        r.state = tilstand;
        r.stateMask = tl::Bold;
        return send(h, tlm::SetItemEx, 0, reinterpret_cast<intptr_t>(&r));
    };
    // b itself with b1, b2 and b21 makes 4, so the descendants go deeper than the children.
    EXPECT_EQ(sett(b, tlm::ExSelf | tlm::ExDescendants, tl::Bold), 4);
    EXPECT_TRUE(fet(b) && fet(b1) && fet(b2) && fet(b21));
    EXPECT_FALSE(fet(a) || fet(c));
    // The parents of b21 are b2 and b, all the way up, and b21 itself is left alone.
    EXPECT_EQ(sett(b21, tlm::ExParents, 0), 2);
    EXPECT_FALSE(fet(b2) || fet(b));
    EXPECT_TRUE(fet(b21));
    // The siblings are a and c. b does not count as its own sibling.
    EXPECT_EQ(sett(b, tlm::ExSiblings, tl::Bold), 2);
    EXPECT_TRUE(fet(a) && fet(c));
    // From the root, all six items are reached. b and b2 were already plain, so the answer counts
    // items reached and not items changed.
    EXPECT_EQ(sett(static_cast<TlItem>(tl::Root), tlm::ExDescendants, 0), 6);
    EXPECT_FALSE(fet(a) || fet(b21) || fet(c));
    EXPECT_EQ(sett(static_cast<TlItem>(tl::Root), 0, tl::Bold), 0);
    // An unknown item gives -1, unlike the 0 above for a mask that names nobody.
    EXPECT_EQ(sett(999, tlm::ExSelf, tl::Bold), -1);
    // The upper half of the state from each item's own lower bits.
    sett(b1, tlm::ExSelf, tl::Bold);
    tlm::TlItemMelding r;
    r.mask = tlm::MaskState | tlm::ExSelf | tlm::ExSiblings | tlm::ExStateFromLow;
    r.item = b1;
    // Bit n + 16 is taken from the item's own bit n, so the mask names the upper copy of the bold
    // bit. r.state is left unset, since the values come from the items.
    r.stateMask = static_cast<uint32_t>(tl::Bold) << 16;
    EXPECT_EQ(send(h, tlm::SetItemEx, 0, reinterpret_cast<intptr_t>(&r)), 2);
    EXPECT_TRUE(send(h, tlm::GetItemState, b1) & (tl::Bold << 16));
    // b2 was reached and counted, but its lower bit was off, so the upper one stays off as well.
    EXPECT_FALSE(send(h, tlm::GetItemState, b2) & (tl::Bold << 16));
}

TEST(TreeListUtseende, ExtendedStylesOfRowsHeaderAndScrolling)
{
    Tre tre;
    tre.t.resize(300, 100);
    const pq::WindowId h = tre.t.Handle();
    const TlItem a = rad(tre.t, u"a");
    const TlItem b = rad(tre.t, u"b");
    rad(tre.t, u"b1", b);
    send(h, tlm::Expand, tl::Expand, b);
    const TlItem c = rad(tre.t, u"c");
    // Flagged items and their subtrees have no rows under the style.
    tlm::TlItemMelding r;
    r.mask = tlm::MaskState;
    r.item = b;
    r.state = tl::Hidden;
    r.stateMask = tl::Hidden;
    send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    // The flag alone hides nothing: a, b, b1 and c still have their four rows.
    EXPECT_EQ(send(h, tlm::GetRowCount), 4);
    send(h, tlm::SetExtendedStyle, tl::ExHideFlagged, tl::ExHideFlagged);
    // b takes its open child b1 with it, which leaves a and c.
    EXPECT_EQ(send(h, tlm::GetRowCount), 2);
    EXPECT_EQ(send(h, tlm::GetRowItem, 0, 1), c);
    // stateMask still names the flag, so this clears it while the style stays on. b comes back
    // still open, hence four rows again.
    r.state = 0;
    send(h, tlm::SetItem, 0, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(send(h, tlm::GetRowCount), 4);

    // The header: no header, fixed widths, columns that the user may move.
    QHeaderView* hode = tre.t.findChild<QHeaderView*>();
    ASSERT_NE(hode, nullptr);
    EXPECT_FALSE(hode->sectionsMovable());
    send(h, tlm::SetExtendedStyle, tl::ExColumnDrag, tl::ExColumnDrag);
    EXPECT_TRUE(hode->sectionsMovable());
    EXPECT_EQ(hode->sectionResizeMode(0), QHeaderView::Interactive);
    send(h, tlm::SetExtendedStyle, tl::ExFixedColumns | tl::ExNoHeader, tl::ExFixedColumns | tl::ExNoHeader);
    // The same section was Interactive just above, so the change comes from the style.
    EXPECT_EQ(hode->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_TRUE(hode->isHidden());

    // The vertical bar stays under its style, usable only when needed.
    send(h, tlm::SetExtendedStyle, tl::ExVScrollAlways, tl::ExVScrollAlways);
    EXPECT_EQ(tre.t.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    send(h, tlm::SetExtendedStyle, tl::ExNoHScroll, tl::ExNoHScroll);
    EXPECT_EQ(tre.t.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Ctrl+End scrolls, or under its style moves the caret like End.
    for (int i = 0; i < 10; ++i)
        rad(tre.t, u"mer");
    // With the ten new items there are 14 rows in a low window, so End has somewhere to go. The
    // caret starts on a, in the first row.
    send(h, tlm::SelectItem, 9, a);
    tast(tre.t, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(tre.t.Data().caret(), a);
    send(h, tlm::SetExtendedStyle, tl::ExCtrlHomeEnd, tl::ExCtrlHomeEnd);
    tast(tre.t, Qt::Key_End, Qt::ControlModifier);
    // Rows count from 0, so the last of the 14 is row 13.
    EXPECT_EQ(static_cast<intptr_t>(tre.t.Data().caret()),
              send(h, tlm::GetRowItem, 0, send(h, tlm::GetRowCount) - 1));
}

// The automatic row height: the text height + 3 with no floor, the images
// with their margin, the minimum, and one more when odd under
// NonEvenHeight.
TEST(TreeListUtseende, AutomaticRowHeight)
{
    struct Tilfelle {
        const char* navn;
        TlRadmaal m;
        int hoyde;
    };
    // Fields not named keep their defaults. Text 14 gives 14 + 3 = 17, and 18 when odd heights are
    // rounded up, while 13 gives 16 and needs no rounding. Images of 16 give 17 with their margin,
    // and the grid adds one more for 18. A minimum of 20 replaces the text's 16, after which grid
    // and rounding give 21 and 22.
    const Tilfelle tilfeller[] = {
        {"text_13", {.tekstHoyde = 13}, 16},
        {"text_13_noneven", {.tekstHoyde = 13, .ujevn = true}, 16},
        {"text_14", {.tekstHoyde = 14}, 17},
        {"text_14_noneven", {.tekstHoyde = 14, .ujevn = true}, 18},
        {"small_text_no_floor", {.tekstHoyde = 9}, 12},
        {"tiny_text_at_least_8", {.tekstHoyde = 2}, 8},
        {"item_images", {.tekstHoyde = 9, .normal = 16}, 17},
        {"item_images_grid", {.tekstHoyde = 9, .normal = 16, .rutenett = true}, 18},
        {"cell_images_alternate_rows", {.tekstHoyde = 9, .celle = 18, .vekslende = true}, 20},
        {"state_images_no_margin", {.tekstHoyde = 9, .tilstand = 16}, 16},
        {"check_box_column_images", {.tekstHoyde = 9, .sjekkolonne = 15, .ujevn = true}, 16},
        {"minimum", {.tekstHoyde = 13, .minimum = 20}, 20},
        {"minimum_grid", {.tekstHoyde = 13, .minimum = 20, .rutenett = true}, 21},
        {"minimum_grid_noneven", {.tekstHoyde = 13, .minimum = 20, .rutenett = true, .ujevn = true}, 22},
    };
    for (const Tilfelle& t : tilfeller)
        EXPECT_EQ(TlAutoRadHoyde(t.m), t.hoyde) << t.navn;

    // The control follows its font, at its making and when it changes.
    for (const uint32_t stil : {0u, static_cast<uint32_t>(tl::NonEvenHeight)}) {
        CTreeListCtrl t(nullptr, stil);
        for (const int piksler : {7, 11, 12, 20}) {
            QFont f = t.font();
            f.setPixelSize(piksler);
            t.setFont(f);
            // Read after the font is set. The height depends on the fonts installed, so the
            // expected value is worked out here and not written as a constant.
            const int tekst = t.fontMetrics().height();
            // The rounding applies only in the pass with the style: a text height of 14 gives 17
            // without it and 18 with it.
            const int ventet = tekst + 3 + ((stil && ((tekst + 3) & 1)) ? 1 : 0);
            EXPECT_EQ(t.RadHoyde(), std::max(8, ventet)) << piksler << " " << stil;
        }
    }
}

TEST(TreeListUtseende, KeepTotalWidthTakesTheChangeFromTheNextColumn)
{
    Tre tre(tl::LinesAtRoot, tl::ExKeepTotalWidth);
    QHeaderView* hode = tre.t.findChild<QHeaderView*>();
    ASSERT_NE(hode, nullptr);
    const int sum = hode->sectionSize(0) + hode->sectionSize(1);
    // Resizing through the header, as a user's drag would, makes the control answer by taking the
    // 20 pixels from column 1.
    hode->resizeSection(0, hode->sectionSize(0) + 20);
    EXPECT_EQ(hode->sectionSize(0) + hode->sectionSize(1), sum);
    // With the style removed, the same step makes the total 20 wider, so it was the style that
    // held the sum.
    tre.t.SetExtendedStyle(0);
    hode->resizeSection(0, hode->sectionSize(0) + 20);
    EXPECT_EQ(hode->sectionSize(0) + hode->sectionSize(1), sum + 20);
}

TEST(TreeListUtseende, SharedListsOutliveTheControl)
{
    TlBildeliste* liste = lagBilder();
    {
        // The inner scope destroys the control before the list is looked at again.
        Tre tre(tl::LinesAtRoot, tl::ExSharedImageLists);
        tre.t.SetImageList(CTreeListCtrl::kBilderNormal, liste);
        // The same pointer sits in two slots, so a control that deleted its lists would free this
        // one twice. Under the shared style it deletes neither.
        tre.t.SetImageList(CTreeListCtrl::kBilderCelle, liste);
        EXPECT_EQ(tre.t.GetImageList(CTreeListCtrl::kBilderCelle), liste);
    }
    // The four colours and the overlay.
    EXPECT_EQ(liste->Antall(), 5);
    delete liste;
}

// What a person sees: icons, check boxes, colours and the indent together.
TEST(TreeListUtseende, Skjermbilde)
{
    Tre tre(tl::HasButtons | tl::HasLines | tl::LinesAtRoot | tl::CheckBoxes | tl::FullRowSelect,
            tl::ExAlternateRows | tl::ExGrid);
    tre.t.resize(360, 220);
    const pq::WindowId h = tre.t.Handle();
    send(h, tlm::SetImageList, CTreeListCtrl::kBilderNormal, reinterpret_cast<intptr_t>(lagBilder()));
    send(h, tlm::SetIndent, 24);
    send(h, tlm::SetLineColor, 0, 0x0000C0);
    const TlItem rot = rad(tre.t, u"Kartdata", tl::Root, 0, 1);
    const TlItem veg = rad(tre.t, u"Veg", rot, 2);
    rad(tre.t, u"Europaveg", veg, 3);
    rad(tre.t, u"Bygning", rot, 3);
    // Parent before child, so that all four items end up with rows in the picture.
    send(h, tlm::Expand, tl::Expand, rot);
    send(h, tlm::Expand, tl::Expand, veg);
    tre.t.SetItemText(veg, 1, u"12 grupper");
    tre.t.Data().toggleCheck(veg);
    send(h, tlm::SelectItem, 9, veg);
    tre.t.Oppdater();
    const QImage b = bilde(tre.t);
    // Selecting veg leaves the root unselected, so the root shows its ordinary picture, red, and
    // not the green one.
    EXPECT_GT(telle(b, tre.t.ItemRect(rot, 0), QColor(255, 0, 0)), 150);
    // The picture is written only when the variable names an existing directory. Otherwise this
    // step is skipped, and the test still checks the colours above. grab takes the whole widget
    // with its header, unlike bilde.
    if (const char* mappe = std::getenv("ZS_SHOTS"); mappe && std::filesystem::is_directory(mappe))
        tre.t.grab().save(QString::fromUtf8(mappe) + "/treliste-utseende.png");
}
