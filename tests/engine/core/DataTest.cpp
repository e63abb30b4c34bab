/*
 * Checks how JSON text becomes live objects and plain records, and how bad text is reported. The
 * Data fixture registers Holder and Probe, then supplies a scene that tests load by name or first
 * replace with their own text; loading fills the described fields, links references and binds
 * event listeners. Tests then look at the objects, the captured log and the trace that probes
 * leave. The JsonRecords tests use the same Describe mechanism without a world, reading and
 * writing structs directly.
 */
#include "Probe.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/math/Quat.hpp"
#include "tests/support/TestWorld.hpp"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// A component with the field kinds scene data sets.
class Holder : public Behaviour {
public:
  // The strings are the keys scene data uses. Renaming a member is harmless, but changing a string
  // breaks the texts below. Adopt is listed as a method so that an event listener can name it.
  static void Describe(TypeInfo<Holder>& t) {
    t.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("offset", &Holder::offset)
        .Field("partner", &Holder::partner)
        .Field("partnerTransform", &Holder::partnerTransform)
        .Field("probes", &Holder::probes)
        .Field("onPress", &Holder::onPress)
        .Method("Adopt", &Holder::Adopt);
  }
  void Adopt(GameObject* object) { adopted = object; }
  GameObject* adopted = nullptr;
  // The initial values matter: a field whose data is refused is expected to keep them, as
  // BadSceneDataIsLoggedAndTheRestLoads checks with 0.
  int count = 0;
  float speed = 1;
  Vector3 offset{0, 0, 0};
  Ref<Holder> partner;
  Ref<Transform> partnerTransform;
  std::vector<Ref<Probe>> probes;
  Event onPress;
};

// References run both ways: A points to B, which comes later in the text, and B points back to
// component id 10 on A. They can therefore be linked only once the objects exist. An id may name
// an object or a component, and `{"ref": 3}` in `probes` gives just the object, leaving the
// field's type to pick its Probe.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "A", "tag": "Vehicle", "position": [1, 2, 3],
   "components": [{"type": "Holder", "id": 10, "fields": {
     "count": 4, "speed": 2.5, "offset": [0, 1, 0],
     "partner": {"ref": 2, "component": "Holder"}, "partnerTransform": {"ref": 2},
     "probes": [{"ref": 3}],
     "onPress": {"listeners": [{"target": {"ref": 3, "component": "Probe"}, "method": "Hit"},
                               {"target": {"ref": 10}, "method": "Adopt", "argument": {"ref": 2}},
                               {"target": {"ref": 2}, "method": "SetActive", "argument": false}]}}}],
   "children": [{"id": 3, "name": "Child", "components": [{"type": "Probe"}]}]},
  {"id": 2, "name": "B", "components": [{"type": "Holder", "fields": {"partner": {"ref": 10}}}]}
]})";

class Data : public ::testing::Test {
protected:
  // Types have to be registered before a scene that names them is loaded. Tests that need other
  // data call AddSceneText for "Main" again before LoadScene.
  void SetUp() override {
    Probe::Register();
    RegisterType<Holder>("Holder");
    world.scenes().SetBuildList({"Main"});
    world.scenes().AddSceneText("Main", kScene);
  }
  TestWorld world;
};

TEST_F(Data, SceneFileSetsFieldsAndResolvesReferencesInBothDirections) {
  SceneManager::LoadScene("Main");
  GameObject* a = GameObject::Find("A");
  GameObject* b = GameObject::Find("B");
  ASSERT_TRUE(a && b);
  auto* holder = a->GetComponent<Holder>();
  EXPECT_EQ(holder->count, 4);
  EXPECT_FLOAT_EQ(holder->speed, 2.5f);
  EXPECT_EQ(holder->offset, Vector3(0, 1, 0));
  EXPECT_EQ(a->tag(), "Vehicle");
  EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(holder->partner.Get(), b->GetComponent<Holder>());
  EXPECT_EQ(holder->partnerTransform.Get(), &b->transform()) << "an object id picks the component";
  EXPECT_EQ(b->GetComponent<Holder>()->partner.Get(), holder) << "references may point back";
  ASSERT_EQ(holder->probes.size(), 1u);
  EXPECT_EQ(holder->probes[0]->name(), "Child");
}

