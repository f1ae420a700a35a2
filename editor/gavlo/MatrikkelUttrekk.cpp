#include "MatrikkelUttrekk.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <mutex>
#include <vector>


#include "CKlokke.h"
#include "CTirbo.h"
#include "GavloKoordsys.h"
#include "GavloSporring.h"
#include "GavloUttrekk.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "Versjon.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_matrJobbLaas;
MatrikkelJobbVisning g_matrJobbVisning;

MatrikkelJobbVisning matrJobbVisning()
{
    const std::lock_guard laas(g_matrJobbLaas);
    return g_matrJobbVisning;
}

void matrJobbBoks(plat::NotifyKind art, std::u16string_view tittel, std::u16string_view tekst)
{
    plat::notify({art, tittel, tekst});
}

// The points in the text "%.3f,%.3f" separated by '|'.
std::u16string matrPunkttekst(const std::vector<double>& ost, const std::vector<double>& nord)
{
    std::u16string t;
    for (size_t i = 0; i < ost.size(); ++i) {
        if (i)
            t += u'|';
        t += UT_Fmt(u"%.3f,%.3f", ost[i], nord[i]);
    }
    return t;
}

std::u16string matrTrim(std::u16string_view t)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    return std::u16string(t);
}

// The union of the ..OMRÅDE of the folder's ZOZO files other than DBAUT.SOS.
bool matrFilenesOmraade(const fs::path& mappe, double& minO, double& minN, double& maxO, double& maxN)
{
    bool funnet = false;
    CTirbo t;
    for (const fs::path& f : Gavlo_SosFiler(mappe)) {
        if (UT_StoreBokstaverStreng(f.filename().u16string()) == u"DBAUT.SOS")
            continue;
        double a = 0, b = 0, c = 0, d = 0;
        if (!t.HO_GetOmr(f.u16string(), &a, &b, &c, &d))
            continue;
        if (!funnet) {
            minO = a, minN = b, maxO = c, maxN = d;
            funnet = true;
        } else {
            minO = std::min(minO, a), minN = std::min(minN, b), maxO = std::max(maxO, c), maxN = std::max(maxN, d);
        }
    }
    return funnet;
}

// "DBAUT.SOS": a head in the extract's system (unit 0.01) and one curve
// "KantUtsnitt" through the points (already in that system).
bool matrSkrivOmraadefil(const fs::path& fil, int16_t koordsys, const std::vector<double>& ost,
                         const std::vector<double>& nord)
{
    CTirbo t;
    const std::u16string navn = fil.u16string();
    std::error_code ec;
    fs::remove(fil, ec);
    if (!t.HO_New(navn, koordsys, 0.0, 0.0, 0.01, 0.01, 0.01, 0, 0, 0, 0))
        return false;
    int16_t status = 0;
    LC_FILADM* f = nullptr;
    if (!t.LC_OpenSos(navn, LC_IDX_BYGG, 0, &f, &status) || !f)
        return false;
    LC_BGR bgr;
    int32_t snr = 0;
    bool ok = t.LC_NyGr(f, u".KURVE", &bgr, &snr) >= 0;
    double minO = 0, minN = 0, maxO = 0, maxN = 0;
    if (ok) {
        const int16_t foer = t.LC_AntGi();
        const int16_t l = t.LC_AppGiL();
        if (l > foer)
            t.LC_PutGi(l, u"..OBJTYPE KantUtsnitt");
        const auto n = static_cast<int32_t>(ost.size());
        if (n > 0) {
            t.LC_AppKoL(n);
            for (int32_t i = 0; i < n; ++i)
                t.LC_PutTK(i + 1, ost[static_cast<size_t>(i)], nord[static_cast<size_t>(i)]);
            t.LC_PutKp(1, 1);
            t.LC_PutKp(n, 1);
            minO = *std::min_element(ost.begin(), ost.end());
            maxO = *std::max_element(ost.begin(), ost.end());
            minN = *std::min_element(nord.begin(), nord.end());
            maxN = *std::max_element(nord.begin(), nord.end());
        }
        t.LC_WxGr(LC_SKRIV_VENT);
        const LC_BGR hode{f, 0};
        if (t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) >= 0) {
            t.LC_PutOmr(minO, minN, maxO, maxN);
            t.LC_PutGP(u"..ZOZO-NIVÅ", u"4", nullptr);
            t.LC_WxGr(LC_SKRIV_NAA);
        }
    }
    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    return ok;
}

