// The entries of the library and the access object on its own: the slot
// order of the interface, what a fresh object answers in every slot, the
// fatal message for a wrong version, and what the shared library exports.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "AccessTestSupport.h"
#include "CZsAccess.h"
#include "CZsAccessManager.h"
#include "Notify.h"
#include "Utf.h"
#include "ZdaServer.h"
#include "ZdcNameObject.h"
#include "ZdiConflict.h"
#include "ZdiResult.h"
#include "ZdiRequest.h"
#include "ZdiTransaction.h"
#include "ZdpProfile.h"
#include "ZdpTask.h"
#include "ZsClientUI.h"

using accesstest::messageOf;
using accesstest::textOf;

namespace {

// The slot of a virtual member function: in the Itanium C++ ABI a pointer to
// one holds 1 + its byte offset in the virtual table.
template <class Pmf>
std::ptrdiff_t slotOf(Pmf pmf)
{
    struct Representation {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    };
    static_assert(sizeof(Pmf) == sizeof(Representation));
    Representation r;
    std::memcpy(&r, &pmf, sizeof r);
    EXPECT_EQ(r.pointer % sizeof(void*), 1u) << "not a virtual function";
    return static_cast<std::ptrdiff_t>((r.pointer - 1) / sizeof(void*));
}

TEST(AccessInterface, SlotsAreInTheTablesOrder)
{
    using A = CZsAccess;
    using ResultOf = ZdiErrorResult* (A::*)(std::string, ZdpProfile*);
    using ResultOfTask = ZdiErrorResult* (A::*)(std::string, ZdpSingleTask*);
    using QueryProfile = ZdiErrorResult* (A::*)(ZdiGeodataRequest*, ZdpProfile*, ZdiComplexTransaction**,
                                                ClientProgressInfo*);
    using QueryTask = ZdiErrorResult* (A::*)(ZdiGeodataRequest*, ZdpSingleTask*, ZdiComplexTransaction**,
                                             ClientProgressInfo*);
    using UpdateProfile = ZdiErrorResult* (A::*)(ZdpProfile*, ZdiComplexTransaction*, ClientProgressInfo*,
                                                 std::string, std::string, bool, bool, bool);
    using UpdateTask = ZdiErrorResult* (A::*)(ZdpSingleTask*, ZdiComplexTransaction*, ClientProgressInfo*,
                                              std::string, std::string, bool, bool, bool);
    const std::ptrdiff_t slots[] = {
        slotOf(&A::release),
        slotOf(&A::setPortalServer),
        slotOf(&A::logOff),
        slotOf(&A::logOn),
        slotOf(&A::logOnToPortal),
        slotOf(&A::logOnByPortalNameC),
        slotOf(&A::logOnByPortalName),
        slotOf(&A::taskSetQuery),
        slotOf(&A::taskQuery),
        slotOf(&A::profileQuery),
        slotOf(&A::removeArchiveFromTask),
        slotOf(static_cast<ResultOf>(&A::setArchiveReadOnly)),
        slotOf(static_cast<ResultOfTask>(&A::setArchiveReadOnly)),
        slotOf(&A::removeArchiveFromProfile),
        slotOf(static_cast<QueryProfile>(&A::globalGeodataSetQuery)),
        slotOf(static_cast<QueryTask>(&A::globalGeodataSetQuery)),
        slotOf(static_cast<UpdateProfile>(&A::globalGeodataSetUpdate)),
        slotOf(static_cast<UpdateTask>(&A::globalGeodataSetUpdate)),
        slotOf(&A::readTask),
        slotOf(&A::writeTask),
        slotOf(&A::readProfile),
        slotOf(&A::writeProfile),
        slotOf(&A::readPortalsFromNameservers),
        slotOf(&A::getNumPortals),
        slotOf(&A::getPortal),
        slotOf(&A::getVersion),
        slotOf(&A::validateGeodata),
        slotOf(&A::getLastConflictSet),
    };
    for (std::ptrdiff_t i = 0; i < 28; ++i)
        EXPECT_EQ(slots[i], i);
    EXPECT_EQ(slotOf(&ClientProgressInfo::SetRequestProgressState), 0);
    EXPECT_EQ(slotOf(&ClientProgressInfo::SetTransactionFinished), 1);
    EXPECT_EQ(slotOf(&CAccessException::getText), 0);
    EXPECT_EQ(slotOf(&CAccessException::setText), 1);
    EXPECT_EQ(slotOf(&CAccessException::getCode), 2);
    EXPECT_EQ(slotOf(&CAccessException::setCode), 3);
}

using accesstest::Access;


// Captures what goes to the message hook.
class CapturedNotes {
public:
    CapturedNotes()
    {
        previous_ = plat::setNotifyHook([this](const plat::NotifyRequest& request) {
            notes.push_back({request.kind, plat::toUtf8(request.title), plat::toUtf8(request.text)});
            return plat::NotifyAnswer::Ok;
        });
    }
    ~CapturedNotes() { plat::setNotifyHook(previous_); }

