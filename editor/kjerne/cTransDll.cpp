/*
 * Loads a transformation library at run time, starts it with its data files and passes coordinate
 * calls on to it. LastFra does the work in a fixed order: free the old library, settle the paths,
 * open the new one, look up its entries, initialise it, read its texts, and last hand the
 * transform entry to the base class. The entry pointers, the open library and the texts are shared
 * state guarded by the lock from Laas(). Public methods take that lock themselves or through the
 * methods they call, while frigiLaast expects it to be held already. Missing data files are logged
 * and tolerated; other failures give a warning and false.
 */
#include "cTransDll.h"

#include <mutex>
#include <string>

#include "DynLib.h"
#include "Folders.h"
#include "HL_Logg.h"
#include "Notify.h"
#include "Rvt2lan1.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

// Entries found by name in the open library; null means not found or nothing loaded. Those kept as
// void* are never called from here, but geoTrans, gdec and grmise must exist for a load to
// succeed.
struct cTransDll::Inngang {
    rvt2lan1::InitRvTrans* initRvTrans = nullptr;
    rvt2lan1::Infrvtr* infrvtr = nullptr;
    void* geoTrans = nullptr;
    rvt2lan1::ZozoTrans* zozoTrans = nullptr;
    rvt2lan1::VRrvtr* vrrvtr = nullptr;
    void* gdec = nullptr;
    void* grmise = nullptr;
    void* merskl = nullptr;
    rvt2lan1::FellesPunkt* fellesPunkt = nullptr;
    rvt2lan1::GetDato* getDato = nullptr;
    void* initGridFiler = nullptr;
};

namespace {

constexpr char16_t kTittel[] = u"KOVLA - advarsel";

// LastFra calls this with the lock held, so other threads that want this holder wait until
// plat::notify returns.
void advarsel(std::u16string_view tekst)
{
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Warning;
    r.title = kTittel;
    r.text = tekst;
    plat::notify(r);
}

// A file of the folder by its name as the settings give it; another file
// whose name differs only in case when there is no exact match.
fs::path filIKatalog(const fs::path& katalog, std::u16string_view navn)
{
    const fs::path eksakt = katalog / UT_TilPath(navn);
    std::error_code ec;
    if (fs::exists(eksakt, ec))
        return eksakt;
    // The error_code forms make an unreadable or missing folder end the search instead of
    // throwing. If several names differ only in case, the first one the folder lists is taken.
    for (fs::directory_iterator it(katalog, ec), slutt; !ec && it != slutt; it.increment(ec))
        if (UT_SammenlignI(UT_FraPath(it->path().filename()), navn) == 0)
            return it->path();
    // With no match the path as given is returned, so the caller has a name to show in its
    // message.
    return eksakt;
}

// The library's name without a ".DLL" the settings may carry.
std::string biblioteksnavn(std::u16string_view navn)
{
    std::u16string n(navn);
    // "RVT2LAN1_64.DLL" has 15 units and is cut to the 11 of "RVT2LAN1_64". A name that is nothing
    // but ".dll" has only 4 and stays as it is.
    if (n.size() > 4 && UT_SammenlignI(std::u16string_view(n).substr(n.size() - 4), u".dll") == 0)
        n.resize(n.size() - 4);
    return UT_TilUtf8(n);
}

// A wide text into the library's 8-bit form, with its 16-bit length.
struct Tekst8 {
    // The length is taken from the converted text, so tekst must stay declared before lengde:
    // members are built in order of declaration.
    explicit Tekst8(std::u16string_view t) : tekst(UT_Til8bit(t)), lengde(static_cast<int16_t>(tekst.size())) {}
    std::string tekst;
    int16_t lengde;
};

// Bytes the library wrote, cut at the length it gave.
std::u16string fraBibliotek(const char* buf, int16_t lengde, size_t maks)
{
    // A negative length gives an empty text and one above maks is cut: with maks 256, -3 becomes 0
    // and 300 becomes 256.
    const size_t n = lengde < 0 ? 0 : std::min<size_t>(static_cast<size_t>(lengde), maks);
    return UT_TegnsettTilWString(std::string_view(buf, n));
}

} // namespace

// The entry table exists from the start, so other methods read inngang_-> without a null test.
// Bytt keeps this true by exchanging two non-null pointers.
cTransDll::cTransDll() : inngang_(std::make_unique<Inngang>()) {}

cTransDll::~cTransDll()
{
    std::lock_guard lock(Laas());
    frigiLaast();
}

// The caller must hold the lock. The entries point into the library's code, so they are cleared,
// also in the base class, before the library itself is released. Calling it with nothing loaded
// does no harm; paths and texts are left for the caller.
void cTransDll::frigiLaast()
{
    zozoFunk_ = nullptr;
    SettZozoTrans(nullptr);
    *inngang_ = Inngang{};
    bibliotek_.reset();
}

