/*
 * Checks the message bus through its static calls, which register, send, cancel and count handlers
 * under a message name. Most receivers are Listener components that write into one journal owned
 * by the fixture, so a single vector comparison shows both who was called and in what order. The
 * captured log is the second witness: many cases clear it just before the step under test, so that
 * the count and exact text of the entries belong to that step. Hooks run from inside handlers
 * drive the later cases, where registrations change, receivers die or exceptions fly while a send
 * is still going through its handlers.
 */
#include "framework/bus/MsgDispatcher.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SmallFunction.h"
#include "framework/bus/MsgNameDefine.h"
#include "support/FrameworkFixture.h"

namespace {

using candrel::MsgArg;
using candrel::MsgDispatcher;
using candrel::ParamList;
using engine::LogLevel;

// The expected log lines below spell this text out, so a new value here means changing those
// strings too.
constexpr const char* kMsg = "MSG_TEST";
constexpr const char* kOther = "MSG_TEST_OTHER";

// A component receiver that writes "<name>" (or "<name>.Other") into a journal when called.
class Listener : public engine::Component, public candrel::IMsgReceiver {
  ENGINE_COMPONENT(Listener)
 public:
  Listener() = default;
  Listener(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}

  // The name is written before the hook runs. A nested send therefore adds its entries after this
  // one, and the entry is there even when the hook throws.
  void OnMsg(const ParamList& params) {
    journal_->push_back(name_);
    lastCount = params.size();
    if (hook) hook(params);
  }
  void Other(const ParamList&) { journal_->push_back(name_ + ".Other"); }

  // Empty unless a test sets it. The hooks capture locals of the test body by reference, so they
  // may run only while that body is active.
  std::function<void(const ParamList&)> hook;
  // Starts at a count that no test sends, so reading 0 later proves the handler ran with an empty
  // list and was not merely skipped.
  size_t lastCount = 99;

 private:
  // Borrowed from the fixture. A default-constructed Listener has null here and OnMsg dereferences
  // it, so listeners have to come from MsgBus::Make.
  std::vector<std::string>* journal_ = nullptr;
  std::string name_;
};

// Cancels its registrations itself when it dies.
class AutoListener : public engine::Component, public candrel::MsgAutoCancel {
  ENGINE_COMPONENT(AutoListener)
 public:
  void OnMsg(const ParamList&) { ++calls; }
  int calls = 0;
};

// Used as a sending component: the send log is expected to show it as its node's name followed by
// its type, "Board (Sender)".
class Sender : public engine::Component, public candrel::IMsgSender {
  ENGINE_COMPONENT(Sender)
};

int gFreeCalls = 0;
void FreeHandler(const ParamList&) {
  ++gFreeCalls;
}

class MsgBus : public frameworktest::FrameworkTest {
 protected:
  // Each listener gets a node of its own, named like its journal entry. The returned pointer is
  // not owning and dangles once that node is destroyed.
  Listener* Make(const std::string& name) {
    return engine.CreateNode(name)->AddComponent<Listener>(&journal, name);
  }
  // Sends without a sender, which the log renders as "null".
  void Send(const char* name, const ParamList& params = {}) { MsgDispatcher::SendMsg(nullptr, name, params); }

  std::vector<std::string> journal;
};

// --- order and duplicates -------------------------------------------------------------------------

TEST_F(MsgBus, SendCallsTheNewestRegistrationFirst) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"B", "A"}));
}

// A duplicate is the pair of receiver and callback under one name; changing either half makes a
// new registration.
TEST_F(MsgBus, SameReceiverAndSameCallbackRegisterOnce) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  logs.Clear();
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 1u);
  EXPECT_TRUE(logs.Contains("消息系统 【注册】： MSG_TEST 已经注册！"));

  // Another member of the same receiver, or the same member of another receiver, is new.
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::Other);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  // A plain function has an identity too; a lambda has none, so it is never a duplicate.
  MsgDispatcher::RegisterMsg(a, kMsg, &FreeHandler);
  MsgDispatcher::RegisterMsg(a, kMsg, &FreeHandler);
  auto lambda = [](const ParamList&) {};
  MsgDispatcher::RegisterMsg(a, kMsg, lambda);
  MsgDispatcher::RegisterMsg(a, kMsg, lambda);
  // The six are A's OnMsg, A's Other, B's OnMsg, FreeHandler once, and the same lambda twice.
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 6u);
}

