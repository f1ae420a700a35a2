// Status, message and progress senders: the only way back to the host.
#include "PV_Kjoring.h"
#include "PV_Register.h"
#include "PV_Tilstand.h"
#include "PV_Utsatt.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"

namespace pruvik {

FilKjoring& filKjoring() {
    static FilKjoring k;
    return k;
}

namespace {

} // namespace

std::u16string filPrefiks() {
    std::u16string_view n = tilstand().zozoFil;
    if (auto s = n.find_last_of(u"/\\:"); s != std::u16string_view::npos)
        n.remove_prefix(s + 1);
    if (auto p = n.find_last_of(u'.'); p != std::u16string_view::npos)
        n = n.substr(0, p);
    return std::u16string(n);
}

namespace {

void send(std::u16string_view tekst, int type, double prosent, bool medPrefiks) {
    auto& t = tilstand();
    if (!t.fremdrift)
        return;
    std::u16string linje;
    if (medPrefiks)
        linje = filPrefiks() + u": ";
    linje += tekst;
    if (linje.size() > 2047)
        linje.resize(2047);
    t.fremdrift(t.fremdriftData, linje.c_str(), type, prosent);
}

} // namespace

int16_t sendStatus(int status) {
    if (Utsatt* u = utsatt()) {
        u->status(status);
        return tilstand().stopp || qc_skrivefeil() ? -1 : 0;
    }
    send(DQC_getStatusTxt(status), MT_STATUS, 0.0, true);
    return tilstand().stopp || qc_skrivefeil() ? -1 : 0;
}

int16_t sendMelding(std::u16string_view tekst, int type, double prosent) {
    // Progress too waits with the stage whose walk it tells of: the host
    // sees each stage's status before it.
    if (Utsatt* u = utsatt()) {
        u->melding(tekst, type, prosent);
        return tilstand().stopp || qc_skrivefeil() ? -1 : 0;
    }
    if (type == MT_FATAL) {
        filKjoring().fatalListe.emplace_back(tekst);
        type = MT_FEIL;
    }
    const bool utenPrefiks = type == MT_FEIL || type == MT_ADVARSEL ||
                             type == MT_FEILOVERSIKT || type == MT_ADVARSELOVERSIKT;
    send(tekst, type, prosent, !utenPrefiks);
    return tilstand().stopp || qc_skrivefeil() ? -1 : 0;
}

void meldIkkeAapnet(const std::u16string& navn) {
    if (tilstand().meldinger)
        sendMelding(UT_Fmt(u"Får ikke åpnet filen %s", navn), MT_INFO);
}

int16_t sendFremdrift(int32_t serienr, double prosent) {
    if (!visFremdrift(serienr))
        return 0;
    return sendMelding(UT_Fmt(u"%5.1f%% utført (Gruppe:%7ld)", prosent, serienr), MT_FREMDRIFT,
                       prosent);
}

void skrivRapport(std::u16string_view tekst) {
    if (Utsatt* u = utsatt()) {
        u->rapport(tekst);
        return;
    }
    std::FILE* f = filKjoring().rapport;
    if (!f)
        return;
    // Each line in UTF-8 with CR LF, in one room kept for every text of the
    // report.
    static std::string ut;
    ut.clear();
    size_t fra = 0;
    for (size_t slutt; (slutt = tekst.find(u'\n', fra)) != std::u16string_view::npos; fra = slutt + 1) {
        UT_LeggTilUtf8(tekst.substr(fra, slutt - fra), ut);
        ut += "\r\n";
    }
    UT_LeggTilUtf8(tekst.substr(fra), ut);
    if (!ut.empty())
        std::fwrite(ut.data(), 1, ut.size(), f);
}

namespace {

bool& samledeRader() {
    static bool paa = true;
    return paa;
}

} // namespace

void qc_settSamledeRader(bool paa) { samledeRader() = paa; }
bool qc_samledeRader() { return samledeRader(); }

void Rapportrader::legg(std::u16string_view rad) {
    if (!samledeRader()) {
        skrivRapport(rad);
        return;
    }
    samlet_ += rad;
    // About 128 KB of text at a time.
    if (samlet_.size() >= (1u << 16))
        skriv();
}

void Rapportrader::skriv() {
    if (samlet_.empty())
        return;
    skrivRapport(samlet_);
    samlet_.clear();
}

} // namespace pruvik
