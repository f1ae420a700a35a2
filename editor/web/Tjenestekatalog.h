#pragma once
// What the service-list dialogs do with the portal's service catalogue,
// without widgets: which catalogue rows a list offers, the entries made of
// them, the import into a list, moving entries, and the clean-up of a list
// against the catalogue.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TjenesteInfo.h"

using KatalogRad = std::vector<std::u16string>;

// The value of the key in a row ("---" for a key not in the key list).
std::u16string KatalogVerdi(const KatalogRad& rad, std::u16string_view nokkel);
// The rows the import dialog lists in its mode (0: WMS and WMTS, 1: WFS):
// services with an address, of the mode's protocols, no closed WMTS.
std::vector<size_t> KatalogRaderForModus(const std::vector<KatalogRad>& rader, int32_t modus);
// "Ja" when IsOpenData is "true" (any case), else "Nei".
std::u16string KatalogAapenTekst(const KatalogRad& rad);
// The key of a list column (0 Title, 1 Organization, 2 Theme, 3
// DistributionProtocol, 4 IsOpenData).
std::u16string_view KatalogKolonneNokkel(int32_t kolonne);
// The entry of a row (FraKatalog 1).
cTjenesteInfo TjenesteFraKatalog(const KatalogRad& rad);

// Takes the imported entries into the list: an entry with the same Uuid is
// updated in place (the first one), a new one appended.
void ImporterTjenester(std::vector<cTjenesteInfo>& liste, const std::vector<cTjenesteInfo>& nye);
// Moves the entry of the Uuid one step (-1 up, +1 down); the index it has
// afterwards (-1 when it is not in the list). Nothing moves at the ends.
int32_t FlyttTjeneste(std::vector<cTjenesteInfo>& liste, std::u16string_view uuid, int32_t steg);

// The clean-up against the catalogue. sok: the catalogue search for a Uuid
// (false: it failed); velg: the user's choice among the candidates (none:
// cancelled), the Uuids to remove. A failed search is reported in the
// report and keeps its entry; only entries the catalogue answered for
// without them are candidates. Returns the report.
using KatalogSok = std::function<bool(std::u16string_view uuid, std::vector<KatalogRad>& rader)>;
using KatalogVelg = std::function<std::optional<std::vector<std::u16string>>(const std::vector<cTjenesteInfo>&)>;
struct cVaskResultat {
    std::u16string rapport;
    int32_t endret = 0, fjernet = 0, feilet = 0;
};
cVaskResultat VaskMotKatalog(std::vector<cTjenesteInfo>& liste, const KatalogSok& sok, const KatalogVelg& velg);
