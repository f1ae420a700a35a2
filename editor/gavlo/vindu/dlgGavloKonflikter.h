#pragma once
// Dialog 10280 "Gavlo - konflikter": the lines of a conflict set or of a
// message list in a list box, with OK (and Esc) to close it. One template
// serves both modes; the lines come from the core (Gavlo_KonfliktDialogLinjer,
// Gavlo_MeldingDialogLinjer).
#include <string>
#include <vector>

#include "Dialog.h"

class QListWidget;

class dlgGavloKonflikter : public plat::qt::Dialog {
public:
    enum : int { IDD = 10280, IDC_LISTE = 1574 };

    explicit dlgGavloKonflikter(const std::vector<std::u16string>& linjer, QWidget* parent = nullptr);
    ~dlgGavloKonflikter() override;

    QListWidget* Liste() const { return m_liste; }

private:
    QListWidget* m_liste = nullptr;
};

// Makes the core show its conflict dialog: modal, owned by the main frame,
// asked for on the UI thread from any thread.
void InstallerGavloKonfliktVisning();
