// The log-on of a handler against the loopback model server: the log-on line
// of each ticket class as the server reads it, texts refused before anything
// is sent, the address kept per server, and every way the log-on fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AccessTestSupport.h"
#include "CZsClientCommunicationThread.h"
#include "CommunicationHandler.h"
#include "ZdaServer.h"
#include "ZdaTicket.h"
#include "ZdiConflict.h"
#include "ZdiRequest.h"
#include "ZdiResult.h"
#include "ZsClientUI.h"

using accesstest::joined;
using accesstest::messageOf;
using accesstest::textOf;
using accesstest::ModelServer;
using accesstest::recordsOf;

namespace {

// Script text for the model server. Several tests append lines of their own, so the last line must
// keep its newline. The uuids are the ones the name service look-ups are recorded under.
const std::string kServers =
    "user ola hemmelig\n"
    "user kari passord\n"
    "server arkiv ARCHIVE uuid-a\n"
    "server portal PORTAL uuid-p\n";

// The records that tell what the client did (not how its links ended).
std::vector<std::string> steps(const std::vector<std::string>& records)
{
    return accesstest::withoutGoodbyes(records);
}

struct TicketCase {
    const char* name;
    std::int64_t ticketClass;
    const char* label;
    const char* user;
    const char* secret;
    // A negative value leaves setAccessMode uncalled, as for the tickets whose line has no access
    // mode at its end.
    int accessMode;
    const char* logon;  // as the server records it
};

// One table row is one complete run with its own model server and handler, so the records hold
// that row's look-up and log-on alone. The portal id is passed in every row, but just the server
// access lines carry it, followed by the access mode.
TEST(HandlerLogOn, EachTicketClassSendsItsFields)
{
    // The number before secret-ok follows the length of the secret: 13 for the eight letters of
    // hemmelig, 12 for the seven of passord. The record tells whether the secret was right without
    // showing it.
    const TicketCase cases[] = {
        {"server access", CommunicationHandler::kServerAccessTicket, "arkiv", "ola", "hemmelig", 1,
         "logon arkiv accepted nor;ServerAccessTicket;1;ola;13;secret-ok;;portal-1;1"},
        {"server access, read only", CommunicationHandler::kServerAccessTicket, "arkiv", "ola", "hemmelig", 0,
         "logon arkiv accepted nor;ServerAccessTicket;1;ola;13;secret-ok;;portal-1;0"},
        {"portal access", CommunicationHandler::kPortalAccessTicket, "portal", "kari", "passord", -1,
         "logon portal accepted nor;PortalAccessTicket;1;kari;12;secret-ok"},
        {"manager", CommunicationHandler::kManagerTicket, "portal", "kari", "passord", -1,
         "logon portal accepted nor;ManagerTicket;1;kari;12;secret-ok"},
    };
    for (const TicketCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelServer peer(kServers);
        // Uuid and server type hang on the first letter of the label: "arkiv" gives uuid-a and
        // ARCHIVE, any other letter gives uuid-p and PORTAL. A row with a new label must fit this
        // and have its server in kServers.
        const std::string uuid = std::string("uuid-") + (c.label[0] == 'a' ? "a" : "p");
        auto server = accesstest::server(c.label, c.label[0] == 'a' ? "ARCHIVE" : "PORTAL", uuid, peer.port());
        {
            // The handler lives in a block of its own. Nothing here calls disconnect, so the
            // goodbye checked below comes from its destruction, which must happen before the
            // server is finished.
            CommunicationHandler handler(CommunicationHandler::kArchive);
            if (c.accessMode >= 0)
                handler.setAccessMode(c.accessMode);
            // A log-on that succeeds returns no result object, which textOf shows as "null"; an
            // error result would show its message here.
            EXPECT_EQ(textOf(handler.logOn(c.ticketClass, server.get(), c.user, c.secret, "nor", "portal-1")),
                      "null");
            EXPECT_TRUE(handler.isConnected());
            EXPECT_EQ(handler.ticket()->type_code(), c.ticketClass);
            // The secret does not outlive the log-on in the ticket.
            if (auto* serverTicket = dynamic_cast<ZdaServerAccessTicket*>(handler.ticket())) {
                EXPECT_EQ(serverTicket->getAccessCode(), "");
            }
            // These tickets keep the secret under another getter than the server access ticket, so
            // each class is checked through its own cast. A cast that does not match gives null
            // and skips the check.
            if (auto* portalTicket = dynamic_cast<ZdaPortalAccessTicket*>(handler.ticket())) {
                EXPECT_EQ(portalTicket->getPassword(), "");
            }
            if (auto* managerTicket = dynamic_cast<ZdaManagerTicket*>(handler.ticket())) {
                EXPECT_EQ(managerTicket->getPassword(), "");
            }
            EXPECT_EQ(handler.getServerName(), "Firma~Avd~" + std::string(c.label) + "|" +
                                                   (c.label[0] == 'a' ? "ARCHIVE" : "PORTAL") + "|" + uuid +
                                                   "|127.0.0.1|" + std::to_string(peer.port()));
        }
        const auto records = peer.finish();
        // The whole list is compared, so an extra look-up or a second log-on attempt fails the
        // test as much as a missing one.
        EXPECT_EQ(steps(records), (std::vector<std::string>{"ns-lookup " + uuid, c.logon})) << joined(records);
        EXPECT_EQ(recordsOf(records, "goodbye"), (std::vector<std::string>{std::string("goodbye ") + c.label}));
    }
}

TEST(HandlerLogOn, TextsThatWouldShiftOrCutTheLineAreRefusedBeforeSending)
{
    // These are strings with a length and not char pointers, because one secret holds a zero byte.
    // It is built with its length of 6; taken from the bare literal it would end after "hem" and
    // the check would have nothing to find.
    struct Case {
        const char* name;
        std::string user, secret, language, portal;
        std::string error;
    };
    // The error names the field at fault, with the secret called the access code. In "n\x01r" the
    // escape ends at the r, which is no hex digit; a letter from a to f in its place would become
    // part of the escape.
    const Case cases[] = {
        {"separator in the user name", "ola;x", "hemmelig", "nor", "p",
         "Error 1165: The user name holds a ';' or a control character. The log-on was not sent."},
        {"control character in the language", "ola", "hemmelig", "n\x01r", "p",
         "Error 1165: The language holds a ';' or a control character. The log-on was not sent."},
        {"separator in the portal id", "ola", "hemmelig", "nor", "p;1",
         "Error 1165: The portal or server id holds a ';' or a control character. The log-on was not sent."},
        {"zero byte in the secret", "ola", std::string("hem\0ig", 6), "nor", "p",
         "Error 1165: The access code holds a ';' or a control character. The log-on was not sent."},
        {"line longer than its buffer", std::string(1000, 'u'), "hemmelig", "nor", "p",
         "Error 1166: The log-on text would be longer than 1023 bytes. The log-on was not sent."},
    };
    // One server serves all the attempts of this test, so its records at the end also prove that
    // the refused ones left no trace.
    ModelServer peer(kServers);
    auto server = accesstest::server("arkiv", "ARCHIVE", "uuid-a", peer.port());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommunicationHandler handler(CommunicationHandler::kArchive);
        EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), c.user, c.secret,
                                       c.language, c.portal)),
                  c.error);
        // The text is checked before a link is made, so there is none to drop afterwards.
        EXPECT_EQ(handler.link(), nullptr);
    }
    // A line of 1,024 bytes is refused; one of 1,023 goes, whole (and is
    // refused by the server, which knows no such user).
    CommunicationHandler handler(CommunicationHandler::kArchive);
    // Bytes of the line without the user name: the text has 35 and the secret takes another 13,
    // the number that stands in the line before it. That makes 48. A change to the language,
    // portal id or secret below must be made here too.
    const std::size_t fixed = std::string("nor;ServerAccessTicket;1;;13;;;p;0;").size() + 13;
    // 1024 - 48 = 976 letters, which makes the line one byte too long.
    const std::string longUser(1024 - fixed, 'u');
    EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), longUser, "hemmelig",
                                   "nor", "p")),
              "Error 1166: The log-on text would be longer than 1023 bytes. The log-on was not sent.");
    // 1023 - 48 = 975 letters, the longest name that still fits with these other fields. The same
    // handler is used again, so a refused text does not spoil it for the next log-on.
    const std::string fitting(1023 - fixed, 'u');
    EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), fitting, "hemmelig",
                                   "nor", "p")),
              "Wrong user name or password");
    const auto records = peer.finish();
    // Seven attempts leave one look-up and one log-on: the refused texts did not even reach the
    // name service. The user name is expected in full, which shows that the line was not cut.
    EXPECT_EQ(steps(records), (std::vector<std::string>{
                                  "ns-lookup uuid-a",
                                  "logon arkiv refused nor;ServerAccessTicket;1;" + fitting + ";13;secret-wrong;;p;0"}))
        << joined(records);
}

