/*
 * Fetches short answers through CWebClient and turns failures into messages. HentFraWebTjeneste
 * silences the client and reports by itself, whereas HentStrengFraWeb lets the client report
 * through a callback. The remaining functions build the update address from a setting and check
 * the form of a host name.
 */
#include "WebTekst.h"

#include "HL_Melding.h"
#include "HttpStatusTekst.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "RegStore.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "Versjon.h"

namespace {

constexpr double kTidsgrense = 30.0;

// The most specific reason wins: no result at all, then the system's message, then an HTTP status
// other than 200, such as 404. Status 0 means no status to name, so it ends in the text about no
// data.
std::u16string feiltekst(const WebResultat* r)
{
    if (!r)
        return u"Ingen kontakt med tjenesten";
    if (!r->systemmelding.empty())
        return r->systemmelding;
    if (r->httpStatus != 0 && r->httpStatus != 200)
        return HttpStatusTekst(static_cast<uint32_t>(r->httpStatus));
    return u"Mottatt datamengde 0.";
}

} // namespace

void VisHTTPFetchFeilmelding(std::u16string_view tjeneste, const WebResultat* resultat)
{
    std::u16string tekst(tjeneste);
    tekst += u'\n';
    tekst += feiltekst(resultat);
    HL_ModulMelding(u"GAVLO", 44, u"(VisHTTPFetchFeilmelding)", tekst);
}

bool HentFraWebTjeneste(std::u16string_view tjeneste, std::u16string_view hva, std::u16string_view adresse,
                        const char16_t* brukeragent, const char16_t* bruker, const char16_t* passord,
                        std::unique_ptr<WebResultat>& resultat)
{
    CWebClient klient;
    klient.SettTidsgrense(kTidsgrense);
    // The failures are reported here.
    klient.SettRapporter(false);
    // With null or an empty text the client keeps its own user agent.
    if (brukeragent && *brukeragent)
        klient.SettBrukeragent(brukeragent);
    // An empty password is accepted with a user name, a null one is not.
    if (bruker && *bruker && passord)
        klient.SetBrukerPassord(bruker, passord);
    if (klient.HentDataTilMinne(tjeneste, hva, adresse, resultat, true))
        return true;

    // The client can return false although the transfer went well with status 200. Those cases are
    // sorted out here: an empty answer counts as success, an exception report gets its own box,
    // and the rest falls through to the general message.
    const bool svarte = resultat && resultat->overforingsResultat == 0 && resultat->httpStatus == 200;
    // An empty answer is the service's answer; its callers judge it.
    if (svarte && resultat->svar.empty())
        return true;
    std::u16string melding;
    if (svarte && CWebClient::ErUnntaksrapport(resultat->svar, tjeneste, melding)) {
        const std::u16string tittel = UT_Fmt(u"Feil ved henting av \"%s\" fra \"%s\"", hva, tjeneste);
        // While a macro runs the client has written the report to the log.
        if (!MakroKjorer()) {
            plat::NotifyRequest r;
            r.kind = plat::NotifyKind::Error;
            r.title = tittel;
            r.text = melding;
            plat::notify(r);
        }
        return false;
    }
    // The result may still be null here, which feiltekst reports as no contact.
    VisHTTPFetchFeilmelding(tjeneste, resultat.get());
    return false;
}

std::u16string HentStrengFraWeb(std::u16string_view adresse, std::u16string_view bruker,
                                std::u16string_view passord)
{
    CWebClient klient;
    klient.SettMeldingsfunk(
        [](int32_t nr, std::u16string_view etikett, std::u16string_view tekst) { HL_Melding(nr, etikett, tekst); });
    // An empty user name means that no credentials are set, which the overload with only an
    // address relies on.
    if (!bruker.empty())
        klient.SetBrukerPassord(bruker, passord);
    std::unique_ptr<WebResultat> r;
    if (!klient.HentDataTilMinne(u"Kortnavn", u"Henter for HentStrengFraWeb", adresse, r, false))
        return {};
    std::u16string tekst;
    UT_Utf8TilUnicode(r->svar, tekst);
    return tekst;
}

std::u16string HentStrengFraWeb(std::u16string_view adresse)
{
    return HentStrengFraWeb(adresse, u"", u"");
}

// The user's setting goes before the machine's, and an empty one does not hide the machine's. With
// version "L1.00" the result is the server, one slash and "ProgramOppdatering/ZOZO-Skimra_L".
std::u16string HentOppdateringsUrl()
{
    constexpr char16_t kNokkel[] = u"Software\\Jorvang\\ZozoSkimra\\L\\Fil\\Oppdatering";
    std::u16string tjener;
    auto& reg = plat::RegStore::instance();
    for (const plat::RegRoot rot : {plat::RegRoot::CurrentUser, plat::RegRoot::LocalMachine}) {
        const auto v = reg.getValue(rot, kNokkel, u"Tjener");
        if (!v)
            continue;
        if (const auto* s = std::get_if<std::u16string>(&v->data))
            tjener = *s;
        else if (const auto* b = std::get_if<std::string>(&v->data))
            tjener = UT_DekodLinje(*b);
        if (!tjener.empty())
            break;
    }
    if (tjener.empty())
        return {};
    // The server may be set with or without the closing slash; both give the same address.
    if (tjener.back() != u'/')
        tjener += u'/';
    const std::u16string versjon = HentVersjon();
    return tjener + u"ProgramOppdatering/ZOZO-Skimra_" + versjon.substr(0, 1);
}

// Checks form only and looks nothing up. "a-b:80" passes; "-a", "a:" and "a:123456" do not.
bool WebErVert(std::u16string_view vert)
{
    // The limit of 253 covers the whole text, port included.
    if (vert.empty() || vert.size() > 253)
        return false;
    const size_t kolon = vert.find(u':');
    // Without a colon the position is npos, and substr then takes the whole text.
    const std::u16string_view navn = vert.substr(0, kolon);
    if (navn.empty() || navn.front() == u'.' || navn.front() == u'-')
        return false;
    // The ranges are spelled out, so letters such as 'ø' are refused whatever the locale.
    for (const char16_t c : navn)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
              c == u'-'))
            return false;
    if (kolon != std::u16string_view::npos) {
        // A second colon lands in the port part and fails the digit test, so an IPv6 address is
        // refused.
        const std::u16string_view port = vert.substr(kolon + 1);
        if (port.empty() || port.size() > 5)
            return false;
        for (const char16_t c : port)
            if (c < u'0' || c > u'9')
                return false;
    }
    return true;
}
