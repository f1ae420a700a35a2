// Why no window can be shown, told from an environment given here: X
// servers stood in for by sockets of the test that answer the X set-up (with
// a number of screens, a refusal, a cookie they ask for, or not at all),
// Wayland servers by sockets that take connections, and the platform
// plugins installed with Qt.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DisplayCheck.h"
#include "Folders.h"
#include "Process.h"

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

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// What a stand-in X server answers to a connection's set-up.
enum class XSvar {
    Skjermer, // success, with its number of screens
    Avviser,  // refused, with a reason
    Stille,   // the connection is taken and never answered
};

// A stand-in X server on the listening socket, on a thread of its own until
// it is destroyed. With a cookie it lets in only a client that sends it.
class XTjener {
public:
    XTjener(const Lytter& lytter, XSvar svar, int skjermer = 1, std::string nokkel = {})
        : fd_(lytter.fd()), svar_(svar), skjermer_(skjermer), nokkel_(std::move(nokkel)), trad_([this] { kjor(); })
    {
    }
    XTjener(const XTjener&) = delete;
    XTjener& operator=(const XTjener&) = delete;
    ~XTjener()
    {
        stopp_ = true;
        trad_.join();
        for (int k : apne_)
            ::close(k);
    }
    static constexpr const char* kGrunn = "Authorization required, but no authorization protocol specified";

private:
    static bool lesAlt(int k, void* buf, size_t n)
    {
        auto* p = static_cast<char*>(buf);
        while (n > 0) {
            pollfd pf{k, POLLIN, 0};
            if (::poll(&pf, 1, 5000) <= 0)
                return false;
            const ssize_t r = ::read(k, p, n);
            if (r <= 0)
                return false;
            p += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    static void leggTil(std::vector<uint8_t>& b, uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    static uint16_t tall16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

    // The set-up request of a little-endian client, and the answer.
    void svar(int k)
    {
        uint8_t hode[12];
        if (!lesAlt(k, hode, sizeof hode) || hode[0] != 'l')
            return;
        const size_t nNavn = tall16(hode + 6), nData = tall16(hode + 8);
        std::vector<uint8_t> navn((nNavn + 3) / 4 * 4), data((nData + 3) / 4 * 4);
        if (!lesAlt(k, navn.data(), navn.size()) || !lesAlt(k, data.data(), data.size()))
            return;
        const bool nokkelOk = nokkel_.empty() ||
                              (std::string(navn.begin(), navn.begin() + static_cast<std::ptrdiff_t>(nNavn)) ==
                                   "MIT-MAGIC-COOKIE-1" &&
                               std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(nData)) == nokkel_);
        std::vector<uint8_t> b;
        if (svar_ == XSvar::Avviser || !nokkelOk) {
            const std::string grunn = kGrunn;
            const size_t lengde = (grunn.size() + 3) / 4;
            leggTil(b, 0, 1);
            leggTil(b, grunn.size(), 1);
            leggTil(b, 11, 2);
            leggTil(b, 0, 2);
            leggTil(b, lengde, 2);
            b.insert(b.end(), grunn.begin(), grunn.end());
            b.resize(8 + lengde * 4);
        } else {
            // No vendor, no pixmap formats; each screen without depths.
            leggTil(b, 1, 1);
            leggTil(b, 0, 1);
            leggTil(b, 11, 2);
            leggTil(b, 0, 2);
            leggTil(b, (32 + 40 * static_cast<size_t>(skjermer_)) / 4, 2);
            leggTil(b, 1, 4);          // release
            leggTil(b, 0x00200000, 4); // resource id base
            leggTil(b, 0x001FFFFF, 4); // resource id mask
            leggTil(b, 0, 4);          // motion buffer
            leggTil(b, 0, 2);          // vendor length
            leggTil(b, 0xFFFF, 2);     // maximum request length
            leggTil(b, static_cast<uint64_t>(skjermer_), 1);
            leggTil(b, 0, 1);          // formats
            leggTil(b, 0, 4);          // byte and bit orders, scanline
            leggTil(b, 8, 1);          // keycodes
            leggTil(b, 255, 1);
            leggTil(b, 0, 4);
            for (int i = 0; i < skjermer_; ++i) {
                leggTil(b, 0x100 + static_cast<uint64_t>(i), 4); // root
                leggTil(b, 0x20, 4);                             // colormap
                leggTil(b, 0xFFFFFF, 4);                         // white
                leggTil(b, 0, 4);                                // black
                leggTil(b, 0, 4);                                // input masks
                leggTil(b, 640, 2);
                leggTil(b, 480, 2);
                leggTil(b, 169, 2);
                leggTil(b, 127, 2);
                leggTil(b, 1, 2);
                leggTil(b, 1, 2);
                leggTil(b, 0x21, 4); // visual
                leggTil(b, 0, 1);    // backing stores
                leggTil(b, 0, 1);    // save unders
                leggTil(b, 24, 1);   // depth
                leggTil(b, 0, 1);    // no depths listed
            }
        }
        [[maybe_unused]] const auto n = ::write(k, b.data(), b.size());
    }
    void kjor()
    {
        while (!stopp_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int k = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (k < 0)
                continue;
            if (svar_ == XSvar::Stille) {
                apne_.push_back(k);
                continue;
            }
            svar(k);
            ::close(k);
        }
    }

    int fd_;
    XSvar svar_;
    int skjermer_;
    std::string nokkel_;
    std::vector<int> apne_;
    std::atomic<bool> stopp_{false};
    std::thread trad_;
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
    const XTjener x(server, XSvar::Skjermer);
    const std::string uten = std::to_string(skjermnummer(ingen, false));
    Lytter tcp;
    int port = 6000 + std::stoi(uten) + 1000;
    while (!tcp.tcp(port))
        ++port;
    const XTjener xTcp(tcp, XSvar::Skjermer);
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

// A server that takes the connection but cannot be used: the screen asked
// for is not among its screens, it refuses the client (its reason told),
// it asks for a cookie (given through XAUTHORITY, or in the file under HOME
// where that is unset), or it never answers. The X library's own text for a
// refusal is not written to the terminal besides.
TEST(DisplayCheck, XServerThatTakesTheConnectionButCannotBeUsed)
{
    Lytter toL, avvisL, nokkelL, stilleL;
    const std::string to = std::to_string(skjermnummer(toL, true));
    const XTjener toSkjermer(toL, XSvar::Skjermer, 2);
    const std::string avvis = std::to_string(skjermnummer(avvisL, true));
    const XTjener avviser(avvisL, XSvar::Avviser);
    const std::string nokkel = std::to_string(skjermnummer(nokkelL, true));
    const std::string cookie = "0123456789abcdef";
    const XTjener medNokkel(nokkelL, XSvar::Skjermer, 1, cookie);
    const std::string stille = std::to_string(skjermnummer(stilleL, true));
    const XTjener stum(stilleL, XSvar::Stille);

    // The cookie in a file of the form the X library reads, written by xauth.
    const fs::path mappe = plat::makeTempFolder("visning-x-");
    std::string hex;
    for (unsigned char c : cookie)
        hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    const fs::path xauth = "/usr/bin/xauth";
    bool harXauth = fs::exists(xauth);
    if (harXauth) {
        for (const fs::path& fil : {mappe / "nokkel", mappe / ".Xauthority"}) {
            plat::SpawnOptions valg;
            valg.stderrFile = mappe / "xauth.txt";
            auto p = plat::Process::spawn({xauth.string(), "-q", "-f", fil.string(), "add", ":" + nokkel, ".", hex},
                                          valg);
            harXauth = harXauth && p && p->wait(30000) == 0;
        }
    }

    const std::string auth = "X-tjeneren på DISPLAY=\":" + avvis + "\" avviser tilkoblingen: \"" +
                             XTjener::kGrunn + "\" (tilgang gis med en nøkkel i filen XAUTHORITY viser til, se xauth)";
    const std::string utenNokkel = "X-tjeneren på DISPLAY=\":" + nokkel + "\" avviser tilkoblingen: \"" +
                                   XTjener::kGrunn +
                                   "\" (tilgang gis med en nøkkel i filen XAUTHORITY viser til, se xauth)";
    const struct {
        Miljo miljo;
        std::optional<std::string> ventet;
        bool trengerXauth = false;
    } tilfeller[] = {
        {{{"DISPLAY", ":" + to + ".1"}}, std::nullopt},
        {{{"DISPLAY", ":" + to + ".2"}},
         "DISPLAY=\":" + to + ".2\" viser til skjerm 2, men X-tjeneren der har bare skjermene 0-1"},
        {{{"DISPLAY", ":" + avvis}}, auth},
        {{{"DISPLAY", ":" + nokkel}}, utenNokkel},
        {{{"DISPLAY", ":" + nokkel}, {"XAUTHORITY", (mappe / "annen").string()}}, utenNokkel},
        {{{"DISPLAY", ":" + nokkel}, {"XAUTHORITY", (mappe / "nokkel").string()}}, std::nullopt, true},
        {{{"DISPLAY", ":" + nokkel}, {"HOME", mappe.string()}}, std::nullopt, true},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.miljo.begin()->second + (t.miljo.size() > 1 ? " " + std::prev(t.miljo.end())->second : ""));
        if (t.trengerXauth && !harXauth)
            continue;
        testing::internal::CaptureStderr();
        const auto p = problem(t.miljo);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(p, t.ventet);
    }

    // No answer: told after the few seconds the server gets.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(problem({{"DISPLAY", ":" + stille}}),
              "X-tjeneren på DISPLAY=\":" + stille + "\" svarer ikke (ikke noe svar på 5 sekunder)");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    std::error_code ec;
    fs::remove_all(mappe, ec);
    if (!harXauth)
        GTEST_SKIP() << "xauth is missing: the cookie was not tried";
}

TEST(DisplayCheck, WaylandServerAtTheDisplayThenX)
{
    Lytter x;
    const std::string med = std::to_string(skjermnummer(x, true));
    const XTjener xTjener(x, XSvar::Skjermer);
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
