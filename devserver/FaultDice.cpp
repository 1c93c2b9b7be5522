/*
 * Decides at random whether a call gets a fault, and which one. One seeded generator feeds each
 * draw in turn, so the same seed, settings and order of calls repeat the same faults within one
 * standard library.
 */
#include "devserver/FaultDice.h"

#include "devserver/Wire.h"

namespace candrel::devserver {

namespace {

// The failure codes a client meets in play: an unknown user, a refused device, a storage failure, an
// unreadable request and a used-up daily cap.
constexpr std::array<int, 5> kCodes = {ServerCodes::kUnknownUser, ServerCodes::kDeviceRefused,
                                       ServerCodes::kServerFailure, ServerCodes::kBadRequest,
                                       ServerCodes::kDailyCap};

}  // namespace

FaultDice::FaultDice(const RandomFaultSettings& settings) : settings_(settings), generator_(settings.seed) {}

std::optional<Fault> FaultDice::Draw() {
  // A rate of zero or less leaves the generator unadvanced.
  if (settings_.rate <= 0) return std::nullopt;
  // The draw lies in [0, 1): at rate 0.25 a draw of 0.2 faults and 0.25 does not, while rate 1
  // faults every call.
  if (std::uniform_real_distribution<double>(0, 1)(generator_) >= settings_.rate) return std::nullopt;
  const int kind = std::uniform_int_distribution<int>(0, kKinds - 1)(generator_);
  ++tally_[static_cast<size_t>(kind)];
  // The number drawn is the enumerator's position, so kKinds must match Fault::Kind.
  switch (static_cast<Fault::Kind>(kind)) {
    case Fault::Kind::HttpStatus:
      return Fault::Status(500);
    case Fault::Kind::ErrorCode:
      return Fault::Error(kCodes[std::uniform_int_distribution<size_t>(0, kCodes.size() - 1)(generator_)],
                          "fault");
    case Fault::Kind::PlainJson:
      return Fault::PlainJson();
    case Fault::Kind::Truncated:
      return Fault::Truncated();
    case Fault::Kind::Delayed: {
      // A negative maximum becomes 0, as the distribution needs an ordered range; both ends can be
      // drawn.
      const auto most = std::max<std::int64_t>(settings_.maxDelay.count(), 0);
      return Fault::Delayed(
          std::chrono::milliseconds(std::uniform_int_distribution<std::int64_t>(0, most)(generator_)));
    }
    case Fault::Kind::Dropped:
      return Fault::Dropped();
  }
  return std::nullopt;
}

}  // namespace candrel::devserver
