/*
 * Runs the fetch dialog from its setup to the number its caller gets. The constructor builds the
 * controls and the job, and the base class starts that job when the dialog shows. AppMelding turns
 * progress codes into cells, and a final code opens the ways out. Before that, cancelling only
 * asks the worker to stop and leaves the window open.
 */
#include <QtWidgets/QPushButton>

#include "GavloUttrekk.h"
#include "KovlaUi.h"
#include "MatrikkelUttrekk.h"
#include "UT_Format.h"
#include "dlgFilGavloMatrMassiv.h"

dlgFilGavloMatrMassivHent::dlgFilGavloMatrMassivHent(cGavloUttrekk& u, const MatrikkelKjoring& k,
                                                     std::u16string oppgave, std::u16string navn, QWidget* parent)
    : cMatrMassivDialog(parent, QStringLiteral("Henter data fra Matrikkelen"), 409, 299,
                        QStringLiteral("Uttrekkstatus:")),
      m_u(u), m_k(k)
{
    LagFelt(IDC_KOMMUNE, QStringLiteral("Kommune :"), 7, 7, 66, 200, oppgave);
    LagFelt(IDC_UTTREKKSNAVN, QStringLiteral("Uttrekksnavn :"), 7, 22, 66, 200, navn);
    m_aapne = LagKnapp(QStringLiteral("Åpne uttrekk"), plat::qt::dialog::Ok, 190, 279, 66);
    m_aapne->setDefault(true);
    m_avslutt = LagKnapp(QStringLiteral("Avslutt"), IDC_AVSLUTT, 262, 279, 66);
    m_avbryt = LagKnapp(QStringLiteral("Avbryt"), plat::qt::dialog::Cancel, 334, 279, 66);
    m_aapne->setEnabled(false);
    m_avslutt->setEnabled(false);
    // The joined dataset names are stored in the extract before the worker, which gets the same
    // extract, can start. The shares add up to the full width: 7/24 + 3/8 + 1/3 = 1.
    m_u.datasettliste = ByggStatusliste({{u"Uttrekk", 1, 7, 24, false},
                                         {u"Henter id'er", kMassivHenterIder, 1, 8, true},
                                         {u"Henter obj", kMassivHenterObj, 1, 8, true},
                                         {u"Lager ZOZO", kMassivZozo, 1, 8, true},
                                         {u"Melding", kMassivMelding, 1, 3, false}});
    // Cleared before the worker starts, so an abort from an earlier run does not stop this one.
    Massiv_SettAvbrutt(false);
    // Runs on the worker thread. m_k is the dialog's own copy, but m_u refers to the caller's
    // extract, which must outlive the dialog.
    m_arbeid = [this] { MatrikkelHentTrd(m_u, m_k); };
}

void dlgFilGavloMatrMassivHent::AppMelding(intptr_t kode, uintptr_t verdi)
{
    const std::u16string prosent = UT_Fmt(u"%d %%", static_cast<int>(verdi));
    switch (kode) {
    // Both final codes enable "Avslutt", hide "Avbryt" and join the worker. Only kMassivFerdig
    // enables "Åpne uttrekk" and sets the result to 2; when all datasets failed the result is 3
    // and there is nothing to open.
    case kMassivFerdig:
        m_u.resultat = 2;
        m_aapne->setEnabled(true);
        [[fallthrough]];
    case kMassivAlleFeilet:
        if (kode == kMassivAlleFeilet)
            m_u.resultat = 3;
        m_avslutt->setEnabled(true);
        m_avbryt->hide();
        TraadSlutt();
        break;
    // Codes 98 and 99 belong to the address row, 198 and 199 to the road row. Code 199 with the
    // value 45 writes "45 %" in the ZOZO column of "Veg".
    case 98:
    case 99:
        SettStatusCelle(u"AdresseObj", kode == 98 ? kMassivHenterObj : kMassivZozo, prosent);
        break;
    case 198:
    case 199:
        SettStatusCelle(u"Veg", kode == 198 ? kMassivHenterObj : kMassivZozo, prosent);
        break;
    default:
        break;
    }
}

// The command is ignored until kMassivFerdig has enabled the button, so it cannot end the dialog
// while the worker runs.
void dlgFilGavloMatrMassivHent::onOk()
{
    if (m_aapne->isEnabled())
        endDialog(1);
}

void dlgFilGavloMatrMassivHent::onCancel()
{
    // Escape and the close box too. Once the thread has ended they close
    // the window as "Avslutt" does: a finished extract is not marked
    // cancelled. Before, the dialog waits for the thread's end.
    if (m_ferdig) {
        onCommand(IDC_AVSLUTT, 0);
        return;
    }
    // This is only a request: the window stays until a final code has arrived and the user closes
    // it.
    Massiv_SettAvbrutt(true);
    LeggTilMelding(u"Avbryter uttrekk.");
    m_avbryt->setEnabled(false);
}

void dlgFilGavloMatrMassivHent::onCommand(int id, int notification)
{
    if (id == IDC_AVSLUTT) {
        // The abort flag is still set after an aborted run, so such a run ends with kAvbrutt even
        // though the worker finished in order.
        if (m_avslutt->isEnabled())
            endDialog(Massiv_Avbrutt() ? kAvbrutt : kAvsluttet);
        return;
    }
    cMatrMassivDialog::onCommand(id, notification);
}

int VisMatrMassivHentDialog(cGavloUttrekk& u, const MatrikkelKjoring& k, std::u16string_view oppgave,
                            std::u16string_view navn)
{
    // The owner is looked up inside the lambda, together with the dialog. If the handle belongs to
    // no widget, the cast gives null and the dialog has no parent.
    return plat::qt::runModal([&] {
        QWidget* eier =
            qobject_cast<QWidget*>(plat::qt::windowObject(static_cast<plat::qt::WindowId>(HentHovedvinduHandle())));
        dlgFilGavloMatrMassivHent dlg(u, k, std::u16string(oppgave), std::u16string(navn), eier);
        const int r = plat::qt::execDialog(dlg);
        // Maps 1 to 1 and 101 to 2; 100 after an abort and 0 after a failed thread start both
        // become 0.
        return r == 1 ? 1 : r == dlgFilGavloMatrMassivHent::kAvsluttet ? 2 : 0;
    });
}
