/*
 * Collects the findings of a run and writes them out as a message file. qc_registrer hands a
 * finding to the Utsatt object when there is one; otherwise it writes a fixed-size record to a
 * temporary file, counts it by check and adds it to the list of errors or of warnings. The record
 * file is rewound and read back for counts and reports, while the lists feed the message file,
 * whose lines a second thread can make ahead. All of this shares one Register and one LinjerForut.
 * qc_aapneMeldingsfil empties the lists and the file list, so it must come before qc_leggTilFil
 * and the registering, and qc_skrivMeldingsfil comes last.
 */
#include "PV_Register.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <filesystem>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "Folders.h"
#include "PV_Gruppe.h"
#include "PV_Kjoring.h"
#include "PV_Meldingstabell.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"
#include "PV_Utsatt.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace pruvik {

namespace {

// At most 59 characters are copied into tekst, so its last place stays zero and tekst.data() can
// be read as a terminated string.
struct Melding {
    int32_t serienr = 0;
    int32_t punkt = 0;
    int32_t kontroll = 0;
    int32_t filIndeks = -1;   // entry of the run file list
    // The first sort key of the message file. It may differ from filIndeks, which picks the name
    // to print, since qc_registrerUtenPost takes it from its caller.
    int16_t filnr = -1;
    int16_t kode = 0;
    std::array<char16_t, 60> tekst{};
};

// Holds plain file pointers, which nothing closes by itself: nullstillRegister must close both
// before it replaces the object.
struct Register {
    std::FILE* postfil = nullptr;
    std::filesystem::path postNavn;
    std::array<int32_t, ANT_KONTROLLINDEKSER> antall{};
    std::vector<std::u16string> filer;
    int16_t filnr = -1;
    std::vector<Melding> feil, advarsler;   // 50000 places each, reserved once
    std::FILE* meldingsfil = nullptr;
    std::vector<char> postBuffer, meldingsBuffer;
    std::u16string meldingsfilNavn;
    std::u16string ufullstendig;            // why the run did not finish
    bool skrivefeil = false;                // a record could not be written
};

Register& reg() {
    static Register r;
    return r;
}

// Lowest byte first, whatever the machine's own order: 258 in two bytes becomes 02 01, and -1
// becomes FF FF.
void skrivInt(uint8_t* p, int64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
}
int64_t lesInt(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    // Extends the sign: FF FF in two bytes has bit 15 set, so the upper bits are filled and the
    // result is -1. Eight bytes are left out, since a shift by 64 is undefined.
    if (bytes < 8 && (v >> (8 * bytes - 1)) & 1)
        v |= ~uint64_t(0) << (8 * bytes);
    return static_cast<int64_t>(v);
}

// Leaves room for the ending zero in a field of 60, and also cuts at a zero inside the text, where
// a reader would stop.
std::u16string kutt59(std::u16string_view t) {
    std::u16string s(t.substr(0, 59));
    if (auto n = s.find(char16_t(0)); n != std::u16string::npos)
        s.resize(n);
    return s;
}

// Ten bytes of numbers, then the text with two bytes a character. qc_lesFeilpost looks at up to 60
// characters, so MELDINGSPOST_STORRELSE must be at least 10 + 120 = 130. The zeroed array supplies
// the ending zero.
bool skrivPost(std::FILE* f, const MeldingPost& p) {
    std::array<uint8_t, MELDINGSPOST_STORRELSE> b{};
    skrivInt(&b[0], p.serienr, 4);
    skrivInt(&b[4], p.gruppetype, 2);
    skrivInt(&b[6], p.kontroll, 2);
    skrivInt(&b[8], p.kode, 2);
    for (size_t i = 0; i < p.tekst.size() && i < 59; ++i)
        skrivInt(&b[10 + 2 * i], p.tekst[i], 2);
    return std::fwrite(b.data(), 1, b.size(), f) == b.size() && !std::ferror(f);
}

// A failed write ends the file's run: said once, then every status and
// progress call answers as to a stop.
void skrivefeil(const std::filesystem::path& navn) {
    auto& r = reg();
    if (r.skrivefeil)
        return;
    r.skrivefeil = true;
    if (tilstand().meldinger)
        sendMelding(UT_Fmt(u"Får ikke skrevet til filen %s", UT_FraPath(navn)), MT_INFO);
}

void reserver() {
    auto& r = reg();
    // With the full room taken at once, push_back never moves the findings, and LinjerForut can
    // read them through a plain pointer while more are added. The limit check before each
    // push_back is part of this.
    if (r.feil.capacity() < static_cast<size_t>(MAKS_MELDINGER)) {
        r.feil.reserve(MAKS_MELDINGER);
        r.advarsler.reserve(MAKS_MELDINGER);
    }
}

std::u16string utenMappeOgEndelse(std::u16string_view sti) {
    if (auto s = sti.find_last_of(u"/\\"); s != std::u16string_view::npos)
        sti.remove_prefix(s + 1);
    // The folder is gone already, so a dot in a folder name does no harm: "a.b/fil.x" gives "fil".
    if (auto p = sti.find_last_of(u'.'); p != std::u16string_view::npos)
        sti = sti.substr(0, p);
    return std::u16string(sti);
}


// The kind of a finding as the message file names it.
const char16_t* art(int16_t kode) {
    if (kode >= 1000 && kode <= 1999)
        return u"Fatal";
    if (kode >= 2000 && kode <= 2999)
        return u"Feil";
    if (kode >= 3000 && kode <= 3999)
        return u"Advarsel";
    return u" ";
}

// The finding's text without the kind that begins it ("Fatal: ", "Feil: ",
// "Advarsel: "), which the line says by itself.
std::u16string utenArt(const Melding& m) {
    std::u16string tekst = meldingTekstAlene(m.kode, m.tekst.data()).value_or(u"");
    const size_t prefiks = m.kode >= 1000 && m.kode <= 1999   ? 7
                           : m.kode >= 2000 && m.kode <= 2999 ? 6
                           : m.kode >= 3000 && m.kode <= 3999 ? 10
                                                              : 0;
    // The lengths are those of the three beginnings with colon and blank. min covers a code
    // without a text, where tekst is empty.
    tekst.erase(0, std::min(prefiks, tekst.size()));
    return tekst;
}

// The message file's lines of a list from the file's name on ("\"(" up to
// the line end) in UTF-8, one after another in the order of registration:
// " \"%s\"(%d) : %s: %s \n", or with the point "(%ld,%ld)", put together
// without the formatter, for there is a line per finding. Only the texts of
// the table are read, so that lines can be made on any thread.
class Fillinjer {
public:
    size_t antall() const { return slutt_.size(); }
    void leggTil(const Melding& m) {
        rom_.assign(u"\"(");
        leggTilTall(rom_, m.serienr);
        if (m.punkt != 0) {
            rom_ += u',';
            leggTilTall(rom_, m.punkt);
        }
        rom_ += u") : ";
        rom_ += art(m.kode);
        rom_ += u": ";
        rom_ += utenArt(m);
        rom_ += u" \n";
        UT_LeggTilUtf8(rom_, tekst_);
        // slutt_ holds where each line ends in tekst_: lines of 20 and 30 bytes give 20 and 50. An
        // exception before this point can leave text without an end, which would run into the next
        // line; LinjerForut therefore throws away all lines after a failure.
        slutt_.push_back(tekst_.size());
    }
    // Those of another, made of the findings that follow.
    void leggTil(const Fillinjer& etter) {
        // The other's ends count from its own start, so they are moved by the length already here.
        const size_t foran = tekst_.size();
        tekst_ += etter.tekst_;
        for (size_t e : etter.slutt_)
            slutt_.push_back(foran + e);
    }
    // The view points into tekst_ and is valid only until lines are added or let go.
    std::string_view linje(size_t i) const {
        const size_t fra = i == 0 ? 0 : slutt_[i - 1];
        return {tekst_.data() + fra, slutt_[i] - fra};
    }
    void glem() {
        tekst_.clear();
        slutt_.clear();
    }

private:
    std::string tekst_;
    std::vector<size_t> slutt_;
    std::u16string rom_;   // one room for every line
};

// The lines of the two lists made on a thread of their own while the run
// goes on, as far as registered when last asked, so that the message file
// is mostly written when the run ends. The lists are reserved whole: what
// was registered stays where it is until the file is written.
class LinjerForut {
public:
    // kjor waits on the condition variable and knows nothing of the stop token of jthread, so the
    // join in the destructor of trad_ would wait forever without this.
    ~LinjerForut() { stopp(); }
    void fortsett(const std::vector<Melding>& feil, const std::vector<Melding>& advarsler) {
        {
            // The lock hands over the start and the length of both lists. The thread reads only
            // findings below these lengths, so new ones can be added behind them without a lock.
            std::lock_guard l(laas_);
            lister_ = {feil.data(), advarsler.data()};
            onsket_ = {feil.size(), advarsler.size()};
        }
        // A thread that ended on a failure is still joinable, so it is not started again before
        // stopp has joined it and cleared the failure.
        if (!trad_.joinable()) {
            stopp_ = false;
            trad_ = std::jthread([this] { kjor(); });
        }
        cv_.notify_one();
    }
    // The thread stopped; the lines it made are the caller's until glem.
    std::array<Fillinjer, 2>& stopp() {
        {
            // The flag is set under the lock so that the thread cannot miss it between testing its
            // condition and going to sleep. It is atomic as well because kjor reads it without the
            // lock while making lines.
            std::lock_guard l(laas_);
            stopp_ = true;
        }
        cv_.notify_one();
        if (trad_.joinable())
            trad_.join();
        // Read after the join, when no thread touches it. After a failure the caller gets empty
        // lines, and lagResten makes them all.
        if (feilet_)
            tom();
        return linjer_;
    }
    void glem() {
        stopp();
        tom();
    }

private:
    // Called only with the thread joined, as it changes linjer_ without the lock.
    void tom() {
        for (auto& l : linjer_)
            l.glem();
        onsket_ = {};
        feilet_ = false;
    }

