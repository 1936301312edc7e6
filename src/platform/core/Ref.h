#pragma once
// Checked handles: anything kept longer than one call refers to an object through a Ref,
// which turns null once the object is destroyed (destruction itself waits for the end of the frame).
#include <memory>

namespace inward {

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
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

private:
  T* ptr = nullptr;
  std::weak_ptr<char> watch;
};

}  // namespace inward
