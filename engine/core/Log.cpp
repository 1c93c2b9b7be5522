/*
 * Every message passes through one replaceable function object, created on first use inside Sink()
 * so that logging also works during static initialisation; stderr is the default destination.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <exception>
#include <string>

namespace engine {
namespace {

void WriteToStderr(LogLevel level, std::string_view text) {
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

LogSink& Sink() {
  static LogSink sink = WriteToStderr;
  return sink;
}

}  // namespace

LogSink SetLogSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  // An empty sink falls back to stderr, so Log never calls an empty function.
  Sink() = sink ? std::move(sink) : LogSink(WriteToStderr);
  return previous;
}

void Log(LogLevel level, std::string_view text) {
  Sink()(level, text);
}

void LogCurrentException(std::string_view what) {
  std::string text(what);
  try {
    throw;
  } catch (const std::exception& e) {
    text += " threw: ";
    text += e.what();
  } catch (...) {
    text += " threw an unknown exception";
  }
  LogError(text);
}

}  // namespace engine
