// Why no window can be shown, told from an environment given here: X
// servers and Wayland servers stood in for by sockets of the test that take
// connections, and the platform plugins installed with Qt.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "DisplayCheck.h"
#include "Folders.h"

namespace fs = std::filesystem;

namespace {

// A listening socket, closed with the object.
class Lytter {
public:
    Lytter() = default;
    Lytter(const Lytter&) = delete;
    Lytter& operator=(const Lytter&) = delete;
    ~Lytter() { lukk(); }
    void lukk()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // A Unix socket (abstract when the name begins with NUL).
    bool unix(const std::string& navn)
    {
        lukk();
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, navn.data(), navn.size());
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto n = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + navn.size() + (navn[0] ? 1 : 0));
        return fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::listen(fd_, 4) == 0;
    }
    bool tcp(int port)
    {
        lukk();
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 4) == 0;
    }

private:
    int fd_ = -1;
};

// A display number that no X server here has (no socket, no local TCP port),
// with a stand-in server on its abstract socket when asked.
int skjermnummer(Lytter& server, bool medServer)
{
    for (int n = 4711; n < 5700; ++n) {
        Lytter tcp;
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || !tcp.tcp(6000 + n))
            continue;
        if (!server.unix(std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(n)))
            continue;
        if (!medServer)
            server.lukk();
        return n;
    }
    ADD_FAILURE() << "no free display number";
    return 0;
}

using Miljo = std::map<std::string, std::string>;

std::optional<std::string> problem(const Miljo& m, const std::vector<std::string>& argumenter = {})
{
    return plat::qt::displayProblem(argumenter, [&m](std::string_view navn) -> std::optional<std::string> {
        const auto i = m.find(std::string(navn));
        return i == m.end() ? std::nullopt : std::optional<std::string>(i->second);
    });
}

std::string tekst(const std::optional<std::string>& p)
{
    return p ? *p : "(kan vises)";
}

TEST(DisplayCheck, XServerAtTheDisplay)
{
    Lytter server, ingen;
    const std::string med = std::to_string(skjermnummer(server, true));
    const std::string uten = std::to_string(skjermnummer(ingen, false));
    Lytter tcp;
    int port = 6000 + std::stoi(uten) + 1000;
    while (!tcp.tcp(port))
        ++port;
    const std::string tcpSkjerm = "127.0.0.1:" + std::to_string(port - 6000);
    const struct {
        Miljo miljo;
        std::optional<std::string> ventet;
    } tilfeller[] = {
        {{}, "verken DISPLAY eller WAYLAND_DISPLAY er satt"},
        {{{"DISPLAY", ""}}, "verken DISPLAY eller WAYLAND_DISPLAY er satt"},
        {{{"DISPLAY", ":" + med}}, std::nullopt},
        {{{"DISPLAY", ":" + med + ".0"}}, std::nullopt},
        {{{"DISPLAY", "unix:" + med}}, std::nullopt},
        {{{"DISPLAY", tcpSkjerm}}, std::nullopt},
        {{{"DISPLAY", ":" + uten}}, "ingen X-tjener svarer på DISPLAY=\":" + uten + "\""},
        {{{"DISPLAY", "unix:" + uten + ".1"}}, "ingen X-tjener svarer på DISPLAY=\"unix:" + uten + ".1\""},
        {{{"DISPLAY", "127.0.0.1:" + uten}}, "ingen X-tjener svarer på DISPLAY=\"127.0.0.1:" + uten + "\""},
        {{{"DISPLAY", "skjerm"}}, "DISPLAY=\"skjerm\" er ikke et skjermnavn X kan bruke"},
        {{{"DISPLAY", ":x"}}, "DISPLAY=\":x\" er ikke et skjermnavn X kan bruke"},
        // Named for X: the same checks.
        {{{"DISPLAY", ":" + med}, {"QT_QPA_PLATFORM", "xcb:nograb"}}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "xcb"}}, "DISPLAY er ikke satt"},
    };
    for (const auto& t : tilfeller) {
        const std::string hva = t.miljo.empty() ? "{}" : t.miljo.begin()->second;
        EXPECT_EQ(problem(t.miljo), t.ventet) << hva;
    }
}