struct MatrSteg {
    const char16_t* navn;
    bool adresse;
};

} // namespace

void Matrikkel_SettJobbVisning(MatrikkelJobbVisning v)
{
    const std::lock_guard laas(g_matrJobbLaas);
    g_matrJobbVisning = std::move(v);
}

int LagSporringKoordinater(cGavloUttrekk& u)
{
    u.sporringskoordinater.clear();
    if (u.ost.empty())
        return 0;
    std::vector<double> ost = u.ost, nord = u.nord;
    if (size_t medBuffer = 0; Gavlo_BufferOgSil(ost, nord, medBuffer)) {
        Massiv_LoggLinje(u.logg, UT_Fmt(u"Antall koordinater i spørring, (med buffer)  : %ld",
                                        static_cast<long>(medBuffer)));
        Massiv_LoggLinje(u.logg, UT_Fmt(u"Antall koordinater i spørring, (etter siling): %ld",
                                        static_cast<long>(ost.size())));
        Massiv_LoggLinje(u.logg, u"");
    }
    // A point left untransformed would mix two systems in the query: stop.
    if (!TransformerMedLandsformel(ost.data(), nord.data(), nullptr, static_cast<int>(ost.size()),
                                   u.koordsysSporring, u.koordsysUttrekk))
        return -1;
    u.sporringskoordinater = matrPunkttekst(ost, nord);
    return static_cast<int>(ost.size());
}

std::optional<std::set<int64_t>> Matrikkel_LesIdFil(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    if (!inn)
        return std::nullopt;
    std::set<int64_t> ider;
    std::string linje;
    while (std::getline(inn, linje)) {
        std::u16string u;
        UT_Utf8TilUnicode(std::string_view(linje).substr(0, linje.find(',')), u);
        const std::string t = UT_TilUtf8(matrTrim(u));
        int64_t id = 0;
        const auto [slutt, feil] = std::from_chars(t.data(), t.data() + t.size(), id);
        if (feil == std::errc() && slutt != t.data())
            ider.insert(id);
    }
    return ider;
}

