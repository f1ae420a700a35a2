#pragma once
// The list of the indexing and GML-schema dialogs: rows with colours, cell
// tooltips, row data, a progress bar in a cell, and cells edited in place
// by a combo box, an edit field or a check box. Macros know it by its class
// name; the dynamic form (rows the user adds) records its rows' texts and
// plays them back as new rows.
#include <QtWidgets/QTableWidget>

#include <optional>
#include <string>
#include <vector>

#include "cKovlaDialog.h"

class CXListCtrlRunTime : public QTableWidget, public iMakroKontroll {
public:
    explicit CXListCtrlRunTime(QWidget* forelder = nullptr, bool dynamisk = false);
    ~CXListCtrlRunTime() override;

    std::u16string MakroKlasse() const override;
    bool SettMakroVerdi(std::u16string_view verdi) override;
    // The lines a macro records (trimmed column-0 texts; the dynamic form only).
    std::vector<std::u16string> MakroRader() const;

    void SettKolonner(const std::vector<std::u16string>& overskrifter);
    // Colours 0xBBGGRR; returns the row.
    int InsertItem(int rad, const std::u16string& tekst, std::optional<uint32_t> tekstfarge = std::nullopt,
                   std::optional<uint32_t> bakgrunn = std::nullopt);
    bool SetItemText(int rad, int kolonne, const std::u16string& tekst);
    std::u16string GetItemText(int rad, int kolonne) const;
    bool SetItemToolTipText(int rad, int kolonne, const std::u16string& tekst);
    bool SetItemData(int rad, int64_t data);
    int64_t GetItemData(int rad) const;
    bool SetCheckbox(int rad, int kolonne, bool merket);
    int GetCheckbox(int rad, int kolonne) const; // -1: no check box
    // A combo box in the cell; the entries are copied whole.
    bool SetComboBox(int rad, int kolonne, const std::vector<std::u16string>& valg);
    bool SetEdit(int rad, int kolonne);
    // Progress bar in a cell; the format as QProgressBar's ("%p%").
    bool CreateProgress(int rad, int kolonne, const std::u16string& format = u"%p%");
    bool UpdateProgress(int rad, int kolonne, int prosent);
    bool DeleteProgress(int rad, int kolonne);
    void DeleteAllItems();

private:
    QTableWidgetItem* celle(int rad, int kolonne);
    bool dynamisk_;
};