    void kjor() {
        std::unique_lock l(laas_);
        for (;;) {
            cv_.wait(l, [this] {
                return stopp_ || onsket_[0] > linjer_[0].antall() || onsket_[1] > linjer_[1].antall();
            });
            if (stopp_)
                return;
            // Copied under the lock, so that the slow work below runs without it and fortsett does
            // not have to wait.
            const auto lister = lister_;
            const auto onsket = onsket_;
            l.unlock();
            try {
                // Goes on from the number of lines already made. The stop flag is tested for each
                // finding, so stopp waits for one line at most.
                for (size_t k = 0; k < 2; ++k)
                    for (size_t i = linjer_[k].antall(); i < onsket[k] && !stopp_; ++i)
                        linjer_[k].leggTil(lister[k][i]);
            } catch (const std::exception&) {
                // The writing makes them all.
                l.lock();
                // An exception that left the thread would end the program, so it is turned into a
                // flag.
                feilet_ = true;
                return;
            }
            l.lock();
        }
    }

    std::mutex laas_;
    std::condition_variable cv_;
    std::array<const Melding*, 2> lister_{};
    std::array<size_t, 2> onsket_{};
    std::atomic<bool> stopp_{false};
    bool feilet_ = false;
    std::array<Fillinjer, 2> linjer_;
    std::jthread trad_;
};

LinjerForut& linjerForut() {
    static LinjerForut f;
    return f;
}

// The lines of the findings not yet made; a long rest in two halves, the
// second on a thread of its own.
void lagResten(Fillinjer& linjer, const std::vector<Melding>& liste) {
    constexpr size_t TO_DELER = 2000;
    const size_t fra = linjer.antall();
    // With 1000 lines made and 5000 findings the rest is 4000, so halv is 3000: the thread takes
    // 3000 to 4999 and this one 1000 to 2999. The subtraction needs linjer to be no longer than
    // the list.
    const size_t halv = liste.size() - fra >= TO_DELER ? fra + (liste.size() - fra) / 2 : liste.size();
    Fillinjer andre;
    std::jthread trad;
    if (halv < liste.size())
        trad = std::jthread([&] {
            for (size_t i = halv; i < liste.size(); ++i)
                andre.leggTil(liste[i]);
        });
    for (size_t i = fra; i < halv; ++i)
        linjer.leggTil(liste[i]);
    if (trad.joinable()) {
        trad.join();
        // Added after the first half, since line i must belong to finding i.
        linjer.leggTil(andre);
    }
}

// The list written to the file in the file's order: by file, serial number
// and check, the order of registration kept within them; then the list put
// in that order, and its lines let go. The small keys are sorted, and each
// finding moved once. False when a write failed.
bool skrivIFilorden(std::FILE* fil, std::vector<Melding>& liste, Fillinjer& linjer,
                    const std::vector<std::u16string>& filer) {
    // nr is the place in the list. As the last key it makes every key different, so std::sort,
    // which does not keep equal elements in order, still gives the order of registration.
    struct Nokkel {
        int16_t filnr;
        int32_t serienr, kontroll;
        uint32_t nr;
    };
    std::vector<Nokkel> nokler(liste.size());
    for (size_t i = 0; i < liste.size(); ++i)
        nokler[i] = {liste[i].filnr, liste[i].serienr, liste[i].kontroll, static_cast<uint32_t>(i)};
    std::sort(nokler.begin(), nokler.end(), [](const Nokkel& a, const Nokkel& b) {
        return std::tie(a.filnr, a.serienr, a.kontroll, a.nr) < std::tie(b.filnr, b.serienr, b.kontroll, b.nr);
    });
    bool skrevet = true;
    if (fil) {
        std::vector<std::string> navn(filer.size());
        for (size_t i = 0; i < filer.size(); ++i)
            UT_LeggTilUtf8(filer[i], navn[i]);
        std::string ut;
        for (const Nokkel& n : nokler) {
            const int32_t f = liste[n.nr].filIndeks;
            ut += " \"";
            if (f >= 0)
                ut += navn[static_cast<size_t>(f)];
            ut += linjer.linje(n.nr);
            // Written in pieces of about 1 MiB, and at the last key whatever is left. After a
            // failed write no further one is tried.
            if (ut.size() >= (1u << 20) || &n == &nokler.back()) {
                skrevet = skrevet && std::fwrite(ut.data(), 1, ut.size(), fil) == ut.size();
                ut.clear();
            }
        }
        skrevet = skrevet && !std::ferror(fil);
    }
    // The lines were of the order of registration.
    linjer.glem();
    // The findings are copied back into the same vector rather than swapped in, so it keeps its
    // reserved room and its address.
    const std::vector<Melding> kopi(liste.begin(), liste.end());
    for (size_t i = 0; i < nokler.size(); ++i)
        liste[i] = kopi[nokler[i].nr];
    return skrevet;
}

} // namespace