intptr_t MatrikkelHentTrd(cGavloUttrekk& u, const MatrikkelKjoring& k)
{
    CKlokke klokke;
    klokke.Start();
    Massiv_LoggLinje(u.logg, klokke.Tekst(u"Starter uttrekk"));
    std::u16string arbeidsliste = u.datasettliste;
    int feil = 0;
    bool alleFeilet = true;
    std::optional<std::set<int64_t>> filIder;
    bool idFilLest = false;
    const auto narrow = [&](std::vector<int64_t>& liste) {
        if (u.idFil.size() <= 3)
            return;
        if (!idFilLest) {
            idFilLest = true;
            filIder = Matrikkel_LesIdFil(fs::path(u.idFil));
            if (!filIder)
                matrJobbBoks(plat::NotifyKind::Error, u"KOVLA",
                             u"ID-fil " + u.idFil + u" med Matrikkel-ID'er kan ikke leses");
        }
        if (filIder)
            std::erase_if(liste, [&](int64_t id) { return !filIder->count(id); });
    };

    for (const MatrSteg steg : {MatrSteg{u"AdresseObj", true}, MatrSteg{u"Veg", false}}) {
        const std::u16string navn = steg.navn;
        if (u.datasettliste.find(navn) == std::u16string::npos || Massiv_Avbrutt())
            continue;
        SettStatusCelle(navn, kMassivHenterIder, u"0 %");
        std::vector<int64_t> liste;
        const uint8_t f = steg.adresse ? HentAdresseIdListe(u, k, liste) : HentVegIdListe(u, k, liste);
        narrow(liste);
        bool feilet = f == 0;
        if (f == 1) {
            uint8_t advarsel = 0;
            if (!Massiv_Avbrutt()) {
                SettStatusCelle(navn, kMassivHenterIder, u"100 %");
                SettStatusCelle(navn, kMassivHenterObj, u"0 %");
                if (steg.adresse) {
                    feilet = HentAdresseObjekter(u, k, liste, &advarsel) == 0;
                } else {
                    double minO = -9999999999.9, minN = -9999999999.9, maxO = 9999999999.9, maxN = 9999999999.9;
                    const fs::path adr = k.mappe / "AdresseObj.sos";
                    std::error_code ec;
                    if (fs::exists(adr, ec)) {
                        CTirbo t;
                        t.HO_GetOmr(adr.u16string(), &minO, &minN, &maxO, &maxN);
                    }
                    feilet = HentVeger(u, k, liste, minO, minN, maxO, maxN) == 0;
                }
            }
            if (!feilet) {
                if (Massiv_Avbrutt()) {
                    SettStatusCelle(navn, kMassivMelding, u"Avbrutt");
                    Massiv_LoggLinje(u.logg, u"Info: Uttrekk avbrutt ........... : \"" + navn + u"\"");
                    cUttrekksfil post;
                    N_LesUttrekksfil(k.mappe, post);
                    post.overforingsstatus = 1;
                    post.typeOgTilstand = 0x14;
                    N_SkrivUttrekksfil(k.mappe, post);
                } else {
                    SettStatusCelle(navn, kMassivMelding,
                                    liste.empty()         ? u"Ingen objekter"
                                    : advarsel != 0       ? u"Ok - med advarsel"
                                                          : u"Ok");
                }
                alleFeilet = false;
            }
        }
        if (feilet) {
            SettStatusCelle(navn, kMassivMelding, u"Feilet");
            Massiv_LoggLinje(u.logg, u"Info: Feilet på uttrekk ........... : \"" + navn + u"\"");
            if (const size_t p = arbeidsliste.find(navn); p != std::u16string::npos)
                arbeidsliste.insert(p + navn.size(), u":Feilet");
            if (!u.sisteFeil.empty())
                Massiv_LoggLinje(u.logg, u.sisteFeil);
            ++feil;
        }
        u.sisteFeil.clear();
    }
    if (feil > 0)
        u.datasettliste = arbeidsliste;

    if (u.hentData && !Massiv_Avbrutt()) {
        const std::u16string prefiks = u.prefiks;
        if (!prefiks.empty()) {
            if (std::FILE* p = std::fopen((k.mappe / "Prefix.txt").c_str(), "wb")) {
                const std::string t = UT_TilUtf8(prefiks);
                std::fwrite(t.data(), 1, t.size(), p);
                std::fclose(p);
            }
        }
        std::vector<double> ost, nord;
        if (!u.ost.empty()) {
            ost = u.ost;
            nord = u.nord;
        } else {
            double a = 0, b = 0, c = 0, d = 0;
            if (matrFilenesOmraade(k.mappe, a, b, c, d)) {
                ost = {a, c, c, a, a};
                nord = {b, b, d, d, b};
            }
        }
        if (!ost.empty() && !TransformerMedLandsformel(ost.data(), nord.data(), nullptr, static_cast<int>(ost.size()),
                                                       u.koordsysSporring, u.koordsysUttrekk)) {
            ost.clear();
            nord.clear();
            LeggTilMelding(u"Området kan ikke transformeres til uttrekkets koordinatsystem.");
            Massiv_LoggLinje(u.logg, u"Området kan ikke transformeres til uttrekkets koordinatsystem.");
        }
        matrSkrivOmraadefil(k.mappe / "DBAUT.SOS", u.koordsysUttrekk, ost, nord);
    }

    if (Massiv_Avbrutt()) {
        LeggTilMelding(u"Uttrekk er avbrutt av bruker.");
        Massiv_LoggLinje(u.logg, klokke.Tekst(u"Uttrekk avbrutt av bruker."));
    } else {
        LeggTilMelding(alleFeilet ? u"Alle uttrekk feilet." : feil > 0 ? u"Noen uttrekk feilet." : u"Alle uttrekk OK.");
        if (u.hentData)
            Massiv_LoggLinje(u.logg, klokke.Tekst(u"Uttrekk ferdig"));
    }
    const intptr_t kode = alleFeilet ? kMassivAlleFeilet : kMassivFerdig;
    if (auto v = Massiv_HentVisning())
        v->Ferdig(kode);
    return kode;
}

