#include "Matrikkel.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <cstring>
#include <mutex>
#include <tuple>
#include <string.h>

#include "DynLib.h"
#include "Folders.h"
#include "GavloKoordsys.h"
#include "GavloUttrekk.h"
#include "MatrikkelBibliotek.h"
#include "Notify.h"
#include "Passord.h"
#include "CKlokke.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "WebTekst.h"
#include "cRegister.h"

namespace fs = std::filesystem;

namespace {

// The byte the library polls; the editor's threads reach it atomically.
alignas(std::atomic_ref<uint8_t>::required_alignment) uint8_t g_matrAvbrutt = 0;
std::atomic<bool> g_matrLagreFeilet{false};
std::atomic<uint64_t> g_matrDialogVindu{0};

std::mutex g_matrLaas;  // the view, the columns, the rows and the settings
std::shared_ptr<MassivVisning> g_matrVisning;
int g_matrKolonne[9] = {0, -1, -1, -1, -1, -1, -1, -1, -1};
std::map<std::u16string, int> g_matrRader;
MatrikkelOppsett g_matrOppsett;

std::mutex g_matrLoggLaas;

constexpr char16_t kMatrTittel[] = u"KOVLA";

std::u16string matrFraUtf8(std::string_view t)
{
    std::u16string u;
    UT_Utf8TilUnicode(t, u);
    return u;
}

void matrBoks(std::u16string_view tekst)
{
    plat::notify({plat::NotifyKind::Error, kMatrTittel, tekst});
}

// A secret text that is wiped when it goes.
class MatrHemmelig {
public:
    explicit MatrHemmelig(std::u16string t) : m_t(std::move(t)) {}
    ~MatrHemmelig()
    {
        if (!m_t.empty())
            explicit_bzero(m_t.data(), m_t.size() * sizeof(char16_t));
        m_t.clear();
    }
    MatrHemmelig(const MatrHemmelig&) = delete;
    MatrHemmelig& operator=(const MatrHemmelig&) = delete;
    const char16_t* c_str() const { return m_t.c_str(); }

private:
    std::u16string m_t;
};

// One loaded library for one call, with its text-freeing entry.
struct MatrBibliotek {
    std::unique_ptr<plat::DynLib> lib;
    MassivFriTekstFunk fri = nullptr;

    // The answer text, freed by the library; empty for null.
    std::u16string Svar(char16_t* p) const
    {
        if (!p)
            return {};
        std::u16string t(p);
        fri(p);
        return t;
    }
};

// Only the program folder, by absolute path. Null after the box.
std::unique_ptr<MatrBibliotek> matrLast()
{
    const fs::path mappe = plat::programFolder();
    fs::path sti = plat::DynLib::find(mappe, kMatrikkelBibliotek);
    std::string feil;
    std::unique_ptr<plat::DynLib> lib;
    if (sti.empty()) {
        sti = mappe / (std::string("lib") + kMatrikkelBibliotek + ".so");
        feil = "finnes ikke";
    } else {
        lib = plat::DynLib::open(sti, &feil);
    }
    if (!lib) {
        matrBoks(UT_Fmt(u"Feil ved initiering av rutiner for massivredigering av Matrikkelen.\r\nKlarer ikke å laste "
                        u"%s.\r\n\r\nFeilmelding: %s",
                        sti.u16string(), matrFraUtf8(feil)));
        return nullptr;
    }
    auto b = std::make_unique<MatrBibliotek>();
    b->fri = lib->function<MassivFriTekstFunk>("MassivFriTekst");
    b->lib = std::move(lib);
    return b;
}

void matrManglerInngang(const MatrBibliotek& b)
{
    matrBoks(UT_Fmt(u"Feil ved kobling mot funksjoner for massivredigering av Matrikkelen.\r\nGjelder dll %s",
                    b.lib->path().u16string()));
}

// The deciphered credentials, wiped after the call.
struct MatrTilgang {
    MatrTilgang(std::u16string b, std::u16string p) : bruker(std::move(b)), passord(std::move(p)) {}
    MatrHemmelig bruker;
    MatrHemmelig passord;
};
std::unique_ptr<MatrTilgang> matrTilgang()
{
    const GavloPassordPost p = Matrikkel_Oppsett().tilgang;
    return std::make_unique<MatrTilgang>(DekrypterPassordBruker(p.bruker), DekrypterPassordBruker(p.passord));
}

std::u16string matrStore(std::u16string_view t)
{
    return UT_StoreBokstaverStreng(t);
}

// The first 4 characters of the task name (a shorter name whole).
std::u16string matrKommune(const MatrikkelKjoring& k)
{
    return k.Oppgave().substr(0, 4);
}

uint8_t matrFinnIder(cGavloUttrekk& u, const MatrikkelKjoring& k, std::vector<int64_t>& liste, const char* finnNavn,
                     const char* hentNavn, const char* filnavn, bool avbruddFeiler)
{
    auto b = matrLast();
    if (!b)
        return 0;
    auto finn = b->lib->function<MassivFindIdsFunk>(finnNavn);
    auto hent = b->lib->function<MassivHentIdsFunk>(hentNavn);
    if (!finn || !hent || !b->fri) {
        matrManglerInngang(*b);
        return 0;
    }
    const std::u16string idfil = (k.mappe / filnavn).u16string();
    const std::u16string kommune = matrKommune(k);
    int32_t antall = 0;
    std::u16string svar;
    {
        auto t = matrTilgang();
        svar = b->Svar(finn(t->bruker.c_str(), t->passord.c_str(), idfil.c_str(), kommune.c_str(), &antall,
                            Matrikkel_ErTest(k.kilde) ? 1 : 0));
    }
    if (!svar.empty()) {
        u.sisteFeil = u"Error(BaseException): " + svar;
        matrBoks(svar);
        return 0;
    }
    if (Massiv_Avbrutt())
        return avbruddFeiler ? 0 : 1;
    if (antall <= 0)
        return 1;
    std::vector<int64_t> ider(static_cast<size_t>(antall));
    const uint8_t r = hent(ider.data(), idfil.c_str(), antall);
    if (r)
        liste.insert(liste.end(), ider.begin(), ider.end());
    return r ? 1 : 0;
}

// The output file of a transfer: in the extract folder, by absolute path.
std::u16string matrUtfil(const MatrikkelKjoring& k, const char* navn)
{
    return (k.mappe / navn).u16string();
}

} // namespace

