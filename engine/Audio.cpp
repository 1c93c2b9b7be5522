// The playhead keeps one anchor (an instant and the clip position at it) instead of accumulating
// frame steps, so positions are exact sums of the clock whatever the step sizes. Instants within
// 1e-6 s of a start or of the clip's end count as reached, so float frame steps land on them.

#include "engine/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>

namespace engine {
namespace {

constexpr double kReach = 1e-6;

}  // namespace

// --- AudioPlayhead ---

void AudioPlayhead::Start(double now, float from, double delay, float length, bool loop) {
  active_ = true;
  paused_ = false;
  loop_ = loop;
  // The length is floored at zero first, because the clamp below needs an upper bound that is not
  // under its lower one.
  length_ = std::max(0.0f, length);
  // A delay is nothing but an anchor in the future: started at 10 with a delay of 2, the anchor is
  // 12, and phase() answers Waiting until the clock gets there.
  anchor_ = now + std::max(0.0, delay);
  anchorPos_ = std::clamp(from, 0.0f, length_);
}

void AudioPlayhead::Pause(double now) {
  // A second Pause must not move pausedAt_, or the position would jump by the time between the two
  // calls.
  if (!active_ || paused_ || phase(now) == Phase::Ended) return;
  paused_ = true;
  pausedAt_ = now;
}

void AudioPlayhead::Resume(double now) {
  if (!active_ || !paused_) return;
  // Moving the anchor by the length of the pause keeps its distance from the clock. Anchored at 3,
  // paused at 5 and resumed at 8, the anchor becomes 6 and the clip is again 2 s past anchorPos_.
  // A start that was still waiting gets the rest of its delay the same way.
  anchor_ += now - pausedAt_;
  paused_ = false;
}

void AudioPlayhead::Seek(double now, float seconds) {
  const Phase p = phase(now);
  if (p == Phase::Stopped || p == Phase::Ended) return;
  const float to = std::clamp(seconds, 0.0f, length_);
  const double t = Clock(now);
  if (t + kReach < anchor_) {  // still waiting: start from there
    anchorPos_ = to;
    return;
  }
  // While paused, t is pausedAt_, so Resume later shifts this new anchor correctly too. Seeking a
  // non-looping clip to its full length makes it Ended at once.
  anchor_ = t;
  anchorPos_ = to;
}

void AudioPlayhead::SetLoop(double now, bool loop) {
  if (loop == loop_) return;
  const Phase p = phase(now);
  if (p == Phase::Playing || p == Phase::Paused) {
    const double t = Clock(now);
    // Paused also covers a start that is still waiting; its anchor must stay in the future or the
    // rest of the delay would be lost. Position has to be read before loop_ changes: a looping 4 s
    // clip anchored at 0 is at 2 s when the clock shows 10, and without the rebase, turning
    // looping off would make it Ended.
    if (t >= anchor_) {  // rebase so the position carries on unchanged
      anchorPos_ = Position(now);
      anchor_ = t;
    }
  }
  // An ended clip keeps its old flag, since phase() skips the end test for looping clips and would
  // report it as playing again.
  if (p != Phase::Ended) loop_ = loop;
}

AudioPlayhead::Phase AudioPlayhead::phase(double now) const {
  if (!active_) return Phase::Stopped;
  const double t = Clock(now);
  if (t + kReach < anchor_) return paused_ ? Phase::Paused : Phase::Waiting;
  // The end is tested before the pause, so a paused clip moved to its end reads as Ended. A 2 s
  // clip started at 10 from position 0.5 ends at 11.5.
  if (!loop_ && anchorPos_ + (t - anchor_) + kReach >= length_) return Phase::Ended;
  return paused_ ? Phase::Paused : Phase::Playing;
}

float AudioPlayhead::Position(double now) const {
  switch (phase(now)) {
    case Phase::Stopped:
      return 0;
    case Phase::Ended:
      return length_;
    default:
      break;
  }
  const double t = Clock(now);
  // Within kReach before the anchor the phase is already Playing, but the difference would still
  // be slightly negative.
  if (t < anchor_) return anchorPos_;
  const double p = anchorPos_ + (t - anchor_);
  if (!loop_) return static_cast<float>(std::min<double>(p, length_));
  // fmod by a zero length would give NaN.
  if (!(length_ > 0)) return 0;
  return static_cast<float>(std::fmod(p, static_cast<double>(length_)));
}

// --- WAV headers ---

namespace {

// Puts the little-endian bytes together one by one, so neither the host's byte order nor the
// buffer's alignment matters. The casts come before the shifts to keep the top byte out of the
// sign bit of an int.
uint32_t U32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}
uint16_t U16(const unsigned char* b) {
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

bool ReadExact(std::istream& in, unsigned char* out, size_t n) {
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

}  // namespace

// Walks the chunks until the data chunk, which must come after the format chunk. `out` is written
// only on success. Measuring the data moves a seekable stream to its end, so a caller that wants
// the samples has to seek back to them.
bool ReadWavInfo(std::istream& in, WavInfo& out, std::string& error) {
  unsigned char head[12];
  if (!ReadExact(in, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  WavInfo info;
  bool haveFormat = false;
  for (int chunks = 0; chunks < 4096; ++chunks) {
    unsigned char chunk[8];
    if (!ReadExact(in, chunk, sizeof chunk)) {
      error = haveFormat ? "no data chunk" : "no fmt chunk";
      return false;
    }
    const uint32_t size = U32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end at byte 16, and 1024 is the size of the buffer.
      if (size < 16 || size > 1024) {
        error = "fmt chunk of " + std::to_string(size) + " bytes";
        return false;
      }
      std::array<unsigned char, 1024> fmt{};
      if (!ReadExact(in, fmt.data(), size)) {
        error = "truncated fmt chunk";
        return false;
      }
      int format = U16(fmt.data());
      if (format == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID
        if (size < 26) {
          error = "extensible fmt chunk without a sub-format";
          return false;
        }
        format = U16(fmt.data() + 24);
      }
      info.format = format;
      info.channels = U16(fmt.data() + 2);
      // Capped so that the conversion to int cannot turn negative; the range test below then
      // refuses such a rate.
      info.sampleRate = static_cast<int>(std::min<uint32_t>(U32(fmt.data() + 4), 0x7fffffff));
      info.bitsPerSample = U16(fmt.data() + 14);
      if (format != 1 && format != 3) {
        error = "unsupported sample format " + std::to_string(format);
        return false;
      }
      if (info.channels < 1 || info.channels > 8) {
        error = std::to_string(info.channels) + " channels";
        return false;
      }
      if (info.sampleRate < 1000 || info.sampleRate > 384000) {
        error = "sample rate " + std::to_string(info.sampleRate);
        return false;
      }
      const int bits = info.bitsPerSample;
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && !(format == 3 && bits == 64)) {
        error = std::to_string(bits) + " bits per sample";
        return false;
      }
      // RIFF pads chunks to an even length and leaves the pad byte out of the size.
      if (size & 1) in.ignore(1);
      haveFormat = true;
      continue;
    }
    if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data chunk before the fmt chunk";
        return false;
      }
      // Count only what is there: a cut-off file plays what it has.
      const std::streampos start = in.tellg();
      in.seekg(0, std::ios::end);
      const std::streampos end = in.tellg();
      uint64_t present = size;
      // A stream that cannot seek reports -1, and then the size in the header is taken as it is.
      if (start != std::streampos(-1) && end != std::streampos(-1) && end >= start)
        present = std::min<uint64_t>(size, static_cast<uint64_t>(end - start));
      in.clear();
      // Channels and bits were checked above, so a frame is at least one byte. With 16-bit stereo
      // a frame is 4 bytes: 1003 bytes present count as 1000, which is 250 frames.
      const uint64_t frame = static_cast<uint64_t>(info.channels) * (info.bitsPerSample / 8);
      info.dataBytes = present - present % frame;
      info.length = static_cast<float>(static_cast<double>(info.dataBytes / frame) / info.sampleRate);
      out = info;
      return true;
    }
    // The size is widened before the pad byte is added, so the largest 32-bit size does not wrap
    // to zero. Running out of input here sets only the end-of-file flag, hence the separate eof
    // test.
    in.ignore(static_cast<std::streamsize>(size) + (size & 1));
    if (!in || in.eof()) {
      error = "truncated chunk";
      return false;
    }
  }
  error = "too many chunks";
  return false;
}

