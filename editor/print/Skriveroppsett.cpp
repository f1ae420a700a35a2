/*
 * Chooses, checks, edits and stores the printer record used for printing. A record starts as the
 * stored one or the default printer, passes through GyldigSkriveroppsett, may be changed in the
 * page set-up dialog, where it is checked again, and is written back through the parameter view.
 * An empty printer name means PDF throughout and is never looked up as an installed printer.
 * Failures are explained in the log, and the user gets a shorter module message.
 */
#include "Skriveroppsett.h"

#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrinter>

#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Innstillinger.h"
#include "UT_Format.h"
#include "cParamView.h"

namespace {

// The length is passed along because a string_view need not end in a null character.
QString skQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

std::vector<std::u16string> SkriverValg()
{
    // The empty first entry stands for PDF, so the list has a choice even when the system names no
    // printers; SkriverVisningsnavn gives it readable text.
    std::vector<std::u16string> v{u""};
    for (std::u16string& n : plat::qt::printerNames())
        v.push_back(std::move(n));
    return v;
}

std::u16string SkriverVisningsnavn(std::u16string_view skriver)
{
    return skriver.empty() ? std::u16string(kPdfSkrivernavn) : std::u16string(skriver);
}

Skriveroppsett GyldigSkriveroppsett(Skriveroppsett s)
{
    // An empty name skips this test, so a chosen PDF output is not replaced by the default
    // printer.
    if (!s.printer.empty() && !plat::qt::printerExists(s.printer)) {
        const std::u16string standard = plat::qt::defaultPrinterName();
        // The default is tested too, since it may be empty or gone; the record then falls back to
        // PDF.
        s.printer = plat::qt::printerExists(standard) ? standard : std::u16string();
    }
    // Papers belong to a printer, so the form is checked only after the printer is settled. With
    // no papers listed the form stays as it was, which Plotteoppsett detects by repeating the
    // lookup.
    if (!plat::qt::findPaperForm(s.printer, s.form)) {
        const auto former = plat::qt::paperForms(s.printer);
        if (plat::qt::findPaperForm(s.printer, u"A4"))
            s.form = u"A4";
        else if (!former.empty())
            s.form = former.front().name;
    }
    // Keeps the count within 1 to 999: 0 becomes 1, and 1500 becomes 999.
    s.copies = std::clamp<int16_t>(s.copies, 1, 999);
    return s;
}

int Plotteoppsett(std::optional<Skriveroppsett>& holder)
{
    Skriveroppsett s;
    // This default stands unless a stored record is both read and parsed; a failure in either step
    // leaves it untouched.
    s.printer = plat::qt::defaultPrinterName();
    if (const cParamView* pv = HentParamView()) {
        std::u16string navn;
        std::vector<uint8_t> data;
        if (pv->LesSkriver(navn, data)) {
            const std::string tekst(data.begin(), data.end());
            if (auto lest = Skriveroppsett::parse(tekst)) {
                s = std::move(*lest);
                // The whole name, however long: the stored text keeps it.
                s.printer = navn;
            }
        }
    }
    // The stored text may carry an output file from an earlier job, which must not become the
    // target of this one.
    s.outputFile.clear();
    holder = GyldigSkriveroppsett(std::move(s));
    if (!plat::qt::findPaperForm(holder->printer, holder->form)) {
        // A printer that names no paper at all: its driver gave nothing.
        LoggSkriverFeil(SkriverFeil::Driver, holder->printer);
        HL_ModulMelding(u"TBPL", 1, u"(Plotteoppsett)", u"");
        // On failure the holder is emptied, so a caller never finds a half-valid record beside the
        // return value 0.
        holder.reset();
        return 0;
    }
    return 1;
}

bool LagreSkriveroppsett(const Skriveroppsett& s)
{
    cParamView* pv = HentParamView();
    if (!pv)
        return false;
    // A copy is cleared, so the caller's record keeps its output file for the job at hand.
    Skriveroppsett lagres = s;
    lagres.outputFile.clear();
    const std::string tekst = lagres.serialize();
    // The name is stored beside the text as well as in it; Plotteoppsett reads it back and lets it
    // override the name in the parsed text.
    return pv->LagreSkriver(s.printer, std::vector<uint8_t>(tekst.begin(), tekst.end()));
}

bool VelgSkriver(Skriveroppsett& s, QWidget* eier)
{
    // This printer object only carries the settings into the dialog and back; nothing is printed
    // with it.
    QPrinter p(QPrinter::HighResolution);
    if (s.printer.empty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
    } else if (plat::qt::printerExists(s.printer)) {
        p.setPrinterName(skQ(s.printer));
    } else {
        // An empty printer list is logged as no printers at all, otherwise as this one not being
        // found; the user sees the same message in both cases.
        LoggSkriverFeil(plat::qt::printerNames().empty() ? SkriverFeil::IngenEnheter : SkriverFeil::IkkeFunnet,
                        s.printer);
        HL_ModulMelding(u"TBPL", 6, u"(PrinterOk)", s.printer);
        return false;
    }
    // The size is given in millimetres under the form's own name, because the dialog's answer is
    // matched by name below. An unknown form leaves the page size at Qt's default.
    if (const auto f = plat::qt::findPaperForm(s.printer, s.form))
        p.setPageSize(QPageSize(QSizeF(f->widthMm, f->heightMm), QPageSize::Millimeter, skQ(f->name)));
    p.setPageOrientation(s.orientation == plat::qt::Orientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    QPageSetupDialog d(&p, eier);
    if (d.exec() != QDialog::Accepted)
        return false;
    // Edits go to a copy, so a cancelled dialog leaves the caller's record alone. The printer is
    // not read back: only orientation and paper can change here.
    Skriveroppsett ny = s;
    ny.orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? plat::qt::Orientation::Landscape
                                                                            : plat::qt::Orientation::Portrait;
    const QString form = p.pageLayout().pageSize().name();
    // A paper the printer does not list under that name is ignored and the earlier form kept.
    if (plat::qt::findPaperForm(ny.printer, form.toStdU16String()))
        ny.form = form.toStdU16String();
    s = GyldigSkriveroppsett(std::move(ny));
    return true;
}

std::u16string SkriverFeilTekst(SkriverFeil feil)
{
    // There is no default label, so the compiler can warn when a new enumerator lacks a text;
    // Annen leaves the switch for the general text at the end.
    switch (feil) {
    case SkriverFeil::Oppsett:
        return u"\nThe PrintDlg function failed to load the required resources.";
    case SkriverFeil::Tolking:
        return u"\nThe PrintDlg function failed to parse the strings in the [devices] section of the WIN.INI file.";
    case SkriverFeil::StandardRetur:
        return u"\nThe PD_RETURNDEFAULT flag was specified in the Flags member of the PRINTDLG structure,"
               u"\nbut the hDevMode or hDevNames member was not NULL.";
    case SkriverFeil::Driver:
        return u"\nThe PrintDlg function failed to load the device driver for the specified printer.";
    case SkriverFeil::Enhetsmodus:
        return u"\nThe printer driver failed to initialize a DEVMODE structure."
               u"\n(This error code applies only to printer drivers written for Windows version 3.0 and later.)";
    case SkriverFeil::Init:
        return u"\nThe PrintDlg function failed during initialization, and there is no more"
               u"\nspecific extended error code to describe the failure. This is the generic"
               u"\ndefault error code for the function.";
    case SkriverFeil::IngenEnheter:
        return u"\nNo printer drivers were found.";
    case SkriverFeil::IngenStandard:
        return u"\nA default printer does not exist.";
    case SkriverFeil::UlikeSkrivere:
        return u"\nThe data in the DEVMODE and DEVNAMES structures describes two different printers.";
    case SkriverFeil::Infokontekst:
        return u"\nThe PrintDlg function failed when it attempted to create an information context.";
    case SkriverFeil::IkkeFunnet:
        return u"\nThe [devices] section of the WIN.INI file did not contain an entry for the requested printer.";
    case SkriverFeil::StandardUlik:
        return u"\nYou called the PrintDlg function with the DN_DEFAULTPRN flag specified"
               u"\nin the wDefault member of the DEVNAMES structure, but the printer described"
               u"\nby the other structure members did not match the current default printer."
               u"\n(This error occurs when you store the DEVNAMES structure and the user changes"
               u"\nthe default printer by using the Control Panel.)"
               u"\n  To use the printer described by the DEVNAMES structure, clear the DN_DEFAULTPRN flag"
               u"\n  and call PrintDlg again."
               u"\n  To use the default printer, replace the DEVNAMES structure (and the DEVMODE structure,"
               u"\n  if one exists) with NULL; and call PrintDlg again.";
    case SkriverFeil::Annen:
        break;
    }
    return u"\nDetaljert beskrivelse mangler.";
}

void LoggSkriverFeil(SkriverFeil feil, std::u16string_view skriver)
{
    // The explanation starts with its own line feed, so it lands below the name. For PDF the name
    // is empty and nothing follows the colon.
    HL_SkrivLoggLinje(UT_Fmt(u"\nFeil ved henting av printeropplysninger for: %s", std::u16string(skriver)) +
                      SkriverFeilTekst(feil));
}
