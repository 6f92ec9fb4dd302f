#ifndef TALVORIN_DATABASE_UNFILLED_ALLOCATOR_H_
#define TALVORIN_DATABASE_UNFILLED_ALLOCATOR_H_

#include <memory>
#include <new>
#include <utility>

namespace talvorin {

// The standard allocator, but a vector's new elements made without a value
// are left unfilled: the entries of an index file, a megabyte and more, are
// read or written over them at once, and filling them first cost as much
// again.
template <typename T>
class UnfilledAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = UnfilledAllocator<U>;
  };

  UnfilledAllocator() = default;
  template <typename U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

  template <typename U>
  void construct(U* place) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

}  // namespace talvorin

#endif  // TALVORIN_DATABASE_UNFILLED_ALLOCATOR_H_
