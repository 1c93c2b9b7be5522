#pragma once
// The message bus: synchronous, main thread only. A message name maps to its handlers in
// registration order; a send calls them from the newest registration to the oldest.
//
// A registration is identified by its receiver and its callback. Member functions and plain
// functions carry an identity (the pointer's bytes), so registering the same pair twice is caught;
// a lambda has none and never counts as a duplicate.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "framework/bus/IMsgReceiver.h"
#include "framework/tables/TypeNames.h"

namespace candrel {

/// Who sends: any pointer, rendered as text only when the send is logged.
class MsgSenderRef {
 public:
  MsgSenderRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <class S>
  MsgSenderRef(const S* sender)  // NOLINT(google-explicit-constructor): any sender converts
      : sender_(sender), render_(sender != nullptr ? &Render<S> : nullptr) {}

  std::string ToString() const { return render_ != nullptr ? render_(sender_) : std::string("null"); }

 private:
  template <class S>
  static std::string Render(const void* p) {
    const S* s = static_cast<const S*>(p);
    if constexpr (std::is_base_of_v<IMsgSender, S>) {
      return static_cast<const IMsgSender*>(s)->MsgSenderName();
    } else if constexpr (std::is_base_of_v<engine::Node, S>) {
      return s->name();
    } else if constexpr (std::is_base_of_v<engine::Component, S>) {
      return ComponentName(*s);
    } else if constexpr (std::is_same_v<S, char>) {
      return std::string(s);  // a static context names itself: SendMsg("GameCenter", ...)
    } else {
      return DemangledTypeName(typeid(S));
    }
  }
  static std::string ComponentName(const engine::Component& c);

  const void* sender_ = nullptr;
  std::string (*render_)(const void*) = nullptr;
};

/// Who receives: the receiver's pointer and its life token, the bus's notion of "same receiver".
class MsgReceiverRef {
 public:
  template <class R>
  MsgReceiverRef(R* receiver)  // NOLINT(google-explicit-constructor): any receiver converts
      : receiver_(receiver),
        life_(receiver != nullptr ? static_cast<const engine::Object*>(receiver)->Life()
                                  : engine::LifeRef()) {
    static_assert(std::is_base_of_v<IMsgReceiver, R>, "a receiver implements IMsgReceiver");
    static_assert(std::is_base_of_v<engine::Object, R>,
                  "a receiver is an engine::Object, so it can die safely");
  }

  IMsgReceiver* get() const { return receiver_; }
  const engine::LifeRef& life() const { return life_; }

 private:
  IMsgReceiver* receiver_ = nullptr;
  engine::LifeRef life_;
};

class MsgDispatcher {
 public:
  struct LogicMsgHandler {
    engine::LifeRef receiverLife;  // weak: empty once the receiver dies
    IMsgReceiver* receiver = nullptr;
    VoidDelegate::WithParams callback;
    std::string identity;    // callback's identity bytes; empty for lambdas
    bool registered = true;  // false once cancelled, so a send that holds it skips it
  };
  using HandlerList = std::vector<std::shared_ptr<LogicMsgHandler>>;

  /// Registers `receiver->method` for `msgName`.
  template <class R, class C>
  static void RegisterMsg(R* receiver, std::string_view msgName, void (C::*method)(const ParamList&)) {
    static_assert(std::is_base_of_v<C, R>, "the handler is a member of the receiver");
    VoidDelegate::WithParams fn;
    if (method != nullptr && receiver != nullptr)
      fn = [receiver, method](const ParamList& p) { (receiver->*method)(p); };
    Add(MsgReceiverRef(receiver), msgName, std::move(fn), Identity(typeid(C), &method, sizeof method));
  }
  template <class R, class C>
  static void RegisterMsg(R* receiver, std::string_view msgName, void (C::*method)(const ParamList&) const) {
    static_assert(std::is_base_of_v<C, R>, "the handler is a member of the receiver");
    VoidDelegate::WithParams fn;
    if (method != nullptr && receiver != nullptr)
      fn = [receiver, method](const ParamList& p) { (receiver->*method)(p); };
    Add(MsgReceiverRef(receiver), msgName, std::move(fn), Identity(typeid(C), &method, sizeof method));
  }
  /// Registers a plain function on behalf of `receiver` (it stops with the receiver).
  static void RegisterMsg(MsgReceiverRef receiver, std::string_view msgName, void (*fn)(const ParamList&)) {
    Add(std::move(receiver), msgName,
        fn != nullptr ? VoidDelegate::WithParams(fn) : VoidDelegate::WithParams(),
        Identity(typeid(fn), &fn, sizeof fn));
  }
  /// Registers any callable (a lambda, a std::function); it has no identity, so never a duplicate.
  template <class F>
  requires(
      std::is_invocable_v<F&, const ParamList&> && !std::is_pointer_v<std::decay_t<F>> &&
      !std::is_member_function_pointer_v<std::decay_t<F>>) static void RegisterMsg(MsgReceiverRef receiver,
                                                                                   std::string_view msgName,
                                                                                   F&& callback) {
    Add(std::move(receiver), msgName, VoidDelegate::WithParams(std::forward<F>(callback)), {});
  }

