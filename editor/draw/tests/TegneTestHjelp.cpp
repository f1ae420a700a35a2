/*
 * Keeps one Qt GUI application alive around the test run and supplies helpers for files and
 * message boxes. A global gtest environment builds the application before the first test and drops
 * it after the last, or earlier through AvsluttTestQt. While a BoksOpptak lives, notifications and
 * UI notices land in its list instead of reaching the handlers it replaced.
 */
#include "TegneTestHjelp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "../../kjerne/tests/EgenTestMappe.h"
#include "Number.h"
#include "UT_Sti.h"

extern "C" {
// LeakSanitizer: the font caches live as long as the process.
const char* __lsan_default_options() { return "suppressions=" ZS_LSAN_SUPPRESSIONS; }
}

namespace {

class QtMiljo : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Qt picks its platform plugin while the application is constructed, so this has to come
        // first.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QGuiApplication keeps references to argc and argv, so both must outlive it.
        static int argc = 1;
        static char navn[] = "KovlaTegnTest";
        static char* argv[] = {navn, nullptr};
        m_App = std::make_unique<QGuiApplication>(argc, argv);
        // Comes after the application, since Qt's constructor sets the locale from the environment
        // on Unix.
        plat::useCNumbers();
    }
    void TearDown() override { m_App.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_App;
};

QtMiljo* const g_miljo = static_cast<QtMiljo*>(::testing::AddGlobalTestEnvironment(new QtMiljo));

} // namespace

void AvsluttTestQt()
{
    // The environment's later TearDown then resets an empty pointer, which does nothing.
    g_miljo->TearDown();
}

BoksOpptak::BoksOpptak()
{
    m_Forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
        // Debug notes are answered but not recorded, so they never count in bokser.
        if (r.kind == plat::NotifyKind::Debug)
            return plat::NotifyAnswer::Ok;
        bokser.push_back({r.kind, std::u16string(r.title), std::u16string(r.text)});
        if (r.kind == plat::NotifyKind::Question && !svar.empty()) {
            const auto s = svar.front();
            svar.erase(svar.begin());
            return s;
        }
        return plat::NotifyAnswer::Ok;
    });
    m_pForrigeUi = SettKovlaUi(this);
}

BoksOpptak::~BoksOpptak()
{
    // Both earlier handlers are put back, so nested recorders must end in reverse order of
    // creation.
    plat::setNotifyHook(m_Forrige);
    SettKovlaUi(m_pForrigeUi);
}

void BoksOpptak::VisNotis(VinduId, std::u16string_view tekst)
{
    bokser.push_back({plat::NotifyKind::Info, u"", std::u16string(tekst)});
}

size_t BoksOpptak::AntallSporsmaal() const
{
    size_t n = 0;
    for (const auto& b : bokser)
        if (b.type == plat::NotifyKind::Question)
            ++n;
    return n;
}

bool BoksOpptak::Har(std::u16string_view tekst) const
{
    for (const auto& b : bokser)
        if (b.tekst.find(tekst) != std::u16string::npos)
            return true;
    return false;
}

const std::filesystem::path& TestMappe()
{
    return EgenTestMappe("kovlategn-");
}

std::filesystem::path SkrivFil(const std::string& navn, const std::string& innhold)
{
    const auto sti = TestMappe() / navn;
    std::filesystem::create_directories(sti.parent_path());
    std::ofstream ut(sti, std::ios::binary);
    ut << innhold;
    return sti;
}

ApenFil::ApenFil(const std::filesystem::path& sti) : f(std::fopen(sti.c_str(), "rb")) {}

ApenFil::~ApenFil()
{
    if (f)
        std::fclose(f);
}

std::u16string U16(const std::filesystem::path& p)
{
    return UT_FraPath(p);
}
