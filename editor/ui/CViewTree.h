#pragma once
// A tree whose top-level items stand for layers: the base of the layer tree
// and the tree of the close dialog. A layer item holds its layer's name and
// the name it shows; its children are the layer's files and command file by
// their text. Its macro lines name the layers: with check boxes, a layer
// ticked whole (with every child) as its name, else each ticked child as
// "layer\child"; without check boxes every layer by its name. Played back,
// the layers-only form adds the named layer; with check boxes the layer
// (by name or shown name, capitals ignored) or its child is ticked.
#include <QtWidgets/QTreeWidget>

#include <string>
#include <string_view>
#include <vector>

#include "cKovlaDialog.h"

class CViewTree : public QTreeWidget, public iMakroKontroll {
public:
    explicit CViewTree(QWidget* forelder = nullptr);

    // The item stands for the layer of these names.
    static void MerkLag(QTreeWidgetItem* post, std::u16string_view navn, std::u16string_view visningsnavn);
    // The name of the item's layer; empty for an item that is no layer.
    static std::u16string LagNavnFor(const QTreeWidgetItem* post);
    static std::u16string LagVisningsnavnFor(const QTreeWidgetItem* post);

    virtual void SettSjekk(QTreeWidgetItem* post, bool sjekket);
    virtual bool ErSjekket(const QTreeWidgetItem* post) const;
    // Real check boxes (the choosing form), rather than marks or none.
    virtual bool HarSjekkbokser() const { return true; }

    std::u16string MakroKlasse() const override { return u"CLagListeViewTree"; }
    std::vector<std::u16string> MakroLinjeverdier() const;
    // False when no layer or child has the name (told, playback goes on).
    bool SettMakroVerdi(std::u16string_view verdi) override;

protected:
    // The layers-only form: playback adds the layer of the name; false when
    // there is none.
    virtual bool BareLag() const { return false; }
    virtual bool LeggTilLagMedNavn(std::u16string_view /*navn*/) { return false; }
};
