#include "PV_Hode.h"

#include "PV_Gruppe.h"
#include "PV_Kjoring.h"
#include "PV_Register.h"
#include "PV_Tilstand.h"
#include "UT_Fil.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

constexpr const char16_t* TEGNSETT[] = {u"UKJENT", u"DOSN8", u"ND7", u"DECM8", u"DECN7",
                                        u"ANSI", u"ISO8859-1", u"ISO8859-10", u"UTF-8"};

void hodeMelding(const std::u16string& tekst) { sendMelding(tekst, MT_DEFINISJON); }

std::optional<std::u16string> verdi(std::u16string_view navn, int n) {
    return qc_elementVerdi(gruppe().tokens, navn, n);
}

bool desimal(std::u16string_view navn, int n, double& ut) {
    auto v = verdi(navn, n);
    return v && qc_lesDesimal(*v, ut);
}

bool heltall(std::u16string_view navn, int n, int32_t& ut) {
    auto v = verdi(navn, n);
    return v && qc_lesHeltall(*v, ut);
}

double versjonsTall() {
    double d = 0;
    qc_lesDesimal(hodeInfo().versjon, d);
    return d;
}

} // namespace

HodeInfo& hodeInfo() {
    static HodeInfo h;
    return h;
}

int16_t qc_tegnsettKode(std::u16string_view navn) {
    for (int16_t i = 1; i < 9; ++i)
        if (navn == TEGNSETT[i])
            return i;
    return 0;
}

const char16_t* qc_tegnsettNavn(int16_t kode) {
    return kode >= 0 && kode <= 8 ? TEGNSETT[kode] : nullptr;
}

double qc_zozoVersjonTall() {
    // Asked for at every value checked: the text is read again only when it changed.
    static std::u16string lest;
    static double d = 0;   // the value of the empty text
    const std::u16string& v = hodeInfo().versjon;
    if (v != lest) {
        qc_lesDesimal(v, d);
        lest = v;
    }
    return d;
}

void qc_setZozoVersjon(std::u16string_view versjon) {
    hodeInfo().versjon = std::u16string(versjon.substr(0, 19));
    tilstand().zozoVersjon = hodeInfo().versjon;
}

