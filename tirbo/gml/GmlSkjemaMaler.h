#pragma once
// The GML reader's templates taken from a data file's schema model: the
// grammar kept beside the document is loaded (never fetched) and the
// feature and property templates of CGMLDatafil are handed to the reader in
// its own form.
#include <memory>
#include <string>
#include <string_view>

#include "GmlLesObjekter.h"

class CGMLDatafil;
class CTbSkjemaHandler;
class CTirbo;

class GmlSkjemaMaler : public GmlMalKilde {
public:
    ~GmlSkjemaMaler() override;
    // The templates of the grammar kept beside the document, or none when
    // no grammar is kept or it cannot be loaded.
    static std::unique_ptr<GmlSkjemaMaler> Last(CTirbo* tirbo, CTbSkjemaHandler& handler, std::u16string_view sti,
                                                bool fjernPrefix);

    std::unique_ptr<GmlGruppe> FinnObjektmal(std::u16string_view lokaltNavn, std::u16string_view qnavn,
                                             std::u16string_view navnerom) override;
    std::unique_ptr<GmlEgenskap> FinnEgenskapmal(std::u16string_view lokaltNavn, std::u16string_view qnavn,
                                                 std::u16string_view navnerom) override;

private:
    struct Data;
    explicit GmlSkjemaMaler(std::unique_ptr<Data> data, bool fjernPrefix);
    std::unique_ptr<Data> data_;
    bool fjernPrefix_;
};
