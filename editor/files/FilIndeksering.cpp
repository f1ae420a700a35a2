#include "FilIndeksering.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "AppVerktoy.h"
#include "CTbGmlFil.h"
#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenester.h"
#include "Datafilaapning.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "Notify.h"
#include "Sync.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "UT_Tekst.h"
#include "cOppsett.h"

// One file to open: what the thread needs of its target base is copied while
// the job list is filled, so the threads never touch the target bases.
struct cFilIndeksering::Jobb {
    std::u16string sti;
    bool nyIndeks = false;
    int32_t rad = -1;
    LagPeker lag;
    std::u16string idxKatalog;
    bool fellesKoordsys = false;
    int16_t koordsys = 0;
    uint32_t geokoord = 0;
    // The background layer only reads its files.
    bool bareLesing = false;
};

namespace {

// The indexing thread's message handler: progress of the row being opened
// to the receiver, status texts to the status bar; errors and the cancel
// question stay the program's.
class CIndeksMeldinger final : public CTirboMsgHandler {
public:
    explicit CIndeksMeldinger(cIndekseringsMottaker* mottaker) : mottaker_(mottaker)
    {
        m_ucStartMess = m_ucShowMess = m_ucEndMess = m_ucShowText = 1;
    }
    void StartMess(std::u16string_view) override
    {
        if (mottaker_)
            mottaker_->RadStartet(rad);
    }
    void ShowMess(double prosent) override
    {
        if (mottaker_)
            mottaker_->RadFremdrift(rad, static_cast<int32_t>(prosent));
    }
    void EndMess() override
    {
        if (mottaker_)
            mottaker_->RadFerdig(rad);
    }
    void ShowText(std::u16string_view tekst) override { HL_StatusNormal(tekst); }

    int32_t rad = -1;

private:
    cIndekseringsMottaker* mottaker_;
};

std::u16string indeksRadTekst(std::u16string_view sti, const cDatalag& lag)
{
    return UT_FraPath(UT_TilPath(sti).stem()) + u"  (" + lag.Navn() + u")";
}

} // namespace

cFilIndeksering::cFilIndeksering(cDatafilListe liste, bool nyIndeks)
    : liste_(std::move(liste)), nyIndeks_(nyIndeks), laas_(std::make_unique<plat::CriticalSection>())
{
}

cFilIndeksering::~cFilIndeksering() = default;

bool cFilIndeksering::ErAvbrutt() const
{
    return avbrutt_.load() || LJ_ErAvbrutt() != 0;
}

std::vector<cIndekseringsRad> cFilIndeksering::FyllJobbliste()
{
    std::vector<cIndekseringsRad> rader;
    {
        std::lock_guard lock(*laas_);
        jobber_.clear();
        resultater_.clear();
    }
    const cOppsett* o = HentOppsett();
    const bool brukArbeid = o && o->BrukArbeidskoordsys == 1;
    for (const auto& oppforing : liste_) {
        // Plain references: clang 14 lets no lambda capture a structured binding.
        const auto& sti = oppforing.first;
        const auto& lag = oppforing.second;
        if (!lag || !lag->BasePeker())
            continue;
        auto jobb = std::make_unique<Jobb>();
        {
            auto laas = LaasDatafilBaser();
            CTirbo& base = lag->Base();
            const bool iKo = std::any_of(jobber_.begin(), jobber_.end(), [&](const std::unique_ptr<Jobb>& j) {
                return j->lag.get() == lag.get() && j->sti == sti;
            });
            if (iKo)
                continue;
            // A file the layer holds already is not opened a second time,
            // also not for a new index.
            if (base.LC_FinnAapenFil(sti) || (!nyIndeks_ && base.LI_SjekkIdxFiler(sti, true))) {
                laas.reset();
                OpenDatafil(sti, lag, false, true);
                continue;
            }
            if (const auto forbered = HentDatafilMiljo().forberedBase)
                forbered(base);
            const LC_BASEBLOKK* b = base.LC_GetBase();
            // The first file of a base without a system gives the base its
            // system: it is opened here, so that the others are read in that
            // system (a file of another zone transformed into it).
            if (!brukArbeid && b->ucFellesSys && b->sFellesKoordsys == LC_INGEN_KOORDSYS) {
                laas.reset();
                OpenDatafil(sti, lag, nyIndeks_, true);
                continue;
            }
            jobb->idxKatalog = base.LC_GetIdxPath();
            jobb->fellesKoordsys = b->ucFellesSys != 0;
            jobb->koordsys = b->sFellesKoordsys;
            jobb->geokoord = b->ulFellesGeokoord;
        }
        if (brukArbeid) {
            jobb->fellesKoordsys = true;
            jobb->koordsys = o->Arbeidskoordsys;
            jobb->geokoord = 1;
        }
        jobb->sti = sti;
        jobb->bareLesing = lag->Type() == LT_BAKGRUNN;
        jobb->nyIndeks = nyIndeks_;
        jobb->rad = static_cast<int32_t>(rader.size());
        jobb->lag = lag;
        rader.push_back({jobb->rad, indeksRadTekst(sti, *lag), sti});
        std::lock_guard lock(*laas_);
        jobber_.push_back(std::move(jobb));
    }
    return rader;
}

