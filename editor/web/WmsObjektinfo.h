#pragma once
// What a WMS says lies at a point of the map (GetFeatureInfo): the request
// for a point of the view, its answer made plain text, and the fetch. The
// answer comes from outside: it is only ever shown as text, never rendered
// or run.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "CWebTjeneste.h"

// The pixel (column, row from the upper left) of a point (east, north in
// the view's units) in the view's picture; none outside it.
std::optional<std::pair<int32_t, int32_t>> WmsPiksel(const cWebUtsnitt& u, double ost, double nord);

// The GetFeatureInfo request for the point over the view, without ticket;
// empty when the service cannot answer it (no address, no queryable layer
// chosen) or the point is outside the view.
std::u16string LagWmsInfoUrl(const CWMSTjeneste& wms, const cWebUtsnitt& u, double ost, double nord);

// An answer as plain text: HTML (by the format, or by its first tag)
// reduced to its text with scripts, styles and comments dropped and the
// character references read; any other format as it came. UTF-8, Latin-1
// when it is not valid UTF-8; at most kWmsInfoMaksTegn characters.
inline constexpr size_t kWmsInfoMaksTegn = 100000;
std::u16string WmsInfoTekst(std::string_view svar, std::u16string_view format);

// Asks the service about the point (the ticket added for its own host) and
// gives the answer as WmsInfoTekst makes it; false with the reason in
// tekst when there is no request, the fetch fails or the service answers
// with an exception report. Quiet: nothing is shown or logged. avbrudd
// (may be null) stops the transfer when it becomes 1.
bool HentWmsObjektinfo(CWMSTjeneste& wms, const cWebUtsnitt& u, double ost, double nord, std::u16string& tekst,
                       std::atomic<uint8_t>* avbrudd = nullptr);
