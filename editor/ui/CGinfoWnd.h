#pragma once
// The group-information pane: a header line with the group's name line and
// the selections that pick it, over one of three views: the attribute list
// ("Egenskap"/"Verdi", GEOMETRI with the boundaries of a surface and their
// REF numbers in blue), the group's ZOZO text (read-only) and the WMS page.
#include <string>
#include <vector>

#include "CKovlaDockablePane.h"
#include "GinfoHistorikk.h"

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class CTreeListCtrl;
class CKovlaHtmlView;

class CGinfoWnd : public CKovlaDockablePane {
public:
    // The views, by their commands.
    static constexpr int kListe = 33479, kZozo = 33480, kGml = 33482, kWms = 33483;

    explicit CGinfoWnd(QWidget* forelder = nullptr);

    // Shows a group from its ZOZO lines (name line first).
    void VisGruppe(const std::vector<std::u16string>& linjer, const std::u16string& utvalg,
                   const std::u16string& boks = {});
    // "Ingen gruppe", history emptied.
    void Nullstill();
    void VelgVisning(int kommando);
    int Visning() const { return visning_; }

    CTreeListCtrl* Liste() const { return liste_; }
    QPlainTextEdit* Tekst() const { return tekst_; }
    QLabel* Hode() const { return hode_; }
    GinfoHistorikk& Historikk() { return historikk_; }

private:
    QLabel* hode_;
    QStackedWidget* sider_;
    CTreeListCtrl* liste_;
    QPlainTextEdit* tekst_;
    CKovlaHtmlView* wms_;
    int visning_ = kZozo;
    GinfoHistorikk historikk_;
};
