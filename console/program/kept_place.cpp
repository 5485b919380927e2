/*
 * Passes each change on to the store under one lock, and turns writes away once forgotten_ is set.
 */
#include "console/program/kept_place.h"

#include <utility>

namespace console {

KeptPlace::KeptPlace(PlaceStore* store, std::string at_start) : store_(store), at_start_(std::move(at_start)) {}

void KeptPlace::keep(std::string_view record) {
  std::lock_guard lock(mutex_);
  if (store_ != nullptr && !forgotten_) store_->write(record);
}

void KeptPlace::forget() {
  std::lock_guard lock(mutex_);
  if (store_ == nullptr || forgotten_) return;
  // Set under the lock that keep checks it under, so no write follows the removal.
  forgotten_ = true;
  store_->remove();
}

void KeptPlace::finish() {
  std::lock_guard lock(mutex_);
  if (store_ != nullptr) store_->finish();
}

}  // namespace console
