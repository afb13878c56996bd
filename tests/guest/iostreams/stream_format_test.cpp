// The numeric inserters and the padding rule: formats, widening of the
// narrower types, width, fill and adjustment, chunked padding and short
// writes.
#include "check.h"
#include "script_buffer.h"

namespace {

using std::ios_base;

// Each case gets a fresh stream and buffer, sets flags, width, precision and fill, runs insert
// once, and must leave exactly want written, the width back at 0 and no state bits set.
struct format_case {
  const char* name;
  int flags;  // replaces the format flags when not 0
  int width;
  int precision;
  char fill;  // 0: the fill is left unset
  void (*insert)(std::ostream&);
  const char* want;
};

void i42(std::ostream& o) { o << 42; }
void i255(std::ostream& o) { o << 255; }
void i0(std::ostream& o) { o << 0; }
void i8(std::ostream& o) { o << 8; }
void i5(std::ostream& o) { o << 5; }
// At hex or oct, a negative value prints as the unsigned pattern of its own type's width: int -1
// gives eight f's, short -1 gives four and long long -1 gives sixteen, as the table expects.
void neg_int(std::ostream& o) { o << -1; }
void neg_long_long(std::ostream& o) { o << -1LL; }
void neg_short(std::ostream& o) { o << static_cast<short>(-1); }
void neg_short_dec(std::ostream& o) { o << static_cast<short>(-7); }
void neg_long(std::ostream& o) { o << -1L; }
void u5(std::ostream& o) { o << 5u; }
void big_unsigned(std::ostream& o) { o << 4294967295u; }
void big_ull(std::ostream& o) { o << 18446744073709551615ull; }
void ull7(std::ostream& o) { o << 7ull; }
void neg_ll(std::ostream& o) { o << -5LL; }
void ll16(std::ostream& o) { o << 16LL; }
void tiny(std::ostream& o) { o << 1e-10; }
void two(std::ostream& o) { o << 2.0; }
void ushort_max(std::ostream& o) { o << static_cast<unsigned short>(65535); }
void pi(std::ostream& o) { o << 3.14159; }
void tenth_float(std::ostream& o) { o << 0.1f; }
void ld(std::ostream& o) { o << static_cast<long double>(2.5); }
void neg_double(std::ostream& o) { o << -2.5; }
void yes(std::ostream& o) { o << true; }
void no(std::ostream& o) { o << false; }
// A pointer prints as 0x and lowercase hex digits whatever showbase and uppercase say, and a null
// pointer prints as "0x0".
void pointer(std::ostream& o) { o << reinterpret_cast<const void*>(0x1234); }
void null_pointer(std::ostream& o) { o << static_cast<const void*>(0); }

// Kept as int, so the table can or them together into the int flags field; check_formats turns
// them back into fmtflags.
const int hex = ios_base::hex, oct = ios_base::oct, dec = ios_base::dec;
const int showbase = ios_base::showbase, showpos = ios_base::showpos, upper = ios_base::uppercase;
const int left = ios_base::left, right = ios_base::right, internal = ios_base::internal;
const int fixed = ios_base::fixed, sci = ios_base::scientific, boolalpha = ios_base::boolalpha;

// Among the cases: with both hex and oct set, or with no base bit, output is decimal. showpos adds
// '+' only to signed decimal values and floating values. A precision of -1 prints as 6. With both
// floatfield bits set, the general format is used, so precision 3 gives "3.14". bool without
// boolalpha prints as a number.
const format_case format_cases[] = {
    {"right by default", 0, 6, 6, '*', i42, "****42"},
    {"right", right | dec, 6, 6, '*', i42, "****42"},
    {"left", left | dec, 6, 6, '*', i42, "42****"},
    {"internal with showpos", internal | showpos | dec, 7, 6, '*', i42, "+****42"},
    {"internal with showpos, width 6", internal | showpos | dec, 6, 6, '*', i42, "+***42"},
    {"internal hex showbase", internal | hex | showbase, 8, 6, '0', i255, "0x0000ff"},
    {"internal hex showbase uppercase", internal | hex | showbase | upper, 8, 6, '0', i255, "0X0000FF"},
    {"hex showbase of 0", hex | showbase, 0, 6, 0, i0, "0"},
    {"oct showbase", oct | showbase, 0, 6, 0, i8, "010"},
    {"int -1 hex", hex, 0, 6, 0, neg_int, "ffffffff"},
    {"int -1 oct", oct, 0, 6, 0, neg_int, "37777777777"},
    {"long -1 hex", hex, 0, 6, 0, neg_long, "ffffffff"},
    {"long long -1 hex", hex, 0, 6, 0, neg_long_long, "ffffffffffffffff"},
    {"short -1 hex", hex, 0, 6, 0, neg_short, "ffff"},
    {"short -7 decimal", dec, 0, 6, 0, neg_short_dec, "-7"},
    {"unsigned 5 showpos", showpos | dec, 0, 6, 0, u5, "5"},
    {"int 5 showpos", showpos | dec, 0, 6, 0, i5, "+5"},
    {"hex and oct set: decimal", hex | oct, 0, 6, 0, i255, "255"},
    {"no base bit: decimal", showpos, 0, 6, 0, i255, "+255"},
    {"unsigned max", dec, 0, 6, 0, big_unsigned, "4294967295"},
    {"unsigned long long max", dec, 0, 6, 0, big_ull, "18446744073709551615"},
    {"unsigned short", hex, 0, 6, 0, ushort_max, "ffff"},
    {"hex uppercase without showbase", hex | upper, 0, 6, 0, i255, "FF"},
    {"showpos ignored in hex", hex | showpos, 0, 6, 0, i5, "5"},
    {"showpos ignored in oct", oct | showpos, 0, 6, 0, i8, "10"},
    {"long long showpos", showpos | dec, 0, 6, 0, neg_ll, "-5"},
    {"long long hex showbase", hex | showbase | showpos, 0, 6, 0, ll16, "0x10"},
    {"unsigned long long showpos", showpos | dec, 0, 6, 0, ull7, "7"},
    {"double general uppercase", upper, 0, 6, 0, tiny, "1E-10"},
    {"double showpoint general", ios_base::showpoint, 0, 6, 0, two, "2.00000"},
    {"double showpoint fixed precision 0", ios_base::showpoint | fixed, 0, 0, 0, two, "2."},
    {"width shorter than text", dec, 1, 6, '*', i255, "255"},
    {"double default", 0, 0, 6, 0, pi, "3.14159"},
    {"double fixed precision 2", fixed, 0, 2, 0, pi, "3.14"},
    {"double scientific uppercase", sci | upper, 0, 6, 0, pi, "3.141590E+00"},
    {"double both floatfield bits", fixed | sci, 0, 3, 0, pi, "3.14"},
    {"precision -1 is 6", fixed, 0, -1, 0, pi, "3.141590"},
    {"showpoint showpos", ios_base::showpoint | showpos, 0, 3, 0, pi, "+3.14"},
    {"float widened", 0, 0, 6, 0, tenth_float, "0.1"},
    {"long double as double", fixed, 0, 1, 0, ld, "2.5"},
    {"internal negative double", internal, 7, 6, '0', neg_double, "-0002.5"},
    {"showbase ignored by doubles", showbase | hex, 0, 6, 0, pi, "3.14159"},
    {"bool as number", 0, 0, 6, 0, yes, "1"},
    {"boolalpha width 7", boolalpha, 7, 6, 0, yes, "   true"},
    {"boolalpha internal like right", boolalpha | internal, 7, 6, '.', no, "..false"},
    {"boolalpha left", boolalpha | left, 7, 6, '.', no, "false.."},
    {"pointer internal", internal, 10, 6, '0', pointer, "0x00001234"},
    {"pointer uppercase showbase ignored", upper | showbase, 0, 6, 0, pointer, "0x1234"},
    {"null pointer", 0, 0, 6, 0, null_pointer, "0x0"},
};

// A fill of 0 leaves the stream's own fill, a space, as "   true" in the boolalpha width 7 case
// shows.
void check_formats() {
  for (const format_case& c : format_cases) {
    check::set_case(c.name);
    // A new buffer per case, so written() holds only this case's characters.
    script_buffer buffer("", script_buffer::areas);
    std::ostream out(&buffer);
    // A flags value of 0 keeps the stream's default flags; the "right by default" and "double
    // default" cases depend on that.
    if (c.flags != 0) out.flags(ios_base::fmtflags(c.flags));
    out.width(c.width);
    out.precision(c.precision);
    if (c.fill != 0) out.fill(c.fill);
    c.insert(out);
    CHECK_TEXT(buffer.written(), c.want);
    CHECK_EQ(out.width(), 0);
    CHECK_EQ(out.rdstate(), 0);
  }
}

// 1e300 is not exactly representable, so past the first 16 digits the integer part shows the
// double's binary value and not zeros. The expected output is 399 characters long.
void check_long_texts() {
  check::set_case("precision 1000, fixed, 1e300: cut at 399 characters");
  script_buffer buffer("", script_buffer::areas);
  std::ostream out(&buffer);
  out.flags(ios_base::fixed);
  out.precision(1000);
  out << 1e300;
  CHECK_EQ(buffer.written_count(), 399);
  CHECK_EQ(memcmp(buffer.written(), "10000000000000000525", 20), 0);

  // 0.5 in fixed format prints as "0." followed by 300 fraction digits, so 2 + 300 = 302
  // characters, not 1002.
  check::set_case("precision 1000 capped at 300");
  script_buffer capped("", script_buffer::areas);
  std::ostream capped_out(&capped);
  capped_out.flags(ios_base::fixed);
  capped_out.precision(1000);
  capped_out << 0.5;
  CHECK_EQ(capped.written_count(), 302);
}

// Padding goes out in blocks of at most 64 through xsputn.
void check_chunks() {
  // The width leaves 199 fill characters before the digit; the expected call count splits into one
  // call for the head, four for the padding and one for the text, as the case name says.
  check::set_case("width 200, right: head, four chunks, text");
  script_buffer buffer("", script_buffer::areas);
  std::ostream out(&buffer);
  out.width(200);
  out.fill('-');
  out << 7;
  CHECK_EQ(buffer.written_count(), 200);
  CHECK_EQ(buffer.written()[198], '-');
  CHECK_EQ(buffer.written()[199], '7');
  CHECK_EQ(buffer.xsputn_calls, 1 + 4 + 1);

  // The 199 fill characters after the digit take four blocks of at most 64 (64 + 64 + 64 + 7),
  // plus one call for the text before them. The fill is left unset.
  check::set_case("width 200, left: text, four chunks");
  script_buffer left_buffer("", script_buffer::areas);
  std::ostream left_out(&left_buffer);
  left_out.flags(ios_base::left);
  left_out.width(200);
  left_out << 7;
  CHECK_EQ(left_buffer.xsputn_calls, 1 + 4);
  CHECK_EQ(left_buffer.written()[0], '7');

  // The buffer takes only 70 characters, so a padding block is cut short. After that no further
  // blocks are sent, yet the text still gets its own call, giving 1 + 2 + 1 calls. The width is
  // still reset.
  check::set_case("short write: badbit, no further chunks, text still written");
  script_buffer short_buffer("", script_buffer::trickle);
  short_buffer.output_limit = 70;
  std::ostream short_out(&short_buffer);
  short_out.width(200);
  short_out << 7;
  CHECK_EQ(short_out.rdstate(), ios_base::badbit);
  CHECK_EQ(short_buffer.xsputn_calls, 1 + 2 + 1);
  CHECK_EQ(short_out.width(), 0);

  // With left adjustment the text goes first. A limit of 0 cuts that write short, so badbit is set
  // and the padding is never sent, leaving a single call.
  check::set_case("short write of left text: badbit before any padding");
  script_buffer none("", script_buffer::trickle);
  none.output_limit = 0;
  std::ostream none_out(&none);
  none_out.flags(ios_base::left);
  none_out.width(10);
  none_out << 12345;
  CHECK_EQ(none_out.rdstate(), ios_base::badbit);
  CHECK_EQ(none.xsputn_calls, 1);
}

// The two inserters of the short-write cases: a text and a number.
void hello(std::ostream& o) { std::__ostream_insert(o, "hello", 5); }
void i12345(std::ostream& o) { o << 12345; }

// A text at least as wide as its field goes out in one xsputn; a short
// count there is badbit too, and what the buffer took stays written.
void check_unpadded_short_writes() {
  // kept is what the buffer holds after its limit of 3: the first three characters of the inserted
  // text.
  struct short_case {
    const char* name;
    int width;
    void (*insert)(std::ostream&);
    const char* kept;
  };
  const short_case cases[] = {
      {"text, width 0", 0, hello, "hel"},
      {"text, width below its length", 4, hello, "hel"},
      {"text as wide as its field", 5, hello, "hel"},
      {"integer, width 0", 0, i12345, "123"},
  };
  // Each case has a width no larger than its text's length, so no padding is due. A single xsputn
  // that takes only 3 characters must still set badbit and reset the width.
  for (const short_case& c : cases) {
    check::set_case(c.name);
    script_buffer buffer;
    buffer.output_limit = 3;
    std::ostream out(&buffer);
    out.width(c.width);
    c.insert(out);
    CHECK_EQ(out.rdstate(), ios_base::badbit);
    CHECK_TEXT(buffer.written(), c.kept);
    CHECK_EQ(buffer.xsputn_calls, 1);
    CHECK_EQ(out.width(), 0);
  }

  // Called directly (game code may), on a stream without a buffer: the
  // width is spent and nothing can be written, so badbit.
  const int widths[] = {0, 10};
  // Each run checks that a stream without a buffer ends with badbit and a width of 0, whether the
  // call is due padding or not.
  for (int width : widths) {
    check::set_case(width == 0 ? "_M_pad_write without a buffer" : "_M_pad_write without a buffer, padded");
    std::ostream out(0);
    out.clear();
    out.width(width);
    out._M_pad_write("abc", 3, 0);
    CHECK_EQ(out.rdstate(), ios_base::badbit);
    CHECK_EQ(out.width(), 0);
  }
}

// With failbit set before the inserts, the sentry fails for each of the four inserters. None of
// them writes, and none of them resets the width, so it stays 5 through the whole chain.
void check_failed_sentry_keeps_width() {
  check::set_case("failed sentry: nothing written, width kept");
  script_buffer buffer("", script_buffer::areas);
  std::ostream out(&buffer);
  out.width(5);
  out.setstate(ios_base::failbit);
  out << 42 << 1.5 << true << static_cast<const void*>(0);
  CHECK_TEXT(buffer.written(), "");
  CHECK_EQ(out.width(), 5);
}

}

// Each group builds its own streams and buffers, so the order of the calls does not matter.
// check::finish gives the combined result of every CHECK run above.
int main() {
  check_formats();
  check_long_texts();
  check_chunks();
  check_unpadded_short_writes();
  check_failed_sentry_keeps_width();
  return check::finish();
}
