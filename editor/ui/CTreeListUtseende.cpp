// The tree list's look: colour slots, image lists and the indent.
#include <QtWidgets/QHeaderView>

#include <algorithm>

#include "CTreeListCtrl.h"

using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;

namespace {

// Red goes in the low byte, then green, then blue, so pure red is 0x0000FF. Alpha is dropped.
uint32_t tilBgr(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

// Sum of the squared channel differences. A gap of 8 in one channel alone gives 64, the limit
// standardFarger tests against.
uint32_t kvadratAvstand(uint32_t a, uint32_t b)
{
    uint32_t sum = 0;
    for (int s = 0; s < 24; s += 8) {
        const int d = static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF);
        sum += static_cast<uint32_t>(d * d);
    }
    return sum;
}

// Each channel of 16 or more lowered by 8.
uint32_t morkere(uint32_t c)
{
    // The test for 16 keeps the subtraction from borrowing from the channel above: 0xFFFFFF
    // becomes 0xF7F7F7, while 0x000000 stays as it is.
    for (int s = 0; s < 24; s += 8)
        if (((c >> s) & 0xFF) >= 16)
            c -= 8u << s;
    return c;
}

// Per channel: n/8 of a and (8-n)/8 of b, each channel divided first.
uint32_t blandAttedeler(uint32_t a, uint32_t n, uint32_t b)
{
    // Dividing first holds each channel to 31 * 8 = 248, so nothing carries into the next one. The
    // low three bits are lost: white mixed with white gives 0xF8F8F8. n must lie in 0 to 8, or 8 -
    // n wraps.
    return ((a >> 3) & 0x1F1F1F) * n + ((b >> 3) & 0x1F1F1F) * (8 - n);
}

} // namespace

// Refills the slots whose fargeSatt_ flag is false and leaves the rest alone. Palette colours go
// in first; the slots derived afterwards read farger_, so they also follow colours given through
// SetColor.
void CTreeListCtrl::standardFarger()
{
    const QPalette& pal = palette();
    const uint32_t vindu = tilBgr(pal.color(QPalette::Base));
    const uint32_t info = tilBgr(pal.color(QPalette::ToolTipBase));
    const uint32_t knappflate = tilBgr(pal.color(QPalette::Button));
    const uint32_t vindustekst = tilBgr(pal.color(QPalette::Text));
    const uint32_t skygge = tilBgr(pal.color(QPalette::Dark));
    const uint32_t utheving = tilBgr(pal.color(QPalette::Highlight));
    const uint32_t rullefelt = tilBgr(pal.color(QPalette::Midlight));
    std::array<uint32_t, kAntallFarger> s{};
    s[kFargeBakgrunn] = vindu;
    s[kFargeJevneRader] = vindu;
    s[kFargeOddeRader] = info;
    s[kFargeRutenett] = knappflate;
    s[kFargeTekst] = vindustekst;
    s[kFargeLinjer] = vindustekst;
    s[kFargeKnappramme] = skygge;
    // Flips the blue byte: black text gives 0xFF0000, pure blue.
    s[kFargeHot] = vindustekst ^ 0xFF0000;
    s[kFargeInnsettingsmerke] = info;
    s[kFargeKnappfyll] = vindu;
    s[kFargeSkyggelagt] = morkere(vindu);
    s[kFargeSkyggelagtJevne] = morkere(vindu);
    s[kFargeAvslaatt] = ((rullefelt >> 1) & 0x7F7F7F) + ((vindu >> 1) & 0x7F7F7F);
    s[kFargeFrosneLinje] = 0;
    // Three parts button face to one part highlight. Quartering first keeps a channel at 63 * 3 +
    // 63 = 252 at most.
    s[kFargeValgtUtenFokus] = ((knappflate >> 2) & 0x3F3F3F) * 3 + ((utheving >> 2) & 0x3F3F3F);
    for (int i = 0; i < kAntallFarger; ++i)
        if (!fargeSatt_[static_cast<size_t>(i)])
            farger_[static_cast<size_t>(i)] = s[static_cast<size_t>(i)];
    // The odd rows stand out from the even ones even where the system makes
    // the two alike.
    if (!fargeSatt_[kFargeOddeRader] && kvadratAvstand(farger_[kFargeOddeRader], farger_[kFargeJevneRader]) < 64) {
        const uint32_t jevn = farger_[kFargeJevneRader];
        // Moves blue alone by 8, down where there is room and otherwise up: even rows of 0xFFFFFF
        // give odd rows of 0xF7FFFF.
        farger_[kFargeOddeRader] = (jevn & 0xFFFF) | ((((jevn >> 16) & 0xFF) >= 8 ? ((jevn >> 16) & 0xFF) - 8
                                                                                   : ((jevn >> 16) & 0xFF) + 8)
                                                      << 16);
    }
    // Has to wait until the odd colour is settled above, since this slot and kFargeValgtOdde are
    // made from it.
    if (!fargeSatt_[kFargeSkyggelagtOdde])
        farger_[kFargeSkyggelagtOdde] = morkere(farger_[kFargeOddeRader]);
    if (!fargeSatt_[kFargeValgtOdde])
        farger_[kFargeValgtOdde] = blandAttedeler(farger_[kFargeOddeRader], 7, utheving);
    if (!fargeSatt_[kFargeValgtJevne])
        farger_[kFargeValgtJevne] = blandAttedeler(farger_[kFargeJevneRader], 7, utheving);
}

