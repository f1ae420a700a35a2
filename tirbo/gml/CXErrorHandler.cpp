/*
 * The parser's three callbacks pass their exceptions to one routine with level 1, 2 or 5, which
 * files the message and then throws if the level reaches the limit. Messages are kept in a map
 * whose key is the text, with or without a file name in front, and a vector keeps the order of
 * first arrival. A new key enters both in the same call, so the summary can walk the vector and
 * look each key up in the map. Nothing here removes a key, so a handler used for several parses
 * sums them up together.
 */
#include "CXErrorHandler.h"

#include <algorithm>
#include <limits>

#include <xercesc/sax/SAXParseException.hpp>

#include "CTbVindu.h"
#include "CTirboTjenester.h"
#include "CTirboUnntak.h"
#include "TbXerces.h"

namespace {

void leggTilTall(std::u16string& s, int64_t tall)
{
    std::string t = std::to_string(tall);
    s.append(t.begin(), t.end());
}

int32_t til32(int64_t v)
{
    // Line and column come in as 64-bit numbers and are stored in 32; one that is too large
    // becomes the largest int32_t instead of wrapping round to a negative line.
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::u16string_view filnavnErrorHandler(std::u16string_view id)
{
    // A slash counts only when the id has no backslash: a/b.xsd gives b.xsd. An id that ends in
    // its separator gives an empty name, and the message then gets no prefix.
    size_t p = id.rfind(u'\\');
    if (p == std::u16string_view::npos)
        p = id.rfind(u'/');
    return p == std::u16string_view::npos ? id : id.substr(p + 1);
}

} // namespace

std::u16string XmlMeldingInfo::Formater(int32_t& forsteLinje, int32_t& sisteLinje) const
{
    std::u16string s = u"\n";
    // With a limit of 2 and five occurrences the text starts with "2 av 5", and the two stored
    // positions follow.
    leggTilTall(s, std::min<int64_t>(antall, grense));
    s += u" av ";
    leggTilTall(s, antall);
    s += u" (lin:kol): ";
    for (size_t i = 0; i < posisjoner.size(); ++i) {
        if (i > 0)
            s += u", ";
        leggTilTall(s, posisjoner[i].first);
        s += u':';
        leggTilTall(s, posisjoner[i].second);
    }
    forsteLinje = posisjoner.empty() ? 0 : posisjoner.front().first;
    sisteLinje = posisjoner.empty() ? 0 : posisjoner.back().first;
    return s;
}

CXErrorHandler::CXErrorHandler(int32_t maksPosisjoner, int32_t avbruddsniva, bool loggOgsa,
                               bool prefiksFilnavn, CTbVindu* vindu)
    : avbruddsniva_(avbruddsniva), maksPosisjoner_(maksPosisjoner), vindu_(vindu),
      prefiksFilnavn_(prefiksFilnavn), loggOgsa_(loggOgsa)
{
}

CXErrorHandler::~CXErrorHandler() = default;

void CXErrorHandler::warning(const xercesc::SAXParseException& e)
{
    Rapporter(1, e);
}

void CXErrorHandler::error(const xercesc::SAXParseException& e)
{
    Rapporter(2, e);
}

void CXErrorHandler::fatalError(const xercesc::SAXParseException& e)
{
    Rapporter(5, e);
}

void CXErrorHandler::resetErrors()
{
    antall_ = 0;
}

void CXErrorHandler::Rapporter(int32_t nivaa, const xercesc::SAXParseException& e)
{
    std::u16string_view systemId = XmlTekst(e.getSystemId());
    std::u16string_view publicId = XmlTekst(e.getPublicId());
    std::u16string_view kilde = systemId.empty() ? publicId : systemId;
    std::u16string_view melding = XmlTekst(e.getMessage());
    auto linje = static_cast<int64_t>(e.getLineNumber());
    auto kolonne = static_cast<int64_t>(e.getColumnNumber());
    // Filed before the throw, so that the message that ends the parse is in the summary too.
    LeggTilMelding(nivaa, kilde, melding, linje, kolonne);
    if (nivaa >= avbruddsniva_)
        throw CTirboUnntakUtv(nivaa, linje, kolonne, melding, systemId, publicId);
}

void CXErrorHandler::LeggTilMelding(int32_t /*nivaa*/, std::u16string_view kildeId,
                                    std::u16string_view tekst, int64_t linje, int64_t kolonne)
{
    if (tekst.empty())
        return;
    // Counts repeated messages too, across all keys, while each map entry has a count of its own
    // that a reset does not touch.
    ++antall_;

    std::u16string nokkel;
    if (prefiksFilnavn_) {
        std::u16string_view navn = filnavnErrorHandler(kildeId);
        if (!navn.empty()) {
            nokkel = navn;
            nokkel += u": ";
        }
    }
    // Such messages name the offending value; they count as one.
    constexpr std::u16string_view ufullstendigDato = u"incomplete date v";
    if (tekst.substr(0, ufullstendigDato.size()) == ufullstendigDato)
        nokkel += u"incomplete date value";
    else
        nokkel += tekst;

    auto [it, ny] = meldinger_.try_emplace(nokkel);
    XmlMeldingInfo& info = it->second;
    std::pair<int32_t, int32_t> posisjon(til32(linje), til32(kolonne));
    if (ny) {
        info.grense = maksPosisjoner_;
        info.antall = 1;
        if (maksPosisjoner_ > 0)
            info.posisjoner.push_back(posisjon);
        rekkefolge_.push_back(nokkel);
    } else {
        if (static_cast<int64_t>(info.posisjoner.size()) < info.grense)
            info.posisjoner.push_back(posisjon);
        ++info.antall;
    }
}

const XmlMeldingInfo* CXErrorHandler::FinnMelding(const std::u16string& nokkel) const
{
    auto it = meldinger_.find(nokkel);
    return it == meldinger_.end() ? nullptr : &it->second;
}

void CXErrorHandler::SkrivOppsummering(bool ingenFeilLinje, std::u16string_view utenom)
{
    const bool tilLogg = !vindu_ || loggOgsa_;
    for (const std::u16string& nokkel : rekkefolge_) {
        if (!utenom.empty() && nokkel == utenom)
            continue;
        const XmlMeldingInfo& info = meldinger_.at(nokkel);
        int32_t forste = 0;
        int32_t siste = 0;
        std::u16string posisjoner = info.Formater(forste, siste);
        if (forste == 0 && siste == 0)
            posisjoner.clear();
        if (tilLogg)
            HL_Logg(u"\n" + nokkel + posisjoner + u"\n\n");
        if (vindu_) {
            vindu_->SendMelding(forste, nokkel);
            if (forste != 0 || siste != 0)
                vindu_->SendMelding(forste, posisjoner);
            vindu_->SendMelding(0, u"\n");
        }
    }
    // Asks whether anything was filed at all, so a message left out through utenom still holds
    // back the line that reports no errors.
    if (ingenFeilLinje && rekkefolge_.empty()) {
        if (tilLogg)
            HL_Logg(u"\nIngen feil ved kontroll av fil\n");
        if (vindu_)
            vindu_->SendMelding(0, u"Ingen feil ved kontroll av fil");
    }
    // Sent last, and also when there was nothing to tell, so the window gets its end signal after
    // the final message.
    if (vindu_)
        vindu_->SendMelding(CTbVindu::Ferdig, {});
}
