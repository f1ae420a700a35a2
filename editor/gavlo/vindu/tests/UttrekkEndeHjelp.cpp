// The portion the end-to-end tests fetch and write back.
#include "UttrekkEndeHjelp.h"

#include <gtest/gtest.h>

#include "GavloTestHjelp.h"
#include "TilbakeHjelp.h"
#include "ProtobufZirk.h"
#include "ZdiCurve.h"
#include "ZdiCurveShapes.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPoint.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialReferenceSystem.h"

namespace gavlotest {

namespace fs = std::filesystem;

// Two building points (grunn + 1, + 2) and a path of two curves (grunn +
// 101), locked under one key: kinds that the round trip carries both ways.
void EndeTilEndePorsjon(const Register& r, const fs::path& fil, int32_t noekkel, int64_t grunn)
{
    auto* sett = new ZdiGeodataSet(r.composed, new ZdiCoordinateReferenceSystem(22));
    auto* laas = new ZdiFeature();
    laas->setPersistentID(5);
    laas->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, noekkel));
    laas->addAttribute(new ZdiStringAttribute("UserName", nullptr, "ola"));
    laas->addAttribute(new ZdiIntegerAttribute("portioncount", nullptr, 1));
    sett->addMetaObject(laas);
    auto legg = [&](ZdiFeatureType* type, int64_t id, ZdiSpatialPropertyObject* geometri, const std::string& navn) {
        auto* f = new ZdiFeature(type);
        f->setPersistentID(id);
        f->addMetaObject(laas);
        f->addSpatial(geometri);
        f->addAttribute(new ZdiStringAttribute("Navn", r.a.at("Navn"), navn));
        sett->addComposite(f);
    };
    for (int i = 1; i <= 2; ++i) {
        auto* p = new ZdiSinglePoint(r.g.at("Punkt"), nullptr, new ZdiPosition2D(250.0 * i, 75.0));
        p->setPersistentID(1000 + grunn + i);
        legg(r.bygg, grunn + i, p, "Bu " + std::to_string(i));
    }
    auto* trase = new ZdiPath(r.g.at("Trase"), nullptr);
    trase->setPersistentID(3000 + grunn + 101);
    const double knekk[][2] = {{2000, 300}, {2100, 350}, {2250, 330}};
    for (int i = 0; i < 2; ++i) {
        auto* linje = new ZdiPolyline();
        linje->appendPosition(new ZdiPosition2D(knekk[i][0], knekk[i][1]));
        linje->appendPosition(new ZdiPosition2D(knekk[i + 1][0], knekk[i + 1][1]));
        auto* kurve = new ZdiCurveSegment(r.g.at("Kurve"), nullptr, linje);
        kurve->setPersistentID(1000 + grunn + 111 + i);
        trase->appendCurve(new ZdiCurveDirection(false, kurve));
    }
    legg(r.alt, grunn + 101, trase, "Sti");
    {
        ProtobufZirk::serialize_context ut{fil};
        ProtobufZirk::serialize(sett, ut);
    }
    FrigiSett(sett, false);
}

void EndeTilEndeEndre(const fs::path& fil, std::initializer_list<const char16_t*> tokener)
{
    Base b;
    LC_FILADM* f = Aapne(b.t, fil.u16string());
    ASSERT_NE(f, nullptr) << fil;
    const std::vector<Gruppe> grupper = Grupper(b.t, f);
    for (const char16_t* token : tokener) {
        const Gruppe* g = MedToken(grupper, token);
        EXPECT_NE(g, nullptr) << Utf8(token);
        if (g)
            Endre(b.t, *g);
    }
    b.t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
}

std::string EndeTilEndeSporring(const std::vector<std::string>& poster)
{
    std::string sporring;
    for (const std::string& p : poster)
        if (p.rfind("upload a 8822", 0) == 0 && p.find("GeometrySurface") != std::string::npos)
            sporring = p;
    return sporring;
}

} // namespace gavlotest
