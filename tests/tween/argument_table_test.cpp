// Tests of argument tables (building, cleaning, value equality) and of the registry's order and
// indexes.
#include "tween/tables/argument_table.h"

#include <gtest/gtest.h>

#include "tests/test_names.h"
#include "tests/tween/tween_fixture.h"

namespace engine = pagewheel::engine;
namespace tween = pagewheel::tween;

namespace {

using tween::ArgumentTable;
using tween::BoxedValue;
using tween::ValuesEqual;

class ArgumentTableTest : public TweenTest {};

// Set reads its arguments as key, value, key, value and keeps the pairs in that order. Nothing is
// converted at this stage: keys stay in mixed case, and the literal 2 is still a std::int32_t.
TEST_F(ArgumentTableTest, SetKeepsPairsInOrderWithKeysAsWritten) {
  const auto table = SliderTween::Set("EaseType", "easeInOutSine", "Time", 2, "position", engine::Vector3(1, 2, 3));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->size(), 3u);
  EXPECT_EQ(table->at(0).key, "EaseType");
  EXPECT_EQ(table->at(1).key, "Time");
  EXPECT_EQ(table->at(2).key, "position");
  EXPECT_EQ(*table->Get<std::string>("EaseType"), "easeInOutSine");
  EXPECT_EQ(*table->Get<std::int32_t>("Time"), 2);
  EXPECT_FALSE(table->Contains("time")) << "keys are exact before cleaning";
}

// Zero is an even number of arguments, so this is a valid list: the result is a table without
// entries rather than null, and nothing is logged.
TEST_F(ArgumentTableTest, SetWithNoItemsGivesAnEmptyTable) {
  const auto table = SliderTween::Set();
  ASSERT_TRUE(table);
  EXPECT_TRUE(table->empty());
  EXPECT_EQ(Errors(), 0);
}

struct BadListCase {
  const char* label;
  // Keys and values in turn, as Set reads them: a key at index 0, its value at index 1, and so on.
  std::vector<BoxedValue> items;
  const char* error;
};

class BadLists : public TweenTest, public testing::WithParamInterface<BadListCase> {};

TEST_P(BadLists, GiveNoTableAndOneErrorLine) {
  const BadListCase& c = GetParam();
  // The items go in as a span, so their number and kinds come from the case at run time. A bad
  // list gives null, not a table holding the pairs read before the mistake.
  EXPECT_EQ(SliderTween::Set(std::span<const BoxedValue>(c.items)), nullptr) << c.label;
  EXPECT_EQ(Errors(), 1) << c.label;
  // With the total of 1 checked above, this shows that the single line logged is the expected one
  // and that no second message comes with it.
  EXPECT_EQ(Errors(c.error), 1) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BadLists,
    testing::Values(
        BadListCase{"odd length", {std::string("time"), 1.0f, std::string("delay")},
                    "Tween Error: Hash requires an even number of arguments!"},
        BadListCase{"one item", {std::string("time")}, "Tween Error: Hash requires an even number of arguments!"},
        BadListCase{"key twice", {std::string("time"), 1.0f, std::string("time"), 2.0f}, "'time' is given more than once"},
        BadListCase{"key not text", {1.0f, 1.0f}, "Hash keys must be text"}),
    LabelName());

TEST_F(ArgumentTableTest, VariadicSetLogsTheOddLengthError) {
  EXPECT_EQ(SliderTween::Set("time", 1, "delay"), nullptr);
  EXPECT_EQ(Errors("Tween Error: Hash requires an even number of arguments!"), 1);
}

