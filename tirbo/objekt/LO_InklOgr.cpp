// The first reading of a vector data set through GDAL/OGR: a head with the
// data set's coordinate system and area, then every feature of every layer as
// groups.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "Epsg.h"
#include "LC_Hode.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

// The EPSG code of a reference system: the geographic code, else for a
// projected one the compound code (unless bareProjcs) or the projected code.
// A reference without an authority (an ESRI .prj) is identified by GDAL.
int32_t epsgKode(const OGRSpatialReference& srs, bool bareProjcs)
{
    const char* kode = nullptr;
    if (srs.IsGeographic()) {
        kode = srs.GetAuthorityCode("GEOGCS");
    } else if (srs.IsProjected()) {
        if (!bareProjcs)
            kode = srs.GetAuthorityCode("COMPD_CS");
        if (!kode)
            kode = srs.GetAuthorityCode("PROJCS");
    }
    if (kode)
        return std::atoi(kode);
    // Identification writes the authority it finds into the object, so it works on a copy and
    // leaves the caller's reference untouched.
    OGRSpatialReference kopi(srs);
    // Silences GDAL while it tries, since not finding a code is an ordinary outcome here; the
    // handler must be popped before any return.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    const bool funnet = kopi.AutoIdentifyEPSG() == OGRERR_NONE;
    CPLPopErrorHandler();
    if (!funnet)
        return 0;
    const char* k = kopi.GetAuthorityCode(nullptr);
    return k ? std::atoi(k) : 0;
}

// The KOORDSYS of an EPSG code (-9999 when the catalogue has none) and its
// vertical datum.
int32_t koordsysFraEpsg(const EpsgKatalog& katalog, int32_t epsg, std::u16string* hoydesystem)
{
    int16_t antall = 0, typer = 0;
    katalog.TellKoordsys(epsg, antall, typer);
    if (antall == 0)
        return -9999;
    std::u16string hs, ht;
    // The types are tried in this order, and the first that gives a KOORDSYS wins. The vertical
    // datum is handed out only then, so the caller's text is unchanged on failure.
    for (int16_t type : {EPSG_HORISONTAL, EPSG_SAMMENSATT, EPSG_3D}) {
        int32_t koordsys = -9999;
        if ((typer & type) && katalog.EpsgTilZozo(epsg, type, koordsys, hs, ht) && koordsys != -9999) {
            if (hoydesystem)
                *hoydesystem = hs;
            return koordsys;
        }
    }
    return -9999;
}

} // namespace

