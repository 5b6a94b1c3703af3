// Scene files: what a good file builds, the error every kind of bad file gives, and that no input,
// however broken, crashes the loader.
#include "player/scene_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "slider/slider_manager.h"

namespace engine = pagewheel::engine;

namespace {

using player::LoadSceneText;

// This folder is set by the build. The tests rely on it holding images/dot.png and demo.json.
const char* const kScenes = PAGEWHEEL_SCENES_DIR;

// Most tests load through here. The name test.json is only a label for errors, since the text
// comes from memory, but the folder is real: a picture such as "images/dot.png" is looked up under
// kScenes. Echo is turned off because most calls load broken files on purpose.
player::LoadResult Load(engine::World& world, const std::string& text) {
  world.log().SetEcho(false);
  return LoadSceneText(world, text, "test.json", kScenes);
}

// A camera, a canvas with a label and an image, and a small slider whose arrows are wired by hand.
const char* const kSmallScene = R"({
  "screen": {"width": 640, "height": 360},
  "sprites": {"dot": {"image": "images/dot.png", "color": "#ff000080"}},
  "objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 3}]},
    {"name": "Pages", "children": [
      {"name": "A", "components": [{"type": "SpriteRenderer", "color": "#ff0000", "size": [4, 2]}]},
      {"name": "B", "components": [{"type": "SpriteRenderer", "color": [0, 1, 0], "size": [4, 2]}]}
    ]},
    {"name": "Slider", "components": [{"type": "SliderManager", "sliderParent": "Pages", "controlType": "No_Controllers",
      "movementType": "Immediate", "cam": "Main Camera", "sliderMoveRange": [5, 0, 0],
      "showPageNumberText": "Canvas/Label", "slideEventClass": [null, {"OnEndSliding": []}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [200, 40],
                                 "anchoredPosition": [10, -10]},
       "components": [{"type": "Text", "text": "hello", "alignment": "Left", "fontSize": 18}]},
      {"name": "Next", "rect": {"sizeDelta": [50, 50]}, "components": [
        {"type": "Image", "sprite": "dot"},
        {"type": "Button", "onClick": [{"target": "Slider", "method": "MoveSliderToSelectedPage", "argument": 1}]}]},
      {"name": "Hidden", "active": false, "rect": {}, "components": [{"type": "Image", "enabled": false}]},
      {"name": "Frame", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 20], "offsetMax": [-30, -40]}}
    ]}
  ]
})";

// Loads the small scene once and reads it back through the world, so each check compares an object
// or component with the line of JSON that asked for it. The ASSERT lines guard pointers and sizes
// that the lines after them use.
TEST(SceneFile, BuildsObjectsComponentsAndFields) {
  engine::World world;
  const player::LoadResult result = Load(world, kSmallScene);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(world.screenWidth, 640);
  EXPECT_EQ(world.screenHeight, 360);
  // Only top-level objects count as roots: Main Camera, Pages, Slider and Canvas. Their children
  // are reached by path.
  ASSERT_EQ(result.roots.size(), 4u);

  // A path joins object names with slashes, starting at a root. That is why a name may not contain
  // a slash and two siblings may not share a name; BadScenes has a row for each.
  engine::GameObject* label = world.Find("Canvas/Label");
  ASSERT_NE(label, nullptr);
  const auto* text = label->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "hello");
  EXPECT_EQ(text->alignment, engine::TextAlignment::Left);
  EXPECT_FLOAT_EQ(text->fontSize, 18);
  // Anchored to the canvas's upper-left corner, 10 pixels in.
  const engine::Rect box = label->GetComponent<engine::RectTransform>()->worldRect();
  EXPECT_FLOAT_EQ(box.x, 10);
  // The canvas is 360 high and y grows upwards, so a top edge 10 pixels below the canvas's top
  // lies at 360 - 10 = 350.
  EXPECT_FLOAT_EQ(box.yMax(), 350);

  const auto* image = world.Find("Canvas/Next")->GetComponent<engine::Image>();
  ASSERT_TRUE(image->sprite && image->sprite->texture);
  // The width comes from the picture itself, so 64 shows that images/dot.png was really decoded
  // and not just named.
  EXPECT_EQ(image->sprite->texture->width, 64);
  // The scene gives the sprite "dot" the colour #ff000080. The last pair of digits is alpha, hex
  // 80 = 128, out of 255.
  EXPECT_FLOAT_EQ(image->sprite->color.a, 128.0f / 255.0f);

  // The pointer is not const because GetComponent is called on an object that may be changed; the
  // test itself only reads the slider.
  auto* slider = world.Find("Slider")->GetComponent<Pagewheel::SliderManager>();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->movementType, Pagewheel::MovementType::Immediate);
  EXPECT_EQ(slider->controlType, Pagewheel::ControlType::No_Controllers);
  // A reference in the file names an object, and the type of the field decides what is stored: the
  // Camera component for cam, the transform for sliderParent, the Text for showPageNumberText.
  EXPECT_EQ(slider->cam.get(), world.Find("Main Camera")->GetComponent<engine::Camera>());
  EXPECT_EQ(slider->sliderParent.get(), &world.Find("Pages")->transform());
  // The label is written after the slider in the file, so this reference can only be filled in
  // once the later objects exist. Resolving references while the objects are being built would
  // break it.
  EXPECT_EQ(slider->showPageNumberText.get(), text);
  ASSERT_EQ(slider->slideEventClass.size(), 2u);
  // A null in the list keeps its place as an empty entry, so the second record stays at index 1.
  // Dropping nulls would shift the events to the wrong page.
  EXPECT_FALSE(slider->slideEventClass[0].has_value());
  EXPECT_TRUE(slider->slideEventClass[1].has_value());

  // Stretched over the canvas, with margins from its offsets.
  const engine::Rect frame = world.Find("Canvas/Frame")->GetComponent<engine::RectTransform>()->worldRect();
  // The anchors span the whole 640 by 360 canvas and the offsets move the corners inwards: x runs
  // from 10 to 640 - 30 = 610, a width of 600, and y from 20 to 360 - 40 = 320, a height of 300.
  EXPECT_FLOAT_EQ(frame.x, 10);
  EXPECT_FLOAT_EQ(frame.y, 20);
  EXPECT_FLOAT_EQ(frame.width, 600);
  EXPECT_FLOAT_EQ(frame.height, 300);

  // Find also reaches inactive objects. Two separate switches are checked here: "active" belongs
  // to the object, "enabled" to one component on it.
  engine::GameObject* hidden = world.Find("Canvas/Hidden");
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_FALSE(hidden->GetComponent<engine::Image>()->enabled());
}

