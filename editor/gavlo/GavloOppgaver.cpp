#include "GavloOppgaver.h"

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <set>

#include "CZsAccess.h"
#include "GavloRapport.h"
#include "GavloTilgang.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "Passord.h"
#include "UT_Fil.h"
#include "UT_Tekst.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdaReferenceSystem.h"
#include "ZdiAttributeType.h"
#include "ZdiPredicate.h"
#include "ZdiQuery.h"
#include "ZdiQueryOperands.h"
#include "ZdiResult.h"
#include "ZdpTask.h"
#include "ZdpTaskAreaOfInterest.h"
#include "ZqServerName.h"

namespace {

std::mutex g_oppgaveLaas;
std::unique_ptr<ZdpTaskSet> g_sett;
std::unique_ptr<ZdpSingleTask> g_aktiv;

std::u16string oppgaveStore(std::u16string_view t)
{
    std::u16string s(t);
    for (char16_t& c : s)
        c = static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
    return s;
}

bool oppgaveHarOppdatering(const ZdpTask* t)
{
    const auto* s = dynamic_cast<const ZdpSingleTask*>(t);
    return s && Gavlo_HarOppdateringsarkiv(s->getDefaultAreaOfInterest());
}

// The tasks of one list, composed ones first, then single ones, each kind in
// name order (without regard to case); each task once.
template <class Liste>
std::vector<const ZdpTask*> oppgaveOrden(const Liste& liste)
{
    std::vector<const ZdpTask*> ut;
    for (const int art : {1, 2}) {
        std::vector<const ZdpTask*> del;
        for (const ZdpTask* t : liste)
            if (t && !t->isDeleted() && Gavlo_Oppgavetype(t) == art)
                del.push_back(t);
        std::stable_sort(del.begin(), del.end(), [](const ZdpTask* a, const ZdpTask* b) {
            return oppgaveStore(Gavlo_Tekst(a->getName())) < oppgaveStore(Gavlo_Tekst(b->getName()));
        });
        ut.insert(ut.end(), del.begin(), del.end());
    }
    return ut;
}

bool leggInnOppgave(std::vector<GavloOppgaveNode>& under, const ZdpTask* t)
{
    GavloOppgaveNode n;
    bool oppdatering = false;
    if (const auto* s = dynamic_cast<const ZdpSingleTask*>(t); s && Gavlo_Oppgavetype(t) == 2) {
        n.tekst = Gavlo_Tekst(s->getName());
        if (!s->getDescription().empty())
            n.tekst += u"  (" + Gavlo_Tekst(s->getDescription()) + u")";
        oppdatering = oppgaveHarOppdatering(s);
        n.bilde = (OppgaveHarObjektutvalg(s->getDefaultAreaOfInterest()) ? 3 : 2) + (oppdatering ? 2 : 0);
        n.oppgave = const_cast<ZdpSingleTask*>(s);
    } else if (const auto* c = dynamic_cast<const ZdpComposedTask*>(t)) {
        n.tekst = Gavlo_Tekst(c->getName());
        for (const ZdpTask* b : oppgaveOrden(c->tasks()))
            oppdatering = leggInnOppgave(n.barn, b) || oppdatering;
        n.bilde = oppdatering ? 1 : 0;
    } else {
        return false;
    }
    under.push_back(std::move(n));
    return oppdatering;
}

template <class F>
void forHvertArkiv(const ZdpTaskAreaOfInterest* omraade, F&& gjor)
{
    if (!omraade)
        return;
    for (int i = 0; i < omraade->numArchives(false); ++i) {
        const ZdpAccessModeConnection* k = omraade->getArchive(static_cast<uint32_t>(i), false);
        if (!k)
            continue;
        for (int j = 0; j < k->numArchives(false); ++j)
            if (const ZdaArchive* a = k->getArchive(static_cast<uint32_t>(j), false))
                gjor(*k, *a);
    }
}

} // namespace

bool HentTaskset()
{
    CZsAccess* a = Gavlo_Tilgang();
    if (!a)
        return false;
    GavloOperasjon op(u"Hent oppgaveliste");
    if (!op.ok())
        return false;
    ZdpTaskSet* sett = nullptr;
    {
        const std::lock_guard laas(g_oppgaveLaas);
        sett = g_sett.release();
    }
    ZdiErrorResult* feil = nullptr;
    try {
        feil = a->taskSetQuery(&sett);
    } catch (const std::exception&) {
        HL_ModulMelding(u"GAVLO", 3, u"(HentTaskset)", u"");
        feil = nullptr;
        const std::lock_guard laas(g_oppgaveLaas);
        g_sett.reset(sett);
        return false;
    }
    {
        const std::lock_guard laas(g_oppgaveLaas);
        g_sett.reset(sett);
    }
    return Gavlo_SjekkResultat(feil, u"Feil ved henting av oppgaveliste!");
}