int16_t qc_aapneFeilfil() {
    auto& r = reg();
    // Closes and deletes the records of an earlier file first.
    qc_lukkFeilfil();
    std::filesystem::path navn;
    try {
        // A private file of our own, not a fixed name that another user could
        // plant, used through the descriptor that made it.
        r.postfil = plat::openTempFile(plat::tempRoot(), "PVERR", ".TMP", navn);
    } catch (const std::exception&) {
        if (tilstand().meldinger)
            sendMelding(UT_Fmt(u"Får ikke åpnet filen %s. Rett opp filhodet etter benyttet standard.",
                               UT_FraPath(plat::tempRoot() / "PVERR.TMP")),
                        MT_INFO);
        return -1;
    }
    qc_settBuffer(r.postfil, r.postBuffer);
    r.postNavn = navn;
    r.skrivefeil = false;
    // Starts at 2: the counts at 0 and 1 run on from file to file until nullstillRegister.
    for (int i = 2; i < ANT_KONTROLLINDEKSER; ++i)
        r.antall[static_cast<size_t>(i)] = 0;
    return 0;
}

void nullstillRegister() {
    // The thread must be stopped first, because it reads the lists that the assignment below
    // releases.
    linjerForut().glem();
    qc_lukkFeilfil();
    auto& r = reg();
    if (r.meldingsfil)
        std::fclose(r.meldingsfil);
    r = Register{};
}