// Cleaning does two things at once: it returns a new table with lower-case keys, and it writes the
// converted numbers back into the caller's table, whose keys stay as they were. Int, double and
// long long values become floats, while the text and the bool keep their kinds.
TEST_F(ArgumentTableTest, CleaningLowersKeysAndMakesNumbersFloatsInBothTables) {
  const auto caller = SliderTween::Set("EaseType", "easeInOutSine", "Time", 2, "Delay", 0.5, "Big",
                                       static_cast<long long>(1) << 40, "Flag", true);
  const auto cleaned = SliderTween::CleansetValues(caller);
  ASSERT_TRUE(cleaned);
  ASSERT_EQ(cleaned->size(), 5u);
  EXPECT_EQ(*cleaned->Get<std::string>("easetype"), "easeInOutSine");
  // Get returns a pointer, so the ASSERT ends the test here if the value is not a float, before
  // the next line dereferences it.
  ASSERT_TRUE(cleaned->Get<float>("time"));
  EXPECT_EQ(*cleaned->Get<float>("time"), 2.0f);
  EXPECT_EQ(*cleaned->Get<float>("delay"), 0.5f);
  // 1 << 40 is 1099511627776, a power of two, which a float holds without rounding. That is why an
  // exact comparison works for so large a number.
  EXPECT_EQ(*cleaned->Get<float>("big"), 1099511627776.0f);
  EXPECT_EQ(*cleaned->Get<bool>("flag"), true);
  // The caller's table keeps its keys but now holds floats.
  EXPECT_TRUE(caller->Contains("Time"));
  EXPECT_FALSE(caller->Contains("time"));
  ASSERT_TRUE(caller->Get<float>("Time"));
  EXPECT_EQ(*caller->Get<float>("Time"), 2.0f);
  EXPECT_EQ(*caller->Get<float>("Delay"), 0.5f);
  // The two tables are separate objects, so lowering the keys of one cannot show in the other.
  EXPECT_NE(cleaned.get(), caller.get());
}

// Set compares keys exactly, so "Time" and "time" make a valid table of two entries. Cleaning
// lowers the first to "time" as well, and rather than pick one of the two values it returns null
// and logs the clash.
TEST_F(ArgumentTableTest, CleaningFailsWhenTwoKeysMeetInLowerCase) {
  const auto caller = SliderTween::Set("Time", 1, "time", 2);
  ASSERT_TRUE(caller);
  EXPECT_EQ(SliderTween::CleansetValues(caller), nullptr);
  EXPECT_EQ(Errors("'time' is given more than once"), 1);
  // A null table gives null back instead of being dereferenced.
  EXPECT_EQ(SliderTween::CleansetValues(nullptr), nullptr);
}

// Each way a number other than a float gets into a table whose keys are known and whose numbers
// are floats (as a typed launch writes it): cleaning still makes it a float, in a copy and in a
// table handed over to a launch.
struct UncleanWriteCase {
  const char* label;
  // A plain function pointer, so the lambdas in the case list can capture nothing and work on the
  // table passed in. Each leaves "onstartparams" holding 3 as an int, a double or a 64-bit
  // integer.
  void (*write)(ArgumentTable& table);
};

class UncleanWrites : public TweenTest, public testing::WithParamInterface<UncleanWriteCase> {
 protected:
  // Builds a table that needs no cleaning, with lower-case keys and float numbers, and then spoils
  // one value by the case's write. Each call makes a new table, so one check cannot clean the
  // table another is about to use.
  static SliderTween::Table CleanTable() {
    auto table = SliderTween::Set("position", engine::Vector3(1, 0, 0), "time", 1.0f, "onstartparams", 0.5f);
    GetParam().write(*table);
    return table;
  }
};

