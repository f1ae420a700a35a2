/*
 * Shows a model object in a modal GeoDataDia or writes it to an XML file. One family of
 * ShowInDialog overloads takes a parent window and opens the dialog straight away; the other takes
 * a switch name, and the switch's value chooses between dialog, dump and nothing. Both end in
 * runDialog, which builds and runs the dialog on the UI thread while the caller waits. The
 * dialog's label comes from the switch read or, where none is made, from the last one, kept behind
 * a mutex. SelectAndShowXml feeds a file picked by the user into the second family.
 */
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "GeoDataDia.h"
#include "Notify.h"
#include "UiThread.h"
#include "XMLReadDocument.h"
#include "ZdaArchive.h"
#include "ZdiActionSequence.h"
#include "ZdiAttribute.h"
#include "ZdiConflict.h"
#include "ZdiGeodataSet.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdiTypeRegistry.h"
#include "ZdvActionXMLFile.h"
#include "ZdvArchiveXMLFile.h"
#include "ZdvGeodataXMLFile.h"
#include "ZdvQueryXMLFile.h"
#include "ZqRegQuery.h"
#include "ZqStringConvert.h"
#include "ZsTreeViewer.h"

namespace ztv {

namespace {

constexpr std::size_t maxSwitchLength = 1023;

// What one read of a switch gave. value is upper-cased for the comparisons;
// path keeps the letters as they were, since file names here tell case apart.
struct Switch {
    std::string value;
    std::string path;
    std::string label;
};

// The label of the last read, for the calls that read nothing. Each call works
// on its own copy, so calls from several threads keep their own decision.
std::mutex lastMutex;
// Empty until the first successful read or the first call with an empty name; a failed read leaves
// it as it was.
std::string lastLabel;

std::string upper(std::string text)
{
    // Changes the ASCII letters a to z alone, whatever the locale, so "True" becomes "TRUE" and
    // the bytes of other characters pass through.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string cut(std::string text)
{
    // The limit counts bytes. For a label it covers the value name and the suffix together.
    if (text.size() > maxSwitchLength)
        text.resize(maxSwitchLength);
    return text;
}

// Reads "ShowDataInDialog_<name>"; an empty name counts as on without a read.
Switch ReadShowDataSwitch(const char* name)
{
    // With the name "Query" the value read is ShowDataInDialog_Query. If it holds "true", value is
    // "TRUE" and the label ends in " = TRUE". If it holds "/tmp/q.xml", value is "/TMP/Q.XML",
    // path stays "/tmp/q.xml" and the label ends in " = FALSE", because nothing but TRUE turns the
    // dialog on.
    Switch result;
    std::string valueName = "ShowDataInDialog";
    bool on = true;
    if (name != nullptr && *name != '\0') {
        valueName += '_';
        valueName += name;
        std::string value;
        ZqRegQuery query(true);
        // A failed read leaves value and path empty, which switchShow takes as neither dump nor
        // dialog.
        if (!query.GetMolvinDiagnostics(valueName, value, false)) {
            std::lock_guard<std::mutex> lock(lastMutex);
            result.label = lastLabel;
            return result;
        }
        result.path = cut(value);
        result.value = upper(result.path);
        on = result.value == "TRUE";
    } else {
        result.value = "TRUE";
    }
    result.label = cut(valueName + (on ? " = TRUE" : " = FALSE"));
    // Locked for the copy alone, not during the registry read.
    std::lock_guard<std::mutex> lock(lastMutex);
    lastLabel = result.label;
    return result;
}

std::string currentLabel()
{
    std::lock_guard<std::mutex> lock(lastMutex);
    return lastLabel;
}

bool dumpWanted(const Switch& s)
{
    // Any other text is taken as the name of the file to write. As the dialog opens only for TRUE,
    // one read never leads to both a dump and a dialog.
    return !s.value.empty() && s.value != "FALSE" && s.value != "TRUE";
}

// The XML dump; 0, or -1 when writing threw.
template <class Write>
int WriteDiagnosticXml(const Switch& s, const void* object, Write write)
{
    if (!dumpWanted(s) || object == nullptr)
        return 0;
    // Nothing the writer throws gets past this point, so a path that can't be written does not
    // disturb the code that asked for the view. switchShow does not look at the -1.
    try {
        write(s.path);
    } catch (...) {
        return -1;
    }
    return 0;
}

void notifyText(const char16_t* text)
{
    plat::notify({plat::NotifyKind::Warning, u"ZsTreeViewer", text});
}

// Runs the dialog on the UI thread, the caller waiting.
void runDialog(QWidget* parent, const char* caption, const std::string& label,
               const std::function<void(GeoDataDia&)>& setObject)
{
    // Widgets need a QApplication. The cast gives null both when there is no application object
    // and when it is a plain QCoreApplication.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        notifyText(u"Dialog box could not be created!");
        return;
    }
    // The dialog is built inside the lambda so that it belongs to the UI thread. The captures are
    // references, which holds because runModal waits; the object must likewise stay alive until
    // the dialog closes. It is set before initDialog so that it is in place when that runs.
    plat::qt::runModal([&] {
        GeoDataDia dialog(parent, caption);
        setObject(dialog);
        dialog.initDialog(label);
        return plat::qt::execDialog(dialog);
    });
}

} // namespace

} // namespace ztv

