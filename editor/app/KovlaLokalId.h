#pragma once
// The LOKALID check: every group of the foreground base must carry exactly
// one ...LOKALID, a valid UUID that no other group of the base carries. Each
// finding becomes a work-list line in the ".fkl" report file beside its data
// file.
#include <cstdint>

class CTirbo;

// Walks the base and writes the report files; the number of findings, or -1
// when the job was told to stop. The caller holds the base.
int32_t KontrollerLokalId(CTirbo& base);
// The job body of "Kontroll/LOKALID": clears the selection, checks and
// shows the result.
void KontrollerLokalIdJobb();
