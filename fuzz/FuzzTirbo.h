#pragma once
// The file-base side of the fuzz targets: a quiet message handler, and the
// walk over every group of an open file (read from the ring buffer and read
// anew from the file's text), as a program that shows a file does.
#include <filesystem>
#include <functional>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"

namespace fuzz {

// Takes every message and answers no to a cancel; counts the errors.
class Stille : public CTirboMsgHandler {
public:
    Stille();
    void Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst) override;
    int16_t Cancel() override { return 0; }
    int feil = 0;
};

// The process's base for one input, with a quiet handler. Making a base (its
// ring buffer, point and text buffers) costs far more than reading a small
// file, so the inputs share one; whatever an input opened in it is closed,
// its index files deleted, when the input's Okt ends. So every input finds
// the base as the first did and leaves the heap as it found it (libFuzzer
// runs an input that ends with more blocks than it began with a second time
// and then searches the whole heap for a leak).
class Okt {
public:
    Okt();
    ~Okt() { lukk(); }
    // Closes what the input opened now, while what it opened with still lives.
    void lukk();
    Okt(const Okt&) = delete;
    Okt& operator=(const Okt&) = delete;
    CTirbo& t;
};

// Reads every group of the file both ways; the number of groups read.
int32_t lesAlle(CTirbo& t, LC_FILADM* fil);

// Opens the file in the base with its indexes built, reads every group,
// closes it with its indexes kept, and does the same again from them.
using Aapner = std::function<int16_t(CTirbo&, std::u16string_view, int16_t idxModus, LC_FILADM**, int16_t*)>;
void lesToGanger(const std::filesystem::path& fil, const Aapner& aapne);

} // namespace fuzz
