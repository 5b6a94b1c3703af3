// The scene-file loader: objects and their transforms first, then every component's fields (so
// references by path can point anywhere in the file), then the scripted input.
#include "player/scene_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "player/component_registry.h"
#include "player/field_reader.h"
#include "player/limits.h"
#include "player/png_decode.h"
#include "player/quoting.h"

namespace engine = pagewheel::engine;

namespace player {

namespace detail {

// Words a JSON value for the "got ..." end of an error message. Lists show only their length and
// objects only their kind, so a huge value cannot swell the message: [1, 2, 3] becomes "a list of
// 3". Text goes through QuoteInput because it comes from the file. What is left for the default
// case in a parsed document is a number, printed as JSON.
std::string JsonKind(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::string: return "the text " + QuoteInput(value.get_ref<const std::string&>());
    case json::value_t::array: return "a list of " + std::to_string(value.size());
    case json::value_t::object: return "an object";
    default: return "the number " + value.dump();
  }
}

namespace {

// Whether `path` lies inside `folder` (both absolute and free of "." and ".."), or is the folder.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // Compares whole path components, not characters: with the folder /a/b, the path /a/b/c.png
  // matches part for part, while /a/bc fails at its second name although the text begins alike.
  auto in = path.begin();
  for (const std::filesystem::path& part : folder) {
    // A folder written with a trailing slash ends in an empty component, which has no partner in
    // the path and would make the comparison fail.
    if (part.empty()) continue;
    if (in == path.end() || *in != part) return false;
    ++in;
  }
  return true;
}

}  // namespace

// Checks go from cheap to costly: the cache, the path as text, the path with its links resolved,
// the read, the PNG signature, the decoding. A failure is reported through Fail and gives null,
// and only a fully decoded picture enters the cache. The cache key is the path as written in the
// scene, so "a.png" and "./a.png" are held as two textures.
std::shared_ptr<engine::Texture2D> SceneContext::LoadTexture(const std::string& path, const std::string& where) {
  if (const auto it = textures_.find(path); it != textures_.end()) return it->second;
  // Pictures come from the scene's folder (or the one the command names) and nowhere else; what is
  // outside it is refused before anything there is looked at, so errors tell nothing about it.
  const std::filesystem::path relative = std::filesystem::path(path).lexically_normal();
  const auto outside = [&] {
    Fail(where, "picture " + QuoteInput(path, kShownPathCharacters) +
                    " is outside the scene's folder: pictures are paths relative to it, never above it");
    return nullptr;
  };
  // Works on the normalised path, in which any ".." that cannot be cancelled stands at the front:
  // "a/../b.png" becomes "b.png" and passes, "a/../../b.png" becomes "../b.png" and is refused.
  // The emptiness test has to come before begin() is dereferenced.
  if (path.empty() || relative.has_root_path() || relative.empty() || *relative.begin() == "..") return outside();
  const std::filesystem::path full = baseDirectory_ / relative;
  // A link inside the folder may not lead out of it either.
  std::error_code folderError, fileError;
  // Both sides of the comparison must have their links resolved, or a scene folder that is itself
  // reached through a link would seem not to contain its own pictures. An empty base means the
  // current directory.
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(baseDirectory_.empty() ? std::filesystem::path(".") : baseDirectory_, folderError);
  // Made absolute first: a relative path none of whose folders exist would stay relative.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(full, fileError), fileError);
  // A path that cannot be resolved counts as outside, so an error here gives the same message as a
  // path that leaves the folder.
  if (folderError || fileError || !Inside(resolved, folder)) return outside();
  std::string bytes, error;
  if (const engine::FileRead read = engine::ReadRegularFile(full, kMaxPictureBytes, bytes, error);
      read != engine::FileRead::Read) {
    Fail(where, "picture " + QuoteInput(path, kShownPathCharacters) + " " +
                    (read == engine::FileRead::Missing ? "not found" : error) + " (looked at " + full.string() + ")");
    return nullptr;
  }
  // Tested apart from decoding so that a file of another kind gets its own message, and "damaged
  // or truncated" is kept for files that do begin as a PNG.
  static constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
  if (!std::string_view(bytes).starts_with(kPngSignature)) {
    Fail(where, "picture " + QuoteInput(path, kShownPathCharacters) + " is not a PNG file (looked at " + full.string() + ")");
    return nullptr;
  }
  DecodedPicture picture;
  std::string detail;
  if (!DecodePng(bytes, picture, detail)) {
    Fail(where, "picture " + QuoteInput(path, kShownPathCharacters) + " is a damaged or truncated PNG file" +
                    (detail.empty() ? std::string() : " (" + detail + ")"));
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture2D>();
  texture->setName(path);
  texture->sourcePath = full.string();
  texture->width = picture.width;
  texture->height = picture.height;
  texture->pixels = std::move(picture.pixels);
  // Stored last, so a failed load leaves no entry behind. Later uses of the same path share this
  // texture object.
  textures_[path] = texture;
  return texture;
}

// Reads a colour from hex text or from a list of three or four parts. `out` is assigned only when
// the whole value is good, so a caller's default survives a failure, which is reported on the
// scene under `where`.
bool ReadColor(SceneContext& scene, const json& value, engine::Color& out, const std::string& where) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    // The length is tested before text[0] is read. Requiring hex digits from position 1 on also
    // means that std::stoi below meets neither a sign nor a space and cannot throw.
    const bool hex = text.size() >= 7 && text[0] == '#' &&
                     text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex || (text.size() != 7 && text.size() != 9)) {
      scene.Fail(where, "colour " + QuoteInput(text) + " must be \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1");
      return false;
    }
    // Takes the two hex digits at a position and scales 0..255 to 0..1. "#ff8000" gives channel(1)
    // = 255/255 = 1, channel(3) = 128/255, about 0.502, and channel(5) = 0; with seven characters
    // there is no alpha pair, so alpha is 1.
    auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
    out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    return true;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Alpha starts at 1, so a list of three parts gives an opaque colour.
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number() || !(value[i].get<double>() >= 0 && value[i].get<double>() <= 1)) {
        scene.Fail(where, "colour parts must be numbers from 0 to 1, got " + JsonKind(value[i]));
        return false;
      }
      parts[i] = value[i].get<float>();
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  scene.Fail(where, "expected a colour (\"#rrggbb\" or [r, g, b, a]), got " + JsonKind(value));
  return false;
}

