#pragma once
// Whether a GML document is opened with schema support. The programs that
// open GML for editing read and write it offline: with schema support the
// writer keeps the document's ids, property names and geometry types, so it
// is on whenever every schema the document names can be had without a
// download (a local file or a copy in the schema cache).
#include <string_view>

#include "CTbGmlFil.h"

class CTbSkjemaHandler;

// True when the document's root names at least one schema location and
// each is a file in the document's folder (where the resolver reads local
// schemas) or has a copy in the handler's schema cache.
bool GmlSkjemaErTilgjengelig(std::u16string_view dokument, const CTbSkjemaHandler& h);

// The process's GML options for opening the document: schema support stays
// on only when its schemas are at hand.
GmlValg GmlValgForDokument(std::u16string_view dokument, const CTbSkjemaHandler& h);
