// Package lists: what reads, what is refused, and what a written list reads
// back as.
#include <gtest/gtest.h>

#include "OppdateringTestHjelp.h"
#include "PakkeListe.h"

using namespace oppdateringtest;

namespace {

std::string liste(const std::string& pakker) { return R"({"timestamp":"2024-05-01T10:00:00.123","pakker":{)" + pakker + "}}"; }

TEST(PakkeListe, ReadsTheListsItIsGiven) {
    struct Tilfelle {
        const char* hva;
        std::string json;
        std::vector<bool> merket;  // one per package read
    };
    const Tilfelle tilfeller[] = {
        {"empty pakker", liste(""), {}},
        {"literal true and string 1",
         liste(R"("A":{"katalog":"A","merket":true,"sjekksum":"x"},"B":{"katalog":"B","merket":"1","sjekksum":"y"})"),
         {true, true}},
        {"literal false and string 0",
         liste(R"("A":{"katalog":"A","merket":false,"sjekksum":""},"B":{"katalog":"B","merket":"0","sjekksum":""})"),
         {false, false}},
        {"other keys are ignored",
         liste(R"("A":{"katalog":"A","merket":1,"sjekksum":"","annet":[1,2]})") , {true}},
        {"a name with a dot is one name", liste(R"("a.b":{"katalog":"ab","merket":0,"sjekksum":""})"), {false}},
    };
    for (const Tilfelle& t : tilfeller) {
        PakkeListe l;
        std::string feil;
        ASSERT_TRUE(l.LesTekst(t.json, feil)) << t.hva << ": " << feil;
        EXPECT_EQ(l.timestamp, u"2024-05-01T10:00:00.123") << t.hva;
        ASSERT_EQ(l.pakker.size(), t.merket.size()) << t.hva;
        for (size_t i = 0; i < t.merket.size(); ++i)
            EXPECT_EQ(l.pakker[i].merket, t.merket[i]) << t.hva << " " << i;
    }
}

TEST(PakkeListe, RefusesListsThatAreIncompleteOrUnsafe) {
    const std::pair<const char*, std::string> tilfeller[] = {
        {"no timestamp", R"({"pakker":{}})"},
        {"no pakker", R"({"timestamp":"t"})"},
        {"no sjekksum", liste(R"("A":{"katalog":"A","merket":true})")},
        {"no katalog", liste(R"("A":{"merket":true,"sjekksum":""})")},
        {"no merket", liste(R"("A":{"katalog":"A","sjekksum":""})")},
        {"merket no boolean", liste(R"("A":{"katalog":"A","merket":"ja","sjekksum":""})")},
        {"syntax", R"({"timestamp":"t","pakker":{)"},
        {"folder with ..", liste(R"("A":{"katalog":"..\\andre","merket":true,"sjekksum":""})")},
        {"folder with .. inside", liste(R"("A":{"katalog":"A/../../x","merket":true,"sjekksum":""})")},
        {"absolute folder", liste(R"("A":{"katalog":"/etc","merket":true,"sjekksum":""})")},
        {"drive folder", liste(R"("A":{"katalog":"C:\\x","merket":true,"sjekksum":""})")},
        {"name with a separator", liste(R"("../A":{"katalog":"A","merket":true,"sjekksum":""})")},
        {"package on the program folder", liste(R"("Kart":{"katalog":"","merket":true,"sjekksum":""})")},
        {"package in the updater's folder",
         liste(R"("Kart":{"katalog":"oppdatering/x","merket":true,"sjekksum":""})")},
        {"nested too deeply", R"({"timestamp":"t","pakker":{},"x":)" + std::string(100, '[') + std::string(100, ']') + "}"},
    };
    for (const auto& [hva, json] : tilfeller) {
        PakkeListe l;
        std::string feil;
        EXPECT_FALSE(l.LesTekst(json, feil)) << hva;
        EXPECT_FALSE(feil.empty()) << hva;
        EXPECT_TRUE(l.pakker.empty()) << hva;
    }
}

TEST(PakkeListe, WrittenListsReadBackAndFailuresAreReportedOnce) {
    Bokser bokser;
    TempMappe tmp;
    PakkeListe l;
    l.timestamp = u"2024-05-01T10:00:00";
    l.pakker.push_back({u"Hoved", u"", u"abc", true, std::nullopt});
    l.pakker.push_back({u"Kart", u"Kart/Data", u"def", false, uint64_t{1234}});
    l.pakker.push_back({u"Blåbær", u"Blåbær", u"", true, std::nullopt});
    ASSERT_TRUE(l.Skriv(tmp / "l.json"));
    const std::string tekst = lesFil(tmp / "l.json");
    EXPECT_LT(tekst.find("\"timestamp\""), tekst.find("\"pakker\""));
    EXPECT_NE(tekst.find("\"merket\": \"true\""), std::string::npos) << tekst;

    PakkeListe lest;
    ASSERT_TRUE(lest.Les(tmp / "l.json"));
    EXPECT_TRUE(lest.ErLik(l));
    EXPECT_EQ(lest.timestamp, l.timestamp);
    ASSERT_EQ(lest.pakker.size(), 3u);
    EXPECT_EQ(lest.pakker[1].storrelse, uint64_t{1234});
    EXPECT_FALSE(lest.pakker[1].merket);
    EXPECT_TRUE(bokser.tekster.empty());

    // A missing file and a broken one: one report each, with the title.
    EXPECT_FALSE(lest.Les(tmp / "mangler.json"));
    skrivFil(tmp / "feil.json", liste(R"("A":{"katalog":"A","merket":true})"));
    EXPECT_FALSE(lest.Les(tmp / "feil.json"));
    ASSERT_EQ(bokser.tekster.size(), 2u);
    for (const std::string& t : bokser.tekster) {
        EXPECT_NE(t.find("Feil ved tolking av JSON"), std::string::npos) << t;
        EXPECT_NE(t.find("Versjonsoppdatering:"), std::string::npos) << t;
    }
    EXPECT_NE(bokser.tekster[1].find("sjekksum"), std::string::npos) << bokser.tekster[1];
}

TEST(PakkeListe, AListThatIsNoJsonIsReportedInBokmaalWithItsFile) {
    Bokser bokser;
    TempMappe tmp;
    const std::pair<std::string, const char*> tilfeller[] = {
        {"<html>", "linje 1: forventet en verdi"},
        {"tull", "linje 1: forventet true"},
        {"{\n\"timestamp\" \"t\"}", "linje 2: forventet «:»"},
        {"{\"timestamp\":\"t\",\"pakker\":{}} x", "linje 1: mer tekst etter slutten av listen"},
        {"{\"timestamp\":\"t\"}", "mangler \"pakker\""},
        {liste(R"("A":{"katalog":"A","merket":"ja","sjekksum":""})"), "er ingen sannhetsverdi"},
    };
    for (const auto& [json, ventet] : tilfeller) {
        bokser.tekster.clear();
        skrivFil(tmp / "pakkeListeServer.json", json);
        PakkeListe l;
        EXPECT_FALSE(l.Les(tmp / "pakkeListeServer.json")) << json;
        ASSERT_EQ(bokser.tekster.size(), 1u) << json;
        const std::string& t = bokser.tekster[0];
        EXPECT_NE(t.find((tmp / "pakkeListeServer.json").string() + ": "), std::string::npos) << t;
        EXPECT_NE(t.find(ventet), std::string::npos) << t;
        EXPECT_EQ(t.find("expected"), std::string::npos) << t;
        EXPECT_EQ(t.find("unspecified"), std::string::npos) << t;
    }
}

} // namespace
