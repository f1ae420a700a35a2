#pragma once
// Tracked<T>: a model class that notes its name when it is destroyed, so that tests can
// tell which holder deleted what (and that shared objects survive their holders).
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::string>& trackedDeaths()
{
    static std::vector<std::string> deaths;
    return deaths;
}

template <class T>
class Tracked : public T {
public:
    template <class... Args>
    explicit Tracked(std::string name, Args&&... args)
        : T(std::forward<Args>(args)...), name_(std::move(name))
    {
    }

    ~Tracked() override { trackedDeaths().push_back(name_); }

private:
    std::string name_;
};
