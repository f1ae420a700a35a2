#pragma once
// The national portal's JSON services: counties and municipalities, the
// service catalogue, addresses, cadastre units and place names. Plain
// calls on the caller's thread; the hosts are settings. Every typed value
// goes into the query percent-encoded (the catalogue's "%" wildcards as
// "%25"); the answers are read into vectors, however many hits or however
// long the names. Hits are moved from KOORDSYS 84 into the working system;
// a hit whose point could not be moved keeps KOORDSYS 84 and its seconds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The hosts (scheme, host and port, no trailing "/"): "\Fil\Plimsby" values
// "WebTjener" (addresses, place names, municipalities), "TestWebTjener"
// (cadastre) and "KatalogTjener" (service catalogue).
struct cPortalVerter {
    std::u16string web, testWeb, katalog;
};
cPortalVerter HentPortalVerter();
// Tests and the program may set them (an empty record reads the settings).
void SettPortalVerter(const cPortalVerter& v);

struct cKommune {
    std::u16string kommunenavn;
    int32_t kommunenummer = 0;
};
struct cFylke {
    std::u16string fylkesnavn;
    int32_t fylkesnummer = 0;
    std::vector<cKommune> kommuner;
};
struct cFylkeKommuneListe {
    bool ok = false;
    std::vector<cFylke> fylker;
};

struct cAdresseTreff {
    std::u16string adressenavn, bokstav;
    int32_t nummer = 0;
    std::u16string kommunenavn;
    int32_t koordsys = 0;
    double ost = 0, nord = 0;
};
struct cEiendomTreff {
    std::u16string kommunenummer;
    int32_t gardsnummer = 0, bruksnummer = 0, festenummer = 0, seksjonsnummer = 0;
    int32_t koordsys = 0;
    double nord = 0, ost = 0;
    bool hovedomraade = true;
    std::u16string objekttype;
};
struct cStedsnavnTreff {
    std::u16string skrivemaate, kommunenavn, navneobjekttype;
    int32_t koordsys = 0;
    double ost = 0, nord = 0;
};
// A search: ok when the answer was read to its end with at least one hit;
// lest when it was read at all (a failed fetch or answer: false).
template <class T>
struct cPortalSvar {
    bool ok = false;
    bool lest = false;
    std::vector<T> treff;
    int32_t antall() const { return lest ? static_cast<int32_t>(treff.size()) : -1; }
};
using cAdresseSvar = cPortalSvar<cAdresseTreff>;
using cEiendomSvar = cPortalSvar<cEiendomTreff>;
using cStedsnavnSvar = cPortalSvar<cStedsnavnTreff>;

// The catalogue keys, in their order.
const std::vector<std::u16string>& KatalogNokler();
// The value of a missing key of a catalogue row.
inline constexpr char16_t kKatalogMangler[] = u"??? Verdi mangler ???";

// "0301" for 301, "1103" for 1103.
std::u16string KommunenummerTekst(int32_t nr);

// The request addresses (for tests and the log).
std::u16string LagKatalogUrl(std::u16string_view vert, std::u16string_view tekst);
std::u16string LagAdresseUrl(std::u16string_view vert, std::u16string_view tekst, int32_t husnummer,
                             int32_t kommunenr);
std::u16string LagEiendomUrl(std::u16string_view vert, int32_t kommunenr, int32_t gnr, int32_t bnr, int32_t fnr,
                             int32_t snr);
std::u16string LagStedsnavnUrl(std::u16string_view vert, std::u16string_view navn, std::u16string_view filter);

// The readers of the answers (false: not JSON, or a required key missing
// or not convertible; hits read so far stay). The transformation runs
// here too.
bool TolkFylkerKommuner(const std::string& json, cFylkeKommuneListe& liste, std::string& feil);
bool TolkKatalog(const std::string& json, const std::vector<std::u16string>& nokler,
                 std::vector<std::vector<std::u16string>>& rader, std::string& feil);
bool TolkAdresser(const std::string& json, cAdresseSvar& svar, std::string& feil);
bool TolkEiendommer(const std::string& json, cEiendomSvar& svar, std::string& feil);
bool TolkStedsnavn(const std::string& json, cStedsnavnSvar& svar, std::string& feil);

// The five operations; failures are shown (the fetch's own, and message
// 948 for an answer that cannot be read).
int32_t HentFylkerKommuner(cFylkeKommuneListe& liste);
bool SokTjenestekatalog(std::u16string_view tekst, const std::vector<std::u16string>& nokler,
                        std::vector<std::vector<std::u16string>>& rader);
cAdresseSvar SokAdresse(std::u16string_view tekst, int32_t husnummer, int32_t kommunenr);
cEiendomSvar SokEiendom(int32_t kommunenr, int32_t gnr, int32_t bnr, int32_t fnr, int32_t snr);
cStedsnavnSvar SokStedsnavn(std::u16string_view navn, std::u16string_view filter);