bool Massiv_Avbrutt()
{
    return std::atomic_ref<uint8_t>(g_matrAvbrutt).load() != 0;
}

void Massiv_SettAvbrutt(bool avbrutt)
{
    std::atomic_ref<uint8_t>(g_matrAvbrutt).store(avbrutt ? 1 : 0);
}

const volatile uint8_t* Massiv_AvbruttAdresse()
{
    return &g_matrAvbrutt;
}

bool Massiv_LagreFeilet()
{
    return g_matrLagreFeilet.load();
}

void Massiv_SettLagreFeilet(bool feilet)
{
    g_matrLagreFeilet.store(feilet);
}

uint64_t Massiv_DialogVindu()
{
    return g_matrDialogVindu.load();
}

void Massiv_SettDialogVindu(uint64_t vindu)
{
    g_matrDialogVindu.store(vindu);
}

void Massiv_PubliserVisning(std::shared_ptr<MassivVisning> visning)
{
    const std::lock_guard laas(g_matrLaas);
    g_matrVisning = std::move(visning);
}

std::shared_ptr<MassivVisning> Massiv_HentVisning()
{
    const std::lock_guard laas(g_matrLaas);
    return g_matrVisning;
}

void Massiv_SettKolonne(int art, int kolonne)
{
    if (art < 1 || art > 8)
        return;
    const std::lock_guard laas(g_matrLaas);
    g_matrKolonne[art] = kolonne;
}

MatrikkelOppsett Matrikkel_Oppsett()
{
    const std::lock_guard laas(g_matrLaas);
    if (!g_matrOppsett.tilgangLest) {
        // The stored values for the service, read once.
        g_matrOppsett.tilgangLest = true;
        if (g_matrOppsett.tilgang.bruker.empty() && g_matrOppsett.tilgang.passord.empty()) {
            GavloPassordVerdier v = Gavlo_LesLagretPassord(16);
            if (!v.bruker.empty() || !v.passord.empty()) {
                g_matrOppsett.tilgang.art = 16;
                g_matrOppsett.tilgang.bruker = KrypterPassordBruker(v.bruker);
                g_matrOppsett.tilgang.passord = KrypterPassordBruker(v.passord);
            }
            explicit_bzero(v.bruker.data(), v.bruker.size() * sizeof(char16_t));
            explicit_bzero(v.passord.data(), v.passord.size() * sizeof(char16_t));
        }
    }
    return g_matrOppsett;
}

