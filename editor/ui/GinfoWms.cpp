/*
 * Builds the page as one HTML string: a table with a row for each known fact, then a paragraph for
 * the state of the point query. Empty texts and unset flags leave their row out, so a partly
 * filled GinfoWmsInfo still gives a whole page. Values from the service pass through toHtmlEscaped
 * before they enter the markup, either in ginfoWmsRad or in the answer part.
 */
#include "GinfoWms.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace {

QString ginfoWmsRad(const char* navn, const QString& verdi)
{
    // Both texts go into one arg call, which fills the places in a single pass, so a "%1" inside a
    // value stays as it is. The label is not escaped and must be fixed text from this code.
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
        .arg(QString::fromUtf8(navn), verdi.toHtmlEscaped());
}

QString ginfoWmsQ(const std::u16string& s) { return QString::fromStdU16String(s); }

} // namespace

std::u16string GinfoWmsHtml(const GinfoWmsInfo& i)
{
    // The layer's name is in the pane's header line.
    QString h = QStringLiteral("<table cellspacing=\"2\" cellpadding=\"2\">");
    if (!i.tjeneste.empty())
        h += ginfoWmsRad("Tjeneste", ginfoWmsQ(i.tjeneste));
    if (!i.adresse.empty())
        h += ginfoWmsRad("Adresse", ginfoWmsQ(i.adresse));
    if (!i.kartlag.empty()) {
        // The names are joined first and escaped as one value by the row function, so they must
        // not be escaped here as well.
        QStringList l;
        for (const auto& k : i.kartlag)
            l << ginfoWmsQ(k);
        h += ginfoWmsRad("Kartlag", l.join(QStringLiteral(", ")));
    }
    if (!i.format.empty())
        h += ginfoWmsRad("Bildeformat", ginfoWmsQ(i.format));
    if (!i.bildefil.empty())
        h += ginfoWmsRad("Bildefil", ginfoWmsQ(i.bildefil));
    if (!i.bildetype.empty())
        h += ginfoWmsRad("Bildetype", ginfoWmsQ(i.bildetype));
    // Fixed notation avoids exponents for large coordinates: with desimaler 2, 6543210.5 is
    // written 6543210.50.
    if (i.harOmraade)
        h += ginfoWmsRad("Område (nvNØ øhNØ)", QStringLiteral("%1 %2 %3 %4")
                                                    .arg(i.minN, 0, 'f', i.desimaler)
                                                    .arg(i.minA, 0, 'f', i.desimaler)
                                                    .arg(i.maxN, 0, 'f', i.desimaler)
                                                    .arg(i.maxA, 0, 'f', i.desimaler));
    // The unknown state, -1, gives no row, since either sentence would claim something about the
    // service.
    if (i.objektinfo >= 0)
        h += ginfoWmsRad("Objektinformasjon", i.objektinfo ? QStringLiteral("Tjenesten gir objektinformasjon (GetFeatureInfo).")
                                                           : QStringLiteral("Tjenesten gir ikke objektinformasjon."));
    if (i.harPunkt)
        h += ginfoWmsRad("Punkt (N Ø)", QStringLiteral("%1 %2")
                                             .arg(i.punktN, 0, 'f', i.desimaler)
                                             .arg(i.punktA, 0, 'f', i.desimaler));
    h += QStringLiteral("</table>");
    switch (i.svar) {
    case GinfoWmsInfo::Svar::Ingen:
        break;
    case GinfoWmsInfo::Svar::Venter:
        h += QStringLiteral("<p><i>Henter objektinformasjon ...</i></p>");
        break;
    case GinfoWmsInfo::Svar::Feil:
        h += QStringLiteral("<p><b>Ingen objektinformasjon:</b> %1</p>").arg(ginfoWmsQ(i.svartekst).toHtmlEscaped());
        break;
    case GinfoWmsInfo::Svar::Tekst:
        // The pre element keeps the answer's line breaks and columns, which ordinary HTML would
        // fold into single blanks.
        h += QStringLiteral("<p><b>Objektinformasjon i punktet</b></p><pre>%1</pre>")
                 .arg(ginfoWmsQ(i.svartekst).toHtmlEscaped());
        break;
    }
    return h.toStdU16String();
}