// Follows a listener from the file to its effect: the button's onClick entry names the object
// Slider, the method MoveSliderToSelectedPage and the argument 1, and a click has to end in that
// call.
TEST(SceneFile, ListenersCallTheirMethodByName) {
  engine::World world;
  ASSERT_TRUE(Load(world, kSmallScene).ok);
  // The slider gets two frames in the world before the click, so the method is called on a running
  // slider and not on one that was only just loaded.
  world.StepFrames(2);
  auto* slider = world.Find("Slider")->GetComponent<Pagewheel::SliderManager>();
  // Starting from page 0 matters: if the slider already stood on page 1, the last check would pass
  // without the listener having done anything.
  ASSERT_EQ(slider->currentSliderNumber, 0);
  world.Find("Canvas/Next")->GetComponent<engine::Button>()->Click();
  // The scene's movementType is Immediate, and the new page number is expected straight after the
  // click, with no further frame.
  EXPECT_EQ(slider->currentSliderNumber, 1);
}

// Ids are given out in file order, a parent before its children and those before the parent's next
// sibling. Code or recorded data that refers to objects by id depends on the same file giving the
// same numbers again.
TEST(SceneFile, ObjectsGetStableIdsFromTheirPlaceInTheFile) {
  std::vector<int> first, second;
  // The same file is loaded into two separate worlds, with the ids of each collected in its own
  // list. The world is made inside the loop, so the second load also shows that counting starts
  // afresh in each world.
  for (std::vector<int>* ids : {&first, &second}) {
    engine::World world;
    ASSERT_TRUE(Load(world, kSmallScene).ok);
    // The paths are listed in the order of the file, which is why the expected ids simply count
    // up: Pages is 2, its children A and B are 3 and 4, and Slider follows with 5.
    for (const char* path : {"Main Camera", "Pages", "Pages/A", "Pages/B", "Slider", "Canvas", "Canvas/Label"})
      ids->push_back(world.Find(path)->GetInstanceID());
  }
  // Exact numbers are compared as well as the two runs with each other; a change in the order of
  // creation that was the same in both runs would otherwise go unnoticed.
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(first, second);
}

// One row of the table of broken files. The text is a std::string because some rows are generated,
// and the error is checked by fragments so that its wording can change around the parts that
// matter: the place and the reason.
struct BadScene {
  const char* what;
  std::string text;
  // Every fragment must appear in the error.
  std::vector<std::string> fragments;
};

