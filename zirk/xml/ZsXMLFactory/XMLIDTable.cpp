/*
 * Maps identifiers to objects for reading and object addresses to identifiers for writing, as two
 * independent tables. Both hold bare addresses, so an entry means something only while its object
 * lives, and a copied table refers to the same objects. readFile and writeFile clear their table
 * before a pass, which keeps entries of an earlier file out of the new one.
 */
#include "XMLIDTable.h"

#include <utility>

XMLRead_IDTable::XMLRead_IDTable() = default;
XMLRead_IDTable::XMLRead_IDTable(const XMLRead_IDTable& other) = default;

XMLRead_IDTable::XMLRead_IDTable(XMLRead_IDTable&& other) noexcept
    : objects_(std::move(other.objects_)), errors_(std::move(other.errors_)),
      numErrors_(other.numErrors_), ledger_(std::move(other.ledger_))
{
    // A moved-from container may hold anything and numErrors_ was merely copied, so the source is
    // cleared to become a usable empty table.
    other.clearTable();
}

XMLRead_IDTable& XMLRead_IDTable::operator=(const XMLRead_IDTable& other) = default;

XMLRead_IDTable& XMLRead_IDTable::operator=(XMLRead_IDTable&& other) noexcept
{
    // Without this test, a move onto itself would end in clearTable and lose the content.
    if (this != &other) {
        objects_ = std::move(other.objects_);
        errors_ = std::move(other.errors_);
        numErrors_ = other.numErrors_;
        ledger_ = std::move(other.ledger_);
        other.clearTable();
    }
    return *this;
}

XMLRead_IDTable::~XMLRead_IDTable() = default;

bool XMLRead_IDTable::insertObj(std::int32_t id, void* object)
{
    return objects_.emplace(id, object).second;
}

void* XMLRead_IDTable::findObj(std::int32_t id) const
{
    const auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : found->second;
}

int XMLRead_IDTable::numObjectsRead() const
{
    return static_cast<int>(objects_.size());
}

void XMLRead_IDTable::clearTable()
{
    objects_.clear();
    errors_.clear();
    numErrors_ = 0;
    ledger_.clear();
}

void XMLRead_IDTable::addError(std::string message)
{
    // With 203 problems, 200 texts are kept and numErrors_ is 203, from which readFile reports "3
    // more problems".
    if (numErrors_ < maxErrors)
        errors_.push_back(std::move(message));
    ++numErrors_;
}

XMLWrite_IDTable::XMLWrite_IDTable() = default;
XMLWrite_IDTable::XMLWrite_IDTable(const XMLWrite_IDTable& other) = default;

XMLWrite_IDTable::XMLWrite_IDTable(XMLWrite_IDTable&& other) noexcept
    : lastID_(other.lastID_), ids_(std::move(other.ids_))
{
    // The source keeps lastID_, so it goes on numbering where it stood, as after clearTable.
    other.ids_.clear();
}

XMLWrite_IDTable& XMLWrite_IDTable::operator=(const XMLWrite_IDTable& other) = default;

XMLWrite_IDTable& XMLWrite_IDTable::operator=(XMLWrite_IDTable&& other) noexcept
{
    if (this != &other) {
        lastID_ = other.lastID_;
        ids_ = std::move(other.ids_);
        other.ids_.clear();
    }
    return *this;
}

XMLWrite_IDTable::~XMLWrite_IDTable() = default;

std::int32_t XMLWrite_IDTable::getNewID()
{
    return ++lastID_;
}

void XMLWrite_IDTable::insertObj(const void* object, std::int32_t id)
{
    ids_.emplace(object, id);
}

std::int32_t XMLWrite_IDTable::findObj(const void* object) const
{
    const auto found = ids_.find(object);
    // The value -1 cannot be mistaken for a number from getNewID, which starts at 1.
    return found == ids_.end() ? -1 : found->second;
}

void XMLWrite_IDTable::clearTable()
{
    ids_.clear();
}
