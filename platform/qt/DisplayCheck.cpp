#include "DisplayCheck.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QLibraryInfo>
#include <QtCore/QPluginLoader>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace plat::qt {

namespace {

enum class Svar { Ja, Nei, Ukjent };

// How long an X server has to take a connection and answer its set-up.
constexpr int kXSvartid = 5;

std::string svarerIkke(const std::string& navn)
{
    return "X-tjeneren på " + navn + " svarer ikke (ikke noe svar på " + std::to_string(kXSvartid) + " sekunder)";
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The installed platform plugins by their keys (lower case), in the folders
// Qt looks in.
std::map<std::string, std::string> installertePlattformer(const EnvLookup& env)
{
    std::vector<fs::path> mapper;
    if (const auto p = env("QT_QPA_PLATFORM_PLUGIN_PATH"); p && !p->empty())
        mapper.emplace_back(*p);
    if (const auto p = env("QT_PLUGIN_PATH"))
        for (size_t fra = 0; fra <= p->size();) {
            const size_t til = std::min(p->find(':', fra), p->size());
            if (til > fra)
                mapper.push_back(fs::path(p->substr(fra, til - fra)) / "platforms");
            fra = til + 1;
        }
    mapper.push_back(fs::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) / "platforms");
    std::error_code ec;
    const fs::path selv = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        mapper.push_back(selv.parent_path() / "platforms");

    std::map<std::string, std::string> nokler;
    for (const fs::path& mappe : mapper)
        for (fs::directory_iterator it(mappe, ec), slutt; !ec && it != slutt; it.increment(ec)) {
            if (it->path().extension() != ".so")
                continue;
            // The plugin's metadata is read from the file; nothing is loaded.
            const QPluginLoader laster(QString::fromStdString(it->path().string()));
            const QJsonArray keys = laster.metaData().value(QStringLiteral("MetaData")).toObject().value(
                QStringLiteral("Keys")).toArray();
            for (const auto& k : keys)
                nokler.emplace(lower(k.toString().toStdString()), it->path().string());
        }
    return nokler;
}

std::string liste(const std::map<std::string, std::string>& nokler)
{
    std::string s;
    for (const auto& [navn, fil] : nokler)
        s += (s.empty() ? "" : ", ") + navn;
    return s.empty() ? "ingen" : s;
}

// A connection to a Unix socket (abstract when the name begins with NUL).
bool koblerTil(const std::string& sti)
{
    sockaddr_un adr{};
    if (sti.empty() || sti.size() >= sizeof adr.sun_path)
        return false;
    adr.sun_family = AF_UNIX;
    std::memcpy(adr.sun_path, sti.data(), sti.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto lengde = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + sti.size() + (sti[0] ? 1 : 0));
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&adr), lengde) == 0;
    ::close(fd);
    return ok;
}

// A TCP connection to the host's port within kXSvartid seconds; Ukjent when
// the host neither takes nor refuses it in that time.
Svar koblerTilTcp(const std::string& vert, int port, bool& ukjentVert)
{
    addrinfo hint{};
    hint.ai_family = AF_UNSPEC;
    hint.ai_socktype = SOCK_STREAM;
    addrinfo* adresser = nullptr;
    const std::string tjeneste = std::to_string(port);
    if (::getaddrinfo(vert.c_str(), tjeneste.c_str(), &hint, &adresser) != 0) {
        ukjentVert = true;
        return Svar::Nei;
    }
    Svar svar = Svar::Nei;
    for (const addrinfo* a = adresser; a && svar != Svar::Ja; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            svar = Svar::Ja;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int feil = 0;
            socklen_t n = sizeof feil;
            const int klar = ::poll(&p, 1, kXSvartid * 1000);
            if (klar == 0)
                svar = Svar::Ukjent;
            else if (klar > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &feil, &n) == 0 && feil == 0)
                svar = Svar::Ja;
        }
        ::close(fd);
    }
    ::freeaddrinfo(adresser);
    return svar;
}

std::string trimmet(std::string s)
{
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == '.'))
        s.pop_back();
    const size_t fra = s.find_first_not_of(" \t\r\n");
    return fra == std::string::npos ? std::string() : s.substr(fra);
}

// What the X library gets from the server: its error code (0: connected),
// and the number of screens the server has.
struct XSvar {
    int32_t feil = 0;
    int32_t skjermer = -1;
};