using namespace ztv;

namespace {

template <class T>
void windowForm(QWidget* parent, const T* object, const char* caption, const T* GeoDataDia::*field)
{
    // No switch is read here, so the label is what the last read left. field picks the GeoDataDia
    // member for this type.
    const std::string label = currentLabel();
    runDialog(parent, caption, label, [&](GeoDataDia& dialog) { dialog.*field = object; });
}

// The switch form: reads the switch unless forced, writes the dump, and
// opens the dialog when the switch says TRUE.
template <class T>
void switchShow(const T* object, const char* caption, const char* name, bool force,
                const T* GeoDataDia::*field, void (*dump)(const std::string&, const T*))
{
    std::string label;
    // Forcing skips the read and with it the dump.
    if (force) {
        label = currentLabel();
    } else {
        // dump is null for a type without an XML form; a path in the switch then leads to nothing
        // at all.
        const Switch s = ReadShowDataSwitch(name);
        if (dump != nullptr)
            WriteDiagnosticXml(s, object, [&](const std::string& path) { dump(path, object); });
        if (s.value != "TRUE")
            return;
        label = s.label;
    }
    runDialog(nullptr, caption, label, [&](GeoDataDia& dialog) { dialog.*field = object; });
}

// The casts here and below drop const for the writers. Registries and list attributes use the same
// writer as geodata sets; requests and results share the query writer.
void dumpGeodata(const std::string& path, const ZdiGeodataSet* object)
{
    writeGeodataXMLFile(path, const_cast<ZdiGeodataSet*>(object));
}
void dumpRegistry(const std::string& path, const ZdiComposedTypeRegistry* object)
{
    writeGeodataXMLFile(path, const_cast<ZdiComposedTypeRegistry*>(object));
}
void dumpListAttribute(const std::string& path, const ZdiListAttribute* object)
{
    writeGeodataXMLFile(path, const_cast<ZdiListAttribute*>(object));
}
void dumpRequest(const std::string& path, const ZdiRequest* object)
{
    writeQueryXMLFile(path, const_cast<ZdiRequest*>(object));
}
void dumpResult(const std::string& path, const ZdiResult* object)
{
    writeQueryXMLFile(path, const_cast<ZdiResult*>(object));
}
void dumpActions(const std::string& path, const ZdiActionSequence* object)
{
    writeActionXMLFile(path, const_cast<ZdiActionSequence*>(object));
}
void dumpArchive(const std::string& path, const ZdaPrivateArchive* object)
{
    writeArchiveXMLFile(path, const_cast<ZdaPrivateArchive*>(object));
}

} // namespace

// A further type needs a pointer member of type const T* in GeoDataDia, a line here and one in the
// switch list below.
#define ZTV_WINDOW_FORM(T, field)                                           \
    void ShowInDialog(QWidget* parent, const T* object, const char* caption) \
    {                                                                       \
        windowForm(parent, object, caption, &GeoDataDia::field);            \
    }
