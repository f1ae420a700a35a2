#pragma once
// The text-editor dialog: one multi-line field that shows or edits a text,
// with buttons to read it from a file, write it to one and change the font
// (the document settings' font, kept for every editor dialog). A base for
// the text-file, about and list dialogs; read-only it shows the text, the
// font button and "Lukk". And the small dialog that asks for the name of a
// text file to read or write.
#include <string>
#include <string_view>

#include "cKovlaDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class dlgEditorFilnavn : public cKovlaDialog {
public:
    // lese: read mode (else write); the name is taken from and given back to
    // filnavn; mappeTekst empty gives "Arbeidskatalog:".
    dlgEditorFilnavn(bool lese, std::u16string mappeTekst, std::u16string filtype, std::u16string* filnavn,
                     QWidget* forelder);
    bool Overskriv() const;
    QLineEdit* Felt() const { return felt_; }

protected:
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    bool lese_;
    std::u16string filtype_;
    std::u16string endelse_;
    std::u16string* filnavn_;
    QLineEdit* felt_;
    QCheckBox* overskriv_;
};

class dlgKovlaEditor : public cKovlaDialog {
public:
    explicit dlgKovlaEditor(bool redigerbar = false, QWidget* forelder = nullptr);

    // Reads the file (lines without trailing blanks, each ending in CR LF),
    // each line in UTF-8 when it is, else in the 8-bit set; false, with a box
    // when vis, when it cannot be read.
    bool LesFil(std::u16string_view sti, bool visFeil);
    // Writes the text in the set of the file read last (UTF-8, with its
    // byte-order mark when it had one; or the 8-bit set while every
    // character has a place there), else in UTF-8: replaced whole (through a
    // temporary file) or appended to a file that exists. false, with a box,
    // when it cannot.
    bool SkrivFil(std::u16string_view sti, bool spor, bool erstatt);

    void SettTekst(std::u16string_view tekst);
    std::u16string Tekst() const;
    bool Endret() const { return endret_; }
    QPlainTextEdit* Felt() const { return felt_; }
    QPushButton* Knapp(int id) const;

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;
    // The text-file name the read and write buttons start from.
    static std::u16string& sisteTekstfil();

    QPlainTextEdit* felt_;
    bool redigerbar_;
    bool endret_ = false;

private:
    // The byte-order mark only begins a new file, never an appended text.
    std::string TilFilensTegnsett(std::u16string_view tekst, bool nyFil) const;
    bool attebit_ = false;  // the file read held a line that is no UTF-8
    bool bom_ = false;      // it began with the UTF-8 byte-order mark
};
