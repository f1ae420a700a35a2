/*
 * Keeps a full list of items beside the lines shown in the combo box, and a map from each line to
 * its item. Typed text goes to TekstEndret, which either rebuilds the lines from the full list or
 * only narrows them, then completes the text or leaves it as typed. Closing the list or gaining
 * focus brings the full list back. Programmatic changes are made under signal blockers and the
 * edit text is put back after them, since QComboBox overwrites it when its lines change.
 */
#include "CAutoCombo.h"

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

#include "UT_Tekst.h"

namespace {

// The model role that holds the second column's text on each line; the delegate reads it back in
// paint.
constexpr int kAcTekst2Rolle = Qt::UserRole + 7;

// Two columns: the text, and at the offset the second text in green (yellow
// on the selected line).
class AcToKolonner : public QStyledItemDelegate {
public:
    AcToKolonner(QObject* eier, int forskyvning) : QStyledItemDelegate(eier), forskyvning_(forskyvning) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& i) const override
    {
        const bool valgt = opt.state & QStyle::State_Selected;
        p->save();
        p->fillRect(opt.rect, valgt ? opt.palette.highlight() : opt.palette.base());
        p->setPen(valgt ? opt.palette.color(QPalette::HighlightedText) : QColor(0, 0, 0));
        p->drawText(opt.rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, i.data().toString());
        p->setPen(valgt ? QColor(255, 255, 0) : QColor(0, 128, 0));
        p->drawText(opt.rect.adjusted(forskyvning_, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    i.data(kAcTekst2Rolle).toString());
        p->restore();
    }

private:
    int forskyvning_;
};

QString acQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

CComboBoxEdit::CComboBoxEdit(QWidget* forelder) : QComboBox(forelder)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

bool ErTreff(std::u16string_view element, std::u16string_view skrevet)
{
    // The length test comes first, so a typed text longer than the item cannot match. An empty
    // text matches every item, which is how gjenoppbygg(u"") restores the full list.
    return element.size() >= skrevet.size() &&
           UT_StoreBokstaverStreng(element.substr(0, skrevet.size())) == UT_StoreBokstaverStreng(skrevet);
}

CAutoCombo::CAutoCombo(QWidget* forelder) : QComboBox(forelder)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Our own filtering: a completer would move the lines under the map.
    setCompleter(nullptr);
    // textEdited is sent for the user's edits only, not for setText, so completing the text does
    // not start a new round. The call is virtual and reaches the override in CAutoComboUtv.
    QObject::connect(lineEdit(), &QLineEdit::textEdited, this, [this] { TekstEndret(); });
}

CAutoCombo::~CAutoCombo() = default;

void CAutoCombo::Init(bool toKolonner, int forskyvning)
{
    toKolonner_ = toKolonner;
    forskyvning_ = forskyvning;
    view()->setMinimumWidth(toKolonner ? 350 : 200);
    if (toKolonner)
        setItemDelegate(new AcToKolonner(this, forskyvning));
}

void CAutoCombo::LeggTil(std::u16string_view tekst)
{
    ItemData d;
    // Only the first tab splits: "A\tB\tC" gives "A" and "B\tC". With one column the tab is not
    // looked for, and substr with npos takes the whole text.
    const size_t tab = toKolonner_ ? tekst.find(u'\t') : std::u16string_view::npos;
    d.tekst = std::u16string(tekst.substr(0, tab));
    if (tab != std::u16string_view::npos)
        d.tekst2 = std::u16string(tekst.substr(tab + 1));
    elementer_.push_back(d);
    // The map grows with each added line, as line and map index must stay equal.
    kart_.push_back(static_cast<int>(elementer_.size() - 1));
    addItem(acQ(d.tekst));
    setItemData(count() - 1, acQ(d.tekst2), kAcTekst2Rolle);
}

void CAutoCombo::Tom()
{
    elementer_.clear();
    kart_.clear();
    clear();
}

void CAutoCombo::varsle(int kode)
{
    // Only the nearest enclosing dialog is told, and only when it knows the control by a non-zero
    // id. VedVarsel is called in either case.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* d = dynamic_cast<cKovlaDialog*>(w)) {
            if (const int id = d->itemId(this); id != 0)
                d->Varsle(id, kode);
            break;
        }
    if (VedVarsel)
        VedVarsel(kode);
}