TEST_F(MsgBus, BadRegistrationsAreLoggedAndAddNothing) {
  Listener* a = Make("A");
  MsgDispatcher::RegisterMsg(a, "", &Listener::OnMsg);
  EXPECT_TRUE(logs.Contains("消息系统 【注册】： 消息名称是 null或者empty"));
  // The cast gives the null a member-pointer type, so this takes the same registration path as a
  // real member function.
  MsgDispatcher::RegisterMsg(a, kMsg, static_cast<void (Listener::*)(const ParamList&)>(nullptr));
  EXPECT_TRUE(logs.Contains("消息系统 【注册】： MSG_TEST callback是null"));
  // Needed because the next check looks for a fragment of the text just matched; the old entry
  // would satisfy it.
  logs.Clear();
  MsgDispatcher::RegisterMsg(a, kMsg, candrel::VoidDelegate::WithParams());
  EXPECT_TRUE(logs.Contains("MSG_TEST callback是null"));
  EXPECT_FALSE(MsgDispatcher::HasEntry(""));
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 0u);

  logs.Clear();
  MsgDispatcher::SendMsg(nullptr, "");
  MsgDispatcher::CancelLogicMsg(a, "");
  ASSERT_EQ(logs.entries().size(), 2u);
  // Sending and cancelling under an empty name are both expected to log the line that registering
  // logs, with the same tag.
  for (const auto& e : logs.entries()) EXPECT_EQ(e.text, "消息系统 【注册】： 消息名称是 null或者empty");
}

// --- cancelling -----------------------------------------------------------------------------------

TEST_F(MsgBus, CancelRemovesOnlyTheFirstRegistrationOfThatReceiver) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::Other);
  // A cancel names no callback. Of A's two registrations the older one, OnMsg, goes; Other stays
  // and, being the newest, is called before B.
  MsgDispatcher::CancelLogicMsg(a, kMsg);
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Other", "B"}));

  logs.Clear();
  Listener* c = Make("C");
  // The name has an entry but C is not in it. That logs "not found", a different text from
  // cancelling a name that has no entry at all.
  MsgDispatcher::CancelLogicMsg(c, kMsg);
  EXPECT_TRUE(logs.Contains("消息系统 【注销】： MSG_TEST 消息没有找到"));
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 2u);
}

TEST_F(MsgBus, CancelWithIsAllRemovesEveryReceiversEntry) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kOther, &Listener::OnMsg);
  // With the last argument true the receiver no longer selects anything: A is passed, yet B's
  // registration under this name goes as well. B's registration under kOther is untouched.
  MsgDispatcher::CancelLogicMsg(a, kMsg, true);
  EXPECT_FALSE(MsgDispatcher::HasEntry(kMsg));
  logs.Clear();
  Send(kMsg);
  Send(kOther);
  EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
  EXPECT_TRUE(logs.Contains("消息系统 【发送】： MSG_TEST 此消息没有注册！"));
  MsgDispatcher::CancelLogicMsg(a, kMsg);
  EXPECT_TRUE(logs.Contains("消息系统 【注销】： MSG_TEST 此消息没有注册！"));
}

TEST_F(MsgBus, SendOfANeverRegisteredNameOnlyLogs) {
  Send("MSG_NOBODY", {1});
  ASSERT_EQ(logs.entries().size(), 1u);
  EXPECT_EQ(logs.entries()[0].text, "消息系统 【发送】： MSG_NOBODY 此消息没有注册！");
  // Sending must not create an entry as a side effect of looking the name up.
  EXPECT_FALSE(MsgDispatcher::HasEntry("MSG_NOBODY"));
}

TEST_F(MsgBus, SendAfterTheOnlyReceiverCancelledDoesNothing) {
  Listener* a = Make("A");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::CancelLogicMsg(a, kMsg);
  logs.Clear();
  Send(kMsg);
  // An ordinary cancel leaves the empty entry behind. The send therefore finds the name and stays
  // silent, where a name without an entry would log that it is not registered.
  EXPECT_TRUE(MsgDispatcher::HasEntry(kMsg));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(logs.entries().empty());
}

TEST_F(MsgBus, NamesAreExactAndCaseSensitive) {
  Listener* a = Make("A");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  Send("msg_test");
  // One trailing space is enough to make a different name; nothing is trimmed.
  Send("MSG_TEST ");
  EXPECT_TRUE(journal.empty());
}

