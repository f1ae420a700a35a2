#pragma once
// The commands that open the drawing set-up, zoom, saved-window and legend
// dialogs: "Tegn/LASoppsett", "Tegn/Rotasjonoppsett", "Tegn/Rasteroppsett",
// "Tegn/KartId", "Tegn/Målestokk", "Tegn/Tast", "Tegn/Hode", the polygon
// zoom, "Vis/Tegnforklaring".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Kommandoregister.h"

class QWidget;
struct cRotasjonOppsett;

// The rotation (gon) the rotation set-up asks for: 0 when it is off; by its
// mode the fixed angle, 100 minus the direction from the first point to the
// second, or 100 minus the direction of the named map sheet's lower edge;
// none when that sheet cannot be had.
std::optional<double> NyRotasjonGon(const cRotasjonOppsett& r);
// After "Tegn/Rotasjonoppsett": the view's window turned back by its present
// rotation and on by the new one, about its centre at its scale, and drawn.
// A sheet that cannot be had gives message 13 "(TegnRoter)" and angle 0.
void RotasjonsOppsettJobb(const cRotasjonOppsett& r);

// The print dialog's "Kartblad...": the map sheet chosen in "Tegner angitte
// kartblad" becomes the print area (kind 3), turned as the view's rotation
// set-up says. Cancel leaves the area; a sheet that cannot be had gives
// message 13.
void VelgKartidVindu(QWidget* forelder);

// The handler of the id; null when it is none of these.
KommandoFunk TegnDialogHandlerFor(uint32_t id);

// A legend layout block read from a command file, by any reader, goes to
// the document settings (on the UI thread); at the program's start.
void InstallerTegnforklaringsoppsett();

// The values the parameter-file writer records for the dialog of the command
// ("Tegn/LASoppsett", "Tegn/Rotasjonoppsett", "Tegn/Rasteroppsett",
// "Tegn/Tast"): the dialog made and sent OK without being shown. False when
// the command has no such dialog here.
bool TegnDialogUtenVisning(std::u16string_view kommando);
