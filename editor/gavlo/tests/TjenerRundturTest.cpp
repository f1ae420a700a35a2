// The mapping fixtures travel the whole road through the loopback model
// server: a portion it streams is fetched with the global query, becomes an
// extract file, its groups are edited through the file base, and the update
// pass's actions go back with the global update. What the server kept equals
// what it sent: every feature, its ids and its lock key.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "GavloTestHjelp.h"
#include "GlobalTestSupport.h"
#include "ProtobufZirk.h"
#include "TilbakeHjelp.h"
#include "ZdiActionSequence.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZdiTransaction.h"
#include "ZdpTask.h"

namespace gavlotest {

namespace {

// One fixture: how the portion differs from the one with every kind, the lock
// key it carries, and the groups edited and deleted.
struct TjenerFixtur {
    const char* navn;
    std::function<void(ZdiGeodataSet*)> endre;
    std::int32_t noekkel;
    std::vector<const char16_t*> endret;
    std::vector<const char16_t*> slettet;
    // What the archive holds committed afterwards, as the server records it.
    std::string lagret;
};

void PrintTo(const TjenerFixtur& fx, std::ostream* ut)
{
    *ut << fx.navn;
}

// The spatial ids of a feature.
std::vector<int64_t> SpatialIder(const ZdiFeature* f)
{
    std::vector<int64_t> ider;
    for (int i = 0; i < f->numSpatials(); ++i)
        ider.push_back(f->getSpatial(static_cast<uint32_t>(i))->getPersistentID());
    std::sort(ider.begin(), ider.end());
    return ider;
}

void SettNoekkel(ZdiGeodataSet* sett, std::int32_t noekkel)
{
    auto* meta = dynamic_cast<ZdiFeature*>(Laasenokkel(sett));
    ASSERT_NE(meta, nullptr);
    for (int i = 0; i < meta->numAttributes(); ++i)
        if (auto* a = dynamic_cast<ZdiIntegerAttribute*>(meta->getAttribute(static_cast<uint32_t>(i))))
            if (a->getName() == "UnLockKey")
                a->setValue(noekkel);
}

std::string TjenerNavn(const testing::TestParamInfo<TjenerFixtur>& info)
{
    return info.param.navn;
}

class TjenerRundtur : public testing::TestWithParam<TjenerFixtur> {};

TEST_P(TjenerRundtur, HentetRedigertOgLagretGirOriginalene)
{
    const TjenerFixtur& fx = GetParam();
    Katalog k;
    Register reg;
    ZdiGeodataSet* sendt = LagPorsjon(reg);
    if (fx.endre)
        fx.endre(sendt);
    SettNoekkel(sendt, fx.noekkel);
    const auto portion = k.Sti("porsjon1.bin");
    {
        ProtobufZirk::serialize_context ut{portion};
        ProtobufZirk::serialize(sendt, ut);
    }

    // Fetched as one portion of archive a.
    accesstest::ModelServer peer(std::string(accesstest::kGlobalServers) + "answer a 8822 portions 1 from " +
                                 portion.string() + "; kind 8822; file result geodata\n");
    auto task = accesstest::globalTask({{"a", "uuid-a"}}, peer.port());
    auto access = accesstest::newAccess();
    access->setPortalServer(nullptr, "ola", "");
    accesstest::RecordingProgress hentet;
    ZdiComplexTransaction* svar = nullptr;
    auto request = accesstest::geodataRequest();
    ASSERT_EQ(accesstest::textOf(access->globalGeodataSetQuery(request.get(), task.get(), &svar, &hentet)), "null");
    delete svar;
    ASSERT_EQ(hentet.transactions.size(), 1u);
    const std::string arkiv = hentet.transactions[0]->getArchiveName();
    auto* resultat = dynamic_cast<ZdiGeodataResult*>(hentet.transactions[0]->getResult());
    ASSERT_NE(resultat, nullptr);
    ZdiGeodataSet* mottatt = resultat->getGeodataSet();
    ASSERT_NE(mottatt, nullptr);
    EXPECT_TRUE(mottatt->equalConcrete(*sendt));
    const std::vector<std::int64_t> noekler = accesstest::portionKeys(hentet.transactions);
    ASSERT_EQ(noekler, (std::vector<std::int64_t>{fx.noekkel}));

    // Into the extract file, edited through the file base.
    Base b;
    Redigering x(b, k.U("Arkiv.sos"), mottatt);
    ASSERT_NE(x.f, nullptr);
    EXPECT_TRUE(b.gruppefeil.empty());
    for (const char16_t* token : fx.endret) {
        const Gruppe* g = MedToken(x.grupper, token);
        ASSERT_NE(g, nullptr) << Utf8(token);
        Endre(b.t, *g);
    }
    for (const char16_t* token : fx.slettet) {
        const Gruppe* g = MedToken(x.grupper, token);
        ASSERT_NE(g, nullptr) << Utf8(token);
        Slett(b.t, *g);
    }
    b.t.LC_CloseDatafil(x.f, LC_IDX_LAGRE, 1);

    // The update pass against a set that carries the lock-key feature as the
    // write-back thread reads it from the extract folder.
    auto* laas = new ZdiFeature();
    laas->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, static_cast<std::int32_t>(noekler[0])));
    Resultat r;
    Oppdater(b, x.fil, mottatt->getTypeRegistry(), laas, r, 0, true);
    ASSERT_FALSE(r.feil);
    ASSERT_FALSE(r.sekvenser.empty());

