#pragma once
// The loopback model server for the tests of the log-on, the tasks and the
// fetch: the peer with its object streams, a server list naming its name
// service, and a registry and configuration folder of the test's own.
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
    explicit ModellTjener(const std::string& skript);
    ~ModellTjener();
    ModellTjener(const ModellTjener&) = delete;
    ModellTjener& operator=(const ModellTjener&) = delete;

    int port() const;
    // Ends the peer; its records.
    std::vector<std::string> avslutt();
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

} // namespace gavlotest
