// std::string on the streams. Characters are gathered in a 128-byte local
// batch and appended to the string a batch at a time, through libtorvelrt's
// members, reached by name. None of these touches gcount().
//
// The readers take characters one at a time through the buffer's steps,
// except where the character at hand lies in the get area: then the run of
// the area that belongs to the same word or line is taken at once. The
// batches, and so the appends, are the ones the character-by-character
// reading makes, and the buffer's virtual functions are called at the same
// moments: only when the area is exhausted.
#include "string_io.h"

#include "buffer_steps.h"
#include "c_library.h"
#include "string_fields.h"

namespace {

using std::ios_base;

const int batch_size = 128;

// Characters on their way into a string.
class batch {
public:
  explicit batch(std::string& target) : target_(target), used_(0) {}

  void add(int c) {
    chars_[used_++] = static_cast<char>(c);
    if (used_ == batch_size) flush();
  }
  // n characters, batched as n calls of add would batch them.
  void add_run(const char* s, std::streamsize n) {
    while (n > 0) {
      take_into_batch(s, n);
      if (used_ == batch_size) flush();
    }
  }
  void flush() {
    if (used_ > 0) target_.append(chars_, used_);
    used_ = 0;
  }
  // add_run(s, n) and then flush(): the same appends, but each one that
  // does not begin in the batch is made straight from s, without the copy.
  void add_last_run(const char* s, std::streamsize n) {
    if (used_ > 0) {
      take_into_batch(s, n);
      flush();
    }
    for (; n > 0; s += batch_size, n -= batch_size) target_.append(s, n < batch_size ? n : batch_size);
  }

private:
  // Copies as many of the n characters at s as the batch has room for and
  // moves s and n past them.
  void take_into_batch(const char*& s, std::streamsize& n) {
    std::streamsize take = batch_size - used_;
    if (take > n) take = n;
    memcpy(chars_ + used_, s, take);
    used_ += take;
    s += take;
    n -= take;
  }

  std::string& target_;
  int used_;
  char chars_[batch_size];
};

// When the delimiter follows in the get area: takes the line's characters
// before it (the batch ends with them) and the delimiter from the area, and
// says true. Else takes nothing.
inline bool take_line_end(torvel_ios::buffer* b, char delim, batch& pending) {
  const char* from = b->get_next;
  std::streamsize held = b->get_end - from;
  std::streamsize run = torvel_ios::run_before(b, delim, held);
  if (run == held) return false;
  pending.add_last_run(from, run);
  b->get_next += run + 1;
  return true;
}

}

namespace std {

// A word up to the next white space or the end of the input, at most width
// characters when a width is set. The width is spent unless the sentry
// refused the stream; eofbit comes before failbit.
template<typename _CharT, typename _Traits, typename _Alloc>
basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& in,
                                           basic_string<_CharT, _Traits, _Alloc>& str) {
  basic_ios<_CharT, _Traits>& ios = in;
  typename basic_istream<_CharT, _Traits>::sentry guard(in, false);
  if (!guard.ok) {
    ios.setstate(ios_base::failbit);
    return in;
  }
  str.clear();
  streamsize limit = ios.field_width > 0 ? ios.field_width : 0x7fffffff;
  basic_streambuf<_CharT, _Traits>* buffer = ios.stream_buffer;
  batch pending(str);
  streamsize taken = 0;
  int c = torvel_ios::peek_char(buffer);
  while (taken < limit && c != torvel_ios::end_of_file && !torvel_ios::is_white_space(c)) {
    if (torvel_ios::at_hand_in_area(buffer, c)) {
      // The word's characters in the area, up to white space, the area's
      // end or the limit; then the character after them, as the steps
      // below would look at it.
      const char* from = buffer->get_next;
      streamsize most = buffer->get_end - from;
      if (most > limit - taken) most = limit - taken;
      streamsize run = 1;
      while (run < most && !torvel_ios::is_white_space(torvel_ios::byte_value(from[run]))) ++run;
      pending.add_run(from, run);
      taken += run;
      buffer->get_next += run;
      c = torvel_ios::peek_char(buffer);
      continue;
    }
    pending.add(c);
    ++taken;
    c = torvel_ios::next_char(buffer);
  }
  pending.flush();
  if (c == torvel_ios::end_of_file) ios.setstate(ios_base::eofbit);
  ios.field_width = 0;
  if (taken == 0) ios.setstate(ios_base::failbit);
  return in;
}

// A line up to the delimiter, which is consumed and not stored; the
// delimiter is compared as a byte, so 0xff never matches the end of the
// input. An empty line is a success; the end of the input after at least
// one character sets eofbit only. No width applies.
template<typename _CharT, typename _Traits, typename _Alloc>
basic_istream<_CharT, _Traits>& getline(basic_istream<_CharT, _Traits>& in,
                                        basic_string<_CharT, _Traits, _Alloc>& str, _CharT delim) {
  basic_ios<_CharT, _Traits>& ios = in;
  typename basic_istream<_CharT, _Traits>::sentry guard(in, true);
  if (!guard.ok) {
    ios.setstate(ios_base::failbit);
    return in;
  }
  str.clear();
  basic_streambuf<_CharT, _Traits>* buffer = ios.stream_buffer;
  batch pending(str);
  // The common case first: the whole line and its delimiter lie in the get
  // area. Taken as the steps below take it, without their tests.
  if (buffer->get_next < buffer->get_end && take_line_end(buffer, delim, pending)) return in;
  int c = torvel_ios::peek_char(buffer);
  if (c == torvel_ios::end_of_file) {
    ios.setstate(ios_base::iostate(ios_base::eofbit | ios_base::failbit));
    return in;
  }
  const int end = torvel_ios::byte_value(delim);
  for (;;) {
    if (c == end) {
      pending.flush();
      torvel_ios::skip_char(buffer);
      return in;
    }
    if (c == torvel_ios::end_of_file) {
      pending.flush();
      ios.setstate(ios_base::eofbit);
      return in;
    }
    if (torvel_ios::at_hand_in_area(buffer, c)) {
      // The line's characters in the area (the character at hand is not
      // the delimiter): up to the delimiter when it follows in the area,
      // else all of them.
      if (take_line_end(buffer, delim, pending)) return in;
      streamsize held = buffer->get_end - buffer->get_next;
      pending.add_run(buffer->get_next, held);
      buffer->get_next += held;
      c = torvel_ios::peek_char(buffer);
      continue;
    }
    pending.add(c);
    c = torvel_ios::next_char(buffer);
  }
}

template<typename _CharT, typename _Traits, typename _Alloc>
basic_istream<_CharT, _Traits>& getline(basic_istream<_CharT, _Traits>& in,
                                        basic_string<_CharT, _Traits, _Alloc>& str) {
  return getline(in, str, _CharT('\n'));
}

template<typename _CharT, typename _Traits, typename _Alloc>
basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& out,
                                           const basic_string<_CharT, _Traits, _Alloc>& str) {
  return __ostream_insert(out, torvel_ios::string_chars(str), static_cast<streamsize>(torvel_ios::string_length(str)));
}

template istream& operator>>(istream&, string&);
template istream& getline(istream&, string&, char);
template istream& getline(istream&, string&);
template ostream& operator<<(ostream&, const string&);

}