// A slot out of range is clamped to the nearest one, where GetColor answers -1.
QColor CTreeListCtrl::farge(int plass) const
{
    const uint32_t c = farger_[static_cast<size_t>(std::clamp(plass, 0, kAntallFarger - 1))];
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Returns the slot's former colour, or -1 for a slot out of range. A new colour of -1 hands the
// slot back to the palette; 0 is plain black.
intptr_t CTreeListCtrl::SetColor(int plass, intptr_t ny)
{
    if (plass < 0 || plass >= kAntallFarger)
        return -1;
    const size_t i = static_cast<size_t>(plass);
    const uint32_t gammel = farger_[i];
    if (ny == -1) {
        if (fargeSatt_[i]) {
            fargeSatt_[i] = false;
            standardFarger();
            viewport()->update();
        }
        return gammel;
    }
    // Set before standardFarger runs, or its loop would put the palette colour back over the new
    // one. Giving a slot the colour it already has still pins it.
    fargeSatt_[i] = true;
    farger_[i] = static_cast<uint32_t>(ny) & 0xFFFFFF;
    if (farger_[i] != gammel) {
        // The slots made from this one follow it.
        standardFarger();
        viewport()->update();
    }
    return gammel;
}

intptr_t CTreeListCtrl::GetColor(int plass) const
{
    return plass >= 0 && plass < kAntallFarger ? static_cast<intptr_t>(farger_[static_cast<size_t>(plass)]) : -1;
}

int CTreeListCtrl::SetIndent(int innrykk)
{
    const int gammel = innrykk_;
    innrykk_ = std::clamp(innrykk, 5, 64);
    if (innrykk_ != gammel)
        viewport()->update();
    return gammel;
}

TlBildeliste* CTreeListCtrl::GetImageList(int indeks) const
{
    if (indeks < 0 || indeks >= static_cast<int>(bilder_.size()) || indeks == 1)
        return nullptr;
    // The cell icons come from the item icons unless they have a list.
    if (indeks == kBilderCelle && !bilder_[kBilderCelle])
        return bilder_[kBilderNormal];
    return bilder_[static_cast<size_t>(indeks)];
}

// bilder_ holds the list in use, egneBilder_ the ones the control must delete. Item and cell lists
// are taken over by the control; lists for other slots stay with the caller. The former list is
// returned, or null for a refused index, an empty slot or check boxes the control had built.
TlBildeliste* CTreeListCtrl::SetImageList(int indeks, TlBildeliste* liste)
{
    if (indeks < 0 || indeks >= static_cast<int>(bilder_.size()) || indeks == 1)
        return nullptr;
    const size_t i = static_cast<size_t>(indeks);
    TlBildeliste* forrige = bilder_[i];
    if (forrige && egneBilder_[i].get() == forrige) {
        // Check boxes the control built go; a list it was given goes back
        // to the caller with the answer.
        if (indeks == kBilderTilstand || indeks == kBilderSjekkolonne) {
            egneBilder_[i].reset();
            forrige = nullptr;
        } else {
            // Gives up ownership without deleting; otherwise the reset further down would destroy
            // the list about to be returned.
            static_cast<void>(egneBilder_[i].release());
        }
    }
    // The cell list that is the item list is no list of its own.
    if (indeks == kBilderCelle && liste == bilder_[kBilderNormal])
        liste = nullptr;
    bilder_[i] = liste;
    if (liste && (indeks == kBilderNormal || indeks == kBilderCelle))
        egneBilder_[i].reset(liste);
    // Without a state list the check-box style keeps its own boxes.
    if (!liste && indeks == kBilderTilstand && (kjerne_->style() & tl::CheckBoxes))
        SettInnebygdeSjekkbokser(kBilderTilstand);
    // A header without a list of its own is also synced when the item list changes.
    if (indeks == kBilderHode || (indeks == kBilderNormal && !bilder_[kBilderHode]))
        synkHode();
    beregnRadHoyde();
    viewport()->update();
    return forrige;
}

TlBildeliste* CTreeListCtrl::SettInnebygdeSjekkbokser(int indeks)
{
    if (indeks != kBilderTilstand && indeks != kBilderSjekkolonne)
        return nullptr;
    const size_t i = static_cast<size_t>(indeks);
    // Read before the assignment below, which deletes any boxes built earlier. Those are answered
    // with null; a list given by the caller is handed back.
    TlBildeliste* forrige = egneBilder_[i].get() == bilder_[i] ? nullptr : bilder_[i];
    egneBilder_[i] = TlBildeliste::Sjekkbokser();
    bilder_[i] = egneBilder_[i].get();
    beregnRadHoyde();
    viewport()->update();
    return forrige;
}

TlBildeliste* CTreeListCtrl::tilstandsbilder() const { return bilder_[kBilderTilstand]; }

// Finds the picture to draw for the item and the list it lies in. Callers must test the result for
// -1, since *liste can be set even when the list lacks the picture.
int CTreeListCtrl::ikonFor(TlItem item, const TlBildeliste** liste)
{
    *liste = nullptr;
    const TlBildeliste* normal = bilder_[kBilderNormal];
    if (!normal)
        return -1;
    const uint32_t tilstand = kjerne_->state(item);
    int bilde = (tilstand & tl::Selected) ? kjerne_->selectedImage(item) : kjerne_->image(item, 0);
    if (bilde == tl::NoImage && (tilstand & tl::Selected))
        bilde = kjerne_->image(item, 0);
    if (bilde == -1) {
        // Asked from the parent.
        kovla::ui::TlNotify nm = notat(tl::GetDispInfo, item, 0);
        nm.action = (tilstand & tl::Selected) ? 0x20u : 0x2u;
        // A parent that leaves the field alone thus answers with no image.
        nm.image = tl::NoImage;
        kjerne_->sendNotify(nm);
        bilde = nm.image;
    }
    // Negative values must go before the flag tests, because their high bits would read as flags.
    if (bilde < 0)
        return -1;
    // Images from 0x40000000 on come from the cell list; an expanded item
    // with children may show the next picture.
    const bool fraCelle = (bilde & 0x40000000) != 0;
    const bool utenForskyvning = (bilde & 0x20000000) != 0;
    // Strips the flags: 0x40000005 becomes picture 5 of the cell list. With 0x20000000 set, the
    // picture stays the same when the item is expanded.
    bilde &= 0x1FFFFFFF;
    if ((kjerne_->extendedStyle() & tl::ExExpandedImage) && !utenForskyvning && (tilstand & tl::Expanded) &&
        kjerne_->nextItem(item, tl::Child))
        bilde += static_cast<int>(innstilling_[kUtvidetBildeforskyvning]);
    *liste = fraCelle ? GetImageList(kBilderCelle) : normal;
    return *liste && (*liste)->Bilde(bilde) ? bilde : -1;
}

// Lays out the first column from left to right: indent, state picture, icon, text. With x0 = 0, an
// indent of 19, level 1 and LinesAtRoot, nivaa is 2, the state picture starts at 38 and the button
// is centred at 19 + 7 = 26.
CTreeListCtrl::Kol0 CTreeListCtrl::kol0(TlItem item, int x0) const
{
    Kol0 k;
    const int nivaa = kjerne_->level(item) + ((kjerne_->style() & tl::LinesAtRoot) ? 1 : 0);
    const int innrykk = std::max(0, nivaa) * innrykk_;
    // The button sits in the indent step before the item's own content, so at nivaa 0 it falls
    // left of x0.
    k.knappMidt = x0 + (nivaa - 1) * innrykk_ + std::min(7, innrykk_ / 2);
    int x = x0 + innrykk;
    k.tilstand = x;
    if (const TlBildeliste* t = bilder_[kBilderTilstand]) {
        k.harTilstand = true;
        x += t->Storrelse().width();
    }
    k.ikon = x;
    // Uses the stored image without asking ikonFor, so an item keeps its icon space even if no
    // picture is found when drawing.
    const int bilde = kjerne_->image(item, 0);
    if (const TlBildeliste* n = bilder_[kBilderNormal]; n && bilde != tl::NoImage) {
        k.harIkon = true;
        x += n->Storrelse().width();
    }
    k.tekst = x + (k.harIkon ? 4 : 2);
    return k;
}
