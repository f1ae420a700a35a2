#include "cAapneFilDialog.h"

#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>

#include "UT_Sti.h"

cAapneFilDialog::cAapneFilDialog(QWidget* eier, const QString& tittel, const QString& mappe, const QString& filter)
    : QFileDialog(eier, tittel, mappe, filter)
{
    setFileMode(ExistingFile);
}

cAapneFilDialog::~cAapneFilDialog() = default;

QString cAapneFilDialog::HentFilnavn(QWidget* eier, const QString& tittel, const QString& start,
                                     const QString& filter, QString* valgtFilter, Options valg)
{
    cAapneFilDialog d(eier, tittel, start, filter);
    d.setOptions(valg);
    if (valgtFilter && !valgtFilter->isEmpty())
        d.selectNameFilter(*valgtFilter);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    if (valgtFilter)
        *valgtFilter = d.selectedNameFilter();
    return d.selectedFiles().front();
}

void cAapneFilDialog::accept()
{
    auto* felt = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const FileMode modus = fileMode();
    if (felt && !felt->text().isEmpty() && (modus == ExistingFile || modus == ExistingFiles)) {
        // The names as typed ("a.sos" "b.sos" for several), whole against
        // the folder shown: Qt takes the files marked in the list instead
        // when any typed name is there as written, and would lose the rest.
        const QString tekst = felt->text();
        QStringList typet;
        if (tekst.contains(QLatin1Char('"'))) {
            const QStringList deler = tekst.split(QLatin1Char('"'));
            for (qsizetype i = 1; i < deler.size(); i += 2)
                typet.push_back(deler[i]);
        } else {
            typet.push_back(tekst);
        }
        const QDir her = directory();
        QStringList funnet;
        bool endret = false;
        for (const QString& t : typet) {
            const std::u16string sti = her.absoluteFilePath(t).toStdU16String();
            const std::u16string finnes = UT_FinnUansettStorrelse(sti);
            endret = endret || finnes != sti;
            funnet.push_back(QString::fromStdU16String(finnes));
        }
        // Given as if typed as found, the whole path each.
        if (endret)
            felt->setText(funnet.size() == 1 ? funnet.front()
                                             : QLatin1Char('"') + funnet.join(QStringLiteral("\" \"")) +
                                                   QLatin1Char('"'));
    }
    QFileDialog::accept();
}
