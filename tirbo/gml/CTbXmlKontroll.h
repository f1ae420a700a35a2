#pragma once
// The two validation runs of the check tools and the look-up of a schema's
// target namespace, over a schema handler. Made on the stack by each caller.
#include <string>
#include <string_view>

class CTbSkjemaHandler;
class CTbVindu;

class CTbXmlKontroll {
public:
    explicit CTbXmlKontroll(CTbSkjemaHandler* handler) : handler_(handler) {}

    // Validates a GML or XML document against its schemas (or only checks
    // that it is well-formed); the messages go to the log and/or the dialog.
    bool Kontroller(std::u16string_view dokument, bool valider, bool loggOgsa, bool prefiksFilnavn,
                    CTbVindu* dialog);
    // Checks a schema document.
    bool KontrollerFil(std::u16string_view skjemadokument);
    // Loads a schema to learn its target namespace; false (navnerom
    // unchanged) when it cannot be loaded.
    bool LesSkjemaNavnerom(std::u16string_view lokasjon, std::u16string_view katalog,
                           std::u16string& navnerom);

private:
    CTbSkjemaHandler* handler_;
};