// --- arguments and the send log -------------------------------------------------------------------

TEST_F(MsgBus, EmptyArgumentsReachHandlersAndTheLogShowsNone) {
  Listener* a = Make("A");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  Sender* sender = engine.CreateNode("Board")->AddComponent<Sender>();
  logs.Clear();
  MsgDispatcher::SendMsg(sender, kMsg);
  EXPECT_EQ(a->lastCount, 0u);
  ASSERT_EQ(logs.entries().size(), 1u);
  EXPECT_EQ(logs.entries()[0].text, "消息系统 【发送】： Board (Sender) 开始发送 MSG_TEST 参数>>>> ");
}

TEST_F(MsgBus, TheSendLogRendersEachArgument) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  logs.Clear();
  // A bare node as sender is logged by its name alone. The int64_t value does not fit in 32 bits,
  // so it would show any narrowing on the way to the text.
  MsgDispatcher::SendMsg(engine.CreateNode("Home"), kMsg,
                         {7, 2.5f, std::string("红包"), true, int64_t{-9000000000}, std::vector<int>{}});
  ASSERT_EQ(logs.entries().size(), 2u);  // one line per handler called
  // A vector has no text form here and is shown by its C++ type name. The spelling of that name
  // comes from the standard library in use, so this string depends on the toolchain.
  EXPECT_EQ(logs.entries()[0].text,
            "消息系统 【发送】： Home 开始发送 MSG_TEST 参数>>>> 7, 2.5, 红包, true, -9000000000, "
            "std::vector<int, std::allocator<int> >");
  EXPECT_EQ(logs.entries()[1].text, logs.entries()[0].text);

  logs.Clear();
  MsgDispatcher::SendMsg("GameCenter", kMsg, {std::any()});
  MsgDispatcher::SendMsg(nullptr, kMsg);
  // Two sends to two handlers give four lines: entries 0 and 1 belong to the first send, 2 and 3
  // to the second.
  ASSERT_EQ(logs.entries().size(), 4u);
  EXPECT_EQ(logs.entries()[0].text, "消息系统 【发送】： GameCenter 开始发送 MSG_TEST 参数>>>> null");
  EXPECT_EQ(logs.entries()[2].text, "消息系统 【发送】： null 开始发送 MSG_TEST 参数>>>> ");
}

TEST_F(MsgBus, AClosedDebugLogSilencesTheBus) {
  // Switched off before the first registration, so the duplicate, the send and the unknown name
  // below would each have logged a line otherwise.
  candrel::DebugUtil::SetOpenLog(false);
  Listener* a = Make("A");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  Send(kMsg);
  Send("MSG_NOBODY");
  // One call, not two: the duplicate is still refused when its log line is suppressed.
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_TRUE(logs.entries().empty());
}

TEST_F(MsgBus, MsgArgChecksTypeAndIndex) {
  const ParamList params = {5, std::string("x")};
  ASSERT_NE(MsgArg<int>(params, 0, kMsg), nullptr);
  EXPECT_EQ(*MsgArg<int>(params, 0, kMsg), 5);
  EXPECT_EQ(*MsgArg<std::string>(params, 1, kMsg), "x");
  EXPECT_TRUE(logs.entries().empty());

  struct Case {
    const char* what;
    // Held as an untyped pointer because the cases ask for different types; only null matters
    // here.
    const void* got;
    const char* expectedText;
  };
  // Elements of a braced list are evaluated from left to right, so the MsgArg calls log in table
  // order and entry i belongs to case i.
  const Case cases[] = {
      {"wrong type", MsgArg<float>(params, 0, "MSG_ADD_MONEY"),
       "MsgArg: message MSG_ADD_MONEY argument 0 is int, expected float"},
      {"string as int", MsgArg<int>(params, 1, "MSG_ADD_MONEY"),
       "MsgArg: message MSG_ADD_MONEY argument 1 is std::string, expected int"},
      {"missing", MsgArg<int>(params, 2, "MSG_ADD_MONEY"),
       "MsgArg: message MSG_ADD_MONEY argument 2 is missing (2 given), expected int"},
  };
  // An ASSERT, because the loop below indexes the log by case number and must not run past its
  // end.
  ASSERT_EQ(logs.entries().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(cases[i].got, nullptr);
    EXPECT_EQ(logs.entries()[i].level, LogLevel::Error);
    EXPECT_EQ(logs.entries()[i].text, cases[i].expectedText);
  }
}

