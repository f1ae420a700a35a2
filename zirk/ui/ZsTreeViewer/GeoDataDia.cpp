/*
 * Builds a window with a tree, a one-line label and an OK button, and fills the tree with the
 * model object the caller has set. The constructor places the controls and tells the base class
 * how they follow the window. The caller then sets an object pointer and calls initDialog, which
 * lets the base class set the minimum and kept size and then passes the object to its Show
 * overload.
 */
#include "GeoDataDia.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include "ZqStringConvert.h"
#include "ZsTreeViewer.h"

namespace ztv {

namespace {

// Dialog units of the layout to pixels, for the usual 8-point dialog font.
int dx(int units) { return units * 3 / 2; }
// Multiplying before dividing drops the fraction once, at the end: dy(225) is 2925 / 8 = 365, and
// dx(241) is 723 / 2 = 361.
int dy(int units) { return units * 13 / 8; }

QString fromSuite(const std::string& text)
{
    const std::u16string wide = convert_string(text);
    // QString copies the characters, so wide may go out of scope on return.
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

} // namespace

GeoDataDia::GeoDataDia(QWidget* parent, const char* caption)
    : ResizingDialog(templateId, parent), caption_(caption)
{
    setWindowTitle(QStringLiteral("GeoData"));
    resize(dx(241), dy(225));

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tree"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setGeometry(dx(7), dy(25), dx(225), dy(193));
    setItemId(tree_, treeId);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(dx(9), dy(7), dx(50), dy(14));
    bindCommand(ok, plat::qt::dialog::Ok);

    label_ = new QLabel(QStringLiteral("."), this);
    label_->setObjectName(QStringLiteral("label"));
    label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_->setWordWrap(false);
    label_->setGeometry(dx(69), dy(7), dx(165), dy(14));
    setItemId(label_, labelId);

    // The tree takes up growth both ways and the label in width, while OK, with flags 0, stays in
    // place.
    SetControlResizing(treeId, GrowWider | GrowTaller);
    SetControlResizing(labelId, GrowWider);
    SetControlResizing(plat::qt::dialog::Ok, 0);
}

GeoDataDia::~GeoDataDia() = default;

void GeoDataDia::initDialog(const std::string& label)
{
    OnInitDialog();
    if (geodataSet != nullptr)
        Show(geodataSet, *tree_, nullptr);
    if (typeRegistry != nullptr)
        Show(typeRegistry, *tree_, nullptr);
    if (actionSequence != nullptr)
        Show(actionSequence, *tree_, nullptr);
    if (request != nullptr)
        Show(request, *tree_, nullptr);
    if (result != nullptr)
        Show(result, *tree_, nullptr);
    if (complexTransaction != nullptr)
        Show(complexTransaction, *tree_, nullptr);
    if (listAttribute != nullptr)
        Show(listAttribute, *tree_, nullptr);
    if (privateArchive != nullptr)
        Show(privateArchive, *tree_, nullptr);
    if (conflictSet != nullptr)
        Show(conflictSet, *tree_, nullptr);
    // caption_ is the caller's own pointer, so its text must live until this call.
    if (caption_ != nullptr)
        setWindowTitle(fromSuite(caption_));
    label_->setText(fromSuite(label));
}

} // namespace ztv
