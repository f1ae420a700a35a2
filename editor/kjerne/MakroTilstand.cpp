#include "MakroTilstand.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>

#include "UT_Tekst.h"

namespace {

std::atomic<bool> g_kjorer{false};
std::atomic<bool> g_medDialoger{false};
std::atomic<bool> g_innspilling{false};
std::atomic<bool> g_stopp{false};
std::atomic<uint32_t> g_kommandoId{0};
std::atomic<uint32_t> g_tillattId{0};

std::mutex& linjeLaas()
{
    static std::mutex m;
    return m;
}

std::vector<std::u16string>& linjer()
{
    static std::vector<std::u16string> l;
    return l;
}

} // namespace

bool MakroKjorer() { return g_kjorer.load(); }
void SettMakroKjorer(bool paa) { g_kjorer.store(paa); }
bool MakroMedDialoger() { return g_medDialoger.load(); }
void SettMakroMedDialoger(bool paa) { g_medDialoger.store(paa); }
bool MakroInnspillingPaa() { return g_innspilling.load(); }
void SettMakroInnspilling(bool paa) { g_innspilling.store(paa); }
bool MakroStoppet() { return g_stopp.load(); }
void SettMakroStopp(bool paa) { g_stopp.store(paa); }
uint32_t HentMakroKommandoId() { return g_kommandoId.load(); }
void SettMakroKommandoId(uint32_t id) { g_kommandoId.store(id); }
uint32_t HentTillattMakroKommandoId() { return g_tillattId.load(); }
void SettTillattMakroKommandoId(uint32_t id) { g_tillattId.store(id); }

void LeggTilMakroLinje(std::u16string_view linje)
{
    std::lock_guard lock(linjeLaas());
    linjer().emplace_back(linje);
}

std::vector<std::u16string> HentMakroLinjer()
{
    std::lock_guard lock(linjeLaas());
    return linjer();
}

void TomMakroLinjer()
{
    std::lock_guard lock(linjeLaas());
    linjer().clear();
}

namespace {

std::atomic<int32_t> g_antallDialoger{0};

struct MakroDialogData {
    std::mutex laas;
    std::u16string aktivtFelt;
    std::vector<std::u16string> nestet;
    std::vector<MakroParameter> param;
    std::mutex signalLaas;
    std::condition_variable vekk;
    bool signal = false;
};

MakroDialogData& dialogData()
{
    static MakroDialogData d;
    return d;
}

} // namespace

int32_t AntallDialoger() { return g_antallDialoger.load(); }
void EndreAntallDialoger(int32_t endring) { g_antallDialoger += endring; }

std::u16string HentAktivtFeltnavn()
{
    std::lock_guard lock(dialogData().laas);
    return dialogData().aktivtFelt;
}

void SettAktivtFeltnavn(std::u16string navn)
{
    std::lock_guard lock(dialogData().laas);
    dialogData().aktivtFelt = std::move(navn);
}

std::vector<std::u16string> HentMakroLinjerNestet()
{
    std::lock_guard lock(dialogData().laas);
    return dialogData().nestet;
}

void SettMakroLinjerNestet(std::vector<std::u16string> linjer)
{
    std::lock_guard lock(dialogData().laas);
    dialogData().nestet = std::move(linjer);
}

void LeggTilMakroLinjeNestet(std::u16string_view linje)
{
    std::lock_guard lock(dialogData().laas);
    dialogData().nestet.emplace_back(linje);
}

size_t AntallMakroLinjer()
{
    std::lock_guard lock(linjeLaas());
    return linjer().size();
}

void KuttMakroLinjer(size_t fra)
{
    std::lock_guard lock(linjeLaas());
    if (fra < linjer().size())
        linjer().resize(fra);
}

void SettMakroParametere(std::vector<MakroParameter> param)
{
    std::lock_guard lock(dialogData().laas);
    dialogData().param = std::move(param);
}

std::vector<MakroParameter> HentMakroParametere()
{
    std::lock_guard lock(dialogData().laas);
    return dialogData().param;
}

std::vector<MakroParameter> KikkMakroParametere(size_t n)
{
    std::lock_guard lock(dialogData().laas);
    const auto& p = dialogData().param;
    return {p.begin(), p.begin() + static_cast<std::ptrdiff_t>(std::min(n, p.size()))};
}

void FjernForsteMakroParameter()
{
    std::lock_guard lock(dialogData().laas);
    auto& p = dialogData().param;
    if (!p.empty())
        p.erase(p.begin());
}

int SignalerMakro()
{
    const bool kjorer = MakroKjorer();
    if (kjorer) {
        std::lock_guard lock(dialogData().signalLaas);
        dialogData().signal = true;
        dialogData().vekk.notify_all();
    }
    return kjorer ? 1 : 0;
}

namespace {
std::atomic<uint64_t> g_makroKommando{0};
}

uint64_t NyMakroKommando()
{
    return ++g_makroKommando;
}

uint64_t MakroKommandoNr()
{
    return g_makroKommando.load();
}

void NullstillMakroSignal()
{
    std::lock_guard lock(dialogData().signalLaas);
    dialogData().signal = false;
}

void VentPaaMakroSignal()
{
    std::unique_lock lock(dialogData().signalLaas);
    dialogData().vekk.wait(lock, [] { return dialogData().signal; });
}

std::u16string MakroTidNaa()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32] = {};
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    std::u16string ut;
    for (const char* c = buf; *c; ++c)
        ut += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return ut;
}

bool ErHemmeligMakronokkel(std::u16string_view nokkel)
{
    const std::u16string n = UT_SmaaBokstaverStreng(nokkel);
    for (std::u16string_view ord : {u"passord", u"password", u"passwd", u"hemmelig", u"secret", u"token"})
        if (n.find(ord) != std::u16string::npos)
            return true;
    return false;
}

std::u16string MaskerMakroverdi(std::u16string_view nokkel, std::u16string_view verdi)
{
    if (ErHemmeligMakronokkel(nokkel) && !verdi.empty())
        return kMaskertVerdi;
    std::u16string t(verdi);
    for (size_t skjema = t.find(u"://"); skjema != std::u16string::npos; skjema = t.find(u"://", skjema + 3)) {
        const size_t start = skjema + 3;
        const size_t slutt = t.find_first_of(u"/ \t\"'", start);
        const size_t alfa = t.rfind(u'@', slutt == std::u16string::npos ? t.size() : slutt);
        if (alfa == std::u16string::npos || alfa < start)
            continue;
        const size_t kolon = t.find(u':', start);
        if (kolon == std::u16string::npos || kolon > alfa)
            continue;
        t.replace(kolon + 1, alfa - kolon - 1, kMaskertVerdi);
    }
    return t;
}