// Builds a valid file with one chain of objects. Nested(2) gives an object n with a child n and an
// empty list of children inside that. The repeated name is no duplicate, because the paths n and
// n/n differ, so depth is the only thing wrong when the chain is long.
std::string Nested(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// Puts the given fields into a slider in an otherwise good scene, so that the error can only come
// from them. The text follows a comma, so it must hold at least one field and must not end in a
// comma. Rows use Pages/A as a good reference and Plain as an object that exists but has no
// components.
std::string WithSlider(const std::string& fields) {
  return R"({"objects": [{"name": "Pages", "children": [{"name": "A"}, {"name": "B"}]}, {"name": "Plain"},
    {"name": "Slider", "components": [{"type": "SliderManager", "sliderParent": "Pages", )" +
         fields + "}]}]}";
}

// A value nested `depth` lists deep.
std::string DeepList(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// The table of broken files, one kind of mistake to a row. Faults met while reading the JSON, such
// as a repeated key, are located by a path with indices from 0, like /objects/1/name. Faults in
// what the values mean are located by object, component and field. A new error in the loader needs
// a new row here.
std::vector<BadScene> BadScenes() {
  // The number rows sit just past different limits. 1e400 is too large for a double, so parsing
  // itself fails. 1e300 and -1e39 fit a double but not a float, whose largest value is about
  // 3.4e38. 3000000000 is above 2147483647, the largest signed 32-bit value.
  return {
      {"not JSON", R"({"objects": [)", {"test.json", "not valid JSON"}},
      {"not an object", "[1, 2]", {"a scene file is a JSON object"}},
      {"empty file", "", {"not valid JSON"}},
      {"objects not a list", R"({"objects": {"name": "A"}})", {"needs \"objects\": a list"}},
      {"screen not an object", R"({"screen": [640, 360], "objects": []})", {"screen", "expected {\"width\""}},
      {"sprites not an object", R"({"sprites": ["#fff"], "objects": []})", {"sprites", "expected an object of named sprites"}},
      {"input not a list", R"({"objects": [], "input": {"frame": 1, "key": "d"}})", {"input", "expected a list"}},
      {"a key given twice", R"({"objects": [{"name": "A", "components": [{"type": "Text", "text": "a", "text": "b"}]}]})",
       {"at /objects/0/components/0/text", "appears twice"}},
      {"a key given twice after a list", R"({"objects": [{"name": "A"}, {"position": [1, 2, 3], "name": "B", "name": "C"}]})",
       {"at /objects/1/name", "appears twice"}},
      {"a number beyond any double", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", {"not valid JSON", "1e400"}},
      {"a number beyond float in a vector", R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
       {"object \"A\"", "position", "out of range"}},
      {"a number beyond float in a field", WithSlider(R"("speed": -1e39)"), {"field \"speed\"", "out of range"}},
      {"a listener argument beyond 32 bits",
       WithSlider(R"("OnEndSliding": [{"target": "Slider", "method": "MoveSliderToSelectedPage", "argument": 3000000000}])"),
       {"argument", "out of range"}},
      {"a whole document nested very deep", DeepList(100000), {"nested more than"}},
      {"a colour nested very deep",
       R"({"objects": [{"name": "A", "components": [{"type": "Image", "color": [)" + DeepList(100000) + "]}]}]}",
       {"at /objects/0/components/0/color/0/0", "nested more than"}},
      {"a colour part that is a list", R"({"objects": [{"name": "A", "components": [{"type": "Image", "color": [[1], 0, 0]}]}]})",
       {"field \"color\"", "colour parts", "a list of 1"}},
      {"unknown rectangle field", R"({"objects": [{"name": "A", "rect": {"size": [1, 2]}}]})",
       {"object \"A\": rect", "unknown field \"size\""}},
      {"rectangle offset of the wrong type", R"({"objects": [{"name": "A", "rect": {"offsetMin": "0 0"}}]})",
       {"object \"A\": rect: field \"offsetMin\"", "[x, y]"}},
      {"a private slider field", WithSlider(R"("startClickOrTouchPos": [0, 0, 0])"),
       {"component SliderManager", "unknown field \"startClickOrTouchPos\""}},
      {"unknown top-level key", R"({"objects": [], "camera": {}})", {"unknown top-level key \"camera\""}},
      {"no objects", R"({"seed": 3})", {"needs \"objects\""}},
      {"object without a name", R"({"objects": [{"components": []}]})", {"objects[0]", "needs a \"name\""}},
      {"name with a slash", R"({"objects": [{"name": "a/b"}]})", {"needs a \"name\""}},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", {"object \"A\"", "unknown object key \"colour\""}},
      {"duplicate path", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})",
       {"object \"A/B\"", "duplicate object path"}},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Imag"}]}]})",
       {"object \"A\"", "components[0]", "unknown component \"Imag\"", "Image"}},
      {"component without a type", R"({"objects": [{"name": "A", "components": [{"color": "#fff"}]}]})",
       {"components[0]", "\"type\""}},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Image", "colour": "#ffffff"}]}]})",
       {"object \"A\"", "component Image", "unknown field \"colour\""}},
      {"colour of the wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Image", "color": 5}]}]})",
       {"field \"color\"", "expected a colour", "the number 5"}},
      {"bad colour text", R"({"objects": [{"name": "A", "components": [{"type": "Text", "color": "#ggg000"}]}]})",
       {"field \"color\"", "#rrggbb"}},
      {"bool of the wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Image", "raycastTarget": "yes"}]}]})",
       {"field \"raycastTarget\"", "expected true or false"}},
      {"short vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})", {"object \"A\"", "position", "[x, y, z]"}},
      {"fraction for a whole number", WithSlider(R"("startSliderNumber": 1.5)"), {"field \"startSliderNumber\"", "whole number"}},
      {"whole number out of range", WithSlider(R"("startSliderNumber": 1e12)"), {"field \"startSliderNumber\"", "out of range"}},
      {"unknown enumeration name", WithSlider(R"("movementType": "easeInOutSin")"),
       {"object \"Slider\"", "component SliderManager", "field \"movementType\"", "unknown enumeration name \"easeInOutSin\"",
        "easeInOutSine"}},
      {"enumeration by number", WithSlider(R"("controlType": 2)"), {"field \"controlType\"", "enumeration name"}},
      {"dangling object reference", WithSlider(R"("objectsofSlides": ["Pages/A", "Nowhere"])"),
       {"field \"objectsofSlides\"[1]", "dangling reference", "\"Nowhere\""}},
      {"reference to an object without the component", WithSlider(R"("showPageNumberText": "Plain")"),
       {"field \"showPageNumberText\"", "dangling reference", "has no Text"}},
      {"dangling reference in a list", WithSlider(R"("HandlesList": ["Plain"])"), {"field \"HandlesList\"[0]", "has no Image"}},
      {"unknown field in a record", WithSlider(R"("slideEventClass": [{"OnStart": []}])"),
       {"field \"slideEventClass\"[0]", "unknown field \"OnStart\"", "SlideEventClass"}},
      {"listener to a missing method", WithSlider(R"("OnEndSliding": [{"target": "Slider", "method": "MoveSliderLeft"}])"),
       {"field \"OnEndSliding\"[0]", "offers a method \"MoveSliderLeft\""}},
      {"listener to a missing object", WithSlider(R"("OnEndSliding": [{"target": "Gone", "method": "MoveSlider"}])"),
       {"field \"OnEndSliding\"[0]", "dangling reference", "\"Gone\""}},
      {"listener argument of the wrong kind",
       WithSlider(R"("OnEndSliding": [{"target": "Slider", "method": "MoveSlider", "argument": [1]}])"),
       {"argument", "true/false, a number or a text"}},
      {"unknown sprite name", WithSlider(R"("activeHandelSprite": "shiny")"),
       {"field \"activeHandelSprite\"", "no sprite named \"shiny\""}},
      {"missing picture", R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "images/none.png"}]}]})",
       {"field \"sprite\"", "picture \"images/none.png\" not found"}},
      {"enabled on a component that is no behaviour", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody", "enabled": false}]}]})",
       {"component Rigidbody", "\"enabled\" is only for behaviours"}},
      {"screen too small", R"({"screen": {"width": 0}, "objects": []})", {"screen: width", "from 16"}},
      {"objects nested too deep", Nested(80), {"nested more than"}},
      {"bad input entry", R"({"objects": [], "input": [{"frame": 3, "kick": "d"}]})", {"input[0]", "unknown input key \"kick\""}},
      {"click on a missing object", R"({"objects": [], "input": [{"frame": 3, "click": "Canvas/Next"}]})",
       {"input[0]: click", "dangling reference", "\"Canvas/Next\""}},
      {"click on an object that is no UI", R"({"objects": [{"name": "A"}], "input": [{"frame": 3, "click": "A"}]})",
       {"input[0]: click", "not a UI object"}},
  };
}

