/*
 * The base versions do nothing, so a subclass ignores model roots it leaves out.
 */
#include "Method.h"

Method::~Method() = default;

void Method::perform(ZdiFeature*) {}

void Method::perform(ZdaArchiveBase*) {}

void Method::perform(ZdpPortalBase*) {}
