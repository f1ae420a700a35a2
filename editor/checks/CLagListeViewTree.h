#pragma once
// The layer tree: the layers of the administration with, under each, its
// command file and its data files. Three modes: 0 the data-source pane
// (check marks that show what is drawn), 1 choosing (check boxes to pick
// files, e.g. to close them), 2 administration (layers only, dragged onto
// one another to reorder).
#include "CViewTree.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class CLagAdmin;
class cDatalag;

class CLagListeViewTree : public CViewTree {
public:
    explicit CLagListeViewTree(QWidget* forelder = nullptr);

    // Child kinds.
    enum Barnetype { kDatafil = 0, kKommandofil = 1, kTegnegruppe = 2, kTegneobjekt = 3 };

    void SettModus(int modus);
    int Modus() const { return modus_; }
    void SettOverlay(bool paa) { overlay_ = paa; }
    void SettAlleLag(bool paa) { alleLag_ = paa; }
    void SettKommandofil(bool paa) { kommandofil_ = paa; }
    void SettMerkDigFil(bool paa) { merkDigFil_ = paa; }

    // Refills the whole tree from the administration. In mode 1 the chosen
    // layer's files are checked (all of them, or only the named one; a name
    // ending in ".kom" in any case checks the command file).
    void FyllLagTre(CLagAdmin& admin, const cDatalag* valgt, const std::u16string* filnavn);
    // Adds one layer with its children; null when the layer is not listed.
    QTreeWidgetItem* LagTilListe(CLagAdmin& admin, cDatalag* lag, bool valgt, const std::u16string* filnavn);
    // Adds the layer of that name or display name, unchosen; false when
    // none has it.
    bool LagMedNavnTilListe(CLagAdmin& admin, std::u16string_view navn);
    // The administration the layers-only form adds from in a macro (the
    // fill sets it too).
    void SettLagAdmin(CLagAdmin* admin) { admin_ = admin; }
    // Appends an entry for the layer (its name), not chosen (mode 2).
    QTreeWidgetItem* LeggTilLag(cDatalag* lag);

    static cDatalag* LagFor(const QTreeWidgetItem* post);
    // The unique name (Id) of a layer item's layer: owners that let the
    // layers go between fills look the layer up by it.
    static std::u16string LagIdFor(const QTreeWidgetItem* post);
    // A child's kind (-1 for a layer item) and full name (the file's path).
    static int TypeFor(const QTreeWidgetItem* post);
    static std::u16string HentFullNavn(const QTreeWidgetItem* post);
    // The overlay of a layer item: 0 none, 1 nothing to draw, 2 icon flag,
    // 3 both.
    static int OverlayFor(const QTreeWidgetItem* post);

    cDatalag* HentValgtLag() const;
    // The full name of a selected child and its layer (a selected layer:
    // its layer and an empty name).
    std::u16string HentValgtFil(cDatalag** lag) const;
    QTreeWidgetItem* FinnLag(const cDatalag* lag, int* posisjon) const;
    int AntallLag() const { return topLevelItemCount(); }
    void SettSjekkForBarn(QTreeWidgetItem* post, bool sjekket);
    // No check in the layers-only form.
    void SettSjekk(QTreeWidgetItem* post, bool sjekket) override;
    bool HarSjekkbokser() const override { return modus_ == 1; }
    // Sets the active byte of a drawing group's (kind 2) or object's (kind
    // 3) item in the layer's rules; false for other items or when the rules
    // no longer have it.
    static bool SettAktiv(const QTreeWidgetItem* post, cDatalag& lag, bool aktiv);
    // The checked data files under the layer item (full names).
    std::vector<std::u16string> SjekkedeFiler(const QTreeWidgetItem* lagPost) const;

    // Whether a layer's item was left open, by the layer's unique name (Id).
    bool HentEkspandert(const std::u16string& navn, bool& ekspandert) const;
    void SettEkspandert(const std::u16string& navn, bool ekspandert);
    // The item made visible by the last fill (mode 1's chosen layer or file).
    QTreeWidgetItem* VistPost() const { return vist_; }
    // Mode 0: the check of the foreground layer's command-file item set
    // from whether that command file is switched on.
    void SjekkForgrunnKomfil(const cDatalag& forgrunn);

    // A drag ended on another entry (target) or below the last (null).
    std::function<void(QTreeWidgetItem* dratt, QTreeWidgetItem* maal)> VedSlipp;

protected:
    void dropEvent(QDropEvent* e) override;
    bool BareLag() const override { return modus_ == 2; }
    bool LeggTilLagMedNavn(std::u16string_view navn) override;

private:
    QTreeWidgetItem* settInnElement(QTreeWidgetItem* forelder, const std::u16string& kort,
                                    const std::u16string& full, int type, bool forst);

    int modus_ = 1;
    bool overlay_ = true;
    bool alleLag_ = true;
    bool kommandofil_ = true;
    bool merkDigFil_ = true;
    std::map<std::u16string, bool> ekspandert_;
    QTreeWidgetItem* vist_ = nullptr;
    CLagAdmin* admin_ = nullptr;
    bool fyller_ = false;
};