// The records are gone after this, so counts and reports that read them must come earlier. Does
// nothing when no file is open.
void qc_lukkFeilfil() {
    auto& r = reg();
    if (r.postfil) {
        std::fclose(r.postfil);
        r.postfil = nullptr;
        std::error_code ec;
        std::filesystem::remove(r.postNavn, ec);
    }
}

// Returns the place in the finding's own list, 0 when the finding is put off, and MAKS_MELDINGER -
// 1 when the list is full. A full list drops only the list entry: the record and the count are
// made all the same.
int32_t qc_registrer(int16_t kode, std::u16string_view tekst, int32_t serienr, int32_t punkt,
                     int16_t gruppetype, int16_t kontroll) {
    auto& r = reg();
    reserver();
    // Settled before a finding is put off, so that it is given the type of the group at hand now.
    if (gruppetype == -1)
        gruppetype = qc_gruppeTypeKode();
    if (Utsatt* u = utsatt()) {
        u->registrer(kode, tekst, serienr, punkt, gruppetype, kontroll);
        return 0;
    }
    MeldingPost p{serienr, gruppetype, kontroll, kode, kutt59(tekst)};
    if (r.postfil && !skrivPost(r.postfil, p))
        skrivefeil(r.postNavn);
    // A check number outside the table is recorded and listed, but not counted.
    if (kontroll >= 0 && kontroll < ANT_KONTROLLINDEKSER)
        ++r.antall[static_cast<size_t>(kontroll)];
    // Only 3000 to 3999 are warnings: 3100 goes to advarsler, while 2100 and 4000 go to feil.
    auto& liste = kode >= 3000 && kode <= 3999 ? r.advarsler : r.feil;
    if (static_cast<int32_t>(liste.size()) >= MAKS_MELDINGER)
        return MAKS_MELDINGER - 1;
    Melding m;
    m.serienr = serienr;
    m.punkt = punkt;
    m.kontroll = kontroll;
    // The file added last is the current one; with three files this is 2, and -1 before the first.
    m.filIndeks = r.filer.empty() ? -1 : static_cast<int32_t>(r.filer.size() - 1);
    m.filnr = r.filnr;
    m.kode = kode;
    std::copy(p.tekst.begin(), p.tekst.end(), m.tekst.begin());
    liste.push_back(m);
    return static_cast<int32_t>(liste.size() - 1);
}

