#pragma once
// Macro files (".MKO"): commands by their menu-path names with the values of
// their dialogs, and the built-in words UTFØR, INPUT, PAUSE, SYSTEM, LOGG,
// SKRIV, INFO and KovlaVersjon. The reader of the format, the information
// and version look-ups, the player (a thread of its own that runs the
// commands one after another and waits after each until its work has
// ended), and the recording's file text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "KovlaUi.h"
#include "MakroTilstand.h"

class CStdioFileEx;

struct MakroLinje {
    int32_t nivaa = 0;
    std::u16string ord;
    std::u16string argument;
    bool operator==(const MakroLinje&) const = default;
};

// The lines of one macro file, read whole (UTF-8 when the bytes are valid
// UTF-8, else the suite's 8-bit character set).
class cMakrofil {
public:
    // Default extension "MKO" when the path has none; false when it cannot
    // be read.
    bool Aapne(std::u16string_view sti);
    // The lines as they stand (tests).
    void SettLinjer(std::vector<std::u16string> linjer);
    const std::u16string& Sti() const { return sti_; }

    // The next logical line; false at the end (ok unchanged) or on an error
    // (ok false; reported as message 18 and logged).
    bool LesMakrolinje(MakroLinje& linje, bool utvidMiljo, bool& ok);

private:
    std::u16string sti_;
    std::vector<std::u16string> linjer_;
    size_t neste_ = 0;
    std::u16string sisteKommando_;
};


// The argument of the first level-0 "INFO" line ("<Info mangler>" when none).
bool HentMakroInfo(std::u16string_view sti, std::u16string& tekst);
// True when every "KovlaVersjon" condition of the file holds for the version.
bool TestMakroKovlaVersjon(std::u16string_view sti, std::u16string_view versjon);
void SkrivMakrolinjeTilLogg(const MakroLinje& linje);

// True while a command's handler runs for the macro player. The player has
// the UI thread run it, as a click would, and waits meanwhile: the handler's
// dialogs, boxes and questions are the UI thread's like any other. Work the
// handler queues then carries the macro flag (MakroJobbFlagg), and the player
// does not wait for a handler that queued nothing.
bool ErMakrotraad();
int32_t MakroJobbFlagg();

// Starts the player for the files (each looked up without regard to letter
// case and tested against the version "L1.00"); a beep when a macro runs
// already. Returns whether it started. A macro started to run unattended
// (from the command line) shows no box outside its INPUT part (Ubetjent.h);
// when one of its commands fails, the program goes on, or, when a later
// line of the macro is the exit, ends; its exit code is then non-zero.
bool OpenMakro(std::vector<std::u16string> stier, VinduId eier, bool ubetjent = false);
void StartMakrofil(std::u16string_view sti, VinduId eier);
// The name the log gives the running macro ("Flere makrofiler" for more
// than one); empty when none runs.
std::u16string KjorendeMakro();
// Waits until the player has ended (at exit and in tests; it is told to
// stop first when stopp is set).
void VentPaaMakro(bool stopp);

// Writes the recorded lines as a macro file's text and empties them; false
// when a write failed.
bool SkrivMakroTekst(CStdioFileEx& fil);
// The macro version of the program ("L1.00").
std::u16string MakroVersjon();