TEST_F(MsgBus, ALentArgumentIsReadAsTheSendersOwnValueAndLoggedAsABoxedOne) {
  const std::string text = "雷雨 card text, long enough to need the heap";
  const engine::SmallFunction<void()> action = [] {};
  std::vector<const void*> seen;
  Listener* a = Make("A");
  MsgDispatcher::RegisterMsg(a, kMsg, [&](const ParamList& p) {
    // Stores the addresses the handler was given, so they can be compared after the send with
    // those of the sender's own locals.
    seen = {MsgArg<std::string>(p, 0, kMsg), candrel::MsgArgIf<engine::SmallFunction<void()>>(p, 1),
            candrel::MsgArgIf<int>(p, 1)};
  });
  logs.Clear();
  MsgDispatcher::SendMsg("GameCenter", kMsg, {candrel::MsgLend(text), candrel::MsgLend(action)});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], &text) << "no copy: the handler reads the sender's string";
  EXPECT_EQ(seen[1], &action);
  EXPECT_EQ(seen[2], nullptr) << "a lent value of another type is not an int, and MsgArgIf logs nothing";
  ASSERT_EQ(logs.entries().size(), 1u);
  // A lent string is logged by its text like a boxed one. The lent function has no text form, so
  // its type name appears, and that name shows the loan travels as a reference wrapper to const.
  EXPECT_EQ(logs.entries()[0].text, "消息系统 【发送】： GameCenter 开始发送 MSG_TEST 参数>>>> " + text +
                                        ", std::reference_wrapper<engine::SmallFunction<void ()> const>");

  logs.Clear();
  const ParamList lentInt = {candrel::MsgLend(5)};
  EXPECT_EQ(MsgArg<float>(lentInt, 0, "MSG_ADD_MONEY"), nullptr);
  ASSERT_EQ(logs.entries().size(), 1u) << "a lent value of the wrong type is logged like a boxed one";
}

// --- receivers that die ---------------------------------------------------------------------------

TEST_F(MsgBus, ADestroyedReceiverIsNeverCalledAndIsRemoved) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  // The lambda captures only the fixture and would run without trouble after B is gone. Its
  // absence from the journal shows that the bus checks the receiver, not the callback.
  MsgDispatcher::RegisterMsg(b, kMsg, [this](const ParamList&) { journal.push_back("B.lambda"); });
  engine.Destroy(b->node());
  engine.Tick(0.01f);  // the node is freed at the end of the frame
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 1u);
}

TEST_F(MsgBus, AReceiverDestroyedDuringASendIsNotCalled) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  // Fetched before the send, since the hook frees A and the pointer to it may not be used
  // afterwards.
  engine::Node* victim = a->node();
  // B is the newer registration and runs first, so A is freed while it is still the next one to be
  // called.
  b->hook = [&](const ParamList&) { engine.DestroyImmediate(victim); };
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 1u);
}

TEST_F(MsgBus, AnAutoCancellingReceiverLeavesTheBusWhenItDies) {
  auto* a = engine.CreateNode("A")->AddComponent<AutoListener>();
  MsgDispatcher::RegisterMsg(a, kMsg, &AutoListener::OnMsg);
  MsgDispatcher::RegisterMsg(a, kOther, &AutoListener::OnMsg);
  Send(kMsg);
  EXPECT_EQ(a->calls, 1);
  engine.DestroyImmediate(a->node());
  // No send happens between the destruction and these counts, so the registrations were removed by
  // the receiver's own death and not by a later send tidying up.
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 0u);
  EXPECT_EQ(MsgDispatcher::HandlerCount(kOther), 0u);
}

// --- re-entrancy ----------------------------------------------------------------------------------

TEST_F(MsgBus, ANestedSendRunsToCompletionInsideTheOuterOne) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  Listener* c = Make("C");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(c, kOther, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(a, kOther, &Listener::Other);
  b->hook = [&](const ParamList&) { Send(kOther); };
  Send(kMsg);
  // The outer send calls B, whose hook sends kOther. That inner send runs its newest handler,
  // A.Other, then C, and only then does the outer one go on to A.
  EXPECT_EQ(journal, (std::vector<std::string>{"B", "A.Other", "C", "A"}));
}

