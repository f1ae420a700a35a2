/*
 * Parses ZOZO text into groups, judges whether a text left by an interrupted write is made of old
 * or new groups, and runs the writer in a forked child. lesTekst stops at its first fault and
 * stores it in feil, which gammelEllerNy hands on before comparing anything. A test can thus parse
 * the versions before and after, run the write through iBarn, then parse and compare what remains.
 */
#include "AvbruttSkriving.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace tirbotest {

Tekst lesTekst(const std::string& bytes)
{
    Tekst t;
    std::string s = bytes;
    if (s.rfind("\xEF\xBB\xBF", 0) == 0)
        s.erase(0, 3);
    std::vector<std::string>* gruppe = nullptr;
    bool slutt = false;
    size_t i = 0;
    while (i < s.size()) {
        size_t e = s.find('\n', i);
        // A last line without a newline is a fault, even if it reads .SLUTT.
        if (e == std::string::npos) {
            t.feil = "the last line has no end";
            return t;
        }
        std::string l = s.substr(i, e - i);
        i = e + 1;
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        while (!l.empty() && l.back() == ' ')
            l.pop_back();
        if (l.find_first_not_of("! ") == std::string::npos)
            continue;
        if (slutt) {
            t.feil = "text after .SLUTT: " + l;
            return t;
        }
        if (l == ".SLUTT") {
            slutt = true;
            continue;
        }
        if (l.size() > 1 && l[0] == '.' && l[1] != '.') {
            std::string nokkel = "HODE";
            // The key is what follows the first space, colon included: ".KURVE 17:" gives "17:".
            if (l != ".HODE") {
                const size_t b = l.find(' ');
                nokkel = b == std::string::npos ? l : l.substr(b + 1);
            }
            if (t.grupper.count(nokkel)) {
                t.feil = "group twice: " + l;
                return t;
            }
            gruppe = &t.grupper[nokkel];
        } else if (!gruppe) {
            t.feil = "text before the head: " + l;
            return t;
        }
        // The name line is stored too, so a group that keeps its number but changes its type
        // counts as different.
        gruppe->push_back(l);
    }
    if (!slutt)
        t.feil = ".SLUTT missing";
    return t;
}

std::string gammelEllerNy(const Tekst& t, const Tekst& gammel, const Tekst& ny)
{
    if (!t.feil.empty())
        return t.feil;
    for (const auto& [k, linjer] : t.grupper) {
        const auto g = gammel.grupper.find(k);
        const auto n = ny.grupper.find(k);
        if (!(g != gammel.grupper.end() && g->second == linjer) && !(n != ny.grupper.end() && n->second == linjer))
            return "group " + k + " is neither old nor new (" + std::to_string(linjer.size()) + " lines)";
    }
    // Only a group present in both versions can be lost; one found in gammel alone may have been
    // deleted.
    for (const auto& [k, linjer] : gammel.grupper)
        if (!t.grupper.count(k) && ny.grupper.count(k))
            return "group " + k + " is lost";
    return {};
}

int iBarn(const std::function<int()>& arbeid, std::optional<int64_t> drep)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int r = 3;
        try {
            r = arbeid();
        } catch (...) {
            r = 4;
        }
        ::_exit(r);
    }
    if (drep) {
        // A kill before the child ends; one that ends first is not killed.
        const auto frist = std::chrono::steady_clock::now() + std::chrono::microseconds(*drep);
        int st = 0;
        // A child that ends before the deadline is reaped here, so SIGKILL never goes to a process
        // id already given back.
        while (std::chrono::steady_clock::now() < frist)
            if (::waitpid(pid, &st, WNOHANG) == pid)
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        ::kill(pid, SIGKILL);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

} // namespace tirbotest