// Accepts null (no sprite, which is a success), a colour, a PNG path, the name of an entry in
// "sprites", or an object with "color" and "image". Text is told apart by its form: a leading "#"
// is a colour, a ".png" ending is a picture, anything else is a name. `out` changes only on
// success.
bool ReadSprite(SceneContext& scene, const json& value, std::shared_ptr<engine::Sprite>& out, const std::string& where) {
  if (value.is_null()) {
    out = nullptr;
    return true;
  }
  auto sprite = std::make_shared<engine::Sprite>();
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text.starts_with("#")) {
      if (!ReadColor(scene, value, sprite->color, where)) return false;
    } else if (text.ends_with(".png")) {
      sprite->texture = scene.LoadTexture(text, where);
      if (!sprite->texture) return false;
    } else {
      const auto it = scene.sprites.find(text);
      if (it == scene.sprites.end()) {
        scene.Fail(where, "dangling reference: no sprite named " + QuoteInput(text, kShownPathCharacters) + " in the file's \"sprites\"");
        return false;
      }
      // Hands out the stored sprite itself, not a copy, so all users of a name share one object.
      out = it->second;
      return true;
    }
    // An inline sprite is named after the text that described it, such as "#ff0000" or
    // "button.png".
    sprite->setName(text);
    out = sprite;
    return true;
  }
  if (value.is_array()) {
    if (!ReadColor(scene, value, sprite->color, where)) return false;
    out = sprite;
    return true;
  }
  if (!value.is_object()) {
    scene.Fail(where, "expected a sprite (a colour, a PNG path, a sprite name or {\"color\", \"image\"}), got " +
                          JsonKind(value));
    return false;
  }
  // Both keys are optional and may be combined; a missing one leaves that part of the sprite as it
  // was constructed.
  for (const auto& [key, item] : value.items()) {
    if (key == "color") {
      if (!ReadColor(scene, item, sprite->color, where + ": color")) return false;
    } else if (key == "image") {
      if (!item.is_string()) {
        scene.Fail(where + ": image", "expected the path of a PNG picture, got " + JsonKind(item));
        return false;
      }
      sprite->texture = scene.LoadTexture(item.get<std::string>(), where + ": image");
      if (!sprite->texture) return false;
    } else {
      scene.Fail(where, "unknown sprite key " + QuoteInput(key) + " (known: color, image)");
      return false;
    }
  }
  out = sprite;
  return true;
}

// Puts exactly one of bool, int, float or std::string in `out`, and whoever unpacks the std::any
// must ask for that type. The JSON spelling decides between the numbers: 5 becomes an int, 5.0 a
// float. A whole number beyond 32 bits, such as 3000000000, is not turned into a float: it falls
// through to the out-of-range message.
bool ReadArgument(SceneContext& scene, const json& value, std::any& out, const std::string& where) {
  if (value.is_boolean()) out = value.get<bool>();
  else if (value.is_number_integer() && value.get<double>() >= -2147483648.0 && value.get<double>() <= 2147483647.0)
    out = value.get<int>();
  else if (value.is_number_float() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())
    out = value.get<float>();
  else if (value.is_string() && value.get_ref<const std::string&>().size() <= kMaxTextBytes) out = value.get<std::string>();
  else if (value.is_string()) {
    scene.Fail(where, "a text argument longer than the limit of " + std::to_string(kMaxTextBytes) + " bytes");
    return false;
  } else if (value.is_number()) {
    scene.Fail(where, "number " + value.dump() + " is out of range for an argument (whole numbers fit in 32 bits)");
    return false;
  } else {
    scene.Fail(where, "an argument must be true/false, a number or a text, got " + JsonKind(value));
    return false;
  }
  return true;
}