    // Written back in one call with commit. The client's validation is left
    // out: the test catalogue is no archive's and refuses some of the
    // fixtures' kinds (an undefined attribute, arcs on "Alt").
    ZdiComplexTransaction portion2;
    std::vector<std::unique_ptr<ZdiSingleTransaction>> enkle;
    for (ZdiActionSequence* s : r.sekvenser) {
        enkle.push_back(std::make_unique<ZdiSingleTransaction>());
        enkle.back()->setArchiveName(arkiv);
        enkle.back()->setActionSequence(s);
        portion2.addSingleTransaction(enkle.back().get());
    }
    r.sekvenser.clear();  // the single transactions own them now
    EXPECT_EQ(accesstest::textOf(access->globalGeodataSetUpdate(task.get(), &portion2, nullptr, "", "ola", true,
                                                                false, true)),
              "null");
    portion2.clearSingleTransactions();
    access.reset();
    const std::vector<std::string> poster = peer.finish();
    EXPECT_EQ(accesstest::recordsOf(poster, "state"), accesstest::globalEmptyStates(fx.lagret))
        << accesstest::joined(poster);
    const std::vector<std::string> aksjoner = accesstest::recordsOf(poster, "actions");
    ASSERT_FALSE(aksjoner.empty()) << accesstest::joined(poster);
    EXPECT_EQ(aksjoner.back(), "actions a accepted Unlock(key=" + std::to_string(fx.noekkel) +
                                   "),ExecuteAction(Commit)")
        << accesstest::joined(poster);

    // The edits the server kept, read from its upload, equal the originals.
    std::map<int64_t, ZdiFeature*> original = EtterId(mottatt);
    // An erase carries the id alone.
    for (const char16_t* token : fx.slettet)
        original.erase(std::stoll(Utf8(token).substr(1)));
    std::map<int64_t, bool> sett;
    for (const std::string& linje : accesstest::recordsOf(poster, "upload")) {
        if (linje.rfind("upload a 8823 ", 0) != 0)
            continue;
        const std::string navn = linje.substr(14, linje.find(' ', 14) - 14);
        ProtobufZirk::deserialize_context inn{peer.upload(navn)};
        std::unique_ptr<ZdiActionSequence> lest = ProtobufZirk::deserialize<ZdiActionSequence>(inn);
        ASSERT_NE(lest, nullptr) << linje;
        ZdiGeodataSet* lestSett = lest->getGeodataSet();
        if (lestSett) {
            for (auto& [id, kopi] : EtterId(lestSett)) {
                sett[id] = true;
                // The circle comes back as its 65 positions: its own test.
                if (!original.contains(id) || id % 1000 == 105)
                    continue;
                ForventLik(original.at(id), kopi, false);
                EXPECT_EQ(SpatialIder(kopi), SpatialIder(original.at(id))) << id;
            }
        }
        lest.reset();
        FrigiSett(lestSett, true);
    }
    for (const char16_t* token : fx.endret) {
        const int64_t id = std::stoll(Utf8(token).substr(1));
        EXPECT_TRUE(sett.contains(id) || sett.contains(9000000000000000000LL + id)) << id;
    }
    FrigiSett(sendt, false);
}

const std::vector<const char16_t*> kAlleGrupper = {u"F101", u"F102", u"F103", u"F104", u"F105",
                                                    u"F107", u"F201", u"F301"};

INSTANTIATE_TEST_SUITE_P(
    Fixturer, TjenerRundtur,
    testing::Values(
        // Every attribute kind and every spatial kind; the changed curve takes
        // the two surfaces with it.
        TjenerFixtur{"AlleSlag", nullptr, 7, kAlleGrupper, {u"F106"},
                     "Replace(ids=101,102,103,104,105,107,201,202,203,301);Erase(ids=106)"},
        TjenerFixtur{"FlateEndret", nullptr, 7, {u"F202"}, {}, "Replace(ids=202)"},
        // A surface with 19-digit ids, and a lock key near the top of its range.
        TjenerFixtur{"StoreIderOgNoekkel",
                     [](ZdiGeodataSet* s) { GiStoreIder(EtterId(s).at(202)); },
                     std::numeric_limits<std::int32_t>::max() - 1,
                     {u"F9000000000000000202"},
                     {},
                     "Replace(ids=9000000000000000202)"}),
    TjenerNavn);

} // namespace

} // namespace gavlotest
