// The members of the shared string template, for both element types. Each
// member works through the routines of string_core.h with the element size
// and empty representation of its own instantiation; members never call
// other exported members, so an instantiation exports exactly the members
// named in its explicit instantiation list (narrow_string.cpp,
// wide_string.cpp) and nothing the compiler instantiated on the side.
#ifndef TORVEL_SHARED_STRING_MEMBERS_H
#define TORVEL_SHARED_STRING_MEMBERS_H

#include "c_library.h"
#include "shared_string.h"
#include "string_core.h"
#include "string_search.h"

namespace torvel_rt TORVEL_INTERNAL {

// The members hand the public header (std::basic_string::_Rep) to the core
// routines as a rep_header and back: one cast, so the two declarations must
// stay the same words at the same offsets.
template<typename Rep>
constexpr bool same_words_as_rep_header() {
  // The total size and each field's offset and width are compared one by one, so that reordering
  // or widening a field in either declaration stops the build at the assertions below instead of
  // making the core routines read the wrong word at run time.
  return sizeof(Rep) == sizeof(rep_header) &&
         __builtin_offsetof(Rep, length) == __builtin_offsetof(rep_header, length) &&
         sizeof(Rep::length) == sizeof(rep_header::length) &&
         __builtin_offsetof(Rep, capacity) == __builtin_offsetof(rep_header, capacity) &&
         sizeof(Rep::capacity) == sizeof(rep_header::capacity) &&
         __builtin_offsetof(Rep, ref_count) == __builtin_offsetof(rep_header, ref_count) &&
         sizeof(Rep::ref_count) == sizeof(rep_header::ref_count);
}
// Both instantiations are checked, because each one hands its _Rep to the same routines through
// the same cast.
static_assert(same_words_as_rep_header<std::string::_Rep>(), "std::string::_Rep and rep_header disagree");
static_assert(same_words_as_rep_header<std::wstring::_Rep>(), "std::wstring::_Rep and rep_header disagree");

// Each call builds the description the core routines work from: the element size (1 for
// std::string, sizeof(wchar_t) for std::wstring) and the address of this instantiation's own
// static empty representation, seen as a rep_header.
template<typename S>
inline element_kind kind_of() {
  element_kind kind = {sizeof(typename S::value_type),
                       reinterpret_cast<rep_header*>(S::_Rep::_S_empty_rep_storage)};
  return kind;
}

// Gives where a string with no allocation points: rep_header_size bytes past the start of the
// static storage, just behind its header. Every constructor starts from this pointer, so an empty
// result never allocates.
template<typename C>
inline C* empty_chars_of(size_t* storage) {
  return reinterpret_cast<C*>(reinterpret_cast<byte*>(storage) + rep_header_size);
}

// The string object is its character pointer.
template<typename S>
inline byte** slot_of(S* s) { return reinterpret_cast<byte**>(s); }

// Reads the character pointer stored at the start of the string object, as slot_of lays it out. It
// takes a void pointer so the same helper serves this in const members and the argument strings.
template<typename C>
inline const C* chars_in(const void* s) { return *static_cast<C* const*>(s); }

// The length is kept in the header in front of the characters, so it costs one indirection and a
// load. An empty string reads the static empty representation's length.
template<typename C>
inline size_t length_in(const void* s) { return header_of(chars_in<C>(s))->length; }

// The element-by-element loop used for wide elements.
template<typename C>
inline void fill(C* dst, C c, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = c;
}

// For char, memset gives the same bytes in one call.
template<>
inline void fill<char>(char* dst, char c, size_t n) { memset(dst, c, n); }

// Bounds a requested count by what is left. For example, with a length of 10, pos 4 and n equal to
// npos (the largest size_t), the result is 6.
inline size_t clamp(size_t n, size_t available) { return n < available ? n : available; }

// The wide string reports a bad substring position under its own name.
template<typename C> struct messages;
// Each element type supplies the text that substr reports for a position past the end.
template<> struct messages<char> {
  static const char* substr() { return "basic_string::basic_string"; }
};
template<> struct messages<wchar_t> {
  static const char* substr() { return "wstring::substr"; }
};

// The body of replace(pos, len1, len2, c) and _M_replace_aux.
template<typename C>
inline void replace_with_copies(byte** slot, size_t pos, size_t len1, size_t len2, C c,
                                const element_kind& kind) {
  // The length is read before mutate, which may replace the representation. Example: with length
  // 5, pos 2, len1 10 and len2 3, len1 is clamped to 3, the length stays 5, and elements 2 to 4
  // become c.
  size_t length = header_of(*slot)->length;
  if (pos > length) report_out_of_range("basic_string::_M_replace_aux");
  mutate(slot, pos, clamp(len1, length - pos), len2, kind);
  // The characters are filled only after mutate and through *slot as it stands then, because
  // mutate may have moved them to a new block.
  fill(reinterpret_cast<C*>(*slot) + pos, c, len2);
}

}

