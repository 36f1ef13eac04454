// What the grown-ups' screens keep from one visit to the next: whether the store links wait
// behind the gate, and what the gate does once it is passed.
#pragma once

#include <string>
#include <string_view>

#include "app/screen_table.h"
#include "core/world.h"

namespace kenali::app {

class GrownUps {
 public:
  explicit GrownUps(bool store_lock) : store_lock_(store_lock) {}

  // The parents' lock: a store icon opens the gate rather than its page.
  bool store_lock() const { return store_lock_; }
  // A grown-up's choice in the corner, traced and remembered for the next run.
  void set_store_lock(World& world, bool on) {
    store_lock_ = on;
    world.remember_lock(on);
  }

  // Opens the gate in front of the parents' corner.
  void gate_to_corner(World& world) {
    store_address_.clear();
    world.go_to(kGate);
  }
  // Opens the gate in front of a store page.
  void gate_to_store(World& world, std::string_view address) {
    store_address_ = std::string(address);
    world.go_to(kGate);
  }
  // The gate was passed: the store page opens and the title comes back, or the corner opens.
  void gate_passed(World& world) {
    if (store_address_.empty()) {
      world.go_to(kParentsCorner);
      return;
    }
    world.open_address(store_address_);
    store_address_.clear();
    world.go_to(kFirstScreen);
  }

 private:
  bool store_lock_;
  std::string store_address_;  // empty: the gate leads to the corner
};

}  // namespace kenali::app
