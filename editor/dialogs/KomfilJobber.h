#pragma once
// The bodies of the commands "&Kommandofileditor..." (32837, and 33558 of
// the data-source pane) and "Palett..." (33083).
#include <string>
#include <string_view>

#include "LagJobber.h"

class CLagAdmin;
class QWidget;

// Runs the command-file editor over the layers from the current group; the
// map is drawn again afterwards. The view choices ("Aktuell gruppe" or
// "Hele komfila", and the view mode) are kept for the program's run.
int KjorKommandofilEditor(CLagAdmin& admin, QWidget* forelder, const LagDialogKjorer& kjor);
// A warning box of the editor's dialogs.
void KE_Advarsel(std::u16string_view tittel, std::u16string_view tekst);

// Runs the palette dialog, its file chooser starting in the work folder.
int KjorPalett(const std::u16string& arbeidskatalog, QWidget* forelder, const LagDialogKjorer& kjor);
