// Data assets the scene data refers to: the event-sender proxy for the state-machine graphs and
// the project's readme.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/graph/graph.h"

namespace pagewheel::hooks {

// Holds the event-target record a graph sends its events to; a new proxy holds a new record.
class EventDataSenderProxy : public pagewheel::engine::Asset {
 public:
  pagewheel::graph::EventTarget EventTarget;

  template <class V>
  void VisitFields(V& visit) {
    visit("EventTarget", EventTarget);
  }
};

// The project's readme: a title and icon above sections of text with optional links.
class Readme : public pagewheel::engine::Asset {
 public:
  struct Section {
    std::string heading;
    std::string text;
    std::string linkText;
    std::string url;

    bool operator==(const Section&) const = default;

    template <class V>
    void VisitFields(V& visit) {
      visit("heading", heading);
      visit("text", text);
      visit("linkText", linkText);
      visit("url", url);
    }
  };

  std::shared_ptr<pagewheel::engine::Texture2D> icon;
  std::string title;
  std::vector<Section> sections;
  bool loadedLayout = false;

  template <class V>
  void VisitFields(V& visit) {
    visit("icon", icon);
    visit("title", title);
    visit("sections", sections);
    visit("loadedLayout", loadedLayout);
  }
};

}  // namespace pagewheel::hooks
