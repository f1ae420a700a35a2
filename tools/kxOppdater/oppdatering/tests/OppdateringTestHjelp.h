#pragma once
// What the update module's tests share: temporary folders, files, the real
// 7-Zip program run as a user would run it, check sums from sha256sum, the
// progress lines of a run and the message boxes it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Felles.h"
#include "Folders.h"
#include "Notify.h"
#include "OppdateringBase.h"
#include "Process.h"
#include "RegStore.h"

namespace oppdateringtest {

namespace fs = std::filesystem;

inline constexpr const char* kPassord = "4+Bolle+Og+Vindkast!+8260473195";

class TempMappe {
public:
    TempMappe() : sti_(plat::makeTempFolder("kxOppdaterTest-")) {}
    ~TempMappe() {
        std::error_code ec;
        fs::remove_all(sti_, ec);
    }
    const fs::path& sti() const { return sti_; }
    fs::path operator/(const fs::path& p) const { return sti_ / p; }

private:
    fs::path sti_;
};

inline void skrivFil(const fs::path& p, const std::string& innhold) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << innhold;
}

inline std::string lesFil(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs a program (argv, no shell) in a folder; its exit code, its output in *ut.
inline int kjor(const std::vector<std::string>& argv, const fs::path& mappe = {}, std::string* ut = nullptr,
                const std::string& inn = {}) {
    static TempMappe logg;
    static std::mutex laas;
    std::lock_guard<std::mutex> l(laas);
    plat::SpawnOptions opt;
    opt.workingDir = mappe;
    opt.stdoutFile = logg / "ut";
    opt.stderrFile = opt.stdoutFile;
    skrivFil(logg / "inn", inn);
    opt.stdinFile = logg / "inn";
    std::string feil;
    auto p = plat::Process::spawn(argv, opt, &feil);
    if (!p) {
        ADD_FAILURE() << feil;
        return -1;
    }
    const int kode = p->wait().value_or(-1);
    if (ut)
        *ut = lesFil(logg / "ut");
    return kode;
}

// A zip archive of the folder's content, made by 7-Zip itself.
inline void lagZip(const fs::path& kilde, const fs::path& arkiv, bool medPassord) {
    std::vector<std::string> argv{"/usr/bin/7za", "a", "-bd", "-y", "-r", "-tzip"};
    if (medPassord)
        argv.push_back(std::string("-p") + kPassord);
    argv.push_back("--");
    argv.push_back(arkiv.string());
    argv.push_back("*");
    std::string ut;
    ASSERT_EQ(kjor(argv, kilde, &ut), 0) << ut;
}

// A zip archive made by Python's zipfile, so that it can hold what 7-Zip
// would never write: members given as (name, content, symlink).
struct ZipMedlem {
    std::string navn;
    std::string innhold;
    bool lenke = false;
};
inline void lagPythonZip(const fs::path& arkiv, const std::vector<ZipMedlem>& medlemmer) {
    std::string skript =
        "import sys, zipfile, stat\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "a = sys.argv[2:]\n"
        "for i in range(0, len(a), 3):\n"
        "    info = zipfile.ZipInfo(a[i])\n"
        "    if a[i + 2] == '1':\n"
        "        info.create_system = 3\n"
        "        info.external_attr = (stat.S_IFLNK | 0o777) << 16\n"
        "    else:\n"
        "        info.create_system = 3\n"
        "        info.external_attr = (stat.S_IFREG | 0o644) << 16\n"
        "    z.writestr(info, a[i + 1])\n"
        "z.close()\n";
    std::vector<std::string> argv{"/usr/bin/python3", "-c", skript, arkiv.string()};
    for (const ZipMedlem& m : medlemmer) {
        argv.push_back(m.navn);
        argv.push_back(m.innhold);
        argv.push_back(m.lenke ? "1" : "0");
    }
    std::string ut;
    ASSERT_EQ(kjor(argv, {}, &ut), 0) << ut;
}

// The members of an archive as 7-Zip lists them (paths, sorted).
inline std::vector<std::string> medlemmer(const fs::path& arkiv) {
    std::string ut;
    EXPECT_EQ(kjor({"/usr/bin/7za", "l", "-slt", "--", arkiv.string()}, {}, &ut), 0) << ut;
    std::vector<std::string> v;
    std::istringstream s(ut);
    bool iListe = false;
    for (std::string linje; std::getline(s, linje);) {
        iListe = iListe || linje == "----------";
        if (iListe && linje.rfind("Path = ", 0) == 0)
            v.push_back(linje.substr(7));
    }
    std::sort(v.begin(), v.end());
    return v;
}

inline bool kryptert(const fs::path& arkiv) {
    std::string ut;
    kjor({"/usr/bin/7za", "l", "-slt", "--", arkiv.string()}, {}, &ut);
    return ut.find("Encrypted = +") != std::string::npos;
}

// SHA-256 of a file as sha256sum gives it.
inline std::string sha256(const fs::path& fil) {
    std::string ut;
    EXPECT_EQ(kjor({"/usr/bin/sha256sum", "--", fil.string()}, {}, &ut), 0) << ut;
    return ut.substr(0, 64);
}

// Every file and folder below a folder with its content ("/" after a folder).
inline std::vector<std::string> innhold(const fs::path& rot) {
    std::vector<std::string> v;
    for (const auto& e : fs::recursive_directory_iterator(rot)) {
        std::string rel = e.path().lexically_relative(rot).string();
        if (e.is_directory())
            v.push_back(rel + "/");
        else
            v.push_back(rel + "=" + lesFil(e.path()));
    }
    std::sort(v.begin(), v.end());
    return v;
}

// What is left of runs in the updater's folder: the record, private folders.
inline std::vector<std::string> rester(const fs::path& prog) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(prog / "Oppdatering")) {
        const std::string navn = e.path().filename().string();
        if (navn.rfind(".kxOppdater", 0) == 0 || navn == "kxOppdater.journal")
            v.push_back(navn);
    }
    return v;
}