// Three log-ons with one handler. The first asks for the address, the second uses the kept one,
// and the third fails since the name service must accept a connection even when the address is
// known.
TEST(HandlerLogOn, TheAddressIsAskedOnceAServerButTheNameServiceMustAnswer)
{
    // The name service accepts two connections, one for each of the first two log-ons, and the
    // third log-on finds it closed.
    ModelServer peer(kServers + "nameservice connections=2\n");
    auto server = accesstest::server("arkiv", "ARCHIVE", "uuid-a", peer.port());
    CommunicationHandler handler(CommunicationHandler::kArchive);
    EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), "ola", "hemmelig", "nor",
                                   "P")),
              "null");
    // The second log-on replaces the link and takes the address it kept.
    EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), "ola", "hemmelig", "nor",
                                   "P")),
              "null");
    EXPECT_TRUE(handler.isConnected());
    // Now the name service takes no more connections: 24, cached address or not.
    EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), "ola", "hemmelig", "nor",
                                   "P")),
              messageOf(24));
    EXPECT_TRUE(handler.isConnected()) << "the link stays as it was";
    // The handler lives until the end of the test, so the link is ended by hand before the server
    // is finished.
    handler.disconnect();
    const auto records = peer.finish();
    // Two log-ons share a single look-up, and the third attempt adds no record. The last field is
    // 0 because setAccessMode was not called.
    EXPECT_EQ(steps(records), (std::vector<std::string>{
                                  "ns-lookup uuid-a",
                                  "logon arkiv accepted nor;ServerAccessTicket;1;ola;13;secret-ok;;P;0",
                                  "logon arkiv accepted nor;ServerAccessTicket;1;ola;13;secret-ok;;P;0",
                              }))
        << joined(records);
}