void Matrikkel_SettOppsett(const MatrikkelOppsett& oppsett)
{
    const std::lock_guard laas(g_matrLaas);
    g_matrOppsett = oppsett;
    g_matrOppsett.tilgangLest = true;
}

bool Matrikkel_ErTest(std::u16string_view kilde)
{
    return matrStore(kilde).find(u"_TEST") != std::u16string::npos;
}

std::u16string Matrikkel_TjenesteUrl(std::u16string_view kilde)
{
    const bool test = Matrikkel_ErTest(kilde);
    std::u16string vert = test ? kMatrikkelStandardTestvert : kMatrikkelStandardvert;
    static cRegister reg(u"Jorvang", u"ZozoSkimra", u"L");
    for (const cRegister::Rot rot : {cRegister::Rot::CurrentUser, cRegister::Rot::LocalMachine}) {
        std::u16string satt;
        if (reg.LesWString(rot, kMatrikkelVertNokkel, test ? u"TestTjener" : u"Tjener", &satt) && !satt.empty()) {
            if (WebErVert(satt))
                vert = std::move(satt);
            break;
        }
    }
    return u"https://" + vert + u":443/registeroppdateringapi_v1/massivadresse/MassivAdresseWebService";
}

std::u16string MatrikkelKjoring::Oppgave() const
{
    const size_t p = kilde.find_last_of(u'\\');
    return p == std::u16string::npos ? kilde : kilde.substr(p + 1);
}

std::vector<std::pair<std::u16string, int>> FyllMatrikkelKoordsysListe()
{
    std::vector<std::pair<std::u16string, int>> ut{{u"-1 - Velg koordinatsystem", -1}};
    for (int kode : {1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 25, 26, 84})
        ut.emplace_back(KoordsysTekst(kode), kode);
    return ut;
}

std::vector<MatrikkelInnhold> FyllMatrikkelInnholdListe()
{
    std::vector<MatrikkelInnhold> ut;
    const MatrikkelOppsett o = Matrikkel_Oppsett();
    for (const auto& [flagg, bilde, data] : {std::tuple{u"R", 1, 0x11}, std::tuple{u"X", 3, 0x33}})
        for (const MatrikkelDatasett& d : o.datasett)
            if (matrStore(d.flagg) == flagg)
                ut.push_back({d.visningsnavn, bilde, data});
    return ut;
}

bool LoggPaaMatrikkel(std::u16string_view navn)
{
    MatrikkelOppsett o = Matrikkel_Oppsett();
    GavloPassordPost kopi = o.tilgang;
    if (matrStore(navn).find(u"OMADRESSERING") != std::u16string::npos)
        kopi.art = 16;
    kopi.etikett = std::u16string(navn.substr(0, 259));
    o.tilgang = kopi;
    Matrikkel_SettOppsett(o);
    const GavloPassordDialog dialog = Gavlo_HentPassordDialog();
    if (!dialog)
        return false;
    if (!dialog(kopi))
        return false;
    o = Matrikkel_Oppsett();
    o.tilgang = kopi;
    Matrikkel_SettOppsett(o);
    return true;
}

uint8_t HentAdresseIdListe(cGavloUttrekk& u, const MatrikkelKjoring& k, std::vector<int64_t>& liste)
{
    return matrFinnIder(u, k, liste, "MassivFindAdresseIds", "HentAdresseIds", "DBAUT_ADR.ID", false);
}

uint8_t HentVegIdListe(cGavloUttrekk& u, const MatrikkelKjoring& k, std::vector<int64_t>& liste)
{
    return matrFinnIder(u, k, liste, "MassivFindVegIds", "HentVegIds", "DBAUT_VEG.ID", true);
}

uint8_t HentAdresseObjekter(cGavloUttrekk& u, const MatrikkelKjoring& k, const std::vector<int64_t>& liste,
                            uint8_t* advarsel)
{
    auto b = matrLast();
    if (!b)
        return 0;
    auto hent = b->lib->function<MassivGetAdresseTransferFunk>("MassivGetAdresseTransfer");
    if (!hent || !b->fri) {
        matrManglerInngang(*b);
        return 0;
    }
    const std::u16string utfil = matrUtfil(k, "AdresseObj.sos");
    std::u16string svar;
    {
        auto t = matrTilgang();
        svar = b->Svar(hent(t->bruker.c_str(), t->passord.c_str(), utfil.c_str(), u.koordsysUttrekk, liste.data(),
                            static_cast<int32_t>(liste.size()), Massiv_DialogVindu(),
                            Matrikkel_ErTest(k.kilde) ? 1 : 0, Massiv_AvbruttAdresse(), k.logg, advarsel));
    }
    if (!svar.empty()) {
        Massiv_LoggLinje(k.logg, u" * " + svar);
        matrBoks(svar);
        return 0;
    }
    return 1;
}

