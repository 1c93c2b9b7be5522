/*
 * Turns a std::type_info into a readable name for logs: it demangles, falls back to the raw name
 * on failure, then shortens the library's spelling of std::string wherever it occurs, also inside
 * template arguments.
 */
#include "framework/tables/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace candrel {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string out = status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
  // The library's spelled-out string type is noise in a log line.
  constexpr std::string_view kLongString =
      "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
  for (size_t at = out.find(kLongString); at != std::string::npos; at = out.find(kLongString, at))
    out.replace(at, kLongString.size(), "std::string");
  return out;
}

}  // namespace candrel
