// std::ostream::sentry, which brackets every output operation: it flushes
// the tied stream first and syncs a unit-buffered stream at the end. Weak
// exports (explicit instantiation of the member class).
//
// A unit of its own, so that the destructor can be inline here without
// being inlined into the output members: they reach it by name, as game
// code does. Inside this unit the complete-object destructor takes in the
// base-object one's body, so the two are identical instead of one calling
// the other through its name; the constructors stay as they are, the
// complete-object one jumping to the base-object one.
#include "ostream.h"

#include "buffer_steps.h"
#include "output_operation.h"

namespace torvel_ios __attribute__((visibility("hidden"))) {

// The sentry's whole work for a stream that is tied or not good: flush the
// tied stream while the stream is good, then refuse the operation (failbit)
// when a state bit is set. Out of line, and entered as the constructor's
// last step with the constructor's own arguments (so as a jump), so that
// the common case (untied and good) needs no frame and, in position-
// independent code, no GOT; setstate stays a call by name.
template<typename _CharT, typename _Traits>
__attribute__((noinline)) void start_output_slowly(typename std::basic_ostream<_CharT, _Traits>::sentry& guard,
                                                   std::basic_ostream<_CharT, _Traits>& os) {
  std::basic_ios<_CharT, _Traits>& ios = os;
  if (ios.tied_stream != 0 && ios.stream_state == 0) sync_stream_buffer<_CharT, _Traits>(*ios.tied_stream);
  if (ios.stream_state != 0) ios.setstate(std::ios_base::failbit);
  else guard.ok = true;
}

// The end step's sync, entered as ~sentry's last step with its own
// argument (so as a jump), which leaves the common case a bare test.
template<typename _CharT, typename _Traits>
__attribute__((noinline)) void end_output_slowly(typename std::basic_ostream<_CharT, _Traits>::sentry& guard) noexcept {
  sync_unit_buffered<_CharT, _Traits>(*guard.sentry_stream);
}

}

namespace std {

template<typename _CharT, typename _Traits>
basic_ostream<_CharT, _Traits>::sentry::sentry(basic_ostream& os) : ok(false), sentry_stream(&os) {
  __ios_type& ios = os;
  // Untied and good, tested as one word: one branch, not two, on every
  // output operation.
  if (__builtin_expect((reinterpret_cast<__SIZE_TYPE__>(ios.tied_stream) | ios.stream_state) == 0, 1)) ok = true;
  else torvel_ios::start_output_slowly<_CharT, _Traits>(*this, os);
}

// The end step of every output operation; it runs while an exception from
// the buffer propagates too.
template<typename _CharT, typename _Traits>
inline basic_ostream<_CharT, _Traits>::sentry::~sentry() {
  if (torvel_ios::needs_unit_sync<_CharT, _Traits>(*sentry_stream))
    torvel_ios::end_output_slowly<_CharT, _Traits>(*this);
}

template<typename _CharT, typename _Traits>
basic_ostream<_CharT, _Traits>::sentry::operator bool() const {
  return ok;
}

template class basic_ostream<char>::sentry;

}
