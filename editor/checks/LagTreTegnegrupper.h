#pragma once
// The drawing groups of a layer's command file as items of a layer tree:
// under the command-file item each group of the rules' selection block
// (sorted by name, checked as the group is active), and under each group
// the drawing objects that belong to it (the group selections, then the
// point selections, each list sorted by name; checked as the group). The
// data-source pane and the layer tree's mode 0 fill them the same way.
#include <QtWidgets/QTreeWidgetItem>

#include <string>

class cDatalag;

inline constexpr int kLagTreTegnegruppe = 2;
inline constexpr int kLagTreTegneobjekt = 3;

// Item data beside the kind (in typeRolle): the name, and for an object
// which list it is in (0 group selections, 1 point selections). Items hold
// names rather than pointers: the rules may be swapped while the tree shows.
inline constexpr int kLagTreNavnRolle = Qt::UserRole + 20;
inline constexpr int kLagTreListeRolle = Qt::UserRole + 21;

// Adds the groups and their objects under komfilPost; the number of groups.
// Every item gets a check box; kind in typeRolle.
int LeggTilTegnegrupper(QTreeWidgetItem* komfilPost, const cDatalag& lag, int typeRolle);

// Copies the item's check into the active byte of its group (kind 2) or
// object (kind 3) in the layer's rules; false when the item is neither or
// the rules no longer have it.
bool SettTegnegruppeAktiv(const QTreeWidgetItem* post, cDatalag& lag, int typeRolle, bool aktiv);
