// Traces: recording one object's transform and its tweens' starts and ends over a headless run,
// and drawing them as a chart with cairo and pango.
#include "player/trace.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <set>
#include <utility>

#include "player/png_file.h"
#include "player/run.h"
#include "player/scene_file.h"
#include "tween/slider_tween.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace player {

// Runs a scene headless, records one object's transform after each frame together with the starts
// and ends of its tweens, and draws the result as a PNG chart. RunTrace leads: it checks the
// options, opens a Session, lets RecordTrace fill a Trace, prints the marks and hands the same
// Trace to DrawTrace. RecordTrace gets ends from a listener that fires inside Session::Step and
// finds starts by looking at the object after the step. DrawTrace relies on the marks being in
// frame order, which RecordTrace establishes, and does its cairo and pango work through Chart.
std::string FormatTraceMark(const TraceMark& mark) {
  char line[256];
  std::snprintf(line, sizeof line, "frame %5d  t=%7.3fs  %-5s  %s%s%s", mark.frame, mark.time,
                mark.start ? "start" : "end", mark.kind.c_str(), mark.start ? "" : "  ", mark.reason.c_str());
  return line;
}

// ---------------------------------------------------------------------------------------------
// Recording

namespace {

// The angle equal to `angle` modulo 360 that lies nearest `previous`.
float Unwrap(float angle, float previous) { return angle + 360.0f * std::round((previous - angle) / 360.0f); }

std::string KindOf(const SliderTween& tween) { return tween.type + tween.method; }

// Tween components by handle: ids are the caller's to choose and need not differ.
using ComponentKey = std::pair<std::uint32_t, std::uint64_t>;
// The index and serial pair orders components in a std::set, so one tween component gets a single
// start mark however many frames it keeps running.
ComponentKey KeyOf(const SliderTween& tween) { return {tween.handle().index, tween.handle().serial}; }

}  // namespace

// Clears what the trace held before, but leaves trace.scene to the caller. It fails only when the
// object is found neither before nor after the first step; with `frames` at 0 the loop does not
// run and the trace comes back empty.
bool RecordTrace(Session& session, std::string_view objectPath, int frames, float frameTime, Trace& trace,
                 std::string& error) {
  trace.object = std::string(objectPath);
  trace.frameTime = frameTime;
  trace.samples.clear();
  trace.marks.clear();
  engine::World& world = session.world();
  // The listener captures these two by reference. They are declared before the subscription, so
  // they are destroyed after it.
  engine::ObjectHandle followed;
  std::set<ComponentKey> started;
  // Ends come from the registry's listener, while the ending tween's component still exists.
  const tween::EndSubscription subscription = SliderTween::tweens.AddEndListener(
      [&](engine::ObjectHandle object, const std::string& id, SliderTween::EndReason reason) {
        // The listener hears about tweens on every object, so the others are dropped here, as is
        // everything while no object has been found yet.
        if (!followed || object != followed) return;
        engine::GameObject* owner = object.get();
        const SliderTween* ending = nullptr;
        if (owner)
          for (const SliderTween* tween : owner->GetComponents<SliderTween>())
            if (tween->id == id && !ending) ending = tween;
        // The component supplies the kind; when the object is gone or none of its tweens has this
        // id, the mark falls back to the plain word "tween".
        const std::string kind = ending ? KindOf(*ending) : "tween";
        const int frame = session.frame();
        const double time = world.clock().time;
        // One that started and ended between two samples still shows its start.
        if (ending && ending->isRunning && started.insert(KeyOf(*ending)).second)
          trace.marks.push_back({frame, time, true, kind, {}});
        trace.marks.push_back({frame, time, false, kind, std::string(tween::EndReasonName(reason))});
      });

  for (int frame = 0; frame < frames; ++frame) {
    // Looked up before the first step so that tweens ending during frame 0 already reach the
    // listener. An object that appears only in that first step is caught by the second lookup
    // below.
    if (frame == 0) {
      if (engine::GameObject* object = world.Find(objectPath)) followed = object->handle();
    }
    session.Step(frameTime);
    if (frame == 0 && !followed) {
      if (engine::GameObject* object = world.Find(objectPath)) followed = object->handle();
      if (!followed) {
        error = "no object \"" + std::string(objectPath) + "\" in the scene";
        return false;
      }
    }
    engine::GameObject* object = followed.get();
    // An object destroyed during the run is followed no further.
    if (!object) continue;
    const engine::Transform& transform = object->transform();
    // Taken after the step, so a sample shows the state at the end of its frame, and the first one
    // already has one frame of motion in it.
    TraceSample sample{frame, world.clock().time, transform.localPosition(), transform.localEulerAngles(),
                       transform.localScale()};
    // Unwrapping goes against the previous stored angle, not the raw one, so turns add up: after
    // 350 a raw 10 is stored as 370, and a raw 20 after that as 380. Without it the rotation curve
    // would jump by 360 at each wrap.
    if (!trace.samples.empty()) {
      const engine::Vector3 previous = trace.samples.back().rotation;
      sample.rotation = {Unwrap(sample.rotation.x, previous.x), Unwrap(sample.rotation.y, previous.y),
                         Unwrap(sample.rotation.z, previous.z)};
    }
    trace.samples.push_back(sample);
    for (const SliderTween* tween : object->GetComponents<SliderTween>()) {
      if (tween->destroyRequested() || !tween->isRunning) continue;
      // Starts are added after the step and so after the ends the listener saw in it. The sort
      // below is stable and keeps that order within a frame: a tween that ends and its successor
      // that starts in the same frame read as end, then start.
      if (started.insert(KeyOf(*tween)).second) trace.marks.push_back({frame, sample.time, true, KindOf(*tween), {}});
    }
  }
  // Marks were made as they happened; ends seen by the listener during a frame carry that frame.
  std::stable_sort(trace.marks.begin(), trace.marks.end(),
                   [](const TraceMark& a, const TraceMark& b) { return a.frame < b.frame; });
  return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
  double r, g, b;
};