TEST(DisplayCheck, WaylandServerAtTheDisplayThenX)
{
    Lytter x;
    const std::string med = std::to_string(skjermnummer(x, true));
    const fs::path runtime = plat::makeTempFolder("visning-");
    Lytter wayland;
    ASSERT_TRUE(wayland.unix((runtime / "wayland-7").string()));
    const std::string ingen = "ingen Wayland-tjener svarer på WAYLAND_DISPLAY=\"wayland-8\" (" +
                              (runtime / "wayland-8").string() + ")";

    // No server at the name: said, with why X cannot take over.
    EXPECT_EQ(problem({{"WAYLAND_DISPLAY", "wayland-8"}, {"XDG_RUNTIME_DIR", runtime.string()}}),
              ingen + "; DISPLAY er ikke satt");
    EXPECT_EQ(problem({{"WAYLAND_DISPLAY", (runtime / "wayland-8").string()}}),
              "ingen Wayland-tjener svarer på WAYLAND_DISPLAY=\"" + (runtime / "wayland-8").string() + "\" (" +
                  (runtime / "wayland-8").string() + "); DISPLAY er ikke satt");
    EXPECT_EQ(problem({{"WAYLAND_DISPLAY", "wayland-8"}}),
              "XDG_RUNTIME_DIR er ikke satt, så WAYLAND_DISPLAY=\"wayland-8\" kan ikke finnes; DISPLAY er ikke satt");
    // The session says Wayland, and the default name has no server.
    EXPECT_EQ(problem({{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", runtime.string()}}),
              "ingen Wayland-tjener svarer på WAYLAND_DISPLAY=\"wayland-0\" (" + (runtime / "wayland-0").string() +
                  "); DISPLAY er ikke satt");
    // X takes over when Wayland cannot.
    EXPECT_EQ(problem({{"WAYLAND_DISPLAY", "wayland-8"}, {"XDG_RUNTIME_DIR", runtime.string()},
                       {"DISPLAY", ":" + med}}),
              std::nullopt);
    // A server that answers: shown, unless Qt lacks its Wayland plugin.
    const auto svarer = problem({{"WAYLAND_DISPLAY", "wayland-7"}, {"XDG_RUNTIME_DIR", runtime.string()}});
    if (svarer) {
        EXPECT_EQ(*svarer, "Qt-plattformen \"wayland\" er ikke installert; DISPLAY er ikke satt");
    }
    // A connection handed over cannot be told.
    const auto overlevert = problem({{"WAYLAND_SOCKET", "5"}, {"QT_QPA_PLATFORM", "wayland"}});
    if (overlevert) {
        EXPECT_NE(overlevert->find("Qt har ingen plattform med det navnet"), std::string::npos) << *overlevert;
    }
    std::error_code ec;
    fs::remove_all(runtime, ec);
}

TEST(DisplayCheck, PlatformNamedByTheEnvironmentOrTheArguments)
{
    const struct {
        Miljo miljo;
        std::vector<std::string> argumenter;
        std::optional<std::string> ventet; // the start of the reason
    } tilfeller[] = {
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "OFFSCREEN"}}, {}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "ingenslik"}}, {}, "QT_QPA_PLATFORM=\"ingenslik\": Qt har ingen plattform med det navnet"},
        {{{"QT_QPA_PLATFORM", "ingenslik;offscreen"}}, {}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "ingenslik:valg=1;annen"}}, {},
         "QT_QPA_PLATFORM=\"ingenslik\": Qt har ingen plattform med det navnet"},
        {{{"QT_QPA_PLATFORM", "ingenslik"}}, {"-platform", "offscreen"}, std::nullopt},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {"fil.sos", "--platform", "ingenslik"},
         "-platform \"ingenslik\": Qt har ingen plattform med det navnet"},
    };
    for (const auto& t : tilfeller) {
        const auto p = problem(t.miljo, t.argumenter);
        ASSERT_EQ(p.has_value(), t.ventet.has_value()) << t.miljo.begin()->second << ": " << tekst(p);
        if (p) {
            EXPECT_EQ(p->rfind(*t.ventet, 0), 0u) << *p;
            // The plugins there are, for the user to choose from.
            EXPECT_NE(p->find("(installert: "), std::string::npos) << *p;
            EXPECT_NE(p->find("offscreen"), std::string::npos) << *p;
        }
    }
}

} // namespace