int VisMassivHentDialog(cUttrekksfil& post, cGavloUttrekk& u, const MatrikkelKjoring& k)
{
    const MatrikkelJobbVisning vis = matrJobbVisning();
    int r;
    if (vis.hentdialog) {
        r = vis.hentdialog(u, k, k.Oppgave(), post.navn);
    } else {
        // No windows: the thread runs here, and its end stands for the dialog.
        Massiv_SettAvbrutt(false);
        FyllStatusRader(&u.datasettliste);
        const intptr_t kode = MatrikkelHentTrd(u, k);
        u.resultat = kode == kMassivAlleFeilet ? 3 : 2;
        r = Massiv_Avbrutt() ? 0 : 2;
    }
    N_LesUttrekksfil(k.mappe, post);
    if (r <= 0) {
        post.overforingsstatus = 3;
        N_SkrivUttrekksfil(k.mappe, post);
        if (vis.fjernOversikt)
            vis.fjernOversikt();
        return post.overforingsstatus;
    }
    if (u.resultat == 2)
        post.overforingsstatus = 1;
    else if (u.resultat == 3)
        post.overforingsstatus = 3;
    N_SkrivUttrekksfil(k.mappe, post);
    if (vis.fjernOversikt)
        vis.fjernOversikt();
    N_LesUttrekksfil(k.mappe, post);
    switch (post.overforingsstatus) {
    case 0:
        matrJobbBoks(plat::NotifyKind::Error, u"KOVLA, Gavlo-uttrekk", u"Det er ikke utført noe uttrekk.");
        N_SlettUttrekkKatalog(k.mappe.parent_path(), k.mappe);
        break;
    case 1:
        if (r == 1 && vis.aapneFiler)
            vis.aapneFiler(k.mappe, post.navn);
        if (vis.tegnKart)
            vis.tegnKart();
        break;
    case 3:
        matrJobbBoks(plat::NotifyKind::Info, u"KOVLA, Matrikkel massiv omadressering", u"Alle uttrekk feilet.");
        if (vis.administrer)
            vis.administrer();
        break;
    default:
        matrJobbBoks(plat::NotifyKind::Error, u"KOVLA, Matrikkel massiv omadressering",
                     u"Uttrekk avbrutt - sjekk loggfil.");
        break;
    }
    return post.overforingsstatus;
}