// Indexed by axis in the order x, y, z; the legend and the curves both use it, so they agree.
constexpr Rgb kAxisColours[3] = {{0.84, 0.15, 0.16}, {0.17, 0.63, 0.17}, {0.12, 0.47, 0.71}};
constexpr Rgb kInk = {0.15, 0.16, 0.2};
constexpr Rgb kGrid = {0.88, 0.89, 0.91};
constexpr Rgb kStartColour = {0.17, 0.55, 0.25};

// Matches the text stored in the mark, so these strings must stay in step with what
// tween::EndReasonName returns. A reason not listed gets the last colour.
Rgb ReasonColour(std::string_view reason) {
  if (reason == "completed") return {0.35, 0.36, 0.4};
  if (reason.starts_with("stopped")) return {0.93, 0.47, 0.05};
  if (reason == "replaced") return {0.55, 0.37, 0.73};
  if (reason == "destroyed" || reason == "unusable") return {0.84, 0.15, 0.16};
  return {0.55, 0.34, 0.29};
}

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// A step of 1, 2 or 5 times a power of ten giving about `count` intervals over the span.
double NiceStep(double span, int count) {
  // The span must be above zero, since the logarithm of zero is not finite; both callers see to
  // that. For a span of 2.24 and a count of 4, raw is 0.56 and power 0.1; 0.1, 0.2 and 0.5 are all
  // too small, so the step becomes 1.
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0})
    if (raw <= factor * power) return factor * power;
  return 10.0 * power;
}

