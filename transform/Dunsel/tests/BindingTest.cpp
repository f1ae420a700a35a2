// The binding to the transformation library: by name, in the program's
// RVTRANS folder only, by absolute path.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "DunselTestHjelp.h"
#include "Rvt2lan1Binding.h"
#include "Statustekster.h"

namespace dunsel {
namespace {

namespace fs = std::filesystem;

const fs::path kRvtrans = fs::path(ZS_BINDIR) / "RVTRANS";

// Whether a library is mapped into the process.
bool lastet(const fs::path& fil)
{
    void* h = dlopen(fil.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (h != nullptr)
        dlclose(h);
    return h != nullptr;
}

TEST(BibliotekFil, OnlyAFileOfTheRvtransFolder)
{
    const fs::path rvt = kRvtrans / "libRVT2LAN1_64.so";
    const fs::path mappe = fs::canonical(kRvtrans);
    const struct {
        std::string sti;
        fs::path fil;
    } tilfeller[] = {
        {"RVT2LAN1_64", rvt},
        {"RVT2LAN1_64.DLL", rvt},
        {"RVT2LAN1_64.dll", rvt},
        {"libRVT2LAN1_64.so", rvt},
        {(mappe / "RVT2LAN1_64.DLL").string(), rvt},
        {(mappe / ".." / "RVTRANS" / "RVT2LAN1_64.DLL").string(), rvt},
        {mappe.parent_path().string() + "\\RVTRANS\\RVT2LAN1_64.DLL", rvt},
        // Paths are not turned into capitals: the name must match.
        {"rvt2lan1_64.dll", {}},
        {(mappe / "rvt2lan1_64.dll").string(), {}},
        // Nothing outside the folder, nor the library search order.
        {"RVTRANS/RVT2LAN1_64.DLL", {}},
        {"../RVTRANS/RVT2LAN1_64.DLL", {}},
        {(mappe.parent_path() / "RVT2LAN1_64.DLL").string(), {}},
        {"/usr/lib/x86_64-linux-gnu/libc.so.6", {}},
        {"libc.so.6", {}},
        {"", {}},
        {"..", {}},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(bibliotekFil(t.sti, kRvtrans), t.fil.empty() ? fs::path() : kRvtrans / t.fil.filename())
            << t.sti;
}

TEST(Rvt2lan1Binding, BindsTheDefaultLibraryByItsName)
{
    Rvt2lan1Binding b(kRvtrans);
    EXPECT_FALSE(b.bundet());
    EXPECT_EQ(b.bind(), kOk);
    EXPECT_TRUE(b.bundet());
    EXPECT_NE(b.trans().geoTrans, nullptr);
    EXPECT_NE(b.trans().grmise, nullptr);
    EXPECT_FALSE(b.lagretSti().has_value());
    EXPECT_EQ(b.bind(), kOk);   // bound already
    Gms g = b.trans().del(3600.0 * 59 + 60 * 30 + 15);
    EXPECT_EQ(g.grader, 59);
    EXPECT_EQ(g.minutter, 30);
}

TEST(Rvt2lan1Binding, AMissingLibraryIsLookedForAgainOnEveryBinding)
{
    const rvt::test::TempMappe mappe;
    Rvt2lan1Binding b(mappe.sti());
    EXPECT_EQ(b.bind(), kIkkeLastet);
    EXPECT_EQ(b.bind(), kIkkeLastet);
    fs::copy_file(kRvtrans / "libRVT2LAN1_64.so", mappe / "libRVT2LAN1_64.so");
    EXPECT_EQ(b.bind(), kOk);
}

TEST(Rvt2lan1Binding, AWrongLibraryIsUnloadedAndItsPathKept)
{
    Rvt2lan1Binding b(kRvtrans);
    const fs::path feil = kRvtrans / ("lib" + std::string(test::kUtenGrmise) + ".so");
    ASSERT_TRUE(fs::exists(feil));
    EXPECT_EQ(b.bindPaNytt(test::kUtenGrmise), kInngangMangler);
    EXPECT_FALSE(b.bundet());
    EXPECT_EQ(b.trans().geoTrans, nullptr);
    EXPECT_FALSE(lastet(feil));
    EXPECT_EQ(b.lagretSti(), std::optional<std::string>(test::kUtenGrmise));
    // Every later binding tries the same path.
    EXPECT_EQ(b.bind(), kInngangMangler);
    EXPECT_FALSE(lastet(feil));
    // A path that does not load.
    EXPECT_EQ(b.bindPaNytt("librvt2lan1_64.so"), kIkkeLastet);
    EXPECT_EQ(b.bind(), kIkkeLastet);
    EXPECT_EQ(b.lagretSti(), std::optional<std::string>("librvt2lan1_64.so"));
    // No path: the default, whether a library was bound or not.
    EXPECT_EQ(b.bindPaNytt(nullptr), kOk);
    EXPECT_FALSE(b.lagretSti().has_value());
    EXPECT_TRUE(b.bundet());
    // Binding anew unbinds first.
    EXPECT_EQ(b.bindPaNytt(test::kUtenGrmise), kInngangMangler);
    EXPECT_FALSE(b.bundet());
}

} // namespace
} // namespace dunsel
