// std::ostream::_M_pad_write: the one writer behind every formatted
// inserter, numbers and text alike. It applies the field width, the fill
// character and the adjustment, hands the text to the buffer's xsputn and
// turns a short write into badbit. Weak export (explicit instantiation).
#include "ostream.h"

#include "c_library.h"

namespace torvel_ios __attribute__((visibility("hidden"))) {

// A short write: badbit. Takes the stream as _M_pad_write does, so that
// _M_pad_write ends with a jump here.
template<typename _CharT, typename _Traits>
__attribute__((noinline)) void mark_short_write(std::basic_ostream<_CharT, _Traits>& os) {
  static_cast<std::basic_ios<_CharT, _Traits>&>(os).setstate(std::ios_base::badbit);
}

// What _M_pad_write does not do itself: a stream without a buffer, and a
// text narrower than its field (field width, fill and adjustment). The
// width is spent at once, whatever follows; the fill is written in 64-byte
// chunks however wide the field.
template<typename _CharT, typename _Traits>
__attribute__((noinline)) void pad_write(std::basic_ostream<_CharT, _Traits>& os, const _CharT* s,
                                         std::streamsize n, std::streamsize split) {
  std::basic_ios<_CharT, _Traits>& ios = os;
  std::streamsize pad = ios.field_width - n;
  ios.field_width = 0;
  std::basic_streambuf<_CharT, _Traits>* out = ios.stream_buffer;
  // A stream without a buffer takes nothing: badbit, as for a short write.
  if (out == 0) {
    ios.setstate(std::ios_base::badbit);
    return;
  }
  char block[64];
  memset(block, ios.fill(), sizeof block);
  int adjust = ios.format_flags & std::ios_base::adjustfield;
  std::streamsize head = adjust == std::ios_base::internal ? split : 0;
  if (adjust == std::ios_base::left) {
    if (out->xsputn(s, n) != n) ios.setstate(std::ios_base::badbit);
  } else if (out->xsputn(s, head) != head) {
    ios.setstate(std::ios_base::badbit);
  }
  while (pad > 0 && !(ios.stream_state & std::ios_base::badbit)) {
    std::streamsize chunk = pad < 64 ? pad : 64;
    if (out->xsputn(block, chunk) != chunk) ios.setstate(std::ios_base::badbit);
    pad -= chunk;
  }
  if (adjust != std::ios_base::left && out->xsputn(s + head, n - head) != n - head)
    ios.setstate(std::ios_base::badbit);
}

}

namespace std {

// The common case, a text at least as wide as its field on a stream with a
// buffer, is one xsputn here; everything else is pad_write above, entered as
// the last step so that this one saves no registers for it.
template<typename _CharT, typename _Traits>
void basic_ostream<_CharT, _Traits>::_M_pad_write(const char_type* s, streamsize n, streamsize split) {
  __ios_type& ios = *this;
  __streambuf_type* out = ios.stream_buffer;
  // Both tests combined into one branch ('|' and the hint keep the compiler
  // from splitting them): a branch less on every text.
  if (__builtin_unpredictable((out == 0) | (ios.field_width - n > 0))) return torvel_ios::pad_write(*this, s, n, split);
  ios.field_width = 0;
  if (out->xsputn(s, n) != n) torvel_ios::mark_short_write(*this);
}

template void basic_ostream<char>::_M_pad_write(const char*, streamsize, streamsize);

}
