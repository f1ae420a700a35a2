#pragma once
// The GML view of the group-information pane: the current group as a GML
// document holds it (a group of a GML file with that document's names and
// ids, any other group as a new document would write it). The pane keeps one
// schema handler for it over a base of its own.
#include <memory>
#include <string>

#include "LC_Typer.h"

class CTirbo;
class CTbSkjemaHandler;

class GinfoGml {
public:
    GinfoGml();
    ~GinfoGml();
    GinfoGml(const GinfoGml&) = delete;
    GinfoGml& operator=(const GinfoGml&) = delete;

    // The feature's XML, or a line starting with "!" saying why there is
    // none.
    std::u16string Tekst(CTirbo& base, const LC_BGR& bgr);

private:
    std::unique_ptr<CTirbo> skjemaBase_;
    std::unique_ptr<CTbSkjemaHandler> skjema_;
    bool xml_ = false;
};
