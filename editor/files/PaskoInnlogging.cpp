#include "PaskoInnlogging.h"

#include <memory>

#include "CWebClient.h"
#include "UT_Tegnsett.h"

namespace {

std::u16string paskoStore(std::u16string_view t)
{
    std::u16string s(t);
    for (char16_t& c : s)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return s;
}

} // namespace

bool ErPaskoTestbar(const cTjenesteInfo& t)
{
    return t.IsOpenData != u"true" && (t.ErWms() || t.DistributionProtocol == u"OGC:WFS");
}

bool PaskoAdresseTillatt(std::u16string_view adresse)
{
    if (adresse.rfind(u"https://", 0) == 0)
        return adresse.size() > 8;
    constexpr std::u16string_view lokal = u"http://127.0.0.1";
    return adresse.rfind(lokal, 0) == 0 &&
           (adresse.size() == lokal.size() || adresse[lokal.size()] == u':' || adresse[lokal.size()] == u'/');
}

std::u16string PaskoBillettjeneste()
{
    return HentPaskoOppsett().billettTjener;
}

cPaskoBillett BestillPaskoBillett(std::u16string_view tjeneste, std::u16string_view tjenesteId,
                                  std::u16string_view bruker, std::u16string_view passord)
{
    cPaskoBillett ut;
    std::u16string adresse(tjeneste);
    while (!adresse.empty() && adresse.back() == u'/')
        adresse.pop_back();
    if (!PaskoAdresseTillatt(adresse) || tjenesteId.empty())
        return ut;
    adresse = LagBillettUrl(adresse, {std::u16string(bruker), std::u16string(passord)}, tjenesteId);
    // Not reported: a report would name the address, and with it the
    // password.
    CWebClient klient;
    klient.SettRapporter(false);
    std::unique_ptr<WebResultat> r;
    klient.NyttWebResultat(r, 0);
    klient.HentDataTilMinne(u"PASKO", u"Billett", adresse, r, false);
    if (!r || r->httpStatus == 0 || r->svar.empty())
        return ut;
    std::u16string svar;
    UT_Utf8TilUnicode(r->svar, svar);
    while (!svar.empty() && (svar.back() == u'\n' || svar.back() == u'\r' || svar.back() == u' '))
        svar.pop_back();
    ut.svar = PaskoSvar::Avvist;
    if (r->httpStatus != 200 || svar.empty() || svar.size() > 10 || svar == u"UGYLDIG")
        return ut;
    const std::u16string stor = paskoStore(svar);
    if (stor.find(u"TICKET") != std::u16string::npos)
        return ut;
    for (char16_t c : svar)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
              c == u'_'))
            return ut;
    ut.svar = PaskoSvar::Billett;
    ut.billett = svar;
    return ut;
}
