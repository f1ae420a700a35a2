#pragma once
// The options dialog: a sheet with the pages of the common and the personal
// server list. In client mode (1) the pages only choose the lists' files; in
// manager mode (2) the files come from the settings and edited lists are
// written back on OK.
#include <QtWidgets/QWidget>

#include <string>
#include <vector>

#include "Dialog.h"
#include "ZqRegQuery.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class ZdcNameObject;
class ZdcNameObjectSet;

namespace zsui {

class ZsMyListCtrl;

// The page of one server list; the twins differ in template, settings key,
// help topic and the path a client hands in.
class ZsServerListPage : public QWidget {
public:
    static constexpr int pathId = 1007;
    static constexpr int browseId = 1008;
    static constexpr int listId = 1009;
    static constexpr int menuButtonId = 1012;

    ZsServerListPage(int templateId, ZqRegQuery::MolvinRegKeyId managerKey, int helpContext, QWidget* parent);
    ~ZsServerListPage() override;

    int m_nButtonFlags = 0;
    int m_nMenuFlags = 0;
    int m_nMode = 1;
    std::string m_strClientPath;
    bool m_bVisited = false;

    // Runs the page's initialisation the first time it is shown.
    void OnInitDialog();
    void onCommand(int id);
    void saveServerList();
    void restoreServerListPath();
    int helpContext() const { return helpContext_; }

    std::string serverListPath();
    void setServerListPath(const std::string& path);
    void loadServerList();
    ZdcNameObjectSet* serverSet() const { return m_pServerSet; }

private:
    void fillServerRows();
    void appendRow(const ZdcNameObject& entry);
    void onChooseFile();
    void onMenuButton();
    void onImportServers();
    void onAddServer();
    void onRemoveServers();
    void onExportServers();
    void onResetToDefault();
    ZdcNameObjectSet& ensureSet();

    ZqRegQuery::MolvinRegKeyId managerKey_;
    int helpContext_;
    ZsMyListCtrl* m_listServers;
    QLineEdit* pathEdit_;
    QPushButton* browse_;
    QPushButton* menuButton_;
    std::string m_strPath;
    std::string m_strInitialPath;
    ZdcNameObjectSet* m_pServerSet = nullptr;
};

class ZsCommonPropPage : public ZsServerListPage {
public:
    explicit ZsCommonPropPage(QWidget* parent = nullptr);
    ~ZsCommonPropPage() override;
};

class ZsPersonalPropPage : public ZsServerListPage {
public:
    explicit ZsPersonalPropPage(QWidget* parent = nullptr);
    ~ZsPersonalPropPage() override;
};

// The language page exists but no entry shows it: the language is chosen by
// the MOLVIN_LANG setting alone.
class ZsLanguagePropPage : public QWidget {
public:
    explicit ZsLanguagePropPage(QWidget* parent = nullptr);
    ~ZsLanguagePropPage() override;
};

class ZsOptionsSheet : public plat::qt::Dialog {
public:
    static constexpr int helpId = 57670;

    ZsOptionsSheet(const QString& caption, QWidget* parent);
    ~ZsOptionsSheet() override;

    void addPage(ZsServerListPage* page, const QString& title);
    // Initialises the page in front; call before the sheet runs.
    void start();
    const std::vector<ZsServerListPage*>& pages() const { return pages_; }

protected:
    void onCommand(int id, int notification) override;

private:
    QTabWidget* tabs_;
    std::vector<ZsServerListPage*> pages_;
};

} // namespace zsui
