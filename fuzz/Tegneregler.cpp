// Draw rules: the input is a command file, read as a layer's rules and as
// its legend. The reader of symbol sets, fonts and bitmaps may follow names
// in the file; they are looked for beside it, in the target's own folder.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "FuzzHjelp.h"
#include "LesTegneregler.h"
#include "Notify.h"
#include "Number.h"
#include "UT_Sti.h"
#include "cTegneregler.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char navn[] = "fuzz_tegneregler";
    static char* argv[] = {navn, nullptr};
    static QGuiApplication app(argc, argv);
    plat::useCNumbers();
    plat::setNotifyHook([](const plat::NotifyRequest&) { return plat::NotifyAnswer::Ok; });
    TR_SettFontSjekk([](std::u16string_view) { return true; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto sti = fuzz::mappe() / "regler.kom";
    fuzz::skriv(sti, data, size);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> fil(std::fopen(sti.c_str(), "rb"), &std::fclose);
    if (!fil)
        return 0;
    cTegneregler regler(nullptr, nullptr, nullptr, nullptr);
    if (LesTegneregler(regler, fil.get(), UT_FraPath(sti)) == 1)
        SjekkTegnetabell(regler);
    std::rewind(fil.get());
    std::array<double, 9> oppsett{};
    LesTegnforklaringDef(regler, fil.get(), &oppsett);
    return 0;
}