    struct Note {
        plat::NotifyKind kind;
        std::string title;
        std::string text;
    };
    std::vector<Note> notes;

private:
    plat::NotifyHook previous_;
};

TEST(AccessEntry, VersionTwoGivesIndependentObjectsOthersTheFatalMessage)
{
    CapturedNotes captured;
    Access first(getZsAccessInstance(2));
    Access second(getZsAccessInstance(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(captured.notes.empty());
    for (int version : {1, 3}) {
        SCOPED_TRACE(version);
        captured.notes.clear();
        EXPECT_EQ(getZsAccessInstance(version), nullptr);
        ASSERT_EQ(captured.notes.size(), 1u);
        EXPECT_EQ(captured.notes[0].kind, plat::NotifyKind::Error);
        EXPECT_EQ(captured.notes[0].title, "- FATAL ERROR! -");
        EXPECT_EQ(captured.notes[0].text,
                  "FATAL ERROR:\nIllegal version of ZsAccess is in use.\nAccess to Molvin GAVLO is denied");
    }
    captured.notes.clear();
    EXPECT_EQ(getZsAccessManagerInstance(2), nullptr);
    EXPECT_EQ(getZsAccessManagerInstance(0), nullptr);
    std::unique_ptr<CZsAccessManager> manager(getZsAccessManagerInstance(1));
    EXPECT_NE(manager, nullptr);
    EXPECT_TRUE(captured.notes.empty());
}

// Every slot of a fresh object, called through the interface.
TEST(AccessEntry, FreshObjectAnswersEverySlot)
{
    Access access(getZsAccessInstance(2));
    ASSERT_NE(access, nullptr);
    CZsAccess& a = *access;

    // 1: the server is the object's; a second server replaces (and frees) it.
    a.setPortalServer(new ZdaServer(), "kari", "first secret");
    ZdaServer* kept = new ZdaServer();
    a.setPortalServer(kept, "kari", "second secret");
    a.setPortalServer(kept, "kari", "third secret");
    // 2: nothing to log off from, and that stays so.
    EXPECT_EQ(textOf(a.logOff()), messageOf(33));
    EXPECT_EQ(textOf(a.logOff()), messageOf(33));

    // 3 to 6: the dialog cancelled; a portal without a name service; no
    // server list in the current folder. None of them leaves a connection.
    std::string portalId, user, first, second, logical, password, text;
    {
        accesstest::ClientDialogScript dialog(std::vector<accesstest::DialogStep>{-2});
        EXPECT_EQ(textOf(a.logOn(plat::qt::WindowId{}, "nor", 0, portalId, user, first, second, "", "", logical,
                                 password)),
                  messageOf(36));
    }
    ZdcNameObject portal;
    EXPECT_EQ(textOf(a.logOnToPortal(&portal, "nor", "u", "p")), messageOf(24));
    EXPECT_EQ(textOf(a.logOnToPortal(nullptr, "nor", "u", "p")), messageOf(67));
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(textOf(a.logOnByPortalNameC("nor", "", "P", "u", "p", buffer, sizeof buffer)), messageOf(66));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(textOf(a.logOnByPortalName("nor", "", "P", "u", "p", text)), messageOf(66));
    EXPECT_EQ(textOf(a.logOff()), messageOf(33));
    EXPECT_EQ(textOf(a.taskSetQuery(nullptr)), messageOf(39));

    // 8 and 9 throw: not logged on, and never implemented.
    ZdpSingleTask* gotTask = nullptr;
    try {
        a.taskQuery(nullptr, &gotTask);
        ADD_FAILURE() << "taskQuery did not throw";
    } catch (const CAccessException& e) {
        EXPECT_EQ(e.getCode(), 1);
        EXPECT_STREQ(e.getText(), "Missing m_pPortalCommunicationHandler in CZsAccessImpl::taskQuery");
    }
    try {
        a.profileQuery(nullptr, nullptr);
        ADD_FAILURE() << "profileQuery did not throw";
    } catch (const CAccessExceptionImpl& e) {
        EXPECT_EQ(e.getCode(), 1);
        EXPECT_STREQ(e.getText(), "Method not implemented in CZsAccessImpl::profileQuery");
    }

    // 10 to 13: without an area of interest there is nothing to change.
    ZdpSingleTask task;
    ZdpCommonProfile profile;
    EXPECT_EQ(textOf(a.removeArchiveFromTask("A", &task)), "null");
    EXPECT_EQ(textOf(a.setArchiveReadOnly("A", &profile)), "null");
    EXPECT_EQ(textOf(a.setArchiveReadOnly("A", &task)), "null");
    EXPECT_EQ(textOf(a.removeArchiveFromProfile("A", &profile)), "null");
    EXPECT_EQ(textOf(a.removeArchiveFromTask("A", nullptr)), "null");

    // 14 to 17: the checks of the arguments come first.
    ZdiGeodataRequest request;
    ZdiComplexTransaction* got = nullptr;
    EXPECT_EQ(textOf(a.globalGeodataSetQuery(&request, static_cast<ZdpProfile*>(nullptr), &got, nullptr)),
              messageOf(45));
    EXPECT_EQ(textOf(a.globalGeodataSetQuery(&request, static_cast<ZdpSingleTask*>(nullptr), &got, nullptr)),
              messageOf(45));
    // Without an area of interest there is nothing to query or update.
    EXPECT_EQ(textOf(a.globalGeodataSetQuery(&request, &profile, &got, nullptr)), messageOf(46));
    EXPECT_EQ(textOf(a.globalGeodataSetQuery(&request, &task, &got, nullptr)), messageOf(46));
    EXPECT_EQ(got, nullptr);
    ZdiComplexTransaction transaction;
    EXPECT_EQ(textOf(a.globalGeodataSetUpdate(static_cast<ZdpProfile*>(nullptr), &transaction, nullptr, "", "", true,
                                              false, false)),
              messageOf(45));
    EXPECT_EQ(textOf(a.globalGeodataSetUpdate(static_cast<ZdpSingleTask*>(nullptr), nullptr, nullptr, "", "", true,
                                              false, false)),
              messageOf(45));
    EXPECT_EQ(textOf(a.globalGeodataSetUpdate(&task, nullptr, nullptr, "", "", true, false, false)), messageOf(49));
    EXPECT_EQ(textOf(a.globalGeodataSetUpdate(&task, &transaction, nullptr, "P", "u", true, false, false)),
              messageOf(46));
    EXPECT_EQ(textOf(a.globalGeodataSetUpdate(&profile, &transaction, nullptr, "P", "u", true, false, false)),
              messageOf(46));

    // 18 to 22: files that are not there, in a folder that is not there. The
    // system's text is in the user's language.
    const std::string notThere = std::strerror(ENOENT);
    ZdpSingleTask* readBack = &task;
    EXPECT_EQ(textOf(a.readTask("/nowhere/Oppgave.xml", &readBack)),
              "Impossible to read task file \"/nowhere/Oppgave.xml\". " + notThere);
    EXPECT_EQ(readBack, nullptr);
    EXPECT_EQ(textOf(a.writeTask("/nowhere/Oppgave.xml", &task)),
              "Error 490: Not able to write to \"/nowhere/Oppgave.xml\". Access denied");
    ZdpProfile* readProfile = &profile;
    EXPECT_EQ(textOf(a.readProfile("/nowhere/Profil.xml", &readProfile)),
              "Error 491: Impossible to read task file \"/nowhere/Profil.xml\". " + notThere);
    EXPECT_EQ(readProfile, nullptr);
    EXPECT_EQ(textOf(a.writeProfile("/nowhere/Profil.xml", &profile)),
              "Error 493: Not able to write to \"/nowhere/Profil.xml\". Access denied");
    EXPECT_EQ(textOf(a.readPortalsFromNameservers("/nowhere", true)), "Serverlist do not exist");

    int count = -1;
    EXPECT_EQ(a.getNumPortals(&count), nullptr);
    EXPECT_EQ(count, 0);
    ZdcNameObject* copy = &portal;
    EXPECT_EQ(a.getPortal(0, &copy), nullptr);
    EXPECT_EQ(copy, nullptr);
    copy = &portal;
    EXPECT_EQ(a.getPortal(-1, &copy), nullptr);
    EXPECT_EQ(copy, nullptr);

    int version = 0;
    std::string versionText;
    a.getVersion(&version, versionText);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(versionText, "12.1.3 (Build 169358)");

    std::unique_ptr<ZdiConflictSet> validation(a.validateGeodata(nullptr, nullptr, nullptr, 0, 0.01, false));
    ASSERT_NE(validation, nullptr);
    // Nothing to validate: the validator's finding between the two timing lines.
    ASSERT_EQ(validation->numConflicts(), 3);
    EXPECT_EQ(validation->getConflict(0)->getLevel(), 0);
    EXPECT_EQ(validation->getConflict(0)->getECode(), 2);
    EXPECT_GT(validation->getConflict(1)->getLevel(), 0);
    EXPECT_EQ(validation->getConflict(2)->getECode(), 2);

    // The last query's timing lines: started, then stopped for want of an area.
    std::unique_ptr<ZdiConflictSet> last(a.getLastConflictSet());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->numConflicts(), 1);
}

TEST(AccessEntry, OwnCallbackStateAnswersContinue)
{
    struct Callback : ClientProgressInfo {
        bool SetTransactionFinished(ZdiSingleTransaction*) override { return false; }
    } callback;
    for (int kind = 0; kind <= 9; ++kind)
        EXPECT_EQ(callback.SetRequestProgressState("A", static_cast<ZaKindOfProgress>(kind)),
                  ZaKindOfProgressAction::Continue);
}

// The shared library hands out its two entries and the classes a caller
// derives from or catches, and nothing of its inside.
TEST(AccessEntry, SharedLibraryExportsOnlyItsInterface)
{
    void* library = dlopen(ZS_BINDIR "/libZsAccess.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* exported :
         {"getZsAccessInstance", "getZsAccessManagerInstance", "ZsAccessSetWaitCursorHook", "_ZTI18ClientProgressInfo",
          "_ZTV18ClientProgressInfo", "_ZTI20CAccessExceptionImpl", "_ZTI16CAccessException", "_ZTI16CZsAccessManager",
          "_ZTV21ZscArchiveManagerImpl", "_ZTV27ZscObjectCatalogManagerImpl", "_ZTV20ZscPortalManagerImpl"})
        EXPECT_NE(dlsym(library, exported), nullptr) << exported;
    for (const char* hidden : {"_ZTI13CZsAccessImpl", "_ZN20CommunicationHandlerD1Ev", "_ZN20CommunicationHandlerC1Ei",
                               "_ZTI28CZsClientCommunicationThread", "_ZTI20CZsAccessManagerImpl"})
        EXPECT_EQ(dlsym(library, hidden), nullptr) << hidden;

    using Entry = CZsAccess* (*)(int);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "getZsAccessInstance"));
    ASSERT_NE(entry, nullptr);
    Access access(entry(2));
    ASSERT_NE(access, nullptr);
    int version = 0;
    std::string text;
    access->getVersion(&version, text);
    EXPECT_EQ(version, 1);
    access.reset();
    dlclose(library);
}

}  // namespace
