#pragma once
// Plain singletons: one object of T, made with T's default constructor on the first Instance() and
// kept until the process ends or ProcessState::ResetAll() frees it (each instance registers its reset
// when it is made). T may keep its constructor private and befriend Singleton<T>.
//
//   class Tables : public FrameWork::Singleton<Tables> { ... };   Tables::Instance().Load();

#include <memory>

#include "framework/singletons/ProcessState.h"

namespace candrel {
namespace FrameWork {

template <class T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance_) {
      instance_.reset(new T());
      // After T's constructor: singletons it made register first and are reset after it.
      ProcessState::Register(&Singleton::DestroyInstance);
    }
    return *instance_;
  }
  /// True once Instance() has made the object (and DestroyInstance has not freed it).
  static bool HasInstance() { return instance_ != nullptr; }
  /// Frees the object; the next Instance() makes a new one. For tests and orderly shutdown only:
  /// references taken earlier dangle afterwards.
  static void DestroyInstance() { instance_.reset(); }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline std::unique_ptr<T> instance_;
};

}  // namespace FrameWork

namespace Common {
/// The same plain singleton, under the name the common utilities use.
template <class T>
using Singleton = FrameWork::Singleton<T>;
}  // namespace Common

}  // namespace candrel