TEST_P(UncleanWrites, AreCleanedToFloats) {
  const auto caller = CleanTable();
  const auto cleaned = SliderTween::CleansetValues(caller);
  ASSERT_TRUE(cleaned);
  ASSERT_TRUE(cleaned->Get<float>("onstartparams"));
  // The value was 0.5 before the write, so 3.0 as a float proves both that the write took effect
  // and that cleaning converted what it wrote.
  EXPECT_EQ(*cleaned->Get<float>("onstartparams"), 3.0f);
  ASSERT_TRUE(caller->Get<float>("onstartparams"));

  engine::GameObject& object = Object();
  // This needs a second table: CleansetValues has already turned the numbers of `caller` into
  // floats, so launching that one would prove nothing. The temporary is handed over and no other
  // variable here holds it.
  ASSERT_TRUE(SliderTween::MoveTo(object, CleanTable()));
  // The newest table is at the front of the registry, so this is the one just launched.
  ASSERT_TRUE(SliderTween::tweens.front()->Get<float>("onstartparams"));
  EXPECT_EQ(*SliderTween::tweens.front()->Get<float>("onstartparams"), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UncleanWrites,
    testing::Values(
        UncleanWriteCase{"set by known key", [](ArgumentTable& t) { t.Set(tween::KnownKey::onstartparams, 3); }},
        UncleanWriteCase{"set by text", [](ArgumentTable& t) { t.Set("onstartparams", 3.0); }},
        UncleanWriteCase{"add after erase",
                         [](ArgumentTable& t) {
                           // Add refuses a key that is already held, so the float entry has to go
                           // before the same key can come in again with an integer.
                           t.Erase("onstartparams");
                           t.Add(tween::KnownKey::onstartparams, 3LL);
                         }},
        UncleanWriteCase{"emplace after erase",
                         [](ArgumentTable& t) {
                           t.Erase("onstartparams");
                           t.Emplace("onstartparams", BoxedValue(std::int32_t{3}));
                         }},
        UncleanWriteCase{"replace at",
                         [](ArgumentTable& t) {
                           // IndexOf returns a signed int. The key is known to be held here, so
                           // the cast to std::size_t gives a real position.
                           t.ReplaceAt(static_cast<std::size_t>(t.IndexOf("onstartparams")), std::int32_t{3});
                         }},
        UncleanWriteCase{"overwrite at",
                         [](ArgumentTable& t) {
                           t.OverwriteAt(static_cast<std::size_t>(t.IndexOf("onstartparams")), BoxedValue(3.0));
                         }},
        UncleanWriteCase{"overwrite at as a number",
                         [](ArgumentTable& t) {
                           // Passes the bare integer, where the case before passes a ready
                           // BoxedValue, so both ways of calling OverwriteAt are covered.
                           t.OverwriteAt(static_cast<std::size_t>(t.IndexOf("onstartparams")), std::int64_t{3});
                         }},
        UncleanWriteCase{"through the value",
                         [](ArgumentTable& t) {
                           // The assignment goes through the reference ValueAt returned, so no
                           // method of the table is called with the new value. Cleaning must still
                           // notice that the number is not a float.
                           t.ValueAt(static_cast<std::size_t>(t.IndexOf("onstartparams"))) = std::int32_t{3};
                         }},
        UncleanWriteCase{"assigned from a table",
                         [](ArgumentTable& t) {
                           ArgumentTable other;
                           other.Add("position", engine::Vector3(1, 0, 0));
                           other.Add("time", 1.0f);
                           other.Add("onstartparams", 3);
                           // Assignment replaces everything `t` held, so what was true of its old
                           // numbers says nothing about the new ones: `other` brings an int under
                           // "onstartparams".
                           t = other;
                         }}),
    LabelName());

// The version tells a reader that a table has changed. The checks compare versions just for being
// equal or different, so they do not fix how far one change moves the number.
TEST_F(ArgumentTableTest, SetAndEraseAdvanceTheVersionButOverwriteAtDoesNot) {
  ArgumentTable table;
  const auto v0 = table.version();
  table.Set("a", 1.0f);
  const auto v1 = table.version();
  EXPECT_NE(v0, v1);
  table.Set("a", 2.0f);
  // Set advances the version for a key already held as well, not just when it adds an entry.
  EXPECT_NE(table.version(), v1);
  EXPECT_EQ(table.size(), 1u) << "an existing key is overwritten in place";
  const auto v2 = table.version();
  table.OverwriteAt(0, 3.0f);
  // The value becomes 3.0 while the version stays the same, so code that watches the version
  // cannot tell that OverwriteAt was called.
  EXPECT_EQ(table.version(), v2);
  EXPECT_EQ(*table.Get<float>("a"), 3.0f);
  // Add does not overwrite: for a held key it returns false.
  EXPECT_FALSE(table.Add("a", 4.0f));
  EXPECT_TRUE(table.Erase("a"));
  // Erasing a key that is no longer there returns false and is not an error.
  EXPECT_FALSE(table.Erase("a"));
  EXPECT_NE(table.version(), v2);
}

TEST_F(ArgumentTableTest, LookupsFindExactlyTheKeysHeldThroughAddsErasesCopiesAndLowering) {
  // More keys than a lookup's shortcut has room to tell apart, so some share it.
  ArgumentTable table;
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("Key" + std::to_string(i));
  for (const std::string& key : keys) ASSERT_TRUE(table.Add(key, 1.0f));
  // Erases the keys at 0, 3, 6 and so on up to 99, which is 34 of the 100 and leaves 66. The check
  // below relies on the same rule, i % 3 != 0.
  for (std::size_t i = 0; i < keys.size(); i += 3) ASSERT_TRUE(table.Erase(keys[i]));
  // Looks up every key, held or erased, in the letter case the table should now use, and then in
  // the other case, which must not be found. For "Key1" before lowering, "Key1" is found and
  // "key1" is not; after lowering it is the other way round.
  const auto expectHeld = [&](const ArgumentTable& t, bool lowered, const char* label) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::string key = keys[i];
      // The K is the one capital in these keys, so changing it gives the whole lower-case form.
      if (lowered) key[0] = 'k';
      EXPECT_EQ(t.Contains(key), i % 3 != 0) << label << ": " << key;
      EXPECT_FALSE(t.Contains(lowered ? keys[i] : "k" + key.substr(1))) << label << ": " << key;
    }
  };
  expectHeld(table, false, "after erasing");
  const ArgumentTable copy(table);
  expectHeld(copy, false, "a copy");
  std::string clash;
  // Lowering succeeds because no two of the keys differ by letter case alone.
  ASSERT_TRUE(table.LowerCaseKeys(clash));
  expectHeld(table, true, "after lowering in place");
  table.Clear();
  // "key1" was held until Clear, so this shows that lookups forget the old keys too, and the Add
  // below shows that the key is free to use again.
  EXPECT_FALSE(table.Contains("key1"));
  EXPECT_TRUE(table.Add("key1", 2.0f));
  EXPECT_TRUE(table.Contains("key1"));
}