// True when at least one component on the object itself lists the method; parents and children are
// not searched.
bool OffersMethod(const engine::GameObject& object, std::string_view method) {
  for (const engine::Component* component : object.components())
    for (const engine::MessageMethod& m : component->Messages())
      if (m.name == method) return true;
  return false;
}

// Reads a list of exactly `count` numbers, at most 4 because that is the size of the local buffer.
// The parts are gathered there first, so a bad third number leaves `out` untouched instead of half
// written.
bool FieldReader::ReadFloats(const json& value, float* out, std::size_t count, std::string_view expected,
                             const std::string& where) {
  if (!value.is_array() || value.size() != count) return WrongType(value, expected, where);
  float parts[4] = {};
  for (std::size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return WrongType(value, expected, where);
    const double part = value[i].get<double>();
    // Tested as a double before the cast, since converting a value beyond float's range is
    // undefined. 1e39 fits a double but not a float and is refused here. The negated form would
    // also refuse a NaN.
    if (!(std::fabs(part) <= std::numeric_limits<float>::max())) {
      scene_.Fail(where, "number " + value[i].dump() + " is out of range");
      return false;
    }
    parts[i] = static_cast<float>(part);
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = parts[i];
  return true;
}

// Resolves a path against the objects created from this file and keeps a handle, not a pointer, in
// the field.
bool FieldReader::ReadObject(const json& value, engine::ObjectHandle& out, const std::string& where) {
  if (!value.is_string()) return WrongType(value, "the path of an object, like \"Canvas/Slider\"", where);
  engine::GameObject* object = scene_.FindObject(value.get<std::string>());
  if (!object) {
    scene_.Fail(where, "dangling reference: no object " + QuoteInput(value.get_ref<const std::string&>(), kShownPathCharacters) +
                                " in the file");
    return false;
  }
  out = object->handle();
  return true;
}

}  // namespace detail

namespace {

using detail::json;
using detail::SceneContext;

// Counted from 0 at the root objects, so an object at depth 64 is still accepted and its children
// are not.
constexpr int kMaxDepth = 64;
// Far beyond what objects nested kMaxDepth deep need; keeps absurd input from costing memory.
constexpr int kMaxJsonDepth = 512;

// Carries the place of too deep nesting from Parse to Load. It is not a json::exception, so Load
// can give it a message of its own instead of "not valid JSON".
struct TooDeep {
  std::string at;
};
// Largest width or height accepted, in pixels. A screen of 8192 by 8192 at 4 bytes per pixel
// already takes 256 MiB for one frame buffer.
constexpr int kMaxScreen = 8192;

// A component that is attached but whose fields are still unread. `fields` points into the parsed
// document, so it is valid only while the document in Load lives and is not changed.
struct PendingComponent {
  engine::ComponentHandle component;
  const ComponentType* type;
  const json* fields;
  std::string where;
};

// An object that is created but whose rectangle and active flag are not applied yet. `rect` is
// null when the file gives none, otherwise it points into the parsed document. `active` is empty
// when the file does not mention it, which leaves the object's state alone.
struct PendingObject {
  engine::ObjectHandle object;
  const json* rect;
  std::optional<bool> active;
  std::string where;
};

// Loads one scene into a world: Load parses the text, Build creates and fills the objects, Finish
// turns the outcome into a LoadResult. Errors are recorded in scene_, and the steps ask
// scene_.failed() before going on. The pending lists and the object counter are not reset, so a
// Loader serves for a single Load.
class Loader {
 public:
  Loader(engine::World& world, std::string fileName, std::filesystem::path base)
      : world_(world), scene_(world, std::move(fileName), std::move(base)) {}