ZTV_WINDOW_FORM(ZdiGeodataSet, geodataSet)
ZTV_WINDOW_FORM(ZdiComposedTypeRegistry, typeRegistry)
ZTV_WINDOW_FORM(ZdiListAttribute, listAttribute)
ZTV_WINDOW_FORM(ZdiRequest, request)
ZTV_WINDOW_FORM(ZdiResult, result)
ZTV_WINDOW_FORM(ZdiActionSequence, actionSequence)
ZTV_WINDOW_FORM(ZdaPrivateArchive, privateArchive)
ZTV_WINDOW_FORM(ZdiComplexTransaction, complexTransaction)
ZTV_WINDOW_FORM(ZdiConflictSet, conflictSet)
#undef ZTV_WINDOW_FORM

#define ZTV_SWITCH_FORM(T, field, dump)                                                         \
    void ShowInDialog(const T* object, const char* caption, const char* name, bool force)       \
    {                                                                                           \
        switchShow(object, caption, name, force, &GeoDataDia::field, dump);                     \
    }
ZTV_SWITCH_FORM(ZdiGeodataSet, geodataSet, &dumpGeodata)
ZTV_SWITCH_FORM(ZdiComposedTypeRegistry, typeRegistry, &dumpRegistry)
ZTV_SWITCH_FORM(ZdiListAttribute, listAttribute, &dumpListAttribute)
ZTV_SWITCH_FORM(ZdiRequest, request, &dumpRequest)
ZTV_SWITCH_FORM(ZdiResult, result, &dumpResult)
ZTV_SWITCH_FORM(ZdiActionSequence, actionSequence, &dumpActions)
ZTV_SWITCH_FORM(ZdaPrivateArchive, privateArchive, &dumpArchive)
// A complex transaction has no XML form: it is never written.
ZTV_SWITCH_FORM(ZdiComplexTransaction, complexTransaction,
                static_cast<void (*)(const std::string&, const ZdiComplexTransaction*)>(nullptr))
#undef ZTV_SWITCH_FORM

void ShowInDialog(const ZdiConflictSet* object, const char* caption, const char*, bool)
{
    // Switch name and force are ignored: a conflict set opens its dialog without a read and is
    // never dumped.
    runDialog(nullptr, caption, currentLabel(), [&](GeoDataDia& dialog) { dialog.conflictSet = object; });
}

void SelectAndShowXml()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    std::optional<QString> chosen = plat::qt::callOnUiThread([] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QStringLiteral("*.*"),
                                            QStringLiteral("Stream(*.xml);;All Files (*.*)"));
    });
    // No value came back, or the user cancelled, which Qt reports as an empty name.
    if (!chosen || chosen->isEmpty())
        return;
    const QFileInfo info(*chosen);
    // The filter also offers all files, so the suffix is tested again. It is the part after the
    // last dot: "a.XML" passes, "a.xml.bak" does not.
    if (info.suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) != 0) {
        notifyText(u"Unknown format!");
        return;
    }
    // Declared outside the try block because it owns the objects shown further down and must
    // outlive the dialog.
    XMLReadDocument document;
    try {
        document = readQueryXMLFile(chosen->toStdString());
    } catch (...) {
        return;
    }
    // The empty switch name used below opens the dialog without a registry read and makes the
    // label "ShowDataInDialog = TRUE"; a conflict set takes the current label instead.
    const std::string caption = convert_string_from_UTF8(info.fileName().toStdString());
    // Any query-model object with a view of its own is shown; the objects read
    // are freed with the document when the dialog has closed.
    if (const auto* result = document.topAs<ZdiResult>())
        ShowInDialog(result, caption.c_str(), "", false);
    else if (const auto* request = document.topAs<ZdiRequest>())
        ShowInDialog(request, caption.c_str(), "", false);
    else if (const auto* conflicts = document.topAs<ZdiConflictSet>())
        ShowInDialog(conflicts, caption.c_str(), "", false);
    else if (document.top())
        notifyText(u"Unknown format!");
}
