#pragma once
// Readable C++ type names for log texts ("int", "std::string", "candrel::Foo").

#include <string>
#include <typeinfo>

namespace candrel {

/// The demangled name of `type`; the raw name when it cannot be demangled.
std::string DemangledTypeName(const std::type_info& type);

}  // namespace candrel