ZdpTaskSet* Gavlo_Taskset()
{
    const std::lock_guard laas(g_oppgaveLaas);
    return g_sett.get();
}

void FrigiOppgaveliste()
{
    std::unique_ptr<ZdpTaskSet> gammel;
    const std::lock_guard laas(g_oppgaveLaas);
    gammel = std::move(g_sett);
}

std::vector<GavloOppgaveNode> FyllOppgavetre(const ZdpTaskSet* sett)
{
    std::vector<GavloOppgaveNode> tre;
    if (sett)
        for (const ZdpTask* t : oppgaveOrden(sett->tasks()))
            leggInnOppgave(tre, t);
    if (tre.empty())
        tre.push_back({u"Ingen oppgave definert!", -1, nullptr, {}});
    return tre;
}

bool SettAktivOppgave(const ZdpTask* oppgave)
{
    if (!oppgave || Gavlo_Oppgavetype(oppgave) != 2)
        return false;
    auto kopi = std::make_unique<ZdpSingleTask>(*static_cast<const ZdpSingleTask*>(oppgave));
    // The copy keeps the portal's id: the task is fetched anew by it.
    kopi->setPersistentID(oppgave->getPersistentID());
    SettAktivOppgave(std::move(kopi));
    return true;
}

void SettAktivOppgave(std::unique_ptr<ZdpSingleTask> oppgave)
{
    std::unique_ptr<ZdpSingleTask> gammel;
    const std::lock_guard laas(g_oppgaveLaas);
    gammel = std::move(g_aktiv);
    g_aktiv = std::move(oppgave);
}

void SlettAktivOppgave()
{
    SettAktivOppgave(std::unique_ptr<ZdpSingleTask>());
}

ZdpSingleTask* Gavlo_AktivOppgave()
{
    const std::lock_guard laas(g_oppgaveLaas);
    return g_aktiv.get();
}

bool HentOppgavenavn(std::u16string* navn)
{
    const ZdpSingleTask* t = Gavlo_AktivOppgave();
    if (!t)
        return false;
    *navn = Gavlo_Tekst(t->getName());
    return true;
}

bool Gavlo_HentOppgavePaaNytt()
{
    CZsAccess* a = Gavlo_Tilgang();
    ZdpSingleTask* naa = Gavlo_AktivOppgave();
    if (!a || !naa)
        return false;
    ZdpSingleTask* ny = nullptr;
    ZdiErrorResult* feil = nullptr;
    try {
        feil = a->taskQuery(naa, &ny);
    } catch (const std::exception&) {
        HL_ModulMelding(u"GAVLO", 3, u"(taskQuery)", u"");
        return false;
    }
    if (!Gavlo_SjekkResultat(feil, u"Feil fra taskQuery!") || !ny) {
        delete ny;
        return false;
    }
    SettAktivOppgave(std::unique_ptr<ZdpSingleTask>(ny));
    return true;
}

std::u16string HentOppgaveDel(std::u16string_view tekst)
{
    if (!tekst.empty() && (tekst[0] == u'\\' || tekst[0] == u'/'))
        tekst.remove_prefix(1);
    const size_t p = tekst.find_first_of(u"\\/");
    if (p == std::u16string_view::npos)
        return u"-";
    return std::u16string(tekst.substr(p + 1));
}

int Gavlo_Oppgavetype(const ZdpTask* objekt)
{
    if (!objekt)
        return 0;
    if (objekt->type_code() == ZdpComposedTask::classCode)
        return 1;
    if (objekt->type_code() == ZdpSingleTask::classCode)
        return 2;
    return 0;
}

bool Gavlo_HarOppdateringsarkiv(const ZdpTaskAreaOfInterest* omraade)
{
    bool ja = false;
    forHvertArkiv(omraade, [&](const ZdpAccessModeConnection& k, const ZdaArchive&) {
        if (k.getAccessMode() && k.getAccessMode()->getMode() == 1)
            ja = true;
    });
    return ja;
}

bool OppgaveHarObjektutvalg(const ZdpTaskAreaOfInterest* omraade)
{
    if (!omraade)
        return false;
    for (int i = 0; i < omraade->numArchives(false); ++i) {
        const ZdpAccessModeConnection* k = omraade->getArchive(static_cast<uint32_t>(i), false);
        if (k && k->getQuery() && k->getQuery()->getWhere())
            return true;
    }
    return false;
}