// The model server started again on new ports, its name service where it
// was: the kept address answers no more, so the name service is asked again
// and the log-on reaches the server where it now runs.
TEST(HandlerLogOn, AServerStartedAgainOnNewPortsIsAskedForAgain)
{
    // The handler is declared outside the block so that it lives through both runs of the server
    // and meets the second one after a log-on to the first.
    CommunicationHandler handler(CommunicationHandler::kArchive);
    int nameService = 0;
    {
        ModelServer first(kServers);
        nameService = first.port();
        auto server = accesstest::server("arkiv", "ARCHIVE", "uuid-a", nameService);
        EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), "ola", "hemmelig",
                                       "nor", "P")),
                  "null");
        handler.disconnect();
        // The first server has to be finished and gone before the next one starts, because the
        // next takes over the port of its name service.
        first.finish();
    }
    ModelServer again(kServers, {"--port=" + std::to_string(nameService)});
    // A new server object with the same label, uuid and name service port as before; what has
    // changed is where the server itself listens.
    auto server = accesstest::server("arkiv", "ARCHIVE", "uuid-a", again.port());
    EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), "ola", "hemmelig", "nor",
                                   "P")),
              "null");
    EXPECT_TRUE(handler.isConnected());
    handler.disconnect();
    const auto records = again.finish();
    // These records come from the second run alone, so the look-up in them shows that the name
    // service was asked again and the kept address was not trusted to the end.
    EXPECT_EQ(steps(records), (std::vector<std::string>{
                                  "ns-lookup uuid-a",
                                  "logon arkiv accepted nor;ServerAccessTicket;1;ola;13;secret-ok;;P;0",
                              }))
        << joined(records);
}