// Keys of any text: the known ones, others in any letter case, empty, long, or not ASCII.
TEST_F(ArgumentTableTest, KeysOfAnyTextKeepTheirTextOrderAndValues) {
  const std::vector<std::string> keys = {"time", "Time", "TIME", "", "a key with spaces and more than sixteen letters",
                                         "cl\xc3\xa9", "onupdateparams", "OnUpdateParams", "x", "X"};
  // Ten keys are added to a table made with 2, so it has to take more entries than the number it
  // was made with.
  const auto table = ArgumentTable::Make(2);
  // The value of each entry is its index in `keys`, which lets the loop below check that values
  // stayed with their keys.
  for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(table->Add(keys[i], static_cast<float>(i))) << keys[i];
  // "TIME" is refused as an exact repeat, although "time" and "Time" were accepted beside it.
  EXPECT_FALSE(table->Add("TIME", 0.0f));
  ASSERT_EQ(table->size(), keys.size());
  std::size_t i = 0;
  for (const ArgumentTable::Entry& entry : *table) {
    EXPECT_EQ(entry.key, keys[i]);
    const std::string text = entry.key;
    EXPECT_EQ(text, keys[i]);
    ASSERT_NE(table->Get<float>(keys[i]), nullptr) << keys[i];
    EXPECT_EQ(*table->Get<float>(keys[i]), static_cast<float>(i)) << keys[i];
    EXPECT_EQ(table->IndexOf(keys[i]), static_cast<int>(i));
    ++i;
  }
  EXPECT_FALSE(table->Contains("tIME"));
  // Erasing index 1 closes the gap: "TIME" moves from index 2 to 1 and keeps its value of 2.0.
  ASSERT_TRUE(table->Erase("Time"));
  EXPECT_EQ(table->at(1).key, "TIME");
  EXPECT_EQ(*table->Get<float>("TIME"), 2.0f);
}

