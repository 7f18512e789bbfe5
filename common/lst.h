#pragma once

#include <objbase.h>

#include <list>
#include <new>
#include <utility>

// Takes a container's memory from the COM task allocator.
template <class T>
struct TaskAllocator {
    using value_type = T;

    TaskAllocator() = default;
    template <class U>
    TaskAllocator(const TaskAllocator<U>&) noexcept {}

    T* allocate(size_t count) {
        if (void* block = CoTaskMemAlloc(count * sizeof(T))) return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    void deallocate(T* block, size_t) noexcept { CoTaskMemFree(block); }

    bool operator==(const TaskAllocator&) const = default;
};

// A doubly linked list whose nodes come from the COM task allocator.
template <class T>
class Lst {
    using Nodes = std::list<T, TaskAllocator<T>>;

public:
    using Iterator = typename Nodes::const_iterator;

    Lst() = default;
    Lst(const Lst&) = default;
    Lst(Lst&&) noexcept = default;

    // The old elements go only once the new ones stand, so an old one may be the last owner of `other`.
    Lst& operator=(Lst other) noexcept {
        nodes_.swap(other.nodes_);
        return *this;
    }

    T& AddTail(T element) { return nodes_.emplace_back(std::move(element)); }
    void RemoveAll() noexcept { nodes_.clear(); }

    // Stable. `compare` is negative when its first argument belongs before its second.
    template <class Compare>
    void Sort(Compare compare) {
        nodes_.sort([&](const T& left, const T& right) { return compare(left, right) < 0; });
    }

    size_t GetCount() const noexcept { return nodes_.size(); }

    Iterator begin() const noexcept { return nodes_.begin(); }
    Iterator end() const noexcept { return nodes_.end(); }

private:
    Nodes nodes_;
};
