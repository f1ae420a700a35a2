// DQC_Kontroll: one file or a list of files through the stages, with the
// report's frame, progress and stop.
#include "PV_Kjoring.h"

#include <ctime>
#include <typeinfo>
#include <filesystem>

#include "Folders.h"
#include "Process.h"
#include "PV_Definisjon.h"
#include "PV_DobbelGeometri.h"
#include "PV_Filbase.h"
#include "PV_Flate.h"
#include "PV_Formatsjekk.h"
#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Indeks.h"
#include "PV_Knutepunkt.h"
#include "PV_Meldingstabell.h"
#include "PV_Objektkontroll.h"
#include "PV_Register.h"
#include "PV_Stadiegang.h"
#include "PV_Statistikk.h"
#include "PV_Statistikkfiler.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace pruvik {

namespace {

std::unique_ptr<Trinn>& gjeldendeTrinn() {
    static std::unique_ptr<Trinn> t = std::make_unique<Trinn>();
    return t;
}

void info(std::u16string_view tekst) {
    if (tilstand().meldinger)
        sendMelding(tekst, MT_INFO);
}

// The name with everything from its last "." replaced by the extension.
std::u16string byttEndelse(std::u16string_view navn, std::u16string_view endelse) {
    auto punkt = navn.find_last_of(u'.');
    auto skille = navn.find_last_of(u'/');
    if (punkt != std::u16string_view::npos && (skille == std::u16string_view::npos || punkt > skille))
        navn = navn.substr(0, punkt);
    return std::u16string(navn) + std::u16string(endelse);
}

// H: open the file, name and open the report, write its head.
int16_t aapneOgSkrivHode() {
    auto& t = tilstand();
    auto& k = filKjoring();
    std::u16string navn = t.zozoFil;
    if (navn.find(u'.') == std::u16string::npos)
        navn += u".SOS";
    k.zozoNavn = UT_UtvidSti(navn);

    std::u16string rapportNavn = byttEndelse(k.zozoNavn, u".TXT");
    if (UT_SammenlignI(rapportNavn, k.zozoNavn) == 0) {
        // The data itself ends in .TXT: never write the report over it.
        try {
            rapportNavn = UT_FraPath(plat::makeTempFile(plat::tempRoot(), "pruvik", ".TXT"));
        } catch (const std::exception&) {
            return -1;
        }
    }
    k.rapportNavn = rapportNavn;

    qc_leggTilFil(k.zozoNavn);
    k.strom = qc_stromAapneZozo(k.zozoNavn);
    if (!k.strom)
        return -1;
    // The file is read in the character set that its head names.
    const Tegntabell* tabell = qc_hodeTegnsettTabell(*k.strom);
    if (!tabell)
        return -1;
    k.strom->tabell = tabell;
    k.storrelse = k.strom->storrelse;

    int16_t feil = 0;

    k.rapport = UT_OpenFile(rapportNavn.c_str(), u".TXT", 1, 0, &feil);
    if (!k.rapport) {
        info(UT_Fmt(u"Får ikke åpnet filen %s. Rett opp filhodet etter benyttet standard.",
                    rapportNavn));
        return -1;
    }
    qc_settBuffer(k.rapport, k.rapportBuffer);

    rapport(u" ZOZO-Pruvik versjon %s   \n", VERSJON);
    rapport(u" Program for kvalitetskontroll av ZOZO-data \n \n");
    rapport(u"Filnavn:         %s\n", k.zozoNavn);
    rapport(u"Størrelse:       %lld tegn\n", static_cast<long long>(k.storrelse));
    UT_FILTID ft{};
    if (UT_FilTid(k.zozoNavn.c_str(), &ft) == 0) {
        rapport(u"Sist oppdatert:  %s  %s\n",
                UT_Fmt(u"%04u-%02u-%02u", unsigned(ft.aar + 1900), unsigned(ft.maaned + 1),
                       unsigned(ft.dag)),
                UT_Fmt(u"%02u:%02u:%02u", unsigned(ft.time), unsigned(ft.minutt),
                       unsigned(ft.sekund)));
    }
    std::time_t naa = std::time(nullptr);
    std::tm lokal{};
    localtime_r(&naa, &lokal);
    char dato[16], klokke[8];
    std::strftime(dato, sizeof dato, "%Y-%m-%d", &lokal);
    std::strftime(klokke, sizeof klokke, "%H:%M", &lokal);
    rapport(u"Kontrollert:     %s  %s\n\n", dato, klokke);
    return 0;
}

// Control 7, the counting report, keeps the index files for its program.
bool kontroll7Valgt() {
    for (int k = 0; k < ANT_KONTROLLKODER; ++k)
        if (std::u16string_view(kontrollKode(k).navn).starts_with(u"7 "))
            return tilstand().kontrollValg[static_cast<size_t>(k)] != 0;
    return false;
}

// C5: the controls that are switched off for this file.
void skrivAvslaatte() {
    if (!noenAvslaatt())
        return;
    rapport(u"Tester som er slått av:\n\n");
    for (int kode = 2; kode <= 34; ++kode) {
        if (kode == 6 || kode == 13 || kode == 17 || kode == 21 || kode == 27)
            continue;
        if (!tilstand().kontrollValg[kode]) {
            const auto& kk = kontrollKode(kode);
            rapport(u"    %s.\n", kk.langtNavn ? kk.langtNavn : kk.navn);
        }
    }
    rapport(u"\n");
}

// C3: the head must be the file's first group, of a known version.
void sjekkHode() {
    auto& k = filKjoring();
    const int16_t hode = qc_hodeForst(*k.strom);
    if (hode == 0) {
        fatalFeil(1000, nullptr);
        return;
    }
    if (hode == 1) {
        fatalFeil(1001, nullptr);
        return;
    }
    settGruppeStrom(k.strom.get());
    // A head without a version is reported to the host by the reader and is
    // no fatal error here.
    qc_startGrupper();
    double d = 0;
    qc_lesDesimal(hodeInfo().versjon, d);
    if (d != 0.0 && (d < 1.4 || d > 5.0)) {
        const auto tekst = parameterTekst(1007, &d);
        fatalFeil(1007, tekst ? tekst->c_str() : nullptr);
    }
}

// C: initialise one file.
int16_t initier() {
    auto& k = filKjoring();
    k.fatalListe.clear();
    if (qc_aapneFeilfil() < 0)
        return -1;
    if (int16_t s = aapneOgSkrivHode(); s < 0)
        return s;
    sjekkHode();
    if (int16_t s = gjeldendeTrinn()->initier(); s < 0)
        return s;
    if (!k.fatalListe.empty())
        return 0;
    skrivAvslaatte();
    auto& t = tilstand();
    if (t.produktspek && !hodeInfo().produkt.empty() && DQC_setProdukt(hodeInfo().produkt.c_str()) < 0)
        return -1;
    // The checks of the later steps name what they need of the definitions.
    const bool syntaks = noenFlagg(2, 12) || noenFlagg(35, 38) || noenFlagg(22, 26);
    if (int16_t s = lesDefinisjonsfiler(syntaks, true, noenFlagg(22, 31)); s < 0)
        return s;
    if (int16_t s = byggKodeIndeks(); s < 0)
        return s;
    return syntaks ? byggSyntaksIndeks() : 0;
}

// The text stages are over: the stream goes, and with it the current group.
void lukkStrom() {
    settGruppeStrom(nullptr);
    gruppe().tokens.clear();
    gruppe().slutt = true;
    qc_stromLukk(filKjoring().strom);
}

// The stages of the file base in one walk of its groups, each behind its
// gate and with its statuses, as the steps one by one below.
int16_t kjorBasestadier(Trinn& trinn) {
    std::vector<Basestadium> stadier;
    if (noenFlagg(14, 16))
        stadier.push_back({4, nullptr, knutepunktgang()});
    if (noenFlagg(18, 20))
        stadier.push_back({5, nullptr, flategang()});
    const bool objekttyper = noenFlagg(22, 31);
    if (objekttyper)
        stadier.push_back({6, [&trinn] { return trinn.byggObjekttyper(); }, nullptr});
    if (noenFlagg(22, 26))
        stadier.push_back({0, nullptr, objektgang()});
    if (noenFlagg(28, 33))
        stadier.push_back({0, nullptr, statistikkgang()});
    const int16_t res = gaaSammen(stadier);
    if (objekttyper)
        trinn.frigiObjekttyper();
    return res;
}

void glemForarbeid() {
    qc_glemDobbelGeometriForut();
    qc_glemFlateOvergangerForut();
    qc_glemLengderUnderveis();
    qc_glemElementerUnderveis();
    qc_glemRepresentasjonspunktUnderveis();
    qc_glemGrensetyperUnderveis();
}

// What the later stages can do on the file base while it is opened ahead,
// with the settings they have now: the marking of unused boundaries, the
// double-geometry check's first pass and the surfaces' boundary transitions;
// the statistics' line lengths, the merging section's element lists and,
// after that pass, the surfaces' references, whether they hold their first
// points and the object types of their boundaries, on its reader while the
// stages walk.
Forarbeid forarbeid() {
    glemForarbeid();
    const auto& t = tilstand();
    const bool merk = t.kontrollValg[26] != 0, dobbel = t.kontrollValg[25] != 0, flater = noenFlagg(18, 20);
    Forarbeid a;
    // Only beside the double-geometry pass, whose reader is made anyway: a
    // walk of it before that pass, which the run waits for after its walk,
    // and one after it.
    if (dobbel) {
        if (noenFlagg(30, 31))
            a.underveis.push_back(qc_lengderUnderveis());
        if (t.kontrollValg[15])
            a.underveis.push_back(qc_elementerUnderveis());
        // The surfaces come late in the walk: what is found for them waits
        // until the pass is done. Both read other groups than the one walked.
        if (t.kontrollValg[20])
            a.sist.push_back(qc_representasjonspunktUnderveis());
        if (merk)
            a.sist.push_back(qc_grensetyperUnderveis());
        if (t.kontrollValg[15])
            a.sist.push_back(qc_sammenslaaingUnderveis());
    }
    // The double-geometry pass is needed last, after the walk of the stages:
    // it is done on a reader while they walk.
    if (merk || flater) {
        a.gjor = [merk, flater, hoyder = !t.kontrollerUtenHoyde](CTirbo& fb, LC_FILADM& fil) {
            if (merk)
                qc_merkAvgrensningForut(fb, fil);
            if (flater)
                qc_flateOvergangerForut(fb, fil, hoyder);
        };
        a.glem = [] {
            qc_glemMerkingForut();
            qc_glemFlateOvergangerForut();
        };
    }
    if (dobbel) {
        a.etter = [tol = qc_dobbelToleranse()](CTirbo& fb, LC_FILADM& fil) { qc_dobbelGeometriForut(fb, fil, tol); };
        a.glemEtter = qc_glemDobbelPassForut;
    }
    return a;
}

// D: the stages in their order, each behind its gate.
int16_t kjorTrinn() {
    Trinn& trinn = *gjeldendeTrinn();
    // Replaced steps (the tests' own) are run one by one.
    const bool egne = typeid(trinn) != typeid(Trinn);
    auto status = [](int s) { return sendStatus(s); };
    // The file base reads and indexes the file on the other core while the
    // format and content stages read it as text; a run that ends before the
    // file base's place closes it unused.
    if (!egne && (noenFlagg(7, 12) || noenFlagg(35, 38)) && noenFlagg(14, 34))
        aapneIFilbaseForut(forarbeid());
    // The head check alone enters the stage too: it runs inside it.
    if (noenFlagg(2, 5)) {
        if (int16_t s = status(2); s < 0) return s;
        if (int16_t s = trinn.formatsjekk(); s < 0) return s;
    }
    if (noenFlagg(7, 12) || noenFlagg(35, 38)) {
        if (int16_t s = status(3); s < 0) return s;
        if (int16_t s = trinn.innholdssjekk(); s < 0) return s;
    }
    qc_meldingslinjerForut();
    lukkStrom();
    if (noenFlagg(14, 34))
        if (int16_t s = trinn.aapneFilbase(); s < 0) return s;
    if (!egne)
        return kjorBasestadier(trinn);
    if (noenFlagg(14, 16)) {
        if (int16_t s = status(4); s < 0) return s;
        if (int16_t s = trinn.knutepunkt(); s < 0) return s;
    }
    if (noenFlagg(18, 20)) {
        if (int16_t s = status(5); s < 0) return s;
        if (int16_t s = trinn.flatekontroll(); s < 0) return s;
    }
    const bool objekttyper = noenFlagg(22, 31);
    int16_t res = 0;
    if (objekttyper) {
        res = status(6);
        if (res == 0)
            res = trinn.byggObjekttyper();
    }
    if (res == 0 && noenFlagg(22, 26))
        res = trinn.objektkontroll();
    if (res == 0 && noenFlagg(28, 33))
        res = trinn.statistikk();
    if (objekttyper)
        trinn.frigiObjekttyper();
    return res;
}

// E: end of one file's run.
int16_t avsluttFil(int16_t res) {
    auto& k = filKjoring();
    gjeldendeTrinn()->avsluttFil();
    lukkIFilbase(tilstand().lagreIndekser || kontroll7Valgt());
    glemForarbeid();
    frigiSyntaksIndeks();
    frigiKodeIndeks();
    frigiObjektIndeks();
    lukkDefinisjonsfiler();
    if (!k.fatalListe.empty()) {
        rapport(u"\n\n\nFATALE FEIL:\n\n");
        for (const auto& f : k.fatalListe)
            rapport(u"    - %s\n", f);
        rapport(u"\n");
        k.fatalListe.clear();
        res = -2;
    }
    lukkStrom();
    qc_lukkFeilfil();
    if (k.rapport) {
        rapport(u"\n\n%s\n\n", std::u16string(79, u'-'));
        std::fclose(k.rapport);
        k.rapport = nullptr;
    }
    return res;
}

// B: one file.
int16_t kjorFil() {
    auto& t = tilstand();
    if (t.deaktiverKnutepunkt) {
        settFlagg(13, 16, 0);
        t.knutepunktValgt = 0;
    }
    if (noenFlagg(14, 38))
        lagFilbase();
    int16_t res = initier();
    if (res >= 0) {
        res = sendStatus(1);
        if (res == 0 && filKjoring().fatalListe.empty())
            res = kjorTrinn();
    }
    return avsluttFil(res);
}

// G: a result shown in the desktop's program for it, started on its own and
// never waited for, so that the run never hangs on it.
int16_t visIRedigerer(std::u16string_view navn, std::u16string_view endelse) {
    if (plat::openWithDesktop(UT_TilPath(byttEndelse(navn, endelse))))
        return 0;
    info(UT_Fmt(u"Får ikke åpnet %s med WordPad eller Notepad.", byttEndelse(navn, u"")));
    return -1;
}

// A line of a list file, by the definition-file line rules; backslashes
// become '/' and trailing blanks go, as the file system would not drop them.
std::u16string listeLinje(const std::u16string& linje) {
    std::u16string l = definisjonsLinje(linje);
    for (auto& c : l)
        if (c == u'\\')
            c = u'/';
    UT_Trim(l, u" ");
    return l;
}

int16_t kjorListe(std::u16string_view listeNavn) {
    auto& t = tilstand();
    const std::u16string liste = UT_UtvidSti(listeNavn);
    if (gjeldendeTrinn()->lagMeldingsfil(u"@" + std::u16string(listeNavn)) < 0)
        return -1;
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(liste.c_str(), u"", 0, 1, &feil);
    if (!f) {
        info(UT_Fmt(u"Får ikke åpnet filen %s", liste));
        return -1;
    }
    std::setvbuf(f, nullptr, _IOFBF, 64 * 1024);
    const std::u16string katalog = UT_FraPath(UT_TilPath(liste).parent_path());
    int16_t res = -1;
    std::u16string linje;
    while (!t.stopp && UT_LesLinjeStreng(f, linje) == 0 ) {
        std::u16string navn = listeLinje(linje);
        if (navn.empty())
            continue;
        navn = navn.find(u'/') != std::u16string::npos ? navn : katalog + u"/" + navn;
        if (!passerSti(navn)) {
            info(UT_Fmt(u"Filnavnet er for langt og hoppes over: %s", navn));
            continue;
        }
        t.zozoFil = navn;
        if (t.knutepunktValgt)
            settFlagg(14, 16, 1);
        if (t.flatekontrollValgt)
            settFlagg(18, 20, 1);
        res = kjorFil();
    }
    std::fclose(f);
    return res;
}

// A9: the results in a text editor, as the options ask.
void visResultater(std::u16string_view arg, int16_t& res) {
    auto& t = tilstand();
    const bool liste = arg.starts_with(u'@');
    const std::u16string navn = liste ? UT_UtvidSti(arg.substr(1)) : std::u16string(arg);
    if (t.visZozoFil)
        res = visIRedigerer(navn, u".SOS");
    if (t.visRapport) {
        if (!liste) {
            res = visIRedigerer(filKjoring().zozoNavn.empty() ? navn : filKjoring().zozoNavn, u".TXT");
        } else {
            int16_t feil = 0;
            std::FILE* f = UT_OpenFile(navn.c_str(), u"", 0, 1, &feil);
            if (f) {
                const std::u16string katalog = UT_FraPath(UT_TilPath(navn).parent_path());
                std::u16string linje;
                while (UT_LesLinjeStreng(f, linje) == 0) {
                    std::u16string fil = listeLinje(linje);
                    if (fil.empty())
                        continue;
                    if (fil.find(u'/') == std::u16string::npos)
                        fil = katalog + u"/" + fil;
                    if ((res = visIRedigerer(UT_UtvidSti(fil), u".TXT")) < 0)
                        break;
                }
                std::fclose(f);
            }
        }
    }
    if (res == 0 && kontroll7Valgt() && t.visStatistikk)
        for (const char16_t* e : {u".L1", u".L2", u".L3"})
            if ((res = visIRedigerer(navn, e)) < 0)
                break;
}

} // namespace

