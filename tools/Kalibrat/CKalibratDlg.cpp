/*
 * Builds the window, takes the path of the input and runs one conversion on it, all on the GUI
 * thread. The constructor gives the fields their ids and creates the CTirbo object that the run
 * needs; tekst() and settTekst() then reach the fields by id. onOk() passes the path to Kalibrer()
 * together with two callbacks that write the output name and the progress back into the window
 * while it works. m_kjort blocks further runs once a conversion has begun.
 */
#include "CKalibratDlg.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <exception>
#include <filesystem>

#include "CTirbo.h"
#include "Kalibrering.h"
#include "Notify.h"

namespace {

QString fraPath(const std::filesystem::path& p) { return QFile::decodeName(QByteArray::fromStdString(p.native())); }

} // namespace

CKalibratDlg::CKalibratDlg(QWidget* parent) : plat::qt::Dialog(parent)
{
    setWindowTitle(QString::fromUtf8("Lag ZOZO-fil fra binær fellespunkt-fil"));
    auto* rutenett = new QGridLayout;
    auto nyttFelt = [&](int id, bool skrivbar) {
        auto* e = new QLineEdit(this);
        e->setReadOnly(!skrivbar);
        e->setMinimumWidth(360);
        setItemId(e, id);
        return e;
    };
    rutenett->addWidget(new QLabel(QString::fromUtf8("Binær fellespunkt-fil (.bin):"), this), 0, 0);
    rutenett->addWidget(nyttFelt(IDC_INNFIL, true), 0, 1);
    auto* bla = new QPushButton(QStringLiteral("..."), this);
    bindCommand(bla, IDC_BLA);
    rutenett->addWidget(bla, 0, 2);
    rutenett->addWidget(new QLabel(QStringLiteral("Resultat-fil (.SOS):"), this), 1, 0);
    rutenett->addWidget(nyttFelt(IDC_UTFIL, false), 1, 1, 1, 2);
    rutenett->addWidget(new QLabel(QStringLiteral("Status"), this), 2, 0);
    rutenett->addWidget(nyttFelt(IDC_STATUS, false), 2, 1, 1, 2);
    m_fremdrift = new QProgressBar(this);
    m_fremdrift->setRange(0, 100);
    m_fremdrift->setValue(0);
    setItemId(m_fremdrift, IDC_FREMDRIFT);
    rutenett->addWidget(m_fremdrift, 3, 0, 1, 3);

    auto* start = new QPushButton(QStringLiteral("Start"), this);
    start->setDefault(true);
    bindCommand(start, plat::qt::dialog::Ok);
    auto* avslutt = new QPushButton(QStringLiteral("Avslutt"), this);
    bindCommand(avslutt, plat::qt::dialog::Cancel);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch(1);
    knapper->addWidget(start);
    knapper->addWidget(avslutt);
    rutenett->addLayout(knapper, 4, 0, 1, 3);
    setLayout(rutenett);

    try {
        m_tirbo = std::make_unique<CTirbo>();
    } catch (const std::exception&) {
        // The dialog still opens without a base: m_tirbo stays null, and onOk() gives this message
        // again instead of converting.
        Feilmelding(QStringLiteral("Feil ved initiering av Tirbo"));
    }
}

// CTirbo is only declared in the header, so the destructor stands here, where the unique_ptr can
// see the whole class.
CKalibratDlg::~CKalibratDlg() = default;

// Null when the id belongs to another kind of widget, such as the progress bar; tekst() then gives
// an empty text and settTekst() does nothing.
QLineEdit* CKalibratDlg::felt(int id) const { return qobject_cast<QLineEdit*>(item(id)); }

QString CKalibratDlg::tekst(int id) const
{
    const QLineEdit* e = felt(id);
    return e ? e->text() : QString();
}

void CKalibratDlg::settTekst(int id, const QString& tekst)
{
    if (QLineEdit* e = felt(id)) {
        e->setText(tekst);
        // The conversion holds the GUI thread, so a posted update would not show until it ends;
        // repaint() draws at once.
        e->repaint();
    }
}

int CKalibratDlg::fremdrift() const { return m_fremdrift->value(); }

void CKalibratDlg::Feilmelding(const QString& tekst)
{
    const std::u16string t = tekst.toStdU16String();
    plat::notify({plat::NotifyKind::Error, u"Kalibrat - feilmelding", t});
}

void CKalibratDlg::onCommand(int id, int notification)
{
    if (id == IDC_BLA) {
        const QString fil = velgFil(tekst(IDC_INNFIL));
        if (!fil.isEmpty())
            settTekst(IDC_INNFIL, QDir::toNativeSeparators(QFileInfo(fil).absoluteFilePath()));
        return;
    }
    plat::qt::Dialog::onCommand(id, notification);
}

QString CKalibratDlg::velgFil(const QString& start)
{
    return QFileDialog::getOpenFileName(this, QString::fromUtf8("Åpne fellespunkt-fil"),
                                        start.isEmpty() ? QString() : QFileInfo(start).absolutePath(),
                                        QStringLiteral("BIN-filer (*.bin *.BIN);;Alle filer (*)"));
}

void CKalibratDlg::onOk()
{
    // Set only after the checks below have passed, so an empty input field does not use up the
    // run; a conversion that fails does.
    if (m_kjort)
        return;
    const QString innfil = tekst(IDC_INNFIL);
    if (innfil.isEmpty()) {
        Feilmelding(QString::fromUtf8("Innfil må være gitt."));
        return;
    }
    if (!m_tirbo) {
        Feilmelding(QStringLiteral("Feil ved initiering av Tirbo"));
        return;
    }

    // One conversion per start of the program.
    m_kjort = true;
    enableItem(plat::qt::dialog::Ok, false);
    settTekst(IDC_STATUS, QStringLiteral("Beregner..."));
    m_fremdrift->setValue(0);
    m_fremdrift->repaint();

    KalibratVarsel varsel;
    varsel.utfil = [this](const std::filesystem::path& p) { settTekst(IDC_UTFIL, fraPath(p)); };
    varsel.fremdrift = [this](int prosent) {
        // Reports come point by point, so in a large file many in a row carry the same percentage;
        // only a change costs a repaint.
        if (prosent != m_fremdrift->value()) {
            m_fremdrift->setValue(prosent);
            m_fremdrift->repaint();
        }
    };
    // encodeName gives the path in the file system's encoding, the reverse of what fraPath() does
    // for the name of the output.
    const std::filesystem::path sti(QFile::encodeName(innfil).toStdString());
    const KalibratResultat res = Kalibrer(*m_tirbo, sti, varsel);
    if (res.ok) {
        settTekst(IDC_STATUS, QStringLiteral("Beregning ferdig."));
        return;
    }
    const QString grunn = QString::fromStdU16String(res.feil);
    settTekst(IDC_STATUS, QStringLiteral("Beregning feilet: ") + grunn);
    Feilmelding(grunn);
}
