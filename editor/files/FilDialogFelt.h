#pragma once
// Pieces the file dialogs share: the work-folder box and the ". . ." chooser
// of a file field.
#include <QtCore/QString>

#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

QString FilDialogTekst(std::u16string_view s);
// The group "Arbeidskatalog:" holding a label with the folder.
QGroupBox* LagArbeidskatalogBoks(QWidget* eier, std::u16string_view katalog, QLabel** etikett);
// The open-file chooser from the field's name, starting in the work folder;
// OK puts the chosen path into the field. False when cancelled.
bool VelgFilTilFelt(QWidget* eier, QLineEdit* felt, const QString& tittel, const QString& filter,
                    std::u16string_view katalog);

#include "cKovlaDialog.h"

class QGridLayout;

// A dialog around one file field: the work-folder box, the field's label,
// the field with its ". . ." chooser, room for more controls, OK and
// Avbryt.
class cFilFeltDialog : public cKovlaDialog {
public:
    QLineEdit* Filfelt() const { return felt_; }

protected:
    struct Felt {
        int katalogId;
        int feltId;
        int velgId;
        QString etikett;
        QString velgTittel;
        QString filter;
    };
    cFilFeltDialog(QWidget* forelder, const QString& tittel, std::u16string arbeidskatalog, Felt felt);
    // Adds a control below the field.
    void LeggTil(QWidget* kontroll);
    void onCommand(int id, int varsel) override;
    // The field's text, checked and completed as a file of the kind with the
    // extension; false keeps the dialog open.
    bool SjekkFilfelt(std::u16string& sti, std::u16string_view endelse);

    std::u16string arbeid_;

private:
    Felt feltOppsett_;
    QLineEdit* felt_;
    QGridLayout* lay_;
    int rad_ = 0;
};
