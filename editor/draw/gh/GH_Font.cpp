// The face a text is drawn with: the face asked for when it is installed,
// else fontconfig's substitute, else a free font loaded from the system's
// font folders, so that a missing face never draws boxes.
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>

#include <map>
#include <mutex>

#include "GH_Tegner.h"

namespace {

std::mutex g_FontLaas;
std::map<std::u16string, std::u16string> g_FontValg;

// Free faces tried last: Arial's metric twin, then DejaVu.
constexpr const char* kReservefonter[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

bool fontFinnes(const QStringList& familier, const QString& navn)
{
    for (const QString& f : familier)
        if (f.compare(navn, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::u16string GH_LosFont(std::u16string_view navn)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::u16string(navn);
    const std::u16string nokkel(navn);
    std::lock_guard l(g_FontLaas);
    if (const auto it = g_FontValg.find(nokkel); it != g_FontValg.end())
        return it->second;
    const QString q = QString::fromStdU16String(nokkel);
    const QStringList familier = QFontDatabase::families();
    QString valg;
    if (q.isEmpty() || fontFinnes(familier, q)) {
        valg = q;
    } else {
        const QString erstatning = QFontInfo(QFont(q)).family();
        if (!erstatning.isEmpty() && fontFinnes(familier, erstatning))
            valg = erstatning;
    }
    for (const char* fil : kReservefonter) {
        if (!valg.isEmpty())
            break;
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(fil));
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            valg = QFontDatabase::applicationFontFamilies(id).front();
    }
    if (valg.isEmpty())
        valg = q;
    return g_FontValg[nokkel] = valg.toStdU16String();
}