void cTransDll::Frigi()
{
    std::lock_guard lock(Laas());
    frigiLaast();
}

bool cTransDll::ErLastet() const
{
    std::lock_guard lock(const_cast<cTransDll&>(*this).Laas());
    return bibliotek_ != nullptr;
}

bool cTransDll::Last(std::u16string_view bibliotek, std::u16string_view datafil, std::u16string_view fellespunktfil)
{
    return LastFra(plat::programFolder(), bibliotek, datafil, fellespunktfil);
}

bool cTransDll::LastFra(const fs::path& programkatalog, std::u16string_view bibliotek, std::u16string_view datafil,
                        std::u16string_view fellespunktfil)
{
    std::lock_guard lock(Laas());
    frigiLaast();
    // Cleared before the first step that can fail, so a failed load does not show the texts of the
    // previous library.
    versjon_.clear();
    informasjon_.clear();
    fellespunktDato_.clear();

    const fs::path rvtrans = programkatalog / "RVTRANS";
    const std::string navn = biblioteksnavn(bibliotek);
    fs::path sti = plat::DynLib::find(rvtrans, navn);
    // When nothing is found, the expected file name is built anyway, so that the open fails with a
    // path the warning can show.
    if (sti.empty())
        sti = rvtrans / ("lib" + navn + ".so");
    bibliotekssti_ = UT_FraPath(sti);
    fellespunktsti_ = UT_FraPath(filIKatalog(rvtrans, fellespunktfil));
    datasti_ = UT_FraPath(filIKatalog(rvtrans, datafil));

    std::string feil;
    bibliotek_ = plat::DynLib::open(sti, &feil);
    if (!bibliotek_) {
        advarsel(UT_Fmt(u"Feil ved initiering av transformasjons-dll!\nFeil i LoadLibrary \"%s\"\n%s(Kan gjelde "
                        u"annen dll som brukes av denne dllen.)",
                        bibliotekssti_, feil + "\n"));
        return false;
    }

    Inngang& i = *inngang_;
    const plat::DynLib& b = *bibliotek_;
    i.initRvTrans = b.function<rvt2lan1::InitRvTrans*>("__InitRvTrans");
    i.infrvtr = b.function<rvt2lan1::Infrvtr*>("__Infrvtr");
    i.geoTrans = b.symbol("__GeoTrans");
    i.zozoTrans = b.function<rvt2lan1::ZozoTrans*>("__ZozoTrans");
    i.vrrvtr = b.function<rvt2lan1::VRrvtr*>("__VRrvtr");
    i.gdec = b.symbol("__gdec");
    i.grmise = b.symbol("__grmise");
    i.merskl = b.symbol("__merskl");
    i.fellesPunkt = b.function<rvt2lan1::FellesPunkt*>("__FellesPunkt");
    i.getDato = b.function<rvt2lan1::GetDato*>("__GetDato");
    i.initGridFiler = b.symbol("__InitGridFiler");
    // The entries for merskl, common points, date and grid files are not required: a library
    // without them still loads.
    if (!i.initRvTrans || !i.vrrvtr || !i.infrvtr || !i.geoTrans || !i.zozoTrans || !i.gdec || !i.grmise) {
        advarsel(u"Feil ved initiering av transformasjonsrutinene.\nKlarte ikke å hente beregnings-funksjonene i\n" +
                 bibliotekssti_);
        return false;
    }

    {
        const Tekst8 data(datasti_);
        int16_t status = 0;
        i.initRvTrans(data.tekst.c_str(), &data.lengde, &status);
        std::error_code ec;
        // Code 5 is tolerated only when the data file really is absent. If the file exists, the
        // same code is shown as an error.
        if (status == 5 && !fs::exists(UT_TilPath(datasti_), ec)) {
            // Not every installation has the geoid: the library serves
            // without it, and only the height steps that need it fail.
            HL_SkrivLoggLinje(UT_Fmt(u"Geoidemodellen %s finnes ikke: høydetransformasjoner som trenger den, "
                                     u"kan ikke gjøres.",
                                     datasti_));
        } else if (status != 0) {
            // Negative codes are shown as numbers of their own: -1 as 151 and -2 as 152, while 7
            // stays 7.
            const int vist = status == -1 ? 151 : status == -2 ? 152 : status;
            advarsel(UT_Fmt(u"Feil nr.%d ved initiering av RVTRANS !", vist));
            return false;
        }
    }

    int16_t hoved = 0, del = 0;
    i.vrrvtr(&hoved, &del);
    versjon_ = UT_Fmt(u"%hd.%hd", hoved, del);

    {
        // The library is told 256 bytes and the buffer has one more, zero from the start. The
        // length goes in as the room available and comes back as the length used.
        char buf[257] = {};
        int16_t lengde = 256;
        i.infrvtr(buf, &lengde);
        informasjon_ = fraBibliotek(buf, lengde, 256);
    }

    if (i.fellesPunkt) {
        const Tekst8 fp(fellespunktsti_);
        int16_t status = 0;
        i.fellesPunkt(fp.tekst.c_str(), &fp.lengde, &status);
        std::error_code ec;
        const bool mangler = status == 5 && !fs::exists(UT_TilPath(fellespunktsti_), ec);
        if (mangler) {
            HL_SkrivLoggLinje(UT_Fmt(u"Fellespunktfila %s finnes ikke: transformasjoner som trenger den, "
                                     u"kan ikke gjøres.",
                                     fellespunktsti_));
        } else if (status != 0) {
            // This mapping differs from the one at initialisation: here 1 is shown as 151 and 5 as
            // 152. Code 5 gets here only when the file exists.
            const int vist = status == 1 ? 151 : status == 5 ? 152 : status;
            advarsel(UT_Fmt(u"Feil nr. %d ved lesing av fellespunktfil for RVTRANS!", vist));
            return false;
        }
        if (i.getDato && !mangler) {
            char buf[301] = {};
            int16_t lengde = 300;
            i.getDato(buf, &lengde);
            // A length above 50 counts as a failed call. If the library leaves the 300 it was
            // given untouched, the fixed error text is stored instead of the buffer.
            if (lengde <= 50)
                fellespunktDato_ = fraBibliotek(buf, lengde, 300);
            else
                fellespunktDato_ = u"Rvtrf:GetDato feil: For kort streng.";
        }
    }

    // Only an initialised library transforms for the file bases.
    zozoFunk_ = b.function<ZozoTransFunk>("__ZozoTrans");
    SettZozoTrans(zozoFunk_);
    return true;
}