namespace {
// Five codes carry -1, other codes below 2000 carry 0, and from 2000 on the finding gets the
// serial number of the group at hand.
int32_t standardSerienr(int16_t kode) {
    if (kode == 1000 || kode == 1001 || kode == 1005 || kode == 1006 || kode == 1008)
        return -1;
    if (kode < 2000)
        return 0;
    return qc_serienummer();
}
} // namespace

int32_t qc_registrerFeil(int16_t kode, std::u16string_view tekst, int16_t kontroll) {
    return qc_registrer(kode, tekst, standardSerienr(kode), 0, -1, kontroll);
}

int32_t qc_registrerPunktFeil(int16_t kode, std::u16string_view tekst, int16_t kontroll,
                              int32_t punkt) {
    return qc_registrer(kode, tekst, standardSerienr(kode), punkt, -1, kontroll);
}

// Takes the serial number from the caller, but -1 still makes qc_registrer use the type of the
// group at hand.
int32_t qc_registrerForGruppe(int32_t serienr, int16_t kode, std::u16string_view tekst,
                              int16_t kontroll, int32_t punkt) {
    return qc_registrer(kode, tekst, serienr, punkt, -1, kontroll);
}

// Adds to the lists only. With no record and no count, the finding shows in the message file but
// not in qc_antallFeil, qc_tellFeil or the group reports.
int32_t qc_registrerUtenPost(int16_t kode, int16_t filnr, int32_t serienr, int32_t punkt,
                             std::u16string_view tekst, int16_t kontroll) {
    if (Utsatt* u = utsatt()) {
        u->registrerUtenPost(kode, filnr, serienr, punkt, tekst, kontroll);
        return 0;
    }
    auto& r = reg();
    reserver();
    auto& liste = kode >= 3000 && kode <= 3999 ? r.advarsler : r.feil;
    if (static_cast<int32_t>(liste.size()) >= MAKS_MELDINGER)
        return MAKS_MELDINGER - 1;
    Melding m;
    m.serienr = serienr;
    m.punkt = punkt;
    m.kontroll = kontroll;
    m.filIndeks = r.filer.empty() ? -1 : static_cast<int32_t>(r.filer.size() - 1);
    m.filnr = filnr;
    m.kode = kode;
    const std::u16string t = kutt59(tekst);
    std::copy(t.begin(), t.end(), m.tekst.begin());
    liste.push_back(m);
    return static_cast<int32_t>(liste.size() - 1);
}

