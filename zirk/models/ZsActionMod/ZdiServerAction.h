#pragma once
// Actions addressed to the server rather than to features: a command to execute
// ("Commit", "Rollback" ...), a server state with its time, and the entry written to the
// archive log (user, task, area, comments, feature counts and bounding box), which is
// visited as an action and compared at the action level alone.
#include <cstdint>
#include <string>
#include <utility>

#include "ZdiAction.h"
#include "ZdiShape.h"

class ZSACTIONMOD_EXPORT ZdiExecuteAction : public ZdiAction {
    ZS_MODEL_CLASS(ZdiExecuteAction, 0x3B0A7C03019E, "ExecuteAction")

public:
    ZdiExecuteAction();
    ZdiExecuteAction(bool historic, ZdiGeodataSet* geodataSet, std::string command);
    ZdiExecuteAction(const ZdiExecuteAction& other);
    ~ZdiExecuteAction() override;
    ZdiExecuteAction& operator=(const ZdiExecuteAction& other);

    using ZdiAction::equal;
    // The action level, then the commands byte for byte.
    bool equal(const ZdiExecuteAction& other) const;

    std::string getCommand() const { return command_; }

    void setCommand(std::string command) { command_ = std::move(command); }

private:
    std::string command_;
};

class ZSACTIONMOD_EXPORT ZdiServerState : public ZdiAction {
    ZS_MODEL_CLASS(ZdiServerState, 0x39ACE9BB009B, "ServerState")

public:
    ZdiServerState();
    ZdiServerState(bool historic, ZdiGeodataSet* geodataSet, int state, std::uint32_t time);
    ZdiServerState(const ZdiServerState& other);
    ~ZdiServerState() override;
    ZdiServerState& operator=(const ZdiServerState& other);

    using ZdiAction::equal;
    // The action level, then states and times.
    bool equal(const ZdiServerState& other) const;

    int getState() const { return state_; }

    void setState(int state) { state_ = state; }

    std::uint32_t getTime() const { return time_; }

    void setTime(std::uint32_t time) { time_ = time; }

private:
    int state_ = 0;
    std::uint32_t time_ = 0;
};

class ZSACTIONMOD_EXPORT ZdiInsertArchiveLogAction : public ZdiAction {
    ZS_MODEL_CLASS_NO_VISITOR(ZdiInsertArchiveLogAction, 0x36F10D99030F, "InsertArchiveLogAction")

public:
    ZdiInsertArchiveLogAction();
    // Historic, without a geodata set.
    ZdiInsertArchiveLogAction(std::string username, std::string taskname, std::string areaname,
                              std::string comments, int featuresCreated, int featuresReplaced,
                              int featuresErased, ZdiRectangle boundingBox);
    ZdiInsertArchiveLogAction(const ZdiInsertArchiveLogAction& other);
    ~ZdiInsertArchiveLogAction() override;
    // The action's part, then the log values (the bounding box by its own assignment).
    ZdiInsertArchiveLogAction& operator=(const ZdiInsertArchiveLogAction& other);

    std::string get_username() const { return username_; }

    std::string get_taskname() const { return taskname_; }

    std::string get_areaname() const { return areaname_; }

    std::string get_comments() const { return comments_; }

    int get_features_created() const { return featuresCreated_; }

    int get_features_replaced() const { return featuresReplaced_; }

    int get_features_erased() const { return featuresErased_; }

    ZdiRectangle get_bounding_box() const { return boundingBox_; }

private:
    std::string username_;
    std::string taskname_;
    std::string areaname_;
    std::string comments_;
    int featuresCreated_ = 0;
    int featuresReplaced_ = 0;
    int featuresErased_ = 0;
    ZdiRectangle boundingBox_;
};
