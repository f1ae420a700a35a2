#pragma once
// Helpers of the dialog tests: the test registry, recorded message boxes, the
// language file of the build, and modal windows handled as they come up.
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Folders.h"
#include "Notify.h"
#include "RegStore.h"
#include "Utf.h"
#include "ZdcNameObject.h"
#include "ZsClientState.h"

namespace zsuitest {

namespace fs = std::filesystem;

inline const std::u16string product = u"SOFTWARE\\Ovrind as\\ZIRK";

inline void setUserValue(const std::u16string& section, const std::u16string& name, const std::string& value)
{
    plat::RegStore::instance().setValue(plat::RegRoot::CurrentUser, product + u"\\" + section, name,
                                        plat::RegValue::string(plat::fromUtf8(value)));
}

inline std::optional<std::string> userValue(const std::u16string& section, const std::u16string& name)
{
    auto value = plat::RegStore::instance().getValue(plat::RegRoot::CurrentUser, product + u"\\" + section, name);
    if (!value || value->type() != plat::RegType::String)
        return std::nullopt;
    return plat::toUtf8(std::get<std::u16string>(value->data));
}

// Message boxes while it lives, as UTF-8 texts.
class Boxes {
public:
    Boxes()
    {
        previous_ = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            texts.push_back(plat::toUtf8(r.text));
            titles.push_back(plat::toUtf8(r.title));
            return r.defaultAnswer;
        });
    }
    ~Boxes() { plat::setNotifyHook(previous_); }
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    std::vector<std::string> texts;
    std::vector<std::string> titles;

private:
    plat::NotifyHook previous_;
};

// Runs each step on the next modal window that comes up (a new one, or the
// one before again once a nested one has gone).
class ModalSteps {
public:
    explicit ModalSteps(std::vector<std::function<void(QWidget*)>> steps) : steps_(std::move(steps))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() || modal == last_ || next_ >= steps_.size())
                return;
            last_ = modal;
            steps_[next_++](modal);
        });
        timer_.start();
    }
    size_t done() const { return next_; }

private:
    std::vector<std::function<void(QWidget*)>> steps_;
    size_t next_ = 0;
    QWidget* last_ = nullptr;
    QTimer timer_;
};

// Runs body after the current event, so that a step returns before it acts.
inline void later(std::function<void()> body)
{
    QTimer::singleShot(0, qApp, std::move(body));
}

template <class W>
W* child(QWidget* parent, int id)
{
    return parent->findChild<W*>(QString::number(id));
}

// A server-list file with the given entries (server name, address, port).
struct ListEntry {
    std::string serverName;
    std::string address;
    int port = 0;
};

inline void writeList(const fs::path& path, const std::vector<ListEntry>& entries)
{
    ZdcNameObjectSet set;
    for (const ListEntry& e : entries)
        set.addNameObject(new ZdcNameObject(e.serverName, e.address, e.port, ""));
    zsui::writeServerList(path.string(), &set);
}

inline std::vector<std::string> serverNames(const ZdcNameObjectSet* set)
{
    std::vector<std::string> names;
    for (int i = 0; set != nullptr && i < set->numNameObjects(); ++i)
        names.push_back(set->getNameObject(static_cast<uint32_t>(i))->getServerName());
    return names;
}

// A private folder for one test.
class TempFolder {
public:
    TempFolder() : path(plat::makeTempFolder("zsui-test-")) {}
    ~TempFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    fs::path path;
};

} // namespace zsuitest
