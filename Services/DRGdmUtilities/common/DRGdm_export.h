#pragma once
#ifndef DRGDM_EXPORT
#define DRGDM_EXPORT __attribute__((visibility("default")))
#endif
