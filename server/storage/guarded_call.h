#pragma once
// One call on a SOCI connection: under the connection's lock, so calls never
// overlap, with a database error turned into StorageError after afterError
// (the storage's reconnect) has run. Argument errors pass through unchanged.
#include <soci/soci.h>

#include <functional>
#include <mutex>

#include "storage/storage.h"

namespace server::storage::detail {

template <typename F>
auto guardedCall(std::mutex& mutex, const std::function<void()>& afterError, F&& f) -> decltype(f()) {
  std::lock_guard lock(mutex);
  try {
    return f();
  } catch (const soci::soci_error& e) {
    if (afterError) afterError();
    throw StorageError(e.what());
  }
}

}  // namespace server::storage::detail
