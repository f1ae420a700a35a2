#pragma once
// One archive taking part in a query or update.
#include <cstdint>
#include <vector>

class CommunicationHandler;
class ZdaArchive;
class ZdiSingleTransaction;

struct ArchiveEntry {
    ZdaArchive* archive = nullptr;                 // the task's area of interest holds it
    CommunicationHandler* handler = nullptr;       // one of the access object's connections, or none yet
    ZdiSingleTransaction* transaction = nullptr;   // part of the caller's complex transaction
    std::vector<std::int64_t> unlockKeys;          // lock keys the server handed out for this archive
};