// Runs every row in a world of its own, so nothing left by one bad file can affect the next.
// SCOPED_TRACE adds the row's name to each failure, which would otherwise point at the same few
// lines for all rows.
TEST(SceneFile, EveryKindOfBadFileGivesItsError) {
  for (const BadScene& bad : BadScenes()) {
    SCOPED_TRACE(bad.what);
    engine::World world;
    const player::LoadResult result = Load(world, bad.text);
    EXPECT_FALSE(result.ok);
    // A failed load hands back no roots, even if it had already created some objects, so a caller
    // cannot go on with half a scene.
    EXPECT_TRUE(result.roots.empty());
    // The error opens with the name passed by Load, so a user with several scenes can tell which
    // one is meant.
    EXPECT_TRUE(result.error.starts_with("test.json: ")) << result.error;
    for (const std::string& fragment : bad.fragments)
      EXPECT_NE(result.error.find(fragment), std::string::npos) << "missing \"" << fragment << "\" in: " << result.error;
    // Whatever was created before the error is gone after the next step, and nothing ran.
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(world.rootObjects().empty());
  }
}

// This goes through LoadSceneFile, which takes the path itself; the message must repeat that path
// in full.
TEST(SceneFile, MissingFileIsAnErrorNamingIt) {
  engine::World world;
  const player::LoadResult result = player::LoadSceneFile(world, "/nonexistent/scene.json");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("/nonexistent/scene.json"), std::string::npos);
}

// A directory of its own for one test, removed afterwards.
class ScratchDirectory {
 public:
  // The name must differ between tests, because two tests with the same name would share and
  // delete one directory.
  explicit ScratchDirectory(const std::string& name)
      : path_(std::filesystem::path(::testing::TempDir()) / ("scene-file-" + name)) {
    // Leftovers of a run that was cut short are cleared first. Without this, mkfifo and
    // create_symlink would fail on names that already exist.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // remove_all deletes a symbolic link itself and not what it points to, so a link to /dev/zero in
  // the directory does not lead the clean-up out of it.
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Devices and pipes never end (or never begin); a scene file is a regular file of sensible size.
TEST(SceneFile, OnlyRegularFilesUpToTheSizeLimitAreRead) {
  // Each row is a path that exists but must not be read, or does not exist at all. A loader that
  // opened the file before asking what it is would hang on some of them instead of failing.
  ScratchDirectory dir("regular");
  const std::filesystem::path pipe = dir.path() / "pipe.json";
  // Opening a pipe for reading waits until somebody opens it for writing, and nobody does here.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::filesystem::path huge = dir.path() / "huge.json";
  // The stream is a temporary, so the file is closed at the end of this statement and has its
  // content on disk before it is resized.
  std::ofstream(huge) << "{}";
  // One byte more than 64 MB, that is 67108865 bytes. resize_file extends the file with zeros, so
  // the test need not write them out itself.
  std::filesystem::resize_file(huge, 64u * 1024 * 1024 + 1);
  const std::filesystem::path link = dir.path() / "link.json";
  std::ofstream(dir.path() / "real.json") << R"({"objects": [{"name": "A"}]})";
  // The link is the counterpart to the refused rows: it is not a regular file itself, but it leads
  // to one, and that has to be enough.
  std::filesystem::create_symlink(dir.path() / "real.json", link);
  struct Row {
    std::filesystem::path file;
    const char* fragment;
  };
  // /dev/zero yields bytes without end, so reading it to the end of the file would never finish.
  // The directory exists but has no text to read.
  const Row rows[] = {
      {"/dev/zero", "is not a regular file"},
      {pipe, "is not a regular file"},
      {dir.path(), "is not a regular file"},
      {huge, "is larger than the limit of 64 MB"},
      {dir.path() / "none.json", "does not exist"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file.string());
    engine::World world;
    world.log().SetEcho(false);
    const player::LoadResult result = player::LoadSceneFile(world, row.file);
    EXPECT_FALSE(result.ok);
    // The message starts with the path just as it was passed in, then says what failed, and the
    // fragment checked next gives the reason.
    EXPECT_TRUE(result.error.starts_with(row.file.string() + ": cannot read the scene file")) << result.error;
    EXPECT_NE(result.error.find(row.fragment), std::string::npos) << result.error;
  }
  engine::World world;
  const player::LoadResult linked = player::LoadSceneFile(world, link);
  EXPECT_TRUE(linked.ok) << "a link to a scene file is followed: " << linked.error;
}

// A scene named by a relative path has a relative folder; a picture missing there, in a folder
// that does not exist either, is missing, not outside it.
TEST(SceneFile, AMissingPictureOfASceneNamedRelativelyIsNotFound) {
  // The directory stays empty, so with it as the working directory neither the picture nor its
  // folder images exists.
  ScratchDirectory dir("relative");
  // The working directory belongs to the whole process, so it is saved here and put back below;
  // other tests and their relative paths would otherwise be affected.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  engine::World world;
  world.log().SetEcho(false);
  const player::LoadResult result = LoadSceneText(
      world, R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "images/none.png"}]}]})",
      "test.json", "");
  // Restored before the checks, and before the ScratchDirectory's destructor deletes the
  // directory, so the process is never left standing in a removed one.
  std::filesystem::current_path(was);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("picture \"images/none.png\" not found"), std::string::npos) << result.error;
}