TEST_F(Data, PersistentListenersCallBoundMethodsThenRuntimeListeners) {
  SceneManager::LoadScene("Main");
  auto* holder = GameObject::Find("A")->GetComponent<Holder>();
  int runtimeCalls = 0;
  holder->onPress.AddListener([&] { ++runtimeCalls; });
  holder->onPress.Invoke();
  EXPECT_EQ(holder->probes[0]->hits, 1);
  // Find no longer returns B once the third listener has made it inactive, so the check below
  // reaches B through the pointer Adopt stored.
  EXPECT_EQ(GameObject::Find("B"), nullptr) << "SetActive(false) was bound with its argument";
  ASSERT_NE(holder->adopted, nullptr) << "an object argument is a reference of the file";
  EXPECT_EQ(holder->adopted->name(), "B");
  EXPECT_EQ(runtimeCalls, 1);
  holder->onPress.RemoveAllListeners();
  // After the removal this call still runs the three listeners from the scene: the probe goes from
  // 1 hit to 2, while the runtime counter stays at 1.
  holder->onPress.Invoke();
  EXPECT_EQ(runtimeCalls, 1);
  EXPECT_EQ(holder->probes[0]->hits, 2) << "persistent listeners belong to the data";
}

TEST_F(Data, ThrowingListenerIsContained) {
  ScopedLogCapture log;
  Event event;
  int after = 0;
  event.AddListener([] { throw std::runtime_error("listener failed"); });
  event.AddListener([&] { ++after; });
  event.Invoke();
  // The listener that throws was added first, so reaching 1 here means Invoke carried on past the
  // exception.
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "listener failed"));
}

TEST_F(Data, BadSceneDataIsLoggedAndTheRestLoads) {
  ScopedLogCapture log;
  // Each fault sits next to something sound: the bad `count` precedes a good `speed` in the same
  // component, and the unknown type shares its object with a Holder. One error must not cost its
  // neighbours.
  world.scenes().AddSceneText("Main", R"({"objects": [
    {"name": "Good", "components": [{"type": "Holder", "fields": {"count": "four", "speed": 3}},
                                    {"type": "NoSuchType"}]},
    {"name": "Other", "components": [{"type": "Holder", "fields": {"partner": {"ref": 99}}}]}]})");
  SceneManager::LoadScene("Main");
  auto* holder = GameObject::Find("Good")->GetComponent<Holder>();
  EXPECT_EQ(holder->count, 0);
  EXPECT_FLOAT_EQ(holder->speed, 3);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "count: expected an integer"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "NoSuchType"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "no object or component with id 99"));
}

TEST_F(Data, ErrorsNameTheFileAndTheMemberDownToTheArrayElement) {
  ScopedLogCapture log;
  world.scenes().AddSceneText("Main", R"({"objects": [
    {"id": 1, "name": "Plain"},
    {"name": "Bad", "components": [{"type": "Holder", "fields": {
      "offset": [1, "x", 3], "partner": {"ref": 1},
      "probes": [{"ref": 1}, 7.5, {"ref": 98}, null, {"ref": 1, "component": "Probe"}],
      "onPress": {"listeners": [{"method": "Hit", "target": {"ref": 97}}, {"target": 1}]}}}]}]})");
  SceneManager::LoadScene("Main");
  // Only error lines are kept, since the comparison below is exact in number and order.
  std::vector<std::string> errors;
  for (auto& line : log->Lines())
    if (line.level == LogLevel::Error) errors.push_back(line.message);
  const std::string at = "Main.scene.json: Bad.Holder.";
  // Malformed values come first, then the reference errors, although `partner` stands before
  // `onPress` in the text. Element numbers are positions in the file: the null at `probes[3]` is a
  // valid empty reference and gives no error, yet the entry after it is still number 4.
  EXPECT_THAT(
      errors,
      ElementsAre(at + "offset: expected a number", at + "onPress: listener 1 needs a method name",
                  at + "partner: reference has the wrong type",
                  at + "probes[0]: reference has the wrong type",
                  at + "probes[1]: a reference needs {\"ref\": id}, {\"template\": path} or "
                       "{\"resource\": path}",
                  at + "probes[2]: no object or component with id 98",
                  at + "probes[4]: id 1 has no component Probe",
                  at + "onPress: no object or component with id 97"));
}

