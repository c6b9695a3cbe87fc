// The one wall that keeps C++ exceptions inside the module. Every interface method a host
// calls is noexcept; where its body may throw (a container out of memory), it runs the
// body through GuardBoundary and answers the method's failure value instead.
#pragma once

#include <utility>

namespace veltrane {

template <class Result, class Body> Result GuardBoundary(Result onFailure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return onFailure;
    }
}

} // namespace veltrane
