// The one way to write into a result buffer or a work array: a writer
// that knows the array's size, keeps room for the terminator and drops
// whatever would not fit, so no input of any length can overrun it.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace korvel {

// Zeroes n bytes with the C library's memset. Kept out of line: inlined
// with the size of a buffer known, the compiler writes it as a string
// instruction that costs several times as much for a few hundred bytes.
void zero(char* p, std::size_t n);

class Out {
 public:
  template <std::size_t N>
  explicit Out(char (&buf)[N]) : buf_(buf), cap_(N) {
    static_assert(N > 0);
  }
  Out(char* buf, std::size_t cap) : buf_(buf), cap_(cap) {}

  // Zero the whole array first, as the functions that clear their
  // buffer before use do.
  Out& clear() {
    zero(buf_, cap_);
    len_ = 0;
    return *this;
  }

  // Zero the array after what was written: the state that clear() and
  // then the same writes leave, for a text far shorter than its array.
  Out& zero_rest() {
    std::memset(buf_ + len_, 0, cap_ - len_);
    return *this;
  }

  // Zero the array from the end of what was written up to end.
  Out& zero_to(std::size_t end) {
    if (end > cap_) end = cap_;
    if (end > len_) std::memset(buf_ + len_, 0, end - len_);
    return *this;
  }

  Out& put(char c) {
    if (len_ + 1 < cap_) buf_[len_++] = c;
    return *this;
  }

  Out& append(std::string_view s) {
    std::size_t room = cap_ - 1 - len_;
    std::size_t n = s.size() < room ? s.size() : room;
    if (n == 0) return *this;  // an empty view may hold a null pointer
    std::memcpy(buf_ + len_, s.data(), n);
    len_ += n;
    return *this;
  }

  // The first n characters of a text kept in a fixed slot of N readable
  // bytes: with room for the whole slot it is copied whole (a few moves,
  // no call) and only n characters count; otherwise it is cut as append
  // cuts. What the slot holds past n lands after the text, never past
  // the array, and the next write or the terminator covers it.
  template <std::size_t N>
  Out& append_slot(const char (&slot)[N], std::size_t n) {
    if (n > N) n = N;
    if (cap_ - 1 - len_ >= N) {
      std::memcpy(buf_ + len_, slot, N);
      len_ += n;
      return *this;
    }
    return append(std::string_view(slot, n));
  }

  // The first n characters of a slot of N readable bytes and nothing
  // past them, for an array whose bytes after the text must stay as they
  // are: a few fixed-size moves that overlap, no call. Cut as append cuts.
  template <std::size_t N>
  Out& append_exact(const char (&slot)[N], std::size_t n) {
    if (n > N) n = N;
    if (n > cap_ - 1 - len_) return append(std::string_view(slot, n));
    char* d = buf_ + len_;
    if (n >= 16) {
      for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(d + i, slot + i, 16);
      std::memcpy(d + n - 16, slot + n - 16, 16);
    } else if (n >= 8) {
      std::memcpy(d, slot, 8);
      std::memcpy(d + n - 8, slot + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(d, slot, 4);
      std::memcpy(d + n - 4, slot + n - 4, 4);
    } else if (n > 0) {
      d[0] = slot[0];
      d[n / 2] = slot[n / 2];
      d[n - 1] = slot[n - 1];
    }
    len_ += n;
    return *this;
  }

  // A whole number as decimal text, a minus sign first when negative.
  Out& append_decimal(long long v) {
    char text[24];
    const char* end = std::to_chars(text, text + sizeof text, v).ptr;
    return append(std::string_view(text, static_cast<std::size_t>(end - text)));
  }

  // A whole number of at most `width` digits (up to 20), zeros first. The
  // callers' values are never negative and always fit.
  Out& append_padded(unsigned long long v, std::size_t width) {
    char text[20];
    if (width > sizeof text) width = sizeof text;
    for (std::size_t i = width; i-- > 0; v /= 10) text[i] = static_cast<char>('0' + v % 10);
    return append(std::string_view(text, width));
  }

  // Write the terminator after what was written and hand out the array.
  char* finish() {
    buf_[len_] = '\0';
    return buf_;
  }

  std::size_t size() const { return len_; }
  std::size_t capacity() const { return cap_ - 1; }
  char* data() const { return buf_; }

  // Cut what was written back to n characters (n at most size()).
  void truncate(std::size_t n) {
    if (n < len_) len_ = n;
  }

 private:
  char* buf_;
  std::size_t cap_;
  std::size_t len_ = 0;
};

// Write a whole answer: the text, cut to fit, and the terminator.
template <std::size_t N>
char* answer(char (&buf)[N], std::string_view text) {
  return Out(buf).append(text).finish();
}

// The first max characters of an argument, copied into a work array
// first: the caller may pass an earlier answer that lives in the very
// buffer the call is about to write.
template <std::size_t N>
std::string_view take(char (&work)[N], const char* arg, std::size_t max) {
  Out w(work);
  w.append(std::string_view(arg, ::strnlen(arg, max)));
  w.finish();
  return {work, w.size()};
}

// A byte of an argument as the library reads it: a signed 8-bit value,
// so bytes of 128 and above fall below '0'.
inline int sbyte(char c) { return static_cast<signed char>(c); }

// The length of an argument, stopping at max (the caller's bound).
inline std::size_t bounded_len(const char* s, std::size_t max) {
  return ::strnlen(s, max);
}

// The first max characters of an argument, read in place.
inline std::string_view arg_view(const char* arg, std::size_t max) {
  return {arg, bounded_len(arg, max)};
}

// The constant one-blank answer; callers must not write through it.
inline const char* blank() { return " "; }

}  // namespace korvel
