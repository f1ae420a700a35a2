/*
 * Runs one height lookup as a chain that stops at the first failure: fields filled, numbers read,
 * library loaded, entries found, height file initialised, height asked for. Each stop sets utfall,
 * status and melding; only the full run leaves melding empty. Loaded libraries are kept in lastet_
 * for later calls on the same object, while the initialisation is repeated in each call that gets
 * that far.
 */
#include "VelmarKall.h"

#include <algorithm>
#include <climits>

#include "DynLib.h"
#include "Number.h"
#include "Velmar.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMangler = "Dll, høydefil, frasys, sone, x, y må være valgt";

// "%f": six decimals, whatever the process locale says.
std::string sekstDesimaler(double v)
{
    return plat::formatFixed(v, 6);
}

// An entry under its own name, else under the one-underscore name that a
// library built for the old platform exports.
template <class Fn> Fn* inngang(const plat::DynLib& bib, const char* navn)
{
    // navn must be given with two underscores, as navn + 1 merely steps over the first: "__velmar"
    // is tried, then "_velmar".
    if (auto* fn = bib.function<Fn*>(navn))
        return fn;
    return bib.function<Fn*>(navn + 1);
}

} // namespace

std::optional<int16_t> LesHeltall16(std::string_view tekst)
{
    const std::optional<int64_t> v = plat::parseInt(tekst);
    // The range is checked on the 64-bit value, before narrowing: "65542" is refused, where a bare
    // cast would turn it into 6.
    if (!v || *v < INT16_MIN || *v > INT16_MAX)
        return std::nullopt;
    return static_cast<int16_t>(*v);
}

std::optional<double> LesDesimaltall(std::string_view tekst)
{
    return plat::parseTypedDouble(tekst);
}

VelmarKall::VelmarKall() = default;
VelmarKall::~VelmarKall() = default;

VelmarSvar VelmarKall::FinnHoyde(const VelmarFelt& felt)
{
    VelmarSvar svar;
    if (felt.dll.empty() || felt.hoydefil.empty() || felt.system.empty() || felt.sone.empty() || felt.x.empty() ||
        felt.y.empty()) {
        svar.utfall = VelmarSvar::Utfall::ManglerFelt;
        svar.status = kMangler;
        svar.melding = kMangler;
        return svar;
    }

    // The position before anything is loaded: a number that cannot be read
    // is refused, never passed on as 0.
    auto tallfeil = [&](const char* navn, const std::string& tekst, const char* hva) {
        svar.utfall = VelmarSvar::Utfall::Tallfeil;
        svar.status = std::string(navn) + " \"" + tekst + "\" " + hva;
        svar.melding = svar.status;
        return svar;
    };
    constexpr const char* kHeltall = "er ikke et heltall mellom -32768 og 32767.";
    constexpr const char* kDesimal = "er ikke et tall (desimaler etter komma eller punktum).";
    // Read in the order of the form, so of several bad fields only the first is named.
    const std::optional<int16_t> system = LesHeltall16(felt.system);
    if (!system)
        return tallfeil("System:", felt.system, kHeltall);
    const std::optional<int16_t> sone = LesHeltall16(felt.sone);
    if (!sone)
        return tallfeil("FraSone:", felt.sone, kHeltall);
    const std::optional<double> x = LesDesimaltall(felt.x);
    if (!x)
        return tallfeil("XFra:", felt.x, kDesimal);
    const std::optional<double> y = LesDesimaltall(felt.y);
    if (!y)
        return tallfeil("YFra:", felt.y, kDesimal);

    // The library: only by its absolute path, never through the search order.
    auto lastefeil = [&](const std::string& grunn) {
        svar.utfall = VelmarSvar::Utfall::Lastefeil;
        svar.status = "Feil ved lasting av dll:" + felt.dll + ", " + grunn;
        svar.melding = "Feil under lasting av dll";
        return svar;
    };
    const fs::path dll(felt.dll);
    if (!dll.is_absolute())
        return lastefeil("stien er ikke absolutt");
    // The key is the path as spelt, so two spellings of one file make two entries. A failed open
    // stores nothing and is tried again at the next press.
    auto it = lastet_.find(dll);
    if (it == lastet_.end()) {
        std::string grunn;
        auto bib = plat::DynLib::open(dll, &grunn);
        if (!bib)
            return lastefeil(grunn);
        it = lastet_.emplace(dll, std::move(bib)).first;
    }
    const plat::DynLib& bib = *it->second;
    // Both entries are looked up before either is called, so a library that lacks one is never
    // initialised.
    auto* init = inngang<velmar::InitRvTrans>(bib, "__InitRvTrans");
    auto* hoyde = inngang<velmar::Velmar>(bib, "__velmar");
    if (!init)
        return lastefeil("finner ikke _InitRvTrans");
    if (!hoyde)
        return lastefeil("finner ikke _velmar");

    // The height file's path as the bytes the file system knows it by.
    const std::string& sti = felt.hoydefil;
    // The entry takes the length as 16 bits. The cap keeps it from wrapping: 40000 bytes give
    // 32767, not -25536.
    const int16_t lengde = static_cast<int16_t>(std::min<size_t>(sti.size(), INT16_MAX));
    int16_t initStatus = 0;
    // Repeated for a library already loaded too, since the height file may be another one this
    // time.
    init(sti.c_str(), &lengde, &initStatus);
    if (initStatus != 0) {
        svar.utfall = VelmarSvar::Utfall::Initfeil;
        svar.status = "Feil under initiering av dll:" + sti + ", " + std::to_string(initStatus);
        svar.melding = "Feil under initiering av dll";
        return svar;
    }

    double h = 0.0;
    int32_t status = 0;
    hoyde(&*system, &*sone, &*x, &*y, &h, &status);

    // Ok says that the calls were made, not that a height was found: a position outside the grid
    // gives Ok with transStatus 2 and the height 9999, so a caller must look at transStatus as
    // well.
    svar.utfall = VelmarSvar::Utfall::Ok;
    svar.transStatus = status;
    svar.hoyde = h;
    svar.status = "Lasting status:0. Initier status:0. Trans status:" + std::to_string(status) +
                  ". Høyde:" + sekstDesimaler(h);
    return svar;
}