  /// Calls every live handler of `msgName`, newest registration first.
  static void SendMsg(MsgSenderRef sender, std::string_view msgName, const ParamList& paramList = {});

  /// Removes the first registration of `receiver` for `msgName`, or with `isAll` the whole entry
  /// (every receiver's registrations).
  static void CancelLogicMsg(MsgReceiverRef receiver, std::string_view msgName, bool isAll = false);
  /// Removes every registration of `receiver`, under every name. Matches by address, so it is safe
  /// from the receiver's own destructor.
  static void CancelAllOf(const IMsgReceiver* receiver);

  /// Registrations held for `msgName` (dead receivers included until a send meets them).
  static size_t HandlerCount(std::string_view msgName);
  /// True while `msgName` has an entry, even an empty one.
  static bool HasEntry(std::string_view msgName);
  /// Forgets every registration: for tests and shutdown.
  static void ClearAll();

  /// The arguments as the send log shows them: "1, 2.5, text, true, SomeType".
  static std::string FormatParams(const ParamList& paramList);

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Dict = std::unordered_map<std::string, HandlerList, NameHash, std::equal_to<>>;

  static std::string Identity(const std::type_info& type, const void* bytes, size_t size) {
    std::string id(type.name());
    id.push_back('\0');
    id.append(static_cast<const char*>(bytes), size);
    return id;
  }
  static void Add(MsgReceiverRef receiver, std::string_view msgName, VoidDelegate::WithParams callback,
                  std::string identity);
  static void Remove(std::string_view msgName, const LogicMsgHandler* handler);

  static Dict mMsgHandlerDict;
};

/// A receiver base whose destruction cancels every registration of the receiver, so the bus never
/// holds it dead. Derive from it instead of IMsgReceiver.
class MsgAutoCancel : public IMsgReceiver {
 protected:
  MsgAutoCancel() = default;
  MsgAutoCancel(const MsgAutoCancel&) = default;  // a copy starts with no registrations
  MsgAutoCancel& operator=(const MsgAutoCancel&) = default;
  ~MsgAutoCancel() override { MsgDispatcher::CancelAllOf(this); }
};

/// Logs a type mismatch or a missing argument of a message; used by MsgArg.
void LogMsgArgProblem(std::string_view msgName, size_t index, const ParamList& paramList,
                      const std::type_info& expected);

/// Lends `value` to one send instead of boxing a copy of it: the argument holds a reference, so a
/// text or a callable travels without being copied onto the heap. The bus is synchronous, so the
/// value outlives every handler's call; a handler that keeps it keeps a copy. MsgArg<T> reads a lent
/// T as it reads a boxed one.
template <class T>
std::reference_wrapper<const T> MsgLend(const T& value) {
  return std::cref(value);
}

/// Argument `index` of a message as a T (boxed or lent), or null (and logged with the message name,
/// the index and the actual type) when it is missing or of another type.
template <class T>
const T* MsgArg(const ParamList& paramList, size_t index, std::string_view msgName) {
  if (index < paramList.size()) {
    if (const T* value = std::any_cast<T>(&paramList[index])) return value;
    if (const auto* lent = std::any_cast<std::reference_wrapper<const T>>(&paramList[index]))
      return &lent->get();
  }
  LogMsgArgProblem(msgName, index, paramList, typeid(T));
  return nullptr;
}

/// Argument `index` as a T when it is one (boxed or lent), else null, without logging: for an
/// argument that may come in one of several types.
template <class T>
const T* MsgArgIf(const ParamList& paramList, size_t index) {
  if (index >= paramList.size()) return nullptr;
  if (const T* value = std::any_cast<T>(&paramList[index])) return value;
  if (const auto* lent = std::any_cast<std::reference_wrapper<const T>>(&paramList[index]))
    return &lent->get();
  return nullptr;
}

}  // namespace candrel
