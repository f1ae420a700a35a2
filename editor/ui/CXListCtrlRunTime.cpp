/*
 * Shows a table whose cells can hold colours, tooltips, check boxes, combo boxes and progress
 * bars, and lets macros record its rows or act on them. The setters reach cells through celle(),
 * which creates a missing item as read-only; SetEdit and SetComboBox then open the cell, and the
 * delegate picks the editor from the entries stored on the item. Columns must be set before rows,
 * since InsertItem fills just the columns that exist. The constructor's flag decides whether a
 * macro value adds rows or finds one to select or tick.
 */
#include "CXListCtrlRunTime.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyledItemDelegate>

#include "DialogMakro.h"

namespace {

constexpr int kXlValgRolle = Qt::UserRole + 1;  // combo entries of a cell
constexpr int kXlDataRolle = Qt::UserRole + 2;  // the row's data, on column 0

// MakroRader leaves out a row whose trimmed text is exactly this, so the two must stay identical.
const char16_t kXlLeggTilRad[] = u"Klikk for å legge til skjemafil";

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
QColor xlFarge(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QString xlQ(const std::u16string& s) { return QString::fromStdU16String(s); }

// Combo cells get a combo box, other editable cells an edit field.
class XlCelleDelegat : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* forelder, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const QStringList valg = i.data(kXlValgRolle).toStringList();
        // No entries on the item, or an empty list, means the plain edit field.
        if (valg.isEmpty())
            return QStyledItemDelegate::createEditor(forelder, o, i);
        auto* c = new QComboBox(forelder);
        c->addItems(valg);
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        // The combo box is not editable, so a text outside the entries leaves the first entry
        // current.
        if (auto* c = qobject_cast<QComboBox*>(e))
            c->setCurrentText(i.data(Qt::DisplayRole).toString());
        else
            QStyledItemDelegate::setEditorData(e, i);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(e))
            m->setData(i, c->currentText(), Qt::DisplayRole);
        else
            QStyledItemDelegate::setModelData(e, m, i);
    }
};

} // namespace

CXListCtrlRunTime::CXListCtrlRunTime(QWidget* forelder, bool dynamisk) : QTableWidget(forelder), dynamisk_(dynamisk)
{
    setItemDelegate(new XlCelleDelegat(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
}

CXListCtrlRunTime::~CXListCtrlRunTime() = default;

std::u16string CXListCtrlRunTime::MakroKlasse() const
{
    return dynamisk_ ? u"CXListCtrlRunTimeDynamic" : u"CXListCtrlRunTime";
}

void CXListCtrlRunTime::SettKolonner(const std::vector<std::u16string>& overskrifter)
{
    setColumnCount(static_cast<int>(overskrifter.size()));
    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(xlQ(overskrifter[static_cast<size_t>(c)])));
}

QTableWidgetItem* CXListCtrlRunTime::celle(int rad, int kolonne)
{
    // Out of range gives null, which the bool setters pass on as false.
    if (rad < 0 || rad >= rowCount() || kolonne < 0 || kolonne >= columnCount())
        return nullptr;
    QTableWidgetItem* i = item(rad, kolonne);
    if (!i) {
        i = new QTableWidgetItem;
        // A new item is editable by default in Qt; SetEdit and SetComboBox put the flag back where
        // editing is wanted.
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
        setItem(rad, kolonne, i);
    }
    return i;
}

int CXListCtrlRunTime::InsertItem(int rad, const std::u16string& tekst, std::optional<uint32_t> tekstfarge,
                                  std::optional<uint32_t> bakgrunn)
{
    // A row number out of range is accepted: -1 inserts first, one beyond the end appends. The
    // caller gets the clamped row back.
    rad = std::clamp(rad, 0, rowCount());
    insertRow(rad);
    // The columns get their items now, even without colours, because Qt treats a cell that has no
    // item as editable.
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* i = celle(rad, c);
        if (tekstfarge)
            i->setForeground(xlFarge(*tekstfarge));
        if (bakgrunn)
            i->setBackground(xlFarge(*bakgrunn));
    }
    if (QTableWidgetItem* i = celle(rad, 0))
        i->setText(xlQ(tekst));
    return rad;
}

bool CXListCtrlRunTime::SetItemText(int rad, int kolonne, const std::u16string& tekst)
{
    QTableWidgetItem* i = celle(rad, kolonne);
    if (i)
        i->setText(xlQ(tekst));
    return i;
}

std::u16string CXListCtrlRunTime::GetItemText(int rad, int kolonne) const
{
    // Reading creates nothing; a cell without an item gives an empty text.
    const QTableWidgetItem* i = item(rad, kolonne);
    return i ? i->text().toStdU16String() : std::u16string();
}

bool CXListCtrlRunTime::SetItemToolTipText(int rad, int kolonne, const std::u16string& tekst)
{
    QTableWidgetItem* i = celle(rad, kolonne);
    if (i)
        i->setToolTip(xlQ(tekst));
    return i;
}

bool CXListCtrlRunTime::SetItemData(int rad, int64_t data)
{
    // The data hangs on the item of column 0, so the table needs at least one column.
    QTableWidgetItem* i = celle(rad, 0);
    if (i)
        i->setData(kXlDataRolle, QVariant::fromValue<qlonglong>(data));
    return i;
}

