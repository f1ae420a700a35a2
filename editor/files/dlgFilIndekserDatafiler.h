#pragma once
// "Indekserer datafiler": one row per file that is indexed on a thread, with
// its state and a progress bar, while the coordinator runs; the dialog
// closes by itself when the coordinator is done. "Avbryt" aborts the long
// job: files not started are dropped, those already opened still reach
// their layers.
#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "FilIndeksering.h"
#include "Window.h"

class QTableWidget;
class QPushButton;

// The window messages of the dialog (wParam: the row; lParam: the percent).
enum : uint32_t {
    IDX_MSG_FERDIG = plat::qt::msg::App + 100,
    IDX_MSG_STARTET = plat::qt::msg::App + 101,
    IDX_MSG_FREMDRIFT = plat::qt::msg::App + 102,
    IDX_MSG_RAD_FERDIG = plat::qt::msg::App + 103,
};

class dlgFilIndekserDatafiler : public QDialog {
public:
    // avbryt runs on "Avbryt" (and Esc); the long job is aborted too.
    dlgFilIndekserDatafiler(const std::vector<cIndekseringsRad>& rader, QWidget* forelder,
                            std::function<void()> avbryt = {});
    ~dlgFilIndekserDatafiler() override;

    plat::qt::WindowId Vindu() const { return vindu_; }
    QTableWidget* Liste() const { return liste_; }
    QPushButton* Avbryt() const { return avbryt_; }
    // The row's state text ("", "Startet", "Ferdig") and its progress (-1:
    // no bar).
    QString Status(int32_t rad) const;
    int32_t Fremdrift(int32_t rad) const;

private:
    intptr_t melding(uint32_t m, uintptr_t w, intptr_t l);
    void reject() override;

    QTableWidget* liste_;
    QPushButton* avbryt_;
    plat::qt::WindowId vindu_{};
    std::function<void()> avbrytFunk_;
    bool ferdig_ = false;
};

// Posts the rows' progress to the dialog's window; any thread.
class cIndekseringsPoster final : public cIndekseringsMottaker {
public:
    explicit cIndekseringsPoster(plat::qt::WindowId vindu) : vindu_(vindu) {}
    void RadStartet(int32_t rad) override;
    void RadFremdrift(int32_t rad, int32_t prosent) override;
    void RadFerdig(int32_t rad) override;

private:
    plat::qt::WindowId vindu_;
};

// Opens the files of the list into their layers: those whose index is
// current at once, the others on indexing threads while the dialog shows
// their progress (modal, from a long job). An empty list does nothing.
// Without a user interface the threads run without the dialog.
void IndekserDatafiler(const cDatafilListe& liste, bool nyIndeks);
