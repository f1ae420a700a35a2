#pragma once
// Identities of copied types. A model clone gets an identity of its own; the services
// give a clone its source's persistent id and UUID where data is to keep referring to
// the type by id.
class ZdiAttributeType;
class ZdiFeatureTypeGroup;
class ZdiPersistentObject;
class ZdiSpatialPropertyTypeRegistry;

// The id and UUID of from, and for two code-list types those of each own code type of
// from to the clone's own code type at the same index.
void copyIdentity(const ZdiPersistentObject& from, ZdiPersistentObject& to);
// The same through a group tree cloned with the model's clone (the trees have the same
// shape), and through a spatial property type registry and its types.
void copyGroupIdentities(const ZdiFeatureTypeGroup& from, ZdiFeatureTypeGroup& to);
void copyRegistryIdentities(const ZdiSpatialPropertyTypeRegistry& from,
                            ZdiSpatialPropertyTypeRegistry& to);