// Errors come first, then warnings, each in the order of registration until qc_skrivMeldingsfil
// has sorted the lists.
std::vector<RegistrertMelding> qc_registrerteMeldinger() {
    std::vector<RegistrertMelding> ut;
    for (const auto* liste : {&reg().feil, &reg().advarsler})
        for (const auto& m : *liste)
            ut.push_back({m.kode, m.kontroll, m.serienr, m.punkt, std::u16string(m.tekst.data())});
    return ut;
}

// ANT_KONTROLLINDEKSER itself asks for the sum of all checks; other numbers outside the table give
// 0. This counts findings, where qc_tellFeil counts groups.
int32_t qc_antallFeil(int kontroll) {
    const auto& a = reg().antall;
    if (kontroll == ANT_KONTROLLINDEKSER) {
        int32_t sum = 0;
        for (auto v : a)
            sum += v;
        return sum;
    }
    return kontroll >= 0 && kontroll < ANT_KONTROLLINDEKSER ? a[static_cast<size_t>(kontroll)] : 0;
}

void qc_spolTilbake() {
    auto& r = reg();
    // C requires a flush or a repositioning between writing and reading the same stream. The flush
    // is also where a failed write of buffered records can show.
    if (r.postfil && (std::fflush(r.postfil) != 0 || std::fseek(r.postfil, 0, SEEK_SET) != 0))
        skrivefeil(r.postNavn);
}

bool qc_skrivefeil() { return reg().skrivefeil; }

// Keeps one reason, the latest. qc_skrivMeldingsfil writes it as the last line and then clears it.
void qc_merkUfullstendig(std::u16string_view tekst) { reg().ufullstendig = tekst; }

// Gives 1 for a record, 0 at the end or with no file open, and -1 for a partial record or a read
// error. It reads from the present position, so qc_spolTilbake comes first.
int16_t qc_lesFeilpost(MeldingPost& post) {
    std::FILE* f = reg().postfil;
    if (!f)
        return 0;
    std::array<uint8_t, MELDINGSPOST_STORRELSE> b{};
    const size_t n = std::fread(b.data(), 1, b.size(), f);
    if (n == 0 && std::feof(f))
        return 0;
    if (n != b.size()) {
        meldingTekst(1020, nullptr);
        return -1;
    }
    post.serienr = static_cast<int32_t>(lesInt(&b[0], 4));
    post.gruppetype = static_cast<int16_t>(lesInt(&b[4], 2));
    post.kontroll = static_cast<int16_t>(lesInt(&b[6], 2));
    post.kode = static_cast<int16_t>(lesInt(&b[8], 2));
    post.tekst.clear();
    for (size_t i = 0; i < 60; ++i) {
        auto c = static_cast<char16_t>(lesInt(&b[10 + 2 * i], 2) & 0xFFFF);
        if (c == 0)
            break;
        post.tekst += c;
    }
    return 1;
}

// Valid only right after a whole record was read, since it steps back by exactly one record.
void qc_tilbakeEnPost() {
    if (reg().postfil)
        std::fseek(reg().postfil, -static_cast<long>(MELDINGSPOST_STORRELSE), SEEK_CUR);
}

