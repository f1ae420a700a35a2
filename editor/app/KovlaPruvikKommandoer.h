#pragma once
// The quality-control commands of the Kontroll menu: "ZOZO-Pruvik" (the
// foreground files closed around the quality-control dialog and opened
// again), its report window, and the GML/XML document and schema checks.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Kommandoregister.h"
#include "Window.h"

class CTbVindu;

// The handler of a quality-control command (null for other ids).
KommandoFunk PruvikHandlerFor(uint32_t id);

// The files taken out of the base: the path and the layer (by name) each
// goes back into, in the order closed.
using PruvikLukkedeFiler = std::vector<std::pair<std::u16string, std::u16string>>;
// "ZOZO-Pruvik" on the worker: closes the foreground files, runs the dialog
// with the worker as its check thread, and opens the files again, each into
// the layer it came from; true when the report window was asked for.
bool ZozoPruvikJobb();
// The closed-file list text the dialog takes: each path and a line feed.
std::u16string PruvikFillisteTekst(const PruvikLukkedeFiler& filer);

// The bodies of "GMLDokKontroll" and "GMLSkjemaKontroll": a private base,
// a schema handler whose schema and code-list folders lie under the log
// folder, and the XML check; the document check stops when the flag is set.
void LJ_KontrollGMLXML(const std::u16string& fil, bool skrivLogg, CTbVindu* vindu,
                       std::shared_ptr<std::atomic<bool>> stopp);
void LJ_KontrollGMLSkjema(const std::u16string& fil);
