#pragma once
// The backup commands of the file menu ("Ta backup..." 33461 and "Hent
// backup..." 33462, outside the command registry) and the timed backup: a
// timer on the UI thread that queues the job "BackupTidsstyrt".
#include <cstdint>

#include "Kommandoregister.h"

KommandoFunk KovlaBackupHandler(uint32_t id);

// (Re)starts the timed backup with the period; stops it.
void Backup_StartTimer(int millisekunder);
void Backup_StoppTimer();
bool Backup_TimerGaar();