  // Each way out goes through Finish, which is what copies the error into the result and removes
  // objects already created.
  LoadResult Load(std::string_view text) {
    LoadResult result;
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
      scene_.Fail("", "not a text file (a NUL byte at byte " + std::to_string(nul) + ")");
      return Finish(result);
    }
    json document;
    try {
      document = Parse(text);
    } catch (const TooDeep& deep) {
      scene_.Fail("at " + deep.at, "JSON nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
      return Finish(result);
    } catch (const json::exception& e) {
      // Syntax errors, and numbers beyond what a double holds (1e400).
      // The parser's message ends with what it last read, which can be long: shown as outside input.
      scene_.Fail("", "not valid JSON: " + QuoteInput(e.what(), 300));
      return Finish(result);
    }
    // After a repeated key Parse returns an empty value with the error already recorded. Building
    // from it would only add a misleading complaint that the document is null.
    if (scene_.failed()) return Finish(result);
    try {
      Build(document, result);
    } catch (const json::exception& e) {
      // The reader checks every type before it converts, so this is a last guard, not a path.
      scene_.Fail("", std::string("unreadable scene: ") + e.what());
    }
    return Finish(result);
  }

 private:
  // Parses the text, failing on a key that appears twice in one JSON object: the reader would
  // otherwise keep the later value and silently drop the earlier one. The keys and the depth are
  // checked in a first pass of their own, which keeps loading linear in the size of the file (the
  // parser's per-value callback is not).
  json Parse(std::string_view text) {
    // The text is read twice: this pass only checks keys and depth, the second builds the
    // document. The depth check must come first, because it bounds the nesting of what json::parse
    // is then asked to build.
    KeyCheck check(scene_);
    // The returned flag is not needed: a depth stop is seen in check.tooDeep, a repeated key in
    // scene_, and a syntax error comes up again in json::parse below. A key repeated before a
    // syntax error is therefore what gets reported.
    json::sax_parse(text.begin(), text.end(), &check);
    if (check.tooDeep) throw TooDeep{*check.tooDeep};
    if (scene_.failed()) return json();
    return json::parse(text.begin(), text.end());
  }

  // The first pass: follows the nesting, and reports the first key given twice in one object and
  // the first place nested too deep. Syntax errors end it quietly; the parse proper reports them.
  class KeyCheck : public nlohmann::json_sax<json> {
   public:
    explicit KeyCheck(SceneContext& scene) : scene_(scene) {}
    // Set once the limit is passed, to the place where that happened; its presence is what tells
    // Parse to give up.
    std::optional<std::string> tooDeep;

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    // The key is stored in the level before anything is reported, so Pointer() ends in the
    // repeated key itself. A repeat does not stop the pass, because the depth of the rest still
    // has to be checked; only the first one is reported.
    bool key(string_t& key) override {
      if (!Deep()) return false;
      Level& level = levels_.back();
      level.key = key;
      if (!level.keys.insert(key).second && !scene_.failed())
        scene_.Fail("at " + Pointer(), "the key " + QuoteInput(key) + " appears twice in one JSON object");
      return true;
    }
    // Returning false ends the pass without a message, in place of the exception json::parse would
    // throw.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

   private:
    // One open object or array. `index` is the position of the element being read in an array,
    // `key` the latest key of an object, and `keys` all those seen so far in it.
    struct Level {
      bool array = false;
      std::size_t index = 0;
      std::string key;
      std::unordered_set<std::string> keys;
    };
    // False (and the place noted) once the nesting passes the limit.
    bool Deep() {
      // A container may still open when 512 are open; the first key, value or container inside
      // that 513th level is what fails. Returning false from a callback makes the parser stop.
      if (levels_.size() <= static_cast<std::size_t>(kMaxJsonDepth)) return true;
      std::string at = Pointer();
      if (at.size() > 60) at = at.substr(0, 60) + "...";
      tooDeep = std::move(at);
      return false;
    }
    bool Value() {
      if (!Deep()) return false;
      // Advances past a finished element, so that index names the next one. In [7, {"a": 1}] the
      // index is 1 after the 7, and the inner value's place reads "/1/a".
      if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
      return true;
    }
    bool Open(bool array) {
      if (!Deep()) return false;
      levels_.emplace_back();
      levels_.back().array = array;
      return true;
    }
    bool Close() {
      if (!levels_.empty()) levels_.pop_back();
      // The closed container was itself one element of the array around it, so that array moves on
      // by one, as after a plain value.
      if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
      return true;
    }
    // The place as a JSON pointer; a key that is not plain short text is shown quoted and escaped.
    std::string Pointer() const {
      std::string at;
      for (const Level& level : levels_) {
        // Plain means at most 40 printable ASCII characters without a slash or quote. A slash
        // would look like another level of the pointer; bytes outside ASCII fail the range test
        // whether char is signed or not.
        const bool plain = level.key.size() <= 40 && std::all_of(level.key.begin(), level.key.end(), [](char c) {
          return c > 0x20 && c < 0x7F && c != '/' && c != '"';
        });
        at += "/" + (level.array ? std::to_string(level.index) : plain ? level.key : QuoteInput(level.key));
      }
      return at;
    }
    SceneContext& scene_;
    std::vector<Level> levels_;
  };