// Counts changes of serial number among the records of the check, so several findings of one group
// in a row count once: 4, 4, 7 gives 2. The file is left at its end.
int32_t qc_tellFeil(int kontroll) {
    qc_spolTilbake();
    MeldingPost p;
    int32_t grupper = 0, forrige = -1;
    while (qc_lesFeilpost(p) == 1) {
        if (p.kontroll != kontroll)
            continue;
        if (p.serienr != forrige)
            ++grupper;
        forrige = p.serienr;
    }
    return grupper;
}

// Goes on from the present position. Returns 1 when a record that does not belong here was met,
// and 0 when no more could be read.
int16_t qc_skrivGruppeMeldinger(std::u16string_view prefiks, int32_t serienr, int16_t kontroll) {
    MeldingPost p;
    while (qc_lesFeilpost(p) == 1) {
        if (p.kontroll != kontroll)
            return 1;
        if (p.serienr != serienr) {
            // This record belongs to the next group, so it is put back for the next call to find.
            qc_tilbakeEnPost();
            return 1;
        }
        auto& t = tilstand();
        // Messages are off while the text is looked up, as it is wanted for the report alone; the
        // old setting is put back at once.
        const int16_t meldinger = t.meldinger;
        t.meldinger = 0;
        const auto tekst = meldingTekst(p.kode, p.tekst.c_str());
        t.meldinger = meldinger;
        rapport(u"%s%s\n", prefiks, tekst.value_or(u""));
    }
    return 0;
}

// filer and filnr move together, so the first file gets number 0 and filnr is the index of the
// last entry.
int16_t qc_leggTilFil(std::u16string_view sti) {
    auto& r = reg();
    r.filer.emplace_back(sti);
    ++r.filnr;
    return 0;
}

int16_t qc_filNummer() { return reg().filnr; }

int16_t qc_aapneMeldingsfil(std::u16string_view sti, std::u16string_view endelse) {
    auto& r = reg();
    if (r.meldingsfil) {
        std::fclose(r.meldingsfil);
        r.meldingsfil = nullptr;
    }
    std::u16string navn(sti);
    // The ending is replaced only when the last dot is in the file name: "/a.b/fil.x" with ".txt"
    // gives "/a.b/fil.txt", while "/a.b/fil" just has it added.
    auto punkt = navn.find_last_of(u'.');
    auto skille = navn.find_last_of(u'/');
    if (punkt != std::u16string::npos && (skille == std::u16string::npos || punkt > skille))
        navn.resize(punkt);
    navn += endelse;
    // A new message file begins a run: its file list starts empty.
    linjerForut().glem();
    r.filer.clear();
    r.filnr = -1;
    r.feil.clear();
    r.advarsler.clear();
    r.ufullstendig.clear();
    r.meldingsfilNavn = navn;
    int16_t feil = 0;
    r.meldingsfil = UT_OpenFile(navn.c_str(), u"", 1, 0, &feil);
    if (r.meldingsfil)
        qc_settBuffer(r.meldingsfil, r.meldingsBuffer);
    if (!r.meldingsfil && tilstand().meldinger)
        sendMelding(UT_Fmt(u"Får ikke åpnet filen %s", navn), MT_INFO);
    return r.meldingsfil ? 0 : -1;
}