// Every known key is found by its text, at compile time too, and nothing else is taken for one.
static_assert(tween::TableKey::KnownOf("easetype") == tween::KnownKey::easetype);
static_assert(tween::TableKey::KnownOf("oncompleteparams") == tween::KnownKey::oncompleteparams);
TEST(KnownKeys, AreFoundByTheirTextAndOnlyByIt) {
  for (std::size_t i = 0; i < std::size(tween::kKnownKeyTexts); ++i) {
    const std::string text(tween::kKnownKeyTexts[i]);
    // The cast holds only while kKnownKeyTexts lists its texts in the order of the KnownKey
    // values, so a key added to one must go into the same place in the other.
    EXPECT_EQ(tween::TableKey::KnownOf(text), static_cast<tween::KnownKey>(i)) << text;
    EXPECT_TRUE(tween::TableKey(text).known()) << text;
    // Near misses of the text: one letter more, the first letter gone, the first or last letter
    // changed, and a capital first letter. For "time" these are "times", "ime", "_ime", "tim_" and
    // "Time". The capital is worked out from 'a' and 'A', so it relies on texts that begin with a
    // lower-case ASCII letter.
    for (const std::string& other : {text + "s", text.substr(1), "_" + text.substr(1), text.substr(0, text.size() - 1) + "_",
                                     std::string(1, static_cast<char>(text[0] - 'a' + 'A')) + text.substr(1)})
      EXPECT_NE(tween::TableKey::KnownOf(other), static_cast<tween::KnownKey>(i)) << other;
  }
  // KnownKey::count stands for "not a known key".
  EXPECT_EQ(tween::TableKey::KnownOf(""), tween::KnownKey::count);
  EXPECT_EQ(tween::TableKey::KnownOf("oncompleteparamsX"), tween::KnownKey::count);
  // The length of 5 keeps the zero byte in the view. Without it the view would end after "time"
  // and match the known key.
  EXPECT_EQ(tween::TableKey::KnownOf(std::string_view("time\0", 5)), tween::KnownKey::count);
}

// The text of a key no table holds any more is let go, however many there were.
TEST_F(ArgumentTableTest, KeysNoTableHoldsAreLetGo) {
  // The pool is shared by all tables, so the test compares with the count at its start and not
  // with zero.
  const std::size_t before = tween::TableKey::PooledCount();
  {
    ArgumentTable table;
    for (int i = 0; i < 2000; ++i) table.Set("Unknown" + std::to_string(i), i);
    const ArgumentTable copy(table);
    ArgumentTable assigned;
    assigned = copy;
    // The copies still hold the same keys, so clearing the first table must not let their texts
    // go.
    table.Clear();
    std::string clash;
    ArgumentTable lowered(copy);
    // Lowering gives this table 2000 new texts such as "unknown5", while `copy` goes on holding
    // "Unknown5" and the rest.
    ASSERT_TRUE(lowered.LowerCaseKeys(clash));
    EXPECT_EQ(lowered.at(5).key, "unknown5");
    EXPECT_EQ(*copy.Get<std::int32_t>("Unknown1999"), 1999);
    EXPECT_GE(tween::TableKey::PooledCount(), before + 2000);
  }
  // The tables were destroyed at the end of the block, and with them the last holders of both
  // spellings.
  EXPECT_EQ(tween::TableKey::PooledCount(), before);
  // Looking a key up interns nothing.
  ArgumentTable table;
  EXPECT_EQ(table.Find("Never held"), nullptr);
  EXPECT_FALSE(table.Erase("Never held either"));
  EXPECT_EQ(tween::TableKey::PooledCount(), before);
}