int64_t CXListCtrlRunTime::GetItemData(int rad) const
{
    const QTableWidgetItem* i = item(rad, 0);
    // 0 also comes back for a missing row and for a row whose data was never set.
    return i ? i->data(kXlDataRolle).toLongLong() : 0;
}

bool CXListCtrlRunTime::SetCheckbox(int rad, int kolonne, bool merket)
{
    QTableWidgetItem* i = celle(rad, kolonne);
    if (!i)
        return false;
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    // Qt draws the box only once a check state is set; the flag above lets the user toggle it and
    // is what GetCheckbox tests.
    i->setCheckState(merket ? Qt::Checked : Qt::Unchecked);
    return true;
}

int CXListCtrlRunTime::GetCheckbox(int rad, int kolonne) const
{
    const QTableWidgetItem* i = item(rad, kolonne);
    if (!i || !(i->flags() & Qt::ItemIsUserCheckable))
        return -1;
    return i->checkState() == Qt::Checked ? 1 : 0;
}

bool CXListCtrlRunTime::SetComboBox(int rad, int kolonne, const std::vector<std::u16string>& valg)
{
    QTableWidgetItem* i = celle(rad, kolonne);
    if (!i)
        return false;
    QStringList l;
    for (const std::u16string& v : valg)
        l << xlQ(v);
    i->setData(kXlValgRolle, l);
    i->setFlags(i->flags() | Qt::ItemIsEditable);
    return true;
}

bool CXListCtrlRunTime::SetEdit(int rad, int kolonne)
{
    QTableWidgetItem* i = celle(rad, kolonne);
    if (i)
        i->setFlags(i->flags() | Qt::ItemIsEditable);
    return i;
}

bool CXListCtrlRunTime::CreateProgress(int rad, int kolonne, const std::u16string& format)
{
    if (!celle(rad, kolonne))
        return false;
    auto* p = new QProgressBar;
    p->setRange(0, 100);
    p->setFormat(xlQ(format));
    // The table takes ownership of the bar and deletes it with the cell widget.
    setCellWidget(rad, kolonne, p);
    return true;
}

bool CXListCtrlRunTime::UpdateProgress(int rad, int kolonne, int prosent)
{
    auto* p = qobject_cast<QProgressBar*>(cellWidget(rad, kolonne));
    // QProgressBar ignores values outside its range, so 120 is clamped to show as 100.
    if (p)
        p->setValue(std::clamp(prosent, 0, 100));
    return p;
}

bool CXListCtrlRunTime::DeleteProgress(int rad, int kolonne)
{
    // Another kind of widget in the cell is left alone.
    if (!qobject_cast<QProgressBar*>(cellWidget(rad, kolonne)))
        return false;
    removeCellWidget(rad, kolonne);
    return true;
}

// Columns and their headings stay, so new rows can be inserted at once.
void CXListCtrlRunTime::DeleteAllItems() { setRowCount(0); }

std::vector<std::u16string> CXListCtrlRunTime::MakroRader() const
{
    std::vector<std::u16string> v;
    if (!dynamisk_)
        return v;
    for (int r = 0; r < rowCount(); ++r) {
        const QString t = item(r, 0) ? item(r, 0)->text().trimmed() : QString();
        if (t.isEmpty() || t == QString::fromStdU16String(kXlLeggTilRad))
            continue;
        // Quoting keeps a text with spaces as one word, so that SettMakroVerdi plays it back as
        // one row.
        v.push_back(SiterVerdi(t.toStdU16String(), false));
    }
    return v;
}

bool CXListCtrlRunTime::SettMakroVerdi(std::u16string_view verdi)
{
    const int n = AntallOrd(verdi);
    if (dynamisk_) {
        // One new row per word, appended in order: "my file" other, with the quotes, gives two
        // rows.
        for (int i = 1; i <= n; ++i)
            InsertItem(rowCount(), HentOrd(verdi, i));
        return true;
    }
    auto lik = [](const QString& a, const std::u16string& b) {
        return a.trimmed().compare(xlQ(b).trimmed(), Qt::CaseInsensitive) == 0;
    };
    // One word selects a row, while two or more address a cell. An empty value looks for a row
    // whose column 0 is blank.
    if (n <= 1) {
        const std::u16string hel = HentOrd(verdi, 1);
        for (int r = 0; r < rowCount(); ++r)
            if (item(r, 0) && lik(item(r, 0)->text(), hel)) {
                selectRow(r);
                return true;
            }
        return false;
    }
    const std::u16string radTekst = HentOrd(verdi, 1), kolTekst = HentOrd(verdi, 2), merke = HentOrd(verdi, 3);
    for (int r = 0; r < rowCount(); ++r) {
        if (!item(r, 0) || !lik(item(r, 0)->text(), radTekst))
            continue;
        for (int c = 0; c < columnCount(); ++c)
            if (horizontalHeaderItem(c) && lik(horizontalHeaderItem(c)->text(), kolTekst))
                return SetCheckbox(r, c, merke != u"0");
        // The first row with the text decides; a later duplicate is not tried when the column is
        // missing.
        return false;
    }
    return false;
}