Trinn::~Trinn() = default;
int16_t Trinn::initier() { return 0; }
int16_t Trinn::formatsjekk() { return pruvik::formatsjekk(); }
int16_t Trinn::innholdssjekk() { return pruvik::innholdssjekk(); }
int16_t Trinn::aapneFilbase() {
    if (int16_t r = aapneIFilbase(); r < 0)
        return r;
    return qc_startGrupper() < 0 ? -1 : 0;
}
int16_t Trinn::knutepunkt() { return knutepunktkontroll(); }
int16_t Trinn::flatekontroll() { return pruvik::flatekontroll(); }
int16_t Trinn::byggObjekttyper() { return byggObjekttyperOgUtvalg(); }
int16_t Trinn::objektkontroll() { return pruvik::objektkontroll(); }
int16_t Trinn::statistikk() { return pruvik::statistikk(); }
void Trinn::frigiObjekttyper() { frigiObjekttyperOgUtvalg(); }
void Trinn::avsluttFil() {}
int16_t Trinn::lagMeldingsfil(std::u16string_view argument) {
    if (argument.starts_with(u'@'))
        argument.remove_prefix(1);
    return qc_aapneMeldingsfil(UT_UtvidSti(argument), u".kov");
}
int16_t Trinn::skrivMeldingsfil() { return qc_skrivMeldingsfil(); }

