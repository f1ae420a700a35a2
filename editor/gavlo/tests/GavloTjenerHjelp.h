#pragma once
// The loopback model server for the tests of the log-on, the tasks and the
// fetch: the peer with its object streams, a server list naming its name
// service, and a registry and configuration folder of the test's own.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zstest {
class TestPeer;
}

namespace gavlotest {

class ModellTjener {
public:
    // On the port given (0: any), as a server started again where it was.
    explicit ModellTjener(const std::string& skript, int port = 0);
    ~ModellTjener();
    ModellTjener(const ModellTjener&) = delete;
    ModellTjener& operator=(const ModellTjener&) = delete;

    int port() const;
    // Ends the peer (or takes what a killed one left); its records.
    std::vector<std::string> avslutt();
    // Whether the peer has recorded a line beginning with the text.
    bool harPost(const std::string& begynnelse) const;
    // Kills the peer's process by its id: the server stops in the middle of
    // what it does.
    void drep();
    // The folder where the peer keeps uploads and archive contents.
    const std::filesystem::path& mappe() const { return m_mappe; }
    // "Firma~Avd~LABEL|TYPE|UUID|127.0.0.1|PORT"
    std::string servernavn(const std::string& label, const std::string& type, const std::string& uuid) const;
    // A server list in the folder that names the name service.
    void skrivServerliste(const std::filesystem::path& mappe, const std::string& filnavn = "ZsServerList.XML") const;

private:
    std::filesystem::path m_mappe;
    std::unique_ptr<zstest::TestPeer> m_peer;
};

// The records of one kind (the first word), in order.
std::vector<std::string> Poster(const std::vector<std::string>& poster, const std::string& art);
std::string Sammen(const std::vector<std::string>& linjer);

// Starts the access object (once per process) and logs off between tests.
void StartTilgang();
// The access object started, the server list in the folder, the stored
// credentials "ola"/"hemmelig", logged on to "portal" and its first task
// made the current task.
void LoggPaaOppdrag(const ModellTjener& tjener, const std::filesystem::path& mappe);

// The script of a portal with one task "Oppdrag" over two stateful
// archives a and b (user ola, password hemmelig): a answers a fetch with
// antallA portions from aPorsjoner ("{i}" for the number), b with one.
std::string ToArkiverSkript(const std::filesystem::path& aPorsjoner, int antallA, const std::filesystem::path& bPorsjon);

struct Register;
// A portion of the test archive written to the file: its lock key (64 bits
// beyond the 32-bit range) and the portion count; with oracleRamme the
// archive's extent as the server announces it.
void LagrePorsjon(const Register& reg, const std::filesystem::path& fil, int64_t nokkel, int antall,
                  bool oracleRamme = false);

} // namespace gavlotest