bool ReadWavInfo(const std::filesystem::path& file, WavInfo& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  return ReadWavInfo(in, out, error);
}

bool ClipFile(const std::filesystem::path& root, std::string_view path, std::filesystem::path& out,
              std::string& error) {
  const std::filesystem::path relative{std::string(path)};
  // Joining an absolute path to the root would replace the root. A ".." is refused wherever it
  // stands, even where the path would end up inside the root.
  bool escapes = relative.empty() || relative.is_absolute() || relative.has_root_name();
  for (const auto& part : relative)
    if (part == "..") escapes = true;
  if (escapes) {
    error = "bad clip path '" + std::string(path) + "'";
    return false;
  }
  // The extension is appended to the text, so a dot in the name survives: "a.b" gives "a.b.wav".
  out = root / (std::string(path) + ".wav");
  return true;
}

// --- RecordingAudio ---

void RecordingAudio::AddClip(std::string path, float length) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->length = std::max(0.0f, length);
  clip->frequency = 22050;
  clip->channels = 1;
  // Replaces a clip already known by this path; sources playing the old one keep it alive through
  // their own pointer.
  clips_[std::move(path)] = std::move(clip);
}

void RecordingAudio::Update(double now) {
  now_ = now;
  for (auto& [id, s] : sources_) {
    if (!s.startPending) continue;
    const auto phase = s.playhead.phase(now_);
    // A start paused during its delay stays pending and is logged after it is resumed and due.
    if (phase == AudioPlayhead::Phase::Waiting || phase == AudioPlayhead::Phase::Paused) continue;
    if (phase == AudioPlayhead::Phase::Stopped) {
      s.startPending = false;
      continue;
    }
    // Logged with the time it was due, not the frame's: due at 10.5 and noticed at 10.6, it says
    // 10.5. A clip short enough to have ended between two updates is logged too.
    LogStart(id, s, s.playhead.startAt());
  }
}

