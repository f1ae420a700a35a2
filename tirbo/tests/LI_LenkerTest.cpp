// The record of a ZOZO file's links: the file's owner's, with the file's
// rights less the writing of the group and of others, whatever the
// process's mask, and read so by another user; one another user could have
// written is taken for none and made anew; a file that could not be opened
// leaves none that was not there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "TirboTestHjelp.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

constexpr uid_t EIER = 65534;   // the file's owner
constexpr uid_t ANNEN = 65533;  // another user

class Lenkepost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Other users reach the folder, as a data folder is reached.
        fs::permissions(tmp.sti(), fs::perms(0755));
    }
    void TearDown() override { ::umask(maske); }

    // An opening and a close of the file, which saves its index or not.
    bool okt(bool lagre, bool endre = false)
    {
        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        if (t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status) != 1)
            return false;
        if (endre) {
            const LC_BGR b{f, 1};
            EXPECT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
            t.LC_PutTK(1, 7.0, 7.0);
            EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1);
        }
        t.LC_CloseDatafil(f, lagre ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
        return true;
    }
    // What another user may do with the file: run as that user.
    bool somAnnen(const std::vector<std::string>& argv) const
    {
        std::vector<std::string> a = {"setpriv", "--reuid=" + std::to_string(ANNEN),
                                      "--regid=" + std::to_string(ANNEN), "--clear-groups"};
        a.insert(a.end(), argv.begin(), argv.end());
        return kjor(a, tmp / "som_annen.txt") == 0;
    }
    bool somRot() const { return ::geteuid() == 0 && kjor({"setpriv", "--version"}, tmp / "setpriv.txt") == 0; }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil = tmp / "Data.sos";
    fs::path iKatalogen = tmp / "_idx_Data_sos" / "Lenker.Idx";
    fs::path vedSiden = tmp / ".idx_Data_sos.lenker";
    mode_t maske = ::umask(022);
    const std::string tekst = zozo({".PUNKT 1:", "..NØ", "1 1", ".PUNKT 2:", "..NØ", "2 2"});
};

TEST_F(Lenkepost, HarFilensEierOgRettigheterUansettMaske)
{
    if (!somRot())
        GTEST_SKIP() << "the file is given to another owner, and read as a third user with setpriv: needs root";
    for (const mode_t m : {mode_t{022}, mode_t{000}, mode_t{077}}) {
        for (const mode_t rett : {mode_t{0600}, mode_t{0644}, mode_t{0664}}) {
            SCOPED_TRACE("umask " + std::to_string(m) + ", file " + std::to_string(rett));
            ::umask(m);
            std::error_code ec;
            fs::remove_all(tmp / "_idx_Data_sos", ec);
            fs::remove(vedSiden, ec);
            skrivFil(fil, tekst);
            ASSERT_EQ(::chmod(fil.c_str(), rett), 0);
            ASSERT_EQ(::chown(fil.c_str(), EIER, EIER), 0);
            // Saved with the index, and beside its folder once that goes.
            for (const bool lagre : {true, false}) {
                ASSERT_TRUE(okt(lagre)) << meldinger(opptak);
                const fs::path post = lagre ? iKatalogen : vedSiden;
                struct stat st {};
                ASSERT_EQ(::stat(post.c_str(), &st), 0) << post;
                EXPECT_EQ(st.st_mode & 07777, rett & 0644) << post;
                EXPECT_EQ(st.st_uid, EIER) << post;
                EXPECT_EQ(st.st_gid, EIER) << post;
                // Another user reads it as the file lets him, and never writes it.
                EXPECT_FALSE(somAnnen({"test", "-w", post.string()})) << post;
                if (!lagre) {
                    EXPECT_EQ(somAnnen({"cat", post.string()}), (rett & 0004) != 0) << post;
                }
            }
        }
    }
}

// A record the file's owner wrote says the file's one name is its own; the
// file has a second name (the user's own, linked before). Trusted, the first
// write makes the file its own and the second name keeps the old text; one
// another user could have written is no record: the file is met anew, its
// names its own, written through; and the record is made anew as it should.
TEST_F(Lenkepost, EnAnnenKunneSkriveDenErIngen)
{
    if (!somRot())
        GTEST_SKIP() << "records of another owner are made with chown: needs root";
    const struct {
        const char* navn;
        uid_t eier;
        mode_t rett;
        bool tatt;
    } tilfeller[] = {
        {"the file's owner's, others not writing it", 0, 0644, true},
        {"another user's", ANNEN, 0644, false},
        {"others may write it", 0, 0646, false},
        {"the group may write it", 0, 0664, false},
    };
    const fs::path egen = tmp / "Egen.sos";
    for (const auto& c : tilfeller) {
        SCOPED_TRACE(c.navn);
        std::error_code ec;
        fs::remove_all(tmp / "_idx_Data_sos", ec);
        fs::remove(vedSiden, ec);
        fs::remove(egen, ec);
        skrivFil(fil, tekst);
        ASSERT_EQ(::chmod(fil.c_str(), 0644), 0);
        // A session that holds the file: its one name its own.
        ASSERT_TRUE(okt(false));
        ASSERT_TRUE(fs::exists(vedSiden));
        ASSERT_EQ(::chown(vedSiden.c_str(), c.eier, c.eier), 0);
        ASSERT_EQ(::chmod(vedSiden.c_str(), c.rett), 0);
        fs::create_hard_link(fil, egen);
        ASSERT_TRUE(okt(false, true)) << meldinger(opptak);
        EXPECT_EQ(lesFil(egen) == tekst, c.tatt) << "the second name keeps the old text only by the record";
        EXPECT_NE(lesFil(fil), tekst);
        struct stat st {};
        ASSERT_EQ(::stat(vedSiden.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        // The names it takes as its own now: the copy's one, or both.
        std::istringstream post(lesFil(vedSiden));
        std::string navn;
        unsigned long long dev = 0, ino = 0, antall = 0;
        post >> navn >> dev >> ino >> antall;
        EXPECT_EQ(navn, "LENKER");
        EXPECT_EQ(antall, c.tatt ? 1u : 2u);
    }
}

// A file that could not be opened (status -3) leaves no record that was not
// there, and one from a session that held it stays as it was.
TEST_F(Lenkepost, AvvistFilLagerIngen)
{
    const std::string skadet = zozo({".PUNKT 1x:", "..NØ", "1 1"});
    skrivFil(fil, skadet);
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    {
        CTirbo t;
        EXPECT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status), 0);
        EXPECT_EQ(status, LC_APNE_LESEFEIL);
    }
    EXPECT_FALSE(fs::exists(vedSiden));
    EXPECT_FALSE(fs::exists(tmp / "_idx_Data_sos"));

    // Held once, then damaged in place.
    skrivFil(fil, tekst);
    ASSERT_TRUE(okt(false));
    ASSERT_TRUE(fs::exists(vedSiden));
    const std::string post = lesFil(vedSiden);
    {
        std::FILE* s = std::fopen(fil.c_str(), "r+b");
        ASSERT_NE(s, nullptr);
        const size_t p = tekst.find(".PUNKT 2:");
        std::fseek(s, static_cast<long>(p + 8), SEEK_SET);
        std::fputc('x', s);
        std::fclose(s);
    }
    {
        CTirbo t;
        EXPECT_EQ(t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &status), 0);
        EXPECT_EQ(status, LC_APNE_LESEFEIL);
    }
    EXPECT_EQ(lesFil(vedSiden), post);
    EXPECT_FALSE(fs::exists(tmp / "_idx_Data_sos"));
}

} // namespace