uint8_t HentVeger(cGavloUttrekk& u, const MatrikkelKjoring& k, const std::vector<int64_t>& liste, double minOst,
                  double minNord, double maxOst, double maxNord)
{
    auto b = matrLast();
    if (!b)
        return 0;
    auto hent = b->lib->function<MassivGetVegerFunk>("MassivGetVeger");
    if (!hent || !b->fri) {
        matrManglerInngang(*b);
        return 0;
    }
    const std::u16string utfil = matrUtfil(k, "Veg.sos");
    std::u16string svar;
    {
        auto t = matrTilgang();
        svar = b->Svar(hent(t->bruker.c_str(), t->passord.c_str(), utfil.c_str(), u.koordsysUttrekk, liste.data(),
                            static_cast<int32_t>(liste.size()), Massiv_DialogVindu(),
                            Matrikkel_ErTest(k.kilde) ? 1 : 0, Massiv_AvbruttAdresse(), minOst, minNord, maxOst,
                            maxNord));
    }
    if (!svar.empty()) {
        Massiv_LoggLinje(k.logg, u" * " + svar);
        matrBoks(svar);
        return 0;
    }
    return 1;
}

MassivLagreSvar Massiv_TolkLagresvar(std::u16string_view svar)
{
    MassivLagreSvar s;
    if (svar.empty())
        return s;
    const size_t e = svar.find(u"::Error::");
    if (e == std::u16string_view::npos) {
        // Neither empty nor in sections: not a clean store.
        s.gyldig = false;
        s.unntak = std::u16string(svar);
        return s;
    }
    std::u16string unntak(svar.substr(0, e));
    for (size_t p; (p = unntak.find(u"::Exc::")) != std::u16string::npos;)
        unntak.erase(p, 7);
    s.unntak = std::move(unntak);
    const std::u16string_view resten = svar.substr(e + 9);
    const size_t ok = resten.find(u"::Ok::");
    if (ok != std::u16string_view::npos)
        s.feil = std::u16string(resten.substr(0, ok));
    else
        s.gyldig = false;  // "::Error::" without its "::Ok::" section
    if (!s.gyldig && s.unntak.empty())
        s.unntak = std::u16string(svar);
    return s;
}

fs::path Massiv_FeilIdFil(const fs::path& mappe)
{
    int n = 0;
    for (int i = 1; i <= 100; ++i) {
        std::error_code ec;
        if (!fs::exists(mappe / UT_TilUtf8(UT_Fmt(u"DBAINN_%02d.LOG", i)), ec))
            break;
        n = i;
    }
    if (n == 0 || n == 100)
        return mappe / "DBAINN_FEIL.ID";
    return mappe / UT_TilUtf8(UT_Fmt(u"DBAINN_FEIL_%02d.ID", n));
}