// The server's answer when its set-up is taken in a child process, as Qt's
// X platform will connect (the screen number of the name, the cookie that
// XAUTHORITY or HOME leads to in the environment given), so that a server
// that takes the connection and never answers costs kXSvartid seconds; the
// text the X library writes about a refusal in *grunn. Nothing when the
// child could not be run or ended without a word.
std::optional<XSvar> xSvarIBarn(const std::string& display, const EnvLookup& env, bool& tidenGikk,
                                std::string& grunn)
{
    // The child's whole environment, made here: after fork only what needs
    // no lock is done before the X library runs.
    std::vector<std::string> miljo;
    for (const char* navn : {"XAUTHORITY", "HOME"})
        if (const auto v = env(navn))
            miljo.push_back(std::string(navn) + "=" + *v);
    std::vector<char*> miljoPekere;
    for (std::string& m : miljo)
        miljoPekere.push_back(m.data());
    miljoPekere.push_back(nullptr);
    // The name without its screen, to count the screens of a server that
    // refuses the screen asked for.
    std::string utenSkjerm = display;
    if (const size_t kolon = display.rfind(':'), punkt = display.rfind('.');
        kolon != std::string::npos && punkt != std::string::npos && punkt > kolon)
        utenSkjerm = display.substr(0, punkt);

    std::array<int, 2> svar{-1, -1}, feil{-1, -1};
    if (::pipe2(svar.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    if (::pipe2(feil.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(svar[0]);
        ::close(svar[1]);
        return std::nullopt;
    }
    const pid_t barn = ::fork();
    if (barn == 0) {
        // A server that closes on the client ends the try, not the child.
        ::signal(SIGPIPE, SIG_IGN);
        ::dup2(feil[1], STDERR_FILENO);
        environ = miljoPekere.data();
        XSvar x;
        // Screen 0 first and held: a server whose last client leaves starts
        // anew and takes no connection meanwhile.
        xcb_connection_t* hel = utenSkjerm != display ? xcb_connect(utenSkjerm.c_str(), nullptr) : nullptr;
        int skjerm = 0;
        xcb_connection_t* c = xcb_connect(display.c_str(), &skjerm);
        x.feil = xcb_connection_has_error(c);
        if (x.feil == XCB_CONN_CLOSED_INVALID_SCREEN && hel && !xcb_connection_has_error(hel))
            x.skjermer = xcb_setup_roots_length(xcb_get_setup(hel));
        [[maybe_unused]] const auto n = ::write(svar[1], &x, sizeof x);
        ::_exit(0);
    }
    ::close(svar[1]);
    ::close(feil[1]);
    std::optional<XSvar> resultat;
    if (barn > 0) {
        const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(kXSvartid);
        pollfd p{svar[0], POLLIN, 0};
        for (;;) {
            const auto igjen =
                std::chrono::duration_cast<std::chrono::milliseconds>(frist - std::chrono::steady_clock::now());
            const int klar = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, igjen.count())));
            if (klar < 0 && errno == EINTR)
                continue;
            tidenGikk = klar == 0;
            break;
        }
        XSvar x;
        if (!tidenGikk && ::read(svar[0], &x, sizeof x) == static_cast<ssize_t>(sizeof x))
            resultat = x;
        ::kill(barn, SIGKILL);
        while (::waitpid(barn, nullptr, 0) < 0 && errno == EINTR) {
        }
        std::array<char, 512> buf{};
        for (ssize_t n; (n = ::read(feil[0], buf.data(), buf.size())) > 0 && grunn.size() < 2000;)
            grunn.append(buf.data(), static_cast<size_t>(n));
    }
    ::close(svar[0]);
    ::close(feil[0]);
    return resultat;
}