  // The order matters. Settings come before objects because canvases take the screen's size,
  // sprites before the fields that name them, rectangles before the input list whose clicks need a
  // screen position, and the active flags last. Each stage is skipped once an error is recorded.
  void Build(const json& document, LoadResult& result) {
    if (!document.is_object()) {
      scene_.Fail("", "a scene file is a JSON object with \"objects\", got " + detail::JsonKind(document));
      return;
    }
    // Unknown keys are refused rather than ignored, so a misspelt "object" is reported and not
    // taken for an empty scene.
    for (const auto& [key, value] : document.items()) {
      if (key != "screen" && key != "seed" && key != "reducedMotion" && key != "sprites" && key != "objects" &&
          key != "input") {
        scene_.Fail("", "unknown top-level key " + QuoteInput(key) +
                            " (known: screen, seed, reducedMotion, sprites, objects, input)");
        return;
      }
    }
    ReadSettings(document, result.settings);
    if (const auto sprites = document.find("sprites"); sprites != document.end() && !scene_.failed()) ReadSprites(*sprites);
    if (scene_.failed()) return;

    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
      scene_.Fail("", "a scene file needs \"objects\": a list of objects");
      return;
    }
    for (std::size_t i = 0; i < objects->size() && !scene_.failed(); ++i) {
      engine::GameObject* root = CreateObject((*objects)[i], nullptr, "", 0, "objects[" + std::to_string(i) + "]");
      // CreateObject can return an object even though its components or children failed. It has to
      // be recorded all the same, since Finish destroys only the roots listed here.
      if (root) result.roots.push_back(root->handle());
    }
    // Rectangles parent first (a child's anchors measure its parent's rectangle), then fields.
    for (const PendingObject& pending : pendingObjects_) {
      if (scene_.failed()) break;
      if (!pending.rect) continue;
      // Present because CreateObject adds a RectTransform to any object whose entry has a "rect".
      auto* rect = pending.object.get()->GetComponent<engine::RectTransform>();
      detail::FieldReader reader(scene_, *pending.rect, pending.where + ": rect");
      if (!pending.rect->is_object()) {
        scene_.Fail(pending.where + ": rect", "expected an object of rectangle fields, got " + detail::JsonKind(*pending.rect));
        break;
      }
      rect->VisitFields(reader);
      // Offsets are the corners relative to the anchors; given after the size, they win over it,
      // which is how a stretched element (anchors 0 and 1) takes its margins.
      for (const char* key : {"offsetMin", "offsetMax"}) {
        const auto it = pending.rect->find(key);
        if (it == pending.rect->end() || scene_.failed()) continue;
        engine::Vector2 offset;
        if (!reader.Read(*it, offset, pending.where + ": rect: field \"" + key + "\"")) break;
        if (std::string_view(key) == "offsetMin") rect->SetOffsetMin(offset);
        else rect->SetOffsetMax(offset);
      }
      // Runs after the fields have been visited, so that the reader knows which keys were asked
      // for. The two offsets are named here because they are read by the loop above and not by
      // VisitFields.
      reader.CheckUnknown({"offsetMin", "offsetMax"}, "a rectangle");
    }
    for (const PendingComponent& pending : pendingComponents_) {
      if (scene_.failed()) break;
      engine::Component* component = pending.component.get();
      detail::FieldReader reader(scene_, *pending.fields, pending.where);
      pending.type->readFields(*component, reader);
      // "type" and "enabled" belong to the loader and not to the component's own fields, so they
      // are listed as known.
      reader.CheckUnknown({"type", "enabled"}, std::string(pending.type->name));
      if (scene_.failed()) break;
      if (const auto enabled = pending.fields->find("enabled"); enabled != pending.fields->end()) {
        if (!pending.type->behaviour) {
          scene_.Fail(pending.where, "\"enabled\" is only for behaviours; " + std::string(pending.type->name) + " is none");
          break;
        }
        if (!enabled->is_boolean()) {
          scene_.Fail(pending.where + ": field \"enabled\"", "expected true or false, got " + detail::JsonKind(*enabled));
          break;
        }
        // The cast is valid only because types not marked as behaviours were turned away above.
        static_cast<engine::Behaviour*>(component)->SetEnabled(enabled->get<bool>());
      }
    }
    // Needs the objects and their rectangles in place: a click event is checked by finding its
    // target and computing that target's centre.
    if (const auto input = document.find("input"); input != document.end() && !scene_.failed()) ReadInput(*input, result.settings);
    if (!scene_.failed()) {
      // Applied only when the whole file has been read without an error, so a scene that fails to
      // load switches nothing on or off.
      for (const PendingObject& pending : pendingObjects_)
        if (pending.active) pending.object.get()->SetActive(*pending.active);
    }
  }