int StartMatrikkelMassivUttrekk(std::unique_ptr<cGavloUttrekk> u, const fs::path& rot, std::u16string_view navn,
                                std::u16string_view kilde)
{
    if (const MatrikkelJobbVisning vis = matrJobbVisning(); vis.lukkOversiktsfil)
        vis.lukkOversiktsfil();
    MatrikkelKjoring k;
    k.mappe = fs::absolute(rot / fs::path(std::u16string(navn)));
    k.kilde = std::u16string(kilde);
    std::FILE* logg = Gavlo_AapneLogg(k.mappe / "DBAUT.LOG");
    if (!logg) {
        HL_ModulMelding(u"KOVLA", 53, u"(StartMatrikkelMassivUttrekk)", k.mappe.u16string());
        return -1;
    }
    std::setvbuf(logg, nullptr, _IONBF, 0);
    u->logg = logg;
    k.logg = logg;
    const auto linje = [&](std::u16string_view t) { Massiv_LoggLinje(logg, t); };
    linje(u"ZOZO-Skimra " + HentVersjonstekst());
    linje(u"Uttrekk fra Matrikkelen for omadressering\r\n");
    linje(u"Portal ......................: " + k.kilde);
    linje(u"URL til tjeneste ............: " + Matrikkel_TjenesteUrl(k.kilde));
    linje(u"Oppgave .....................: " + k.Oppgave());
    if (u->hentData) {
        linje(u"Dataavgrensning .............: " + u->avgrensning);
        linje(u"Dataavgrensning parameter 1..: " + u->parameter1);
        linje(u"Dataavgrensning parameter 2..: " + u->parameter2);
        linje(u"Buffer ......................: " + u->buffer);
        linje(UT_Fmt(u"Koordsys spørring ...........: %hd", u->koordsysSporring));
        linje(UT_Fmt(u"Antall koordinater i spørring: %ld", static_cast<long>(u->AntallPunkt())));
        linje(UT_Fmt(u"Koordsys uttrekk ............: %hd", u->koordsysUttrekk));
        linje(std::u16string(u"Klipp data ..................: ") + (u->klipp ? u"JA" : u"NEI"));
        linje(std::u16string(u"Utelat ukjent egenskap ......: ") + (u->utelatUdefinerte ? u"JA" : u"NEI"));
    }
    linje(u"");
    const int punkter = LagSporringKoordinater(*u);
    u->antallSporringskoordinater = punkter;
    int status = -1;
    if (punkter < 0) {
        // The message of the transformation is shown; the job stops.
        linje(u"Området kan ikke transformeres til uttrekkets koordinatsystem; uttrekket avbrytes.");
        matrJobbBoks(plat::NotifyKind::Error, u"KOVLA, Matrikkel massiv omadressering",
                     u"Området kan ikke transformeres til uttrekkets koordinatsystem; uttrekket avbrytes.");
        cUttrekksfil post;
        N_LesUttrekksfil(k.mappe, post);
        post.overforingsstatus = 3;
        N_SkrivUttrekksfil(k.mappe, post);
        if (const MatrikkelJobbVisning vis = matrJobbVisning(); vis.fjernOversikt)
            vis.fjernOversikt();
        status = 3;
    } else {
        // The dataset flags changed in the pane become the next defaults.
        MatrikkelOppsett o = Matrikkel_Oppsett();
        bool skrevet = false;
        for (const std::u16string& valg : u->arkivvalg) {
            const size_t komma = valg.find(u',');
            if (komma == std::u16string::npos)
                continue;
            const std::u16string dnavn = valg.substr(0, komma);
            const std::u16string flagg = UT_StoreBokstaverStreng(valg.substr(komma + 1));
            for (MatrikkelDatasett& d : o.datasett)
                if (UT_StoreBokstaverStreng(d.visningsnavn) == UT_StoreBokstaverStreng(dnavn)) {
                    d.flagg = flagg;
                    break;
                }
            if (flagg == u"R")
                linje(u"Info: Inkludert uttrekk ........... : \"" + dnavn + u"\""), skrevet = true;
            else if (flagg == u"X")
                linje(u"Info: Utelatt uttrekk ..............: \"" + dnavn + u"\""), skrevet = true;
        }
        Matrikkel_SettOppsett(o);
        if (skrevet)
            linje(u"");
        linje(u"Start: " + Gavlo_Tidstekst("%Y-%m-%d %H:%M:%S"));
        cUttrekksfil post;
        N_LesUttrekksfil(k.mappe, post);
        post.overforingsstatus = 4;
        post.uttrekksdato = Gavlo_Tidstekst("%Y-%m-%d %H:%M");
        post.typeOgTilstand = 0x12;
        N_SkrivUttrekksfil(k.mappe, post);
        status = VisMassivHentDialog(post, *u, k);
    }
    u->logg = nullptr;
    std::fclose(logg);
    return status;
}

bool N_LagreMatrikkelUttrekk(const fs::path& mappe)
{
    cUttrekksfil post;
    if (!N_LesUttrekksfil(mappe, post))
        return false;
    MatrikkelKjoring k;
    k.mappe = fs::absolute(mappe);
    k.kilde = post.oppgave;
    const fs::path loggNavn = k.mappe / fs::path(NesteInnLogg(k.mappe));
    std::FILE* logg = Gavlo_AapneLogg(loggNavn);
    if (!logg) {
        HL_ModulMelding(u"KOVLA", 53, u"(StartZirkUttrekk)", k.mappe.u16string());
        return false;
    }
    k.logg = logg;
    post.navn = k.mappe.filename().u16string();
    post.tilbakestatus = 3;
    if (!N_SkrivUttrekksfil(k.mappe, post)) {
        std::fclose(logg);
        return false;
    }
    const MatrikkelJobbVisning vis = matrJobbVisning();
    bool ok;
    if (vis.lagredialog) {
        ok = vis.lagredialog(k);
    } else {
        // No windows: the thread runs here.
        Massiv_SettAvbrutt(false);
        Massiv_SettLagreFeilet(false);
        FyllStatusRader(nullptr);
        MatrikkelLagreTrd(k);
        ok = !Massiv_Avbrutt() && !Massiv_LagreFeilet();
    }
    std::fclose(logg);
    N_LesUttrekksfil(k.mappe, post);
    if (ok) {
        post.typeOgTilstand = 0x13;
        post.tilbakestatus = 1;
    } else {
        post.tilbakestatus = 3;
    }
    post.angredato = Gavlo_Tidstekst("%Y-%m-%d %H:%M");
    return N_SkrivUttrekksfil(k.mappe, post) && ok;
}