// Why the X server at DISPLAY cannot be used though it takes connections: a
// screen it does not have, a refusal (a cookie it does not know), no answer.
std::optional<std::string> xTilkobling(const std::string& display, const EnvLookup& env)
{
    const std::string navn = "DISPLAY=\"" + display + "\"";
    bool tidenGikk = false;
    std::string grunn;
    const std::optional<XSvar> x = xSvarIBarn(display, env, tidenGikk, grunn);
    if (tidenGikk)
        return svarerIkke(navn);
    if (!x || x->feil == 0)
        return std::nullopt;
    grunn = trimmet(grunn);
    switch (x->feil) {
    case XCB_CONN_CLOSED_INVALID_SCREEN: {
        const size_t punkt = display.rfind('.');
        const std::string skjerm = display.substr(punkt + 1);
        std::string har = "X-tjeneren der har ikke den skjermen";
        if (x->skjermer == 1)
            har = "X-tjeneren der har bare skjerm 0";
        else if (x->skjermer > 1)
            har = "X-tjeneren der har bare skjermene 0-" + std::to_string(x->skjermer - 1);
        return navn + " viser til skjerm " + skjerm + ", men " + har;
    }
    case XCB_CONN_ERROR: {
        if (grunn.empty())
            return "X-tjeneren på " + navn + " avviser tilkoblingen";
        // The server's words; a refused or missing cookie with the way in.
        const std::string ord = lower(grunn);
        const bool tilgang = ord.find("author") != std::string::npos || ord.find("cookie") != std::string::npos ||
                             ord.find("protocol specified") != std::string::npos;
        return "X-tjeneren på " + navn + " avviser tilkoblingen: \"" + grunn + "\"" +
               (tilgang ? " (tilgang gis med en nøkkel i filen XAUTHORITY viser til, se xauth)" : "");
    }
    case XCB_CONN_CLOSED_PARSE_ERR:
        return navn + " er ikke et skjermnavn X kan bruke";
    default:
        return "tilkoblingen til X-tjeneren på " + navn + " feilet (xcb-feil " + std::to_string(x->feil) + ")";
    }
}

