/*
 * Writes a file under a temporary name and renames it into place once its content is flushed and
 * closed, and runs such writing on a background thread. An open stream marks a file not yet
 * completed, which the destructor discards. Names of failed files gather in the job object until
 * Vent hands them over.
 */
#include "GmlSidefil.h"

#include <memory>
#include <system_error>
#include <utility>

#include <unistd.h>

#include <cerrno>

#include "UT_Sidefil.h"
#include "UT_Sti.h"

GmlNySidefil::GmlNySidefil(std::u16string sti, int egne) : sti_(std::move(sti)), ny_(sti_ + u".ny"), egne_(egne)
{
    int16_t f = 0;
    strom_ = UT_AapneSidestrom(ny_, egne_, UT_SIDEFIL::Ny, &f);
    if (!strom_)
        feil_ = f ? f : EIO;
}

GmlNySidefil::~GmlNySidefil()
{
    if (strom_) {
        std::fclose(strom_);
        UT_FjernSidefil(ny_, egne_);
    }
}

bool GmlNySidefil::Fullfor(bool synk)
{
    if (!strom_)
        return false;
    // fflush comes before fsync, which reaches only what has left the stream's own buffer.
    bool ok = std::fflush(strom_) == 0 && !std::ferror(strom_) && (!synk || ::fsync(fileno(strom_)) == 0);
    if (!ok)
        feil_ = errno ? errno : EIO;
    const int lukket = std::fclose(strom_);
    // Cleared so that the destructor neither closes the stream again nor removes the file.
    strom_ = nullptr;
    if (ok && lukket != 0) {
        feil_ = errno ? errno : EIO;
        ok = false;
    }
    if (ok) {
        const int r = UT_GiSidefilNavn(ny_, sti_, egne_);
        if (r != 0) {
            feil_ = r;
            ok = false;
        }
    }
    if (!ok) {
        UT_FjernSidefil(ny_, egne_);
        return false;
    }
    // The rename is an entry in the folder, so the folder is synced after it.
    if (synk)
        UT_SynkMappe(UT_TilPath(sti_).parent_path());
    return true;
}

GmlSidefilJobb::~GmlSidefilJobb()
{
    if (jobb_.valid())
        jobb_.wait();
}

void GmlSidefilJobb::Start(Jobb jobb)
{
    vent();
    // Shared, so that starting the thread copies no tables; a failure of
    // the job is a file not written, never an exception out of the thread.
    auto felles = std::make_shared<Jobb>(std::move(jobb));
    auto vernet = [felles]() -> std::vector<std::u16string> {
        try {
            return (*felles)();
        } catch (...) {
            return {u"(GmlSidefilJobb)"};
        }
    };
    try {
        jobb_ = std::async(std::launch::async, vernet);
    } catch (const std::system_error&) {
        // The same guarded wrapper runs here, so a throwing job is still reported as a name.
        for (std::u16string& f : vernet())
            feilet_.push_back(std::move(f));
    }
}

void GmlSidefilJobb::vent()
{
    // get leaves the future invalid, so a second call adds nothing.
    if (jobb_.valid())
        for (std::u16string& f : jobb_.get())
            feilet_.push_back(std::move(f));
}

std::vector<std::u16string> GmlSidefilJobb::Vent()
{
    vent();
    return std::exchange(feilet_, {});
}
