#pragma once
// A bus handler: a function of one payload. Payloads are std::any; value types are held by value
// (int, float, bool, std::string, records), pooled or shared objects by pointer.
#include <any>
#include <functional>
#include <string>

using IEventHander = std::function<void(const std::any&)>;

// The payload as T, or null when it is empty or of another type.
template <typename T>
const T* eventData(const std::any& data) {
    return std::any_cast<T>(&data);
}

// The payload as T, or fallback when it is empty or of another type.
template <typename T>
T eventValue(const std::any& data, T fallback = T()) {
    const T* p = std::any_cast<T>(&data);
    return p ? *p : fallback;
}
