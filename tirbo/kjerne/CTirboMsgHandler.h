#pragma once
// The message handler of a file base. A program installs one on a CTirbo
// (LC_SetMsgHandler) to take some kinds of messages itself; a kind goes to
// the handler only when its switch holds exactly 1, otherwise to the
// program's own routines. The handler is owned by the program and must
// outlive its installation.
#include <cstdint>
#include <string_view>

class CTirboMsgHandler {
public:
    CTirboMsgHandler();
    virtual ~CTirboMsgHandler();

    virtual void Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst);
    virtual void StartMess(std::u16string_view tekst);
    virtual void ShowMess(double prosent);
    virtual void EndMess();
    // Non-zero when the user has cancelled.
    virtual int16_t Cancel();
    virtual void ShowText(std::u16string_view tekst);

    // Switches, in this order: error, start, show, end, cancel, show text.
    uint8_t m_ucError = 0;
    uint8_t m_ucStartMess = 0;
    uint8_t m_ucShowMess = 0;
    uint8_t m_ucEndMess = 0;
    uint8_t m_ucCancel = 0;
    uint8_t m_ucShowText = 0;
};

// The severity and text of message number nr of the library's table
// (the number without the base of 1000). A number not in the table gives
// "Ukjent feilmelding. Nr.: %d" and severity 3.
int16_t LC_GetFeilmelding(int16_t nr, const char16_t** tekst);
// Message nr as it is reported (with the base of 1000) as the program's
// table holds its entry: "severity,text", empty when the library's table
// has no such number.
std::u16string LC_GetMeldingstekst(int32_t nr);