struct FailureCase {
    const char* name;
    std::string script;  // after the servers
    std::string label, uuid, user, secret;
    std::string error;         // the result's text; "#n" for message n
    std::string serverRecord;  // what the server records, "" for nothing
    // Whether the error result must carry a conflict set. That holds for the two rows where the
    // server sends a refusal, even one that cannot be read; errors found by the client itself have
    // none.
    bool refusalHasConflicts = false;
};

TEST(HandlerLogOn, FailuresAnswerWhatHappenedAndDropTheLink)
{
    // Similar failures are told apart by where they arise: 616 when the name service does not know
    // the server, 617 when it gives an address where nothing listens, 618 when the server answers
    // with another version. "Closed after the line" is recorded as accepted, yet the client
    // reports message 27, because the link ended before an answer came.
    const FailureCase cases[] = {
        {"refused", "", "arkiv", "uuid-a", "ola", "feil", "Wrong user name or password",
         "logon arkiv refused nor;ServerAccessTicket;1;ola;9;secret-wrong;;P;0", true},
        {"closed after the line", "answer arkiv logon close\n", "arkiv", "uuid-a", "ola", "hemmelig", "#27",
         "logon arkiv accepted nor;ServerAccessTicket;1;ola;13;secret-ok;;P;0"},
        {"refusal that cannot be read", "answer arkiv logon kind 8822; damaged\n", "arkiv", "uuid-a", "ola", "feil",
         "Error 1162: The answer of the server could not be read.",
         "logon arkiv refused nor;ServerAccessTicket;1;ola;9;secret-wrong;;P;0", true},
        {"not running (999)", "", "borte", "uuid-x", "ola", "hemmelig",
         "Error 616: The server Firma~Avd~borte is not running. Logon failed!", ""},
        {"no address", "nameservice unknown-code=5\n", "borte", "uuid-x", "ola", "hemmelig", "#25", ""},
        {"nothing listening", "server dead ARCHIVE uuid-d dead\n", "dead", "uuid-d", "ola", "hemmelig",
         "Error 617: The server Firma~Avd~dead is not running. Logon failed!", ""},
        {"server of version 4", "server gammel ARCHIVE uuid-g version=4\n", "gammel", "uuid-g", "ola", "hemmelig",
         "Error 618: The server Firma~Avd~gammel speaks another communication version. Logon failed!",
         "connect gammel version=4"},
        {"name service of version 4", "nameservice version=4\n", "arkiv", "uuid-a", "ola", "hemmelig", "#74", ""},
        {"identity not accepted", "identity SOMEONE\n", "arkiv", "uuid-a", "ola", "hemmelig", "#27",
         "identity-refused arkiv"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModelServer peer(kServers + c.script);
        auto server = accesstest::server(c.label, "ARCHIVE", c.uuid, peer.port());
        {
            CommunicationHandler handler(CommunicationHandler::kArchive);
            // The caller owns the error result, so it is held here while its text and its conflict
            // set are both read.
            std::unique_ptr<ZdiErrorResult> result(handler.logOn(CommunicationHandler::kServerAccessTicket,
                                                                 server.get(), c.user, c.secret, "nor", "P"));
            ASSERT_NE(result, nullptr);
            // "#27" becomes messageOf(27): the part after the '#' is the message number. Other
            // texts are compared as they stand.
            const std::string expected = c.error[0] == '#' ? messageOf(std::stoul(c.error.substr(1))) : c.error;
            EXPECT_EQ(result->getErrorMsg(), expected);
            EXPECT_EQ(result->getConflictSet() != nullptr, c.refusalHasConflicts);
            // The handler is new and had no earlier link. This differs from the test above, where
            // a failing name service leaves an existing link in place.
            EXPECT_EQ(handler.link(), nullptr);
            EXPECT_FALSE(handler.isConnected());
            // Without a link the next request gets the answer for a missing connection.
            auto request = accesstest::geodataRequest();
            // The cast relies on the answer to a request without a link being an error result.
            EXPECT_EQ(textOf(static_cast<ZdiErrorResult*>(handler.HandleQuery(request.get(), nullptr))),
                      messageOf(31));
        }
        const auto records = peer.finish();
        std::vector<std::string> expected;
        // A name service of another version is given up before the question is sent, so no look-up
        // is recorded. "nameservice unknown-code=5" does not begin with this text, and its look-up
        // is expected.
        if (c.script.rfind("nameservice version", 0) != 0)
            expected.push_back("ns-lookup " + c.uuid);
        if (!c.serverRecord.empty())
            expected.push_back(c.serverRecord);
        EXPECT_EQ(steps(records), expected) << joined(records);
    }
}

TEST(HandlerLogOn, AnAnswerThatIsNoRefusalIsASuccess)
{
    // The log-on is answered with a geodata result, which is a readable answer but no error
    // result, and so it counts as a success.
    ModelServer peer(kServers + "answer arkiv logon kind 8822; file result geodata 1\n");
    auto server = accesstest::server("arkiv", "ARCHIVE", "uuid-a", peer.port());
    {
        CommunicationHandler handler(CommunicationHandler::kArchive);
        EXPECT_EQ(textOf(handler.logOn(CommunicationHandler::kServerAccessTicket, server.get(), "ola", "hemmelig",
                                       "nor", "P")),
                  "null");
        ASSERT_NE(handler.link(), nullptr);
        EXPECT_NE(handler.link()->getReceived(), nullptr) << "kept until the next request";
        auto request = accesstest::geodataRequest();
        // Answers to requests are freed through ReceivedDeleter, not by a plain delete. The
        // request must get an answer of its own even though the log-on's answer is still held on
        // the link.
        std::unique_ptr<ZdiResult, zsaccess::ReceivedDeleter> answer(handler.HandleQuery(request.get(), nullptr));
        EXPECT_EQ(dynamic_cast<ZdiErrorResult*>(answer.get()), nullptr);
    }
    peer.finish();
}

TEST(HandlerLogOn, TicketKeepsItsClassAndTicketForNamesOnlyTickets)
{
    CommunicationHandler fresh(CommunicationHandler::kPortal);
    // 12345 is no ticket class, so no ticket is made, and the later call can still choose the
    // class.
    EXPECT_EQ(fresh.ticketFor(12345), nullptr);
    EXPECT_EQ(fresh.getServerUuid(), "");
    EXPECT_EQ(fresh.getServerName(), "");
    ZdaTicket* ticket = fresh.ticketFor(CommunicationHandler::kManagerTicket);
    ASSERT_NE(ticket, nullptr);
    // The first class asked for wins: a request for another class returns the same manager ticket
    // and neither converts nor replaces it.
    EXPECT_EQ(fresh.ticketFor(CommunicationHandler::kServerAccessTicket), ticket);
    // setAccessMode changes only a server-access ticket.
    fresh.setAccessMode(1);
    EXPECT_EQ(ticket->type_code(), CommunicationHandler::kManagerTicket);

    // No ticketFor call is needed here: an archive handler has a server access ticket to set the
    // mode on, unlike the portal handler above, which took the class it was asked for.
    CommunicationHandler archive(CommunicationHandler::kArchive);
    archive.setAccessMode(1);
    auto* serverTicket = dynamic_cast<ZdaServerAccessTicket*>(archive.ticket());
    ASSERT_NE(serverTicket, nullptr);
    EXPECT_EQ(serverTicket->getAccessMode(), 1);
}

}  // namespace
