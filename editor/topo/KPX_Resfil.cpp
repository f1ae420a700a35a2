/*
 * Creates the result file as a small base of its own and appends one point group per finding.
 * kpX_AApneZozoResfil copies the head of the source base's first file, so the points share its
 * coordinate system, and hands the open base to a KPX_RESFIL only when every step has succeeded.
 * Until then Skriv does nothing; Lukk, also run by the destructor, closes the file and then the
 * base.
 */
#include "KPX_Resfil.h"

#include <filesystem>
#include <string>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "HL_Melding.h"
#include "UT_Sti.h"

namespace {

void kpxResFeil(std::u16string_view filnavn)
{
    HL_VisMelding(32 + HL_ModulBase(u"VEG"), u"(kpX_AApneZozoResfil) ", filnavn);
}

} // namespace

KPX_RESFIL::KPX_RESFIL() = default;

KPX_RESFIL::~KPX_RESFIL()
{
    Lukk();
}

// The file must be closed while its base still exists. Clearing both members makes repeated calls
// harmless.
void KPX_RESFIL::Lukk()
{
    if (m_base) {
        if (m_fil)
            m_base->LC_CloseDatafil(m_fil, LC_IDX_SLETT, 0);
        m_base->LC_CloseBase(LC_IDX_SLETT);
    }
    m_fil = nullptr;
    m_base.reset();
}

void KPX_RESFIL::Skriv(const KPX_RESULTATPUNKT& punkt)
{
    if (!m_fil)
        return;
    LC_BGR bgr;
    int32_t snr = 0;
    if (m_base->LC_NyGr(m_fil, u".PUNKT", &bgr, &snr) < 0)
        return;
    if (m_base->LC_AntGi() > 1)
        m_base->LC_DelGiL(2, static_cast<int16_t>(m_base->LC_AntGi() - 1));
    for (const std::u16string& linje : punkt.ginfo) {
        const int16_t n = m_base->LC_AppGiL();
        m_base->LC_PutGi(n, linje);
    }
    m_base->LC_AppKoL(1);
    m_base->LC_PutTK(1, punkt.ost, punkt.nord);
    // A missing height is left unset, so the marker is not stored as a real one.
    if (punkt.hoyde != KPX_INGEN_HOYDE)
        m_base->LC_PutTH(1, punkt.hoyde);
    m_base->LC_WxGr(LC_SKRIV_NAA);
}

bool kpX_AApneZozoResfil(CTirbo& kilde, std::u16string_view filnavn,
                         const std::function<bool(std::u16string_view)>& erAapen, KPX_RESFIL& resultat)
{
    // The same object may still hold this file from an earlier run, so it lets go before the
    // checks and the removal.
    resultat.Lukk();
    if (kilde.LC_ErFilAapen(filnavn) || (erAapen && erAapen(filnavn))) {
        kpxResFeil(filnavn);
        return false;
    }
    std::error_code ec;
    // The error code form keeps a file that does not exist from throwing; the code is not
    // examined.
    std::filesystem::remove(UT_TilPath(filnavn), ec);

    // The head of the checked base's first file.
    LC_TRANSPAR trans;
    uint16_t maske = 0xFFFF;
    double minA = 0, minN = 0, maxA = 1, maxN = 1;
    LC_FILADM* forste = nullptr;
    kilde.LC_InitNextFil(&forste);
    if (forste && kilde.LC_NextFil(&forste, 0)) {
        const LC_BGR hode{forste, 0};
        kilde.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr);
        kilde.LC_GetTransEx(&maske, &trans);
        kilde.LC_GetOmrDatafil(&minA, &minN, &maxA, &maxN);
    } else {
        // With no file to copy from, the zero mask skips LC_PutTrans below, and the area keeps its
        // 0 to 1 start values.
        maske = 0;
        trans.Enhet = trans.Enhet_h = trans.Enhet_d = 0.01;
    }
    auto base = std::make_unique<CTirbo>();
    base->LC_OpenBase();
    if (base->HO_New(filnavn, trans.Koordsys, trans.Origo_e, trans.Origo_n,
                     trans.Enhet > 0 ? trans.Enhet : 0.01, trans.Enhet_h > 0 ? trans.Enhet_h : 0.01,
                     trans.Enhet_d > 0 ? trans.Enhet_d : 0.01, minA, minN, maxA, maxN) < 0) {
        // resultat does not own the base yet, so each failure exit closes it here.
        base->LC_CloseBase(LC_IDX_SLETT);
        kpxResFeil(filnavn);
        return false;
    }
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    if (base->LC_OpenSos(filnavn, LC_IDX_BYGG, 0, &fil, &status) <= 0 || !fil) {
        base->LC_CloseBase(LC_IDX_SLETT);
        kpxResFeil(filnavn);
        return false;
    }
    // Group number 0 is the file head; it is read, given the source's values and written back.
    const LC_BGR hode{fil, 0};
    base->LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr);
    if (maske)
        base->LC_PutTrans(maske, &trans);
    base->LC_PutOmr(minA, minN, maxA, maxN);
    base->LC_WxGr(LC_SKRIV_NAA);
    resultat.m_base = std::move(base);
    resultat.m_fil = fil;
    return true;
}

void kpX_LukkZozoResfil(KPX_RESFIL& resultat)
{
    resultat.Lukk();
}
