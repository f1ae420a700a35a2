#pragma once
// Areas of interest: named areas where an archive may be used. A single area is defined
// by a query of the query model (owned); a composed area is made of single ones.
#include <cstdint>
#include <string>

#include "ZdaArchiveBase.h"

class ZdiQuery;

class ZSARCHIVEMOD_EXPORT ZdaAreaOfInterest : public ZdaArchivePersistent {
public:
    ZdaAreaOfInterest();
    ZdaAreaOfInterest(bool changed, bool deleted, std::string name);
    ~ZdaAreaOfInterest() override;
    ZdaAreaOfInterest& operator=(const ZdaAreaOfInterest& other);

    using ZdaArchivePersistent::equal;
    // Class code, flags and name: what a single archive compares of its area.
    virtual bool equal(const ZdaAreaOfInterest& other) const;

    void accept(ZdvArchiveVisitor* visitor) override { visitor->visit_ZdaAreaOfInterest(this); }

    std::string getName() const { return name_; }

    void setName(std::string name)
    {
        name_ = std::move(name);
        setChanged(true);
    }

protected:
    ZdaAreaOfInterest(const ZdaAreaOfInterest& other);

private:
    std::string name_;
};

class ZSARCHIVEMOD_EXPORT ZdaComposedAreaOfInterest : public ZdaAreaOfInterest {
    ZS_MODEL_CLASS(ZdaComposedAreaOfInterest, 0x38F36EE4038E, "ComposedAreaOfInterest")

public:
    using Areas = ZsSoftList<ZdaSingleAreaOfInterest, ZsOwned>;

    ZdaComposedAreaOfInterest();
    ZdaComposedAreaOfInterest(bool changed, bool deleted, std::string name);
    ZdaComposedAreaOfInterest(const ZdaComposedAreaOfInterest& other);
    ~ZdaComposedAreaOfInterest() override;
    ZdaComposedAreaOfInterest& operator=(const ZdaComposedAreaOfInterest& other);

    using ZdaAreaOfInterest::equal;
    // The area's level; the parts are not compared.
    bool equal(const ZdaComposedAreaOfInterest& other) const;

    int addAreaOfInterest(ZdaSingleAreaOfInterest* area);
    void clearAreaOfInterests();
    void removeAreaOfInterest(std::uint32_t index, bool includeDeleted);
    ZdaSingleAreaOfInterest* getAreaOfInterest(std::uint32_t index, bool includeDeleted) const;
    int numAreaOfInterests(bool includeDeleted) const;

    void area_of_interest_push(ZdaSingleAreaOfInterest* area);
    Areas::iterator area_of_interest_erase(Areas::iterator position);
    Areas::Items& area_of_interests();
    const Areas::Items& area_of_interests() const;
    void area_of_interests_clear();

private:
    Areas areas_;
};

class ZSARCHIVEMOD_EXPORT ZdaSingleAreaOfInterest : public ZdaAreaOfInterest {
    ZS_MODEL_CLASS(ZdaSingleAreaOfInterest, 0x38F36F020208, "SingleAreaOfInterest")

public:
    ZdaSingleAreaOfInterest();
    // Takes the query over.
    ZdaSingleAreaOfInterest(bool changed, bool deleted, std::string name, ZdiQuery* query);
    ZdaSingleAreaOfInterest(const ZdaSingleAreaOfInterest& other);
    ~ZdaSingleAreaOfInterest() override;
    ZdaSingleAreaOfInterest& operator=(const ZdaSingleAreaOfInterest& other);

    using ZdaAreaOfInterest::equal;
    // The area's level, then the queries by the query model's own equal.
    bool equal(const ZdaSingleAreaOfInterest& other) const;

    ZdiQuery* getQuery() const { return query_.get(); }

    // Another query frees the one before and marks changed; the same one does nothing.
    void setQuery(ZdiQuery* query);

private:
    ZsRef<ZdiQuery, ZsOwned> query_;
};
