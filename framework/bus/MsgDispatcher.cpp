// Re-entrancy: a send walks a snapshot of the handler list (shared pointers, so a handler cancelled
// mid-send stays valid while the walk holds it) and re-checks each handler's `registered` flag and
// receiver right before calling it. So a handler cancelled during the send is skipped, one added
// during the send is not in the snapshot, nested sends run to completion, and nothing is called
// twice. Every mutation of the registry is complete before a callback runs, so an exception thrown
// by a callback leaves it consistent; the snapshot is released on the way out. Snapshot buffers are
// kept per nesting depth and reused, so a steady send allocates nothing.

#include "framework/bus/MsgDispatcher.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "framework/singletons/ProcessState.h"
#include "framework/util/DebugUtil.h"

namespace candrel {
namespace {

constexpr std::string_view kRegisterTag = "消息系统 【注册】：";
constexpr std::string_view kSendTag = "消息系统 【发送】：";
constexpr std::string_view kCancelTag = "消息系统 【注销】：";
constexpr std::string_view kEmptyName = "消息名称是 null或者empty";

void BusLog(std::string_view tag, std::string_view msg) {
  DebugUtil::Log(tag, msg, "white");
}

std::string Concat(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}

template <class N>
bool AppendNumber(const std::any& v, std::string& out) {
  const N* n = std::any_cast<N>(&v);
  if (n == nullptr) return false;
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *n);
  if (ec == std::errc()) out.append(buf, end);
  return true;
}

void AppendParam(const std::any& v, std::string& out) {
  if (!v.has_value()) {
    out += "null";
  } else if (const bool* b = std::any_cast<bool>(&v)) {
    out += *b ? "true" : "false";
  } else if (const std::string* s = std::any_cast<std::string>(&v)) {
    out += *s;
  } else if (const auto* lent = std::any_cast<std::reference_wrapper<const std::string>>(&v)) {
    out += lent->get();
  } else if (const std::string_view* sv = std::any_cast<std::string_view>(&v)) {
    out += *sv;
  } else if (const char* const* cs = std::any_cast<const char*>(&v)) {
    out += *cs != nullptr ? *cs : "null";
  } else if (AppendNumber<int>(v, out) || AppendNumber<long>(v, out) || AppendNumber<long long>(v, out) ||
             AppendNumber<unsigned>(v, out) || AppendNumber<unsigned long>(v, out) ||
             AppendNumber<unsigned long long>(v, out) || AppendNumber<short>(v, out) ||
             AppendNumber<unsigned short>(v, out) || AppendNumber<float>(v, out) ||
             AppendNumber<double>(v, out)) {
  } else {
    out += DemangledTypeName(v.type());
  }
}

// Snapshot buffers, one per nesting depth; the depth guard empties its buffer even when a callback
// throws.
std::vector<std::unique_ptr<MsgDispatcher::HandlerList>> gSnapshots;
size_t gDepth = 0;

class SnapshotScope {
 public:
  SnapshotScope() {
    if (gSnapshots.size() <= gDepth) gSnapshots.push_back(std::make_unique<MsgDispatcher::HandlerList>());
    list_ = gSnapshots[gDepth++].get();
  }
  ~SnapshotScope() {
    list_->clear();
    --gDepth;
  }
  SnapshotScope(const SnapshotScope&) = delete;
  SnapshotScope& operator=(const SnapshotScope&) = delete;
  MsgDispatcher::HandlerList& list() { return *list_; }

 private:
  MsgDispatcher::HandlerList* list_;
};

}  // namespace

MsgDispatcher::Dict MsgDispatcher::mMsgHandlerDict;

std::string IMsgSender::MsgSenderName() const {
  if (const auto* c = dynamic_cast<const engine::Component*>(this)) {
    return c->node() != nullptr ? c->node()->name() + " (" + std::string(c->TypeName()) + ")"
                                : std::string(c->TypeName());
  }
  return DemangledTypeName(typeid(*this));
}

std::string MsgSenderRef::ComponentName(const engine::Component& c) {
  return c.node() != nullptr ? c.node()->name() + " (" + std::string(c.TypeName()) + ")"
                             : std::string(c.TypeName());
}

void MsgDispatcher::Add(MsgReceiverRef receiver, std::string_view msgName, VoidDelegate::WithParams callback,
                        std::string identity) {
  if (msgName.empty()) {
    BusLog(kRegisterTag, kEmptyName);
    return;
  }
  if (!callback) {
    BusLog(kRegisterTag, Concat(msgName, " callback是null"));
    return;
  }
  if (receiver.get() == nullptr) {
    BusLog(kRegisterTag, Concat(msgName, " receiver是null"));
    return;
  }
  auto it = mMsgHandlerDict.find(msgName);
  if (it == mMsgHandlerDict.end()) {
    ProcessState::Register(&MsgDispatcher::ClearAll);
    it = mMsgHandlerDict.emplace(std::string(msgName), HandlerList()).first;
  }
  HandlerList& list = it->second;
  if (!identity.empty()) {
    const bool duplicate = std::any_of(list.begin(), list.end(), [&](const auto& h) {
      return h->receiverLife.SameAs(receiver.life()) && h->identity == identity;
    });
    if (duplicate) {
      BusLog(kRegisterTag, Concat(msgName, " 已经注册！"));
      return;
    }
  }
  auto handler = std::make_shared<LogicMsgHandler>();
  handler->receiverLife = receiver.life();
  handler->receiver = receiver.get();
  handler->callback = std::move(callback);
  handler->identity = std::move(identity);
  list.push_back(std::move(handler));
}

