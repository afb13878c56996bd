// The unformatted input members of std::istream and its positioning. Each
// counts what it extracts in extracted_count (gcount()) and collects eofbit
// and failbit to apply them in one checked state change at the end.
// get and getline into an array, and ignore, take the part of a line that
// lies in the get area as one run (the delimiter found with memchr, one
// memcpy or none); the buffer's virtual functions are called exactly where
// the character-by-character steps would call them, when the area is
// exhausted.
#include "istream.h"

#include "buffer_steps.h"

namespace std {

namespace {

// Compared with n as it stands, so only this exact count means no limit; any other n, larger ones
// included, is an ordinary limit.
const int no_limit = 0x7fffffff;

// Collected eofbit and failbit are applied in one setstate; with nothing collected the state is
// left alone.
inline void apply(basic_ios<char>& ios, int err) {
  if (err != 0) ios.setstate(ios_base::iostate(err));
}

// c is a byte value 0..255 or end_of_file, so delim is compared as a byte value too: a delim of
// 0xff matches 255, and end_of_file matches no delim.
inline bool same_byte(int c, char delim) { return c == torvel_ios::byte_value(delim); }

// Stores a run of the get area at s and takes it from the area.
inline void store_run(torvel_ios::buffer* in, char*& s, streamsize run, streamsize& count) {
  // The caller keeps run within what the area holds and within the room left at s.
  memcpy(s, in->get_next, run);
  s += run;
  in->get_next += run;
  count += run;
}

// When c, the character at hand, lies in the get area: stores the area's
// run before the delimiter, at most room characters, looks at the
// character after it and says true. Else does nothing.
inline bool stored_area_run(torvel_ios::buffer* in, int& c, char*& s, char delim, streamsize room,
                            streamsize& count) {
  if (!torvel_ios::at_hand_in_area(in, c)) return false;
  store_run(in, s, torvel_ios::run_before(in, delim, room), count);
  c = torvel_ios::peek_char(in);
  return true;
}

}

template<typename _CharT, typename _Traits>
typename basic_istream<_CharT, _Traits>::int_type basic_istream<_CharT, _Traits>::get() {
  extracted_count = 0;
  sentry guard(*this, true);
  __ios_type& ios = *this;
  if (guard.ok) {
    int c = torvel_ios::take_char(ios.stream_buffer);
    if (c != torvel_ios::end_of_file) {
      extracted_count = 1;
      return c;
    }
  }
  // Only reached with nothing extracted: a refused sentry and end of file both give eofbit and
  // failbit.
  if (extracted_count == 0) ios.setstate(ios_base::iostate(ios_base::eofbit | ios_base::failbit));
  return torvel_ios::end_of_file;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::get(char_type& c) {
  int got = get();
  // On end of file c is left as it was.
  if (got != torvel_ios::end_of_file) c = static_cast<char_type>(got);
  return *this;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::get(char_type* s, streamsize n, char_type delim) {
  extracted_count = 0;
  sentry guard(*this, true);
  __ios_type& ios = *this;
  int err = 0;
  if (guard.ok) {
    __streambuf_type* in = ios.stream_buffer;
    int c = torvel_ios::peek_char(in);
    // One place of n is kept for the terminator: with n = 5, at most 4 characters are stored. The
    // delimiter is looked at but never taken, so it stays in the stream. With n <= 0 nothing is
    // read.
    while (extracted_count + 1 < n && c != torvel_ios::end_of_file && !same_byte(c, delim)) {
      // continue tests the limit, end of file and the delimiter again on the character after the
      // run.
      if (stored_area_run(in, c, s, delim, n - 1 - extracted_count, extracted_count)) continue;
      *s++ = static_cast<char_type>(c);
      ++extracted_count;
      c = torvel_ios::next_char(in);
    }
    // Only a stop at end of file sets eofbit; stopping at the limit or the delimiter does not.
    if (c == torvel_ios::end_of_file) err = ios_base::eofbit;
  }
  // The terminator is written even when the sentry refused, whenever there is room for it.
  if (n > 0) *s = 0;
  if (extracted_count == 0) err |= ios_base::failbit;
  apply(ios, err);
  return *this;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::get(char_type* s, streamsize n) {
  return get(s, n, '\n');
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::get(__streambuf_type& out, char_type delim) {
  extracted_count = 0;
  sentry guard(*this, true);
  __ios_type& ios = *this;
  int err = 0;
  if (guard.ok) {
    __streambuf_type* in = ios.stream_buffer;
    int c = torvel_ios::peek_char(in);
    while (c != torvel_ios::end_of_file && !same_byte(c, delim)) {
      // A character the output buffer refuses was only peeked, so it stays in the input and the
      // loop stops.
      if (torvel_ios::put_char(&out, static_cast<char>(c)) == torvel_ios::end_of_file) break;
      ++extracted_count;
      c = torvel_ios::next_char(in);
    }
    if (c == torvel_ios::end_of_file) err = ios_base::eofbit;
  }
  // failbit when nothing was inserted, including an empty line or a refused sentry.
  if (extracted_count == 0) err |= ios_base::failbit;
  apply(ios, err);
  return *this;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::get(__streambuf_type& out) {
  return get(out, '\n');
}

// The delimiter is extracted and counted but not stored; a line that
// exactly fills the buffer, followed by the delimiter, is not a failure.
template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::getline(char_type* s, streamsize n, char_type delim) {
  extracted_count = 0;
  sentry guard(*this, true);
  __ios_type& ios = *this;
  int err = 0;
  if (guard.ok) {
    __streambuf_type* in = ios.stream_buffer;
    // The common case first: the line and its delimiter lie in the get area
    // and the line fits. Taken as the steps below take it, without their
    // tests.
    streamsize held = in->get_end - in->get_next;
    // look is at most n, so run < look means the delimiter lies in the area with at most n - 1
    // characters before it. With n = 10 and "abc\n" in the area, run is 3: three are stored, the
    // delimiter is skipped, the count is 4. Nine characters and a delimiter still fit; ten go to
    // the steps below.
    if (held > 0 && n > 0) {
      streamsize look = held < n ? held : n;
      streamsize run = torvel_ios::run_before(in, delim, look);
      if (run < look) {
        store_run(in, s, run, extracted_count);
        ++in->get_next;
        ++extracted_count;
        *s = 0;
        // The count is at least 1 here, so there is no state to apply.
        return *this;
      }
    }
    int c = torvel_ios::peek_char(in);
    bool finished = false;
    while (extracted_count + 1 < n) {
      if (c == torvel_ios::end_of_file) {
        err = ios_base::eofbit;
        finished = true;
        break;
      }
      if (same_byte(c, delim)) {
        torvel_ios::take_char(in);
        ++extracted_count;
        finished = true;
        break;
      }
      if (stored_area_run(in, c, s, delim, n - 1 - extracted_count, extracted_count)) continue;
      *s++ = static_cast<char_type>(c);
      ++extracted_count;
      c = torvel_ios::next_char(in);
    }
    // The loop ran out of room before end of file or the delimiter; the next character decides.
    // With n = 4 and "abc\n", three are stored and the delimiter is then taken, for a count of 4;
    // with "abcd" it is failbit and 'd' stays in the stream. With n = 1 and an empty line, the
    // delimiter alone is taken.
    if (!finished) {
      if (c == torvel_ios::end_of_file) {
        err = ios_base::eofbit;
      } else if (same_byte(c, delim)) {
        torvel_ios::take_char(in);
        ++extracted_count;
      } else {
        err = ios_base::failbit;
      }
    }
  }
  // Terminates the stored text on every path that is not the quick one, even after failbit.
  if (n > 0) *s = 0;
  if (extracted_count == 0) err |= ios_base::failbit;
  apply(ios, err);
  return *this;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::getline(char_type* s, streamsize n) {
  return getline(s, n, '\n');
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::ignore() {
  return ignore(1, torvel_ios::end_of_file);
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::ignore(streamsize n) {
  return ignore(n, torvel_ios::end_of_file);
}

// Never sets failbit. 0x7fffffff means no limit; a delimiter of -1 never
// matches a character.
template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::ignore(streamsize n, int_type delim) {
  extracted_count = 0;
  sentry guard(*this, true);
  // A limit of zero or less returns with a count of 0 and no state change.
  if (n <= 0 || !guard.ok) return *this;
  __ios_type& ios = *this;
  __streambuf_type* in = ios.stream_buffer;
  int c = torvel_ios::peek_char(in);
  while ((n == no_limit || extracted_count < n) && c != torvel_ios::end_of_file && c != delim) {
    if (torvel_ios::at_hand_in_area(in, c)) {
      // The area's characters up to the delimiter (a delimiter outside the
      // byte values matches none) or the limit, skipped at once.
      streamsize limit = n == no_limit ? in->get_end - in->get_next : n - extracted_count;
      // delim is an int compared with byte values, so only 0..255 can stop the run; memchr is used
      // only then.
      streamsize run = delim >= 0 && delim <= 0xff ? torvel_ios::run_before(in, static_cast<char>(delim), limit)
                                                   : torvel_ios::run_before(in, limit);
      in->get_next += run;
      extracted_count += run;
      c = torvel_ios::peek_char(in);
      continue;
    }
    // The character at hand is not in the area: it is counted and next_char steps past it through
    // the virtual functions.
    ++extracted_count;
    c = torvel_ios::next_char(in);
  }
  // Only eofbit is set; reaching the limit or the delimiter leaves the state untouched.
  if (c == torvel_ios::end_of_file) {
    ios.setstate(ios_base::eofbit);
  } else if (c == delim && (n == no_limit || extracted_count < n)) {
    torvel_ios::take_char(in);
    ++extracted_count;
  }
  return *this;
}

template<typename _CharT, typename _Traits>
typename basic_istream<_CharT, _Traits>::int_type basic_istream<_CharT, _Traits>::peek() {
  extracted_count = 0;
  sentry guard(*this, true);
  if (!guard.ok) return torvel_ios::end_of_file;
  __ios_type& ios = *this;
  int c = torvel_ios::peek_char(ios.stream_buffer);
  // The character is not taken and the count stays 0; end of file gives eofbit without failbit.
  if (c == torvel_ios::end_of_file) ios.setstate(ios_base::eofbit);
  return c;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::read(char_type* s, streamsize n) {
  extracted_count = 0;
  sentry guard(*this, true);
  if (guard.ok) {
    __ios_type& ios = *this;
    extracted_count = ios.stream_buffer->xsgetn(s, n);
    // A short transfer gives both eofbit and failbit, with the count telling how much did arrive.
    if (extracted_count != n) ios.setstate(ios_base::iostate(ios_base::eofbit | ios_base::failbit));
  }
  return *this;
}

template<typename _CharT, typename _Traits>
streamsize basic_istream<_CharT, _Traits>::readsome(char_type* s, streamsize n) {
  extracted_count = 0;
  sentry guard(*this, true);
  if (guard.ok) {
    __ios_type& ios = *this;
    __streambuf_type* in = ios.stream_buffer;
    streamsize available = in->get_end - in->get_next;
    // With an empty area the buffer's showmanyc decides. The file buffer above reports only its
    // area, so there this gives 0, or -1 when the file cannot be read.
    if (available == 0) available = in->showmanyc();
    if (available > 0) extracted_count = in->xsgetn(s, available < n ? available : n);
    else if (available == -1) ios.setstate(ios_base::eofbit);
  }
  return extracted_count;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::putback(char_type c) {
  extracted_count = 0;
  __ios_type& ios = *this;
  // eofbit is cleared before the sentry, so a stream that has reached end of file can still put a
  // character back.
  ios.clear(ios_base::iostate(ios.stream_state & ~ios_base::eofbit));
  sentry guard(*this, true);
  if (guard.ok) {
    __streambuf_type* in = ios.stream_buffer;
    if (in == 0) ios.setstate(ios_base::badbit);
    else if (in->get_begin < in->get_next && in->get_next[-1] == c) --in->get_next;
    else if (in->pbackfail(torvel_ios::byte_value(c)) == torvel_ios::end_of_file) ios.setstate(ios_base::badbit);
  }
  return *this;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::unget() {
  extracted_count = 0;
  __ios_type& ios = *this;
  ios.clear(ios_base::iostate(ios.stream_state & ~ios_base::eofbit));
  sentry guard(*this, true);
  if (guard.ok) {
    __streambuf_type* in = ios.stream_buffer;
    if (in == 0) ios.setstate(ios_base::badbit);
    else if (in->get_begin < in->get_next) --in->get_next;
    else if (in->pbackfail(torvel_ios::end_of_file) == torvel_ios::end_of_file) ios.setstate(ios_base::badbit);
  }
  return *this;
}

template<typename _CharT, typename _Traits>
int basic_istream<_CharT, _Traits>::sync() {
  __ios_type& ios = *this;
  // Without a buffer the result is -1 but the state is not changed.
  if (ios.stream_buffer == 0) return -1;
  if (ios.stream_buffer->sync() == -1) {
    ios.setstate(ios_base::badbit);
    return -1;
  }
  return 0;
}

template<typename _CharT, typename _Traits>
typename basic_istream<_CharT, _Traits>::pos_type basic_istream<_CharT, _Traits>::tellg() {
  __ios_type& ios = *this;
  // No sentry and no reset of the count; a failed stream reports -1 without asking the buffer.
  if (ios.fail()) return pos_type(off_type(-1));
  return ios.stream_buffer->pubseekoff(0, ios_base::cur, ios_base::in);
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::seekg(pos_type pos) {
  __ios_type& ios = *this;
  // eofbit is cleared first so that a stream stopped at end of file can seek; any other failure
  // still prevents the seek.
  ios.clear(ios_base::iostate(ios.stream_state & ~ios_base::eofbit));
  if (!ios.fail() && ios.stream_buffer->pubseekpos(pos, ios_base::in).offset == -1) ios.setstate(ios_base::failbit);
  return *this;
}

template<typename _CharT, typename _Traits>
basic_istream<_CharT, _Traits>& basic_istream<_CharT, _Traits>::seekg(off_type off, _Ios_Seekdir dir) {
  __ios_type& ios = *this;
  ios.clear(ios_base::iostate(ios.stream_state & ~ios_base::eofbit));
  if (!ios.fail() && ios.stream_buffer->pubseekoff(off, dir, ios_base::in).offset == -1)
    ios.setstate(ios_base::failbit);
  return *this;
}

// Every member above is instantiated for char only.
template basic_istream<char>::int_type basic_istream<char>::get();
template basic_istream<char>& basic_istream<char>::get(char&);
template basic_istream<char>& basic_istream<char>::get(char*, streamsize, char);
template basic_istream<char>& basic_istream<char>::get(char*, streamsize);
template basic_istream<char>& basic_istream<char>::get(basic_streambuf<char>&, char);
template basic_istream<char>& basic_istream<char>::get(basic_streambuf<char>&);
template basic_istream<char>& basic_istream<char>::getline(char*, streamsize, char);
template basic_istream<char>& basic_istream<char>::getline(char*, streamsize);
template basic_istream<char>& basic_istream<char>::ignore();
template basic_istream<char>& basic_istream<char>::ignore(streamsize);
template basic_istream<char>& basic_istream<char>::ignore(streamsize, int);
template basic_istream<char>::int_type basic_istream<char>::peek();
template basic_istream<char>& basic_istream<char>::read(char*, streamsize);
template streamsize basic_istream<char>::readsome(char*, streamsize);
template basic_istream<char>& basic_istream<char>::putback(char);
template basic_istream<char>& basic_istream<char>::unget();
template int basic_istream<char>::sync();
template basic_istream<char>::pos_type basic_istream<char>::tellg();
template basic_istream<char>& basic_istream<char>::seekg(pos_type);
template basic_istream<char>& basic_istream<char>::seekg(off_type, _Ios_Seekdir);

}
