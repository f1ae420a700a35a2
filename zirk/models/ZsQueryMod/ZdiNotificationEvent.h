#pragma once
// Notification events: the model server tells the client that an area of interest,
// features, the type registry or a spatial area changed. The area-of-interest query and
// the rectangle are referred to, never owned: they must outlive the event.
#include "ZdiQueryBase.h"

class ZdiRectangle;

class ZSQUERYMOD_EXPORT ZdiNotificationEvent : public ZdiQueryBase {
    ZS_MODEL_CLASS(ZdiNotificationEvent, 0x36F0E84903D1, "NotificationEvent")

public:
    ZdiNotificationEvent();
    ZdiNotificationEvent(const ZdiNotificationEvent& other);
    ~ZdiNotificationEvent() override;
    ZdiNotificationEvent& operator=(const ZdiNotificationEvent& other);

    using ZdiQueryBase::equal;
    // Class codes only: two events of the same class are equal at this level.
    virtual bool equal(const ZdiNotificationEvent& other) const;
};

class ZSQUERYMOD_EXPORT ZdiAOIUpdateEvent : public ZdiNotificationEvent {
    ZS_MODEL_CLASS(ZdiAOIUpdateEvent, 0x36F0E82B01CF, "AOIUpdateEvent")

public:
    ZdiAOIUpdateEvent();
    explicit ZdiAOIUpdateEvent(ZdiQuery* aoi);
    ZdiAOIUpdateEvent(const ZdiAOIUpdateEvent& other);
    ~ZdiAOIUpdateEvent() override;
    ZdiAOIUpdateEvent& operator=(const ZdiAOIUpdateEvent& other);

    using ZdiNotificationEvent::equal;
    // The areas of interest by ZdiQuery's equal.
    bool equal(const ZdiAOIUpdateEvent& other) const;

    ZdiQuery* getAOI() const { return aoi_.get(); }

    void setAOI(ZdiQuery* aoi) { aoi_.set(aoi); }

private:
    ZsRef<ZdiQuery, ZsShared> aoi_;
};

class ZSQUERYMOD_EXPORT ZdiFeatureUpdateEvent : public ZdiNotificationEvent {
    ZS_MODEL_CLASS(ZdiFeatureUpdateEvent, 0x36F0E97F0229, "FeatureUpdateEvent")

public:
    ZdiFeatureUpdateEvent();
    ZdiFeatureUpdateEvent(const ZdiFeatureUpdateEvent& other);
    ~ZdiFeatureUpdateEvent() override;
    ZdiFeatureUpdateEvent& operator=(const ZdiFeatureUpdateEvent& other);

    using ZdiNotificationEvent::equal;
    bool equal(const ZdiFeatureUpdateEvent& other) const;
};

class ZSQUERYMOD_EXPORT ZdiTypeRegistryUpdateEvent : public ZdiNotificationEvent {
    ZS_MODEL_CLASS(ZdiTypeRegistryUpdateEvent, 0x36F0EA29004C, "TypeRegistryUpdateEvent")

public:
    ZdiTypeRegistryUpdateEvent();
    ZdiTypeRegistryUpdateEvent(const ZdiTypeRegistryUpdateEvent& other);
    ~ZdiTypeRegistryUpdateEvent() override;
    ZdiTypeRegistryUpdateEvent& operator=(const ZdiTypeRegistryUpdateEvent& other);

    using ZdiNotificationEvent::equal;
    bool equal(const ZdiTypeRegistryUpdateEvent& other) const;
};

class ZSQUERYMOD_EXPORT ZdiSpatialAreaUpdateEvent : public ZdiNotificationEvent {
    ZS_MODEL_CLASS(ZdiSpatialAreaUpdateEvent, 0x36FB5A490269, "SpatialAreaUpdateEvent")

public:
    ZdiSpatialAreaUpdateEvent();
    explicit ZdiSpatialAreaUpdateEvent(ZdiRectangle* rectangle);
    ZdiSpatialAreaUpdateEvent(const ZdiSpatialAreaUpdateEvent& other);
    ~ZdiSpatialAreaUpdateEvent() override;
    ZdiSpatialAreaUpdateEvent& operator=(const ZdiSpatialAreaUpdateEvent& other);

    using ZdiNotificationEvent::equal;
    // The rectangles by ZdiRectangle's equal.
    bool equal(const ZdiSpatialAreaUpdateEvent& other) const;

    ZdiRectangle* getRectangle() const { return rectangle_.get(); }

    void setRectangle(ZdiRectangle* rectangle) { rectangle_.set(rectangle); }

private:
    ZsRef<ZdiRectangle, ZsShared> rectangle_;
};
