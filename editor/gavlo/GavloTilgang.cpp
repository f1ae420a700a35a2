/*
 * Holds the access object and the log-on state behind one mutex, and lets one thread at a time run
 * an operation on the server through another. The normal order is to create the object, read the
 * server-list files into its portal list, log on to a portal found in that list, and finally log
 * off and release. Log-on and log-off run their server calls without the state mutex and take it
 * just to copy or update the state. Error results from the access object belong to this code,
 * which shows or reads them and then deletes them.
 */
#include "GavloTilgang.h"

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "CZsAccess.h"
#include "Folders.h"
#include "GavloRapport.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "Passord.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "ZdcNameObject.h"
#include "ZdiResult.h"
#include "ZdvNameXMLFile.h"
#include "ZqServerName.h"
#include "cRegister.h"

namespace {

// Guards the access object, the log-on state, the factory and the dialog. It is not recursive, so
// code that holds it must not call Gavlo_Tilgang, Gavlo_Innlogging or another function that takes
// it.
std::mutex g_tilgangLaas;
CZsAccess* g_tilgang = nullptr;
GavloInnlogging g_innlogging;
GavloTilgangsfabrikk g_fabrikk = [] { return getZsAccessInstance(2); };
GavloPassordDialog g_passordDialog;

std::mutex g_operasjonLaas;
// The thread inside the outermost operation. A default id matches no running thread and so means
// that nobody holds it.
std::atomic<std::thread::id> g_operasjonEier{};

bool tilgangLikeUtenStore(std::u16string_view a, std::u16string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. Folding goes one UTF-16 unit at a time, and beyond ASCII it follows the C locale
    // in force.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
           });
}

cRegister& tilgangRegister()
{
    static cRegister reg(u"Jorvang", u"ZozoSkimra", u"L");
    return reg;
}

constexpr char16_t kPassordNokkel[] = u"\\Fil\\Gavlo";

std::pair<const char16_t*, const char16_t*> tilgangVerdinavn(int16_t art)
{
    // Kind 16 has its own pair of values; any other kind, 64 included, shares the second pair.
    if (art == 16)
        return {u"BrukerMatrMassivKry", u"PassordMatrMassivKry"};
    return {u"BrukerZirkKry", u"PassordZirkKry"};
}

// The portal entries of the access object, each a copy the caller owns.
std::vector<std::unique_ptr<ZdcNameObject>> tilgangPortaler(CZsAccess& a, bool* ok)
{
    std::vector<std::unique_ptr<ZdcNameObject>> ut;
    int antall = 0;
    // On a failure the caller gets the portals read so far together with *ok false, so ok must not
    // be null.
    if (!Gavlo_SjekkResultat(a.getNumPortals(&antall), u"Feil fra getNumPortals!")) {
        *ok = false;
        return ut;
    }
    for (int i = 0; i < antall; ++i) {
        ZdcNameObject* p = nullptr;
        if (!Gavlo_SjekkResultat(a.getPortal(i, &p), u"Feil fra getPortal!")) {
            // An object handed out along with an error is still owned here; deleting null does
            // nothing.
            delete p;
            *ok = false;
            return ut;
        }
        if (p)
            ut.emplace_back(p);
    }
    *ok = true;
    return ut;
}

bool tilgangPortalPasser(const std::string& servernavn, std::u16string_view tekst)
{
    if (tekst.find(u'|') != std::u16string_view::npos)
        return tilgangLikeUtenStore(Gavlo_Tekst(servernavn), tekst);
    return tilgangLikeUtenStore(Gavlo_Tekst(ZqServerName::GetShortName(servernavn)), tekst);
}

} // namespace

std::u16string Gavlo_Tekst(const std::string& t)
{
    return UT_TegnsettTilWString(t);
}

std::string Gavlo_8bit(std::u16string_view t)
{
    std::string ut;
    UT_WStringTil8bit(std::u16string(t), ut);
    return ut;
}

bool Gavlo_SjekkResultat(ZdiErrorResult* feil, std::u16string_view tittel)
{
    if (!feil)
        return true;
    Gavlo_VisServerfeil(feil, tittel);
    delete feil;
    return false;
}

