#pragma once
// The attribution service's start and its answer. The answer arrives through HandOver(), the one place
// where it enters the game: the service's listener calls it, and it runs the answer on the main
// thread. The stand-in services already call from the main thread (an engine timer), so HandOver
// runs the answer at once; a service that calls from its own thread needs HandOver to queue the
// answer for the main thread instead.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/singletons/Singleton.h"
#include "services/AFModel.h"

namespace candrel {

class AfGet : public FrameWork::Singleton<AfGet> {
 public:
  /// What the game does with an answer once it is held (installed by the economy).
  using AnswerHandler = std::function<void(const AFModel&)>;

  /// The last answer of this run; none before the service has answered.
  std::optional<AFModel> afModel;

  void SetAnswerHandler(AnswerHandler handler) { mHandler = std::move(handler); }

  /// Starts the attribution service with the developer key (a setting, never logged) and the
  /// distribution channel (DotManager::Channel) as the out-of-store source.
  void Start(std::string devKey);

  /// The service's answer as it arrives, on whichever thread it arrives.
  static void HandOver(std::string conversionData);

  /// On the main thread: reads the answer into afModel (an unreadable answer, logged, counts as an
  /// answer with no fields) and runs the handler.
  void onConversionDataSuccess(std::string_view conversionData);

  /// The answer's text as an AFModel; fields that are missing, null or not texts stay empty.
  static AFModel ReadModel(std::string_view conversionData);

 private:
  friend class FrameWork::Singleton<AfGet>;
  AfGet() = default;

  AnswerHandler mHandler;
};

}  // namespace candrel