TEST_F(Data, AnUnnamedObjectAndAnEmptyKeyStillGiveTheErrorItsPlace) {
  ScopedLogCapture log;
  // With an empty object name the path starts at the component type, and the empty key leaves
  // nothing after the dot, hence "Holder.:" in the expected line.
  world.scenes().AddSceneText("Main", R"({"objects": [
    {"name": "", "components": [{"type": "Holder", "fields": {"": 1}}]}]})");
  SceneManager::LoadScene("Main");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Main.scene.json: Holder.: no such field"));
}

TEST_F(Data, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  SceneManager::LoadScene("Main");
  GameObject* a = GameObject::Find("A");
  // Empties the trace of what loading the scene left, so that the check below sees the copy's
  // calls alone.
  TakeTrace();
  GameObject& copy = Instantiate(*a, Vector3(5, 0, 0), Quat::Identity());
  EXPECT_EQ(copy.name(), "A(Clone)");
  EXPECT_EQ(copy.transform().position(), Vector3(5, 0, 0));
  auto* holder = copy.GetComponent<Holder>();
  ASSERT_EQ(holder->probes.size(), 1u);
  EXPECT_EQ(&holder->probes[0]->gameObject().transform().root(), &copy.transform())
      << "a reference inside the copy points to the copy";
  EXPECT_EQ(holder->partner.Get(), GameObject::Find("B")->GetComponent<Holder>())
      << "a reference outside the copy is kept";
  EXPECT_THAT(TakeTrace(), ElementsAre("probe.Awake", "probe.OnEnable"))
      << "Awake and OnEnable of the copy run inside the call";
  // The copied event must call the copy's own probe: that one goes to 1 hit while the source's
  // probe stays at 0.
  holder->onPress.Invoke();
  EXPECT_EQ(holder->probes[0]->hits, 1);
  EXPECT_EQ(a->GetComponent<Holder>()->probes[0]->hits, 0);
}

TEST_F(Data, TemplatesAreInertUntilInstantiated) {
  world.engine().assets().AddTemplateText(
      "Props/Crate", R"({"object": {"name": "Crate", "components": [{"type": "Probe"}]}})");
  // Clears earlier entries, so the empty trace below shows that loading a template wakes none of
  // its components.
  TakeTrace();
  Ref<GameObject> crate = world.engine().assets().LoadTemplate("Props/Crate");
  ASSERT_TRUE(crate);
  EXPECT_FALSE(crate->activeInHierarchy());
  EXPECT_EQ(FindFirstObjectByType<Probe>(), nullptr);
  EXPECT_TRUE(TakeTrace().empty());
  Instantiate(*crate);
  EXPECT_NE(FindFirstObjectByType<Probe>(), nullptr);
}