struct EqualityCase {
  const char* label;
  BoxedValue a, b;
  bool equal;
};

class Equality : public testing::TestWithParam<EqualityCase> {};

TEST_P(Equality, ComparesKindAndValue) {
  const EqualityCase& c = GetParam();
  EXPECT_EQ(ValuesEqual(c.a, c.b), c.equal) << c.label;
  // The values are compared both ways round, since equality must not depend on which comes first.
  EXPECT_EQ(ValuesEqual(c.b, c.a), c.equal) << c.label;
}

// Kind counts before value, so 1.0f and the int 1 differ. Vectors are compared without tolerance:
// floats near 3 are about 0.00000024 apart, so 3.000001f is a different number from 3 and makes
// the vectors unequal.
INSTANTIATE_TEST_SUITE_P(
    Values, Equality,
    testing::Values(EqualityCase{"same float", 1.0f, 1.0f, true}, EqualityCase{"float and int", 1.0f, 1, false},
                    EqualityCase{"texts", std::string("a"), std::string("a"), true},
                    EqualityCase{"texts differ", std::string("a"), std::string("A"), false},
                    EqualityCase{"empty entries", std::monostate{}, std::monostate{}, true},
                    EqualityCase{"vector exact", engine::Vector3(1, 2, 3), engine::Vector3(1, 2, 3), true},
                    EqualityCase{"vector differs slightly", engine::Vector3(1, 2, 3),
                                 engine::Vector3(1, 2, 3.000001f), false},
                    EqualityCase{"ease types", SliderTween::EaseType::linear, SliderTween::EaseType::spring, false},
                    EqualityCase{"point lists", std::vector<engine::Vector3>{{1, 0, 0}},
                                 std::vector<engine::Vector3>{{1, 0, 0}}, true},
                    EqualityCase{"point lists of other length", std::vector<engine::Vector3>{{1, 0, 0}},
                                 std::vector<engine::Vector3>{}, false}),
    LabelName());

TEST_F(ArgumentTableTest, RegistryKeepsNewestFirstAndClaimsTheNewestUnclaimedTableOfAnObject) {
  auto& a = Object("A");
  auto& b = Object("B");
  // A registry of the test's own, so nothing launched through SliderTween::tweens can mix with
  // these three tables.
  tween::TweenRegistry registry;
  auto first = SliderTween::Set("target", a, "n", 1);
  auto second = SliderTween::Set("target", b, "n", 2);
  auto third = SliderTween::Set("target", a, "n", 3);
  registry.PushFront(first);
  registry.PushFront(second);
  registry.PushFront(third);
  ASSERT_EQ(registry.size(), 3u);
  EXPECT_EQ(registry.at(0), third);
  EXPECT_EQ(registry.at(1), second);
  EXPECT_EQ(registry.at(2), first);
  EXPECT_EQ(registry.Targets(), (std::vector<engine::ObjectHandle>{a.handle(), b.handle(), a.handle()}));

  // Claim hands out each table once, the newest first: `third`, then `first`, then null. A claimed
  // table stays registered, as the size of 2 after removing `second` shows.
  EXPECT_EQ(registry.Claim(a.handle()), third);
  EXPECT_EQ(registry.Claim(a.handle()), first);
  EXPECT_EQ(registry.Claim(a.handle()), nullptr);
  EXPECT_EQ(registry.Claim(Object("C").handle()), nullptr);

  EXPECT_TRUE(registry.Remove(second.get()));
  EXPECT_FALSE(registry.Remove(second.get()));
  EXPECT_EQ(registry.size(), 2u);
  EXPECT_EQ(registry.front(), third);
  registry.PushFront(third);
  EXPECT_EQ(registry.size(), 2u) << "a table is registered once";
  registry.clear();
  EXPECT_TRUE(registry.empty());
  // Clearing empties the registry but does not destroy the tables, which the variables here still
  // share.
  EXPECT_FALSE(registry.Holds(first.get()));
}