// Owns an image surface, the cairo context drawing on it and one pango layout that all text
// shares. Each Measure or Text call replaces the layout's text and font, and Text also leaves its
// colour as the context's source.
class Chart {
 public:
  Chart(int width, int height) : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    cr_ = cairo_create(surface_);
    layout_ = pango_cairo_create_layout(cr_);
  }
  ~Chart() {
    g_object_unref(layout_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;

  cairo_t* cr() const { return cr_; }
  bool Write(const std::filesystem::path& file, std::string* error) const {
    // Cairo may hold back drawing; the flush makes sure it has reached the surface's pixels before
    // they are written out.
    cairo_surface_flush(surface_);
    return WritePngFile(surface_, file, {}, error);
  }

  // Sets the text in the given font ("DejaVu Sans 9") and returns its size in pixels.
  std::pair<int, int> Measure(const std::string& text, const char* font) {
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout_, description);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(description);
    pango_layout_set_text(layout_, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout_, &w, &h);
    return {w, h};
  }
  // Draws text with its top left at (x, y); `alignRight` puts its right end at x instead.
  void Text(const std::string& text, double x, double y, const char* font, Rgb colour, bool alignRight = false) {
    // Measuring also loads the text and font into the layout, which is then drawn as it stands.
    const auto [w, h] = Measure(text, font);
    (void)h;
    SetColour(cr_, colour);
    cairo_move_to(cr_, alignRight ? x - w : x, y);
    pango_cairo_update_layout(cr_, layout_);
    pango_cairo_show_layout(cr_, layout_);
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_ = nullptr;
  PangoLayout* layout_ = nullptr;
};

constexpr const char* kSmall = "DejaVu Sans 9";
constexpr const char* kLabel = "DejaVu Sans 10";
constexpr const char* kTitle = "DejaVu Sans Bold 13";

// The function gets the whole list and an index rather than one sample, so that a panel can
// compare neighbouring samples, as the speed does.
struct Panel {
  const char* title;
  engine::Vector3 (*value)(const std::vector<TraceSample>& samples, std::size_t i);
};

// Turns a pointer to a TraceSample member into a plain function with the signature Panel::value
// needs.
template <engine::Vector3 TraceSample::*Field>
engine::Vector3 FieldOf(const std::vector<TraceSample>& samples, std::size_t i) {
  return samples[i].*Field;
}

// The speed of the position over the frame before the sample (zero on the first): a jump shows
// as a spike, a smooth hand-off as none.
engine::Vector3 SpeedOf(const std::vector<TraceSample>& samples, std::size_t i) {
  if (i == 0) return {};
  const double elapsed = samples[i].time - samples[i - 1].time;
  // Covers a clock that did not advance between two samples, which would otherwise divide by zero.
  // Normally a move from 2.0 to 2.5 in 0.02 s gives 25 units a second.
  if (!(elapsed > 0)) return {};
  return (samples[i].position - samples[i - 1].position) * static_cast<float>(1.0 / elapsed);
}

// Listed from top to bottom of the chart. The chart's height follows from kPanelCount, so a new
// entry here makes its own room.
constexpr Panel kPanels[] = {{"position", &FieldOf<&TraceSample::position>},
                             {"speed (units a second)", &SpeedOf},
                             {"rotation (degrees)", &FieldOf<&TraceSample::rotation>},
                             {"scale", &FieldOf<&TraceSample::scale>}};
constexpr int kPanelCount = static_cast<int>(std::size(kPanels));

std::string MarkLabel(const TraceMark& mark) {
  return mark.start ? "\u25B6 " + mark.kind : "\u25A0 " + mark.kind + ": " + mark.reason;
}

// Ticks are reached by repeated addition, so the one at zero can come out as a tiny remainder; it
// is printed as "0" instead of something like "-1.1e-16".
std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", std::fabs(value) < 1e-9 ? 0.0 : value);
  return text;
}

}  // namespace

