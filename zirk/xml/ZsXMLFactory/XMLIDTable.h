#pragma once
// The identifier tables of one model XML file. While a file is written, XMLWrite_IDTable
// hands out the identifiers (ID1, ID2 ...) and remembers which object got which; while it
// is read, XMLRead_IDTable maps each identifier to the object made for it, gathers the
// problems that the readers of the file meet and keeps their common ledger of the objects
// made. Neither table owns the objects.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "XMLReadLedger.h"
#include "ZsXMLFactory_export.h"

class ZSXMLFACTORY_EXPORT XMLRead_IDTable {
public:
    XMLRead_IDTable();
    XMLRead_IDTable(const XMLRead_IDTable& other);
    XMLRead_IDTable(XMLRead_IDTable&& other) noexcept;
    XMLRead_IDTable& operator=(const XMLRead_IDTable& other);
    XMLRead_IDTable& operator=(XMLRead_IDTable&& other) noexcept;
    ~XMLRead_IDTable();

    // Registers the object under the identifier; an identifier already present keeps its
    // first object (the result is then false).
    bool insertObj(std::int32_t id, void* object);
    // The object registered under the identifier, or null.
    void* findObj(std::int32_t id) const;
    int numObjectsRead() const;
    // Forgets every identifier, every problem and the ledger.
    void clearTable();

    // What the readers of every model of the file know of the objects made.
    XMLReadLedger& ledger() { return ledger_; }
    const XMLReadLedger& ledger() const { return ledger_; }

    // Problems of the read ("line 12: ..."), in the order met. Only the first
    // maxErrors are kept; numErrors counts them all.
    static constexpr int maxErrors = 200;
    void addError(std::string message);
    const std::vector<std::string>& errors() const { return errors_; }
    int numErrors() const { return numErrors_; }

private:
    std::unordered_map<std::int32_t, void*> objects_;
    std::vector<std::string> errors_;
    int numErrors_ = 0;
    XMLReadLedger ledger_;
};

class ZSXMLFACTORY_EXPORT XMLWrite_IDTable {
public:
    XMLWrite_IDTable();
    XMLWrite_IDTable(const XMLWrite_IDTable& other);
    XMLWrite_IDTable(XMLWrite_IDTable&& other) noexcept;
    XMLWrite_IDTable& operator=(const XMLWrite_IDTable& other);
    XMLWrite_IDTable& operator=(XMLWrite_IDTable&& other) noexcept;
    ~XMLWrite_IDTable();

    // The last identifier handed out plus one: 1 from a new table.
    std::int32_t getNewID();
    // Registers the object under the identifier; an object already present keeps its own.
    void insertObj(const void* object, std::int32_t id);
    // The object's identifier, or -1.
    std::int32_t findObj(const void* object) const;
    // Forgets the objects but not the numbering: the next identifier continues it.
    void clearTable();

private:
    std::int32_t lastID_ = 0;
    std::unordered_map<const void*, std::int32_t> ids_;
};
