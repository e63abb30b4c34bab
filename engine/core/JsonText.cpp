#include "engine/core/JsonText.hpp"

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
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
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

} // namespace

std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string* error) {
  DocumentBuilder builder;
  if (Document::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.document);
  // Said as before the parse: text nested too deep is refused for its nesting, whatever else
  // is wrong with it.
  if (error)
    *error = NestsDeeperThan(text, kMaxJsonDepth)
                 ? fmt::format("nested deeper than {} levels", kMaxJsonDepth)
                 : "not valid JSON";
  return std::nullopt;
}

} // namespace engine