int AntallArkivMedKoordsys(int koordsys, const ZdpTaskAreaOfInterest* omraade)
{
    int n = 0;
    auto teller = [&](const ZdaSingleArchive* s) {
        if (s && s->getStorageCoordinateSystem() && s->getStorageCoordinateSystem()->getCoordsys() == koordsys)
            ++n;
    };
    forHvertArkiv(omraade, [&](const ZdpAccessModeConnection&, const ZdaArchive& a) {
        if (const auto* c = dynamic_cast<const ZdaComposedArchive*>(&a)) {
            for (int i = 0; i < c->numArchives(false); ++i)
                teller(c->getArchive(static_cast<uint32_t>(i), false));
        } else {
            teller(dynamic_cast<const ZdaSingleArchive*>(&a));
        }
    });
    return n;
}

std::u16string Gavlo_Arkivnavn(std::u16string_view prefiks, const std::string& arkivnavn)
{
    std::u16string kort = Gavlo_Tekst(ZqServerName::GetShortName(arkivnavn));
    std::u16string t = std::u16string(prefiks) + kort;
    t.push_back(0);
    UT_KomprimerBlanke(t.data());
    t.resize(std::char_traits<char16_t>::length(t.c_str()));
    return t;
}

std::vector<GavloArkiv> Gavlo_Arkiver()
{
    std::vector<GavloArkiv> ut;
    const ZdpSingleTask* t = Gavlo_AktivOppgave();
    if (!t)
        return ut;
    forHvertArkiv(t->getDefaultAreaOfInterest(), [&](const ZdpAccessModeConnection& k, const ZdaArchive& a) {
        ut.push_back({Gavlo_Arkivnavn(u"", a.getName()), &a, k.getAccessMode() ? k.getAccessMode()->getMode() : -1});
    });
    return ut;
}

int16_t ArkivKoordsys(std::u16string_view navn)
{
    for (const GavloArkiv& a : Gavlo_Arkiver())
        if (a.visningsnavn == navn)
            if (const auto* s = dynamic_cast<const ZdaSingleArchive*>(a.arkiv);
                s && s->type_code() != ZdaComposedArchive::classCode && s->getStorageCoordinateSystem())
                return static_cast<int16_t>(s->getStorageCoordinateSystem()->getCoordsys());
    return 0;
}

int ArkivTilgangsmodus(const std::string& nokkel)
{
    for (const GavloArkiv& a : Gavlo_Arkiver())
        if (ZqServerName::GetServerUuid(a.arkiv->getName()) == nokkel && a.tilgangsmodus >= 0)
            return a.tilgangsmodus;
    return 0;
}

bool FinnArkivnavn(std::u16string_view lagverdi, std::string* arkivnavn)
{
    std::u16string ord;
    int64_t neste = 0;
    UT_HentOrdStreng(lagverdi, 0, &neste, ord);
    if (const size_t p = ord.find(u'.'); p != std::u16string::npos)
        ord.resize(p);
    const GavloArkiv* eksakt = nullptr;
    std::set<std::string> utenStore;
    const GavloArkiv* enUtenStore = nullptr;
    const std::vector<GavloArkiv> arkiver = Gavlo_Arkiver();
    for (const GavloArkiv& a : arkiver) {
        if (a.visningsnavn == ord && !eksakt)
            eksakt = &a;
        if (oppgaveStore(a.visningsnavn) == oppgaveStore(ord)) {
            utenStore.insert(a.arkiv->getName());
            enUtenStore = &a;
        }
    }
    const GavloArkiv* valgt = eksakt ? eksakt : (utenStore.size() == 1 ? enUtenStore : nullptr);
    if (!valgt)
        return false;
    std::string logisk, type, uuid, ip;
    int32_t port = 0;
    *arkivnavn = valgt->arkiv->getName();
    if (ZqServerName::Decompose(*arkivnavn, logisk, type, uuid, ip, port))
        ZqServerName::Compose(logisk, type, uuid, ip, *arkivnavn, port);
    return true;
}

void SkrivObjektutvalg(std::FILE* logg, const ZdiPredicate* p)
{
    while (const auto* b = dynamic_cast<const ZdiBooleanExpression*>(p)) {
        SkrivObjektutvalg(logg, b->getFirst());
        p = b->getSecond();
    }
    if (const auto* c = dynamic_cast<const ZdiComparison*>(p))
        if (const auto* at = dynamic_cast<const ZdiQueryAttributeType*>(c->getValue1())) {
            const std::string navn = at->getAttributeType() ? at->getAttributeType()->getName() : std::string();
            UT_SkrivLinje(logg, u"    + " + Gavlo_Tekst(navn));
        }
}

