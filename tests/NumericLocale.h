#pragma once
// Switches the process's LC_NUMERIC for the life of the object, for tests
// that write under one locale and read under another.
#include <clocale>
#include <string>

namespace zs_test {

class NumericLocale {
public:
    // The locale of the Norwegian user; scripts/install-deps.sh makes it.
    static constexpr const char* kNorsk = "nb_NO.UTF-8";

    explicit NumericLocale(const char* name)
    {
        const char* before = std::setlocale(LC_NUMERIC, nullptr);
        previous_ = before ? before : "C";
        ok_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;

    // False when the locale is not on the machine.
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

} // namespace zs_test
