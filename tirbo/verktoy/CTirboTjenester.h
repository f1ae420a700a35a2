#pragma once
// The program's services that the file base calls: the numbered message
// routine, the status bar and its progress, the cancel test of the running
// long job, the macro switch and the log. The file base must build and run
// without the editor, so it reaches them through this interface; the program
// installs its implementation once for the process (the editor its own, the
// test program CTirboTjenesterKonsoll, tests CTirboTjenesterOpptak). Until
// one is installed, a console implementation writing to standard error
// serves.
//
// Implementations are called from every thread that uses a file base and must
// be safe for that.
#include <cstdint>
#include <string>
#include <string_view>

#include "UT_Format.h"

class CTirboTjenester {
public:
    virtual ~CTirboTjenester();

    // Shows message number nr of the program's message table (a level digit,
    // a comma and the text; the text given here is appended). Level 4 is a
    // fatal fault of the caller: the implementation reports it but never ends
    // the process; the caller stops its work.
    virtual void VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst) = 0;

    // Status bar: start of reading a file (its path), progress in percent (a
    // value below the last one marks the second pass), cleared, a short text.
    virtual void StatusLesStart(std::u16string_view tekst) = 0;
    virtual void StatusLesFremdrift(double prosent) = 0;
    virtual void NullstillStatus() = 0;
    virtual void StatusInfo(std::u16string_view tekst) = 0;

    // Non-zero when the running long job has been asked to stop.
    virtual int32_t ErAvbrutt() = 0;
    // True while a macro file is being played.
    virtual bool MakroKjorer() = 0;

    // One piece of the log (UTF-8 bytes, line ends included by the caller).
    virtual void Logg(std::string_view utf8) = 0;
};

// Installs the process's implementation (not owned; it must outlive its
// installation). Null restores the default. Returns the previous one, null
// for the default.
CTirboTjenester* SettTirboTjenester(CTirboTjenester* tjenester);
// The installed implementation, or the default.
CTirboTjenester& HentTirboTjenester();

// The routines by the names the file base uses.
void HL_VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst);
void HL_StatusLesStart(std::u16string_view tekst);
void HL_StatusLesFremdrift(double prosent);
void HL_NullstillStatus();
void HL_StatusInfo(std::u16string_view tekst);
int32_t LJ_ErAvbrutt();
bool HL_MakroKjorer();

// Writes to the log: a wide text as UTF-8, or bytes as they are.
void HL_Logg(std::u16string_view tekst);
void HL_LoggBytes(std::string_view bytes);

// Formats (UT_Format.h) and writes the result to the log.
template <class... A>
void HL_LoggFormatert(std::u16string_view format, const A&... args)
{
    HL_Logg(UT_Formater(format, {UT_FmtArg(args)...}));
}

// While one lives on a thread, what that thread would show or write to the
// log (messages, status texts, log lines) is held back and only noted: a
// reading tried ahead on another thread, whose groups with anything to say
// are read again in order on the reading thread.
class HL_Demper {
public:
    HL_Demper();
    ~HL_Demper();
    HL_Demper(const HL_Demper&) = delete;
    HL_Demper& operator=(const HL_Demper&) = delete;
    // True when something was held back since the last Nullstill.
    bool Noe() const { return m_bNoe; }
    void Nullstill() { m_bNoe = false; }
    // Notes a held-back output; false when the thread has no damper.
    static bool Demp();

private:
    HL_Demper* m_pForrige;
    bool m_bNoe = false;
};

// The calling thread's number, as diagnostics in the log name it.
int32_t UT_TradNr();
