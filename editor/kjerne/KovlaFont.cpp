/*
 * Converts between cLogFont and QFont, with pixel heights tied to points through dpiY. The two
 * functions mirror each other, but a round trip is not exact: a positive height comes back
 * negative, a dialog font comes back under the family name Qt holds, and draft and ClearType
 * quality come back as 0 and plain antialiasing.
 */
#include "KovlaFont.h"

#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// LOGFONT pitch and family bits.
constexpr uint8_t kFastBredde = 1;
constexpr uint8_t kVariabelBredde = 2;
constexpr uint8_t kRoman = 0x10, kSwiss = 0x20, kModern = 0x30, kScript = 0x40, kDekorativ = 0x50;
// LOGFONT qualities.
constexpr uint8_t kUtkast = 1, kBevis = 2, kUtenKantutjevning = 3, kKantutjevning = 4, kClearType = 5;

bool erDialogfont(const QString& navn)
{
    return navn.isEmpty() || navn.compare(QStringLiteral("MS Shell Dlg"), Qt::CaseInsensitive) == 0 ||
           navn.compare(QStringLiteral("MS Shell Dlg 2"), Qt::CaseInsensitive) == 0;
}

} // namespace

QFont LogFontTilQFont(const cLogFont& lf, double dpiY)
{
    // Starting from the application font lets a dialog font name or a zero height keep that font's
    // family or size.
    QFont f = QGuiApplication::font();
    const QString navn = QString::fromStdU16String(lf.skrift);
    if (!erDialogfont(navn))
        f.setFamily(navn);
    // At 96 dpi a height of -16 gives 16 * 72 / 96 = 12 points. The dpiY test also prevents a
    // division by zero.
    if (lf.hoyde != 0 && dpiY > 0)
        f.setPointSizeF(std::abs(lf.hoyde) * 72.0 / dpiY);
    // A LOGFONT weight of 0 means unspecified, and QFont takes only 1 to 1000.
    f.setWeight(lf.vekt <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp<int32_t>(lf.vekt, 1, 1000)));
    f.setItalic(lf.kursiv != 0);
    f.setUnderline(lf.understrek != 0);
    f.setStrikeOut(lf.gjennomstrek != 0);
    switch (lf.pitchOgFamilie & 0xF0) {
    case kRoman: f.setStyleHint(QFont::Serif); break;
    case kSwiss: f.setStyleHint(QFont::SansSerif); break;
    case kModern: f.setStyleHint(QFont::Monospace); break;
    case kScript: f.setStyleHint(QFont::Cursive); break;
    case kDekorativ: f.setStyleHint(QFont::Decorative); break;
    default: break;
    }
    if ((lf.pitchOgFamilie & 3) == kFastBredde) {
        f.setFixedPitch(true);
        // A family given in the high bits keeps its own hint; a fixed pitch alone leads to
        // Monospace.
        if ((lf.pitchOgFamilie & 0xF0) == 0)
            f.setStyleHint(QFont::Monospace);
    }
    switch (lf.kvalitet) {
    case kUtkast: f.setStyleStrategy(QFont::PreferDefault); break;
    case kBevis: f.setStyleStrategy(QFont::PreferQuality); break;
    case kUtenKantutjevning: f.setStyleStrategy(QFont::NoAntialias); break;
    case kKantutjevning:
    case kClearType: f.setStyleStrategy(QFont::PreferAntialias); break;
    default: break;
    }
    return f;
}

cLogFont QFontTilLogFont(const QFont& f, double dpiY)
{
    cLogFont lf;
    // QFont reports -1 points when its size was set in pixels; that size is then used without dpi.
    if (f.pointSizeF() > 0)
        lf.hoyde = -static_cast<int32_t>(std::lround(f.pointSizeF() * dpiY / 72.0));
    else if (f.pixelSize() > 0)
        lf.hoyde = -f.pixelSize();
    lf.vekt = f.weight();
    lf.kursiv = f.italic() ? 1 : 0;
    lf.understrek = f.underline() ? 1 : 0;
    lf.gjennomstrek = f.strikeOut() ? 1 : 0;
    uint8_t familie = 0;
    switch (f.styleHint()) {
    case QFont::Serif: familie = kRoman; break;
    case QFont::SansSerif: familie = kSwiss; break;
    case QFont::Monospace: familie = kModern; break;
    case QFont::Cursive: familie = kScript; break;
    case QFont::Decorative: familie = kDekorativ; break;
    default: break;
    }
    lf.pitchOgFamilie = static_cast<uint8_t>(familie | (f.fixedPitch() ? kFastBredde : kVariabelBredde));
    // PreferMatch can be combined with another strategy, so it is masked off to let the cases
    // match.
    switch (f.styleStrategy() & ~QFont::PreferMatch) {
    case QFont::PreferQuality: lf.kvalitet = kBevis; break;
    case QFont::NoAntialias: lf.kvalitet = kUtenKantutjevning; break;
    case QFont::PreferAntialias: lf.kvalitet = kKantutjevning; break;
    default: lf.kvalitet = 0; break;
    }
    // A LOGFONT face name holds 32 characters including its terminator, so at most 31 are kept.
    lf.skrift = f.family().left(31).toStdU16String();
    return lf;
}
