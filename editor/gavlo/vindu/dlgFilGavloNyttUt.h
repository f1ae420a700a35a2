#pragma once
// Dialog 20257 "Nytt uttrekk": the new extract's name, file prefix and ZOZO
// unit, the source in the installation tree and the task (or municipality)
// in the second tree. OK leaves the choices in HentNyttUttrekk(); the caller
// then queues the new-extract job. Whatever happens, the model server is
// logged off when the dialog goes away.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Dialog.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The cadastre service's log-on for a re-addressing node (the dialog and
// the node text); true when logged on. Without one the log-on is refused.
using GavloMatrikkelInnlogging = std::function<bool(QWidget*, std::u16string_view)>;
void SettGavloMatrikkelInnlogging(GavloMatrikkelInnlogging innlogging);

class dlgFilGavloNyttUt : public plat::qt::Dialog {
public:
    enum : int {
        IDD = 20257,
        IDC_NAVN = 11223,
        IDC_PREFIKS = 11224,
        IDC_ENHET = 11225,
        IDC_INSTALLASJON = 13198,
        IDC_OPPGAVETEKST = 1595,
        IDC_OPPGAVE = 13199
    };
    // Kinds of the installation tree's nodes.
    enum : int { kNodeRot = 1, kNodePortal = 2, kNodeWfs = 3, kNodeProduksjon = 4, kNodeTest = 5,
                 kNodeOmadressering = 7, kNodeFil = 8 };

    // A portal for the "Zirk" node: its short name and whole server name;
    // or (kind 8) a server-list file that gave no portal, by its full path.
    struct Portal {
        std::u16string kortnavn, servernavn;
        int art = kNodePortal;
    };
    using Portalkilde = std::function<std::vector<Portal>()>;

    dlgFilGavloNyttUt(std::u16string_view tittel, std::u16string_view basisnavn, std::filesystem::path rot,
                      Portalkilde portaler = {}, QWidget* parent = nullptr);
    ~dlgFilGavloNyttUt() override;

    QLineEdit* Navn() const { return m_navn; }
    QLineEdit* Prefiks() const { return m_prefiks; }
    QLineEdit* Enhet() const { return m_enhet; }
    QTreeWidget* Installasjon() const { return m_install; }
    QTreeWidget* Oppgaver() const { return m_oppgaver; }
    QTreeWidgetItem* Node(std::u16string_view nodetekst) const;

protected:
    void onOk() override;
    void onCancel() override;

private:
    void InstallasjonValgt();
    void OppgaveValgt();
    void FyllZirk();
    void DialogGavloNytt();

    std::filesystem::path m_rot;
    Portalkilde m_portalkilde;
    QLineEdit* m_navn = nullptr;
    QLineEdit* m_prefiks = nullptr;
    QLineEdit* m_enhet = nullptr;
    QLabel* m_oppgavetekst = nullptr;
    QTreeWidget* m_install = nullptr;
    QTreeWidget* m_oppgaver = nullptr;
    QTreeWidgetItem* m_zirk = nullptr;
    bool m_zirkFylt = false;
    bool m_demp = false;
    int m_oppgavetype = 0;  // 1 composed, 2 single, 3 county, 4 municipality
};
