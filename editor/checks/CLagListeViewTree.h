#pragma once
// The layer tree. Only its administration mode (2) is built here: a flat
// list with one entry per layer (the layer as the entry's data), no check
// boxes, no files under the layers, and top-level entries dragged onto one
// another to reorder.
#include <QtWidgets/QTreeWidget>

#include <functional>

class cDatalag;

class CLagListeViewTree : public QTreeWidget {
public:
    explicit CLagListeViewTree(QWidget* forelder = nullptr);

    // Mode 2: administration (the only mode here).
    void SettModus(int modus);
    int Modus() const { return modus_; }
    // Appends an entry for the layer (its name), not chosen.
    QTreeWidgetItem* LeggTilLag(cDatalag* lag);
    static cDatalag* LagFor(const QTreeWidgetItem* post);
    // A drag ended on another entry (target) or below the last (null).
    std::function<void(QTreeWidgetItem* dratt, QTreeWidgetItem* maal)> VedSlipp;

protected:
    void dropEvent(QDropEvent* e) override;

private:
    int modus_ = 2;
};
