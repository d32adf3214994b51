/*
 * Keeps the failures that tests plan, at most one per step, in a map guarded by one mutex.
 * surface_fail_next plans a result, and surface_take_failure hands it out once and removes it.
 */
#include "surface_common.h"

#include <map>
#include <mutex>

namespace platform {
namespace {
std::mutex faults_lock;
std::map<surface_step, surface_result>& pending() {
    static std::map<surface_step, surface_result> faults;
    return faults;
}
} // namespace

void surface_fail_next(surface_step step, surface_result result) {
    std::lock_guard guard(faults_lock);
    // A later request for the same step replaces the earlier one. SURFACE_OK would read as "none
    // pending", so it is stored as the generic error.
    pending()[step] = result == SURFACE_OK ? SURFACE_ERR_GENERIC : result;
}

void surface_fail_clear() {
    std::lock_guard guard(faults_lock);
    pending().clear();
}

surface_result surface_take_failure(surface_step step) {
    std::lock_guard guard(faults_lock);
    auto it = pending().find(step);
    if (it == pending().end()) return SURFACE_OK;
    surface_result result = it->second;
    pending().erase(it);
    return result;
}

} // namespace platform
