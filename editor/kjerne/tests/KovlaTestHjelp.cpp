/*
 * Takes the place of the program's window interface and message boxes during a test, and keeps
 * what passes through for the test to query. Both recorders put themselves in on construction and
 * put back what was there before on destruction, so nested ones must end in reverse order. Calls
 * may come from several threads: the lists are filled under a lock, and the query methods return
 * copies. The free functions read and write files, collect logs, generate a large input text and
 * turn an opened base into comparable text.
 */
#include "KovlaTestHjelp.h"

#include <cstdlib>
#include <system_error>
#include <fstream>
#include <sstream>

#include "CTirbo.h"
#include "EgenTestMappe.h"
#include "Ubetjent.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace fs = std::filesystem;

const fs::path& TestMappe()
{
    return EgenTestMappe("KovlaAppTest_");
}

// forrige_ is the last member declared, so the lock and the lists exist before the object is made
// known to the program. Moving it up would let a call from another thread reach members not yet
// constructed.
OpptakUi::OpptakUi() : forrige_(SettKovlaUi(this)) {}

OpptakUi::~OpptakUi()
{
    SettKovlaUi(forrige_);
}

// A message to kIngenVindu is recorded too, but the answer is false. The lock is released before
// the wake-up, so that the waiting thread can take it at once.
bool OpptakUi::PostMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l)
{
    {
        std::lock_guard lock(laas_);
        meldinger_.push_back({vindu, melding, w, l, false});
    }
    vekk_.notify_all();
    return vindu != kIngenVindu;
}

// No window code runs and nothing is waited for: the answer is 0 straight away, whatever the time
// limit.
std::optional<intptr_t> OpptakUi::SendMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l, uint32_t)
{
    {
        std::lock_guard lock(laas_);
        meldinger_.push_back({vindu, melding, w, l, true});
    }
    vekk_.notify_all();
    return intptr_t{0};
}

void OpptakUi::VisNotis(VinduId, std::u16string_view tekst)
{
    std::lock_guard lock(laas_);
    notiser_.emplace_back(tekst);
}

void OpptakUi::Pip(PipType type)
{
    std::lock_guard lock(laas_);
    pip_.push_back(type);
}

bool OpptakUi::AapneDokument(std::u16string_view sti)
{
    std::lock_guard lock(laas_);
    aapnet.emplace_back(sti);
    return aapneSvar;
}

std::vector<UiMelding> OpptakUi::Meldinger()
{
    std::lock_guard lock(laas_);
    return meldinger_;
}

std::vector<UiMelding> OpptakUi::Meldinger(VinduId vindu, uint32_t melding)
{
    std::lock_guard lock(laas_);
    std::vector<UiMelding> ut;
    for (const UiMelding& m : meldinger_)
        if (m.vindu == vindu && m.melding == melding)
            ut.push_back(m);
    return ut;
}

std::vector<std::u16string> OpptakUi::Notiser()
{
    std::lock_guard lock(laas_);
    return notiser_;
}

std::vector<PipType> OpptakUi::Pip()
{
    std::lock_guard lock(laas_);
    return pip_;
}

// Leaves aapnet and aapneSvar as they are.
void OpptakUi::Tom()
{
    std::lock_guard lock(laas_);
    meldinger_.clear();
    notiser_.clear();
    pip_.clear();
}

// Looks through the whole list, so a message that came before the call counts, unless Tom() has
// removed it. There is no time limit: the call blocks until the message comes.
void OpptakUi::VentPaa(VinduId vindu, uint32_t melding)
{
    std::unique_lock lock(laas_);
    vekk_.wait(lock, [&] {
        for (const UiMelding& m : meldinger_)
            if (m.vindu == vindu && m.melding == melding)
                return true;
        return false;
    });
}

BoksOpptak::BoksOpptak()
{
    // Returning the default answer lets the code under test continue as if that button had been
    // pressed.
    forrige_ = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
        if (r.kind != plat::NotifyKind::Debug) {
            {
                // Held only while the box is stored. The logging below runs outside the lock, so a
                // box raised from there could still be recorded.
                std::lock_guard lock(laas_);
                bokser_.push_back({r.kind, std::u16string(r.title), std::u16string(r.text), r.buttons});
            }
            // The program's rule where nobody could have answered it.
            if (IngenKanSvare())
                LoggIkkeVistBoks(r.kind, r.title, r.text);
        }
        return r.defaultAnswer;
    });
}