int16_t qc_lesHode() {
    auto& h = hodeInfo();
    if (auto t = verdi(u"..TEGNSETT", 1)) {
        h.tegnsett = qc_tegnsettKode(*t);
        h.tegnsettOppgitt = 1;
    } else {
        h.tegnsett = 5;
        h.tegnsettOppgitt = 0;
    }

    const auto& tokens = gruppe().tokens;
    bool harVersjon = false;
    for (const auto& t : tokens)
        if (qc_finnesITekst(t, u"..ZOZO-VERSJON"))
            harVersjon = true;
    if (!harVersjon) {
        hodeMelding(u"..ZOZO-VERSJON: Mangler i filhodet. Rett opp ZOZO-filen før ny kontroll.");
        return -1;
    }
    std::u16string versjon = verdi(u"..ZOZO-VERSJON", 1).value_or(u"");
    if (versjon.size() < 3) {
        hodeMelding(u"..ZOZO-VERSJON: Formateringsfeil. Skriv som desimaltall (eks. 4.0).");
        hodeMelding(u"..ZOZO-VERSJON: Format er ikke korrekt og kan gi feil i kontrollene.");
    }
    // A longer version cannot be a valid one; the first 19 characters are kept.
    qc_setZozoVersjon(versjon.empty() ? u"0" : versjon);

    int32_t nivaa = 0;
    if (!heltall(u"..ZOZO-NIVÅ", 1, nivaa))
        nivaa = 0;
    h.nivaa = nivaa > 4 ? 4 : nivaa;

    h.transparOk = 1;
    const bool koord = heltall(u"...KOORDSYS", 1, h.koordsys);
    const bool geo = heltall(u"...GEOSYS", 1, h.geosys);
    if (!koord) h.koordsys = 0;
    if (!geo) h.geosys = 0;
    if (koord && geo)
        h.transparOk = 0;
    if (!desimal(u"...ORIGO-NØ", 1, h.origoNord)) h.transparOk = 0;
    if (!desimal(u"...ORIGO-NØ", 2, h.origoOst)) h.transparOk = 0;
    if (!desimal(u"...ENHET", 1, h.enhet)) h.transparOk = 0;

    h.omraadeOk = 1;
    if (!desimal(u"...MIN-NØ", 1, h.minNord)) h.omraadeOk = 0;
    if (!desimal(u"...MIN-NØ", 2, h.minOst)) h.omraadeOk = 0;
    if (!desimal(u"...MAX-NØ", 1, h.maxNord)) h.omraadeOk = 0;
    if (!desimal(u"...MAX-NØ", 2, h.maxOst)) h.omraadeOk = 0;

    h.produkt.clear();
    h.produktVersjon.clear();
    h.produktTekst.clear();
    const double d = versjonsTall();
    auto kortnavn = [&h](const std::u16string& v, const char16_t* lang) {
        if (v.size() <= 50) {
            h.produkt = v;
            h.produktTekst = v + u" ";
        } else {
            hodeMelding(UT_Fmt(lang, 50));
            h.produkt.clear();
        }
    };
    if (auto v = verdi(u"..OBJEKTKATALOG", 1)) {
        if (d < 4.5)
            hodeMelding(UT_Fmt(u"..OBJEKTKATALOG er ikke lovlig informasjon i hode (.HODE) i ZOZO-versjon %s.",
                               h.versjon));
        else
            kortnavn(*v, u"..OBJEKTKATALOG: Kortnavn har mer enn %d tegn. Benyttes ikke.");
    }
    if (auto v = verdi(u"...PRODUKTSPEK", 1)) {
        if (d >= 4.5)
            hodeMelding(UT_Fmt(u"...PRODUKTSPEK er ikke lovlig informasjon i hode (.HODE) i ZOZO-versjon %s.",
                               h.versjon));
        else if (!h.produkt.empty())
            hodeMelding(u"Både ..OBJEKTKATALOG og ...PRODUKTSPEK er angitt i ZOZO-fil. Det er ikke lovlig. ..OBJEKTKATALOG vil benyttes.");
        else
            kortnavn(*v, u"...PRODUKTSPEK: Kortnavn har mer enn %d tegn. Benyttes ikke.");
    }
    if (auto v = verdi(u"...FAGOMRÅDE", 1)) {
        if (d >= 4.5)
            hodeMelding(UT_Fmt(u"...FAGOMRÅDE er ikke lovlig informasjon i hode (.HODE) i ZOZO-versjon %s.",
                               h.versjon));
        else if (!h.produkt.empty())
            hodeMelding(u"Både ...PRODUKTSPEK og ...FAGOMRÅDE er angitt i ZOZO-fil. Det er ikke lovlig. ...PRODUKTSPEK vil benyttes.");
        else
            kortnavn(*v, u"...FAGOMRÅDE: Kortnavn har mer enn %d tegn. Benyttes ikke.");
    }
    struct Versjonselement {
        const char16_t* navn;
        const char16_t* lang;
    };
    static constexpr Versjonselement VERSJONER[] = {
        {u"..FAGOMRÅDE", u"...FAGOMRÅDE: Versjon har mer enn %d tegn. Benyttes ikke"},
        {u"..PRODUKTSPEK", u"...PRODUKTSPEK: Versjon har mer enn %d tegn. Benyttes ikke"},
        {u"..OBJEKTKATALOG", u"..OBJEKTKATALOG: Versjon har mer enn %d tegn. Benyttes ikke"},
    };
    auto leggTilTekst = [&h](const std::u16string& v) {
        // The text holds 454 characters; what does not fit is left out.
        if (h.produktTekst.size() + v.size() + 1 <= 454)
            h.produktTekst += v + u" ";
    };
    for (const auto& e : VERSJONER) {
        if (auto v = verdi(e.navn, 2); v && !v->empty()) {
            if (v->size() <= 20) {
                h.produktVersjon = *v;
                leggTilTekst(*v);
            } else {
                hodeMelding(UT_Fmt(e.lang, 20));
                h.produktVersjon.clear();
            }
        }
        for (int n = 3; n <= 6; ++n)
            if (auto v = verdi(e.navn, n); v && !v->empty())
                leggTilTekst(*v);
    }
    tilstand().prodspekTekst = h.produktTekst;

    gruppe().hodeTokens = gruppe().tokens;
    return 0;
}

const Tegntabell* qc_hodeTegnsettTabell(TekstStrom& s) {
    TekstStrom* forrige = gruppeStrom();
    const Tegntabell* gammel = s.tabell;
    s.tabell = &qc_tegnTabell(5);
    settGruppeStrom(&s);
    gruppe().slutt = true;
    qc_lesGruppeTekst();
    settGruppeStrom(forrige);
    s.tabell = gammel;
    gruppe().slutt = true;
    // A head that the reader finds fault with still names its character set.
    if (gruppe().tokens.empty())
        return nullptr;
    const std::u16string navn = qc_elementVerdi(gruppe().tokens, u"..TEGNSETT", 1).value_or(u"ANSI");
    return &qc_tegnTabell(qc_tegnsettKode(navn));
}

