// Strict tables: off, a misspelt key does nothing and logs nothing (as the table form always
// did); on, each key no tween reads is named once, with the object, and the tween runs as before.
#include <gtest/gtest.h>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
using engine::Vector3;

namespace {

class StrictTablesTest : public TweenTest {};

TEST_F(StrictTablesTest, OffByDefaultAMisspeltKeyLogsNothing) {
  EXPECT_FALSE(SliderTween::Defaults::strictTables);
  engine::GameObject& box = Object("Box");
  SliderTween::MoveTo(box, SliderTween::Set("positon", Vector3{1, 0, 0}, "tiem", 0.5f));
  Frames(5);
  EXPECT_EQ(world.log().entries().size(), 0u);
}

TEST_F(StrictTablesTest, OnEachUnreadKeyIsNamedWithItsObject) {
  SliderTween::Defaults::strictTables = true;
  engine::GameObject& box = Object("Box");
  SliderTween::MoveTo(box, SliderTween::Set("positon", Vector3{1, 0, 0}, "Tiem", 0.5f, "easetype", "linear",
                                            "oncompletetarget", box, "onupdateparams", 1, "looktime", 1));
  EXPECT_EQ(Warnings(), 2);
  EXPECT_EQ(Warnings("Tween Warning: no tween reads the key 'positon' in the table launched on 'Box'; it is ignored."), 1);
  EXPECT_EQ(Warnings("'tiem'"), 1);
  // Typed launches write only keys that are read.
  SliderTween::Move(box).To({2, 0, 0}).Time(1).OnComplete([] {}).LookTarget(Vector3{0, 0, 1}).Name("n").Start();
  SliderTween::Sequence(box).Append(SliderTween::Scale(box).To({2, 2, 2})).Start();
  EXPECT_EQ(Warnings(), 2);
}

}  // namespace
