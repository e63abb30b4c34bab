/*
 * Checks references to a component that scene data gives either as a template's path or as the id
 * of an object in the scene. The fixture loads a table with one entry of each interesting kind,
 * and the tests pick entries by position. A path is followed at the first Get, which keeps what it
 * found and reports a failure once, while an id is resolved as the scene loads.
 */
#include "engine/core/TemplateRef.hpp"
#include "Probe.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A table of templates, as a scene lists every level it can play.
class Table : public Behaviour {
public:
  static void Describe(TypeInfo<Table>& t) { t.Field("entries", &Table::entries); }
  std::vector<TemplateRef<Probe>> entries;
};

// The order matters to the tests: 0 is added later, 1 is never added, 2 has no Probe and 3 is the
// local object.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Local", "components": [{"type": "Probe", "fields": {"label": "local"}}]},
  {"name": "Holder", "components": [{"type": "Table", "fields": {"entries": [
    {"template": "Props/Late"}, {"template": "Props/Missing"}, {"template": "Props/Plain"},
    {"ref": 1}]}}]}
]})";

class TemplateRefs : public ::testing::Test {
protected:
  void SetUp() override {
    Probe::Register();
    RegisterType<Table>("Table");
    world.scenes().SetBuildList({"Main"});
    world.scenes().AddSceneText("Main", kScene);
    // Only this template is added before the load; the paths of the other two must not disturb it.
    world.engine().assets().AddTemplateText("Props/Plain",
                                            R"({"object": {"name": "Plain", "components": []}})");
    SceneManager::LoadScene("Main");
    table = FindFirstObjectByType<Table>();
  }
  // Hands out the table's own entry, not a copy, so repeated calls to Get show what that entry
  // remembers. An index past the end throws.
  const TemplateRef<Probe>& Entry(size_t i) const { return table->entries.at(i); }

  TestWorld world;
  Table* table = nullptr;
};

TEST_F(TemplateRefs, ATemplateIsReadWhenFirstUsedNotWithTheScene) {
  ASSERT_NE(table, nullptr);
  // Written after the scene was read: the scene did not look for it.
  world.engine().assets().AddTemplateText(
      "Props/Late",
      R"({"object": {"name": "Late", "components": [{"type": "Probe", "fields": {"label": "late"}}]}})");
  Ref<Probe> late = Entry(0).Get();
  ASSERT_TRUE(late);
  EXPECT_EQ(late->label, "late");
  EXPECT_FALSE(late->gameObject().activeInHierarchy()) << "a template never runs";
  EXPECT_EQ(Entry(0).Get(), late) << "read once";
  EXPECT_EQ(Entry(0).templatePath(), "Props/Late");
}

TEST_F(TemplateRefs, AReferenceByIdIsResolvedWithTheScene) {
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(Entry(3).Get());
  EXPECT_EQ(Entry(3).Get()->label, "local");
  // An entry given by id has no path to report.
  EXPECT_EQ(Entry(3).templatePath(), "");
}

TEST_F(TemplateRefs, AMissingOrMistypedTemplateIsEmptyAndSaidOnce) {
  ASSERT_NE(table, nullptr);
  struct Case {
    size_t entry;
    const char* said;
  };
  for (const Case& c : {Case{1, "Props/Missing"}, Case{2, "has the wrong type"}}) {
    // A fresh capture for each case, so the single error counted covers both calls to Get on that
    // entry.
    ScopedLogCapture log;
    EXPECT_FALSE(Entry(c.entry).Get()) << c.said;
    EXPECT_FALSE(Entry(c.entry).Get()) << c.said;
    EXPECT_TRUE(log->Contains(LogLevel::Error, c.said)) << c.said;
    EXPECT_EQ(log->Count(LogLevel::Error), 1u) << c.said;
  }
}

TEST_F(TemplateRefs, ACopyNamesTheSameTemplate) {
  ASSERT_NE(table, nullptr);
  Ref<Probe> local = Entry(3).Get();
  // Entry 0 has not been used yet, so the copy has to carry the path itself. Entry 3 points
  // outside the copied object and is not redirected.
  GameObject& copy = Instantiate(table->gameObject());
  Table* copied = copy.GetComponent<Table>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->entries.size(), 4u);
  EXPECT_EQ(copied->entries[0].templatePath(), "Props/Late");
  EXPECT_EQ(copied->entries[3].Get(), local) << "an outside target stays the same";
}

// Does without the fixture, which would already have loaded its own Main.
TEST(TemplateRefData, APathThatIsNotTextIsAnErrorOfTheScene) {
  TestWorld world;
  Probe::Register();
  RegisterType<Table>("Table");
  world.scenes().SetBuildList({"Main"});
  world.scenes().AddSceneText(
      "Main", R"({"objects": [{"name": "Holder", "components": [{"type": "Table", "fields": {
        "entries": [{"template": 7}]}}]}]})");
  // Opened before the load, because the error comes from reading the scene and no Get is called.
  ScopedLogCapture log;
  SceneManager::LoadScene("Main");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "a template reference needs its path as text"));
}

} // namespace
