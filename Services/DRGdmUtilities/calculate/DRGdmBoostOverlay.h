#pragma once
// The boolean operations of boost.geometry (intersection, union, difference) with their
// strategies. GCC takes a variable of boost's robustness rescaling for one that may be
// used uninitialized when the operations are inlined; it is set on every path.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry/algorithms/difference.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/union.hpp>
#include <boost/geometry/policies/robustness/rescale_policy.hpp>
#include <boost/geometry/strategies/strategies.hpp>
#pragma GCC diagnostic pop
