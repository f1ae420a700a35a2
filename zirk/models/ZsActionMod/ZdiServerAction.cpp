#include "ZdiServerAction.h"

// ZdiExecuteAction

ZdiExecuteAction::ZdiExecuteAction() = default;

ZdiExecuteAction::ZdiExecuteAction(bool historic, ZdiGeodataSet* geodataSet, std::string command)
    : ZdiAction(historic, geodataSet), command_(std::move(command))
{
}

ZdiExecuteAction::ZdiExecuteAction(const ZdiExecuteAction& other) : ZdiExecuteAction()
{
    *this = other;
}

ZdiExecuteAction::~ZdiExecuteAction() = default;

ZdiExecuteAction& ZdiExecuteAction::operator=(const ZdiExecuteAction& other)
{
    if (this == &other)
        return *this;
    ZdiAction::operator=(other);
    command_ = other.command_;
    return *this;
}

bool ZdiExecuteAction::equal(const ZdiExecuteAction& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiAction::equal(other))
        return false;
    return command_ == other.command_;
}

// ZdiServerState

ZdiServerState::ZdiServerState() = default;

ZdiServerState::ZdiServerState(bool historic, ZdiGeodataSet* geodataSet, int state,
                               std::uint32_t time)
    : ZdiAction(historic, geodataSet), state_(state), time_(time)
{
}

ZdiServerState::ZdiServerState(const ZdiServerState& other) : ZdiServerState()
{
    *this = other;
}

ZdiServerState::~ZdiServerState() = default;

ZdiServerState& ZdiServerState::operator=(const ZdiServerState& other)
{
    if (this == &other)
        return *this;
    ZdiAction::operator=(other);
    state_ = other.state_;
    time_ = other.time_;
    return *this;
}

bool ZdiServerState::equal(const ZdiServerState& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiAction::equal(other))
        return false;
    return state_ == other.state_ && time_ == other.time_;
}

// ZdiInsertArchiveLogAction

ZdiInsertArchiveLogAction::ZdiInsertArchiveLogAction() = default;

ZdiInsertArchiveLogAction::ZdiInsertArchiveLogAction(std::string username, std::string taskname,
                                                     std::string areaname, std::string comments,
                                                     int featuresCreated, int featuresReplaced,
                                                     int featuresErased, ZdiRectangle boundingBox)
    : username_(std::move(username)), taskname_(std::move(taskname)),
      areaname_(std::move(areaname)), comments_(std::move(comments)),
      featuresCreated_(featuresCreated), featuresReplaced_(featuresReplaced),
      featuresErased_(featuresErased), boundingBox_(boundingBox)
{
}

ZdiInsertArchiveLogAction::ZdiInsertArchiveLogAction(const ZdiInsertArchiveLogAction& other)
    : ZdiInsertArchiveLogAction()
{
    *this = other;
}

ZdiInsertArchiveLogAction::~ZdiInsertArchiveLogAction() = default;

ZdiInsertArchiveLogAction&
ZdiInsertArchiveLogAction::operator=(const ZdiInsertArchiveLogAction& other)
{
    if (this == &other)
        return *this;
    ZdiAction::operator=(other);
    username_ = other.username_;
    taskname_ = other.taskname_;
    areaname_ = other.areaname_;
    comments_ = other.comments_;
    featuresCreated_ = other.featuresCreated_;
    featuresReplaced_ = other.featuresReplaced_;
    featuresErased_ = other.featuresErased_;
    boundingBox_ = other.boundingBox_;
    return *this;
}
