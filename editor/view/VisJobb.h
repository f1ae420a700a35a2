#pragma once
// How the view's tools hand work to the long-job worker (kind 1) and how a
// job's answer reaches the UI thread (the tool host's KjorPaaUi). Tests
// install a queue of their own.
#include <functional>
#include <string_view>

using ViJobbKo = std::function<void(std::u16string_view navn, std::function<void()> kropp)>;
// None: the long-job queue.
void ViSettJobbKo(ViJobbKo ko);
void ViKoJobb(std::u16string_view navn, std::function<void()> kropp);
// Runs f on the UI thread through the tool host (at once without one).
void ViPaaUi(std::function<void()> f);