  // On failure this destroys the recorded roots and empties the input list. A handle whose object
  // is already gone gives null and is skipped. What ReadSettings has passed on to the world, such
  // as the seed, is not rolled back.
  LoadResult Finish(LoadResult& result) {
    if (scene_.failed()) {
      result.ok = false;
      result.error = scene_.error();
      for (engine::ObjectHandle root : result.roots)
        if (engine::GameObject* object = root.get()) world_.Destroy(*object);
      result.roots.clear();
      result.settings.input.clear();
    } else {
      result.ok = true;
    }
    // `result` is a reference, so a plain return would copy it; Load's local is moved from and not
    // used again.
    return std::move(result);
  }

  // Keys that are absent leave the defaults of SceneSettings in force. The world is then given the
  // screen size in either case, even when the file has no "screen".
  void ReadSettings(const json& document, SceneSettings& settings) {
    if (const auto screen = document.find("screen"); screen != document.end()) {
      auto size = [&](const char* key, int& out) {
        const auto it = screen->find(key);
        if (it == screen->end()) return;
        // Compared as a long long before it is narrowed to int, so a very large number is refused
        // instead of wrapping into the accepted range. 640.0 is refused too, as it is not written
        // as a whole number.
        if (!it->is_number_integer() || it->get<long long>() < 16 || it->get<long long>() > kMaxScreen) {
          scene_.Fail(std::string("screen: ") + key, "expected a whole number of pixels from 16 to " + std::to_string(kMaxScreen) +
                                                         ", got " + detail::JsonKind(*it));
          return;
        }
        out = it->get<int>();
      };
      if (!screen->is_object()) {
        scene_.Fail("screen", "expected {\"width\": W, \"height\": H}, got " + detail::JsonKind(*screen));
        return;
      }
      for (const auto& [key, value] : screen->items()) {
        if (key != "width" && key != "height") {
          scene_.Fail("screen", "unknown key " + QuoteInput(key) + " (known: width, height)");
          return;
        }
      }
      size("width", settings.screenWidth);
      size("height", settings.screenHeight);
    }
    if (const auto seed = document.find("seed"); seed != document.end() && !scene_.failed()) {
      // The parser stores negative whole numbers as signed and 7.0 as a float, so this one type
      // test refuses both before the 32-bit limit is checked.
      if (!seed->is_number_unsigned() || seed->get<unsigned long long>() > 0xFFFFFFFFull) {
        scene_.Fail("seed", "expected a whole number from 0 to 4294967295, got " + detail::JsonKind(*seed));
        return;
      }
      settings.seed = seed->get<std::uint32_t>();
      // Seeded while the scene has no objects yet, so whatever they draw from the world's
      // generator follows from the seed. Without a "seed" the generator is left as it was.
      world_.random().seed(*settings.seed);
    }
    if (const auto reduced = document.find("reducedMotion"); reduced != document.end() && !scene_.failed()) {
      if (!reduced->is_boolean()) {
        scene_.Fail("reducedMotion", "expected true or false, got " + detail::JsonKind(*reduced));
        return;
      }
      settings.reducedMotion = reduced->get<bool>();
      world_.SetReducedMotion(settings.reducedMotion);
    }
    // UI canvases take the screen's size when they are created.
    world_.screenWidth = settings.screenWidth;
    world_.screenHeight = settings.screenHeight;
  }

  void ReadSprites(const json& sprites) {
    if (!sprites.is_object()) {
      scene_.Fail("sprites", "expected an object of named sprites, got " + detail::JsonKind(sprites));
      return;
    }
    for (const auto& [name, value] : sprites.items()) {
      // A named sprite may not refer to another by name, so the entries can be read in any order
      // and cannot form a loop.
      if (value.is_string() && !value.get<std::string>().starts_with("#") && !value.get<std::string>().ends_with(".png")) {
        scene_.Fail("sprites: " + QuoteInput(name, kShownPathCharacters), "a named sprite is a colour, a PNG path or {\"color\", \"image\"}");
        return;
      }
      std::shared_ptr<engine::Sprite> sprite;
      if (!detail::ReadSprite(scene_, value, sprite, "sprites: " + QuoteInput(name, kShownPathCharacters))) return;
      // ReadSprite treats null as a valid "no sprite", which suits a component's field but would
      // leave a name here with nothing behind it.
      if (!sprite) {
        scene_.Fail("sprites: " + QuoteInput(name, kShownPathCharacters), "a named sprite cannot be null");
        return;
      }
      // Replaces the name ReadSprite took from the text, so an entry "knob" given as "#ff0000" is
      // called "knob".
      sprite->setName(name);
      scene_.sprites[name] = sprite;
    }
  }

