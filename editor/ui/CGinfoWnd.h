#pragma once
// The group-information pane: the current group under a header line with
// its name line and the selections that pick it, in one of four views: the
// attribute list ("Egenskap"/"Verdi", GEOMETRI with the boundaries of a
// surface and their REF numbers in blue), the group's ZOZO text
// (read-only), the GML view and the WMS page. It remembers the last 100
// groups with their view windows for stepping back and forth, zooms to the
// group, and follows REF values and web links of the list. The pane only
// shows: nothing in it changes the group.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "CKovlaDockablePane.h"
#include "GinfoHistorikk.h"
#include "LC_Typer.h"
#include "TreeListCore.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class CKovlaToolBar;
class CKovlaHtmlView;
class CTirbo;
class CTreeListCtrl;
class GinfoGml;
struct GinfoWmsInfo;

// What the pane needs of the rest of the program: the current group, the
// layers, the map view and the long-job worker. Every call has a quiet
// default so that tests need only what they look at.
class CGinfoVert {
public:
    virtual ~CGinfoVert();
    // The current group read again; false when there is none.
    virtual bool LesAktGruppe(CTirbo*& /*base*/, LC_BGR& /*bgr*/, int32_t& /*pnr*/) { return false; }
    // Makes the group current (null: no group); false when it failed.
    virtual bool SettAktGruppe(CTirbo* /*base*/, const LC_BGR* /*bgr*/, int32_t /*pnr*/) { return false; }
    // A data file of that name is open in the foreground base.
    virtual bool FilErAapen(std::u16string_view /*filnavn*/) { return true; }
    // The kind of the base's layer (5: a WMS map-image layer) and its name.
    virtual int LagType(CTirbo* /*base*/, std::u16string& /*lagnavn*/) { return 0; }
    // A selection is active and the group belongs to it.
    virtual bool IUtvalg(CTirbo& /*base*/, const LC_BGR& /*bgr*/) { return false; }
    // The names of the selections that pick the current group.
    virtual std::u16string UtvalgTekst() { return {}; }
    // The group-field setting ("BOKS" adds the box line).
    virtual std::u16string Gruppefelt() { return {}; }
    // The current group lies in the map window.
    virtual bool ErISkjermvindu() { return false; }
    // The map window (min north, min east, max north, max east); false
    // without a view.
    virtual bool HentVindu(std::array<double, 4>& /*vindu*/) { return false; }
    // Fits the window into the map view and draws the map.
    virtual void SettVindu(const std::array<double, 4>& /*vindu*/) {}
    // The current group's read-out, and its mark in the map.
    virtual void OppdaterAkt() {}
    virtual void VisInfo(bool /*merk*/) {}
    virtual void Blink(int16_t /*tid*/, uint32_t /*farge*/) {}
    virtual void Marker() {}
    // The zoom of "Zoom til gruppe" (the zoom settings apply).
    virtual void Zoom() {}
    // The map window drawn again from the layers (highlights go).
    virtual void OppdaterKart() {}
    // The active pointer tool ends.
    virtual void NullstillPekeverktoy() {}
    // Runs a job of the pane on the long-job worker; here at once.
    virtual void StartJobb(std::u16string_view /*navn*/, std::function<void()> kropp) { kropp(); }
    // A refresh of the pane asked for (the "VisAllGinfo" job); here at once.
    virtual void BeOmOppdatering(std::function<void()> oppdater) { oppdater(); }
    // The WMS view's service part for a picture of the base's layer.
    virtual void WmsInfo(CTirbo* /*base*/, GinfoWmsInfo& /*info*/) {}
    // The pane shows another view (kZozo, kListe, kGml or kWms).
    virtual void VisningByttet(int /*visning*/) {}
    // The point (east, north) the user pointed at in the current group
    // (kept with the current group); false when it was not pointed at.
    virtual bool WmsPunkt(double& /*ost*/, double& /*nord*/) { return false; }
    // Asks the base's layer's service what lies at the point; svar runs
    // later on the UI thread with the answer as plain text (ok) or the
    // reason there is none. Here nothing is asked.
    virtual void WmsObjektinfo(CTirbo* /*base*/, double /*ost*/, double /*nord*/,
                               std::function<void(std::u16string tekst, bool ok)> /*svar*/)
    {
    }
    // The menu of a REF value: 1 "Blink", 2 "Aktivér", 0 nothing.
    virtual int RefMeny(const QPoint& globalt);
};

// Applies a history entry (any thread that may read the base).
void ginfoBrukSteg(CGinfoVert& v, const GinfoHistorikkPost& p);

