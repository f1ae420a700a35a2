#pragma once
// The node module's switch for its step texts in the status bar, set by the
// check commands before they queue a job and read by the jobs.

void KP_VisStatus(bool paa);
bool KP_StatusVises();