void MsgDispatcher::Remove(std::string_view msgName, const LogicMsgHandler* handler) {
  auto it = mMsgHandlerDict.find(msgName);
  if (it == mMsgHandlerDict.end()) return;
  HandlerList& list = it->second;
  auto at = std::find_if(list.begin(), list.end(), [handler](const auto& h) { return h.get() == handler; });
  if (at == list.end()) return;
  (*at)->registered = false;
  list.erase(at);
}

void MsgDispatcher::SendMsg(MsgSenderRef sender, std::string_view msgName, const ParamList& paramList) {
  if (msgName.empty()) {
    BusLog(kRegisterTag, kEmptyName);
    return;
  }
  auto it = mMsgHandlerDict.find(msgName);
  if (it == mMsgHandlerDict.end()) {
    if (DebugUtil::isOpenLog()) BusLog(kSendTag, Concat(msgName, " 此消息没有注册！"));
    return;
  }
  if (it->second.empty()) return;

  SnapshotScope scope;
  HandlerList& snapshot = scope.list();
  snapshot.assign(it->second.begin(), it->second.end());
  std::string logText;  // built once per send, only when the log is open
  for (size_t i = snapshot.size(); i-- > 0;) {
    LogicMsgHandler* h = snapshot[i].get();
    if (!h->registered) continue;
    if (!h->receiverLife.Alive()) {
      Remove(msgName, h);
      continue;
    }
    if (DebugUtil::isOpenLog()) {
      if (logText.empty()) {
        logText = sender.ToString();
        logText.append(" 开始发送 ").append(msgName).append(" 参数>>>> ").append(FormatParams(paramList));
      }
      BusLog(kSendTag, logText);
    }
    h->callback(paramList);
  }
}

void MsgDispatcher::CancelLogicMsg(MsgReceiverRef receiver, std::string_view msgName, bool isAll) {
  if (msgName.empty()) {
    BusLog(kRegisterTag, kEmptyName);
    return;
  }
  auto it = mMsgHandlerDict.find(msgName);
  if (it == mMsgHandlerDict.end()) {
    BusLog(kCancelTag, Concat(msgName, " 此消息没有注册！"));
    return;
  }
  HandlerList& list = it->second;
  if (isAll) {
    HandlerList removed;
    removed.swap(list);
    mMsgHandlerDict.erase(it);
    for (auto& h : removed) h->registered = false;
    return;
  }
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const auto& h) { return h->receiverLife.SameAs(receiver.life()); });
  if (at == list.end()) {
    BusLog(kCancelTag, Concat(msgName, " 消息没有找到"));
    return;
  }
  (*at)->registered = false;
  list.erase(at);
}

void MsgDispatcher::CancelAllOf(const IMsgReceiver* receiver) {
  if (receiver == nullptr) return;
  // By address: a dead registration at the same address is garbage too, and a live one is this
  // receiver's (two live objects never share an address).
  for (auto& [name, list] : mMsgHandlerDict) {
    std::erase_if(list, [receiver](const auto& h) {
      if (h->receiver != receiver) return false;
      h->registered = false;
      return true;
    });
  }
}

size_t MsgDispatcher::HandlerCount(std::string_view msgName) {
  auto it = mMsgHandlerDict.find(msgName);
  return it == mMsgHandlerDict.end() ? 0 : it->second.size();
}

bool MsgDispatcher::HasEntry(std::string_view msgName) {
  return mMsgHandlerDict.find(msgName) != mMsgHandlerDict.end();
}

void MsgDispatcher::ClearAll() {
  for (auto& [name, list] : mMsgHandlerDict)
    for (auto& h : list) h->registered = false;
  mMsgHandlerDict.clear();
}

std::string MsgDispatcher::FormatParams(const ParamList& paramList) {
  std::string out;
  for (size_t i = 0; i < paramList.size(); ++i) {
    if (i > 0) out += ", ";
    AppendParam(paramList[i], out);
  }
  return out;
}

void LogMsgArgProblem(std::string_view msgName, size_t index, const ParamList& paramList,
                      const std::type_info& expected) {
  std::string text = "MsgArg: message ";
  text.append(msgName).append(" argument ").append(std::to_string(index));
  if (index >= paramList.size()) {
    text.append(" is missing (").append(std::to_string(paramList.size())).append(" given), expected ");
  } else {
    text.append(" is ").append(DemangledTypeName(paramList[index].type())).append(", expected ");
  }
  text.append(DemangledTypeName(expected));
  engine::LogError(text);
}

}  // namespace candrel
