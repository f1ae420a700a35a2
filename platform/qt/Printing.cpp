/*
 * Lists printers and paper forms, stores printer settings as text, measures pages and runs print
 * jobs. Measuring and printing both go through configure(), so the reported caps come from the
 * same setup as a job with those settings. A job starts with begin(), which creates the QPrinter
 * and then the Surface that draws on it, and finishes with end() or abort(), which release them in
 * the reverse order. An existing surface is the sign that a job is running.
 */
#include "Printing.h"

#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include <charconv>

#include "Surface.h"

namespace plat::qt {
namespace {

QString qs(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
std::u16string u16(const QString& s) { return s.toStdU16String(); }

constexpr QPageSize::PageSizeId kPdfForms[] = {
    QPageSize::A0, QPageSize::A1, QPageSize::A2, QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::A6,
    QPageSize::B4, QPageSize::B5, QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive};

// An empty name gives the fixed PDF list. A name that is not found gives an empty list, so each
// form lookup on it fails.
std::vector<QPageSize> pageSizesOf(std::u16string_view printer) {
    std::vector<QPageSize> out;
    if (printer.empty()) {
        for (auto id : kPdfForms)
            out.emplace_back(id);
        return out;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(qs(printer));
    if (info.isNull())
        return out;
    for (const QPageSize& s : info.supportedPageSizes())
        out.push_back(s);
    return out;
}

// Accepts either the display name or the key of a page size, and the first match wins.
std::optional<QPageSize> pageSizeOf(std::u16string_view printer, std::u16string_view form) {
    const QString name = qs(form);
    for (const QPageSize& s : pageSizesOf(printer))
        if (s.name().compare(name, Qt::CaseInsensitive) == 0 || s.key().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return std::nullopt;
}

// Sets printer up from settings; an error text when it cannot be.
std::string configure(QPrinter& p, const PrinterSettings& s) {
    // The output target is chosen first because the page sizes, resolution and layout set below
    // apply to that device. The first problem ends the setup and may leave p partly configured, so
    // callers discard it on error.
    if (s.printer.empty()) {
        if (s.outputFile.empty())
            return "no printer and no output file";
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(s.outputFile.string()));
    } else {
        if (!printerExists(s.printer))
            return "printer not found: " + QString::fromStdU16String(s.printer).toStdString();
        p.setPrinterName(qs(s.printer));
        if (!s.outputFile.empty())
            p.setOutputFileName(QString::fromStdString(s.outputFile.string()));
    }
    const auto size = pageSizeOf(s.printer, s.form);
    if (!size)
        return "unknown paper form: " + QString::fromStdU16String(s.form).toStdString();
    // A named printer without a requested resolution keeps the one QPrinter chose for it.
    if (s.resolution > 0)
        p.setResolution(s.resolution);
    else if (s.printer.empty())
        p.setResolution(600);
    // Edits a copy of the current layout, so whatever is not set here stays as the device has it.
    // A named printer keeps its margins, which printerCaps() then reports as physical offsets.
    QPageLayout layout = p.pageLayout();
    layout.setPageSize(*size);
    layout.setOrientation(s.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (s.printer.empty())
        layout.setMargins(QMarginsF(0, 0, 0, 0));
    // The device may refuse the combination; without this check the job would run on a different
    // page than asked for.
    if (!p.setPageLayout(layout))
        return "the printer does not take this page layout";
    p.setCopyCount(std::max<int>(1, s.copies));
    return {};
}

// Each setting takes one line, so a line break inside a value must not appear as such. The equals
// sign needs no escape because parse() splits at the first one.
std::string escape(std::string_view v) {
    std::string out;
    for (char c : v) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescape(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Reads a backslash and its successor as one pair, so C:\new, stored as C:\\new, comes
        // back with its n intact. A lone backslash at the end is kept.
        if (v[i] == '\\' && i + 1 < v.size()) {
            ++i;
            out += v[i] == 'n' ? '\n' : v[i];
        } else {
            out += v[i];
        }
    }
    return out;
}

template <class T>
bool parseNumber(std::string_view v, T& out) {
    const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole text must be the number: "12x" fails because the scan stops at the x. Values too
    // big for T fail too, such as 40000 for the 16-bit copies.
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

constexpr std::string_view kHeader = "plat.qt.printer 1";

} // namespace

std::string PrinterSettings::serialize() const {
    std::string s(kHeader);
    s += "\nprinter=" + escape(QString::fromStdU16String(printer).toStdString());
    s += "\nform=" + escape(QString::fromStdU16String(form).toStdString());
    s += "\norientation=" + std::to_string(static_cast<int>(orientation));
    s += "\ncopies=" + std::to_string(copies);
    s += "\nresolution=" + std::to_string(resolution);
    s += "\noutput=" + escape(outputFile.string());
    s += "\n";
    return s;
}

// Keys that are absent keep the defaults of PrinterSettings, and a repeated key takes its last
// value. One malformed line or number rejects the whole text.
std::optional<PrinterSettings> PrinterSettings::parse(std::string_view text) {
    PrinterSettings s;
    bool first = true;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line may lack its line break; the remainder then becomes empty and the loop
        // ends.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (first) {
            if (line != kHeader)
                return std::nullopt;
            first = false;
            continue;
        }
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = line.substr(0, eq);
        const std::string value = unescape(line.substr(eq + 1));
        if (key == "printer") {
            s.printer = QString::fromStdString(value).toStdU16String();
        } else if (key == "form") {
            s.form = QString::fromStdString(value).toStdU16String();
        } else if (key == "orientation") {
            int o = 0;
            // Checked before the cast, so the enumeration holds only its two named values.
            if (!parseNumber(value, o) || (o != 1 && o != 2))
                return std::nullopt;
            s.orientation = static_cast<Orientation>(o);
        } else if (key == "copies") {
            if (!parseNumber(value, s.copies) || s.copies < 1)
                return std::nullopt;
        } else if (key == "resolution") {
            if (!parseNumber(value, s.resolution) || s.resolution < 0)
                return std::nullopt;
        } else if (key == "output") {
            s.outputFile = value;
        } // unknown keys come from later versions: skipped
    }
    // Still set only when the text was empty and no header was seen.
    if (first)
        return std::nullopt;
    return s;
}

std::vector<std::u16string> printerNames() {
    std::vector<std::u16string> out;
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        out.push_back(u16(n));
    return out;
}

std::u16string defaultPrinterName() { return u16(QPrinterInfo::defaultPrinterName()); }

bool printerExists(std::u16string_view name) {
    // The empty name stands for PDF output and does not count as a printer.
    return !name.empty() && !QPrinterInfo::printerInfo(qs(name)).isNull();
}

std::vector<PaperForm> paperForms(std::u16string_view printer) {
    std::vector<PaperForm> out;
    for (const QPageSize& s : pageSizesOf(printer)) {
        const QSizeF mm = s.size(QPageSize::Millimeter);
        out.push_back({u16(s.name()), mm.width(), mm.height()});
    }
    return out;
}

std::optional<PaperForm> findPaperForm(std::u16string_view printer, std::u16string_view form) {
    const auto s = pageSizeOf(printer, form);
    if (!s)
        return std::nullopt;
    const QSizeF mm = s->size(QPageSize::Millimeter);
    return PaperForm{u16(s->name()), mm.width(), mm.height()};
}

std::optional<DeviceCaps> printerCaps(const PrinterSettings& settings) {
    PrinterSettings probe = settings;
    if (probe.printer.empty() && probe.outputFile.empty())
        probe.outputFile = "caps.pdf"; // never written: nothing is painted
    QPrinter p(QPrinter::HighResolution);
    if (!configure(p, probe).empty())
        return std::nullopt;
    const int res = p.resolution();
    // The paint rectangle excludes the margins, the full rectangle is the whole sheet, and both
    // follow the orientation. The distance between their corners gives the physical offsets.
    const QRect page = p.pageLayout().paintRectPixels(res);
    const QRect paper = p.pageLayout().fullRectPixels(res);
    DeviceCaps caps;
    caps.dpiX = caps.dpiY = res;
    caps.width = page.width();
    caps.height = page.height();
    // Adding 0.5 before the cast rounds to the nearest millimetre: 4960 pixels at 600 dpi are
    // 209.97 mm and give 210, not 209.
    caps.widthMm = static_cast<int32_t>(page.width() * 25.4 / res + 0.5);
    caps.heightMm = static_cast<int32_t>(page.height() * 25.4 / res + 0.5);
    caps.physicalWidth = paper.width();
    caps.physicalHeight = paper.height();
    caps.physicalOffsetX = page.left() - paper.left();
    caps.physicalOffsetY = page.top() - paper.top();
    caps.rasterOps = false;
    return caps;
}

// Constructor and destructor are defined here because the header only declares QPrinter and
// Surface, and unique_ptr needs the complete types to delete them.
PrintJob::PrintJob() = default;

PrintJob::~PrintJob() {
    if (surface_)
        abort();
}

bool PrintJob::begin(const PrinterSettings& settings, std::u16string_view documentName) {
    // A job still running is dropped before the new one starts. On failure both pointers are empty
    // again, so the object can be used for another begin().
    abort();
    error_.clear();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (std::string e = configure(*printer_, settings); !e.empty()) {
        error_ = std::move(e);
        printer_.reset();
        return false;
    }
    printer_->setDocName(qs(documentName));
    surface_ = std::make_unique<Surface>(*printer_);
    if (!surface_->isActive()) {
        error_ = "cannot open the printer or the output file";
        surface_.reset();
        printer_.reset();
        return false;
    }
    return true;
}

bool PrintJob::newPage() {
    if (!surface_)
        return false;
    return printer_->newPage();
}

bool PrintJob::end() {
    if (!surface_)
        return false;
    // The painter is ended explicitly because its result tells whether the document was completed;
    // destroying the surface would lose it. The job is over either way, and newPage() returns
    // false from then on.
    const bool ok = surface_->painter().end();
    surface_.reset();
    printer_.reset();
    if (!ok)
        error_ = "the document could not be finished";
    return ok;
}

void PrintJob::abort() {
    if (!surface_)
        return;
    // The printer is told to abort while the surface still exists, then the surface goes before
    // the printer it draws on. Without a running job this does nothing, and error() is left
    // unchanged.
    printer_->abort();
    surface_.reset();
    printer_.reset();
}

} // namespace plat::qt
