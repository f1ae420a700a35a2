#pragma once
// A stage that walks the groups of the file base, in its three parts: what
// comes before the walk, one group, and what comes after (its sections).
// Walked alone, or with the other stages of the file base in one walk that
// reads each group once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pruvik {

class Stadiegang {
public:
    virtual ~Stadiegang();
    // The heading and what the stage does before its walk; negative ends it.
    virtual int16_t start() = 0;
    // Whether the walk goes on (its controls are still chosen).
    virtual bool aktiv() const = 0;
    // One group, r as the group reader gave; negative ends the walk.
    virtual int16_t gruppe(int16_t r) = 0;
    // After the walk: what follows it and the sections.
    virtual int16_t slutt() = 0;
};

// The stage by itself: its walk sends the progress, and a stop ends it with -1.
int16_t gaaGjennom(Stadiegang& stadium);

// The stages in their order, from the file base's first group, with one
// walk that feeds each stage still walking. Each stage's report text,
// registrations and messages come out at its turn, so that the result is
// the one of the stages walked one after the other.
struct Basestadium {
    int status = 0;                  // sent before it
    std::function<int16_t()> forst;  // done after the status; not 0 ends the run of stages
    std::unique_ptr<Stadiegang> gang;
};
int16_t gaaSammen(std::vector<Basestadium>& stadier);

std::unique_ptr<Stadiegang> knutepunktgang();
std::unique_ptr<Stadiegang> flategang();
std::unique_ptr<Stadiegang> objektgang();
std::unique_ptr<Stadiegang> statistikkgang();

} // namespace pruvik
