#pragma once
// The one reset of process-wide state. Whatever outlives an engine (a plain singleton, the message
// bus, a static cache) registers its reset here when it is first made, so tests start from nothing
// with one call and no list kept by hand.

#include <cstddef>

namespace candrel {

class ProcessState {
 public:
  using ResetFn = void (*)();

  /// Adds `reset` to the next ResetAll; a function already waiting is not added twice. May be
  /// called from inside a reset (a destructor that makes another singleton).
  static void Register(ResetFn reset);

  /// Runs every waiting reset, the latest registered first (so state made later, which may use
  /// earlier state, goes first), and forgets it. Resets registered while this runs are run in the
  /// same call, so the process is empty when it returns. For tests and orderly shutdown: references
  /// to the old objects dangle afterwards.
  static void ResetAll();

  /// Resets waiting for the next ResetAll.
  static size_t PendingCount();
};

}  // namespace candrel