TEST_F(MsgBus, ARegistrationMadeDuringASendWaitsForTheNextSend) {
  Listener* a = Make("A");
  Listener* late = Make("Late");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  a->hook = [&](const ParamList&) { MsgDispatcher::RegisterMsg(late, kMsg, &Listener::OnMsg); };
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
  journal.clear();
  Send(kMsg);
  // Late is now the newest and comes first. A's hook registers it again during this send, which
  // the duplicate rule turns into nothing.
  EXPECT_EQ(journal, (std::vector<std::string>{"Late", "A"}));
}

TEST_F(MsgBus, CancelsDuringASendAreHonouredAtOnce) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  Listener* c = Make("C");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(c, kMsg, &Listener::OnMsg);
  // C, called first, cancels A (not yet reached) and itself (running right now).
  c->hook = [&](const ParamList&) {
    MsgDispatcher::CancelLogicMsg(a, kMsg);
    MsgDispatcher::CancelLogicMsg(c, kMsg);
  };
  // The order is C, B, A. Removing A and the running C must neither call A nor make the walk skip
  // B, which sits between them.
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"C", "B"}));
  journal.clear();
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
}

TEST_F(MsgBus, CancellingTheWholeEntryDuringASendStopsIt) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  b->hook = [&](const ParamList&) {
    MsgDispatcher::CancelLogicMsg(b, kMsg, true);
    MsgDispatcher::RegisterMsg(a, kMsg, &Listener::Other);  // a new entry, not this send's
  };
  Send(kMsg);
  // A's OnMsg was next in line but went with the old entry. A's Other sits in the new entry, which
  // this send never visits, so the journal ends with B.
  EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 1u);
}

TEST_F(MsgBus, AThrowingCallbackEndsThatSendAndTheNextSendWorks) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  bool fail = true;
  b->hook = [&](const ParamList&) {
    // std::exchange returns the old value and stores false, so the hook throws on its first call
    // only.
    if (std::exchange(fail, false)) throw std::runtime_error("boom");
  };
  EXPECT_THROW(Send(kMsg), std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
  // The exception stops the send before A but costs no registration.
  EXPECT_EQ(MsgDispatcher::HandlerCount(kMsg), 2u);
  journal.clear();
  // Would expose any "send in progress" state left behind by the exception.
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"B", "A"}));
}

TEST_F(MsgBus, AThrowFromANestedSendUnwindsBothSends) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  MsgDispatcher::RegisterMsg(a, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(b, kMsg, &Listener::OnMsg);
  MsgDispatcher::RegisterMsg(a, kOther, [](const ParamList&) { throw std::runtime_error("inner"); });
  b->hook = [&](const ParamList&) { Send(kOther); };
  EXPECT_THROW(Send(kMsg), std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
  // Without this the next send would nest again and throw again.
  b->hook = nullptr;
  journal.clear();
  Send(kMsg);
  EXPECT_EQ(journal, (std::vector<std::string>{"B", "A"}));
}

// --- names ----------------------------------------------------------------------------------------

TEST(MsgNameDefine, ThirtySevenDistinctNamesEachSpelledAsItsConstant) {
  namespace names = candrel::MsgNameDefine;
  // Adding or removing a name means changing both counts here. The second count, over a set,
  // catches two constants with the same text.
  EXPECT_EQ(names::kAllMsgNames.size(), 37u);
  const std::set<std::string_view> distinct(names::kAllMsgNames.begin(), names::kAllMsgNames.end());
  EXPECT_EQ(distinct.size(), 37u);
  EXPECT_STREQ(names::MSG_ADD_SKILL_TO_STACK, "MSG_ADD_SKILL_TO_STACK");
  EXPECT_STREQ(names::GOTOTIME0, "GOTOTIME0");
  EXPECT_STREQ(names::DAY_CLEAR_21, "DAY_CLEAR_21");
  EXPECT_STREQ(names::MSG_ADD_EX, "MSG_ADD_EX");
  // The first and last entries are fixed as well, so a name added at either end fails here even if
  // the count is updated.
  EXPECT_EQ(names::kAllMsgNames.front(), "MSG_ADD_SKILL_TO_STACK");
  EXPECT_EQ(names::kAllMsgNames.back(), "MSG_ADD_EX");
}

}  // namespace