  // A missing key is a success and leaves `out` as the caller set it, which is how an object
  // without "scale" keeps 1, 1, 1.
  bool ReadVector(const json& object, const char* key, engine::Vector3& out, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    detail::FieldReader reader(scene_, object, where);
    return reader.Read(*it, out, where + ": " + key);
  }

  // Creates one object and, by recursion, its children. Null means nothing was created. After
  // creation the object is returned even if a later part fails, so callers must check
  // scene_.failed() and not only the pointer. `position` is the place in the file, used in errors
  // until the name is known and the path can be shown instead.
  engine::GameObject* CreateObject(const json& entry, engine::Transform* parent, const std::string& parentPath, int depth,
                                   const std::string& position) {
    if (depth > kMaxDepth) {
      scene_.Fail(position, "objects are nested more than " + std::to_string(kMaxDepth) + " deep");
      return nullptr;
    }
    if (!entry.is_object()) {
      scene_.Fail(position, "an object must be a JSON object with a \"name\", got " + detail::JsonKind(entry));
      return nullptr;
    }
    const auto name = entry.find("name");
    // A slash is refused because it joins names into paths: an object called "A/B" could not be
    // told from a B inside A.
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos) {
      scene_.Fail(position + (parentPath.empty() ? "" : " under \"" + parentPath + "\""),
                  "an object needs a \"name\": a non-empty text without '/'");
      return nullptr;
    }
    const std::string path = parentPath.empty() ? name->get<std::string>() : parentPath + "/" + name->get<std::string>();
    const std::string where = "object " + QuoteInput(path, kShownPathCharacters);
    for (const auto& [key, value] : entry.items()) {
      static constexpr std::string_view kKeys[] = {"name", "active", "position", "rotation", "scale", "rect", "components", "children"};
      bool known = false;
      for (std::string_view k : kKeys) known = known || key == k;
      if (!known) {
        scene_.Fail(where, "unknown object key " + QuoteInput(key) + " (known: name, active, position, rotation, scale, rect, components, children)");
        return nullptr;
      }
    }
    // References and clicks find objects by path, so a path must be unique. Two siblings may not
    // share a name, but "A/Icon" and "B/Icon" can exist together.
    if (scene_.objects.contains(path)) {
      scene_.Fail(where, "duplicate object path: another object already has the path " + QuoteInput(path, kShownPathCharacters));
      return nullptr;
    }
    engine::Vector3 localPosition, localEuler, localScale{1, 1, 1};
    // Read before the object is created, so a bad vector leaves nothing to clean up.
    if (!ReadVector(entry, "position", localPosition, where) || !ReadVector(entry, "rotation", localEuler, where) ||
        !ReadVector(entry, "scale", localScale, where))
      return nullptr;
    std::optional<bool> active;
    if (const auto it = entry.find("active"); it != entry.end()) {
      if (!it->is_boolean()) {
        scene_.Fail(where + ": active", "expected true or false, got " + detail::JsonKind(*it));
        return nullptr;
      }
      active = it->get<bool>();
    }

    // Stable ids from the place in the file: the n-th object read gets n.
    engine::GameObject& object = world_.CreateGameObject(name->get<std::string>(), ++objectCount_);
    // The parent is set first; the position, rotation and scale that follow are local, so the
    // file's numbers are relative to it.
    if (parent) object.transform().SetParent(parent, false);
    object.transform().SetLocalPosition(localPosition);
    object.transform().SetLocalEulerAngles(localEuler);
    object.transform().SetLocalScale(localScale);
    scene_.objects[path] = object.handle();

    const auto rect = entry.find("rect");
    // Added ahead of the listed components, so they find the rectangle already there when they are
    // attached.
    if (rect != entry.end()) object.AddComponent<engine::RectTransform>();
    // Queued before the children are visited, which puts parents ahead of their children in the
    // list. Build relies on that order when it lays out the rectangles.
    pendingObjects_.push_back({object.handle(), rect != entry.end() ? &*rect : nullptr, active, where});