// An X server at DISPLAY, as the X library finds it: "[protocol/][host]:n[.s]";
// a local display by its socket (abstract or in /tmp/.X11-unix), else TCP.
std::optional<std::string> xProblem(const EnvLookup& env)
{
    const std::optional<std::string> display = env("DISPLAY");
    if (!display || display->empty())
        return "DISPLAY er ikke satt";
    const std::string navn = "DISPLAY=\"" + *display + "\"";
    const size_t kolon = display->rfind(':');
    std::string vert = kolon == std::string::npos ? std::string() : display->substr(0, kolon);
    // A socket path (launchd), or what only the X library knows how to read.
    if (!vert.empty() && vert.front() == '/')
        return std::nullopt;
    std::string protokoll;
    if (const size_t skr = vert.find('/'); skr != std::string::npos) {
        protokoll = vert.substr(0, skr);
        vert = vert.substr(skr + 1);
    }
    const std::string tall = kolon == std::string::npos ? std::string() : display->substr(kolon + 1);
    const size_t punkt = tall.find('.');
    const std::string nr = tall.substr(0, punkt);
    if (nr.empty() || nr.size() > 5 || !std::all_of(nr.begin(), nr.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return navn + " er ikke et skjermnavn X kan bruke";
    const int n = std::atoi(nr.c_str());
    const bool lokal = vert.empty() || vert == "unix" || protokoll == "unix";
    if (lokal) {
        const std::string sti = "/tmp/.X11-unix/X" + nr;
        if (koblerTil(std::string(1, '\0') + sti) || koblerTil(sti))
            return std::nullopt;
        if (protokoll == "unix" || vert == "unix")
            return "ingen X-tjener svarer på " + navn;
        // The X library tries the local TCP port last.
        vert = "localhost";
    }
    bool ukjentVert = false;
    switch (koblerTilTcp(vert, 6000 + n, ukjentVert)) {
    case Svar::Ja:
        return std::nullopt;
    case Svar::Ukjent:
        return svarerIkke(navn);
    case Svar::Nei:
        break;
    }
    if (ukjentVert && !lokal)
        return "verten \"" + vert + "\" i " + navn + " finnes ikke";
    return "ingen X-tjener svarer på " + navn;
}

std::optional<std::string> waylandProblem(const EnvLookup& env)
{
    // A connection handed over by the parent: only the library can tell.
    if (const auto s = env("WAYLAND_SOCKET"); s && !s->empty())
        return std::nullopt;
    const std::optional<std::string> satt = env("WAYLAND_DISPLAY");
    const std::string display = satt && !satt->empty() ? *satt : "wayland-0";
    const std::string navn = "WAYLAND_DISPLAY=\"" + display + "\"";
    std::string sti = display;
    if (display.front() != '/') {
        const std::optional<std::string> runtime = env("XDG_RUNTIME_DIR");
        if (!runtime || runtime->empty())
            return "XDG_RUNTIME_DIR er ikke satt, så " + navn + " kan ikke finnes";
        sti = (fs::path(*runtime) / display).string();
    }
    if (koblerTil(sti))
        return std::nullopt;
    return "ingen Wayland-tjener svarer på " + navn + " (" + sti + ")";
}

struct Kandidat {
    std::string navn;   // the plugin's key, lower case
    std::string kilde;  // where it was named; empty for Qt's own choice
};

std::vector<Kandidat> kandidater(const std::vector<std::string>& argumenter, const EnvLookup& env)
{
    std::vector<Kandidat> k;
    std::string liste;
    std::string kilde;
    for (size_t i = 0; i + 1 < argumenter.size(); ++i)
        if (argumenter[i] == "-platform" || argumenter[i] == "--platform") {
            liste = argumenter[i + 1];
            kilde = "-platform";
        }
    if (kilde.empty())
        if (const auto p = env("QT_QPA_PLATFORM"); p && !p->empty()) {
            liste = *p;
            kilde = "QT_QPA_PLATFORM";
        }
    if (kilde.empty()) {
        const auto w = env("WAYLAND_DISPLAY");
        const auto type = env("XDG_SESSION_TYPE");
        if ((w && !w->empty()) || (type && lower(*type) == "wayland"))
            k.push_back({"wayland", ""});
        k.push_back({"xcb", ""});
        return k;
    }
    for (size_t fra = 0; fra <= liste.size();) {
        const size_t til = std::min(liste.find(';', fra), liste.size());
        std::string navn = liste.substr(fra, til - fra);
        navn = navn.substr(0, navn.find(':'));
        if (!navn.empty())
            k.push_back({lower(navn), kilde});
        fra = til + 1;
    }
    return k;
}

} // namespace

std::optional<std::string> displayProblem(const std::vector<std::string>& arguments, const EnvLookup& env)
{
    const std::vector<Kandidat> k = kandidater(arguments, env);
    if (k.empty())
        return std::nullopt;
    const auto nokler = installertePlattformer(env);
    // Nothing Qt would try is set: the plain reason.
    const auto d = env("DISPLAY");
    if (k.back().kilde.empty() && k.size() == 1 && (!d || d->empty()))
        return "verken DISPLAY eller WAYLAND_DISPLAY er satt";
    std::vector<std::string> grunner;
    std::set<std::string> sett;
    for (const Kandidat& c : k) {
        if (!sett.insert(c.navn).second)
            continue;
        const bool wayland = c.navn.rfind("wayland", 0) == 0;
        const bool installert = nokler.count(c.navn) != 0;
        std::optional<std::string> grunn;
        if (c.navn == "xcb") {
            grunn = xProblem(env);
            // A server is there: whether it lets the program in.
            if (!grunn && installert)
                grunn = xTilkobling(*env("DISPLAY"), env);
        } else if (wayland) {
            grunn = waylandProblem(env);
        }
        if (installert && !grunn)
            return std::nullopt;
        if (!installert && !c.kilde.empty())
            grunn = c.kilde + (c.kilde == "-platform" ? " \"" : "=\"") + c.navn +
                    "\": Qt har ingen plattform med det navnet (installert: " + liste(nokler) + ")";
        else if (!installert && !grunn)
            grunn = "Qt-plattformen \"" + c.navn + "\" er ikke installert";
        grunner.push_back(*grunn);
    }
    std::string s;
    for (const std::string& g : grunner)
        s += (s.empty() ? "" : "; ") + g;
    return s;
}

std::optional<std::string> displayProblem(int argc, const char* const* argv)
{
    const std::vector<std::string> argumenter(argv + std::min(argc, 1), argv + argc);
    return displayProblem(argumenter, [](std::string_view navn) -> std::optional<std::string> {
        const char* v = std::getenv(std::string(navn).c_str());
        return v ? std::optional<std::string>(v) : std::nullopt;
    });
}

bool reportNoDisplay(std::string_view program, int argc, const char* const* argv)
{
    const std::optional<std::string> grunn = displayProblem(argc, argv);
    if (!grunn)
        return false;
    std::fprintf(stderr, "%.*s: finner ingen skjerm å vise vinduet på: %s.\n", int(program.size()), program.data(),
                 grunn->c_str());
    return true;
}

} // namespace plat::qt
