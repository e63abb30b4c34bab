#include "engine/core/JsonText.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Document = nlohmann::ordered_json;

// The deepest nesting of arrays and objects in the text; strings are skipped, escapes included.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, "[[[" is refused at its third bracket.
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Builds the document from the parser's events, each container once its last member is read:
// the members wait on one stack and then move into a container sized for them. Built in place,
// an ordered object copies all its members, grandchildren included, whenever it grows (its keys
// are const and cannot move), which cost more than the parsing. Nesting deeper than the limit
// stops the parse, so hostile text builds nothing deep.
class DocumentBuilder {
public:
  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(Document::number_integer_t value) { return Put(value); }
  bool number_unsigned(Document::number_unsigned_t value) { return Put(value); }
  bool number_float(Document::number_float_t value, const std::string&) { return Put(value); }
  bool string(std::string& value) { return Put(std::move(value)); }
  bool binary(Document::binary_t& value) { return Put(std::move(value)); }
  bool start_object(size_t) { return Open(true); }
  bool start_array(size_t) { return Open(false); }
  // The member's value fills this entry when it is read; a member that is itself a container
  // finds the entry on top again once its own members have left the stack.
  bool key(std::string& name) {
    members_.emplace_back(std::move(name), nullptr);
    return true;
  }
  bool end_object() {
    Document object(Document::value_t::object);
    auto& map = object.get_ref<Document::object_t&>();
    size_t first = open_.back().first;
    map.reserve(members_.size() - first);
    for (size_t i = first; i < members_.size(); ++i) {
      auto& [name, value] = members_[i];
      // A repeated key keeps its first place and takes the last value.
      if (auto [slot, added] = map.emplace(std::move(name), std::move(value)); !added)
        slot->second = std::move(value);
    }
    return Close(std::move(object));
  }
  bool end_array() {
    Document array(Document::value_t::array);
    auto& items = array.get_ref<Document::array_t&>();
    size_t first = open_.back().first;
    items.reserve(members_.size() - first);
    for (size_t i = first; i < members_.size(); ++i)
      items.push_back(std::move(members_[i].second));
    return Close(std::move(array));
  }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  Document document;

private:
  struct OpenContainer {
    size_t first; // its first member on the stack
    bool object;
  };

  bool Open(bool object) {
    if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) return false;
    open_.push_back({members_.size(), object});
    return true;
  }
  bool Close(Document container) {
    members_.resize(open_.back().first);
    open_.pop_back();
    return Put(std::move(container));
  }
  template <class V> bool Put(V&& value) {
    if (open_.empty())
      document = Document(std::forward<V>(value));
    else if (open_.back().object)
      members_.back().second = Document(std::forward<V>(value));
    else
      members_.emplace_back(std::string(), Document(std::forward<V>(value)));
    return true;
  }

  std::vector<OpenContainer> open_;
  std::vector<std::pair<std::string, Document>> members_;
};

bool IsWhitespace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The grammar the library's parser accepts (RFC 8259: no comments, strings of well-formed
// UTF-8, numbers that stay finite, a byte order mark only at the start), read byte by byte into
// a DocumentBuilder. It reads several times faster than the library's lexer, which copies every
// byte of the text, whitespace included, into a token buffer.
class TextReader {
public:
  TextReader(std::string_view text, DocumentBuilder& out)
      : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

  bool Read() {
    if (p_ != end_ && *p_ == '\xef' && !Skip("\xef\xbb\xbf")) return false;
    for (;;) {
      if (!ReadValue()) return false;
      if (!ReadAfterValue()) return false;
      if (open_.empty()) return SkipWhitespace() == end_;
    }
  }

private:
  // A value, or the opening of a container together with its first member's key.
  bool ReadValue() {
    if (SkipWhitespace() == end_) return false;
    switch (*p_) {
    case '{':
      ++p_;
      if (!out_.start_object(0)) return false;
      open_.push_back('}');
      if (SkipWhitespace() != end_ && *p_ == '}') return true;
      return ReadKey() && ReadValue();
    case '[':
      ++p_;
      if (!out_.start_array(0)) return false;
      open_.push_back(']');
      if (SkipWhitespace() != end_ && *p_ == ']') return true;
      return ReadValue();
    case '"': {
      std::string text;
      return ReadString(text) && out_.string(text);
    }
    case 't':
      return Skip("true") && out_.boolean(true);
    case 'f':
      return Skip("false") && out_.boolean(false);
    case 'n':
      return Skip("null") && out_.null();
    default:
      return ReadNumber();
    }
  }