// The index by target grows and closes the gaps removal leaves: with many targets, removing every
// other one keeps every remaining table claimable and the removed ones gone.
TEST_F(ArgumentTableTest, RegistryFindsEveryTargetThroughGrowthAndRemoval) {
  tween::TweenRegistry registry;
  std::vector<engine::GameObject*> objects;
  std::vector<SliderTween::Table> tables;
  for (int i = 0; i < 500; ++i) {
    // The objects share one name, so the tables can be told apart by handle alone.
    objects.push_back(&Object("Target"));
    tables.push_back(SliderTween::Set("target", *objects.back(), "n", i));
    registry.PushFront(tables.back());
  }
  for (std::size_t i = 0; i < tables.size(); i += 2) EXPECT_TRUE(registry.Remove(tables[i].get()));
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const SliderTween::Table claimed = registry.Claim(objects[i]->handle());
    if (i % 2 == 0) {
      EXPECT_EQ(claimed, nullptr) << i;
    } else {
      EXPECT_EQ(claimed, tables[i]) << i;
    }
  }
  // Removing the even indexes took 250 of the 500 tables, and the claims took none.
  EXPECT_EQ(registry.size(), 250u);
}

// Objects of different worlds can share a number (their serials differ): each keeps its own
// tables through claims and removals, whichever of them came first.
TEST_F(ArgumentTableTest, RegistryKeepsObjectsThatShareANumberApart) {
  tween::TweenRegistry registry;
  // The last one's number is far past any object's, as only a handle made up by hand has.
  const engine::ObjectHandle first{7, 1001}, second{7, 2002}, third{7, 3003}, distant{4000000000u, 4004};
  auto tableFor = [&](engine::ObjectHandle target, int n) {
    auto table = SliderTween::Set("n", n);
    // The target goes in before PushFront, so the table already names its object when the registry
    // takes it.
    table->Add("target", target);
    registry.PushFront(table);
    return table;
  };
  const auto a = tableFor(first, 1), b = tableFor(second, 2), c = tableFor(third, 3), a2 = tableFor(first, 4);
  const auto d = tableFor(distant, 6);
  EXPECT_EQ(registry.Claim(distant), d);
  EXPECT_TRUE(registry.Remove(d.get()));
  // `c` and `a2` are newer and have the same number, so finding `b` shows that the serial is
  // compared too.
  EXPECT_EQ(registry.Claim(second), b);
  EXPECT_TRUE(registry.Remove(a2.get()));
  EXPECT_TRUE(registry.Remove(a.get()));
  EXPECT_EQ(registry.Claim(first), nullptr) << "the first object's tables are gone";
  EXPECT_EQ(registry.Claim(third), c);
  const auto a3 = tableFor(first, 5);
  EXPECT_EQ(registry.Claim(first), a3) << "the number's slot, freed, serves the first object again";
  EXPECT_TRUE(registry.Remove(b.get()));
  EXPECT_TRUE(registry.Remove(c.get()));
  // Five of the six tables have been removed, which leaves `a3`.
  EXPECT_EQ(registry.Targets(), (std::vector<engine::ObjectHandle>{first}));
  registry.clear();
  // Clearing must empty the index by target as well as the list, or `a3` could still turn up here.
  EXPECT_EQ(registry.Claim(first), nullptr);
}

}  // namespace
