#pragma once
// The conversion command engine: a run takes a geodata set and a list of (query,
// command lines) pairs; each pair becomes a query group that selects features and
// parses its lines into commands; the commands run in order, report into one conflict
// set and record the persistent identifiers of the features they change.
//
// DRGdmConvert is at once the base of every command, the query group and the run
// container.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ZdiConflictSet;
class ZdiFeatureSet;
class ZdiGeodataSet;
class ZdiQuery;
class ZdiTypeRegistry;
class DRGdmValidateCommand;

class DRGdmConvert {
public:
    using Ids = std::set<std::int64_t>;
    using Lines = std::vector<std::string>;
    using Pair = std::pair<ZdiQuery*, Lines>;
    using Pairs = std::vector<Pair>;
    using Commands = std::vector<std::unique_ptr<DRGdmConvert>>;

    // A command over a copy of the given selection (null: none).
    explicit DRGdmConvert(ZdiFeatureSet* features);
    // A run container: one query group per pair, none for a null set.
    DRGdmConvert(ZdiGeodataSet* set, const Pairs& pairs);
    // A query group: selects features by the query (null: every feature) and parses the
    // lines, one element a line.
    DRGdmConvert(ZdiGeodataSet* set, ZdiQuery* query, const Lines& lines);
    virtual ~DRGdmConvert();

    DRGdmConvert(const DRGdmConvert&) = delete;
    DRGdmConvert& operator=(const DRGdmConvert&) = delete;

    // Runs the contained commands in order and merges their changed identifiers. A command
    // that throws ends the run: its line is reported (level 20) and the identifiers
    // recorded until then stay.
    virtual void convert(ZdiConflictSet* conflicts);

    Ids getChangedIds() const { return changedIds_; }

    // The keywords that the library advertises, in their fixed order.
    static std::vector<std::string> getValidMIOCommands();

    const std::string& parameterText() const { return text_; }
    // The keyword of the command's line (empty for a group or a run).
    const std::string& keyword() const { return keyword_; }
    void setParameterText(std::string text) { text_ = std::move(text); }
    const Commands& commands() const { return commands_; }
    // The selection (group) or the command's own copy of it; null for a run container.
    ZdiFeatureSet* features() const { return features_.get(); }

protected:
    void recordChanged(std::int64_t id) { changedIds_.insert(id); }

    std::string text_;
    std::string keyword_;
    Ids changedIds_;
    Commands commands_;
    std::unique_ptr<ZdiFeatureSet> features_;

private:
    // A command of this group or run threw, and the run ends.
    bool stopped_ = false;

    void select(ZdiGeodataSet* set, ZdiQuery* query);
    void parseCommands(ZdiGeodataSet* set, const Lines& lines);
    void continueLine(const std::string& line);
    DRGdmValidateCommand* findValidateCommand();
    // Ends the run at a command that threw, with a level-20 conflict naming its line.
    static void report(DRGdmConvert& command, const char* what, ZdiConflictSet* conflicts);
};

namespace drgdm {

// A whole run: builds the run container, runs it and answers the union of the changed
// identifiers; the container is gone on return, also when a command throws. Nothing is
// run or reported for a null set.
std::set<std::int64_t> runConversion(ZdiGeodataSet* set, const DRGdmConvert::Pairs& pairs,
                                     ZdiConflictSet* conflicts);

} // namespace drgdm