TEST_F(Data, MissingResourceGivesEmptyAndALogLine) {
  ScopedLogCapture log;
  EXPECT_FALSE(Resources::Load("Prefabs/Nothing"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Prefabs/Nothing"));
}

struct Leaf {
  static void Describe(TypeInfo<Leaf>& t) { t.Field("on", &Leaf::on).Field("n", &Leaf::n); }
  bool on = true;
  int n = 1;
};

struct Record {
  static void Describe(TypeInfo<Record>& t) {
    t.Field("Name", &Record::Name).Field("Ratio", &Record::Ratio).Field("Leaves", &Record::Leaves);
  }
  std::string Name = "default";
  float Ratio = 0.1f;
  std::vector<Leaf> Leaves{Leaf{}, Leaf{}};
};

TEST(JsonRecords, WriteIsCompactInDeclaredOrder) {
  // The float must come out as 0.1, not as the longer digits it has once widened to double
  // (0.10000000149011612).
  EXPECT_EQ(JsonRecord::Write(Record{}),
            R"({"Name":"default","Ratio":0.1,"Leaves":[{"on":true,"n":1},{"on":true,"n":1}]})");
}

TEST(JsonRecords, ReadOverwritesPresentMembersAndArraysReplaceWhole) {
  Record record;
  // The record starts with two leaves and the text has one, so the result has one: elements are
  // not merged with the old ones. The new leaf starts from Leaf's own defaults, which is why `on`
  // is true and also listed as missing, with its path.
  auto result = JsonRecord::Read(R"({"Ratio": 2, "Leaves": [{"n": 7}]})", record);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(record.Name, "default");
  EXPECT_FLOAT_EQ(record.Ratio, 2);
  ASSERT_EQ(record.Leaves.size(), 1u);
  EXPECT_EQ(record.Leaves[0].n, 7);
  EXPECT_TRUE(record.Leaves[0].on);
  EXPECT_THAT(result.missing, ElementsAre("Name", "Leaves[0].on"));
}

TEST(JsonRecords, ARecordUsedBeforeItsRegistrationStillGetsItsName) {
  struct Late {
    static void Describe(TypeInfo<Late>& t) { t.Field("x", &Late::x); }
    int x = 0;
  };
  // Writing uses the type's description before it has a registered name; the registration that
  // follows must still make it findable.
  JsonRecord::Write(Late{});
  RegisterType<Late>("Late");
  EXPECT_NE(TypeRegistry::Global().Find("Late"), nullptr);
}

TEST(JsonRecords, MalformedOrMistypedTextIsAnErrorAndChangesNothing) {
  // Covers cut-off text, a wrong top-level type, wrong member types, a fraction and a huge number
  // for an int, and empty text. Some faults lie inside an array element, so the unchanged count of
  // two leaves shows that a half-read array is not stored.
  for (const char* text : {"{", "[1,2]", R"({"Ratio": "fast"})", R"({"Leaves": [{"n": 1.5}]})",
                           R"({"Leaves": [{"n": 1e20}]})", ""}) {
    Record record;
    record.Name = "kept";
    auto result = JsonRecord::Read(text, record);
    EXPECT_FALSE(result.ok()) << text;
    EXPECT_EQ(record.Name, "kept") << text;
    EXPECT_EQ(record.Leaves.size(), 2u) << text;
  }
}

} // namespace

namespace {

TEST_F(Data, SceneDataOfAnyShapeIsLoggedAndTheRestLoadsAndWakes) {
  // Each entry holds exactly one fault, because the loop expects exactly one error. The large
  // layers test that the range is checked before narrowing: 4294967299 is 2^32 + 3 and would turn
  // into layer 3 in 32 bits, while 18446744073709551615 would turn into -1.
  const char* cases[] = {
      R"({"name": 5, "components": [{"type": "Probe"}]})",
      R"({"name": "typed", "components": [{"type": 7}, {"type": "Probe"}]})",
      R"({"name": "listed", "components": [3, {"type": "Probe"}]})",
      R"({"name": "linked", "components": [{"type": "Probe", "fields": {"target": {"template": 3}}}]})",
      R"({"id": 1, "name": "linked",
          "components": [{"type": "Holder", "fields": {"partner": {"ref": 1, "component": 4}}}]})",
      R"({"name": "layered", "layer": 40})",
      R"({"name": "layered", "layer": -1})",
      R"({"name": "layered", "layer": 18446744073709551615})",
      R"({"name": "layered", "layer": 4294967299})",
      R"({"name": "layered", "layer": "NoSuchLayer"})",
  };
  for (const char* bad : cases) {
    SCOPED_TRACE(bad);
    // The sound object comes after the bad one, so it is created and woken only if loading goes on
    // past the fault. Doubled braces are literal braces to fmt.
    world.scenes().AddSceneText(
        "Main", fmt::format(R"({{"objects": [{}, {{"name": "Fine", "components": [{{"type": "Probe",
        "fields": {{"label": "fine"}}}}]}}]}})",
                            bad));
    ScopedLogCapture log;
    TakeTrace();
    SceneManager::LoadScene("Main");
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_NE(GameObject::Find("Fine"), nullptr);
    auto trace = TakeTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "fine.Awake"), trace.end());
    // Only the layer cases use this name; for the others Find gives null and the check is skipped.
    if (auto* layered = GameObject::Find("layered")) {
      EXPECT_EQ(layered->layer(), 0) << "a refused layer keeps the default";
    }
  }
}

