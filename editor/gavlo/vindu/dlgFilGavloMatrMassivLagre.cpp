/*
 * Runs the store dialog and writes the log of the transfer as it goes. The constructor writes the
 * log's heading and prepares the job, which the base class starts when the dialog shows.
 * AppMelding sends each progress code either to a table cell or to the log. The final code only
 * says that the worker has ended; whether the store succeeded is read from the abort and failure
 * flags when the dialog closes.
 */
#include <QtWidgets/QPushButton>

#include "KovlaUi.h"
#include "UT_Format.h"
#include "Uttrekksmappe.h"
#include "Versjon.h"
#include "dlgFilGavloMatrMassiv.h"

dlgFilGavloMatrMassivLagre::dlgFilGavloMatrMassivLagre(const MatrikkelKjoring& k, QWidget* parent)
    : cMatrMassivDialog(parent, QStringLiteral("Overfører data til Matrikkelen"), 489, 373,
                        QStringLiteral("Overføringsstatus:")),
      m_k(k)
{
    const std::u16string kommune = k.Oppgave();
    LagFelt(IDC_KOMMUNE, QStringLiteral("Kommune :"), 7, 7, 66, 200, kommune);
    m_ferdigKnapp = LagKnapp(QStringLiteral("Ferdig"), plat::qt::dialog::Ok, 330, 353, 70);
    m_ferdigKnapp->setDefault(true);
    m_avbryt = LagKnapp(QStringLiteral("Avbryt overføring"), plat::qt::dialog::Cancel, 406, 353, 76);
    m_ferdigKnapp->setEnabled(false);

    // The heading is written before the worker starts, so it stands ahead of the address lines
    // from AppMelding. The copied m_k still points to the caller's open file, which must stay open
    // as long as the dialog lives.
    std::FILE* logg = m_k.logg;
    Massiv_LoggLinje(logg, u"ZOZO-Skimra " + HentVersjonstekst());
    Massiv_LoggLinje(logg, u"Kommune: \"" + kommune + u"\"");
    Massiv_LoggLinje(logg, u"Uttrekk: \"" + m_k.mappe.filename().u16string() + u"\"");
    Massiv_LoggLinje(logg, u"URL til tjeneste: \"" + Matrikkel_TjenesteUrl(m_k.kilde) + u"\"");
    Massiv_LoggLinje(logg, u"Start: " + Gavlo_Tidstekst("%Y-%m-%d %H:%M:%S"));
    Massiv_LoggLinje(logg, u"");

    // The joined names are not needed here, so the return value is dropped. The shares fill the
    // width: 8/30 + 4/10 + 1/3 = 1.
    ByggStatusliste({{u"Uttrekk", 1, 8, 30, false},
                     {u"Leser ZOZO", kMassivZozo, 1, 10, true},
                     {u"Ny", kMassivNy, 1, 10, true},
                     {u"Endret", kMassivEndret, 1, 10, true},
                     {u"Slettet", kMassivSlettet, 1, 10, true},
                     {u"Melding", kMassivMelding, 1, 3, false}});
    // onOk reads both flags to choose its result, so values left from an earlier run must be
    // cleared before this one starts.
    Massiv_SettAvbrutt(false);
    Massiv_SettLagreFeilet(false);
    m_arbeid = [this] { MatrikkelLagreTrd(m_k); };
}

void dlgFilGavloMatrMassivLagre::AppMelding(intptr_t kode, uintptr_t verdi)
{
    // The value travels as an unsigned message parameter; going through intptr_t first restores
    // the sign of a negative one.
    const auto v = static_cast<long>(static_cast<intptr_t>(verdi));
    switch (kode) {
    case kMassivFerdig:
        m_avbryt->hide();
        m_ferdigKnapp->setEnabled(true);
        TraadSlutt();
        break;
    // Codes 87 to 89 report one address each and go to the log alone.
    case 87:
        Massiv_LoggLinje(m_k.logg, UT_Fmt(u" * Ny adresse, ID: %ld", v));
        break;
    case 88:
        Massiv_LoggLinje(m_k.logg, UT_Fmt(u" * Endret adresse, ID: %ld", v));
        break;
    case 89:
        Massiv_LoggLinje(m_k.logg, UT_Fmt(u" * Slettet adresse, ID: %ld", v));
        break;
    case 96:
        SettStatusCelle(u"AdresseObj", kMassivZozo, UT_Fmt(u"%d %%", static_cast<int>(v)));
        break;
    // These are running counts, not percentages. Subtracting 97 gives 0, 1 or 2, added to
    // kMassivNy to pick the column, so kMassivNy, kMassivEndret and kMassivSlettet must stay
    // consecutive and in that order.
    case 97:
    case 98:
    case 99:
        SettStatusCelle(u"AdresseObj", static_cast<int>(kMassivNy + (kode - 97)), UT_Fmt(u"%d", static_cast<int>(v)));
        break;
    // The totals form one block in the log: 197 writes the line above it and 199 the line below,
    // so the block reads properly only if the codes come in the order 197, 198, 199.
    case 197:
        Massiv_LoggLinje(m_k.logg, u" *");
        Massiv_LoggLinje(m_k.logg, UT_Fmt(u" * Antall nye adresser:      %ld", v));
        break;
    case 198:
        Massiv_LoggLinje(m_k.logg, UT_Fmt(u" * Antall endrede adresser:  %ld", v));
        break;
    case 199:
        Massiv_LoggLinje(m_k.logg, UT_Fmt(u" * Antall slettede adresser: %ld", v));
        Massiv_LoggLinje(m_k.logg, u" *");
        break;
    default:
        break;
    }
}

// Does nothing until kMassivFerdig has enabled the button. The condition covers both flags: an
// abort or a failed store gives kIkkeLagret, otherwise kFerdig.
void dlgFilGavloMatrMassivLagre::onOk()
{
    if (m_ferdigKnapp->isEnabled())
        endDialog(Massiv_Avbrutt() || Massiv_LagreFeilet() ? kIkkeLagret : kFerdig);
}

void dlgFilGavloMatrMassivLagre::onCancel()
{
    // Once the store has ended, Escape and the close box close the window
    // as "Ferdig" does: what was stored is not reported as not stored.
    if (m_ferdig) {
        onOk();
        return;
    }
    // Asks the worker to stop and leaves the window open; it can be closed once kMassivFerdig has
    // arrived.
    Massiv_SettAvbrutt(true);
    LeggTilMelding(u"Avbryter oppdatering.");
    m_avbryt->setEnabled(false);
}

// Only kFerdig, which is 1, counts as success. kIkkeLagret and the 0 from a thread that could not
// start both give false.
bool VisMatrMassivLagreDialog(const MatrikkelKjoring& k)
{
    return plat::qt::runModal([&] {
               QWidget* eier = qobject_cast<QWidget*>(
                   plat::qt::windowObject(static_cast<plat::qt::WindowId>(HentHovedvinduHandle())));
               dlgFilGavloMatrMassivLagre dlg(k, eier);
               return plat::qt::execDialog(dlg);
           }) == dlgFilGavloMatrMassivLagre::kFerdig;
}
