#pragma once
// The two sides of the message bus and the shape of a message: positional boxed arguments.
//
// A receiver must also be an engine::Object (every component and node is one): the bus keeps a weak
// reference to it, so a receiver that dies is never called. IMsgReceiver itself does not derive from
// engine::Object because engine::Component already does (non-virtually); a second Object base would
// make `this` ambiguous in every component receiver. RegisterMsg checks the pairing at compile time.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/time/BlockPool.h"

namespace candrel {

/// A message's arguments, by position. The list's storage comes from the engine's block lists: a
/// message sent every move costs no heap allocation once play has warmed up.
using ParamList = std::vector<std::any, engine::blockpool::Allocator<std::any>>;

struct VoidDelegate {
  /// What a message handler is: one argument, the message's arguments.
  using WithParams = std::function<void(const ParamList& paramList)>;
};

/// Marks a class that registers for messages.
class IMsgReceiver {
 public:
  virtual ~IMsgReceiver() = default;
};

/// Marks a class that sends messages; its name appears in the bus's send log.
class IMsgSender {
 public:
  virtual ~IMsgSender() = default;
  /// "NodeName (Type)" for components, the type name otherwise.
  virtual std::string MsgSenderName() const;
};

}  // namespace candrel