// Works in two passes: the labels are first measured and given rows, because the number of rows
// sets the image height, and only then is the real surface created and painted. Returns false with
// `error` filled in by the PNG writer when the file cannot be written.
bool DrawTrace(const Trace& trace, const std::filesystem::path& png, std::string* error) {
  constexpr int kWidth = 1400;
  constexpr double kLeft = 90, kRight = 30, kTop = 64, kPanelHeight = 210, kPanelGap = 34, kBottom = 56;
  constexpr double kRowHeight = 17;
  constexpr int kMaxRows = 12;

  // With no samples the range is frames 0 to 1, so an empty trace still gets its panels and axis.
  const int lastFrame = trace.samples.empty() ? 1 : std::max(1, trace.samples.back().frame);
  const int firstFrame = trace.samples.empty() ? 0 : trace.samples.front().frame;
  const double plotWidth = kWidth - kLeft - kRight;
  auto xOf = [&](double frame) {
    // The plot is 1280 pixels wide, so with frames 0 to 99 frame 0 falls at x = 90 and frame 99 at
    // 1370. The lower bound of 1 avoids a division by zero when there is a single sample.
    return kLeft + plotWidth * (frame - firstFrame) / std::max(1, lastFrame - firstFrame);
  };

  // Labels go in rows above the panels, each in the first row where it overlaps no other; one
  // that would run off the right edge goes to the left of its line.
  std::vector<int> rowOf(trace.marks.size(), 0);
  std::vector<double> labelLeft(trace.marks.size(), 0);
  std::vector<double> rowEnds;
  {
    // Text can be measured only with a context and layout, and the real chart's height is not
    // known yet, so a one-pixel chart stands in.
    Chart measure(1, 1);
    for (std::size_t i = 0; i < trace.marks.size(); ++i) {
      const double width = measure.Measure(MarkLabel(trace.marks[i]), kSmall).first;
      // The mark's line is drawn at the same rounded x plus 0.5, so the label begins 3 pixels to
      // its right. The flip below puts the label's right end 3 pixels to the left of the line
      // instead.
      double x = std::round(xOf(trace.marks[i].frame)) + 3.5;
      if (x + width > kWidth - 4) x -= width + 6;
      labelLeft[i] = x;
      int row = -1;
      for (std::size_t r = 0; r < rowEnds.size(); ++r) {
        // rowEnds holds the right end of the last label put in each row; a row is free when that
        // end is more than 4 pixels left of the new label.
        if (rowEnds[r] < x - 4) {
          row = static_cast<int>(r);
          break;
        }
      }
      // The 0 is a placeholder, overwritten with this label's right end a few lines down. Once
      // kMaxRows rows exist no more are added, which bounds the image height, and labels may then
      // overlap.
      if (row < 0 && static_cast<int>(rowEnds.size()) < kMaxRows) {
        rowEnds.push_back(0);
        row = static_cast<int>(rowEnds.size()) - 1;
      }
      // Out of rows: the one that ends soonest.
      if (row < 0) row = static_cast<int>(std::min_element(rowEnds.begin(), rowEnds.end()) - rowEnds.begin());
      rowEnds[static_cast<std::size_t>(row)] = x + width;
      rowOf[i] = row;
    }
  }
  // Two rows give a band of 42, so the panels start at 106, end at 106 + 4 * 210 + 3 * 34 = 1048,
  // and the image is 1104 pixels high.
  const double labelBand = rowEnds.empty() ? 0 : kRowHeight * static_cast<double>(rowEnds.size()) + 8;
  const double panelsTop = kTop + labelBand;
  const double panelsBottom = panelsTop + kPanelCount * kPanelHeight + (kPanelCount - 1) * kPanelGap;
  const int height = static_cast<int>(panelsBottom + kBottom);

  Chart chart(kWidth, height);
  cairo_t* cr = chart.cr();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  // Title and legend.
  char heading[512];
  // The count is of samples, so it is lower than the number of frames run when the object was
  // destroyed on the way. snprintf cuts a heading that is too long for the buffer.
  std::snprintf(heading, sizeof heading, "%s  in  %s  \u2014  %zu frames of %.4g s", trace.object.c_str(),
                trace.scene.c_str(), trace.samples.size(), static_cast<double>(trace.frameTime));
  chart.Text(heading, kLeft, 14, kTitle, kInk);
  double legendX = kWidth - kRight;
  // Built from the right edge leftwards, so going from z down to x makes it read x, y, z.
  for (int axis = 2; axis >= 0; --axis) {
    const std::string name = std::string(1, static_cast<char>('x' + axis));
    chart.Text(name, legendX, 40, kLabel, kInk, true);
    legendX -= chart.Measure(name, kLabel).first + 6;
    SetColour(cr, kAxisColours[axis]);
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, legendX - 22, 48.5);
    cairo_line_to(cr, legendX, 48.5);
    cairo_stroke(cr);
    legendX -= 36;
  }
  chart.Text("\u25B6 tween starts    \u25A0 tween ends: kind and reason", kLeft, 40, kSmall, kInk);

  // Panels.
  for (int p = 0; p < kPanelCount; ++p) {
    const Panel& panel = kPanels[p];
    const double top = panelsTop + p * (kPanelHeight + kPanelGap);
    const double bottom = top + kPanelHeight;
    double low = 0, high = 0;
    bool any = false;
    for (std::size_t i = 0; i < trace.samples.size(); ++i) {
      const engine::Vector3 v = panel.value(trace.samples, i);
      for (float c : {v.x, v.y, v.z}) {
        // One range serves all three axes, which keeps them comparable within a panel. The first
        // value seeds both ends, so zero is not forced into the range.
        low = any ? std::min(low, static_cast<double>(c)) : c;
        high = any ? std::max(high, static_cast<double>(c)) : c;
        any = true;
      }
    }
    // A flat trace gets a band around its value; every span gets a little room above and below.
    if (high - low < 1e-6) {
      low -= 1;
      high += 1;
    }
    const double pad = (high - low) * 0.06;
    low -= pad;
    high += pad;
    // Cairo's y grows downwards, so larger values are subtracted from the panel's bottom edge.
    auto yOf = [&](double value) { return bottom - kPanelHeight * (value - low) / (high - low); };

    SetColour(cr, {0.975, 0.977, 0.983});
    cairo_rectangle(cr, kLeft, top, plotWidth, kPanelHeight);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    const double step = NiceStep(high - low, 4);
    // Starts at the first multiple of the step inside the range: from -1.12 to 1.12 with a step of
    // 1 the ticks are -1, 0 and 1.
    for (double tick = std::ceil(low / step) * step; tick <= high; tick += step) {
      // A stroke is centred on its path, so the half pixel lets a line one pixel wide fill one row
      // instead of blurring over two.
      const double y = std::round(yOf(tick)) + 0.5;
      // Set again for each tick, because drawing the tick's number leaves the ink colour as the
      // source.
      SetColour(cr, kGrid);
      cairo_move_to(cr, kLeft, y);
      cairo_line_to(cr, kLeft + plotWidth, y);
      cairo_stroke(cr);
      chart.Text(NumberText(tick), kLeft - 8, y - 8, kSmall, kInk, true);
    }

    // The clip keeps the thick curves inside the panel; the matching restore lifts it before the
    // title, the border and the next panel are drawn.
    cairo_save(cr);
    cairo_rectangle(cr, kLeft, top, plotWidth, kPanelHeight);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int axis = 0; axis < 3; ++axis) {
      if (trace.samples.empty()) break;
      // Each axis thinner than the one before, so lines that coincide still show all their colours.
      cairo_set_line_width(cr, 4.2 - 1.3 * axis);
      SetColour(cr, kAxisColours[axis]);
      bool first = true;
      for (std::size_t i = 0; i < trace.samples.size(); ++i) {
        const TraceSample& sample = trace.samples[i];
        const engine::Vector3 v = panel.value(trace.samples, i);
        const float c = axis == 0 ? v.x : axis == 1 ? v.y : v.z;
        const double x = xOf(sample.frame), y = yOf(c);
        if (first) {
          cairo_move_to(cr, x, y);
          first = false;
        } else {
          cairo_line_to(cr, x, y);
        }
      }
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The panel's name on a pale box, over its lines.
    const double titleWidth = chart.Measure(panel.title, kLabel).first;
    SetColour(cr, {1, 1, 1}, 0.85);
    cairo_rectangle(cr, kLeft + 4, top + 4, titleWidth + 10, 20);
    cairo_fill(cr);
    chart.Text(panel.title, kLeft + 9, top + 6, kLabel, kInk);
    // The border comes after the curves so that they do not cover it.
    SetColour(cr, {0.7, 0.72, 0.76});
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, kLeft + 0.5, top + 0.5, plotWidth - 1, kPanelHeight - 1);
    cairo_stroke(cr);
  }

  // The frame axis, with seconds beside the frame numbers.
  const double frameStep = NiceStep(std::max(1, lastFrame - firstFrame), 10);
  for (double frame = std::ceil(firstFrame / frameStep) * frameStep; frame <= lastFrame; frame += frameStep) {
    const double x = std::round(xOf(frame)) + 0.5;
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x, panelsBottom);
    cairo_line_to(cr, x, panelsBottom + 5);
    cairo_stroke(cr);
    char tick[64];
    std::snprintf(tick, sizeof tick, "%d", static_cast<int>(frame));
    const std::string frameText = tick;
    chart.Text(frameText, x - chart.Measure(frameText, kSmall).first / 2.0, panelsBottom + 7, kSmall, kInk);
    // Samples are taken at the end of a frame, hence the + 1: at 0.02 s a frame, frame 0 is
    // labelled 0.02 s and frame 10 is labelled 0.22 s.
    std::snprintf(tick, sizeof tick, "%.2f s", (frame + 1) * static_cast<double>(trace.frameTime));
    const std::string seconds = tick;
    chart.Text(seconds, x - chart.Measure(seconds, kSmall).first / 2.0, panelsBottom + 22, kSmall, {0.45, 0.46, 0.5});
  }
  chart.Text("frame", kLeft - 8, panelsBottom + 7, kSmall, kInk, true);

  // Tween starts and ends: a line through every panel and a label in its row.
  for (std::size_t i = 0; i < trace.marks.size(); ++i) {
    const TraceMark& mark = trace.marks[i];
    const Rgb colour = mark.start ? kStartColour : ReasonColour(mark.reason);
    const double x = std::round(xOf(mark.frame)) + 0.5;
    // The line starts in its own label's row and runs down through the rows below, which ties each
    // label to its line.
    const double labelTop = kTop + kRowHeight * rowOf[i];
    SetColour(cr, colour, 0.85);
    cairo_set_line_width(cr, 1.2);
    // Ends are dashed and starts solid. The dash pattern stays on the context, so it is cleared
    // after the stroke, or the next start would be dashed too.
    if (!mark.start) {
      const double dashes[] = {5, 3};
      cairo_set_dash(cr, dashes, 2, 0);
    }
    cairo_move_to(cr, x, labelTop + 2);
    cairo_line_to(cr, x, panelsBottom);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    chart.Text(MarkLabel(mark), labelLeft[i], labelTop, kSmall, colour);
  }
  return chart.Write(png, error);
}