std::shared_ptr<AudioClip> RecordingAudio::LoadClip(std::string_view path, std::string& error) {
  error.clear();
  Request r = NewRequest(Request::Kind::Load, 0);
  r.clip = std::string(path);
  std::shared_ptr<AudioClip> clip;
  // Clips already held come before files. Failed loads are not remembered, so the next call looks
  // at the disk again.
  if (auto it = clips_.find(path); it != clips_.end()) {
    clip = it->second;
  } else if (!dataRoot_.empty()) {
    std::filesystem::path file;
    std::error_code ec;
    WavInfo info;
    if (ClipFile(dataRoot_, path, file, error) && std::filesystem::is_regular_file(file, ec)) {
      if (ReadWavInfo(file, info, error)) {
        clip = std::make_shared<AudioClip>();
        clip->path = std::string(path);
        clip->length = info.length;
        clip->frequency = info.sampleRate;
        clip->channels = info.channels;
        clips_.emplace(std::string(path), clip);
      } else {
        error = std::string(path) + ".wav: " + error;
      }
    }
  }
  r.flag = clip != nullptr;
  requests.Add(std::move(r));
  return clip;
}

AudioSourceId RecordingAudio::CreateSource() {
  const AudioSourceId id = nextId_++;
  sources_.emplace(id, Source{});
  Record(Request::Kind::Create, id);
  return id;
}

void RecordingAudio::DestroySource(AudioSourceId id) {
  if (sources_.erase(id) == 0) return;
  Record(Request::Kind::Destroy, id);
}

