/*
 * Gives a test its own layer administration, which the rest of the program sees as the installed
 * one for as long as the object lives. The constructor makes the standard layers before it
 * installs the administration, and the destructor uninstalls it before the layers are deleted.
 * Files are written as ZOZO text and opened into the foreground or background base, where groups
 * are then fetched by serial number.
 */
#include "AktTestHjelp.h"

#include <gtest/gtest.h>

#include "CTirbo.h"
#include "TegneTestHjelp.h"

std::string AktNo(double ost, double nord)
{
    // North comes first, in hundredths: AktNo(1.5, 2) gives "200 150" and a line break.
    return std::to_string(std::llround(nord * 100)) + " " + std::to_string(std::llround(ost * 100)) + "\n";
}

AktTestAdmin::AktTestAdmin() : admin(std::make_unique<CLagAdmin>())
{
    admin->LagStandardlag();
    SettLagAdmin(admin.get());
}

AktTestAdmin::~AktTestAdmin()
{
    SettLagAdmin(nullptr);
    admin->SlettAlleLag();
}

CTirbo& AktTestAdmin::Fg() { return admin->Framgrunn()->Base(); }
CTirbo& AktTestAdmin::Bg() { return admin->Bakgrunn()->Base(); }

LC_FILADM* AktTestAdmin::Aapne(const std::string& navn, const std::string& grupper, bool bakgrunn)
{
    const std::string hode = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                             "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 1000 1000\n..ZOZO-VERSJON 4.60\n";
    const auto sti = SkrivFil("akt/" + navn, hode + grupper + ".SLUTT\n");
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    CTirbo& b = bakgrunn ? Bg() : Fg();
    EXPECT_TRUE(b.LC_OpenSos(U16(sti), LC_IDX_BYGG, 0, &fil, &status));
    return fil;
}

LC_BGR AktTestAdmin::Gruppe(LC_FILADM* fil, int32_t snr, bool bakgrunn)
{
    LC_BGR bgr;
    CTirbo& b = bakgrunn ? Bg() : Fg();
    b.LC_FiSn(fil, snr, &bgr);
    return bgr;
}

void AktTestAdmin::MerkTegnet(bool bakgrunn)
{
    CTirbo& b = bakgrunn ? Bg() : Fg();
    LC_BGR g;
    b.LC_InitNextBgr(&g);
    while (b.LC_NextBgr(&g, false))
        b.LC_SetBt(&g, 2);
}