void cFilIndeksering::indekserTraad(cIndekseringsMottaker* mottaker)
{
    std::unique_ptr<CTirbo> base = LagNyBase();
    std::unique_ptr<CIndeksMeldinger> meldinger;
    for (;;) {
        std::unique_ptr<Jobb> jobb;
        {
            std::lock_guard lock(*laas_);
            if (jobber_.empty())
                break;
            jobb = std::move(jobber_.front());
            jobber_.pop_front();
        }
        if (ErAvbrutt())
            continue;
        if (!meldinger) {
            meldinger = std::make_unique<CIndeksMeldinger>(mottaker);
            base->LC_SetMsgHandler(meldinger.get());
        }
        meldinger->rad = jobb->rad;
        base->LC_SetIdxPath(jobb->idxKatalog);
        base->LC_SetFellesKoordsys(jobb->fellesKoordsys, jobb->koordsys, jobb->geokoord);
        base->LC_SetBareLesing(jobb->bareLesing);

        const std::u16string& sti = jobb->sti;
        const int16_t idx = jobb->nyIndeks ? LC_IDX_BYGG : LC_IDX_GJENBRUK;
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        const int16_t ok = AapneEtterType(*base, sti, idx, 1, true, laas_.get(), &fil, &status);
        if (!ok || !fil) {
            feilet_.store(true);
            HL_SkrivLoggLinje(UT_Fmt(u"Kan ikke åpne %s (status %hd).", sti, status));
        }
        if (ok && fil) {
            base->LC_FlyttDatafil_Start(fil);
            std::lock_guard lock(*laas_);
            resultater_.push_back({jobb->lag, fil, jobb->rad});
        }
    }
    igjen_.fetch_add(base->LC_AntallFiler());
    base->LC_SetMsgHandler(nullptr);
    base.reset();
}

void cFilIndeksering::Koordiner(cIndekseringsMottaker* mottaker)
{
    size_t antall = 0;
    {
        std::lock_guard lock(*laas_);
        antall = jobber_.size();
    }
    int32_t n = traader_;
    if (n <= 0)
        n = std::max(1, static_cast<int32_t>(std::thread::hardware_concurrency()) - 1);
    n = std::min<int32_t>(n, static_cast<int32_t>(antall));
    feilet_.store(false);
    // Files that opened with a warning have opened: their warnings do not
    // stop a macro (a previous base, a project) that opens them; those of
    // other threads meanwhile still do.
    std::optional<HL_Nivaaomfang> omfang;
    omfang.emplace();
    std::vector<std::thread> traader;
    for (int32_t i = 0; i < n; ++i) {
        try {
            traader.emplace_back([this, mottaker, &omfang] {
                const HL_Nivaaomfang::Del del(*omfang);
                indekserTraad(mottaker);
            });
        } catch (const std::system_error& e) {
            // The threads that did start take this one's share.
            plat::notify({plat::NotifyKind::Error, u"ZOZO-Skimra",
                          u"Klarer ikke å starte tråd: \n" + plat::fromUtf8(e.what()), plat::NotifyButtons::Ok,
                          plat::NotifyAnswer::Ok});
        }
    }
    startet_ = static_cast<int32_t>(traader.size());
    for (std::thread& t : traader)
        t.join();
    if (traader.empty() && antall > 0)
        indekserTraad(mottaker);
    if (!feilet_.load())
        omfang->Tilgi();
    omfang.reset();

    // The threads have ended: only this thread touches the lists now.
    std::vector<Resultat> resultater;
    {
        std::lock_guard lock(*laas_);
        resultater.swap(resultater_);
        jobber_.clear();
    }
    std::sort(resultater.begin(), resultater.end(),
              [](const Resultat& a, const Resultat& b) { return a.rad < b.rad; });
    for (Resultat& r : resultater) {
        const std::u16string navn = r.fil->Navn;
        {
            auto laas = LaasDatafilBaser();
            r.lag->Base().LC_FlyttDatafil_Avslutt(r.fil);
        }
        // Opened here as every other open: the log says so.
        HL_SkrivLoggLinje(UT_Fmt(u"Åpnet %s", navn));
        OpenDatafil(navn, r.lag, false, true);
        ferdige_.push_back(navn);
    }
}