// Each bad picture gets as far as a different check: the folder, the kind of file, the PNG
// signature, the decoding. The message must name the first one that fails, and not fall back on a
// general complaint.
TEST(SceneFile, PicturesThatAreNoPngFilesSayWhatTheyAre) {
  ScratchDirectory dir("pictures");
  std::ofstream(dir.path() / "text.png") << "this is plain text, not a picture";
  std::filesystem::create_symlink("/dev/zero", dir.path() / "device.png");
  // The pipe lies inside the folder, so it passes the folder check and has to be refused for being
  // a pipe, before an open that would wait for a writer.
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.png").c_str(), 0644), 0);
  // The text begins with the PNG signature, so it gets past the check for the file type and fails
  // only in the decoder. Binary mode keeps the line-end bytes of the signature unchanged.
  std::ofstream(dir.path() / "damaged.png", std::ios::binary) << "\x89PNG\r\n\x1a\n and then nothing a decoder can use";
  // A good picture next to the bad ones. The load at the end of the test uses it to show that the
  // folder itself is not the reason for the refusals.
  std::filesystem::copy_file(std::filesystem::path(kScenes) / "images" / "dot.png", dir.path() / "dot.png");
  struct Row {
    const char* picture;
    const char* fragment;
  };
  const Row rows[] = {
      {"text.png", "picture \"text.png\" is not a PNG file"},
      // A link that leads out of the folder is refused before what it names is looked at.
      {"device.png", "picture \"device.png\" is outside the scene's folder"},
      {"pipe.png", "picture \"pipe.png\" is not a regular file"},
      {"damaged.png", "picture \"damaged.png\" is a damaged or truncated PNG file"},
      {"none.png", "picture \"none.png\" not found"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.picture);
    engine::World world;
    world.log().SetEcho(false);
    // The picture's name is pasted into the JSON as it is, so names in the table must not hold
    // quotes or backslashes.
    const std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": ")") +
                             row.picture + R"("}]}]})";
    const player::LoadResult result = LoadSceneText(world, text, "test.json", dir.path());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(row.fragment), std::string::npos) << result.error;
    // A decoder can give the same empty result for damaged data as for a failed allocation; the
    // message must not blame memory for a bad file.
    EXPECT_EQ(result.error.find("out of memory"), std::string::npos) << result.error;
  }
  engine::World world;
  world.log().SetEcho(false);
  const player::LoadResult good =
      LoadSceneText(world, R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "dot.png"}]}]})",
                    "test.json", dir.path());
  EXPECT_TRUE(good.ok) << good.error;
}

// Feeds the loader many damaged copies of a real scene. The main check is that the process
// survives, so most of the value comes from running it with memory and undefined-behaviour
// checkers.
TEST(SceneFile, NoInputCrashesTheLoader) {
  std::ifstream in(std::string(kScenes) + "/demo.json");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string demo = buffer.str();
  // With an empty text both loops below would run zero times and the test would pass without
  // testing anything.
  ASSERT_FALSE(demo.empty());
  // Cut the demo short at many places, and overwrite single characters with troublesome ones.
  for (std::size_t cut = 0; cut < demo.size(); cut += 53) {
    // The first cut is at 0 and gives an empty text; the later ones stop inside the document.
    // Without its closing brace the outer object is not valid JSON, so each load has to fail.
    engine::World world;
    EXPECT_FALSE(Load(world, demo.substr(0, cut)).ok);
  }
  // These characters open or close strings, objects and lists, or turn up inside numbers and
  // words, so they upset the structure in different ways. The array has no terminating NUL, so its
  // sizeof is exactly 6.
  const char replacements[] = {'"', '1', '{', ']', 'x', '-'};
  // Positions run 7, 96, 185 and so on, while i picks the replacement in turn: a quote at 7, a 1
  // at 96, an opening brace at 185, and the quote again at the seventh position.
  for (std::size_t at = 7, i = 0; at < demo.size(); at += 89, ++i) {
    std::string mutated = demo;
    mutated[at] = replacements[i % sizeof replacements];
    engine::World world;
    const player::LoadResult result = Load(world, mutated);
    // A changed character may leave a valid scene, for example inside a label's text, so success
    // is not an error here. Such a scene is run for three frames, because an odd value the loader
    // accepted may only cause trouble once components use it.
    if (result.ok) world.StepFrames(3);
  }
}

}  // namespace

namespace {

// Every public field of the slider, each by its declared name and with a value other than its
// default, so a field the scene format missed, misspelt or wired to the wrong member shows here.
const char* const kEverySliderField = R"({"objects": [
  {"name": "Cam", "components": [{"type": "Camera"}]},
  {"name": "Pages", "children": [{"name": "A"}, {"name": "B"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Next", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Prev", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "B0", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "H0", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "H1", "rect": {}, "components": [{"type": "Image"}]},
    {"name": "Label", "rect": {}, "components": [{"type": "Text"}]},
    {"name": "Bar", "rect": {}, "components": [{"type": "Scrollbar"}]}]},
  {"name": "Slider", "components": [{"type": "SliderManager",
    "dontDestroyOnLoadFlag": true, "dontDestroyOnLoadCameraFlag": true, "movementType": "easeOutBounce",
    "endSliderChangeType": "LockAtTheEnd", "controlType": "Scroll", "cameraType": "Perspective_3D",
    "showOnTextTypes": "Type4", "automaticType": "Deacrease", "animationSelection": "ImpulsePosition",
    "preAnimationSelection": "ScaleTo", "afterAnimationSelection": "RotateTo", "animationType": "spring",
    "animationDirection": [1, 2, 3], "animationTime": "Always", "animationAlwaysTimeFormat": "loop",
    "alwaysanimationTimeDelay": 0.25, "animationEffectSpeed": 7, "cam": "Cam", "ignoreTimeScale": true,
    "delay": 0.5, "speed": 12, "disableInActiveSlides": true, "positiveArrowObject": "UI/Next",
    "negativeArrowObject": "UI/Prev", "positiveKey": "l", "negativeKey": "j", "buttonList": ["UI/B0"],
    "sliderMoveRange": [0, 4, 0], "swipeEnabled": true, "dragDistanceNeed": 80, "sliderMoveTimeNeed": 0.9,
    "currentSliderNumber": 1, "preSliderNumber": -1, "sliderPagesCount": 2, "showPageNumberText": "UI/Label",
    "scrollBar": "UI/Bar", "sliderParent": "Pages", "saveSliderPosition": true, "fastLoading": true,
    "automaticTimeToChangeSlide": [2, 5], "sliding": true, "startSliderNumber": 1, "movemetnCount": 3,
    "totalTimeSliding": 1.5, "showOnHandles": true, "handleCanMoveSlider": true, "HandlesList": ["UI/H0", "UI/H1"],
    "activeHandelSprite": "#ff0000", "disttActiveHandelSprite": "#0000ff",
    "OnStartSliding": [{"target": "Slider", "method": "CheckShowOnText"}],
    "OnUpdateSliding": [{"target": "Slider", "method": "CheckShowOnText"}],
    "OnEndSliding": [{"target": "Slider", "method": "CheckShowOnText"}],
    "OnSliderFirstSlide": [{"target": "Slider", "method": "CheckShowOnText"}],
    "OnSliderLastSlide": [{"target": "Slider", "method": "CheckShowOnText"}],
    "slideEventClass": [{"OnStartSliding": [], "OnUpdateSliding": [], "OnEndSliding": []}],
    "parentsofSlides": ["Pages/A"], "objectsofSlides": ["Pages/B"], "resetSpeedScaleFactor": 4, "reseting": true,
    "lockCameraOnSlider": true, "cameraOffset": [1, 1, -5], "continueseModActive": true,
    "premovingDirectionWasRight": true, "selectedCurrentValueOfSliding": 0.5}]}]})";