void qc_settBuffer(std::FILE* fil, std::vector<char>& rom) {
    rom.resize(64 * 1024);
    std::setvbuf(fil, rom.data(), _IOFBF, rom.size());
}

void reisFatal(int16_t kode, const char16_t* parameter) {
    const auto tekst = meldingTekst(kode, parameter);
    if (!tilstand().meldinger && tekst)
        filKjoring().fatalListe.push_back(*tekst);
}

void fatalFeil(int16_t kode, const char16_t* parameter, int fra, int til) {
    const auto tekst = meldingTekst(kode, parameter);
    filKjoring().fatalListe.push_back(tekst.value_or(u""));
    qc_registrerFeil(kode, parameter ? parameter : u"", 0);
    settFlagg(fra, til, 0);
}

void nullstillKjoring() {
    auto& k = filKjoring();
    if (k.rapport)
        std::fclose(k.rapport);
    k = FilKjoring{};
    settTrinn(nullptr);
}

void settTrinn(std::unique_ptr<Trinn> trinn) {
    gjeldendeTrinn() = trinn ? std::move(trinn) : std::make_unique<Trinn>();
}

bool noenAvslaatt() {
    for (int i = 1; i <= 37; ++i)
        if (!tilstand().kontrollValg[i])
            return true;
    return false;
}

} // namespace pruvik

