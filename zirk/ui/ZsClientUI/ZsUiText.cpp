#include "ZsUiText.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QWidget>

#include <filesystem>

#include "Folders.h"
#include "Utf.h"
#include "ZqStringConvert.h"
#include "ZsResourceLibrary.h"

namespace zsui {

QString qText(unsigned id)
{
    return QString::fromStdString(zsText(id));
}

QString fromSuite(const std::string& text)
{
    const std::u16string wide = convert_string(text);
    return QString(reinterpret_cast<const QChar*>(wide.data()), static_cast<qsizetype>(wide.size()));
}

std::string toSuite(const QString& text)
{
    return convert_string(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                                         static_cast<size_t>(text.size())));
}

QWidget* widgetOf(plat::qt::WindowId window)
{
    return qobject_cast<QWidget*>(plat::qt::windowObject(window));
}

void showHelp(int context)
{
    // The help lies beside the program's folder, as HTML with one anchor a topic.
    const std::filesystem::path file = plat::programFolder().parent_path() / "help" / "zsLogonToMolvin.html";
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        box(plat::NotifyKind::Warning, "Error: Cannot find help file: " + file.string());
        return;
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    url.setFragment(QStringLiteral("topic%1").arg(context));
    QDesktopServices::openUrl(url);
}

plat::NotifyAnswer box(plat::NotifyKind kind, const std::string& text, const std::string& caption,
                       plat::NotifyButtons buttons)
{
    const std::u16string wideText = convert_string(text);
    const std::u16string wideCaption = convert_string(caption);
    plat::NotifyRequest request;
    request.kind = kind;
    request.title = wideCaption;
    request.text = wideText;
    request.buttons = buttons;
    return plat::notify(request);
}

} // namespace zsui
