/*
 * Builds the form for a new server entry and keeps one flag per required input, so that OK is
 * enabled only while all of them are filled. Edits update the flags through textChanged, and each
 * change re-evaluates the button. The mode and the target list are set first, then OnInitDialog
 * fills the type list and the default port. On OK the texts are composed into a server name and an
 * address, which go to the list as one new object.
 */
#include "ZsAddServerDlg.h"

#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "ZdcNameObject.h"
#include "ZqServerName.h"
#include "ZsClientState.h"
#include "ZsUiText.h"

namespace zsui {

namespace {

// Indexes into filled_. The header's initialiser relies on this order, with Port last and true,
// and on there being six values.
enum Flag { ShortName, Company, Department, Uuid, Ip, Port };

QLineEdit* edit(plat::qt::Dialog& dialog, int id)
{
    auto* line = new QLineEdit(&dialog);
    line->setObjectName(QString::number(id));
    dialog.setItemId(line, id);
    return line;
}

// The leading decimal digits of text (0 for none), as the port is read.
int leadingNumber(const std::string& text)
{
    // Stopping above 99999 keeps the value within six digits, so neither the sum nor the cast can
    // overflow. "6000" gives 6000, "80a" gives 80 and "1234567" gives 123456.
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 99999)
            break;
    }
    return static_cast<int>(value);
}

} // namespace

ZsAddServerDlg::ZsAddServerDlg(QWidget* parent) : plat::qt::Dialog(parent)
{
    setWindowTitle(qText(1201));
    type_ = new QComboBox(this);
    type_->setObjectName(QString::number(typeId));
    setItemId(type_, typeId);
    ip_ = edit(*this, ipId);
    // Four fields of 0 to 255.
    const QString field = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");
    // The nested optional groups and the optional last dot let an address be typed step by step.
    // Therefore "10.0" is acceptable to the validator as well, and ipComplete() must decide
    // whether all four fields are there.
    ip_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^%1(\\.%1(\\.%1(\\.%1)?)?)?\\.?$").arg(field)), ip_));
    company_ = edit(*this, companyId);
    department_ = edit(*this, departmentId);
    uuid_ = edit(*this, uuidId);
    shortName_ = edit(*this, shortNameId);
    port_ = edit(*this, portId);
    port_->setMaxLength(5);
    port_->installEventFilter(this);
    portEditable_ = new QCheckBox(qText(1209), this);
    portEditable_->setObjectName(QString::number(portCheckId));
    setItemId(portEditable_, portCheckId);

    auto* form = new QFormLayout(this);
    form->addRow(qText(1202), company_);
    form->addRow(qText(1203), department_);
    form->addRow(qText(1204), shortName_);
    form->addRow(qText(1205), type_);
    form->addRow(qText(1206), uuid_);
    form->addRow(qText(1207), ip_);
    form->addRow(qText(1208), port_);
    form->addRow(QString(), portEditable_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(buttons->button(QDialogButtonBox::Cancel), plat::qt::dialog::Cancel);
    form->addRow(buttons);

    // The address is not in this table because being non-empty is not enough for it; it has its
    // own handler below.
    const std::pair<QLineEdit*, Flag> texts[] = {
        {company_, Company}, {department_, Department}, {uuid_, Uuid}, {shortName_, ShortName}, {port_, Port}};
    for (const auto& [line, flag] : texts) {
        // Plain copies, because before C++20 a lambda cannot capture structured bindings.
        const Flag f = flag;
        QLineEdit* l = line;
        QObject::connect(l, &QLineEdit::textChanged, this, [this, f, l] {
            filled_[f] = !l->text().isEmpty();
            updateOkButton();
        });
    }
    QObject::connect(ip_, &QLineEdit::textChanged, this, [this] {
        filled_[Ip] = ipComplete();
        updateOkButton();
    });
    // The clicked signal comes from a click, not from setChecked(), so code that ticks the box
    // must enable the port field itself.
    QObject::connect(portEditable_, &QCheckBox::clicked, this, [this] { onPortCheck(); });
}

ZsAddServerDlg::~ZsAddServerDlg() = default;

bool ZsAddServerDlg::ipComplete() const
{
    // "10.0.0." also splits into four parts, the last one empty, hence the test for a final dot.
    // "10.0.0.1." gives five parts and is incomplete too.
    return ip_->text().split(QLatin1Char('.')).size() == 4 && !ip_->text().endsWith(QLatin1Char('.'));
}

void ZsAddServerDlg::OnInitDialog()
{
    // Mode 2 offers four types with the archive type preselected. In any other mode the portal
    // type is the only entry, so the box is disabled.
    if (mode_ == 2) {
        for (const std::string* type : {&archiveType, &nameServerType, &catalogType})
            type_->addItem(QString::fromStdString(*type));
    } else {
        type_->setEnabled(false);
    }
    type_->addItem(QString::fromStdString(portalType));
    type_->setCurrentIndex(0);
    port_->setText(QStringLiteral("6000"));
    port_->setEnabled(false);
    // Clears the port's flag as well, although the field already holds its default, so that flag
    // is set again afterwards. Without this OK would stay disabled until the port was edited.
    for (bool& f : filled_)
        f = false;
    filled_[Port] = true;
    updateOkButton();
}

void ZsAddServerDlg::updateOkButton()
{
    bool all = true;
    for (bool f : filled_)
        all = all && f;
    enableItem(plat::qt::dialog::Ok, all);
}

void ZsAddServerDlg::onPortCheck()
{
    // Unticking only locks the field: a number typed before stays and is used on OK.
    port_->setEnabled(portEditable_->isChecked());
}

void ZsAddServerDlg::onPortKillFocus()
{
    const std::string text = port_->text().toStdString();
    // The search finds nothing in an empty text either, so emptiness is tested separately. After a
    // warning, port_number_ keeps its earlier value and the text stays as typed.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        port_number_ = leadingNumber(text);
    else
        box(plat::NotifyKind::Warning, "Please enter a number!");
}

bool ZsAddServerDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == port_ && event->type() == QEvent::FocusOut)
        onPortKillFocus();
    // The event is passed on in any case, so the line edit still does its own work on losing
    // focus.
    return plat::qt::Dialog::eventFilter(watched, event);
}

void ZsAddServerDlg::onOk()
{
    std::string logicalName;
    // The logical name must be composed first, as it is an input to the server name below.
    ZqLogicalName::Compose(toSuite(company_->text()), toSuite(department_->text()), toSuite(shortName_->text()),
                           logicalName);
    std::string serverName;
    ZqServerName::Compose(logicalName, type_->currentText().toStdString(), toSuite(uuid_->text()), "", serverName,
                          0);
    int fields[4] = {0, 0, 0, 0};
    const QStringList parts = ip_->text().split(QLatin1Char('.'));
    // Parts that are missing stay 0, and toInt() gives 0 for an empty part, so the address has
    // four numbers in any case.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        fields[i] = parts[i].toInt();
    const std::string address = std::to_string(fields[0]) + "." + std::to_string(fields[1]) + "." +
                                std::to_string(fields[2]) + "." + std::to_string(fields[3]);
    // Read again from the field, since the value stored on focus loss may be older than the text.
    port_number_ = leadingNumber(port_->text().toStdString());
    // The list owns the new object. Without a list nothing is created, and the base handler still
    // runs.
    if (targetSet_ != nullptr)
        targetSet_->addNameObject(new ZdcNameObject(serverName, address, port_number_, ""));
    plat::qt::Dialog::onOk();
}

} // namespace zsui