void CAutoCombo::SettValgt(int posisjon)
{
    // The position serves as both item and line number, so the two agree only while the full list
    // is shown.
    valgt_ = posisjon;
    setCurrentIndex(posisjon);
    varsle(1);
}

int CAutoCombo::HentValgt() const
{
    const int linje = std::max(0, currentIndex());
    return linje < static_cast<int>(kart_.size()) ? kart_[static_cast<size_t>(linje)] : 0;
}

void CAutoCombo::HentTekst(std::u16string& tekst, int posisjon) const
{
    const int p = posisjon == -1 ? HentValgt() : posisjon;
    tekst = p >= 0 && p < static_cast<int>(elementer_.size()) ? elementer_[static_cast<size_t>(p)].tekst : u"";
}

std::u16string CAutoCombo::redigert() const
{
    return lineEdit()->text().toStdU16String();
}

void CAutoCombo::settRedigert(const QString& tekst, int markor)
{
    lineEdit()->setText(tekst);
    lineEdit()->setCursorPosition(markor);
}

bool CAutoCombo::gjenoppbygg(std::u16string_view skrevet)
{
    // clear(), addItem() and setCurrentIndex() can all change the edit text, so the text and
    // cursor are saved first and put back last.
    const QString tekst = lineEdit()->text();
    const int markor = lineEdit()->cursorPosition();
    iArbeid_ = true;
    {
        const QSignalBlocker b(this);
        clear();
        kart_.clear();
        for (size_t i = 0; i < elementer_.size(); ++i)
            if (ErTreff(elementer_[i].tekst, skrevet)) {
                addItem(acQ(elementer_[i].tekst));
                setItemData(count() - 1, acQ(elementer_[i].tekst2), kAcTekst2Rolle);
                kart_.push_back(static_cast<int>(i));
            }
        setCurrentIndex(-1);
        settRedigert(tekst, markor);
    }
    iArbeid_ = false;
    return !kart_.empty();
}

void CAutoCombo::filtrer(std::u16string_view skrevet)
{
    const QSignalBlocker b(this);
    // Runs from the last line so a removal does not move the lines still to be checked. The same
    // index is erased from the map to keep both in step.
    for (int i = count() - 1; i >= 0; --i)
        if (!ErTreff(itemText(i).toStdU16String(), skrevet)) {
            const QString tekst = lineEdit()->text();
            const int markor = lineEdit()->cursorPosition();
            removeItem(i);
            kart_.erase(kart_.begin() + i);
            settRedigert(tekst, markor);
        }
}

void CAutoCombo::TekstEndret()
{
    if (iArbeid_)
        return;
    const std::u16string skrevet = redigert();
    const int markor = lineEdit()->cursorPosition();
    // A text that did not grow may match items already removed, so the lines are rebuilt: from
    // "Osl" back to "Os". Going from "Os" to "Osl" can only narrow the list, and filtering is
    // enough.
    const bool bygget = static_cast<int>(skrevet.size()) <= forrigeLengde_ || skrevet.empty();
    if (bygget)
        gjenoppbygg(skrevet);
    forrigeLengde_ = static_cast<int>(skrevet.size());
    filtrer(skrevet);
    const QSignalBlocker b(this);
    if (count() > 0 && !bygget) {
        setCurrentIndex(0);
        const int n = static_cast<int>(skrevet.size());
        // The negative length selects backwards: with "Oslo" completed from "Os" it starts at 4
        // with length -2. That marks "lo" and leaves the cursor at 2, so the next key replaces the
        // completion.
        lineEdit()->setSelection(static_cast<int>(itemText(0).size()), n - static_cast<int>(itemText(0).size()));
    } else {
        // No completion after a rebuild, or Backspace would at once get back what it removed.
        setCurrentIndex(-1);
        settRedigert(acQ(skrevet), markor);
    }
    varsle(5);
}

void CAutoCombo::ListeLukket()
{
    // Must be read before the rebuild, which replaces the map. Afterwards the full list is shown,
    // so the item number is also the line number.
    valgt_ = HentValgt();
    gjenoppbygg(u"");
    {
        const QSignalBlocker b(this);
        setCurrentIndex(valgt_);
    }
    varsle(8);
}

void CAutoCombo::FokusTapt()
{
    valgt_ = HentValgt();
    varsle(4);
}

