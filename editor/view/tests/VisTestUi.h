#pragma once
// A window interface for the view's tests: posts and sends succeed, notices
// are kept, nothing opens.
#include <string>
#include <vector>

#include "KovlaUi.h"

class VisTestUi : public cKovlaUi {
public:
    VisTestUi() : forrige_(SettKovlaUi(this)) {}
    ~VisTestUi() override { SettKovlaUi(forrige_); }
    VisTestUi(const VisTestUi&) = delete;
    VisTestUi& operator=(const VisTestUi&) = delete;

    bool PostMelding(VinduId, uint32_t, uintptr_t, intptr_t) override { return true; }
    std::optional<intptr_t> SendMelding(VinduId, uint32_t, uintptr_t, intptr_t, uint32_t) override { return 0; }
    void VisNotis(VinduId, std::u16string_view t) override { notiser.emplace_back(t); }
    void Pip(PipType) override {}
    bool AapneDokument(std::u16string_view) override { return false; }

    std::vector<std::u16string> notiser;

private:
    cKovlaUi* forrige_;
};