void cTransDll::Bytt(cTransDll& annen)
{
    if (&annen == this)
        return;
    // scoped_lock takes both locks without deadlock, even if another thread swaps the same two
    // holders the other way round.
    std::scoped_lock lock(Laas(), annen.Laas());
    std::swap(bibliotekssti_, annen.bibliotekssti_);
    std::swap(versjon_, annen.versjon_);
    std::swap(informasjon_, annen.informasjon_);
    std::swap(fellespunktsti_, annen.fellespunktsti_);
    std::swap(fellespunktDato_, annen.fellespunktDato_);
    std::swap(datasti_, annen.datasti_);
    std::swap(bibliotek_, annen.bibliotek_);
    std::swap(inngang_, annen.inngang_);
    std::swap(zozoFunk_, annen.zozoFunk_);
    // Swapping the members does not tell the base classes, so each holder must be given its new
    // entry, which may be null.
    SettZozoTrans(zozoFunk_);
    annen.SettZozoTrans(annen.zozoFunk_);
}

// The inputs are copies, because the library wants addresses. With no library loaded nothing is
// written, not even *status, so the caller should set it beforehand.
void cTransDll::ZozoTrans(int16_t fraSys, double nord, double ost, double hoyde, int16_t* tilSys, double* utNord,
                          double* utOst, double* utHoyde, int16_t* status)
{
    std::lock_guard lock(Laas());
    if (inngang_->zozoTrans)
        inngang_->zozoTrans(&fraSys, &nord, &ost, &hoyde, tilSys, utNord, utOst, utHoyde, status);
}

bool cTransDll::HarFellespunkt() const
{
    std::lock_guard lock(const_cast<cTransDll&>(*this).Laas());
    return inngang_->fellesPunkt != nullptr;
}

// Returns a copy made under the lock, so the caller's text survives a later reload or swap.
std::u16string cTransDll::Versjon() const
{
    std::lock_guard lock(const_cast<cTransDll&>(*this).Laas());
    return versjon_;
}

std::u16string cTransDll::Informasjon() const
{
    std::lock_guard lock(const_cast<cTransDll&>(*this).Laas());
    return informasjon_;
}

std::u16string cTransDll::FellespunktDato() const
{
    std::lock_guard lock(const_cast<cTransDll&>(*this).Laas());
    return fellespunktDato_;
}

std::vector<std::u16string> cTransDll::Versjonslinjer() const
{
    std::vector<std::u16string> ut{UT_Fmt(u"RVTRANS versjon %s", Versjon()), UT_Fmt(u"     - %s", Informasjon())};
    if (const std::u16string dato = FellespunktDato(); !dato.empty())
        ut.push_back(UT_Fmt(u"     - Fellespunktfil versjon: %s", dato));
    return ut;
}

std::u16string cTransDll::Bibliotekssti() const
{
    std::lock_guard lock(const_cast<cTransDll&>(*this).Laas());
    return bibliotekssti_;
}

std::u16string cTransDll::Fellespunktsti() const
{
    std::lock_guard lock(const_cast<cTransDll&>(*this).Laas());
    return fellespunktsti_;
}

std::u16string cTransDll::Datasti() const
{
    std::lock_guard lock(const_cast<cTransDll&>(*this).Laas());
    return datasti_;
}
