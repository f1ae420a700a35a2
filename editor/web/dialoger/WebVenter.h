#pragma once
// Waiting for a web service in a dialog: the request runs on a thread of its
// own while the window stays alive and a small window tells what is fetched,
// with "Avbryt" to stop it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

// The waiter of the web layers (SettWebVenter): off the UI thread the
// request runs at once.
void VentPaaWebForesporsel(std::u16string_view tekst, const std::function<void()>& foresporsel,
                           std::atomic<uint8_t>& avbrudd);
// Installs it for the program's web requests.
void InstallerWebVenter();
