// Sheet names to corners: the normalised name and the choice of series.
#include "Kartserier.h"

namespace dunsel {

std::string normaliser(std::string_view navn)
{
    std::string n(navn);
    while (!n.empty() && std::string_view(" \t\n\v\f\r").find(n.back()) != std::string_view::npos)
        n.pop_back();
    for (char& c : n) {
        switch (static_cast<unsigned char>(c)) {
        case 0xC6: case 0xE6: c = '['; break;    // Æ æ
        case 0xD8: case 0xF8: c = '\\'; break;   // Ø ø
        case 0xC5: case 0xE5: c = ']'; break;    // Å å
        default:
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return n;
}

bool lesNavn(const N50Tabeller& tabeller, std::string_view navn, Hjorner& h, std::string& melding)
{
    std::string n = normaliser(navn);
    bool lest = false;
    if (!n.empty() && n.front() == '3')
        lest = lesUtmNavn(std::move(n), h, melding);
    else if (!n.empty() && n.front() >= '0' && n.front() <= '9')
        lest = lesN50Navn(tabeller, n, h, melding);
    else
        lest = lesOkNavn(std::move(n), h);
    // A message is composed in 100 bytes: a long field of the name in it is cut.
    if (melding.size() > kMeldingMaks)
        melding.resize(kMeldingMaks);
    return lest;
}

} // namespace dunsel
