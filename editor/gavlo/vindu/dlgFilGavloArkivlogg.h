#pragma once
// Window 10351 "Arkivlogg": the archive logs of one extract, modeless. The
// archives of the task with a log file in the extract's folder on the left,
// the selected log's records on the right, the selected record's comment
// below; a double click moves the current group to the record's group.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QtWidgets/QWidget>

#include "ArkivloggLeser.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class dlgFilGavloArkivlogg : public QWidget {
public:
    enum : int { IDD = 10351, IDC_ARKIV = 13280, IDC_LISTE = 13279, IDC_KOMMENTAR = 12936, IDC_AVSLUTT = 12966 };
    // The list view's columns as they stand.
    enum class Modus { Ingen, Feil, Logg };

    // Moves the current group to the serial number in the data file; false
    // (nothing done) when the file is not open in the editor.
    using GaaTil = std::function<bool(const std::filesystem::path& datafil, int32_t serienummer)>;

    // The logs of the folder (absolute) that belong to the archives.
    dlgFilGavloArkivlogg(const std::filesystem::path& mappe, const std::vector<std::u16string>& arkiver, GaaTil gaaTil,
                         QWidget* hovedvindu);
    ~dlgFilGavloArkivlogg() override;

    QListWidget* Arkivliste() const { return m_arkiv; }
    QTreeWidget* Liste() const { return m_liste; }
    QPlainTextEdit* Kommentar() const { return m_kommentar; }
    Modus Kolonnemodus() const { return m_modus; }

    // The records of the archive list's entry.
    void VisArkiv(int rad);
    // The "Kommentar:" box from the selected record.
    void OppdaterMerknad();
    // What a double click on the record does.
    void GaaTilRad(int rad);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void SettModus(Modus m);

    std::vector<ArkivloggFil> m_filer;
    std::vector<std::u16string> m_kommentarer;
    GaaTil m_gaaTil;
    QWidget* m_hovedvindu = nullptr;
    QListWidget* m_arkiv = nullptr;
    QTreeWidget* m_liste = nullptr;
    QPlainTextEdit* m_kommentar = nullptr;
    QPushButton* m_avslutt = nullptr;
    Modus m_modus = Modus::Ingen;
    int m_avsluttY = 0;
};

// The one open archive-log window (null when none).
dlgFilGavloArkivlogg* Gavlo_ArkivloggVindu();
// Closes the open archive-log window, if any.
void LukkArkivloggDialog();
// Opens the window for the folder (closing an open one first).
dlgFilGavloArkivlogg* VisArkivloggVindu(const std::filesystem::path& mappe, const std::vector<std::u16string>& arkiver,
                                        dlgFilGavloArkivlogg::GaaTil gaaTil, QWidget* hovedvindu);
// The archive log of the extract folder (absolute): the extract's task is
// read for its archives and the window opened; an error box when the task
// cannot be read.
bool VisArkivlogg(const std::filesystem::path& mappe, dlgFilGavloArkivlogg::GaaTil gaaTil, QWidget* hovedvindu);