// The dialog's side of a run, kept.
class Opptak : public Fremdrift {
public:
    void LeggTilLinje(std::u16string_view linje) override {
        std::lock_guard<std::mutex> l(laas_);
        linjer.push_back(oppdatering::tilUtf8(linje));
    }
    int AntallLinjer() override {
        std::lock_guard<std::mutex> l(laas_);
        return static_cast<int>(linjer.size());
    }
    void FjernLinje(int indeks) override {
        std::lock_guard<std::mutex> l(laas_);
        fjernet.push_back(indeks);
        if (indeks >= 0 && indeks < static_cast<int>(linjer.size()))
            linjer.erase(linjer.begin() + indeks);
    }
    void Ferdig(int resultat) override { ferdig.push_back(resultat); }
    bool har(const std::string& linje) const {
        return std::find(linjer.begin(), linjer.end(), linje) != linjer.end();
    }

    std::vector<std::string> linjer;
    std::vector<int> fjernet;
    std::vector<int> ferdig;

private:
    std::mutex laas_;
};

// Message boxes shown while it lives, and a private registry.
class Bokser {
public:
    Bokser() {
        setenv("ZS_REGISTRY_DIR", reg_.sti().c_str(), 1);
        plat::RegStore::instance().reload();
        forrige_ = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            std::lock_guard<std::mutex> l(laas_);
            tekster.push_back(oppdatering::tilUtf8(r.title) + ": " + oppdatering::tilUtf8(r.text));
            arter.push_back(r.kind);
            return plat::NotifyAnswer::Ok;
        });
    }
    ~Bokser() { plat::setNotifyHook(forrige_); }
    std::vector<std::string> tekster;
    // The icon of each box, in the same order.
    std::vector<plat::NotifyKind> arter;

private:
    TempMappe reg_;
    plat::NotifyHook forrige_;
    std::mutex laas_;
};

// The built updater and its own copies of the suite's libraries, copied
// into a folder (all but those named in utenom).
inline void kopierOppdaterer(const fs::path& mappe, const std::vector<std::string>& utenom = {}) {
    fs::create_directories(mappe);
    for (const std::string f : {"kxOppdater", "libplatform_base.so", "libplatform_qt.so"})
        if (std::find(utenom.begin(), utenom.end(), f) == utenom.end())
            fs::copy_file(fs::path(ZS_BINDIR) / "Oppdatering" / f, mappe / f);
}

// A program folder as an installation leaves it: the program file and the
// updater's folder (the archiver is the system's).
inline void lagProgramKatalog(const fs::path& prog) {
    skrivFil(prog / "ZozoSkimra", "program 1");
    fs::create_directories(prog / "Oppdatering");
}

} // namespace oppdateringtest
