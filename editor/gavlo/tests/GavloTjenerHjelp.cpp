#include "GavloTjenerHjelp.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "CZsAccess.h"
#include "GavloOppgaver.h"
#include "ZdpTask.h"
#include "GavloTilgang.h"
#include "TestPeer.h"
#include "ZdcNameObject.h"
#include "ZdvNameXMLFile.h"

namespace gavlotest {

ModellTjener::ModellTjener(const std::string& skript)
    : m_mappe(std::filesystem::temp_directory_path() / ("gavlo-tjener-" + std::to_string(::getpid()) + "-" +
                                                        std::to_string(reinterpret_cast<uintptr_t>(this))))
{
    std::filesystem::create_directories(m_mappe);
    zstest::TestPeer::Options o;
    o.args = {"--objstream=" ZS_OBJSTREAM, "--keep=" + m_mappe.string(), "--timeout=300"};
    o.serveUntilFinish = true;
    m_peer = std::make_unique<zstest::TestPeer>(skript, "modelserver", o);
}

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

std::string ModellTjener::servernavn(const std::string& label, const std::string& type, const std::string& uuid) const
{
    return "Firma~Avd~" + label + "|" + type + "|" + uuid + "|127.0.0.1|" + std::to_string(port());
}

void ModellTjener::skrivServerliste(const std::filesystem::path& mappe, const std::string& filnavn) const
{
    ZdcNameObjectSet sett;
    sett.addNameObject(new ZdcNameObject(servernavn("navn", "NAME_SERVER", "ns1"), "127.0.0.1", port(), ""));
    std::string feil;
    ASSERT_TRUE(writeNameXMLFile((mappe / filnavn).string(), &sett, &feil)) << feil;
}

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

void StartTilgang()
{
    ASSERT_TRUE(InitGavloCPP());
    LoggAvGavlo();
}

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

} // namespace gavlotest