namespace std {

// Shorthands for the member definitions below. Both are undefined at the end of the file so that
// files including this one do not see them.
#define TORVEL_STRING_TEMPLATE template<typename C, typename T, typename A>
#define TORVEL_STRING basic_string<C, T, A>

// ----- statics and representation -----

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::_Rep::_S_empty_rep_storage[
    (sizeof(typename TORVEL_STRING::_Rep) + sizeof(C) + sizeof(size_t) - 1) / sizeof(size_t)];

// The terminal element is value-initialized, which gives zero for both element types.
TORVEL_STRING_TEMPLATE
const C TORVEL_STRING::_Rep::_S_terminal = C();

// The allocator argument is ignored. The core create allocates by element size, using the
// requested and old capacities.
TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::_Rep* TORVEL_STRING::_Rep::_S_create(size_type capacity, size_type old_capacity, const A&) {
  return reinterpret_cast<_Rep*>(torvel_rt::create(capacity, old_capacity, sizeof(C)));
}

// Dropping one owner is left entirely to the core dispose, which receives this instantiation's
// kind.
TORVEL_STRING_TEMPLATE
void TORVEL_STRING::_Rep::_M_dispose(const A&) {
  torvel_rt::dispose(reinterpret_cast<torvel_rt::rep_header*>(this), torvel_rt::kind_of<TORVEL_STRING>());
}

// The whole block, header and characters together, is released with free. No count is consulted
// here.
TORVEL_STRING_TEMPLATE
void TORVEL_STRING::_Rep::_M_destroy(const A&) {
  free(this);
}

TORVEL_STRING_TEMPLATE
inline void TORVEL_STRING::_Rep::_M_set_length_and_sharable(size_type n) {
  torvel_rt::set_length_and_sharable(reinterpret_cast<torvel_rt::rep_header*>(this), n,
                                     torvel_rt::kind_of<TORVEL_STRING>());
}

// The characters begin directly after the header: this + 1 steps sizeof(_Rep) bytes, the same size
// the static assertions tie to rep_header.
TORVEL_STRING_TEMPLATE
inline C* TORVEL_STRING::_Rep::_M_refdata() throw() {
  return reinterpret_cast<C*>(this + 1);
}

// The allocator is kept as a base, and the character pointer is the only data member the string
// object carries.
TORVEL_STRING_TEMPLATE
inline TORVEL_STRING::_Alloc_hider::_Alloc_hider(C* p, const A& a) : A(a), _M_p(p) {}

// The static storage is viewed as a representation in place; no object is constructed in it.
TORVEL_STRING_TEMPLATE
inline typename TORVEL_STRING::_Rep& TORVEL_STRING::_S_empty_rep() {
  return *reinterpret_cast<_Rep*>(_Rep::_S_empty_rep_storage);
}

// The run between the two iterators is copied as raw bytes, so an empty range copies nothing.
TORVEL_STRING_TEMPLATE
void TORVEL_STRING::_S_copy_chars(C* dst, const_iterator first, const_iterator last) {
  memcpy(dst, first.base(), (last.base() - first.base()) * sizeof(C));
}

TORVEL_STRING_TEMPLATE
void TORVEL_STRING::_M_leak_hard() {
  torvel_rt::leak(torvel_rt::slot_of(this), torvel_rt::kind_of<TORVEL_STRING>());
}

TORVEL_STRING_TEMPLATE
void TORVEL_STRING::_M_mutate(size_type pos, size_type len1, size_type len2) {
  torvel_rt::mutate(torvel_rt::slot_of(this), pos, len1, len2, torvel_rt::kind_of<TORVEL_STRING>());
}

// ----- construction and destruction -----

TORVEL_STRING_TEMPLATE
TORVEL_STRING::basic_string()
    : _M_dataplus(torvel_rt::empty_chars_of<C>(_Rep::_S_empty_rep_storage), A()) {}

// The string starts on the empty representation. Only a nonempty C string, measured by
// element_count up to its terminator, gets a block of its own through fresh_copy.
TORVEL_STRING_TEMPLATE
TORVEL_STRING::basic_string(const C* s, const A& a)
    : _M_dataplus(torvel_rt::empty_chars_of<C>(_Rep::_S_empty_rep_storage), a) {
  size_type n = torvel_rt::element_count(s);
  if (n != 0)
    _M_dataplus._M_p = reinterpret_cast<C*>(torvel_rt::fresh_copy(s, n, torvel_rt::kind_of<TORVEL_STRING>()));
}

// Zero elements leave the string on the shared empty representation, without reading s.
TORVEL_STRING_TEMPLATE
TORVEL_STRING::basic_string(const C* s, size_type n, const A& a)
    : _M_dataplus(torvel_rt::empty_chars_of<C>(_Rep::_S_empty_rep_storage), a) {
  if (n != 0)
    _M_dataplus._M_p = reinterpret_cast<C*>(torvel_rt::fresh_copy(s, n, torvel_rt::kind_of<TORVEL_STRING>()));
}

// The copy takes the source's representation through grab rather than copying characters here, and
// it takes a default allocator rather than the source's.
TORVEL_STRING_TEMPLATE
TORVEL_STRING::basic_string(const basic_string& str)
    : _M_dataplus(reinterpret_cast<C*>(torvel_rt::grab(torvel_rt::header_of(str._M_dataplus._M_p),
                                                         torvel_rt::kind_of<TORVEL_STRING>())),
                  A()) {}

// Example: from "hello", pos 1 and n 3 give "ell"; pos 5 gives an empty string without an error;
// pos 6 is reported as out of range.
TORVEL_STRING_TEMPLATE
TORVEL_STRING::basic_string(const basic_string& str, size_type pos, size_type n)
    : _M_dataplus(torvel_rt::empty_chars_of<C>(_Rep::_S_empty_rep_storage), A()) {
  size_type length = torvel_rt::length_in<C>(&str);
  if (pos > length) torvel_rt::report_out_of_range("basic_string::basic_string");
  size_type count = torvel_rt::clamp(n, length - pos);
  if (count != 0)
    _M_dataplus._M_p = reinterpret_cast<C*>(
        torvel_rt::fresh_copy(str._M_dataplus._M_p + pos, count, torvel_rt::kind_of<TORVEL_STRING>()));
}

// The block is created with capacity n and filled before its length is set. The new pointer is
// stored last, after the block is complete.
TORVEL_STRING_TEMPLATE
TORVEL_STRING::basic_string(size_type n, C c, const A& a)
    : _M_dataplus(torvel_rt::empty_chars_of<C>(_Rep::_S_empty_rep_storage), a) {
  // A zero count keeps the empty representation, so no block is created.
  if (n == 0) return;
  const torvel_rt::element_kind kind = torvel_rt::kind_of<TORVEL_STRING>();
  torvel_rt::rep_header* rep = torvel_rt::create(n, 0, sizeof(C));
  C* chars = reinterpret_cast<C*>(torvel_rt::chars_of(rep));
  torvel_rt::fill(chars, c, n);
  torvel_rt::set_length_and_sharable(rep, n, kind);
  _M_dataplus._M_p = chars;
}

// The destructor drops this string's ownership through the core dispose, which works on the header
// in front of the characters.
TORVEL_STRING_TEMPLATE
TORVEL_STRING::~basic_string() {
  torvel_rt::dispose(torvel_rt::header_of(_M_dataplus._M_p), torvel_rt::kind_of<TORVEL_STRING>());
}

// ----- assignment and append -----

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::assign(const C* s, size_type n) {
  // Assigning means replacing the whole current range [0, length) with the n elements at s.
  torvel_rt::replace(torvel_rt::slot_of(this), 0, torvel_rt::length_in<C>(this), s, n, torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::assign(const C* s) {
  torvel_rt::replace(torvel_rt::slot_of(this), 0, torvel_rt::length_in<C>(this), s,
                     torvel_rt::element_count(s), torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

// Identical pointers cover self-assignment and two strings already sharing one representation; in
// both cases nothing changes.
TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::assign(const basic_string& str) {
  if (str._M_dataplus._M_p != _M_dataplus._M_p) {
    const torvel_rt::element_kind kind = torvel_rt::kind_of<TORVEL_STRING>();
    // The source's representation is grabbed before this string's own is disposed, so this
    // string's old block stays untouched until the new one is in hand.
    C* grabbed = reinterpret_cast<C*>(torvel_rt::grab(torvel_rt::header_of(str._M_dataplus._M_p), kind));
    torvel_rt::dispose(torvel_rt::header_of(_M_dataplus._M_p), kind);
    _M_dataplus._M_p = grabbed;
  }
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::operator=(const C* s) {
  torvel_rt::replace(torvel_rt::slot_of(this), 0, torvel_rt::length_in<C>(this), s,
                     torvel_rt::element_count(s), torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

// The same steps as assign(const basic_string&).
TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::operator=(const basic_string& str) {
  if (str._M_dataplus._M_p != _M_dataplus._M_p) {
    const torvel_rt::element_kind kind = torvel_rt::kind_of<TORVEL_STRING>();
    C* grabbed = reinterpret_cast<C*>(torvel_rt::grab(torvel_rt::header_of(str._M_dataplus._M_p), kind));
    torvel_rt::dispose(torvel_rt::header_of(_M_dataplus._M_p), kind);
    _M_dataplus._M_p = grabbed;
  }
  return *this;
}

// A single element is assigned as a one-element replace from the local copy of c.
TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::operator=(C c) {
  torvel_rt::replace(torvel_rt::slot_of(this), 0, torvel_rt::length_in<C>(this), &c, 1,
                     torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

// The readers of the streams append every piece of text through this one.
// A source short enough for replace's stack (so no staging block is due),
// going into a representation of this string's own with room, where it does
// not lie where the characters go, goes straight to its place: the
// characters, length and sharing that replace would leave, without its
// general checks and staging copy.
TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::append(const C* s, size_type n) {
  // The header in front of the characters supplies both the length and the capacity, so room is
  // the number of elements that fit without a new block.
  torvel_rt::rep_header* rep = torvel_rt::header_of(_M_dataplus._M_p);
  size_type length = rep->length;
  C* end = _M_dataplus._M_p + length;
  size_type room = rep->capacity - length;
  // stack_staged is counted in bytes, while the test below counts elements, hence the division by
  // the element size.
  const size_type staged = torvel_rt::stack_staged / sizeof(C);
  // 1 to min(room, staged) elements ('&' rather than '&&': one branch for
  // the whole test).
  bool in_place = (n - 1 < (room < staged ? room : staged)) & (rep->ref_count <= 0) & torvel_rt::apart(s, n * sizeof(C), end, n * sizeof(C));
  // n equal to zero makes n - 1 wrap to the largest size_type, so the test fails and the branch
  // below skips the append. A ref_count above zero means other strings share the block. Example:
  // capacity 15, length 10, n 5 goes in place; n 6 goes through replace.
  if (__builtin_expect(in_place, 1)) {
    memcpy(end, s, n * sizeof(C));
    // Setting the length only after the copy finishes keeps the header consistent with the
    // characters.
    torvel_rt::set_length_and_sharable(rep, length + n, torvel_rt::kind_of<TORVEL_STRING>());
  } else if (n != 0) {
    torvel_rt::replace(torvel_rt::slot_of(this), length, 0, s, n, torvel_rt::kind_of<TORVEL_STRING>());
  }
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::append(const C* s) {
  // The length is counted before the call; an empty C string changes nothing, so a shared
  // representation is left shared.
  size_type n = torvel_rt::element_count(s);
  if (n != 0)
    torvel_rt::replace(torvel_rt::slot_of(this), torvel_rt::length_in<C>(this), 0, s, n,
                       torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::append(const basic_string& str) {
  // Both lengths are read as the arguments are built, so str may be this string itself.
  size_type n = torvel_rt::length_in<C>(&str);
  if (n != 0)
    torvel_rt::replace(torvel_rt::slot_of(this), torvel_rt::length_in<C>(this), 0, str._M_dataplus._M_p, n,
                       torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::append(const basic_string& str, size_type pos, size_type n) {
  // Example: appending from "world" with pos 3 and n equal to npos appends "ld"; pos 6 is reported
  // as out of range.
  size_type length = torvel_rt::length_in<C>(&str);
  if (pos > length) torvel_rt::report_out_of_range("basic_string::append");
  size_type count = torvel_rt::clamp(n, length - pos);
  if (count != 0)
    torvel_rt::replace(torvel_rt::slot_of(this), torvel_rt::length_in<C>(this), 0, str._M_dataplus._M_p + pos,
                       count, torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::append(size_type n, C c) {
  // mutate first opens n elements at the old end. The fill then goes through the pointer as it is
  // after mutate, which may have moved the characters.
  if (n != 0) {
    size_type old = torvel_rt::length_in<C>(this);
    torvel_rt::mutate(torvel_rt::slot_of(this), old, 0, n, torvel_rt::kind_of<TORVEL_STRING>());
    torvel_rt::fill(_M_dataplus._M_p + old, c, n);
  }
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::operator+=(const C* s) {
  size_type n = torvel_rt::element_count(s);
  if (n != 0)
    torvel_rt::replace(torvel_rt::slot_of(this), torvel_rt::length_in<C>(this), 0, s, n,
                       torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::operator+=(const basic_string& str) {
  size_type n = torvel_rt::length_in<C>(&str);
  if (n != 0)
    torvel_rt::replace(torvel_rt::slot_of(this), torvel_rt::length_in<C>(this), 0, str._M_dataplus._M_p, n,
                       torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::operator+=(C c) {
  // The old length is the index of the new element. It is stored through the pointer read after
  // mutate.
  size_type old = torvel_rt::length_in<C>(this);
  torvel_rt::mutate(torvel_rt::slot_of(this), old, 0, 1, torvel_rt::kind_of<TORVEL_STRING>());
  _M_dataplus._M_p[old] = c;
  return *this;
}

TORVEL_STRING_TEMPLATE
void TORVEL_STRING::push_back(C c) {
  // The same steps as operator+=(C).
  size_type old = torvel_rt::length_in<C>(this);
  torvel_rt::mutate(torvel_rt::slot_of(this), old, 0, 1, torvel_rt::kind_of<TORVEL_STRING>());
  _M_dataplus._M_p[old] = c;
}

// ----- size and capacity -----

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::size() const { return torvel_rt::length_in<C>(this); }

// length and size read the same header field.
TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::length() const { return torvel_rt::length_in<C>(this); }

TORVEL_STRING_TEMPLATE
bool TORVEL_STRING::empty() const { return torvel_rt::length_in<C>(this) == 0; }

// Example: "abc" resized to 5 with 'x' becomes "abcxx"; resized to 1 it becomes "a". An equal size
// calls nothing, so a shared representation stays shared.
TORVEL_STRING_TEMPLATE
void TORVEL_STRING::resize(size_type n, C c) {
  size_type length = torvel_rt::length_in<C>(this);
  if (n > length) {
    torvel_rt::mutate(torvel_rt::slot_of(this), length, 0, n - length, torvel_rt::kind_of<TORVEL_STRING>());
    torvel_rt::fill(_M_dataplus._M_p + length, c, n - length);
  } else if (n < length) {
    torvel_rt::mutate(torvel_rt::slot_of(this), n, length - n, 0, torvel_rt::kind_of<TORVEL_STRING>());
  }
}

TORVEL_STRING_TEMPLATE
void TORVEL_STRING::resize(size_type n) {
  size_type length = torvel_rt::length_in<C>(this);
  if (n > length) {
    torvel_rt::mutate(torvel_rt::slot_of(this), length, 0, n - length, torvel_rt::kind_of<TORVEL_STRING>());
    // The new elements are set to C(), that is zero.
    torvel_rt::fill(_M_dataplus._M_p + length, C(), n - length);
  } else if (n < length) {
    torvel_rt::mutate(torvel_rt::slot_of(this), n, length - n, 0, torvel_rt::kind_of<TORVEL_STRING>());
  }
}

// All of the work, including any reallocation, is done by the core reserve.
TORVEL_STRING_TEMPLATE
void TORVEL_STRING::reserve(size_type n) {
  torvel_rt::reserve(torvel_rt::slot_of(this), n, torvel_rt::kind_of<TORVEL_STRING>());
}

// A representation of this string's own is emptied in place, as mutate
// would; a shared one is left to its other owners.
TORVEL_STRING_TEMPLATE
void TORVEL_STRING::clear() {
  torvel_rt::rep_header* rep = torvel_rt::header_of(_M_dataplus._M_p);
  // Emptying in place keeps the block and its capacity. The shared case gets a fresh
  // representation through mutate.
  if (rep->ref_count <= 0) torvel_rt::set_length_and_sharable(rep, 0, torvel_rt::kind_of<TORVEL_STRING>());
  else torvel_rt::mutate(torvel_rt::slot_of(this), 0, rep->length, 0, torvel_rt::kind_of<TORVEL_STRING>());
}

// ----- replace, insert, erase, swap -----

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::replace(size_type pos, size_type len1, const C* s, size_type len2) {
  // pos and len1 are passed unchanged; any range handling is left to the core replace.
  torvel_rt::replace(torvel_rt::slot_of(this), pos, len1, s, len2, torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::replace(size_type pos, size_type len1, const C* s) {
  torvel_rt::replace(torvel_rt::slot_of(this), pos, len1, s, torvel_rt::element_count(s),
                     torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::replace(size_type pos, size_type len1, const basic_string& str) {
  torvel_rt::replace(torvel_rt::slot_of(this), pos, len1, str._M_dataplus._M_p, torvel_rt::length_in<C>(&str),
                     torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}


// This member and _M_replace_aux share one body, so they check ranges and report errors alike.
TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::replace(size_type pos, size_type len1, size_type len2, C c) {
  torvel_rt::replace_with_copies(torvel_rt::slot_of(this), pos, len1, len2, c,
                                            torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::_M_replace_aux(size_type pos, size_type len1, size_type len2, C c) {
  torvel_rt::replace_with_copies(torvel_rt::slot_of(this), pos, len1, len2, c,
                                            torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

// An insert is a replace that removes nothing at pos.
TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::insert(size_type pos, const C* s, size_type n) {
  torvel_rt::replace(torvel_rt::slot_of(this), pos, 0, s, n, torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

// Example: "hello" with erase(1, 2) becomes "hlo"; n equal to npos removes everything from pos on.
TORVEL_STRING_TEMPLATE
TORVEL_STRING& TORVEL_STRING::erase(size_type pos, size_type n) {
  size_type length = torvel_rt::length_in<C>(this);
  if (pos > length) torvel_rt::report_out_of_range("basic_string::erase");
  torvel_rt::mutate(torvel_rt::slot_of(this), pos, torvel_rt::clamp(n, length - pos), 0,
                    torvel_rt::kind_of<TORVEL_STRING>());
  return *this;
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::iterator TORVEL_STRING::erase(iterator first, iterator last) {
  // The index is taken before mutate, because mutate may move the characters. The returned
  // iterator is rebuilt from the new pointer.
  size_type index = first.base() - _M_dataplus._M_p;
  torvel_rt::mutate(torvel_rt::slot_of(this), index, last.base() - first.base(), 0,
                    torvel_rt::kind_of<TORVEL_STRING>());
  return iterator(_M_dataplus._M_p + index);
}

// Only the character pointers trade places. Each representation keeps its owners and counts, and
// the allocators are not exchanged.
TORVEL_STRING_TEMPLATE
void TORVEL_STRING::swap(basic_string& s) {
  C* mine = _M_dataplus._M_p;
  _M_dataplus._M_p = s._M_dataplus._M_p;
  s._M_dataplus._M_p = mine;
}

// ----- search -----

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find(const C* s, size_type pos, size_type n) const {
  // The search routines receive the characters and this string's length; the position and needle
  // are passed through unchanged.
  return torvel_rt::find_sequence(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, n);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find(const C* s, size_type pos) const {
  return torvel_rt::find_sequence(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, torvel_rt::element_count(s));
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find(const basic_string& str, size_type pos) const {
  return torvel_rt::find_sequence(_M_dataplus._M_p, torvel_rt::length_in<C>(this), str._M_dataplus._M_p, pos,
                                  torvel_rt::length_in<C>(&str));
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find(C c, size_type pos) const {
  return torvel_rt::find_element(_M_dataplus._M_p, torvel_rt::length_in<C>(this), c, pos);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::rfind(const C* s, size_type pos, size_type n) const {
  return torvel_rt::rfind_sequence(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, n);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::rfind(const C* s, size_type pos) const {
  return torvel_rt::rfind_sequence(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, torvel_rt::element_count(s));
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::rfind(const basic_string& str, size_type pos) const {
  return torvel_rt::rfind_sequence(_M_dataplus._M_p, torvel_rt::length_in<C>(this), str._M_dataplus._M_p, pos,
                                   torvel_rt::length_in<C>(&str));
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::rfind(C c, size_type pos) const {
  return torvel_rt::rfind_element(_M_dataplus._M_p, torvel_rt::length_in<C>(this), c, pos);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_first_of(const C* s, size_type pos, size_type n) const {
  // The final flag selects matching any element of the set (true) or any element outside it
  // (false).
  return torvel_rt::find_first_in(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, n, true);
}

// A single-element set reduces to the plain element search that find(C) also uses.
TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_first_of(C c, size_type pos) const {
  return torvel_rt::find_element(_M_dataplus._M_p, torvel_rt::length_in<C>(this), c, pos);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_last_of(const C* s, size_type pos, size_type n) const {
  return torvel_rt::find_last_in(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, n, true);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_last_of(const C* s, size_type pos) const {
  return torvel_rt::find_last_in(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, torvel_rt::element_count(s), true);
}

// A single-element last-of is the backward element search used by rfind(C).
TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_last_of(C c, size_type pos) const {
  return torvel_rt::rfind_element(_M_dataplus._M_p, torvel_rt::length_in<C>(this), c, pos);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_first_not_of(const C* s, size_type pos, size_type n) const {
  return torvel_rt::find_first_in(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, n, false);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_first_not_of(const C* s, size_type pos) const {
  return torvel_rt::find_first_in(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, torvel_rt::element_count(s), false);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_first_not_of(C c, size_type pos) const {
  // A single element is searched as a one-element set built from the local copy of c.
  return torvel_rt::find_first_in(_M_dataplus._M_p, torvel_rt::length_in<C>(this), &c, pos, 1, false);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::find_last_not_of(const C* s, size_type pos, size_type n) const {
  return torvel_rt::find_last_in(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, pos, n, false);
}

// ----- comparison -----

TORVEL_STRING_TEMPLATE
int TORVEL_STRING::compare(const basic_string& str) const {
  // Both lengths are passed, so embedded zero elements take part in the comparison.
  return torvel_rt::compare_elements(_M_dataplus._M_p, torvel_rt::length_in<C>(this), str._M_dataplus._M_p,
                                     torvel_rt::length_in<C>(&str));
}

TORVEL_STRING_TEMPLATE
int TORVEL_STRING::compare(const C* s) const {
  return torvel_rt::compare_elements(_M_dataplus._M_p, torvel_rt::length_in<C>(this), s, torvel_rt::element_count(s));
}

TORVEL_STRING_TEMPLATE
int TORVEL_STRING::compare(size_type pos, size_type n, const basic_string& str) const {
  // The compared part is clamped to what remains after pos. For example, "hello" with pos 3 and n
  // 10 compares "lo".
  size_type length = torvel_rt::length_in<C>(this);
  if (pos > length) torvel_rt::report_out_of_range("basic_string::compare");
  return torvel_rt::compare_elements(_M_dataplus._M_p + pos, torvel_rt::clamp(n, length - pos),
                                     str._M_dataplus._M_p, torvel_rt::length_in<C>(&str));
}

TORVEL_STRING_TEMPLATE
int TORVEL_STRING::compare(size_type pos, size_type n, const C* s) const {
  size_type length = torvel_rt::length_in<C>(this);
  if (pos > length) torvel_rt::report_out_of_range("basic_string::compare");
  return torvel_rt::compare_elements(_M_dataplus._M_p + pos, torvel_rt::clamp(n, length - pos), s,
                                     torvel_rt::element_count(s));
}

TORVEL_STRING_TEMPLATE
int TORVEL_STRING::compare(size_type pos, size_type n, const C* s, size_type len2) const {
  size_type length = torvel_rt::length_in<C>(this);
  if (pos > length) torvel_rt::report_out_of_range("basic_string::compare");
  return torvel_rt::compare_elements(_M_dataplus._M_p + pos, torvel_rt::clamp(n, length - pos), s, len2);
}

// ----- access and copying -----

TORVEL_STRING_TEMPLATE
const C* TORVEL_STRING::c_str() const { return _M_dataplus._M_p; }

// data and c_str return the same pointer.
TORVEL_STRING_TEMPLATE
const C* TORVEL_STRING::data() const { return _M_dataplus._M_p; }

// The const iterators hand out the pointer as it is, with no call to leak.
TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::const_iterator TORVEL_STRING::begin() const {
  return const_iterator(_M_dataplus._M_p);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::const_iterator TORVEL_STRING::end() const {
  return const_iterator(_M_dataplus._M_p + torvel_rt::length_in<C>(this));
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::iterator TORVEL_STRING::begin() {
  // A writable iterator is handed out only after leak, so writes through it do not reach other
  // strings sharing the representation.
  torvel_rt::leak(torvel_rt::slot_of(this), torvel_rt::kind_of<TORVEL_STRING>());
  return iterator(_M_dataplus._M_p);
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::iterator TORVEL_STRING::end() {
  // The pointer is read after leak, which may have replaced the block.
  torvel_rt::leak(torvel_rt::slot_of(this), torvel_rt::kind_of<TORVEL_STRING>());
  return iterator(_M_dataplus._M_p + torvel_rt::length_in<C>(this));
}

// The const operator[] has no bounds check and does not call leak.
TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::const_reference TORVEL_STRING::operator[](size_type pos) const {
  return _M_dataplus._M_p[pos];
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::reference TORVEL_STRING::operator[](size_type pos) {
  torvel_rt::leak(torvel_rt::slot_of(this), torvel_rt::kind_of<TORVEL_STRING>());
  return _M_dataplus._M_p[pos];
}

// Position length itself is rejected, unlike with operator[].
TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::const_reference TORVEL_STRING::at(size_type pos) const {
  if (pos >= torvel_rt::length_in<C>(this)) torvel_rt::report_out_of_range("basic_string::at");
  return _M_dataplus._M_p[pos];
}

TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::reference TORVEL_STRING::at(size_type pos) {
  // The bounds are checked before leak, so a bad index leaves a shared representation shared.
  if (pos >= torvel_rt::length_in<C>(this)) torvel_rt::report_out_of_range("basic_string::at");
  torvel_rt::leak(torvel_rt::slot_of(this), torvel_rt::kind_of<TORVEL_STRING>());
  return _M_dataplus._M_p[pos];
}

// No terminator is written. Example: "hello" copied with n 3 and pos 2 puts "llo" into dst and
// returns 3.
TORVEL_STRING_TEMPLATE
typename TORVEL_STRING::size_type TORVEL_STRING::copy(C* dst, size_type n, size_type pos) const {
  size_type length = torvel_rt::length_in<C>(this);
  if (pos > length) torvel_rt::report_out_of_range("basic_string::copy");
  size_type count = torvel_rt::clamp(n, length - pos);
  memcpy(dst, _M_dataplus._M_p + pos, count * sizeof(C));
  return count;
}

// The substring is built through the pointer-and-count constructor, so an empty result allocates
// nothing. pos equal to the length is accepted and gives "".
TORVEL_STRING_TEMPLATE
TORVEL_STRING TORVEL_STRING::substr(size_type pos, size_type n) const {
  size_type length = torvel_rt::length_in<C>(this);
  if (pos > length) torvel_rt::report_out_of_range(torvel_rt::messages<C>::substr());
  return basic_string(_M_dataplus._M_p + pos, torvel_rt::clamp(n, length - pos), A());
}

#undef TORVEL_STRING
#undef TORVEL_STRING_TEMPLATE

}

#endif
