#pragma once
// Texts between the language file, the model (the suite's 8-bit character
// set) and Qt; window handles to widgets; help and message boxes.
#include <QtCore/QString>

#include <string>

#include "Notify.h"
#include "Window.h"

class QWidget;

namespace zsui {

// Text id of the language file in force.
QString qText(unsigned id);
QString fromSuite(const std::string& text);
std::string toSuite(const QString& text);
// The widget of a handle, or null (use on the UI thread).
QWidget* widgetOf(plat::qt::WindowId window);
// The log-on help at a topic, in the browser.
void showHelp(int context);
// A message box (through plat::notify) with a text in the suite's character set.
plat::NotifyAnswer box(plat::NotifyKind kind, const std::string& text, const std::string& caption = "ZsClientUI",
                       plat::NotifyButtons buttons = plat::NotifyButtons::Ok);

} // namespace zsui