int OppdaterAdresser(const MatrikkelKjoring& k)
{
    auto b = matrLast();
    if (!b)
        return -1;
    auto oppdater = b->lib->function<MassivOppdaterAdresserFunk>("MassivOppdaterAdresser");
    if (!oppdater || !b->fri) {
        matrManglerInngang(*b);
        return -1;
    }
    const size_t skille = k.kilde.find(u'\\');
    const std::u16string tjeneste = skille == std::u16string::npos ? k.kilde : k.kilde.substr(0, skille);
    {
        const GavloPassordPost p = Matrikkel_Oppsett().tilgang;
        if ((p.art != 16 || (p.bruker.empty() && p.passord.empty())) && !LoggPaaMatrikkel(tjeneste))
            return 0;
    }
    const std::u16string sos = matrUtfil(k, "AdresseObj.sos");
    const std::u16string okfil = (k.mappe / "DBAINN_OK.ID").u16string();
    const std::u16string feilfil = Massiv_FeilIdFil(k.mappe).u16string();
    std::u16string svar;
    {
        auto t = matrTilgang();
        svar = b->Svar(oppdater(t->bruker.c_str(), t->passord.c_str(), sos.c_str(), okfil.c_str(), feilfil.c_str(), 0,
                                Massiv_DialogVindu(), Matrikkel_ErTest(k.kilde) ? 1 : 0, Massiv_AvbruttAdresse()));
    }
    const bool avbrutt = Massiv_Avbrutt();
    const MassivLagreSvar s = Massiv_TolkLagresvar(svar);
    int r = avbrutt ? 0 : 1;
    if (!s.unntak.empty()) {
        Massiv_LoggLinje(k.logg, u" * " + s.unntak);
        matrBoks(s.unntak);
        r = -1;
    }
    if (s.feil.empty()) {
        SettStatusCelle(u"AdresseObj", kMassivMelding,
                        !s.unntak.empty() ? u"Feilet" : avbrutt ? u"Avbrutt" : u"Ok");
    } else {
        Massiv_LoggLinje(k.logg, s.feil);
        SettStatusCelle(u"AdresseObj", kMassivMelding, u"Noen feil");
        LeggTilMelding(u"Feil på oppdateringer. Sjekk loggfil.");
    }
    return r;
}

int MatrikkelLagreTrd(const MatrikkelKjoring& k)
{
    CKlokke klokke;
    klokke.Start();
    Massiv_LoggLinje(k.logg, klokke.Tekst(u"Starter tilbakelagring"));
    SettStatusCelle(u"AdresseObj", kMassivZozo, u"0 %");
    for (int art : {kMassivNy, kMassivEndret, kMassivSlettet})
        SettStatusCelle(u"AdresseObj", art, u"0");
    const int r = OppdaterAdresser(k);
    std::u16string_view slutt = u"Tilbakelagring ferdig.";
    if (r < 0) {
        Massiv_SettLagreFeilet(true);
        slutt = u"Tilbakelagring avbrutt av feil.";
    } else if (r == 0) {
        Massiv_SettAvbrutt(true);
        slutt = u"Tilbakelagring avbrutt av bruker.";
    }
    LeggTilMelding(slutt);
    Massiv_LoggLinje(k.logg, klokke.Tekst(slutt));
    if (auto v = Massiv_HentVisning())
        v->Ferdig(kMassivFerdig);
    return 0;
}

void FyllStatusRader(std::u16string* navnene)
{
    {
        const std::lock_guard laas(g_matrLaas);
        g_matrRader.clear();
    }
    std::u16string tekst;
    for (const MatrikkelDatasett& d : Matrikkel_Oppsett().datasett) {
        if (matrStore(d.flagg) != u"R")
            continue;
        const std::u16string navn = d.navn.substr(0, 259);
        LeggTilStatusRad(navn);
        if (!tekst.empty())
            tekst += u',';
        tekst += navn;
    }
    if (navnene)
        *navnene = std::move(tekst);
}

void LeggTilStatusRad(std::u16string_view navn)
{
    std::shared_ptr<MassivVisning> v;
    {
        const std::lock_guard laas(g_matrLaas);
        v = g_matrVisning;
        const int rad = static_cast<int>(g_matrRader.size());
        int hoyeste = -1;
        for (const auto& [n, r] : g_matrRader)
            hoyeste = std::max(hoyeste, r);
        g_matrRader[std::u16string(navn)] = std::max(rad, hoyeste + 1);
    }
    if (v)
        v->LeggTilRad(navn);
}

void SettStatusCelle(std::u16string_view navn, int art, std::u16string_view tekst)
{
    if (art < 1 || art > 8)
        return;
    std::shared_ptr<MassivVisning> v;
    int rad = -1, kolonne = -1;
    {
        const std::lock_guard laas(g_matrLaas);
        const auto it = g_matrRader.find(std::u16string(navn));
        if (it == g_matrRader.end())
            return;
        rad = it->second;
        kolonne = g_matrKolonne[art];
        v = g_matrVisning;
    }
    if (v && kolonne >= 0)
        v->Celle(rad, kolonne, tekst);
}

void LeggTilMelding(std::u16string_view tekst)
{
    if (auto v = Massiv_HentVisning())
        v->Melding(tekst);
}

void Massiv_LoggLinje(std::FILE* logg, std::u16string_view tekst)
{
    if (!logg)
        return;
    const std::lock_guard laas(g_matrLoggLaas);
    UT_SkrivLinje(logg, tekst);
    std::fflush(logg);
}