void CAutoCombo::FokusFaatt()
{
    gjenoppbygg(u"");
    if (count() > 0) {
        const QSignalBlocker b(this);
        setCurrentIndex(valgt_);
        lineEdit()->selectAll();
    }
    // The first character typed now counts as growth, so it filters and completes at once.
    forrigeLengde_ = 0;
    varsle(3);
}

void CAutoCombo::hidePopup()
{
    QComboBox::hidePopup();
    ListeLukket();
}

void CAutoCombo::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // Opening and closing the popup also moves focus; those moves are left out so they do not
    // count as entering or leaving the field.
    if (e->reason() != Qt::PopupFocusReason)
        FokusFaatt();
}

void CAutoCombo::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        FokusTapt();
}

CAutoComboUtv::CAutoComboUtv(QWidget* forelder) : CAutoCombo(forelder)
{
    lineEdit()->installEventFilter(this);
}

void CAutoComboUtv::MerkTreff(bool ingenTreff)
{
    merket_ = ingenTreff;
    QPalette p = lineEdit()->palette();
    // The normal colour is taken from the combo box's own palette, as the line edit's may still be
    // red.
    p.setColor(QPalette::Base, ingenTreff ? QColor(255, 0, 0) : palette().color(QPalette::Base));
    lineEdit()->setPalette(p);
}

void CAutoComboUtv::TekstEndret()
{
    if (iArbeid_)
        return;
    const std::u16string skrevet = redigert();
    const int markor = lineEdit()->cursorPosition();
    // The flag from eventFilter forces a rebuild once, even when the text is longer than the last
    // length.
    bool bygget = static_cast<int>(skrevet.size()) <= forrigeLengde_ || skrevet.empty() || gjenoppbyggFlagg_;
    gjenoppbyggFlagg_ = false;
    bool treff = true;
    if (bygget)
        treff = gjenoppbygg(skrevet);
    forrigeLengde_ = static_cast<int>(skrevet.size());
    filtrer(skrevet);
    // When filtering left nothing, the text is treated as after a rebuild: kept as typed, without
    // completion, and marked red.
    if (count() == 0) {
        bygget = true;
        treff = false;
    }
    aapnetVedSkriving_ = true;
    {
        const QSignalBlocker b(this);
        if (!bygget) {
            treff = true;
            setCurrentIndex(0);
            const int n = static_cast<int>(skrevet.size());
            lineEdit()->setSelection(static_cast<int>(itemText(0).size()), n - static_cast<int>(itemText(0).size()));
        } else {
            setCurrentIndex(-1);
            settRedigert(QString::fromStdU16String(skrevet), markor);
        }
    }
    MerkTreff(!treff);
    varsle(5);
}

void CAutoComboUtv::ListeLukket()
{
    valgt_ = HentValgt();
    // Item 0 is also what HentValgt gives when nothing is selected, so for 0 the lines and the
    // text are left alone.
    if (valgt_ != 0 && !redigert().empty()) {
        gjenoppbygg(u"");
        const QSignalBlocker b(this);
        setCurrentIndex(valgt_);
    }
    varsle(8);
}

void CAutoComboUtv::FokusFaatt()
{
    varsle(3);
    const QString tekst = lineEdit()->text();
    // The line's text is kept because its index belongs to the narrowed list. After the rebuild
    // the first line that begins with it is selected instead.
    const QString linje = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
    const bool hadde = currentIndex() >= 0;
    gjenoppbygg(u"");
    if (count() > 0 && hadde) {
        const QSignalBlocker b(this);
        for (int i = 0; i < count(); ++i)
            if (itemText(i).startsWith(linje, Qt::CaseInsensitive)) {
                setCurrentIndex(i);
                break;
            }
        lineEdit()->selectAll();
    }
    forrigeLengde_ = 0;
    if (!hadde && !tekst.isEmpty())
        lineEdit()->setText(tekst);
    varsle(3);
}

bool CAutoComboUtv::eventFilter(QObject* o, QEvent* e)
{
    if (o == lineEdit() && e->type() == QEvent::KeyRelease) {
        gjenoppbyggFlagg_ = false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Length 0 means nothing has been typed since focus came. The flag makes TekstEndret
        // rebuild the list there, although the field may hold text.
        if (forrigeLengde_ == 0 &&
            (k == Qt::Key_Backspace || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Delete)) {
            gjenoppbyggFlagg_ = true;
            TekstEndret();
        }
    }
    return CAutoCombo::eventFilter(o, e);
}
