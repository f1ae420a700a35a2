#pragma once
// Whether a GML document is opened with schema support. With schema support
// the reader takes the schema's value types and the writer keeps its names
// and order, so it is on whenever every schema the document names can be
// had: a local file, a copy in the schema cache, or an http or https
// location that the pre-read fetches into the cache (with the short time-out
// of SettSkjemaTidsavbrudd). A fetch that fails leaves the document read
// without schema support, with one line in the log.
#include <string_view>

#include "CTbGmlFil.h"

class CTbSkjemaHandler;

// True when the document's root names at least one schema location and
// each is a file in the document's folder (where the resolver reads local
// schemas) or has a copy in the handler's schema cache.
bool GmlSkjemaErTilgjengelig(std::u16string_view dokument, const CTbSkjemaHandler& h);

// True when each schema location of the root is at hand or an http or https
// location (fetched when the document is read).
bool GmlSkjemaKanHentes(std::u16string_view dokument, const CTbSkjemaHandler& h);

// The process's GML options for opening the document: schema support stays
// on only when its schemas can be had (GmlSkjemaKanHentes).
GmlValg GmlValgForDokument(std::u16string_view dokument, const CTbSkjemaHandler& h);
