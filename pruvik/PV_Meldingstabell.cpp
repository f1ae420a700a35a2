// The numbered messages of the library: fatal errors, errors and warnings,
// and how producing one also reaches the host and the report.
#include "PV_Meldingstabell.h"

#include <algorithm>
#include <iterator>

#include "PV_Kjoring.h"
#include "PV_Tilstand.h"

namespace pruvik {

namespace {

struct MeldingsTekst {
    int16_t kode;
    const char16_t* tekst;
};

// Sorted by code.
constexpr MeldingsTekst MELDINGER[] = {
    {1000, u"Fatal: HODE-gruppe finnes ikke på filen."},
    {1001, u"Fatal: HODE-gruppen er ikke i starten på filen."},
    {1002, u"Fatal: Ukjent ZOZO-NIVÅ definert i HODE."},
    {1005, u"Fatal: For mange ulovlige tegn"},
    {1007, u"Fatal: %s er ukjent ZOZO-versjon!(gyldige ver.1.4/2.0/2.1/2.2x/3.0/3.1/3.2/3.3/3.4x/4.0/4.1/4.2/4.3/4.4/4.5)"},
    {1008, u"Fatal: .SLUTT er ikke funnet på filen."},
    {1009, u"Fatal: Tegnsettet er ikke lovlig for denne ZOZO-versjonen."},
    {1010, u"Fatal: OMRÅDE opplysninger i HODE er speilvendt."},
    {1011, u"Fatal: Oppgitt tegnsett er feil."},
    {1012, u"Fatal: %s ekstra .HODE grupper funnet."},
    {1013, u"Fatal: Linje lenger enn maks linjelengde i Tirbo, linjenummer %s ."},
    {1014, u"Fatal: Objektdefinisjon for '%s' refererer til ukjent objekt. Sjekk definisjonsfilene"},
    {1016, u"Fatal: Feil ved åpning av ZOZO-base"},
    {1017, u"Fatal: Feil ved åpning av fil med Tirbo"},
    {1018, u"Fatal: For lite minne, kontroll avbrutt"},
    {1019, u"Fatal: Ufullstendig definisjon av %s"},
    {1020, u"Fatal: Feil ved lesning av midlertidig feilmeldingsfil"},
    {1021, u"Fatal: Uventet utgang ved lesning av midlertidig feilmeldingsfil"},
    {1022, u"Fatal: Mer enn 20 ulike feilmeldinger fra KR_TestObjekter_Rap"},
    {1023, u"Fatal: Problemer med håndtering av ZOZO-filen, programmet avbryter."},
    {1025, u"Fatal: Obligatorisk egenskap %s mangler i filhodet."},
    {2000, u"Feil: %s mangler."},
    {2001, u"Feil: Inneholder koordinatsett."},
    {2002, u"Feil: Gruppen inneholder %s koordinatsett."},
    {2003, u"Feil: %s koordinatsett for mye."},
    {2004, u"Feil: Koordinater utenfor området definert i .HODE"},
    {2005, u"Feil: Det er funnet grupper som refererer til ukjente grupper."},
    {2006, u"Feil: %s er et ulovlig element for objektet."},
    {2007, u"Feil: Bare HØYDE, ingen koordinater."},
    {2010, u"Feil: %s er et ulovlig geometritypenavn."},
    {2011, u"Feil: %s - Teksten avsluttes ikke med apostrof."},
    {2012, u"Feil: %s - En egenskap har for lang tekst."},
    {2013, u"Feil: Avsluttende parantes mangler i referanse."},
    {2014, u"Feil: Referanse begynner ikke med ':'."},
    {2015, u"Feil: %s - For mange siffer i heltall."},
    {2016, u"Feil: %s - Ulovlig tegn i heltall."},
    {2017, u"Feil: %s - For mange siffer i desimaltall."},
    {2018, u"Feil: %s - For mange desimaler i desimaltall."},
    {2019, u"Feil: %s - Ulovlig tegn i desimaltall."},
    {2020, u"Feil: %s - Ulovlig angivelse av boolsk verdi."},
    {2021, u"Feil: %s ikke godkjente tegn er funnet. Se TXT-fil for detaljer(kontrollrapport)"},
    {2022, u"Feil: Det er funnet grupper med like serienummer."},
    {2023, u"Feil: %s grupper har syntaksfeil."},
    {2024, u"Feil: Oppgitt ZOZO-NIVÅ i .HODE stemmer ikke med innhold på fila."},
    {2025, u"Feil: %s forekommer flere ganger i gruppen."},
    {2026, u"Feil: %s grupper ble ikke godkjent i egenskapskontroll."},
    {2027, u"Feil: %s Representasjonspunkt ligger utenfor flaten."},
    {2028, u"Feil: Ulovlig informasjon i hode(.HODE): %s"},
    {2029, u"Feil: %s er ulovlig."},
    {2030, u"Feil: %s er et ulovlig gruppeelement for denne ZOZO-versjonen."},
    {2031, u"Feil: %s serienummer avsluttes ikke med :"},
    {2032, u"Feil: %s serienummer mangler."},
    {2033, u"Feil: %s er en ulovlig dato."},
    {2034, u"Feil: Mer enn %s linjer som kan tilknyttes, kontrollen stoppes."},
    {2035, u"Feil: Gruppe %s er referert til flere ganger: "},
    {2036, u"Feil: Referanse til gruppe som ikke finnes: %s"},
    {2037, u"Feil: Det finnes grupper med gjentatte referanser"},
    {2038, u"Feil: Ikke tilslag på objekttype. Sjekk standard for produkt."},
    {2039, u"Feil: %s er ulovlig angivelse av dato og tid."},
    {2040, u"Feil: RbOmråde mangler for produkt %s."},
    {2041, u"Feil: Referanser til grenser mangler %s"},
    {2100, u"Feil: Temakode mangler eller er feil."},
    {2101, u"Feil: Egenskapen mangler verdier."},
    {2102, u"Feil: %s har flere verdier enn tillatt."},
    {2103, u"Feil: Geometritypen er feil: %s"},
    {2104, u"Feil: %s grupper ble ikke godkjent i geometritype-kontroll."},
    {2105, u"Feil: %s har flere verdier enn maksimalt tillatt."},
    {2106, u"Feil: %s har færre verdier enn minimum påkrevd."},
    {2107, u"Feil: %s grupper ble ikke godkjent i kontroll av multiplisitet/kardinalitet."},
    {2108, u"Feil: Tegnsett mangler i .HODE, benytter %s "},
    {2109, u"Feil: Gap i overgang %s."},
    {2110, u"Feil: Ikke ...KP %s."},
    {2111, u"Feil: Ulik høyde %s."},
    {2112, u"Feil: Det er funnet %s feil i flatekontroll (4.2)."},
    {2113, u"Feil: Objektdefinisjon refererer til elementet %s som ikke er angitt i syntaksdefinisjon."},
    {2114, u"Feil: Dobbel geometri funnet (%s)"},
    {2115, u"Feil: %s grupper ble ikke godkjent i kontroll av doble linjer/kurver."},
    {2116, u"Feil: PINFO på mellomliggende punkter ikke lovlig for geometritype .KURVE."},
    {2117, u"Feil: Ulovlig objekttype benyttet for avgrensning av flaten, se referanse %s"},
    {2118, u"Feil: %s grupper ble ikke godkjent i kontroll flateavgrensning."},
    {2119, u"Feil: Flateavgrensningfeil. Avgrensningsobjektype som ikke er referert i noen flate. %s"},
    {2120, u"Feil: %s - Ukjent (udefinert) egenskap."},
    {2121, u"Feil: Antall koordinater for egenskap %s er ikke korrekt."},
    {2122, u"Feil: Dobbel geometri funnet (fram/tilbakekontroll) (%s)"},
    {3001, u"Advarsel: Det er funnet %s blindnoder (1-er noder) på filen."},
    {3002, u"Advarsel: Det finnes både NØ og NØH koordinater."},
    {3004, u"Advarsel: Har ikke tilslag på noen objekttypenavn."},
    {3005, u"Advarsel: %s linjer mellom .SLUTT og filslutt"},
    {3006, u"Advarsel: Det er misforhold mellom nøyaktighet og enhet i .HODE."},
    {3007, u"Advarsel: %s grupper med misforhold mellom nøyaktighet og enhet."},
    {3008, u"Advarsel: %s grupper med misforhold mellom målemetode og høydedata."},
    {3009, u"Advarsel: 3D måling uten HØYDE/NØH."},
    {3010, u"Advarsel: Negativ høydeverdi."},
    {3011, u"Advarsel: %s grupper med blanding av 2D og 3D koordinater."},
    {3012, u"Advarsel: Det finnes både NØH og HØYDE."},
    {3013, u"Advarsel: Det finnes NØ, NØH og HØYDE."},
    {3015, u"Advarsel: Lik gruppeinformasjon med gruppe %s."},
    {3016, u"Advarsel: Lik geometri og objekttype, men forskjellig kodeverdi. (%s)"},
    {3017, u"Advarsel: %s grupper med advarsler i kontroll av doble linjer/kurver."},
    {3021, u"Advarsel: Flere tilslag på objekttypenavn."},
    {3022, u"Advarsel: Det finnes både NØ og NØD koordinater."},
    {3023, u"Advarsel: Det finnes både NØD og DYBDE."},
    {3024, u"Advarsel: Det finnes NØ, NØD og DYBDE."},
    {3025, u"Advarsel: Negativ dybdeverdi."},
    {3026, u"Advarsel: ZOZO-nivå ikke oppgitt i hode. Kontroll 2.3 utføres ikke."},
    {3027, u"Advarsel: %s er benyttet. ZOZO-Pruvik benytter ikke disse verdiene."},
    {3028, u"Advarsel: Blindnode funnet."}
};

// Codes whose text is only written where the check lists it.
constexpr int16_t UTEN_RUTING[] = {
    2000, 2002, 2003, 2004, 2006, 2010, 2011, 2012, 2015, 2016, 2020, 2024, 2025,
    2028, 2029, 2031, 2032, 2033, 2038, 2039, 2100, 2101, 2102, 2103, 2105, 2106,
    2108, 2113, 2114, 2116, 2117, 2119, 2120, 2121, 2122, 3002, 3004, 3009, 3010,
    3012, 3013, 3016, 3021, 3022, 3023, 3024, 3025, 3027, 3028,
};

} // namespace

const char16_t* meldingsMal(int16_t kode) {
    auto it = std::lower_bound(std::begin(MELDINGER), std::end(MELDINGER), kode,
                               [](const MeldingsTekst& m, int16_t k) { return m.kode < k; });
    return it != std::end(MELDINGER) && it->kode == kode ? it->tekst : nullptr;
}

namespace {

// The table's texts hold one plain "%s" at most, put in here as the
// formatter would put it (a finding's text is made for every finding);
// anything else goes through the formatter.
std::u16string fyllInn(std::u16string_view mal, const char16_t* parameter) {
    const size_t p = mal.find(u'%');
    if (p == std::u16string_view::npos)
        return std::u16string(mal);
    if (p + 1 < mal.size() && mal[p + 1] == u's' && mal.find(u'%', p + 2) == std::u16string_view::npos) {
        const std::u16string_view verdi = parameter;
        std::u16string tekst;
        tekst.reserve(mal.size() - 2 + verdi.size());
        tekst.append(mal.substr(0, p));
        tekst.append(verdi);
        tekst.append(mal.substr(p + 2));
        return tekst;
    }
    return UT_Fmt(mal.data(), parameter);
}

} // namespace

std::optional<std::u16string> meldingTekstAlene(int16_t kode, const char16_t* parameter) {
    const char16_t* mal = meldingsMal(kode);
    if (!mal)
        return std::nullopt;
    // A missing parameter shows as the C library shows a null string.
    std::u16string tekst = fyllInn(mal, parameter ? parameter : u"(null)");
    if (tekst.size() > 2047)
        tekst.resize(2047);
    return tekst;
}

std::optional<std::u16string> meldingTekst(int16_t kode, const char16_t* parameter) {
    std::optional<std::u16string> funnet = meldingTekstAlene(kode, parameter);
    if (!funnet)
        return std::nullopt;
    std::u16string& tekst = *funnet;
    if (!tilstand().meldinger ||
        std::find(std::begin(UTEN_RUTING), std::end(UTEN_RUTING), kode) != std::end(UTEN_RUTING))
        return funnet;
    const auto blank = tekst.find(u' ');
    const std::u16string rest = blank == std::u16string::npos ? std::u16string() : tekst.substr(blank);
    if (kode >= 1000 && kode <= 1999) {
        const std::u16string fatal = u"FATAL FEIL: " + rest;
        rapport(u"%s\n", fatal);
        rapport(u"--------------------------- Kontroll avbrutt! ------------------------------\n\n");
        sendMelding(fatal, MT_FATAL);
    } else {
        sendMelding(filPrefiks() + u": " + rest, kode >= 3000 ? MT_ADVARSEL : MT_FEIL);
    }
    return funnet;
}

std::u16string meldTekst(int16_t kode, std::u16string_view parameter) {
    const std::u16string p(parameter);
    return meldingTekst(kode, p.c_str()).value_or(u"");
}

std::optional<std::u16string> parameterTekst(int16_t kode, const void* verdi) {
    if (!verdi)
        return std::nullopt;
    switch (kode) {
    case 1007:
        return UT_Fmt(u"%3.1lf", *static_cast<const double*>(verdi));
    case 1012: case 2002: case 2003: case 2027: case 2112: case 3001: case 3005:
        return UT_Fmt(u"%d", int(*static_cast<const int16_t*>(verdi)));
    case 1013: case 2004: case 2021: case 2023: case 2026: case 2036: case 2037:
    case 3007: case 3008: case 3011: case 3015:
        return UT_Fmt(u"%ld", long(*static_cast<const int32_t*>(verdi)));
    default:
        return std::nullopt;
    }
}

} // namespace pruvik
