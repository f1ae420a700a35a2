#pragma once
// Printing: the chosen printer and its settings as a record that can be
// stored, the printers and paper forms there are, what a printer's page
// measures, and a print job whose pages are drawing surfaces.
//
//   classic                                  here
//   ---------------------------------------  ----------------------------------
//   selected printer (name + DEVMODE)        PrinterSettings (serialize/parse
//                                            for the stored copy)
//   dmOrientation DMORIENT_PORTRAIT/LAND.    Orientation::Portrait/Landscape
//   dmCopies, dmFormName, dmPrintQuality     copies, form, resolution
//   EnumPrinters, default printer            printerNames, defaultPrinterName
//   OpenPrinter(name) succeeds               printerExists(name)
//   EnumForms, DC_PAPERNAMES, DC_PAPERSIZE   paperForms(name)
//   CreateIC + GetDeviceCaps (LOGPIXELSX,    printerCaps(settings)
//    PHYSICALWIDTH, PHYSICALOFFSETX ...)
//   CreateDC, StartDoc, StartPage            PrintJob::begin
//   EndPage + StartPage                      PrintJob::newPage
//   EndDoc, AbortDoc                         PrintJob::end, abort
//   DOCINFO.lpszOutput (to a file)           PrinterSettings::outputFile (PDF)
//
// An empty printer name means PDF output to outputFile; its forms are the
// common ISO and North American sheets and it prints at 600 dpi by default
// with no unprintable margin. Surfaces of a print job draw in device pixels
// with the origin at the printable area's upper left corner.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DrawTypes.h"
#include "platform_qt_export.h"

class QPrinter;

namespace plat::qt {

class Surface;

enum class Orientation : int16_t { Portrait = 1, Landscape = 2 };

struct PaperForm {
    std::u16string name;
    double widthMm = 0;  // portrait
    double heightMm = 0;
};

struct PLATFORM_QT_EXPORT PrinterSettings {
    std::u16string printer;
    std::u16string form = u"A4";
    Orientation orientation = Orientation::Portrait;
    int16_t copies = 1;
    int32_t resolution = 0; // dots per inch; 0: the device's own
    std::filesystem::path outputFile;

    // A text of "key=value" lines (UTF-8) for storing; parse gives nothing
    // for a text that is not one.
    std::string serialize() const;
    static std::optional<PrinterSettings> parse(std::string_view text);
    friend bool operator==(const PrinterSettings&, const PrinterSettings&) = default;
};

PLATFORM_QT_EXPORT std::vector<std::u16string> printerNames();
PLATFORM_QT_EXPORT std::u16string defaultPrinterName();
PLATFORM_QT_EXPORT bool printerExists(std::u16string_view name);
PLATFORM_QT_EXPORT std::vector<PaperForm> paperForms(std::u16string_view printer);
// Looked up without regard to case.
PLATFORM_QT_EXPORT std::optional<PaperForm> findPaperForm(std::u16string_view printer, std::u16string_view form);
// Nothing when the printer does not exist or the form is unknown to it.
PLATFORM_QT_EXPORT std::optional<DeviceCaps> printerCaps(const PrinterSettings& settings);

class PLATFORM_QT_EXPORT PrintJob {
public:
    PrintJob();
    ~PrintJob(); // an unfinished job is aborted
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Starts the document and its first page; false with error() set when
    // the printer or the file cannot be opened or the form is unknown.
    bool begin(const PrinterSettings& settings, std::u16string_view documentName);
    Surface* surface() { return surface_.get(); }
    bool newPage();
    bool end();
    void abort();
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<Surface> surface_;
    std::string error_;
};

} // namespace plat::qt