class CGinfoWnd : public CKovlaDockablePane {
public:
    // Commands of the tool bar and of the "Visning" menu.
    static constexpr int kForrige = 33475, kNeste = 33476, kZoom = 33477, kPakkUt = 33478, kVelgVisning = 33479;
    static constexpr int kZozo = 33480, kListe = 33481, kGml = 33482, kWms = 33483;
    // The pane's messages.
    static constexpr uint32_t kOppdater = 1073, kZoomMelding = 1093, kTilbakeMelding = 1094, kFremMelding = 1095;
    // The shown view, asked from another thread (answers the view's command).
    static constexpr uint32_t kHentVisning = 1096;

    explicit CGinfoWnd(QWidget* forelder = nullptr);
    ~CGinfoWnd() override;

    // The host (not owned; null: the quiet defaults).
    void SettVert(CGinfoVert* vert);

    // Message 1073: the current group read again and shown.
    void Oppdater();
    // "Ingen gruppe", history emptied, back to the ZOZO view.
    void Nullstill();
    // A tool-bar or menu command (33475-33483); false for another.
    bool Kommando(int kommando);
    bool KommandoAktiv(int kommando) const;
    bool KommandoMerket(int kommando) const;
    int HentVisning() const { return visning_; }
    int Visning() const { return visning_; }
    // The REF jobs of the list: go to, blink, make current.
    bool GaaTilReferertGruppe(int32_t snr);
    // A click on the list's value column (the links), a double click and a
    // right click (the REF values) as the list reports them.
    void ListeKlikk();
    void ListeDobbeltklikk(kovla::ui::TlItem item, int kolonne);
    void ListeHoyreklikk(kovla::ui::TlItem item, int kolonne, const QPoint& globalt);

    CTreeListCtrl* Liste() const { return liste_; }
    QPlainTextEdit* Tekst() const { return tekst_; }
    QLabel* Hode() const { return hode_; }
    CKovlaToolBar* Verktoylinje() const { return bar_; }
    QToolButton* Visningsknapp() const { return visningsknapp_; }
    QMenu* Visningsmeny() const { return visningsmeny_; }
    GinfoHistorikk& Historikk() { return historikk_; }
    bool Pakket() const { return pakketUt_; }
    bool Lenkepeker() const { return lenkepeker_; }

    void PanelVist() override;
    void PanelSkjult() override;
    void TilpassLayout() override;

protected:
    intptr_t PanelMelding(uint32_t m, uintptr_t w, intptr_t l) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    CGinfoVert& vert() const;
    void husk(bool sammeGruppe);
    void rydd();
    void visGruppe();
    void oppdaterOverskrift();
    void oppdaterListe();
    void egenskapTilListe(const class CEgenskap* e, intptr_t forelder);
    void fyllZozoTekst();
    void fyllGmlTekst();
    void fyllWms();
    void byttBarn(int ny);
    intptr_t steg(bool tilbake, GinfoHistorikkPost* ut);
    void startRefJobb(int hva, int32_t snr);
    void oppdaterKnapper();
    intptr_t varsel(kovla::ui::TlNotify& nm);

    QLabel* hode_;
    QStackedWidget* sider_;
    CTreeListCtrl* liste_;
    QPlainTextEdit* tekst_;
    CKovlaHtmlView* wms_;
    CKovlaToolBar* bar_;
    QMenu* visningsmeny_;
    QToolButton* visningsknapp_ = nullptr;
    CGinfoVert* vert_ = nullptr;
    std::unique_ptr<GinfoGml> gml_;

    int visning_ = kZozo;
    int foretrukket_ = kZozo;
    bool vist_ = false;
    bool pakketUt_ = false;
    bool geometriApen_ = true;
    bool bytter_ = false, zoomer_ = false, navigerer_ = false;
    bool lenkepeker_ = false;
    std::u16string sistFil_;
    int64_t sistGruppe_ = -1;
    // The current group as the last refresh fetched it.
    CTirbo* base_ = nullptr;
    LC_BGR bgr_;
    int32_t pnr_ = 0;
    bool harGruppe_ = false;
    std::u16string lagnavn_;
    GinfoHistorikk historikk_;
    // The WMS question asked last: a newer question makes an older answer
    // stale; the same group and point show the kept answer, or wait for the
    // one asked already.
    uint64_t wmsSporsmaal_ = 0;
    struct WmsSvar {
        CTirbo* base = nullptr;
        LC_BGR bgr;
        double ost = 0, nord = 0;
        std::u16string tekst;
        bool ok = false;
        bool har = false;
        bool gjelder(CTirbo* b, const LC_BGR& g, double o, double n) const
        {
            return har && base == b && bgr == g && ost == o && nord == n;
        }
    } wmsSvar_, wmsVenter_;
};