// Reads every value of kEverySliderField back from the matching member. No frame is stepped, so
// the slider has had no chance to change its own state. A new public field needs both an entry in
// the scene, with a value unlike its default, and a check here.
TEST(SceneFile, EverySliderFieldIsPlacedByItsName) {
  using namespace Pagewheel;
  engine::World world;
  const player::LoadResult result = Load(world, kEverySliderField);
  ASSERT_TRUE(result.ok) << result.error;
  // The reference points at a component owned by the world, so the world has to outlive it.
  const auto& s = *world.Find("Slider")->GetComponent<SliderManager>();
  // These helpers look up the expected target of a reference by path. They use the result of Find
  // without a check, so a path must exist in the scene above.
  auto image = [&](const char* path) { return world.Find(path)->GetComponent<engine::Image>(); };
  auto transform = [&](const char* path) { return &world.Find(path)->transform(); };
  // Flags are checked in groups with &&, so a failure says that one of the group is false but not
  // which one.
  EXPECT_TRUE(s.dontDestroyOnLoadFlag && s.dontDestroyOnLoadCameraFlag);
  EXPECT_EQ(s.movementType, MovementType::easeOutBounce);
  EXPECT_EQ(s.endSliderChangeType, EndPageChangeType::LockAtTheEnd);
  EXPECT_EQ(s.controlType, ControlType::Scroll);
  EXPECT_EQ(s.cameraType, CameraType::Perspective_3D);
  EXPECT_EQ(s.showOnTextTypes, ShowOnTextTypes::Type4);
  EXPECT_EQ(s.automaticType, AutomaticType::Deacrease);
  // The three animation selections share one enumeration, so each gets a different value; with
  // equal values, a mix-up between the members would go unseen.
  EXPECT_EQ(s.animationSelection, animationSelection::ImpulsePosition);
  EXPECT_EQ(s.preAnimationSelection, animationSelection::ScaleTo);
  EXPECT_EQ(s.afterAnimationSelection, animationSelection::RotateTo);
  EXPECT_EQ(s.animationType, AnimationType::spring);
  EXPECT_EQ(s.animationDirection, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(s.animationTime, animationTime::Always);
  EXPECT_EQ(s.animationAlwaysTimeFormat, animationAlwaysTimeFormat::loop);
  EXPECT_FLOAT_EQ(s.alwaysanimationTimeDelay, 0.25f);
  EXPECT_FLOAT_EQ(s.animationEffectSpeed, 7);
  EXPECT_EQ(s.cam.get(), world.Find("Cam")->GetComponent<engine::Camera>());
  EXPECT_TRUE(s.ignoreTimeScale);
  EXPECT_FLOAT_EQ(s.delay, 0.5f);
  EXPECT_FLOAT_EQ(s.speed, 12);
  EXPECT_TRUE(s.disableInActiveSlides);
  // The two arrows point at different images for the same reason: if the loader swapped them, both
  // checks would fail.
  EXPECT_EQ(s.positiveArrowObject.get(), image("UI/Next"));
  EXPECT_EQ(s.negativeArrowObject.get(), image("UI/Prev"));
  EXPECT_EQ(s.positiveKey, "l");
  EXPECT_EQ(s.negativeKey, "j");
  ASSERT_EQ(s.buttonList.size(), 1u);
  EXPECT_EQ(s.buttonList[0].get(), image("UI/B0"));
  EXPECT_EQ(s.sliderMoveRange, (engine::Vector3{0, 4, 0}));
  EXPECT_TRUE(s.swipeEnabled);
  EXPECT_FLOAT_EQ(s.dragDistanceNeed, 80);
  EXPECT_FLOAT_EQ(s.sliderMoveTimeNeed, 0.9f);
  // These are values a slider works out while it runs. They keep what the file says here only
  // because the world has not been stepped.
  EXPECT_EQ(s.currentSliderNumber, 1);
  EXPECT_EQ(s.preSliderNumber, -1);
  EXPECT_EQ(s.sliderPagesCount, 2);
  EXPECT_EQ(s.showPageNumberText.get(), world.Find("UI/Label")->GetComponent<engine::Text>());
  EXPECT_EQ(s.scrollBar.get(), world.Find("UI/Bar")->GetComponent<engine::Scrollbar>());
  EXPECT_EQ(s.sliderParent.get(), transform("Pages"));
  EXPECT_TRUE(s.saveSliderPosition && s.fastLoading);
  EXPECT_EQ(s.automaticTimeToChangeSlide, (engine::Vector2{2, 5}));
  EXPECT_TRUE(s.sliding);
  EXPECT_EQ(s.startSliderNumber, 1);
  EXPECT_EQ(s.movemetnCount, 3);
  EXPECT_FLOAT_EQ(s.totalTimeSliding, 1.5f);
  EXPECT_TRUE(s.showOnHandles && s.handleCanMoveSlider);
  ASSERT_EQ(s.HandlesList.size(), 2u);
  // The second entry is checked, and not the first, to show that the list keeps the order of the
  // file.
  EXPECT_EQ(s.HandlesList[1].get(), image("UI/H1"));
  // A sprite field accepts a colour in place of a sprite's name or a picture: "#ff0000" makes a
  // sprite with that colour, so red is 255 / 255 = 1.
  ASSERT_TRUE(s.activeHandelSprite && s.disttActiveHandelSprite);
  EXPECT_FLOAT_EQ(s.activeHandelSprite->color.r, 1);
  EXPECT_FLOAT_EQ(s.disttActiveHandelSprite->color.b, 1);
  // One listener in the file must give exactly one in the event. Each event is counted separately,
  // so a listener wired to a neighbouring event shows up as 0 here.
  EXPECT_EQ(s.OnStartSliding.listenerCount(), 1);
  EXPECT_EQ(s.OnUpdateSliding.listenerCount(), 1);
  EXPECT_EQ(s.OnEndSliding.listenerCount(), 1);
  EXPECT_EQ(s.OnSliderFirstSlide.listenerCount(), 1);
  EXPECT_EQ(s.OnSliderLastSlide.listenerCount(), 1);
  ASSERT_EQ(s.slideEventClass.size(), 1u);
  // A record whose lists are all empty still counts as present, unlike a null entry.
  EXPECT_TRUE(s.slideEventClass[0].has_value());
  ASSERT_EQ(s.parentsofSlides.size(), 1u);
  EXPECT_EQ(s.parentsofSlides[0].get(), transform("Pages/A"));
  ASSERT_EQ(s.objectsofSlides.size(), 1u);
  EXPECT_EQ(s.objectsofSlides[0].get(), transform("Pages/B"));
  // From here on the fields are ones that steer or record a movement in progress; they are part of
  // the format like the others and are read in the same way.
  EXPECT_FLOAT_EQ(s.resetSpeedScaleFactor, 4);
  EXPECT_TRUE(s.reseting && s.lockCameraOnSlider);
  EXPECT_EQ(s.cameraOffset, (engine::Vector3{1, 1, -5}));
  EXPECT_TRUE(s.continueseModActive && s.premovingDirectionWasRight);
  EXPECT_FLOAT_EQ(s.selectedCurrentValueOfSliding, 0.5f);
}

// The slider's opt-in settings and the scene's reduced-motion setting.
TEST(SceneFile, SliderOptionsAndReducedMotionAreRead) {
  using namespace Pagewheel;
  engine::World world;
  const player::LoadResult result = Load(world, R"({
    "reducedMotion": true,
    "objects": [
      {"name": "Pages", "children": [{"name": "A"}, {"name": "B"}]},
      {"name": "Main", "components": [{"type": "SliderManager", "sliderParent": "Pages"}]},
      {"name": "Strip", "children": [{"name": "Card"}]},
      {"name": "Slider", "components": [{"type": "SliderManager", "sliderParent": "Strip",
        "pauseAutomaticOnInput": true, "automaticResumeDelay": 2.5, "naturalSwipeDirection": true,
        "swipeAlongMoveAxis": true, "visiblePages": 5, "pageWidths": [1, 2.5], "virtualPages": true,
        "virtualPageCount": 100000, "linkedSlider": "Main"}]}
    ]})");
  ASSERT_TRUE(result.ok) << result.error;
  // The setting arrives in two places: in the result, for the caller, and in the world, where
  // components can ask for it.
  EXPECT_TRUE(result.settings.reducedMotion);
  EXPECT_TRUE(world.reducedMotion());
  const auto& s = *world.Find("Slider")->GetComponent<SliderManager>();
  EXPECT_TRUE(s.pauseAutomaticOnInput && s.naturalSwipeDirection && s.swipeAlongMoveAxis && s.virtualPages);
  EXPECT_FLOAT_EQ(s.automaticResumeDelay, 2.5f);
  EXPECT_EQ(s.visiblePages, 5);
  // Strip has a single child, yet both widths are kept. The loader stores the list as written and
  // does not trim it to the number of pages.
  EXPECT_EQ(s.pageWidths, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(s.virtualPageCount, 100000);
  // The link names an object, and the field's type makes it the SliderManager on that object, just
  // as cam finds a Camera.
  EXPECT_EQ(s.linkedSlider.get(), world.Find("Main")->GetComponent<SliderManager>());

  // The second world takes two loads one after the other: the first fails on the type of
  // reducedMotion, and the second shows both that the world can still be used and that the setting
  // is off when the key is absent.
  engine::World other;
  const player::LoadResult bad = Load(other, R"({"reducedMotion": "yes", "objects": []})");
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("reducedMotion: expected true or false"), std::string::npos) << bad.error;
  EXPECT_FALSE(Load(other, R"({"objects": []})").settings.reducedMotion);
}

