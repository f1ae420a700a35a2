#pragma once
// While a restore waits for the other programs of the program folder to end
// (the editor that started it is on its way out): which programs it waits
// for, and "Avbryt". It closes by itself when they have ended or the time is
// up.
#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "Dialog.h"

class QLabel;

class CkxVentDlg : public plat::qt::Dialog {
public:
    using Kjorende = std::vector<std::pair<std::filesystem::path, int>>;

    CkxVentDlg(std::filesystem::path programKatalog, Kjorende kjorende, std::chrono::milliseconds frist,
               QWidget* parent = nullptr);
    ~CkxVentDlg() override;

    // What still ran when the dialog closed: empty when all had ended.
    const Kjorende& Gjenstaar() const { return m_kjorende; }
    bool Avbrutt() const { return m_avbrutt; }
    QLabel* Tekst() const { return m_tekst; }

protected:
    void onTimer(uint32_t timerId) override;
    void onCancel() override;

private:
    void Vis();

    std::filesystem::path m_programKatalog;
    Kjorende m_kjorende;
    std::chrono::steady_clock::time_point m_grense;
    QLabel* m_tekst = nullptr;
    bool m_avbrutt = false;
};
