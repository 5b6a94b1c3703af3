// Tests for the data assets: what a newly created asset holds.
#include "hooks/data_assets.h"

#include <gtest/gtest.h>

namespace engine = pagewheel::engine;
namespace graph = pagewheel::graph;
namespace hooks = pagewheel::hooks;

namespace {

// Creates data assets through CreateAsset and checks their initial contents. A proxy starts with a
// default event target, which sends to its own object, and a readme starts empty with its layout
// not yet loaded.
TEST(EventDataSenderProxy, NewProxyHoldsANewEventTarget) {
  const auto proxy = engine::CreateAsset<hooks::EventDataSenderProxy>();
  EXPECT_EQ(proxy->EventTarget, graph::EventTarget{});
  EXPECT_EQ(proxy->EventTarget.target, graph::EventTargetKind::Self);
}

TEST(EventDataSenderProxy, EachProxyHasItsOwnRecord) {
  const auto first = engine::CreateAsset<hooks::EventDataSenderProxy>();
  const auto second = engine::CreateAsset<hooks::EventDataSenderProxy>();
  // Changing one proxy must not show in the other, which would happen if they shared a record.
  first->EventTarget.target = graph::EventTargetKind::Broadcast;
  EXPECT_EQ(second->EventTarget.target, graph::EventTargetKind::Self);
  EXPECT_NE(first->GetInstanceID(), second->GetInstanceID());
}

TEST(Readme, NewReadmeIsEmpty) {
  const auto readme = engine::CreateAsset<hooks::Readme>();
  // No icon is a null pointer, so code that draws a readme has to allow for it.
  EXPECT_EQ(readme->icon, nullptr);
  EXPECT_TRUE(readme->title.empty());
  EXPECT_TRUE(readme->sections.empty());
  EXPECT_FALSE(readme->loadedLayout);
  EXPECT_EQ(hooks::Readme::Section{}, (hooks::Readme::Section{"", "", "", ""}));
}

}  // namespace