void Gavlo_SettTilgangsfabrikk(GavloTilgangsfabrikk fabrikk)
{
    const std::lock_guard laas(g_tilgangLaas);
    g_fabrikk = std::move(fabrikk);
}

// The lock is held while the factory runs, so two threads cannot both create an object. The
// factory must therefore not call back into functions that take the same lock. A later call keeps
// the existing object and returns true.
bool InitGavloCPP()
{
    const std::lock_guard laas(g_tilgangLaas);
    if (g_tilgang)
        return true;
    g_tilgang = g_fabrikk ? g_fabrikk() : nullptr;
    if (!g_tilgang)
        HL_ModulMelding(u"GAVLO", 8, u"InitGavloCPP", u"");
    return g_tilgang != nullptr;
}

void AvsluttGavloCPP()
{
    // Must come before the guard, because logging off takes the same mutex and still needs the
    // access object.
    LoggAvGavlo();
    const std::lock_guard laas(g_tilgangLaas);
    if (g_tilgang)
        g_tilgang->release();
    g_tilgang = nullptr;
}

CZsAccess* Gavlo_Tilgang()
{
    const std::lock_guard laas(g_tilgangLaas);
    return g_tilgang;
}

GavloOperasjon::GavloOperasjon(std::u16string_view hva)
{
    // Only the running thread can have stored its own id, so a match proves that it already holds
    // the operation. m_ytre stays false, which leaves the unlocking to the outermost object.
    if (g_operasjonEier.load() == std::this_thread::get_id()) {
        m_ok = true;
        return;
    }
    // try_lock keeps a second caller, perhaps the UI thread, from hanging until a long fetch ends.
    if (!g_operasjonLaas.try_lock()) {
        plat::notify({plat::NotifyKind::Warning, u"Gavlo",
                      u"Et annet arbeid mot Gavlo pågår. Vent til det er ferdig før \"" + std::u16string(hva) +
                          u"\".",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    g_operasjonEier = std::this_thread::get_id();
    m_ok = m_ytre = true;
}

GavloOperasjon::~GavloOperasjon()
{
    if (m_ytre) {
        // The owner is cleared while the mutex is still held; done after the unlock, it could wipe
        // out the id of the next holder. The object must be destroyed on the thread that created
        // it.
        g_operasjonEier = std::thread::id{};
        g_operasjonLaas.unlock();
    }
}

GavloInnlogging Gavlo_Innlogging()
{
    const std::lock_guard laas(g_tilgangLaas);
    return g_innlogging;
}

void Gavlo_SettPortalnavn(std::u16string_view navn)
{
    const std::lock_guard laas(g_tilgangLaas);
    // Changes the displayed text only: LoggPaaGavloCPP compares with servernavn, so the log-on
    // itself is unaffected.
    g_innlogging.portalnavn = navn;
}

std::u16string Gavlo_Brukernavn()
{
    std::u16string navn;
    UT_Utf8TilUnicode(plat::userName(), navn);
    return navn.substr(0, 50);
}

GavloPassordVerdier Gavlo_LesLagretPassord(int16_t art)
{
    GavloPassordVerdier v;
    const auto [brukerNavn, passordNavn] = tilgangVerdinavn(art);
    std::string bruker, passord;
    tilgangRegister().LesTekst(cRegister::Rot::CurrentUser, kPassordNokkel, brukerNavn, &bruker);
    tilgangRegister().LesTekst(cRegister::Rot::CurrentUser, kPassordNokkel, passordNavn, &passord);
    // Two separate flags, so that the second call cannot overwrite the first; one old value is
    // enough to set gammel.
    bool g1 = false, g2 = false;
    v.bruker = DekrypterPassordBruker(bruker, &g1);
    v.passord = DekrypterPassordBruker(passord, &g2);
    v.gammel = g1 || g2;
    return v;
}

bool Gavlo_LagrePassord(GavloPassordPost& post, std::u16string_view bruker, std::u16string_view passord)
{
    const std::string b = KrypterPassordBruker(bruker);
    const std::string p = KrypterPassordBruker(passord);
    // An empty result for a non-empty input means that enciphering failed. The test comes before
    // any assignment, so the record and the registry then keep their earlier values.
    if ((b.empty() && !bruker.empty()) || (p.empty() && !passord.empty()))
        return false;
    post.bruker = b;
    post.passord = p;
    const auto [brukerNavn, passordNavn] = tilgangVerdinavn(post.art);
    return tilgangRegister().SkrivTekst(cRegister::Rot::CurrentUser, kPassordNokkel, brukerNavn, b) != 0 &&
           tilgangRegister().SkrivTekst(cRegister::Rot::CurrentUser, kPassordNokkel, passordNavn, p) != 0;
}

GavloPassordDialog Gavlo_SettPassordDialog(GavloPassordDialog dialog)
{
    const std::lock_guard laas(g_tilgangLaas);
    // The earlier dialog is handed back so that the caller can install it again later.
    GavloPassordDialog forrige = std::move(g_passordDialog);
    g_passordDialog = std::move(dialog);
    return forrige;
}

GavloPassordDialog Gavlo_HentPassordDialog()
{
    const std::lock_guard laas(g_tilgangLaas);
    return g_passordDialog;
}

namespace {

// The name services a server-list file names: composed name and "host:port".
std::vector<std::pair<std::string, std::u16string>> tilgangNavnetjenester(const std::filesystem::path& fil)
{
    std::vector<std::pair<std::string, std::u16string>> ut;
    const XMLReadDocument dok = readNameXMLFile(fil.string());
    const ZdcNameObjectSet* sett = dok.topAs<ZdcNameObjectSet>();
    // A null set ends the loop before its first round, and the file then counts as naming no name
    // service.
    for (int i = 0; sett && i < sett->numNameObjects(); ++i) {
        const std::string navn = sett->getNameObject(static_cast<std::uint32_t>(i))->getServerName();
        std::string logisk, type, uuid, vert;
        int port = 0;
        ZqServerName::Decompose(navn, logisk, type, uuid, vert, port);
        // Other kinds of server in the file are passed over. Host "srv1" with port 5000 gives the
        // place "srv1:5000".
        if (type == "NAME_SERVER")
            ut.emplace_back(navn, UT_Fmt(u"%s:%d", Gavlo_Tekst(vert), port));
    }
    return ut;
}

// Why a server-list file gave no portal, its name services not asked
// through an earlier file; empty when they all were (their portals are
// listed).
std::u16string tilgangIngenPortal(const std::filesystem::path& fil, std::set<std::string>& spurt)
{
    std::vector<std::u16string> steder;
    bool nye = false;
    for (const auto& [navn, sted] : tilgangNavnetjenester(fil)) {
        // The insert stands first on purpose: with nye in front, the short circuit would skip it
        // after the first new name, and the remaining names would never be recorded as asked.
        nye = spurt.insert(navn).second || nye;
        if (std::find(steder.begin(), steder.end(), sted) == steder.end())
            steder.push_back(sted);
    }
    if (steder.empty())
        return UT_Fmt(u"Tjenerlisten %s nevner ingen navnetjeneste, og gir derfor ingen portal å logge på.",
                      fil.u16string());
    if (!nye)
        return {};
    std::u16string hvor = steder.front();
    // The last place is joined with " og " and the earlier ones with a comma: A, B and C become
    // "A, B og C", while A and B become "A og B".
    for (size_t i = 1; i < steder.size(); ++i)
        hvor += (i + 1 == steder.size() ? u" og " : u", ") + steder[i];
    return UT_Fmt(u"%s på %s svarer ikke, eller kjenner ingen portal utover dem som alt er listet; tjenerlisten %s "
                  u"gir derfor ingen portal å logge på.",
                  steder.size() == 1 ? u"Navnetjenesten" : u"Navnetjenestene", hvor, fil.u16string());
}

} // namespace

bool LesPortalerFraNavnetjenere(const std::filesystem::path& mappe, std::vector<std::u16string>* liste)
{
    if (liste)
        liste->clear();
    CZsAccess* a = Gavlo_Tilgang();
    if (!a)
        return false;
    std::vector<std::filesystem::path> filer;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, and the portal list is then only checked for duplicates.
    for (const auto& e : std::filesystem::directory_iterator(mappe, ec)) {
        const std::string ext = e.path().extension().string();
        if (ext.size() == 4 && tilgangLikeUtenStore(Gavlo_Tekst(ext), u".XML"))
            filer.push_back(e.path());
    }
    // Directory order is unspecified. Sorting fixes which file is read first and which later file
    // is reported as adding nothing.
    std::sort(filer.begin(), filer.end());
    bool forste = true;
    int forrige = 0;
    std::set<std::string> spurt;
    for (const auto& fil : filer) {
        std::ifstream inn(fil, std::ios::binary);
        char start[17] = {};
        inn.read(start, sizeof start);
        // The 17 characters have no terminating null, hence the explicit length. The text must
        // stand at the very start: a shorter file, or one that opens with an XML declaration, is
        // skipped.
        if (inn.gcount() != 17 || std::string_view(start, 17) != "<ZdcNameObjectSet")
            continue;
        Gavlo_SjekkResultat(a->readPortalsFromNameservers(fil.string(), forste), u"Feil fra readPortalsFromNameservers!");
        // Cleared only after a file has passed the test, so skipped files do not use up the first
        // read.
        forste = false;
        if (liste) {
            int antall = 0;
            Gavlo_SjekkResultat(a->getNumPortals(&antall), u"Feil fra getNumPortals!");
            // The count covers all files so far, so growth means that this file added portals.
            // With counts 3 and 3 after two files, the first is credited and its name services
            // recorded, while the second goes to tilgangIngenPortal.
            if (antall > forrige) {
                for (const auto& [navn, sted] : tilgangNavnetjenester(fil))
                    spurt.insert(navn);
            } else if (std::u16string hvorfor = tilgangIngenPortal(fil, spurt); !hvorfor.empty()) {
                liste->push_back(std::move(hvorfor));
            }
            forrige = antall;
        }
    }
    // The result tells whether the portal list could be read and has unique short names, not
    // whether a server answered or a file was found.
    return KontrollUnikePortalnavn();
}

bool KontrollUnikePortalnavn()
{
    CZsAccess* a = Gavlo_Tilgang();
    if (!a)
        return false;
    bool ok = true;
    const auto portaler = tilgangPortaler(*a, &ok);
    std::set<std::u16string> navn;
    for (const auto& p : portaler) {
        const std::u16string kort = Gavlo_Tekst(ZqServerName::GetShortName(p->getServerName()));
        // A log-on by short name takes the first match, so a second portal with the same name
        // could be reached only by its whole server name. The loop goes on after a duplicate, so
        // each one is reported.
        if (!navn.insert(kort).second) {
            HL_Melding(140, u"(KontrollUnikePortalnavn)", kort);
            ok = false;
        }
    }
    return ok;
}

std::vector<std::pair<std::u16string, std::u16string>> Gavlo_Portalliste()
{
    std::vector<std::pair<std::u16string, std::u16string>> ut;
    CZsAccess* a = Gavlo_Tilgang();
    if (!a)
        return ut;
    // The flag is not passed on: a failure has already been shown, and the portals read before it
    // are still returned.
    bool ok = true;
    for (const auto& p : tilgangPortaler(*a, &ok))
        ut.emplace_back(Gavlo_Tekst(ZqServerName::GetShortName(p->getServerName())), Gavlo_Tekst(p->getServerName()));
    return ut;
}

bool LoggPaaGavloCPP(std::u16string_view portal, std::u16string_view bruker)
{
    CZsAccess* a = Gavlo_Tilgang();
    if (!a) {
        plat::notify({plat::NotifyKind::Error, u"Feil i Logg på Gavlo", u"ZsAccess objekt  er ikke opprettet !",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return false;
    }
    // Held until the function returns, through the dialog and every attempt. A caller that already
    // has an operation simply nests this one.
    GavloOperasjon op(u"Logg på Gavlo");
    if (!op.ok())
        return false;
    // A copy from before any log-off. Its paalogget stays true after LoggAvGavlo below, which is
    // how the later test knows that an earlier log-on was ended.
    const GavloInnlogging naa = Gavlo_Innlogging();
    if (naa.paalogget) {
        if (tilgangPortalPasser(naa.servernavn, portal) && (bruker.empty() || naa.bruker == bruker))
            return true;
        // Logged on to another portal, or as another user than the one the
        // work needs: its extract must not go back under this log-on.
        LoggAvGavlo();
    }
    bool ok = true;
    const auto portaler = tilgangPortaler(*a, &ok);
    // Points into portaler, which must therefore live until the log-on has succeeded or been given
    // up.
    const ZdcNameObject* valgt = nullptr;
    for (const auto& p : portaler)
        if (tilgangPortalPasser(p->getServerName(), portal)) {
            valgt = p.get();
            break;
        }
    if (!valgt) {
        HL_ModulMelding(u"GAVLO", 27, u"(LoggPaaGavloCPP)", std::u16string(portal));
        return false;
    }
    std::string logisk, type, tredje, fjerde;
    int32_t port = 0;
    ZqServerName::Decompose(valgt->getServerName(), logisk, type, tredje, fjerde, port);
    GavloPassordPost post;
    post.art = 64;
    post.etikett = Gavlo_Tekst(ZqLogicalName::GetShortName(logisk));
    post.foreslaattBruker = bruker;
    if (!bruker.empty() && (naa.paalogget || Gavlo_LesLagretPassord(64).bruker != bruker))
        post.melding = u"Uttrekket er hentet av \"" + std::u16string(bruker) +
                       u"\". Logg på som denne brukeren for å frigi låsene.";
    GavloPassordDialog dialog;
    {
        // The dialog is copied under the lock but called without it, since it can stay open for
        // long and may itself use functions that take the lock.
        const std::lock_guard laas(g_tilgangLaas);
        dialog = g_passordDialog;
    }
    if (!dialog) {
        // No user interface: the stored values once.
        const GavloPassordVerdier v = Gavlo_LesLagretPassord(64);
        // Enciphered again so that the loop can decipher the record the same way whether or not a
        // dialog filled it.
        post.bruker = KrypterPassordBruker(v.bruker);
        post.passord = KrypterPassordBruker(v.passord);
    }
    // Repeats until the log-on succeeds, the dialog is cancelled or the connection is the cause.
    // Without a dialog there is one attempt, as the same stored values would only be tried again.
    for (;;) {
        if (dialog && !dialog(post))
            return false;
        // From here bruker is the name in the record and hides the parameter, so the state records
        // who really logged on, even if another name was asked for.
        const std::u16string bruker = DekrypterPassordBruker(post.bruker);
        const std::u16string passord = DekrypterPassordBruker(post.passord);
        // Each attempt gets its own copy, so nothing the call does to its argument reaches valgt,
        // which is needed for the next round and for servernavn.
        auto kopi = std::make_unique<ZdcNameObject>(*valgt);
        ZdiErrorResult* feil = a->logOnToPortal(kopi.get(), "nor", Gavlo_8bit(bruker), Gavlo_8bit(passord));
        if (!feil) {
            const std::lock_guard laas(g_tilgangLaas);
            g_innlogging.paalogget = true;
            g_innlogging.bruker = bruker;
            g_innlogging.portalnavn = post.etikett;
            g_innlogging.portalId = Gavlo_Tekst(tredje);
            g_innlogging.servernavn = valgt->getServerName();
            return true;
        }
        post.melding = Gavlo_Tekst(feil->getErrorMsg());
        // Both the message and the cause are read before the result is deleted. When no cause is
        // found, the server's message is stored with a heading in front.
        const std::u16string aarsak = Gavlo_AarsakFraFeil(feil);
        Gavlo_SettAarsak(aarsak.empty() ? u"Påloggingen mislyktes: " + post.melding : aarsak);
        delete feil;
        // Other credentials do not bring a server back: the cause goes to
        // the caller's message instead of the credentials dialog.
        if (!dialog || Gavlo_AarsakErForbindelse(aarsak))
            return false;
    }
}

int LoggAvGavlo()
{
    CZsAccess* a = Gavlo_Tilgang();
    bool var = false;
    {
        // The flag is read and cleared in one locked step, so of two simultaneous calls only one
        // logs off at the server. The state counts as logged off even if the server then reports
        // an error.
        const std::lock_guard laas(g_tilgangLaas);
        var = g_innlogging.paalogget;
        g_innlogging.paalogget = false;
    }
    if (a && var)
        if (ZdiErrorResult* feil = a->logOff()) {
            Gavlo_VisServerfeil(feil, u"Feil fra ClientNode->logof!");
            delete feil;
        }
    return 1;
}