TEST_F(Data, TemplatesThatReferenceThemselvesAreRefusedAndStillLoad) {
  auto& assets = world.engine().assets();
  auto pointingAt = [](const char* name, const char* target) {
    return fmt::format(R"({{"object": {{"name": "{}", "components": [{{"type": "Probe",
        "fields": {{"target": {{"template": "{}"}}}}}}]}}}})",
                       name, target);
  };
  assets.AddTemplateText("Loop", pointingAt("loop", "Loop"));
  assets.AddTemplateText("A", pointingAt("a", "B"));
  assets.AddTemplateText("B", pointingAt("b", "A"));
  // "Loop" points straight at itself, while "A" comes back to itself by way of "B", so comparing a
  // template with its direct target would not be enough.
  for (const char* name : {"Loop", "A"}) {
    SCOPED_TRACE(name);
    ScopedLogCapture log;
    auto loaded = assets.LoadTemplate(name);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "references itself"));
  }
  // The template itself loads; just the reference that would close the circle is left empty.
  EXPECT_FALSE(assets.LoadTemplate("Loop")->GetComponent<Probe>()->target);
}

TEST_F(Data, TextNestedBeyondTheLimitIsRefusedWithoutOverflowingTheStack) {
  const std::string deepArrays = std::string(300000, '[') + std::string(300000, ']');
  std::string deepChildren = R"({"object": )";
  // Each round adds two levels, an object and its `children` array, so 5000 rounds nest about
  // 10000 deep. This covers depth in the shape of real template data, next to the bare arrays
  // above.
  for (int i = 0; i < 5000; ++i)
    deepChildren += R"({"name": "n", "children": [)";
  for (int i = 0; i < 5000; ++i)
    deepChildren += "]}";
  deepChildren += "}";
  auto& assets = world.engine().assets();
  assets.AddTemplateText("DeepArrays",
                         R"({"object": {"name": "x", "fields": )" + deepArrays + "}}");
  assets.AddTemplateText("DeepChildren", deepChildren);
  for (const char* name : {"DeepArrays", "DeepChildren"}) {
    ScopedLogCapture log;
    EXPECT_FALSE(assets.LoadTemplate(name)) << name;
    EXPECT_TRUE(log->Contains(LogLevel::Error, "nested deeper than")) << name;
  }
  Record record;
  auto result = JsonRecord::Read(deepArrays, record);
  EXPECT_NE(result.error.find("nested deeper than"), std::string::npos);
  // 200 levels are under the limit of 256, so the text gets as far as the ordinary complaint that
  // an array is no record.
  EXPECT_TRUE(JsonRecord::Read(std::string(200, '[') + std::string(200, ']'), record)
                  .error.find("nested") == std::string::npos)
      << "moderate nesting is only an ordinary type error";
}

TEST_F(Data, TemplatePathsThatLeaveTheAssetsFolderAreRefused) {
  // A leading "..", an absolute path, and one that goes down before climbing: "a/../../x" returns
  // to the folder and then leaves it, so looking at the start of the path is not enough.
  for (const char* path : {"../scenes/Splash.scene", "/etc/passwd", "a/../../x"}) {
    SCOPED_TRACE(path);
    ScopedLogCapture log;
    EXPECT_FALSE(world.engine().assets().LoadTemplate(path));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "outside the assets folder"));
  }
}

TEST(JsonRecords, IntegersOutsideTheFieldsRangeAreErrorsWhateverTheirSign) {
  struct Numbers {
    static void Describe(TypeInfo<Numbers>& t) {
      t.Field("delay", &Numbers::delay).Field("big", &Numbers::big);
    }
    int delay = 30;
    unsigned long long big = 0;
  };
  // The values lie just outside the range or would wrap into it: 2147483648 is one above the
  // largest 32-bit int, 18446744073709551615 would become -1 as an int, and -1 would become the
  // largest unsigned value.
  for (const char* text : {R"({"delay": 18446744073709551615})", R"({"delay": 2147483648})",
                           R"({"delay": -2147483649})", R"({"big": -1})"}) {
    Numbers numbers;
    EXPECT_FALSE(JsonRecord::Read(text, numbers).ok()) << text;
    EXPECT_EQ(numbers.delay, 30) << text;
  }
  // The limits themselves must still be accepted, so a check that is off by one fails here.
  Numbers numbers;
  ASSERT_TRUE(
      JsonRecord::Read(R"({"delay": -2147483648, "big": 18446744073709551615})", numbers).ok());
  EXPECT_EQ(numbers.delay, INT_MIN);
  EXPECT_EQ(numbers.big, 18446744073709551615ull);
}

} // namespace
