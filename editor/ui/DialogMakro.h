#pragma once
// Dialog values in macros: the recording of a confirmed dialog's registered
// controls as parameter lines, and their playback when a macro opens the
// dialog. A control's macro class comes from its Qt class by an exact table
// (QLineEdit "CEdit", QComboBox "CComboBox" ...) or from the control itself
// (iMakroKontroll); other classes are neither recorded nor played.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cKovlaDialog;
class QWidget;

// Notification codes the playback sends as the user's change would.
inline constexpr int kVarselEditEndret = 0x300;
inline constexpr int kVarselKlikket = 0;
inline constexpr int kVarselValgEndret = 1;

// The macro class of a control ("" when it has none).
std::u16string MakroKlassenavn(const QWidget* kontroll);
// Marks the first radio button of a group (the buttons after it up to the
// next mark form the group).
void MerkRadiogruppe(QWidget* forsteKnapp);
// A QTreeWidget is a list ("CListCtrl") or a tree ("CTreeCtrl", default).
void SettTreRolle(QWidget* tre, bool liste);

// Records the dialog's registered controls (OK and the close command while
// recording).
void KontrollverdierTilMakro(cKovlaDialog& dialog);
// The values of one control as its lines carry them.
std::vector<std::u16string> MakroVerdierForKontroll(const QWidget* kontroll);
// Places the lines of a nested dialog after its opening line (the last line
// with one dot fewer), in their order; dropped when there is none.
void SettInnNestetLinjer(const std::vector<std::u16string>& linjer);
int AntallPrikker(std::u16string_view linje);
// Records a command that code starts directly (not through the menu), by
// the menu path of its handler; nothing when it has none.
void SpillInnKommando(void (*funk)());
std::u16string SiterVerdi(std::u16string_view tekst, bool flerlinjet);

// Plays the macro's lines of this dialog, then confirms it (INPUT mode and
// errors leave it open, an aborted macro cancels it).
void KontrollverdierFraMakro(cKovlaDialog& dialog);

// Words of a value: quoted words kept together, single quotes as double.
std::u16string MerkSammensatteOrd(std::u16string_view verdi);
std::u16string HentOrd(std::u16string_view verdi, int n);
int AntallOrd(std::u16string_view verdi);
// The value of a "CEdit" line as the field's text ("\n" between lines).
std::u16string DekodEditVerdi(std::u16string_view verdi, bool flerlinjet);
