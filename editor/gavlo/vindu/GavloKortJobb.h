#pragma once
// A portal call that must not freeze the window: the work runs on a thread
// of its own while the UI thread goes on painting and handling events under
// the wait cursor, with the calling widget disabled so that it is not asked
// twice. The fetches have their own time limit, so the wait ends.
#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

// Runs the work and returns when it is done (at once off the UI thread).
void GavloKjorKortJobb(QWidget* side, const std::function<void()>& arbeid);

template <class F>
auto GavloKortJobb(QWidget* side, F&& arbeid) -> std::invoke_result_t<F&>
{
    std::optional<std::invoke_result_t<F&>> resultat;
    GavloKjorKortJobb(side, [&] { resultat.emplace(arbeid()); });
    return std::move(*resultat);
}