void RecordingAudio::Play(AudioSourceId id, const std::shared_ptr<AudioClip>& clip,
                          const AudioPlayOptions& o) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Request r = NewRequest(Request::Kind::Play, id);
  r.clip = clip ? clip->path : std::string();
  r.flag = o.loop;
  r.value = o.volume;
  r.time = o.time;
  r.delay = o.delay;
  // The request keeps the options as they were given; only the source's own volume is clamped.
  requests.Add(std::move(r));
  s->clip = clip;
  s->volume = std::clamp(o.volume, 0.0f, 1.0f);
  s->startPending = false;
  if (!clip) {
    s->playhead.Stop();
    return;
  }
  s->playhead.Start(now_, o.time, o.delay, clip->length, o.loop);
  // A delayed start is left for Update to log. LogStart reads the clip and volume from the source,
  // so both are set before this point.
  if (o.delay > 0) {
    s->startPending = true;
  } else {
    LogStart(id, *s, now_);
  }
}

void RecordingAudio::Stop(AudioSourceId id) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Record(Request::Kind::Stop, id);
  s->playhead.Stop();
  s->startPending = false;
  s->clip.reset();
}

void RecordingAudio::SetPaused(AudioSourceId id, bool paused) {
  Source* s = Find(id);
  if (s == nullptr) return;
  // Recorded even when the playhead then ignores it, as when the source is stopped or already
  // paused.
  Record(paused ? Request::Kind::Pause : Request::Kind::Resume, id);
  if (paused) {
    s->playhead.Pause(now_);
  } else {
    s->playhead.Resume(now_);
  }
}

void RecordingAudio::SetVolume(AudioSourceId id, float volume) {
  Source* s = Find(id);
  if (s == nullptr) return;
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  Request r = NewRequest(Request::Kind::Volume, id);
  r.value = s->volume;
  requests.Add(std::move(r));
}

void RecordingAudio::SetLoop(AudioSourceId id, bool loop) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Request r = NewRequest(Request::Kind::Loop, id);
  r.flag = loop;
  requests.Add(std::move(r));
  s->playhead.SetLoop(now_, loop);
}

void RecordingAudio::Seek(AudioSourceId id, float seconds) {
  Source* s = Find(id);
  if (s == nullptr) return;
  Request r = NewRequest(Request::Kind::Seek, id);
  r.value = seconds;
  requests.Add(std::move(r));
  s->playhead.Seek(now_, seconds);
}

bool RecordingAudio::IsPlaying(AudioSourceId id) const {
  const Source* s = Find(id);
  if (s == nullptr) return false;
  const auto p = s->playhead.phase(now_);
  return p == AudioPlayhead::Phase::Playing || p == AudioPlayhead::Phase::Waiting;
}

bool RecordingAudio::IsPaused(AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr && s->playhead.phase(now_) == AudioPlayhead::Phase::Paused;
}

float RecordingAudio::Time(AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr ? s->playhead.Position(now_) : 0.0f;
}

float RecordingAudio::VolumeOf(AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr ? s->volume : -1.0f;
}

std::shared_ptr<AudioClip> RecordingAudio::ClipOf(AudioSourceId id) const {
  const Source* s = Find(id);
  return s != nullptr ? s->clip : nullptr;
}

// The pointer stays valid while other sources come and go, until this one is destroyed.
const RecordingAudio::Source* RecordingAudio::Find(AudioSourceId id) const {
  auto it = sources_.find(id);
  return it != sources_.end() ? &it->second : nullptr;
}

RecordingAudio::Source* RecordingAudio::Find(AudioSourceId id) {
  auto it = sources_.find(id);
  return it != sources_.end() ? &it->second : nullptr;
}

RecordingAudio::Request RecordingAudio::NewRequest(Request::Kind kind, AudioSourceId id) const {
  Request r;
  r.kind = kind;
  r.source = id;
  r.at = now_;
  return r;
}

void RecordingAudio::Record(Request::Kind kind, AudioSourceId id) {
  requests.Add(NewRequest(kind, id));
}

// Clearing the flag keeps Update from logging the start twice. The volume and loop flag are those
// at the moment of logging, so changes made during the delay show up.
void RecordingAudio::LogStart(AudioSourceId id, Source& s, double at) {
  s.startPending = false;
  plays.Add({s.clip ? s.clip->path : std::string(), s.playhead.loop(), s.volume, id, at});
}

}  // namespace engine
