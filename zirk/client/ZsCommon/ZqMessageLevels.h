#pragma once
// Message-level flags of a server reply. Each bit has two names, one for
// actions and one for requests; both read and write the same bit.
#include "ZsCommon_export.h"

class ZSCOMMON_EXPORT ZqMessageLevels {
public:
    explicit ZqMessageLevels(int levels = 0) : levels(levels) {}

    bool getInformation() const { return get(information); }
    bool getRequestProblem() const { return get(information); }
    bool getActionAborted() const { return get(actionAborted); }
    bool getRequestRejected() const { return get(actionAborted); }
    bool getAborted() const { return get(aborted); }
    bool getRequestAborted() const { return get(aborted); }
    bool getRequest() const { return get(request); }

    void setInformation(bool on) { set(information, on); }
    void setRequestProblem(bool on) { set(information, on); }
    void setActionAborted(bool on) { set(actionAborted, on); }
    void setRequestRejected(bool on) { set(actionAborted, on); }
    void setAborted(bool on) { set(aborted, on); }
    void setRequestAborted(bool on) { set(aborted, on); }
    void setRequest(bool on) { set(request, on); }

private:
    static constexpr int information = 1;
    static constexpr int actionAborted = 2;
    static constexpr int aborted = 4;
    static constexpr int request = 8;

    bool get(int bit) const { return (levels & bit) != 0; }
    void set(int bit, bool on) { levels = on ? (levels | bit) : (levels & ~bit); }

    int levels;
};
