#pragma once
// The result file of the node checks ("KpX-Res.sos" and the like): a ZOZO
// file made anew with the head of the checked base's first file, opened in
// a private base of its own, one point group per finding.
#include <functional>
#include <memory>
#include <string_view>

#include "KPX_HovedRute.h"

class CTirbo;
struct LC_FILADM;

// The private base and its one file; closed (the file kept on disk) when
// it goes.
class KPX_RESFIL {
public:
    KPX_RESFIL();
    ~KPX_RESFIL();
    KPX_RESFIL(const KPX_RESFIL&) = delete;
    KPX_RESFIL& operator=(const KPX_RESFIL&) = delete;

    bool Aapen() const { return m_fil != nullptr; }
    CTirbo* Base() const { return m_base.get(); }
    LC_FILADM* Fil() const { return m_fil; }
    // One .PUNKT group with the finding's GINFO lines and its position.
    void Skriv(const KPX_RESULTATPUNKT& punkt);
    void Lukk();

private:
    friend bool kpX_AApneZozoResfil(CTirbo&, std::u16string_view, const std::function<bool(std::u16string_view)>&,
                                    KPX_RESFIL&);
    std::unique_ptr<CTirbo> m_base;
    LC_FILADM* m_fil = nullptr;
};

// Makes the result file filnavn (an absolute path) with the transformation
// and area of the first file of kilde, and opens it in the result's private
// base. Refused, with message 32 of VEG ("Greier ikke å åpne "), when
// erAapen says the file is open in a base of the program or it cannot be
// made.
bool kpX_AApneZozoResfil(CTirbo& kilde, std::u16string_view filnavn,
                         const std::function<bool(std::u16string_view)>& erAapen, KPX_RESFIL& resultat);
void kpX_LukkZozoResfil(KPX_RESFIL& resultat);
