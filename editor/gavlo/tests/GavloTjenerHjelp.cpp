/*
 * Runs a scripted model server for the tests and brings the client to the point where it can fetch
 * data from it. ModellTjener starts the server process and writes the server list that leads to
 * it. LoggPaaOppdrag uses that list to log on and select a task, and LagrePorsjon writes the
 * portion files that a script such as the one from ToArkiverSkript hands out, so those files must
 * exist when the server is asked for them.
 */
#include "GavloTjenerHjelp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "CZsAccess.h"
#include "GavloOppgaver.h"
#include "ZdpTask.h"
#include "GavloTestHjelp.h"
#include "ProtobufZirk.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPosition.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"
#include "GavloTilgang.h"
#include "TestPeer.h"
#include "ZdcNameObject.h"
#include "ZdvNameXMLFile.h"

namespace gavlotest {

// The process id and the address of the object make up the folder name, so servers alive at the
// same time, in one test program or in several, don't share a folder. The folder is made before
// the process starts, since its path is an argument.
ModellTjener::ModellTjener(const std::string& skript, int port)
    : m_mappe(std::filesystem::temp_directory_path() / ("gavlo-tjener-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(reinterpret_cast<uintptr_t>(this))))
{
    std::filesystem::create_directories(m_mappe);
    zstest::TestPeer::Options o;
    o.args = {"--objstream=" ZS_OBJSTREAM, "--keep=" + m_mappe.string(), "--timeout=300"};
    // With a port of 0 or less no port is passed on; port() then tells which one the server got.
    if (port > 0)
        o.args.push_back("--port=" + std::to_string(port));
    o.serveUntilFinish = true;
    m_peer = std::make_unique<zstest::TestPeer>(skript, "modelserver", o);
}

// The server goes first, so that it no longer uses the folder when that is removed.
ModellTjener::~ModellTjener()
{
    m_peer.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_mappe, ec);
}

int ModellTjener::port() const
{
    return m_peer->port();
}

std::vector<std::string> ModellTjener::avslutt()
{
    return m_peer->finish(60000);
}

bool ModellTjener::harPost(const std::string& begynnelse) const
{
    return m_peer->seen(begynnelse);
}

void ModellTjener::drep()
{
    m_peer->kill();
}

// Five fields with a bar between them. ("navn", "NAME_SERVER", "ns1") begins
// "Firma~Avd~navn|NAME_SERVER|ns1|", followed by host and port.
std::string ModellTjener::servernavn(const std::string& label, const std::string& type, const std::string& uuid) const
{
    return "Firma~Avd~" + label + "|" + type + "|" + uuid + "|127.0.0.1|" + std::to_string(port());
}

// ASSERT_TRUE returns from this function only, and needs it to be void; the calling test runs on
// unless it checks for the failure.
void ModellTjener::skrivServerliste(const std::filesystem::path& mappe, const std::string& filnavn) const
{
    ZdcNameObjectSet sett;
    sett.addNameObject(new ZdcNameObject(servernavn("navn", "NAME_SERVER", "ns1"), "127.0.0.1", port(), ""));
    std::string feil;
    ASSERT_TRUE(writeNameXMLFile((mappe / filnavn).string(), &sett, &feil)) << feil;
}

// The kind must be the whole entry or be followed by a space, so "get" finds "get 5" but not
// "getall 5".
std::vector<std::string> Poster(const std::vector<std::string>& poster, const std::string& art)
{
    std::vector<std::string> ut;
    for (const std::string& p : poster)
        if (p.rfind(art + " ", 0) == 0 || p == art)
            ut.push_back(p);
    return ut;
}

std::string Sammen(const std::vector<std::string>& linjer)
{
    std::string ut;
    for (const std::string& l : linjer)
        ut += l + "\n";
    return ut;
}

// The user and password must be those that LoggPaaOppdrag saves, and the portal must be the one it
// logs on to. The single task refers to archives a and b.
std::string ToArkiverSkript(const std::filesystem::path& aPorsjoner, int antallA, const std::filesystem::path& bPorsjon)
{
    return "user ola hemmelig\n"
           "server portal PORTAL uuid-p\n"
           "server a ARCHIVE uuid-a\n"
           "server b ARCHIVE uuid-b\n"
           "stateful a\n"
           "stateful b\n"
           "tasks portal 7:Oppdrag[hemmelig/{archive:a}+{archive:b}]\n"
           "answer a 8822 kind 8822; file result geodata\n"
           "answer b 8822 kind 8822; file result geodata\n"
           "answer a 8822 portions " + std::to_string(antallA) + " from " + aPorsjoner.string() +
           "; kind 8822; file result geodata\n"
           "answer b 8822 portions 1 from " + bPorsjon.string() + "; kind 8822; file result geodata\n";
}

void StartTilgang()
{
    ASSERT_TRUE(InitGavloCPP());
    LoggAvGavlo();
}

// The order matters: the server list is written before it is read, the password is saved before
// the logon, and the task set is fetched before the tree is filled from it. An empty tree makes
// at(0) throw.
void LoggPaaOppdrag(const ModellTjener& tjener, const std::filesystem::path& mappe)
{
    StartTilgang();
    Gavlo_SettPassordDialog({});
    tjener.skrivServerliste(mappe);
    ASSERT_TRUE(LesPortalerFraNavnetjenere(mappe, nullptr));
    GavloPassordPost post;
    ASSERT_TRUE(Gavlo_LagrePassord(post, u"ola", u"hemmelig"));
    ASSERT_TRUE(LoggPaaGavloCPP(u"portal"));
    ASSERT_TRUE(HentTaskset());
    const auto tre = FyllOppgavetre(Gavlo_Taskset());
    ASSERT_TRUE(SettAktivOppgave(tre.at(0).oppgave));
}

// A portion of the test archive: its lock key and the portion count.
void LagrePorsjon(const Register& reg, const std::filesystem::path& fil, int64_t nokkel, int antall, bool oracleRamme)
{
    ZdiGeodataSet* sett = LagPorsjon(reg);
    if (oracleRamme) {
        // The archive's extent as the server announces it, in the extract's system.
        auto* ramme = new ZdiGeometrySurface(nullptr, new ZdiCoordinateReferenceSystem(22),
                                             new ZdiRectangle(new ZdiPosition2D(-50, -60), nullptr,
                                                              new ZdiPosition2D(950, 840), nullptr));
        ramme->addAttribute(new ZdiIntegerAttribute("OracleArea", nullptr, 1));
        sett->addMetaObject(ramme);
    }
    auto* meta = dynamic_cast<ZdiFeature*>(Laasenokkel(sett));
    ASSERT_NE(meta, nullptr);
    // Runs backwards, so that a removal does not shift the attributes still to be looked at. The
    // key 7 from LagPorsjon goes out before the new one is added.
    for (int i = meta->numAttributes() - 1; i >= 0; --i)
        if (meta->getAttribute(static_cast<uint32_t>(i))->getName() == "UnLockKey")
            meta->removeAttribute(static_cast<uint32_t>(i));
    // The attribute kind follows the size of the key: 2147483647 is still a 32-bit attribute,
    // 2147483648 becomes a 64-bit one.
    if (nokkel >= std::numeric_limits<int32_t>::min() && nokkel <= std::numeric_limits<int32_t>::max())
        meta->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, static_cast<int32_t>(nokkel)));
    else
        meta->addAttribute(new ZdiInteger64Attribute("UnLockKey", nullptr, nokkel));
    meta->addAttribute(new ZdiIntegerAttribute("portioncount", nullptr, antall));
    {
        ProtobufZirk::serialize_context ut{fil};
        ProtobufZirk::serialize(sett, ut);
    }
    // The catalogue belongs to the caller's Register, so only the set is freed.
    FrigiSett(sett, false);
}

} // namespace gavlotest
