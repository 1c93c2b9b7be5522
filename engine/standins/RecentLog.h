#pragma once
// A bounded log of recent requests, kept by the recording stand-ins of the outside world so that
// headless runs can report and tests can assert. It is a ring: once full, the oldest entry's slot
// is handed out again, so a log written every frame stops allocating once its strings have grown.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <vector>

namespace engine {

/// Keeps the last requests (at most `kKeep`) and counts all of them.
template <class Entry>
class RecentLog {
 public:
  static constexpr size_t kKeep = 256;

  /// The slot of a new entry, to be overwritten in full: once the log is full it is the oldest
  /// entry's, whose strings keep their storage.
  Entry& Append() {
    ++total_;
    if (ring_.size() < kKeep) {
      if (ring_.capacity() < kKeep) ring_.reserve(kKeep);  // slots never move
      return ring_.emplace_back();
    }
    Entry& slot = ring_[head_];
    head_ = (head_ + 1) % kKeep;
    return slot;
  }
  void Add(Entry e) { Append() = std::move(e); }

  /// The kept entries, oldest first.
  class View {
   public:
    class Iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Entry;
      using difference_type = std::ptrdiff_t;
      using pointer = const Entry*;
      using reference = const Entry&;
      Iterator(const View* view, size_t i) : view_(view), i_(i) {}
      const Entry& operator*() const { return (*view_)[i_]; }
      const Entry* operator->() const { return &(*view_)[i_]; }
      Iterator& operator++() {
        ++i_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator old = *this;
        ++i_;
        return old;
      }
      bool operator==(const Iterator& o) const { return i_ == o.i_; }

     private:
      const View* view_;
      size_t i_;
    };
    using value_type = Entry;
    using iterator = Iterator;
    using const_iterator = Iterator;

    explicit View(const RecentLog& log) : log_(&log) {}
    size_t size() const { return log_->ring_.size(); }
    bool empty() const { return log_->ring_.empty(); }
    const Entry& operator[](size_t i) const { return log_->ring_[(log_->head_ + i) % log_->ring_.size()]; }
    const Entry& front() const { return (*this)[0]; }
    const Entry& back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }
    friend bool operator==(const View& a, const std::deque<Entry>& b) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < b.size(); ++i)
        if (!(a[i] == b[i])) return false;
      return true;
    }

   private:
    const RecentLog* log_;
  };

  View entries() const { return View(*this); }
  uint64_t total() const { return total_; }
  void Clear() {
    ring_.clear();
    head_ = 0;
    total_ = 0;
  }

 private:
  std::vector<Entry> ring_;  // once full, the oldest entry is at head_
  size_t head_ = 0;
  uint64_t total_ = 0;
};

}  // namespace engine