// Pictures come from the scene's folder (or the one the command names) and nowhere else; what lies
// outside is refused with the same words whether it is there or not.
TEST(SceneFile, PicturesComeOnlyFromTheScenesFolder) {
  // Sets up three places: scenes is the scene's folder, art is one that can be named instead, and
  // outside.png lies beside them, where no scene in scenes may reach it.
  ScratchDirectory root("picture-folder");
  const std::filesystem::path scenes = root.path() / "scenes", art = root.path() / "art";
  std::filesystem::create_directories(scenes / "images");
  std::filesystem::create_directories(art);
  const std::filesystem::path dot = std::filesystem::path(kScenes) / "images" / "dot.png";
  std::filesystem::copy_file(dot, root.path() / "outside.png");
  std::filesystem::copy_file(dot, scenes / "images" / "dot.png");
  std::filesystem::copy_file(dot, art / "dot.png");
  // The link itself lies in the folder and only its target does not, so comparing the written path
  // with the folder is not enough; links have to be followed before deciding.
  std::filesystem::create_symlink(root.path() / "outside.png", scenes / "images" / "leads-out.png");
  // A relative target is resolved from the link's own folder, so this one leads to images/dot.png
  // and stays inside.
  std::filesystem::create_symlink("dot.png", scenes / "images" / "stays-in.png");
  const std::string outside = "is outside the scene's folder";
  // An empty second text means that the load must succeed. The rule is about where a path ends,
  // not how it is written: images/../images/dot.png comes back inside and is accepted, while
  // images/../../outside.png climbs out of scenes and is refused.
  const std::pair<std::string, std::string> rows[] = {
      {"images/dot.png", ""},
      {"images/stays-in.png", ""},
      {"images/../images/dot.png", ""},
      {"../outside.png", outside},
      {"../missing.png", outside},
      {"images/../../outside.png", outside},
      {(root.path() / "outside.png").string(), outside},
      {"/nonexistent/x.png", outside},
      {"images/leads-out.png", outside},
  };
  for (const auto& [picture, error] : rows) {
    SCOPED_TRACE(picture);
    engine::World world;
    world.log().SetEcho(false);
    const player::LoadResult result = LoadSceneText(
        world, R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": ")" + picture + R"("}]}]})",
        "test.json", scenes);
    // Success and an empty expected error have to go together, so one line covers both the
    // accepted and the refused rows.
    EXPECT_EQ(result.ok, error.empty()) << result.error;
    if (!error.empty()) {
      EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
      // The refusal must not depend on whether the file exists. ../outside.png is there and
      // ../missing.png is not, and a different answer would let a scene find out what lies
      // elsewhere on the disk.
      EXPECT_EQ(result.error.find("not found"), std::string::npos) << result.error;
      EXPECT_EQ(result.error.find("looked at"), std::string::npos) << result.error;
    }
  }
  // A folder the command names takes the place of the scene's.
  std::ofstream(scenes / "scene.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "Image", "sprite": "dot.png"}]}]})";
  engine::World world;
  world.log().SetEcho(false);
  // The scene asks for dot.png directly in its folder, but scenes has it only under images, so
  // loading without a named folder fails.
  EXPECT_FALSE(player::LoadSceneFile(world, scenes / "scene.json").ok);
  // The same file now looks in art, where dot.png does lie at the top, so only the third argument
  // can have made the difference.
  const player::LoadResult named = player::LoadSceneFile(world, scenes / "scene.json", art);
  EXPECT_TRUE(named.ok) << named.error;
}

// Texts are bounded where they are read: one text, and all of a scene's together.
TEST(SceneFile, TextsLongerThanTheLimitsAreRefusedNamingThem) {
  // Wraps a list of objects in a small scene and loads it. The world is gone when this returns, so
  // callers may use only ok, error and other plain values of the result, not its roots.
  const auto load = [](const std::string& objects) {
    engine::World world;
    world.log().SetEcho(false);
    return LoadSceneText(world, R"({"screen": {"width": 640, "height": 360}, "objects": [)" + objects + "]}",
                         "texts.json", ".");
  };
  // Gives one canvas with a label of the given length. The number keeps the canvas names apart, as
  // equal names would fail as duplicate paths first, and w takes one byte, so length counts bytes.
  const auto label = [](int n, std::size_t length) {
    return R"({"name": "Canvas)" + std::to_string(n) + R"(", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "rect": {}, "components": [{"type": "Text", "text": ")" + std::string(length, 'w') + R"("}]}]})";
  };
  // The limit itself is still allowed: 10000 bytes pass, and 10001 in the next line do not.
  EXPECT_TRUE(load(label(0, 10000)).ok);
  const player::LoadResult one = load(label(0, 10001));
  EXPECT_NE(one.error.find("field \"text\": a text of 10001 bytes, more than the limit of 10000"), std::string::npos)
      << one.error;
  std::string many;
  // Each text is below the limit for one, but together they are 101 * 9999 = 1009899 bytes, above
  // 1000000. A hundred of them, 999900 bytes, would still fit. The comma goes before every entry
  // except the first, since JSON allows none at the end.
  for (int i = 0; i < 101; ++i) many += (i ? "," : "") + label(i, 9999);
  const player::LoadResult all = load(many);
  // Only the start of the error is printed if this fails, so that a message quoting the scene
  // cannot flood the test's output.
  EXPECT_NE(all.error.find("the scene's texts come to more than the limit of 1000000 bytes together"), std::string::npos)
      << all.error.substr(0, 300);
  // A listener's argument is text too, but it is not a component's text field, so it needs its own
  // check against the same limit. Everything else in this scene is valid, so the argument is the
  // only cause of the error.
  const player::LoadResult argument = load(R"({"name": "Pages"}, {"name": "Slider", "components": [
      {"type": "SliderManager", "sliderParent": "Pages"}, {"type": "KeyTrigger", "key": "d", "onTyped": [
      {"target": "Slider", "method": "MoveSliderToRightOrLeft", "argument": ")" + std::string(10001, 'a') + R"("}]}]})");
  EXPECT_NE(argument.error.find("a text argument longer than the limit of 10000 bytes"), std::string::npos)
      << argument.error.substr(0, 300);
}

// A file of NUL bytes is no scene file, and says so rather than pointing at line 1 column 1.
TEST(SceneFile, BinaryFilesAreNoSceneFiles) {
  engine::World world;
  world.log().SetEcho(false);
  // The count and character form of std::string is needed here, because a string built from a
  // literal would end at the first NUL and be empty.
  const player::LoadResult result = LoadSceneText(world, std::string(4096, '\0'), "zeros.json", ".");
  // The whole message is compared this time, so nothing about lines, columns or JSON may be added
  // to it. Bytes are counted from 0.
  EXPECT_EQ(result.error, "zeros.json: not a text file (a NUL byte at byte 0)");
}

}  // namespace