int16_t qc_skrivMeldingsfil() {
    auto& r = reg();
    auto& t = tilstand();
    const bool meld = t.meldinger != 0;
    if (meld) {
        sendMelding(u" ", MT_FEILOVERSIKT);
        sendMelding(u"-------------- OVERSIKT FEIL (ref. grafisk pres.) --------------",
                    MT_FEILOVERSIKT);
        sendMelding(u" ", MT_ADVARSELOVERSIKT);
        sendMelding(u"-------------- OVERSIKT ADVARSLER (ref. grafisk pres.) --------------",
                    MT_ADVARSELOVERSIKT);
    }
    bool skriveFeil = false;
    std::array<Fillinjer, 2>& forut = linjerForut().stopp();
    auto skrivListe = [&](std::vector<Melding>& liste, Fillinjer& linjer) {
        // Without a file, or after a failed write, the list is still sorted, because the messages
        // below go through it in file order.
        std::FILE* fil = r.meldingsfil && !skriveFeil ? r.meldingsfil : nullptr;
        if (fil)
            lagResten(linjer, liste);
        // The call stands first in the expression so that an earlier failure cannot skip it.
        skriveFeil = !skrivIFilorden(fil, liste, linjer, r.filer) || skriveFeil;
        if (!meld)
            return;
        for (const auto& m : liste) {
            const std::u16string tekst = utenArt(m);
            const std::u16string navn =
                utenMappeOgEndelse(m.filIndeks >= 0 ? r.filer[static_cast<size_t>(m.filIndeks)] : u"");
            std::u16string linje;
            if (m.kode >= 1000 && m.kode <= 1999)
                linje = UT_Fmt(u"\"%s\"(%d): %s: %s", navn, m.serienr, art(m.kode), tekst);
            else if (m.punkt == 0)
                linje = UT_Fmt(u"\"%s\"(%d): %s", navn, m.serienr, tekst);
            else
                linje = UT_Fmt(u"\"%s\"(%ld,%ld): %s", navn, long(m.serienr), long(m.punkt), tekst);
            sendMelding(linje, m.kode >= 3000 ? MT_ADVARSELOVERSIKT : MT_FEILOVERSIKT);
        }
    };
    skrivListe(r.feil, forut[0]);
    skrivListe(r.advarsler, forut[1]);
    linjerForut().glem();
    auto grense = [&](const std::vector<Melding>& liste, const char16_t* mal) {
        // A list that is exactly full gets the line as well, whether or not further findings were
        // dropped.
        if (static_cast<int32_t>(liste.size()) < MAKS_MELDINGER)
            return;
        const std::u16string linje = UT_Fmt(mal, MAKS_MELDINGER);
        if (r.meldingsfil && !skriveFeil)
            skriveFeil = UT_SkrivUtf8(r.meldingsfil, linje, false) < 0;
        sendMelding(linje, MT_FEIL);
    };
    grense(r.feil, u"FATALT, Skriving (feil) til kovla-fil stoppet ved %d linjer ");
    grense(r.advarsler, u"FATALT, Skriving (advarsler) til kovla-fil stoppet ved %d linjer ");
    if (meld) {
        sendMelding(std::u16string(92, u'-'), MT_FEILOVERSIKT);
        sendMelding(std::u16string(92, u'-'), MT_ADVARSELOVERSIKT);
    }
    // A run that did not finish says so last, in the same form as a
    // registered fatal error without a group.
    if (r.meldingsfil && !r.ufullstendig.empty() && !skriveFeil) {
        const std::u16string sti = r.filer.empty() ? r.meldingsfilNavn : r.filer.back();
        skriveFeil = UT_SkrivUtf8(r.meldingsfil, UT_Fmt(u" \"%s\"(%d) : %s: %s \n", sti, -1, u"Fatal",
                                                        r.ufullstendig),
                                  false) < 0;
    }
    r.ufullstendig.clear();
    if (r.meldingsfil) {
        // fclose stands first so that the file is closed even after a failure; it can also fail
        // itself when it writes the last buffered lines.
        skriveFeil = std::fclose(r.meldingsfil) != 0 || skriveFeil;
        r.meldingsfil = nullptr;
        if (skriveFeil && tilstand().meldinger)
            sendMelding(UT_Fmt(u"Får ikke skrevet til filen %s", r.meldingsfilNavn), MT_INFO);
    }
    return skriveFeil ? -1 : 0;
}

bool qc_meldingsfilAapen() { return reg().meldingsfil != nullptr; }

// Can be called again and again during a run, each call moving the goal to what is registered by
// then. It reads the list lengths without a lock, so it belongs on the thread that registers.
void qc_meldingslinjerForut() {
    auto& r = reg();
    if (r.meldingsfil)
        linjerForut().fortsett(r.feil, r.advarsler);
}

} // namespace pruvik