    if (const auto components = entry.find("components"); components != entry.end()) {
      if (!components->is_array()) {
        scene_.Fail(where + ": components", "expected a list of components, got " + detail::JsonKind(*components));
        return &object;
      }
      for (std::size_t i = 0; i < components->size(); ++i) {
        const json& c = (*components)[i];
        const std::string at = where + ": components[" + std::to_string(i) + "]";
        // Looks for "type" only in an object; for anything else the iterator is the end, and the
        // test below refuses the entry.
        const auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
          scene_.Fail(at, "a component is an object with a \"type\", like {\"type\": \"Image\"}");
          return &object;
        }
        const ComponentType* known = FindComponentType(type->get<std::string>());
        if (!known) {
          std::string names;
          for (const ComponentType& t : ComponentTypes()) names += (names.empty() ? "" : ", ") + std::string(t.name);
          scene_.Fail(at, "unknown component " + QuoteInput(type->get_ref<const std::string&>()) + " (known: " + names + ")");
          return &object;
        }
        // The component is attached now and filled in later, so by the time fields are read all
        // objects and components of the file exist.
        engine::Component& component = known->attach(object);
        pendingComponents_.push_back({component.handle(), known, &c, where + ": component " + std::string(known->name)});
      }
    }
    if (const auto children = entry.find("children"); children != entry.end()) {
      if (!children->is_array()) {
        scene_.Fail(where + ": children", "expected a list of objects, got " + detail::JsonKind(*children));
        return &object;
      }
      // The returned pointers are not needed, as the children hang below this object. The loop
      // stops at the first child that fails.
      for (std::size_t i = 0; i < children->size() && !scene_.failed(); ++i)
        CreateObject((*children)[i], &object.transform(), path, depth + 1, where + ": children[" + std::to_string(i) + "]");
    }
    return &object;
  }

  // Checks the scripted events and appends them to settings.input in file order. Stopping at a bad
  // event can leave earlier ones in the list, which Finish then clears.
  void ReadInput(const json& input, SceneSettings& settings) {
    if (!input.is_array()) {
      scene_.Fail("input", "expected a list of input events, got " + detail::JsonKind(input));
      return;
    }
    if (input.size() > kMaxInputEvents) {
      scene_.Fail("input", "more than " + std::to_string(kMaxInputEvents) + " input events, the limit of one list");
      return;
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
      InputEvent event;
      std::string error;
      const std::string where = "input[" + std::to_string(i) + "]";
      if (!ParseInputEvent(input[i], event, error)) {
        scene_.Fail(where, error);
        return;
      }
      // A click's target is checked at load time, so a wrong path is reported with its place in
      // the list instead of turning up in the middle of a run.
      if (event.kind == InputEvent::Kind::Click) {
        engine::GameObject* target = scene_.FindObject(event.text);
        engine::Vector2 centre;
        if (!target) {
          scene_.Fail(where + ": click", "dangling reference: no object " + QuoteInput(event.text, kShownPathCharacters) + " in the file");
          return;
        }
        // Only the success counts: the centre is dropped, and the event keeps the object's path
        // rather than a point on the screen.
        if (!ScreenCentre(*target, centre)) {
          scene_.Fail(where + ": click", QuoteInput(event.text, kShownPathCharacters) + " is not a UI object (it has no \"rect\")");
          return;
        }
      }
      settings.input.push_back(event);
    }
  }

  engine::World& world_;
  SceneContext scene_;
  std::vector<PendingObject> pendingObjects_;
  // In the order the components were attached, which is also the order in which their fields are
  // read.
  std::vector<PendingComponent> pendingComponents_;
  // Raised just before each creation, so ids start at 1 and run depth first: a root A with a child
  // B, followed by a root C, gives 1, 2 and 3. Inserting an object shifts the ids of those after
  // it.
  int objectCount_ = 0;
};

}  // namespace

// `fileName` only labels the scene in messages and is not opened here. `baseDirectory` is the
// folder pictures are read from.
LoadResult LoadSceneText(engine::World& world, std::string_view text, std::string_view fileName,
                         const std::filesystem::path& baseDirectory) {
  Loader loader(world, std::string(fileName), baseDirectory);
  return loader.Load(text);
}

LoadResult LoadSceneFile(engine::World& world, const std::filesystem::path& file,
                         const std::optional<std::filesystem::path>& pictures) {
  std::string text, error;
  if (engine::ReadRegularFile(file, kMaxSceneFileBytes, text, error) != engine::FileRead::Read) {
    LoadResult result;
    result.error = file.string() + ": cannot read the scene file: it " + error;
    return result;
  }
  // For a bare name such as "scene.json" the parent path is empty, which LoadTexture takes as the
  // current directory.
  return LoadSceneText(world, text, file.string(), pictures ? *pictures : file.parent_path());
}

// Checks the form only, not whether such an object exists. "Canvas/Slider" passes; "", "/Canvas",
// "Canvas/" and "A//B" each contain an empty name and are refused. `error` is written only on
// failure.
bool CheckObjectPath(std::string_view path, std::string& error) {
  if (!path.empty() && !path.starts_with('/') && !path.ends_with('/') && path.find("//") == std::string_view::npos)
    return true;
  error = QuoteInput(path, kShownPathCharacters) + " is no object path: names joined by \"/\", none of them empty";
  return false;
}

// Walks up the parents and puts each name in front, giving the same form of path that CreateObject
// registers, such as "Canvas/Slider". It uses the present names and parents, so it follows an
// object that has been renamed or moved since loading.
std::string ObjectPath(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace player
