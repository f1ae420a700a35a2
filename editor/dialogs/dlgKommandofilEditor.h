#pragma once
// "Redigere kommandofil": browses the draw rules and selections of a loaded
// layer's command file in a tree (priorities, rules or legend) and edits the
// selected one on a page beside it. Pages change the loaded records; OK
// writes the changed ones into the file. Every layer's records are copied
// before they are first shown, so that Cancel, or "no" to saving, puts them
// back as they were.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LC_Typer.h"
#include "TStackedDialog.h"
#include "Tegneregel.h"

class CLagAdmin;
class CTirbo;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class cDatalag;
class cTegneregler;
struct LC_UTVALG;
struct LC_UTVALG_BLOKK;

// The current group as the editor starts with it.
struct KE_AktGruppe {
    CTirbo* base = nullptr;
    LC_BGR bgr{};
    int32_t pnr = 0;
};

// Tree item kinds (besides the rule kinds 0-4 and 7).
enum : int {
    KE_ROT = -1,
    KE_GRUPPEUTVALG = -2,
    KE_PUNKTUTVALG = -3,
    KE_UTVALGSREGLER = -4,
    KE_OVERSKRIFT = -6,
    KE_TEGNFORKLARING = -7,
};

class dlgKommandofilEditor : public TStackedDialog {
public:
    // omfang 0 "Aktuell gruppe", 1 "Hele komfila"; modus 0 priorities, 1
    // rules, 2 legend. They are given back by Omfang() and Visningsmodus().
    dlgKommandofilEditor(CLagAdmin& admin, const KE_AktGruppe* akt, int omfang, int modus, QWidget* forelder);
    ~dlgKommandofilEditor() override;

    // The edited layer and what the pages edit of it (none without a layer).
    cDatalag* HentLag() const { return lag_.get(); }
    cTegneregler* Regler() const;
    LC_UTVALG_BLOKK* Blokk() const;
    CTirbo* Base() const;
    // Held while a page writes a record: the layer does not draw meanwhile.
    std::unique_lock<std::mutex> Skrivelaas();

    int Omfang() const { return omfang_; }
    int Visningsmodus() const { return modus_; }
    bool KomfilEndret() const;

    QTreeWidget* Tre() const { return tre_; }
    QComboBox* Filliste() const { return filer_; }
    QRadioButton* Radio(int id) const;
    // Selects the tree item; false when the page shown refused to be left.
    bool Velg(QTreeWidgetItem* post);
    // The page shown (none: the blank page).
    TStackedPage* VistSide() const;

    // The questions the editor asks (yes/no, and save/discard/cancel as
    // 1, 0, -1); the defaults ask the user.
    std::function<bool(std::u16string_view)> SporJaNei;
    std::function<int(std::u16string_view)> SporLagre;
    std::function<void(std::u16string_view)> VisFeil;

protected:
    void OnInitDialog() override;
    TStackedPage* LagSide(int32_t sideId) override;
    void SideEndret(int32_t sideId, bool vist, SideInfo* side) override;
    void onOk() override;
    void onCancel() override;

private:
    struct Kopi;
    void byggTre();
    void visRegler();
    void visPrioriteter();
    void visTegnforklaring();
    void settInnUtvalg(QTreeWidgetItem* rot, LC_UTVALG* u, int art);
    void fyllKommandofilListe();
    void velgLag(const std::shared_ptr<cDatalag>& lag);
    void taKopi();
    void gjenopprett(cDatalag* lag);
    void lagSider();
    bool forlatSide();
    void visBlank();
    void byttFil(int indeks);
    void omfangEndret(int omfang);
    void modusEndret(int modus);
    bool lagre(cDatalag* lag);
    bool lagEndret(cDatalag* lag) const;
    bool avslutt(bool ok);
    void oppdaterKontroller();

    CLagAdmin& admin_;
    KE_AktGruppe akt_;
    bool harAkt_ = false;
    std::shared_ptr<cDatalag> aktLag_;
    std::shared_ptr<cDatalag> lag_;
    int omfang_ = 0;
    int modus_ = 1;
    bool visAlle_ = true;
    bool aktGruppeHarUtvalg_ = false;
    bool onsketAktGruppe_ = false;
    bool nyTegnforklaring_ = false;
    QTreeWidgetItem* forrige_ = nullptr;
    std::map<cDatalag*, std::unique_ptr<Kopi>> kopier_;
    std::vector<std::shared_ptr<cDatalag>> lagListe_;

    QComboBox* filer_ = nullptr;
    QTreeWidget* tre_ = nullptr;
    QGroupBox* omfangBoks_ = nullptr;
    QButtonGroup* omfangValg_ = nullptr;
    QButtonGroup* modusValg_ = nullptr;
    bool bygger_ = false;
};
