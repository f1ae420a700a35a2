#pragma once
// The editor's implementation of the file base's services: the numbered
// message routine (HL_Melding.h), the status bar (HL_Status.h), the abort
// flag of the running long job (LangJobb.h), the macro switch
// (MakroTilstand.h) and the log (HL_Logg.h). Once installed, the global
// HL_VisMelding, HL_StatusInfo, HL_NullstillStatus, HL_StatusLesStart,
// HL_StatusLesFremdrift, LJ_ErAvbrutt, HL_MakroKjorer and HL_Logg of
// CTirboTjenester.h reach the editor's routines.
#include <optional>
#include <string>
#include <string_view>

#include "CTirboTjenester.h"

class cKovlaTjenester final : public CTirboTjenester {
public:
    ~cKovlaTjenester() override;

    void VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst) override;
    void StatusLesStart(std::u16string_view tekst) override;
    void StatusLesFremdrift(double prosent) override;
    void NullstillStatus() override;
    void StatusInfo(std::u16string_view tekst) override;
    int32_t ErAvbrutt() override;
    bool MakroKjorer() override;
    void Logg(std::string_view utf8) override;
};

// Installs the editor's services for the process (once; later calls only
// install them again). Returns the services that were installed before.
CTirboTjenester* InstallerKovlaTjenester();

// The file base's reason of a write it could not complete (message 1092),
// where it gives one before its trailer "(path, Posisjon:n, Se log-fil for
// detaljert beskrivelse)" and has named that path: the reason alone, ended
// by a full stop. It says what the message's heading ("Feil ved endring av
// filstørrelse!") would only guess at, and names the file once. None where
// the text is the trailer or a path alone.
std::optional<std::u16string> KovlaSkrivefeilGrunn(std::u16string_view tekst);
