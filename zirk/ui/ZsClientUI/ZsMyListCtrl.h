#pragma once
// The list of servers on an options page. A right-button press selects the
// row under the pointer (every row when it is below the last) and opens the
// page's command menu there, reduced to the commands the page allows.
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace zsui {

// Commands of the server-list menu.
namespace cmd {
inline constexpr int Import = 40001;
inline constexpr int Add = 40002;
inline constexpr int Edit = 40003;
inline constexpr int Remove = 40004;
inline constexpr int Export = 40005;
inline constexpr int Reset = 40006;
} // namespace cmd

// The server-list menu with its texts from the language file; each action's
// data is its command number.
std::unique_ptr<QMenu> makeServerListMenu(QWidget* parent);

class ZsMyListCtrl : public QTreeWidget {
public:
    explicit ZsMyListCtrl(QWidget* parent = nullptr);
    ~ZsMyListCtrl() override;

    void setMenuFlags(int flags) { menuFlags_ = flags; }
    void setMode(int mode) { mode_ = mode; }
    // Removes the commands that the flags and the mode do not allow.
    void filterMenu(QMenu& menu) const;
    // The selected rows in ascending order.
    std::vector<int> selectedRows() const;

    // Where a chosen command goes (the page).
    std::function<void(int)> onMenuCommand;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int menuFlags_ = 0;
    int mode_ = 0;
};

} // namespace zsui
