/*
 * Turns text into nlohmann documents, reporting failure as a discarded value instead of an
 * exception. Both parse functions scan the nesting depth first. ParseOrdered then has the
 * library's SAX parser drive OrderedBuilder, which writes directly into the root: a start event
 * places an empty container and pushes a frame, a key event selects the member slot, a value event
 * fills it, and an end event pops the frame.
 */
#include "core/JsonText.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace core {
namespace {

using Ordered = nlohmann::ordered_json;

// Builds an ordered document from the parser's events. A member name is looked up
// by a scan while its object is small and through a hash index once it grows.
class OrderedBuilder : public nlohmann::json_sax<Ordered> {
  public:
    static constexpr size_t kIndexFrom = 16;

    explicit OrderedBuilder(Ordered& root) : root_(root) {}

    bool null() override { return Put(Ordered(nullptr)); }
    bool boolean(bool v) override { return Put(Ordered(v)); }
    bool number_integer(number_integer_t v) override { return Put(Ordered(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Ordered(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Ordered(v)); }
    bool string(string_t& v) override { return Put(Ordered(std::move(v))); }
    bool binary(binary_t& v) override { return Put(Ordered::binary(std::move(v))); }

    bool start_object(std::size_t) override { return Open(Ordered::object()); }
    bool start_array(std::size_t) override { return Open(Ordered::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // Finds or creates the member and leaves target_ on its slot for the value event that follows.
    // For {"a":1,"b":2,"a":3} the second "a" finds position 0, so the result is a=3, b=2.
    bool key(string_t& name) override {
        Frame& f = stack_.back();
        auto& members = f.value->get_ref<Ordered::object_t&>();
        size_t at = Lookup(f, members, name);
        if (at == members.size()) {
            // The index copies the name before the next line moves it away.
            if (f.indexed) f.index.emplace(name, at);
            members.emplace_back(std::move(name), nullptr);
            // The 16th member triggers the build, which covers all 16; later members are added one
            // at a time above.
            if (!f.indexed && members.size() >= kIndexFrom) BuildIndex(f, members);
        } else {
            (members.begin() + at)->second = nullptr;  // repeated: the last value wins
        }
        // Taken after the append, because growing the member list can move its elements.
        target_ = &(members.begin() + at)->second;
        return true;
    }

    // Returning false makes sax_parse fail, and ParseOrdered then drops the partly built root.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    struct Frame {
        // Stays valid while the frame is open: the parent gains no element until this container
        // closes.
        Ordered* value = nullptr;
        bool indexed = false;
        std::unordered_map<std::string, size_t> index;
    };

    static size_t Lookup(const Frame& f, const Ordered::object_t& members,
                         const std::string& name) {
        if (f.indexed) {
            auto it = f.index.find(name);
            return it == f.index.end() ? members.size() : it->second;
        }
        // (An ordered object's operator[] takes a name: walk it by iterator.)
        for (auto it = members.begin(); it != members.end(); ++it)
            if (it->first == name) return static_cast<size_t>(it - members.begin());
        // The member count means "not found", and is also the position a new member will take.
        return members.size();
    }
    static void BuildIndex(Frame& f, const Ordered::object_t& members) {
        f.index.reserve(members.size() * 2);
        for (auto it = members.begin(); it != members.end(); ++it)
            f.index.emplace(it->first, static_cast<size_t>(it - members.begin()));
        f.indexed = true;
    }

    // Where the next value goes: the root, an array's end or the member just named.
    Ordered* Place(Ordered&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        // Arrays append and leave target_ alone; in an object, the key event has already set it.
        Ordered* parent = stack_.back().value;
        if (parent->is_array()) {
            auto& items = parent->get_ref<Ordered::array_t&>();
            items.push_back(std::move(v));
            return &items.back();
        }
        *target_ = std::move(v);
        return target_;
    }
    bool Put(Ordered&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Ordered&& container) {
        Frame f;
        // The container is placed first and filled in place, so closing it only pops the frame.
        f.value = Place(std::move(container));
        stack_.push_back(std::move(f));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    Ordered& root_;
    std::vector<Frame> stack_;
    Ordered* target_ = nullptr;
};

}  // namespace

// A single pass without recursion, so the check itself cannot exhaust the stack. With maxDepth 2,
// "[[1]]" passes and "[[[" fails at its third bracket.
bool JsonText::WithinDepth(std::string_view text, size_t maxDepth) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skipping the next character keeps an escaped quote from ending the string, and an
            // escaped backslash from hiding the real closing quote.
            if (c == '\\')
                ++i;  // the escaped character never ends the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

nlohmann::json JsonText::Parse(std::string_view text) {
    if (!WithinDepth(text)) return nlohmann::json::value_t::discarded;
    // The false argument turns off exceptions, so malformed text also comes back discarded.
    return nlohmann::json::parse(text, nullptr, false);
}

nlohmann::ordered_json JsonText::ParseOrdered(std::string_view text) {
    if (!WithinDepth(text)) return nlohmann::ordered_json::value_t::discarded;
    Ordered root;
    OrderedBuilder builder(root);
    if (!Ordered::sax_parse(text, &builder)) return nlohmann::ordered_json::value_t::discarded;
    return root;
}

}  // namespace core
