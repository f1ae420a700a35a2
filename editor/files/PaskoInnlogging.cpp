#include "PaskoInnlogging.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "CWebClient.h"
#include "HL_Melding.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "Utf.h"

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

bool LesPaskoTjenester(const std::u16string& sti, std::vector<cPaskoTjeneste>& liste, bool tomForst)
{
    if (tomForst)
        liste.clear();
    std::ifstream inn(UT_TilPath(sti), std::ios::binary);
    if (!inn) {
        const int feil = errno;
        HL_ModulMelding(u"KOVLA", 53, u"LesTjenesteInfo",
                        UT_Fmt(u" %s - %s", sti, plat::fromUtf8(std::strerror(feil))));
        return false;
    }
    std::string alt((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
    if (alt.rfind("\xEF\xBB\xBF", 0) == 0)
        alt.erase(0, 3);
    std::vector<std::u16string> linjer;
    size_t start = 0;
    while (start < alt.size()) {
        size_t slutt = alt.find_first_of("\r\n", start);
        if (slutt == std::string::npos)
            slutt = alt.size();
        std::u16string l;
        UT_Utf8TilUnicode(std::string_view(alt).substr(start, slutt - start), l);
        linjer.push_back(std::move(l));
        if (slutt + 1 < alt.size() && alt[slutt] == '\r' && alt[slutt + 1] == '\n')
            ++slutt;
        start = slutt + 1;
    }
    for (size_t i = 0; i + 8 <= linjer.size(); i += 8)
        liste.push_back({linjer[i + 1], linjer[i + 4], linjer[i + 5], linjer[i + 6]});
    return true;
}

bool ErPaskoTestbar(const cPaskoTjeneste& t)
{
    return t.aapen != u"true" && (t.protokoll == u"OGC:WMS" || t.protokoll == u"OGC:WFS");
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
