#include "Skriveroppsett.h"

#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrinter>

#include "HL_Melding.h"
#include "Innstillinger.h"
#include "cParamView.h"

namespace {

QString skQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

std::vector<std::u16string> SkriverValg()
{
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
    if (!s.printer.empty() && !plat::qt::printerExists(s.printer)) {
        const std::u16string standard = plat::qt::defaultPrinterName();
        s.printer = plat::qt::printerExists(standard) ? standard : std::u16string();
    }
    if (!plat::qt::findPaperForm(s.printer, s.form)) {
        const auto former = plat::qt::paperForms(s.printer);
        if (plat::qt::findPaperForm(s.printer, u"A4"))
            s.form = u"A4";
        else if (!former.empty())
            s.form = former.front().name;
    }
    s.copies = std::clamp<int16_t>(s.copies, 1, 999);
    return s;
}

int Plotteoppsett(std::optional<Skriveroppsett>& holder)
{
    Skriveroppsett s;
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
    s.outputFile.clear();
    holder = GyldigSkriveroppsett(std::move(s));
    if (!plat::qt::findPaperForm(holder->printer, holder->form)) {
        HL_ModulMelding(u"TBPL", 1, u"(Plotteoppsett)", u"");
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
    Skriveroppsett lagres = s;
    lagres.outputFile.clear();
    const std::string tekst = lagres.serialize();
    return pv->LagreSkriver(s.printer, std::vector<uint8_t>(tekst.begin(), tekst.end()));
}

bool VelgSkriver(Skriveroppsett& s, QWidget* eier)
{
    QPrinter p(QPrinter::HighResolution);
    if (s.printer.empty()) {
        p.setOutputFormat(QPrinter::PdfFormat);
    } else if (plat::qt::printerExists(s.printer)) {
        p.setPrinterName(skQ(s.printer));
    } else {
        HL_ModulMelding(u"TBPL", 6, u"(PrinterOk)", s.printer);
        return false;
    }
    if (const auto f = plat::qt::findPaperForm(s.printer, s.form))
        p.setPageSize(QPageSize(QSizeF(f->widthMm, f->heightMm), QPageSize::Millimeter, skQ(f->name)));
    p.setPageOrientation(s.orientation == plat::qt::Orientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    QPageSetupDialog d(&p, eier);
    if (d.exec() != QDialog::Accepted)
        return false;
    Skriveroppsett ny = s;
    ny.orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? plat::qt::Orientation::Landscape
                                                                            : plat::qt::Orientation::Portrait;
    const QString form = p.pageLayout().pageSize().name();
    if (plat::qt::findPaperForm(ny.printer, form.toStdU16String()))
        ny.form = form.toStdU16String();
    s = GyldigSkriveroppsett(std::move(ny));
    return true;
}
