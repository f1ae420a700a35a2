#pragma once
// Helpers of the tests of interrupted writes: an independent reading of
// ZOZO text (groups by their name lines, the blank "!" lines left out, keyed
// by serial number, "HODE" for the head; nothing of the base is used), and
// a writer run in a child process that may be killed.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tirbotest {

struct Tekst {
    std::map<std::string, std::vector<std::string>> grupper;
    std::string feil;  // empty when the text is whole
};

Tekst lesTekst(const std::string& bytes);

// Every group of the text is its version in gammel or in ny (a group that
// only one of them has may be missing), and none is lost: empty, or what is
// wrong.
std::string gammelEllerNy(const Tekst& t, const Tekst& gammel, const Tekst& ny);

// Runs arbeid in a child process; its exit status (128 + signal when killed,
// 4 when it threw). With drep, the parent kills it after that many
// microseconds.
int iBarn(const std::function<int()>& arbeid, std::optional<int64_t> drep = {});

} // namespace tirbotest
