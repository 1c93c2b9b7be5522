/*
 * Turns analytics calls into JSON lines. Line builds the fields they share, WriteEvent and
 * WriteUser add the details, and log_ writes the result. Calls also leave state that shapes later
 * lines: the account, the common properties, running timers and the automatic tracking flags. The
 * constructor loads the install id and the first-time keys, so both are ready before Start.
 */
#include "platform/desktop/FileAnalytics.h"

#include <sys/utsname.h>

#include <fstream>
#include <random>
#include <utility>

namespace platform {
namespace {

// A random 32-character hexadecimal id.
std::string NewInstallId() {
  std::random_device device;
  std::string id;
  static constexpr char kHex[] = "0123456789abcdef";
  // Each pass adds one hexadecimal digit, 4 random bits, so the id carries 128 bits.
  for (int i = 0; i < 32; ++i) id += kHex[device() % 16];
  return id;
}

bool UsableInstallId(const std::string& id) {
  // Exactly 32 lowercase digits pass; an uppercase 'A' makes the id unusable and leads to a new
  // one.
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The install's id from `path`, made and saved there when missing or unreadable.
std::string InstallId(const std::filesystem::path& path) {
  std::string id;
  // The read takes the first word only, so the line break after the id does no harm. A missing
  // file fails the read and falls through to a new id.
  if (std::ifstream in(path); in >> id && UsableInstallId(id)) return id;
  id = NewInstallId();
  // A failed write is not reported; the new id then serves this run, and the next run makes
  // another.
  std::ofstream(path, std::ios::trunc) << id << "\n";
  return id;
}

}  // namespace

FileAnalytics::FileAnalytics(const std::filesystem::path& folder, std::string deviceId)
    : log_(folder / kFileName),
      firstPath_(folder / "analytics_first"),
      deviceId_(std::move(deviceId)),
      distinctId_(InstallId(folder / "analytics_id")) {
  // A missing file gives no lines, so the set starts empty.
  std::ifstream in(firstPath_);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) firstSent_.insert(line);
}

FileAnalytics::~FileAnalytics() {
  // Bit 2 asks for the end event. The members are still alive in the destructor's body, so log_
  // can be written here.
  if ((autoTrackFlags_ & 2) != 0) WriteEvent("track", "app_end", "{}");
}

void FileAnalytics::Start(std::string_view projectId) {
  projectId_ = std::string(projectId);
  log_.Write(Line("start"));
}

engine::JsonValue FileAnalytics::Line(std::string_view call) const {
  engine::JsonValue line = engine::JsonValue::MakeObject();
  line.Append("sdk", engine::JsonValue::MakeString("analytics"));
  line.Append("call", engine::JsonValue::MakeString(std::string(call)));
  line.Append("distinct_id", engine::JsonValue::MakeString(distinctId_));
  if (!accountId_.empty()) line.Append("account_id", engine::JsonValue::MakeString(accountId_));
  return line;
}

void FileAnalytics::WriteEvent(std::string_view call, std::string_view event, std::string_view properties) {
  engine::JsonValue line = Line(call);
  line.Append("event", engine::JsonValue::MakeString(std::string(event)));
  engine::JsonValue own = JsonLinesFile::ObjectOf(properties);
  // A timer serves one event: the first event of its name after TimeEvent gets the seconds passed,
  // such as 2.5, and the next gets none. The steady clock keeps changes of the system time out of
  // the result.
  if (auto timer = timers_.find(event); timer != timers_.end()) {
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - timer->second;
    own.Set("#duration", engine::JsonValue::MakeDouble(since.count()));
    timers_.erase(timer);
  }
  line.Append("properties", std::move(own));
  // Common properties stay apart from the event's own, so equal names in the two do not collide.
  line.Append("super", superProperties_);
  log_.Write(line);
}

void FileAnalytics::WriteUser(std::string_view call, std::string_view properties) {
  engine::JsonValue line = Line(call);
  line.Append("properties", JsonLinesFile::ObjectOf(properties));
  log_.Write(line);
}

void FileAnalytics::Track(std::string_view event, std::string_view properties) {
  WriteEvent("track", event, properties);
}

void FileAnalytics::TrackFirst(std::string_view event, std::string_view properties,
                               std::string_view firstCheckId) {
  // One line per event and id; a line break inside either cannot make two entries of one.
  std::string key = std::string(event) + " " + std::string(firstCheckId);
  for (char& c : key)
    if (c == '\n' || c == '\r') c = ' ';
  // The key may come from this run or, through the file, from an earlier one; in both cases
  // nothing is written.
  if (!firstSent_.insert(key).second) return;
  // The key is saved before the event. A run that stops between the two loses the event instead of
  // sending it twice.
  std::ofstream(firstPath_, std::ios::app) << key << "\n";
  WriteEvent("track_first", event, properties);
}

// The new object replaces the old one whole: after {"a":1} and then {"b":2}, events carry only b.
void FileAnalytics::SetSuperProperties(std::string_view properties) {
  // Not a line of its own: every later event carries them.
  superProperties_ = JsonLinesFile::ObjectOf(properties);
}

// A second call for the same event restarts its timer.
void FileAnalytics::TimeEvent(std::string_view event) {
  timers_.insert_or_assign(std::string(event), std::chrono::steady_clock::now());
}

void FileAnalytics::Login(std::string_view accountId) {
  // Set before the line is built, so the login line already names the new account.
  accountId_ = std::string(accountId);
  log_.Write(Line("login"));
}

void FileAnalytics::UserSet(std::string_view properties) {
  WriteUser("user_set", properties);
}

void FileAnalytics::UserSetOnce(std::string_view properties) {
  WriteUser("user_set_once", properties);
}

void FileAnalytics::UserAdd(std::string_view properties) {
  WriteUser("user_add", properties);
}

void FileAnalytics::EnableAutoTrack(int flags) {
  engine::JsonValue line = Line("auto_track");
  line.Append("flags", engine::JsonValue::MakeInt(flags));
  log_.Write(line);
  // Compared with the old flags, so this must come before they are replaced. Flags 1 and then 3
  // write one app_start; going through 0 and back to 1 writes another.
  const bool startOn = (flags & 1) != 0 && (autoTrackFlags_ & 1) == 0;
  autoTrackFlags_ = flags;
  if (startOn) WriteEvent("track", "app_start", "{}");
}

void FileAnalytics::Flush() {
  // Every line is flushed as it is written; the call itself is kept for the reader.
  log_.Write(Line("flush"));
}

const std::string& FileAnalytics::OsVersion() const {
  if (osVersion_.empty()) {  // the system does not change while the game runs
    utsname name{};
    // Either branch gives a text that is not empty, so the system is asked once.
    osVersion_ = uname(&name) != 0 ? std::string("Linux") : std::string(name.sysname) + " " + name.release;
  }
  return osVersion_;
}

}  // namespace platform