using namespace pruvik;

extern "C" {

int16_t DQC_Kontroll(const char16_t* fil) {
    auto& t = tilstand();
    // Active before the first callback, so that a call from it, or from
    // another thread, is refused and leaves the running check's stop alone.
    int16_t ledig = 0;
    if (!t.aktiv.verdi.compare_exchange_strong(ledig, 1)) {
        sendStatus(12);
        return -1;
    }
    t.stopp = 0;
    t.stoppGrunn.clear();
    sendStatus(11);
    std::u16string_view arg = fil ? fil : u"";
    int16_t res;
    try {
    if (arg.empty() || !passerSti(arg.substr(arg.starts_with(u'@') ? 1 : 0))) {
        res = -1;
    } else {
        if (arg.front() == u'@') {
            res = kjorListe(arg.substr(1));
        } else if (gjeldendeTrinn()->lagMeldingsfil(arg) < 0) {
            res = -1;
        } else {
            t.zozoFil = std::u16string(arg);
            res = kjorFil();
        }
        if (res != -1)
            res = sendStatus(14);
        // Whatever the ending, the message file holds what was registered,
        // is marked when the run did not finish, and is closed.
        if (qc_meldingsfilAapen()) {
            if (res == -1)
                qc_merkUfullstendig(
                    !t.stoppGrunn.empty()
                        ? u"Kontrollen stoppet på en feil i filen: " + t.stoppGrunn + u". Listen er ufullstendig."
                    : t.stopp ? u"Kontrollen ble stoppet før den var ferdig. Listen er ufullstendig."
                              : u"Kontrollen feilet. Listen er ufullstendig.");
            if (gjeldendeTrinn()->skrivMeldingsfil() < 0)
                res = -1;
        }
        if (res == 0 && kontroll7Valgt() && t.visStatistikk) {
            res = sendStatus(9);
            if (res == 0)
                res = qc_lagStatistikkfiler(arg, t.lagreIndekser != 0);
        }
        slettFilbase();
        if (!t.stopp)
            visResultater(arg, res);
        if (t.stopp)
            res = -1;
        // A stop by the host is "stopped"; one for an error in the data is a
        // failed run.
        sendStatus(t.stopp && t.stoppGrunn.empty() ? 13 : res < 0 ? -1 : 0);
    }
    } catch (const std::exception&) {
        // Out of memory or a failed file operation: the host gets a failed
        // run, never an exception through the C interface.
        auto& k = filKjoring();
        if (k.rapport) {
            std::fclose(k.rapport);
            k.rapport = nullptr;
        }
        lukkStrom();
        qc_lukkFeilfil();
        k.fatalListe.clear();
        if (qc_meldingsfilAapen()) {
            qc_merkUfullstendig(u"Kontrollen feilet. Listen er ufullstendig.");
            try {
                gjeldendeTrinn()->skrivMeldingsfil();
            } catch (const std::exception&) {
            }
        }
        res = -1;
    }
    t.aktiv = 0;
    t.stopp = 0;
    t.stoppGrunn.clear();
    return res;
}

void DQC_Stopp() { tilstand().stopp = 1; }
int16_t DQC_Aktiv() { return tilstand().aktiv; }

int16_t DQC_setFremdrift(DQC_Fremdrift fremdrift, void* data) {
    auto& t = tilstand();
    t.fremdrift = fremdrift;
    t.fremdriftData = data;
    return fremdrift && data ? 0 : -1;
}

} // extern "C"
