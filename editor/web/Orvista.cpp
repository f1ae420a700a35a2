/*
 * Asks the Orvista server which projects it has for a four-cornered area. HentProsjektliste builds
 * the address, fetches the reply and has it parsed into names. A missing server address, an empty
 * reply and an unreadable one all end in the same message and an empty list.
 */
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include "Orvista.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <sstream>

#include "Notify.h"
#include "PaskoTilgang.h"
#include "UT_Format.h"
#include "Utf.h"
#include "WebParametre.h"

int32_t HentInputWkid(int16_t koordsys)
{
    // Systems 21 to 28 map to 25831 to 25838, so 23 gives 25833; other codes give 0.
    return koordsys >= 21 && koordsys <= 28 ? 25810 + koordsys : 0;
}

std::u16string LagProsjektUrl(std::u16string_view tjener, const std::vector<double>& x, const std::vector<double>& y,
                              int32_t wkid)
{
    std::u16string json;
    // The first corner is repeated as a fifth pair to close the ring. With fewer than four corners
    // the request value stays empty.
    if (x.size() >= 4 && y.size() >= 4)
        json = UT_Fmt(u"{\"Coordinates\":\"%.2f,%.2f;%.2f,%.2f;%.2f,%.2f;%.2f,%.2f;%.2f,%.2f\",\"InputWKID\":%d,"
                      u"\"ReturnMetadata\":false}",
                      x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], x[0], y[0], wkid);
    return std::u16string(tjener) + u"/rest/projectMetadata.ashx?request=" + ProsentKod(json);
}

bool TolkProsjektSvar(const std::string& json, std::vector<std::u16string>& navn)
{
    namespace pt = boost::property_tree;
    pt::ptree tre;
    try {
        std::istringstream inn(json);
        pt::read_json(inn, tre);
    } catch (const pt::ptree_error&) {
        return false;
    }
    const auto suksess = tre.get_optional<std::string>("Success");
    if (!suksess)
        return false;
    // The property tree keeps JSON values as text, hence the string comparison. A reply reporting
    // no success still counts as understood: no names are added and the caller shows no message.
    if (*suksess != "true")
        return true;
    // An empty list is accepted, but a success without any list is treated as unreadable.
    const auto liste = tre.get_child_optional("ProjectList");
    if (!liste)
        return false;
    for (const auto& [nokkel, verdi] : *liste)
        navn.push_back(plat::fromUtf8(verdi.get_value<std::string>()));
    return true;
}

std::vector<std::u16string> HentProsjektliste(const std::vector<double>& x, const std::vector<double>& y,
                                              int16_t koordsys)
{
    std::vector<std::u16string> navn;
    const std::u16string tjener = HentPaskoOppsett().orvistaTjener;
    const std::string svar = tjener.empty() || x.size() < 4
                                 ? std::string()
                                 : HentWebTekst(LagProsjektUrl(tjener, x, y, HentInputWkid(koordsys)));
    if (svar.empty() || !TolkProsjektSvar(svar, navn)) {
        VisWebMelding(u"KOVLA, feil ved henting av prosjektliste fra Orvista", u"Ingen prosjekter mottatt");
    }
    return navn;
}
