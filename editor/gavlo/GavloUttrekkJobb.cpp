#include "GavloUttrekkJobb.h"

#include <ctime>
#include <mutex>

#include "CZsAccess.h"
#include "FeatureMapper.h"
#include "GavloAngre.h"
#include "GavloFlagg.h"
#include "GavloOppgaver.h"
#include "GavloRapport.h"
#include "GavloTilgang.h"
#include "HL_Melding.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "Uttrekksmappe.h"
#include "Versjon.h"
#include "ZdpTask.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_jobbLaas;
GavloJobbVisning g_jobbVisning;

} // namespace

void Gavlo_SettJobbVisning(GavloJobbVisning v)
{
    const std::lock_guard laas(g_jobbLaas);
    g_jobbVisning = std::move(v);
}

int StartZirkUttrekk(std::unique_ptr<cGavloUttrekk> up, const fs::path& rot, std::u16string_view navn)
{
    GavloJobbVisning vis;
    {
        const std::lock_guard laas(g_jobbLaas);
        vis = g_jobbVisning;
    }
    GavloOperasjon op(u"Gavlo uttrekk");
    if (!op.ok() || !up)
        return 3;
    Gavlo_NullstillAarsak();
    cGavloUttrekk& u = *up;
    // The name names a child of the root, nothing else.
    if (navn.empty() || Gavlo_TrygtFilnavn(navn) != navn) {
        HL_Melding(53, u"(StartZirkUttrekk)", std::u16string(navn));
        return 3;
    }
    const fs::path mappe = rot / fs::path(std::u16string(navn));
    std::error_code ec;
    fs::create_directories(mappe, ec);
    std::FILE* logg = Gavlo_AapneLogg(mappe / "DBAUT.LOG");
    if (!logg) {
        HL_Melding(53, u"(StartZirkUttrekk)", mappe.u16string());
        return 3;
    }
    u.logg = logg;
    for (const std::u16string& v : u.arkivvalg)
        if (v.find(u",I") != std::u16string::npos || v.find(u",i") != std::u16string::npos) {
            u.arkivlogg = true;
            u.hentData = false;
            u.klipp = false;
            u.utelatUdefinerte = false;
        }
    int api = 0;
    std::string versjon;
    if (CZsAccess* a = Gavlo_Tilgang())
        a->getVersion(&api, versjon);
    const GavloInnlogging inn = Gavlo_Innlogging();
    ZdpSingleTask* oppgave = Gavlo_AktivOppgave();
    const auto ja = [](bool b) { return std::u16string(b ? u"Ja" : u"Nei"); };
    UT_SkrivLinje(logg, u"ZOZO-Skimra " + HentVersjonstekst());
    UT_SkrivLinje(logg, UT_Fmt(u"Molvin Map Server v. %s med klient-API v. %d\r\n", Gavlo_Tekst(versjon), api));
    UT_SkrivLinje(logg, u"Bruker ......................: " + inn.bruker);
    UT_SkrivLinje(logg, std::u16string(u"Henter ......................: ") + (u.hentData ? u"Data" : u"Arkivlogg"));
    UT_SkrivLinje(logg, u"Portal ......................: " + inn.portalnavn);
    UT_SkrivLinje(logg, u"Oppgave .....................: " +
                            (oppgave ? Gavlo_Tekst(oppgave->getName()) : std::u16string(u"-")));
    UT_SkrivLinje(logg, u"Dataavgrensning .............: " + u.avgrensning);
    UT_SkrivLinje(logg, u"Dataavgrensning parameter 1..: " + u.parameter1);
    UT_SkrivLinje(logg, u"Dataavgrensning parameter 2..: " + u.parameter2);
    UT_SkrivLinje(logg, u"Buffer ......................: " + u.buffer);
    UT_SkrivLinje(logg, UT_Fmt(u"Koordsys spørring ...........: %d", u.koordsysSporring));
    UT_SkrivLinje(logg, UT_Fmt(u"Antall koordinater i spørring: %ld", static_cast<long>(u.AntallPunkt())));
    UT_SkrivLinje(logg, UT_Fmt(u"Koordsys uttrekk ............: %d", u.koordsysUttrekk));
    if (u.hentData) {
        UT_SkrivLinje(logg, u"Klipp data ..................: " + ja(u.klipp));
        UT_SkrivLinje(logg, u"Utelat ukjent egenskap ......: " + ja(u.utelatUdefinerte));
        UT_SkrivLinje(logg, u"Kompaktifiseringsregler .....: " + u.kompaktifiseringsregler);
        if (u.historikkdato.size() > 3)
            UT_SkrivLinje(logg, u"Historiske data fra .........: " + formatDateText(u.historikkdato));
    }
    UT_SkrivLinje(logg, u"");

    // Access changes of the request.
    bool info = false;
    for (const std::u16string& v : u.arkivvalg) {
        const size_t komma = v.rfind(u',');
        if (komma == std::u16string::npos || !oppgave)
            continue;
        const std::u16string arkivVis = v.substr(0, komma);
        const char16_t bokstav = komma + 1 < v.size() ? v[komma + 1] : 0;
        for (const GavloArkiv& a : Gavlo_Arkiver()) {
            if (a.visningsnavn != arkivVis)
                continue;
            if (bokstav == u'R' || bokstav == u'r') {
                Gavlo_SjekkResultat(Gavlo_Tilgang()->setArchiveReadOnly(a.arkiv->getName(), oppgave),
                                    u"Feil fra setArchiveReadOnly!");
                UT_SkrivLinje(logg, u"Info: Tilgang endret til \"Les\" for: \"" + arkivVis + u"\"");
                info = true;
            } else if (bokstav == u'X' || bokstav == u'x') {
                Gavlo_SjekkResultat(Gavlo_Tilgang()->removeArchiveFromTask(a.arkiv->getName(), oppgave),
                                    u"Feil fra removeArchiveFromTask!");
                UT_SkrivLinje(logg, u"Info: Utelatt arkiv ..............: \"" + arkivVis + u"\"");
                info = true;
            }
            break;
        }
    }
    if (info)
        UT_SkrivLinje(logg, u"");
    const std::u16string start = Gavlo_Tidstekst("%Y-%m-%d %H:%M");
    UT_SkrivLinje(logg, u"Start: " + start);

    cUttrekksfil post;
    post.navn = navn;
    if (!fs::exists(mappe / "_uttrekk"))
        N_SkrivUttrekksfil(mappe, post);
    N_LesUttrekksfil(mappe, post);
    post.overforingsstatus = 4;
    N_SkrivUttrekksfil(mappe, post);
    const bool utvalg = oppgave && OppgaveHarObjektutvalg(oppgave->getDefaultAreaOfInterest());
    const bool oppdatering = oppgave && Gavlo_HarOppdateringsarkiv(oppgave->getDefaultAreaOfInterest());

    Gavlo_SettAvbrudd(false);
    Gavlo_SettFeil(false);
    GavloHentUtfall utfall;
    int svar = 0;
    const auto arbeid = [&] { utfall = GavloHentTrd(u, mappe); };
    if (vis.statusdialog) {
        svar = vis.statusdialog(arbeid);
    } else {
        arbeid();
        svar = utfall.feilet ? 0 : 1;
    }
    if (utfall.feilet)
        svar = 0;

    N_LesUttrekksfil(mappe, post);
    post.overforingsstatus = svar > 0 ? 1 : 3;
    post.uttrekksdato = start;
    post.typeOgTilstand = u.arkivlogg ? 0x45 : 0x40 + (oppdatering ? (utvalg ? 7 : 2) : (utvalg ? 6 : 1));
    N_SkrivUttrekksfil(mappe, post);
    std::fclose(logg);
    u.logg = nullptr;

    if (svar <= 0) {
        // The cause of the failure, before the undo meets its own.
        const std::u16string aarsak = Gavlo_SisteAarsak();
        bool angret = u.arkivlogg;
        if (!u.arkivlogg) {
            std::FILE* inn = Gavlo_AapneLogg(mappe / fs::path(NesteInnLogg(mappe)));
            if (!inn) {
                HL_Melding(53, u"(StartZirkUttrekk)", mappe.u16string());
            } else {
                const bool ok = UndoGavloData(mappe, inn, utfall.nokler, utfall.arkivnavn);
                angret = ok;
                std::fclose(inn);
                N_LesUttrekksfil(mappe, post);
                post.tilbakestatus = ok ? 1 : 0;
                if (ok)
                    post.typeOgTilstand = 0x44;
                post.angredato = Gavlo_Tidstekst("%Y-%m-%d %H:%M");
                N_SkrivUttrekksfil(mappe, post);
            }
        }
        LoggAvGavlo();
        // One message that names the cause; the log keeps the details.
        if (!utfall.avbrutt && vis.melding && !aarsak.empty())
            vis.melding(true, UT_Fmt(u"Uttrekket \"%s\" ble avbrutt på grunn av feil.\nÅrsak: %s%s",
                                     std::u16string(navn), aarsak,
                                     std::u16string(angret ? u""
                                                           : u"\nLåsene er ikke gitt tilbake: angre uttrekket når "
                                                             u"modelltjeneren kan nås igjen.")));
        if (vis.administrer)
            vis.administrer();
        return post.overforingsstatus;
    }
    LoggAvGavlo();
    cUttrekksfil lest;
    if (!N_LesUttrekksfil(mappe, lest))
        lest.overforingsstatus = 4;
    switch (lest.overforingsstatus) {
    case 0:
        if (vis.melding)
            vis.melding(true, u"Det er ikke utført noe uttrekk.");
        N_SlettUttrekkKatalog(rot, mappe);
        break;
    case 1:
        if (svar == 1 && vis.aapneFiler)
            vis.aapneFiler(mappe, navn);
        else if (svar == 2 && vis.administrer)
            vis.administrer();
        break;
    case 3:
        if (vis.melding)
            vis.melding(false, u"Data er overført - sjekk loggfil.");
        if (vis.administrer)
            vis.administrer();
        break;
    case 2:
        if (vis.melding)
            vis.melding(true, u"Uttrekk avbrutt - deler av ønsket innhold er låst.");
        break;
    default:
        if (vis.melding)
            vis.melding(true, u"Uttrekk avbrutt - sjekk loggfil.");
        break;
    }
    return lest.overforingsstatus;
}