// ---------------------------------------------------------------------------------------------
// The command

int RunTrace(const TraceOptions& options, std::ostream& out, std::ostream& err) {
  std::string problem;
  if (!CheckObjectPath(options.object, problem)) {
    err << "player: trace needs --object PATH, the path of the object to follow: " << problem << "\n";
    return 1;
  }
  if (!CheckPngName(options.out, problem)) {
    err << "player: trace needs --out FILE.png for the chart: " << problem << "\n";
    return 1;
  }
  // Written as a negated comparison so that a frame time that is not a number is refused as well.
  if (options.frames < 1 || !(options.frameTime > 0)) {
    err << "player: --frames must be at least 1 and --dt above 0\n";
    return 1;
  }
  Session session;
  // Has to come before Open, which loads the scene and its pictures. Open writes its own error
  // line, so nothing is added when it fails.
  if (options.picturesFolder) session.SetPicturesFolder(*options.picturesFolder);
  if (!session.Open(options.scene, options.input, options.prefsFile, err)) return 1;
  Trace trace;
  trace.scene = options.scene.filename().string();
  std::string error;
  if (!RecordTrace(session, options.object, options.frames, options.frameTime, trace, error)) {
    err << "player: " << options.scene.string() << ": " << error << "\n";
    return 1;
  }
  out << "Tracing " << options.object << " in " << options.scene.string() << ": " << options.frames << " frames of "
      << options.frameTime << " s\n";
  // Printed before the chart is attempted, so the marks are still reported if writing the image
  // fails.
  for (const TraceMark& mark : trace.marks) out << FormatTraceMark(mark) << "\n";
  // A bare file name has an empty parent path and needs no folder. A folder that already exists is
  // not an error for create_directories.
  if (const std::filesystem::path parent = options.out.parent_path(); !parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      err << "player: cannot create " << parent.string() << ": " << ec.message() << "\n";
      return 3;
    }
  }
  if (!DrawTrace(trace, options.out, &error)) {
    err << "player: cannot write the chart: " << error << "\n";
    return 3;
  }
  out << "Wrote " << options.out.string() << "\n";
  return 0;
}

}  // namespace player
