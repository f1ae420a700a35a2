#pragma once
// The printer to print on: the record (the platform's printer settings,
// stored as their text in "\Fil\Printer"), filled when the print dialog
// opens and changed by the printer set-up. PDF output (the empty printer
// name) is always offered, so printing works without printers.
#include <optional>
#include <string>
#include <vector>

#include "Printing.h"

class QWidget;

using Skriveroppsett = plat::qt::PrinterSettings;

// The printers offered: PDF first, then the system's printers.
std::vector<std::u16string> SkriverValg();
// The name shown for a printer (the PDF output has a name of its own).
std::u16string SkriverVisningsnavn(std::u16string_view skriver);
inline constexpr char16_t kPdfSkrivernavn[] = u"PDF-fil";

// Fills the holder with a usable printer: the stored one when it still
// exists, else the system's default printer, else PDF output. A paper the
// printer does not know becomes its first paper (A4 when it has one).
// Non-zero on success.
int Plotteoppsett(std::optional<Skriveroppsett>& holder);
// The record with the printer and its papers checked as above.
Skriveroppsett GyldigSkriveroppsett(Skriveroppsett s);
// Stores the record in the view settings' "\Fil\Printer"; false when it
// cannot be stored.
bool LagreSkriveroppsett(const Skriveroppsett& s);
// The printer set-up dialog (paper and orientation) for the record; the
// record changes only when it is confirmed (true).
bool VelgSkriver(Skriveroppsett& s, QWidget* eier);

// Why a printer's particulars could not be had, as the log explains it.
enum class SkriverFeil {
    Oppsett,
    Tolking,
    StandardRetur,
    Driver,
    Enhetsmodus,
    Init,
    IngenEnheter,
    IngenStandard,
    UlikeSkrivere,
    Infokontekst,
    IkkeFunnet,
    StandardUlik,
    Annen,
};
// The log's explanation of the failure (its lines, each led by a line feed).
std::u16string SkriverFeilTekst(SkriverFeil feil);
// Writes "Feil ved henting av printeropplysninger for: <name>" and the
// explanation to the log.
void LoggSkriverFeil(SkriverFeil feil, std::u16string_view skriver);