// Goes through the layers twice: first for the reference system and area, which the head needs
// before any group is written, then for the features. Returns 1 when all layers were read and 0
// when the data set cannot be opened or the user cancels; a head that cannot be made throws.
int16_t CTirbo::LO_InklOgr(LC_FILADM* pFil)
{
    // A changed group in the buffer is written first, as emptying the buffer would lose the
    // change.
    if (m_AktBgr.lNr >= 0 && m_sEndret != 0)
        LC_WxGr(LC_SKRIV_VENT);
    LC_TomBuffer();
    m_AktBgr.pFil = pFil;
    CTirboOgrMapping mapping(this);

    GDALAllRegister();
    const std::string sti = UT_TilUtf8(pFil->Navn);
    // Clears earlier GDAL errors, so that the message fetched below belongs to this open.
    CPLErrorReset();
    std::unique_ptr<GDALDataset> ds(
        GDALDataset::Open(sti.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!ds) {
        std::u16string grunn;
        UT_Utf8TilUnicode(CPLGetLastErrorMsg(), grunn);
        // GDAL names no reason when no driver knows the file.
        if (grunn.empty())
            grunn = u"ukjent filformat, ingen leser kjenner filen";
        LC_Error(1101, u"(LO_InklOgr)", LC_Melding(u" %s - %s", pFil->Navn, grunn));
        return 0;
    }

    // The first reference system of a layer, and the extent of them all.
    std::unique_ptr<OGRSpatialReference> srs;
    bool harOmr = false;
    double omr[6] = {0, 0, 0, 0, -99999.0, -99999.0};
    for (OGRLayer* lag : ds->GetLayers()) {
        if (!srs && lag->GetSpatialRef())
            srs.reset(lag->GetSpatialRef()->Clone());
        // TRUE lets GDAL scan the layer when it has no extent ready. A layer that gives none is
        // left out; X from 0 to 10 and from 5 to 20 join to 0 to 20.
        OGREnvelope e;
        if (lag->GetExtent(&e, TRUE) == OGRERR_NONE) {
            if (!harOmr) {
                omr[0] = e.MinX;
                omr[1] = e.MinY;
                omr[2] = e.MaxX;
                omr[3] = e.MaxY;
                harOmr = true;
            } else {
                omr[0] = std::min(omr[0], e.MinX);
                omr[1] = std::min(omr[1], e.MinY);
                omr[2] = std::max(omr[2], e.MaxX);
                omr[3] = std::max(omr[3], e.MaxY);
            }
        }
    }

    // The head.
    LC_BGR bgr;
    int32_t snr = 0;
    if (LC_NyGr(pFil, u".HODE", &bgr, &snr) < 0)
        throw CTirboFilFeil(1038, "no head for the data set");
    LC_NyttHode();
    if (srs) {
        uint16_t maske = LC_TR_ALT;
        LC_TRANSPAR trans;
        // Starts from the values the head has, and adds a mask bit for each field set below.
        LC_GetTransEx(&maske, &trans);
        std::u16string hoydesystem;
        int32_t koordsys = koordsysFraEpsg(LC_GetEpsgKatalog(), epsgKode(*srs, false), &hoydesystem);
        if (koordsys != -9999) {
            if (LC_ErGeografisk(koordsys)) {
                trans.Enhet = 0.000001;
                trans.Geokoord = 2;
                maske |= LC_TR_ENHET | LC_TR_GEOKOORD;
                if (koordsys == 184) {
                    koordsys = 84;
                    LC_PutGi(LC_AppGiL(), u"..INFO \"OBS! KOORDSYS 184 (WGS84 Geografisk) er byttet til KOORDSYS 84 "
                                          u"(EUREF89 Geografisk) uten transformasjon!\"");
                }
            }
            trans.Koordsys = static_cast<int16_t>(koordsys);
            maske |= LC_TR_KOORDSYS;
            if (!hoydesystem.empty()) {
                UT_KopierTekst(trans.VertDatum1, hoydesystem.c_str(), 7);
                maske |= LC_TR_VERT_DATUM;
            }
        } else {
            // An unknown system is reported but does not stop the reading; the head gets KOORDSYS
            // 0.
            LC_Error(1176, u"", pFil->Navn);
            trans.Koordsys = 0;
            maske |= LC_TR_KOORDSYS;
        }
        LC_PutTrans(maske, &trans);
    }
    LC_PutOmr(omr[0], omr[1], omr[2], omr[3]);
    LC_WxGr(LC_SKRIV_VENT);
    // The features are transformed to the index's system as they are read, so the head's area is
    // put in that system too. Without an extent from any layer the area stays at zeros.
    if (harOmr) {
        double ut[6];
        if (!LC_TransOmr(pFil->TransPar.Koordsys, static_cast<uint32_t>(pFil->TransPar.Geokoord), omr,
                         pFil->sIdxKoordsys, pFil->ulIdxGeokoord, ut)) {
            // When the area cannot be transformed, the index takes over the file's own system. The
            // layers read below then use that system as their target, and the area is kept as it
            // was.
            pFil->sIdxKoordsys = pFil->TransPar.Koordsys;
            pFil->ulIdxGeokoord = static_cast<uint32_t>(pFil->TransPar.Geokoord);
            std::copy(omr, omr + 4, ut);
        }
        LC_PutOmr(ut[0], ut[1], ut[2], ut[3]);
    }
    // The layer extents cover only X and Y, so the heights start as none.
    pFil->HodeHoyde[0] = pFil->Hoyde[0] = -99999.0;
    pFil->HodeHoyde[1] = pFil->Hoyde[1] = -99999.0;
    LC_WxGr(LC_SKRIV_VENT);

    bool avbrutt = false;
    for (OGRLayer* lag : ds->GetLayers()) {
        if (LC_Cancel() || !LO_LesOgrLag(pFil, lag, mapping)) {
            avbrutt = true;
            break;
        }
    }
    LC_TomBuffer();
    if (avbrutt) {
        LC_Error(1010, u"(LO_InklSos)", u"");
        // After a cancel the groups read so far no longer count, and the file stands without
        // groups.
        pFil->lAntGr = 0;
        return 0;
    }
    return 1;
}

// Reads one layer from its first feature, transforming each geometry to the index's system before
// it becomes groups. Returns 0 when cancelled, else 1.
int16_t CTirbo::LO_LesOgrLag(LC_FILADM* pFil, OGRLayer* lag, CTirboOgrMapping& mapping)
{
    // Stays -9999 for a layer with no known system; its points are then taken as they stand.
    int32_t lagKoordsys = -9999;
    if (const OGRSpatialReference* srs = lag->GetSpatialRef()) {
        // Asks for the projected code even when the reference is a compound one, since only the
        // KOORDSYS is used here and not the vertical datum.
        lagKoordsys = koordsysFraEpsg(LC_GetEpsgKatalog(), epsgKode(*srs, true), nullptr);
        // The same exchange as for the head. Without it a layer in 184 would differ from a file in
        // 84 and be transformed, although the head says that it is not.
        if (lagKoordsys == 184)
            lagKoordsys = 84;
    }
    const bool utf8 = lag->TestCapability(OLCStringsAsUTF8) != 0;
    lag->ResetReading();
    const GIntBig totalt = lag->GetFeatureCount(TRUE);
    const double opplosning = pFil->ulIdxGeokoord == 2 ? 0.00001 : 0.001;

    LC_StartMess(pFil->Navn);
    LC_ShowMess(0.0);
    bool avbrutt = LC_Cancel() != 0;
    std::vector<std::u16string> ginfo;
    GIntBig nr = 0;
    while (!avbrutt) {
        // The caller owns the feature GDAL returns, and the feature owns its geometry, so
        // transforming in place changes only this copy and not the data set.
        std::unique_ptr<OGRFeature> f(lag->GetNextFeature());
        if (!f)
            break;
        mapping.FormaterOgrEgenskaper(f.get(), utf8, ginfo);
        // A feature without geometry gives no group, and its fields are passed over.
        if (OGRGeometry* g = f->GetGeometryRef()) {
            if (lagKoordsys != -9999)
                mapping.Transformer(g, static_cast<int16_t>(lagKoordsys), pFil->sIdxKoordsys, opplosning);
            mapping.MapFraOgr(g, pFil, ginfo, nullptr);
        }
        // Shown at feature 0, 500, 1000 and so on: feature 500 of 2000 gives 25 percent. The test
        // on the total avoids dividing by zero.
        if (nr % 500 == 0 && totalt > 0)
            LC_ShowMess(static_cast<double>(nr) * 100.0 / static_cast<double>(totalt));
        ++nr;
        // Asked after each feature, so a cancel takes effect between two features and never inside
        // one.
        avbrutt = LC_Cancel() != 0;
    }
    LC_EndMess();
    return avbrutt ? 0 : 1;
}
