#pragma once
// The process-wide flags of a transfer to or from the central database: the
// abort flag that a status dialog's Cancel raises and that the threads, the
// progress callback and the FeatureMapper poll, and the error flag that marks
// a failed transfer. A status dialog clears both when it opens. Any thread.
bool Gavlo_AvbruddSatt();
void Gavlo_SettAvbrudd(bool paa);
bool Gavlo_FeilSatt();
void Gavlo_SettFeil(bool paa);
