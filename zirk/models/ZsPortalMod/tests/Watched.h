#pragma once
#include <utility>

// Model objects that count their deaths, to see who frees what and how often.
template <class T>
class Watched : public T {
public:
    template <class... Args>
    explicit Watched(int* deaths, Args&&... args) : T(std::forward<Args>(args)...), deaths_(deaths)
    {
    }

    ~Watched() override { ++*deaths_; }

private:
    int* deaths_;
};
