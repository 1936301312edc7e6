#pragma once
// Checked handles: anything kept longer than one call refers to an object through a Ref,
// which turns null once the object is destroyed (destruction itself waits for the end of the frame).
// Dereferencing an empty or dead Ref is a fault of the caller: it is logged, asserts in debug
// builds and, in release builds, stops the program with the log line instead of touching freed memory.
#include <memory>

namespace inward {

namespace detail {
// Logs the dereference of an empty (`wasSet` false) or destroyed Ref and stops: does not return.
[[noreturn]] void DeadRefUsed(bool wasSet);
}  // namespace detail

// Owned by every GameObject and Component; a Ref watches it.
class LifeToken {
public:
  LifeToken() : token(std::make_shared<char>(0)) {}
  void End() { token.reset(); }
  std::weak_ptr<char> Watch() const { return token; }
  bool Alive() const { return token != nullptr; }

private:
  std::shared_ptr<char> token;
};

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* object) : ptr(object), watch(object ? object->Life().Watch() : std::weak_ptr<char>()) {}  // NOLINT
  template <class U>
  Ref(const Ref<U>& other) : ptr(other.Get()), watch(ptr ? ptr->Life().Watch() : std::weak_ptr<char>()) {}  // NOLINT

  // The object, or null when none was set or it has been destroyed.
  T* Get() const { return watch.expired() ? nullptr : ptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

private:
  T* Checked() const {
    T* object = Get();
    if (!object) detail::DeadRefUsed(ptr != nullptr);
    return object;
  }

  T* ptr = nullptr;
  std::weak_ptr<char> watch;
};

}  // namespace inward