namespace {

// An access code as the task file holds it: enciphered as the stored
// passwords are, behind this mark.
constexpr char kKryptertKode[] = "ZsKryptert:";

// Every access code of the task's archives.
std::vector<ZdaAccessCode*> oppgaveKoder(const ZdpSingleTask& t)
{
    std::vector<ZdaAccessCode*> koder;
    const ZdpTaskAreaOfInterest* omr = t.getDefaultAreaOfInterest();
    for (int i = 0; omr && i < omr->numArchives(true); ++i) {
        const ZdpAccessModeConnection* k = omr->getArchive(static_cast<uint32_t>(i), true);
        for (int j = 0; k && j < k->numArchives(true); ++j)
            if (const auto* a = dynamic_cast<const ZdaAvailableArchive*>(k->getArchive(static_cast<uint32_t>(j), true)))
                for (int n = 0; n < a->numPermissions(true); ++n)
                    if (ZdaAccessCode* kode = a->getPermission(static_cast<uint32_t>(n), true))
                        koder.push_back(kode);
    }
    return koder;
}

// The enciphered form spans lines; the file keeps it as one word of hex.
std::string tilHex(const std::string& s)
{
    static constexpr char siffer[] = "0123456789abcdef";
    std::string ut;
    for (unsigned char c : s) {
        ut += siffer[c >> 4];
        ut += siffer[c & 15];
    }
    return ut;
}

std::string fraHex(std::string_view h)
{
    auto verdi = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string ut;
    for (size_t i = 0; i + 1 < h.size(); i += 2) {
        const int a = verdi(h[i]), b = verdi(h[i + 1]);
        if (a < 0 || b < 0)
            return {};
        ut += static_cast<char>(a * 16 + b);
    }
    return ut;
}

// The code changed without marking it changed: what the server is sent
// stays as it was.
void settKode(ZdaAccessCode& kode, std::string ny)
{
    const bool endret = kode.isChanged();
    kode.setCode(std::move(ny));
    kode.setChanged(endret);
}

} // namespace

bool Gavlo_LesOppgave(const std::filesystem::path& mappe, std::FILE* logg)
{
    CZsAccess* a = Gavlo_Tilgang();
    if (!a)
        return false;
    ZdpSingleTask* t = nullptr;
    if (ZdiErrorResult* feil = a->readTask((mappe / "Oppgave.xml").string(), &t)) {
        Gavlo_LoggFeilresultat(logg, feil, u"Feil fra readTask!");
        Gavlo_VisServerfeil(feil, u"Feil fra readTask!");
        delete feil;
        delete t;
        SlettAktivOppgave();
        return false;
    }
    if (!t) {
        plat::notify({plat::NotifyKind::Error, u"Feil i les av Oppgave.",
                      u"Feil: Klarte ikke å lese oppgavebeskrivelsen fra uttrekket - avbryter!",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return false;
    }
    // The codes in the clear again; one that cannot be deciphered (another
    // user's passphrase) is left empty: the write-back and the undo fetch
    // the task anew for them.
    for (ZdaAccessCode* k : oppgaveKoder(*t)) {
        const std::string lagret = k->getCode();
        if (lagret.rfind(kKryptertKode, 0) == 0)
            settKode(*k, Gavlo_8bit(DekrypterPassordBruker(fraHex(lagret.substr(sizeof kKryptertKode - 1)))));
    }
    SettAktivOppgave(std::unique_ptr<ZdpSingleTask>(t));
    return true;
}

bool Gavlo_SkrivOppgave(const std::filesystem::path& mappe, std::FILE* logg)
{
    CZsAccess* a = Gavlo_Tilgang();
    ZdpSingleTask* t = Gavlo_AktivOppgave();
    if (!a || !t)
        return false;
    // The access codes are the servers' secrets: the file holds them
    // enciphered, and the task in memory gets them back in the clear.
    std::vector<std::pair<ZdaAccessCode*, std::string>> klare;
    for (ZdaAccessCode* k : oppgaveKoder(*t)) {
        const std::string klar = k->getCode();
        if (klar.empty() || klar.rfind(kKryptertKode, 0) == 0)
            continue;
        const std::string kryptert = KrypterPassordBruker(Gavlo_Tekst(klar));
        if (kryptert.empty()) {
            // No passphrase to encipher with: nothing of it goes to the file.
            settKode(*k, std::string());
        } else {
            settKode(*k, kKryptertKode + tilHex(kryptert));
        }
        klare.emplace_back(k, klar);
    }
    ZdiErrorResult* feil = a->writeTask((mappe / "Oppgave.xml").string(), t);
    for (auto& [k, klar] : klare)
        settKode(*k, klar);
    if (feil) {
        Gavlo_LoggFeilresultat(logg, feil, u"Feil fra writeTask!");
        Gavlo_VisServerfeil(feil, u"Feil fra writeTask!");
        delete feil;
        return false;
    }
    return true;
}