double qc_enhet(int type) {
    const double g = gruppe().enhet;
    if (type == 1)
        return hodeInfo().enhet;
    if (type == 2)
        return g;
    return g == -1.0 ? hodeInfo().enhet : g;
}

int16_t qc_sjekkHodeElementer() {
    if (versjonsTall() < 4.0)
        return 0;
    static constexpr std::u16string_view LOVLIGE[] = {
        u"..TEGNSETT", u"..ZOZO-VERSJON", u"..ZOZO-NIVÅ", u"..TRANSPAR", u"...KOORDSYS",
        u"...TRANSSYS", u"...GEOSYS", u"...GEOKOORD", u"...ORIGO-NØ", u"...ENHET",
        u"...ENHET-H", u"...ENHET-D", u"...VERT-DATUM", u"...VERT-INT", u"...VERT-DELTA",
        u"..OMRÅDE", u"...MIN-NØ", u"...MAX-NØ", u"..OBJEKTKATALOG", u"...KORTNAVN",
        u"...VERSJON", u"...UNDERTYPE", u"...OBJEKTKATALOG_GRUPPE",
        u"...OBJEKTKATALOG_FULLT_NAVN", u"..INNHOLD", u"...PRODUKTSPEK", u"...FAGOMRÅDE",
        u"...BEGRENSNINGER", u"..PRODUSENT", u"..EIER", u"..PROSESS_HISTORIE",
        u"..METADATALINK"};
    for (const auto& t : gruppe().hodeTokens) {
        if (t.find(u"..") == std::u16string::npos)
            continue;
        bool lovlig = false;
        for (auto l : LOVLIGE)
            if (t.find(l) != std::u16string::npos)
                lovlig = true;
        if (!lovlig)
            qc_registrerFeil(2028, t, 2);
    }
    return 1;
}

std::u16string qc_filDato(const std::u16string& fil) {
    UT_FILTID ft{};
    if (UT_FilTid(fil.c_str(), &ft) != 0)
        return {};
    return UT_Fmt(u"%04u-%02u-%02u", unsigned(ft.aar + 1900), unsigned(ft.maaned + 1),
                  unsigned(ft.dag));
}

std::u16string qc_filTid(const std::u16string& fil) {
    UT_FILTID ft{};
    if (UT_FilTid(fil.c_str(), &ft) != 0)
        return {};
    return UT_Fmt(u"%02u:%02u:%02u", unsigned(ft.time), unsigned(ft.minutt), unsigned(ft.sekund));
}

std::u16string qc_kxTellFilTekst() {
    const double d = versjonsTall();
    const std::u16string katalog = DQC_getKxTellKatalog();
    const char16_t* k1 = d >= 4.5 ? u"/KxTell45.K1" : d >= 4.0 ? u"/KxTell40.K1" : u"/KxTell.K1";
    const char16_t* k2 = d >= 4.5 ? u"/KxTell45.K2" : d >= 4.0 ? u"/KxTell40.K2" : u"/KxTell.K2";
    const std::u16string f1 = UT_Fmt(u"%s%s", katalog, k1);
    const std::u16string f2 = UT_Fmt(u"%s%s", katalog, k2);
    std::u16string t = UT_Fmt(
        u"KxTell-filer          %-76.76s \r\n                      Sist Oppdatert: %s   %s\r\n", f1,
        qc_filDato(f1), qc_filTid(f1));
    t += UT_Fmt(u"                      %-76.76s \r\n                      Sist Oppdatert: %s   %s\r\n",
                f2, qc_filDato(f2), qc_filTid(f2));
    return t.substr(0, 2047);
}

int16_t qc_hodeForst(TekstStrom& s) {
    if (qc_stromStart(s) < 0)
        return -1;
    auto erHode = [](const OrdType& o) {
        std::u16string_view t = o.tekst;
        if (t.starts_with(BOM_TEGN))
            t.remove_prefix(BOM_TEGN.size());
        return o.type == 1 && o.nivaa == 1 && t == u".HODE";
    };
    bool forste = true;
    while (auto o = qc_nesteOrd(s)) {
        if (erHode(*o))
            return forste ? 2 : 1;
        forste = false;
    }
    return 0;
}

} // namespace pruvik