BoksOpptak::~BoksOpptak()
{
    plat::setNotifyHook(forrige_);
}

std::vector<Boks> BoksOpptak::Bokser()
{
    std::lock_guard lock(laas_);
    return bokser_;
}

std::vector<std::u16string> BoksOpptak::Tekster()
{
    std::vector<std::u16string> t;
    for (const Boks& b : Bokser())
        t.push_back(b.tekst);
    return t;
}

std::string BoksOpptak::Liste()
{
    std::string s;
    for (const std::u16string& t : Tekster())
        s += plat::toUtf8(t) + "\n---\n";
    return s;
}

std::string LesFil(const fs::path& fil)
{
    // Binary, so that \r\n reaches the comparisons unchanged.
    std::ifstream f(fil, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void SkrivFil(const fs::path& fil, const std::string& innhold)
{
    std::ofstream f(fil, std::ios::binary | std::ios::trunc);
    f << innhold;
}

std::string LoggeneI(const fs::path& data)
{
    std::string alt;
    std::error_code ec;
    // The error code is used both to start and to advance, so a missing folder or a failing step
    // ends the search with what has been collected instead of throwing.
    for (fs::recursive_directory_iterator it(data, ec), slutt; !ec && it != slutt; it.increment(ec))
        if (it->path().filename().string().ends_with("ZozoSkimra.LOG"))
            alt += LesFil(it->path());
    return alt;
}

std::string FlaterMedReppunktUtenfor(int antall)
{
    // The literal is split before DE because a hex escape takes in every hex digit that follows; D
    // and E would otherwise become part of \x85.
    std::string t = ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
                    "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 0 0\r\n...MAX-N\xC3\x98 1000000 100000000\r\n";
    // The squares have sides of 1000 and lie 3000 apart, 200 to a row along the first coordinate.
    // For i = 201 the square covers 3000 to 4000 both ways, and its point is at 5000 3500, in the
    // gap before the next square.
    for (int i = 0; i < antall; ++i) {
        const std::string n = std::to_string(3000 * (i % 200)), n2 = std::to_string(3000 * (i % 200) + 1000),
                          n3 = std::to_string(3000 * (i % 200) + 2000);
        const std::string e = std::to_string(3000 * (i / 200)), e2 = std::to_string(3000 * (i / 200) + 1000),
                          e3 = std::to_string(3000 * (i / 200) + 500);
        // Curves get odd numbers and surfaces the even one after, so none collide: i = 201 gives
        // curve 403 and surface 404, which refers to :403.
        const std::string k = std::to_string(2 * i + 1);
        t += ".KURVE " + k + ":\r\n..OBJTYPE Grense\r\n..N\xC3\x98\r\n" + n + " " + e + " ...KP 1\r\n..N\xC3\x98\r\n" +
             n2 + " " + e + "\r\n" + n2 + " " + e2 + "\r\n" + n + " " + e2 + "\r\n..N\xC3\x98\r\n" + n + " " + e +
             " ...KP 1\r\n";
        t += ".FLATE " + std::to_string(2 * i + 2) + ":\r\n..OBJTYPE Omr\r\n..REF :" + k + "\r\n..N\xC3\x98\r\n" + n3 +
             " " + e3 + "\r\n";
    }
    return t + ".SLUTT\r\n";
}

std::vector<std::string> GrupperIBasen(const std::filesystem::path& fil, int16_t indeks)
{
    CTirbo t;
    t.LC_OpenBase();
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    if (t.LC_OpenSos(UT_FraPath(fil), indeks, 0, &f, &status) != 1)
        return {};
    std::vector<std::string> ut;
    // Groups count from 0, while the lines and points below count from 1 and include the last.
    for (int32_t nr = 0; nr < f->lAntGr; ++nr) {
        const LC_BGR b{f, nr};
        // A group that can't be read is left out, so a place in the result need not equal the
        // group number.
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        std::string g;
        for (int16_t i = 1; i <= t.LC_AntGi(); ++i)
            g += plat::toUtf8(t.LC_GetGi(i)) + "\n";
        for (int32_t p = 1; p <= t.LC_AntPkt(); ++p) {
            double a = 0, n = 0;
            t.LC_GetTK(p, &a, &n);
            // std::to_string writes six decimals; smaller differences between coordinates don't
            // show in the text.
            g += std::to_string(a) + " " + std::to_string(n) + "\n";
        }
        ut.push_back(std::move(g));
    }
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    return ut;
}