  // Closes the containers that end here; stops before the next member's value.
  bool ReadAfterValue() {
    while (!open_.empty()) {
      if (SkipWhitespace() == end_) return false;
      char c = *p_++;
      if (c == ',') return open_.back() == ']' || ReadKey();
      if (c != open_.back()) return false;
      open_.pop_back();
      if (!(c == '}' ? out_.end_object() : out_.end_array())) return false;
    }
    return true;
  }

  bool ReadKey() {
    if (SkipWhitespace() == end_ || *p_ != '"') return false;
    std::string name;
    if (!ReadString(name) || !out_.key(name)) return false;
    if (SkipWhitespace() == end_ || *p_ != ':') return false;
    ++p_;
    return true;
  }

  bool ReadString(std::string& out) {
    ++p_; // the opening quote
    for (;;) {
      const char* run = p_;
      while (p_ != end_ && static_cast<unsigned char>(*p_) >= 0x20 && *p_ != '"' && *p_ != '\\' &&
             static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
      out.append(run, p_);
      if (p_ == end_) return false;
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (!(c == '\\' ? ReadEscape(out) : ReadMultibyte(out))) return false;
    }
  }

  bool ReadEscape(std::string& out) {
    if (++p_ == end_) return false;
    char c = *p_++;
    switch (c) {
    case '"':
    case '\\':
    case '/':
      out += c;
      return true;
    case 'b':
      out += '\b';
      return true;
    case 'f':
      out += '\f';
      return true;
    case 'n':
      out += '\n';
      return true;
    case 'r':
      out += '\r';
      return true;
    case 't':
      out += '\t';
      return true;
    case 'u':
      break;
    default:
      return false;
    }
    long code = ReadHex4();
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      // A high surrogate takes the low one that must follow.
      if (!Skip("\\u")) return false;
      long low = ReadHex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0) return false;
    AppendUtf8(out, code);
    return true;
  }

  long ReadHex4() {
    if (end_ - p_ < 4) return -1;
    long code = 0;
    for (int i = 0; i < 4; ++i) {
      int digit = HexDigit(*p_++);
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    return code;
  }

  static void AppendUtf8(std::string& out, long code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // A well-formed UTF-8 sequence (no overlong forms, surrogates or code points past U+10FFFF).
  bool ReadMultibyte(std::string& out) {
    const char* start = p_;
    unsigned char lead = static_cast<unsigned char>(*p_++);
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    int rest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      rest = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      rest = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      rest = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    for (int i = 0; i < rest; ++i, low = 0x80, high = 0xBF) {
      if (p_ == end_) return false;
      unsigned char c = static_cast<unsigned char>(*p_++);
      if (c < low || c > high) return false;
    }
    out.append(start, p_);
    return true;
  }

  // Integers that fit stay integers (unsigned when not negative); any other number is a double.
  bool ReadNumber() {
    const char* start = p_;
    bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return false;
    if (*p_++ != '0') SkipDigits();
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (!SkipDigits()) return false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!SkipDigits()) return false;
    }
    if (whole && negative) {
      Document::number_integer_t value;
      if (std::from_chars(start, p_, value).ec == std::errc()) return out_.number_integer(value);
    } else if (whole) {
      Document::number_unsigned_t value;
      if (std::from_chars(start, p_, value).ec == std::errc()) return out_.number_unsigned(value);
    }
    double value = 0;
    if (std::from_chars(start, p_, value).ec != std::errc())
      value = std::strtod(std::string(start, p_).c_str(), nullptr); // underflow and overflow
    return std::isfinite(value) && out_.number_float(value, std::string());
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Whether at least one digit was there.
  bool SkipDigits() {
    const char* start = p_;
    while (p_ != end_ && IsDigit(*p_))
      ++p_;
    return p_ != start;
  }

  bool Skip(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  const char* SkipWhitespace() {
    while (p_ != end_ && IsWhitespace(*p_))
      ++p_;
    return p_;
  }

  const char* p_;
  const char* end_;
  DocumentBuilder& out_;
  std::vector<char> open_; // the closing bracket of each open container
};

} // namespace

std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string* error) {
  DocumentBuilder builder;
  if (TextReader(text, builder).Read()) return std::move(builder.document);
  // Said as before the parse: text nested too deep is refused for its nesting, whatever else
  // is wrong with it.
  if (error)
    *error = NestsDeeperThan(text, kMaxJsonDepth)
                 ? fmt::format("nested deeper than {} levels", kMaxJsonDepth)
                 : "not valid JSON";
  return std::nullopt;
}

} // namespace engine
