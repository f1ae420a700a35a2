// "Tegn/LagreVindu" and "Tegn/TegnVindu" in the program: a window saved
// under a name that is taken is added beside the old one on "Nei" and
// replaces it on "Ja"; drawing by the name draws the older one.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QListWidget>

#include <array>
#include <memory>

#include "CKovlaApp.h"
#include "CKovlaView.h"
#include "KovlaTestHjelp.h"
#include "LagredeVinduer.h"
#include "LangJobb.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "VinduTestHjelp.h"
#include "dlgTegnLagreVindu.h"
#include "dlgTegnVindu.h"

namespace pq = plat::qt;

namespace {

constexpr uint32_t kLagreVindu = 32843;
constexpr uint32_t kTegnVindu = 32844;

// Answers every question with the answer given and counts them.
class Svarer {
public:
    explicit Svarer(plat::NotifyAnswer svar)
        : forrige_(plat::setNotifyHook([this, svar](const plat::NotifyRequest& r) {
              if (r.kind == plat::NotifyKind::Question) {
                  ++sporsmaal;
                  return svar;
              }
              return r.defaultAnswer;
          }))
    {
    }
    ~Svarer() { plat::setNotifyHook(forrige_); }
    Svarer(const Svarer&) = delete;
    Svarer& operator=(const Svarer&) = delete;
    int sporsmaal = 0;

private:
    plat::NotifyHook forrige_;
};

// The middle of the corners: east (0) or north (1).
double midt(const std::array<double, 8>& h, size_t akse)
{
    return (h[akse] + h[akse + 2] + h[akse + 4] + h[akse + 6]) / 4.0;
}

void TomListe()
{
    cVindusliste& liste = Vi_Vindusliste();
    for (const std::u16string& linje : liste.Hent())
        if (const auto v = cVindusliste::Tolk(linje))
            liste.Slett(v->navn);
}

class LagreVinduKommandoTest : public testing::Test {
protected:
    void SetUp() override
    {
        TomListe();
        const auto mappe = NyMappe("lagrevindu");
        ASSERT_TRUE(StartProgram(app, {u"/W", UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    }
    void TearDown() override
    {
        AvsluttProgram(app);
        TomListe();
    }
    bool lagre(const QString& navn)
    {
        return KjorKommandoMedDialog<dlgTegnLagreVindu>(*app, kLagreVindu, [&](dlgTegnLagreVindu& d) {
            d.Felt()->setText(navn);
            FinnKnapp(d, QStringLiteral("OK"))->click();
        });
    }
    std::unique_ptr<CKovlaApp> app;
};

} // namespace

TEST_F(LagreVinduKommandoTest, NeiLeggerTilOgJaErstatter)
{
    CKovlaView& view = *app->View();
    const std::array<double, 8> forst = view.Hjorner();
    ASSERT_TRUE(lagre(QStringLiteral("Sentrum")));
    // Another window, 500 m further east.
    std::array<double, 8> flyttet = forst;
    for (size_t i = 0; i < 8; i += 2)
        flyttet[i] += 500.0;
    pq::runOnUiThread([&] { view.SettHjorner(flyttet); });
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    ASSERT_NEAR(midt(view.Hjorner(), 0), midt(forst, 0) + 500.0, 1.0);

    {
        Svarer nei(plat::NotifyAnswer::No);
        ASSERT_TRUE(lagre(QStringLiteral("sentrum")));
        EXPECT_EQ(nei.sporsmaal, 1);
    }
    ASSERT_EQ(Vi_Vindusliste().Hent().size(), 2u);

    // Drawn by the name: the older window (the one 500 m west).
    ASSERT_TRUE(KjorKommandoMedDialog<dlgTegnVindu>(*app, kTegnVindu, [](dlgTegnVindu& d) {
        d.Liste()->setCurrentRow(0);
        FinnKnapp(d, QStringLiteral("OK"))->click();
    }));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    EXPECT_NEAR(midt(view.Hjorner(), 0), midt(forst, 0), 1.0);
    EXPECT_NEAR(midt(view.Hjorner(), 1), midt(forst, 1), 1.0);

    {
        Svarer ja(plat::NotifyAnswer::Yes);
        ASSERT_TRUE(lagre(QStringLiteral("SENTRUM")));
        EXPECT_EQ(ja.sporsmaal, 1);
    }
    // A yes takes the windows of that name away and adds the new one.
    ASSERT_EQ(Vi_Vindusliste().Hent().size(), 1u);
    const auto nytt = Vi_Vindusliste().Finn(u"Sentrum");
    ASSERT_TRUE(nytt);
    EXPECT_NEAR(midt(nytt->hjorner, 0), midt(forst, 0), 1.0);
}

// OK with a name that is empty once cleaned: the dialog stays open and says
// why, in one box; with a name typed then, the window is saved under it.
TEST_F(LagreVinduKommandoTest, TomtNavnSierHvorfor)
{
    int nr = 0;
    for (const char* navn : {"", "   ", "\t "}) {
        SCOPED_TRACE(std::string("\"") + navn + "\"");
        const QString etterpaa = QStringLiteral("Etter tomt %1").arg(++nr);
        BoksOpptak bokser;
        bool stod = false;
        const size_t antall = Vi_Vindusliste().Hent().size();
        ASSERT_TRUE(KjorKommandoMedDialog<dlgTegnLagreVindu>(*app, kLagreVindu, [&](dlgTegnLagreVindu& d) {
            d.Felt()->setText(QString::fromUtf8(navn));
            FinnKnapp(d, QStringLiteral("OK"))->click();
            stod = d.isVisible();
            d.Felt()->setText(etterpaa);
            FinnKnapp(d, QStringLiteral("OK"))->click();
        }));
        EXPECT_TRUE(stod) << "the dialog stays open";
        const std::vector<std::u16string> t = bokser.Tekster();
        ASSERT_EQ(t.size(), 1u) << bokser.Liste();
        EXPECT_EQ(t[0], u"Vinduet må ha et navn. Skriv navnet det skal lagres under.");
        EXPECT_EQ(Vi_Vindusliste().Hent().size(), antall + 1);
        EXPECT_TRUE(Vi_Vindusliste().Finn(etterpaa.toStdU16String()));
    }
}
