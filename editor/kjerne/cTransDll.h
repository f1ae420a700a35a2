#pragma once
// The holder of the national transformation library: loads it by name from
// the program folder's RVTRANS folder, looks its entries up by name,
// initialises it with its data files and keeps its version, information and
// common-point date texts for the about box. Every call into the library
// goes through the holder's recursive lock (CZozoTransHolder), so no two
// threads are ever inside it at once. The holder is handed to the file bases
// (LC_SetTransformasjon), which transform through TransZozo2D.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "CTirboTransformasjon.h"

namespace plat {
class DynLib;
}

class cTransDll final : public CZozoTransHolder {
public:
    // The data file the editor initialises the library with.
    static constexpr char16_t kDatafil[] = u"HREF2018B_NN2000_EUREF89.bin";

    cTransDll();
    ~cTransDll() override;
    cTransDll(const cTransDll&) = delete;
    cTransDll& operator=(const cTransDll&) = delete;

    // Loads and initialises the library of the name (from the program's
    // settings, "RVT2LAN1_64" by default) from the program folder's RVTRANS
    // folder, with the data file and the common-point file there. A library
    // loaded before is freed first. Every failure is shown in a box; false.
    bool Last(std::u16string_view bibliotek, std::u16string_view datafil, std::u16string_view fellespunktfil);
    // The same from another program folder.
    bool LastFra(const std::filesystem::path& programkatalog, std::u16string_view bibliotek,
                 std::u16string_view datafil, std::u16string_view fellespunktfil);
    // Takes over the library that another holder has loaded, and gives it
    // this one's (a reload loads into a new holder and swaps on success, so
    // that a failure leaves the working library in place). Under both locks.
    void Bytt(cTransDll& annen);

    // Calls "__ZozoTrans" under the lock; nothing when it is not loaded.
    void ZozoTrans(int16_t fraSys, double nord, double ost, double hoyde, int16_t* tilSys, double* utNord,
                   double* utOst, double* utHoyde, int16_t* status);
    bool HarFellespunkt() const;
    // Frees the library.
    void Frigi();
    bool ErLastet() const;

    // "%hd.%hd" of the library's version; its information text; the date of
    // the common-point file (empty when none).
    std::u16string Versjon() const;
    std::u16string Informasjon() const;
    std::u16string FellespunktDato() const;
    // The About box's lines of the library: its version, its text and, when
    // it read a common-point file, that file's date.
    std::vector<std::u16string> Versjonslinjer() const;
    std::u16string Bibliotekssti() const;
    std::u16string Fellespunktsti() const;
    std::u16string Datasti() const;

private:
    void frigiLaast();

    std::u16string bibliotekssti_;
    std::u16string versjon_;
    std::u16string informasjon_;
    std::u16string fellespunktsti_;
    std::u16string fellespunktDato_;
    std::u16string datasti_;
    std::unique_ptr<plat::DynLib> bibliotek_;
    ZozoTransFunk zozoFunk_ = nullptr; // set once the library is initialised
    struct Inngang;
    std::unique_ptr<Inngang> inngang_;
};
