// The settings store: the input is the user's settings file. Every key and
// value is read; then one value is set, which rewrites the file, and the
// store read again must hold the value and every key it held before.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzHjelp.h"
#include "Notify.h"
#include "RegStore.h"

namespace {

using plat::RegRoot;
using plat::RegStore;

// Every key below the path, with its values read; the keys' paths.
void gjennom(RegStore& s, const std::u16string& sti, std::vector<std::u16string>& nokler, int dybde)
{
    nokler.push_back(sti);
    for (const std::u16string& navn : s.valueNames(RegRoot::CurrentUser, sti))
        s.getValue(RegRoot::CurrentUser, sti, navn);
    if (dybde > 64)
        return;
    for (const std::u16string& under : s.subKeys(RegRoot::CurrentUser, sti))
        gjennom(s, sti.empty() ? under : sti + u"\\" + under, nokler, dybde + 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("ZS_REGISTRY_DIR", fuzz::mappe().c_str(), 1);
    plat::setNotifyHook([](const plat::NotifyRequest&) { return plat::NotifyAnswer::Ok; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::tom(fuzz::mappe());
    fuzz::skriv(fuzz::mappe() / "user.reg", data, size);
    RegStore& s = RegStore::instance();
    s.reload();
    std::vector<std::u16string> for_;
    gjennom(s, u"", for_, 0);

    const auto verdi = plat::RegValue::string(u"fuzz");
    if (!s.setValue(RegRoot::CurrentUser, u"Software\\Fuzz", u"Verdi", verdi))
        return 0;  // the file could not be read: it is left alone
    s.reload();
    std::vector<std::u16string> etter;
    gjennom(s, u"", etter, 0);
    const auto lest = s.getValue(RegRoot::CurrentUser, u"Software\\Fuzz", u"Verdi");
    bool alle = true;
    for (const std::u16string& n : for_)
        alle = alle && s.keyExists(RegRoot::CurrentUser, n);
    if (!lest || !(*lest == verdi) || !alle) {
        std::fprintf(stderr, "fuzz: the settings file lost a key or the value set\n");
        std::abort();
    }
    return 0;
}
